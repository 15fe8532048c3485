// The background image dialog driven offscreen: its controls, every source
// chosen and then drawn from local files, the choices of folders with their
// messages, and the map outside Japan.
#include "accessories/ui/background_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "accessories/background_image.h"
#include "accessories/background_tiles.h"
#include "accessories/rvmap.h"
#include "accessories/user_background.h"
#include "attrdata/attribute_data.h"
#include "common/file_util.h"
#include "common/text_encoding.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/testing/ui_testing.h"
#include "draw/canvas.h"
#include "draw/view_fit.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// A Mercator map of 139.70 .. 139.72 E, 35.94 .. 35.95 N shown on 200 x 100
// pixels, and everything each source draws there, in local files.
struct Dialog_World {
    // Members are built in this order: d needs dir, and cache needs d. Destruction runs backwards,
    // so the folder goes after the cache that lies in it.
    QTemporaryDir dir;
    std::string d = dir.path().toStdString();
    Map_Data map;
    Attribute_Data attr;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    Folder_Setting_Info folders;
    RVMap image_sets;
    Tile_Service_Tables tables;
    Tile_Cache cache{d + "/cache"};

    explicit Dialog_World(double west = 139.70, double south = 35.94, double east = 139.72, double north = 35.95) {
        Test_App();
        Clear_MapData(map);
        Coordinate_Info& c = map.Current_Map_Info.Coordinate;
        // Set before the corners are converted: IdoKedo_to_Zahyo gets the whole map info and with
        // it this projection.
        c.System = System_LatLong, c.Datum = Datum_JGD2000, c.Projection = Map_Projection::Mercator;
        Rect_Data& e = map.Current_Map_Info.Extent;
        // Corner 1 is the north-west one and corner 2 the south-east one, hence north goes with Y1
        // and south with Y2.
        IdoKedo_to_Zahyo(e.X1, e.Y1, float(west), float(north), map.Current_Map_Info);
        IdoKedo_to_Zahyo(e.X2, e.Y2, float(east), float(south), map.Current_Map_Info);
        Screen_View& v = ctx.Map_View;
        v.View_Rect = v.Map_Extent = e;
        v.Size_Factor = v.Print_Zoom = 1;
        Fit_Map_to_Screen(200, 100, v);
        // Taken from the screen's corners after the fit, not from the extent: 0.02 degrees of
        // longitude by 0.01 of latitude is about 1.6 to 1 in Mercator near 36 N, while the screen
        // is 2 to 1.
        v.Visible_Rect = {ScrX_to_MapX(ctx, 0), ScrY_to_MapY(ctx, 0), ScrX_to_MapX(ctx, 200), ScrY_to_MapY(ctx, 100)};
        v.Device_Rect = {0, 0, 200, 100};
        // Opaque, so that Drawn_Centre reads a source's colour unmixed with the white below it.
        style.Back_Image.Transparency = 0;

        auto service = [](const char* name) {
            // The address is on the local machine, so no real tile server is involved; tests that
            // draw put their tiles into the cache beforehand.
            return Tile_Service{name, "", "http://127.0.0.1:9/", "", 0, 2, 16, ".png"};
        };
        // Several entries each, so that a test can pick an index other than 0 and see that the
        // choice reaches the setting.
        tables.Tile_Service_List = {service("地理院0"), service("地理院1"), service("地理院2")};
        tables.Tile_Service_OldMap_List = {service("旧版0"), service("旧版1")};
        tables.Tile_Service_OSM = service("OSM");
        tables.Tile_Service_Kanto = service("関東");
        tables.Tile_Service_Kiban = service("基盤");

        // The image-set folder: one data set with period W2000 over the view.
        Write(d + "/sets/dataset.txt", "1\r\n\"x\",\"ds\"\r\n");
        Write(d + "/sets/ds/mapinfo.txt",
              "タイトル=試験\r\n横方向地形図数=4\r\n縦方向地形図数=3\r\n地形図１枚あたり横方向画像数=2\r\n"
              "地形図１枚あたり縦方向画像数=2\r\n西端経度=139.5\r\n北端緯度=36.0\r\n");
        Write(d + "/sets/ds/map_tikeizu_info.txt", "0\r\n");
        // The leading number counts the rows, 0 in the file above and 2 here. W1990 gets no images
        // on disk, so only the choice of W2000 can draw something.
        Write(d + "/sets/ds/map_watizu_info.txt", "2\r\n\"W1990\",1990,1990,\"x\"\r\n\"W2000\",2000,2005,\"x\"\r\n");
        // Has to cover the view's centre, near 139.71 E and 35.945 N, in a grid that starts at
        // 139.5 E and 36.0 N; otherwise the image-set case below would not find its colour.
        Image(d + "/sets/ds/W2000/003_001.png", Qt::darkMagenta);
        // The user's folder with its position list.
        Image(d + "/user/a.png", Qt::darkCyan);
        // The reader skips the first line whatever it holds, then takes name, west, east, north
        // and south. The image spans 139.6 .. 139.8 E and 35.9 .. 36 N and so covers the whole map
        // extent.
        Write(d + "/user/position.csv", "西端経度,東端経度,北端緯度,南端緯度\r\na.png,139.6,139.8,36,35.9\r\n");
    }
    static void Write(const std::string& path, const std::string& text) {
        // The path must hold a '/': without one the substring is the whole name, and a folder of
        // that name would be made.
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        std::string sjis;
        // A failed ASSERT leaves only this function: the test is marked as failed but runs on,
        // with the file missing.
        ASSERT_TRUE(Utf8_to_Sjis(text, sjis).ok);
        ASSERT_TRUE(Replace_File(path, sjis));
    }
    static void Image(const std::string& path, QColor colour) {
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        // One flat colour in a lossless format, so scaling and the exact pixel that is read make
        // no difference.
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(QString::fromStdString(path)));
    }
    // Fills the tile cache with the tiles of a tile kind, in one colour.
    void Tiles(int32_t kind, int32_t set, QColor colour) {
        // The planner itself names the files: each item's Path is where a download would have been
        // stored and where drawing looks for it. Asking it spares the test any tile arithmetic of
        // its own.
        BackImage_Setting b;
        b.Show = -1, b.Kind = kind, b.Tile_Set = set;
        const Background_Sources s = Sources();
        for (const Download_Item& item : Plan_Background_Downloads(b, ctx, map.Current_Map_Info, s).Items)
            Image(item.Path, colour);
    }
    // Tiles and Drawn_Centre both take their sources from here; with another speed in one of them,
    // the tiles planned and the tiles drawn could differ.
    Background_Sources Sources() { return {&tables, &cache, &image_sets, 3}; }
    Background_Dialog_Data Data() {
        // The setting and the folders are handed over to be edited in place, which is why the
        // tests read the dialog's results from the world. The last value is Editor_Visible.
        return {
            style.Back_Image, folders, image_sets, tables, map.Current_Map_Info, map.Current_Map_Info.Extent, false};
    }
    QRgb Drawn_Centre() {
        QImage img(200, 100, QImage::Format_RGB32);
        // White is the colour of no source, so a source that draws nothing shows up as a mismatch.
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Map_Draw_Record record;
        Map_Draw_Pass pass(dc, attr, map, style, record);
        Draw_Background_Image(pass, Sources());
        return img.pixel(100, 50);
    }
};

}  // namespace

TEST(BackgroundDialog, ControlsCaptionsAndTheOpeningState) {
    Dialog_World w;
    w.style.Back_Image = {0, 1, 35, 1, 10, 0, 0, ""};  // hidden, an older kind
    // The older kind is expected at index 11, which the three services of the world do not reach;
    // nine copies of the first bring the list to 12.
    w.tables.Tile_Service_List.resize(12, w.tables.Tile_Service_List[0]);
    Background_Dialog_Data data = w.Data();
    data.Editor_Visible = true;
    // Built but not run, so the checks see the dialog just as its constructor leaves it, with no
    // script needed.
    frmWMSImage f(data);
    EXPECT_TRUE(Texts_Fit(&f));
    EXPECT_EQ(f.windowTitle(), Q("背景画像設定"));
    EXPECT_EQ(f.size(), QSize(560, 548));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    struct Caption {
        const char* name;
        const char* text;
    };
    for (const Caption& c :
         {Caption{"optData[9]", "オープンストリートマップ"}, Caption{"optData[8]", "Raveloマップタイルマップサービス"},
          Caption{"optData[7]", "国土地理院タイルマップサービス"},
          Caption{"optData[5]", "ユーザー画像ファイル・ワールドファイル付き画像ファイル"},
          Caption{"optData[4]", "歴史的農業環境閲覧システム（関東地方の明治期作成の迅速測図）"},
          Caption{"optData[3]", "基盤地図情報25000WMS配信サービス"}, Caption{"optData[2]", "Raveloマップ２"},
          Caption{"optImageTiming[0]", "データ描画前"}, Caption{"optImageTiming[1]", "データ描画後"},
          Caption{"chkBackImage", "背景画像を表示"}, Caption{"cmdOk", "OK"}, Caption{"cmdCancel", "キャンセル"},
          Caption{"cmdHelp", "ヘルプ"}}) {
        auto* b = Find<QAbstractButton>(&f, c.name);
        // ASSERT rather than EXPECT, because the next line dereferences the button.
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), Q(c.text)) << c.name;
    }
    EXPECT_EQ(Find<QGroupBox>(&f, "Frame2")->title(), Q("透過度"));
    EXPECT_EQ(Find<QGroupBox>(&f, "FramData")->title(), Q("表示画像"));
    EXPECT_EQ(Find<QGroupBox>(&f, "framTiming")->title(), Q("描画タイミング"));
    EXPECT_EQ(Find<QLabel>(&f, "Label38")->text(), Q("0                50             100％"));
    // The index of a button is the kind it stands for. These kinds have no button, so a setting
    // that holds kind 1 must open as another one.
    for (const char* n : {"optData[0]", "optData[1]", "optData[6]"}) EXPECT_EQ(Find_Widget(&f, n), nullptr) << n;
    for (const char* n : {"cboRVMapTileMap", "cboGSITileMap", "cboRVMapTime", "lstRVMapDataset", "FolderSelect",
                          "FolderSelectUserGazo", "ScrAlpha", "ProgressLabel"})
        EXPECT_NE(Find_Widget(&f, n), nullptr) << n;
    // The older kind opens as its tile set, the box ticked; the editor hides
    // the timing; no image-set folder leaves the lists off.
    EXPECT_TRUE(f.chkBackImage->isChecked());
    EXPECT_TRUE(f.optData[7]->isChecked());
    // Counted from 0, so this is the last of the 12 entries.
    EXPECT_EQ(f.cboGSITileMap->currentIndex(), 11);
    EXPECT_EQ(f.cboGSITileMap->count(), 12);
    EXPECT_EQ(f.ScrAlpha->value(), 35);
    EXPECT_TRUE(f.optImageTiming[1]->isChecked());
    EXPECT_TRUE(f.framTiming->isHidden());
    EXPECT_FALSE(f.lstRVMapDataset->isEnabled());
    // No OK was clicked: opening the dialog already writes the converted kind back into the
    // setting.
    EXPECT_EQ(w.style.Back_Image.Kind, 7);
    // Keeps a picture of the dialog in the folder named by ZV_KEEP; without that variable nothing
    // is written.
    if (const char* k = std::getenv("ZV_KEEP")) f.grab().save(QString(k) + "/background_dialog.png");
}

TEST(BackgroundDialog, EachSourceChosenIsDrawn) {
    Dialog_World w;
    w.Tiles(Back_Kind_OSM, 0, Qt::red);
    // Only set 1 is filled here, and only set 2 for the next kind: a dialog that stored the wrong
    // index would lead to tiles that are not in the cache.
    w.Tiles(Back_Kind_OldMap, 1, Qt::green);
    w.Tiles(Back_Kind_GSI, 2, Qt::blue);
    w.Tiles(Back_Kind_Kanto, 0, Qt::yellow);
    w.Tiles(Back_Kind_Kiban, 0, Qt::gray);
    w.folders.Folder[Folder_RVMap] = w.d + "/sets";
    w.style.Back_Image.User_Folder = w.d + "/user";
    // Read here because the dialog is called directly; in a window, Background_View::Show_Dialog
    // does this before it opens the dialog.
    ASSERT_TRUE(w.image_sets.GetRVMapData(w.d + "/sets"));
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    struct Source {
        // Serves both as the index into optData and as the Kind expected in the setting.
        int32_t kind;
        std::function<void(frmWMSImage&)> choose;
        QRgb colour;
    };
    // For kinds 8, 7 and 2 only a list is touched, which must check the matching button by itself.
    // The image sets come last because the checks after the loop rely on the kind and period they
    // leave behind.
    const Source sources[] = {
        {9, [](frmWMSImage& f) { Click(f.optData[9]); }, qRgb(255, 0, 0)},
        {8, [](frmWMSImage& f) { f.cboRVMapTileMap->setCurrentIndex(1); }, qRgb(0, 255, 0)},
        {7, [](frmWMSImage& f) { f.cboGSITileMap->setCurrentIndex(2); }, qRgb(0, 0, 255)},
        {4, [](frmWMSImage& f) { Click(f.optData[4]); }, qRgb(255, 255, 0)},
        {3, [](frmWMSImage& f) { Click(f.optData[3]); }, QColor(Qt::gray).rgb()},
        {5, [](frmWMSImage& f) { Click(f.optData[5]); }, QColor(Qt::darkCyan).rgb()},
        {2,
         [](frmWMSImage& f) {
             // The data set first, since the periods offered belong to it; index 1 is then W2000,
             // the one with an image.
             f.lstRVMapDataset->setCurrentRow(0);
             f.cboRVMapTime->setCurrentIndex(1);
         },
         QColor(Qt::darkMagenta).rgb()},
    };
    for (const Source& s : sources) {
        // The round before left -1 here. Hidden again, and unticked in the dialog too, the box can
        // only be ticked by the choice of a source.
        w.style.Back_Image.Show = 0;
        // Queued before the dialog opens, as Show_Background_Dialog returns only once the script
        // has closed it. That also keeps the captured references valid.
        runner.Then([&](QDialog& d) {
            auto& f = static_cast<frmWMSImage&>(d);
            f.chkBackImage->setChecked(false);
            s.choose(f);
            EXPECT_TRUE(f.optData[size_t(s.kind)]->isChecked()) << s.kind;
            EXPECT_TRUE(f.chkBackImage->isChecked()) << "choosing a source shows it: " << s.kind;
            Click(f.cmdOk);
        });
        Background_Dialog_Data data = w.Data();
        ASSERT_TRUE(Show_Background_Dialog(data)) << s.kind;
        EXPECT_TRUE(runner.Last_Accepted());
        EXPECT_EQ(w.style.Back_Image.Kind, s.kind);
        EXPECT_EQ(w.style.Back_Image.Show, -1);
        EXPECT_EQ(w.Drawn_Centre(), s.colour) << "kind " << s.kind;
    }
    // None of the seven rounds may have raised a message box.
    EXPECT_TRUE(boxes.Box->Requests.empty());
    EXPECT_EQ(w.style.Back_Image.Image_Period, 1);

    // Transparency and timing go into the setting; Cancel changes nothing.
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmWMSImage&>(d);
        f.ScrAlpha->setValue(60);
        Click(f.optImageTiming[0]);
        Click(f.cmdOk);
    });
    // One data object serves both dialogs below, so the second opens on what the first stored.
    Background_Dialog_Data data = w.Data();
    ASSERT_TRUE(Show_Background_Dialog(data));
    EXPECT_EQ(w.style.Back_Image.Transparency, 60);
    EXPECT_EQ(w.style.Back_Image.Timing, 0);
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmWMSImage&>(d);
        Click(f.optData[9]);
        Click(f.cmdCancel);
    });
    EXPECT_FALSE(Show_Background_Dialog(data));
    EXPECT_FALSE(runner.Last_Accepted());
    // Still the kind of the loop's last source, not the 9 clicked before Cancel.
    EXPECT_EQ(w.style.Back_Image.Kind, 2);
}

TEST(BackgroundDialog, FoldersAreCheckedWhenChosen) {
    Dialog_World w;
    QTemporaryDir plain;  // images with world files but no position list
    const std::string folder = plain.path().toStdString();
    Dialog_World::Image(folder + "/b.png", Qt::black);
    // Pixel width, two rotations, pixel height, then the centre of the upper-left pixel. For the
    // 16 x 16 image the west edge is 139.6 - 0.005 = 139.595 and the east edge 139.595 + 16 * 0.01
    // = 139.755; north is 36.005 and south 35.845.
    Dialog_World::Write(folder + "/b.pgw", "0.01\r\n0\r\n0\r\n-0.01\r\n139.6\r\n36\r\n");
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Scripted_Files files;
    // One answer for each click on a folder button, in the order of the script: the user's folder,
    // a folder that does not exist, then the real image sets.
    files.Dialogs->Answers = {{folder}, {w.d + "/nowhere"}, {w.d + "/sets"}};
    // OK closes the notice that the list is missing, and Yes agrees to making it from the world
    // file.
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::Yes};
    runner.Then([&](QDialog& d) {
        auto& f = static_cast<frmWMSImage&>(d);
        Click(f.FolderSelectUserGazo->cmdFolder);  // no position list: made from the world file
        EXPECT_EQ(f.FolderSelectUserGazo->Folder().toStdString(), folder);
        Click(f.FolderSelect->cmdFolder);  // not an image-set folder
        EXPECT_FALSE(f.lstRVMapDataset->isEnabled());
        Click(f.optData[2]);
        Click(f.cmdOk);  // refused: the dialog stays
        EXPECT_TRUE(f.isVisible());
        Click(f.FolderSelect->cmdFolder);  // an image-set folder
        // Guards the next line, which dereferences the first item of the list.
        ASSERT_TRUE(f.lstRVMapDataset->isEnabled());
        EXPECT_EQ(f.lstRVMapDataset->item(0)->text(), Q("試験"));
        EXPECT_EQ(f.cboRVMapTime->currentText(), Q("2000-05年（ウォッちず）"));  // the newest
        Click(f.cmdCancel);
    });
    Background_Dialog_Data data = w.Data();
    EXPECT_FALSE(Show_Background_Dialog(data));
    // The first three come from choosing the user's folder, the fourth from the folder that does
    // not exist, and the last from OK without an image-set folder.
    const std::vector<std::string> want = {
        "ユーザー画像位置定義ファイル「position.csv」が指定のフォルダ内に見つかりません。",
        "ワールドファイルからユーザー画像位置定義ファイルを作成しますか？",
        "ワールドファイルからユーザー画像位置定義ファイルを作成しました。",
        "Raveloマップ2の必要なファイルが見つかりません。", "Raveloマップ2のフォルダを指定して下さい。"};
    EXPECT_EQ(boxes.Box->Texts(), want);
    EXPECT_EQ(boxes.Box->Requests[1].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    // The folders chosen stay after Cancel.
    EXPECT_EQ(w.style.Back_Image.User_Folder, folder);
    EXPECT_TRUE(File_Exist(folder + "/position.csv"));
    EXPECT_EQ(w.folders.Folder[Folder_RVMap], w.d + "/sets");

    // A folder without world files: nothing to make from.
    QTemporaryDir bare;
    files.Dialogs->Answers = {{bare.path().toStdString()}};
    // The boxes of the first dialog are still recorded; cleared, the count of 3 below covers the
    // second dialog alone.
    boxes.Box->Requests.clear();
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::Yes};
    runner.Then([](QDialog& d) {
        Click(static_cast<frmWMSImage&>(d).FolderSelectUserGazo->cmdFolder);
        Click(static_cast<frmWMSImage&>(d).cmdCancel);
    });
    EXPECT_FALSE(Show_Background_Dialog(data));
    // Must hold before Texts()[2] is read.
    ASSERT_EQ(boxes.Box->Texts().size(), 3u);
    EXPECT_EQ(boxes.Box->Texts()[2], "ワールドファイルは見つかりませんでした。");
    // Still the folder of the first dialog: one for which no list could be made does not replace
    // it.
    EXPECT_EQ(w.style.Back_Image.User_Folder, folder);
}

TEST(BackgroundDialog, OutsideJapanOnlyOpenStreetMapAndUserImages) {
    Dialog_World w(2.30, 48.80, 2.40, 48.90);  // Paris
    // A kind that is not offered here, set before the dialog is built, so that its constructor has
    // to fall back to user images.
    w.style.Back_Image.Kind = 7;
    Background_Dialog_Data data = w.Data();
    frmWMSImage f(data);
    EXPECT_TRUE(f.optData[5]->isChecked());
    // Together with the two kinds below, this covers all seven source buttons.
    for (int k : {2, 3, 4, 7, 8}) EXPECT_FALSE(f.optData[size_t(k)]->isEnabled()) << k;
    for (int k : {5, 9}) EXPECT_TRUE(f.optData[size_t(k)]->isEnabled()) << k;
}

// A folder whose world file is in metres (UTM zone 54N): the list is made
// without it and the window names it; with nothing else to list the folder
// is not taken, beside an image in degrees it is, after "作成しました".
TEST(BackgroundDialog, WorldFilesInMetresAreNamed) {
    Dialog_World w;
    struct Case {
        bool With_Degrees;
        std::vector<std::string> Texts;
    };
    const std::string missing = "ユーザー画像位置定義ファイル「position.csv」が指定のフォルダ内に見つかりません。";
    const std::string ask = "ワールドファイルからユーザー画像位置定義ファイルを作成しますか？";
    // The reason given is the range, not a projection, as no .prj or .aux.xml file lies beside the
    // image.
    const std::string refused =
        std::string(World_Files_Not_Degrees) + "\nutm.pgw（画像の四隅が経度±360度・緯度±90度の範囲を外れます）";
    const Case cases[] = {
        {false, {missing, ask, refused}},
        {true, {missing, ask, "ワールドファイルからユーザー画像位置定義ファイルを作成しました。", refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.With_Degrees);
        QTemporaryDir folder_dir;
        const std::string folder = folder_dir.path().toStdString();
        Dialog_World::Image(folder + "/utm.png", Qt::black);
        // With pixels of 30 the west edge is -170000 - 15 = -170015, far beyond the 360 degrees
        // allowed.
        Dialog_World::Write(folder + "/utm.pgw", "30\r\n0\r\n0\r\n-30\r\n-170000\r\n3900000\r\n");
        if (c.With_Degrees) {
            Dialog_World::Image(folder + "/deg.png", Qt::black);
            Dialog_World::Write(folder + "/deg.pgw", "0.01\r\n0\r\n0\r\n-0.01\r\n139.6\r\n36\r\n");
        }
        // Reset in each round to a folder that differs from the one chosen, so the last check can
        // tell a folder taken from one refused.
        w.style.Back_Image.User_Folder = w.d + "/user";
        // New in each round, so that neither recorded boxes nor unused answers carry over.
        Scripted_Runner runner;
        Scripted_Boxes boxes;
        Scripted_Files files;
        files.Dialogs->Answers = {{folder}};
        boxes.Box->Answers = {Box_Answer::OK, Box_Answer::Yes};
        runner.Then([](QDialog& d) {
            Click(static_cast<frmWMSImage&>(d).FolderSelectUserGazo->cmdFolder);
            Click(static_cast<frmWMSImage&>(d).cmdCancel);
        });
        Background_Dialog_Data data = w.Data();
        EXPECT_FALSE(Show_Background_Dialog(data));
        EXPECT_EQ(boxes.Box->Texts(), c.Texts);
        // In both cases the refusal comes last, after the notice of success where there is one.
        EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Exclamation);
        EXPECT_EQ(w.style.Back_Image.User_Folder, c.With_Degrees ? folder : w.d + "/user");
    }
}

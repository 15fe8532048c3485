// The web exports opened from the output window: the clickable HTML map
// and KML windows over the drawn map, their refusals, and the files they
// write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/text_encoding.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "webexport/ui/tile_window.h"
#include "window_fixture.h"

using namespace output_test;

namespace {

namespace fs = std::filesystem;

// Drives the web export windows through the output window's menu handlers, with scripted runners
// and boxes in place of a user. A test queues a callback with runner.Then, sets the box answers it
// needs and then calls the handler, which runs the callback while the window is up. Checks after
// the handler look at the box texts, the URLs in opened and the files under folder. The order
// matters: script and answers must be in place before the handler is called, and results are read
// after it returns.
struct Web_Window_Test : Open_Window_Test {
    const char* Name() const override { return "zv_web_windows"; }
    void Prepare(Print_Window_Source&) override {
        // Latitude/longitude on the world datum in Mercator projection.
        data.em.map.Current_Map_Info.Coordinate = {
            System_LatLong, Datum_JGD2000, 0, Map_Projection::Mercator, {135, 0}};
        // Gives the layer at index 2 a category item with three values, so the web map test has
        // something to choose on its third tab.
        Add_Class_Item(data.ad, data.em.map, 2, "駅区分", {"x", "y", "x"}, Solo_Mode::Paint);
        // The tile window remembers its settings from one opening to the next. Dropping them here
        // lets a test that expects the defaults, such as levels 8 and 15, pass whichever test ran
        // before it.
        Forget_TileMap_Settings();
    }
    // Saves a picture of the window only when ZV_SHOT is set, and takes its value as the target
    // folder. The result of save is not checked, so a failed picture does not fail the test.
    static void Keep_Shot(QDialog& d, const char* name) {
        if (const char* k = std::getenv("ZV_SHOT")) d.grab().save(QString::fromStdString(std::string(k) + "/" + name));
    }
};

// The first layer ("メッシュ") without a name.
struct Web_Window_Unnamed_Test : Web_Window_Test {
    // The base version has to run too, because it sets the coordinate system and adds the class
    // item that the web map window works on. Only the name of layer 0 differs from the other
    // tests.
    void Prepare(Print_Window_Source& source) override {
        Web_Window_Test::Prepare(source);
        data.ad.Layers[0].Name.clear();
    }
};

// Binary mode keeps the bytes as written, which matters for the Shift_JIS page and for line ends.
// A file that cannot be opened reads as an empty string, so a search for a text in it gives npos.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(Web_Window_Test, KmlFromTheOutputWindow) {
    w->Set_Print_Menu_Enabled();
    ASSERT_TRUE(w->Menu("mnuSaveKML")->isEnabled());
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string path = folder + "/mesh.kml";
    // The lambda takes locals by reference. That works because it runs inside mnuSaveKML_Click,
    // while this test's frame is still alive.
    runner.Then([&](QDialog& d) {
        Keep_Shot(d, "kml_window.png");
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_TRUE(Controls_Apart(&d));  // "地面に固定" and "地面から", "ピクセル以上" and its box
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("KML出力"));
        EXPECT_TRUE(Find<QCheckBox>(&d, "chkLegend")->isChecked());          // paint mode
        EXPECT_FALSE(Find<QGroupBox>(&d, "framPoint")->isEnabled());         // polygons
        EXPECT_EQ(Find<QComboBox>(&d, "cboPolyOutline")->currentIndex(), 1);
        EXPECT_EQ(Find<QComboBox>(&d, "cboAltiData")->itemText(0).toStdString(), "*:区分");
        Click(Find<QPushButton>(&d, "cmdOK"));  // no path yet
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        Find<QRadioButton>(&d, "optAltitude[1]")->setChecked(true);
        Click(Find<QPushButton>(&d, "cmdOK"));  // a category item gives no heights
        Find<QRadioButton>(&d, "optAltitude[0]")->setChecked(true);
        Click(Find<QPushButton>(&d, "cmdOK"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    // Answers are used up in the order the boxes appear: the missing path warning, the height data
    // warning, then Yes to opening the file. That Yes is why opened holds one URL below.
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::OK, Box_Answer::Yes};
    w->mnuSaveKML_Click();
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"出力ファイルを指定してください。",
                                        "カテゴリーデータ・文字列データは高さデータに設定できません。",
                                        path + "を保存しました。\r\nこのファイルを開きますか？"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), path);
    const std::string kml = Read(path);
    EXPECT_NE(kml.find("<name>区分</name>"), std::string::npos);
    EXPECT_NE(kml.find("<href>mesh_legend.png</href>"), std::string::npos);
    // The shell merges xmllint's error output into the result and then prints its exit status. The
    // text equals "0\n" only if the file is well formed and no message was printed.
    EXPECT_EQ(Run_Command("xmllint --noout '" + path + "' 2>&1; echo $?"), "0\n");
    EXPECT_EQ(Run_Command("identify -format %m '" + folder + "/mesh_legend.png'"), "PNG");
    // While the picture is stale the window does not open.
    w->Reprint_Flag = -1;
    // The refusal comes before any window is made, so the runner's count stays at 1 and no second
    // callback is needed.
    w->mnuSaveKML_Click();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts().back(), "もう一度描画してから保存してください。");
}

TEST_F(Web_Window_Test, ClickableMapFromTheOutputWindow) {
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string path = folder + "/mesh.html";
    runner.Then([&](QDialog& d) {
        Keep_Shot(d, "html_window.png");
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Webページとして保存"));
        EXPECT_FALSE(Find<QCheckBox>(&d, "chkLink")->isEnabled());  // no object has a link
        EXPECT_TRUE(Find<QCheckBox>(&d, "chkTableOut")->isChecked());
        // The current item is chosen in advance, so this test can press OK without selecting data
        // itself.
        EXPECT_TRUE(Find<QListWidget>(&d, "lstData")->item(0)->isSelected());  // the current item
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        Find<QRadioButton>(&d, "optJyoken[1]")->setChecked(true);
        Click(Find<QPushButton>(&d, "cmdOK"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    w->mnuSaveWeb_Click();
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{path + "を保存しました。"}));
    ASSERT_EQ(opened.size(), 1u);
    // A save also updates the folder the output window remembers for images, here the one that
    // holds mesh.html.
    EXPECT_EQ(folder, w->Image_Save_Folder());
    std::string page;
    // The page is written in Shift_JIS, so it is converted before the UTF-8 literals below are
    // searched for. The ASSERT stops the test if the bytes do not convert.
    ASSERT_TRUE(Sjis_to_Utf8(Read(path), page).ok);
    EXPECT_NE(page.find("var ObJNum =  9 ;"), std::string::npos);
    EXPECT_NE(page.find("<AREA  onClick=\"Msg2(event,0)\" SHAPE=polygon COORDS="), std::string::npos);
    // The picture behind the clickable areas must have the same pixel size as the canvas. The
    // expected text is built as width, "x", height to match the format given to identify.
    EXPECT_EQ(Run_Command("identify -format '%wx%h' '" + folder + "/mesh_map.png'"),
              std::to_string(w->Canvas_Width()) + "x" + std::to_string(w->Canvas_Height()));
    // A line layer is refused.
    data.ad.Data_Info.Current_Layer = 1;
    // Layer 1 holds lines. The handler looks at the current layer before opening the window, so
    // Shown stays at 1 and the refusal is the last text.
    w->mnuSaveWeb_Click();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts().back(), "線形状のレイヤはWeb形式で保存できません。");
}

// A linked local file copied beside the page asks before it replaces a
// file of that name there, as every overwrite asks: Yes and No, no icon, at
// the mouse cursor; No keeps the file there.
TEST_F(Web_Window_Test, ClickableMapAsksAtTheCursorBeforeALinkedFileReplacesOne) {
    // The linked file lies in a subfolder while a different file of the same name lies beside the
    // page. Copying the link next to mesh.html therefore meets an existing file, and the two
    // contents, "guide" and "kept", tell which one survived.
    const std::string source = folder + "/links";
    fs::create_directories(source);
    std::ofstream(source + "/案内.txt") << "guide";
    std::ofstream(folder + "/案内.txt") << "kept";
    // First_Object is the layer's starting index in the shared object list. Giving this one object
    // a link is enough to enable chkLink, which is disabled in the test above where no object has
    // one.
    Layer_Object& first = data.ad.Layer_Objects[std::size_t(data.ad.Layers[0].First_Object)];
    first.URL_Name = "案内";
    first.URL_Address = source + "/案内.txt";
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string path = folder + "/mesh.html";
    runner.Then([&](QDialog& d) {
        auto* links = Find<QCheckBox>(&d, "chkLink");
        ASSERT_TRUE(links->isEnabled());
        links->setChecked(true);
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        Click(Find<QPushButton>(&d, "cmdOK"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    // The overwrite question is the second box, so No has to be the second answer. The first
    // answer goes to the box before it.
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::No, Box_Answer::OK};
    w->mnuSaveWeb_Click();
    ASSERT_EQ(runner.Shown(), 1);
    const std::vector<std::string> texts = boxes.Box->Texts();
    // Guards the index 1 used below on both the texts and the requests. It asks for at least two
    // boxes, since the boxes after the question are not what this test is about.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], folder + "/案内.txtは存在します。上書きしますか？");
    EXPECT_EQ(boxes.Box->Requests[1].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(boxes.Box->Requests[1].Icon, Box_Icon::None);
    EXPECT_TRUE(boxes.Box->Requests[1].At_Cursor);
    EXPECT_EQ(Read(folder + "/案内.txt"), "kept");
}

// The windows whose path the user types or keeps ask before replacing a
// file: a second OK with the kept path asks, and No leaves the file as it
// was; the path the "..." dialog has just returned (it asked there) is
// written without a second question, once.
TEST_F(Web_Window_Test, KeptOrTypedPathsAskBeforeReplacing) {
    w->Set_Print_Menu_Enabled();
    // One row for each window that shares the path box. Open runs in the test body and starts the
    // window; Prepare runs later, inside the window's callback, before the path is set.
    struct Case {
        const char* Name;
        const char* File;
        std::function<void()> Open;
        std::function<void(QDialog&)> Prepare;  // what the window needs besides the path
        Box_Answer After;                       // the answer to the box after a write
        const char* Saved;                      // that box's text after the path
    };
    // The HTML window ends a write with a plain notice, answered OK, while the other two ask
    // whether to open the file, answered No. Only the web map window needs data to be chosen
    // first.
    const Case cases[] = {
        {"html", "/again.html", [&] { w->mnuSaveWeb_Click(); }, [](QDialog&) {}, Box_Answer::OK, "を保存しました。"},
        {"kml", "/again.kml", [&] { w->mnuSaveKML_Click(); }, [](QDialog&) {}, Box_Answer::No,
         "を保存しました。\r\nこのファイルを開きますか？"},
        {"webmap", "/again_map.html", [&] { w->mnuSaveGoogleMaps_Click(); },
         [](QDialog& d) {
             auto* paint = Find<QListWidget>(&d, "lstMappingData[0]");
             paint->setCurrentRow(0);
             paint->item(0)->setSelected(true);
         },
         Box_Answer::No, "を保存しました。\r\nこのファイルを開きますか？"},
    };
    // Boxes, files and runner are made anew for each case, so the recorded texts and the count of
    // windows start from nothing each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder + c.File;
        Scripted_Boxes boxes;
        Scripted_Files files;
        Scripted_Runner runner;
        std::string kept;
        runner.Then([&](QDialog& d) {
            c.Prepare(d);
            Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
            Click(Find<QPushButton>(&d, "cmdOK"));  // a new file: written
            // Replaces the fresh export with a marker. Whether a later OK wrote the file can then
            // be told by reading it: "kept" means it was left alone.
            std::ofstream(path, std::ios::binary) << "kept";
            Click(Find<QPushButton>(&d, "cmdOK"));  // the kept path: asked, No
            // Read between the two clicks, because the last OK overwrites the file and the marker
            // would be gone by the end of the callback.
            kept = Read(path);
            // The file dialog returns the very path that is already in the box. What makes the
            // next OK write without asking is thus that the path came from the dialog, not that it
            // changed.
            files.Dialogs->Answers = {{path}};
            Click(Find<QPushButton>(&d, "FileSelect.Button"));
            Click(Find<QPushButton>(&d, "cmdOK"));  // chosen in the dialog: written
            Click(Find<QPushButton>(&d, "cmdCancel"));
        });
        // Three answers for three boxes: the notice after the first write, No to the overwrite
        // question, the notice after the last write. A second overwrite question would appear as
        // an extra text and fail the comparison below.
        boxes.Box->Answers = {c.After, Box_Answer::No, c.After};
        c.Open();
        ASSERT_EQ(runner.Shown(), 1);
        EXPECT_EQ(boxes.Box->Texts(),
                  (std::vector<std::string>{path + c.Saved, path + "は存在します。上書きしますか？", path + c.Saved}));
        EXPECT_EQ(kept, "kept");
        EXPECT_NE(Read(path), "kept");
        opened.clear();
    }
}

TEST_F(Web_Window_Test, WebMapPageFromTheOutputWindow) {
    w->Set_Print_Menu_Enabled();
    ASSERT_TRUE(w->Menu("mnuSaveGoogleMaps")->isEnabled());
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string path = folder + "/pop.html";
    runner.Then([&](QDialog& d) {
        Keep_Shot(d, "webmap_window.png");
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Googleマップへ出力"));
        auto* tabs = Find<QTabBar>(&d, "tabLayer");
        // An ASSERT inside a callback leaves only the callback. The test body goes on after the
        // handler returns and makes its own checks.
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(0).toStdString(), "1:メッシュ");
        auto* paint = Find<QListWidget>(&d, "lstMappingData[0]");
        auto* mark = Find<QListWidget>(&d, "lstMappingData[1]");
        auto* order = Find<QListWidget>(&d, "lstLayerZorder");
        EXPECT_EQ(mark->item(0)->text().toStdString(), "*:区分");
        EXPECT_TRUE(Find<QGroupBox>(&d, "frameLine")->isVisibleTo(&d));
        EXPECT_EQ(Find<QComboBox>(&d, "cboToka")->currentText().toStdString(), "80%");
        Click(Find<QPushButton>(&d, "cmdOK"));  // no path
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        Click(Find<QPushButton>(&d, "cmdOK"));  // nothing chosen
        paint->setCurrentRow(0);
        paint->item(0)->setSelected(true);
        EXPECT_EQ(order->count(), 1);
        mark->setCurrentRow(0);
        mark->item(0)->setSelected(true);  // a mark item ends its choice as a paint item
        EXPECT_FALSE(paint->item(0)->isSelected());
        // The order list has one entry per layer with a choice, not one per item. Moving the
        // choice from paint to mark keeps layer 1 in it, and clearing the marks below removes it.
        EXPECT_EQ(order->count(), 1);
        Click(Find<QPushButton>(&d, "cmdAllNonSelect[2]"));
        EXPECT_EQ(order->count(), 0);
        paint->setCurrentRow(0);
        paint->item(0)->setSelected(true);
        // The tabs share the same list widgets, which are refilled for the layer shown. The
        // pointers taken above stay usable, but item(0) now stands for an item of the third layer.
        tabs->setCurrentIndex(2);
        EXPECT_FALSE(Find<QGroupBox>(&d, "frameLine")->isVisibleTo(&d));
        EXPECT_FALSE(paint->item(0)->isSelected());
        paint->setCurrentRow(0);
        paint->item(0)->setSelected(true);
        // A newly chosen layer is added at the end: "1:メッシュ" first, then "3:駅". The click below
        // moves the current row up by one, from 1 to 0, and a further click at the top changes
        // nothing.
        ASSERT_EQ(order->count(), 2);
        EXPECT_EQ(order->item(1)->text().toStdString(), "3:駅");
        order->setCurrentRow(1);
        Click(Find<QPushButton>(&d, "cmdlayerZorder[0]"));
        EXPECT_EQ(order->item(0)->text().toStdString(), "3:駅");
        Click(Find<QPushButton>(&d, "cmdlayerZorder[0]"));  // already first
        EXPECT_EQ(order->item(0)->text().toStdString(), "3:駅");
        tabs->setCurrentIndex(0);
        EXPECT_TRUE(paint->item(0)->isSelected());  // kept while another tab showed
        // The index is not the level here: index 3 comes out as maxZoom = 12 in the data script.
        // In the tile window the two are the same.
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(3);
        Click(Find<QPushButton>(&d, "cmdOK"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::OK, Box_Answer::No};
    w->mnuSaveGoogleMaps_Click();
    // (the answers: two warnings, then No to opening the page)
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"出力ファイルを指定してください。", "出力するデータを指定してください。",
                                        path + "を保存しました。\r\nこのファイルを開きますか？"}));
    EXPECT_TRUE(opened.empty());
    // The data script takes its name from the page: pop.html gives pop_data.js beside it, which
    // the page loads through src.
    const std::string data_script = Read(folder + "/pop_data.js");
    EXPECT_NE(data_script.find("overMap.maxZoom = 12;"), std::string::npos);
    // The layers are written in the order of the window's list, so after the move 駅 has index 0
    // and メッシュ index 1. The number shown before the name in the window is not part of the name on
    // the page.
    EXPECT_NE(data_script.find("layIniData[0].name = '駅';"), std::string::npos);
    EXPECT_NE(data_script.find("layIniData[1].name = 'メッシュ';"), std::string::npos);
    EXPECT_NE(data_script.find("layIniData[1].encodedPoints = ["), std::string::npos);
    EXPECT_TRUE(fs::exists(folder + "/zorvela_web/zorvela_viewer.js"));
    EXPECT_NE(Read(path).find("src='pop_data.js'"), std::string::npos);
}

// The window's tab and drawing-order list and the page name an unnamed
// layer alike.
TEST_F(Web_Window_Unnamed_Test, AnUnnamedLayerHasOneNameInTheWindowAndOnThePage) {
    w->Set_Print_Menu_Enabled();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string path = folder + "/unnamed.html";
    runner.Then([&](QDialog& d) {
        auto* tabs = Find<QTabBar>(&d, "tabLayer");
        // An empty name is shown as "レイヤ" and the layer's number counted from 1, so layer 0 reads
        // "1:レイヤ1" once the tab's own number is put in front.
        EXPECT_EQ(tabs->tabText(0).toStdString(), "1:レイヤ1");
        auto* paint = Find<QListWidget>(&d, "lstMappingData[0]");
        auto* order = Find<QListWidget>(&d, "lstLayerZorder");
        paint->setCurrentRow(0);
        paint->item(0)->setSelected(true);
        ASSERT_EQ(order->count(), 1);
        EXPECT_EQ(order->item(0)->text().toStdString(), "1:レイヤ1");
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    boxes.Box->Answers = {Box_Answer::No};
    w->mnuSaveGoogleMaps_Click();
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_NE(Read(folder + "/unnamed_data.js").find("layIniData[0].name = 'レイヤ1';"), std::string::npos);
    // The substitute name is made for display and output only; the export must not store it in the
    // layer.
    EXPECT_TRUE(data.ad.Layers[0].Name.empty());
}

TEST_F(Web_Window_Test, TileMapFromTheOutputWindow) {
    w->Set_Print_Menu_Enabled();
    ASSERT_TRUE(w->Menu("mnuTileMapOut")->isEnabled());
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string out = folder + "/tiles";
    fs::create_directories(out);
    // A copy of the view, since the export draws the map at other views. It is compared with the
    // view after the window has closed.
    const Rect_Data before = w->Context().Map_View.View_Rect;
    const int drawings = w->Drawings_Made();
    runner.Then([&](QDialog& d) {
        Keep_Shot(d, "tile_window.png");
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("タイルマップ作成"));
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinZoomLevel")->currentText(), "8");
        EXPECT_EQ(Find<QComboBox>(&d, "cboMaxZoomLevel")->currentText(), "15");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optOutRange[1]")->isChecked());
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdStop")->isVisibleTo(&d));
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(out));
        // Minimum 7 and maximum 6 are the wrong way round, so the count is refused with a warning,
        // texts[0]. With 5 and 8 the count is shown as texts[1], and the export ends with
        // texts[2].
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(7);
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(6);
        Click(Find<QPushButton>(&d, "cmdPreCount"));  // levels the wrong way round
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(5);
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(8);
        Click(Find<QPushButton>(&d, "cmdPreCount"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->mnuTileMapOut_Click();
    ASSERT_EQ(runner.Shown(), 1);
    const std::vector<std::string> texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "最大ズームレベルは最小ズームレベルよりも大きく設定して下さい。");
    EXPECT_EQ(texts[2], "タイルマップを出力しました。");
    const std::size_t at = texts[1].find("ファイルが生成されます。");
    ASSERT_NE(at, std::string::npos);
    std::size_t files = 0, coloured = 0;
    // Counts the tiles actually written. Pictures under zorvela_web belong to the viewer that is
    // copied along and would make the number too high.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file() && e.path().extension() == ".png" &&
            e.path().string().find("zorvela_web") == std::string::npos) {
            ++files;
            QImage tile(QString::fromStdString(e.path().string()));
            EXPECT_EQ(tile.size(), QSize(256, 256));
            // Looks at every fourth pixel in both directions, up to 64 by 64 points, and stops at
            // the first that is not white. The mask drops the alpha byte, so only the colour is
            // compared.
            bool any = false;
            for (int y = 0; y < 256 && !any; y += 4)
                for (int x = 0; x < 256 && !any; x += 4) any = (tile.pixel(x, y) & 0xffffff) != 0xffffff;
            coloured += any;
        }
    // The count announced before the export must equal the number of files on disk exactly, not
    // roughly, because the user decides by it.
    EXPECT_EQ(Tile_Files_Text(int64_t(files)), texts[1]);
    EXPECT_GT(coloured, 0u);
    EXPECT_TRUE(fs::exists(out + "/leaflet_sample.html"));
    EXPECT_TRUE(fs::exists(out + "/zorvela_web/leaflet/leaflet.js"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), out);
    // The window's view is as before, and the map was drawn again.
    EXPECT_EQ(w->Context().Map_View.View_Rect.X2, before.X2);
    EXPECT_EQ(w->Context().Map_View.View_Rect.Y2, before.Y2);
    EXPECT_GT(w->Drawings_Made(), drawings);
    // Another coordinate system is refused.
    data.em.map.Current_Map_Info.Coordinate.Projection = Map_Projection::Sanson;
    // With the Sanson projection the handler shows the refusal instead of the window, so the
    // runner's count does not grow.
    w->mnuTileMapOut_Click();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts().back(), Tile_Map_Refusal(data.em.map.Current_Map_Info.Coordinate));
    EXPECT_NE(boxes.Box->Texts().back().find("「設定」→「投影法変換」でメルカトル図法"), std::string::npos);
}

// The number of files a count or question shows, its digits grouped.
namespace {
// Collects what stands before the phrase without its commas: "1,234" becomes 1234. If nothing
// stands there the result is -1. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value; if the phrase is missing the whole text is parsed, and stoll
// throws when it does not start with a number.
int64_t Count_Shown(const std::string& text) {
    const std::size_t at = text.find("ファイルが生成されます。");
    EXPECT_NE(at, std::string::npos) << text;
    std::string digits;
    for (char c : text.substr(0, at))
        if (c != ',') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}
}  // namespace

// Before writing more files than a few thousand the window shows their
// number and asks: No writes nothing and keeps the window, Yes writes them.
TEST_F(Web_Window_Test, ManyTilesAreWrittenOnlyAfterTheCountIsShownAndAccepted) {
    w->Set_Print_Menu_Enabled();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string out = folder + "/many";
    fs::create_directories(out);
    int64_t counted = 0;
    runner.Then([&](QDialog& d) {
        // The runner hands over a plain QDialog. The cast holds because the one window opened in
        // this test comes from mnuTileMapOut_Click.
        auto& t = static_cast<frmTileMapOut&>(d);
        EXPECT_EQ(t.Files_Asked_Above, Tile_Files_Asked_Above);
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(out));
        // The default levels 8 to 15 over the map: the question, answered No.
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(t.Exported);
        // Levels 5 to 8 with the bar lowered under their count: asked, Yes.
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(5);
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(8);
        Click(Find<QPushButton>(&d, "cmdPreCount"));
        counted = Count_Shown(boxes.Box->Texts().back());
        // The window asks when the count is above this bar, so one less than the count is the
        // highest bar that still brings the question. This tests the Yes path without writing
        // thousands of tiles.
        t.Files_Asked_Above = counted - 1;
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_TRUE(t.Exported);
    });
    // The box that shows the count uses up an answer too, so OK stands between No and Yes. The
    // texts follow the same order: question, count, question, completion.
    boxes.Box->Answers = {Box_Answer::No, Box_Answer::OK, Box_Answer::Yes};
    w->mnuTileMapOut_Click();
    ASSERT_EQ(runner.Shown(), 1);
    const std::vector<std::string> texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No);
    // The question contains the same phrase as the count, so Count_Shown can read both.
    EXPECT_GT(Count_Shown(texts[0]), Tile_Files_Asked_Above);
    EXPECT_EQ(texts[2], Tile_Files_Question(counted));
    EXPECT_EQ(boxes.Box->Requests[2].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(texts[3], "タイルマップを出力しました。");
    int64_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out))
        files += e.is_regular_file() && e.path().extension() == ".png" &&
                 e.path().string().find("zorvela_web") == std::string::npos;
    EXPECT_EQ(files, counted);
}

// The tiles of an earlier export in the folder are replaced only when the
// user says so: No writes nothing and keeps the window.
TEST_F(Web_Window_Test, TilesOfAnEarlierExportAreReplacedOnlyWhenAsked) {
    w->Set_Print_Menu_Enabled();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string out = folder + "/again";
    // Only level 5 exists beforehand. The question therefore names the folder of that level, out +
    // "/5", although levels 5 and 6 are exported.
    fs::create_directories(out + "/5/0");
    std::ofstream(out + "/5/0/0.png") << "kept";
    std::string kept;
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(out));
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(5);
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(6);
        Click(Find<QPushButton>(&d, "cmdOK"));  // No
        EXPECT_TRUE(d.isVisible());
        kept = Read(out + "/5/0/0.png");
        Click(Find<QPushButton>(&d, "cmdOK"));  // Yes
    });
    boxes.Box->Answers = {Box_Answer::No, Box_Answer::Yes, Box_Answer::OK};
    w->mnuTileMapOut_Click();
    ASSERT_EQ(runner.Shown(), 1);
    // The question comes twice because the No left the old tile in place, so the second OK meets
    // the same folder again.
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{out + "/5は存在します。上書きしますか？",
                                        out + "/5は存在します。上書きしますか？", "タイルマップを出力しました。"}));
    // Asked as every overwrite is asked: Yes and No, no icon, at the cursor.
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::None);
    EXPECT_TRUE(boxes.Box->Requests[0].At_Cursor);
    EXPECT_EQ(kept, "kept");
    // No folder for level 6 existed before, so its presence shows that the Yes really started the
    // export.
    EXPECT_TRUE(fs::exists(out + "/6"));
}

// ｷｬﾝｾﾙ (or Escape) keeps the levels, range, format and folder for the next
// opening; the close box forgets them and the next opening shows the defaults.
TEST_F(Web_Window_Test, TileWindowKeepsItsSettingsUntilItsCloseBox) {
    w->Set_Print_Menu_Enabled();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    // This folder is never created. The window keeps the path as text, and cancelling does not
    // depend on the folder being there.
    const QString out = QString::fromStdString(folder + "/kept");
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(out);
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(3);
        Find<QComboBox>(&d, "cboMaxZoomLevel")->setCurrentIndex(12);
        Find<QRadioButton>(&d, "optOutRange[0]")->setChecked(true);
        Find<QRadioButton>(&d, "optImageFileExt[1]")->setChecked(true);
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(&d, "FolderSelectBox")->text(), out);
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinZoomLevel")->currentText(), "3");
        EXPECT_EQ(Find<QComboBox>(&d, "cboMaxZoomLevel")->currentText(), "12");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optOutRange[0]")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optImageFileExt[1]")->isChecked());
        // Closing the dialog this way, unlike cmdCancel, makes the window forget its settings,
        // which the third callback checks.
        d.close();
    });
    runner.Then([&](QDialog& d) {
        EXPECT_NE(Find<QLineEdit>(&d, "FolderSelectBox")->text(), out);
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinZoomLevel")->currentText(), "8");
        EXPECT_EQ(Find<QComboBox>(&d, "cboMaxZoomLevel")->currentText(), "15");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optOutRange[1]")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optImageFileExt[0]")->isChecked());
        // Changes one setting away from its default of 8, so that the fourth opening can tell
        // whether Escape kept it.
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(5);
        QTest::keyClick(&d, Qt::Key_Escape);  // as ｷｬﾝｾﾙ
    });
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinZoomLevel")->currentText(), "5");
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    // Each opening takes the next queued callback, so the four run in the order they were added
    // and each sees the settings left by the one before.
    for (int i = 0; i < 4; ++i) w->mnuTileMapOut_Click();
    EXPECT_EQ(runner.Shown(), 4);
}

// Escape cancels as ｷｬﾝｾﾙ does: the settings are there at the next opening.
TEST_F(Web_Window_Test, EscapeInTheTileWindowKeepsItsSettingsAsCancelDoes) {
    w->Set_Print_Menu_Enabled();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const QString out = QString::fromStdString(folder + "/escaped");
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(out);
        Find<QComboBox>(&d, "cboMinZoomLevel")->setCurrentIndex(4);
        Find<QRadioButton>(&d, "optImageFileExt[1]")->setChecked(true);
        Key(&d, Qt::Key_Escape);
    });
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(&d, "FolderSelectBox")->text(), out);
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinZoomLevel")->currentText(), "4");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optImageFileExt[1]")->isChecked());
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    for (int i = 0; i < 2; ++i) w->mnuTileMapOut_Click();
    EXPECT_EQ(runner.Shown(), 2);
    // The last window was left through cmdCancel, which must not count as accepting it.
    EXPECT_FALSE(runner.Last_Accepted());
}

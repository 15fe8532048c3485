// The elevation windows driven offscreen from the map editor: the import
// window through "等高線取得(&C)" with the world range and the grid-square
// index windows it opens, the level list, the new map drawn, saved and read
// back, a failed import that leaves the editor's map as it was; the world
// range window's drags; the SRTM30 division through
// "SRTM30ファイル分割(&S)" and its question before replacing divided files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "elevation/maps/tests/mesh_index_fixture.h"
#include "elevation/readers/tests/elevation_fixture.h"
#include "elevation/ui/elevation_import_window.h"
#include "elevation/ui/elevation_widgets.h"
#include "elevation/ui/mesh_index_window.h"
#include "elevation/ui/srtm30_divide_window.h"
#include "elevation/ui/world_range_window.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

using namespace elevation_test;

namespace {

// A world outline on latitude/longitude in the equirectangular projection.
World_Index_File World_Fixture() {
    // Builds the smallest index the world window can load: a coordinate system, the extent of the
    // whole globe and one closed outline over 130-145 degrees east and 30-45 degrees north.
    World_Index_File f;
    f.Coordinate.System = System_LatLong;
    f.Coordinate.Datum = Datum_JGD2000;
    f.Coordinate.Projection = Map_Projection::Equirectangular;
    Map_Info info;
    info.Coordinate = f.Coordinate;
    float x1, y1, x2, y2;
    IdoKedo_to_Zahyo(x1, y1, -180, 90, info);
    IdoKedo_to_Zahyo(x2, y2, 180, -90, info);
    // The two converted points are the globe's opposite corners. Taking min and max of each axis
    // keeps the rectangle in order whichever way the projection's y runs.
    f.Extent = Rect_Data{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    World_Index_Polyline l;
    // The first point is repeated at the end so that the outline closes; five points draw the four
    // sides.
    for (auto [lon, lat] : std::vector<std::pair<float, float>>{{130, 30}, {145, 30}, {145, 45}, {130, 45}, {130, 30}}) {
        float x, y;
        IdoKedo_to_Zahyo(x, y, lon, lat, info);
        l.Points.push_back({x, y});
    }
    // The bounds are taken over the whole point list, so this has to follow the loop that fills
    // it.
    l.Rect = Get_Points_Rect(l.Points, 0, int32_t(l.Points.size()));
    f.Lines.push_back(l);
    return f;
}

// A mouse action on the world window's picture at a latitude/longitude.
QPoint World_Pixel(const frmSRTMRange& w, float lat, float lon) {
    // To_Map takes latitude first, while IdoKedo_to_Zahyo above takes longitude first. The pixel
    // holds for the view as it stands now, so compute it after the window is loaded and sized.
    float x, y;
    w.World().To_Map(lat, lon, x, y);
    return {w.World().View.MapX(x), w.World().View.MapY(y)};
}
// Both ends are latitude/longitude pairs and are turned into pixels before the press. Passing the
// same point twice makes a plain click. The release carries the end point too.
void Drag(frmSRTMRange& w, std::pair<float, float> from, std::pair<float, float> to) {
    const QPoint a = World_Pixel(w, from.first, from.second), b = World_Pixel(w, to.first, to.second);
    QTest::mousePress(w.picMap, Qt::LeftButton, {}, a);
    QTest::mouseMove(w.picMap, b);
    QTest::mouseRelease(w.picMap, Qt::LeftButton, {}, b);
}

// Sets up an editor over map, settings and folders, which the tests read directly after triggering
// a menu item. The scripted boxes stand in for message boxes: they record each request and hand
// out the queued answers.
struct Elevation_Windows : ::testing::Test {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    Scripted_Files files;
    QTemporaryDir dir;
    std::string tiles, world_file, mesh_file;
    std::unique_ptr<frmMapEditor> editor;

    void SetUp() override {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        folders.MapFile_Folder = dir.path().toStdString();
        tiles = dir.filePath("tiles").toStdString();
        // Two neighbouring tiles, 139-140 and 140-141 degrees east. The hill is given 140 and
        // 35.5, the meridian the tiles share and the middle of their latitudes, so the import has
        // to join data across the tile edge.
        for (auto [lat, lon] : std::vector<std::pair<int, int>>{{35, 139}, {35, 140}})
            ASSERT_TRUE(Write_File(tiles + "/" + Get_IdoKedo_Strings_NSWE(lat, lon) + ".srtm30zvl",
                                   SRTM30_Tile_Bytes(lat, lon, Hill(140, 35.5, 0.4))));
        world_file = dir.filePath("worldmesh.dat").toStdString();
        ASSERT_TRUE(Write_File(world_file, World_Index_File_Bytes(World_Fixture())));
        mesh_file = dir.filePath("mesh.dat").toStdString();
        ASSERT_TRUE(Write_File(mesh_file, Mesh_Index_File_Bytes(mesh_index_test::Small_Index())));
        editor = Show_Map_Editor(map, settings, folders);
    }
    // The No is queued before close(), so that a question asked while the editor closes finds an
    // answer waiting. The editor is destroyed here, ahead of the map and settings it was given.
    void TearDown() override {
        boxes.Box->Answers.push_back(Box_Answer::No);
        editor->close();
        editor.reset();
    }
    // The import window's script: the SRTM30 source over two tiles, levels
    // 100 and 200, the range dragged on the world window.
    void Import_Tiles(Scripted_Runner& runner, const std::string& folder, bool expect_closed) {
        // Queues two steps: this one for the import window and the next for the range window it
        // opens. The captures are copies because the step runs after this function has returned,
        // when its parameters are gone.
        runner.Then([=, this](QDialog& d) {
            auto& w = dynamic_cast<frmSuchiTizuMesh&>(d);
            // Has to be set before cmdSelectMesh is clicked, since the range window reads its
            // outline from this path.
            w.World_Index_File = world_file;
            w.optMesh[Elevation_SRTM30]->click();
            w.FolderSelectBox->Set_Folder(QString::fromStdString(folder));
            // Entered with the higher level first, so the import does not depend on the levels
            // being typed in ascending order.
            for (const char* level : {"200", "100"}) {
                Type(w.txtContour, level);
                Click(w.cmdAddContour);
            }
            // The range window runs modally inside this click and takes the second step. The click
            // returns once that window has closed, so Range is already filled in for the checks
            // below.
            Click(w.cmdSelectMesh);
            EXPECT_EQ(w.Range.SRTM_SKedo, 139);
            EXPECT_EQ(w.Range.SRTM_EKedo, 141);
            // The drag from 139.5 to 140.5 covers two one-degree columns in one row, hence two
            // files. The count follows from the range and not from the folder: the same text is
            // expected for the folder that holds a single tile.
            EXPECT_EQ(w.Range_Text(), "始点:北緯35度,東経139度\r\n終点:北緯36度,東経141度\r\nファイル数:2");
            Click(w.cmdOK);
            EXPECT_EQ(w.isVisible(), !expect_closed);
            // A refused import leaves the window open. It must be closed here, or the modal call
            // behind the menu item would not return.
            if (w.isVisible()) Click(w.cmdEnd);
        });
        runner.Then([](QDialog& d) {
            auto& r = dynamic_cast<frmSRTMRange&>(d);
            Drag(r, {35.5f, 139.5f}, {35.5f, 140.5f});
            Click(r.cmdOK);
        });
    }
};

}  // namespace

// Opens the import window three times: dismissed at once, imported from good tiles, and refused
// for a short tile. After each, the map must be what that outcome allows: still empty, newly made,
// or unchanged byte for byte.
TEST_F(Elevation_Windows, ContourImportFromTheEditorDrawsSavesAndReopens) {
    QAction* item = editor->Menu_Item("mnuMesh");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "数値地図標高メッシュ読み込み");
        d.show();
        EXPECT_TRUE(Texts_Fit(&d));
        d.grab().save(Screenshot_Path("zv_elevation_import_window.png"));
        d.reject();
    });
    item->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_FALSE(Check_MapData_Exists(map));

    // The steps are queued before the trigger because trigger() returns only after the window has
    // closed.
    Import_Tiles(runner, tiles, true);
    item->trigger();
    ASSERT_TRUE(runner.Last_Accepted());
    EXPECT_GT(map.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(map.Current_Map_Info.Comment, "SRTM30/30Plusより作成");
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_SRTM30Plus], tiles)
        << "the source's folder is remembered (SRTM30PLUS)";
    EXPECT_TRUE(editor->MapFile_Path.empty()) << "the new map has no file yet";
    // The editor draws the new map.
    const QImage& pic = editor->Map_Picture();
    // Looks at every second pixel in both directions, a quarter of the picture, and counts those
    // that are not white. More than 100 such samples means real line work and not a few stray
    // dots.
    int drawn = 0;
    for (int y = 0; y < pic.height(); y += 2)
        for (int x = 0; x < pic.width(); x += 2) drawn += pic.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(drawn, 100);
    editor->grab().save(Screenshot_Path("zv_elevation_editor.png"));

    // Saved and read back into the editor: the same map.
    const std::string saved = Map_Bytes(map);
    const std::string path = dir.filePath("contours.mpf").toStdString();
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile(path, map, messages));
    // The map is emptied before the file is read, so the bytes compared next can come only from
    // the file.
    Clear_MapData(map);
    ASSERT_TRUE(editor->MapFile_Read(path, "contours.mpf"));
    EXPECT_EQ(Map_Bytes(map), saved);

    // A second import from a folder whose tile is cut short: refused with
    // its message, the window stays open, the map is as it was.
    const std::string broken = dir.filePath("broken").toStdString();
    // A full tile is 2 * 120 * 120 = 28800 bytes, as the division test below checks, so 100 bytes
    // end early in the data.
    ASSERT_TRUE(Write_File(broken + "/N35E139.srtm30zvl", std::string(100, '\0')));
    // Cleared so that the message examined below belongs to this import and not to an earlier box.
    boxes.Box->Requests.clear();
    Import_Tiles(runner, broken, false);
    item->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Map_Bytes(map), saved);
    // Stops the test here when no message was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_NE(boxes.Box->Texts().back().find("足りません"), std::string::npos) << boxes.Box->Texts().back();
}

// Walks one import window through the level list, the mesh sources and the refusals of cmdOK. The
// second step below belongs to the index map, which opens in the middle of the first.
TEST_F(Elevation_Windows, LevelListMeshSourcesAndTheIndexMap) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSuchiTizuMesh&>(d);
        w.Mesh_Index_File = mesh_file;
        // "0100" goes in with the Return key and "100.0" with the button. The second is refused as
        // a duplicate, so levels are compared by value and not by their text.
        Type(w.txtContour, "0100");
        Key(w.txtContour, Qt::Key_Return);
        Type(w.txtContour, "100.0");
        Click(w.cmdAddContour);
        EXPECT_EQ(boxes.Box->Texts().back(), "値が重複しています。");
        QApplication::clipboard()->setText("50\n100\n50\nabc");
        Click(w.cmdClipAdd);
        QStringList shown;
        for (int i = 0; i < w.LstContour->count(); ++i) shown << w.LstContour->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"0", "50", "100"}));
        QApplication::clipboard()->setText("");
        Click(w.cmdClipAdd);
        EXPECT_EQ(boxes.Box->Texts().back(), "クリップボードにデータがありません。");
        // Row 1 is "50". Deleting it leaves "0" and "100", and the selection moves to row 0, so
        // there is still a current row.
        w.LstContour->setCurrentRow(1);
        Click(w.cmdDelContour[0]);
        EXPECT_EQ(w.LstContour->count(), 2);
        EXPECT_EQ(w.LstContour->currentRow(), 0);

        // The 250 m mesh picks primary meshes on the index map.
        w.optMesh[Elevation_Mesh250]->click();
        EXPECT_TRUE(w.framSRTM->isHidden());
        Click(w.cmdSelectMesh);
        // cmdAllSelect on the index map took the fixture's three primary squares. The ASSERT keeps
        // item(0) from being read out of an empty list.
        ASSERT_EQ(w.lstMeshList->count(), 3);
        EXPECT_EQ(w.lstMeshList->item(0)->text(), "5339/東京");
        Click(w.cmdOK);  // no such files: nothing is made
        EXPECT_TRUE(w.isVisible());
        w.optMesh[Elevation_ETOPO5]->click();
        EXPECT_EQ(w.lstMeshList->count(), 0) << "another source empties the meshes";
        EXPECT_EQ(w.lblSRTMInfo->text(), "範囲未設定");
        // Levels 0 and 100 are still listed here, so the missing range is what gets reported.
        Click(w.cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得範囲を指定してください");
        // Empties the level list. The range is still unset, yet the next message is about the
        // levels, which shows that they are checked before the range.
        Click(w.cmdDelContour[1]);
        Click(w.cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "等高線を指定してください");
        Click(w.cmdEnd);
    });
    // Queued second, but it runs while the first step is still inside its click on cmdSelectMesh.
    runner.Then([](QDialog& d) {
        auto& m = dynamic_cast<frmMeshIndexMap&>(d);
        Click(m.cmdAllSelect);
        Click(m.cmdOK);
    });
    editor->Menu_Item("mnuMesh")->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_FALSE(Check_MapData_Exists(map));
}

// The world range window opens where the system puts it, not at the cursor.
TEST_F(Elevation_Windows, TheWorldRangeWindowIsNotMovedToTheCursor) {
    QCursor::setPos(QPoint(700, 420));
    Scripted_Runner runner;
    // Starts as true so that the test fails if the step never runs and the position is never
    // looked at.
    bool moved = true;
    QRect where;
    runner.Then([&](QDialog& d) {
        moved = At_The_Cursor(&d);
        where = d.frameGeometry();
        Click(dynamic_cast<frmSRTMRange&>(d).cmdCancel);
    });
    World_Range range;
    EXPECT_FALSE(Show_World_Range(nullptr, Program_Style_Presets, range, world_file));
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_FALSE(moved) << where.x() << "," << where.y() << " " << where.width() << "x" << where.height();
}

// キャンセル only hides the window: the next opening shows the source and
// the levels as they were.  The close box unloads it: the next opening
// starts again with the first source and no levels.
TEST_F(Elevation_Windows, CancelKeepsTheChoicesTheCloseBoxStartsAfresh) {
    QAction* item = editor->Menu_Item("mnuMesh");
    Scripted_Runner runner;
    // Packs the source and the level texts into one pair, so that each opening is checked with a
    // single comparison against fresh or chosen.
    auto shown = [](frmSuchiTizuMesh& w) {
        QStringList levels;
        for (int i = 0; i < w.LstContour->count(); ++i) levels << w.LstContour->item(i)->text();
        return std::make_pair(w.Source(), levels);
    };
    const auto fresh = std::make_pair(int32_t(0), QStringList{});
    const auto chosen = std::make_pair(int32_t(Elevation_ETOPO5), QStringList{"100"});
    // One step is queued before each trigger, and each step leaves the window in a different way.
    // What the next opening shows depends on how the one before it was left.
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSuchiTizuMesh&>(d);
        EXPECT_EQ(shown(w), fresh);
        w.optMesh[Elevation_ETOPO5]->click();
        Type(w.txtContour, "100");
        Click(w.cmdAddContour);
        Click(w.cmdEnd);
    });
    item->trigger();
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSuchiTizuMesh&>(d);
        EXPECT_EQ(shown(w), chosen) << "キャンセル keeps the choices";
        // close() takes the path of the close box, unlike cmdEnd in the step before, and so drops
        // the source and the levels.
        d.close();
    });
    item->trigger();
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSuchiTizuMesh&>(d);
        EXPECT_EQ(shown(w), fresh) << "the close box unloaded the window";
        EXPECT_TRUE(w.optMesh[0]->isChecked());
        Click(w.cmdEnd);
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_FALSE(Check_MapData_Exists(map));
}

TEST_F(Elevation_Windows, WorldRangeDragsAndCancel) {
    Scripted_Runner runner;
    // The fields run start latitude, start longitude, end latitude, end longitude, then whether
    // the range is set. Start and end follow the drag, so start may be the larger number.
    World_Range range{10, 10, 11, 11, true};
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSRTMRange&>(d);
        EXPECT_TRUE(Texts_Fit(&w));
        EXPECT_EQ(w.lblIdo[0]->text(), "北緯10度");
        Drag(w, {35.5f, 139.5f}, {33.5f, 141.5f});
        // The range grows outward to whole cells. Going south from 35.5 to 33.5, the start takes
        // the upper edge 36 and the end the lower edge 33; going east from 139.5 to 141.5 gives
        // 139 and 142.
        EXPECT_EQ(w.World().Range(), (World_Range{36, 139, 33, 142, true}));
        EXPECT_EQ(w.lblKedo[1]->text(), "東経142度");
        // A click alone: one cell.
        Drag(w, {-12.3f, -70.2f}, {-12.3f, -70.2f});
        // Negative degrees are rounded down, not towards zero: -12.3 lies in the cell from -13 to
        // -12, and -70.2 in the one from -71 to -70.
        EXPECT_EQ(w.World().Range(), (World_Range{-13, -71, -12, -70, true}));
        // West of the anchor: east from SKedo across the 180th meridian, two boxes.
        Drag(w, {35.5f, 139.5f}, {35.5f, 137.5f});
        // Dragging west turns the start to the east edge of the anchor's cell, 140, and the end to
        // 137, the west edge of the cell under the mouse. A start greater than the end means that
        // the range passes the 180th meridian.
        EXPECT_EQ(w.World().Range().SRTM_SKedo, 140);
        EXPECT_EQ(w.World().Range().SRTM_EKedo, 137);
        // One box runs from 140 to the map's east edge and the other from the west edge to 137.
        EXPECT_EQ(w.World().Range_Boxes().size(), 2u);
        const std::vector<Rect_Long_Data> boxes2 = w.World().Range_Boxes();
        const QColor inside = w.Picture().pixelColor((boxes2[0].Left + boxes2[0].Right) / 2, boxes2[0].Top + 1);
        // Pure red at half opacity over white gives a green value near 128, between the two
        // limits. Opaque red would give 0 and bare white 255.
        EXPECT_GT(inside.red(), 200);
        EXPECT_LT(inside.green(), 200) << "a red box at half opacity";
        EXPECT_GT(inside.green(), 60);
        w.grab().save(Screenshot_Path("zv_world_range_window.png"));
        // Back onto the anchor column: that column alone.
        const QPoint a = World_Pixel(w, 35.5f, 139.5f);
        // Sent by hand because Drag makes a single move, and this case needs the mouse to go west
        // and come back within one press.
        QTest::mousePress(w.picMap, Qt::LeftButton, {}, a);
        QTest::mouseMove(w.picMap, World_Pixel(w, 35.5f, 137.5f));
        QTest::mouseMove(w.picMap, a);
        QTest::mouseRelease(w.picMap, Qt::LeftButton, {}, a);
        // The start returns from 140 to 139: the range is worked out again from the anchor on each
        // move, not from what the previous move left.
        EXPECT_EQ(w.World().Range().SRTM_SKedo, 139);
        EXPECT_EQ(w.World().Range().SRTM_EKedo, 140);
        // Above the map's top: at most 90.
        Drag(w, {85.5f, 0.5f}, {95.f, 0.5f});
        // Without the limit, 95 would round outward to 96, beyond the pole.
        EXPECT_EQ(w.World().Range().SRTM_EIdo, 90);
        // The end corner typed in, rounded to whole degrees.
        Click(w.cmdSet[1]);
        EXPECT_EQ(w.World().Range().SRTM_EIdo, 33);
        EXPECT_EQ(w.World().Range().SRTM_EKedo, 142);
        EXPECT_EQ(w.lblIdo[1]->text(), "北緯33度");
        Click(w.cmdCancel);
    });
    // The dialog's fields are found by object name, so renaming them breaks this step. The ASSERT
    // ends the step before a null field is used.
    runner.Then([](QDialog& d) {
        QLineEdit* lat = Find<QLineEdit>(&d, "txtIdo10");
        QLineEdit* lon = Find<QLineEdit>(&d, "txtKedo10");
        ASSERT_TRUE(lat && lon);
        lat->setText("33.4");
        lon->setText("141.6");
        Click(Find<QPushButton>(&d, "cmdOk"));
    });
    EXPECT_FALSE(Show_World_Range(nullptr, Program_Style_Presets, range, world_file));
    EXPECT_EQ(range, (World_Range{10, 10, 11, 11, true})) << "Cancel leaves the caller's range";
}

TEST_F(Elevation_Windows, SRTM30DivisionFromTheEditor) {
    const std::string in = dir.filePath("srtm").toStdString(), out = dir.filePath("out").toStdString();
    // 7200 by 3600 samples at 120 per degree cover 60 by 30 degrees. The file name is in lower
    // case here and in upper case in the next test; both have to be found.
    ASSERT_TRUE(Write_File(in + "/w180s60.srtm", SRTM30_Source_Bytes(7200, 3600)));
    std::filesystem::create_directories(out);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSRTM30Divide&>(d);
        EXPECT_EQ(w.windowTitle(), "SRTM30/30Plusコンバータ");
        EXPECT_TRUE(Texts_Fit(&w));
        d.grab().save(Screenshot_Path("zv_srtm30_divide_window.png"));
        w.FolderSelectBox->Set_Folder(QString::fromStdString(in));
        w.OutFolderSelectBox->Set_Folder(QString::fromStdString(out));
        w.optMesh[1]->click();  // SRTM30: no .DEM file here
        Click(w.cmdOK);
        // The refused run leaves the same window usable, so the step goes on to choose the other
        // source in it.
        EXPECT_EQ(boxes.Box->Texts().back(), "変換できませんでした。");
        EXPECT_TRUE(w.isVisible());
        w.optMesh[0]->click();
        Click(w.cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "変換が終了しました。");
        EXPECT_FALSE(w.isVisible());
    });
    QAction* item = editor->Menu_Item("mnuSRTM30Conv");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(out)) n += e.path().extension() == ".srtm30zvl";
    // 7200 / 120 = 60 columns times 3600 / 120 = 30 rows makes 1800 tiles. Other files in the
    // folder are not counted.
    EXPECT_EQ(n, 1800);
}

// Divided files of an earlier run are replaced only when the user says so:
// No leaves them and the window as they were, Yes divides.
TEST_F(Elevation_Windows, SRTM30DivisionAsksBeforeReplacingDividedFiles) {
    const std::string in = dir.filePath("srtm").toStdString(), out = dir.filePath("out").toStdString();
    ASSERT_TRUE(Write_File(in + "/W180S60.srtm", SRTM30_Source_Bytes(7200, 3600)));
    // Tiles are named after their south-west corner. The source reaches from 180 to 120 degrees
    // west and from 60 to 90 degrees south, so this is its south-east corner tile.
    const std::string kept = out + "/S90W121.srtm30zvl";
    // Three bytes cannot be mistaken for a divided tile, so the file's size alone tells whether it
    // was replaced.
    ASSERT_TRUE(Write_File(kept, "old"));
    const std::string question = kept + "は存在します。上書きしますか？";
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSRTM30Divide&>(d);
        w.FolderSelectBox->Set_Folder(QString::fromStdString(in));
        w.OutFolderSelectBox->Set_Folder(QString::fromStdString(out));
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled.
        boxes.Box->Answers = {Box_Answer::No};
        Click(w.cmdOK);
        EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{question});
        EXPECT_EQ(boxes.Box->Requests.back().Buttons, Box_Buttons::Yes_No);
        EXPECT_EQ(std::filesystem::file_size(kept), 3u) << "No leaves the divided file";
        // S61W180 is the north-west corner tile and did not exist before. Its absence shows that
        // No stops the whole run and does not just skip the file asked about.
        EXPECT_FALSE(std::filesystem::exists(out + "/S61W180.srtm30zvl")) << "nothing divided";
        EXPECT_TRUE(w.isVisible());
        boxes.Box->Answers = {Box_Answer::Yes};
        Click(w.cmdOK);
        // The texts build up over both clicks: the question answered No, the same question
        // answered Yes, then the closing message.
        EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{question, question, "変換が終了しました。"}));
        EXPECT_FALSE(w.isVisible());
    });
    editor->Menu_Item("mnuSRTM30Conv")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(std::filesystem::file_size(kept), uintmax_t(2 * 120 * 120));
}

// Calls both windows without a file path, so they read the index files from their default place
// and not the fixture's small ones.
TEST_F(Elevation_Windows, TheShippedIndexMapsOpen) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& m = dynamic_cast<frmMeshIndexMap&>(d);
        EXPECT_GT(m.Index().File().Cells.size(), 1000u);
        // Tokyo's primary square is on the index.
        float x = 0, y = 0;
        // Corners 0 and 1 give the middle in x, corners 0 and 2 the middle in y. x stays 0 when
        // the code is not found, which the ASSERT below catches.
        for (const Mesh_Index_Cell& c : m.Index().File().Cells)
            if (c.Code == "5339") x = (c.Outline[0].X + c.Outline[1].X) / 2, y = (c.Outline[0].Y + c.Outline[2].Y) / 2;
        ASSERT_NE(x, 0);
        const QPoint p(m.Index().View.MapX(x), m.Index().View.MapY(y));
        QTest::mouseClick(m.picMap, Qt::LeftButton, {}, p);
        m.grab().save(Screenshot_Path("zv_mesh_index_shipped.png"));
        Click(m.cmdOK);
    });
    const auto picked = Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, {});
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (std::vector<Mesh_Sheet>{{"5339", ""}}));

    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmSRTMRange&>(d);
        EXPECT_GT(w.World().Info().Line_Num, 100);
        Drag(w, {35.5f, 139.5f}, {33.5f, 141.5f});
        w.grab().save(Screenshot_Path("zv_world_range_shipped.png"));
        Click(w.cmdOK);
    });
    World_Range range;
    ASSERT_TRUE(Show_World_Range(nullptr, Program_Style_Presets, range));
    // The same drag as in WorldRangeDragsAndCancel gives the same range, this time handed to the
    // caller because the window was left with OK.
    EXPECT_EQ(range, (World_Range{36, 139, 33, 142, true}));
}

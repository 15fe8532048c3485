// The land condition and land use windows, opened from the map editor's
// import menu under the offscreen platform: their lists, warnings, the
// index picture's cells, a refused file, and the imported map saved,
// opened again and drawn in the editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/land_fixtures.h"
#include "importers/ui/land_condition_window.h"
#include "importers/ui/land_use_window.h"

namespace {

// Drives two import windows through the map editor's own menu actions and checks the resulting
// map. A test writes data files into a temporary folder, points the matching folder setting at it,
// queues a handler on the scripted runner and only then triggers the menu item. The handler works
// the dialog while it is open, and the checks after trigger() see the outcome. The map, settings,
// message boxes and scripted file dialogs are shared with the editor through the base fixture, so
// a helper that changes the map changes what later checks read.
struct Land_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    // The base fixture is set up before Make. The tests fill in the folder setting after this, so
    // the import windows must pick it up when they are opened.
    void SetUp() override {
        Editor_Window_Test::SetUp();
        Make();
    }
    // The map saved under a new name from the editor's menu and opened
    // again from it; the map as read back.
    void Save_And_Reopen(const std::string& name) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        // The file dialog's answer is queued before the menu item is triggered, because the save
        // asks for its path during trigger(). The reading step below queues the same path again
        // for its own dialog.
        files.Dialogs->Answers.push_back({path});
        w->Menu_Item("mnuSaveMapFile[1]")->trigger();
        // A failed ASSERT leaves only this helper, not the calling test, so the caller's later
        // checks still run on the uncleared map.
        ASSERT_TRUE(std::filesystem::exists(path));
        // The map in memory is emptied first, so that a later match with the imported bytes can
        // only come from reading the file back.
        Clear_MapData(map);
        files.Dialogs->Answers.push_back({path});
        w->Menu_Item("mnuReadMapFile")->trigger();
        Process_Events();
        EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + path);
    }
    // Pixels of the editor's map picture in the colour of no background.
    int Drawn_Pixels() {
        // RGB32 gives pixels one fixed alpha value, so the comparison below depends on colour
        // alone.
        const QImage img = w->Map_Picture().convertToFormat(QImage::Format_RGB32);
        // The top left pixel stands for the background, so the count holds only while nothing is
        // drawn in that corner.
        const QRgb background = img.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != background;
        return n;
    }
};

}  // namespace

TEST_F(Land_Window_Test, TheLandConditionWindowWarnsRefusesABrokenFileImportsAndTheMapIsSavedAndDrawn) {
    Write_Sjis_File(data / "LC.XML", TochiJoken_Lines().Text());
    // Cut before its root element closes.
    const std::string whole = TochiJoken_Lines("UTF-8").Text();
    // The last "</" in the text starts the root's closing tag, so "<a><b></b></a>" would be cut to
    // "<a><b></b>".
    Write_File(data / "broken.xml", whole.substr(0, whole.rfind("</")));
    // A file that is not XML; the window must leave it out, which is why the list below has two
    // entries.
    Write_File(data / "notes.txt", "x");
    settings.Folder_Setting.Folder[Folder_SuchiTizu25000TotiJoken] = data.Path.string();
    QAction* item = w->Menu_Item("mnuSuchiTizuData[4]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchiTochiJoken");
        EXPECT_EQ(d.windowTitle().toStdString(), "数値地図25000(土地条件)");
        auto* f = static_cast<frmSuchiTochiJoken*>(&d);
        ASSERT_EQ(f->lstFile->count(), 2);
        EXPECT_EQ(f->lstFile->item(0)->text().toStdString(), "LC.XML");
        EXPECT_EQ(f->lstFile->item(1)->text().toStdString(), "broken.xml");
        ASSERT_EQ(f->lstItem->count(), 62);
        EXPECT_EQ(f->lstItem->item(2)->text().toStdString(), "変形地:壁岩");
        // Nothing is selected yet. The file check comes before the item check, so the first OK
        // reports the missing file and the second, with a file selected, the missing items.
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得するデータファイルを選択してください。");
        f->lstFile->item(1)->setSelected(true);
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得項目を選択してください。");
        Click(f->cmdAllPubSelect);
        EXPECT_EQ(f->lstItem->selectedItems().size(), 62);
        Click(f->cmdAllPubNonSelect);
        EXPECT_EQ(f->lstItem->selectedItems().size(), 0);
        Click(f->cmdAllPubSelect);
        f->chkContour[0]->setChecked(true);
        // The broken file is refused; the window stays open and the map empty.
        Click(f->cmdOK);
        EXPECT_NE(boxes.Box->Texts().back().find("途中までしかありません"), std::string::npos) << boxes.Box->Texts().back();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
        // Selections add up in this list, so the broken file has to be unselected or the next run
        // would read it again.
        f->lstFile->item(1)->setSelected(false);
        f->lstFile->item(0)->setSelected(true);
        d.grab().save(Screenshot_Path("zv_suchi_tochi_joken.png"));
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_SuchiTizu25000TotiJoken], data.Path.string());
    EXPECT_TRUE(w->MapFile_Path.empty());  // a new map, no file yet
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 5);  // two areas, one landform line, two contours
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "I0_fA");
    const std::string imported = Map_Bytes(map);
    Save_And_Reopen("land_condition.mpf");
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole maps, as EXPECT_EQ
    // would.
    EXPECT_TRUE(Map_Bytes(map) == imported);
    EXPECT_GT(Drawn_Pixels(), 50);
    w->Map_Picture().save(Screenshot_Path("zv_land_condition_editor.png"));
}

TEST_F(Land_Window_Test, TheLandUseWindowChoosesCellsOnItsIndexPictureImportsAndTheMapIsSavedAndDrawn) {
    // The digits give the cell: 0512 lands on row 5, column 11 and 0612 on row 6, column 11 of the
    // first area, while 0102 lands on row 0, column 0 of the second, so the offset depends on the
    // area. The mixed upper and lower case names must be accepted alike.
    Write_Sjis_File(data / "S2000_lu0512.XML", LandUse_Lines().Text());
    Write_File(data / "s2000_lu0612.xml", LandUse_Lines(-10100, -20000, "UTF-8").Text());
    Write_File(data / "C2003_lu0102.XML", LandUse_Lines().Text());
    QImage index(320, 430, QImage::Format_RGB32);
    // This pale green cannot pass the red test below, which wants red above 200 and green under
    // 60.
    index.fill(QColor(200, 230, 200));
    ASSERT_TRUE(index.save(QString::fromStdString(data / "LUIndex.jpg"), "JPG"));
    settings.Folder_Setting.Folder[Folder_SuchiTizu5000LandUse] = data.Path.string();
    QAction* item = w->Menu_Item("mnuSuchiTizuData[2]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchiTizuLandUse");
        EXPECT_EQ(d.windowTitle().toStdString(), "数値地図5000（土地利用）読み込み");
        auto* f = static_cast<frmSuchiTizuLandUse*>(&d);
        EXPECT_TRUE(f->optArea[0]->isChecked());
        EXPECT_TRUE(f->picMap->Has_Picture());
        ASSERT_EQ(f->lstItem->count(), 17);
        EXPECT_EQ(f->lstItem->selectedItems().size(), 17);
        const LandUse_Mesh& mesh = f->Mesh();
        ASSERT_EQ(mesh.Columns, 32);
        ASSERT_EQ(mesh.Rows, 43);
        auto centre = [&](int row, int column) {
            // Cell sizes stay fractional because the widget need not be a whole multiple of the
            // grid. At 320 by 430 pixels a cell is 10 by 10, and the centre of row 5, column 11 is
            // (115, 55).
            const double cw = double(f->picMap->width()) / mesh.Columns, ch = double(f->picMap->height()) / mesh.Rows;
            return QPoint(int((column + 0.5) * cw), int((row + 0.5) * ch));
        };
        auto press = [&](int row, int column) {
            QTest::mouseClick(f->picMap, Qt::LeftButton, Qt::NoModifier, centre(row, column));
            Process_Events();
        };
        auto red_at = [&](int row, int column) {
            const QImage shot = f->picMap->grab().toImage();
            const double cw = double(f->picMap->width()) / mesh.Columns, ch = double(f->picMap->height()) / mesh.Rows;
            // Samples one pixel inside the left edge at half height, where the cell's frame runs;
            // at 10 pixel cells, row 5, column 11 is read at (111, 55). Half height keeps clear of
            // the horizontal edge shared with the cell below.
            const QColor c = shot.pixelColor(int(column * cw + 1), int(row * ch + ch / 2));
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        press(5, 11);
        EXPECT_TRUE(mesh.Cell(5, 11).Chosen);
        EXPECT_TRUE(red_at(5, 11));
        press(6, 11);
        press(5, 11);  // a second click unchooses; the other frame stays
        EXPECT_FALSE(mesh.Cell(5, 11).Chosen);
        EXPECT_FALSE(red_at(5, 11));
        EXPECT_TRUE(red_at(6, 11));
        press(0, 0);  // no file there
        EXPECT_FALSE(mesh.Cell(0, 0).Chosen);
        Click(f->cmdClear);
        EXPECT_FALSE(mesh.Cell(6, 11).Chosen);
        EXPECT_FALSE(red_at(6, 11));
        // Another area rebuilds the grid from its own files.
        f->optArea[1]->click();
        EXPECT_EQ(f->Mesh().Columns, 22);
        EXPECT_TRUE(f->Mesh().Cell(0, 0).Present);
        EXPECT_FALSE(f->Mesh().Cell(5, 11).Present);
        f->optArea[0]->click();
        // A press toggles, and the clear button had already unchosen both cells, so one press each
        // chooses them again.
        press(5, 11);
        press(6, 11);
        // 田 and 海 only.
        Click(f->cmdAllPubNonSelect);
        f->lstItem->item(1)->setSelected(true);
        f->lstItem->item(15)->setSelected(true);
        d.grab().save(Screenshot_Path("zv_suchi_tizu_land_use.png"));
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(runner.Last_Accepted());
    // Two cells with two chosen land uses give four objects.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 4);
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "I1_u1");
    EXPECT_EQ(map.Object_Data[3].DefAttr_Data, "海");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Zone, 9);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_Plane);
    const std::string imported = Map_Bytes(map);
    Save_And_Reopen("land_use.mpf");
    EXPECT_TRUE(Map_Bytes(map) == imported);
    EXPECT_GT(Drawn_Pixels(), 50);
    w->Map_Picture().save(Screenshot_Path("zv_land_use_editor.png"));
}

TEST_F(Land_Window_Test, CancelLeavesTheMapAsItWasAndTheWindowKeepsItsChoices) {
    // Starting from a loaded map rather than an empty one makes an unwanted clearing show up in
    // the byte comparison.
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    const std::string before = Map_Bytes(map);
    Write_File(data / "S2000_lu0512.XML", LandUse_Lines(-10000, -20000, "UTF-8").Text());
    settings.Folder_Setting.Folder[Folder_SuchiTizu5000LandUse] = data.Path.string();
    Scripted_Runner runner;
    // Handlers are used in the order queued, one for each opening, so this one serves the first
    // trigger and the next one the second.
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchiTizuLandUse*>(&d);
        EXPECT_FALSE(f->picMap->Has_Picture());  // no LUIndex.jpg: the cells still take clicks
        // Passes row and column straight to the window's handler, so no pixel position has to be
        // worked out.
        f->picMap_MouseDown(5, 11);
        ASSERT_TRUE(f->Mesh().Cell(5, 11).Chosen);
        Click(f->cmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchiTizuLandUse*>(&d);
        EXPECT_TRUE(f->Mesh().Cell(5, 11).Chosen);  // the same window, its cells kept
        // Closing a QDialog this way rejects it, so the run must count as not accepted, just as
        // after Cancel.
        d.close();
    });
    w->Menu_Item("mnuSuchiTizuData[2]")->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_TRUE(Map_Bytes(map) == before);
    w->Menu_Item("mnuSuchiTizuData[2]")->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_TRUE(Map_Bytes(map) == before);
}

// The 2500 XML import window opened from the map editor's import menu:
// the folder's municipalities, the choices' checks, the import merged into
// the edited map, and the imported map saved, reopened and drawn.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/xml2500_fixtures.h"
#include "importers/ui/xml2500_window.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"

namespace {

// Calls Make() after the base SetUp, so the test bodies find the editor window, map, settings and
// message box ready, and gives each test a data folder of its own.
struct Xml2500_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        Make();
    }
};

// Counts the pixels that are not pure white. The mask drops the alpha byte, so 0xffffffff adds 0
// and 0xff000000 adds 1.
int Drawn_Pixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    return n;
}

}  // namespace

// Walks one opening of the window through both refusals of Import_2500XML and then an import with
// one layer file gone. The resulting map goes to disk and back, and serves at the end as the plane
// rectangular map that blocks a further import.
TEST_F(Xml2500_Window_Test, ImportsTheChosenMunicipalitiesThenTheMapIsSavedReopenedAndDrawn) {
    xml2500_test::Write_Area(data);
    QAction* item = w->Menu_Item("mnuSuchiTizuData[1]");
    ASSERT_TRUE(item && item->isEnabled());
    // A step given to Then runs inside item->trigger(), while the dialog is up, so the results it
    // leaves behind can be checked once trigger() returns.
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchi2500XML");
        EXPECT_EQ(d.windowTitle().toStdString(), "数値地図2500（空間データ基盤）地理情報標準版読み込み");
        auto* f = static_cast<frmSuchi2500XML*>(&d);
        EXPECT_FALSE(f->framGetData->isEnabled());  // no folder yet
        // With no folder there is no row to select, so the request carries no codes and the import
        // stops at its first check.
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "市区町村名を指定して下さい。");
        // Setting the folder fires the box's callback, which lists the municipalities and enables
        // both frames.
        f->FolderSelectBox->Set_Folder(QString::fromStdString(data.Path.string()));
        EXPECT_TRUE(f->framGetData->isEnabled());
        EXPECT_TRUE(f->FramMunicipality->isEnabled());
        ASSERT_EQ(f->lstMunicipality->count(), 2);
        EXPECT_EQ(f->lstMunicipality->item(0)->text().toStdString(), "千代田区/13101");
        EXPECT_EQ(f->lstMunicipality->item(1)->text().toStdString(), "中央区/13102");
        EXPECT_TRUE(f->chkEKI->isChecked());
        EXPECT_FALSE(f->chkEKI->isEnabled());
        Click(f->cmdAllSelect);
        EXPECT_EQ(f->lstMunicipality->selectedItems().size(), 2);
        Click(f->cmdAllNonSelect);
        EXPECT_TRUE(f->lstMunicipality->selectedItems().empty());
        f->lstMunicipality->item(1)->setSelected(true);
        // A municipality is selected by now, so the import gets past its first check and stops at
        // the second one, which wants at least one of the two area kinds.
        f->chkMunicipality[0]->setChecked(false);
        f->chkMunicipality[1]->setChecked(false);
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "市区町村か、大字町丁のどちらかは取得してください。");
        EXPECT_TRUE(d.isVisible());
        f->chkMunicipality[0]->setChecked(true);
        f->chkRoad->setChecked(true);
        f->chkGaiku->setChecked(true);
        // The file goes after the listing, so the window still holds its name and the import finds
        // out only when it looks for the path. A missing layer gives a warning and the run goes
        // on, which is why the dialog closes below.
        std::filesystem::remove(data / "1309BL.xml");
        f->resize(f->sizeHint().expandedTo(f->size()));
        d.grab().save(Screenshot_Path("zv_suchi2500xml.png"));
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "街区データのファイルが見つかりません。");
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(runner.Last_Accepted());
    // The folder is stored because the last OK had both a municipality and an area kind.
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_SuchiTizu2500XML], data.Path.string());
    EXPECT_TRUE(w->MapFile_Path.empty());
    EXPECT_EQ(w->windowTitle().toStdString().rfind("マップエディタ", 0), 0u);
    // 中央区 and the railways and roads in its range.
    ASSERT_GE(Get_ObjGroup_Index(map, "市区町村"), 0);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "中央区");
    EXPECT_GE(Get_ObjGroup_Index(map, "道路"), 0);
    // The zone comes from the file names: in 1309 the 13 is the prefecture and the 09 the zone.
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Zone, 9);

    // Saved, reopened in the editor and drawn: the wards' outlines show.
    const std::string path = data / "area.mpf";
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile(path, map, messages));
    const std::string imported = Map_Bytes(map);
    // Emptied first, so that the equality below can come only from the file just saved.
    Clear_MapData(map);
    w->Open_Command_Line_Map(path);
    Process_Events();
    EXPECT_EQ(Map_Bytes(map), imported);
    w->repaint();
    Process_Events();
    EXPECT_GT(Drawn_Pixels(w->Map_Picture()), 100);
    w->Map_Picture().save(Screenshot_Path("zv_suchi2500xml_map.png"));

    // Nothing is added to a plane rectangular map: the editor refuses before the window opens.
    const std::string before = Map_Bytes(map);
    // A fresh runner starts its count at zero, so Shown() tells whether this trigger opened a
    // window.
    Scripted_Runner refused;
    item->trigger();
    EXPECT_EQ(refused.Shown(), 0);
    EXPECT_EQ(boxes.Box->Texts().back(),
              "座標系の設定していない地図データおよび平面直角座標系の地図データ上には追加できません。");
    EXPECT_EQ(Map_Bytes(map), before);
}

// Uses one runner for two openings of the same window: a failed import followed by Cancel, then a
// good one. The first must leave the world map byte for byte as it was, the second must keep its
// objects and its coordinate system.
TEST_F(Xml2500_Window_Test, AnImportIntoALatitudeLongitudeMapIsMergedIntoIt) {
    xml2500_test::Write_Area(data);
    settings.Folder_Setting.Folder[Folder_SuchiTizu2500XML] = data.Path.string();
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    const int32_t before = map.Current_Map_Info.Object_Num;
    const Coord_System system = map.Current_Map_Info.Coordinate.System;
    const std::string world = Map_Bytes(map);
    // A broken layer file: the message, the window open, the map as it was; then Cancel.
    Write_File(data / "1309RO.XML", xml2500_test::File_Text(xml2500_test::Road_Lines()).substr(0, 180));
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchi2500XML*>(&d);
        Click(f->cmdAllSelect);
        f->chkRoad->setChecked(true);
        // The road file breaks off after 180 bytes, inside an element. The administrative areas
        // are already built by then, so this also checks that a late failure drops them.
        Click(f->cmdOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(boxes.Box->Texts().back().find("「道路線」の要素の途中で終わっています"), std::string::npos)
            << boxes.Box->Texts().back();
        Click(f->cmdCancel);
    });
    w->Menu_Item("mnuSuchiTizuData[1]")->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Map_Bytes(map), world);
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchi2500XML*>(&d);
        ASSERT_EQ(f->lstMunicipality->count(), 2);  // listed from the remembered folder, kept
        EXPECT_TRUE(f->chkRoad->isChecked());
        // The road file is still cut short, so its layer has to be off for this import to succeed.
        f->chkRoad->setChecked(false);
        // Help opens the window's topic.
        std::vector<QUrl> opened;
        // Catches the address instead of opening it. The function refers to the local `opened`, so
        // it is taken out again before this step ends.
        Install_Url_Opener([&](const QUrl& u) { return opened.push_back(u), true; });
        Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
        Click(f->cmdHelp);
        Install_Url_Opener({});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].fragment().toStdString(), "topic-140");
        Click(f->cmdAllSelect);
        // With railways and stations off as well, only administrative areas are added, which makes
        // the count of four below exact.
        f->chkRail->setChecked(false);
        f->chkStation->setChecked(false);
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    w->Menu_Item("mnuSuchiTizuData[1]")->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    // The world's objects kept, the four areas added in its coordinates.
    EXPECT_EQ(map.Current_Map_Info.Object_Num, before + 4);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, system);
    // The path of world.mpf is dropped after the merge, since the map in the editor is no longer
    // that file's content.
    EXPECT_TRUE(w->MapFile_Path.empty());
}

// The 1:25,000 spatial data window from the map editor's import menu: its
// list and choices, a refused run that changes nothing, the import and the
// imported map in use (saved, opened with a tagged text file, drawn as a
// choropleth).  The window is driven by its controls' names: its header
// and the attribute data's (for the choropleth) do not meet in one file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/open_and_draw.h"
#include "mapdata/map_load.h"
#include "importers/tests/spatial_25000_fixtures.h"

namespace {

struct Spatial_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        spatial25000::Write_Set(data);
        settings.Folder_Setting.Folder[Folder_SuchiTizu25000_Kukan] = data.Path.string();
        Make();
    }
};

}  // namespace

TEST_F(Spatial_Window_Test, ImportsTheChosenMunicipalitiesFromTheEditorMenuAndTheMapIsUsable) {
    QAction* item = w->Menu_Item("mnuSuchiTizuData[3]");
    ASSERT_TRUE(item && item->isEnabled());
    const std::string before = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchi25000");
        EXPECT_EQ(d.windowTitle().toStdString(), "数値地図25000（空間データ基盤）読み込み");
        auto* list = Find<QListWidget>(&d, "lstMunicipality");
        auto* rail = Find<QCheckBox>(&d, "chkRail");
        ASSERT_TRUE(list && rail);
        // The remembered folder's municipality files, all selected.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text().toStdString(), "13101.xml");
        EXPECT_EQ(list->selectedItems().size(), 2);
        EXPECT_TRUE(rail->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optMeshShape[1]")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optMeshHyoko[1]")->isChecked());
        // The frames and their captions; the mesh elevation frame holds its
        // shape and size frames.
        const struct {
            const char* Name;
            const char* Caption;
            const char* Parent;
        } frames[] = {{"Frame1", "取得市区町コード", "frmSuchi25000"},
                      {"Frame2", "取得データ", "frmSuchi25000"},
                      {"Frame3", "メッシュ標高", "Frame2"},
                      {"framMeshShape", "取得形状", "Frame3"},
                      {"framMeshHyoko", "取得サイズ", "Frame3"}};
        for (const auto& f : frames) {
            auto* box = Find<QGroupBox>(&d, f.Name);
            ASSERT_NE(box, nullptr) << f.Name;
            EXPECT_EQ(box->title().toStdString(), f.Caption) << f.Name;
            EXPECT_EQ(box->parentWidget()->objectName().toStdString(), f.Parent) << f.Name;
            EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry())) << f.Name;
        }
        EXPECT_EQ(Find<QRadioButton>(&d, "optMeshHyoko[2]")->parentWidget()->objectName(), "framMeshHyoko");
        EXPECT_TRUE(Clipped_Texts(&d).empty()) << Clipped_Texts(&d)[0];
        d.grab().save(Screenshot_Path("zv_suchi25000.png"));
        Click(Find<QPushButton>(&d, "cmdSelectClear"));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), "取得市区町村を指定してください。");
        EXPECT_EQ(Map_Bytes(map), before);
        Click(Find<QPushButton>(&d, "cmdAllSelect"));
        rail->setChecked(false);
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "千代田区");
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "中央区");
    EXPECT_EQ(w->windowTitle().toStdString().rfind("マップエディタ", 0), 0u);

    // The imported map, saved and opened with a text file of its names,
    // paints 中央区 darker than 千代田区.
    Map_Message_List messages;
    std::filesystem::create_directories(data.Path / "user" / "Map");  // the user's map folder
    ASSERT_TRUE(Save_MapFile(data / "user/Map/s25000.mpf", map, messages));
    Write_Sjis_File(data / "population.csv", "MAP,s25000\r\nTITLE,人口\r\nUNIT,人\r\n千代田区,60000\r\n中央区,170000\r\n");
    const Drawn_Choropleth drawn =
        Open_And_Draw_Choropleth(data.Path.string(), data / "population.csv", "", Screenshot_Path("zv_suchi25000_choropleth.png").toStdString());
    Expect_Two_Classes(drawn, 170000);

    // A second use keeps the window's choices; Cancel changes nothing.
    const std::string imported = Map_Bytes(map);
    runner.Then([&](QDialog& d) {
        EXPECT_FALSE(Find<QCheckBox>(&d, "chkRail")->isChecked());
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    item->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Map_Bytes(map), imported);
}

// The window of the 1:2500 maps in their own format, opened from the map
// editor's import menu under the offscreen platform: cancelled, refused,
// then importing two municipalities whose map, saved and opened with a
// tagged text file, draws as a choropleth.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/suchi2500_fixtures.h"
#include "importers/ui/suchi2500_window.h"
#include "importers/ui/tests/help_topic_check.h"
#include "importers/tests/open_and_draw.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"

TEST_F(Editor_Window_Test, TheWindowOf2500MapsImportsTheChosenMunicipalitiesFromTheEditorMenu) {
    Make();
    Temp_Folder data;
    S2500_Folder chiyoda, minato;
    minato.Name = "13103";
    minato.Municipality = "港区";
    minato.Code = 13103;
    minato.Line4 = "東京都港区";
    minato.Offsets.East += 1000;  // the next square to the east
    Write_S2500_Folder(data.Path / "root", chiyoda);
    Write_S2500_Folder(data.Path / "root", minato);
    settings.Folder_Setting.Folder[Folder_SuchiTizu2500] = (data.Path / "root").string();
    QAction* item = w->Menu_Item("mnuSuchiTizuData[0]");
    ASSERT_TRUE(item && item->isEnabled());
    const std::string empty = Map_Bytes(map);
    Scripted_Runner runner;
    // Cancelled: nothing changes.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchi2500");
        auto* f = static_cast<frmSuchi2500*>(&d);
        ASSERT_EQ(f->lstMunicipality->count(), 2);
        EXPECT_EQ(f->lstMunicipality->item(1)->text().toStdString(), "港区");
        Click(f->Command1);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得する市区町村を指定して下さい。");
        EXPECT_TRUE(d.isVisible());
        Click(f->cmdAllSelect);
        // Help opens the page's section of the window's topic.
        Expect_Help_Topic(f->cmdHelp, 140, "数値地図2500（空間データ基盤）読み込み");
        Click(f->cmdCancel);
    });
    item->trigger();
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Map_Bytes(map), empty);
    // A broken file: the message, the window open, the map as it was; then the import.
    const std::string atr = data / "root/13103/Gyousei/SI_TYO.PGN";
    Write_File(atr, S2500_Header(1, 1) + "\r\n\"A1105\",1,1,0,0\r\n");
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchi2500*>(&d);
        EXPECT_EQ(f->lstMunicipality->selectedItems().size(), 2);  // kept from the last opening
        for (QCheckBox* b : {f->chkMunicipality[1], f->chkRail, f->chkStation}) b->click();
        Click(f->Command1);
        EXPECT_NE(boxes.Box->Texts().back().find("途中で終わっています"), std::string::npos) << boxes.Box->Texts().back();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Map_Bytes(map), empty);
        Write_S2500_Folder(data.Path / "root", minato);
        d.grab().save(Screenshot_Path("zv_suchi2500.png"));
        Click(f->Command1);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_TRUE(runner.Last_Accepted());
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "港区");
    EXPECT_EQ(map.Current_Map_Info.Comment,
              "使用した地図データ\r\n\r\n数値地図2500（空間データ基盤）\t東京都千代田区\r\n"
              "数値地図2500（空間データ基盤）\t東京都港区\r\n");
    EXPECT_EQ(w->windowTitle().toStdString().rfind("マップエディタ", 0), 0u);
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_SuchiTizu2500], (data.Path / "root").string());

    // The plane rectangular result takes no second import.
    item->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_NE(boxes.Box->Texts().back().find("平面直角座標系の地図データ上には追加できません"), std::string::npos);

    // Saved, opened with a tagged text file joined by name, drawn in classes.
    Map_Message_List messages;
    std::filesystem::create_directories(data.Path / "user" / "Map");
    ASSERT_TRUE(Save_MapFile(data / "user/Map/chiyoda_minato.mpf", map, messages));
    Write_Sjis_File(data / "population.csv",
                    "MAP,chiyoda_minato\r\nTITLE,人口\r\nUNIT,人\r\n千代田区,60000\r\n港区,250000\r\n");
    const Drawn_Choropleth drawn = Open_And_Draw_Choropleth(data.Path.string(), data / "population.csv", "",
                                                            Screenshot_Path("zv_suchi2500_choropleth.png").toStdString());
    // Each municipality in the colour of its class (white to black): 港区 is not white.
    Expect_Two_Classes(drawn, 250000);
    ASSERT_EQ(drawn.Colours.size(), 2u);
    EXPECT_EQ(drawn.Colours[1].first, "港区");
}

// Cancel hides the window with its choices kept; the close box unloads it:
// the next opening starts from the window's first state.
TEST_F(Editor_Window_Test, TheCloseBoxOfAnImportWindowUnloadsIt) {
    Make();
    Temp_Folder data;
    Write_S2500_Folder(data.Path / "root", S2500_Folder{});
    settings.Folder_Setting.Folder[Folder_SuchiTizu2500] = (data.Path / "root").string();
    QAction* item = w->Menu_Item("mnuSuchiTizuData[0]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    auto choose = [&](QDialog& d, bool close_box) {
        auto* f = static_cast<frmSuchi2500*>(&d);
        Click(f->cmdAllSelect);
        f->chkWater->click();
        if (close_box)
            d.close();
        else
            Click(f->cmdCancel);
    };
    auto kept = [](QDialog& d) {
        auto* f = static_cast<frmSuchi2500*>(&d);
        return std::pair<qsizetype, bool>{f->lstMunicipality->selectedItems().size(), f->chkWater->isChecked()};
    };
    std::pair<qsizetype, bool> after_cancel, after_close;
    runner.Then([&](QDialog& d) { choose(d, false); });
    item->trigger();
    runner.Then([&](QDialog& d) {
        after_cancel = kept(d);
        choose(d, true);
    });
    item->trigger();
    runner.Then([&](QDialog& d) {
        after_close = kept(d);
        Click(static_cast<frmSuchi2500*>(&d)->cmdCancel);
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(after_cancel, (std::pair<qsizetype, bool>{1, true}));
    EXPECT_EQ(after_close, (std::pair<qsizetype, bool>{0, false}));
}

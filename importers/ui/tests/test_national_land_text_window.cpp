// The national land text window opened from the map editor's import menu:
// its lists and boxes follow the folder and the datum, its refusals keep it
// open with the map unchanged, and an imported prefecture is saved from the
// editor, opened again with a tagged text file joined by administrative code
// and drawn.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/national_land_text_fixtures.h"
#include "importers/tests/open_and_draw.h"
#include "importers/ui/national_land_text_window.h"
#include "importers/ui/tests/help_topic_check.h"

using namespace nlt;

namespace {

void Tick_Box(QAbstractButton* b) {
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    Process_Events();
}

struct Kokudo_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        Make();
        Write_Sjis_File(data / "N03-11M-13.txt", Crlf(Grid_N03({{0, 0, 13101, "東京都", "", "千代田区"},
                                                                {1, 0, 13103, "東京都", "", "港区"}})));
        Write_Sjis_File(data / "N03-11M-2K-14.txt", Crlf(Grid_N03({{2, 0, 14104, "神奈川県", "横浜市", "中区"}})));
        Arc_File rail;
        rail.Arcs = {{"AR0001KEY001", {{Grid_X(0) + 100, Grid_Y(0) + 100}, {Grid_X(1) + 100, Grid_Y(0) + 100}}}};
        rail.Areas = {{"0000000001", {"AR0001KEY001"}}};
        rail.Attributes = {Rail_Record("0000000001", 2, "山手線")};
        Write_Sjis_File(data / "N02-05.txt", Crlf(Arc_Lines(rail)));
        settings.Folder_Setting.Folder[Folder_Kokudo_Text] = data.Path.string();
    }
};

}  // namespace

TEST_F(Kokudo_Window_Test, TheWindowFollowsTheFolderAndDatumAndImportsFromTheEditorMenu) {
    QAction* item = w->Menu_Item("mnuKokudoData[0]");
    ASSERT_TRUE(item && item->isEnabled());
    std::string before = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmKOKUDO");
        auto* f = static_cast<frmKOKUDO*>(&d);
        EXPECT_EQ(d.windowTitle().toStdString(), "国土数値情報(旧フォーマット)読み込み");
        ASSERT_EQ(f->lstGyousei->count(), 1);
        EXPECT_EQ(f->lstGyousei->item(0)->text().toStdString(), "東京都:N03-11M-13.txt");
        // The railway file is there; roads, rivers, facilities and reclaimed land are not.
        EXPECT_TRUE(f->chkRail[1]->isEnabled());
        EXPECT_FALSE(f->chkEKI->isEnabled());
        for (QCheckBox* b : {f->chkRoadCode[0], f->chkRiver[0], f->chkPublicFacilities[0], f->chkUmetate, f->chkSymbol})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        Tick_Box(f->chkRail[3]);
        EXPECT_TRUE(f->chkEKI->isEnabled());
        Tick_Box(f->chkRail[3]);
        // The other datum lists its own file.
        Tick_Box(f->optSokutikei[1]);
        ASSERT_EQ(f->lstGyousei->count(), 1);
        EXPECT_EQ(f->lstGyousei->item(0)->text().toStdString(), "神奈川県:N03-11M-2K-14.txt");
        EXPECT_FALSE(f->chkRail[1]->isEnabled());
        Tick_Box(f->optSokutikei[0]);
        // Refusals keep the window open and the map as it was.
        Click(f->Command2);
        EXPECT_EQ(boxes.Box->Texts().back(), "都道府県を最低一つは選択してください。");
        f->lstGyousei->item(0)->setSelected(true);
        Tick_Box(f->chkObject_name[1]);  // no name option left
        Click(f->Command2);
        EXPECT_EQ(boxes.Box->Texts().back(), "オブジェクト名を設定してください。");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Map_Bytes(map), before);
        Tick_Box(f->chkObject_name[0]);  // 行政コード
        Tick_Box(f->chkObject_name[2]);  // 市区町村名
        Tick_Box(f->chkObject_name[3]);  // a third: refused
        EXPECT_EQ(boxes.Box->Texts().back(), "取得できるオブジェクト名は２つまでです。");
        EXPECT_FALSE(f->chkObject_name[3]->isChecked());
        Tick_Box(f->chkRail[1]);
        boxes.Box->Answers.push_back(Box_Answer::Yes);  // the islands
        d.grab().save(Screenshot_Path("zv_kokudo_text.png"));
        Click(f->Command2);
        EXPECT_EQ(boxes.Box->Texts().back(), "東京都の伊豆諸島・小笠原諸島を読み込みますか？");
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "13101");
    EXPECT_EQ(map.Object_Data[0].Names[0].Name2, "千代田区");
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "山手線");
    EXPECT_EQ(w->windowTitle().toStdString().rfind("マップエディタ", 0), 0u);
    EXPECT_TRUE(w->MapFile_Path.empty());
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_Kokudo_Text], data.Path.string());

    // A railway file cut short: the message, the window open, the map as it
    // was; then Cancel.
    before = Map_Bytes(map);
    Write_Sjis_File(data / "N02-05.txt", Crlf({Header("2006"), Rec{}.C(49, R(5, 8))}));
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKOKUDO*>(&d);
        EXPECT_TRUE(f->chkRail[1]->isChecked());
        f->lstGyousei->item(0)->setSelected(true);
        boxes.Box->Answers.push_back(Box_Answer::No);
        Click(f->Command2);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(boxes.Box->Texts().back().find("N02-05.txtは途中で終わっているか"), std::string::npos)
            << boxes.Box->Texts().back();
        // Help opens the window's topic of the help page.
        Expect_Help_Topic(f->cmdHelp, 134, "国土数値情報(旧フォーマット)読み込み");
        Click(f->cmdCancel);
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST_F(Kokudo_Window_Test, AnImportedPrefectureIsSavedReopenedWithDataByCodeAndDrawn) {
    std::filesystem::remove(data / "N02-05.txt");
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKOKUDO*>(&d);
        f->lstGyousei->item(0)->setSelected(true);
        Tick_Box(f->chkObject_name[1]);
        Tick_Box(f->chkObject_name[0]);  // names by administrative code
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        Click(f->Command2);
    });
    w->Menu_Item("mnuKokudoData[0]")->trigger();
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    // Saved from the editor into the user's map folder.
    std::filesystem::create_directories(data.Path / "user" / "Map");
    const std::string path = data / "user/Map/kokudo.mpf";
    files.Dialogs->Answers.push_back({path});
    w->Menu_Item("mnuSaveMapFile[1]")->trigger();
    Process_Events();
    ASSERT_TRUE(std::filesystem::exists(path));
    Write_Sjis_File(data / "population.csv", "MAP,kokudo\r\nTITLE,人口\r\nUNIT,人\r\n13101,60000\r\n13103,250000\r\n");

    const Drawn_Choropleth drawn =
        Open_And_Draw_Choropleth(data.Path.string(), data / "population.csv", "", Screenshot_Path("zv_kokudo_end_to_end.png").toStdString());
    // The two wards are painted in the colours of their two classes, 港区 not white.
    Expect_Two_Classes(drawn, 250000);
}

// The national land XML window, opened from the map editor's national land
// menu under the offscreen platform: its lists and boxes from the folder,
// its warnings, an import saved from the editor and opened with a tagged
// text file joined by administrative code and drawn, and the ways out that
// leave the map as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <set>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/national_land_fixtures.h"
#include "importers/tests/open_and_draw.h"
#include "importers/ui/national_land_xml_window.h"
#include "importers/ui/tests/help_topic_check.h"
#include "tests/support/xml_layouts.h"

namespace {

void Ksj_Tick(QAbstractButton* b) {
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    Process_Events();
}

struct Ksj_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        Write_Ksj_Datasets(data);
        settings.Folder_Setting.Folder[Folder_Kokudo_XML] = data.Path.string();
        Make();
    }
    QAction* Item() {
        QAction* item = w->Menu_Item("mnuKokudoData[1]");
        EXPECT_TRUE(item && item->isEnabled());
        return item;
    }
};

}  // namespace

TEST_F(Ksj_Window_Test, TheWindowOffersWhatTheFolderHoldsImportsAndTheMapIsSavedOpenedWithDataAndDrawn) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmKokudoXML");
        EXPECT_EQ(d.windowTitle().toStdString(), "国土数値情報(JPGIS1.0準拠データ)読み込み");
        auto* f = static_cast<frmKokudoXML*>(&d);
        ASSERT_EQ(f->lstGyousei->count(), 2);
        EXPECT_EQ(f->lstGyousei->item(0)->text().toStdString(), "13東京都(2009):N03-09_13.xml");
        EXPECT_EQ(f->FramRail->title().toStdString(), "鉄道・駅(2008年)");
        EXPECT_EQ(f->FramLake->title().toStdString(), "湖沼(2005年)・河川");
        EXPECT_TRUE(f->chkSchool->isEnabled() && f->chkRiver->isEnabled() && f->lstDID->isEnabled());
        EXPECT_EQ(f->lstPubFacility->count(), Kokudo_XML_PubFacility_Num);
        EXPECT_EQ(f->lstDID->count(), Kokudo_XML_DID_Year_Num);
        EXPECT_EQ(f->lstDID->item(9)->text().toStdString(), "2005年");
        // The naming boxes of lines and stations follow their boxes.
        EXPECT_FALSE(f->chkRosen->isEnabled());
        Ksj_Tick(f->chkRail[0]);
        EXPECT_TRUE(f->chkRosen->isEnabled());
        Ksj_Tick(f->chkRail[3]);
        EXPECT_TRUE(f->chkEKI[2]->isEnabled());
        Click(f->cmdAllPubSelect);
        EXPECT_EQ(f->lstPubFacility->selectedItems().size(), Kokudo_XML_PubFacility_Num);
        Click(f->cmdAllPubNonSelect);
        EXPECT_TRUE(f->lstPubFacility->selectedItems().isEmpty());
        f->lstPubFacility->item(53)->setSelected(true);  // 町村役場
        f->lstDID->item(9)->setSelected(true);
        // Names: the administrative code, then prefecture + county/city + town; a third box is refused.
        Ksj_Tick(f->chkObject_name[0]);
        Ksj_Tick(f->chkObject_name[2]);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得できるオブジェクト名は２つまでです。");
        EXPECT_FALSE(f->chkObject_name[2]->isChecked());
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "都道府県を最低一つは選択してください。");
        EXPECT_TRUE(d.isVisible());
        f->lstGyousei->item(0)->setSelected(true);
        boxes.Box->Answers.push_back(Box_Answer::No);
        d.grab().save(Screenshot_Path("zv_kokudo_xml.png"));
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "東京都の伊豆諸島・小笠原諸島を読み込みますか？");
        EXPECT_FALSE(d.isVisible());
    });
    Item()->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_Kokudo_XML], data.Path.string());
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ");  // a new map: no file yet, no slash
    std::vector<std::string> groups;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"市区町村", "新幹線", "駅", "2005年DID", "公共施設"}));
    ASSERT_EQ(map.Object_Data[0].Names[0].Name1, "13101");
    EXPECT_EQ(map.Object_Data[0].Names[0].Name2, "東京都千代田区");

    // Saved from the editor, opened with a tagged text file joined by code.
    std::filesystem::create_directories(data.Path / "user" / "Map");
    files.Dialogs->Answers.push_back({data / "user/Map/kokudo.mpf"});
    w->Menu_Item("mnuSaveMapFile[1]")->trigger();
    ASSERT_TRUE(std::filesystem::exists(data / "user/Map/kokudo.mpf"));
    Write_Sjis_File(data / "population.csv", "MAP,kokudo\r\nTITLE,人口\r\nUNIT,人\r\n13101,60000\r\n13102,150000\r\n"
                                             "13201,580000\r\n13303,33000\r\n");
    const Drawn_Choropleth drawn = Open_And_Draw_Choropleth(data.Path.string(), data / "population.csv", "市区町村",
                                                            Screenshot_Path("zv_kokudo_xml_choropleth.png").toStdString());
    ASSERT_TRUE(drawn.Error.empty()) << drawn.Error;
    EXPECT_EQ(drawn.Values, (std::vector<double>{60000, 150000, 580000, 33000}));
    // Painted in its classes: the municipalities get colours of their
    // values, the smallest white and the largest (八王子市) not.
    ASSERT_EQ(drawn.Colours.size(), 4u);
    std::set<unsigned> colours;
    for (const auto& [name, colour] : drawn.Colours) colours.insert(colour);
    EXPECT_GE(colours.size(), 3u);
    EXPECT_EQ(drawn.Colours[2].first, "13201");
    EXPECT_NE(drawn.Colours[2].second, 0xffffffu);
}

TEST_F(Ksj_Window_Test, CancelTheCloseBoxAndABrokenFileLeaveTheMapAsItWas) {
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    const std::string before = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKokudoXML*>(&d);
        f->lstGyousei->item(0)->setSelected(true);
        Click(f->cmdCancel);
    });
    runner.Then([&](QDialog& d) {
        // The window was kept with its choices.
        auto* f = static_cast<frmKokudoXML*>(&d);
        EXPECT_TRUE(f->lstGyousei->item(0)->isSelected());
        d.close();
    });
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKokudoXML*>(&d);
        Write_File(data / "W09-05.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<jps:GM_Point id=\"p\">\r\n");
        f->lstGyousei->item(0)->setSelected(true);
        Ksj_Tick(f->chkLake);
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        Click(f->cmdOK);
        EXPECT_NE(boxes.Box->Texts().back().find("W09-05.xml"), std::string::npos) << boxes.Box->Texts().back();
        EXPECT_TRUE(d.isVisible());
        // Help opens the page's section of the window's topic.
        Expect_Help_Topic(f->cmdHelp, 136, "国土数値情報(JPGIS1.0準拠データ)読み込み");
        Click(f->cmdCancel);
    });
    for (int i = 0; i < 3; ++i) {
        Item()->trigger();
        EXPECT_FALSE(runner.Last_Accepted());
        EXPECT_EQ(Map_Bytes(map), before) << i;
    }
    EXPECT_EQ(runner.Shown(), 3);
}

// A lake whose surface is not in its file: the run imports the rest and
// the window tells the count after it.
TEST_F(Ksj_Window_Test, AReferenceToNoElementIsLeftOutAndCountedAfterTheRun) {
    std::string lake = xml_layouts::Read_Bytes(data / "W09-05.xml");
    const std::string from = "<ksj:ARE idref=\"s1\"/>";
    ASSERT_NE(lake.find(from), std::string::npos);
    lake.replace(lake.find(from), from.size(), "<ksj:ARE idref=\"s9\"/>");
    Write_File(data / "W09-05.xml", lake);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKokudoXML*>(&d);
        f->lstGyousei->item(0)->setSelected(true);
        ASSERT_TRUE(f->chkLake->isEnabled());
        Ksj_Tick(f->chkLake);
        ASSERT_TRUE(f->chkLake->isChecked());
        d.grab().save(QString::fromStdString(data / "kokudo_xml_unresolved.png"));
        boxes.Box->Answers.push_back(Box_Answer::No);
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    Item()->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(boxes.Box->Texts().back(), "W09-05.xml: 参照先の要素がファイルにない参照1件を読み飛ばしました（最初は「s9」）。\n");
    EXPECT_GT(map.Current_Map_Info.Object_Num, 0);
}

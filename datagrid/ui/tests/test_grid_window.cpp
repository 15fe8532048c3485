// The attribute table window offscreen: its three modes, the sheets it
// shows, the data-kind picker and the layer kind, and OK and Cancel with
// the cells users get wrong.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <array>

#include "attrdata/accessors.h"
#include "attrdata/tests/tagged_fixture.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/message_window.h"
#include "common/ui/testing/ui_testing.h"
#include "datagrid/ui/grid_window.h"
#include "datagrid/ui/tests/grid_typing.h"
#include "nwGrid/ui/cell_painter.h"
#include "nwGrid/ui/column_fit.h"
#include "nwGrid/ui/nw_grid.h"
#include "nwGrid/ui/tests/numbers_shown.h"
#include "styles/style_presets.h"

namespace {

using namespace grid_typing;

struct Grid_Window_Test : ::testing::Test {
    Map_Data map = tagged_test::Make_Test_Map(5);
    Attribute_Data attr;
    std::string folder;
    Scripted_Boxes boxes;
    int committed = 0, closed = 0, cancelled_map = 0;

    void SetUp() override {
        Test_App();
        attr.Data_Info.Map_File = "JAPAN";
        map.ObjectKind_Data[0].DefAttr_Num = 2;
        map.ObjectKind_Data[0].DefAttr = {{"面積", "km2"}, {"種別", "CAT"}};
        for (int i = 0; i < 5; ++i) map.Object_Data[i].DefAttr_Data = std::to_string(10 * i) + "\t" + (i % 2 ? "市" : "町");
    }
    Grid_Window_Host Host() {
        Grid_Window_Host h;
        h.Attr = &attr;
        h.Map = &map;
        h.Env = Attribute_Env{&map, &Program_Style_Presets, 1};
        h.Map_Folder = &folder;
        h.Committed = [this](const Grid_Commit_Result&, bool, bool) { ++committed; };
        h.Closed = [this] { ++closed; };
        h.Map_Change_Cancelled = [this] { ++cancelled_map; };
        return h;
    }
    // Loaded data: one area layer "人口" of A0..A3 with a value and a link.
    // `links` replaces the link's name and address of A0.
    void Load(std::array<const char*, 4> v = {"10", "20", "", "40"},
              std::array<const char*, 2> links = {"役所", "http://example.jp/"}) {
        Sheet_Book book;
        Grid_Sheet s("人口", 3, 4);
        s.Names = {"A0", "A1", "A2", "A3"};
        s.Titles = {"人口", "URL_NAME", "URL"};
        s.Units = {"人", "", ""};
        for (int r = 0; r < 4; ++r) s.Cell(0, r) = v[r];
        s.Cell(1, 0) = links[0];
        s.Cell(2, 0) = links[1];
        book.Sheets.push_back(s);
        ASSERT_EQ(Commit_Sheets(book, Attribute_Data{}, map, Name_Match_Rules{}, Attribute_Env{&map, &Program_Style_Presets, 1},
                                attr)
                      .Outcome,
                  Grid_Commit_Result::Stage::Done);
        attr.Data_Source_State = Source_Text_File;
    }
    std::unique_ptr<frmGrid> Open(Grid_Mode mode) {
        auto w = std::make_unique<frmGrid>(Host(), mode);
        w->resize(1000, 700);
        w->show();
        Process_Events();
        return w;
    }
    static void Shot(QWidget& w, const char* name) { w.grab().save(Screenshot_Path(QString(name) + ".png")); }
};

}  // namespace

TEST_F(Grid_Window_Test, TheThreeModesEnableWhatTheyAllow) {
    Load();
    const struct {
        Grid_Mode mode;
        const char *caption, *shot;
        bool on;
    } modes[] = {{Grid_Mode::Edit, "属性データ編集", "frmGrid_edit", true},
                 {Grid_Mode::View, "属性データ表示", "frmGrid_view", false}};
    for (const auto& m : modes) {
        auto w = Open(m.mode);
        EXPECT_EQ(w->windowTitle().toStdString(), m.caption);
        EXPECT_EQ(w->Change_Enable, m.on);
        for (const char* name : {"Frame1", "Frame3", "cmdOK", "cboLayerData"})
            EXPECT_EQ(Find(w.get(), name)->isEnabled(), m.on && std::string(name) != "cboLayerData") << name;
        EXPECT_EQ(w->mnuEdit->menuAction()->isEnabled(), m.on);
        EXPECT_EQ(w->mnuAddDefAtt->menuAction()->isEnabled(), m.on);
        EXPECT_EQ(w->cmdObjectNameCopy->isVisible(), m.on);
        EXPECT_TRUE(w->cmdCancel->isEnabled());
        // The sheet of the layer: the item, then the link as two columns.
        nwGrid& g = *w->Grid;
        ASSERT_EQ(g.LayerMax(), 1);
        EXPECT_EQ(g.LayerName(0).toStdString(), "人口");
        EXPECT_EQ(g.Xsize(0), 3);
        EXPECT_EQ(g.Ysize(0), 4);
        EXPECT_EQ(g.LayerData(0, 0).toStdString(), "0");
        EXPECT_EQ(g.FixedYSData(0, 0, 1).toStdString(), "通常のデータ");
        EXPECT_EQ(g.FixedYSData(0, 1, 1).toStdString(), "URLの名称");
        EXPECT_EQ(g.FixedYSData(0, 2, 1).toStdString(), "URLのアドレス");
        EXPECT_EQ(g.FixedYSData(0, 0, 3).toStdString(), "人");
        EXPECT_EQ(g.FixedUpperLeftData(0, 1, 2).toStdString(), "タイトル");
        EXPECT_EQ(g.FixedXSData(0, 1, 3).toStdString(), "A3");
        EXPECT_EQ(g.GridData(0, 0, 2).toStdString(), "");  // missing
        EXPECT_EQ(g.GridData(0, 2, 0).toStdString(), "http://example.jp/");
        EXPECT_EQ(g.GridAlligntment(0, 0), 1);
        EXPECT_EQ(g.GridAlligntment(0, 2), -1);
        EXPECT_EQ(w->cboMissingValue->currentIndex(), 0);
        EXPECT_EQ(w->lblLayerShape->text().toStdString(), "面形状");
        EXPECT_EQ(w->lblTimeSet->text().toStdString(), "未設定");
        EXPECT_EQ(w->lblMapName->text().toStdString(), "JAPAN");
        // The side panel stands right of the grid, 490 twips below its top.
        EXPECT_EQ(w->picTimeSet->x(), g.x() + g.width());
        EXPECT_EQ(w->picTimeSet->y(), g.y() + 490 / 15);
        // The sheet's cells hold the data: only the window's own texts and
        // the headings must fit.
        EXPECT_TRUE(Texts_Fit(w.get(), Text_Check::Not_Grid_Cells));
        Shot(*w, m.shot);
        // Activating again rebuilds nothing.
        g.GridData(0, 0, 0, "77");
        w->Activate();
        EXPECT_EQ(g.GridData(0, 0, 0).toStdString(), "77");
    }
}

TEST_F(Grid_Window_Test, NewDataStartWithOneEmptySheetAndSheetsAddedAreNumbered) {
    attr.Data_Source_State = Source_None;
    auto w = Open(Grid_Mode::New_Data);
    EXPECT_EQ(w->windowTitle().toStdString(), "新規属性データ作成");
    nwGrid& g = *w->Grid;
    ASSERT_EQ(g.LayerMax(), 1);
    EXPECT_EQ(g.LayerName(0).toStdString(), "新しいレイヤ");
    EXPECT_EQ(g.Xsize(0), 5);
    EXPECT_EQ(g.Ysize(0), 50);
    EXPECT_TRUE(w->cboLayerData->isEnabled());
    EXPECT_EQ(w->cboLayerData->currentText().toStdString(), "通常のレイヤ");
    EXPECT_TRUE(w->lblLayerShape->text().isEmpty());
    EXPECT_EQ(w->lblTimeSet->text().toStdString(), "未設定");
    EXPECT_TRUE(Texts_Fit(w.get()));
    Shot(*w, "frmGrid_new");
    emit g.AddLayerRequest(1);
    ASSERT_EQ(g.LayerMax(), 2);
    EXPECT_EQ(g.LayerName(1).toStdString(), "新しいレイヤ1");
    EXPECT_EQ(g.Layer(), 1);
    EXPECT_TRUE(w->Data_Changed());
}

TEST_F(Grid_Window_Test, DataKindPickerAndLayerKind) {
    attr.Data_Source_State = Source_None;
    auto w = Open(Grid_Mode::New_Data);
    nwGrid& g = *w->Grid;
    g.FixedYSData(0, 1, 2, "URL");
    emit g.ClickFixedYS2(0, 1, 1, "URLのアドレス", 10, 60, 80, 20);
    EXPECT_TRUE(w->cboDataKind->isVisible());
    EXPECT_EQ(w->cboDataKind->currentText().toStdString(), "URLのアドレス");
    w->cboDataKind->setCurrentIndex(1);
    emit w->cboDataKind->textActivated(w->cboDataKind->currentText());
    EXPECT_FALSE(w->cboDataKind->isVisible());
    EXPECT_EQ(g.FixedYSData(0, 1, 2).toStdString(), "");
    EXPECT_EQ(g.FixedYSData(0, 1, 3).toStdString(), "CAT");
    EXPECT_EQ(g.FixedYSData(0, 1, 1).toStdString(), "ｶﾃｺﾞﾘｰﾃﾞｰﾀ");
    EXPECT_EQ(g.GridAlligntment(0, 1), -1);
    // A movement data sheet takes the place and the two times first.
    w->cboLayerData->setCurrentIndex(2);
    w->cboLayerData_Click(2);
    EXPECT_EQ(g.LayerData(0, 1).toStdString(), "2");
    EXPECT_EQ(g.FixedYSData(0, 0, 1).toStdString(), "場所");
    EXPECT_EQ(g.FixedYSData(0, 2, 1).toStdString(), "出発時間");
    // It needs three columns: a sheet of two keeps its kind, and the combo shows it.
    g.AddLayer("二列", 1, 2, 5, 2, 1, 4, 2, true, true, true, true, true, true, false);
    g.LayerData(1, 0, "-1");
    g.LayerData(1, 1, "0");
    g.Layer(1);
    boxes.Box->Requests.clear();
    w->cboLayerData->setCurrentIndex(2);
    w->cboLayerData_Click(2);
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "移動データレイヤのデータ項目数は３以上必要です。");
    EXPECT_EQ(g.LayerData(1, 1).toStdString(), "0");
    EXPECT_EQ(w->cboLayerData->currentIndex(), 0);
}

// The sheet of a layer without a name is tabbed by the layer's stand-in
// name, and committing the sheets leaves the layer without a name.
TEST_F(Grid_Window_Test, AnUnnamedLayerIsTabbedByItsStandInNameAndStaysUnnamed) {
    Load();
    attr.Layers[0].Name.clear();
    auto w = Open(Grid_Mode::Edit);
    nwGrid& g = *w->Grid;
    ASSERT_EQ(g.LayerMax(), 1);
    EXPECT_EQ(g.LayerName(0).toStdString(), "レイヤ1");
    ASSERT_TRUE(Type_Into_Cell(g, 0, 2, "30"));
    {
        Scripted_Runner runner;
        // The item mapping names both the new and the old layer so too.
        Accept_Item_Mapping(runner, [](QDialog& d) {
            auto* list = Find<QTreeWidget>(&d, "ListDataRef");
            ASSERT_GT(list->topLevelItemCount(), 0);
            EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "レイヤ1");
            EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "レイヤ1");
        });
        w->cmdOK_Click();
    }
    ASSERT_EQ(committed, 1);
    EXPECT_EQ(Get_Data_Value(attr, 0, 2, 0), 30);
    EXPECT_TRUE(attr.Layers[0].Name.empty());
}

// Enter in the item mapping presses its OK, wherever the focus is in it.
TEST_F(Grid_Window_Test, EnterConfirmsTheItemMapping) {
    Load();
    auto w = Open(Grid_Mode::Edit);
    ASSERT_TRUE(Type_Into_Cell(*w->Grid, 0, 2, "30"));
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            EXPECT_EQ(d.objectName().toStdString(), "frmGridDataRefference");
            auto* list = Find<QTreeWidget>(&d, "ListDataRef");
            Focus(list);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        w->cmdOK_Click();
        EXPECT_EQ(runner.Shown(), 1);
    }
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(Get_Data_Value(attr, 0, 2, 0), 30);
}

TEST_F(Grid_Window_Test, BadCellsGiveTheCheckMessagesAndKeepEverything) {
    Load();
    const Attribute_Data loaded = attr;
    auto w = Open(Grid_Mode::Edit);
    nwGrid& g = *w->Grid;
    // Typed by the user: a text in the number column, an empty name, a
    // duplicate row, a name the map lacks.
    ASSERT_TRUE(Type_Into_Cell(g, 0, 1, "abc"));
    ASSERT_TRUE(Type_Into_Cell(g, -1, 2, "A0"));
    g.FixedXSData(0, 1, 3, "");
    EXPECT_TRUE(w->Data_Changed());
    boxes.Box->Requests.clear();
    w->cmdOK_Click();
    ASSERT_FALSE(boxes.Box->Requests.empty());
    EXPECT_EQ(boxes.Box->Requests[0].Text, "エラーがあります。");
    // The message window shows its caption, an empty line and the list.
    EXPECT_EQ(Message_Window()->Text(), "エラーがあります。\r\n\r\n人口レイヤの「A0」は複数回使用されています。\r\n");
    EXPECT_EQ(Message_Window()->windowTitle().toStdString(), "エラーがあります。");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(attr.Data_Count.DataItem_Num, loaded.Data_Count.DataItem_Num);
    EXPECT_EQ(Get_Data_Value(attr, 0, 1, 0), 20);
    // The grid is still usable and keeps what was typed: correct and OK again.
    EXPECT_EQ(g.GridData(0, 0, 1).toStdString(), "abc");
    ASSERT_TRUE(Type_Into_Cell(g, -1, 2, "A2"));
    const std::string long_text(100000, 'y');
    g.FixedYSData(0, 1, 2, "");
    g.FixedYSData(0, 1, 3, "STR");
    g.GridData(0, 1, 0, QString::fromStdString(long_text));
    // Pasted text with mixed line ends fills one row per line.
    QApplication::clipboard()->setText(QString::fromUtf8("甲\r\n乙\n丙\r丁"));
    Click_Cell(g, 2, 0);
    QTest::keyClick(Surface(g), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.GridData(0, 2, 0).toStdString(), "甲");
    EXPECT_EQ(g.GridData(0, 2, 3).toStdString(), "丁");
    g.FixedYSData(0, 2, 2, "区分");
    g.FixedYSData(0, 2, 3, "CAT");
    {
        Scripted_Runner runner;
        Accept_Item_Mapping(runner);
        w->cmdOK_Click();
    }
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(attr.Layers[0].Object_Num, 3);
    EXPECT_EQ(Get_Data_Value(attr, 0, 1, 0), 0);  // "abc" is read as 0 ...
    EXPECT_NE(Message_Window()->Text().find("abc"), std::string::npos);  // ... and said so
    EXPECT_EQ(Get_Data_String(attr, 1, 0, 0), long_text);
    EXPECT_EQ(Get_Data_CategoryName(attr, 2, 1, 0), "乙");
}

TEST_F(Grid_Window_Test, CancelAsksAfterChangesAndTheCloseBoxIsCancel) {
    Load();
    auto w = Open(Grid_Mode::Edit);
    w->cmdCancel_Click();  // nothing changed: closes at once
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(boxes.Box->Requests.empty());
    w = Open(Grid_Mode::Edit);
    ASSERT_TRUE(Type_Into_Cell(*w->Grid, 0, 0, "999"));
    boxes.Box->Answers = {Box_Answer::No};
    w->close();
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "データが変更されていますが、記録せずに終了します。\r\nよろしいですか？");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Grid->GridData(0, 0, 0).toStdString(), "999");
    boxes.Box->Answers = {Box_Answer::Yes};
    w->cmdCancel_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Get_Data_Value(attr, 0, 0, 0), 10);
    EXPECT_EQ(committed, 0);
}

TEST_F(Grid_Window_Test, DefaultAttributesComeIntoTheSheetAndSearchFindsCells) {
    Load();
    auto w = Open(Grid_Mode::Edit);
    w->mnuAddDefAtt2PresentLayer->trigger();
    nwGrid& g = *w->Grid;
    ASSERT_EQ(g.Xsize(0), 5);
    EXPECT_EQ(g.FixedYSData(0, 3, 2).toStdString(), "面積");
    EXPECT_EQ(g.FixedYSData(0, 4, 3).toStdString(), "CAT");
    EXPECT_EQ(g.FixedYSData(0, 4, 1).toStdString(), "ｶﾃｺﾞﾘｰﾃﾞｰﾀ");
    EXPECT_EQ(g.GridData(0, 3, 2).toStdString(), "20");
    EXPECT_EQ(g.GridData(0, 4, 1).toStdString(), "市");
    // A name the map lacks stops it with nothing added.
    g.FixedXSData(0, 1, 0, "ZZ");
    boxes.Box->Requests.clear();
    w->mnuAddDefAtt2PresentLayer->trigger();
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "オブジェクト名が正しくありません。:ZZ");
    EXPECT_EQ(g.Xsize(0), 5);
    // The search: the answer is kept for the next searches.
    std::string prompt;
    w->Input_Box = [&prompt](const std::string& p, const std::string&) -> std::optional<std::string> {
        prompt = p;
        return std::string("4?");
    };
    w->mnuObjectSearch->trigger();
    EXPECT_EQ(prompt, "検索文字列\r\n\r\n（ワイルドカード　*　?　使用可）");
    // The cell found ("40") is the one selected: clearing the selection empties it.
    g.Grid_Clear();
    EXPECT_EQ(g.GridData(0, 0, 3).toStdString(), "");
    EXPECT_EQ(g.GridData(0, 0, 1).toStdString(), "20");
}

TEST_F(Grid_Window_Test, AnotherMapFileIsTakenOnlyWhenItWasRead) {
    Load();
    Scripted_Files files;
    bool read_ok = false;
    std::vector<std::string> read;
    Grid_Window_Host h = Host();
    h.Read_Map = [&](const std::string& path) {
        read.push_back(path);
        return read_ok;
    };
    frmGrid w(h, Grid_Mode::Edit);
    w.show();
    Process_Events();
    // A refused file: the label and the data keep the loaded map's name.
    boxes.Box->Answers = {Box_Answer::Yes};
    files.Dialogs->Answers = {{"/maps/NEW.mpf"}};
    w.cmdMapReference_Click();
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text,
              "地図ファイルを変更すると属性データにも影響する可能性があります。\r\nよろしいですか？");
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "使用する地図ファイル");
    EXPECT_EQ(read, std::vector<std::string>{"/maps/NEW.mpf"});
    EXPECT_EQ(w.lblMapName->text().toStdString(), "JAPAN");
    EXPECT_EQ(attr.Data_Info.Map_File, "JAPAN");
    EXPECT_FALSE(w.Map_Changed());
    // Not a map file.
    boxes.Box->Answers = {Box_Answer::Yes};
    files.Dialogs->Answers = {{"/maps/NEW.csv"}};
    w.cmdMapReference_Click();
    EXPECT_EQ(boxes.Box->Requests.back().Text, "フォルダが違うか、地図ファイルでありません。");
    EXPECT_EQ(read.size(), 1u);
    // A map read: its name without ".mpf" in the label and the data.
    read_ok = true;
    boxes.Box->Answers = {Box_Answer::Yes};
    files.Dialogs->Answers = {{"/maps/ABC.mpf"}};
    w.cmdMapReference_Click();
    EXPECT_EQ(w.lblMapName->text().toStdString(), "ABC");
    EXPECT_EQ(attr.Data_Info.Map_File, "ABC");
    EXPECT_TRUE(w.Map_Changed());
    EXPECT_TRUE(w.Data_Changed());
    // Cancel after a map change drops the data, which no longer fit the map.
    boxes.Box->Answers = {Box_Answer::Yes};
    w.cmdCancel_Click();
    EXPECT_EQ(attr.Data_Source_State, Source_None);
    EXPECT_EQ(cancelled_map, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Grid_Window_Test, PeriodsOfSheetsAndSheetsOfObjectGroups) {
    Load();
    auto w = Open(Grid_Mode::Edit);
    boxes.Box->Requests.clear();
    w->cmdTimeSet_Click();
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "この地図ファイルは時期を設定する必要はありません。");
    map.Current_Map_Info.Time_Mode = true;
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Type(Find<QWidget>(&d, "txtYear[0]"), "2010");
            Click(Find<QWidget>(&d, "cmdOK"));
        });
        w->cmdTimeSet_Click();
    }
    EXPECT_EQ(w->Grid->LayerData(0, 2).toStdString(), "20100001");
    EXPECT_EQ(w->lblTimeSet->text().toStdString(), "2010/1/1");
    EXPECT_TRUE(w->Data_Changed());
    // A sheet of the object group with default attributes, at a date.
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            EXPECT_EQ(Find<QComboBox>(&d, "cboList")->count(), 1);
            Click(Find<QWidget>(&d, "cmdOK"));
        });
        runner.Then([](QDialog& d) {
            Type(Find<QWidget>(&d, "txtYear[0]"), "2000");
            Click(Find<QWidget>(&d, "cmdOK"));
        });
        boxes.Box->Requests.clear();
        w->mnuAddDefAttObjectGroup_Click();
    }
    ASSERT_FALSE(boxes.Box->Requests.empty());
    EXPECT_EQ(boxes.Box->Requests[0].Text, "レイヤの時期を指定してください。");
    nwGrid& g = *w->Grid;
    ASSERT_EQ(g.LayerMax(), 2);
    EXPECT_EQ(g.LayerName(1).toStdString(), "市区町村");
    EXPECT_EQ(g.Layer(), 1);
    EXPECT_EQ(g.LayerData(1, 2).toStdString(), "20000001");
    EXPECT_EQ(g.FixedXSData(1, 1, 4).toStdString(), "A4");
    EXPECT_EQ(g.GridData(1, 0, 4).toStdString(), "40");
    EXPECT_EQ(g.FixedYSData(1, 1, 1).toStdString(), "ｶﾃｺﾞﾘｰﾃﾞｰﾀ");
    EXPECT_EQ(w->lblTimeSet->text().toStdString(), "2000/1/1");
}

TEST_F(Grid_Window_Test, AClickOnAKindCaptionOpensThePickerAndHelpOpensItsTopic) {
    attr.Data_Source_State = Source_None;
    auto w = Open(Grid_Mode::New_Data);
    nwGrid& g = *w->Grid;
    Click_Cell(g, 2, -3);  // header row 1 of column 2
    ASSERT_TRUE(w->cboDataKind->isVisible());
    EXPECT_EQ(w->cboDataKind->currentText().toStdString(), "通常のデータ");
    const int index = w->cboDataKind->findText(QString::fromUtf8("文字データ"));
    w->cboDataKind->setCurrentIndex(index);
    emit w->cboDataKind->activated(index);
    emit w->cboDataKind->textActivated(w->cboDataKind->currentText());
    EXPECT_FALSE(w->cboDataKind->isVisible());
    EXPECT_EQ(g.FixedYSData(0, 2, 3).toStdString(), "STR");
    EXPECT_EQ(g.FixedYSData(0, 2, 1).toStdString(), "文字データ");

    std::vector<QUrl> opened;
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
    Click(w->cmdHelp);
    Install_Url_Opener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment().toStdString(), "topic-224");
}

TEST_F(Grid_Window_Test, ThePickerLeavesWhenItLosesTheFocus) {
    attr.Data_Source_State = Source_None;
    auto w = Open(Grid_Mode::New_Data);
    w->activateWindow();
    nwGrid& g = *w->Grid;
    g.FixedYSData(0, 0, 3, "cat");
    emit g.ClickFixedYS2(0, 0, 1, "ｶﾃｺﾞﾘｰﾃﾞｰﾀ", 10, 60, 80, 20);
    ASSERT_TRUE(w->cboDataKind->isVisible());
    w->cboDataKind->setCurrentIndex(0);  // shown, not chosen
    w->cmdCancel->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w->cboDataKind, &out);
    EXPECT_FALSE(w->cboDataKind->isVisible());
    EXPECT_EQ(g.FixedYSData(0, 0, 3).toStdString(), "");  // "通常のデータ" clears "cat"
    EXPECT_EQ(g.FixedYSData(0, 0, 1).toStdString(), "通常のデータ");
}

TEST_F(Grid_Window_Test, ObjectNameCopyPanelBesideTheTable) {
    Load();
    auto w = Open(Grid_Mode::Edit);
    ASSERT_TRUE(w->cmdObjectNameCopy->isEnabled());
    Click(w->cmdObjectNameCopy);
    QDialog* panel = w->Name_Copy_Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_GT(Find<QListWidget>(panel, "lstList")->count(), 0);  // the names of the map
    EXPECT_TRUE(Texts_Fit(panel));
    Click(w->cmdObjectNameCopy);  // a second press closes it
    EXPECT_EQ(w->Name_Copy_Panel(), nullptr);
    // Without a map file: a warning instead.
    attr.Data_Info.Map_File.clear();
    Click(w->cmdObjectNameCopy);
    EXPECT_EQ(w->Name_Copy_Panel(), nullptr);
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"地図ファイルを設定してください。"});
    boxes.Box->Answers = {Box_Answer::Yes};
    w->close();
}

// A long number is never drawn with its start cut: the numeric columns are
// as wide as their values, whether loaded, typed or added from the map.
TEST_F(Grid_Window_Test, LongNumbersAreShownWhole) {
    map.Object_Data[0].DefAttr_Data = "65.3733333333333\t町";
    Load({"240.081132075472", "65.3733333333333", "", "-1.23456789012345E+15"});
    auto w = Open(Grid_Mode::Edit);
    nwGrid& g = *w->Grid;
    EXPECT_EQ(g.GridData(0, 0, 0).toStdString(), "240.081132075472");
    EXPECT_TRUE(Numbers_Shown_Whole(g, 0));
    Shot(*w, "frmGrid_long_numbers");
    // The values are what was loaded: only the columns changed.
    EXPECT_EQ(g.GridData(0, 0, 3).toStdString(), "-1.23456789012345E+15");
    w->mnuAddDefAtt2PresentLayer->trigger();
    ASSERT_EQ(g.Xsize(0), 5);
    EXPECT_EQ(g.GridData(0, 3, 0).toStdString(), "65.3733333333333");
    EXPECT_TRUE(Numbers_Shown_Whole(g, 0));
    // Typed into a new sheet's narrow column.
    emit g.AddLayerRequest(1);
    ASSERT_EQ(g.Layer(), 1);
    ASSERT_TRUE(Type_Into_Cell(g, 0, 0, "123456789.123456789"));
    EXPECT_EQ(g.GridData(1, 0, 0).toStdString(), "123456789.123456789");
    EXPECT_TRUE(Numbers_Shown_Whole(g, 1));
}

// A paste into the table takes the clipboard's text as the program reads
// it: Shift_JIS named in the offer's type or offered as plain text comes
// in as its characters, and bytes that do not read in their set are said
// and change nothing.
TEST_F(Grid_Window_Test, PasteReadsShiftJisOffers) {
    Install_Grid_Clipboard_Text();
    Load();
    auto w = Open(Grid_Mode::Edit);
    nwGrid& g = *w->Grid;
    const QByteArray sjis("\x92\x6E\x93\x5F\t\x8E\x73\r\n");  // 地点 Tab 市
    const struct {
        const char *what, *format;
        QByteArray bytes;
        const char *first, *second;
        bool said;
    } cases[] = {
        {"Shift_JIS named", "text/plain;charset=shift_jis", sjis, "地点", "市", false},
        {"Shift_JIS as plain text", "text/plain", sjis, "地点", "市", false},
        {"cut Shift_JIS", "text/plain;charset=Shift_JIS", QByteArray("\x92\x6E\x93"), "10", "役所", true},
    };
    for (const auto& c : cases) {
        g.GridData(0, 0, 0, "10");
        g.GridData(0, 1, 0, QString::fromUtf8("役所"));
        boxes.Box->Requests.clear();
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.format), c.bytes);
        QApplication::clipboard()->setMimeData(data);
        Click_Cell(g, 2, 3);  // a click on the cell already current would open its edit box
        Click_Cell(g, 0, 0);
        QTest::keyClick(Surface(g), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g.GridData(0, 0, 0).toStdString(), c.first) << c.what;
        EXPECT_EQ(g.GridData(0, 1, 0).toStdString(), c.second) << c.what;
        EXPECT_EQ(boxes.Box->Texts().size(), c.said ? 1u : 0u) << c.what;
    }
    QApplication::clipboard()->clear();
    nwGrid::Set_Clipboard_Text({});
    boxes.Box->Answers = {Box_Answer::Yes};
    w->close();
}

// A text is never shown cut without a mark: the columns of texts are as
// wide as their texts up to a limit, and a longer text ends with "…" and
// shows whole in the cell's tooltip.
TEST_F(Grid_Window_Test, LongTextsAreShownWholeOrMarked) {
    const std::string address = "http://example.jp/" + std::string(120, 'a') + "/index.html";
    Load({"10", "20", "", "40"}, {"国土交通省国土政策局国土情報課", address.c_str()});
    auto w = Open(Grid_Mode::Edit);
    nwGrid& g = *w->Grid;
    Shot(*w, "frmGrid_long_texts");
    QWidget* surface = Surface(g);
    const QFontMetrics fm(surface->font());
    const struct {
        int32_t column;
        bool cut;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        const QString text = g.GridData(0, c.column, 0);
        const int width = g.GridWidth(0, c.column), height = g.SetGridHeight(0, 0);
        ASSERT_EQ(g.GridAlligntment(0, c.column), -1) << c.column;
        EXPECT_EQ(Cell_Text_Cut(fm, text, -1, width, height), c.cut) << c.column << ": " << width << " px";
        const std::vector<Text_Piece> shown = Lay_Out_Cell_Text(fm, text, -1, 0, 0, width, height);
        ASSERT_FALSE(shown.empty()) << c.column;
        if (!c.cut) {
            EXPECT_EQ(shown.size(), 1u) << c.column;
            EXPECT_EQ(shown[0].Text, text) << c.column;
            continue;
        }
        EXPECT_EQ(width, Text_Column_Width_Limit);
        EXPECT_TRUE(shown.back().Text.endsWith(QStringLiteral("…"))) << shown.back().Text.toStdString();
        // The tooltip over the cell gives the whole text.
        const QPoint at = Cell_Centre(g, c.column, 0);
        QHelpEvent help(QEvent::ToolTip, at, surface->mapToGlobal(at));
        QApplication::sendEvent(surface, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), address);
    }
    QToolTip::hideText();
}

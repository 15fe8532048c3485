// Restructured data and search conditions from the main window on the
// bundled sample: a bar graph of three items keeps the other two after the
// middle one is deleted in the attribute table, the item mapping shown by
// its OK refuses an old item given twice, and the search settings item
// opens the set list and the set editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "attrdata/accessors.h"
#include "attrdata/search_condition.h"
#include "common/ui/message_window.h"
#include "datagrid/ui/grid_window.h"
#include "datagrid/ui/restructure_windows.h"
#include "datagrid/ui/tests/grid_typing.h"
#include "main_window_fixture.h"
#include "nwGrid/ui/nw_grid.h"
#include "output/ui/print_window.h"

namespace {

using namespace grid_typing;

// Holds the main window for the helpers and the tests. w is null until Open has run, and Table
// dereferences it, so each test calls Open first.
struct Restructure_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    void Open() {
        w = Window(Sample_Csv());
        w->show();
        ASSERT_EQ(w->Data().Attr.Data_Source_State, Source_Text_File);
        // The tests name items by index up to 2 and one of them deletes a column, so a sample too
        // small for that is reported here.
        ASSERT_GE(w->Data().Attr.Layers[0].Item_Num, 4);
    }
    // Goes through the menu item as a user does and returns the window the main window then holds.
    // The result can be null, for instance when the menu item is not found, so callers check it
    // before touching the grid.
    frmGrid* Table() {
        QAction* a = w->Menu_Item("mnuDataEditor");
        EXPECT_TRUE(a && a->isEnabled());
        if (!a) return nullptr;
        a->trigger();
        Process_Events();
        return w->Grid_Window();
    }
    // Column x of the shown sheet selected and deleted by the grid's command.
    void Delete_Column(frmGrid* g, int32_t x) {
        // The delete command takes no column, it works on the grid's selection, so the click on a
        // cell of column x has to come first.
        Click_Cell(*g->Grid, x, 0);
        QAction* del = g->Grid->findChild<QAction*>("mnuDeleteCol");
        ASSERT_NE(del, nullptr);
        del->trigger();
        Process_Events();
    }
};

std::vector<std::string> Row_Texts(QTreeWidget* list, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(column).toStdString());
    return out;
}

void Save_Picture(QWidget& w, const char* name) { w.grab().save(Screenshot_Path(QString(name) + ".png")); }

}  // namespace

TEST_F(Restructure_Test, BarGraphKeepsTheOtherTwoItemsWhenTheMiddleOneIsDeleted) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    // Copies taken before the restructuring: afterwards index 2 no longer means the same item, so
    // the titles are what identifies the items.
    const std::string t0 = Get_Data_Title(ad, 0, 0), t2 = Get_Data_Title(ad, 2, 0);
    GraphDataSet& g0 = ad.Graph_DataSets[ad.Layers[0].Graph.First];
    g0.Graph_Kind = Graph_Type::Value;
    g0.Bar_Flag = 1;
    // Item holds item numbers counted from 1, with 0 for an empty slot, while Get_Data_Title takes
    // indexes from 0. {1, 2, 3} therefore means the items with indexes 0, 1 and 2.
    g0.Item = {1, 2, 3};
    g0.Item_Num = 3;
    g0.Item_Tile[2].Kind = 5;  // the third item's own fill
    ad.Layers[0].Layer_Display_Type = 1;
    frmGrid* g = Table();
    ASSERT_NE(g, nullptr);
    // The same header cell is read before and after the deletion: first the middle item's title,
    // then t2, which shows that the next column has moved left.
    ASSERT_EQ(g->Grid->FixedYSData(0, 1, 2).toStdString(), Get_Data_Title(ad, 1, 0));
    Delete_Column(g, 1);
    ASSERT_EQ(g->Grid->FixedYSData(0, 1, 2).toStdString(), t2);
    {
        Scripted_Runner runner;
        // Queued before OK is clicked, since the mapping dialogue appears during that click.
        Accept_Item_Mapping(runner, [&](QDialog& d) {
            auto* list = Find<QTreeWidget>(&d, "ListDataRef");
            // Column 3 names the old item matched to a row and column 1 the new one, each with its
            // number from 1. After the deletion new item 2 is old item 3, so row 1 reads "2:" + t2
            // against "3:" + t2.
            EXPECT_EQ(Row_Texts(list, 3)[0], "1:" + t0);
            EXPECT_EQ(Row_Texts(list, 3)[1], "3:" + t2);
            EXPECT_EQ(Row_Texts(list, 1)[1], "2:" + t2);
            Save_Picture(d, "zv_item_mapping");
        });
        QTest::mouseClick(g->cmdOK, Qt::LeftButton);
        Process_Events();
        EXPECT_EQ(runner.Shown(), 1);
    }
    ASSERT_EQ(w->Grid_Window(), nullptr);
    const GraphDataSet& g1 = ad.Graph_DataSets[ad.Layers[0].Graph.First];
    // Item_Num counts the filled slots and is no limit for the index: {1, 2, 3} has become {1, 0,
    // 2} with Item_Num 2, and slot 2 is still in use. Its fill stays at the same index.
    EXPECT_EQ(g1.Item_Num, 2);
    EXPECT_EQ(Get_Data_Title(ad, g1.Item[0] - 1, 0), t0);
    EXPECT_EQ(g1.Item[1], 0);  // the deleted item's slot stays empty
    EXPECT_EQ(Get_Data_Title(ad, g1.Item[2] - 1, 0), t2);
    EXPECT_EQ(g1.Item_Tile[2].Kind, 5);
    EXPECT_EQ(g1.Bar_Flag, 1);
    EXPECT_EQ(ad.Layers[0].Layer_Display_Type, 1);
    // Drawn with the graph.
    QTest::mouseClick(w->cmdPrintGo, Qt::LeftButton);
    Process_Events();
    EXPECT_TRUE(w->Print_Window->isVisible());
}

// The second and third handlers run inside the first: each ListDataRef_Click in the mapping
// dialogue opens a picker, which takes the next handler. They must be queued in the order in which
// the dialogues appear.
TEST_F(Restructure_Test, ItemMappingRefusesAnOldItemGivenTwiceAndTakesThePickersChoice) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    const std::string t0 = Get_Data_Title(ad, 0, 0), t1 = Get_Data_Title(ad, 1, 0);
    // Marks the item with a colour that is looked for at the end; its title cannot serve for that,
    // because it is changed below.
    Get_Item_Ref(ad, 1, 0).Settings.Paint_Settings.Start_Color = 0x0000FE;
    frmGrid* g = Table();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(Type_Into_Cell(*g->Grid, 1, -2, "面積（新）"));  // retitled: found by its values
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* list = Find<QTreeWidget>(&d, "ListDataRef");
        EXPECT_EQ(Row_Texts(list, 3)[1], "2:" + t1);
        // Row 0 given the old second item too: refused with the list.
        list->setCurrentItem(list->topLevelItem(0));
        // Works on the current row, so setCurrentItem comes first. The picker opened here gives
        // row 0 the old item that row 1 already has.
        static_cast<frmGridDataRefference&>(d).ListDataRef_Click();
        // Cleared so that the sizes below count this dialogue's messages only: 1 after the refused
        // OK, 2 after the refused close.
        boxes.Box->Requests.clear();
        Click(Find<QWidget>(&d, "cmdOK"));
        ASSERT_EQ(boxes.Box->Requests.size(), 1u);
        EXPECT_EQ(boxes.Box->Requests[0].Text, "旧データ項目が複数の新データ項目に対応しています。\r\n" + t1 + "\r\n");
        EXPECT_TRUE(d.isVisible());
        d.close();  // the close box checks too
        EXPECT_EQ(boxes.Box->Requests.size(), 2u);
        EXPECT_TRUE(d.isVisible());
        // Row 0 made new: accepted.
        static_cast<frmGridDataRefference&>(d).ListDataRef_Click();
        EXPECT_EQ(Row_Texts(list, 3)[0], "新規");
        EXPECT_EQ(Row_Texts(list, 2)[0], "新規");
        Click(Find<QWidget>(&d, "cmdOK"));
    });
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "旧データ項目選択");
        Find<QComboBox>(&d, "cboLayer")->setCurrentIndex(1);
        auto* items = Find<QComboBox>(&d, "cboData[1]");
        items->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand. Index 2 is old item number 2; index 0, taken by the next
        // handler, makes the item new.
        emit items->activated(2);
        Process_Events();
    });
    runner.Then([](QDialog& d) {
        auto* items = Find<QComboBox>(&d, "cboData[1]");
        items->setCurrentIndex(0);
        emit items->activated(0);
        Process_Events();
    });
    QTest::mouseClick(g->cmdOK, Qt::LeftButton);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 3);
    ASSERT_EQ(w->Grid_Window(), nullptr);
    // The retitled item kept its colours; the first item, made new, has none of them.
    EXPECT_EQ(Get_Data_Title(ad, 1, 0), "面積（新）");
    EXPECT_EQ(Get_Item_Ref(ad, 1, 0).Settings.Paint_Settings.Start_Color, 0x0000FE);
}

// The first handler drives the set list, and its two clicks on cmdAdd open the editor for the
// second handler, which cancels, and the third, which confirms.
TEST_F(Restructure_Test, SearchSettingsOpenTheSetListAndTheEditor) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    QAction* menu = w->Menu_Item("mnuConditionSet");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    int32_t expected = 0;
    // Counted from the values themselves, without the search code, as the reference for the
    // condition built in the editor. Missing values are ruled out before the comparison.
    for (int32_t r = 0; r < ad.Layers[0].Object_Num; ++r)
        if (!Check_Missing_Value(ad, 0, r, 0) && Get_Data_Value(ad, 0, r, 0) >= 100000000) ++expected;
    // With no object or every object matching, a condition that was ignored could still give the
    // right count.
    ASSERT_GT(expected, 0);
    ASSERT_LT(expected, ad.Layers[0].Object_Num);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "属性検索");
        Save_Picture(d, "zv_condition_list");
        boxes.Box->Requests.clear();
        Click(Find<QWidget>(&d, "cmsSettei"));
        ASSERT_EQ(boxes.Box->Requests.size(), 1u);
        EXPECT_EQ(boxes.Box->Requests[0].Text, "データセットが選択されていません。");
        Click(Find<QWidget>(&d, "cmdAdd"));  // the editor, cancelled
        Click(Find<QWidget>(&d, "cmdAdd"));  // the editor, confirmed
        auto* list = Find<QListWidget>(&d, "lstDataSet");
        // One entry after two openings of the editor: the cancelled one has left no set behind.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text().toStdString(), "大国");
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        Click(Find<QWidget>(&d, "cmdCheck"));
        EXPECT_NE(Message_Window()->Text().find("条件に適合するオブジェクト数:" + std::to_string(expected)),
                  std::string::npos)
            << Message_Window()->Text();
        Click(Find<QWidget>(&d, "cmdOK"));
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "cmdCancel")); });
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "属性検索条件設定");
        EXPECT_FALSE(Find<QWidget>(&d, "cboLayer")->isVisible());  // one layer
        EXPECT_EQ(Find<QLineEdit>(&d, "txtTitle")->text().toStdString(), "新しい条件");
        boxes.Box->Requests.clear();
        // Both refusals are provoked before anything is filled in: OK without a condition, then
        // Add without a value. The editor stays open after each, so the handler can go on.
        Click(Find<QWidget>(&d, "cmdOK"));
        Click(Find<QWidget>(&d, "cmdAdd"));
        ASSERT_EQ(boxes.Box->Requests.size(), 2u);
        EXPECT_EQ(boxes.Box->Requests[0].Text, "条件が設定されていません。");
        EXPECT_EQ(boxes.Box->Requests[1].Text, "値を設定してください。");
        Find<QComboBox>(&d, "cboData")->setCurrentIndex(0);
        // The trailing 人 is dropped when the condition is added, as the list's "100000000" shows
        // below.
        Type(Find<QLineEdit>(&d, "txtCondition"), "100000000人");
        // Option 3 is 以上, which matches the >= of the expected count.
        Find<QRadioButton>(&d, "optCondition[3]")->setChecked(true);
        Click(Find<QWidget>(&d, "cmdAdd"));
        auto* conditions = Find<QTreeWidget>(&d, "ListView");
        ASSERT_EQ(conditions->topLevelItemCount(), 1);
        EXPECT_EQ(conditions->topLevelItem(0)->text(1).toStdString(), "100000000");
        EXPECT_EQ(conditions->topLevelItem(0)->text(2).toStdString(), "以上");
        Find<QLineEdit>(&d, "txtTitle")->setText("大国");
        Save_Picture(d, "zv_condition_editor");
        Click(Find<QWidget>(&d, "cmdOK"));
    });
    menu->trigger();
    Process_Events();
    EXPECT_EQ(runner.Shown(), 3);
    ASSERT_EQ(ad.Data_Count.Search_Condition_Set_Num, 1);
    EXPECT_EQ(Count_Condition_Objects(ad, 0), expected);
    EXPECT_TRUE(w->cmdConditionInfo->isVisible());
}

/*
 * These tests drive the list fillers, the refusal of "*" entries, the picker dialog and the
 * default-attribute grid with a small two-layer data set built by Make_Data. For the dialog, a
 * lambda that plays the user is queued on the runner before the Select_Layer_Data call it serves.
 * The lambda checks the open dialog and then chooses, cancels or closes. The layer and item
 * variables pass from one call to the next, so the order of the calls matters to the expected
 * values.
 */
#include "attrdata/ui/pickers.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "attrdata/accessors.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "nwGrid/ui/nw_grid.h"

namespace {

const std::string Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

// Two layers: 人口 (numeric), 名前 (string), 種別 (category); and 面積.
Attribute_Data Make_Data() {
    Attribute_Data ad;
    Attribute_Env env;
    // The items of both layers bring two values each, the same number as the 2 passed here.
    Add_Layer(ad, env, "市町村", Layer_Area, -1, 2, 0);
    EXPECT_TRUE(Add_DataItem(ad, env, 0, "人口", "人", {"10", "20"}, true));
    EXPECT_TRUE(Add_DataItem(ad, env, 0, "名前", "STR", {"a", "b"}, true));
    EXPECT_TRUE(Add_DataItem(ad, env, 0, "種別", "CAT", {"x", "y"}, true));
    Add_Layer(ad, env, "県", Layer_Area, -1, 2, 0);
    EXPECT_TRUE(Add_DataItem(ad, env, 1, "面積", "km2", {"1", "2"}, true));
    EXPECT_TRUE(Add_DataItem(ad, env, 1, "世帯", "", {"3", "4"}, true));
    return ad;
}

// Gives the texts in list order, so one comparison checks their number, order and wording
// together.
std::vector<std::string> Entries(QComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}

// Setting the index from code does not make Qt emit activated, which it keeps for the user's own
// choice. The signal is therefore emitted by hand, and pending events run before the caller checks
// the result.
void Choose(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
    Process_Events();
}

TEST(Pickers, ListsAndStars) {
    Test_App();
    const Attribute_Data ad = Make_Data();
    // The excluded item counts from 0 while the shown numbers count from 1: excluding 0 stars 人口
    // although numeric items are accepted. With -1 in the next check nothing is excluded and it
    // reads "1:人口".
    EXPECT_EQ(DataItem_List_Texts(ad, 0, -1, -1, 0, 0, 0), (std::vector<std::string>{"*:人口", "*:名前", "*:種別"}));
    EXPECT_EQ(DataItem_List_Texts(ad, 0, -1, -1, 0, 0, -1), (std::vector<std::string>{"1:人口", "*:名前", "*:種別"}));
    EXPECT_EQ(DataItem_List_Texts(ad, 0, -1, -1, -1, -1, -1), (std::vector<std::string>{"1:人口", "2:名前", "3:種別"}));
    // With tag_flag 0 neither the refused kinds nor the excluded item 0 leave a mark.
    EXPECT_EQ(DataItem_List_Texts(ad, 0, 0, 0, 0, 0, 0), (std::vector<std::string>{"人口", "名前", "種別"}));

    QComboBox combo;
    Set_Layer_List(ad, &combo);
    EXPECT_EQ(Entries(&combo), (std::vector<std::string>{"市町村", "県"}));
    // The combo still holds the layer names here. Filling must replace them, or index 1 below
    // would be 県, which has no star.
    Set_DataItem_List(ad, 0, &combo, -1, -1, 0, 0, -1);
    EXPECT_EQ(combo.maxVisibleItems(), 16);
    combo.setCurrentIndex(1);  // *:名前
    EXPECT_FALSE(Check_Star_Combo(&combo));
    EXPECT_EQ(combo.currentIndex(), -1);
    // The refused choice left the index at -1, so this call covers the case of nothing chosen.
    EXPECT_FALSE(Check_Star_Combo(&combo));
    combo.setCurrentIndex(0);
    EXPECT_TRUE(Check_Star_Combo(&combo));

    QListWidget list;
    // In the default single-selection mode, selecting the second item would unselect the first,
    // and the check that "1:A" stays selected would fail.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({"1:A", "*:B"});
    list.item(0)->setSelected(true);
    list.item(1)->setSelected(true);
    Unselect_Star_Items(&list);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_FALSE(list.item(1)->isSelected());
    // The list held two hand-made entries, so a count of 2 rather than 4 shows that they were
    // replaced.
    Set_DataItem_List(ad, 1, &list, 0, 0, 0, 0, -1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "世帯");
}

TEST(Pickers, PickerDialog) {
    Test_App();
    const Attribute_Data ad = Make_Data();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "データ選択");
        auto* layers = Find<QComboBox>(&d, "cboLayer");
        EXPECT_EQ(layers->currentIndex(), 1);
        EXPECT_TRUE(Find<QComboBox>(&d, "cboData[1]")->isVisible());
        EXPECT_FALSE(Find<QComboBox>(&d, "cboData[0]")->isVisible());
        EXPECT_EQ(Find<QComboBox>(&d, "cboData[1]")->currentIndex(), 1);
        // The current layer's items have the focus, their list dropped down.
        EXPECT_EQ(d.focusWidget(), Find<QComboBox>(&d, "cboData[1]"));
        EXPECT_TRUE(Find<QComboBox>(&d, "cboData[1]")->view()->isVisible());
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Shots + "layer_data.png", why)) << why;
        layers->setCurrentIndex(0);
        EXPECT_TRUE(Find<QComboBox>(&d, "cboData[0]")->isVisible());
        EXPECT_FALSE(Find<QComboBox>(&d, "cboData[1]")->isVisible());
        Choose(Find<QComboBox>(&d, "cboData[0]"), 1);  // *:名前 is refused
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Find<QComboBox>(&d, "cboData[0]")->currentIndex(), -1);
        Choose(Find<QComboBox>(&d, "cboData[0]"), 0);
        EXPECT_FALSE(d.isVisible());
    });
    // The dialog must open on layer 1 and item 1. The script picks 0 and 0, so values left
    // unwritten would be noticed.
    int32_t layer = 1, item = 1;
    ASSERT_TRUE(Select_Layer_Data(ad, layer, item, 0, "", -1, 0, 0, -1));
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(item, 0);

    // The extra entry: the layer and the item -1.
    runner.Then([](QDialog& d) {
        // The extra text is entry 0 of the layer list and of the item list, so choosing index 0 in
        // both must give -1 twice.
        auto* layers = Find<QComboBox>(&d, "cboLayer");
        EXPECT_EQ(layers->itemText(0), "全体");
        EXPECT_EQ(Find<QComboBox>(&d, "cboData[1]")->itemText(0), "全体");
        layers->setCurrentIndex(0);
        Choose(Find<QComboBox>(&d, "cboData[0]"), 0);
    });
    ASSERT_TRUE(Select_Layer_Data(ad, layer, item, 0, "全体", -1, 0, 0, -1));
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(item, -1);

    // The layer fixed: its list hidden, the layer left as it was.
    runner.Then([](QDialog& d) {
        EXPECT_FALSE(Find<QComboBox>(&d, "cboLayer")->isVisible());
        // With the layer list hidden, the data frame moves up to the height of the layer label.
        EXPECT_EQ(Find<QGroupBox>(&d, "framData")->y(), Find<QLabel>(&d, "lblLayer")->y());
        Choose(Find<QComboBox>(&d, "cboData[1]"), 1);
    });
    // The call before left -1 in both variables, so a real layer is set again; its item box,
    // cboData[1], is the one the script uses.
    layer = 1;
    item = 0;
    ASSERT_TRUE(Select_Layer_Data(ad, layer, item, -1, "", -1, 0, 0, -1));
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(item, 1);

    // The Cancel button and closing the window are both ways out without a choice. The item must
    // keep the 1 from the call before.
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
    EXPECT_FALSE(Select_Layer_Data(ad, layer, item, 0, "", -1, 0, 0, -1));
    EXPECT_FALSE(runner.Last_Accepted());
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Select_Layer_Data(ad, layer, item, 0, "", -1, 0, 0, -1));
    EXPECT_EQ(item, 1);
}

TEST(Pickers, DefaultAttributeTable) {
    Test_App();
    nwGrid grid;
    grid.Clear();
    grid.AddLayer("属性", 0, 3, 2, 2, 1, 4, 1, false, true, false, false, true, true, true);
    // The unit row is filled first because the kind in row 1 follows from it: "cat" gives the
    // category text, an empty unit the ordinary one and "STR" the string one. Lower case is used
    // here to check that the unit is upper-cased too.
    grid.FixedYSData(0, 0, 3, "cat");
    grid.FixedYSData(0, 1, 3, "");
    grid.FixedYSData(0, 2, 3, "STR");
    Set_DefAttr_Grid(grid, 0);
    EXPECT_EQ(grid.FixedYSData(0, 0, 1), "ｶﾃｺﾞﾘｰﾃﾞｰﾀ");
    EXPECT_EQ(grid.FixedYSData(0, 1, 1), "通常のデータ");
    EXPECT_EQ(grid.FixedYSData(0, 2, 1), "文字データ");
    EXPECT_EQ(grid.FixedYSData(0, 0, 3), "CAT");
    EXPECT_EQ(grid.GridAlligntment(0, 0), -1);
    EXPECT_EQ(grid.GridAlligntment(0, 1), 1);
    EXPECT_EQ(grid.GridAlligntment(0, 2), -1);
    EXPECT_EQ(grid.FixedXSWidth(0, 0), 50);
    EXPECT_EQ(grid.FixedXSWidth(0, 1), 150);
    EXPECT_EQ(grid.FixedYSHeight(0, 2), 38);
    EXPECT_EQ(grid.FixedUpperLeftData(0, 1, 2), "タイトル");
}

}  // namespace

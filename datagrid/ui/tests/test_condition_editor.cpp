// The condition set editor on two layers: changing the layer asks before it
// clears the conditions, a stage of ten conditions takes no eleventh, and
// Cancel leaves the set as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "attrdata/tests/attr_fixture.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "datagrid/ui/restructure_windows.h"

namespace {

struct Two_Layers : attr_test::Fixture {
    Two_Layers() {
        const int32_t A = Layer("東", Layer_Point, {0, 1, 2});
        Item(A, "人口", "人", {"1", "2", "3"});
        const int32_t B = Layer("西", Layer_Point, {3, 4});
        Item(B, "面積", "km2", {"5", "6"});
        Item(B, "区分", "CAT", {"甲", "乙"});
    }
};

void Enter(frmLimitation& e, int item, const char* value, int code) {
    e.cboData->setCurrentIndex(item);
    e.txtCondition->setText(value);
    e.optCondition[code]->setChecked(true);
    e.cmdAdd->click();
}

}  // namespace

TEST(ConditionEditor, LayerChangeAsksAndStagesHoldTen) {
    Test_App();
    Scripted_Boxes boxes;
    Two_Layers f;
    const int32_t p = Prepare_Condition_Set(f.ad, 0);
    frmLimitation e(f.ad, p);
    e.show();
    EXPECT_TRUE(e.cboLayer->isVisible());
    EXPECT_EQ(e.cboData->count(), 1);
    Enter(e, 0, "2", 3);
    ASSERT_EQ(e.ListView->topLevelItemCount(), 1);
    // No: the layer and the condition stay.
    boxes.Box->Answers = {Box_Answer::No};
    e.cboLayer->setCurrentIndex(1);
    e.cboLayer_Click(1);
    EXPECT_EQ(boxes.Box->Requests.back().Text, "レイヤを変更すると、設定した条件は消去されます。よろしいですか？");
    EXPECT_EQ(e.cboLayer->currentIndex(), 0);
    EXPECT_EQ(e.ListView->topLevelItemCount(), 1);
    // Yes: the other layer's items, no conditions; stage 2 set to OR keeps it.
    e.cboNumber->setCurrentIndex(1);
    e.optAnd_Or[1]->click();
    boxes.Box->Answers = {Box_Answer::Yes};
    e.cboLayer->setCurrentIndex(1);
    e.cboLayer_Click(1);
    EXPECT_EQ(e.cboData->count(), 2);
    EXPECT_EQ(e.ListView->topLevelItemCount(), 0);
    EXPECT_EQ(e.cboNumber->currentIndex(), 0);
    e.cboNumber->setCurrentIndex(1);
    EXPECT_TRUE(e.optAnd_Or[1]->isChecked());
    // Ten conditions fill the stage; 追加 is then disabled.
    for (int k = 0; k < 10; ++k) Enter(e, 1, "甲", k % 6);
    EXPECT_EQ(e.ListView->topLevelItemCount(), 10);
    EXPECT_FALSE(e.cmdAdd->isEnabled());
    // Deleting the selected row makes room again.
    e.ListView->setCurrentItem(e.ListView->topLevelItem(0));
    e.cmdDelete->click();
    EXPECT_EQ(e.ListView->topLevelItemCount(), 9);
    EXPECT_TRUE(e.cmdAdd->isEnabled());
    // Cancel: nothing reaches the data.
    e.cmdCancel->click();
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_EQ(f.ad.Search_Condition_Sets[p].Layer, 0);
    EXPECT_EQ(f.ad.Search_Condition_Stages[p][1].Condition_Num, 0);
}

// The cross tabulation window driven offscreen: the kinds of aggregation it
// offers follow the type of the item aggregated, from the opening on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/testing/ui_testing.h"
#include "datagrid/tests/analysis_fixture.h"
#include "datagrid/ui/analysis_windows.h"

TEST(CrossWindow, ACategoryItemChosenAtTheOpeningIsCountedNotSummed) {
    Test_App();
    Scripted_Boxes boxes;
    analysis_test::Map_Fixture f;
    const int32_t L = f.Layer("駅", Layer_Point, {f.Point("A", 0, 0), f.Point("B", 5, 0), f.Point("C", 11, 0)});
    f.Item(L, "種別", "CAT", {"甲", "乙", "甲"});
    f.Item(L, "人口", "人", {"1", "3", "5"});
    Analysis_Host host;
    host.Attr = &f.ad;
    host.Map = &f.map;
    host.Env = f.env;
    frmCross c(host);
    c.show();
    ASSERT_EQ(c.cboData->currentIndex(), 0);  // the category item
    const auto offered = [&] {
        std::vector<bool> on;
        for (QRadioButton* o : c.optData) on.push_back(o->isEnabled());
        return on;
    };
    EXPECT_EQ(offered(), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_TRUE(c.optData[3]->isChecked());
    c.lstOrigin->item(0)->setSelected(true);
    c.optObject[3]->click();
    c.grab().save(Screenshot_Path("frmCross_category_item.png"));
    Click(c.cmdArrowRight[0]);
    const std::string text = c.Run();
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("集計内容"))),
              "データ項目集計\r\n集計データ項目\t種別\r\n集計内容\tオブジェクト数");
    // The numeric item offers every kind again; back to the category item,
    // the count is chosen once more.
    c.cboData->setCurrentIndex(1);
    EXPECT_EQ(offered(), (std::vector<bool>{true, true, true, true, true}));
    c.optData[0]->click();
    c.cboData->setCurrentIndex(0);
    EXPECT_EQ(offered(), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_TRUE(c.optData[3]->isChecked());
}

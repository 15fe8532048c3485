// The search from the host's side, and the scale of the sheet: a million
// rows scroll and repaint only the cells in view.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QTabBar>

namespace {

using Log = std::vector<std::string>;

TEST(Find, StepsThroughLayersAndReportsNoMatch) {
    auto g = Make_Grid({{"A", 5, 60}, {"B", 4, 4}});
    Scripted_Boxes boxes;
    boxes.Install(g->Control());
    Signal_Log log(*g);
    g->GridData(0, 3, 50, "目標");
    g->GridData(1, 1, 2, "目標");
    g->Find("目*");
    EXPECT_EQ(g->Layer(), 0);
    EXPECT_EQ(Shown(*g).SelStartX, 3);
    EXPECT_EQ(Shown(*g).TopRow, 50);
    EXPECT_EQ(Shown(*g).LeftCol, 3);
    EXPECT_EQ(g->Control().HScrollGrid->value(), 3);
    EXPECT_TRUE(log.Take().empty());
    g->Find("目*");
    EXPECT_EQ(log.Take(), (Log{"ChangeLayerSelect 1 0"}));
    EXPECT_EQ(g->Control().SSTab->currentIndex(), 1);
    EXPECT_EQ(Shown(*g).SelStartY, 2);
    g->FindRev("目*");
    EXPECT_EQ(log.Take(), (Log{"ChangeLayerSelect 0 1"}));
    EXPECT_EQ(Shown(*g).SelStartY, 50);
    g->Find("ない");
    EXPECT_EQ(boxes.messages, std::vector<QString>{"ないは見つかりません。"});
    EXPECT_EQ(Shown(*g).SelStartY, 50);
}

// Cells a full paint draws with the view at row `top`.
int64_t Cells_Per_Paint(nwGrid& g, int32_t top) {
    Grid_Control& c = g.Control();
    c.VscrollGrid->setValue(VScroll_Value(top, Shown(g).Ysize));
    int64_t before = c.Cells_Drawn;
    g.Refresh();
    return c.Cells_Drawn - before;
}

TEST(Scale, AMillionRowsPaintOnlyTheVisibleCells) {
    auto small = Make_Grid({{"S", 20, 10000}});
    auto big = Make_Grid({{"B", 20, 1000000}});
    const Grid_Layer& l = Shown(*big);
    int64_t visible = int64_t(l.BottomRow - l.TopRow + 1 + l.FixedYsNum) * (l.RightCol - l.LeftCol + 1 + l.FixedXsNum);
    EXPECT_EQ(Cells_Per_Paint(*big, 0), visible);
    EXPECT_EQ(Cells_Per_Paint(*small, 0), visible);
    EXPECT_EQ(Cells_Per_Paint(*big, 500000), visible);
    EXPECT_EQ(Shown(*big).TopRow, 500000);
    EXPECT_EQ(big->FixedXSData(0, 0, 999999), "1000000");
    // The keys reach the last row without walking the rows between.
    Click_Cell(*big, 1, Shown(*big).TopRow + 1);
    QTest::keyClick(Surface(*big), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Shown(*big).SelStartY, 999999);
    EXPECT_EQ(Shown(*big).TopRow, 999999);
    // Storage stays at a few bytes per empty cell.
    double per_cell = double(l.GridCells.Memory_Bytes()) / (20.0 * 1000000);
    EXPECT_LT(per_cell, 6.0);
}

}  // namespace

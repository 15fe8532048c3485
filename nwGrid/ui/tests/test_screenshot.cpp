// A picture of the control with data, tabs and a selection: the fills of
// the areas, the selection and the borders are where the layout says.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTabBar>

namespace {

// Red is in the lowest byte and blue in the third: 0xFF8040 gives red 0x40, green 0x80 and blue
// 0xFF.
QRgb Rgb(int32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// The drag selects columns 2 to 3 and rows 3 to 5, so (2, 4) must show the selection's colour and
// (0, 0) the plain one. The negative coordinates are frame and fixed cells.
TEST(Screenshot, AreasSelectionAndTabs) {
    auto g = Make_Grid({{"人口", 8, 30, 2, 1, 2, 1}, {"面積", 3, 3}, {"世帯数", 4, 4}});
    g->TabVisible(true);
    g->FixedYSData(0, 2, 1, "世帯");
    g->FixedXSData(0, 1, 2, "北海道");
    g->FixedUpperLeftData(0, 1, 1, "地域");
    g->GridData(0, 1, 1, "とても長いテキストは折り返されます");
    g->GridAlligntment(0, 1, 0);
    g->GridData(0, 3, 1, "123456789012345678901234567890");
    Grid_Control& c = g->Control();
    Click_Cell(*g, 2, 3);
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 2, 3));
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 2, 3));
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 3, 5));
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 3, 5));

    // The picture is taken after the release, when the selection is complete and the tabs are
    // shown.
    QImage shot = g->grab().toImage();
    const char* out = std::getenv("NWGRID_SHOT");
    // Written out only when the variable is set; the checks do not need the file.
    if (out) shot.save(out);

    // The grid frame starts below the tab strip.
    EXPECT_EQ(c.picGridFrame->y(), c.picTabCursor->height());
    EXPECT_TRUE(c.SSTab->isVisible());
    EXPECT_EQ(c.SSTab->count(), 3);
    EXPECT_EQ(c.SSTab->tabText(2), "世帯数");
    QPoint frame = c.picGridFrame->pos();
    auto pixel = [&](int32_t x, int32_t y) {
        Cell_Box b = Cell_Rect(Shown(*g), x, y);
        // Three pixels in from the left and bottom edges misses the border lines. The mask drops
        // the alpha byte.
        return shot.pixel(frame + QPoint(b.Left + 3, b.Top + b.Height - 3)) & 0xFFFFFF;
    };
    const Grid_Settings& s = c.Settings;
    EXPECT_EQ(pixel(0, 0), Rgb(s.GridColor) & 0xFFFFFF);
    EXPECT_EQ(pixel(2, 4), Rgb(s.SelectedGridColor) & 0xFFFFFF);
    EXPECT_EQ(pixel(-2, 4), Rgb(s.FrameColor) & 0xFFFFFF);
    EXPECT_EQ(pixel(-1, 4), Rgb(s.FixedGridColor) & 0xFFFFFF);
    EXPECT_EQ(pixel(3, -1), Rgb(s.FixedGridColor) & 0xFFFFFF);
    EXPECT_EQ(pixel(3, -2), Rgb(s.FrameColor) & 0xFFFFFF);
    // Borders in the layer's line colour between neighbours.
    Cell_Box b = Cell_Rect(Shown(*g), 0, 0);
    // The column b.Left is itself the border line; 5 pixels down keeps clear of the crossing line
    // at the top.
    EXPECT_EQ(shot.pixel(frame + QPoint(b.Left, b.Top + 5)) & 0xFFFFFF, Rgb(Shown(*g).LineColor) & 0xFFFFFF);
}

TEST(Screenshot, EditBoxOverItsCell) {
    auto g = Make_Grid({{"人口", 8, 30, 2, 1, 2, 1}});
    g->TabVisible(true);
    Click_Cell(*g, 1, 2);
    Click_Cell(*g, 1, 2);
    Grid_Control& c = g->Control();
    ASSERT_TRUE(c.txtTextBox->isVisible());
    QImage shot = g->grab().toImage();
    if (const char* out = std::getenv("NWGRID_SHOT_EDIT")) shot.save(out);
    QPoint frame = c.picGridFrame->pos();
    Cell_Box b = Cell_Rect(Shown(*g), 1, 2);
    // The editor begins one pixel inside the cell, so three pixels in lies on its background and
    // not on the border.
    EXPECT_EQ(shot.pixel(frame + QPoint(b.Left + 3, b.Top + 3)) & 0xFFFFFF, Rgb(c.Settings.EditBoxColor) & 0xFFFFFF);
}

}  // namespace

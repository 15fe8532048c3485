// The print dialog's page arithmetic as tables.
#include <gtest/gtest.h>

#include "output/print_layout.h"

namespace {

constexpr double Outer = 3615;

TEST(PrintPreview, SheetFillsTheSquareAlongItsLongerSide) {
    // A4 at 600 dpi: 4961 x 7016 pixels, 4800 x 6800 printable.
    const Print_Page portrait{4961, 7016, 4800, 6800};
    const Print_Preview p = Paper_Size_Set(portrait, 800, 600, Outer);
    EXPECT_DOUBLE_EQ(p.Paper.Height, Outer);
    EXPECT_DOUBLE_EQ(p.Paper.Width, Outer * 4961 / 7016);
    EXPECT_DOUBLE_EQ(p.Paper.Left, Outer / 2 - p.Paper.Width / 2);
    EXPECT_DOUBLE_EQ(p.Paper.Top, 0);
    const Print_Page landscape{7016, 4961, 6800, 4800};
    const Print_Preview q = Paper_Size_Set(landscape, 800, 600, Outer);
    EXPECT_DOUBLE_EQ(q.Paper.Width, Outer);
    EXPECT_DOUBLE_EQ(q.Paper.Height, Outer * 4961 / 7016);
    EXPECT_DOUBLE_EQ(q.Paper.Top, Outer / 2 - q.Paper.Height / 2);
}

TEST(PrintPreview, PrintableBoxInsetByHalfTheSmallerUnprintableTotal) {
    const Print_Page page{1000, 2000, 900, 1700};  // 100 and 300 pixels unprintable
    const Print_Preview p = Paper_Size_Set(page, 100, 100, Outer);
    const double sheet_w = p.Paper.Width;
    EXPECT_DOUBLE_EQ(p.Printable.Left, 50.0 / 1000 * sheet_w);
    EXPECT_DOUBLE_EQ(p.Printable.Top, p.Printable.Left);  // the same value at the top
    EXPECT_DOUBLE_EQ(p.Printable.Width, 900.0 / 1000 * sheet_w);
    EXPECT_DOUBLE_EQ(p.Printable.Height, 1700.0 / 2000 * p.Paper.Height);
}

TEST(PrintPreview, MapAtFullSizeFitsThePrintableAreaCentred) {
    const Print_Page page{1000, 2000, 900, 1700};
    // Wider than the printable area: fills its width, centred vertically.
    Print_Preview p = Paper_Size_Set(page, 300, 100, Outer);
    EXPECT_DOUBLE_EQ(p.Print_Width, 900);
    EXPECT_DOUBLE_EQ(p.Print_Height, 300);
    EXPECT_DOUBLE_EQ(p.Area.Left, 0);
    EXPECT_DOUBLE_EQ(p.Area.Top, (1700 - 300) / 2.0 / 1700 * p.Printable.Height);
    EXPECT_DOUBLE_EQ(p.Area.Width, p.Printable.Width);
    // Taller: fills its height, centred horizontally.
    p = Paper_Size_Set(page, 100, 340, Outer);
    EXPECT_DOUBLE_EQ(p.Print_Height, 1700);
    EXPECT_DOUBLE_EQ(p.Print_Width, 500);
    EXPECT_DOUBLE_EQ(p.Area.Top, 0);
    EXPECT_DOUBLE_EQ(p.Area.Left, 200.0 / 900 * p.Printable.Width);
    // Nothing to lay out: an empty preview.
    EXPECT_EQ(Paper_Size_Set(page, 0, 340, Outer).Print_Width, 0);
}

TEST(PrintArea, KeptInsideThePrintableBox) {
    const struct {
        Control_Box in;
        double left, top;
    } table[] = {
        {{-5, 10, 50, 40}, 0, 10},   // beyond the left edge
        {{10, -5, 50, 40}, 10, 0},   // above
        {{70, 10, 50, 40}, 50, 10},  // beyond the right edge: touches it
        {{10, 90, 50, 40}, 10, 60},  // below
        {{80, 90, 50, 40}, 50, 60},  // both
        {{20, 20, 50, 40}, 20, 20},  // inside: unchanged
    };
    for (const auto& row : table) {
        const Control_Box b = Check_Print_Area(row.in, 100, 100);
        EXPECT_DOUBLE_EQ(b.Left, row.left);
        EXPECT_DOUBLE_EQ(b.Top, row.top);
        EXPECT_DOUBLE_EQ(b.Width, row.in.Width);
    }
}

TEST(PrintSize, PercentTextClampedToOneToHundred) {
    const std::pair<const char*, int32_t> table[] = {{"100", 100}, {"150", 100}, {"50", 50}, {"-5", 1},
                                                     {"abc", 1},   {"", 1},      {"0", 1},   {"７０", 70},
                                                     {"33.4", 33}, {"10%", 10}};
    for (const auto& [text, v] : table) EXPECT_EQ(Print_Size_Percent(text), v) << text;
}

TEST(PrintPlacement, ZoomHalvesAtFiftyPercentAndOffsetsCountFromThePrintableArea) {
    const Print_Page page{1000, 2000, 900, 1700};
    const Print_Preview p = Paper_Size_Set(page, 300, 100, Outer);
    const Print_Placement full = Print_Placement_of(page, p, p.Area, 100, 300);
    EXPECT_FLOAT_EQ(full.Zoom, 3);  // 900 printer pixels for 300 canvas pixels
    EXPECT_FLOAT_EQ(full.Offset_X, 0);
    EXPECT_FLOAT_EQ(full.Offset_Y, 700);
    const Control_Box half = Scale_Print_Area(p, p.Area, 50);
    EXPECT_DOUBLE_EQ(half.Left, p.Area.Left);  // the top-left corner stays
    EXPECT_DOUBLE_EQ(half.Width, p.Area.Width / 2);
    EXPECT_FLOAT_EQ(Print_Placement_of(page, p, half, 50, 300).Zoom, full.Zoom / 2);
    // A grown area at the bottom edge is pulled back inside.
    Control_Box low = p.Area;
    low.Top = p.Printable.Height - p.Area.Height / 2;
    EXPECT_DOUBLE_EQ(Scale_Print_Area(p, low, 100).Top, p.Printable.Height - p.Area.Height);
}

}  // namespace

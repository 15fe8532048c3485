/*
 * Draws line patterns and arrow heads into a small white image and reads the pixels back, and
 * checks the width, visibility and arrow calculations by number. The fixture sets one percent to
 * one pixel and the thinnest line to one pixel, so lengths in a pattern can be read directly as
 * image coordinates. Tests that need another scale reset the view on their own context. The image
 * tests go through one helper that draws a horizontal line at y = 50 unless given other points.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "draw/arrow_head.h"
#include "draw/line_pattern.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

// These numbers hold red in the lowest byte, the reverse of qRgb, so 0x0000ff is compared with
// qRgb(255, 0, 0).
constexpr int32_t kRed_LinePattern = 0x0000ff, kBlue_LinePattern = 0xff0000, kGreen_LinePattern = 0x00ff00;

class LinePatterns : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        Reset_View(ctx, 1, 100);
        Build_Test_Defaults();
        // With this option a line of width 0 is still drawn one pixel thick, so the pixel checks
        // have something to find.
        ctx.Draw_MinLineWidth = 1;
    }
    // Mode 0 draws the full pattern; mode 2 is the simplified drawing. The default line stops 10
    // pixels short of the left and right edges.
    QImage Draw(const Line_Pattern& lp, int mode, std::vector<Device_Point> pts = {{10, 50}, {190, 50}}) {
        QImage img = White_Image(200, 100);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Pattern_Line(pts.data(), static_cast<int>(pts.size()), lp, dc, mode);
        return img;
    }
    // From x = 10 this gives red dashes at 10 to 20, 30 to 40 and so on with equal gaps, and a
    // blue tick at the start of each dash after the first.
    Line_Pattern Broken_With_Ticks() {
        Line_Pattern lp = Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, kRed_LinePattern);
        lp.Main.Style = 1;
        lp.Main.Broken[0] = {true, true, 10, 0, kRed_LinePattern};
        lp.Main.Broken[1] = {true, false, 10, 0, kRed_LinePattern};
        lp.Cross.On = true;
        // Clears whatever the preset holds for this part before the fields under test are set.
        lp.Cross.Part[0] = Cross_Part{};
        lp.Cross.Part[0].Use = true;
        lp.Cross.Part[0].Kind = 0;
        lp.Cross.Part[0].Length = 10;
        lp.Cross.Part[0].Interval = 20;
        lp.Cross.Part[0].Color = kBlue_LinePattern;
        return lp;
    }
};

TEST_F(LinePatterns, PixelModeDrawsBrokenLinesSolidWithoutCrossParts) {
    const Line_Pattern lp = Broken_With_Ticks();
    const QImage simple = Draw(lp, 2);
    EXPECT_EQ(Count_Colour(simple, qRgb(0, 0, 255)), 0);
    // The loop stays two pixels clear of the line's ends at 10 and 190, where the cap decides what
    // is painted.
    for (int x = 12; x < 188; ++x) ASSERT_EQ(simple.pixel(x, 50), qRgb(255, 0, 0)) << x;
    const QImage full = Draw(lp, 0);
    // 180 pixels of line hold nine ticks of length 10; the limit leaves room for pixels that the
    // line covers.
    EXPECT_GT(Count_Colour(full, qRgb(0, 0, 255)), 30);  // ticks every 20 pixels
    EXPECT_EQ(full.pixel(15, 50), qRgb(255, 0, 0));
    EXPECT_NE(full.pixel(25, 50), qRgb(255, 0, 0));  // a gap
    EXPECT_EQ(full.pixel(30, 45), qRgb(0, 0, 255));  // the first tick at 20 from the start
}

TEST_F(LinePatterns, ParallelFillWithoutMainLineDrawsOnlyTheBand) {
    Line_Pattern lp = Program_Style_Presets.Default_Line_Pattern;
    // Style -1 switches the main line off, so whatever shows must come from the parallel part.
    lp.Main.Style = -1;
    lp.Parallel.On = true;
    lp.Parallel.Distance = 20;
    lp.Parallel.Fill_On = true;
    lp.Parallel.Fill_Color = kGreen_LinePattern;
    const QImage band = Draw(lp, 0);
    // Five pixels above and below the line both lie inside the band of distance 20.
    EXPECT_EQ(band.pixel(100, 45), qRgb(0, 255, 0));
    EXPECT_EQ(band.pixel(100, 55), qRgb(0, 255, 0));
    EXPECT_EQ(Count_Colour(band, qRgb(0, 0, 0)), 0);
    lp.Parallel.Center_On = true;
    // The centre then uses its own stroke instead of the main one, so red shows although the main
    // line is off.
    lp.Parallel.Center_Same = false;
    lp.Parallel.Center = Program_Style_Presets.Default_Line_Pattern.Main;
    lp.Parallel.Center.Color = kRed_LinePattern;
    EXPECT_EQ(Draw(lp, 0).pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(Check_LinePattern_Visible(lp));
    lp.Parallel.Fill_On = false;
    // Center_On is still set: a centre line alone does not make the pattern count as visible.
    EXPECT_FALSE(Check_LinePattern_Visible(lp));
}

TEST_F(LinePatterns, ThinnestLineOption) {
    Reset_View(ctx, 40, 100);  // 1 percent = 40 pixels
    struct Case {
        int16_t option;
        int32_t px;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const Case& c : cases) {
        ctx.Draw_MinLineWidth = c.option;
        EXPECT_EQ(Line_Width_to_Pixel(ctx, 0, 0), c.px) << c.option;
    }
    ctx.Draw_MinLineWidth = 1;
    // Half a percent at 40 pixels each is 20, well above the minimum, which only raises lines that
    // are too thin.
    EXPECT_EQ(Line_Width_to_Pixel(ctx, 0.5f, 0), 20);
    // A metafile has 100 units to the pixel: the one-pixel line is 100 wide.
    ctx.Metafile_Flag = ctx.Print_Flag = -1;
    ctx.Map_View.Print_Zoom = 100;
    EXPECT_EQ(Line_Width_to_Pixel(ctx, 0, 0), 100);
    // The flags must be cleared before drawing to an image, or the thinnest line would again be
    // 100 units wide.
    ctx.Metafile_Flag = ctx.Print_Flag = 0;
    const QImage one = Draw(Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, kRed_LinePattern), 0);
    // The copy is a single column of pixels, so one red pixel in it means a line one pixel thick.
    EXPECT_EQ(Count_Colour(one.copy(50, 0, 1, 100), qRgb(255, 0, 0)), 1);
}

TEST_F(LinePatterns, WidthAndReplacementUtilities) {
    Line_Pattern lp = Program_Style_Presets.Default_Line_Pattern;
    lp.Main.Style = 1;
    for (Broken_Part& b : lp.Main.Broken) b = {true, true, 1, 0.1f, 0};
    lp.Main.Broken[5].Width = 0.7f;
    lp.Main.Broken[4] = {true, false, 1, 0.9f, 0};  // a gap does not count
    // The widest printed part decides: 0.7 from part 5, not 0.9 from the gap.
    EXPECT_FLOAT_EQ(Get_LinePattern_Width(lp), 0.7f);
    lp.Parallel.On = true;
    lp.Parallel.Distance = 0.5f;
    // The parallel distance is added to the stroke: 0.7 + 0.5 = 1.2.
    EXPECT_FLOAT_EQ(Get_LinePattern_Width(lp), 1.2f);
    lp.Cross.On = true;
    lp.Cross.Part[3] = Cross_Part{};
    lp.Cross.Part[3].Use = true;
    lp.Cross.Part[3].Length = 3;
    // A cross part's length competes with that sum and is not added to it: the larger of 1.2 and 3
    // wins.
    EXPECT_FLOAT_EQ(Get_LinePattern_Width(lp), 3);

    for (Cross_Part& c : lp.Cross.Part) c.Use = true;
    lp.Parallel.Fill_Color = 77;
    lp.Parallel.Center.Width = 0.25f;
    const Line_Pattern w = Set_LinePattern_Width(lp, 2);
    for (const Cross_Part& c : w.Cross.Part) EXPECT_FLOAT_EQ(c.Width, 2);
    // The new width goes to all broken parts, the gap in part 4 included, while the parallel
    // centre keeps its own.
    for (const Broken_Part& b : w.Main.Broken) EXPECT_FLOAT_EQ(b.Width, 2);
    EXPECT_FLOAT_EQ(w.Parallel.Center.Width, 0.25f);
    EXPECT_EQ(w.Main.Color, lp.Main.Color);
    const Line_Pattern c = Set_LinePattern_Color(lp, kRed_LinePattern);
    // Unlike the width, the colour does reach the centre line, down to its broken parts. The
    // band's fill colour is left alone.
    EXPECT_EQ(c.Parallel.Center.Broken[5].Color, kRed_LinePattern);
    EXPECT_EQ(c.Cross.Part[5].Color, kRed_LinePattern);
    EXPECT_EQ(c.Parallel.Fill_Color, 77);
    EXPECT_FLOAT_EQ(c.Main.Broken[5].Width, 0.7f);
    EXPECT_FLOAT_EQ(lp.Cross.Part[0].Width, 0);  // the argument is not changed
}

TEST_F(LinePatterns, ArrowHeadGeometry) {
    Line_Pattern line = Program_Style_Presets.Default_Line_Pattern;
    line.Main.Width = 1;
    Arrow_Info a{false, true, 1, 90, 1.5f, 1};
    Arrow_Geometry g;
    ASSERT_TRUE(Get_Arrow_Geometry(ctx, 100, 100, 1, 0, line, a, false, g));
    // g = (1 * 1.5 + 1) / 2 = 1.25 percent of 100; length = g at 90 degrees.
    EXPECT_NEAR(g.Corner1_X, 98.75, 1e-4);
    EXPECT_NEAR(g.Corner1_Y, 101.25, 1e-4);
    EXPECT_NEAR(g.Corner2_Y, 98.75, 1e-4);
    a.Head_Angle = 180;  // a flat bar across the tip
    ASSERT_TRUE(Get_Arrow_Geometry(ctx, 100, 100, 1, 0, line, a, false, g));
    // At 180 degrees the head has no length and its corners are level with the tip. An angle of 0
    // has no finite length for a given width, so it is refused.
    EXPECT_NEAR(g.Corner1_X, 100, 1e-4);
    a.Head_Angle = 0;
    EXPECT_FALSE(Get_Arrow_Geometry(ctx, 100, 100, 1, 0, line, a, false, g));
    a.Head_Angle = 90;
    EXPECT_FALSE(Get_Arrow_Geometry(ctx, 100, 100, 0, 0, line, a, false, g));  // no direction

    Line_Pattern broken = line;
    broken.Main.Style = 1;
    broken.Main.Broken[0] = {true, true, 1, 0.5f, kRed_LinePattern};
    broken.Main.Broken[1] = {true, false, 1, 3, kBlue_LinePattern};  // gap: not counted
    ASSERT_TRUE(Get_Arrow_Geometry(ctx, 0, 0, 0, 1, broken, a, false, g));
    EXPECT_EQ(g.Color, kRed_LinePattern);
    // Only the printed part counts: (0.5 * 1.5 + 1) / 2 = 0.875. The gap's width of 3 would have
    // given 2.75.
    EXPECT_NEAR(g.Corner1_X, -(0.5 * 1.5 + 1) / 2, 1e-4);
    Line_Pattern crosses = line;
    crosses.Main.Style = -1;
    crosses.Cross.On = true;
    crosses.Cross.Part[0].Color = kBlue_LinePattern;
    ASSERT_TRUE(Get_Arrow_Geometry(ctx, 0, 0, 0, 1, crosses, a, false, g));
    // Without a main line the head takes its colour from the first cross part; with the cross
    // parts off too it falls back to 0.
    EXPECT_EQ(g.Color, kBlue_LinePattern);
    crosses.Cross.On = false;
    ASSERT_TRUE(Get_Arrow_Geometry(ctx, 0, 0, 0, 1, crosses, a, false, g));
    EXPECT_EQ(g.Color, 0);

    double bx, by;
    EXPECT_TRUE(Get_ArrowHead_Base_Point(ctx, bx, by, 100, 100, 1, 0, 50, 100.3f, 100, 100.3f, line, a));
    // The base lies 0.95 of the head's length behind the tip, at 98.8125, so a line cut there ends
    // just inside the head, which begins at 98.75.
    EXPECT_NEAR(bx, 100 - 1.25 * 0.95, 1e-3);
    // This segment stops at x = 90 and never reaches the base, so there is no point to return.
    EXPECT_FALSE(Get_ArrowHead_Base_Point(ctx, bx, by, 100, 100, 1, 0, 50, 100.3f, 90, 100.3f, line, a));
}

TEST_F(LinePatterns, ArrowHeadDrawing) {
    Line_Pattern line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, kRed_LinePattern, 2);
    // Only the head is drawn, without its line, so each red pixel belongs to the head.
    auto draw = [&](int16_t type) {
        QImage img = White_Image(100, 100);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Arrow_Head(80, 50, 1, 0, line, Arrow_Info{false, true, type, 60, 1, 10}, dc);
        return img;
    };
    const QImage filled = draw(1);
    // Half the head's width is (2 * 1 + 10) / 2 = 6, which at 60 degrees makes it about 10.4 long.
    // It reaches from x = 80 back to about 69.6, with 75 on its axis inside the fill.
    EXPECT_EQ(filled.pixel(75, 50), qRgb(255, 0, 0));
    EXPECT_GT(Count_Colour(filled, qRgb(255, 0, 0)), 10);
    EXPECT_GT(Count_Colour(draw(0), qRgb(255, 0, 0)), 5);
    // Type 2 leaves no red pixel, although line and colour are the same as for the other two.
    EXPECT_EQ(Count_Colour(draw(2), qRgb(255, 0, 0)), 0);
}

}  // namespace

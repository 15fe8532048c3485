/*
 * Checks the conversion between map and device coordinates, from the rounding of single values up
 * to whole point lists and the 3-D turn. Most tests set up one shared view and compare results
 * with the formula worked out by hand: subtract the view origin, multiply by the scale, add the
 * offset, and while printing apply the print zoom and offset before rounding. State lives in the
 * context, so several tests record screen values first, then switch printing or the 3-D view on
 * and compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/view_transform.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

class ViewTransform : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    // Maps x to (x - 100) * 2.5 + 12 and y to (y - 200) * 2.5 - 7, with sizes in percent of base
    // 50. It leaves Print_Flag alone; a test that wants printing sets the flag to -1 itself.
    void Set_Printing_View() {
        Reset_View(ctx, 2.5f, 50);
        ctx.Map_View.View_Rect = {100, 200, 500, 600};
        ctx.Map_View.Offset_X = 12;
        ctx.Map_View.Offset_Y = -7;
        ctx.Map_View.Visible_Rect = {90, 190, 510, 610};
    }
};

TEST_F(ViewTransform, RoundingIsHalfToEvenAndSaturates) {
    struct Case {
        double v;
        int32_t want;
    } cases[] = {{2.5, 2},  {3.5, 4},          {-2.5, -2},         {-3.5, -4},
                 {0.49, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(Round_Long(c.v), c.want) << c.v;
}

// The range-checked cast: nearest, halves to even, up to the ends of the
// 32-bit range; NaN, infinities and values past the ends fail.
TEST(DeviceCoordinate, NearestHalvesToEvenWithinThe32BitRange) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    // The two ends differ because halves go to even: 2147483647.5 would become 2147483648, which
    // does not fit, while -2147483648.5 becomes -2147483648, which does.
    const struct {
        double v;
        bool ok;
        int32_t want;
    } cases[] = {{0.5, true, 0},
                 {1.5, true, 2},
                 {-2.5, true, -2},
                 {-0.4999, true, 0},
                 {2.4999999, true, 2},
                 {1234567.5, true, 1234568},
                 {2147483647.0, true, 2147483647},
                 {2147483647.4, true, 2147483647},
                 {2147483647.5, false, 0},
                 {-2147483648.0, true, -2147483648},
                 {-2147483648.5, true, -2147483648},
                 {-2147483648.6, false, 0},
                 {1e300, false, 0},
                 {-1e300, false, 0},
                 {inf, false, 0},
                 {-inf, false, 0},
                 {nan, false, 0}};
    for (const auto& c : cases) {
        // A marker value: a failed conversion must leave the output as it was.
        int32_t out = 77;
        EXPECT_EQ(Device_Coordinate(c.v, out), c.ok) << c.v;
        EXPECT_EQ(out, c.ok ? c.want : 77) << c.v;
    }
    // Single points that cannot be represented lie far off, on their side.
    EXPECT_EQ(Far_Device_Coordinate(nan), -kFar_Device);
    EXPECT_EQ(Far_Device_Coordinate(1e12), kFar_Device);
    EXPECT_EQ(Far_Device_Coordinate(-inf), -kFar_Device);
    // A value in range is rounded as usual, here a half to the even -12.
    EXPECT_EQ(Far_Device_Coordinate(-12.5), -12);
}

TEST_F(ViewTransform, SizeByModeTable) {
    Reset_View(ctx, 2, 100);
    // Mode 2 is already in pixels: the scale of 2 does not enter, and 2.5 rounds to the even 2.
    // Mode 3 gives 0.
    EXPECT_EQ(Size_to_Pixel_by_Mode(ctx, 2.5f, 2), 2);
    EXPECT_EQ(Size_to_Pixel_by_Mode(ctx, 3.5f, 2), 4);
    EXPECT_EQ(Size_to_Pixel_by_Mode(ctx, 3.5f, 3), 0);
    EXPECT_EQ(Size_to_Pixel_by_Mode(ctx, 5, 0), 10);  // 100 * 5 / 100 * 2
    ctx.Map_View.Sample_Scale = 3;
    // Mode 1 uses Sample_Scale in place of the view scale: 100 * 5 / 100 * 3 = 15.
    EXPECT_EQ(Size_to_Pixel_by_Mode(ctx, 5, 1), 15);
}

TEST_F(ViewTransform, PrintZoomOnlyActsWhilePrinting) {
    Set_Printing_View();
    // Taken before the print fields are changed, to show that those have no effect while
    // Print_Flag is off.
    const int32_t sx = MapX_to_ScrX(ctx, 300), sy = MapY_to_ScrY(ctx, 333);
    ctx.Map_View.Print_Zoom = 7;
    ctx.Map_View.Print_Offset_X = 55;
    ctx.Map_View.Print_Offset_Y = 66;
    EXPECT_EQ(MapX_to_ScrX(ctx, 300), sx);
    EXPECT_EQ(MapY_to_ScrY(ctx, 333), sy);
    EXPECT_EQ(sx, 512);  // (300 - 100) * 2.5 + 12
    ctx.Print_Flag = -1;
    EXPECT_EQ(MapX_to_ScrX(ctx, 300), 512 * 7 + 55);
}

TEST_F(ViewTransform, MetafileIsHundredTimesTheScreen) {
    Set_Printing_View();
    const float xs[] = {100, 123.4f, 377.7f, 499};
    std::vector<int32_t> screen, sizes;
    // The screen values must be collected before the zoom and the print flag are set below.
    for (float x : xs) screen.push_back(MapX_to_ScrX(ctx, x));
    const int32_t size_screen = Size_to_Pixel(ctx, 3);
    const int32_t sample_screen = Size_to_Pixel_Sample(ctx, 3);
    ctx.Map_View.Print_Zoom = 100;
    ctx.Print_Flag = -1;
    for (size_t i = 0; i < 4; ++i) {
        // The zoom is applied before the one rounding. For 377.7 the screen position 706.25
        // becomes 706, but the metafile gets 70625 and not 70600.
        const float exact = ((xs[i] - 100) * 2.5f + 12) * 100;
        EXPECT_EQ(MapX_to_ScrX(ctx, xs[i]), Round_Long(exact));
        // Screen rounding moves a point by up to half a pixel, which is 50 units at a zoom of 100.
        EXPECT_NEAR(MapX_to_ScrX(ctx, xs[i]), screen[i] * 100, 50);
    }
    // The unrounded size is 3.75 pixels, so the metafile gets 375, not a hundred times the rounded
    // 4.
    EXPECT_EQ(Size_to_Pixel(ctx, 3), Round_Long(50 * 3 / 100.0 * 2.5 * 100));
    EXPECT_NE(Size_to_Pixel(ctx, 3), size_screen);
    EXPECT_EQ(Size_to_Pixel_Sample(ctx, 3), sample_screen);  // samples are never zoomed
}

TEST_F(ViewTransform, InverseUndoesTheForwardTransform) {
    Set_Printing_View();
    for (int printing = 0; printing < 2; ++printing) {
        ctx.Print_Flag = printing ? -1 : 0;
        ctx.Map_View.Print_Zoom = printing ? 4.0f : 1.0f;
        ctx.Map_View.Print_Offset_X = printing ? 30.0f : 0.0f;
        for (float x : {100.0f, 250.25f, 480.5f}) {
            // Worked out here without rounding, because a whole screen pixel could be off by half,
            // or 0.2 map units at scale 2.5. For 250.25 it gives 387.625, and 1580.5 when
            // printing.
            float s = (x - 100) * 2.5f + 12;
            if (printing) s = s * 4 + 30;
            EXPECT_NEAR(ScrX_to_MapX(ctx, s), x, 1e-3) << printing;
        }
    }
}

TEST_F(ViewTransform, RatiosAndArrays) {
    Set_Printing_View();
    // Ratios run across Visible_Rect, 90 to 510, and not across View_Rect.
    EXPECT_FLOAT_EQ(Ratio_to_MapX(ctx, 0), 90);
    EXPECT_FLOAT_EQ(Ratio_to_MapX(ctx, 1), 510);
    EXPECT_FLOAT_EQ(Ratio_to_MapY(ctx, 0.5f), 400);
    const Point_Data pts[3] = {{100, 200}, {110, 210}, {120, 220}};
    std::vector<Device_Point> out;
    // With the last argument true the points come out in reverse: the last one, (120, 220), lands
    // first at (62, 43). The vector holds one entry more than the points.
    MapPoints_to_ScrPoints(ctx, 3, pts, out, true);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], (Device_Point{62, 43}));
    EXPECT_EQ(out[2], (Device_Point{12, -7}));
}

// Points that fall on the pixel of the point before them are left out as
// they are converted; a line of one distinct pixel keeps it twice, and a
// damaged vertex between two equal pixels does not part them.
TEST_F(ViewTransform, DistinctPointsDropRepeatsAsTheyConvert) {
    Set_Printing_View();
    const float nan = std::nanf("");
    // A step of 0.001 map units is 0.0025 pixels here, so such neighbours share a pixel. The last
    // case returns to its first pixel after leaving it, and that repeat must stay.
    const std::vector<std::vector<Point_Data>> cases = {
        {},
        {{100, 200}},
        {{100, 200}, {100.001f, 200.001f}},
        {{100, 200}, {100.001f, 200}, {100, 200.001f}},
        {{100, 200}, {110, 210}, {110.001f, 210}, {120, 220}, {120, 220}},
        {{100, 200}, {nan, 0}, {100, 200}, {110, 210}},
        {{nan, nan}, {nan, 1}},
        {{100, 200}, {110, 210}, {100, 200}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<Point_Data>& pts = cases[c];
        const int32_t n = static_cast<int32_t>(pts.size());
        // Both calls write into the caller's buffer and return the number of points written, to
        // which the vector is then cut.
        std::vector<Device_Point> want(pts.size() + 1);
        want.resize(static_cast<size_t>(MapPoints_to_ScrPoints(ctx, n, pts.data(), want.data(), false, false)));
        const size_t all = want.size();
        // The reference result: convert everything, then drop neighbours that are equal.
        want.erase(std::unique(want.begin(), want.end()), want.end());
        // Two or more points on one pixel keep two entries, so the line still has both ends; a
        // single input point stays single.
        if (want.size() == 1 && all >= 2) want.push_back(want[0]);
        std::vector<Device_Point> got(pts.size() + 1);
        got.resize(static_cast<size_t>(MapPoints_to_Distinct_ScrPoints(ctx, n, pts.data(), got.data())));
        EXPECT_EQ(got, want) << "case " << c;
    }
}

TEST_F(ViewTransform, CircleRadiusAndInverseSize) {
    Set_Printing_View();
    // Equal third and fourth arguments give the full size: 50 * 4 / 100 * 2.5 = 5 pixels across, a
    // radius of about 2.5.
    EXPECT_NEAR(Get_Circle_Radius(ctx, 4, 9, 9), Size_to_Pixel(ctx, 4) / 2.0, 1);
    EXPECT_EQ(Get_Circle_Radius(ctx, 4, 9, 0), 0);
    EXPECT_EQ(Get_Circle_Radius(ctx, 4, -1, 9), 0);  // no square root of a negative value
    EXPECT_NEAR(Pixel_to_Size(ctx, Size_to_Pixel(ctx, 8)), 8, 0.02);
}

TEST_F(ViewTransform, ThreeDTurn) {
    Set_Printing_View();
    // The turn is made about the centre of this extent, (500, 400).
    ctx.Map_View.Map_Extent = {0, 0, 1000, 800};
    const Device_Point flat = MapPoint_to_ScrPoint(ctx, 333, 444);
    // Switched on, but with no angles and a zoom of 100, the turn must change nothing.
    ctx.View_3D = {-1, 0, 0, 0, 100};
    EXPECT_EQ(MapPoint_to_ScrPoint(ctx, 333, 444), flat);
    ctx.View_3D = {0, 30, 10, 20, 120};
    EXPECT_EQ(MapPoint_to_ScrPoint(ctx, 333, 444), flat);  // off: no turn
    double x = 333, y = 444;
    Map3D_to_ScrXY(ctx, x, y, 0);  // turns whatever On says
    EXPECT_NE((Device_Point{Round_Long(x), Round_Long(y)}), flat);
    // Turn about Z only by 90 degrees with zoom 100: (dx, dy) -> (-dy, dx).
    ctx.View_3D = {-1, 0, 0, 90, 100};
    // Relative to the centre this is (100, 0); the quarter turn makes it (0, 100), which is (500,
    // 500) on the map.
    double tx = 600, ty = 400;
    Rotate_3D_View(ctx, tx, ty, 0);
    EXPECT_NEAR(tx, 500, 1e-3);
    EXPECT_NEAR(ty, 500, 1e-3);
}

TEST_F(ViewTransform, RotatePointKeepsTheShortPi) {
    double x = 1, y = 0;
    Rotate_Point(x, y, 90);
    // The cosine of a quarter turn is half the shortfall of the pi in use: with 3.141592 that is
    // about 3.27e-7. A full-precision pi would give nearly 0 and fail here.
    EXPECT_NEAR(x, 3.3e-7, 1e-7);
    EXPECT_GT(x, 1e-7);
    EXPECT_NEAR(y, 1, 1e-12);
}

}  // namespace

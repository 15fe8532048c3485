/*
 * Cuts polylines given in device pixels into dashes, places cross marks along them and offsets
 * them into two parallel sides, then compares the results with coordinates worked out by hand.
 * Part lengths and intervals are percentages, so the expected pixels depend on the scale that the
 * fixture sets before each test. Dashes and marks are measured along the path, through its
 * corners. The later tests cover loops in the sides, zero-length input and lines that run far
 * outside the view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draw/line_geometry.h"
#include "mapdata/crossing.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

using Pts = std::vector<Point_Data>;

// Each tuple is a part's index, whether it prints and its length in percent; width and colour stay
// 0. Indexes that are not named keep their default, and an index must lie inside the Broken array.
Line_Stroke Broken(std::initializer_list<std::tuple<int, bool, float>> parts) {
    Line_Stroke s;
    s.Style = 1;
    for (auto [i, print, len] : parts) s.Broken[i] = {true, print, len, 0, 0};
    return s;
}

// The sizes are compared first, so b can be indexed by a's count. The tolerance of a thousandth of
// a pixel absorbs float rounding at the cut points.
bool Same(const Pts& a, const Pts& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].X - b[i].X) > 1e-3 || std::abs(a[i].Y - b[i].Y) > 1e-3) return false;
    return true;
}

// googletest builds a new fixture for each test, so a test that resets the view to another scale
// does not disturb the next one.
class LineGeometry : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override { Reset_View(ctx, 10, 100); }  // 1 percent = 10 pixels
};

// The path is 80 pixels long. The dash takes 50 of them, 40 to the corner and 10 beyond it; the
// gap takes the next 20, and 10 are left for a dash that is cut short.
TEST_F(LineGeometry, DashBendsRoundTheCornerWithoutRestarting) {
    const Device_Point line[] = {{0, 0}, {40, 0}, {40, 40}};
    const auto d = Make_Broken_Segments(ctx, line, 3, Broken({{0, true, 5}, {1, false, 2}}), 0);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(Same(d[0].Points, {{0, 0}, {40, 0}, {40, 10}}));
    EXPECT_EQ(d[0].Part, 0);
    EXPECT_TRUE(Same(d[1].Points, {{40, 10}, {40, 30}}));
    EXPECT_EQ(d[1].Part, 1);
    // The cycle runs on: the last, open dash starts after the gap.
    EXPECT_TRUE(Same(d[2].Points, {{40, 30}, {40, 40}}));
    EXPECT_EQ(d[2].Part, 0);
}

TEST_F(LineGeometry, ThreeAndTwoPercentOnAnLShape) {
    // 30 px dash, 20 px gap on an 40 + 40 px L: the gap turns the corner.
    const Device_Point line[] = {{0, 0}, {40, 0}, {40, 40}};
    const auto d = Make_Broken_Segments(ctx, line, 3, Broken({{0, true, 3}, {1, false, 2}}), 0);
    // 30 + 20 + 30 pixels use up the 80 exactly, so a part boundary falls on the end of the line
    // and no empty fourth run may follow.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(Same(d[0].Points, {{0, 0}, {30, 0}}));
    EXPECT_TRUE(Same(d[1].Points, {{30, 0}, {40, 0}, {40, 10}}));
    EXPECT_TRUE(Same(d[2].Points, {{40, 10}, {40, 40}}));
}

TEST_F(LineGeometry, UsedPartsNeedNotBeTheFirst) {
    Line_Stroke s = Broken({{0, true, 3}, {2, false, 1}});
    s.Broken[1] = {false, true, 9, 0, 0};  // not used: its length must not count
    const Device_Point line[] = {{0, 0}, {100, 0}};
    const auto d = Make_Broken_Segments(ctx, line, 2, s, 0);
    // The cycle is 30 + 10 = 40 pixels. Counting the unused part's 9 percent would add 90 and
    // shift each start after the second.
    const float starts[] = {0, 30, 40, 70, 80};
    // Part is the index in the Broken array, not the rank among the used parts: the second used
    // part reports 2.
    const int parts[] = {0, 2, 0, 2, 0};
    ASSERT_EQ(d.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(d[i].Points.front().X, starts[i]);
        EXPECT_EQ(d[i].Part, parts[i]);
    }
    EXPECT_FLOAT_EQ(d[4].Points.back().X, 100);
}

TEST_F(LineGeometry, BoundaryOnAVertexGivesNoEmptyDash) {
    const Device_Point line[] = {{0, 0}, {30, 0}, {30, 20}, {30, 40}};
    const auto d = Make_Broken_Segments(ctx, line, 4, Broken({{0, true, 3}, {1, false, 2}}), 0);
    // The first dash ends on the vertex at (30, 0) and the gap on the one at (30, 20). Each vertex
    // closes one run and opens the next, without a run of zero length between them.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(Same(d[0].Points, {{0, 0}, {30, 0}}));
    EXPECT_TRUE(Same(d[1].Points, {{30, 0}, {30, 20}}));
    EXPECT_TRUE(Same(d[2].Points, {{30, 20}, {30, 40}}));
    for (const Dash_Run& r : d) EXPECT_GE(r.Points.size(), 2u);
}

TEST_F(LineGeometry, DegenerateCyclesDrawNothing) {
    const Device_Point line[] = {{0, 0}, {100, 0}};
    EXPECT_TRUE(Make_Broken_Segments(ctx, line, 2, Line_Stroke{}, 0).empty());                          // no used part
    EXPECT_TRUE(Make_Broken_Segments(ctx, line, 2, Broken({{0, true, 0}, {1, false, 0}}), 0).empty());  // lengths 0
    // A single point has no length to cut, even though the cycle itself is valid.
    EXPECT_TRUE(Make_Broken_Segments(ctx, line, 1, Broken({{0, true, 3}}), 0).empty());
}

TEST_F(LineGeometry, CrossIntervalRunsAcrossVertices) {
    Line_Cross_Set c;
    c.On = true;
    c.Part[0].Use = true;
    c.Part[0].Length = 1;
    c.Part[0].Interval = 5;
    const Device_Point line[] = {{0, 0}, {120, 0}, {120, 100}};
    const auto p = Place_Cross_Parts(ctx, line, 3, c, 0);
    ASSERT_EQ(p.size(), 4u);
    // Marks come every 50 pixels of path and none at the start. The third, at 150, is 120 along
    // the first leg and 30 down the second; a fifth at 250 would pass the end at 220.
    const float want[4][2] = {{50, 0}, {100, 0}, {120, 30}, {120, 80}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p[i].X, want[i][0]);
        EXPECT_FLOAT_EQ(p[i].Y, want[i][1]);
    }
    // The mark carries the direction of the segment it stands on, here straight down the second
    // leg.
    EXPECT_FLOAT_EQ(p[2].Dy, 1);
}

TEST_F(LineGeometry, CrossPartsThatCannotAdvanceEnd) {
    const Device_Point line[] = {{0, 0}, {120, 0}};
    Line_Cross_Set c;
    c.On = true;
    c.Part[0] = Cross_Part{};
    c.Part[0].Use = true;
    c.Part[0].Interval = 5;  // length 0: passed over
    c.Part[1].Use = true;
    c.Part[1].Length = 1;  // shows but interval 0
    // An interval of 0 would put mark after mark on the same spot, so the placing has to stop with
    // nothing.
    EXPECT_TRUE(Place_Cross_Parts(ctx, line, 2, c, 0).empty());
    c.Part[1].Interval = 2;  // now the second part advances by itself
    const auto p = Place_Cross_Parts(ctx, line, 2, c, 0);
    // 20 pixels apart on 120 gives marks at 20, 40 and so on to 120: one that falls exactly on the
    // end point still counts.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_FLOAT_EQ(p[0].X, 20);
    for (const auto& q : p) EXPECT_EQ(q.Part, 1);
}

// True when two non-neighbouring segments of the side cross.
bool Has_Loop(const std::vector<Device_Point>& s) {
    // Segment j starts two after i because neighbours share a vertex, which is no loop. Writing i
    // + 1 < size rather than size - 1 keeps the unsigned count from wrapping on an empty side.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        for (size_t j = i + 2; j + 1 < s.size(); ++j) {
            // Receive the crossing place, which is not needed here; only the returned answer
            // counts.
            float x, y;
            if (Get_Segment_CrossPoint(x, y, s[i].X, s[i].Y, s[i + 1].X, s[i + 1].Y, s[j].X, s[j].Y, s[j + 1].X,
                                       s[j + 1].Y))
                return true;
        }
    return false;
}

TEST_F(LineGeometry, ParallelSidesOfASharpZigzagHaveNoLoops) {
    // Each leg goes 20 across and 100 down or up. At 12 pixels' offset the inner sides of a bend
    // meet about 61 pixels back from its tip, so sides that ran on to the tip would cross.
    const Device_Point zig[] = {{0, 0}, {20, 100}, {40, 0}, {60, 100}, {80, 0}};
    std::vector<Device_Point> a, b;
    int32_t na = 0, nb = 0;
    ASSERT_TRUE(Make_Parallel_Lines(a, b, na, nb, zig, 5, 12));
    EXPECT_EQ(na, int32_t(a.size()));
    EXPECT_FALSE(Has_Loop(a));
    EXPECT_FALSE(Has_Loop(b));
    EXPECT_FALSE(Make_Parallel_Lines(a, b, na, nb, zig, 1, 12));
}

TEST_F(LineGeometry, ClosedRingGivesClosedSidesWithoutSpike) {
    const Device_Point sq[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    std::vector<Device_Point> a, b;
    int32_t na = 0, nb = 0;
    ASSERT_TRUE(Make_Parallel_Lines(a, b, na, nb, sq, 5, 10));
    for (const auto* side : {&a, &b}) {
        // Four corners and the repeated first point make at least five.
        ASSERT_GE(side->size(), 5u);
        EXPECT_EQ(side->front(), side->back());
        EXPECT_FALSE(Has_Loop(*side));
    }
    // The inner side is the square shrunk by 10 on every side: only its corners.
    const auto& inner = a.front().X == 10 || a.front().X == 90 ? a : b;
    // Which side is the inner one depends on the ring's direction, so it was picked by its first
    // point. A leftover at the join would show up as a coordinate other than 10 or 90.
    for (const Device_Point& p : inner) {
        EXPECT_TRUE(p.X == 10 || p.X == 90) << p.X;
        EXPECT_TRUE(p.Y == 10 || p.Y == 90) << p.Y;
    }
}

TEST_F(LineGeometry, OffsetVectorsFollowTheRules) {
    double vx, vy;
    // (3, 4) has length 5 and is stretched to 10. With the flag set, as in the next call, the
    // result has half the length asked for; a zero vector stays zero instead of dividing by its
    // length.
    Get_Vector_by_Length(3, 4, 10, false, vx, vy);
    EXPECT_DOUBLE_EQ(vx, 6);
    EXPECT_DOUBLE_EQ(vy, 8);
    Get_Vector_by_Length(-2, 0, 10, true, vx, vy);
    EXPECT_DOUBLE_EQ(vx, -5);
    Get_Vector_by_Length(0, 0, 10, false, vx, vy);
    EXPECT_DOUBLE_EQ(vx, 0);
    EXPECT_DOUBLE_EQ(vy, 0);
}

TEST_F(LineGeometry, FarOffSegmentsAreSteppedOverNotCut) {
    // A line 2e9 pixels long with a 5-pixel cycle: only what lies near the
    // view is generated, and the cycle keeps its phase there.
    const Rect_Long_Data view{0, 0, 4000, 3000};
    const Device_Point line[] = {{-1000000000, 5}, {1000000000, 5}};
    Reset_View(ctx, 1, 100);
    const auto d = Make_Broken_Segments(ctx, line, 2, Broken({{0, true, 3}, {1, false, 2}}), 0, &view);
    // 4000 pixels of view hold 800 cycles of two runs, about 1600 runs; the whole line would give
    // 800 million.
    EXPECT_LT(d.size(), 4000u);
    EXPECT_GT(d.size(), 1000u);
    // This line also starts outside the view, but is short enough to cut in full for comparison.
    // The 1000 pixels before x = 0 are 200 whole cycles.
    const Device_Point short_line[] = {{-1000, 5}, {1000, 5}};
    const auto near = Make_Broken_Segments(ctx, short_line, 2, Broken({{0, true, 3}, {1, false, 2}}), 0, &view);
    const auto full = Make_Broken_Segments(ctx, short_line, 2, Broken({{0, true, 3}, {1, false, 2}}), 0);
    // Inside the view both give the same dashes.
    auto inside = [](const std::vector<Dash_Run>& v) {
        std::vector<float> s;
        for (const auto& r : v)
            if (r.Points.front().X >= 0 && r.Part == 0) s.push_back(r.Points.front().X);
        return s;
    };
    EXPECT_EQ(inside(near), inside(full));
    Line_Cross_Set c;
    c.On = true;
    c.Part[0].Use = true;
    c.Part[0].Length = 1;
    c.Part[0].Interval = 1;
    // With a mark at each pixel the view needs about 4000, against two thousand million for the
    // whole line.
    EXPECT_LT(Place_Cross_Parts(ctx, line, 2, c, 0, &view).size(), 10000u);
}

}  // namespace

/*
 * Checks segment and polyline crossing in two ways: small cases with known answers, and random
 * input compared with what Run_Shapely returns. Segment cases go through Seg and cross, while
 * polylines are first added to a Map_Data and then passed to Get_Line_CrossPoints by the index
 * Add_Line gave back. The oracle tests collect their queries as text, run them in one batch and
 * match answers by position, so queries must be read back in the order they were built. Fixed
 * seeds keep the random input the same from run to run.
 */
#include "mapdata/crossing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry_tool.h"

using namespace geometry_test;

namespace {

using Pts = std::vector<Point_Data>;

struct Seg {
    float ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
};

// Puts the two outputs last, while the tested function takes them first. The coordinates keep the
// field order of Seg, which the brace lists and the query text also follow.
bool cross(const Seg& s, float& x, float& y) {
    return Get_Segment_CrossPoint(x, y, s.ax1, s.ay1, s.ax2, s.ay2, s.bx1, s.by1, s.bx2, s.by2);
}

// The single-precision slope and intercept form loses digits in proportion
// to the steepest non-vertical slope.
double tolerance(const Seg& s) {
    // Vertical segments are skipped because their slope would divide by zero; if both are
    // vertical, m stays 0 and the result is 2e-3. A slope of 100 gives 2e-3 + 2e-3 = 4e-3.
    double m = 0;
    if (s.ax1 != s.ax2) m = std::max(m, std::fabs((double(s.ay2) - s.ay1) / (double(s.ax2) - s.ax1)));
    if (s.bx1 != s.bx2) m = std::max(m, std::fabs((double(s.by2) - s.by1) / (double(s.bx2) - s.bx1)));
    return 2e-3 + 2e-5 * m;
}

double dist_to_ends(const Seg& s, double x, double y) {
    auto d = [&](float px, float py) { return std::hypot(x - px, y - py); };
    return std::min({d(s.ax1, s.ay1), d(s.ax2, s.ay2), d(s.bx1, s.by1), d(s.bx2, s.by2)});
}

}  // namespace

TEST(SegmentCross, Rules) {
    // x and y are compared only where crosses is true; the zeros in the other rows are filler.
    struct Row {
        Seg s;
        bool crosses;
        float x, y;
    } rows[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, true, 1, 1},    // an X
        {{0, 0, 2, 2, 2, 2, 3, 0}, false, 0, 0},   // shared end point
        {{0, 0, 2, 2, 0, 1, 2, 3}, false, 0, 0},   // parallel
        {{0, 0, 0, 2, 1, 0, 1, 2}, false, 0, 0},   // both vertical
        {{0, 0, 2, 0, 0, 1, 2, 1}, false, 0, 0},   // both horizontal
        {{1, -1, 1, 1, 0, 0, 2, 0}, true, 1, 0},   // vertical through horizontal
        {{0, -1, 0, 1, 0, 0, 2, 2}, false, 0, 0},  // vertical at the other's end X
        {{1, 0, 1, 2, 0, 0, 2, 2}, true, 1, 1},    // vertical through oblique
        {{1, 1, 1, 3, 0, 0, 2, 2}, true, 1, 1},    // vertical's end touching
        {{0, 1, 2, 1, 0, 0, 2, 2}, true, 1, 1},    // horizontal through oblique
        {{0, 0, 2, 0, 1, 0, 3, 2}, true, 1, 0},    // oblique end touching a horizontal
        {{1, 1, 3, 0, 0, 0, 2, 2}, false, 0, 0},   // oblique end inside an oblique
    };
    for (const Row& r : rows) {
        // No row crosses at -9, so finding x still at -9 after a miss shows that the call left it
        // alone.
        float x = -9, y = -9;
        const bool got = cross(r.s, x, y);
        EXPECT_EQ(got, r.crosses) << r.s.ax1 << "," << r.s.ay1 << " " << r.s.bx1 << "," << r.s.by1;
        if (r.crosses) {
            EXPECT_FLOAT_EQ(x, r.x);
            EXPECT_FLOAT_EQ(y, r.y);
        } else {
            EXPECT_EQ(x, -9);
        }
    }
}

TEST(SegmentCross, PointOnSegment) {
    EXPECT_TRUE(Check_Point_on_Segment(1, 1, 0, 0, 2, 2));
    EXPECT_FALSE(Check_Point_on_Segment(0, 0, 0, 0, 2, 2));  // an end point
    EXPECT_FALSE(Check_Point_on_Segment(1, 1, 1, 1, 1, 1));  // no length
    EXPECT_TRUE(Check_Point_on_Segment(0, 1, 0, 0, 0, 2));
    EXPECT_FALSE(Check_Point_on_Segment(0.001f, 1, 0, 0, 0, 2));
    EXPECT_FALSE(Check_Point_on_Segment(3, 3, 0, 0, 2, 2));
    // Off an oblique segment by less than 7 significant digits: on it.
    EXPECT_TRUE(Check_Point_on_Segment(1, 1000.00003f, 0, 0, 2, 2000));
    // Floats near 1000 lie about 6e-5 apart, so this y is some sixteen steps above the segment's
    // 1000 at x = 1 and has to be rejected.
    EXPECT_FALSE(Check_Point_on_Segment(1, 1000.001f, 0, 0, 2, 2000));
}

TEST(SegmentCrossOracle, RandomSegmentsAgainstGeos) {
    std::mt19937 g(3);
    std::uniform_real_distribution<float> u(0, 100);
    std::vector<Seg> segs;
    std::vector<std::string> in;
    for (int k = 0; k < 3000; ++k) {
        // A brace list evaluates its items left to right, so the eight draws land in the same
        // fields on each run.
        Seg s{u(g), u(g), u(g), u(g), u(g), u(g), u(g), u(g)};
        // Kind 1 makes a vertical, 2 makes b horizontal, 3 makes a horizontal and b vertical.
        // Kinds 0, 4 and 5 stay as drawn, which is half of the 3000.
        const int kind = k % 6;  // now and then vertical or horizontal ones
        if (kind == 1) s.ax2 = s.ax1;
        if (kind == 2) s.by2 = s.by1;
        if (kind == 3) s.ay2 = s.ay1, s.bx2 = s.bx1;
        segs.push_back(s);
        in.push_back(Wkt_Num(s.ax1) + " " + Wkt_Num(s.ay1) + " " + Wkt_Num(s.ax2) + " " + Wkt_Num(s.ay2) + " " + Wkt_Num(s.bx1) + " " +
                     Wkt_Num(s.by1) + " " + Wkt_Num(s.bx2) + " " + Wkt_Num(s.by2));
    }
    const auto ref = Run_Shapely("segcross", in);
    ASSERT_EQ(ref.size(), segs.size());
    int crossings = 0;
    for (size_t k = 0; k < segs.size(); ++k) {
        float x = 0, y = 0;
        const bool got = cross(segs[k], x, y);
        // An answer starting with P carries the crossing point, its coordinates starting at the
        // third character. Other answers count as no crossing.
        if (ref[k][0] == 'P') {
            double rx, ry;
            std::sscanf(ref[k].c_str() + 2, "%lf %lf", &rx, &ry);
            const double tol = tolerance(segs[k]);
            // The skipped zone grows with the slope: at the smallest tolerance, 2e-3, it reaches
            // 0.02 from an end.
            if (dist_to_ends(segs[k], rx, ry) < 10 * tol) continue;  // touching: rules of their own
            ASSERT_TRUE(got) << in[k];
            EXPECT_NEAR(x, rx, tol) << in[k];
            EXPECT_NEAR(y, ry, tol) << in[k];
            ++crossings;
        } else {
            EXPECT_FALSE(got) << in[k];
        }
    }
    // Without this floor the test could pass with hardly a crossing compared, since misses and
    // skipped touches do not count.
    EXPECT_GT(crossings, 300);
}

TEST(LineCross, CutPoints) {
    Map_Data m = New_Map();
    // X crossing of two lines.
    const int32_t a = Add_Line(m, {{0, 0}, {2, 2}, {4, 2}});
    // The first segments, y = x and y = 2 - x, meet at (1, 1); the second ones stay apart, hence
    // one cut in segment 0 of each line.
    const int32_t b = Add_Line(m, {{0, 2}, {2, 0}, {2, -2}});
    int32_t na = -1, nb = -1;
    std::vector<Line_Cut_Point> ca, cb;
    ASSERT_TRUE(Get_Line_CrossPoints(m, a, b, na, nb, ca, cb));
    ASSERT_EQ(na, 1);
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(ca[0].Segment, 0);
    EXPECT_EQ(cb[0].Segment, 0);
    EXPECT_FLOAT_EQ(ca[0].X, 1);
    EXPECT_FLOAT_EQ(ca[0].Y, 1);

    // A shared inner vertex: (vertex - 1, point) on both lines.
    const int32_t c = Add_Line(m, {{10, 0}, {11, 1}, {12, 0}});
    // Four segment pairs meet at (11, 1), yet each line must report a single cut there.
    const int32_t d = Add_Line(m, {{10, 2}, {11, 1}, {12, 2}});
    ASSERT_TRUE(Get_Line_CrossPoints(m, c, d, na, nb, ca, cb));
    ASSERT_EQ(na, 1);
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(ca[0].Segment, 0);
    EXPECT_EQ(cb[0].Segment, 0);

    // A line ending on the inside of another (oblique on oblique): only the
    // other line is cut.
    const int32_t e = Add_Line(m, {{20, 0}, {22, 2}, {24, 4}});
    const int32_t f = Add_Line(m, {{23, 3}, {25, 1}});
    // The result is true although nb is 0, so true does not promise an entry in both lists.
    ASSERT_TRUE(Get_Line_CrossPoints(m, e, f, na, nb, ca, cb));
    ASSERT_EQ(na, 1);
    EXPECT_EQ(nb, 0);
    EXPECT_EQ(ca[0].Segment, 1);
    EXPECT_FLOAT_EQ(ca[0].X, 23);

    // Lines that meet only at their ends.
    const int32_t g1 = Add_Line(m, {{30, 0}, {31, 1}});
    const int32_t g2 = Add_Line(m, {{31, 1}, {32, 0}});
    EXPECT_FALSE(Get_Line_CrossPoints(m, g1, g2, na, nb, ca, cb));
    // na was 1 after the previous call, so this also shows that the count is reset when nothing is
    // cut.
    EXPECT_EQ(na, 0);

    // Disjoint rectangles: False and the lists untouched.
    ca.assign(3, Line_Cut_Point{});
    EXPECT_FALSE(Get_Line_CrossPoints(m, a, g1, na, nb, ca, cb));
    EXPECT_EQ(na, 0);
    EXPECT_EQ(nb, 0);
    // The count is 0 while the list still holds three old entries, so callers must go by na and
    // not by the size of ca.
    EXPECT_EQ(ca.size(), 3u);
}

TEST(LineCrossOracle, RandomLinesAgainstGeos) {
    std::mt19937 g(5);
    std::uniform_real_distribution<float> u(0, 100), st(-15, 15);
    Map_Data m = New_Map();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<std::string> in;
    std::vector<std::vector<Pts>> shapes;
    for (int k = 0; k < 60; ++k) {
        Pts la{{u(g), u(g)}}, lb{{u(g), u(g)}};
        // Twelve steps from the start point give 13 points and 12 segments, so each pair of lines
        // yields 144 queries.
        for (int i = 0; i < 12; ++i) la.push_back({la.back().X + st(g), la.back().Y + st(g)});
        for (int i = 0; i < 12; ++i) lb.push_back({lb.back().X + st(g), lb.back().Y + st(g)});
        pairs.push_back({Add_Line(m, la), Add_Line(m, lb)});
        shapes.push_back({la, lb});
    }
    // The crossing points of each pair, one segment pair at a time.
    std::vector<std::vector<Point_Data>> expected(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        const Pts& la = shapes[k][0];
        const Pts& lb = shapes[k][1];
        for (size_t i = 0; i + 1 < la.size(); ++i)
            for (size_t j = 0; j + 1 < lb.size(); ++j)
                in.push_back(Wkt_Num(la[i].X) + " " + Wkt_Num(la[i].Y) + " " + Wkt_Num(la[i + 1].X) + " " + Wkt_Num(la[i + 1].Y) + " " +
                             Wkt_Num(lb[j].X) + " " + Wkt_Num(lb[j].Y) + " " + Wkt_Num(lb[j + 1].X) + " " + Wkt_Num(lb[j + 1].Y));
    }
    const auto ref = Run_Shapely("segcross", in);
    size_t r = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const size_t segs = (shapes[k][0].size() - 1) * (shapes[k][1].size() - 1);
        // r runs on across all pairs and advances on misses too, which keeps it level with the
        // order in which the queries were pushed.
        for (size_t s = 0; s < segs; ++s, ++r) {
            if (ref[r][0] != 'P') continue;
            double x, y;
            std::sscanf(ref[r].c_str() + 2, "%lf %lf", &x, &y);
            expected[k].push_back({float(x), float(y)});
        }
    }
    ASSERT_EQ(r, ref.size());
    int total = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        int32_t na = 0, nb = 0;
        std::vector<Line_Cut_Point> ca, cb;
        Get_Line_CrossPoints(m, pairs[k].first, pairs[k].second, na, nb, ca, cb);
        // The return value is ignored because a pair may not cross at all; the counts cover that
        // case with 0.
        ASSERT_EQ(na, int32_t(expected[k].size())) << "pair " << k;
        ASSERT_EQ(nb, int32_t(expected[k].size())) << "pair " << k;
        for (const auto& p : expected[k]) {
            // Matches by nearness on each axis, so the order of the cut points does not matter.
            const bool found = std::any_of(ca.begin(), ca.end(), [&](const Line_Cut_Point& c) {
                return std::fabs(c.X - p.X) < 2e-2 && std::fabs(c.Y - p.Y) < 2e-2;
            });
            EXPECT_TRUE(found) << "pair " << k << " " << p.X << "," << p.Y;
        }
        // Each cut point lies on the segment it names.
        const Pts& la = shapes[k][0];
        for (const auto& c : ca) {
            const Point_Data a0 = la[c.Segment], a1 = la[c.Segment + 1];
            // The cross product divided by the segment's length is the distance from its line. For
            // (0, 0) to (3, 4) and a point (3, 4.005) it is 0.015 / 5 = 0.003, which would fail.
            const double cr =
                (double(a1.X) - a0.X) * (double(c.Y) - a0.Y) - (double(a1.Y) - a0.Y) * (double(c.X) - a0.X);
            EXPECT_LT(std::fabs(cr) / std::hypot(a1.X - a0.X, a1.Y - a0.Y), 1e-3);
        }
        total += na;
    }
    EXPECT_GT(total, 30);
}

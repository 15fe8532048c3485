#include "mapdata/ring_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "geometry_tool.h"

using namespace geometry_test;

namespace {

using Pts = std::vector<Point_Data>;

// The line-end index the editing panel builds: every usable line's two ends,
// tagged with the line number, over the map's extent.
void build_ends(const Map_Data& m, clsSpatialIndexSearch& ix) {
    Rect_Data r = m.Line_Data[0].Rect;
    for (int32_t l = 1; l < m.Current_Map_Info.Line_Num; ++l) Extend_Rect_by_Rect(m.Line_Data[l].Rect, r);
    ix.Init(1, false, r.X1, r.Y1, r.X2, r.Y2, 0);
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
        const Map_Line& line = m.Line_Data[l];
        ix.AddTwoPoints(line.Points.front(), line.Points.back(), l);
    }
    ix.AddEnd();
}

// A grid of cells whose sides are separate lines (some split in two, some
// reversed) over jittered vertices.  edge_lines[cell] lists the cell's lines.
struct Ring_Grid {
    Map_Data m = New_Map();
    std::vector<std::set<int32_t>> cell_lines;
    std::vector<Point_Data> centres;
};

Ring_Grid make_grid(int n, float origin, float step, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> jit(-0.2f * step, 0.2f * step);
    std::vector<std::vector<Point_Data>> v(n + 1, std::vector<Point_Data>(n + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            v[i][j] = {origin + i * step + (i % n ? jit(g) : 0), origin + j * step + (j % n ? jit(g) : 0)};
    Ring_Grid grid;
    grid.cell_lines.resize(size_t(n * n));
    auto edge = [&](Point_Data a, Point_Data b, std::vector<int> cells) {
        std::vector<Pts> parts;
        if (g() % 3 == 0) {
            const Point_Data mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            parts = {{a, mid}, {mid, b}};
        } else {
            parts = {{a, b}};
        }
        for (auto& p : parts) {
            if (g() % 2) std::reverse(p.begin(), p.end());
            const int32_t l = Add_Line(grid.m, p);
            for (int c : cells) grid.cell_lines[c].insert(l);
        }
    };
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            if (i < n) {  // horizontal edge from v[i][j] to v[i+1][j]
                std::vector<int> cells;
                if (j > 0) cells.push_back(i * n + j - 1);
                if (j < n) cells.push_back(i * n + j);
                edge(v[i][j], v[i + 1][j], cells);
            }
            if (j < n) {  // vertical edge from v[i][j] to v[i][j+1]
                std::vector<int> cells;
                if (i > 0) cells.push_back((i - 1) * n + j);
                if (i < n) cells.push_back(i * n + j);
                edge(v[i][j], v[i][j + 1], cells);
            }
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            grid.centres.push_back({(v[i][j].X + v[i + 1][j].X + v[i][j + 1].X + v[i + 1][j + 1].X) / 4,
                                    (v[i][j].Y + v[i + 1][j].Y + v[i][j + 1].Y + v[i + 1][j + 1].Y) / 4});
    return grid;
}

}  // namespace

TEST(RingSearch, ClosedLineAndGridCells) {
    Map_Data m = New_Map();
    const int32_t sq = Add_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    clsSpatialIndexSearch ix;
    build_ends(m, ix);
    int32_t count = 0;
    std::vector<int32_t> lines;
    ASSERT_TRUE(Get_Polygon_Lines_around_Point(m, 5, 5, count, lines, 0, ix));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lines[0], sq);

    for (unsigned seed : {1u, 2u, 3u}) {
        Ring_Grid grid = make_grid(4, 0, 10, seed);
        build_ends(grid.m, ix);
        for (size_t c = 0; c < grid.centres.size(); ++c) {
            ASSERT_TRUE(
                Get_Polygon_Lines_around_Point(grid.m, grid.centres[c].X, grid.centres[c].Y, count, lines, 0, ix))
                << "cell " << c;
            ASSERT_EQ(count, int32_t(lines.size()));
            EXPECT_EQ(std::set<int32_t>(lines.begin(), lines.end()), grid.cell_lines[c]) << "cell " << c;
        }
    }
}

TEST(RingSearch, VerticalThroughSharedVertex) {
    // Two cells side by side; both top sides start at the shared vertex
    // (10, 10), so the vertical x = 10 meets them at the same Y: the search
    // shifts X and decides from the shifted vertical (the right cell).  Also
    // in plane-rectangular metres, where adding 0.0001 does not change X.
    for (float o : {0.0f, 3000.0f, 50000.0f, -120000.0f}) {
        Map_Data m = New_Map();
        Add_Line(m, {{o + 10, o + 10}, {o, o + 10}});
        const int32_t top_right = Add_Line(m, {{o + 10, o + 10}, {o + 20, o + 10}});
        Add_Line(m, {{o, o + 10}, {o, o + 20}, {o + 10, o + 20}});
        const int32_t middle = Add_Line(m, {{o + 10, o + 10}, {o + 10, o + 20}});
        const int32_t bottom = Add_Line(m, {{o + 10, o + 20}, {o + 20, o + 20}});
        const int32_t right = Add_Line(m, {{o + 20, o + 20}, {o + 20, o + 10}});
        int32_t line = -1, seg = -1;
        ASSERT_TRUE(Find_Line_above_Point(m, o + 10, o + 15, line, seg, 0)) << o;
        EXPECT_EQ(line, top_right) << o;
        clsSpatialIndexSearch ix;
        build_ends(m, ix);
        int32_t count = 0;
        std::vector<int32_t> lines;
        ASSERT_TRUE(Get_Polygon_Lines_around_Point(m, o + 10, o + 15, count, lines, 0, ix)) << o;
        EXPECT_EQ(std::set<int32_t>(lines.begin(), lines.end()), (std::set<int32_t>{top_right, middle, bottom, right}))
            << o;
    }
}

TEST(RingSearch, InnerVertexTouchingTheVertical) {
    Map_Data m = New_Map();
    // A line that only touches x = 5 at its inner vertex (5, 2): no crossing.
    Add_Line(m, {{3, 0}, {5, 2}, {3, 4}});
    const int32_t below = Add_Line(m, {{0, 6}, {10, 6}});
    int32_t line = -1, seg = -1;
    ASSERT_TRUE(Find_Line_above_Point(m, 5, 8, line, seg, 0));
    EXPECT_EQ(line, below);
    // Crossing through an inner vertex does count.
    const int32_t through = Add_Line(m, {{4, 7}, {5, 7}, {6, 7.5f}});
    ASSERT_TRUE(Find_Line_above_Point(m, 5, 8, line, seg, 0));
    EXPECT_EQ(line, through);
    EXPECT_EQ(seg, 1);
}

TEST(RingSearch, UnusableLinesAndFailures) {
    Map_Data m = New_Map();
    const int32_t a = Add_Line(m, {{0, 0}, {10, 0}, {10, 10}});
    const int32_t b = Add_Line(m, {{10, 10}, {0, 10}, {0, 0}});
    clsSpatialIndexSearch ix;
    build_ends(m, ix);
    int32_t count = 0;
    std::vector<int32_t> lines;
    ASSERT_TRUE(Get_Polygon_Lines_around_Point(m, 5, 5, count, lines, 0, ix));
    EXPECT_EQ(count, 2);
    // No line above the point.
    EXPECT_FALSE(Get_Polygon_Lines_around_Point(m, 5, -5, count, lines, 0, ix));
    // A kind the group does not accept.
    m.ObjectKind_Data[0].Use_LineKind[0] = false;
    EXPECT_FALSE(Get_Polygon_Lines_around_Point(m, 5, 5, count, lines, 0, ix));
    m.ObjectKind_Data[0].Use_LineKind[0] = true;
    // Not an edit target: cannot start the ring.
    m.Line_Data[a].Edit_Target = false;
    int32_t line = -1, seg = -1;
    ASSERT_TRUE(Find_Line_above_Point(m, 5, 15, line, seg, 0));
    EXPECT_EQ(line, b);
    EXPECT_FALSE(Find_Line_above_Point(m, 5, 5, line, seg, 0));
    m.Line_Data[a].Edit_Target = true;
    // An open chain: dead end.
    Map_Data open = New_Map();
    Add_Line(open, {{0, 0}, {10, 0}, {10, 10}});
    Add_Line(open, {{10, 10}, {0, 10}, {0, 2}});
    build_ends(open, ix);
    EXPECT_FALSE(Get_Polygon_Lines_around_Point(open, 5, 5, count, lines, 0, ix));
}

TEST(RingSearch, CoincidentLinesGiveUp) {
    // Two lines on top of each other keep the two nearest crossings equal at
    // every shift: the search gives up instead of running forever, also at
    // coordinates beyond 2048.
    for (float origin : {0.0f, 3000.0f, 250000.0f}) {
        Map_Data m = New_Map();
        const Pts l{{origin, origin}, {origin + 100, origin}};
        Add_Line(m, l);
        Add_Line(m, l);
        int32_t line = -1, seg = -1;
        EXPECT_FALSE(Find_Line_above_Point(m, origin + 50, origin + 10, line, seg, 0));
    }
}

TEST(RingSearch, DanglingLineAtAJunction) {
    // A square of four separate lines with a fifth line leaving its top-left
    // corner.  Walking the top line westwards, the fifth line is taken when it
    // is the sharpest left turn on the drawn map: pointing inwards it dead-ends
    // inside the ring; pointing outwards the left side is sharper and the ring
    // closes.  A line whose kind the group does not accept is no candidate.
    struct Case {
        Point_Data dangling_end;
        bool accepted;
        bool found;
        int32_t count;
    };
    const Case cases[] = {
        {{3, 3}, true, false, 2},
        {{-3, 3}, true, true, 4},
        {{3, 3}, false, true, 4},
    };
    for (const auto& c : cases) {
        Map_Data m = New_Map();
        Add_Line(m, {{0, 0}, {10, 0}});
        Add_Line(m, {{10, 0}, {10, 10}});
        Add_Line(m, {{10, 10}, {0, 10}});
        Add_Line(m, {{0, 10}, {0, 0}});
        const int32_t d = Add_Line(m, {{0, 0}, c.dangling_end});
        if (!c.accepted) {
            m.ObjectKind_Data[0].Use_LineKind = {true, false};
            m.Line_Data[d].Kind[0].Kind = 1;
        }
        clsSpatialIndexSearch ix;
        build_ends(m, ix);
        int32_t count = 0;
        std::vector<int32_t> lines;
        EXPECT_EQ(Get_Polygon_Lines_around_Point(m, 5, 5, count, lines, 0, ix), c.found) << c.dangling_end.X;
        EXPECT_EQ(count, c.count) << c.dangling_end.X;
        if (c.found) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), d), 0);
        }
    }
}

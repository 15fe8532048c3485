// The contour generator on small hand-made grids: the crossing rule and its
// level offset, corners on the level, saddles, missing nodes, joining, the
// order of the output, the frame sides and their bands, the progress label
// and misuse.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "common/text_file.h"  // ProgressLabel
#include "contour/mesh_contour.h"

namespace {

// A grid in node units (node (x, y) at (x, y)) from rows of values, row y = 0
// first.
clsMeshContour Grid(const std::vector<std::vector<double>>& rows) {
    clsMeshContour g;
    const int32_t yn = int32_t(rows.size()), xn = int32_t(rows[0].size());
    g.SetMeshInfo(xn, yn, xn - 1, yn - 1, 0, 0);
    for (int32_t y = 0; y < yn; ++y)
        for (int32_t x = 0; x < xn; ++x) g.SetMeshValue(x, y, rows[size_t(y)][size_t(x)]);
    return g;
}

std::vector<Contour_Point> Points_Of(const Contour_Lines& c, size_t line) {
    const Contour_Line_Info& li = c.Lines[line];
    return {c.Points.begin() + li.First_Point, c.Points.begin() + li.First_Point + li.Point_Count};
}

void Expect_Point(const Contour_Point& p, double x, double y) {
    EXPECT_NEAR(p.X, x, 1e-12);
    EXPECT_NEAR(p.Y, y, 1e-12);
}

TEST(MeshContour, RampCellGivesOneLineOffsetFromTheLevel) {
    clsMeshContour g = Grid({{0, 10}, {0, 10}});
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({5}, c), 1);
    ASSERT_EQ(c.Lines[0].Point_Count, 2);
    EXPECT_EQ(c.Lines[0].Level, 0);
    Expect_Point(c.Points[0], 0.50001, 0);
    Expect_Point(c.Points[1], 0.50001, 1);
}

TEST(MeshContour, PeakGivesOneClosedRing) {
    clsMeshContour g = Grid({{0, 0, 0}, {0, 10, 0}, {0, 0, 0}});
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({5}, c), 1);
    const auto pts = Points_Of(c, 0);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_TRUE(pts.front() == pts.back());
    // Each crossing lies 0.50001 of the way from the low node.
    for (const Contour_Point& p : pts) {
        const double dx = std::abs(p.X - 1), dy = std::abs(p.Y - 1);
        EXPECT_NEAR(dx + dy, 0.49999, 1e-12);
        EXPECT_TRUE(dx == 0 || dy == 0);
    }
}

TEST(MeshContour, LevelOnAnIntegerNodePassesAboveIt) {
    // Level 5 on the middle column: the node lies below the line, the line
    // crosses the edges towards 10 at 0.00002 of their length.
    clsMeshContour g = Grid({{0, 5, 10}, {0, 5, 10}, {0, 5, 10}});
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({5}, c), 1);
    for (const Contour_Point& p : Points_Of(c, 0)) EXPECT_NEAR(p.X, 1.00002, 1e-12);
}

TEST(MeshContour, SaddleCutsOffTheTwoLowCorners) {
    clsMeshContour g = Grid({{10, 0}, {0, 10}});
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({5}, c), 2);
    // Bottom to right around (1, 0), then top to left around (0, 1).  The
    // first, stuck at both ends, comes back reversed; the second is complete
    // as soon as it is started, since no segment is left.
    auto a = Points_Of(c, 0), b = Points_Of(c, 1);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    Expect_Point(a[0], 1, 0.50001);
    Expect_Point(a[1], 0.49999, 0);
    Expect_Point(b[0], 0.50001, 1);
    Expect_Point(b[1], 0, 0.49999);
}

TEST(MeshContour, CornersExactlyOnTheOffsetLevel) {
    const double L = 5, Lp = L + clsMeshContour::Level_Offset;
    Contour_Lines c;
    // One corner on the level: counted on both its edges, the bottom one
    // dropped; the segment runs from the top crossing to the corner.
    clsMeshContour g = Grid({{0, Lp}, {0, 10}});
    ASSERT_EQ(g.GetContourLines({L}, c), 1);
    ASSERT_EQ(c.Lines[0].Point_Count, 2);
    Expect_Point(c.Points[0], 0.50001, 1);
    Expect_Point(c.Points[1], 1, 0);
    // Both off-diagonal corners on the level: the diagonal between them.
    g = Grid({{0, Lp}, {Lp, 10}});
    ASSERT_EQ(g.GetContourLines({L}, c), 1);
    Expect_Point(c.Points[0], 1, 0);
    Expect_Point(c.Points[1], 0, 1);
}

TEST(MeshContour, CellsWithAMissingCornerAreLeftOut) {
    // Level 5 crosses the first cell, level 15 the second.
    clsMeshContour g = Grid({{0, 10, 20}, {0, 10, 20}});
    Contour_Lines c;
    g.SetLack(0, 0, true);  // first node of the first cell
    ASSERT_EQ(g.GetContourLines({5, 15}, c), 1);
    EXPECT_EQ(c.Lines[0].Level, 1);
    g.SetLack(0, 0, false);
    g.SetLack(1, 1, true);  // a later corner of both cells
    EXPECT_EQ(g.GetContourLines({5, 15}, c), 0);
    EXPECT_TRUE(g.GetLack(1, 1));
    EXPECT_FALSE(g.GetLack(0, 0));
}

TEST(MeshContour, MissingNodeDrawsNoPitToItsStoredValue) {
    // A flat plateau at 100 with one void (stored 0): no line at 50 around it.
    clsMeshContour g;
    g.SetMeshInfo(5, 5, 4, 4, 0, 0);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) g.SetMeshValue(x, y, 100);
    g.SetMeshValue(2, 2, 0);
    g.SetLack(2, 2, true);
    Contour_Lines c;
    EXPECT_EQ(g.GetContourLines({50}, c), 0);
    g.SetLack(2, 2, false);
    EXPECT_EQ(g.GetContourLines({50}, c), 1);  // the same value as data: a ring
}

TEST(MeshContour, LevelsOutsideTheValuesOrOverVoidsGiveNothing) {
    clsMeshContour g = Grid({{0, 10, 20}, {0, 10, 20}, {0, 10, 20}});
    Contour_Lines c;
    EXPECT_EQ(g.GetContourLines({25, -5}, c), 0);
    EXPECT_TRUE(c.Points.empty());
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) g.SetLack(x, y, true);
    EXPECT_EQ(g.GetContourLines({5}, c), 0);
    EXPECT_EQ(g.Cells_Visited()[0], 0);  // the tree holds no value at all
}

TEST(MeshContour, LinesComeGroupedByLevelIndexInTheOrderGiven) {
    clsMeshContour g = Grid({{0, 10, 20}, {0, 10, 20}});
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({15, 5}, c), 2);
    EXPECT_EQ(c.Lines[0].Level, 0);
    EXPECT_NEAR(c.Points[size_t(c.Lines[0].First_Point)].X, 1.50001, 1e-12);
    EXPECT_EQ(c.Lines[1].Level, 1);
    EXPECT_EQ(c.Lines[1].First_Point, 2);
    EXPECT_NEAR(c.Points[size_t(c.Lines[1].First_Point)].X, 0.50001, 1e-12);
}

TEST(MeshContour, LineAcrossManyBlocksComesBackInOnePiece) {
    // A gently bent valley crossing a 90 x 70 grid: its segments are found
    // block by block in Z order, far from either end, yet each side of it
    // comes back as one line from x = 0 to x = 89.  A hill off the valley
    // gives a ring at the higher level.
    clsMeshContour g;
    const int32_t xn = 90, yn = 70;
    g.SetMeshInfo(xn, yn, xn - 1, yn - 1, 0, 0);
    for (int32_t y = 0; y < yn; ++y)
        for (int32_t x = 0; x < xn; ++x) {
            const double valley = std::abs(y - 35 - 8 * std::sin(x / 15.0));
            const double hill = 100 * std::exp(-((x - 70) * (x - 70) + (y - 58) * (y - 58)) / 20.0);
            g.SetMeshValue(x, y, valley + hill);
        }
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({3, 60}, c), 3);
    for (size_t k = 0; k < 2; ++k) {
        const auto pts = Points_Of(c, k);
        EXPECT_EQ(c.Lines[k].Level, 0);
        EXPECT_EQ(std::min(pts.front().X, pts.back().X), 0);
        EXPECT_EQ(std::max(pts.front().X, pts.back().X), xn - 1);
        EXPECT_GT(pts.size(), size_t(xn - 1));
    }
    const auto ring = Points_Of(c, 2);
    EXPECT_EQ(c.Lines[2].Level, 1);
    EXPECT_TRUE(ring.front() == ring.back());
    for (size_t k = 1; k < ring.size(); ++k) EXPECT_FALSE(ring[k] == ring[k - 1]);
}

TEST(MeshContour, PointsInTheCallersUnits) {
    // Rows running southward from 36 N, 139 E, one degree each way.
    clsMeshContour g;
    g.SetMeshInfo(3, 3, 1.0, -1.0, 139, 36);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) g.SetMeshValue(x, y, x * 10);
    Contour_Lines c;
    ASSERT_EQ(g.GetContourLines({5}, c), 1);
    for (const Contour_Point& p : Points_Of(c, 0)) EXPECT_NEAR(p.X, 139 + 0.50001 / 2, 1e-12);
    const auto pts = Points_Of(c, 0);
    EXPECT_EQ(std::min(pts.front().Y, pts.back().Y), 35);
    EXPECT_EQ(std::max(pts.front().Y, pts.back().Y), 36);
}

TEST(MeshContour, BlockTreeExaminesOnlyBlocksHoldingTheLevel) {
    // A single peak on a 400 x 300 grid: levels near the top touch a few
    // leaves; every crossed cell still gives its segment.
    clsMeshContour g;
    const int32_t xn = 400, yn = 300;
    g.SetMeshInfo(xn, yn, xn - 1, yn - 1, 0, 0);
    for (int32_t y = 0; y < yn; ++y)
        for (int32_t x = 0; x < xn; ++x)
            g.SetMeshValue(x, y, 100 * std::exp(-((x - 123.3) * (x - 123.3) + (y - 201.7) * (y - 201.7)) / 800.0));
    const std::vector<double> levels{95, 50, 1e-3};
    Contour_Lines c;
    g.GetContourLines(levels, c);
    const int64_t whole = int64_t(xn - 1) * (yn - 1);
    const auto& visited = g.Cells_Visited();
    EXPECT_LT(visited[0] * 50, whole);
    EXPECT_LT(visited[1] * 5, whole);
    // The whole-grid count of crossed cells (no saddles, no corner on a
    // level here) equals the segments traced.
    for (size_t i = 0; i < levels.size(); ++i) {
        const double Lp = levels[i] + clsMeshContour::Level_Offset;
        int64_t crossed = 0;
        for (int32_t y = 0; y + 1 < yn; ++y)
            for (int32_t x = 0; x + 1 < xn; ++x) {
                const bool a = g.GetMeshValue(x, y) > Lp, b = g.GetMeshValue(x + 1, y) > Lp;
                const bool d = g.GetMeshValue(x, y + 1) > Lp, e = g.GetMeshValue(x + 1, y + 1) > Lp;
                crossed += !(a == b && b == d && d == e);
            }
        int64_t segments = 0;
        for (const Contour_Line_Info& li : c.Lines)
            if (li.Level == int32_t(i)) segments += li.Point_Count - 1;
        EXPECT_EQ(segments, crossed) << "level " << levels[i];
        EXPECT_LE(visited[i], whole);
    }
}

// ---- frame sides --------------------------------------------------------------------

struct Frame_Case {
    const char* name;
    std::vector<double> side;  // node values along side 1 (row y = 0)
    std::vector<double> levels;
    std::vector<double> positions;  // expected points (node units along the side)
    std::vector<int32_t> bands;
};

class FrameLines : public ::testing::TestWithParam<Frame_Case> {};

TEST_P(FrameLines, Side) {
    const Frame_Case& fc = GetParam();
    clsMeshContour g;
    const int32_t n = int32_t(fc.side.size());
    g.SetMeshInfo(n, 2, n - 1, 1, 0, 0);
    for (int32_t x = 0; x < n; ++x) {
        g.SetMeshValue(x, 0, fc.side[size_t(x)]);
        g.SetMeshValue(x, 1, 1000);
    }
    std::vector<int32_t> bands;
    std::vector<Contour_Point> pts;
    ASSERT_EQ(g.GetFrameLines(1, fc.levels, bands, pts), int32_t(fc.positions.size()));
    EXPECT_EQ(bands, fc.bands);
    for (size_t k = 0; k < pts.size(); ++k) {
        EXPECT_NEAR(pts[k].X, fc.positions[k], 1e-12) << k;
        EXPECT_EQ(pts[k].Y, 0);
    }
}

const double Lo = clsMeshContour::Level_Offset;

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLines,
    ::testing::Values(Frame_Case{"NoCrossing", {1, 2, 3}, {5}, {0, 2}, {-1, -1}},
                      Frame_Case{"AboveAll", {9, 8}, {5}, {0, 1}, {0, 0}},
                      Frame_Case{"RisingThenFalling", {0, 10, 0}, {5}, {0, 0.50001, 1.49999, 2}, {-1, 0, -1, -1}},
                      Frame_Case{"TwoLevelsOnOneEdge", {0, 10}, {2, 6}, {0, 0.20001, 0.60001, 1}, {-1, 0, 1, 1}},
                      Frame_Case{"EqualLevels", {0, 10}, {5, 5}, {0, 0.50001, 1}, {-1, 1, 1}},
                      Frame_Case{"FallingAcrossTwoLevels", {10, 0}, {2, 6}, {0, 0.39999, 0.79999, 1}, {1, 0, -1, -1}},
                      // A node touching the level from below: its two crossings cancel.
                      Frame_Case{"TouchingNode", {0, 5 + Lo, 0}, {5}, {0, 2}, {-1, -1}},
                      // A node the side passes through on the level keeps its point.
                      Frame_Case{"RisingThroughNode", {0, 5 + Lo, 10}, {5}, {0, 1, 2}, {-1, 0, 0}},
                      // The first node on the level keeps the start of the side, with the
                      // band of what follows.
                      Frame_Case{"FirstNodeOnLevelFalling", {5 + Lo, 0, 0}, {5}, {0, 2}, {-1, -1}},
                      Frame_Case{"FirstNodeOnLevelRising", {5 + Lo, 10, 0}, {5}, {0, 1.49999, 2}, {0, -1, -1}},
                      // The last node on the level: the end keeps the last node's band.
                      Frame_Case{"LastNodeOnLevel", {0, 5 + Lo}, {5}, {0, 1}, {-1, 0}},
                      Frame_Case{"NoLevels", {0, 10}, {}, {0, 1}, {-1, -1}}),
    [](const ::testing::TestParamInfo<Frame_Case>& i) { return std::string(i.param.name); });

TEST(MeshContour, FrameRefusesDescendingLevels) {
    clsMeshContour g = Grid({{0, 10}, {0, 10}});
    std::vector<int32_t> bands{7};
    std::vector<Contour_Point> pts{{1, 1}};
    EXPECT_EQ(g.GetFrameLines(1, {10, 5}, bands, pts), -1);
    EXPECT_EQ(bands.size(), 1u);  // nothing returned
    EXPECT_EQ(g.GetFrameLines(1, {5, 5}, bands, pts), 3);
}

TEST(MeshContour, FrameSidesMeetTheLinesAtTheirEnds) {
    // Sides 0 .. 3 of a south-running degree grid: every inner frame point
    // is exactly the end of a traced line.
    clsMeshContour g;
    g.SetMeshInfo(6, 5, 0.5, -0.4, 139, 36);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) g.SetMeshValue(x, y, (x - 2.3) * (x - 2.3) + 3 * (y - 1.6) * (y - 1.6));
    const std::vector<double> levels{1, 4, 9};
    Contour_Lines c;
    g.GetContourLines(levels, c);
    std::vector<Contour_Point> ends;
    for (const Contour_Line_Info& li : c.Lines) {
        ends.push_back(c.Points[size_t(li.First_Point)]);
        ends.push_back(c.Points[size_t(li.First_Point + li.Point_Count - 1)]);
    }
    size_t inner = 0;
    for (int32_t side = 0; side < 4; ++side) {
        std::vector<int32_t> bands;
        std::vector<Contour_Point> pts;
        ASSERT_GE(g.GetFrameLines(side, levels, bands, pts), 2);
        // The side's corners: side 0 from (139, 36) southward, side 2 along
        // x = 139.5, sides 1 and 3 along y = 36 and y = 35.6.
        EXPECT_EQ(pts.front().X, 139 + (side == 2 ? 0.5 : 0));
        EXPECT_EQ(pts.front().Y, side == 3 ? 36 - 0.4 : 36);
        for (size_t k = 1; k + 1 < pts.size(); ++k, ++inner) {
            EXPECT_NE(std::find(ends.begin(), ends.end(), pts[k]), ends.end()) << "side " << side << " point " << k;
            EXPECT_NE(bands[k], bands[k - 1]);
        }
    }
    EXPECT_GT(inner, 4u);
}

// ---- progress and misuse ----------------------------------------------------------

struct Recorder : ProgressLabel {
    std::vector<std::string> calls;
    void Start(const std::string& caption, int64_t maximum) override {
        calls.push_back(caption + "/" + std::to_string(maximum));
    }
    void Set_Value(int64_t value) override { calls.push_back(std::to_string(value)); }
    void Set_Visible(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
};

TEST(MeshContour, ProgressRunsOverTheLevelsTwice) {
    clsMeshContour g = Grid({{0, 10}, {0, 10}});
    Recorder r;
    Contour_Lines c;
    g.GetContourLines({2, 5}, c, &r);
    const std::vector<std::string> expected{"show", "等値線計算中1/3", "1", "2", "hide",
                                            "show", "等値線計算中2/3", "1", "2", "hide"};
    EXPECT_EQ(r.calls, expected);
}

TEST(MeshContour, MisuseIsRefused) {
    clsMeshContour g;
    Contour_Lines c;
    std::vector<int32_t> bands;
    std::vector<Contour_Point> pts;
    EXPECT_EQ(g.GetContourLines({5}, c), 0);  // no grid yet
    EXPECT_EQ(g.GetFrameLines(0, {5}, bands, pts), 0);
    EXPECT_THROW(g.SetMeshInfo(1, 5, 1, 1, 0, 0), std::invalid_argument);
    EXPECT_THROW(g.SetMeshInfo(100000, 100000, 1, 1, 0, 0), std::invalid_argument);
    g.SetMeshInfo(2, 3, 1, 1, 0, 0);
    EXPECT_EQ(g.GetMeshValue(1, 2), 0);  // unset nodes read 0
    EXPECT_THROW(g.SetMeshValue(2, 0, 1), std::out_of_range);
    EXPECT_THROW(g.GetMeshValue(0, -1), std::out_of_range);
    EXPECT_THROW(g.SetLack(0, 3, true), std::out_of_range);
    EXPECT_THROW(g.GetFrameLines(4, {5}, bands, pts), std::out_of_range);
    EXPECT_EQ(g.GetContourLines({}, c), 0);
    // A new grid discards the old one.
    g.SetMeshValue(1, 1, 7);
    g.SetLack(1, 1, true);
    g.SetMeshInfo(2, 3, 1, 1, 0, 0);
    EXPECT_EQ(g.GetMeshValue(1, 1), 0);
    EXPECT_FALSE(g.GetLack(1, 1));
}

}  // namespace

// Thinning of vertex sequences: neighbours closer than the tolerance merge
// into their midpoint, the ends stay, small rings stay whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry_tool.h"
#include "mapdata/line_thinning.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"

namespace {

Map_Info Plane(float scale = 0) {
    Map_Info m;
    m.Coordinate.System = System_Plane;
    m.Scale_Value = scale;
    return m;
}

std::vector<Point_Data> Thin(const std::vector<Point_Data>& p, double tol, const Map_Info& m) {
    std::vector<Point_Data> out;
    const int32_t n = Thin_Points(p.data(), static_cast<int32_t>(p.size()), out, tol, m);
    out.resize(static_cast<size_t>(n));
    return out;
}

void Expect_Points(const std::vector<Point_Data>& got, const std::vector<Point_Data>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].X, want[i].X) << i;
        EXPECT_FLOAT_EQ(got[i].Y, want[i].Y) << i;
    }
}

}  // namespace

TEST(ThinPoints, ShortAndFarApartSequencesStay) {
    const std::vector<Point_Data> three = {{0, 0}, {0.1f, 0}, {0.2f, 0}};
    Expect_Points(Thin(three, 10, Plane()), three);
    const std::vector<Point_Data> far = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    Expect_Points(Thin(far, 5, Plane()), far);
}

TEST(ThinPoints, OneClosePairBecomesItsMidpoint) {
    Expect_Points(Thin({{0, 0}, {10, 0}, {11, 0}, {20, 0}}, 2, Plane()), {{0, 0}, {10.5f, 0}, {20, 0}});
}

TEST(ThinPoints, ExactlyAtTheToleranceIsKept) {
    const std::vector<Point_Data> p = {{0, 0}, {10, 0}, {12, 0}, {20, 0}};
    Expect_Points(Thin(p, 2, Plane()), p);
}

TEST(ThinPoints, DistancesAreDividedByTheScale) {
    // 1 map unit at 1000 units per km is 0.001: closer than 0.01.
    Expect_Points(Thin({{0, 0}, {100, 0}, {101, 0}, {200, 0}}, 0.01, Plane(1000)), {{0, 0}, {100.5f, 0}, {200, 0}});
}

TEST(ThinPoints, SmallRingsStayAndLargeOnesStayClosed) {
    std::vector<Point_Data> ring;
    for (int i = 0; i < 8; ++i) ring.push_back({static_cast<float>(i), static_cast<float>(i % 2)});
    ring.push_back(ring.front());
    // 9 points: thinned pass by pass until 8 or fewer, closed throughout.
    const std::vector<Point_Data> out = Thin(ring, 100, Plane());
    EXPECT_LE(out.size(), 8u);
    EXPECT_FLOAT_EQ(out.front().X, out.back().X);
    EXPECT_FLOAT_EQ(out.front().Y, out.back().Y);
    ring.erase(ring.begin() + 7);
    ring.back() = ring.front();
    Expect_Points(Thin(ring, 100, Plane()), ring);  // 8 points closed: unchanged
}

TEST(ThinPoints, LatitudeLongitudeUsesKilometres) {
    Map_Info m;
    m.Coordinate.System = System_LatLong;
    m.Coordinate.Projection = Map_Projection::None;
    // 0.0005 degrees of latitude is about 56 m.
    const std::vector<Point_Data> p = {{139, 35}, {139, 35.01f}, {139, 35.0105f}, {139, 35.02f}};
    EXPECT_EQ(Thin(p, 0.1, m).size(), 3u);
    EXPECT_EQ(Thin(p, 0.01, m).size(), 4u);
}

TEST(ThinPoints, WithoutScaleTheToleranceIsInMapUnits) {
    // A plane map without a scale (and a map without a coordinate system)
    // measures in map units: no division by a zero scale.
    Map_Info none = Plane(0);
    none.Coordinate.System = System_None;
    for (const Map_Info& m : {Plane(0), none}) {
        Expect_Points(Thin({{0, 0}, {100, 0}, {101, 0}, {200, 0}}, 2, m), {{0, 0}, {100.5f, 0}, {200, 0}});
        Expect_Points(Thin({{0, 0}, {100, 0}, {101, 0}, {200, 0}}, 1, m), {{0, 0}, {100, 0}, {101, 0}, {200, 0}});
    }
    // A tolerance that is not a number merges nothing; an endless one stops
    // at three vertices.
    const std::vector<Point_Data> p = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    Expect_Points(Thin(p, std::nan(""), Plane()), p);
    EXPECT_EQ(Thin(p, INFINITY, Plane()).size(), 3u);
    EXPECT_EQ(Thin({}, 1, Plane()).size(), 0u);
}

TEST(ThinLine, StoresTheThinnedVertices) {
    Map_Data m;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate.System = System_Plane;
    m.Current_Map_Info.Scale_Value = 1;
    auto add = [&](std::vector<Point_Data> pts) {
        Redim_Line_Data(m, m.Current_Map_Info.Line_Num);
        Map_Line& l = m.Line_Data[size_t(m.Current_Map_Info.Line_Num)];
        Init_Line(l);
        l.Points = pts;
        l.Point_Num = int32_t(pts.size());
        l.Rect = Get_Points_Rect(pts, 0, l.Point_Num);
        l.End_Connect = 1;
        return m.Current_Map_Info.Line_Num++;
    };
    const int32_t four = add({{0, 0}, {10, 0}, {11, 0}, {20, 0}});
    const int32_t three = add({{0, 0}, {0.1f, 0}, {0.2f, 0}});
    const Rect_Data rect = m.Line_Data[size_t(four)].Rect;
    Thin_Line(m, four, 2);
    Thin_Line(m, three, 100);
    Thin_Line(m, 7, 1);   // no such line
    Thin_Line(m, -1, 1);
    EXPECT_EQ(m.Line_Data[size_t(four)].Point_Num, 3);
    EXPECT_EQ(m.Line_Data[size_t(four)].Points.size(), 3u);
    EXPECT_FLOAT_EQ(m.Line_Data[size_t(four)].Points[1].X, 10.5f);
    EXPECT_TRUE(Same_Rect(m.Line_Data[size_t(four)].Rect, rect));
    EXPECT_EQ(m.Line_Data[size_t(four)].End_Connect, 1);
    EXPECT_EQ(m.Line_Data[size_t(three)].Point_Num, 3);
}

// Random walks with integer steps: every vertex of the line lies within the
// tolerance of the thinned line (GEOS distances), the ends stay, and a
// closed line stays closed.
TEST(ThinPoints, RemovedVerticesStayNearTheKeptLine) {
    std::mt19937 rng(2132);
    std::uniform_int_distribution<int> step(-2, 2), len(4, 120);
    std::vector<std::string> in;
    std::vector<double> tolerances;
    for (int round = 0; round < 150; ++round) {
        std::vector<Point_Data> p{{0, 0}};
        const int n = len(rng);
        for (int k = 1; k < n; ++k) p.push_back({p.back().X + float(step(rng)), p.back().Y + float(step(rng))});
        if (round % 3 == 0) p.push_back(p.front());
        const double tol = 1 + round % 4;
        const std::vector<Point_Data> out = Thin(p, tol, Plane());
        ASSERT_GE(out.size(), 1u);
        EXPECT_TRUE(Same_Point(out.front(), p.front()));
        EXPECT_TRUE(Same_Point(out.back(), p.back()));
        if (out.size() < 2) continue;
        in.push_back(geometry_test::Wkt_LineString(p) + "\t" + geometry_test::Wkt_LineString(out));
        tolerances.push_back(tol);
    }
    const auto gaps = geometry_test::Run_Shapely("vertex_gap", in);
    ASSERT_EQ(gaps.size(), in.size());
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_LE(std::stod(gaps[i]), tolerances[i]) << in[i];
}

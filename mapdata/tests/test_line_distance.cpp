/*
 * Checks the distance from a point to a set of lines, the median segment length of a set of lines
 * and the removal of repeated vertices. Each test builds its own small map and compares the
 * results with values worked out by hand. The latitude and longitude test instead takes its
 * expected value from Get_Sphere_Distance, so it relies on that function and on the projection as
 * well.
 */
#include "mapdata/line_distance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry_tool.h"
#include "mapdata/distance.h"
#include "mapdata/projection.h"

using namespace geometry_test;

TEST(LineDistance, PointToLinesAndScale) {
    struct Row {
        Coord_System system;
        float scale;
        float expected;
    } rows[] = {{System_None, 2, 1.5f}, {System_Plane, 1000, 0.003f}, {System_None, 0, 3}};  // scale 0: map units
    for (const Row& r : rows) {
        Map_Data m = New_Map();
        m.Current_Map_Info.Coordinate.System = r.system;
        m.Current_Map_Info.Scale_Value = r.scale;
        const int32_t a = Add_Line(m, {{0, 0}, {10, 0}});
        const int32_t b = Add_Line(m, {{0, 7}, {4, 7}, {10, 8}});
        const int32_t o = Add_Object(m, {a, b});
        // The point (5, 3) is 3 from the first line and more than 4 from the second, so the
        // nearest distance is 3 map units: 3 / 2 = 1.5 and 3 / 1000 = 0.003.
        EXPECT_FLOAT_EQ(Get_Point_Object_Distance(m, o, -1, 5, 3), r.expected);
        EXPECT_TRUE(std::isfinite(Get_Point_Object_Distance(m, o, -1, 5, 3)));
    }
    Map_Data m = New_Map();
    EXPECT_EQ(Get_Point_Lines_Distance(m, 1, 1, 0, {}), 0);  // no segment at all
}

TEST(LineDistance, LatLongUsesGreatCircles) {
    Map_Data m = New_Map();
    Map_Info& info = m.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = Datum_JGD2000;
    info.Coordinate.Projection = Map_Projection::Equirectangular;
    info.Coordinate.Center = {135, 0};
    auto at = [&](float lon, float lat) {
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, info);
        return p;
    };
    const int32_t l = Add_Line(m, {at(135, 36), at(136, 36)});
    const Point_Data q = at(135.5f, 35);
    const float d = Get_Point_Lines_Distance(m, q.X, q.Y, 1, {{l, 0}});
    // The nearest point is straight north on the equirectangular map.
    EXPECT_NEAR(d, Get_Sphere_Distance(35, 135.5, 36, 135.5), 0.05);
}

TEST(LineDistance, PointInterval) {
    Map_Data m = New_Map();
    std::vector<int32_t> lines;
    // 999 lines of one segment each, lengths 1..999: the median is 500.
    for (int i = 1; i <= 999; ++i) lines.push_back(Add_Line(m, {{0, 0}, {float(i), 0}}));
    EXPECT_FLOAT_EQ(Get_PointInterval(m, 999, lines), 500);
    // Segments of lengths 1, 100, 1, 100: from 1000 lines on only every
    // second segment (the short ones) is sampled.
    Map_Data w = New_Map();
    std::vector<int32_t> many;
    for (int i = 0; i < 1000; ++i) many.push_back(Add_Line(w, {{0, 0}, {1, 0}, {101, 0}, {102, 0}, {202, 0}}));
    EXPECT_FLOAT_EQ(Get_PointInterval(w, 1000, many), 1);
    // With 999 lines all 3996 segments count, half of them 1 and half 100; the expected median is
    // the upper of the two middle values.
    EXPECT_FLOAT_EQ(Get_PointInterval(w, 999, many), 100);
    EXPECT_EQ(Get_PointInterval(w, 0, many), 0);
}

TEST(LineDistance, RemoveRepeatedVertices) {
    Map_Data m = New_Map();
    const int32_t l = Add_Line(m, {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 0}});
    // The result is the number of vertices dropped, here 5 - 3 = 2, so a second call must return
    // 0.
    EXPECT_EQ(Remove_SamePoint_Line(m, l), 2);
    EXPECT_EQ(m.Line_Data[l].Point_Num, 3);
    ASSERT_EQ(m.Line_Data[l].Points.size(), 3u);
    EXPECT_TRUE(Same_Point(m.Line_Data[l].Points[2], Point_Data{2, 0}));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 1);
    EXPECT_EQ(Remove_SamePoint_Line(m, l), 0);
    EXPECT_EQ(m.Line_Data[l].Point_Num, 3);
}

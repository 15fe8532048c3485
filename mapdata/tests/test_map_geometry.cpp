#include "mapdata/map_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry_tool.h"
#include "mapdata/projection.h"

using namespace geometry_test;

TEST(MapGeometry, CrossingsOfAHorizontalLine) {
    Map_Data m = New_Map();
    // A diamond: its left and right vertices lie on the line y = 10.
    const int32_t d = Add_Line(m, {{0, 10}, {2, 8}, {4, 10}, {2, 12}, {0, 10}});
    const int32_t flat = Add_Line(m, {{-5, 10}, {9, 10}});  // horizontal: never counts
    const int32_t far = Add_Line(m, {{0, 50}, {5, 60}});    // filtered by its rectangle
    std::vector<float> xs;
    EXPECT_EQ(Get_Cross_X(m, 0, 10, 3, {d, flat, far}, xs), 2);
    EXPECT_EQ(xs, (std::vector<float>{0, 4}));
    EXPECT_EQ(Get_Cross_X(m, 0, 9, 1, {d}, xs), 2);
    EXPECT_FLOAT_EQ(xs[0], 1);
    EXPECT_FLOAT_EQ(xs[1], 3);
    EXPECT_TRUE(Check_Point_in_Lines(m, 2, 10, 1, {d}));
    EXPECT_TRUE(Check_Point_in_Lines(m, 4, 10, 1, {d}));  // boundary
    EXPECT_FALSE(Check_Point_in_Lines(m, 4.5f, 10, 1, {d}));
    // Only the first n entries count.
    EXPECT_EQ(Get_Cross_X(m, 0, 10, 0, {d}, xs), 0);
}

TEST(MapGeometry, ObjectRectangleAndClosedLines) {
    Map_Data m = New_Map();
    const int32_t l = Add_Line(m, {{0, 0}, {4, 0}, {4, 4}, {0, 0}});
    const int32_t open = Add_Line(m, {{0, 0}, {4, 0}});
    const int32_t o = Add_Object(m, {l});
    EXPECT_TRUE(Check_Line_Loop(m, l));
    EXPECT_FALSE(Check_Line_Loop(m, open));
    EXPECT_TRUE(Check_Point_in_Object_Rect(m, o, 4, 4, -1));
    EXPECT_FALSE(Check_Point_in_Object_Rect(m, o, 4.5f, 4, -1));
    m.Object_Data[o].Shape = Shape_Point;
    EXPECT_FALSE(Check_Point_in_Object_Rect(m, o, 1, 1, -1));
    m.Edit_Object.Shape = Shape_Polygon;  // the working object: no rectangle test
    EXPECT_TRUE(Check_Point_in_Object_Rect(m, -1, 1000, 1000, -1));
}

TEST(MapGeometry, LinePointsInEachForm) {
    Map_Data m = New_Map();
    Map_Info& info = m.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = Datum_JGD2000;  // JGD2000: the world form equals the map's own
    info.Coordinate.Projection = Map_Projection::Mercator;
    info.Coordinate.Center = {135, 0};
    std::vector<Point_Data> ll{{135.5f, 35.25f}, {136, 35.5f}, {136.5f, 36}};
    std::vector<Point_Data> pts;
    for (auto& p : ll) {
        Point_Data q;
        IdoKedo_to_Zahyo(q.X, q.Y, p.X, p.Y, info);
        pts.push_back(q);
    }
    const int32_t l = Add_Line(m, pts);
    std::vector<Point_Data> out;
    ASSERT_EQ(Get_Line_Points(m, l, 0, -1, out), 3);
    EXPECT_TRUE(Same_Point(out[0], pts[2]));
    for (int32_t mode : {2, 3}) {
        ASSERT_EQ(Get_Line_Points(m, l, mode, 1, out), 3);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i].X, ll[i].X, 1e-4) << mode;
            EXPECT_NEAR(out[i].Y, ll[i].Y, 1e-4) << mode;
        }
    }
    // A Tokyo-datum map: the world form is shifted by the datum change.
    info.Coordinate.Datum = Datum_Tokyo;
    std::vector<Point_Data> own, world;
    Get_Line_Points(m, l, 3, 1, own);
    Get_Line_Points(m, l, 2, 1, world);
    EXPECT_GT(std::fabs(world[0].X - own[0].X), 1e-3);

    // Screen form through the caller's transform, stored form without one.
    Get_Line_Points(m, l, 1, 1, out);
    EXPECT_TRUE(Same_Point(out[0], pts[0]));
    Get_Line_Points(m, l, 1, 1, out, [](const Point_Data& p) { return Point_Data{p.X * 2, p.Y + 1}; });
    EXPECT_FLOAT_EQ(out[1].X, pts[1].X * 2);
}

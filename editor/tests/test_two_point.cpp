// The two-point tools: the scale, the latitude/longitude of a map from two
// placed points (checked by converting the points back through the map's
// projection), the clipboard point list and the placement transform.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/two_point.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

TEST(TwoPoint, ScaleIsTheMapLengthOverTheRealDistance) {
    struct Case {
        double d, real;
        bool ok;
        float scale;
    };
    for (const Case& c : {Case{100, 4, true, 25}, Case{3, 1.5, true, 2}, Case{0, 5, false, 0}, Case{10, 0, false, 0},
                          Case{10, -2, false, 0}, Case{10, NAN, false, 0}}) {
        float s = -7;
        EXPECT_EQ(Scale_From_Two_Points(c.d, c.real, s), c.ok) << c.d << " " << c.real;
        if (c.ok) {
            EXPECT_FLOAT_EQ(s, c.scale);
        } else {
            EXPECT_EQ(s, -7);
        }
    }
}

TEST(TwoPoint, LatitudeLongitudeRectangleMapsThePointsBack) {
    // A map of 1000 x 800 units; A and B placed inside, given their degrees.
    Map_Data m = Empty_Map();
    Add_LineKind(m, "l", Test_Pattern(0), -1);
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_Test_Line(m, {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}, {0, 0}});
    Add_Test_Object(m, 0, "o", {0});
    Set_Line_Rect(m, 0);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    TwoPoint_RefPoint A{0, "A", 200, 100}, B{1, "B", 700, 600};
    const double lonA = 135.0, latA = 36.0, lonB = 140.0, latB = 33.0;
    Rect_Data deg;
    ASSERT_TRUE(IdoKedo_Rect_From_Two_Points(A, B, lonA, latA, lonB, latB, m.Current_Map_Info.Extent, deg));
    EXPECT_FLOAT_EQ(deg.X1, 133.0f);  // 200 units west of A at 0.01 degree a unit
    EXPECT_FLOAT_EQ(deg.Y1, 36.6f);   // 100 units north at 0.006
    const Rect_Data extent = m.Current_Map_Info.Extent;
    // The map's own conversion makes the map a latitude/longitude map; point
    // objects standing at A and B convert back to the degrees entered.
    const int32_t pg = Add_ObjectKind(m, "p", Shape_Point, -1);
    Add_PointObject(m, pg, "A", "", A.X, A.Y);
    Add_PointObject(m, pg, "B", "", B.X, B.Y);
    ASSERT_TRUE(Set_IdoKedo_by_Rect(m, deg, extent));
    for (const auto& [object, lon, lat] : {std::tuple{1, lonA, latA}, std::tuple{2, lonB, latB}}) {
        const CenterPoint_Time& c = m.Object_Data[object].Center[0];
        double lo = 0, la = 0;
        Zahyo_to_IdoKedo(lo, la, double(c.X), double(c.Y), m.Current_Map_Info);
        EXPECT_NEAR(lo, lon, 1e-4);
        EXPECT_NEAR(la, lat, 1e-4);
    }
    // Points sharing an X or a Y value give no rectangle.
    TwoPoint_RefPoint C{1, "B", 200, 600};
    EXPECT_FALSE(IdoKedo_Rect_From_Two_Points(A, C, lonA, latA, lonB, latB, extent, deg));
}

TEST(TwoPoint, ClipboardRowsAndTheirWarnings) {
    std::string w;
    auto items = Read_PointObject_List("P1\t100\t200\r\nP2\t300\t400\r\n", w);
    EXPECT_EQ(w, "");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Name, "P2");
    EXPECT_FLOAT_EQ(items[1].Y, 400);
    // Linux clipboards end lines with LF alone; rows with no name are skipped.
    items = Read_PointObject_List("P1\t1\t2\n\t5\t6\nP3\t7\t8\n", w);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Name, "P3");
    EXPECT_TRUE(Read_PointObject_List("", w).empty());
    EXPECT_EQ(w, "クリップボードにデータがありません。");
    EXPECT_TRUE(Read_PointObject_List("P1\t1\t2\r\n", w).empty());
    EXPECT_EQ(w, "２地点以上のデータを使用してください。");
}

TEST(TwoPoint, CaptureTransformMapsItemsOntoThePlacedPoints) {
    const std::vector<PointObject_Item> items = {{"P1", 100, 200}, {"P2", 300, 400}, {"P3", 200, 250}};
    TwoPoint_RefPoints placed;
    placed[0] = {0, "P1", 10, 50};
    placed[1] = {1, "P2", 30, 10};
    Capture_Transform t;
    ASSERT_TRUE(Make_Capture_Transform(items, placed, t));
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(t.Scale_X * items[i].X + t.Offset_X, placed[i].X);
        EXPECT_DOUBLE_EQ(t.Scale_Y * items[i].Y + t.Offset_Y, placed[i].Y);
    }
    // Two items on one vertical would divide by zero: refused.
    placed[1].Index = 2;
    const std::vector<PointObject_Item> same_x = {{"P1", 100, 200}, {"P2", 300, 400}, {"P3", 100, 250}};
    EXPECT_FALSE(Make_Capture_Transform(same_x, placed, t));
}

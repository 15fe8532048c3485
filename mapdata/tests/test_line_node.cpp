// Split-and-node: a free end moves onto the nearest line within the
// distance, which is split there; closed lines, far lines and sharp turns
// are left alone.
#include <gtest/gtest.h>

#include "mapdata/line_node.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

struct Node_Case {
    const char* what;
    std::vector<Point_Data> moving;
    float distance;
    int32_t moved;
    int32_t lines_after;
};

}  // namespace

TEST(LineNode, FreeEndsBecomeNodes) {
    const Node_Case cases[] = {
        {"end 1.5 above the middle", {{10, 20}, {10, 11.5f}}, 2, 1, 3},
        {"end on a vertex", {{5, 20}, {5, 11}}, 2, 1, 3},
        {"too far", {{10, 20}, {10, 13}}, 2, 0, 2},
        {"onto the other line's end: no split", {{-1, 20}, {-1, 10}}, 2, 1, 2},
        {"a closed line stays", {{8, 11}, {12, 11}, {12, 15}, {8, 11}}, 2, 0, 2},
        // The end would turn back on its own line.
        {"a turn of 100 degrees or more stays", {{10, 11.5f}, {10, 11.2f}, {10, 13.2f}, {20, 30}}, 2, 0, 2},
    };
    for (const Node_Case& c : cases) {
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "面", Shape_Polygon, -1);
        Add_Test_Object(m, 0, "A", {Add_Test_Line(m, {{0, 10}, {5, 10}, {20, 10}})});
        const int32_t n = Add_Test_Line(m, c.moving);
        for (int32_t i = 0; i < 2; ++i) Set_Line_Rect(m, i);
        clsSpatialIndexSearch index;
        Make_Line_Node_Index(m, c.distance, index);
        EXPECT_EQ(LineDivide_and_Node(m, n, c.distance, index), c.moved) << c.what;
        EXPECT_EQ(m.Current_Map_Info.Line_Num, c.lines_after) << c.what;
        if (c.moved && c.lines_after == 3) {
            const Map_Line& l = m.Line_Data[size_t(n)];
            const Point_Data end = l.Points[size_t(l.Point_Num - 1)];
            EXPECT_EQ(end.Y, 10) << c.what;
            EXPECT_EQ(Get_Line_Connect_Type(m, n, 0), 1) << c.what;
            // The object keeps its whole outline: both pieces.
            EXPECT_EQ(m.Object_Data[0].Element_Num, 2) << c.what;
            EXPECT_EQ(m.Line_Data[0].Points.back().X, end.X) << c.what;
        }
        EXPECT_MAP_VALID(m);
    }
}

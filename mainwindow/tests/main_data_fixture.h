// Small maps and data sets for the tests of the main window's commands,
// built in memory: a plane map of an irregular area with a hole, an area
// with an open outline, a second area and two points; one area layer and
// one point layer over them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "attrdata/tests/attr_fixture.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

namespace main_data_test {

// The outline of the area with the hole (closed), and the hole.
inline std::vector<Point_Data> Outer_Ring() { return {{0, 0}, {12, 0}, {15, 4}, {12, 9}, {6, 11}, {1, 8}, {0, 0}}; }
inline std::vector<Point_Data> Hole_Ring() { return {{4, 3}, {8, 3}, {8, 6}, {4, 6}, {4, 3}}; }

inline int32_t Add_Line(Map_Data& m, const std::vector<Point_Data>& pts, int32_t kind = 0) {
    Map_Info& info = m.Current_Map_Info;
    const int32_t n = info.Line_Num;
    Redim_Line_Data(m, n);
    Map_Line& l = m.Line_Data[static_cast<size_t>(n)];
    Init_Line(l);
    l.Point_Num = static_cast<int32_t>(pts.size());
    l.Points = pts;
    l.Kind = {{kind, -1, -1}};
    l.Kind_Num = 1;
    info.Line_Num = n + 1;
    Set_Line_Rect(m, n);
    return n;
}

inline int32_t Add_Object(Map_Data& m, int32_t group, const std::string& name1, const std::string& name2, int16_t shape,
                          const std::vector<int32_t>& lines, Point_Data centre) {
    Map_Info& info = m.Current_Map_Info;
    const int32_t n = info.Object_Num;
    Redim_Object_Data(m, n);
    Map_Object& o = m.Object_Data[static_cast<size_t>(n)];
    Init_Object(o);
    o.Kind = group;
    o.Shape = shape;
    o.Names[0].Name1 = name1;
    o.Names[0].Name2 = name2;
    o.Center[0].X = centre.X;
    o.Center[0].Y = centre.Y;
    for (int32_t l : lines) o.Element.push_back(Object_Element{l, 0, {}});
    o.Element_Num = static_cast<int32_t>(o.Element.size());
    info.Object_Num = n + 1;
    return n;
}

struct Test_Map {
    Map_Data map;
    int32_t holed = -1, open = -1, plain = -1, point_a = -1, point_b = -1;
    int32_t area_group = -1, point_group = -1;
};

// System_None (scale 1 "km"), System_LatLong or System_Plane.
inline Test_Map Make_Test_Map(Coord_System system = System_None) {
    Test_Map t;
    Map_Data& m = t.map;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate.System = system;
    m.Current_Map_Info.Coordinate.Datum = system == System_None ? Datum_None : Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Projection =
        system == System_LatLong ? Map_Projection::Equirectangular : Map_Projection::None;
    m.Current_Map_Info.Coordinate.Zone = system == System_Plane ? 9 : 0;
    m.Current_Map_Info.Scale_Value = 1;
    m.Current_Map_Info.Scale_Unit = "km";
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    t.area_group = Add_ObjectKind(m, "区域", Shape_Polygon, -1);
    t.point_group = Add_ObjectKind(m, "地点", Shape_Point, -1);
    for (int g = 0; g < 2; ++g) m.ObjectKind_Data[static_cast<size_t>(g)].Use_LineKind.assign(1, true);
    const int32_t outer = Add_Line(m, Outer_Ring());
    const int32_t hole = Add_Line(m, Hole_Ring());
    // Two lines whose ends do not meet: the outline stays open.
    const int32_t open_a = Add_Line(m, {{20, 0}, {30, 0}, {30, 10}});
    const int32_t open_b = Add_Line(m, {{28, 12}, {20, 10}});
    const int32_t square = Add_Line(m, {{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}});
    t.holed = Add_Object(m, t.area_group, "穴あき", "Holed", Shape_Polygon, {outer, hole}, {2, 2});
    t.open = Add_Object(m, t.area_group, "開いた", "", Shape_Polygon, {open_a, open_b}, {25, 5});
    t.plain = Add_Object(m, t.area_group, "四角", "Square", Shape_Polygon, {square}, {45, 5});
    t.point_a = Add_Object(m, t.point_group, "地点A", "Point A", Shape_Point, {}, {1, 1});
    t.point_b = Add_Object(m, t.point_group, "地点B", "", Shape_Point, {}, {2, 2});
    Set_All_Object_Rect(m);
    m.Current_Map_Info.Extent = {0, 0, 50, 11};
    return t;
}

// A layer over the given objects, rows named by the objects' first names.
inline int32_t Add_Test_Layer(Attribute_Data& ad, const Map_Data& map, const std::string& name, int32_t kind,
                              const std::vector<int32_t>& objects, int32_t date = -1) {
    const int32_t L = attr_test::Add_Object_Layer(ad, map, name, kind, objects, date);
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    std::vector<std::string> values;
    for (size_t r = 0; r < objects.size(); ++r) values.push_back(std::to_string(r + 1));
    EXPECT_TRUE(Add_DataItem(ad, env, L, "値", "", values, true));
    return L;
}

}  // namespace main_data_test

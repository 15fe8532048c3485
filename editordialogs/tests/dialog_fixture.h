// A small latitude/longitude map for the editor dialogs' tests: a polygon
// group 市区町村 (two squares and a triangle left open), a point group 駅,
// an aggregated group 地域 that may hold municipalities only, a mesh line
// kind beside two boundary kinds.
#pragma once

#include <string>
#include <vector>

#include "common/binary_io.h"
#include "editordialogs/clip_table.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

inline Map_Data Dialog_Map() {
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate.System = System_LatLong;
    h.Coordinate.Datum = Datum_JGD2000;
    h.Coordinate.Projection = Map_Projection::Sanson;
    h.Coordinate.Center = {135, 35};
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);   // 0
    Add_ObjectKind(m, "駅", Shape_Point, -1);           // 1
    Add_ObjectKind(m, "地域", Shape_Polygon, -1);       // 2
    Make_Aggregated(m, 2);
    m.ObjectKind_Data[2].Use_ObjGroup = {true, false, false};
    Add_LineKind(m, "境界", Test_Pattern(0), -1);        // 0
    Add_LineKind(m, "県境", Test_Pattern(0), -1);        // 1
    Add_LineKind(m, "メッシュ", Test_Pattern(0), 2);     // 2
    Set_ObjectGroup_LineKind_Link(m, "市区町村\t境界\t県境\tメッシュ\r\n");
    // Two squares sharing the line x = 10 and a triangle that does not close.
    const int32_t a = Add_Test_Line(m, {{0, 0}, {10, 0}});
    const int32_t b = Add_Test_Line(m, {{10, 0}, {10, 10}});
    const int32_t c = Add_Test_Line(m, {{10, 10}, {0, 10}, {0, 0}});
    const int32_t d = Add_Test_Line(m, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, {{1, -1, -1}});
    const int32_t e = Add_Test_Line(m, {{30, 0}, {40, 0}}, {{2, -1, -1}});
    const int32_t f = Add_Test_Line(m, {{40, 0}, {35, 5}}, {{2, -1, -1}});
    Add_Test_Object(m, 0, "甲町", {a, b, c});  // 0
    Add_Test_Object(m, 0, "乙町", {b, d});     // 1
    Add_Test_Object(m, 0, "丙村", {e, f});     // 2 (open)
    Add_Test_Object(m, 1, "中央駅", {}, -1, -1, Shape_Point);  // 3
    m.Object_Data[0].Center[0] = {5, 5, -1, -1};
    m.Object_Data[1].Center[0] = {15, 5, -1, -1};
    m.Object_Data[2].Center[0] = {35, 2, -1, -1};
    m.Object_Data[3].Center[0] = {1, 1, -1, -1};
    for (int i = 0; i < h.Line_Num; ++i) Set_Line_Rect(m, i);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, h.Extent);
    return m;
}

class Scripted_Clipboard : public Clipboard_Access {
public:
    std::string Held;
    std::optional<std::string> Text() override { return Held; }
    void Set_Text(const std::string& text) override { Held = text; }
};

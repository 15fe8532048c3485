// A time-space map of five municipalities in a row for the time dialogs'
// tests.
#pragma once

#include <string>
#include <vector>

#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

// Five squares in a row, 甲町 乙町 丙町 丁町 戊村, each sharing its side with
// the next; a point group 駅 and an aggregated group 地域.
inline Map_Data Five_Towns() {
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.Time_Mode = true;
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);  // 0
    Add_ObjectKind(m, "駅", Shape_Point, -1);          // 1
    Add_ObjectKind(m, "地域", Shape_Polygon, -1);      // 2
    Make_Aggregated(m, 2);
    Add_LineKind(m, "境界", Test_Pattern(0), -1);
    Set_ObjectGroup_LineKind_Link(m, "市区町村\t境界\r\n");
    std::vector<int32_t> side;
    for (int i = 0; i <= 5; ++i) side.push_back(Add_Test_Line(m, {{float(10 * i), 0}, {float(10 * i), 10}}));
    const char* names[] = {"甲町", "乙町", "丙町", "丁町", "戊村"};
    for (int i = 0; i < 5; ++i) {
        const int32_t bottom = Add_Test_Line(m, {{float(10 * i), 0}, {float(10 * i + 10), 0}});
        const int32_t top = Add_Test_Line(m, {{float(10 * i), 10}, {float(10 * i + 10), 10}});
        const int32_t o = Add_Test_Object(m, 0, names[i], {side[size_t(i)], bottom, side[size_t(i) + 1], top});
        m.Object_Data[size_t(o)].Center[0] = {float(10 * i + 5), 5, -1, -1};
    }
    for (int i = 0; i < h.Line_Num; ++i) Set_Line_Rect(m, i);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, h.Extent);
    return m;
}


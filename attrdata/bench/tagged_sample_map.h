// The map the generated tagged texts (common/bench/tagged_sample.h) are
// joined to: `rows` area objects of one group, object i named as row i of
// the text, each with a centre of its own.
#pragma once

#include "common/bench/tagged_sample.h"
#include "mapdata/map_build.h"

namespace zv_bench {

inline Map_Data Tagged_Sample_Map(int rows) {
    Map_Data m;
    Clear_MapData(m);
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
    Redim_Object_Data(m, rows);
    for (int i = 0; i < rows; ++i) {
        Map_Object& o = m.Object_Data[i];
        Init_Object(o);
        o.Kind = 0;
        o.Shape = Shape_Polygon;
        o.Names[0].Name1 = Tagged_Sample_Name(i);
        o.Center[0].X = static_cast<float>(i % 1000);
        o.Center[0].Y = static_cast<float>(i / 1000);
    }
    m.Current_Map_Info.Object_Num = rows;
    return m;
}

}  // namespace zv_bench

#include "exchange/import_common.h"

#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

int32_t Append_Import_Line(Map_Data& map, std::vector<Point_Data>&& points, int32_t line_kind) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Line_Num;
    Redim_Line_Data(map, n);
    Map_Line& l = map.Line_Data[std::size_t(n)];
    Init_Line(l);
    l.Point_Num = int32_t(points.size());
    if (!points.empty()) l.Points = std::move(points);
    l.Kind[0].Kind = line_kind;
    info.Line_Num = n + 1;
    return n;
}

void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape) {
    const int32_t group = Add_ObjectKind(map, name, shape, -1);
    if (shape == Shape_Point) return;
    const int32_t kind = Add_LineKind(map, name, Default_Line_Pattern, -1);
    std::vector<bool>& use = map.ObjectKind_Data[std::size_t(group)].Use_LineKind;
    if (use.size() < std::size_t(kind + 1)) use.resize(std::size_t(kind + 1), false);
    use[std::size_t(kind)] = true;
}

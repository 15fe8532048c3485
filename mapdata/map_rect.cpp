/*
 * Derives bounding rectangles in layers: a line's from its vertices, a normal object's from its
 * representative points and the vertices of its lines, an aggregated object's from its
 * representative points and the stored rectangles of its normal members, and the map's from the
 * stored line rectangles and the representative points. Layers that read stored rectangles need
 * the lower ones computed first.
 */
#include "mapdata/map_rect.h"

#include <algorithm>
#include <vector>

#include "mapdata/time_query.h"

namespace {

bool Is_Aggregated(const Map_Data& map, int32_t group) {
    return group >= 0 && group < map.Current_Map_Info.ObjectKind_Num &&
           map.ObjectKind_Data[group].Type == ObjGroup_Aggregated;
}

}  // namespace

void Set_Object_Rect(Map_Data& map, int32_t object) {
    Map_Object& o = map.Object_at(object);
    // Every object normally has a representative point to start from; one
    // read from a file without any starts at the first thing that widens it,
    // so the origin is not taken in by mistake.
    Rect_Data r{};
    bool started = false;
    auto add_point = [&](float x, float y) {
        if (started) {
            Extend_Rect_by_Point(x, y, r);
        } else {
            r = Rect_Data{x, y, x, y};
            started = true;
        }
    };
    for (int32_t i = 0; i < o.Center_Num; ++i) add_point(o.Center[i].X, o.Center[i].Y);
    if (Is_Aggregated(map, o.Kind)) {
        std::vector<int32_t> members;
        const int32_t n = Get_AggrObj_All_Members(map, object, -1, members);
        for (int32_t i = 0; i < n; ++i) {
            const Map_Object& m = map.Object_Data[members[i]];
            // Nested aggregates are skipped, so aggregates never read one another's rectangles and
            // may be computed in any order.
            if (Is_Aggregated(map, m.Kind)) continue;
            if (started) {
                Extend_Rect_by_Rect(m.Rect, r);
            } else {
                r = m.Rect;
                started = true;
            }
        }
    } else {
        for (int32_t e = 0; e < o.Element_Num; ++e) {
            const int32_t line = o.Element[e].Number;
            if (line < 0 || line >= map.Current_Map_Info.Line_Num) continue;  // names no line
            const Map_Line& l = map.Line_Data[line];
            // Guards against a Point_Num larger than the number of vertices stored.
            const int32_t n = std::min(l.Point_Num, static_cast<int32_t>(l.Points.size()));
            for (int32_t k = 0; k < n; ++k) add_point(l.Points[k].X, l.Points[k].Y);
        }
    }
    // When nothing widened the rectangle, the default one is stored.
    o.Rect = r;
}

void Set_All_Object_Rect(Map_Data& map) {
    const int32_t n = map.Current_Map_Info.Object_Num;
    for (int32_t i = 0; i < n; ++i)
        if (!Is_Aggregated(map, map.Object_Data[i].Kind)) Set_Object_Rect(map, i);
    for (int32_t i = 0; i < n; ++i)
        if (Is_Aggregated(map, map.Object_Data[i].Kind)) Set_Object_Rect(map, i);
}

void Set_Line_Rect(Map_Data& map, int32_t line) {
    // A line with Point_Num 0 but a stored point shrinks to that point; without any point it gets
    // the default rectangle.
    Map_Line& l = map.Line_at(line);
    if (l.Point_Num >= 1)
        l.Rect = Get_Points_Rect(l.Points, 0, l.Point_Num);
    else if (!l.Points.empty())
        l.Rect = Rect_Data{l.Points[0].X, l.Points[0].Y, l.Points[0].X, l.Points[0].Y};
    else
        l.Rect = Rect_Data{};
}

bool Get_Map_Rect(const Map_Data& map, Rect_Data& rect) {
    const Map_Info& info = map.Current_Map_Info;
    Rect_Data r{};
    if (info.Line_Num > 0) {
        const Map_Line& l0 = map.Line_Data[0];
        // Starting from a real vertex keeps the origin out of the extent: lines spanning X 100 to
        // 200 would otherwise give 0 to 200.
        Point_Data p = l0.Points.empty() ? Point_Data{} : l0.Points[0];
        r = Rect_Data{p.X, p.Y, p.X, p.Y};
        for (int32_t i = 0; i < info.Line_Num; ++i) Extend_Rect_by_Rect(map.Line_Data[i].Rect, r);
    } else if (info.Object_Num > 0 && map.Object_Data[0].Center_Num >= 1) {
        // Without lines there is no line rectangle to begin with, so a representative point serves
        // as the start.
        const CenterPoint_Time& c = map.Object_Data[0].Center[0];
        r = Rect_Data{c.X, c.Y, c.X, c.Y};
    } else {
        return false;
    }
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[i];
        for (int32_t k = 0; k < o.Center_Num; ++k) Extend_Rect_by_Point(o.Center[k].X, o.Center[k].Y, r);
    }
    rect = r;
    return true;
}

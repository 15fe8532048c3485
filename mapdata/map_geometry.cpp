/*
 * Answers geometric questions about lines and objects of a loaded map. The area test takes the
 * sorted crossings of a horizontal line and reads them in pairs, and the vertex copy converts each
 * point on its way out. Line and object numbers are resolved by the map, and nothing here changes
 * it.
 */
#include "mapdata/map_geometry.h"

#include <algorithm>

#include "mapdata/map_data.h"
#include "mapdata/projection.h"
#include "mapdata/line_topology.h"

int32_t Get_Cross_X(const Map_Data& map, float X, float Y, int32_t n, const std::vector<int32_t>& lines,
                    std::vector<float>& cross_x) {
    std::vector<float> xs;
    xs.reserve(6);
    n = std::min<int32_t>(n, int32_t(lines.size()));
    for (int32_t k = 0; k < n; ++k) {
        const Map_Line& l = map.Line_at(lines[k]);
        // A line whose Rect misses Y is skipped unread, so Rect must enclose the vertices or
        // crossings are lost.
        if (!(l.Rect.Y1 <= Y && Y <= l.Rect.Y2)) continue;
        const auto& p = l.Points;
        const int32_t pn = Line_Vertex_Count(l);
        for (int32_t i = 0; i + 1 < pn; ++i) {
            if ((p[i].Y <= Y && Y < p[i + 1].Y) || (p[i + 1].Y <= Y && Y < p[i].Y)) {
                // The half-open test rules out equal Y values, so the divisor is never zero. From
                // (0,0) to (10,4) at Y = 1 this gives 0 + (-10 / -4) * 1 = 2.5.
                xs.push_back(p[i].X + (p[i].X - p[i + 1].X) / (p[i].Y - p[i + 1].Y) * (Y - p[i].Y));
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    cross_x = std::move(xs);
    return int32_t(cross_x.size());
}

bool Check_Point_in_Lines(const Map_Data& map, float X, float Y, int32_t n, const std::vector<int32_t>& lines) {
    std::vector<float> xs;
    const int32_t k = Get_Cross_X(map, X, Y, n, lines, xs);
    // With crossings 1, 4, 6, 9 the inside spans are 1-4 and 6-9, so X = 5 is outside. An unpaired
    // last crossing is ignored.
    for (int32_t i = 0; i + 1 < k; i += 2) {
        if (xs[i] <= X && X <= xs[i + 1]) return true;
    }
    return false;
}

bool Check_Point_in_Object_Rect(const Map_Data& map, int32_t object, float X, float Y, int32_t date) {
    const Map_Object& o = map.Object_at(object);
    if (o.Shape == Shape_Point) return false;
    if (object == -1) return true;
    return Check_Point_in_Rect(X, Y, 0, o.Rect);
}

Point_Data Get_Point_of_Kind(const Map_Info& info, Point_Data p, int32_t mode,
                             const MapXY_to_ScrXY_Function& to_screen) {
    switch (mode) {
    case 1:
        if (to_screen) p = to_screen(p);
        break;
    case 2: {
        const Point_Data ll = Zahyo_to_IdoKedo_Point(p, info);
        p = ll;
        Convert_to_World_IdoKedo(ll.X, ll.Y, p.X, p.Y, info);
        break;
    }
    case 3: p = Zahyo_to_IdoKedo_Point(p, info); break;
    default: break;
    }
    return p;
}

int32_t Get_Line_Points(const Map_Data& map, int32_t line, int32_t mode, int32_t direction,
                        std::vector<Point_Data>& points, const MapXY_to_ScrXY_Function& to_screen) {
    const Map_Line& l = map.Line_at(line);
    const int32_t n = Line_Vertex_Count(l);
    points.resize(size_t(n));
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < n; ++i)
        points[size_t(i)] = Get_Point_of_Kind(info, l.Points[direction == 1 ? i : n - 1 - i], mode, to_screen);
    return n;
}

bool Check_Line_Loop(const Map_Data& map, int32_t line) {
    const Map_Line& l = map.Line_at(line);
    const int32_t n = Line_Vertex_Count(l);
    // Must come first, as n - 1 would index before the start. A single vertex is compared with
    // itself.
    if (n == 0) return false;
    return Same_PointRec(l.Points[0], l.Points[size_t(n - 1)]);
}

/*
 * Measures how far a point lies from a set of lines, finds a typical vertex spacing, and strips
 * repeated vertices from a line. The object query collects the lines valid at a date and hands
 * them to the point-to-lines search. Both measuring loops work in raw units or great-circle
 * distances and convert once, on return. Only the vertex removal changes the map, by way of
 * Edit_Line.
 */
#include "mapdata/line_distance.h"

#include <algorithm>

#include "mapdata/distance.h"
#include "mapdata/map_build.h"
#include "mapdata/line_topology.h"

namespace {

// Map units to the map's distance unit; a map without a scale keeps its units.
float to_distance_unit(const Map_Info& info, double d) {
    if (info.Coordinate.System != System_LatLong && info.Scale_Value != 0) d /= info.Scale_Value;
    return float(d);
}

}  // namespace

float Get_Point_Lines_Distance(const Map_Data& map, float X, float Y, int32_t n,
                               const std::vector<Object_Line_Item>& lines) {
    const Map_Info& info = map.Current_Map_Info;
    const bool latlong = info.Coordinate.System == System_LatLong;
    n = std::min(n, int32_t(lines.size()));
    bool any = false;
    double best = 0;
    for (int32_t k = 0; k < n; ++k) {
        const Map_Line& l = map.Line_at(lines[k].Line);
        const int32_t pn = Line_Vertex_Count(l);
        for (int32_t i = 0; i + 1 < pn; ++i) {
            float nx = 0, ny = 0;
            double d = Get_Point_Segment_Distance(X, Y, l.Points[i].X, l.Points[i].Y, l.Points[i + 1].X,
                                                  l.Points[i + 1].Y, nx, ny);
            // The nearest point is found on the plane of the coordinates; only the distance to it
            // is great-circle.
            if (latlong) d = Get_Distance_IdoKedo(X, Y, nx, ny, info);
            // The flag lets the first segment set the minimum, so best stays 0 when there is none.
            if (!any || d < best) {
                best = d;
                any = true;
            }
        }
    }
    return to_distance_unit(info, best);
}

float Get_Point_Object_Distance(const Map_Data& map, int32_t object, int32_t date, float X, float Y) {
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(map, object, date, items);
    return Get_Point_Lines_Distance(map, X, Y, n, items);
}

float Get_PointInterval(const Map_Data& map, int32_t n, const std::vector<int32_t>& lines) {
    const Map_Info& info = map.Current_Map_Info;
    const bool latlong = info.Coordinate.System == System_LatLong;
    n = std::min(n, int32_t(lines.size()));
    // For n = 2500 the step is 3: segments 0, 3, 6 and so on, restarting at 0 on each line, so
    // short lines still count.
    const int32_t step = n / 1000 + 1;
    std::vector<double> lengths;
    for (int32_t k = 0; k < n; ++k) {
        const Map_Line& l = map.Line_at(lines[k]);
        const int32_t pn = Line_Vertex_Count(l);
        for (int32_t i = 0; i <= pn - 2; i += step) {
            const Point_Data& a = l.Points[i];
            const Point_Data& b = l.Points[i + 1];
            lengths.push_back(latlong ? Get_Distance_IdoKedo(a.X, a.Y, b.X, b.Y, info) : Get_Distance_Point(a, b));
        }
    }
    if (lengths.empty()) return 0;
    // An even count takes the upper middle value: of 4 lengths, the third smallest.
    const size_t mid = lengths.size() / 2;
    std::nth_element(lengths.begin(), lengths.begin() + mid, lengths.end());
    return to_distance_unit(info, lengths[mid]);
}

int32_t Drop_Repeated_Vertices(std::vector<Point_Data>& points, int32_t n) {
    n = std::max(0, std::min(n, int32_t(points.size())));
    int32_t kept = n == 0 ? 0 : 1;
    // Compacts in place against the last point kept: A A B B A becomes A B A and 2 is returned.
    for (int32_t i = 1; i < n; ++i)
        if (!Same_Point(points[size_t(i)], points[size_t(kept - 1)])) points[size_t(kept++)] = points[size_t(i)];
    points.resize(size_t(kept));
    return n - kept;
}

int32_t Remove_SamePoint_Line(Map_Data& map, int32_t line) {
    const Map_Line& l = map.Line_at(line);
    const int32_t pn = Line_Vertex_Count(l);
    std::vector<Point_Data> kept(l.Points.begin(), l.Points.begin() + pn);
    const int32_t dropped = Drop_Repeated_Vertices(kept, pn);
    // Filled before the early return, so Edit_Line holds the line even when nothing is dropped.
    map.Edit_Line = l;
    if (dropped == 0) return 0;
    Map_Line& e = map.Edit_Line;
    e.Points = std::move(kept);
    e.Point_Num = int32_t(e.Points.size());
    // A negative number leaves the result in Edit_Line alone.
    if (line >= 0) Set_Line_from_Buffer(map, line);
    return dropped;
}

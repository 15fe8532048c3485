/*
 * Joins the loose ends of a line to nearby lines by snapping an end to the closest point found in
 * a spatial index and splitting the line it lands on. The index is built first and then handed to
 * the splitting step, which takes its own line out, searches, and puts back the lines it changed.
 * Map and index must stay in step, with line numbers as the shared tags.
 */
#include "mapdata/line_node.h"

#include <cmath>
#include <cstdlib>

#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"

namespace {

Point_Data Minus(const Point_Data& a, const Point_Data& b) { return {a.X - b.X, a.Y - b.Y}; }
bool Same(const Point_Data& a, const Point_Data& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

void Make_Line_Node_Index(const Map_Data& map, float distance, clsSpatialIndexSearch& index,
                          const std::function<bool(int32_t)>& searched) {
    index.Init(clsSpatialIndexSearch::Kind_Line, true, 0, 0, 0, 0, distance);
    const int32_t lines = std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    for (int32_t i = 0; i < lines; ++i) {
        const Map_Line& l = map.Line_Data[size_t(i)];
        if (l.Point_Num <= 0 || (searched && !searched(i))) continue;
        index.AddLine(l.Point_Num, l.Points.data(), i);
    }
    index.AddEnd();
}

int32_t LineDivide_and_Node(Map_Data& map, int32_t n, float distance, clsSpatialIndexSearch& index) {
    if (n < 0 || n >= map.Current_Map_Info.Line_Num) return 0;
    const int32_t f = Check_Line_Closed(map, n, 0);
    if (f == 4 || map.Line_Data[size_t(n)].Point_Num < 2) return 0;
    // Line n leaves the index first, since an end would otherwise find its own line at distance
    // zero.
    index.RemoveObject_byTag(n);
    Set_Line_Rect(map, n);
    // The ends are edited in a copy, because Divide_Line can append to Line_Data and invalidate
    // references into it.
    Map_Line w = map.Line_Data[size_t(n)];
    const int32_t count = w.Point_Num;
    int32_t moved = 0;
    for (int end = 0; end < 2; ++end) {
        if (f & (end == 0 ? 1 : 2)) continue;
        const int32_t ia = end == 0 ? 0 : count - 1;
        const Point_Data a = w.Points[size_t(ia)];
        Point_Data b, c;
        // Two vertices offer no third point for the angle, so the midpoint serves as b: for (0,0)
        // and (4,0), b is (2,0) and c the opposite end.
        if (count == 2) {
            const Point_Data o = w.Points[size_t(1 - ia)];
            b = {(a.X + o.X) / 2, (a.Y + o.Y) / 2};
            c = o;
        } else {
            b = w.Points[size_t(end == 0 ? 1 : count - 2)];
            c = w.Points[size_t(end == 0 ? 2 : count - 3)];
        }
        const int alpha = Get_Vector_Angle(Minus(a, b), Minus(c, b));
        int32_t s = 0, tag = -1;
        float dist = 0, px = 0, py = 0;
        if (index.GetNearestLineNumber(a.X, a.Y, distance, s, tag, dist, px, py) < 0 || tag < 0 ||
            tag >= map.Current_Map_Info.Line_Num || tag == n)
            continue;
        const Point_Data p{px, py};
        const int beta = Get_Vector_Angle(Minus(p, b), Minus(c, b));
        if (std::abs(alpha - beta) >= 100) continue;
        Map_Line& target = map.Line_Data[size_t(tag)];
        const int32_t tn = target.Point_Num;
        if (s < 0 || s + 1 >= tn) continue;
        // A point on an end of the target already forms a node, so only interior points need a
        // split.
        if (!Same(p, target.Points[0]) && !Same(p, target.Points[size_t(tn - 1)])) {
            int32_t k;
            if (Same(p, target.Points[size_t(s)])) {
                k = s;
            } else if (Same(p, target.Points[size_t(s) + 1])) {
                k = s + 1;
            } else {
                // With s of 2 in a 5-vertex line, p becomes vertex 3, Point_Num 6 and k 3.
                target.Points.insert(target.Points.begin() + s + 1, p);
                target.Point_Num = tn + 1;
                k = s + 1;
            }
            index.RemoveObject_byTag(tag);
            if (Divide_Line(map, tag, k)) {
                const int32_t added = map.Current_Map_Info.Line_Num - 1;
                const Map_Line& piece = map.Line_Data[size_t(added)];
                index.AddLine(piece.Point_Num, piece.Points.data(), added);
            }
            // Fetched again, as Divide_Line may have moved the storage that target refers to. Both
            // halves are indexed so that the other end can land on either.
            const Map_Line& kept = map.Line_Data[size_t(tag)];
            index.AddLine(kept.Point_Num, kept.Points.data(), tag);
        }
        w.Points[size_t(ia)] = p;
        ++moved;
    }
    map.Line_Data[size_t(n)] = std::move(w);
    Set_Line_Rect(map, n);
    const Map_Line& l = map.Line_Data[size_t(n)];
    index.AddLine(l.Point_Num, l.Points.data(), n);
    map.Line_Data[size_t(n)].End_Connect = int16_t(Get_Line_Connect_Type(map, n, 0));
    return moved;
}

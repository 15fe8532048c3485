#include "mapdata/area.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ring_side.h"
#include "mapdata/map_geometry.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

// Area and centre of one loop.
struct Loop_Measure {
    float area = 0;
    Point_Data centre;
};

// The points of a loop as stored, in running order, a point equal to the
// one before it left out (what Get_Loop_Points gives for kind 0 without
// repeats), read straight from the lines; then the wrap entry P(f) = P1.
// Returns f, the points before the wrap entry.
int32_t Collect_Loop_Points(const Map_Data& map, int32_t loop, const Loop_Table& table,
                            const std::vector<Loop_Line>& loop_lines, std::vector<Point_Data>& p) {
    const Loop_Table_Entry& t = table[size_t(loop)];
    auto same = [](const Point_Data& a, const Point_Data& b) { return (a.X == b.X) & (a.Y == b.Y); };
    size_t f = 0;
    // The point kept last; NaN equals nothing, so the first point is kept.
    Point_Data prev{std::numeric_limits<float>::quiet_NaN(), 0};
    for (int32_t k = 0; k < t.Num; ++k) {
        const Loop_Line& e = loop_lines[size_t(t.Start + k)];
        const Map_Line& l = map.Line_at(e.Line);
        const int32_t n = std::max(0, std::min<int32_t>(l.Point_Num, int32_t(l.Points.size())));
        if (n == 0) continue;
        if (p.size() < f + size_t(n) + 1) p.resize(std::max(2 * p.size(), f + size_t(n) + 1));
        Point_Data* out = p.data();
        const Point_Data* q = l.Points.data();
        const bool forward = e.Direction == 1;
        auto at = [&](int32_t i) -> const Point_Data& { return q[forward ? i : n - 1 - i]; };
        // The line's first point in running order may repeat the point
        // kept last; the others are tested among themselves, and copied
        // straight when none repeats the one before it.
        out[f] = at(0);
        f += !same(prev, at(0));
        bool repeats = false;
        for (int32_t i = 1; i < n; ++i) repeats |= same(q[i - 1], q[i]);
        if (!repeats) {
            if (forward) {
                std::copy(q + 1, q + n, out + f);
            } else {
                for (int32_t i = 1; i < n; ++i) out[f + size_t(i) - 1] = q[n - 1 - i];
            }
            f += size_t(n) - 1;
        } else {
            // Every point is written, and the count moves on past it unless
            // it equals the point before it.
            for (int32_t i = 1; i < n; ++i) {
                out[f] = at(i);
                f += !same(at(i - 1), at(i));
            }
        }
        prev = at(n - 1);
    }
    if (f > 0) p[f] = f > 1 ? p[1] : p[0];
    return int32_t(f);
}

// Area of a polygon of n points P0..P(n-1), P(n-1) = P0, with P(n) = P1,
// measured as the map measures it.  Latitude/longitude maps in a projection
// that is not equal-area are measured in the Lambert projection (the points
// are converted into `work`).
// Whether the map measures areas in the Lambert projection instead of its own.
bool Measured_in_Equal_Area(const Map_Info& info) {
    return info.Coordinate.System == System_LatLong && Is_Map_Projection(info.Coordinate.Projection) &&
           !Map_Projection_Of(info.Coordinate.Projection).Equal_Area;
}

// The area in the map's unit from the sum of x(i) * (y(i+1) - y(i-1)).
float Area_of_Sum(const Map_Info& info, float s) {
    const float scale = info.Scale_Value;
    switch (info.Coordinate.System) {
    case System_None:
    case System_Plane:
        // A map without a scale is measured in map units rather than
        // divided by zero.
        if (scale == 0) return std::fabs(s / 2);
        return std::fabs(s / (scale * scale) / 2);
    default: return std::fabs(s / 2);
    }
}

float Polygon_Area(const Map_Info& info, int32_t n, const Point_Data* p, std::vector<Point_Data>& work) {
    if (Measured_in_Equal_Area(info)) {
        Map_Info equal_area = info;
        equal_area.Coordinate.Projection = Map_Projection::Lambert;
        work.assign(p, p + n + 1);
        for (auto& q : work) {
            float lon = 0, lat = 0;
            Zahyo_to_IdoKedo(lon, lat, q.X, q.Y, info);
            IdoKedo_to_Zahyo(q.X, q.Y, lon, lat, equal_area);
        }
        p = work.data();
    }
    float s = 0;
    for (int32_t i = 1; i <= n - 1; ++i) s += p[i].X * (p[i + 1].Y - p[i - 1].Y);
    return Area_of_Sum(info, s);
}

// Area and centre of the loop P0..P(f-1), P(f) = P1, as drawn.
Loop_Measure Measure_Points(const Map_Info& info, const Point_Data* p, int32_t f, bool want_centre,
                            std::vector<Point_Data>& work) {
    Loop_Measure m;
    if (f <= 0) return m;
    float s = 0, sx = 0, sy = 0;
    bool area_done = false;
    if (want_centre && f > 2) {
        const float x0 = p[0].X, y0 = p[0].Y;
        auto centre_step = [&](int32_t i) {
            const float w = (p[i].X - x0) * (p[i + 1].Y - y0) - (p[i + 1].X - x0) * (p[i].Y - y0);
            s += w;
            sx += (p[i].X + p[i + 1].X) * w;
            sy += (p[i].Y + p[i + 1].Y) * w;
        };
        if (Measured_in_Equal_Area(info)) {
            for (int32_t i = 0; i <= f - 2; ++i) centre_step(i);
        } else {
            // The area's sum in the same pass (each sum still takes its
            // terms in the same order): steps 0..f-2 of the centre and
            // 1..f-1 of the area.
            // Values of one step carry over to the next.
            float a = 0;
            centre_step(0);
            float x = p[1].X, y = p[1].Y, y_before = p[0].Y;
            float dx = x - x0, dy = y - y0;
            for (int32_t i = 1; i <= f - 2; ++i) {
                const float nx = p[i + 1].X, ny = p[i + 1].Y;
                const float ndx = nx - x0, ndy = ny - y0;
                const float w = dx * ndy - ndx * dy;
                s += w;
                sx += (x + nx) * w;
                sy += (y + ny) * w;
                a += x * (ny - y_before);
                y_before = y;
                x = nx, y = ny, dx = ndx, dy = ndy;
            }
            a += p[f - 1].X * (p[f].Y - p[f - 2].Y);
            m.area = Area_of_Sum(info, a);
            area_done = true;
        }
        if (s != 0) m.centre = {(sx / s + x0) / 3, (sy / s + y0) / 3};
    }
    if (f > 1) {
        if (!area_done) m.area = Polygon_Area(info, f, p, work);
        if (!((m.area >= 1e-10f || m.centre.X != 0 || m.centre.Y != 0) && s != 0)) {
            // A loop without area: the mean of its points without the closing repeat.
            double ax = 0, ay = 0;
            for (int32_t i = 0; i <= f - 2; ++i) ax += p[i].X, ay += p[i].Y;
            m.centre = {float(ax / (f - 1)), float(ay / (f - 1))};
        }
    } else {
        m.centre = p[0];
    }
    return m;
}

// Whether the closed ring P0..P(f-1) surely neither crosses nor touches
// itself: it turns one way only (straight on allowed, never back) and goes
// round once (its edges' x direction changes sign at most twice).
bool Surely_Simple(const Point_Data* p, int32_t f) {
    if (f < 5) return true;  // a triangle cannot cross itself
    if (!Same_Point(p[0], p[f - 1])) return true;
    int turn = 0, changes = 0, last_dx = 0;
    for (int32_t i = 0; i + 1 < f; ++i) {
        const int32_t j = i + 2 < f ? i + 1 : 0;
        const double ax = double(p[i + 1].X) - p[i].X, ay = double(p[i + 1].Y) - p[i].Y;
        const double bx = double(p[j + 1].X) - p[j].X, by = double(p[j + 1].Y) - p[j].Y;
        const double cross = ax * by - ay * bx;
        if (cross == 0) {
            if (ax * bx + ay * by <= 0) return false;  // back along itself
        } else {
            const int t = cross > 0 ? 1 : -1;
            if (turn == -t) return false;
            turn = t;
        }
        const int dx = ax > 0 ? 1 : ax < 0 ? -1 : 0;
        if (dx != 0) {
            changes += last_dx != 0 && dx != last_dx;
            last_dx = dx;
        }
    }
    return turn != 0 && changes <= 2;
}

// As Measure_Points, for a loop that crosses or touches itself the area its
// even-odd fill shows, as the screen fills it: the sum of the simple rings
// Split_Ring_As_Filled cuts it into, those that are holes of its own fill
// taken off, and the centre of the largest of the others.  A loop that does
// not cross itself keeps the numbers Measure_Points gives.
Loop_Measure Measure_As_Filled(const Map_Info& info, const Point_Data* p, int32_t f, bool want_centre,
                               std::vector<Point_Data>& work) {
    if (f <= 0 || Surely_Simple(p, f) || !Ring_Meets_Itself(p, size_t(f)))
        return Measure_Points(info, p, f, want_centre, work);
    std::vector<Ring_Piece> pieces = Split_Ring_As_Filled(std::vector<Point_Data>(p, p + f));
    if (pieces.size() < 2) return Measure_Points(info, p, f, want_centre, work);
    Loop_Measure m;
    float largest = -1;
    for (Ring_Piece& piece : pieces) {
        std::vector<Point_Data>& q = piece.Points;
        q.push_back(q.size() > 1 ? q[1] : q[0]);
        const Loop_Measure one = Measure_Points(info, q.data(), int32_t(q.size()) - 1, want_centre, work);
        m.area += piece.Reversed ? -one.area : one.area;
        if (!piece.Reversed && one.area > largest) {
            largest = one.area;
            m.centre = one.centre;
        }
    }
    return m;
}

Loop_Measure measure_loop(const Map_Data& map, int32_t loop, const Loop_Table& table,
                          const std::vector<Loop_Line>& loop_lines, bool want_centre) {
    thread_local std::vector<Point_Data> p, work;
    const int32_t f = Collect_Loop_Points(map, loop, table, loop_lines, p);
    return Measure_As_Filled(map.Current_Map_Info, p.data(), f, want_centre, work);
}

}  // namespace

float Get_Polygon_Menseki(const Map_Data& map, int32_t n, const std::vector<Point_Data>& points) {
    n = std::min(n, int32_t(points.size()) - 1);
    if (n < 1) return 0;
    std::vector<Point_Data> work;
    return Measure_As_Filled(map.Current_Map_Info, points.data(), n, false, work).area;
}

float Get_Line_Menseki(const Map_Data& map, int32_t line) {
    const Map_Line& l = map.Line_at(line);
    const int32_t n = std::min<int32_t>(l.Point_Num, int32_t(l.Points.size()));
    if (n <= 0) return -1;
    if (!Same_Point(l.Points[0], l.Points[size_t(n - 1)])) return -1;
    std::vector<Point_Data> p(l.Points.begin(), l.Points.begin() + n);
    p.push_back(n > 1 ? l.Points[1] : l.Points[0]);
    return Get_Polygon_Menseki(map, n, p);
}

float Get_Loops_Area_Center(const Map_Data& map, float* X, float* Y, int32_t loop_count, const Loop_Table& table,
                            const std::vector<Loop_Line>& loop_lines) {
    loop_count = std::min(loop_count, int32_t(table.size()));
    if (loop_count <= 0) return 0;
    const bool want_centre = X != nullptr && Y != nullptr;
    if (loop_count == 1) {
        const Loop_Measure one = measure_loop(map, 0, table, loop_lines, want_centre);
        if (want_centre) *X = one.centre.X, *Y = one.centre.Y;
        return one.area;
    }
    std::vector<Loop_Measure> m(static_cast<size_t>(loop_count));
    for (int32_t k = 0; k < loop_count; ++k) m[k] = measure_loop(map, k, table, loop_lines, want_centre);
    std::vector<int32_t> depth;
    Get_Loop_Depth(map, loop_count, table, loop_lines, depth);
    float largest = 0, sum = 0;
    for (int32_t k = 0; k < loop_count; ++k) {
        float a = m[k].area;
        if (depth[k] % 2 == 1) {
            a = -a;
        } else if (a > largest) {
            largest = a;
            if (want_centre) *X = m[k].centre.X, *Y = m[k].centre.Y;
        }
        sum += a;
    }
    return sum;
}

float Get_Object_Area_at_Time(const Map_Data& map, int32_t object, float* X, float* Y, int32_t date) {
    thread_local Loop_Table table;
    thread_local std::vector<Loop_Line> loop_lines;
    const int32_t n = Get_Object_Loops(map, object, date, table, loop_lines);
    if (n <= 0) return -1;
    return Get_Loops_Area_Center(map, X, Y, n, table, loop_lines);
}

float Get_Object_InnerPoint(const Map_Data& map, int32_t object, float& X, float& Y, int32_t date) {
    if (object < 0) {
        object = -1;
    } else if (map.Object_Data[size_t(object)].Shape != Shape_Polygon) {
        return -1;
    }
    float cx = 0, cy = 0;
    const float area = Get_Object_Area_at_Time(map, object, &cx, &cy, date);
    if (area == -1) return -1;
    if (area == 0) {
        X = cx, Y = cy;
        return 0;
    }
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(map, object, date, items);
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < n; ++i) lines.push_back(items[i].Line);
    std::vector<float> xs;
    const int32_t k = Get_Cross_X(map, cx, cy, int32_t(lines.size()), lines, xs);
    X = cx, Y = cy;  // also the answer when the line through the centre crosses nothing
    int32_t widest = -1;
    float width = 0;
    for (int32_t i = 0; i + 1 < k; i += 2) {
        if (xs[i] <= cx && cx <= xs[i + 1]) return area;
        if (widest < 0 || xs[i + 1] - xs[i] > width) {
            widest = i;
            width = xs[i + 1] - xs[i];
        }
    }
    if (widest >= 0) X = (xs[widest] + xs[widest + 1]) / 2;
    return area;
}

int32_t Get_Outer_Lines_of_Objects(const Map_Data& map, const std::vector<int32_t>& objects, int32_t count,
                                   int32_t date, std::vector<int32_t>& lines, Rect_Data& rect) {
    count = std::min(count, int32_t(objects.size()));
    std::vector<bool> odd(map.Line_Data.size(), false);
    std::vector<Object_Line_Item> items;
    for (int32_t k = 0; k < count; ++k) {
        const Map_Object& o = map.Object_at(objects[k]);
        if (k == 0)
            rect = o.Rect;
        else
            Extend_Rect_by_Rect(o.Rect, rect);
        const int32_t n = Get_Object_Lines_at_Time(map, objects[k], date, items);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t l = items[i].Line;
            if (l >= 0 && l < int32_t(odd.size())) odd[l] = !odd[l];
        }
    }
    lines.clear();
    for (int32_t l = 0; l < int32_t(odd.size()); ++l) {
        if (odd[l]) lines.push_back(l);
    }
    return int32_t(lines.size());
}

bool Check_Point_in_Object(const Map_Data& map, int32_t object, float X, float Y, int32_t date) {
    if (!Check_Point_in_Object_Rect(map, object, X, Y, date)) return false;
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(map, object, date, items);
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < n; ++i) lines.push_back(items[i].Line);
    return Check_Point_in_Lines(map, X, Y, int32_t(lines.size()), lines);
}

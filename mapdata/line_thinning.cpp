/*
 * Shortens a vertex sequence by replacing close neighbours with their midpoint, alternating
 * between two pairings until a round merges nothing. Beside the vertices it carries the range of
 * given vertices each one replaces, and both arrays are rewritten together after a pass. For a
 * stored line the work is done in a separate buffer that then replaces the vertex list.
 */
#include "mapdata/line_thinning.h"

#include <algorithm>

#include "mapdata/distance.h"
#include "mapdata/map_data.h"

namespace {

// The tolerance is in the unit of this result: with Scale_Value 50, a plane distance of 100 counts
// as 2.
double Pair_Distance(const Point_Data& a, const Point_Data& b, const Map_Info& map) {
    if (map.Coordinate.System == System_LatLong) return Get_Distance_IdoKedo(a.X, a.Y, b.X, b.Y, map);
    const double d = Get_Distance_Point(a, b);
    return map.Scale_Value != 0 ? d / map.Scale_Value : d;
}

}  // namespace

// The given points must not lie inside result, because they are still read after result has been
// overwritten.
int32_t Thin_Points(const Point_Data* points, int32_t n, std::vector<Point_Data>& result, double tolerance,
                    const Map_Info& map) {
    if (n < 0) n = 0;
    result.assign(points, points + n);
    if (n <= 3) return n;
    const bool closed = Same_Point(points[0], points[n - 1]);
    // Each vertex stands for a run of the given vertices: first[i] .. the
    // next vertex's first - 1.  A merge must keep all of both runs within
    // the tolerance of the midpoint, so repeated merging cannot carry the
    // line farther than that from where it was.
    std::vector<int32_t> first(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i) first[static_cast<size_t>(i)] = i;
    // The midpoint ignores how many vertices each side stands for. With tolerance 1, given
    // vertices at 0, 0.9 and 1.4 can end up at 0.925; one at 1.9 is only 0.975 away, but the
    // midpoint 1.4125 is too far from 0, so that merge is refused.
    auto keeps_runs = [&](int32_t i, const Point_Data& mid) {
        for (int32_t k = first[static_cast<size_t>(i)]; k < first[static_cast<size_t>(i) + 2]; ++k)
            if (!(Pair_Distance(points[k], mid, map) < tolerance)) return false;
        return true;
    };
    std::vector<Point_Data> w;
    std::vector<int32_t> w_first;
    w.reserve(static_cast<size_t>(n));
    w_first.reserve(static_cast<size_t>(n) + 1);
    for (;;) {
        bool merged = false;
        for (int pass = 0; pass < 2; ++pass) {
            // The limit is tested before a pass, not during it: a closed sequence of 9 can still
            // drop to 6.
            if (closed && n <= 8) return n;
            if (n <= 3) break;
            std::vector<Point_Data>& p = result;
            auto keep = [&](int32_t i) {
                w.push_back(p[static_cast<size_t>(i)]);
                w_first.push_back(first[static_cast<size_t>(i)]);
            };
            w.clear();
            w_first.clear();
            keep(0);
            if (pass == 1) keep(1);
            int32_t i = pass + 1;
            // Pass 0 pairs (1,2), (3,4) and pass 1 pairs (2,3), (4,5); stopping at n-3 keeps the
            // last vertex out of them.
            for (; i <= n - 3; i += 2) {
                const Point_Data &a = p[static_cast<size_t>(i)], &b = p[static_cast<size_t>(i) + 1];
                const Point_Data mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
                if (Pair_Distance(a, b, map) < tolerance && keeps_runs(i, mid)) {
                    w.push_back(mid);
                    w_first.push_back(first[static_cast<size_t>(i)]);
                    merged = true;
                } else {
                    keep(i);
                    keep(i + 1);
                }
            }
            // The pairs stop short of P[n-2] when it was not the second of a pair.
            if (i == n - 2) keep(n - 2);
            keep(n - 1);
            w_first.push_back(first[static_cast<size_t>(n)]);
            n = static_cast<int32_t>(w.size());
            std::copy(w.begin(), w.end(), p.begin());
            std::copy(w_first.begin(), w_first.end(), first.begin());
        }
        if (!merged) break;
    }
    return n;
}

void Thin_Line(Map_Data& map, int32_t line, double tolerance) {
    if (line < 0 || line >= map.Current_Map_Info.Line_Num || line >= int32_t(map.Line_Data.size())) return;
    Map_Line& l = map.Line_Data[size_t(line)];
    const int32_t n = std::max(0, std::min(l.Point_Num, int32_t(l.Points.size())));
    if (n <= 3) return;
    std::vector<Point_Data> result;
    const int32_t m = Thin_Points(l.Points.data(), n, result, tolerance, map.Current_Map_Info);
    // Thin_Points leaves result at its original length, so entries from m on are leftovers.
    result.resize(size_t(m));
    l.Points = std::move(result);
    l.Point_Num = m;
}

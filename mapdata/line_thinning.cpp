#include "mapdata/line_thinning.h"

#include "mapdata/distance.h"
#include "mapdata/map_data.h"

namespace {

double Pair_Distance(const Point_Data& a, const Point_Data& b, const Map_Info& map) {
    if (map.Coordinate.System == 0) return Get_Distance_IdoKedo(a.X, a.Y, b.X, b.Y, map);
    const double d = Get_Distance_Point(a, b);
    return map.Scale_Value != 0 ? d / map.Scale_Value : d;
}

}  // namespace

int32_t Thin_Points(const Point_Data* points, int32_t n, std::vector<Point_Data>& result, double tolerance,
                    const Map_Info& map) {
    if (n < 0) n = 0;
    result.assign(points, points + n);
    if (n <= 3) return n;
    const bool closed = Same_Point(points[0], points[n - 1]);
    std::vector<Point_Data> w;
    w.reserve(static_cast<size_t>(n));
    for (;;) {
        bool merged = false;
        for (int pass = 0; pass < 2; ++pass) {
            if (closed && n <= 8) return n;
            if (n <= 3) break;
            std::vector<Point_Data>& p = result;
            w.assign(1, p[0]);
            if (pass == 1) w.push_back(p[1]);
            int32_t i = pass + 1;
            for (; i <= n - 3; i += 2) {
                if (Pair_Distance(p[i], p[i + 1], map) < tolerance) {
                    w.push_back({(p[i].X + p[i + 1].X) / 2, (p[i].Y + p[i + 1].Y) / 2});
                    merged = true;
                } else {
                    w.push_back(p[i]);
                    w.push_back(p[i + 1]);
                }
            }
            // The pairs stop short of P[n-2] when it was not the second of a pair.
            if (i == n - 2) w.push_back(p[n - 2]);
            w.push_back(p[n - 1]);
            n = static_cast<int32_t>(w.size());
            std::copy(w.begin(), w.end(), p.begin());
        }
        if (!merged) break;
    }
    return n;
}

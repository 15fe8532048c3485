/*
 * Evaluates the curve as a weighted sum of nearby control points and samples it along the
 * parameter t. Spline_Map_Points prepares the control points, repeating some for a ring, and calls
 * Spline_Point for each sample, which gets its weights from the recursive Spline_Basis. The two
 * public entry points check the range, choose open or ring handling and pass the map curve to
 * Convert for device points.
 */
#include "draw/spline.h"

#include <algorithm>
#include <cmath>

// For k = 3 and n = 4 the knots are 0 0 0 1 2 3 3 3. The repeats at both ends make an open curve
// start and finish on its end vertices.
int32_t Spline_Knot(int32_t i, int32_t k, int32_t n) {
    if (i < k) return 0;
    if (i <= n) return i - k + 1;
    return n - k + 2;
}

double Spline_Basis(int32_t i, int32_t k, float t, int32_t k0, int32_t n) {
    const float ki = static_cast<float>(Spline_Knot(i, k0, n)), ki1 = static_cast<float>(Spline_Knot(i + 1, k0, n));
    if (k == 1) {
        if (ki <= t && t < ki1) return 1;
        // Spans are half-open, so without this case all weights would be 0 at the very end of the
        // parameter range.
        if (t == static_cast<float>(n - k0 + 2) && ki <= t && t <= ki1) return 1;
        return 0;
    }
    const float kik1 = static_cast<float>(Spline_Knot(i + k - 1, k0, n));
    const float kik = static_cast<float>(Spline_Knot(i + k, k0, n));
    float v = 0;
    // Repeated knots make the divisor 0; such a term counts as 0.
    if (kik1 - ki != 0) v += (t - ki) * static_cast<float>(Spline_Basis(i, k - 1, t, k0, n)) / (kik1 - ki);
    if (kik - ki1 != 0) v += (kik - t) * static_cast<float>(Spline_Basis(i + 1, k - 1, t, k0, n)) / (kik - ki1);
    return v;
}

void Spline_Point(float& x_out, float& y_out, float t, int32_t k, int32_t count, const std::vector<float>& xs,
                  const std::vector<float>& ys) {
    const int32_t n = count - 1;
    const int32_t it = static_cast<int32_t>(std::floor(t));
    float x = 0, y = 0;
    // At most k weights are nonzero, at indexes floor(t) to floor(t) + k - 1, so this window
    // suffices up to order 3. With n = 4 and t = 1.5, points 1, 2 and 3 weigh 0.125, 0.75 and
    // 0.125.
    for (int32_t i = std::max(it - 2, 0); i <= std::min(it + 2, n); ++i) {
        const float b = static_cast<float>(Spline_Basis(i, k, t, k, n));
        x += b * xs[i];
        y += b * ys[i];
    }
    x_out = x;
    y_out = y;
}

namespace {

bool Same(const Point_Data& a, const Point_Data& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

std::vector<Point_Data> Spline_Map_Points(const Point_Data* p, int32_t count, float step, bool closed_always) {
    std::vector<Point_Data> out;
    if (count < 2 || !(step > 0)) return out;
    const bool ends_equal = Same(p[0], p[count - 1]);
    const bool ring = closed_always || ends_equal;
    if (!ring && count == 2) return {p[0], p[1]};
    std::vector<float> xs, ys;
    for (int32_t i = 0; i < count; ++i) xs.push_back(p[i].X), ys.push_back(p[i].Y);
    if (ring) {
        // The ring's distinct points, then its first four again.
        const int32_t m = ends_equal ? count - 1 : count;
        // Two coinciding points leave nothing to smooth.
        if (m < 2) return {p[0], p[count - 1]};
        xs.resize(m), ys.resize(m);
        for (int32_t j = 0; j < 4; ++j) xs.push_back(p[j % m].X), ys.push_back(p[j % m].Y);
    }
    const int32_t c = static_cast<int32_t>(xs.size());
    const float t0 = ring ? 1.0f : 0.0f;
    // A ring of 4 distinct points has c = 8 and runs from t = 1 to 5. Those parameters give the
    // midpoints of points 1, 2 and of 5, 6, which are the same points repeated, so the curve meets
    // itself.
    const float end = static_cast<float>(ring ? c - 3 : c - 2);
    out.reserve(static_cast<size_t>((c - 2) / step) + 3);
    for (float t = t0; t <= end + 0.0001f; t += step) {
        // The end is left out here, since the code below sets the last point exactly.
        if (t >= end) continue;
        float x, y;
        Spline_Point(x, y, t, 3, c, xs, ys);
        out.push_back({x, y});
    }
    if (!ring) {
        out.push_back(p[count - 1]);
    } else if (!out.empty() && !Same(out.back(), out.front())) {
        // The last sample is moved onto the first; no point is added.
        out.back() = out.front();
    }
    return out;
}

namespace {

void Convert(const Draw_Context& c, const std::vector<Point_Data>& curve, std::vector<Device_Point>& out, bool ring) {
    out.resize(curve.size());
    // Cuts the list to the number of points the transform reports.
    out.resize(static_cast<size_t>(
        MapPoints_to_ScrPoints(c, static_cast<int32_t>(curve.size()), curve.data(), out.data(), false, true)));
    // The ring closes on the converted first point.
    if (ring && out.size() > 1 && !(out.back() == out.front())) out.back() = out.front();
}

}  // namespace

void Spline_Points(const Draw_Context& c, int32_t start, int32_t& count, const std::vector<Point_Data>& points,
                   float step, std::vector<Device_Point>& out) {
    out.clear();
    // The signs are tested first, so the unsigned sum cannot wrap.
    if (start < 0 || count < 2 || static_cast<size_t>(start) + count > points.size()) {
        count = 0;
        return;
    }
    const Point_Data* p = points.data() + start;
    const bool ring = count > 2 && Same(p[0], p[count - 1]);
    Convert(c, Spline_Map_Points(p, count, step, false), out, ring);
    count = static_cast<int32_t>(out.size());
}

void Spline_Points_Fig(const Draw_Context& c, int32_t start, int32_t& count, const std::vector<Point_Data>& points,
                       float step, std::vector<Device_Point>& out) {
    out.clear();
    if (start < 0 || count < 2 || static_cast<size_t>(start) + count > points.size()) {
        count = 0;
        return;
    }
    // Two differing points also form a ring here, a path there and back.
    Convert(c, Spline_Map_Points(points.data() + start, count, step, true), out, true);
    count = static_cast<int32_t>(out.size());
}

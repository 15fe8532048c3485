#include "draw/hatch_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// How far beyond the view (device units) diagonal hatch lines reach.
constexpr double kReach = 1 << 24;

// Index range [lo, hi] of the values first + i * step (i >= 0, value < end)
// that can lie within [vmin, vmax].
bool Index_Range(double first, double step, double end, double vmin, double vmax, long long& lo, long long& hi) {
    lo = 0;
    hi = static_cast<long long>(std::ceil((end - first) / step));  // last index with value < end (+1 slack)
    if (hi < 0) hi = 0;
    const double a = std::floor((vmin - first) / step) - 1, b = std::ceil((vmax - first) / step) + 1;
    if (a > lo) lo = static_cast<long long>(std::min(a, 9e18));
    if (b < hi) hi = static_cast<long long>(std::max(b, -9e18));
    return lo <= hi;
}

}  // namespace

std::vector<Hatch_Segment> Make_Hatch_Lines(int direction, double x1, double y1, double x2, double y2, double s,
                                            const Rect_Long_Data* view) {
    std::vector<Hatch_Segment> out;
    if (!(s > 0) || !std::isfinite(s)) return out;
    const double big = 1e300;
    const double vl = view ? view->Left : -big, vr = view ? view->Right : big;
    const double vt = view ? view->Top : -big, vb = view ? view->Bottom : big;
    if (direction == 0 || direction == 1) {
        const double lo_edge = direction == 0 ? y1 : x1, hi_edge = direction == 0 ? y2 : x2;
        const double first = (std::floor(lo_edge / s) - 1) * s;
        long long lo, hi;
        if (!Index_Range(first, s, hi_edge, direction == 0 ? vt : vl, direction == 0 ? vb : vr, lo, hi)) return out;
        for (long long i = lo; i <= hi; ++i) {
            const double v = first + i * s;
            if (i > 0 && v >= hi_edge) break;  // the next line only while it stays above the far edge
            if (direction == 0)
                out.push_back({float(x1), float(v), float(x2), float(v)});
            else
                out.push_back({float(v), float(y1), float(v), float(y2)});
        }
        return out;
    }
    if (direction != 2 && direction != 3) return out;
    const double d = std::sqrt(2.0) * s;
    if (direction == 2) {
        x2 = (std::floor(x2 / d) + 1) * d;
        y1 = std::floor(y1 / d) * d;
    } else {
        y1 = std::floor(y1 / d) * d;
        x1 = std::floor(x1 / d) * d;
    }
    const double w = x2 - x1;
    const double first = (std::floor((y1 - w) / d) - 1) * d;
    // A line starting at y covers y .. y + w vertically; it can meet the
    // view only when the view's rows overlap that and the diagonal passes it.
    long long lo, hi;
    const double vmin = direction == 2 ? vt + vl - x2 : vt - vr + x1;
    const double vmax = direction == 2 ? vb + vr - x2 : vb - vl + x1;
    if (!Index_Range(first, d, y2, std::max(vmin, y1 - w - d), std::min(vmax, y2 + d), lo, hi)) return out;
    for (long long i = lo; i <= hi; ++i) {
        const double ys = Round_Long(first + i * d);
        if (i > 0 && ys >= y2) break;
        const double ye = Round_Long(ys + w);
        if (ye < y1 || ys > y2) continue;  // wholly above or below the box
        // Start at the edge x (right edge for direction 2, left for 3).
        double sx = direction == 2 ? x2 : x1, sy = ys;
        double ex = direction == 2 ? x1 : x2, ey = ye;
        const double dir = direction == 2 ? -1 : 1;
        // Far beyond the view the line is cut too, so that its ends stay in
        // the range of device coordinates at extreme zoom; nearer, the ends
        // stay at the box, where dash cycles start.
        const double top = std::max<double>(y1, vt - kReach), bottom = std::min<double>(y2, vb + kReach);
        if (ey < top || sy > bottom) continue;
        if (sy < top) {
            sx += dir * (top - sy) * (w / (ye - ys));
            sy = top;
        }
        if (ey > bottom) {
            ex -= dir * (ey - bottom) * (w / (ye - ys));
            ey = bottom;
        }
        out.push_back({float(sx), float(sy), float(ex), float(ey)});
    }
    return out;
}

std::vector<Point_Data> Make_Dot_Grid(double x1, double y1, double x2, double y2, double s,
                                      const Rect_Long_Data* view) {
    std::vector<Point_Data> out;
    if (!(s > 0) || !std::isfinite(s)) return out;
    const double big = 1e300;
    const double vl = view ? view->Left : -big, vr = view ? view->Right : big;
    const double vt = view ? view->Top : -big, vb = view ? view->Bottom : big;
    const double f = std::floor(y1 / s);
    const double row0 = (f - 1) * s;
    long long rlo, rhi;
    if (!Index_Range(row0, s, y2, vt, vb, rlo, rhi)) return out;
    const double col_base = std::floor(x1 / s) - 1;
    for (long long j = rlo; j <= rhi; ++j) {
        const double y = row0 + j * s;
        if (j > 0 && y >= y2) break;
        const long long row_index = static_cast<long long>(f - 1) + j;
        const double g = static_cast<double>(std::llabs(row_index) % 2);
        const double col0 = (col_base + g / 2) * s;
        long long clo, chi;
        if (!Index_Range(col0, s, x2, vl, vr, clo, chi)) continue;
        for (long long k = clo; k <= chi; ++k) {
            const double x = col0 + k * s;
            if (k > 0 && x >= x2) break;
            out.push_back({float(x), float(y)});
        }
    }
    return out;
}

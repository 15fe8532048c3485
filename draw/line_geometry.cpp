/*
 * Works on polylines in device pixels: cuts them into dashes, places repeated cross parts along
 * them, and builds the two lines parallel to them. The dash and cross walks go segment by segment
 * with a pattern position measured from the segment's start, and carry the remainder round each
 * vertex so that the pattern does not restart there. When a view box is given, both step over
 * whole pattern cycles outside it, which saves work on very long segments without shifting the
 * pattern. The parallel lines are made separately, by offsetting each segment, rounding to pixels
 * and then joining the pieces of each side.
 */
#include "draw/line_geometry.h"

#include <algorithm>
#include <cmath>

#include "mapdata/crossing.h"

namespace {

bool Same(const Device_Point& a, const Device_Point& b) { return a.X == b.X && a.Y == b.Y; }

// The stretch [va, vb] (distances from A) of segment A-B that lies inside
// the view box; va = vb = +inf when the segment misses the box.
void Visible_Stretch(const Device_Point& a, const Device_Point& b, double length, const Rect_Long_Data& view,
                     double& va, double& vb) {
    // Clips the segment's parameter range 0 .. 1 against the four box edges: negative p is an edge
    // being entered and raises t0, positive p one being left and lowers t1. From (-10, 5) to (30,
    // 5) with a box 0 .. 20 wide, t0 becomes 10/40 and t1 30/40, so va = 10 and vb = 30.
    double t0 = 0, t1 = 1;
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.X) - view.Left, double(view.Right) - a.X, double(a.Y) - view.Top,
                         double(view.Bottom) - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // t1 never exceeds 1, so a t0 of 2 forces the miss below.
            if (q[i] < 0) t0 = 2;  // parallel and outside
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        // With va infinite every position counts as before the view, so callers step towards the
        // segment's end instead.
        va = vb = INFINITY;
        return;
    }
    va = t0 * length;
    vb = t1 * length;
}

// How many whole cycles of length `cycle` can be stepped over from `pos`
// while staying at least one cycle short of `target`.
double Whole_Cycles(double pos, double target, double cycle) {
    // For pos 0, target 100 and cycle 12 this gives floor(8.33) - 1 = 7, a step to 84. The cycle
    // held back leaves the stretch just before the target to be walked normally. The negated
    // comparisons also return 0 for NaN.
    if (!(cycle > 0) || !(target - pos > 2 * cycle)) return 0;
    return std::floor((target - pos) / cycle) - 1;
}

// The length must not be 0; callers skip coincident points. An o beyond length gives a point past
// B, which callers then replace or remove.
Point_Data Along(const Device_Point& a, const Device_Point& b, double length, double o) {
    Point_Data p;
    p.X = static_cast<float>(a.X + (double(b.X) - a.X) * o / length);
    p.Y = static_cast<float>(a.Y + (double(b.Y) - a.Y) * o / length);
    return p;
}

}  // namespace

std::vector<Dash_Run> Make_Broken_Segments(const Draw_Context& c, const Device_Point* points, int count,
                                           const Line_Stroke& stroke, int size_mode, const Rect_Long_Data* view) {
    std::vector<Dash_Run> result;
    // Maps pattern steps to the parts in use: with parts 0, 1 and 3 on, used is 0, 1, 3 and cur
    // runs over 0 .. 2.
    int used[6];
    int m = 0;
    for (int i = 0; i < 6; ++i)
        if (stroke.Broken[i].Use) used[m++] = i;
    if (m == 0 || count < 2) return result;
    // Positions are kept in double: a segment far longer than the view must
    // still advance by a few pixels at a time.
    double len[6];
    double total = 0;
    for (int j = 0; j < m; ++j) {
        len[j] = Size_to_Pixel_by_Mode(c, stroke.Broken[used[j]].Length, size_mode);
        total += len[j];
    }

    // A dash is a range of pl given by index, so it stays valid when pl reallocates. Neighbouring
    // dashes share their boundary point.
    struct Dash {
        size_t first, n;
        int part;
    };
    std::vector<Point_Data> pl;
    std::vector<Dash> dashes;
    pl.reserve(101);
    pl.push_back({float(points[0].X), float(points[0].Y)});
    size_t open_first = 0;
    int cur = 0;
    double r = 0;
    bool carried = false;

    for (int s = 0; s + 1 < count; ++s) {
        const Device_Point& a = points[s];
        const Device_Point& b = points[s + 1];
        // A total of 0 would never advance o and the loop below would not end.
        if (Same(a, b) || !(total > 0)) continue;
        const double d = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        double va = 0, vb = INFINITY;
        if (view) Visible_Stretch(a, b, d, *view, va, vb);
        // A carried dash reaches r beyond the vertex, so it began at r - len[cur], a negative
        // position on this segment. A dash of 10 that meets the vertex after 7 has r = 3, starts
        // at -7 and ends at 3.
        double o = carried ? r - len[cur] : 0;
        while (o < d) {
            // Only a dash that consists of just its starting point may be moved; one that already
            // bends round a vertex has its start fixed on an earlier segment. Whole cycles leave
            // cur unchanged, so the pattern keeps its phase.
            if (view && o >= 0 && pl.size() - 1 == open_first) {
                // The open dash starts at a boundary on this segment: whole
                // cycles wholly outside the view are stepped over.
                double k = 0;
                if (o < va)
                    k = Whole_Cycles(o, std::min<double>(va, d), total);
                else if (o > vb)
                    k = Whole_Cycles(o, d, total);
                if (k >= 1) {
                    o += k * total;
                    // This point is also the end of the dash before, which is lengthened by the
                    // jump; the added stretch lies outside the view.
                    pl.back() = Along(a, b, d, o);
                }
            }
            o += len[cur];
            pl.push_back(Along(a, b, d, o));
            dashes.push_back({open_first, pl.size() - open_first, used[cur]});
            open_first = pl.size() - 1;
            cur = (cur + 1) % m;
        }
        // The starting o is below d, so the loop ran at least once and the last dash is the one
        // that passed B. With one part of 10 on a segment of 25, boundaries fall at 10, 20 and 30:
        // the dash from 20 is reopened to end at B, and r = 5.
        if (o > d) {
            // The last boundary lies beyond B: that dash stays open and bends
            // round the vertex.
            cur = (cur + m - 1) % m;
            open_first = dashes.back().first;
            dashes.pop_back();
            r = o - d;
            pl.back() = {float(b.X), float(b.Y)};
            carried = true;
        } else {
            r = 0;
            carried = false;
        }
    }
    // The line's last dash ends short at the final vertex. If a boundary fell exactly there, only
    // one point is left and nothing is added.
    if (pl.size() - open_first >= 2) dashes.push_back({open_first, pl.size() - open_first, used[cur]});

    result.reserve(dashes.size());
    for (const Dash& ds : dashes) {
        Dash_Run run;
        run.Part = ds.part;
        run.Points.assign(pl.begin() + ds.first, pl.begin() + ds.first + ds.n);
        result.push_back(std::move(run));
    }
    return result;
}

std::vector<Cross_Placement> Place_Cross_Parts(const Draw_Context& c, const Device_Point* points, int count,
                                               const Line_Cross_Set& cross, int size_mode, const Rect_Long_Data* view) {
    std::vector<Cross_Placement> out;
    int used[6];
    int m = 0;
    for (int i = 0; i < 6; ++i)
        if (cross.Part[i].Use) used[m++] = i;
    if (m == 0 || count < 2) return out;
    double iv[6];
    bool has_len[6];
    double sum = 0, cycle = 0;
    for (int j = 0; j < m; ++j) {
        iv[j] = Size_to_Pixel_by_Mode(c, cross.Part[used[j]].Interval, size_mode);
        has_len[j] = cross.Part[used[j]].Length != 0;
        sum += iv[j];
        // Only parts with a length advance the position, so they alone make up the cycle.
        if (has_len[j]) cycle += iv[j];
    }
    // Parts of length 0 are passed over without advancing; without a part
    // that both shows and advances nothing can be placed.
    if (sum == 0 || !(cycle > 0)) return out;

    int cur = 0;
    double r = 0;
    for (int s = 0; s + 1 < count; ++s) {
        const Device_Point& a = points[s];
        const Device_Point& b = points[s + 1];
        if (Same(a, b)) continue;
        const double d = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        const float ux = static_cast<float>((double(b.X) - a.X) / d), uy = static_cast<float>((double(b.Y) - a.Y) / d);
        double va = 0, vb = INFINITY;
        if (view) Visible_Stretch(a, b, d, *view, va, vb);
        // r is the distance from the last placement to the vertex, so -r is that placement's
        // position on this segment. With an interval of 10 and segments of 4, r grows to 4 and
        // then 8, and the first part lands 2 into the third segment.
        double pos = -r, prev = pos;
        while (pos < d) {
            // This cannot loop for ever, because cycle > 0 guarantees at least one part with a
            // length.
            if (!has_len[cur]) {
                cur = (cur + 1) % m;
                continue;
            }
            // Placements do not depend on points already stored, so unlike a dash the position may
            // jump from anywhere on the segment.
            if (view) {
                double k = 0;
                if (pos + iv[cur] < va)
                    k = Whole_Cycles(pos, std::min<double>(va, d), cycle);
                else if (pos > vb)
                    k = Whole_Cycles(pos, d, cycle);
                if (k >= 1) pos += k * cycle;
            }
            prev = pos;
            pos += iv[cur];
            Cross_Placement pl;
            const Point_Data p = Along(a, b, d, pos);
            pl.X = p.X;
            pl.Y = p.Y;
            pl.Part = used[cur];
            pl.Dx = ux;
            pl.Dy = uy;
            out.push_back(pl);
            cur = (cur + 1) % m;
        }
        // The placement just stored lies beyond B: it is taken back along with its step in the
        // pattern, and the distance since the one before is carried on. One exactly at B stays.
        if (pos > d) {
            out.pop_back();
            cur = (cur + m - 1) % m;
            r = d - prev;
        } else {
            r = 0;
        }
    }
    // Placements stepped over outside the view were never stored; those
    // stored but far outside it are harmless.
    return out;
}

// A quarter turn that keeps the length: (3, 4) becomes (-4, 3).
void Get_Normal_Vector(double x, double y, double& nx, double& ny) {
    nx = -y;
    ny = x;
}

// Scales (x, y) to the given length: (3, 4) with length 10 gives (6, 8), or (3, 4) when half is
// set. Vectors along an axis are handled apart because the general case divides by x, and a zero
// vector gives (0, 0).
void Get_Vector_by_Length(double x, double y, double length, bool half, double& vx, double& vy) {
    const double l = half ? length / 2 : length;
    auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
    if (x != 0 && y != 0) {
        vx = x * l / std::sqrt(x * x + y * y);
        vy = y * vx / x;
    } else if (y == 0) {
        vx = l * sign(x);
        vy = 0;
    } else {
        vx = 0;
        vy = l * sign(y);
    }
}

void Get_Offset_Segments(double x1, double y1, double x2, double y2, double d, double& ax1, double& ay1, double& ax2,
                         double& ay2, double& bx1, double& by1, double& bx2, double& by2) {
    double nx, ny, vx, vy;
    // The normal is taken from the vector pointing from the second point to the first, which fixes
    // the sides: for (0, 0) to (10, 0) and d = 2, side a lies at y = 2 and side b at y = -2. A
    // negative d swaps them.
    Get_Normal_Vector(x1 - x2, y1 - y2, nx, ny);
    Get_Vector_by_Length(nx, ny, d, false, vx, vy);
    ax1 = x1 - vx, ay1 = y1 - vy, ax2 = x2 - vx, ay2 = y2 - vy;
    bx1 = x1 + vx, by1 = y1 + vy, bx2 = x2 + vx, by2 = y2 + vy;
}

namespace {

bool Cross(const Device_Point& a1, const Device_Point& a2, const Device_Point& b1, const Device_Point& b2,
           Device_Point& p) {
    float x = 0, y = 0;
    if (!Get_Segment_CrossPoint(x, y, float(a1.X), float(a1.Y), float(a2.X), float(a2.Y), float(b1.X), float(b1.Y),
                                float(b2.X), float(b2.Y)))
        return false;
    // The crossing is rounded to whole pixels; without one, p is left as it was.
    p = {Round_Long(x), Round_Long(y)};
    return true;
}

// Joins the offset segments of one side and cuts the small loops that a
// sharp bend leaves on the inner side.
std::vector<Device_Point> Assemble_Side(const std::vector<std::pair<Device_Point, Device_Point>>& segs, bool closed) {
    std::vector<Device_Point> side;
    side.reserve(segs.size() * 2 + 2);
    // Needs at least one segment, which Make_Parallel_Lines ensures by requiring two distinct
    // points.
    side.push_back(segs[0].first);
    for (size_t i = 1; i < segs.size(); ++i) {
        Device_Point p;
        // Where neighbouring offsets cross, as on the inside of a bend, the crossing replaces both
        // ends. Otherwise both ends are kept and a straight edge bridges the gap.
        if (Cross(segs[i - 1].first, segs[i - 1].second, segs[i].first, segs[i].second, p)) {
            side.push_back(p);
        } else {
            side.push_back(segs[i - 1].second);
            side.push_back(segs[i].first);
        }
    }
    side.push_back(segs.back().second);

    std::vector<Device_Point> cut;
    cut.reserve(side.size() + 2);
    const int n = static_cast<int>(side.size());
    for (int m = 0; m < n;) {
        bool crossed = false;
        if (m + 1 < n) {
            // The edge next to m shares a vertex with it and would always touch, so the search
            // starts two on and ends after five edges. A crossing of edge 3 with edge 5 keeps
            // points 3, the crossing and 6, drops 4 and 5, and goes on from 7.
            for (int o = m + 2; o <= m + 6 && o + 1 < n; ++o) {
                // On a ring the last segment meets the first where the ring
                // closes; that is joined below, not cut as a loop.
                if (closed && m == 0 && o + 1 == n - 1) continue;
                Device_Point p;
                if (Cross(side[m], side[m + 1], side[o], side[o + 1], p)) {
                    cut.push_back(side[m]);
                    cut.push_back(p);
                    cut.push_back(side[o + 1]);
                    m = o + 2;
                    crossed = true;
                    break;
                }
            }
        }
        if (!crossed) cut.push_back(side[m++]);
    }

    // A ring must end where it starts. If its last and first edges cross, both ends move to the
    // crossing; otherwise the first point is repeated at the end. Fewer than four points would
    // make the two edges share a vertex.
    if (closed && cut.size() >= 2) {
        Device_Point p;
        const size_t k = cut.size();
        if (k >= 4 && Cross(cut[k - 2], cut[k - 1], cut[0], cut[1], p)) {
            cut.front() = p;
            cut.back() = p;
        } else {
            cut.push_back(cut.front());
        }
    }
    return cut;
}

}  // namespace

// When false is returned, the sides and counts are left untouched.
bool Make_Parallel_Lines(std::vector<Device_Point>& side_a, std::vector<Device_Point>& side_b, int32_t& count_a,
                         int32_t& count_b, const Device_Point* points, int count, double d) {
    if (count < 2) return false;
    // Repeated vertices have no direction; they are passed over.
    std::vector<Device_Point> pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i)
        if (pts.empty() || !Same(pts.back(), points[i])) pts.push_back(points[i]);
    if (pts.size() < 2) return false;
    const bool closed = Same(points[0], points[count - 1]);

    std::vector<std::pair<Device_Point, Device_Point>> sa, sb;
    sa.reserve(pts.size());
    sb.reserve(pts.size());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        Get_Offset_Segments(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, d, ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        // Offsets are rounded before they are joined, so the crossings are computed from
        // whole-pixel ends.
        sa.push_back({{Round_Long(ax1), Round_Long(ay1)}, {Round_Long(ax2), Round_Long(ay2)}});
        sb.push_back({{Round_Long(bx1), Round_Long(by1)}, {Round_Long(bx2), Round_Long(by2)}});
    }
    side_a = Assemble_Side(sa, closed);
    side_b = Assemble_Side(sb, closed);
    count_a = static_cast<int32_t>(side_a.size());
    count_b = static_cast<int32_t>(side_b.size());
    return true;
}

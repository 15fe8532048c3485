/*
 * Computes on rectangles, angles, point-to-segment distances and closed rings. The rectangle
 * functions treat X1, Y1 as the low corner and X2, Y2 as the high one, an order that
 * Get_Rect_of_Two_Points sets up. Get_Vector_Angle hands its cosine and sine to Get_Angle, so the
 * quadrant choice is made there alone. Split_Simple_Rings works through a stack of loops, relying
 * on Drop_Repeated_Points before each search and on the sign of Ring_Area2 to tell direction. No
 * state is kept between calls.
 */
#include "common/geometry.h"

#include <algorithm>
#include <cmath>

#include "common/ring_side.h"

namespace {
constexpr double kPi = 3.141592;  // the program's pi for degree conversions
}  // namespace

bool Same_Rect(const Rect_Data& a, const Rect_Data& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

Rect_Data Get_Rect_of_Two_Points(const Point_Data& p1, const Point_Data& p2) {
    Rect_Data r;
    if (p1.X >= p2.X) {
        r.X1 = p2.X;
        r.X2 = p1.X;
    } else {
        r.X1 = p1.X;
        r.X2 = p2.X;
    }
    if (p1.Y >= p2.Y) {
        r.Y1 = p2.Y;
        r.Y2 = p1.Y;
    } else {
        r.Y1 = p1.Y;
        r.Y2 = p2.Y;
    }
    return r;
}

// Reads points[start] before looking at n, so that element must exist; the vector overload checks
// this for its callers.
Rect_Data Get_Points_Rect(const Point_Data* points, int32_t start, int32_t n) {
    const Point_Data& first = points[start];
    Rect_Data r{first.X, first.Y, first.X, first.Y};
    for (int32_t i = 1; i < n; ++i) {
        const Point_Data& p = points[start + i];
        Extend_Rect_by_Point(p.X, p.Y, r);
    }
    return r;
}

// Cuts n down to the points available: with 5 points, start 3 and n 10, points 3 and 4 are used. A
// bad start or n below 1 gives a default rectangle.
Rect_Data Get_Points_Rect(const std::vector<Point_Data>& points, int32_t start, int32_t n) {
    if (start < 0 || n < 1 || static_cast<size_t>(start) >= points.size()) return Rect_Data{};
    const int32_t avail = static_cast<int32_t>(points.size()) - start;
    return Get_Points_Rect(points.data(), start, std::min(n, avail));
}

Point_Data Get_Rect_Center(const Rect_Data& r) { return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2}; }

// Rectangles that do not meet give an inverted result: X ranges 0..1 and 2..3 yield X1 = 2, X2 =
// 1. Callers must test for X1 > X2 or Y1 > Y2.
Rect_Data Get_Rect_Intersect(const Rect_Data& a, const Rect_Data& b) {
    return {std::max(a.X1, b.X1), std::max(a.Y1, b.Y1), std::min(a.X2, b.X2), std::min(a.Y2, b.Y2)};
}

void Extend_Rect_by_Rect(const Rect_Data& a, Rect_Data& b) {
    if (a.X1 < b.X1) b.X1 = a.X1;
    if (a.Y1 < b.Y1) b.Y1 = a.Y1;
    if (a.X2 > b.X2) b.X2 = a.X2;
    if (a.Y2 > b.Y2) b.Y2 = a.Y2;
}

// Turns the four corners about the centre and measures their extent, the upright box around the
// turned rectangle.
void Get_Rotated_Rect_Size(float width, float height, float angle, float& out_width, float& out_height) {
    const float hw = width / 2;
    const float hh = height / 2;
    float xs[4] = {-hw, hw, hw, -hw};
    float ys[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) Rotate_Point(xs[i], ys[i], -static_cast<double>(angle));
    out_width = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4);
    out_height = *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4);
}

// Rather than turning the rectangle, turns the point about the rectangle's centre and tests it
// against the upright sides. Points on the border count as inside.
bool Check_Point_in_Rect(float x, float y, int32_t angle, const Rect_Data& r) {
    if (angle != 0) {
        const float cx = (r.X1 + r.X2) / 2;
        const float cy = (r.Y1 + r.Y2) / 2;
        float dx = x - cx;
        float dy = y - cy;
        Rotate_Point(dx, dy, angle);
        x = dx + cx;
        y = dy + cy;
    }
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

bool Check_PointRec_in_Rect(const Point_Data& p, int32_t angle, const Rect_Data& r) {
    return Check_Point_in_Rect(p.X, p.Y, angle, r);
}

// Degrees from the +Y axis towards +X, from 0 up to but not including 360: (1, 0) gives 90, (0,
// -1) gives 180, (-1, 0) gives 270. With dy = 0 the division is skipped, so (0, 0) gives 90.
double Get_Angle(double dx, double dy) {
    const double t = (dy == 0) ? 90.0 : std::atan(std::fabs(dx / dy)) * 180.0 / kPi;
    double angle;
    if (dx >= 0) {
        angle = (dy >= 0) ? t : 180.0 - t;
    } else {
        angle = (dy >= 0) ? 360.0 - t : 180.0 + t;
    }
    // A vanishing t just left of the +Y axis rounds 360 - t to 360 itself.
    if (angle >= 360.0) angle -= 360.0;
    return angle;
}

// The unsigned angle between two vectors in whole degrees, 0 to 180; swapping a and b changes
// nothing. For (1, 0) and (0, 1), c = 0 and s = 1, giving 90.
int16_t Get_Vector_Angle(const Point_Data& a, const Point_Data& b) {
    const float la = static_cast<float>(std::sqrt(double(a.X) * a.X + double(a.Y) * a.Y));
    const float lb = static_cast<float>(std::sqrt(double(b.X) * b.X + double(b.Y) * b.Y));
    // A zero-length vector has no direction; report 0 instead of computing with NaN.
    if (la == 0 || lb == 0) return 0;
    double c = (double(a.X) * b.X + double(a.Y) * b.Y) / (double(la) * lb);
    // Rounding can carry the quotient just past 1, which would make the square root below NaN.
    c = std::clamp(c, -1.0, 1.0);
    const double s = std::sqrt(1.0 - c * c);
    return static_cast<int16_t>(std::nearbyint(Get_Angle(s, c)));
}

// Uses the perpendicular foot when it falls on the segment, otherwise the nearer end. For (4, 0)
// and the segment (0, 0)-(10, 10), t = 40 / 200 = 0.2, the foot is (2, 2) and the distance about
// 2.83.
double Get_Point_Segment_Distance(float X, float Y, float X1, float Y1, float X2, float Y2, float& nearest_X,
                                  float& nearest_Y) {
    const double px = X, py = Y, x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    const double dx = x2 - x1, dy = y2 - y1;
    const double d1 = std::sqrt((px - x1) * (px - x1) + (py - y1) * (py - y1));
    const double d2 = std::sqrt((px - x2) * (px - x2) + (py - y2) * (py - y2));

    if (dx == 0) {
        if (std::min(y1, y2) <= py && py <= std::max(y1, y2)) {
            nearest_X = X1;
            nearest_Y = Y;
            return std::fabs(px - x1);
        }
    } else if (dy == 0) {
        if (std::min(x1, x2) <= px && px <= std::max(x1, x2)) {
            nearest_X = X;
            nearest_Y = Y1;
            return std::fabs(py - y1);
        }
    } else {
        // Foot of the perpendicular, as the fraction t along the segment
        // (the intersection of the segment's line with the perpendicular
        // through the point, without the cancellation of slope-intercept form).
        const double len2 = dx * dx + dy * dy;
        const double t = ((px - x1) * dx + (py - y1) * dy) / len2;
        const double xf = x1 + t * dx;
        // Checking X alone is enough, since dx is not 0 here and X changes steadily along the
        // segment.
        if (std::min(x1, x2) <= xf && xf <= std::max(x1, x2)) {
            nearest_X = float(xf);
            nearest_Y = float(y1 + t * dy);
            return std::fabs(x1 * dy + py * dx - px * dy - y1 * dx) / std::sqrt(len2);
        }
    }
    if (d1 < d2) {
        nearest_X = X1;
        nearest_Y = Y1;
        return d1;
    }
    nearest_X = X2;
    nearest_Y = Y2;
    return d2;
}

// ---- rings written for other programs ----------------------------------------

double Ring_Area2(const std::vector<Point_Data>& r) {
    // Sums cross products, giving twice the signed area: (0,0), (1,0), (1,1), (0,1) gives +2, the
    // opposite order -2. The index wraps, so a repeated closing point adds nothing.
    double a = 0;
    for (std::size_t i = 0, n = r.size(); i < n; ++i) {
        const Point_Data& p = r[i];
        const Point_Data& q = r[(i + 1) % n];
        a += double(p.X) * double(q.Y) - double(q.X) * double(p.Y);
    }
    return a;
}

void Drop_Repeated_Points(std::vector<Point_Data>& points) {
    // Only neighbouring repeats go; a point met again later stays, which Split_Simple_Rings needs
    // to find its cuts.
    points.erase(std::unique(points.begin(), points.end(), [](const Point_Data& a, const Point_Data& b) { return Same_Point(a, b); }), points.end());
}

// Cuts only where a vertex occurs twice; edges crossing between vertices are left as they are.
std::vector<Ring_Piece> Split_Simple_Rings(const std::vector<Point_Data>& ring) {
    std::vector<Point_Data> open = ring;
    Drop_Repeated_Points(open);
    while (open.size() > 1 && Same_Point(open.front(), open.back())) open.pop_back();
    std::vector<Ring_Piece> out;
    // Must be taken before `open` is moved into the work list.
    const double whole = Ring_Area2(open);
    // Loops still to be cut, open (the closing point not repeated).
    std::vector<std::vector<Point_Data>> work{std::move(open)};
    while (!work.empty()) {
        std::vector<Point_Data> r = std::move(work.back());
        work.pop_back();
        if (r.size() < 3) continue;
        // The first point met twice cuts the loop in two.
        std::vector<std::size_t> order(r.size());
        for (std::size_t i = 0; i < r.size(); ++i) order[i] = i;
        // Sorting indices by position puts equal points side by side; the index as tie-break makes
        // cut_i smaller than cut_j.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return r[a].X != r[b].X ? r[a].X < r[b].X : r[a].Y != r[b].Y ? r[a].Y < r[b].Y : a < b;
        });
        std::size_t cut_i = 0, cut_j = 0;
        // cut_j = 0 can mean "none found" because the later index of a pair is at least 1.
        for (std::size_t k = 1; k < order.size() && cut_j == 0; ++k)
            if (Same_Point(r[order[k - 1]], r[order[k]])) {
                cut_i = order[k - 1];
                cut_j = order[k];
            }
        if (cut_j != 0) {
            // For A B C A D E the cut indices are 0 and 3, giving A B C and A D E. Each part keeps
            // one copy of the shared point and is shorter than r, so the work ends.
            std::vector<Point_Data> inner(r.begin() + std::ptrdiff_t(cut_i), r.begin() + std::ptrdiff_t(cut_j));
            std::vector<Point_Data> rest(r.begin(), r.begin() + std::ptrdiff_t(cut_i));
            rest.insert(rest.end(), r.begin() + std::ptrdiff_t(cut_j), r.end());
            Drop_Repeated_Points(inner);
            Drop_Repeated_Points(rest);
            work.push_back(std::move(inner));
            work.push_back(std::move(rest));
            continue;
        }
        const double area = Ring_Area2(r);
        // A loop without area, such as a path out and back along one line, is dropped.
        if (area == 0) continue;
        Ring_Piece piece;
        // True when the loop runs against the whole ring's direction, as one lobe of a figure
        // eight does.
        piece.Reversed = (area > 0) != (whole > 0);
        piece.Points = std::move(r);
        piece.Points.push_back(piece.Points.front());
        out.push_back(std::move(piece));
    }
    return out;
}

bool Point_Inside_Ring(const Point_Data& p, const std::vector<Point_Data>& ring) {
    // Any side value other than 1 counts as not inside.
    return Point_Ring_Side(p.X, p.Y, ring) == 1;
}

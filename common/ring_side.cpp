#include "common/ring_side.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

int Point_Ring_Side(double x, double y, const std::vector<Point_Data>& ring) {
    bool inside = false;
    for (std::size_t i = 0, n = ring.size(); i + 1 < n; ++i) {
        const double ax = ring[i].X, ay = ring[i].Y, bx = ring[i + 1].X, by = ring[i + 1].Y;
        // Twice the signed area of (a, b, p): 0 when p is on the line a-b.
        const double cross = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
        if (cross == 0 && std::min(ax, bx) <= x && x <= std::max(ax, bx) && std::min(ay, by) <= y &&
            y <= std::max(ay, by))
            return 0;
        // An edge the horizontal through p crosses (its lower end counted),
        // crossed to the right of p.
        if ((ay > y) != (by > y) && (cross > 0) == (by > ay)) inside = !inside;
    }
    return inside ? 1 : -1;
}

int Ring_Side_of_Ring(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b, bool* along) {
    if (along) *along = false;
    const std::size_t n = a.size();
    // Two points off b are asked, so that a ring crossing b is not inside.
    int found = 0;
    for (std::size_t i = 0; i + 1 < n && found < 2; ++i)
        if (const int s = Point_Ring_Side(a[i].X, a[i].Y, b)) {
            if (s < 0) return s;
            ++found;
        }
    for (std::size_t i = 0; i + 1 < n && found < 2; ++i) {
        const double mx = (double(a[i].X) + a[i + 1].X) / 2, my = (double(a[i].Y) + a[i + 1].Y) / 2;
        if (const int s = Point_Ring_Side(mx, my, b)) {
            if (s < 0) return s;
            ++found;
        }
    }
    if (found > 0) return 1;
    if (along) *along = true;
    // A ring without area (a line run out and back) has nothing inside b,
    // and no point of its fill to look for.
    if (!Ring_Has_Area(a)) return -1;
    // Every vertex and midpoint of a lies on b: the side of a point of a's
    // own (even-odd) fill just off the middle of an edge, on whichever side
    // of the edge the fill lies (a ring whose loops turn both ways, as a
    // bow tie's do, has it on the left of some edges and the right of
    // others, and a signed area of 0 when its loops are alike).
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = double(a[i + 1].X) - a[i].X, dy = double(a[i + 1].Y) - a[i].Y;
        if (dx == 0 && dy == 0) continue;
        for (const double k : {1e-6, -1e-6}) {  // left of the edge, then right
            const double mx = (double(a[i].X) + a[i + 1].X) / 2 - k * dy,
                         my = (double(a[i].Y) + a[i + 1].Y) / 2 + k * dx;
            if (Point_Ring_Side(mx, my, a) != 1) continue;
            if (const int s = Point_Ring_Side(mx, my, b)) return s;
        }
    }
    // No point beside a's edges is inside a and off b.
    return -1;
}

bool Ring_Has_Area(const std::vector<Point_Data>& ring) {
    // Loops of opposite turn may cancel: then the pieces of the fill decide.
    return Ring_Area2(ring) != 0 || !Split_Ring_As_Filled(ring).empty();
}

namespace {

// A point the ring gains on edge `Edge` (from vertex Edge), `T` along it.
struct Added_Point {
    std::size_t Edge;
    double T;
    Point_Data P;
};

// Where edges i (a-b) and j (c-d) meet at one point that is not a vertex
// both share: a proper crossing, or an end of one inside the other.
void Meet(std::size_t i, const Point_Data& a, const Point_Data& b, std::size_t j, const Point_Data& c,
          const Point_Data& d, std::vector<Added_Point>& added) {
    const int o1 = Turn_Sign(a, b, c), o2 = Turn_Sign(a, b, d);
    const int o3 = Turn_Sign(c, d, a), o4 = Turn_Sign(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        double t = 0;
        const Point_Data p = Crossing_Point(a, b, c, d, t);
        added.push_back({i, t, p});
        added.push_back({j, Along_Edge(c, d, p), p});
        return;
    }
    if (o1 == 0 && o2 == 0) return;  // along one line: left as it is
    // An end of one edge inside the other (not at its ends).
    if (o1 == 0 && Inside_Edge(c, a, b)) added.push_back({i, Along_Edge(a, b, c), c});
    if (o2 == 0 && Inside_Edge(d, a, b)) added.push_back({i, Along_Edge(a, b, d), d});
    if (o3 == 0 && Inside_Edge(a, c, d)) added.push_back({j, Along_Edge(c, d, a), a});
    if (o4 == 0 && Inside_Edge(b, c, d)) added.push_back({j, Along_Edge(c, d, b), b});
}

// Whether the ring, passing point p twice (from a1 to b1, and from a2 to
// b2), crosses itself there: the two passes' directions alternate round p.
bool Passes_Cross(const Point_Data& p, const Point_Data& a1, const Point_Data& b1, const Point_Data& a2,
                  const Point_Data& b2) {
    auto angle = [&](const Point_Data& q) { return std::atan2(double(q.Y) - p.Y, double(q.X) - p.X); };
    const double t[4] = {angle(a1), angle(b1), angle(a2), angle(b2)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (t[i] == t[j]) return false;  // along one another: no crossing to undo
    // b1 lies between the others' two directions on one side only.
    auto between = [](double lo, double hi, double x) { return lo < hi ? lo < x && x < hi : x > lo || x < hi; };
    return between(t[0], t[1], t[2]) != between(t[0], t[1], t[3]);
}

// The open ring (closing point not repeated), where it passes a point
// twice crossing itself, turned there to touch itself instead: the stretch
// between the two passes reversed.  A reversal keeps which pairs of
// directions meet at every other point, so one pass over the points does.
void Uncross(std::vector<Point_Data>& r) {
    const std::size_t n = r.size();
    if (n < 4) return;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    auto less = [&](std::size_t a, std::size_t b) { return r[a].X != r[b].X ? r[a].X < r[b].X : r[a].Y < r[b].Y; };
    std::sort(order.begin(), order.end(), less);
    std::vector<Point_Data> twice;
    for (std::size_t k = 1; k < n; ++k)
        if (Same_Point(r[order[k - 1]], r[order[k]]) && (k + 1 == n || !Same_Point(r[order[k]], r[order[k + 1]])) &&
            (k < 2 || !Same_Point(r[order[k - 2]], r[order[k]])))
            twice.push_back(r[order[k]]);
    for (const Point_Data& p : twice) {
        std::size_t i = n, j = n;
        for (std::size_t k = 0; k < n; ++k)
            if (Same_Point(r[k], p)) (i == n ? i : j) = k;
        if (j == n) continue;
        const Point_Data& a1 = r[(i + n - 1) % n];
        const Point_Data& b1 = r[(i + 1) % n];
        const Point_Data& a2 = r[(j + n - 1) % n];
        const Point_Data& b2 = r[(j + 1) % n];
        if (Passes_Cross(p, a1, b1, a2, b2))
            std::reverse(r.begin() + std::ptrdiff_t(i + 1), r.begin() + std::ptrdiff_t(j));
    }
}

// Calls meet(i, j) for every two edges i, j of the closed ring r (n edges)
// that are not neighbours and whose boxes overlap, until it returns true:
// the edges in order of their left ends, each met with those that begin
// before it ends.  Returns whether one call returned true.
template <class Meet_Edges> bool Sweep_Edges(const Point_Data* r, std::size_t n,
                                             std::vector<std::pair<float, std::size_t>>& order, Meet_Edges meet) {
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = {std::min(r[i].X, r[i + 1].X), i};
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k].second;
        const float right = std::max(r[i].X, r[i + 1].X);
        const float bottom = std::min(r[i].Y, r[i + 1].Y), top = std::max(r[i].Y, r[i + 1].Y);
        for (std::size_t m = k + 1; m < n && order[m].first <= right; ++m) {
            const std::size_t j = order[m].second;
            if (std::max(r[j].Y, r[j + 1].Y) < bottom || std::min(r[j].Y, r[j + 1].Y) > top) continue;
            // Neighbouring edges share a vertex and meet there (or run back
            // along each other, a spike the cut at repeated points takes).
            const bool next = j == i + 1 || i == j + 1 || (std::min(i, j) == 0 && std::max(i, j) == n - 1);
            if (next) continue;
            if (meet(i, j)) return true;
        }
    }
    return false;
}

}  // namespace

bool Ring_Meets_Itself(const Point_Data* ring, std::size_t count) {
    if (count < 4) return false;
    thread_local std::vector<std::pair<float, std::size_t>> order;
    thread_local std::vector<Added_Point> added;
    return Sweep_Edges(ring, count - 1, order, [&](std::size_t i, std::size_t j) {
        const Point_Data &a = ring[i], &b = ring[i + 1], &c = ring[j], &d = ring[j + 1];
        // A point passed twice, or a zero-length edge beside a neighbour.
        if (Same_Point(a, c) || Same_Point(a, d) || Same_Point(b, c) || Same_Point(b, d)) return true;
        added.clear();
        Meet(i, a, b, j, c, d, added);
        return !added.empty();
    });
}

std::vector<std::vector<Point_Data>> Split_Crossing_Ring(const std::vector<Point_Data>& ring) {
    std::vector<Point_Data> r = ring;
    Drop_Repeated_Points(r);
    const std::size_t n = r.size() < 2 ? 0 : r.size() - 1;  // edges
    if (n < 3) return {};
    std::vector<std::pair<float, std::size_t>> order;
    std::vector<Added_Point> added;
    Sweep_Edges(r.data(), n, order, [&](std::size_t i, std::size_t j) {
        Meet(i, r[i], r[i + 1], j, r[j], r[j + 1], added);
        return false;
    });
    if (added.empty()) return {};
    std::sort(added.begin(), added.end(), [](const Added_Point& a, const Added_Point& b) {
        return a.Edge != b.Edge ? a.Edge < b.Edge : a.T < b.T;
    });
    std::vector<Point_Data> noded;
    noded.reserve(r.size() + added.size());
    std::size_t q = 0;
    for (std::size_t i = 0; i < n; ++i) {
        noded.push_back(r[i]);
        for (; q < added.size() && added[q].Edge == i; ++q) noded.push_back(added[q].P);
    }
    // A crossing single precision put on a vertex is that vertex.
    Drop_Repeated_Points(noded);
    while (noded.size() > 1 && Same_Point(noded.front(), noded.back())) noded.pop_back();
    Uncross(noded);
    noded.push_back(noded.front());
    std::vector<std::vector<Point_Data>> out;
    for (Ring_Piece& piece : Split_Simple_Rings(noded)) out.push_back(std::move(piece.Points));
    return out;
}

std::vector<Ring_Piece> Split_Ring_As_Filled(const std::vector<Point_Data>& ring) {
    std::vector<Ring_Piece> pieces;
    std::vector<std::vector<Point_Data>> cut = Split_Crossing_Ring(ring);
    if (cut.empty()) {
        pieces = Split_Simple_Rings(ring);
    } else {
        for (auto& c : cut) pieces.push_back({std::move(c), false});
    }
    if (pieces.size() < 2) return pieces;
    for (Ring_Piece& p : pieces) {
        int inside = 0;
        for (const Ring_Piece& q : pieces)
            if (&q != &p && Ring_Side_of_Ring(p.Points, q.Points) == 1) ++inside;
        p.Reversed = inside % 2 == 1;
    }
    return pieces;
}

namespace {

// A ring's points (closing point and repeats dropped) from its smallest
// point, in the direction and from the occurrence of that point that
// gives the smallest sequence: equal for rings that coincide.
std::vector<Point_Data> Canonical_Ring(const std::vector<Point_Data>& ring) {
    std::vector<Point_Data> r = ring;
    Drop_Repeated_Points(r);
    while (r.size() > 1 && Same_Point(r.front(), r.back())) r.pop_back();
    auto less = [](const Point_Data& a, const Point_Data& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; };
    if (r.empty()) return r;
    const Point_Data low = *std::min_element(r.begin(), r.end(), less);
    std::vector<Point_Data> best, cand(r.size());
    for (int way = 0; way < 2; ++way) {
        if (way == 1) std::reverse(r.begin(), r.end());
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (!Same_Point(r[i], low)) continue;
            for (std::size_t k = 0; k < r.size(); ++k) cand[k] = r[(i + k) % r.size()];
            if (best.empty() || std::lexicographical_compare(cand.begin(), cand.end(), best.begin(), best.end(), less))
                best = cand;
        }
    }
    return best;
}

}  // namespace

std::vector<bool> Coinciding_Rings(const std::vector<std::vector<Point_Data>>& rings) {
    std::vector<bool> out(rings.size(), false);
    if (rings.size() < 2) return out;
    // Only rings of one box are compared point by point.
    using Box = std::array<float, 4>;
    std::vector<std::pair<Box, std::size_t>> boxes;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (rings[k].empty()) continue;
        Box b{rings[k][0].X, rings[k][0].Y, rings[k][0].X, rings[k][0].Y};
        for (const Point_Data& p : rings[k])
            b = {std::min(b[0], p.X), std::min(b[1], p.Y), std::max(b[2], p.X), std::max(b[3], p.Y)};
        boxes.push_back({b, k});
    }
    std::sort(boxes.begin(), boxes.end());
    for (std::size_t i = 0, j = 0; i < boxes.size(); i = j) {
        for (j = i + 1; j < boxes.size() && boxes[j].first == boxes[i].first;) ++j;
        if (j - i < 2) continue;
        std::vector<std::pair<std::vector<Point_Data>, std::size_t>> same;
        for (std::size_t k = i; k < j; ++k) same.push_back({Canonical_Ring(rings[boxes[k].second]), boxes[k].second});
        auto less = [](const Point_Data& a, const Point_Data& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; };
        std::sort(same.begin(), same.end(), [&](const auto& a, const auto& b) {
            return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), less);
        });
        for (std::size_t k = 0; k + 1 < same.size(); ++k)
            if (std::equal(same[k].first.begin(), same[k].first.end(), same[k + 1].first.begin(),
                           same[k + 1].first.end(), Same_Point)) {
                out[same[k].second] = out[same[k + 1].second] = true;
                ++k;
            }
    }
    return out;
}

#include "common/object_rings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/ring_side.h"

namespace {

// One edge of a ring, from A to B; `Ring` is the ring it belongs to.
struct Ring_Edge {
    Point_Data A, B;
    std::size_t Ring;
};

bool Point_Less(const Point_Data& a, const Point_Data& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; }

// The edges of the rings, those without length left out.
std::vector<Ring_Edge> Ring_Edges_of(const std::vector<std::vector<Point_Data>>& rings) {
    std::vector<Ring_Edge> edges;
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t i = 0; i + 1 < rings[r].size(); ++i)
            if (!Same_Point(rings[r][i], rings[r][i + 1])) edges.push_back({rings[r][i], rings[r][i + 1], r});
    return edges;
}

// Calls meet(i, j) for every two edges whose boxes overlap, until it
// returns true (the edges in order of their left ends, each met with those
// that begin before it ends); returns whether one call returned true.
template <class Meet> bool Sweep_Ring_Edges(const std::vector<Ring_Edge>& edges, Meet meet) {
    std::vector<std::pair<float, std::size_t>> order(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) order[i] = {std::min(edges[i].A.X, edges[i].B.X), i};
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Ring_Edge& e = edges[order[k].second];
        const float right = std::max(e.A.X, e.B.X);
        const float bottom = std::min(e.A.Y, e.B.Y), top = std::max(e.A.Y, e.B.Y);
        for (std::size_t m = k + 1; m < order.size() && order[m].first <= right; ++m) {
            const Ring_Edge& f = edges[order[m].second];
            if (std::max(f.A.Y, f.B.Y) < bottom || std::min(f.A.Y, f.B.Y) > top) continue;
            if (meet(order[k].second, order[m].second)) return true;
        }
    }
    return false;
}

// Whether two edges cross at a point inside both, or lie along one line
// sharing a piece of positive length.
bool Cross_Or_Share(const Ring_Edge& e, const Ring_Edge& f) {
    const int o1 = Turn_Sign(e.A, e.B, f.A), o2 = Turn_Sign(e.A, e.B, f.B);
    const int o3 = Turn_Sign(f.A, f.B, e.A), o4 = Turn_Sign(f.A, f.B, e.B);
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    if (o1 != 0 || o2 != 0) return false;
    // Along one line: a piece is shared when an end of one lies inside the
    // other, or both have the same ends.
    const bool same = (Same_Point(e.A, f.A) && Same_Point(e.B, f.B)) || (Same_Point(e.A, f.B) && Same_Point(e.B, f.A));
    return same || Inside_Edge(f.A, e.A, e.B) || Inside_Edge(f.B, e.A, e.B) || Inside_Edge(e.A, f.A, f.B) ||
           Inside_Edge(e.B, f.A, f.B);
}

// A point an edge gains, `T` along it.
struct Edge_Cut {
    double T;
    Point_Data P;
};

// The points where edges e and f meet inside one of them, added to that
// edge's cuts.
void Add_Edge_Cuts(const Ring_Edge& e, const Ring_Edge& f, std::vector<Edge_Cut>& at_e, std::vector<Edge_Cut>& at_f) {
    const int o1 = Turn_Sign(e.A, e.B, f.A), o2 = Turn_Sign(e.A, e.B, f.B);
    const int o3 = Turn_Sign(f.A, f.B, e.A), o4 = Turn_Sign(f.A, f.B, e.B);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        double t = 0;
        const Point_Data p = Crossing_Point(e.A, e.B, f.A, f.B, t);
        at_e.push_back({Along_Edge(e.A, e.B, p), p});
        at_f.push_back({Along_Edge(f.A, f.B, p), p});
        return;
    }
    if (o1 == 0 && Inside_Edge(f.A, e.A, e.B)) at_e.push_back({Along_Edge(e.A, e.B, f.A), f.A});
    if (o2 == 0 && Inside_Edge(f.B, e.A, e.B)) at_e.push_back({Along_Edge(e.A, e.B, f.B), f.B});
    if (o3 == 0 && Inside_Edge(e.A, f.A, f.B)) at_f.push_back({Along_Edge(f.A, f.B, e.A), e.A});
    if (o4 == 0 && Inside_Edge(e.B, f.A, f.B)) at_f.push_back({Along_Edge(f.A, f.B, e.B), e.B});
}

Rect_Data Ring_Rect(const std::vector<Point_Data>& ring) { return Get_Points_Rect(ring, 0, int32_t(ring.size())); }

// Whether (x, y) lies inside an odd number of the rings.
bool In_Even_Odd_Fill(double x, double y, const std::vector<std::vector<Point_Data>>& rings,
                      const std::vector<Rect_Data>& boxes) {
    bool in = false;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Rect_Data& b = boxes[r];
        if (x < b.X1 || x > b.X2 || y < b.Y1 || y > b.Y2) continue;
        if (Point_Ring_Side(x, y, rings[r]) == 1) in = !in;
    }
    return in;
}

// The rings' overlay: cut at every point where two edges meet, the pieces
// of edges lying on an even number of rings dropped, the rest turned with
// the fill on their left and chained into rings, each cut at the points it
// passes twice.  Empty when the pieces do not chain (single precision
// having moved a crossing off an edge).
bool Overlay_Rings(const std::vector<std::vector<Point_Data>>& rings, std::vector<Filled_Ring>& out) {
    const std::vector<Ring_Edge> edges = Ring_Edges_of(rings);
    std::vector<std::vector<Edge_Cut>> cuts(edges.size());
    Sweep_Ring_Edges(edges, [&](std::size_t i, std::size_t j) {
        Add_Edge_Cuts(edges[i], edges[j], cuts[i], cuts[j]);
        return false;
    });
    // The pieces, each from its smaller end, sorted to count them.
    std::vector<std::pair<Point_Data, Point_Data>> pieces;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        std::vector<Edge_Cut>& c = cuts[i];
        std::sort(c.begin(), c.end(), [](const Edge_Cut& a, const Edge_Cut& b) { return a.T < b.T; });
        Point_Data from = edges[i].A;
        auto add = [&](const Point_Data& to) {
            if (Same_Point(from, to)) return;
            pieces.push_back(Point_Less(from, to) ? std::make_pair(from, to) : std::make_pair(to, from));
            from = to;
        };
        for (const Edge_Cut& k : c) add(k.P);
        add(edges[i].B);
    }
    auto piece_less = [](const auto& a, const auto& b) {
        return Point_Less(a.first, b.first) || (Same_Point(a.first, b.first) && Point_Less(a.second, b.second));
    };
    std::sort(pieces.begin(), pieces.end(), piece_less);
    std::vector<Rect_Data> boxes;
    for (const auto& r : rings) boxes.push_back(Ring_Rect(r));
    // The pieces on an odd number of rings, turned with the fill on the left.
    std::vector<std::pair<Point_Data, Point_Data>> kept;
    for (std::size_t i = 0, j = 0; i < pieces.size(); i = j) {
        for (j = i + 1; j < pieces.size() && !piece_less(pieces[i], pieces[j]); ++j) {}
        if ((j - i) % 2 == 0) continue;
        const Point_Data a = pieces[i].first, b = pieces[i].second;
        const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, k = 1e-6;
        const double mx = (double(a.X) + b.X) / 2, my = (double(a.Y) + b.Y) / 2;
        const bool left = In_Even_Odd_Fill(mx - k * dy, my + k * dx, rings, boxes);
        const bool right = In_Even_Odd_Fill(mx + k * dy, my - k * dx, rings, boxes);
        if (left == right) return false;
        kept.push_back(left ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    // The pieces leaving each point, by their first point.
    std::sort(kept.begin(), kept.end(), piece_less);
    std::vector<bool> used(kept.size(), false);
    auto angle = [](const Point_Data& from, const Point_Data& to) {
        return std::atan2(double(to.Y) - from.Y, double(to.X) - from.X);
    };
    // The piece to go on with at the end of piece e: of those leaving that
    // point, the first clockwise from the way back (the sharpest turn to
    // the left, round the fill on the left).
    auto next = [&](std::size_t e) -> std::size_t {
        const Point_Data v = kept[e].second;
        const double back = angle(v, kept[e].first);
        auto lo = std::lower_bound(kept.begin(), kept.end(), v,
                                   [](const auto& p, const Point_Data& q) { return Point_Less(p.first, q); });
        std::size_t best = kept.size();
        double best_turn = 0;
        for (auto it = lo; it != kept.end() && Same_Point(it->first, v); ++it) {
            double turn = back - angle(v, it->second);
            while (turn <= 0) turn += 2 * M_PI;
            while (turn > 2 * M_PI) turn -= 2 * M_PI;
            if (best == kept.size() || turn < best_turn) best = std::size_t(it - kept.begin()), best_turn = turn;
        }
        return best;
    };
    std::vector<Filled_Ring> rebuilt;
    for (std::size_t s = 0; s < kept.size(); ++s) {
        if (used[s]) continue;
        std::vector<Point_Data> ring{kept[s].first};
        std::size_t e = s;
        while (true) {
            used[e] = true;
            ring.push_back(kept[e].second);
            const std::size_t n = next(e);
            if (n == s) break;
            if (n == kept.size() || used[n]) return false;
            e = n;
        }
        for (Ring_Piece& p : Split_Simple_Rings(ring)) {
            const bool hole = Ring_Area2(p.Points) < 0;
            rebuilt.push_back({std::move(p.Points), hole});
        }
    }
    out = std::move(rebuilt);
    return true;
}

}  // namespace

std::vector<Filled_Ring> Object_Rings_As_Filled(const std::vector<std::vector<Point_Data>>& loops,
                                                const std::vector<bool>& holes) {
    std::vector<Filled_Ring> rings;
    // The rings without repeated points, as the checks below read them.
    std::vector<std::vector<Point_Data>> clean;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const bool hole = k < holes.size() && holes[k];
        std::vector<Point_Data> r = loops[k];
        Drop_Repeated_Points(r);
        if (r.size() > 1 && !Same_Point(r.front(), r.back())) r.push_back(r.front());
        if (r.size() < 4) continue;  // no area
        if (!Ring_Meets_Itself(r.data(), r.size())) {
            // A simple ring: as given, when it has an area.
            if (Ring_Area2(r) == 0) continue;
            rings.push_back({loops[k], hole});
            if (!Same_Point(loops[k].front(), loops[k].back())) rings.back().Points.push_back(r.front());
            clean.push_back(std::move(r));
            continue;
        }
        for (Ring_Piece& p : Split_Ring_As_Filled(r)) {
            clean.push_back(p.Points);
            rings.push_back({std::move(p.Points), hole != p.Reversed});
        }
    }
    // Two rings alike show nothing.
    const std::vector<bool> cancelled = Coinciding_Rings(clean);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (cancelled[k]) continue;
        if (kept != k) {
            rings[kept] = std::move(rings[k]);
            clean[kept] = std::move(clean[k]);
        }
        ++kept;
    }
    rings.resize(kept);
    clean.resize(kept);
    // Rings that cross one another or share a piece of an edge are no
    // valid polygon: overlaid.
    const std::vector<Ring_Edge> edges = Ring_Edges_of(clean);
    const bool overlay = Sweep_Ring_Edges(edges, [&](std::size_t i, std::size_t j) {
        return edges[i].Ring != edges[j].Ring && Cross_Or_Share(edges[i], edges[j]);
    });
    if (!overlay) return rings;
    std::vector<Filled_Ring> rebuilt;
    // Where the pieces do not chain, the rings as they are: their fill is
    // still the object's.
    if (!Overlay_Rings(clean, rebuilt)) return rings;
    return rebuilt;
}

std::vector<int> Hole_Owners(const std::vector<Filled_Ring>& rings) {
    std::vector<int> owners(rings.size(), -1);
    std::vector<Rect_Data> boxes;
    std::vector<double> areas;
    for (const Filled_Ring& r : rings) {
        boxes.push_back(Ring_Rect(r.Points));
        areas.push_back(std::fabs(Ring_Area2(r.Points)));
    }
    for (std::size_t h = 0; h < rings.size(); ++h) {
        if (!rings[h].Hole) continue;
        const Rect_Data& hb = boxes[h];
        for (std::size_t o = 0; o < rings.size(); ++o) {
            const Rect_Data& ob = boxes[o];
            if (rings[o].Hole || hb.X1 < ob.X1 || hb.Y1 < ob.Y1 || hb.X2 > ob.X2 || hb.Y2 > ob.Y2) continue;
            if (owners[h] >= 0 && areas[o] >= areas[std::size_t(owners[h])]) continue;
            if (Ring_Side_of_Ring(rings[h].Points, rings[o].Points) == 1) owners[h] = int(o);
        }
    }
    return owners;
}

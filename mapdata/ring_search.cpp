/*
 * Finds the ring of lines around a point. Find_Line_above_Point follows a vertical from the point
 * toward smaller Y and returns the nearest accepted line; Get_Polygon_Lines_around_Point starts
 * there and walks from line end to line end until it is back where it began. The caller's index
 * line_ends supplies the lines meeting at each end, with the line number as tag and point number 0
 * for a first point. Edit_Target limits only the starting line; later ones are accepted by kind
 * alone.
 */
#include "mapdata/ring_search.h"
#include "mapdata/line_topology.h"

#include <algorithm>
#include <cmath>

namespace {

// How often the vertical is shifted before a persisting tie is given up.
constexpr int kMaxShifts = 20;

// Only the first Kind entry counts, and a missing kind or an index outside either table rejects
// the line.
bool kind_accepted(const Map_Data& map, const Map_Line& l, int32_t group) {
    if (l.Kind.empty() || group < 0 || group >= int32_t(map.ObjectKind_Data.size())) return false;
    const int32_t kind = l.Kind[0].Kind;
    const auto& use = map.ObjectKind_Data[group].Use_LineKind;
    return kind >= 0 && kind < int32_t(use.size()) && use[kind];
}

bool usable(const Map_Data& map, const Map_Line& l, int32_t group) {
    return l.Edit_Target && kind_accepted(map, l, group);
}

// A shift of the vertical that changes X in single precision: 0.0001, or
// four units in the last place where X is too large for that.
float shift_of(float x) {
    // At x = 100000 neighbouring floats are 0.0078125 apart, so 0.0001 would vanish in the
    // addition and the shift becomes 0.03125.
    const float a = std::fabs(x);
    const float ulp = std::nextafter(a, INFINITY) - a;
    return std::max(0.0001f, 4 * ulp);
}

struct Candidate {
    float y;
    int32_t line;
    int32_t segment;
};

}  // namespace

bool Find_Line_above_Point(const Map_Data& map, float X, float Y, int32_t& line, int32_t& segment, int32_t group) {
    const int32_t line_num = std::min<int32_t>(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    float x = X;
    for (int attempt = 0; attempt <= kMaxShifts; ++attempt) {
        std::vector<Candidate> found;
        found.reserve(51);
        for (int32_t n = 0; n < line_num; ++n) {
            const Map_Line& l = map.Line_Data[n];
            // Y grows downward, so a line whose top edge Rect.Y1 exceeds Y lies wholly below the
            // point.
            if (x < l.Rect.X1 || x > l.Rect.X2 || l.Rect.Y1 > Y) continue;
            if (!usable(map, l, group)) continue;
            const auto& p = l.Points;
            const int32_t pn = Line_Vertex_Count(l);
            bool has = false;
            Candidate best{0, n, 0};
            for (int32_t i = 0; i + 1 < pn; ++i) {
                const Point_Data& a = p[i];
                const Point_Data& b = p[i + 1];
                if (x < std::min(a.X, b.X) || x > std::max(a.X, b.X)) continue;
                // A segment owns its start but not its end, so a vertex shared by two segments is
                // tested once, as the start of the later one.
                if (a.X == b.X || x == b.X) continue;
                float cy;
                if (x == a.X && i > 0) {
                    // The vertical passes through an inner vertex: a crossing
                    // only when the line goes on to the other side.
                    if (!((b.X - x) * (p[i - 1].X - x) < 0 && a.Y <= Y)) continue;
                    cy = a.Y;
                } else {
                    const float slope = (b.Y - a.Y) / (b.X - a.X);
                    cy = a.Y + (x - a.X) * slope;
                    if (cy > Y) continue;
                }
                if (!has || cy >= best.y) {
                    best.y = cy;
                    best.segment = i;
                    has = true;
                }
            }
            if (has) found.push_back(best);
        }
        if (found.empty()) return false;
        // The nearest crossing above the point has the largest Y.
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.y > b.y; });
        // Two lines crossing at the same nearest Y, as where they meet at a shared end, cannot be
        // ranked. The whole search restarts with x a little to the right; ties farther up do not
        // matter.
        if (found.size() >= 2 && found[0].y == found[1].y) {
            x += shift_of(x);
            continue;
        }
        line = found[0].line;
        segment = found[0].segment;
        return true;
    }
    return false;
}

bool Get_Polygon_Lines_around_Point(const Map_Data& map, float X, float Y, int32_t& count, std::vector<int32_t>& lines,
                                    int32_t group, clsSpatialIndexSearch& line_ends) {
    int32_t l0 = -1, s = 0;
    if (!Find_Line_above_Point(map, X, Y, l0, s, group)) return false;
    const Map_Line& first = map.Line_Data[l0];
    const int32_t n0 = Line_Vertex_Count(first);
    Point_Data start, current, previous;
    // Chooses the walking direction so that the found segment is run from right to left, which
    // keeps the point on the left hand on the drawn map. A segment stored left to right is
    // therefore walked backwards, toward Points[0], and the ring must close at the line's last
    // point.
    if (first.Points[s + 1].X > first.Points[s].X) {
        start = first.Points[n0 - 1];
        current = first.Points[0];
        previous = first.Points[1];
    } else {
        start = first.Points[0];
        current = first.Points[n0 - 1];
        previous = first.Points[n0 - 2];
    }
    lines.assign(1, l0);
    count = 1;
    if (Same_Point(current, start)) return true;

    // Bars a line from being taken twice, which also ends the walk: each pass adds a new line or
    // returns.
    std::vector<bool> in_ring(map.Line_Data.size(), false);
    in_ring[l0] = true;
    int32_t current_line = l0;
    std::vector<int32_t> objs, pnums, tags;
    struct Junction {
        int32_t line, direction;
        Point_Data next;
    };
    while (true) {
        const int32_t k = line_ends.GetSamePointNumberAlley(current.X, current.Y, objs, pnums, tags);
        if (k <= 0) return false;
        std::vector<Junction> cands;
        for (int32_t e = 0; e < k; ++e) {
            const int32_t ln = tags[e];
            if (ln == current_line || ln < 0 || ln >= int32_t(map.Line_Data.size())) continue;
            const Map_Line& l = map.Line_Data[ln];
            if (!kind_accepted(map, l, group) || in_ring[ln]) continue;
            const int32_t pn = Line_Vertex_Count(l);
            if (pn == 0) continue;
            const int32_t dir = pnums[e] == 0 ? 1 : -1;
            const Point_Data nb = dir == 1 ? l.Points[std::min(1, pn - 1)] : l.Points[std::max(pn - 2, 0)];
            cands.push_back({ln, dir, nb});
        }
        // A dead end; lines and count keep the part already walked.
        if (cands.empty()) return false;
        size_t chosen = 0;
        if (cands.size() > 1) {
            // Turn the picture so that the incoming segment lies on the X
            // axis: the current point at the origin, the previous one on +X.
            const double dx = double(current.X) - previous.X;
            const double dy = double(current.Y) - previous.Y;
            const double len = std::sqrt(dx * dx + dy * dy);
            double smallest = 361;
            if (len > 0) {
                // With previous (0, 0) and current (10, 0), c is -1 and sn 0, so a neighbour at
                // (10, -5) lands on (0, 5) and one at (10, 5) on (0, -5). The smallest angle wins,
                // the earlier candidate on a tie.
                const double c = -dx / len, sn = dy / len;
                for (size_t j = 0; j < cands.size(); ++j) {
                    const double vx = double(cands[j].next.X) - previous.X;
                    const double vy = double(cands[j].next.Y) - previous.Y;
                    const double tx = vx * c - vy * sn + len;
                    const double ty = vx * sn + vy * c;
                    const double r = std::sqrt(tx * tx + ty * ty);
                    // A neighbour equal to the current point has no direction, and the divisions
                    // by r below would be by zero.
                    if (r == 0) continue;
                    const double a = Get_Angle(ty / r, tx / r);
                    if (a < smallest) {
                        smallest = a;
                        chosen = j;
                    }
                }
            }
        }
        const Junction& j = cands[chosen];
        lines.push_back(j.line);
        ++count;
        in_ring[j.line] = true;
        current_line = j.line;
        const Map_Line& l = map.Line_Data[j.line];
        const int32_t pn = Line_Vertex_Count(l);
        // Moves to the far end of the chosen line; previous becomes the vertex beside it, from
        // which the next turn is measured.
        if (j.direction == 1) {
            current = l.Points[pn - 1];
            previous = l.Points[std::max(pn - 2, 0)];
        } else {
            current = l.Points[0];
            previous = l.Points[std::min(1, pn - 1)];
        }
        if (Same_Point(current, start)) return true;
    }
}

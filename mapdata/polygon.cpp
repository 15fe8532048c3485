/*
 * Turns the lines an object uses at a date into closed rings and works out their points, winding
 * and nesting and the object's shape. Lines are chained where their end points coincide exactly.
 * The result is a Loop_Table whose entries give a start and a length in a Loop_Line list, each
 * item naming a line and the direction to walk it. The point and depth functions read that pair,
 * so chaining comes first. The shape functions use Make_Object_Loops instead, which only counts
 * rings and stops at the first open end.
 */
#include "mapdata/polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "common/ring_side.h"
#include "common/spatial_index.h"
#include "mapdata/dates.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_geometry.h"

namespace {

Point_Data first_point(const Map_Line& l) { return Line_Vertex_Count(l) > 0 ? l.Points[0] : Point_Data{}; }

Point_Data last_point(const Map_Line& l) {
    const int32_t n = Line_Vertex_Count(l);
    return n > 0 ? l.Points[size_t(n - 1)] : Point_Data{};
}

bool valid_line(const Map_Data& map, int32_t line) {
    return line == -1 || (line >= 0 && line < int32_t(map.Line_Data.size()));
}

}  // namespace

// ---- chaining ------------------------------------------------------------------

int32_t Make_Object_Loops(const Map_Data& map, int32_t object, int32_t date, float* X, float* Y) {
    // Gives -1 when the object has no lines at the date, 0 for a line and the number of rings
    // otherwise. X and Y may be null and are written only where a chain stops open.
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(map, object, date, items);
    if (n <= 0) return -1;
    // A group whose Shape is Shape_Line gives 0 without chaining, even if its lines close, and
    // leaves X and Y alone.
    const Map_Object& o = map.Object_at(object);
    if (o.Kind >= 0 && o.Kind < int32_t(map.ObjectKind_Data.size()) && map.ObjectKind_Data[o.Kind].Shape == Shape_Line)
        return 0;

    int32_t count = 0;
    std::vector<int32_t> work;
    for (int32_t i = 0; i < n; ++i) {
        if (Check_Line_Loop(map, items[i].Line))
            ++count;
        else
            work.push_back(items[i].Line);
    }
    const int32_t m = int32_t(work.size());
    if (m == 0) return count;

    bool in_run = false;
    Point_Data start, end;
    // work[0] to work[i] are the lines used so far, and the swap brings the next one to i + 1.
    // With A from p to q, C from r to p and B from q to r, B is swapped before C, the end comes
    // back to p and one ring is counted.
    for (int32_t i = 0; i < m; ++i) {
        if (!in_run) {
            start = first_point(map.Line_at(work[i]));
            end = last_point(map.Line_at(work[i]));
            in_run = true;
        }
        bool continued = false;
        for (int32_t k = i + 1; k < m; ++k) {
            const Map_Line& l = map.Line_at(work[k]);
            if (Same_Point(first_point(l), end)) {
                end = last_point(l);
            } else if (Same_Point(last_point(l), end)) {
                end = first_point(l);
            } else {
                continue;
            }
            std::swap(work[i + 1], work[k]);
            continued = true;
            break;
        }
        if (continued) continue;
        // The start is compared only once no further line meets the end, whereas Chain_Loops
        // closes a ring as soon as its end returns to the start.
        if (Same_Point(end, start)) {
            ++count;
            in_run = false;
        } else {
            if (X) *X = end.X;
            if (Y) *Y = end.Y;
            return 0;
        }
    }
    return count;
}

namespace {

// The free ends of the open lines being chained.  Find() answers with the
// earliest line in input order not yet taken that has an end exactly at
// the point, its first point before its last: the answer a spatial index
// of the ends gives, which registers the lines in input order, each with
// its first point before its last.  Up to 64 lines are scanned in order
// (Few_Ends); more are looked up in a table sorted by point, line and end
// (End_Table).
class End_Table {
public:
    // A table is used in the order Reset, Add for each open line, Finish, then Find and Take. The
    // vectors keep their memory between uses.
    void Reset(int32_t n) {
        ends_.clear();
        open_.clear();
        next_open_ = 0;
        taken_.assign(size_t(n), 0);
    }
    void Add(int32_t line, const Point_Data& first, const Point_Data& last) {
        Add_End(first, line, 0);
        Add_End(last, line, 1);
        open_.push_back(line);
    }
    void Finish() {
        // Equal points come together with the earliest line first and its first point before its
        // last, so Find can stop at the first free entry.
        std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) {
            return a.key != b.key ? a.key < b.key : a.line != b.line ? a.line < b.line : a.which < b.which;
        });
        // Set here and not in Reset, so Any_Free() has no meaning before Finish().
        left_ = int32_t(open_.size());
    }
    bool Any_Free() const { return left_ > 0; }
    // The earliest open line not yet taken (while Any_Free()).
    int32_t First_Free() {
        while (taken_[size_t(open_[next_open_])]) ++next_open_;
        // next_open_ only moves forward, since a taken line never becomes free again; all calls
        // together pass over open_ once.
        return open_[next_open_];
    }
    void Take(int32_t line) {
        taken_[size_t(line)] = 1;
        --left_;
    }
    bool Find(const Point_Data& p, int32_t& line, bool& at_last) const {
        uint64_t key;
        if (!Key_of(p, key)) return false;
        auto it = std::lower_bound(ends_.begin(), ends_.end(), key, [](const End& e, uint64_t k) { return e.key < k; });
        for (; it != ends_.end() && it->key == key; ++it) {
            if (taken_[size_t(it->line)]) continue;
            line = it->line;
            at_last = it->which == 1;
            return true;
        }
        return false;
    }

private:
    struct End {
        uint64_t key;
        int32_t line;
        int32_t which;  // 0 first point, 1 last point
    };
    // Points meet when their coordinates are equal, so -0 is 0 and NaN
    // meets nothing.
    static bool Key_of(const Point_Data& p, uint64_t& key) {
        if (std::isnan(p.X) || std::isnan(p.Y)) return false;
        // Zero is normalised because -0 has other bits than 0. The point (1, 2) has the bits
        // 3F800000 and 40000000 and so the key 3F80000040000000. Keys serve to find equal points;
        // their order need not follow the coordinates.
        const float x = p.X == 0 ? 0.0f : p.X, y = p.Y == 0 ? 0.0f : p.Y;
        uint32_t bx, by;
        std::memcpy(&bx, &x, 4);
        std::memcpy(&by, &y, 4);
        key = uint64_t(bx) << 32 | by;
        return true;
    }
    void Add_End(const Point_Data& p, int32_t line, int32_t which) {
        uint64_t key;
        if (Key_of(p, key)) ends_.push_back({key, line, which});
    }

    std::vector<End> ends_;
    std::vector<int32_t> open_;  // the open lines in input order
    size_t next_open_ = 0;       // first entry of open_ that may still be free
    int32_t left_ = 0;           // open lines not yet taken
    std::vector<char> taken_;    // by input position
};

// The same answers for at most 64 lines, held as a mask of the free ones
// and compared point by point (Same_Point: -0 is 0 and NaN meets nothing).
template <class First, class Last> class Few_Ends {
public:
    Few_Ends(const First& first, const Last& last) : first_(first), last_(last) {}
    // Bit i stands for input line i, so line numbers have to stay below 64.
    void Add(int32_t line, const Point_Data&, const Point_Data&) { free_ |= uint64_t(1) << line; }
    void Finish() {}
    bool Any_Free() const { return free_ != 0; }
    // The lowest set bit is the earliest line; with no line free this would give 64, so Any_Free()
    // is asked first.
    int32_t First_Free() const { return std::countr_zero(free_); }
    void Take(int32_t line) { free_ &= ~(uint64_t(1) << line); }
    bool Find(const Point_Data& p, int32_t& line, bool& at_last) const {
        for (uint64_t m = free_; m != 0; m &= m - 1) {
            const int32_t i = std::countr_zero(m);
            if (Same_Point(first_(i), p)) {
                line = i;
                at_last = false;
                return true;
            }
            if (Same_Point(last_(i), p)) {
                line = i;
                at_last = true;
                return true;
            }
        }
        return false;
    }

private:
    const First& first_;
    const Last& last_;
    uint64_t free_ = 0;
};

// Chaining, with the first and last point of input line i given by
// first(i) and last(i), the free ends kept in `ends` (Reset for n lines).
template <class Ends, class First, class Last> int32_t Chain_Loops(int32_t n, const First& first, const Last& last,
                                                                   Ends& ends, Loop_Table& table,
                                                                   std::vector<Loop_Line>& loop_lines) {
    int32_t loops = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Point_Data f = first(i), l = last(i);
        if (Same_Point(f, l)) {
            loop_lines[loops] = {i, 1};
            table[loops] = {loops, 1};
            ++loops;
        } else {
            ends.Add(i, f, l);
        }
    }
    ends.Finish();

    int32_t pos = loops;  // next free position of the loop line list
    bool in_run = false;
    Point_Data start, end;
    while (ends.Any_Free()) {
        if (!in_run) {
            const int32_t p = ends.First_Free();
            table[loops] = {pos, 1};
            loop_lines[pos++] = {p, 1};
            start = first(p);
            end = last(p);
            ends.Take(p);
            in_run = true;
        }
        int32_t line = 0;
        bool at_last = false;
        const bool found = ends.Find(end, line, at_last);
        if (found) {
            // A line met at its last point is walked backwards: it gets direction -1 and the run
            // goes on from its first point.
            end = at_last ? first(line) : last(line);
            loop_lines[pos++] = {line, at_last ? -1 : 1};
            ++table[loops].Num;
            ends.Take(line);
        }
        if (Same_Point(end, start)) {
            ++loops;
            in_run = false;
        } else if (!found) {
            break;
        }
    }
    // A run left open, whether no free line meets its end or the lines have run out, turns the
    // whole result into -1, even if rings were closed before it.
    return in_run ? -1 : loops;
}

template <class First, class Last> int32_t Chain_Loops(int32_t n, const First& first, const Last& last,
                                                       Loop_Table& table, std::vector<Loop_Line>& loop_lines) {
    // With no lines, table and loop_lines are left as they were, not cleared.
    if (n <= 0) return 0;
    table.assign(size_t(n) + 1, Loop_Table_Entry{});
    loop_lines.assign(size_t(n), Loop_Line{});
    // A lone line is taken as one loop without comparing its ends, while Make_Object_Loops gives 0
    // for a lone open line.
    if (n == 1) {
        loop_lines[0] = {0, 1};
        table[0] = {0, 1};
        return 1;
    }
    if (n <= 64) {
        Few_Ends<First, Last> ends(first, last);
        return Chain_Loops(n, first, last, ends, table, loop_lines);
    }
    thread_local End_Table ends;
    ends.Reset(n);
    return Chain_Loops(n, first, last, ends, table, loop_lines);
}

}  // namespace

// Line in the result is an index into the two point vectors, and n is cut to the shorter of them.
int32_t Chain_Lines_to_Loops(int32_t n, const std::vector<Point_Data>& first_points,
                             const std::vector<Point_Data>& last_points, Loop_Table& table,
                             std::vector<Loop_Line>& loop_lines) {
    n = std::min({n, int32_t(first_points.size()), int32_t(last_points.size())});
    return Chain_Loops(
        n, [&](int32_t i) { return first_points[size_t(i)]; }, [&](int32_t i) { return last_points[size_t(i)]; }, table,
        loop_lines);
}

void Get_Line_End_Points(const Map_Data& map, int32_t line, Point_Data& first, Point_Data& last) {
    const Map_Line& l = map.Line_at(line);
    first = first_point(l);
    last = last_point(l);
}

int32_t Make_Loops_from_Lines(const Map_Data& map, int32_t n, const std::vector<Object_Line_Item>& lines,
                              Loop_Table& table, std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends) {
    n = std::max(0, std::min(n, int32_t(lines.size())));
    // The ends of every line, read once (from its record or the reader); a
    // listed line that does not exist has its ends at the origin.
    thread_local std::vector<Point_Data> firsts, lasts;
    firsts.resize(size_t(n));
    lasts.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t line = lines[size_t(i)].Line;
        if (!valid_line(map, line)) {
            firsts[size_t(i)] = lasts[size_t(i)] = Point_Data{};
        } else if (ends) {
            ends->Read_Ends(line, firsts[size_t(i)], lasts[size_t(i)]);
        } else {
            Get_Line_End_Points(map, line, firsts[size_t(i)], lasts[size_t(i)]);
        }
    }
    const int32_t result = Chain_Loops(
        n, [&](int32_t i) { return firsts[size_t(i)]; }, [&](int32_t i) { return lasts[size_t(i)]; }, table,
        loop_lines);
    // Chaining numbers the lines by their position in the input list; these become map line
    // numbers here. With n = 0 loop_lines may still hold an earlier call's content, which must not
    // be translated again.
    if (n > 0) {
        for (auto& e : loop_lines) e.Line = lines[size_t(e.Line)].Line;
    }
    return result;
}

int32_t Get_Object_Loops(const Map_Data& map, int32_t object, int32_t date, Loop_Table& table,
                         std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends) {
    thread_local std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(map, object, date, items, false);  // the loops use no kinds
    return Make_Loops_from_Lines(map, n, items, table, loop_lines, ends);
}

// ---- loop points and winding -------------------------------------------------------

int32_t Get_Loop_Point_Count(const Map_Data& map, int32_t loop, const Loop_Table& table,
                             const std::vector<Loop_Line>& loop_lines) {
    // Joints count twice, once for each line meeting there, so this is an upper limit for the
    // distinct points: two lines of 3 vertices give 6.
    int32_t total = 0;
    const Loop_Table_Entry& t = table[size_t(loop)];
    for (int32_t k = 0; k < t.Num; ++k) total += Line_Vertex_Count(map.Line_at(loop_lines[t.Start + k].Line));
    return total;
}

int32_t Get_Loop_Points(const Map_Data& map, int32_t loop, int32_t point_kind, const Loop_Table& table,
                        const std::vector<Loop_Line>& loop_lines, std::vector<Point_Data>& points, bool keep_repeats,
                        const MapXY_to_ScrXY_Function& to_screen) {
    // The vector is sized for the upper limit and not cut back, so only the returned number of
    // elements is valid.
    points.resize(size_t(Get_Loop_Point_Count(map, loop, table, loop_lines)));
    const Loop_Table_Entry& t = table[size_t(loop)];
    int32_t written = 0;
    std::vector<Point_Data> line_points;
    for (int32_t k = 0; k < t.Num; ++k) {
        const Loop_Line& e = loop_lines[t.Start + k];
        const int32_t n = Get_Line_Points(map, e.Line, point_kind, e.Direction, line_points, to_screen);
        for (int32_t i = 0; i < n; ++i) {
            // Drops a point equal to the one just written, as at a joint. The closing point is
            // compared only with its neighbour and stays: a ring of two lines with 3 vertices each
            // gives 5 points, the last equal to the first.
            if (!keep_repeats && written > 0 && Same_Point(points[written - 1], line_points[i])) continue;
            points[written++] = line_points[i];
        }
    }
    return written;
}

int32_t Get_Loop_Direction(int32_t n, const std::vector<Point_Data>& points) {
    n = std::min(n, int32_t(points.size()));
    if (n < 2) return 1;
    // The vertex with the smallest Y lies on the ring's outer outline and neither neighbour has a
    // smaller Y, so comparing the angles towards the two neighbours there tells the winding.
    int32_t b = 0;
    for (int32_t i = 1; i < n; ++i) {
        if (points[i].Y < points[b].Y) b = i;
    }
    // Points equal to point b, such as a repeated closing point, are skipped: they would give no
    // direction and a length of zero to divide by.
    int32_t next = -1, prev = -1;
    for (int32_t s = 1; s < n; ++s) {
        const int32_t j = (b + s) % n;
        if (!Same_Point(points[j], points[b])) {
            next = j;
            break;
        }
    }
    for (int32_t s = 1; s < n; ++s) {
        // % keeps the sign in C++; for b = 1, s = 3, n = 5 the remainder -2 becomes 3.
        const int32_t j = ((b - s) % n + n) % n;
        if (!Same_Point(points[j], points[b])) {
            prev = j;
            break;
        }
    }
    if (next < 0 || prev < 0) return 1;  // every point coincides
    const double ndx = double(points[next].X) - points[b].X;
    const double ndy = double(points[next].Y) - points[b].Y;
    const double len = std::sqrt(ndx * ndx + ndy * ndy);
    const double pdx = double(points[prev].X) - points[b].X;
    const double pdy = double(points[prev].Y) - points[b].Y;
    const double a_next = Get_Angle(ndy / len, ndx / len);
    const double a_prev = Get_Angle(pdy / len, pdx / len);
    return a_prev > a_next ? 1 : -1;
}

// ---- containment -----------------------------------------------------------------

std::vector<std::vector<bool>> Get_Loop_Depth(const Map_Data& map, int32_t loop_count, const Loop_Table& table,
                                              const std::vector<Loop_Line>& loop_lines, std::vector<int32_t>& depth) {
    loop_count = std::max(0, std::min(loop_count, int32_t(table.size())));
    depth.assign(size_t(loop_count), 0);
    const size_t lc = static_cast<size_t>(loop_count);
    // inside[f][j] means that ring j lies in ring f, and depth[j] counts such f. For an outer ring
    // 0, a hole 1 and an island 2 in the hole, the depths are 0, 1 and 2.
    std::vector<std::vector<bool>> inside(lc, std::vector<bool>(lc, false));
    std::vector<std::vector<int32_t>> lines_of(lc);

    // Limits the costly side tests to rings whose rectangle holds the first point of ring j. It is
    // built from the stored line rectangles, which must be current.
    clsSpatialIndexSearch rects;
    rects.Init(3, false, 0, 0, 0, 0, 0);
    for (int32_t j = 0; j < loop_count; ++j) {
        const Loop_Table_Entry& t = table[size_t(j)];
        Rect_Data r{};
        for (int32_t k = 0; k < t.Num; ++k) {
            const int32_t line = loop_lines[t.Start + k].Line;
            lines_of[j].push_back(line);
            if (k == 0)
                r = map.Line_at(line).Rect;
            else
                Extend_Rect_by_Rect(map.Line_at(line).Rect, r);
        }
        rects.AddRect(r, j);
    }
    rects.AddEnd();

    // Each loop's points, read when first needed.  Touching rings (a hole
    // meeting its outer ring at a vertex or inside an edge) are nested by a
    // point of the one strictly inside or outside the other.
    std::vector<std::vector<Point_Data>> points(lc);
    std::vector<char> read(lc, 0);
    // The outer vector already has its full size, so the references returned for ring j and ring f
    // stay valid while the other ring is read.
    auto ring = [&](int32_t k) -> const std::vector<Point_Data>& {
        if (!read[size_t(k)]) {
            const int32_t n = Get_Loop_Points(map, k, 0, table, loop_lines, points[size_t(k)], false);
            points[size_t(k)].resize(size_t(std::max(n, 0)));
            read[size_t(k)] = 1;
        }
        return points[size_t(k)];
    };
    std::vector<int32_t> on, tags;
    for (int32_t j = 0; j < loop_count; ++j) {
        if (lines_of[j].empty()) continue;
        const Map_Line& l = map.Line_at(lines_of[j][0]);
        if (Line_Vertex_Count(l) == 0) continue;
        const Point_Data p1 = l.Points[0];
        const int32_t k = rects.GetRectIn(p1.X, p1.Y, on, tags);
        for (int32_t m = 0; m < k; ++m) {
            const int32_t f = tags[m];
            if (f == j) continue;
            bool along = false;
            if (Ring_Side_of_Ring(ring(j), ring(f), &along) != 1) continue;
            // The same ring twice: the later one lies inside the earlier.
            bool back = false;
            // For equal rings 0 and 1, ring 0 is not counted in 1 but 1 is counted in 0, giving
            // depths 0 and 1; without this test both would get 1.
            if (along && Ring_Side_of_Ring(ring(f), ring(j), &back) == 1 && back && f > j) continue;
            inside[f][j] = true;
            ++depth[j];
        }
    }
    return inside;
}

// ---- shapes ------------------------------------------------------------------------

int32_t Get_Object_Shape_at_Time(const Map_Data& map, int32_t object, float* X, float* Y, int32_t date) {
    const Map_Object& o = map.Object_at(object);
    const bool aggregated = o.Kind >= 0 && o.Kind < int32_t(map.ObjectKind_Data.size()) &&
                            map.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated;
    if (aggregated) {
        // An aggregated object is judged by the stored Shape of its direct members; date, X and Y
        // play no part. Its element numbers name objects, not lines.
        bool has_line = false, has_area = false;
        const int32_t ne = std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()));
        for (int32_t e = 0; e < ne; ++e) {
            const int32_t member = o.Element[e].Number;
            if (member < 0 || member >= int32_t(map.Object_Data.size())) continue;
            const int16_t s = map.Object_Data[member].Shape;
            has_line |= s == Shape_Line;
            has_area |= s == Shape_Polygon;
        }
        if (!has_line && !has_area) return Shape_Point;
        // A single line member outweighs the area members, so Shape_Polygon needs an area member,
        // no line member and a group that is not Shape_Line itself.
        if (map.ObjectKind_Data[o.Kind].Shape == Shape_Line || has_line) return Shape_Line;
        return Shape_Polygon;
    }
    const int32_t n = Make_Object_Loops(map, object, date, X, Y);
    if (n == -1) return Shape_Point;
    if (n == 0) return Shape_Line;
    return Shape_Polygon;
}

int32_t Get_Object_Shape_AllTime(const Map_Data& map, int32_t object, float* X, float* Y) {
    const Map_Object& o = map.Object_at(object);
    if (o.Kind >= 0 && o.Kind < int32_t(map.ObjectKind_Data.size()) &&
        map.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated)
        return Get_Object_Shape_at_Time(map, object, X, Y, -1);

    std::vector<int32_t> samples;
    samples.reserve(11);
    const int32_t nn = std::min<int32_t>(o.Name_Num, int32_t(o.Names.size()));
    for (int32_t k = 0; k < nn; ++k) {
        if (o.Names[k].Start != -1) samples.push_back(Get_Object_Shape_at_Time(map, object, X, Y, o.Names[k].Start));
        if (o.Names[k].End != -1) samples.push_back(Get_Object_Shape_at_Time(map, object, X, Y, o.Names[k].End));
    }

    // Collects the dates at which the object's lines or their kinds begin or end, as the shape may
    // change there.
    std::vector<int32_t> bounds;
    const int32_t ne = std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()));
    for (int32_t e = 0; e < ne; ++e) {
        const Object_Element& el = o.Element[e];
        const int32_t ns = std::min<int32_t>(el.Span_Num, int32_t(el.Span.size()));
        for (int32_t s = 0; s < ns; ++s) {
            bounds.push_back(el.Span[s].Start);
            bounds.push_back(el.Span[s].End);
        }
        if (el.Number < 0 || el.Number >= int32_t(map.Line_Data.size())) continue;
        const Map_Line& l = map.Line_Data[el.Number];
        const int32_t nk = std::min<int32_t>(l.Kind_Num, int32_t(l.Kind.size()));
        for (int32_t k = 0; k < nk; ++k) {
            bounds.push_back(l.Kind[k].Start);
            bounds.push_back(l.Kind[k].End);
        }
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    bounds.erase(std::remove(bounds.begin(), bounds.end(), -1), bounds.end());
    if (!bounds.empty() && nn > 0) {
        // Open name periods also get a date outside the bounds: 5 and 9 become 4, 5, 9, 10 when
        // the first name has no start and the last no end. This takes the names to be in time
        // order.
        const int32_t lo = bounds.front(), hi = bounds.back();
        if (o.Names[0].Start == -1) bounds.insert(bounds.begin(), lo - 1);
        if (o.Names[nn - 1].End == -1) bounds.push_back(hi + 1);
    }
    for (int32_t b : bounds) {
        // A date in no name period is not sampled; one in two periods is sampled twice, which does
        // not alter the minimum.
        for (int32_t k = 0; k < nn; ++k) {
            if (Check_Time_in_Span(o.Names[k].Start, o.Names[k].End, b))
                samples.push_back(Get_Object_Shape_at_Time(map, object, X, Y, b));
        }
    }
    if (samples.empty()) samples.push_back(Get_Object_Shape_at_Time(map, object, X, Y, -1));
    // The lowest Shape_ value met wins, so a single date can bring the result down from that of
    // the others.
    return *std::min_element(samples.begin(), samples.end());
}

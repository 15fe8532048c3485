#include "mapdata/topology_structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "common/spatial_index.h"
#include "common/text_file.h"  // ProgressLabel
#include "mapdata/crossing.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"

namespace {

int32_t Stored_Lines(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
}

int32_t Stored_Objects(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size())));
}

bool Normal_Object(const Map_Data& map, const Map_Object& o) {
    return o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num &&
           o.Kind < int32_t(map.ObjectKind_Data.size()) && map.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Normal;
}

int32_t Element_Count(const Map_Object& o) { return std::max(0, std::min(o.Element_Num, int32_t(o.Element.size()))); }

// The line kind of the first kind entry, -1 for a line without one.
int32_t First_Kind(const Map_Line& l) { return l.Kind_Num > 0 && !l.Kind.empty() ? l.Kind[0].Kind : -1; }

// Gives the listed lines to every object of a normal group that uses the
// line: appended once per object, in list order, without use periods.
void Add_Lines_to_Objects(Map_Data& map, int32_t line, const std::vector<int32_t>& added) {
    if (added.empty()) return;
    const int32_t objects = Stored_Objects(map);
    for (int32_t o = 0; o < objects; ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        if (!Normal_Object(map, ob)) continue;
        const int32_t n = Element_Count(ob);
        bool uses = false;
        for (int32_t k = 0; k < n && !uses; ++k) uses = ob.Element[size_t(k)].Number == line;
        if (!uses) continue;
        const int32_t old = ob.Element_Num;
        if (!Resize_Object_LineRefs(map, o, old + int32_t(added.size()), old)) continue;
        for (size_t k = 0; k < added.size(); ++k) ob.Element[size_t(old) + k].Number = added[k];
    }
}

void Add_Line_to_Users(Map_Data& map, int32_t line, int32_t added) { Add_Lines_to_Objects(map, line, {added}); }

void Add_NewLines_to_Users(Map_Data& map, int32_t line, int32_t first_new) {
    std::vector<int32_t> added;
    for (int32_t l = first_new; l < Stored_Lines(map); ++l) added.push_back(l);
    Add_Lines_to_Objects(map, line, added);
}

// Appends a copy of line `from`'s record holding the given vertices, with
// its own rectangle.  Returns its number.
int32_t Append_Line_Copy(Map_Data& map, int32_t from, std::vector<Point_Data> points) {
    Map_Line& source = map.Line_Data[size_t(from)];
    std::vector<Point_Data> kept;
    std::swap(kept, source.Points);  // the record is copied without its vertices
    Map_Line copy = source;
    std::swap(kept, source.Points);
    copy.Point_Num = int32_t(points.size());
    copy.Points = std::move(points);
    const int32_t n = map.Current_Map_Info.Line_Num;
    Redim_Line_Data(map, n);
    map.Line_Data[size_t(n)] = std::move(copy);
    map.Current_Map_Info.Line_Num = n + 1;
    Set_Line_Rect(map, n);
    return n;
}

void Replace_Vertices(Map_Data& map, int32_t line, std::vector<Point_Data> points) {
    Map_Line& l = map.Line_Data[size_t(line)];
    l.Point_Num = int32_t(points.size());
    l.Points = std::move(points);
    Set_Line_Rect(map, line);
}

std::vector<Point_Data> Line_Vertices(const Map_Line& l) {
    return {l.Points.begin(), l.Points.begin() + Line_Vertex_Count(l)};
}

// ---- cutting at crossings --------------------------------------------------------

// Cuts the line at its cut points: the first piece stays in the line, the
// others are appended.
void Cut_Line_at_Points(Map_Data& map, int32_t line, std::vector<Line_Cut_Point> cuts) {
    const std::vector<Point_Data> p = Line_Vertices(map.Line_Data[size_t(line)]);
    const int32_t n = int32_t(p.size());
    std::erase_if(cuts, [&](const Line_Cut_Point& c) { return c.Segment < 0 || c.Segment + 1 >= n; });
    if (cuts.empty()) return;
    auto from_start = [&](const Line_Cut_Point& c) {
        const double dx = double(c.X) - p[size_t(c.Segment)].X, dy = double(c.Y) - p[size_t(c.Segment)].Y;
        return dx * dx + dy * dy;
    };
    std::stable_sort(cuts.begin(), cuts.end(), [&](const Line_Cut_Point& a, const Line_Cut_Point& b) {
        if (a.Segment != b.Segment) return a.Segment < b.Segment;
        return from_start(a) < from_start(b);
    });
    // A point found twice (a vertex on two segments of the other line) cuts once.
    cuts.erase(std::unique(cuts.begin(), cuts.end(),
                           [](const Line_Cut_Point& a, const Line_Cut_Point& b) {
                               return a.Segment == b.Segment && a.X == b.X && a.Y == b.Y;
                           }),
               cuts.end());

    std::vector<std::vector<Point_Data>> pieces;
    std::vector<Point_Data> piece(p.begin(), p.begin() + cuts[0].Segment + 1);
    piece.push_back({cuts[0].X, cuts[0].Y});
    pieces.push_back(std::move(piece));
    for (size_t k = 1; k <= cuts.size(); ++k) {
        const Line_Cut_Point& prev = cuts[k - 1];
        const Point_Data start{prev.X, prev.Y};
        piece.clear();
        if (!Same_Point(start, p[size_t(prev.Segment + 1)])) piece.push_back(start);
        const int32_t last = k < cuts.size() ? cuts[k].Segment : n - 1;
        for (int32_t v = prev.Segment + 1; v <= last; ++v) piece.push_back(p[size_t(v)]);
        if (k < cuts.size()) piece.push_back({cuts[k].X, cuts[k].Y});
        pieces.push_back(std::move(piece));
    }
    Replace_Vertices(map, line, std::move(pieces[0]));
    for (size_t k = 1; k < pieces.size(); ++k) Append_Line_Copy(map, line, std::move(pieces[k]));
}

// Whether a segment of the line has a bounding box meeting the rectangle:
// a point the line shares with another lies on such a segment for the
// intersection of their rectangles.
bool Segment_Meets_Rect(const Map_Line& l, const Rect_Data& r) {
    const int32_t n = Line_Vertex_Count(l);
    for (int32_t k = 0; k + 1 < n; ++k) {
        const Point_Data& a = l.Points[size_t(k)];
        const Point_Data& b = l.Points[size_t(k + 1)];
        if (std::max(a.X, b.X) >= r.X1 && std::min(a.X, b.X) <= r.X2 && std::max(a.Y, b.Y) >= r.Y1 &&
            std::min(a.Y, b.Y) <= r.Y2)
            return true;
    }
    return false;
}

// ---- shared stretches ------------------------------------------------------------

// The vertices of one line as the stretch walk sees them.
struct Walk_Line {
    std::vector<Point_Data> P;
    int32_t N = 0;
    bool Closed = false;
    // Steps an index; false when it leaves an open line.
    bool Step(int32_t& i, int32_t s) const {
        i += s;
        if (i > N - 1) {
            if (!Closed) return false;
            i = 1;
        } else if (i < 0) {
            if (!Closed) return false;
            i = N - 2;
        }
        return true;
    }
    // An index of the cycle of a closed line brought into 0 .. N-2.
    int32_t Wrap(int32_t i) const {
        const int32_t c = N - 1;
        return ((i % c) + c) % c;
    }
    const Point_Data& At(int32_t i) const { return P[size_t(Closed ? Wrap(i) : i)]; }
};

Walk_Line Walk_of(const Map_Line& l) {
    Walk_Line w;
    w.P = Line_Vertices(l);
    w.N = int32_t(w.P.size());
    w.Closed = w.N >= 3 && Same_Point(w.P.front(), w.P.back());
    return w;
}

// The number of vertices that stay the same point while both indices step;
// at most the smaller vertex count, so that two closed lines sharing their
// whole cycle (one running round it more than once) end.
int32_t Count_Common_Run(const Walk_Line& a, const Walk_Line& b, int32_t i, int32_t j, int32_t s1, int32_t s2) {
    const int32_t bound = std::min(a.N, b.N);
    int32_t count = 0;
    while (count < bound && Same_Point(a.P[size_t(i)], b.P[size_t(j)])) {
        ++count;
        if (!a.Step(i, s1) || !b.Step(j, s2)) break;
    }
    return count;
}

// What is left of a line around a stretch of `len` vertices starting at
// `lo` in the line's own direction: one piece, or two for an open line
// whose stretch touches neither end.
void Split_Line_around_Stretch(const Walk_Line& w, int32_t lo, int32_t len, std::vector<Point_Data>& first,
                               std::vector<Point_Data>& second) {
    first.clear();
    second.clear();
    if (w.Closed) {
        const int32_t end = lo + len - 1;
        for (int32_t k = 0; k < w.N - len + 1; ++k) first.push_back(w.At(end + k));
        return;
    }
    const int32_t hi = lo + len - 1;
    if (lo > 0) first.assign(w.P.begin(), w.P.begin() + lo + 1);
    if (hi < w.N - 1) (lo > 0 ? second : first).assign(w.P.begin() + hi, w.P.end());
}

bool Separate_Shared_Stretch(Map_Data& map, int32_t a, int32_t b, int32_t i, int32_t j) {
    const Walk_Line A = Walk_of(map.Line_Data[size_t(a)]);
    const Walk_Line B = Walk_of(map.Line_Data[size_t(b)]);
    if (A.N < 2 || B.N < 2) return false;
    int32_t g = Count_Common_Run(A, B, i, j, +1, +1);
    int32_t sB = +1;
    if (g == 1) {
        g = Count_Common_Run(A, B, i, j, +1, -1);
        sB = -1;
    }
    // The stretch: `len` vertices from `loA` on A and from `loB` on B, each
    // in the line's own direction.
    int32_t len = 0, loA = 0, loB = 0;
    if (i != 0 || !A.Closed) {
        if (g <= 1) return false;  // the lines only touch
        len = g;
        loA = i;
        loB = sB > 0 ? j : j - (g - 1);
    } else if (g <= 1) {
        // The seam of A: A backwards from its last vertex, B forwards.
        const int32_t o = Count_Common_Run(A, B, A.N - 1, j, -1, +1);
        if (o <= 1) return false;
        len = o;
        loA = A.N - o;
        loB = j;
    } else if (g >= A.N) {
        len = A.N;
        loA = 0;
        loB = sB > 0 ? j : j - (g - 1);
    } else {
        // The stretch runs through A's seam: backwards from it as well.
        int32_t o = Count_Common_Run(A, B, A.N - 1, j, -1, -sB);
        o = std::min(o, A.N - g);
        len = g + o - 1;
        loA = A.N - o;
        loB = sB > 0 ? j - (o - 1) : j - (g - 1);
    }
    if (A.Closed) loA = A.Wrap(loA);
    if (B.Closed) loB = B.Wrap(loB);
    if (!B.Closed && (loB < 0 || loB + len > B.N)) return false;
    if (!A.Closed && (loA < 0 || loA + len > A.N)) return false;
    const bool whole_a = len >= A.N;
    const bool whole_b = len >= B.N;

    std::vector<Point_Data> stretch;
    stretch.reserve(size_t(len));
    for (int32_t k = 0; k < len; ++k) stretch.push_back(A.At(loA + k));
    std::vector<Point_Data> a1, a2, b1, b2;
    if (!whole_a) Split_Line_around_Stretch(A, loA, len, a1, a2);
    if (!whole_b) Split_Line_around_Stretch(B, loB, len, b1, b2);
    if (!whole_a) Replace_Vertices(map, a, std::move(a1));
    if (!whole_b) Replace_Vertices(map, b, std::move(b1));
    if (!whole_a && !whole_b) {
        const int32_t s = Append_Line_Copy(map, a, std::move(stretch));
        Add_Line_to_Users(map, a, s);
        Add_Line_to_Users(map, b, s);
    } else if (whole_a) {
        Add_Line_to_Users(map, b, a);
    } else {
        Add_Line_to_Users(map, a, b);
    }
    if (!a2.empty()) Add_Line_to_Users(map, a, Append_Line_Copy(map, a, std::move(a2)));
    if (!b2.empty()) Add_Line_to_Users(map, b, Append_Line_Copy(map, b, std::move(b2)));
    return true;
}

// ---- node joining ----------------------------------------------------------------

uint64_t Point_Key(const Point_Data& p) {
    // -0 and 0 are the same point.
    const float x = p.X == 0 ? 0.0f : p.X, y = p.Y == 0 ? 0.0f : p.Y;
    uint32_t bx, by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    return (uint64_t(bx) << 32) | by;
}

}  // namespace

// ---- public procedures -----------------------------------------------------------

void CutLine_by_CrossPoint(Map_Data& map, std::vector<int16_t>& flags, bool same_kind_cut, ProgressLabel* progress) {
    const int32_t lines = Stored_Lines(map);
    if (int32_t(flags.size()) < lines) flags.resize(size_t(lines), Topology_Not_Target);
    for (int32_t l = 0; l < lines; ++l) {
        Map_Line& line = map.Line_Data[size_t(l)];
        for (int32_t v = 0, n = Line_Vertex_Count(line); v < n; ++v) {
            Point_Data& p = line.Points[size_t(v)];
            p.X = Round_to_7_Digits(p.X);
            p.Y = Round_to_7_Digits(p.Y);
        }
        Rect_Data& r = line.Rect;
        r = {Round_to_7_Digits(r.X1), Round_to_7_Digits(r.Y1), Round_to_7_Digits(r.X2), Round_to_7_Digits(r.Y2)};
    }
    std::vector<int32_t> work;
    for (int32_t l = 0; l < lines; ++l) {
        if (flags[size_t(l)] != Topology_Target) continue;
        Remove_Same_Points(map, l);
        if (Line_Vertex_Count(map.Line_Data[size_t(l)]) <= 1) {
            flags[size_t(l)] = Topology_Not_Target;
            continue;
        }
        Set_Line_Rect(map, l);
        work.push_back(l);
    }
    std::stable_sort(work.begin(), work.end(), [&](int32_t x, int32_t y) {
        return Line_Vertex_Count(map.Line_Data[size_t(x)]) > Line_Vertex_Count(map.Line_Data[size_t(y)]);
    });

    // The rectangles of the lines as they came, tagged with their positions;
    // a piece lies inside the line it was cut from, so the pieces of a line
    // are found through the line's rectangle.
    clsSpatialIndexSearch index;
    index.Init(clsSpatialIndexSearch::Kind_Rect, false, 0, 0, 0, 0, 0);
    for (size_t k = 0; k < work.size(); ++k) index.AddRect(map.Line_Data[size_t(work[k])].Rect, int32_t(k));
    index.AddEnd();
    std::vector<int32_t> origin(work.size());               // work list position -> first line's position
    std::vector<std::vector<int32_t>> pieces(work.size());  // first line's position -> its pieces' positions
    for (size_t k = 0; k < work.size(); ++k) origin[k] = int32_t(k), pieces[k] = {int32_t(k)};

    std::vector<int32_t> found, tags, candidates;
    std::vector<Line_Cut_Point> cuts_d, cuts_h;
    for (size_t m = 0; m < work.size(); ++m) {
        if (progress != nullptr && m % 2 == 0) {
            progress->Start("ライン分割処理中", int64_t(work.size()));
            progress->Set_Value(int64_t(m));
        }
        const int32_t d = work[m];
        const size_t length = work.size();
        const Rect_Data r = map.Line_Data[size_t(d)].Rect;
        const int32_t k = index.GetRectCross({r.X1, r.Y1}, {r.X2, r.Y2}, found, tags);
        candidates.clear();
        for (int32_t c = 0; c < k; ++c)
            for (int32_t p : pieces[size_t(tags[size_t(c)])])
                if (size_t(p) < length && size_t(p) != m &&
                    Check_Rect_Relation(map.Line_Data[size_t(work[size_t(p)])].Rect, r) != -1)
                    candidates.push_back(p);
        std::sort(candidates.begin(), candidates.end());
        const int32_t f = First_Kind(map.Line_Data[size_t(d)]);
        for (int32_t p : candidates) {
            const int32_t h = work[size_t(p)];
            if (h == d) continue;
            if (!same_kind_cut && First_Kind(map.Line_Data[size_t(h)]) == f) continue;
            const Map_Line& ld = map.Line_Data[size_t(d)];
            const Map_Line& lh = map.Line_Data[size_t(h)];
            if (Check_Rect_Relation(ld.Rect, lh.Rect) == -1) continue;
            const Rect_Data both = Get_Rect_Intersect(ld.Rect, lh.Rect);
            if (!Segment_Meets_Rect(ld, both) || !Segment_Meets_Rect(lh, both)) continue;
            int32_t count_d = 0, count_h = 0;
            if (!Get_Line_CrossPoints(map, d, h, count_d, count_h, cuts_d, cuts_h)) continue;
            const int32_t before = map.Current_Map_Info.Line_Num;
            if (count_d > 0) {
                const int32_t c = map.Current_Map_Info.Line_Num;
                Cut_Line_at_Points(map, d, cuts_d);
                Add_NewLines_to_Users(map, d, c);
            }
            const int32_t middle = map.Current_Map_Info.Line_Num;
            if (count_h > 0) {
                const int32_t c = map.Current_Map_Info.Line_Num;
                Cut_Line_at_Points(map, h, cuts_h);
                Add_NewLines_to_Users(map, h, c);
            }
            const int32_t after = map.Current_Map_Info.Line_Num;
            if (int32_t(flags.size()) < after) flags.resize(size_t(after), Topology_Not_Target);
            // The pieces of d come first, then those of h.
            for (int32_t l = before; l < after; ++l) {
                flags[size_t(l)] = Topology_Target;
                const int32_t from = l < middle ? origin[m] : origin[size_t(p)];
                origin.push_back(from);
                pieces[size_t(from)].push_back(int32_t(work.size()));
                work.push_back(l);
            }
        }
    }

    const std::vector<int32_t> deleted = Delete_Invalid_Lines(map);
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        if (size_t(*it) < flags.size()) flags.erase(flags.begin() + *it);
    if (progress != nullptr) progress->Set_Visible(false);
}

bool TopologyStructure_Two_SameLine(Map_Data& map, int32_t line1, int32_t line2) {
    const int32_t lines = Stored_Lines(map);
    if (line1 < 0 || line2 < 0 || line1 >= lines || line2 >= lines || line1 == line2) return false;
    const Map_Line& A = map.Line_Data[size_t(line1)];
    const Map_Line& B = map.Line_Data[size_t(line2)];
    if (Check_Rect_Relation(A.Rect, B.Rect) == -1) return false;
    if (Check_Same_Line(map, line1, line2)) {
        const int32_t objects = Stored_Objects(map);
        for (int32_t o = 0; o < objects; ++o) {
            Map_Object& ob = map.Object_Data[size_t(o)];
            if (!Normal_Object(map, ob)) continue;
            for (int32_t k = 0, n = Element_Count(ob); k < n; ++k)
                if (ob.Element[size_t(k)].Number == line2) ob.Element[size_t(k)].Number = line1;
        }
        Delete_Line(map, line2, false);
        return true;
    }
    const int32_t na = Line_Vertex_Count(A), nb = Line_Vertex_Count(B);
    if (na < 2 || nb < 2) return false;
    const Rect_Data common = Get_Rect_Intersect(A.Rect, B.Rect);
    clsSpatialIndexSearch index;
    index.Init(clsSpatialIndexSearch::Kind_Point, false, common.X1, common.Y1, common.X2, common.Y2, 0);
    int32_t entered = 0;
    for (int32_t v = 0; v < nb; ++v) {
        const Point_Data& p = B.Points[size_t(v)];
        if (p.X < common.X1 || p.X > common.X2 || p.Y < common.Y1 || p.Y > common.Y2) continue;
        index.AddPoint(p, v);
        ++entered;
    }
    if (entered == 0) return false;
    index.AddEnd();
    std::vector<int32_t> objects, points, tags;
    for (int32_t i = 0; i < na; ++i) {
        const Point_Data p = map.Line_Data[size_t(line1)].Points[size_t(i)];
        const int32_t k = index.GetSamePointNumberAlley(p.X, p.Y, objects, points, tags);
        for (int32_t c = 0; c < k; ++c)
            if (Separate_Shared_Stretch(map, line1, line2, i, tags[size_t(c)])) return true;
    }
    return false;
}

void TopologyStructure_SameLine(Map_Data& map, std::vector<int16_t>& flags, ProgressLabel* progress) {
    auto line_count = [&] { return Stored_Lines(map); };
    if (int32_t(flags.size()) < line_count()) flags.resize(size_t(line_count()), Topology_Not_Target);
    for (int32_t l = 0; l < line_count(); ++l) {
        if (flags[size_t(l)] != Topology_Target) continue;
        Remove_Same_Points(map, l);
        Set_Line_Rect(map, l);
    }
    if (progress != nullptr) progress->Set_Visible(true);
    for (int32_t a = 0; a < line_count(); ++a) {
        if (progress != nullptr) {
            progress->Start("位相構造化処理中", line_count());
            progress->Set_Value(a);
        }
        if (flags[size_t(a)] != Topology_Target) continue;
        for (int32_t b = a + 1; b < line_count(); ++b) {
            if (flags[size_t(b)] != Topology_Target) continue;
            // Each separation leaves the pair with fewer vertices, so the
            // repeats are bounded by their vertex counts.
            int64_t repeats =
                int64_t(Line_Vertex_Count(map.Line_Data[size_t(a)])) + Line_Vertex_Count(map.Line_Data[size_t(b)]) + 1;
            while (repeats-- > 0) {
                const int32_t before = line_count();
                if (!TopologyStructure_Two_SameLine(map, a, b)) break;
                const int32_t after = line_count();
                if (after < before) {
                    // b was a duplicate: its position now holds the next line.
                    flags.erase(flags.begin() + b);
                    --b;
                    break;
                }
                if (after == before) break;
                if (int32_t(flags.size()) < after) flags.resize(size_t(after) + 50, Topology_Not_Target);
                for (int32_t l = before; l < after; ++l) flags[size_t(l)] = Topology_Target;
            }
        }
    }
    if (int32_t(flags.size()) < line_count()) flags.resize(size_t(line_count()), Topology_Not_Target);
    if (progress != nullptr) progress->Set_Visible(false);
}

int32_t NodalPointMake(Map_Data& map, const std::vector<int32_t>& lines, int32_t count, bool all_lines_targets,
                       float threshold) {
    count = std::max(0, std::min(count, int32_t(lines.size())));
    if (count == 0 || !(threshold > 0)) return 0;
    const int32_t line_num = Stored_Lines(map);
    auto valid = [&](int32_t l) { return l >= 0 && l < line_num && Line_Vertex_Count(map.Line_Data[size_t(l)]) > 0; };

    // How many line ends lie at each point, for the end states.
    std::unordered_map<uint64_t, int32_t> ends;
    ends.reserve(size_t(line_num) * 2);
    for (int32_t l = 0; l < line_num; ++l) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        const int32_t n = Line_Vertex_Count(line);
        if (n == 0) continue;
        ++ends[Point_Key(line.Points[0])];
        ++ends[Point_Key(line.Points[size_t(n - 1)])];
    }
    // 0 both ends free, 1 the last end free, 2 the first end free, 3 none,
    // 4 closed.
    // The state is read from the ends themselves rather than from a stored
    // End_Connect that may be out of date: an end lying on another line's
    // end is never free.
    auto end_state = [&](int32_t l) -> int32_t {
        const Map_Line& line = map.Line_Data[size_t(l)];
        const int32_t n = Line_Vertex_Count(line);
        const Point_Data first = line.Points[0], last = line.Points[size_t(n - 1)];
        if (Same_Point(first, last)) return 4;
        return (ends[Point_Key(first)] > 1 ? 1 : 0) + (ends[Point_Key(last)] > 1 ? 2 : 0);
    };
    std::vector<int32_t> state(size_t(count), 3);
    for (int32_t k = 0; k < count; ++k)
        if (valid(lines[size_t(k)])) state[size_t(k)] = end_state(lines[size_t(k)]);

    Rect_Data extent = map.Current_Map_Info.Extent;
    std::vector<std::pair<int32_t, int32_t>> targets;  // line, end state
    if (all_lines_targets) {
        for (int32_t l = 0; l < line_num; ++l) {
            const Map_Line& line = map.Line_Data[size_t(l)];
            if (Line_Vertex_Count(line) > 0 && (line.End_Connect == 0 || line.End_Connect == 1))
                targets.push_back({l, end_state(l)});
        }
    } else {
        for (int32_t k = 0; k < count; ++k)
            if (valid(lines[size_t(k)])) targets.push_back({lines[size_t(k)], state[size_t(k)]});
    }
    // The map extent, grown over the lines in case it is out of date.
    auto cover = [&](int32_t l) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        Extend_Rect_by_Rect(Get_Points_Rect(line.Points, 0, Line_Vertex_Count(line)), extent);
    };
    for (const auto& target : targets) cover(target.first);
    for (int32_t k = 0; k < count; ++k)
        if (valid(lines[size_t(k)])) cover(lines[size_t(k)]);

    clsSpatialIndexSearch index;
    index.Init(clsSpatialIndexSearch::Kind_Point, true, extent.X1, extent.Y1, extent.X2, extent.Y2, threshold);
    // The index's object number of each end tag, for removing in one step.
    std::unordered_map<int32_t, int32_t> object_of_tag;
    auto add_end = [&](const Point_Data& p, int32_t tag) {
        object_of_tag[tag] = index.Object_Count();
        index.AddPoint(p, tag);
    };
    for (const auto& [l, s] : targets) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        const int32_t n = Line_Vertex_Count(line);
        if (s == 0 || s == 2) add_end(line.Points[0], l * 10);
        if (s == 0 || s == 1) add_end(line.Points[size_t(n - 1)], l * 10 + 1);
    }
    if (object_of_tag.empty()) return 0;
    index.AddEnd();

    int32_t moved = 0;
    std::vector<int32_t> found, points, tags;
    auto snap = [&](int32_t l, bool last_end) {
        Map_Line& line = map.Line_Data[size_t(l)];
        Point_Data& end = line.Points[last_end ? size_t(Line_Vertex_Count(line) - 1) : 0];
        const int32_t tag = l * 10 + (last_end ? 1 : 0);
        if (index.GetNearestPointNumber(end.X, end.Y, threshold, found, points, tags, -1, tag) <= 0) return;
        const int32_t t = tags[0];
        const Map_Line& target = map.Line_Data[size_t(t / 10)];
        end = t % 2 != 0 ? target.Points[size_t(Line_Vertex_Count(target) - 1)] : target.Points[0];
        if (const auto it = object_of_tag.find(tag); it != object_of_tag.end()) index.RemoveObject(it->second);
        ++moved;
    };
    for (int32_t k = 0; k < count; ++k) {
        const int32_t l = lines[size_t(k)];
        if (!valid(l)) continue;
        const int32_t s = state[size_t(k)];
        if (s == 0 || s == 2) snap(l, false);
        if (s == 0 || s == 1) snap(l, true);
    }
    if (moved > 0) {
        for (int32_t k = 0; k < count; ++k)
            if (valid(lines[size_t(k)])) Set_Line_Rect(map, lines[size_t(k)]);
    }
    return moved;
}

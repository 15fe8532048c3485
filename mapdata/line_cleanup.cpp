// Duplicate lines, repeated vertices, and deleting lines and objects with
// the renumbering of every reference (declared in line_joining.h).
#include <algorithm>
#include <unordered_map>

#include "mapdata/line_distance.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/polygon.h"

namespace {

// The smaller of the declared count and the array size, never below zero, so loops up to it can
// index Line_Data without further checks.
int32_t Stored_Lines(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
}

int32_t Stored_Objects(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size())));
}

// Gives -1 when the group number lies outside either the declared count or the array itself.
int32_t Group_Type(const Map_Data& map, const Map_Object& o) {
    if (o.Kind < 0 || o.Kind >= map.Current_Map_Info.ObjectKind_Num || o.Kind >= int32_t(map.ObjectKind_Data.size()))
        return -1;
    return map.ObjectKind_Data[size_t(o.Kind)].Type;
}

// The renumbering map of an array: -1 for a record to delete, else its new
// number; and the number deleted.
struct Renumbering {
    std::vector<int32_t> New;
    int32_t Deleted = 0;
    // The new number of a reference; a reference naming no record is kept.
    int32_t operator()(int32_t old) const { return old >= 0 && old < int32_t(New.size()) ? New[size_t(old)] : old; }
};

// The renumbering that deletes the first `count` listed records of an array
// of n that `may_go` lets go (entries outside the array are passed over);
// nothing is deleted when its Deleted is 0.
template <class May_Go>
Renumbering Number_Survivors(int32_t n, int32_t count, const std::vector<int32_t>& list, May_Go may_go) {
    count = std::max(0, std::min(count, int32_t(list.size())));
    // Marking first makes a number listed twice count once; counting straight from the list would
    // make Deleted too large and shift the later numbers wrongly.
    std::vector<bool> marked(size_t(n), false);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = list[size_t(k)];
        if (i >= 0 && i < n && may_go(i)) marked[size_t(i)] = true;
    }
    Renumbering r;
    r.New.resize(marked.size());
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i]) {
            r.New[i] = -1;
            ++r.Deleted;
        } else {
            // Each survivor drops by the number of deletions before it: of five records with 1 and
            // 3 deleted, New becomes 0, -1, 1, -1, 2.
            r.New[i] = int32_t(i) - r.Deleted;
        }
    }
    return r;
}

// Moves the surviving records down over the gaps and lowers their count;
// vacated slots become blank.
template <class T> void Compact(std::vector<T>& records, int32_t& count, const Renumbering& r) {
    // The count passed in is the map's own, so Stored_Lines and Stored_Objects give the reduced
    // number from here on. The old length has to come from r.New.
    count -= r.Deleted;
    const size_t n = r.New.size();
    // Going upwards matters: a record's new place is never above its old one, so a move only
    // overwrites a slot that is deleted or already moved out. Records that stay put are skipped to
    // avoid moving one onto itself.
    for (size_t i = 0; i < n; ++i)
        if (r.New[i] >= 0 && size_t(r.New[i]) != i) records[size_t(r.New[i])] = std::move(records[i]);
    for (size_t i = n - size_t(r.Deleted); i < n; ++i) records[i] = T{};
}

// Drops the elements whose number is deleted and renumbers the others;
// true when any was dropped.
bool Renumber_Elements(Map_Object& o, const Renumbering& r) {
    const int32_t n = std::max(0, std::min(o.Element_Num, int32_t(o.Element.size())));
    int32_t kept = 0;
    for (int32_t k = 0; k < n; ++k) {
        Object_Element& e = o.Element[size_t(k)];
        const int32_t nn = r(e.Number);
        // An element that already held -1 is dropped too, because the renumbering hands back
        // numbers outside its range unchanged.
        if (nn == -1) continue;
        e.Number = nn;
        if (kept != k) o.Element[size_t(kept)] = std::move(e);
        ++kept;
    }
    // False means only that nothing was dropped; the numbers of the remaining elements may well
    // have changed.
    if (kept == n) return false;
    o.Element.resize(size_t(kept));
    o.Element_Num = kept;
    return true;
}

// Compares vertex positions regardless of direction and, for rings, of the starting vertex. Lines
// without vertices equal nothing, not even each other.
bool Same_Line_Geometry(const Map_Line& A, const Map_Line& B) {
    const int32_t n = Line_Vertex_Count(A);
    if (n != Line_Vertex_Count(B) || !Same_Rect(A.Rect, B.Rect) || n == 0) return false;
    const std::vector<Point_Data>& a = A.Points;
    const std::vector<Point_Data>& b = B.Points;
    if (n == 1) return Same_Point(a[0], b[0]);
    const bool closed = Same_Point(a[0], a[size_t(n - 1)]) && Same_Point(b[0], b[size_t(n - 1)]);
    if (!closed) {
        // With equal starts only the forward order needs trying: a reversed match would also need
        // equal ends, making both lines closed, and that case is handled further down.
        if (Same_Point(a[0], b[0])) {
            for (int32_t i = 0; i < n; ++i)
                if (!Same_Point(a[size_t(i)], b[size_t(i)])) return false;
            return true;
        }
        if (!Same_Point(a[0], b[size_t(n - 1)])) return false;
        for (int32_t i = 0; i < n; ++i)
            if (!Same_Point(a[size_t(i)], b[size_t(n - 1 - i)])) return false;
        return true;
    }
    int32_t c = 0;
    while (c < n && !Same_Point(b[size_t(c)], a[0])) ++c;
    if (c == n) return false;
    bool forward;
    // The neighbour of the matching vertex decides the direction. At c = 0 the vertex before it is
    // stored at the far end of the ring, so the one after it is tested instead.
    if (c == 0)
        forward = Same_Point(a[1], b[1]);
    else
        forward = !Same_Point(a[1], b[size_t(c - 1)]);
    for (int32_t j = 0; j < n; ++j) {
        if (!Same_Point(a[size_t(j)], b[size_t(c)])) return false;
        c += forward ? 1 : -1;
        // First and last vertex of a ring coincide, so wrapping skips the duplicate. With a = P Q
        // R P and b = R Q P R, the start is c = 2 going backward: c runs 2, 1, 0 and then from -1
        // to 2, matching all four vertices.
        if (c == -1) c = n - 2;
        if (c == n) c = 1;
    }
    return true;
}

bool Valid_Line(const Map_Data& map, int32_t line) { return line >= 0 && line < Stored_Lines(map); }

}  // namespace

bool Check_Same_Line(const Map_Data& map, int32_t a, int32_t b) {
    if (!Valid_Line(map, a) || !Valid_Line(map, b)) return false;
    return Same_Line_Geometry(map.Line_Data[size_t(a)], map.Line_Data[size_t(b)]);
}

bool Check_Same_Line_and_Time(const Map_Data& map, int32_t a, int32_t b) {
    if (!Valid_Line(map, a) || !Valid_Line(map, b)) return false;
    const Map_Line &la = map.Line_Data[size_t(a)], &lb = map.Line_Data[size_t(b)];
    // A kind count larger than the stored entries makes the lines unequal before
    // Check_Same_LineTime gets to see them.
    if (la.Kind_Num > int32_t(la.Kind.size()) || lb.Kind_Num > int32_t(lb.Kind.size())) return false;
    return Check_Same_LineTime(la, lb) && Same_Line_Geometry(la, lb);
}

// Works in three steps whose order matters: find the earliest equal of each line, point the
// objects at it, and only then delete the duplicates.
void Delete_Same_Lines(Map_Data& map) {
    const int32_t lines = Stored_Lines(map);
    if (lines < 2) return;
    // Equal lines have equal vertex counts and rectangles: only lines of one
    // bucket are compared, each with the earliest line of every class found
    // so far, so a line is replaced by the earliest line it equals.
    struct Key_Hash {
        size_t operator()(const Map_Line* l) const {
            auto bits = [](float v) { return std::hash<float>{}(v); };
            size_t h = std::hash<int32_t>{}(Line_Vertex_Count(*l));
            // std::hash gives 0.0 and -0.0 the same value, so corners that compare equal as floats
            // also hash alike, as the bucket lookup requires.
            for (float v : {l->Rect.X1, l->Rect.Y1, l->Rect.X2, l->Rect.Y2}) h = h * 1000003u ^ bits(v);
            return h;
        }
    };
    struct Key_Equal {
        bool operator()(const Map_Line* a, const Map_Line* b) const {
            return Line_Vertex_Count(*a) == Line_Vertex_Count(*b) && Same_Rect(a->Rect, b->Rect);
        }
    };
    // The keys point into Line_Data, so the array must not grow or be reordered while lookups are
    // still being made; the deletion comes after the last one.
    std::unordered_map<const Map_Line*, std::vector<int32_t>, Key_Hash, Key_Equal> buckets;
    std::vector<int32_t> replaced_by(size_t(lines), -1);
    std::vector<bool> marked(size_t(lines), false);
    bool any = false;
    for (int32_t j = 0; j < lines; ++j) {
        const Map_Line& l = map.Line_Data[size_t(j)];
        if (Line_Vertex_Count(l) == 0) continue;
        std::vector<int32_t>& firsts = buckets[&l];
        for (int32_t i : firsts)
            if (Check_Same_Line_and_Time(map, i, j)) {
                replaced_by[size_t(j)] = i;
                marked[size_t(j)] = true;
                any = true;
                break;
            }
        // Only lines without an earlier equal become candidates. If 2, 5 and 9 are equal, both 5
        // and 9 map to 2, so a single replacement step per element is enough.
        if (!marked[size_t(j)]) firsts.push_back(j);
    }
    if (!any) return;
    const int32_t objects = Stored_Objects(map);
    for (int32_t o = 0; o < objects; ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        if (Group_Type(map, ob) != ObjGroup_Normal) continue;
        const int32_t n = std::max(0, std::min(ob.Element_Num, int32_t(ob.Element.size())));
        for (int32_t k = 0; k < n; ++k) {
            int32_t& number = ob.Element[size_t(k)].Number;
            // Redirecting has to precede the deletion, which would otherwise drop these elements
            // from their objects.
            if (number >= 0 && number < lines && replaced_by[size_t(number)] >= 0) number = replaced_by[size_t(number)];
        }
    }
    std::vector<int32_t> doomed;
    for (int32_t j = 0; j < lines; ++j)
        if (marked[size_t(j)]) doomed.push_back(j);
    // Deletion is forced because the duplicates still carry their old use counts. Shapes need no
    // recomputing, as each object now names a line of the same geometry.
    Delete_Lines(map, int32_t(doomed.size()), doomed, true, false);
}

void Remove_Same_Points(Map_Data& map, int32_t line) {
    if (!Valid_Line(map, line)) return;
    Map_Line& l = map.Line_Data[size_t(line)];
    const int32_t n = Line_Vertex_Count(l);
    // The work is done on a copy, so a line without repeated vertices is not written at all.
    std::vector<Point_Data> kept(l.Points.begin(), l.Points.begin() + n);
    if (Drop_Repeated_Vertices(kept, n) == 0) return;
    l.Points = std::move(kept);
    l.Point_Num = int32_t(l.Points.size());
}

// Cleans each line before judging it, since dropping repeated vertices may be what leaves it too
// short. The returned numbers are those from before the deletion and no longer index the map's
// lines.
std::vector<int32_t> Delete_Invalid_Lines(Map_Data& map) {
    const int32_t lines = Stored_Lines(map);
    if (lines == 0) return {};
    std::vector<int32_t> doomed;
    for (int32_t j = 0; j < lines; ++j) {
        Remove_Same_Points(map, j);
        const Map_Line& l = map.Line_Data[size_t(j)];
        const int32_t n = Line_Vertex_Count(l);
        // Two coinciding vertices have no length, so such a line goes as well.
        if (n <= 1 || (n == 2 && Same_Point(l.Points[0], l.Points[1]))) doomed.push_back(j);
    }
    Delete_Lines(map, int32_t(doomed.size()), doomed, true, false);
    return doomed;
}

void Delete_Lines(Map_Data& map, int32_t count, const std::vector<int32_t>& list, bool force,
                  bool recompute_shapes) {
    const Renumbering r = Number_Survivors(Stored_Lines(map), count, list, [&](int32_t line) {
        // Without force, a line with a positive use count survives even when listed. The counts
        // are read here, before Compact moves the records.
        return force || map.Line_Data[size_t(line)].Use_Num <= 0;
    });
    if (r.Deleted == 0) return;
    Compact(map.Line_Data, map.Current_Map_Info.Line_Num, r);
    for (int32_t o = 0; o < Stored_Objects(map); ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        // Other groups hold object numbers in their elements, which a line renumbering must not
        // touch.
        if (Group_Type(map, ob) != ObjGroup_Normal) continue;
        // Renumber_Elements has to stay first in the condition: it must run for every normal
        // object, whatever the two flags say. The shape is then worked out from lines and elements
        // that already agree in number.
        if (Renumber_Elements(ob, r) && force && recompute_shapes)
            ob.Shape = int16_t(Get_Object_Shape_AllTime(map, o));
    }
}

void Delete_Line(Map_Data& map, int32_t line, bool recompute_shapes) {
    Delete_Lines(map, 1, {line}, true, recompute_shapes);
}

void Delete_Objects(Map_Data& map, int32_t count, const std::vector<int32_t>& list) {
    const Renumbering r = Number_Survivors(Stored_Objects(map), count, list, [](int32_t) { return true; });
    if (r.Deleted == 0) return;
    // Compacting first means the loop below visits only survivors, at their new positions.
    Compact(map.Object_Data, map.Current_Map_Info.Object_Num, r);
    for (int32_t o = 0; o < Stored_Objects(map); ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        const int32_t n = std::max(0, std::min(ob.Succession_Num, int32_t(ob.Succession.size())));
        int32_t kept = 0;
        for (int32_t s = 0; s < n; ++s) {
            Object_Succession su = ob.Succession[size_t(s)];
            // A succession that already names -1 is kept as it is. Without this test it could not
            // be told from one whose object has just been deleted, which is dropped.
            if (su.Number != -1) {
                su.Number = r(su.Number);
                if (su.Number == -1) continue;
            }
            ob.Succession[size_t(kept++)] = su;
        }
        if (kept != n) {
            ob.Succession.resize(size_t(kept));
            ob.Succession_Num = kept;
        }
        // Only aggregated objects name other objects in their elements; a normal object's line
        // numbers stay valid here.
        if (Group_Type(map, ob) == ObjGroup_Aggregated) Renumber_Elements(ob, r);
    }
    // The deleted objects' line references are gone, so the use counts are rebuilt once all
    // objects are settled.
    Count_Line_Use(map);
}

// Point objects may have no elements and are left alone. The list is complete before anything is
// deleted, so an aggregated object that loses its last member through this call stays until
// another one.
void Delete_Empty_Objects(Map_Data& map) {
    const int32_t objects = Stored_Objects(map);
    std::vector<int32_t> doomed;
    for (int32_t o = 0; o < objects; ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        if ((ob.Shape == Shape_Line || ob.Shape == Shape_Polygon) && ob.Element_Num == 0) doomed.push_back(o);
    }
    if (!doomed.empty()) Delete_Objects(map, int32_t(doomed.size()), doomed);
}

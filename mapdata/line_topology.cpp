/*
 * Answers how lines meet at their ends and which objects refer to them, and edits the element
 * lists that hold those references. Line-to-line questions compare end vertices for exact
 * equality, by scanning the stored lines when one line is asked about, or through a point index
 * when the whole map is processed. Line-to-object questions go through the element numbers, and
 * the searches over all objects skip those outside normal groups, whose elements do not name
 * lines.
 */
#include "mapdata/line_topology.h"

#include <algorithm>
#include <limits>

#include "common/spatial_index.h"
#include "common/text_file.h"  // ProgressLabel
#include "mapdata/distance.h"
#include "mapdata/line_distance.h"
#include "mapdata/time_query.h"

namespace {

bool Line_Exists(const Map_Data& map, int32_t line) { return line >= 0 && line < map.Current_Map_Info.Line_Num; }

bool Object_Exists(const Map_Data& map, int32_t object) {
    return object >= 0 && object < map.Current_Map_Info.Object_Num;
}

// The object of a normal group, or nullptr (aggregated group, group unknown).
bool Is_Normal_Object(const Map_Data& map, const Map_Object& o) {
    // A Kind outside the count or the vector is treated as not normal, which keeps ObjectKind_Data
    // from being indexed out of range.
    return o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num && o.Kind < int32_t(map.ObjectKind_Data.size()) &&
           map.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Normal;
}

int32_t Element_Count(const Map_Object& o) { return std::max(0, std::min(o.Element_Num, int32_t(o.Element.size()))); }

// The line the operation asks about: Edit_Line for flag -1, else the stored
// line when it exists.
const Map_Line* Asked_Line(const Map_Data& map, int32_t line, int32_t flag) {
    if (flag == -1) return &map.Edit_Line;
    return Line_Exists(map, line) ? &map.Line_Data[size_t(line)] : nullptr;
}

// The index of the first element naming `number`, -1 when none.
int32_t First_Element_of(const Map_Object& o, int32_t number) {
    const int32_t n = Element_Count(o);
    for (int32_t k = 0; k < n; ++k)
        if (o.Element[size_t(k)].Number == number) return k;
    return -1;
}

// Calls visit(object, element index, line) for every element of an object of
// a normal group that names one of the first `lines` lines, objects in
// ascending order.
template <class Visit> void For_Each_Line_Reference(const Map_Data& map, int32_t lines, Visit visit) {
    // The caller must pass a line count no larger than Line_Data, as visitors index by line
    // unchecked. An object's references arrive one after another in element order, which
    // Make_Line_Use_Index relies on to spot repeats.
    const int32_t objects = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    for (int32_t o = 0; o < objects; ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        if (!Is_Normal_Object(map, ob)) continue;
        const int32_t n = Element_Count(ob);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t line = ob.Element[size_t(k)].Number;
            if (line >= 0 && line < lines) visit(o, k, line);
        }
    }
}

int32_t Span_Count(const Object_Element& e) { return std::max(0, std::min(e.Span_Num, int32_t(e.Span.size()))); }

}  // namespace

int32_t Line_Vertex_Count(const Map_Line& line) {
    return std::max(0, std::min<int32_t>(line.Point_Num, int32_t(std::min<size_t>(line.Points.size(), INT32_MAX))));
}

int32_t Check_Line_Closed(const Map_Data& map, int32_t line, int32_t flag) {
    const Map_Line* l = Asked_Line(map, line, flag);
    if (l == nullptr) return 0;
    const int32_t n = Line_Vertex_Count(*l);
    if (n == 0) return 0;
    const Point_Data f = l->Points[0], last = l->Points[size_t(n - 1)];
    // A line of a single vertex also ends here, its first and last vertex being the same one.
    if (Same_Point(f, last)) return 4;
    int32_t state = 0;
    const int32_t count = std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    // Bit 1 stands for the first vertex and bit 2 for the last, so the scan can stop once both are
    // set. One line touching both ends gives 3 by itself.
    for (int32_t i = 0; i < count && state != 3; ++i) {
        // With Edit_Line, the stored copy of the same line may share its ends and would otherwise
        // count as a neighbour.
        if (i == line) continue;
        const Map_Line& o = map.Line_Data[size_t(i)];
        const int32_t m = Line_Vertex_Count(o);
        if (m == 0) continue;
        const Point_Data fi = o.Points[0], li = o.Points[size_t(m - 1)];
        if (Same_Point(f, fi) || Same_Point(f, li)) state |= 1;
        if (Same_Point(last, fi) || Same_Point(last, li)) state |= 2;
    }
    return state;
}

// States 1 and 2 tell which end is joined and both fold into type 1; state 3 becomes 2 and state 4
// becomes 3.
int32_t Get_Line_Connect_Type(const Map_Data& map, int32_t line, int32_t flag) {
    switch (Check_Line_Closed(map, line, flag)) {
    case 0: return 0;
    case 3: return 2;
    case 4: return 3;
    default: return 1;
    }
}

// The result vector is padded: it starts with 11 zeros and grows by 10 entries when full. A caller
// must go by the returned count, since 0 is also a valid line number. Unlike Check_Line_Closed,
// this searches the neighbours of a closed line too.
int32_t Get_Lines_Touching_Ends(const Map_Data& map, int32_t line, int32_t flag, std::vector<int32_t>& result) {
    result.assign(11, 0);
    const Map_Line* l = Asked_Line(map, line, flag);
    if (l == nullptr) return 0;
    const int32_t n = Line_Vertex_Count(*l);
    if (n == 0) return 0;
    const Point_Data f = l->Points[0], last = l->Points[size_t(n - 1)];
    int32_t found = 0;
    const int32_t count = std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    for (int32_t i = 0; i < count; ++i) {
        if (i == line) continue;
        const Map_Line& o = map.Line_Data[size_t(i)];
        const int32_t m = Line_Vertex_Count(o);
        if (m == 0) continue;
        const Point_Data fi = o.Points[0], li = o.Points[size_t(m - 1)];
        if (Same_Point(f, fi) || Same_Point(f, li) || Same_Point(last, fi) || Same_Point(last, li)) {
            if (size_t(found) >= result.size()) result.resize(size_t(found) + 10);
            result[size_t(found++)] = i;
        }
    }
    return found;
}

// The first chosen group serves as the pattern and each later one is compared with it alone;
// equality carries over, so the later ones need not be compared with each other.
bool Check_ObjGroup_Compatible(const Map_Data& map, const std::vector<bool>& chosen, std::string& message,
                               bool type_test) {
    const int32_t groups =
        std::min({map.Current_Map_Info.ObjectKind_Num, int32_t(map.ObjectKind_Data.size()), int32_t(chosen.size())});
    const Object_Kind* r = nullptr;
    for (int32_t g = 0; g < groups; ++g) {
        if (!chosen[size_t(g)]) continue;
        const Object_Kind& k = map.ObjectKind_Data[size_t(g)];
        if (r == nullptr) {
            r = &k;
            continue;
        }
        if (k.Shape != r->Shape) {
            message = "異なる形状のオブジェクトグループが選択されています。";
            return false;
        }
        if (type_test && k.Type != r->Type) {
            message = "異なるオブジェクトのタイプのオブジェクトグループが選択されています。";
            return false;
        }
        if (k.DefAttr_Num != r->DefAttr_Num) {
            message = "初期属性数が異なるオブジェクトグループが選択されています。";
            return false;
        }
        const size_t items = size_t(std::max(0, k.DefAttr_Num));
        for (size_t a = 0; a < items; ++a) {
            const bool k_has = a < k.DefAttr.size(), r_has = a < r->DefAttr.size();
            // DefAttr may be shorter than DefAttr_Num: an item missing on both sides counts as
            // equal, one missing on a single side does not.
            const bool same = k_has && r_has ? k.DefAttr[a].Title == r->DefAttr[a].Title && k.DefAttr[a].Unit == r->DefAttr[a].Unit
                                             : k_has == r_has;
            if (!same) {
                message = "初期属性のタイトルまたは単位が異なるオブジェクトグループが選択されています。";
                return false;
            }
        }
    }
    return true;
}

void Check_Line_Connection(Map_Data& map, ProgressLabel* progress) {
    if (progress != nullptr) progress->Start("ライン結合チェック", 1);
    const int32_t count = std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    // The ends of all lines are indexed before the first line is judged, since a line may meet one
    // with a higher number.
    clsSpatialIndexSearch index;
    index.Init(clsSpatialIndexSearch::Kind_Point, false, 0, 0, 0, 0, 0);
    for (int32_t j = 0; j < count; ++j) {
        const Map_Line& l = map.Line_Data[size_t(j)];
        const int32_t n = Line_Vertex_Count(l);
        if (n > 0) index.AddTwoPoints(l.Points[0], l.Points[size_t(n - 1)], j);
    }
    index.AddEnd();
    std::vector<int32_t> objects, points, tags;
    auto meets_other = [&](const Point_Data& p, int32_t j) {
        const int32_t found = index.GetSamePointNumberAlley(p.X, p.Y, objects, points, tags);
        // The index holds line j itself, so its own tag is passed over; otherwise each end would
        // find itself and count as joined.
        for (int32_t k = 0; k < found; ++k)
            if (tags[size_t(k)] != j) return true;
        return false;
    };
    for (int32_t j = 0; j < count; ++j) {
        Map_Line& l = map.Line_Data[size_t(j)];
        const int32_t n = Line_Vertex_Count(l);
        if (n == 0) continue;
        const Point_Data f = l.Points[0], last = l.Points[size_t(n - 1)];
        if (Same_Point(f, last)) {
            l.End_Connect = 3;
            continue;
        }
        // An end adds one however many lines meet there: three lines at the first end and none at
        // the last give 1.
        l.End_Connect = int16_t(int(meets_other(f, j)) + int(meets_other(last, j)));
    }
    if (progress != nullptr) progress->Set_Visible(false);
}

void Count_Line_Use(Map_Data& map) {
    const int32_t lines = std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size()));
    for (int32_t i = 0; i < lines; ++i) map.Line_Data[size_t(i)].Use_Num = 0;
    For_Each_Line_Reference(map, lines, [&](int32_t, int32_t, int32_t line) {
        int32_t& use = map.Line_Data[size_t(line)].Use_Num;
        if (use < std::numeric_limits<int32_t>::max()) ++use;
    });
}

int32_t Get_Objects_Using_Line(const Map_Data& map, int32_t line, std::vector<int32_t>& result) {
    // The vector is padded as in Get_Lines_Touching_Ends, so only the first found entries are
    // meaningful.
    result.assign(11, 0);
    if (!Line_Exists(map, line)) return 0;
    int32_t found = 0;
    const int32_t objects = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    for (int32_t o = 0; o < objects; ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        if (!Is_Normal_Object(map, ob) || First_Element_of(ob, line) < 0) continue;
        if (size_t(found) >= result.size()) result.resize(size_t(found) + 10);
        result[size_t(found++)] = o;
    }
    return found;
}

int32_t Search_Line_Objects(const Map_Data& map, int32_t line, std::vector<int32_t>& result) {
    return Get_Objects_Using_Line(map, line, result);
}

bool Check_Same_Element_Time(const Map_Data& map, int32_t line_a, int32_t object_a, int32_t line_b,
                             int32_t object_b) {
    if (!Object_Exists(map, object_a) || !Object_Exists(map, object_b)) return false;
    const Map_Object& oa = map.Object_Data[size_t(object_a)];
    const Map_Object& ob = map.Object_Data[size_t(object_b)];
    const int32_t ka = First_Element_of(oa, line_a), kb = First_Element_of(ob, line_b);
    if (ka < 0 || kb < 0) return false;
    const Object_Element& ea = oa.Element[size_t(ka)];
    const Object_Element& eb = ob.Element[size_t(kb)];
    const int32_t na = Span_Count(ea), nb = Span_Count(eb);
    if (na != nb) return false;
    // The order of periods is ignored: 10-20, 30-40 matches 30-40, 10-20. Two elements without
    // periods match as well, the loop having nothing to reject.
    for (int32_t p = 0; p < na; ++p) {
        const Time_Span& s = ea.Span[size_t(p)];
        bool match = false;
        for (int32_t q = 0; q < nb && !match; ++q)
            match = eb.Span[size_t(q)].Start == s.Start && eb.Span[size_t(q)].End == s.End;
        if (!match) return false;
    }
    return true;
}

void Get_Object_LinePoint(const Map_Data& map, int32_t object, float& X, float& Y) {
    // The early returns leave X and Y unassigned, so the caller must give them values beforehand.
    if (object != -1 && !Object_Exists(map, object)) return;
    const Map_Object& o = map.Object_at(object);
    if (Element_Count(o) == 0) return;
    const int32_t line = o.Element[0].Number;
    if (!Line_Exists(map, line)) return;
    const Map_Line& l = map.Line_Data[size_t(line)];
    const int32_t n = Line_Vertex_Count(l);
    if (n == 0) return;
    const Point_Data& p = l.Points[n >= 2 ? 1 : 0];
    X = p.X;
    Y = p.Y;
}

float Get_Object_Distance(const Map_Data& map, int32_t object1, int32_t object2, int32_t date1, int32_t date2) {
    if (!Object_Exists(map, object1) || !Object_Exists(map, object2)) return 0;
    // After the swap a line object, if there is one, is object1. With two line objects the one
    // given second becomes object1 and supplies the lines, while the one given first supplies the
    // point. The dates must travel with their objects.
    if (map.Object_Data[size_t(object2)].Shape == Shape_Line) {
        std::swap(object1, object2);
        std::swap(date1, date2);
    }
    float x2 = 0, y2 = 0;
    Get_CenterPoint_at_Time(map, object2, date2, x2, y2);
    if (map.Object_Data[size_t(object1)].Shape == Shape_Line)
        return Get_Point_Object_Distance(map, object1, date1, x2, y2);
    float x1 = 0, y1 = 0;
    Get_CenterPoint_at_Time(map, object1, date1, x1, y1);
    const Map_Info& info = map.Current_Map_Info;
    if (info.Coordinate.System == System_LatLong) return float(Get_Distance_IdoKedo(x1, y1, x2, y2, info));
    const double d = Get_Distance(x1, y1, x2, y2);
    return float(info.Scale_Value != 0 ? d / info.Scale_Value : d);
}

bool Resize_Object_LineRefs(Map_Data& map, int32_t object, int32_t new_count, int32_t old_count) {
    if (object != -1 && !Object_Exists(map, object)) return false;
    Map_Object& o = map.Object_at(object);
    // The 64-bit type keeps the subtraction and the sum from overflowing before the range test.
    // Element_Num 3 with a new count of 5 and an old one of 3 gives 5.
    const int64_t d = int64_t{new_count} - old_count;
    const int64_t n = int64_t{o.Element_Num} + d;
    if (n < 0 || n > std::numeric_limits<int32_t>::max()) return false;
    if (d == 0) return true;
    o.Element_Num = int32_t(n);
    if (n == 0) {
        o.Element.clear();
        return true;
    }
    o.Element.resize(size_t(n));
    // Places reused from a longer vector could still hold old periods, so they are cleared.
    // Clearing begins at old_count, which must therefore be the count in use before the call, or
    // existing elements lose their periods.
    if (d > 0)
        for (int64_t k = std::max<int64_t>(0, old_count); k < n; ++k) {
            o.Element[size_t(k)].Span_Num = 0;
            o.Element[size_t(k)].Span.clear();
        }
    return true;
}

bool Merge_Same_LineRefs(Map_Data& map, int32_t object) {
    if (object != -1 && !Object_Exists(map, object)) return true;
    const Map_Object& src = map.Object_at(object);
    const int32_t n = Element_Count(src);
    std::vector<bool> merged(size_t(n), false);
    std::vector<Object_Element> elements(src.Element.begin(), src.Element.begin() + n);
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        if (merged[size_t(i)]) continue;
        // For numbers 7, 4, 7 the third element is marked and its periods go to the first, leaving
        // 7, 4. Marked elements are skipped in both loops, so each is absorbed once.
        for (int32_t k = i + 1; k < n; ++k) {
            if (merged[size_t(k)] || elements[size_t(k)].Number != elements[size_t(i)].Number) continue;
            merged[size_t(k)] = true;
            any = true;
            const Object_Element& ek = elements[size_t(k)];
            const int32_t spans = Span_Count(ek);
            if (spans == 0) continue;
            Object_Element& ei = elements[size_t(i)];
            // Surplus entries are cut first, as Span_Num is set from the vector size below and
            // would bring them into use.
            ei.Span.resize(size_t(Span_Count(ei)));
            ei.Span.insert(ei.Span.end(), ek.Span.begin(), ek.Span.begin() + spans);
            ei.Span_Num = int32_t(ei.Span.size());
        }
    }
    if (!any) return true;
    Map_Object& o = map.Object_at(object);
    std::vector<Object_Element> kept;
    for (int32_t i = 0; i < n; ++i)
        if (!merged[size_t(i)]) kept.push_back(std::move(elements[size_t(i)]));
    o.Element = std::move(kept);
    o.Element_Num = int32_t(o.Element.size());
    return false;
}

Line_Use_Index Make_Line_Use_Index(const Map_Data& map) {
    Line_Use_Index index;
    const int32_t lines = std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
    index.First.assign(size_t(lines) + 1, 0);
    // The last object counted for each line keeps an object that names a line
    // twice from being listed twice; objects are visited in ascending order.
    std::vector<int32_t> last(size_t(lines), -1);
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 leaves each line's final object here; without the reset, a line used by a single
        // object would be skipped in pass 1.
        std::fill(last.begin(), last.end(), -1);
        std::vector<int32_t> fill;
        if (pass == 1) {
            for (int32_t i = 0; i < lines; ++i) index.First[size_t(i) + 1] += index.First[size_t(i)];
            index.Uses.resize(size_t(index.First[size_t(lines)]));
            // A separate set of write positions is advanced, since First must keep the start
            // offsets.
            fill.assign(index.First.begin(), index.First.end() - 1);
        }
        For_Each_Line_Reference(map, lines, [&](int32_t o, int32_t k, int32_t line) {
            // Elements come in ascending order, so the one recorded is the object's first that
            // names the line.
            if (last[size_t(line)] == o) return;
            last[size_t(line)] = o;
            if (pass == 0)
                ++index.First[size_t(line) + 1];
            else
                index.Uses[size_t(fill[size_t(line)]++)] = {o, k};
        });
    }
    return index;
}

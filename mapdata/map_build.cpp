/*
 * Empties a map, appends groups, line kinds, objects and lines to it, and answers simple questions
 * about its contents. The counts in Current_Map_Info say which entries are valid; the arrays are
 * often longer, and a slot beyond the count may hold old data, so an append resets the slot it
 * takes. Groups and line kinds depend on each other through flag vectors, which the add functions
 * widen together with the counts. Appending can reallocate an array, so references to its entries
 * must not be kept across such a call.
 */
#include "mapdata/map_build.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/memory_pages.h"

namespace {

// Callers mostly ask for the new count before they change anything, so an overflow throws while
// the map is still as it was.
int32_t Next_Count(int32_t n) {
    if (n == std::numeric_limits<int32_t>::max()) throw std::overflow_error("map count overflow");
    return n + 1;
}

// Grows a vector to at least `slots` entries, keeping its contents.
template <class T> void Grow_To(std::vector<T>& v, int64_t slots) {
    if (static_cast<int64_t>(v.size()) < slots) v.resize(static_cast<std::size_t>(slots));
}

// Splits at every occurrence of `sep`.
std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
    // The pieces are views into `s`, whose text must outlive them. Empty pieces are kept: "a",
    // tab, tab, "b" gives three fields, and an empty text gives one empty field. `sep` must not be
    // empty, or the search would never advance.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + sep.size();
    }
}

}  // namespace

// ---- emptying and growing ---------------------------------------------------

void Clear_MapData(Map_Data& map) {
    // Each array keeps blank entries although all counts become 0. The 11 lines let the first
    // lines, numbers 0 to 10, be stored without growing the array.
    map.Object_Data.assign(1, Map_Object{});
    map.ObjectKind_Data.assign(1, Object_Kind{});
    map.LineKind_Data.assign(1, Line_Kind{});
    map.Line_Data.assign(11, Map_Line{});
    Map_Info& info = map.Current_Map_Info;
    info.ObjectKind_Num = 0;
    info.Object_Num = 0;
    info.LineKind_Num = 0;
    info.Line_Num = 0;
    info.Scale_Value = 0;
    info.Scale_Unit.clear();
    info.Comment.clear();
    info.Time_Mode = false;
    info.Coordinate.System = System_None;
    info.Coordinate.Datum = Datum_None;
    map.Map_Precision.Distance_Precision = 0;
    map.Map_Precision.Direction_Precision = 0;
}

// Takes over the header, compass, precision and the four arrays by moving them, so `staging`
// should not be read afterwards. Working copies such as Edit_Line are not transferred; the map
// keeps its own.
void Replace_MapData(Map_Data& map, Map_Data&& staging) {
    map.Current_Map_Info = std::move(staging.Current_Map_Info);
    map.Map_Precision = staging.Map_Precision;
    map.Map_Compass = std::move(staging.Map_Compass);
    map.ObjectKind_Data = std::move(staging.ObjectKind_Data);
    map.Object_Data = std::move(staging.Object_Data);
    map.LineKind_Data = std::move(staging.LineKind_Data);
    map.Line_Data = std::move(staging.Line_Data);
}

// `n` is the index about to be written, not a count. An array of 1 entry asked for index 1 grows
// to 102 entries, and the next growth comes only at index 102, so a run of appends seldom
// reallocates. The arithmetic is 64-bit so that a large n cannot overflow.
void Redim_Object_Data(Map_Data& map, int32_t n) {
    if (static_cast<int64_t>(map.Object_Data.size()) - 1 < n)
        map.Object_Data.resize(static_cast<std::size_t>(int64_t{n} + 101));
}

void Redim_Line_Data(Map_Data& map, int32_t n) {
    if (static_cast<int64_t>(map.Line_Data.size()) - 1 < n)
        map.Line_Data.resize(static_cast<std::size_t>(int64_t{n} + 101));
}

void Reserve_Map_Room(Map_Data& map, std::size_t objects, std::size_t lines) {
    // The last append's Redim takes its array to its number + 101 slots.
    const Map_Info& info = map.Current_Map_Info;
    // With no objects yet and 500 to come, room is made for 601; the last append writes index 499
    // and asks for at most 600 entries. A zero argument leaves that array alone.
    if (objects > 0) Reserve_For_Writing(map.Object_Data, std::size_t(info.Object_Num) + objects + 101);
    if (lines > 0) Reserve_For_Writing(map.Line_Data, std::size_t(info.Line_Num) + lines + 101);
}

// ---- groups, kinds, default attribute items ---------------------------------

int32_t Add_ObjectKind(Map_Data& map, std::string_view name, int16_t shape, int32_t mesh) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.ObjectKind_Num;
    const int32_t new_count = Next_Count(n);
    Grow_To(map.ObjectKind_Data, new_count);
    Object_Kind& g = map.ObjectKind_Data[n];
    // The slot may hold an old group beyond the count, so it is blanked before its fields are set.
    g = Object_Kind{};
    g.Type = ObjGroup_Normal;
    g.Name = std::string(name);
    g.Shape = shape;
    g.Mesh = mesh;
    g.Color = Get_ObjectGroup_Color(n);
    g.Edit_Target = true;
    g.DefAttr_Num = 0;
    // Starts with no line kind allowed. At least one flag is kept even when the map has no line
    // kinds yet.
    g.Use_LineKind.assign(static_cast<std::size_t>(std::max(info.LineKind_Num, 1)), false);
    for (int32_t i = 0; i < n; ++i) {
        Object_Kind& a = map.ObjectKind_Data[i];
        // Aggregated groups hold one flag per group, so theirs must grow along with the group
        // count; the new flag starts as false.
        if (a.Type == ObjGroup_Aggregated) a.Use_ObjGroup.resize(static_cast<std::size_t>(new_count), false);
    }
    info.ObjectKind_Num = new_count;
    return n;
}

int32_t Add_ObjectKind_Record(Map_Data& map, const Object_Kind& group) {
    // Takes over the name, shape and mesh level alone. The result is a normal group with no
    // attribute items and a colour chosen by its position, whatever `group` holds in those fields.
    return Add_ObjectKind(map, group.Name, group.Shape, group.Mesh);
}

int32_t Add_LineKind(Map_Data& map, std::string_view name, const Line_Pattern& pattern, int32_t mesh) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.LineKind_Num;
    const int32_t new_count = Next_Count(n);
    Grow_To(map.LineKind_Data, new_count);
    Line_Kind& k = map.LineKind_Data[n];
    k = Line_Kind{};
    k.Name = std::string(name);
    k.Pattern_Num = 1;
    k.Pattern.assign(1, pattern);
    k.Mesh = mesh;
    k.Edit_Target = true;
    info.LineKind_Num = new_count;
    // Every group needs a flag for the new kind, or indexing Use_LineKind by kind number would run
    // past its end. Existing flags are kept and the new kind starts out not allowed.
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g)
        map.ObjectKind_Data[g].Use_LineKind.resize(static_cast<std::size_t>(new_count), false);
    return n;
}

void Add_DefAttr_Item(Map_Data& map, int32_t group, std::string_view title, std::string_view unit) {
    Object_Kind& g = map.ObjectKind_Data[group];
    const int32_t n = g.DefAttr_Num;
    Grow_To(g.DefAttr, int64_t{n} + 1);
    // Also cuts off entries beyond the count, so that the new item is the last one and the array
    // length matches DefAttr_Num.
    g.DefAttr.resize(static_cast<std::size_t>(n) + 1);
    g.DefAttr[n].Title = std::string(title);
    g.DefAttr[n].Unit = std::string(unit);
    g.DefAttr_Num = Next_Count(n);
}

void Set_ObjectGroup_LineKind_Link(Map_Data& map, std::string_view text) {
    const Map_Info& info = map.Current_Map_Info;
    // All flags are cleared first, so the text replaces the old links, and a group it does not
    // mention ends up with no line kinds.
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g)
        map.ObjectKind_Data[g].Use_LineKind.assign(static_cast<std::size_t>(std::max(info.LineKind_Num, 1)), false);
    for (std::string_view line : Split(text, "\r\n")) {
        // A row is a group name followed by line kind names, separated by tabs. Rows without a tab
        // are skipped and unknown names are ignored. Several rows for one group add up, and a name
        // shared by several groups or kinds applies to all of them.
        std::vector<std::string_view> f = Split(line, "\t");
        if (f.size() < 2) continue;
        for (int32_t g = 0; g < info.ObjectKind_Num; ++g) {
            Object_Kind& group = map.ObjectKind_Data[g];
            if (group.Name != f[0]) continue;
            for (int32_t k = 0; k < info.LineKind_Num; ++k)
                for (std::size_t i = 1; i < f.size(); ++i)
                    if (map.LineKind_Data[k].Name == f[i]) {
                        group.Use_LineKind[k] = true;
                        break;
                    }
        }
    }
}

void Set_ObjectGroup_Colors(Map_Data& map) {
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        map.ObjectKind_Data[g].Color = Get_ObjectGroup_Color(g);
}

// Averages two base colours chosen from n. For n = 0 both are entry 0, giving 65280; for n = 6
// they are entries 0 and 1, giving (65280 + 16711680) / 2 = 8388480. The sequence repeats after 36
// groups, and a negative n is treated as 0.
int32_t Get_ObjectGroup_Color(int32_t n) {
    static const int32_t base[6] = {65280, 16711680, 16776960, 16711935, 65535, 8421504};
    if (n < 0) n = 0;
    const int32_t i = n % 6;
    const int32_t j = (n / 6 + i) % 6;
    const double mean = (static_cast<double>(base[i]) + base[j]) / 2.0;
    // For n = 16 the entries are 4 and 0 and the mean is 65407.5, which becomes 65408 in the
    // default rounding mode.
    return static_cast<int32_t>(std::nearbyint(mean));  // halves to even
}

// ---- objects and lines ------------------------------------------------------

void Init_Object(Map_Object& object) {
    // Kind and Shape are not set here, so the caller has to fill them. The element array is not
    // emptied either; the zero count hides what it holds until Append_Object_Element trims it.
    object.Name_Num = 1;
    object.Center_Num = 1;
    object.Succession_Num = 0;
    object.Element_Num = 0;
    object.DefAttr_Data.clear();
    object.Names.assign(1, Object_Name_Time{});
    object.Names[0].Start = -1;
    object.Names[0].End = -1;
    object.Center.assign(1, CenterPoint_Time{});
    object.Center[0].Start = -1;
    object.Center[0].End = -1;
}

namespace {

// Init_Line but for the points.
void Init_Line_Head(Map_Line& line) {
    // Points is left alone so that Append_Line can move its vertices in without first allocating a
    // blank point.
    line.Point_Num = 0;
    line.Edit_Target = false;
    line.Kind_Num = 1;
    line.Kind.assign(1, LineKind_Time{0, -1, -1});
}

}  // namespace

void Init_Line(Map_Line& line) {
    // Point_Num stays 0 although one blank point is stored, so Points is never empty after this
    // call.
    Init_Line_Head(line);
    line.Points.assign(1, Point_Data{});
}

void Add_PointObject(Map_Data& map, int32_t group, std::string_view name1, std::string_view name2, float x, float y) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Object_Num;
    const int32_t new_count = Next_Count(n);
    // Has to come before the reference `o` is taken, because growing the array may move its
    // entries.
    Redim_Object_Data(map, n);
    Map_Object& o = map.Object_Data[n];
    Init_Object(o);
    o.Kind = group;
    o.Shape = Shape_Point;
    // The rectangle of a single point has no width or height.
    o.Rect = Rect_Data{x, y, x, y};
    o.Names[0].Name1 = std::string(name1);
    o.Names[0].Name2 = std::string(name2);
    o.Center[0].X = x;
    o.Center[0].Y = y;
    info.Object_Num = new_count;
}

int32_t Add_Empty_Object(Map_Data& map, int32_t group, int16_t shape, std::string_view name1, std::string_view name2,
                         std::string_view defattr_text) {
    Map_Info& info = map.Current_Map_Info;
    Redim_Object_Data(map, info.Object_Num);
    Map_Object& o = map.Object_Data[std::size_t(info.Object_Num)];
    Init_Object(o);
    o.Kind = group;
    o.Shape = shape;
    o.Names[0].Name1 = std::string(name1);
    o.Names[0].Name2 = std::string(name2);
    o.DefAttr_Data = std::string(defattr_text);
    o.Element_Num = 0;
    // Init_Object does not empty the element array, so a reused slot could still hold old
    // elements.
    o.Element.clear();
    // Returns the number of the new object, which is the count before the increment.
    return info.Object_Num++;
}

void Add_PointObject_DefAttr(Map_Data& map, int32_t group, std::string_view name1, double x, double y,
                             std::string_view defattr_text) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Object_Num;
    const int32_t new_count = Next_Count(n);
    Redim_Object_Data(map, n);
    Map_Object& o = map.Object_Data[n];
    Init_Object(o);
    o.Kind = group;
    o.Shape = Shape_Point;
    o.DefAttr_Data = std::string(defattr_text);
    o.Names[0].Name1 = std::string(name1);
    o.Center[0].X = static_cast<float>(x);
    o.Center[0].Y = static_cast<float>(y);
    info.Object_Num = new_count;
}

void Append_Object_Element(Map_Object& object, int32_t line) {
    // Drops old entries beyond the count, so that push_back places the new element exactly at
    // index Element_Num. With a count of 0 and three leftovers, the element lands at 0, not 3.
    object.Element.resize(std::size_t(object.Element_Num));
    object.Element.push_back(Object_Element{line, 0, {}});
    object.Element_Num++;
}

int32_t Append_Line(Map_Data& map, std::vector<Point_Data>&& points, int32_t kind) {
    Map_Info& info = map.Current_Map_Info;
    Redim_Line_Data(map, info.Line_Num);
    Map_Line& l = map.Line_Data[std::size_t(info.Line_Num)];
    // As Init_Line makes it, its blank point replaced by the vertices.
    Init_Line_Head(l);
    l.Point_Num = int32_t(points.size());
    // An empty list still stores one blank point, the same state Init_Line leaves, while Point_Num
    // is 0.
    if (points.empty())
        l.Points.assign(1, Point_Data{});
    else
        l.Points = std::move(points);
    l.Kind[0].Kind = kind;
    return info.Line_Num++;
}

void Set_Line_from_Buffer(Map_Data& map, int32_t n) {
    Map_Info& info = map.Current_Map_Info;
    // `n` equal to the line count appends; a smaller one overwrites that line. It must lie between
    // 0 and the count, as nothing else is checked.
    if (n == info.Line_Num) {
        const int32_t new_count = Next_Count(info.Line_Num);
        if (static_cast<int64_t>(map.Line_Data.size()) - 1 < info.Line_Num)
            map.Line_Data.resize(static_cast<std::size_t>(int64_t{info.Line_Num} + 11));
        info.Line_Num = new_count;
    }
    // Edit_Line is copied, not moved, so it can go on being edited.
    map.Line_Data[n] = map.Edit_Line;
}

// ---- queries ----------------------------------------------------------------

bool Check_MapData_Exists(const Map_Data& map) {
    // Groups and line kinds alone do not count as map data.
    return map.Current_Map_Info.Object_Num != 0 || map.Current_Map_Info.Line_Num != 0;
}

std::vector<int32_t> Count_Objects_per_ObjGroup(const Map_Data& map) {
    const Map_Info& info = map.Current_Map_Info;
    std::vector<int32_t> count(static_cast<std::size_t>(std::max(info.ObjectKind_Num, 0)), 0);
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        int32_t k = map.Object_Data[i].Kind;
        // Objects with a group number outside the valid range are left out, so the counts may add
        // up to less than Object_Num.
        if (k >= 0 && k < info.ObjectKind_Num) ++count[k];
    }
    return count;
}

std::vector<int32_t> Count_Lines_per_LineKind(const Map_Data& map) {
    const Map_Info& info = map.Current_Map_Info;
    std::vector<int32_t> count(static_cast<std::size_t>(std::max(info.LineKind_Num, 0)) + 1, 0);
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[i];
        // A line is counted once for each of its time entries, so the total can exceed the number
        // of lines, and a kind that appears twice in one line adds two.
        for (int32_t e = 0; e < l.Kind_Num; ++e) {
            int32_t k = l.Kind[e].Kind;
            if (k >= 0 && k <= info.LineKind_Num) ++count[k];
        }
    }
    return count;
}

int32_t Get_ObjGroup_Index(const Map_Data& map, std::string_view name) {
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        if (map.ObjectKind_Data[g].Name == name) return g;
    // With equal names the first group wins; -1 says that none matched.
    return -1;
}

int64_t Get_Total_LinePoints(const Map_Data& map) {
    // The sum is 64-bit because many lines together can pass the 32-bit range.
    int64_t total = 0;
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) total += map.Line_Data[i].Point_Num;
    return total;
}

bool Check_Same_LineTime(const Map_Line& a, const Map_Line& b) {
    // Lines without any kind entry never count as the same, not even when both have none. The
    // entries are compared position by position, so the same entries in another order also differ.
    if (a.Kind_Num != b.Kind_Num || a.Kind_Num <= 0) return false;
    for (int32_t e = 0; e < a.Kind_Num; ++e) {
        const LineKind_Time &x = a.Kind[e], &y = b.Kind[e];
        if (x.Kind != y.Kind || x.Start != y.Start || x.End != y.End) return false;
    }
    return true;
}

// The period lists of the editing panel's dialogs and the successions of
// the object being edited.
#include "editordialogs/time_periods.h"

#include <algorithm>

#include "editordialogs/period_list.h"
#include "mapdata/area.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/time_query.h"

namespace {

// The first `count` entries of a record's list (fewer when the list is shorter).
template <class Row> std::vector<Row> Period_Rows_of(const std::vector<Row>& list, int32_t count) {
    // A negative count becomes 0 and a count past the list is cut to its size, so the end iterator
    // stays within the list: a count of 5 over 3 entries gives 3, a count of -1 gives none.
    return std::vector<Row>(list.begin(), list.begin() + std::min<size_t>(size_t(std::max(count, 0)), list.size()));
}

}  // namespace

// The rows are a copy, so edits in the dialog reach the object only through Store.
void Name_Periods::Load(const Map_Object& object) {
    Rows = Period_Rows_of(object.Names, object.Name_Num);
    Normalise();
}

void Name_Periods::Normalise() {
    for (Object_Name_Time& r : Rows)
        if (r.Name1.empty() && !r.Name2.empty()) {
            // A moved-from string has no guaranteed content, so Name2 must be cleared explicitly;
            // a row ("", "B") ends up as ("B", "").
            r.Name1 = std::move(r.Name2);
            r.Name2.clear();
        }
    Sort_Period_Rows(Rows);
}

bool Name_Periods::Copy_Above(int32_t row) {
    // The sign is tested before the cast, since a negative row would turn into a huge index. A
    // single row is refused because row 0 would only copy from itself.
    if (row < 0 || size_t(row) >= Rows.size() || Rows.size() < 2) return false;
    // Row 0 wraps round to the end: of three rows, row 0 copies from row 2 and row 2 from row 1.
    // The row's period is left alone.
    const Object_Name_Time& from = Rows[row == 0 ? Rows.size() - 1 : size_t(row) - 1];
    Rows[size_t(row)].Name1 = from.Name1;
    Rows[size_t(row)].Name2 = from.Name2;
    return true;
}

int32_t Name_Periods::Add() { return Add_Period_Row(Rows, Object_Name_Time{}); }

bool Name_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

// The first failing check decides the result, and the rows stay normalised whatever it is. Gap
// comes last because it compares neighbours, which means something only once the rows are in order
// and have passed the period rules; it is also the one result the caller may override.
Name_Periods::Check Name_Periods::Confirm(std::string& message) {
    message.clear();
    Normalise();
    for (const Object_Name_Time& r : Rows)
        if (r.Name1.empty() && r.Name2.empty()) {
            message = "名称が設定していない期間があります。";
            return Check::No_Name;
        }
    if (!Check_Period_Rows(Rows, message)) return Check::Period_Rules;
    // A row must start exactly one day after the row before it ends: after an end on day 10 only a
    // start on day 11 passes. A single row has no neighbour and cannot give a gap.
    for (size_t i = 1; i < Rows.size(); ++i)
        if (Rows[i].Start != Add_Days(Rows[i - 1].End, 1)) {
            message = "オブジェクト名の期間が連続していません。\r\nよろしいですか？";
            return Check::Gap;
        }
    return Check::OK;
}

void Name_Periods::Store(Map_Object& object) const {
    // List and count are written together, because Period_Rows_of goes by the count: a stale
    // smaller count would hide rows at the next Load.
    object.Names = Rows;
    object.Name_Num = int32_t(Rows.size());
}

void LineKind_Periods::Load(const Map_Data& map, int32_t edit_line_number, bool references) {
    Rows = Period_Rows_of(map.Edit_Line.Kind, map.Edit_Line.Kind_Num);
    Sort_Period_Rows(Rows);
    // Emptied before the early return, so that a Load without references does not keep those of an
    // earlier one.
    References.clear();
    if (!references) return;
    std::vector<int32_t> lines;
    const int32_t n = Get_Lines_Touching_Ends(map, edit_line_number, -1, lines);
    for (int32_t i = 0; i < n; ++i) {
        const Map_Line& l = map.Line_Data[size_t(lines[size_t(i)])];
        for (const LineKind_Time& k : Period_Rows_of(l.Kind, l.Kind_Num)) {
            if (k.Start == -1 && k.End == -1) continue;
            // Only the last period taken is compared, so A, B, A stays three entries while A, A
            // becomes one. An open period skipped in between does not break the run: A, open, A
            // also gives one.
            if (!References.empty() && References.back().Start == k.Start && References.back().End == k.End) continue;
            References.push_back(Time_Span{k.Start, k.End});
        }
    }
}

int32_t LineKind_Periods::Add() {
    LineKind_Time fresh;
    // The first row of an empty list has no kind to carry on and gets 0.
    fresh.Kind = Rows.empty() ? 0 : Rows.back().Kind;
    return Add_Period_Row(Rows, fresh);
}

bool LineKind_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

bool LineKind_Periods::Take_Reference(int32_t row, int32_t reference) {
    // Both indexes are checked before anything is written, so a false result leaves the row as it
    // was.
    if (row < 0 || size_t(row) >= Rows.size() || reference < 0 || size_t(reference) >= References.size()) return false;
    // Only the dates are taken over. The row keeps its line kind and, as nothing is sorted here,
    // its index.
    Rows[size_t(row)].Start = References[size_t(reference)].Start;
    Rows[size_t(row)].End = References[size_t(reference)].End;
    return true;
}

bool LineKind_Periods::Confirm(std::string& message) { return Check_Period_Rows(Rows, message); }

void LineKind_Periods::Store(Map_Line& line) const {
    line.Kind = Rows;
    line.Kind_Num = int32_t(Rows.size());
}

// Runs before the dialog, as Store_Multi_Line_Periods runs after it; Edit_Line carries the rows
// between them. The search passes over lines without entries, and if no line qualifies Edit_Line
// stays as Init_Line left it.
void Start_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines) {
    Init_Line(map.Edit_Line);
    for (int32_t n : lines)
        if (n >= 0 && n < map.Current_Map_Info.Line_Num && map.Line_Data[size_t(n)].Kind_Num > 0) {
            // Just the first entry is taken, however many the line has, so the count has to be 1
            // as well.
            map.Edit_Line.Kind = {map.Line_Data[size_t(n)].Kind[0]};
            map.Edit_Line.Kind_Num = 1;
            return;
        }
}

void Store_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines) {
    for (int32_t n : lines)
        if (n >= 0 && n < map.Current_Map_Info.Line_Num) {
            Map_Line& l = map.Line_Data[size_t(n)];
            // The line's former entries are replaced, not merged, and each line gets its own copy.
            // The count is taken from that copy, so it matches the list even when Edit_Line's
            // count is larger than its list.
            l.Kind = Period_Rows_of(map.Edit_Line.Kind, map.Edit_Line.Kind_Num);
            l.Kind_Num = int32_t(l.Kind.size());
        }
}

void CenterPoint_Periods::Load(const Map_Object& object) {
    Rows = Period_Rows_of(object.Center, object.Center_Num);
    Sort_Period_Rows(Rows);
}

int32_t CenterPoint_Periods::Add() {
    CenterPoint_Time fresh;
    // The new point starts where the last one is; with no rows the default position of
    // CenterPoint_Time stays.
    if (!Rows.empty()) {
        fresh.X = Rows.back().X;
        fresh.Y = Rows.back().Y;
    }
    return Add_Period_Row(Rows, fresh);
}

bool CenterPoint_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

bool CenterPoint_Periods::Confirm(std::string& message) { return Check_Period_Rows(Rows, message); }

void CenterPoint_Periods::Store(Map_Object& object) const {
    object.Center = Rows;
    object.Center_Num = int32_t(Rows.size());
}

namespace {

// True when a name period of the object, its end a day later, covers the date.
bool Succession_Date_Covered(const Map_Object& o, int32_t date) {
    // For a name ending on day 10 the span tested runs to day 11, the day a successor would take
    // over.
    for (const Object_Name_Time& n : Period_Rows_of(o.Names, o.Name_Num))
        if (Check_Time_in_Span(n.Start, Add_Days(n.End, 1), date)) return true;
    return false;
}

}  // namespace

// Dates are collected freely from names, use periods and line kinds, repeats included; only the
// final loop drops the repeats and the dates no name covers. It reads Edit_Object, so that has to
// be filled first.
void Succession_List::Load(const Map_Data& map) {
    const Map_Object& o = map.Edit_Object;
    Rows = Period_Rows_of(o.Succession, o.Succession_Num);
    Sort();
    std::vector<int32_t> dates;
    const std::vector<Object_Name_Time> names = Period_Rows_of(o.Names, o.Name_Num);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].End == -1) continue;
        const int32_t d = Add_Days(names[i].End, 1);
        // Neighbours are compared in stored order. With names up to day 10 and from day 11 nothing
        // is collected; if the next name starts on day 15, or there is none, day 11 is.
        if (i + 1 == names.size() || names[i + 1].Start != d) dates.push_back(d);
    }
    // The group number is checked before it is used as an index. Only in a normal group do the
    // element numbers refer to lines, which the loop below relies on.
    const bool normal = o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num &&
                        map.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Normal;
    if (normal)
        for (const Object_Element& e : Period_Rows_of(o.Element, o.Element_Num)) {
            // The use periods are read before the line number is checked, so an element whose line
            // is not in the map still contributes its dates.
            for (const Time_Span& s : Period_Rows_of(e.Span, e.Span_Num))
                if (s.End != -1) dates.push_back(Add_Days(s.End, 1));
            if (e.Number < 0 || e.Number >= map.Current_Map_Info.Line_Num) continue;
            const Map_Line& l = map.Line_Data[size_t(e.Number)];
            for (const LineKind_Time& k : Period_Rows_of(l.Kind, l.Kind_Num))
                if (k.End != -1) dates.push_back(Add_Days(k.End, 1));
        }
    // Sorting puts equal dates side by side, so comparing with the last reference is enough to
    // keep each date once.
    std::sort(dates.begin(), dates.end());
    References.clear();
    for (int32_t d : dates)
        if (Succession_Date_Covered(o, d) && (References.empty() || References.back() != d)) References.push_back(d);
}

void Succession_List::Sort() {
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const Object_Succession& a, const Object_Succession& b) { return a.Date < b.Date; });
}

int32_t Succession_List::Add() {
    // Appended without sorting, so the returned index holds until the next Sort, which Confirm
    // also calls; there the unset date -1 moves ahead of the set ones.
    Rows.push_back(Object_Succession{-1, -1});
    return int32_t(Rows.size()) - 1;
}

void Succession_List::Erase(int32_t row) {
    if (row >= 0 && size_t(row) < Rows.size()) Rows.erase(Rows.begin() + row);
}

// Three passes append to one list, the later two skipping what is already found, so no object
// appears twice and the order shows which test it met first. An unset date gives an empty list.
std::vector<int32_t> Succession_List::Candidates(const Map_Data& map, int32_t number, int32_t date) const {
    std::vector<int32_t> found;
    if (date == -1) return found;
    const Map_Object& me = map.Edit_Object;
    const int32_t count = map.Current_Map_Info.Object_Num;
    auto taken = [&](int32_t j) { return std::find(found.begin(), found.end(), j) != found.end(); };
    float px = 0, py = 0;
    // The number -1 stands for Edit_Object. If it has no point at the date, this whole pass is
    // skipped and the other two still run.
    if (Get_CenterPoint_at_Time(map, -1, date, px, py))
        for (int32_t j = 0; j < count; ++j)
            if (j != number && map.Object_Data[size_t(j)].Kind == me.Kind && Check_Point_in_Object(map, j, px, py, date))
                found.push_back(j);
    const int32_t c = Previous_Day(date);
    for (int32_t k = 0; k < count; ++k) {
        if (k == number || taken(k) || map.Object_Data[size_t(k)].Kind != me.Kind) continue;
        float qx = 0, qy = 0;
        // Two dates are mixed on purpose: the other object's point is taken at the date itself,
        // the area of Edit_Object on the day before, when it was still in its former shape.
        if (Get_CenterPoint_at_Time(map, k, date, qx, qy) && Check_Point_in_Object(map, -1, qx, qy, c)) found.push_back(k);
    }
    auto type_of = [&](const Map_Object& o) {
        return o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num ? map.ObjectKind_Data[size_t(o.Kind)].Type
                                                                          : -1;
    };
    const int32_t type = type_of(me);
    std::vector<int32_t> shared;
    // For a normal group only the lines in use on the day before count; otherwise every element
    // counts, whatever its period.
    if (type == ObjGroup_Normal) {
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_Object_Lines_at_Time(map, -1, c, lines, false);
        for (int32_t i = 0; i < n; ++i) shared.push_back(lines[size_t(i)].Line);
    } else {
        for (const Object_Element& e : Period_Rows_of(me.Element, me.Element_Num)) shared.push_back(e.Number);
    }
    for (int32_t l = 0; l < count; ++l) {
        const Map_Object& o = map.Object_Data[size_t(l)];
        // The group type is compared here, not the group, so objects of another group can be
        // found. The types must agree because element numbers are lines in one type and objects in
        // another, and equal numbers would otherwise match by chance.
        if (l == number || taken(l) || type_of(o) != type) continue;
        bool shares = false;
        for (const Object_Element& e : Period_Rows_of(o.Element, o.Element_Num))
            shares = shares || std::find(shared.begin(), shared.end(), e.Number) != shared.end();
        std::string n1, n2, full;
        // The name lookup serves only as a test that the object exists at the date; the strings
        // are not used.
        if (shares && Get_Object_Name_at_Time(map, l, date, n1, n2, full)) found.push_back(l);
    }
    return found;
}

std::string Succession_List::Confirm(const Map_Data& map) {
    Sort();
    // Stops at the first failing row. Within a row the date is tested before the successor, so a
    // freshly added row reports its missing date.
    for (const Object_Succession& s : Rows) {
        if (s.Date == -1) return "時期が設定していない箇所があります。";
        if (s.Number == -1) return "オブジェクトが設定していない箇所があります。";
        if (!Succession_Date_Covered(map.Edit_Object, s.Date)) return "時期設定が正しくありません。";
    }
    return {};
}

void Succession_List::Store(Map_Object& object) const {
    object.Succession = Rows;
    object.Succession_Num = int32_t(Rows.size());
}

bool Line_Use_Periods::Load(const Map_Data& map, int32_t number, int32_t element) {
    const Map_Object& o = map.Edit_Object;
    // Checked before the reset below, so a refused element leaves the earlier content in place.
    if (element < 0 || element >= o.Element_Num || size_t(element) >= o.Element.size()) return false;
    *this = Line_Use_Periods{};
    Element = element;
    const Object_Element& el = o.Element[size_t(element)];
    Rows = Period_Rows_of(el.Span, el.Span_Num);
    for (int32_t e = 0; e < o.Element_Num; ++e) {
        if (e == element) continue;
        const Object_Element& other = o.Element[size_t(e)];
        for (const Time_Span& s : Period_Rows_of(other.Span, other.Span_Num)) {
            // Compared with every period kept so far, not just the last one, so A, B, A gives A
            // and B.
            const bool known = std::any_of(Others.begin(), Others.end(),
                                           [&s](const Time_Span& t) { return t.Start == s.Start && t.End == s.End; });
            if (!known) Others.push_back(s);
        }
    }
    Sort_Period_Rows(Others);
    if (el.Number >= 0 && el.Number < map.Current_Map_Info.Line_Num) {
        const Map_Line& l = map.Line_Data[size_t(el.Number)];
        Line_Kinds = Period_Rows_of(l.Kind, l.Kind_Num);
    }
    std::vector<Succession_Object_Item> from;
    const int32_t n = number >= 0 ? Get_Succession_Objects(map, number, from) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const Succession_Object_Item& s = from[size_t(i)];
        // Joins and Join_Texts grow in step, so one index serves both. A succession on day 11
        // gives "from day 11 on" and then "until day 10".
        Joins.push_back(Time_Span{s.Date, -1});
        Join_Texts.push_back("【" + s.Name + "】" + Get_TimeSpan_String(s.Date, -1));
        Joins.push_back(Time_Span{-1, Previous_Day(s.Date)});
        Join_Texts.push_back("【" + s.Name + "】" + Get_TimeSpan_String(-1, Previous_Day(s.Date)));
    }
    return true;
}

int32_t Line_Use_Periods::Add(Time_Span span) {
    Rows.push_back(span);
    return int32_t(Rows.size()) - 1;
}

// The false, where the other period lists pass true, lets the last row go too.
void Line_Use_Periods::Erase(int32_t row) { Erase_Period_Row(Rows, row, false); }

bool Line_Use_Periods::Confirm(std::string& message) { return Check_Period_Rows(Rows, message); }

void Line_Use_Periods::Store(Map_Object& object) const {
    // Element was remembered by Load, and the object given here may have fewer elements, so it is
    // checked again. After a Load that never succeeded it is -1 and nothing is written.
    if (Element < 0 || Element >= object.Element_Num) return;
    Object_Element& el = object.Element[size_t(Element)];
    el.Span = Rows;
    el.Span_Num = int32_t(Rows.size());
}

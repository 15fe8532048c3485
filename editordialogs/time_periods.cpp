// The period lists of the object being edited.
#include "editordialogs/time_periods.h"

#include "editordialogs/period_list.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"

namespace {

// The first `count` entries of a record's list (fewer when the list is shorter).
template <class Row> std::vector<Row> Period_Rows_of(const std::vector<Row>& list, int32_t count) {
    return std::vector<Row>(list.begin(), list.begin() + std::min<size_t>(size_t(std::max(count, 0)), list.size()));
}

}  // namespace

void Name_Periods::Load(const Map_Object& object) {
    Rows = Period_Rows_of(object.Names, object.Name_Num);
    Normalise();
}

void Name_Periods::Normalise() {
    for (Object_Name_Time& r : Rows)
        if (r.Name1.empty() && !r.Name2.empty()) {
            r.Name1 = std::move(r.Name2);
            r.Name2.clear();
        }
    Sort_Period_Rows(Rows);
}

bool Name_Periods::Copy_Above(int32_t row) {
    if (row < 0 || size_t(row) >= Rows.size() || Rows.size() < 2) return false;
    const Object_Name_Time& from = Rows[row == 0 ? Rows.size() - 1 : size_t(row) - 1];
    Rows[size_t(row)].Name1 = from.Name1;
    Rows[size_t(row)].Name2 = from.Name2;
    return true;
}

int32_t Name_Periods::Add() { return Add_Period_Row(Rows, Object_Name_Time{}); }

bool Name_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

Name_Periods::Check Name_Periods::Confirm(std::string& message) {
    message.clear();
    Normalise();
    for (const Object_Name_Time& r : Rows)
        if (r.Name1.empty() && r.Name2.empty()) {
            message = "名称が設定していない期間があります。";
            return Check::No_Name;
        }
    if (!Check_Period_Rows(Rows, message)) return Check::Period_Rules;
    for (size_t i = 1; i < Rows.size(); ++i)
        if (Rows[i].Start != Add_Days(Rows[i - 1].End, 1)) {
            message = "オブジェクト名の期間が連続していません。\r\nよろしいですか？";
            return Check::Gap;
        }
    return Check::OK;
}

void Name_Periods::Store(Map_Object& object) const {
    object.Names = Rows;
    object.Name_Num = int32_t(Rows.size());
}

void LineKind_Periods::Load(const Map_Data& map, int32_t edit_line_number, bool references) {
    Rows = Period_Rows_of(map.Edit_Line.Kind, map.Edit_Line.Kind_Num);
    Sort_Period_Rows(Rows);
    References.clear();
    if (!references) return;
    std::vector<int32_t> lines;
    const int32_t n = Get_Lines_Touching_Ends(map, edit_line_number, -1, lines);
    for (int32_t i = 0; i < n; ++i) {
        const Map_Line& l = map.Line_Data[size_t(lines[size_t(i)])];
        for (const LineKind_Time& k : Period_Rows_of(l.Kind, l.Kind_Num)) {
            if (k.Start == -1 && k.End == -1) continue;
            if (!References.empty() && References.back().Start == k.Start && References.back().End == k.End) continue;
            References.push_back(Time_Span{k.Start, k.End});
        }
    }
}

int32_t LineKind_Periods::Add() {
    LineKind_Time fresh;
    fresh.Kind = Rows.empty() ? 0 : Rows.back().Kind;
    return Add_Period_Row(Rows, fresh);
}

bool LineKind_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

bool LineKind_Periods::Take_Reference(int32_t row, int32_t reference) {
    if (row < 0 || size_t(row) >= Rows.size() || reference < 0 || size_t(reference) >= References.size()) return false;
    Rows[size_t(row)].Start = References[size_t(reference)].Start;
    Rows[size_t(row)].End = References[size_t(reference)].End;
    return true;
}

bool LineKind_Periods::Confirm(std::string& message) { return Check_Period_Rows(Rows, message); }

void LineKind_Periods::Store(Map_Line& line) const {
    line.Kind = Rows;
    line.Kind_Num = int32_t(Rows.size());
}

void Start_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines) {
    Init_Line(map.Edit_Line);
    for (int32_t n : lines)
        if (n >= 0 && n < map.Current_Map_Info.Line_Num && map.Line_Data[size_t(n)].Kind_Num > 0) {
            map.Edit_Line.Kind = {map.Line_Data[size_t(n)].Kind[0]};
            map.Edit_Line.Kind_Num = 1;
            return;
        }
}

void Store_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines) {
    for (int32_t n : lines)
        if (n >= 0 && n < map.Current_Map_Info.Line_Num) {
            Map_Line& l = map.Line_Data[size_t(n)];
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

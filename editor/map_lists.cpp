/*
 * Builds the rows of three text lists from the map without changing it: a summary with counts, the
 * name changes and the successions. The two dated lists collect entries object by object and pass
 * them through Sorted_Rows, which orders them and writes the dates as text. Stored counts are
 * limited to the real array sizes before they are used as loop bounds.
 */
#include "editor/map_lists.h"

#include <algorithm>
#include <numeric>

#include "common/numbers.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

// The date stays a number until the sort is done; its text form is made only for the finished
// rows.
struct Dated_Entry {
    int32_t Date;
    std::string Text;
};

Message_List_Rows Sorted_Rows(std::vector<Dated_Entry>& entries) {
    // The stable sort keeps entries of the same date in the order they were collected, by object
    // number.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Dated_Entry& a, const Dated_Entry& b) { return a.Date < b.Date; });
    Message_List_Rows rows;
    for (const Dated_Entry& e : entries) rows.push_back({Get_Date_String(e.Date), e.Text});
    return rows;
}

// A succession may name an object number outside the map; that gives an empty name instead of a
// bad index.
std::string Name_At(const Map_Data& map, int32_t object, int32_t date) {
    if (object < 0 || object >= map.Current_Map_Info.Object_Num) return "";
    std::string n1, n2, full;
    Get_Object_Name_at_Time(map, object, date, n1, n2, full);
    return full;
}

// The smaller of the declared and the stored count, and never below 0, so loops can index
// Object_Data directly.
int32_t Listed_Objects(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size())));
}

}  // namespace

Message_List_Rows Map_Information_Rows(const Map_Data& map, const std::string& path) {
    const Map_Info& h = map.Current_Map_Info;
    const int32_t groups = std::max(0, std::min(h.ObjectKind_Num, int32_t(map.ObjectKind_Data.size())));
    const int32_t kinds = std::max(0, std::min(h.LineKind_Num, int32_t(map.LineKind_Data.size())));
    Message_List_Rows rows;
    rows.push_back({"編集地図ファイル", path});
    rows.push_back({"測地系", Get_Datum_Name(h.Coordinate.Datum)});
    rows.push_back({"座標系", Get_Coordinate_System_Name(h)});
    // Other coordinate systems get a blank row, so the rows below keep their positions.
    if (h.Coordinate.System == System_LatLong)
        rows.push_back({"投影法", Get_Projection_Name(h.Coordinate.Projection)});
    else
        rows.push_back({"", ""});
    rows.push_back({"オブジェクトグループ数", std::to_string(h.ObjectKind_Num)});
    rows.push_back({"オブジェクト数", std::to_string(h.Object_Num)});
    rows.push_back({"線種数", std::to_string(h.LineKind_Num)});
    rows.push_back({"ライン数", std::to_string(h.Line_Num)});
    rows.push_back({"スケール値", General_Number_Text(h.Scale_Value)});
    rows.push_back({"スケール単位", h.Scale_Unit});
    rows.push_back({"時空間モード", h.Time_Mode ? "オン" : "オフ"});
    rows.push_back({"オブジェクトグループ", "オブジェクト数"});
    std::vector<int32_t> per_group(size_t(groups), 0);
    for (int32_t o = 0; o < Listed_Objects(map); ++o) {
        const int32_t g = map.Object_Data[size_t(o)].Kind;
        // An object whose group number is out of range is left out here, so the group counts can
        // add up to less than the total above.
        if (g >= 0 && g < groups) ++per_group[size_t(g)];
    }
    for (int32_t g = 0; g < groups; ++g)
        rows.push_back({map.ObjectKind_Data[size_t(g)].Name, std::to_string(per_group[size_t(g)])});
    rows.push_back({"", ""});
    rows.push_back({"", ""});
    rows.push_back({"線種", "ライン数"});
    std::vector<int32_t> per_kind(size_t(kinds), 0);
    // One flag per line kind, cleared for each line, so a kind that a line carries twice counts
    // once. A line with kinds 2, 2 and 5 adds 1 to kind 2 and 1 to kind 5, so the counts can add
    // up to more than the number of lines.
    std::vector<bool> carries(static_cast<size_t>(kinds));
    const int32_t lines = std::max(0, std::min(h.Line_Num, int32_t(map.Line_Data.size())));
    for (int32_t l = 0; l < lines; ++l) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        std::fill(carries.begin(), carries.end(), false);
        const int32_t n = std::min(line.Kind_Num, int32_t(line.Kind.size()));
        for (int32_t k = 0; k < n; ++k) {
            const int32_t kind = line.Kind[size_t(k)].Kind;
            if (kind >= 0 && kind < kinds) carries[size_t(kind)] = true;
        }
        for (int32_t k = 0; k < kinds; ++k) per_kind[size_t(k)] += carries[size_t(k)] ? 1 : 0;
    }
    for (int32_t k = 0; k < kinds; ++k)
        rows.push_back({map.LineKind_Data[size_t(k)].Name, std::to_string(per_kind[size_t(k)])});
    return rows;
}

// Joins a name that ends the day before the next one starts into one row. A ending 31 March and B
// starting 1 April give "A→B" on 1 April; with a gap between them, A's end and B's start are
// listed apart. This relies on neighbours in Names following each other in time.
Message_List_Rows Name_Change_Rows(const Map_Data& map) {
    std::vector<Dated_Entry> entries;
    for (int32_t o = 0; o < Listed_Objects(map); ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        const int32_t m = std::min(ob.Name_Num, int32_t(ob.Names.size()));
        const int32_t successions = std::min(ob.Succession_Num, int32_t(ob.Succession.size()));
        for (int32_t k = 0; k < m; ++k) {
            const Object_Name_Time& nm = ob.Names[size_t(k)];
            const std::string full = Get_Full_Object_Name(nm.Name1, nm.Name2);
            // A start or end of -1 is open and gives no row.
            if (nm.Start != -1) {
                const Object_Name_Time* prev = k > 0 ? &ob.Names[size_t(k - 1)] : nullptr;
                if (prev && prev->End != -1 && Add_Days(nm.Start, -1) == prev->End)
                    entries.push_back({nm.Start, Get_Full_Object_Name(prev->Name1, prev->Name2) + "→" + full});
                else
                    entries.push_back({nm.Start, full + "の開始"});
            }
            if (nm.End != -1) {
                const int32_t next_day = Add_Days(nm.End, 1);
                // The last name is tested first, so k + 1 is never read past the end. If the next
                // name starts on next_day, the start branch writes the joined row and the end is
                // skipped here.
                if (k == m - 1 || next_day != ob.Names[size_t(k + 1)].Start) {
                    std::string text = full + "の終了";
                    for (int32_t s = 0; s < successions; ++s) {
                        const Object_Succession& su = ob.Succession[size_t(s)];
                        // Each succession dated the day after the end is added to the same text,
                        // with the heir named as of that day.
                        if (su.Date == next_day) text += "," + Name_At(map, su.Number, next_day) + "へ継承";
                    }
                    entries.push_back({nm.End, text});
                }
            }
        }
    }
    return Sorted_Rows(entries);
}

// The giver is named as of the day before the succession, when its old name still held, and the
// heir as of the day itself. For a succession on 1 April, p is 31 March.
Message_List_Rows Succession_Rows(const Map_Data& map) {
    std::vector<Dated_Entry> entries;
    for (int32_t a = 0; a < Listed_Objects(map); ++a) {
        const Map_Object& ob = map.Object_Data[size_t(a)];
        const int32_t successions = std::min(ob.Succession_Num, int32_t(ob.Succession.size()));
        const int32_t m = std::min(ob.Name_Num, int32_t(ob.Names.size()));
        for (int32_t s = 0; s < successions; ++s) {
            const Object_Succession& su = ob.Succession[size_t(s)];
            const int32_t p = Add_Days(su.Date, -1);
            bool ends = false;
            for (int32_t k = 0; k < m; ++k)
                if (ob.Names[size_t(k)].End == p) ends = true;
            entries.push_back(
                {su.Date, Name_At(map, a, p) + (ends ? "" : "の一部") + "→" + Name_At(map, su.Number, su.Date)});
        }
    }
    return Sorted_Rows(entries);
}

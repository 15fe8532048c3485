// The bulk event table: reading, checks, order and application.
#include "editordialogs/time_events.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/text_split.h"
#include "mapdata/combine_objects.h"
#include "mapdata/dates.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_build.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

// Turns pasted tab-separated text into dated events and applies them to the map as one
// all-or-nothing step. Reading checks each line, collects the problems as text and keeps the rows
// for display; it looks up object groups in the map but changes nothing there. Application sorts
// the events by date and kind, then runs two passes over that order: the first changes objects and
// names, the second adds the successions of 終了 and 継承, whose targets may come into being only
// later in the first. Both passes write straight into the caller's map and append to one error
// text, and if that text is not empty at the end the map is put back from a copy.
constexpr const char* Event_CrLf = "\r\n";

// The position of a keyword is the event's kind number: reading looks the keyword up here and
// stores the index, and sorting compares it. A change of order therefore has to go together with
// the Event_ constants and the column table below.
const std::array<const char*, Event_Kind_Count> Event_Keywords = {
    "新設", "合併", "開始", "編入", "名称変更", "終了", "継承", "編入名称変更", "名称変更逆", "オブジェクトグループ変更"};
// The columns each kind needs in the table.
const std::array<int32_t, Event_Kind_Count> Event_Min_Columns = {5, 5, 3, 4, 4, 4, 4, 5, 4, 5};

// The cell cut at the separator: an empty cell gives no part.
std::vector<std::string> Event_Split(const std::string& cell, char separator = '|') {
    // Empty parts between separators are kept, so "a||b" gives three parts and "a|" gives "a" and
    // an empty one.
    std::vector<std::string> parts;
    if (cell.empty()) return parts;
    size_t from = 0;
    for (;;) {
        const size_t bar = cell.find(separator, from);
        parts.push_back(cell.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return parts;
}

// A name pair: one part gives name 1, two parts both; anything else two empty names.
void Event_Name_Pair(const std::string& cell, std::string& name1, std::string& name2) {
    // Both names are cleared first, so nothing held before survives a cell that is empty or has
    // three or more parts.
    const std::vector<std::string> parts = Event_Split(cell);
    name1.clear();
    name2.clear();
    if (parts.size() == 1) {
        name1 = parts[0];
    } else if (parts.size() == 2) {
        name1 = parts[0];
        name2 = parts[1];
    }
}

std::string Row_Text(int32_t row) { return std::to_string(row) + "行目"; }

// Reads the parameters of one row into the event; problems are appended to `message`.
void Event_Read_Parameters(const Map_Data& map, Time_Event& ev, const std::string& p1, const std::string& p2,
                           const std::string& p3, std::string& message) {
    // A missing parameter adds a message holding just the row number and does not stop the
    // reading: the second switch still fills in what it can and may add a line of its own, as an
    // unknown group does. The caller sees a problem by the message no longer being empty.
    const std::string row = Row_Text(ev.Row);
    bool missing = false;
    switch (ev.Kind) {
        case Event_Merge: missing = p1.empty() || p2.empty(); break;
        case Event_Start: missing = p1.empty(); break;
        case Event_Incorporate:
        case Event_Rename:
        case Event_Succession:
        case Event_RenameReverse: missing = p1.empty() || p2.empty(); break;
        case Event_End: missing = p1.empty(); break;
        case Event_IncorporateRename:
        case Event_GroupChange: missing = p1.empty() || p2.empty() || p3.empty(); break;
        default: break;
    }
    if (missing) message += row + Event_CrLf;
    switch (ev.Kind) {
        case Event_New: {
            ev.Group = Get_ObjGroup_Index(map, p1);
            if (ev.Group < 0) message += row + ":" + p1 + Event_CrLf;
            const std::vector<std::string> place = Event_Split(p3);
            // Two numbers split by the bar are needed. With fewer, the row is reported and left
            // before the position and the names are filled in.
            if (place.size() < 2) {
                message += row + ":" + p3 + Event_CrLf;
                return;
            }
            IdoKedo_to_Zahyo(ev.X, ev.Y, float(Lenient_Number_Value(place[0])), float(Lenient_Number_Value(place[1])),
                             map.Current_Map_Info);
            Event_Name_Pair(p2, ev.Name1, ev.Name2);
            break;
        }
        case Event_Merge:
            ev.Names = Event_Split(p1);
            Event_Name_Pair(p2, ev.Name1, ev.Name2);
            ev.Group_Name = p3;
            break;
        case Event_Start: ev.Names = {p1}; break;
        case Event_Incorporate:
        case Event_IncorporateRename:
            // The receiving object is taken out of the list and put back at its end, so it occurs
            // once whether or not the cell names it too. For "A|B|C" with receiver B the names
            // become A, C, B and Receive is 2; for "A|C" the result is the same.
            for (const std::string& n : Event_Split(p1))
                if (n != p2) ev.Names.push_back(n);
            ev.Names.push_back(p2);
            ev.Receive = int32_t(ev.Names.size()) - 1;
            if (ev.Kind == Event_IncorporateRename) Event_Name_Pair(p3, ev.Name1, ev.Name2);
            break;
        case Event_Rename:
        case Event_RenameReverse:
            ev.Names = {p1};
            Event_Name_Pair(p2, ev.Name1, ev.Name2);
            break;
        case Event_End:
        case Event_Succession:
            ev.Names = {p1};
            ev.Successors = Event_Split(p2);
            break;
        case Event_GroupChange:
            ev.Names = {p1};
            Event_Name_Pair(p2, ev.Name1, ev.Name2);
            ev.Group = Get_ObjGroup_Index(map, p3);
            if (ev.Group < 0) message += row + ":該当オブジェクトグループなし/" + p3 + Event_CrLf;
            break;
        default: break;
    }
}

// ---- application ---------------------------------------------------------

struct Event_Applier {
    // Both are references to the caller's own objects. Each change is thus visible at once to the
    // events that follow, and undoing is left to Apply_Time_Events.
    Map_Data& map;
    std::string& errors;
    Edit_Object_State state;

    // Looks for the object bearing the name on that single day; a negative result means none was
    // found. `index` receives the place of the matching name entry, which callers use to change
    // just that entry's start or end.
    int32_t Find(const std::string& name, int32_t date, int32_t* index = nullptr) const {
        int32_t k = -1;
        const int32_t o = Search_Object_by_Name(map, -1, name, date, date, &k);
        if (index) *index = k;
        return o;
    }
    void Not_Found(const Time_Event& ev, const std::string& name, bool slash = true) {
        errors += Row_Text(ev.Row) + (slash ? ":該当オブジェクトなし/" : ":該当オブジェクトなし") + name + Event_CrLf;
    }
    // A kind outside the group list gives -1, so the comparisons of group types below can be made
    // without checking the index first.
    int32_t Group_Type(int32_t object) const {
        const int32_t g = map.Object_Data[size_t(object)].Kind;
        return g >= 0 && g < map.Current_Map_Info.ObjectKind_Num ? map.ObjectKind_Data[size_t(g)].Type : -1;
    }
    // Adds a succession entry unless the object has the same one already.
    void Add_Succession(int32_t object, int32_t to, int32_t date) {
        // The same pair of target and date is not entered twice, so applying a table again does
        // not double its successions.
        Map_Object& ob = map.Object_Data[size_t(object)];
        for (int32_t i = 0; i < ob.Succession_Num; ++i)
            if (ob.Succession[size_t(i)].Number == to && ob.Succession[size_t(i)].Date == date) return;
        // The vector may be longer than the count says. Cutting it to the count first puts the new
        // entry at index Succession_Num, where the raised count takes it in.
        ob.Succession.resize(size_t(ob.Succession_Num));
        ob.Succession.push_back(Object_Succession{to, date});
        ++ob.Succession_Num;
    }
    // True when an object of the group bears the name pair from the date on.
    bool Made_Already(int32_t group, const std::string& name1, const std::string& name2, int32_t date) const {
        // The start has to equal the date exactly, and every name entry is looked at, not just the
        // last. A 新設 row whose object already exists this way is passed over; the same names
        // starting on another day do not count.
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            const Map_Object& ob = map.Object_Data[size_t(o)];
            if (ob.Kind != group) continue;
            for (int32_t k = 0; k < ob.Name_Num; ++k) {
                const Object_Name_Time& n = ob.Names[size_t(k)];
                if (n.Start == date && n.Name1 == name1 && n.Name2 == name2) return true;
            }
        }
        return false;
    }
    void Combine(const Time_Event& ev, const std::vector<int32_t>& objects, const Combine_Objects_Setting& setting,
                 int32_t group_type, int32_t target_group) {
        // The group type and target group have to be in the state before Combine_Objects is
        // called. On success the result is waiting in map.Edit_Object, and
        // state.Edit_Object_Number says where it is to be registered.
        state.Edit_ObjGroupType = group_type;
        state.Last_ObjGroup = target_group;
        std::string message;
        if (!Combine_Objects(map, state, int32_t(objects.size()), objects, setting, message)) {
            // A refusal undoes the table as any other problem does.
            std::string flat = message;
            // Line breaks inside the refusal become blanks, so that the problem stays on one line
            // of the error text.
            std::replace(flat.begin(), flat.end(), '\r', ' ');
            std::replace(flat.begin(), flat.end(), '\n', ' ');
            errors += Row_Text(ev.Row) + ":" + flat + Event_CrLf;
            return;
        }
        // The kind is settled first, then the shape is worked out, and only then is the object
        // stored; Regist_Object has to come last for both to be part of what it stores.
        if (target_group >= 0) map.Edit_Object.Kind = target_group;
        map.Edit_Object.Shape = int16_t(Get_Object_Shape_AllTime(map, -1));
        Regist_Object(map, state.Edit_Object_Number);
    }
    // Every object the event names, at its date; each one not found is a problem.
    bool Find_All(const Time_Event& ev, std::vector<int32_t>& objects) {
        // The search goes on after a miss, so one run reports all the missing names. A miss is
        // entered as a negative number, which keeps objects[i] in step with ev.Names[i]; callers
        // must give up on false before using the numbers as indexes.
        bool all = true;
        for (const std::string& n : ev.Names) {
            const int32_t o = Find(n, ev.Date);
            if (o < 0) {
                Not_Found(ev, n);
                all = false;
            }
            objects.push_back(o);
        }
        return all;
    }
    void Merge(const Time_Event& ev) {
        // The result goes into the group named in the row or, without one, into the group of the
        // first object. If that object cannot be relied on because a name was missing, the group
        // stays -1 and the method ends without a further message, as Find_All has reported the
        // cause.
        std::vector<int32_t> objects;
        const bool all = Find_All(ev, objects);
        int32_t group = -1;
        if (!ev.Group_Name.empty()) {
            group = Get_ObjGroup_Index(map, ev.Group_Name);
            if (group < 0) errors += Row_Text(ev.Row) + ":該当オブジェクトグループなし" + Event_CrLf;
        } else if (all && !objects.empty()) {
            group = map.Object_Data[size_t(objects[0])].Kind;
        }
        if (!all || group < 0 || objects.empty()) return;
        const int32_t type = map.ObjectKind_Data[size_t(group)].Type;
        const std::string mixed = Row_Text(ev.Row) + ":通常－集成オブジェクト混在不可/" + Event_CrLf;
        bool ok = true;
        for (int32_t o : objects)
            if (Group_Type(o) != type) {
                errors += mixed;
                ok = false;
                break;
            }
        for (size_t i = 1; i < objects.size(); ++i)
            if (Group_Type(objects[i]) != Group_Type(objects[i - 1])) {
                errors += mixed;
                ok = false;
                break;
            }
        if (!ok) return;
        // Keep mode 0 makes a new object, which takes its point from the first object named in the
        // row. The combined objects end and pass on to it, and it bears the names given in the
        // row.
        Combine_Objects_Setting s;
        s.Date = ev.Date;
        s.Keep_Mode = 0;
        s.End_Names = true;
        s.Add_Successions = true;
        s.Kept_Position = 0;
        s.Use_Given_Names = true;
        s.Name1 = ev.Name1;
        s.Name2 = ev.Name2;
        Combine(ev, objects, s, type, group);
    }
    void Incorporate(const Time_Event& ev) {
        // Here the result is not new: keep mode 1 lets the others join the object at ev.Receive.
        // For the names A, C, B with Receive 2, A and C end and pass on to B.
        std::vector<int32_t> objects;
        if (!Find_All(ev, objects)) return;
        for (size_t i = 1; i < objects.size(); ++i)
            if (Group_Type(objects[i]) != Group_Type(objects[i - 1])) {
                errors += Row_Text(ev.Row) + ":通常－集成オブジェクト混在不可/" + Event_CrLf;
                return;
            }
        // Reading sets Receive to the last place in the list, but an event built by hand may carry
        // another value; it is tested before it serves as an index.
        if (ev.Receive < 0 || size_t(ev.Receive) >= objects.size()) return;
        const int32_t receiver = objects[size_t(ev.Receive)];
        Combine_Objects_Setting s;
        s.Date = ev.Date;
        s.Keep_Mode = 1;
        s.End_Names = true;
        s.Add_Successions = true;
        s.Kept_Position = ev.Receive;
        // Only 編入名称変更 gives the receiver new names; with plain 編入 it keeps its own and the event's
        // name pair is not used.
        s.Use_Given_Names = ev.Kind == Event_IncorporateRename;
        s.Name1 = ev.Name1;
        s.Name2 = ev.Name2;
        // The receiving object's group type decides how its lines are taken in.
        Combine(ev, objects, s, Group_Type(receiver), map.Object_Data[size_t(receiver)].Kind);
    }
    void Rename(const Time_Event& ev, bool reverse) {
        // The entry borne on the date is split there, and `reverse` says which side the new names
        // fall on. For 甲町 and 甲市 on 2000/4/1, 名称変更 ends 甲町 on 2000/3/31 and puts 甲市 behind it from
        // 2000/4/1; 名称変更逆 lets 甲町 start on 2000/4/1 and puts 甲市 before it, ending 2000/3/31.
        int32_t k = -1;
        const int32_t o = Find(ev.Names[0], ev.Date, &k);
        if (o < 0) {
            Not_Found(ev, ev.Names[0]);
            return;
        }
        Map_Object& ob = map.Object_Data[size_t(o)];
        ob.Names.resize(size_t(ob.Name_Num));
        const Object_Name_Time found = ob.Names[size_t(k)];
        if (!reverse) {
            ob.Names[size_t(k)].End = Previous_Day(ev.Date);
            ob.Names.insert(ob.Names.begin() + k + 1, Object_Name_Time{ev.Name1, ev.Name2, ev.Date, -1});
        } else {
            ob.Names[size_t(k)].Start = ev.Date;
            ob.Names.insert(ob.Names.begin() + k,
                            Object_Name_Time{ev.Name1, ev.Name2, -1, Previous_Day(ev.Date)});
        }
        ++ob.Name_Num;
    }
    void Group_Change(const Time_Event& ev) {
        // An object is not moved between groups: a new one is made in the other group and the old
        // one passes on to it. The old object is looked up, and its point and elements are read,
        // as they stood on the day before the change.
        const int32_t p = Previous_Day(ev.Date);
        const int32_t o = Find(ev.Names[0], p);
        if (o < 0) {
            Not_Found(ev, ev.Names[0]);
            return;
        }
        // The group index can be used directly because First_Pass has already refused an unknown
        // group.
        const int32_t type = map.ObjectKind_Data[size_t(ev.Group)].Type;
        if (Group_Type(o) != type) {
            errors += Row_Text(ev.Row) + ":通常－集成間グループ変更不可" + Event_CrLf;
            return;
        }
        // Applied before: the object's successor in the new group is there.
        const Map_Object& old = map.Object_Data[size_t(o)];
        for (int32_t i = 0; i < old.Succession_Num; ++i) {
            const Object_Succession& s = old.Succession[size_t(i)];
            if (s.Date == ev.Date && s.Number >= 0 && s.Number < map.Current_Map_Info.Object_Num &&
                map.Object_Data[size_t(s.Number)].Kind == ev.Group)
                return;
        }
        Map_Object fresh;
        Init_Object(fresh);
        fresh.Kind = ev.Group;
        float x = 0, y = 0;
        Get_CenterPoint_at_Time(map, o, p, x, y);
        fresh.Center = {CenterPoint_Time{x, y, -1, -1}};
        fresh.Center_Num = 1;
        fresh.Element.clear();
        // The elements are member objects for an aggregated group and lines for the others. As
        // both types were found equal above, the new group's type also tells how the old object is
        // built.
        if (type == ObjGroup_Aggregated) {
            std::vector<int32_t> members;
            const int32_t n = Get_AggrObj_Members_at_Time(map, o, p, members);
            for (int32_t i = 0; i < n; ++i) fresh.Element.push_back(Object_Element{members[size_t(i)], 0, {}});
        } else {
            std::vector<Object_Line_Item> lines;
            const int32_t n = Get_Object_Lines_at_Time(map, o, p, lines, false);
            for (int32_t i = 0; i < n; ++i) fresh.Element.push_back(Object_Element{lines[size_t(i)].Line, 0, {}});
        }
        fresh.Element_Num = int32_t(fresh.Element.size());
        fresh.Names = {Object_Name_Time{ev.Name1, ev.Name2, ev.Date, -1}};
        fresh.Name_Num = 1;
        const int32_t items = map.ObjectKind_Data[size_t(ev.Group)].DefAttr_Num;
        // Tabs separate the items, so one fewer than the number of items gives that many empty
        // ones: three items make two tabs. With no items the text is empty, which also avoids a
        // negative length.
        fresh.DefAttr_Data = items > 0 ? std::string(size_t(items - 1), '\t') : std::string();
        Map_Object& ob = map.Object_Data[size_t(o)];
        if (ob.Name_Num > 0) ob.Names[size_t(ob.Name_Num - 1)].End = p;
        // The new object will get the next free number. The succession is written with that number
        // before the object exists, so no other object may be added between here and
        // Regist_Object.
        const int32_t number = map.Current_Map_Info.Object_Num;
        Add_Succession(o, number, ev.Date);
        map.Edit_Object = std::move(fresh);
        map.Edit_Object.Shape = int16_t(Get_Object_Shape_AllTime(map, -1));
        Regist_Object(map, number);
    }
    bool Group_Known(int32_t group) const { return group >= 0 && group < map.Current_Map_Info.ObjectKind_Num; }
    // The two tests at the top are what the handlers lean on: they use ev.Group as an index and
    // read ev.Names[0] without looking again. `ended` is written by 終了 alone.
    void First_Pass(const Time_Event& ev, int32_t& ended) {
        // A record the reading refused never comes here; one built by hand may.
        if (ev.Kind == Event_New || ev.Kind == Event_GroupChange ? !Group_Known(ev.Group) : false) {
            errors += Row_Text(ev.Row) + ":該当オブジェクトグループなし" + Event_CrLf;
            return;
        }
        if (ev.Kind != Event_New && ev.Names.empty()) {
            errors += Row_Text(ev.Row) + Event_CrLf;
            return;
        }
        switch (ev.Kind) {
            case Event_New:
                if (Made_Already(ev.Group, ev.Name1, ev.Name2, ev.Date)) return;
                Add_PointObject(map, ev.Group, ev.Name1, ev.Name2, ev.X, ev.Y);
                // The new object is the last in the list right after Add_PointObject, and its
                // first name gets the event's date as its start.
                map.Object_Data[size_t(map.Current_Map_Info.Object_Num - 1)].Names[0].Start = ev.Date;
                return;
            case Event_Merge: Merge(ev); return;
            case Event_Start: {
                int32_t k = -1;
                const int32_t o = Find(ev.Names[0], ev.Date, &k);
                if (o < 0) return Not_Found(ev, ev.Names[0]);
                map.Object_Data[size_t(o)].Names[size_t(k)].Start = ev.Date;
                return;
            }
            case Event_Incorporate:
            case Event_IncorporateRename: Incorporate(ev); return;
            case Event_Rename: Rename(ev, false); return;
            case Event_RenameReverse: Rename(ev, true); return;
            case Event_End: {
                int32_t k = -1;
                const int32_t o = Find(ev.Names[0], ev.Date, &k);
                // The number is kept even when it is negative, so the second pass knows to skip
                // the successions of an object that was not found.
                ended = o;
                if (o < 0) return Not_Found(ev, ev.Names[0]);
                // The date of 終了 is itself the last day of the name, unlike the other kinds, where
                // the old name ends on the day before.
                map.Object_Data[size_t(o)].Names[size_t(k)].End = ev.Date;
                return;
            }
            case Event_GroupChange: Group_Change(ev); return;
            default: return;
        }
    }
    void Successions(const Time_Event& ev, int32_t from, int32_t date) {
        // A successor not found is reported and the rest are still tried, so that one run shows
        // them all.
        for (const std::string& n : ev.Successors) {
            const int32_t s = Find(n, date);
            if (s < 0) {
                Not_Found(ev, n, false);
                continue;
            }
            Add_Succession(from, s, date);
        }
    }
    void Second_Pass(const Time_Event& ev, int32_t ended) {
        // An object ended on 2000/3/31 passes on to successors borne on 2000/4/1. These may be
        // made by events sorted after it, which is why this waits until the first pass is through.
        // For 継承 the date is the first day of the successor, so the giving object is sought on the
        // day before.
        if (ev.Kind == Event_End) {
            if (ended >= 0) Successions(ev, ended, Next_Day(ev.Date));
        } else if (ev.Kind == Event_Succession) {
            const int32_t o = Find(ev.Names[0], Previous_Day(ev.Date));
            if (o < 0) return Not_Found(ev, ev.Names[0], false);
            Successions(ev, o, ev.Date);
        }
    }
};

}  // namespace

const char* Time_Event_Keyword(int32_t kind) {
    return kind >= 0 && kind < Event_Kind_Count ? Event_Keywords[size_t(kind)] : "";
}

Time_Event_Reading Read_Time_Event_Table(const Map_Data& map, std::string_view text) {
    Time_Event_Reading r;
    // Only the first five cells of a line are kept (columns beyond them are
    // ignored), so that a few very wide lines cannot make a table of lines
    // times width cells; the width still counts for the column checks.
    std::vector<std::string> line_texts;
    const int32_t lines = Split_Text_Lines(text, false, line_texts, Delimiter_Tab);
    if (lines <= 0) {
        r.Refusal = "クリップボードにデータがありません。";
        return r;
    }
    // Empty speaks for the whole line, cells beyond the fifth included; a line with text only in
    // its sixth cell is therefore not skipped but reported for its date.
    struct Line_Cells {
        std::array<std::string, 5> Cells;
        bool Empty = true;
    };
    std::vector<Line_Cells> table(static_cast<size_t>(lines));
    int32_t columns = 0;
    std::vector<std::string> fields;
    for (int32_t i = 0; i < lines; ++i) {
        const int32_t n = Split_Line_Data(line_texts[size_t(i)], Delimiter_Tab, fields);
        // The width is that of the widest line and serves the whole table. A short line passes the
        // column check if another is wide enough, and its absent cells then count as empty
        // parameters.
        columns = std::max(columns, n);
        Line_Cells& l = table[size_t(i)];
        for (int32_t j = 0; j < n; ++j) {
            if (!fields[size_t(j)].empty()) l.Empty = false;
            if (j < 5) l.Cells[size_t(j)] = std::move(fields[size_t(j)]);
        }
    }
    line_texts.clear();
    if (columns < 3) {
        r.Refusal = "横方向のデータが足りません。";
        return r;
    }
    r.Read = true;
    const std::vector<std::string> keywords(Event_Keywords.begin(), Event_Keywords.end());
    std::array<int32_t, Event_Kind_Count> kind_count{};
    for (int32_t i = 0; i < lines; ++i) {
        // Blank lines are passed over but still counted, so the row numbers in the messages are
        // those of the pasted text.
        if (table[size_t(i)].Empty) continue;
        Time_Event_Row row;
        row.Row = i + 1;
        row.Cells = std::move(table[size_t(i)].Cells);
        const std::string head = std::to_string(row.Row) + "行目:";
        std::string message;
        const std::string& date_cell = row.Cells[0];
        // A date is written with points, as in 2000.4.1, and needs exactly three parts. A failure
        // here or in Check_Date leaves the kind at -1, so no event is made, while the row itself
        // is still listed.
        const std::vector<std::string> parts = Event_Split(date_cell, '.');
        int32_t kind = -1;
        int32_t date = -1;
        if (parts.size() != 3) {
            message = head + date_cell + Event_CrLf;
        } else {
            const int32_t y = Round_to_Long(Lenient_Number_Value(parts[0]));
            const int32_t m = Round_to_Long(Lenient_Number_Value(parts[1]));
            const int32_t d = Round_to_Long(Lenient_Number_Value(parts[2]));
            std::string box;
            if (!Check_Date(y, m, d, &box)) {
                r.Date_Boxes.push_back(box);
                message = head + date_cell + Event_CrLf;
            } else {
                date = Make_Date(y, m, d);
                kind = Search_String_Array(keywords, row.Cells[1]);
                if (kind < 0)
                    message = head + row.Cells[1] + Event_CrLf;
                else if (columns < Event_Min_Columns[size_t(kind)])
                    message = head + "横方向が不足" + Event_CrLf;
            }
        }
        if (message.empty() && kind >= 0) {
            Time_Event ev;
            ev.Date = date;
            ev.Kind = kind;
            // Numbers the events of one kind from 0 in table order: the second 合併 row gets 1,
            // whatever other kinds stand between.
            ev.Index = kind_count[size_t(kind)]++;
            ev.Row = row.Row;
            Event_Read_Parameters(map, ev, row.Cells[2], row.Cells[3], row.Cells[4], message);
            r.Events.push_back(std::move(ev));
        }
        row.Problem = !message.empty();
        r.Message += message;
        r.Rows.push_back(std::move(row));
    }
    return r;
}

std::vector<Time_Event> Sort_Time_Events(const std::vector<Time_Event>& events) {
    std::vector<Time_Event> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Time_Event& a, const Time_Event& b) {
        // On the same day the lower kind number goes first, so 新設 (0) comes before 編入 (3) and an
        // object made that day can already take part. The stable sort leaves events equal in both
        // in the order of the table.
        return a.Date != b.Date ? a.Date < b.Date : a.Kind < b.Kind;
    });
    return sorted;
}

bool Apply_Time_Events(Map_Data& map, const std::vector<Time_Event>& events, std::string& errors) {
    errors.clear();
    // The copy has to be taken before the first event, as events that succeed change the map even
    // if a later one fails.
    const Map_Data backup = map;
    Event_Applier a{map, errors, {}};
    const std::vector<Time_Event> sorted = Sort_Time_Events(events);
    // The object each 終了 found in the first pass, by place in the order.
    std::vector<int32_t> ended(sorted.size(), -1);
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].Kind != Event_Succession) a.First_Pass(sorted[i], ended[i]);
    // 継承 events do not go through First_Pass and its test for names, so one without a name is held
    // back here before Second_Pass reads Names[0]. The order must be the same as in the first
    // loop, since `ended` goes by place.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (!sorted[i].Names.empty()) a.Second_Pass(sorted[i], ended[i]);
    if (errors.empty()) return true;
    map = backup;
    return false;
}

/*
 * Answers what a map holds on a given date by scanning its objects, lines and kinds, which refer
 * to each other by index; the map is only read. An object exists on a date when one of its name
 * periods holds that date, and the member, group and dated line queries build on that test. The
 * lines of an aggregated object come from walking down to its members, gathering the lines of the
 * normal ones and merging repeats. Queries that fill a list also return how many entries count,
 * since the list can be longer than that or, on some zero results, left as it was.
 */
#include "mapdata/time_query.h"

#include <algorithm>
#include <unordered_map>

#include "mapdata/dates.h"

namespace {

// The range test comes first because an object's Kind is used as an index here without having been
// checked by the callers.
bool Group_Is_Aggregated(const Map_Data& map, int32_t group) {
    return group >= 0 && group < map.Current_Map_Info.ObjectKind_Num &&
           map.ObjectKind_Data[group].Type == ObjGroup_Aggregated;
}

// UTF-8 form of one code point.
std::string Code_Point_Utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes carry 16 bits, so the code must not exceed 0xFFFF. For example 0x3042 gives
        // E3 (top 4 bits, 3), 81 (middle 6 bits, 1) and 82 (low 6 bits, 2).
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

// ---- existence, names, points -----------------------------------------------

bool Check_Object_Exist_at_Time(const Map_Data& map, int32_t object, int32_t date) {
    // Existence is not stored on its own: it is read off the name periods, so an object without
    // names exists on no date.
    const Map_Object& o = map.Object_at(object);
    for (int32_t i = 0; i < o.Name_Num; ++i)
        if (Check_Time_in_Span(o.Names[i].Start, o.Names[i].End, date)) return true;
    return false;
}

// Gives the first name entry whose period holds the date. When none does, or the object is below
// -1, the result is false and all three strings come back empty, so no text of an earlier call
// survives.
bool Get_Object_Name_at_Time(const Map_Data& map, int32_t object, int32_t date, std::string& name1, std::string& name2,
                             std::string& full) {
    name1.clear();
    name2.clear();
    bool found = false;
    if (object >= -1) {
        const Map_Object& o = map.Object_at(object);
        for (int32_t i = 0; i < o.Name_Num; ++i) {
            const Object_Name_Time& n = o.Names[i];
            if (Check_Time_in_Span(n.Start, n.End, date)) {
                name1 = n.Name1;
                name2 = n.Name2;
                found = true;
                break;
            }
        }
    }
    full = Get_Full_Object_Name(name1, name2);
    return found;
}

// The two ways to fail differ: for an object that does not exist on the date x and y stay
// untouched, while for an existing one without a centre in that period they are set to 0. Object
// -1 skips the existence test.
bool Get_CenterPoint_at_Time(const Map_Data& map, int32_t object, int32_t date, float& x, float& y) {
    if (object != -1 && !Check_Object_Exist_at_Time(map, object, date)) return false;
    const Map_Object& o = map.Object_at(object);
    x = 0;
    y = 0;
    for (int32_t i = 0; i < o.Center_Num; ++i) {
        const CenterPoint_Time& c = o.Center[i];
        if (Check_Time_in_Span(c.Start, c.End, date)) {
            x = c.X;
            y = c.Y;
            return true;
        }
    }
    return false;
}

// ---- elements and line kinds ------------------------------------------------

int32_t Get_LineRef_Line_at_Time(const Object_Element& element, int32_t date) {
    // An element without periods holds on every date, and date -1 asks for the element as it
    // stands, whatever its periods. Otherwise -1 tells the caller that the element is not in use
    // on that date.
    if (element.Span_Num == 0 || date == -1) return element.Number;
    for (int32_t i = 0; i < element.Span_Num; ++i)
        if (Check_Time_in_Span(element.Span[i].Start, element.Span[i].End, date)) return element.Number;
    return -1;
}

// Date -1 takes the first kind entry without looking at its period; a real date takes the first
// entry whose period holds it. A bad line index, a line without kinds and a date that no entry
// covers all give -1.
int32_t Get_LineKind_at_Time(const Map_Data& map, int32_t line, int32_t date) {
    if (line < 0 || line >= map.Current_Map_Info.Line_Num || line >= static_cast<int32_t>(map.Line_Data.size()))
        return -1;
    const Map_Line& l = map.Line_Data[line];
    if (l.Kind_Num < 1) return -1;
    if (date == -1) return l.Kind[0].Kind;
    for (int32_t i = 0; i < l.Kind_Num; ++i)
        if (Check_Time_in_Span(l.Kind[i].Start, l.Kind[i].End, date)) return l.Kind[i].Kind;
    return -1;
}

int32_t Get_Normal_Object_Lines_at_Time(const Map_Data& map, int32_t object, int32_t date,
                                        std::vector<Object_Line_Item>& list, bool kinds) {
    const Map_Object& o = map.Object_at(object);
    // One slot more than there are elements: the writes below stay in range, since each element
    // adds at most one item, and the list is never empty. Slots past the returned count are
    // blanks.
    list.assign(static_cast<std::size_t>(std::max(o.Element_Num, 0)) + 1, Object_Line_Item{});
    if (date == -1) {
        // Every element that names a line, as it stands; the line records
        // are read only for their kinds.
        int32_t n = 0;
        for (int32_t e = 0; e < o.Element_Num; ++e) {
            const int32_t line = o.Element[e].Number;
            if (line < 0 || line >= map.Current_Map_Info.Line_Num) continue;
            // Unlike the dated path below, a line without any kind is kept here, with kind -1 if
            // kinds were asked for and 0 if not.
            list[n++] = {line, kinds ? Get_LineKind_at_Time(map, line, -1) : 0};
        }
        return n;
    }
    if (object != -1 && !Check_Object_Exist_at_Time(map, object, date)) return 0;
    const bool time_mode = map.Current_Map_Info.Time_Mode;
    const std::vector<bool>* allowed = nullptr;
    // In time mode a line counts only if its kind on the date is one that the object's group uses.
    // When the object's Kind is out of range the pointer stays null, and the test in the loop then
    // rejects every line.
    if (time_mode && o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num)
        allowed = &map.ObjectKind_Data[o.Kind].Use_LineKind;
    int32_t n = 0;
    for (int32_t e = 0; e < o.Element_Num; ++e) {
        const int32_t line = Get_LineRef_Line_at_Time(o.Element[e], date);
        if (line == -1) continue;
        // The kind is looked up even when the caller did not ask for kinds, because both the tests
        // below depend on it.
        const int32_t kind = Get_LineKind_at_Time(map, line, date);
        if (kind == -1) continue;
        if (time_mode && !(allowed && kind >= 0 && kind < static_cast<int32_t>(allowed->size()) && (*allowed)[kind]))
            continue;
        list[n++] = {line, kind};
    }
    return n;
}

// A normal object is passed straight on. For an aggregated one the walk returns members of all
// levels, so nested aggregates are skipped here: their elements name objects, not lines, and their
// own members are already in the list.
int32_t Get_Object_Lines_at_Time(const Map_Data& map, int32_t object, int32_t date, std::vector<Object_Line_Item>& list,
                                 bool kinds) {
    const Map_Object& o = map.Object_at(object);
    if (!Group_Is_Aggregated(map, o.Kind)) return Get_Normal_Object_Lines_at_Time(map, object, date, list, kinds);
    std::vector<int32_t> members;
    const int32_t m = Get_AggrObj_All_Members(map, object, date, members);
    std::vector<Object_Line_Item> all, part;
    for (int32_t i = 0; i < m; ++i) {
        const int32_t member = members[i];
        if (Group_Is_Aggregated(map, map.Object_Data[member].Kind)) continue;
        const int32_t c = Get_Normal_Object_Lines_at_Time(map, member, date, part, kinds);
        // Only the first c items are real; the rest of part is padding and must not reach the
        // merged list.
        all.insert(all.end(), part.begin(), part.begin() + c);
    }
    // Taken before the resize below, so that the blank item added to an empty list is not counted.
    const int32_t n = static_cast<int32_t>(all.size());
    if (all.empty()) all.resize(1);
    list = std::move(all);
    return Remove_Same_LineRef(n, list, map.ObjectKind_Data[o.Kind].Shape);
}

int32_t Remove_Same_LineRef(int32_t n, std::vector<Object_Line_Item>& list, int32_t mode) {
    // Counting the uses of each line gives the same survivors as comparing
    // every pair: in mode 2 every line used more than once goes, otherwise
    // each line stays at its first position.
    std::unordered_map<int32_t, int32_t> uses;
    uses.reserve(static_cast<std::size_t>(std::max(n, 0)) * 2);
    for (int32_t j = 0; j < n; ++j) ++uses[list[j].Line];
    int32_t out = 0;
    for (int32_t j = 0; j < n; ++j) {
        auto it = uses.find(list[j].Line);
        if (mode == 2) {
            if (it->second != 1) continue;
        } else {
            if (it->second == 0) continue;  // already kept once
            // Zero marks the line as kept, so its later uses are dropped and the item at the first
            // position, with its kind, survives.
            it->second = 0;
        }
        // The write position never passes the read position j, so no item is overwritten before it
        // has been read.
        list[out++] = list[j];
    }
    list.resize(static_cast<std::size_t>(std::max(out, 1)));
    return out;
}

// ---- aggregated objects -----------------------------------------------------

bool Check_AggrObjGroup_Exist(const Map_Data& map) {
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        if (map.ObjectKind_Data[g].Type == ObjGroup_Aggregated) return true;
    return false;
}

// Direct members only, tested by their own existence on the date; the periods of the elements are
// not consulted, as they are in the full walk. When nothing is found the list keeps its old
// contents, so go by the returned count.
int32_t Get_AggrObj_Members_at_Time(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& list) {
    const Map_Object& o = map.Object_at(object);
    std::vector<int32_t> found;
    for (int32_t e = 0; e < o.Element_Num; ++e) {
        const int32_t m = o.Element[e].Number;
        if (Check_Object_Exist_at_Time(map, m, date)) found.push_back(m);
    }
    const int32_t n = static_cast<int32_t>(found.size());
    if (n > 0) list = std::move(found);
    return n;
}

// Appends each member before its own members. An object reached by two routes is listed twice: if
// A holds B and C, and both hold D, the result for A is B, D, C, D.
void Collect_AggrObj_Members(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& members) {
    // Depth-first walk with an explicit stack; `path` holds the objects being
    // expanded so that a cycle is not followed.
    struct Frame {
        // The aggregate being expanded, and the index of its element to look at next when the walk
        // comes back to it.
        int32_t object;
        int32_t next;
    };
    std::vector<Frame> stack{{object, 0}};
    std::vector<int32_t> path{object};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Map_Object& o = map.Object_at(f.object);
        if (f.next >= o.Element_Num) {
            // The stack and the path are pushed and popped together, so the path always names
            // exactly the objects of the open frames.
            stack.pop_back();
            path.pop_back();
            continue;
        }
        // The index moves on before anything is pushed: push_back may move the frames in memory,
        // after which f must not be used.
        const int32_t m = Get_LineRef_Line_at_Time(o.Element[f.next++], date);
        if (m == -1 || !Check_Object_Exist_at_Time(map, m, date)) continue;
        members.push_back(m);
        // Only the current path is searched, not all members seen so far. A member that closes a
        // cycle is therefore listed but not expanded again, while one shared by separate branches
        // is expanded in each.
        if (Group_Is_Aggregated(map, map.Object_Data[m].Kind) && std::find(path.begin(), path.end(), m) == path.end()) {
            stack.push_back({m, 0});
            path.push_back(m);
        }
    }
}

int32_t Get_AggrObj_All_Members(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& list) {
    std::vector<int32_t> members;
    Collect_AggrObj_Members(map, object, date, members);
    list = std::move(members);
    return static_cast<int32_t>(list.size());
}

// Gives one entry per element that names the object, whatever its periods, so an aggregate naming
// it twice appears twice. Without an aggregated group in the map it returns 0 and leaves the list
// alone.
int32_t Get_AggrObjs_Containing(const Map_Data& map, int32_t object, std::vector<Object_Element>& list) {
    if (!Check_AggrObjGroup_Exist(map)) return 0;
    std::vector<Object_Element> found;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[i];
        if (!Group_Is_Aggregated(map, o.Kind)) continue;
        for (int32_t e = 0; e < o.Element_Num; ++e)
            if (o.Element[e].Number == object) {
                found.push_back(o.Element[e]);
                // The copied element keeps its periods, but its Number now holds the index of the
                // aggregate instead of that of the member.
                found.back().Number = i;
            }
    }
    list = std::move(found);
    return static_cast<int32_t>(list.size());
}

// ---- groups, successions, names ---------------------------------------------

int32_t Get_Group_Objects_at_Time(const Map_Data& map, int32_t group, int32_t date, std::vector<int32_t>& list) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i)
        if (map.Object_Data[i].Kind == group && Check_Object_Exist_at_Time(map, i, date)) found.push_back(i);
    const int32_t n = static_cast<int32_t>(found.size());
    // The extra 0 keeps the list from being empty. It looks like object 0, so only the returned
    // count tells real entries from it.
    found.push_back(0);
    list = std::move(found);
    return n;
}

int32_t Get_Succession_Objects(const Map_Data& map, int32_t object, std::vector<Succession_Object_Item>& list) {
    std::vector<Succession_Object_Item> found;
    for (int32_t j = 0; j < map.Current_Map_Info.Object_Num; ++j) {
        const Map_Object& o = map.Object_Data[j];
        for (int32_t s = 0; s < o.Succession_Num; ++s) {
            const Object_Succession& su = o.Succession[s];
            if (su.Number != object) continue;
            // The object is named as of the day before the succession: for one dated 1 April, the
            // name in force on 31 March.
            const int32_t p = Previous_Day(su.Date);
            Succession_Object_Item item;
            item.Number = j;
            std::string n1, n2;
            Get_Object_Name_at_Time(map, j, p, n1, n2, item.Name);
            item.Date = su.Date;
            item.Part = true;
            // A name period ending on that very day means the object's name stopped with the
            // succession, so Part is cleared. If no period ends then, Part stays true.
            for (int32_t k = 0; k < o.Name_Num; ++k)
                if (o.Names[k].End == p) {
                    item.Part = false;
                    break;
                }
            found.push_back(std::move(item));
        }
    }
    const int32_t n = static_cast<int32_t>(found.size());
    if (found.empty()) found.resize(1);
    list = std::move(found);
    return n;
}

int32_t Find_Object_Name_in_Period(const Map_Data& map, int32_t object, std::string_view name, int32_t start,
                                   int32_t end) {
    const Map_Object& o = map.Object_Data[object];
    for (int32_t i = 0; i < o.Name_Num; ++i) {
        const Object_Name_Time& n = o.Names[i];
        // The whole of either name must match; the joined form with a slash is not tried. The
        // result is the index of the name entry, not of the object.
        if ((n.Name1 == name || n.Name2 == name) && Check_TimeSpan_Overlap(n.Start, n.End, start, end)) return i;
    }
    return -1;
}

int32_t Search_Object_by_Name(const Map_Data& map, int32_t except, std::string_view name, int32_t start, int32_t end,
                              int32_t* index) {
    // Without this test an empty search text would match any entry whose second name is empty.
    if (name.empty()) return -1;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        if (i == except) continue;
        const int32_t k = Find_Object_Name_in_Period(map, i, name, start, end);
        if (k != -1) {
            // Written only on a hit, so the caller's value stands when the result is -1.
            if (index) *index = k;
            return i;
        }
    }
    return -1;
}

int32_t Get_Objects_by_Name(const Map_Data& map, int32_t except, std::string_view name, std::vector<int32_t>& list) {
    // An empty name leaves the list untouched, whereas a search without hits replaces it with a
    // single blank entry; both return 0.
    if (name.empty()) return 0;
    std::vector<int32_t> found;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        if (i == except) continue;
        const Map_Object& o = map.Object_Data[i];
        for (int32_t k = 0; k < o.Name_Num; ++k)
            if (o.Names[k].Name1 == name || o.Names[k].Name2 == name) {
                found.push_back(i);
                break;
            }
    }
    const int32_t n = static_cast<int32_t>(found.size());
    if (found.empty()) found.resize(1);
    list = std::move(found);
    return n;
}

// The slash appears only with a second name: "a" and "b" give "a/b", "a" alone gives "a".
std::string Get_Full_Object_Name(std::string_view name1, std::string_view name2) {
    std::string s(name1);
    if (!name2.empty()) {
        s += '/';
        s += name2;
    }
    return s;
}

// Row g of the table lists the objects of group g that exist on the date, and the returned vector
// holds the count for each row. A map without objects returns an empty vector and leaves the table
// as it was.
std::vector<int32_t> Get_Objects_by_ObjGroup(const Map_Data& map, int32_t date,
                                             std::vector<std::vector<int32_t>>& table) {
    const Map_Info& info = map.Current_Map_Info;
    if (info.Object_Num <= 0) return {};
    std::vector<int32_t> count(static_cast<std::size_t>(std::max(info.ObjectKind_Num, 0)), 0);
    std::vector<std::vector<int32_t>> rows(count.size());
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const int32_t g = map.Object_Data[i].Kind;
        if (g < 0 || g >= info.ObjectKind_Num || !Check_Object_Exist_at_Time(map, i, date)) continue;
        rows[g].push_back(i);
        ++count[g];
    }
    int32_t largest = 0;
    for (int32_t c : count) largest = std::max(largest, c);
    // All rows get the same length, one more than the largest count. With counts 3 and 1 both rows
    // have 4 entries, the second being one object followed by three zeros; as 0 is also an object
    // index, the counts are needed to read a row.
    for (auto& r : rows) r.resize(static_cast<std::size_t>(largest) + 1, 0);
    table = std::move(rows);
    return count;
}

// ---- texts of period-stamped entries ----------------------------------------

std::string Get_ObjectName_String(std::string_view name1, std::string_view name2) {
    return Get_Full_Object_Name(name1, name2);
}

std::string Get_ObjectNameTime_String(const Object_Name_Time& entry) {
    return "【" + Get_ObjectName_String(entry.Name1, entry.Name2) + "】" + Get_TimeSpan_String(entry.Start, entry.End);
}

std::string Get_LineKindTime_String(const Map_Data& map, const LineKind_Time& entry) {
    std::string name;
    // A kind outside the map's table leaves the name empty, so the text has empty brackets instead
    // of a read out of range.
    if (entry.Kind >= 0 && entry.Kind < map.Current_Map_Info.LineKind_Num) name = map.LineKind_Data[entry.Kind].Name;
    return "【" + name + "】" + Get_TimeSpan_String(entry.Start, entry.End);
}

std::string Get_CenterPointTime_String(const CenterPoint_Time& entry, int32_t k) {
    // Entries are lettered from 'A': k = 0 gives A, 2 gives C, and past Z the codes simply run on.
    // The upper bound keeps the code at 0xFFFE or below, within the three-byte form; a k outside
    // the range shows as '?'.
    const uint32_t code = k >= 0 && k < 0xFFFF - 'A' ? 'A' + static_cast<uint32_t>(k) : '?';
    return Code_Point_Utf8(code) + "/" + Get_TimeSpan_String(entry.Start, entry.End);
}

std::string Get_Succession_String(const Map_Data& map, const Object_Succession& entry) {
    std::string full;
    // Number -1 stands for no object chosen and gets a fixed text. Any other object without a name
    // on the date leaves the brackets empty.
    if (entry.Number == -1) {
        full = "未設定";
    } else {
        std::string n1, n2;
        Get_Object_Name_at_Time(map, entry.Number, entry.Date, n1, n2, full);
    }
    return "【" + full + "】" + Get_Date_String(entry.Date);
}

// ---- map scan ---------------------------------------------------------------

bool Check_Time_Data(const Map_Data& map, bool* linekind_flag, bool* name_flag, bool* use_flag) {
    // The three scans are independent, each stopping at its first hit, so every flag is right even
    // when an earlier one is already set. A kind or name counts as dated if either end differs
    // from -1; an element counts as soon as it has a period. The flag pointers may be null.
    const Map_Info& info = map.Current_Map_Info;
    bool lk = false, nm = false, use = false;
    for (int32_t i = 0; i < info.Line_Num && !lk; ++i) {
        const Map_Line& l = map.Line_Data[i];
        for (int32_t e = 0; e < l.Kind_Num; ++e)
            if (l.Kind[e].Start != -1 || l.Kind[e].End != -1) {
                lk = true;
                break;
            }
    }
    for (int32_t i = 0; i < info.Object_Num && !nm; ++i) {
        const Map_Object& o = map.Object_Data[i];
        for (int32_t k = 0; k < o.Name_Num; ++k)
            if (o.Names[k].Start != -1 || o.Names[k].End != -1) {
                nm = true;
                break;
            }
    }
    for (int32_t i = 0; i < info.Object_Num && !use; ++i) {
        const Map_Object& o = map.Object_Data[i];
        for (int32_t e = 0; e < o.Element_Num; ++e)
            if (o.Element[e].Span_Num >= 1) {
                use = true;
                break;
            }
    }
    if (linekind_flag) *linekind_flag = lk;
    if (name_flag) *name_flag = nm;
    if (use_flag) *use_flag = use;
    return lk || nm || use;
}

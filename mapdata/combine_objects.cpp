/*
 * Merges several map objects into one by keeping the lines, or for aggregated groups the member
 * objects, that exactly one of them uses: a border shared by two of them drops out. A list is
 * first checked for range, repeats and sound records, and later steps index the map without
 * checking again. Combine_Objects then ends names and adds successions on the objects that are
 * absorbed, and either extends a kept object or builds a new one. Both paths work in
 * map.Edit_Object, which serves in turn as the scratch record for each absorbed object and as the
 * place where the result is left, unregistered. A date of -1 means no date; otherwise the old
 * state is read on the day before and the new one starts on the date.
 */
#include "mapdata/combine_objects.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "common/numbers.h"
#include "common/text_split.h"
#include "mapdata/area.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

const char* const CrLf = "\r\n";
const char* const No_Objects_Message = "結合するオブジェクトが指定されていません。";
const char* const Bad_Object_Message = "存在しないオブジェクトが指定されています。";
const char* const Twice_Message = "同じオブジェクトが複数回指定されています。";
const char* const Bad_Reference_Header = "以下のオブジェクトは存在しないラインまたはオブジェクトを参照しています。";
const char* const Bad_Count_Header = "以下のオブジェクトは記録の数が正しくありません。";
const char* const No_Kept_Message = "編入先オブジェクトを指定してください。";
const char* const No_Center_Message = "新設オブジェクトの代表点を設定してください";
const char* const Aggregated_Time_Header = "以下のオブジェクトは時間設定がなされています。";
const char* const Line_Time_Header = "以下のオブジェクトはラインに時間設定がなされています。";
const char* const Give_Date_Message = "結合時期を指定してください。";
const char* const Not_Existing_Header = "以下のオブジェクトは結合時期に存在していません。";

// A group number outside the map's groups counts as not aggregated, so the kind of an object can
// be passed unchecked.
bool Aggregated_Group(const Map_Data& map, int32_t group) {
    return group >= 0 && group < map.Current_Map_Info.ObjectKind_Num &&
           map.ObjectKind_Data[static_cast<std::size_t>(group)].Type == ObjGroup_Aggregated;
}

// The objects' names, each the last name entry followed by CR LF.
std::string Name_List(const Map_Data& map, const std::vector<int32_t>& list) {
    std::string text;
    for (int32_t i : list) {
        const Map_Object& o = map.Object_Data[static_cast<std::size_t>(i)];
        // The list may hold objects refused for a wrong name count, so the smaller of the count
        // and the real size is used. An object without a name still gets its line, an empty one.
        const int32_t names = std::min<int32_t>(o.Name_Num, static_cast<int32_t>(o.Names.size()));
        if (names > 0) {
            const Object_Name_Time& n = o.Names[static_cast<std::size_t>(names - 1)];
            text += Get_ObjectName_String(n.Name1, n.Name2);
        }
        text += CrLf;
    }
    return text;
}

// A count may be smaller than the vector, whose entries beyond it are unused, but not negative or
// larger. The size is capped at INT32_MAX before the cast so that it can't turn negative.
template <typename T> bool Count_Fits(int32_t count, const std::vector<T>& v) {
    return count >= 0 && count <= static_cast<int32_t>(std::min<std::size_t>(v.size(), INT32_MAX));
}

// What is wrong with the object, its members and their members, as far as
// combining reads them: a record count beyond its records, or an element
// naming a line or an object the map does not have.
enum class Object_Problem { None, Count, Reference };

// `seen` is room for the objects checked for this one (only those a
// traversal reaches, not a flag per object of the map).
Object_Problem Check_Object_Records(const Map_Data& map, int32_t object, std::unordered_set<int32_t>& seen) {
    // Walks from the object through its members with a stack of its own instead of recursion, and
    // stops at the first problem. The object's number must already be in range, as it is used as
    // an index at once.
    const Map_Info& h = map.Current_Map_Info;
    seen.clear();
    std::vector<int32_t> todo{object};
    while (!todo.empty()) {
        const int32_t i = todo.back();
        todo.pop_back();
        // An object reached before is passed over. This is what ends the walk when aggregated
        // objects contain each other, and it saves checking a member shared by two of them twice.
        if (!seen.insert(i).second) continue;
        const Map_Object& o = map.Object_Data[static_cast<std::size_t>(i)];
        // The kind is checked before anything else because it decides whether the elements name
        // objects or lines.
        if (o.Kind < 0 || o.Kind >= h.ObjectKind_Num) return Object_Problem::Reference;
        if (!Count_Fits(o.Name_Num, o.Names) || !Count_Fits(o.Center_Num, o.Center) ||
            !Count_Fits(o.Succession_Num, o.Succession) || !Count_Fits(o.Element_Num, o.Element))
            return Object_Problem::Count;
        const bool aggregated = Aggregated_Group(map, o.Kind);
        for (int32_t e = 0; e < o.Element_Num; ++e) {
            const Object_Element& el = o.Element[static_cast<std::size_t>(e)];
            if (!Count_Fits(el.Span_Num, el.Span)) return Object_Problem::Count;
            const int32_t n = el.Number;
            // The limit depends on the group: members of an aggregated object are object numbers,
            // other elements are line numbers. Only a number that passes is followed, so the
            // lookups below stay inside their vectors.
            if (n < 0 || n >= (aggregated ? h.Object_Num : h.Line_Num)) return Object_Problem::Reference;
            if (aggregated) {
                todo.push_back(n);
            } else {
                const Map_Line& l = map.Line_Data[static_cast<std::size_t>(n)];
                if (!Count_Fits(l.Point_Num, l.Points) || !Count_Fits(l.Kind_Num, l.Kind)) return Object_Problem::Count;
            }
        }
    }
    return Object_Problem::None;
}

// The checks of a list every combination needs.
bool Check_List(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects, std::string& message) {
    const int32_t n = map.Current_Map_Info.Object_Num;
    // The count may be smaller than the vector, in which case the entries after it are ignored.
    if (count < 1 || count > static_cast<int32_t>(objects.size())) {
        message = No_Objects_Message;
        return false;
    }
    // The first position naming no object or one named before: which it
    // is says the message (by sorting the list, not a flag per object of
    // the map, as a combination of a few objects of a large map is often
    // asked for).
    int32_t first_bad = count, first_twice = count;
    std::vector<std::pair<int32_t, int32_t>> sorted;  // (object, position)
    sorted.reserve(static_cast<std::size_t>(count));
    // Stops at the first number out of range, so only the entries before it are searched for
    // repeats. {5, 5, -1} is therefore reported as a repeat and {5, -1, 5} as a missing object.
    for (int32_t i = 0; i < count && first_bad == count; ++i) {
        const int32_t o = objects[static_cast<std::size_t>(i)];
        if (o < 0 || o >= n)
            first_bad = i;
        else
            sorted.emplace_back(o, i);
    }
    std::sort(sorted.begin(), sorted.end());
    // Pairs sort by object and then by position, so the second of two equal neighbours is the
    // later mention. {7, 3, 7, 3} sorts to (3,1) (3,3) (7,0) (7,2), and the earliest repeat is at
    // position 2.
    for (std::size_t k = 1; k < sorted.size(); ++k)
        if (sorted[k].first == sorted[k - 1].first) first_twice = std::min(first_twice, sorted[k].second);
    if (first_bad < count || first_twice < count) {
        message = first_bad < first_twice ? Bad_Object_Message : Twice_Message;
        return false;
    }
    // From here the numbers are known to be in range, which Check_Object_Records needs. All
    // objects are checked before any message is made, so that the message can name every object
    // with the same problem.
    std::vector<int32_t> bad_counts, bad_references;
    std::unordered_set<int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t o = objects[static_cast<std::size_t>(i)];
        switch (Check_Object_Records(map, o, seen)) {
        case Object_Problem::Count: bad_counts.push_back(o); break;
        case Object_Problem::Reference: bad_references.push_back(o); break;
        case Object_Problem::None: break;
        }
    }
    // Wrong counts are reported before wrong references. When there are both, the message lists
    // only the objects of the first kind.
    for (const auto& [bad, header] : {std::pair{&bad_counts, Bad_Count_Header}, {&bad_references, Bad_Reference_Header}})
        if (!bad->empty()) {
            message = std::string(header) + CrLf + CrLf + Name_List(map, *bad);
            return false;
        }
    return true;
}

// The lines (aggregated: the objects) that exactly one of the listed
// objects has on the date, ascending; `skip` is a list position left out
// (-1 none).  Gathered as (number, position) pairs and sorted: the work
// follows the objects listed, not the map's size.
std::vector<int32_t> Used_Once(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects, int32_t date,
                               bool aggregated, int32_t skip) {
    const Map_Info& h = map.Current_Map_Info;
    const int32_t limit = std::max(aggregated ? h.Object_Num : h.Line_Num, 0);
    std::vector<std::pair<int32_t, int32_t>> uses;  // (number, list position)
    std::vector<Object_Line_Item> lines;
    std::vector<int32_t> members;
    auto use = [&](int32_t k, int32_t i) {
        // Numbers outside the map are dropped, so whatever is returned can be used as an index.
        if (k >= 0 && k < limit) uses.emplace_back(k, i);
    };
    for (int32_t i = 0; i < count; ++i) {
        if (i == skip) continue;
        const int32_t o = objects[static_cast<std::size_t>(i)];
        if (aggregated) {
            // In an aggregated combination an object of another group adds nothing, as its
            // elements name lines and would be mistaken for objects.
            if (!Aggregated_Group(map, map.Object_Data[static_cast<std::size_t>(o)].Kind)) continue;
            const int32_t m = Get_AggrObj_Members_at_Time(map, o, date, members);
            for (int32_t j = 0; j < m; ++j) use(members[static_cast<std::size_t>(j)], i);
        } else {
            const int32_t m = Get_Object_Lines_at_Time(map, o, date, lines, false);
            for (int32_t j = 0; j < m; ++j) use(lines[static_cast<std::size_t>(j)].Line, i);
        }
    }
    // Each object counts once for a number it has twice.
    std::sort(uses.begin(), uses.end());
    uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
    std::vector<int32_t> once;
    // Goes through the runs of equal numbers, a run's length being the number of objects that use
    // it. From (4,0) (7,0) (7,1) (9,1) the result is 4 and 9; 7 is shared by the objects at
    // positions 0 and 1 and drops out.
    for (std::size_t a = 0; a < uses.size();) {
        std::size_t b = a + 1;
        while (b < uses.size() && uses[b].first == uses[a].first) ++b;
        if (b - a == 1) once.push_back(uses[a].first);
        a = b;
    }
    return once;
}

std::string Upper_Ascii(std::string s) {
    // The cast matters: std::toupper is undefined for negative values, which the bytes of UTF-8
    // text can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The default attribute text of the combination.
std::string Combined_DefAttr(const Map_Data& map, const Object_Kind& group, int32_t count,
                             const std::vector<int32_t>& objects) {
    // Each object's text is split once, ahead of the loop over the items.
    std::vector<std::vector<std::string>> values(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        Split_Line_Data(map.Object_Data[static_cast<std::size_t>(objects[static_cast<std::size_t>(i)])].DefAttr_Data,
                        Delimiter_Tab, values[static_cast<std::size_t>(i)]);
    // An object whose text has fewer fields than the group has items gives an empty value for the
    // rest.
    auto value = [&](int32_t i, int32_t m) -> std::string {
        const std::vector<std::string>& v = values[static_cast<std::size_t>(i)];
        return m < static_cast<int32_t>(v.size()) ? v[static_cast<std::size_t>(m)] : std::string();
    };
    std::string text;
    const int32_t items = std::min<int32_t>(group.DefAttr_Num, static_cast<int32_t>(group.DefAttr.size()));
    for (int32_t m = 0; m < items; ++m) {
        if (m > 0) text += '\t';
        const std::string unit = Upper_Ascii(group.DefAttr[static_cast<std::size_t>(m)].Unit);
        // Items with these units, in upper or lower case, are text: their distinct values are
        // joined with '/', so "a", "b" and "a" leave one "a" and one "b". All other items are
        // added up as numbers, "10" and "2.5" giving 12.5.
        if (unit == "CAT" || unit == "STR") {
            std::vector<std::string> list;
            for (int32_t i = 0; i < count; ++i) list.push_back(value(i, m));
            const int32_t n = Unique_String_Array(count, list);
            for (int32_t j = 0; j < n; ++j) {
                if (j > 0) text += '/';
                text += list[static_cast<std::size_t>(j)];
            }
        } else {
            double sum = 0;
            for (int32_t i = 0; i < count; ++i) sum += Lenient_Number_Value(value(i, m));
            text += General_Number_Text(sum);
        }
    }
    return text;
}

// Appends an element with the one period from `start` on.
void Append_Element(Map_Object& o, int32_t number, int32_t start) {
    // Cuts off entries beyond the count, so that the new element lands at index Element_Num, where
    // the raised count will find it.
    o.Element.resize(static_cast<std::size_t>(o.Element_Num));
    // An end of -1 leaves the period open. A start of -1, when there is no date, leaves it open at
    // that side too.
    o.Element.push_back(Object_Element{number, 1, {Time_Span{start, -1}}});
    ++o.Element_Num;
}

}  // namespace

// Fills the kind, elements, centre and default attributes of map.Edit_Object and leaves its names
// alone, so a caller sets up a blank object first. On a bad list it returns false before touching
// Edit_Object; the message is optional.
bool Combine_Objects_DefAttr(Map_Data& map, int32_t count, const std::vector<int32_t>& objects, int32_t date,
                             std::string* message) {
    std::string why;
    if (!Check_List(map, count, objects, why)) {
        if (message) *message = why;
        return false;
    }
    // The first object in the list decides the group of the result, and with it whether lines or
    // members are combined and which attribute items there are.
    const int32_t group = map.Object_Data[static_cast<std::size_t>(objects[0])].Kind;
    const bool aggregated = Aggregated_Group(map, group);
    const std::vector<int32_t> once = Used_Once(map, count, objects, date, aggregated, -1);

    Map_Object& e = map.Edit_Object;
    e.Kind = group;
    e.Element.clear();
    for (const int32_t k : once) e.Element.push_back(Object_Element{k, 0, {}});
    e.Element_Num = static_cast<int32_t>(e.Element.size());
    // The centre is written to entry 0 further down, so that entry has to exist and be counted.
    if (e.Center.empty()) e.Center.push_back(CenterPoint_Time{0, 0, -1, -1});
    if (e.Center_Num < 1) e.Center_Num = 1;

    // The mean of the objects' first centres is the starting value. If all of them are polygons, a
    // point inside the combined outline replaces it, since the mean of an L-shaped or ring-shaped
    // group can fall outside.
    bool polygons = true;
    float sx = 0, sy = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Map_Object& o = map.Object_Data[static_cast<std::size_t>(objects[static_cast<std::size_t>(i)])];
        if (o.Shape != Shape_Polygon) polygons = false;
        if (!o.Center.empty()) {
            sx += o.Center[0].X;
            sy += o.Center[0].Y;
        }
    }
    float x = sx / float(count), y = sy / float(count);
    if (polygons) {
        // The mean stays when the result does not close into an area.
        float ix = 0, iy = 0;
        // The number -1 stands for map.Edit_Object, so its kind and elements must be in place
        // before this call.
        if (Get_Object_InnerPoint(map, -1, ix, iy, date) >= 0) {
            x = ix;
            y = iy;
        }
    }
    e.Center[0].X = x;
    e.Center[0].Y = y;

    const Object_Kind& g = map.ObjectKind_Data[static_cast<std::size_t>(group)];
    e.DefAttr_Data = g.DefAttr_Num > 0 ? Combined_DefAttr(map, g, count, objects) : std::string();
    return true;
}

// True when at least one date is related to the object, its members included for an aggregated
// one. Combine_Objects uses it to refuse a combination without a date.
bool Check_Object_Has_Time(const Map_Data& map, const Edit_Object_State& state, int32_t object) {
    std::vector<int32_t> dates;
    return Get_AggrObject_relatedTime(map, state, object, dates) > 0;
}

// Loads the kept object into map.Edit_Object and changes its elements there; the stored object
// isn't written. The list and the position must have been checked by the caller.
void Combine_Into_Kept_Object(Map_Data& map, const Edit_Object_State& state, int32_t count, int32_t kept_position,
                              const std::vector<int32_t>& objects, int32_t date) {
    const int32_t p = date == -1 ? -1 : Previous_Day(date);
    const int32_t kept = objects[static_cast<std::size_t>(kept_position)];
    map.Edit_Object = map.Object_Data[static_cast<std::size_t>(kept)];
    Map_Object& e = map.Edit_Object;
    const bool aggregated = Aggregated_Group(map, e.Kind);
    const std::vector<int32_t> once = Used_Once(map, count, objects, p, aggregated, aggregated ? -1 : kept_position);

    // The kept object's elements valid on the day before, by what they name.
    std::vector<std::pair<int32_t, int32_t>> valid;  // (number, element)
    for (int32_t i = 0; i < e.Element_Num; ++i)
        if (Get_LineRef_Line_at_Time(e.Element[static_cast<std::size_t>(i)], p) != -1)
            valid.emplace_back(e.Element[static_cast<std::size_t>(i)].Number, i);
    std::sort(valid.begin(), valid.end());

    std::vector<int32_t> added;
    for (const int32_t k : once) {
        // Element indexes are never negative, so searching for (k, -1) finds the first pair with
        // the number k, and the loop below can go on through any others.
        auto it = std::lower_bound(valid.begin(), valid.end(), std::make_pair(k, -1));
        if (it == valid.end() || it->first != k) {
            added.push_back(k);
            continue;
        }
        // In an aggregated group the member is already there and simply stays. Only lines shared
        // with the kept object have to end.
        if (state.Edit_ObjGroupType != ObjGroup_Normal) continue;
        for (; it != valid.end() && it->first == k; ++it) {
            Object_Element& el = e.Element[static_cast<std::size_t>(it->second)];
            // The border line ends on the day before. An element with periods has its last one
            // closed; one without periods, valid at every date until now, gets a single period
            // that is open at the start.
            if (el.Span_Num > 0) {
                el.Span[static_cast<std::size_t>(el.Span_Num - 1)].End = p;
            } else {
                el.Span.assign(1, Time_Span{-1, p});
                el.Span_Num = 1;
            }
        }
    }
    for (int32_t k : added) Append_Element(e, k, date);
}

// All refusals come before the first change, so on false the map's objects are as they were. On
// true the absorbed objects are already registered, while the result waits in map.Edit_Object.
bool Combine_Objects(Map_Data& map, Edit_Object_State& state, int32_t count, const std::vector<int32_t>& objects,
                     const Combine_Objects_Setting& setting, std::string& message) {
    if (!Check_List(map, count, objects, message)) return false;
    const bool keep = setting.Keep_Mode == 1;
    const int32_t kept_position = setting.Kept_Position;
    // The position has a use in both modes: it names the object to extend, or, when a new object
    // is made, the one whose centre and name are taken over. It may be missing only for a new
    // object with given names.
    const bool has_kept = kept_position >= 0 && kept_position < count;
    if (keep && !has_kept) {
        message = No_Kept_Message;
        return false;
    }
    if (!keep && !setting.Use_Given_Names && !has_kept) {
        message = No_Center_Message;
        return false;
    }
    const int32_t date = setting.Date;
    // The day before the date; without a date the objects are taken at every date.
    const int32_t p = date == -1 ? -1 : Previous_Day(date);

    std::vector<int32_t> refused;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t o = objects[static_cast<std::size_t>(i)];
        const Map_Object& ob = map.Object_Data[static_cast<std::size_t>(o)];
        bool bad = false;
        // With a date, each object must exist on the day before. Without one there must be nothing
        // that varies in time: no related dates for aggregated objects, and for the others no
        // periods on the elements and exactly one kind record on each line, as the result could
        // otherwise differ from date to date.
        if (date != -1) {
            bad = !Check_Object_Exist_at_Time(map, o, p);
        } else if (state.Edit_ObjGroupType != ObjGroup_Normal || Aggregated_Group(map, ob.Kind)) {
            bad = Check_Object_Has_Time(map, state, o);
        } else {
            for (int32_t e = 0; e < ob.Element_Num && !bad; ++e) {
                const Object_Element& el = ob.Element[static_cast<std::size_t>(e)];
                // The line number needs no test here, because Check_List has already refused
                // elements that name a line outside the map.
                bad = el.Span_Num > 0 || map.Line_Data[static_cast<std::size_t>(el.Number)].Kind_Num != 1;
            }
        }
        if (bad) refused.push_back(o);
    }
    if (!refused.empty()) {
        if (date != -1)
            message = std::string(Not_Existing_Header) + CrLf + CrLf;
        else
            message = std::string(state.Edit_ObjGroupType == ObjGroup_Normal ? Line_Time_Header : Aggregated_Time_Header) +
                      CrLf + Give_Date_Message + CrLf + CrLf;
        message += Name_List(map, refused);
        return false;
    }

    const int32_t kept = has_kept ? objects[static_cast<std::size_t>(kept_position)] : -1;
    // The successor's number. A new object isn't registered yet, so the number after the last
    // existing one is used: with 12 objects, 0 to 11, the successor is 12.
    const int32_t target = keep ? kept : map.Current_Map_Info.Object_Num;
    for (int32_t i = 0; i < count; ++i) {
        // The kept object lives on, so its name doesn't end here and it gets no succession to
        // itself.
        if (keep && i == kept_position) continue;
        const int32_t o = objects[static_cast<std::size_t>(i)];
        // Each absorbed object is copied to the editing slot, changed there and registered back
        // under its own number. This overwrites the slot, so the result can only be built after
        // the loop.
        map.Edit_Object = map.Object_Data[static_cast<std::size_t>(o)];
        Map_Object& e = map.Edit_Object;
        if (setting.End_Names && date != -1 && e.Name_Num > 0) e.Names[static_cast<std::size_t>(e.Name_Num - 1)].End = p;
        if (setting.Add_Successions) {
            // The unused entries after the count go first, so that the new succession falls within
            // the raised count.
            e.Succession.resize(static_cast<std::size_t>(e.Succession_Num));
            e.Succession.push_back(Object_Succession{target, date});
            ++e.Succession_Num;
        }
        Regist_Object(map, o);
    }

    // A reference to the slot itself, not to a stored object, so it shows whatever the calls below
    // load into the slot.
    Map_Object& e = map.Edit_Object;
    if (keep) {
        Combine_Into_Kept_Object(map, state, count, kept_position, objects, date);
        if (setting.Use_Given_Names) {
            // The old name ends on the day before the new one starts, so the two don't overlap.
            if (e.Name_Num > 0 && date != -1) e.Names[static_cast<std::size_t>(e.Name_Num - 1)].End = p;
            e.Names.resize(static_cast<std::size_t>(e.Name_Num));
            e.Names.push_back(Object_Name_Time{setting.Name1, setting.Name2, date, -1});
            ++e.Name_Num;
        }
        // Tells the editing state that the slot now holds the kept object and not a new one.
        state.Edit_Object_Number = kept;
        return true;
    }
    // The blank object has to come first: the next call fills only part of the slot, and the name
    // entry used below is expected to be there.
    New_Object_DataSet(map, state);
    // Read as of the day before, when the objects still existed separately. The result isn't
    // tested because the same list has passed the same check above.
    Combine_Objects_DefAttr(map, count, objects, p);
    float x = 0, y = 0;
    // The centre of the chosen object replaces the computed one. If it has none on that day, the
    // computed centre stays.
    if (has_kept && Get_CenterPoint_at_Time(map, kept, p, x, y)) {
        e.Center[0].X = x;
        e.Center[0].Y = y;
    }
    Object_Name_Time& first = e.Names[0];
    first.Start = date;
    if (setting.Use_Given_Names) {
        first.Name1 = setting.Name1;
        first.Name2 = setting.Name2;
    } else {
        // The index is good here: without given names, a missing position was refused at the
        // start. The last name entry is taken, and only its two texts, so an end date just set on
        // it isn't carried over.
        const Map_Object& k = map.Object_Data[static_cast<std::size_t>(kept)];
        if (k.Name_Num > 0) {
            first.Name1 = k.Names[static_cast<std::size_t>(k.Name_Num - 1)].Name1;
            first.Name2 = k.Names[static_cast<std::size_t>(k.Name_Num - 1)].Name2;
        }
    }
    return true;
}

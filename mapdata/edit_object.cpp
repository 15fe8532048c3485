/*
 * Prepares, stores and examines the map's single working object. A fresh working copy gets the
 * number one past the last object; storing it under that number appends it, while a smaller number
 * replaces an existing object. Storing also keeps each line's use count in step with the objects
 * that name it. The date query only reads the map: it walks from an object down through its
 * members, gathers every date met, then sorts and thins the result.
 */
#include "mapdata/edit_object.h"

#include <algorithm>
#include <limits>
#include <string>

#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

namespace {

// A group number outside the table counts as not normal, so elements of such an object are never
// taken for line numbers.
bool Normal_Group(const Map_Data& map, int32_t group) {
    return group >= 0 && group < map.Current_Map_Info.ObjectKind_Num &&
           map.ObjectKind_Data[static_cast<std::size_t>(group)].Type == ObjGroup_Normal;
}

// Adds `step` to the use count of every line the object names (normal
// groups only).
void Move_Line_Use(Map_Data& map, const Map_Object& o, int32_t step) {
    if (!Normal_Group(map, o.Kind)) return;
    const int32_t lines = map.Current_Map_Info.Line_Num;
    const int32_t n = std::min<int32_t>(o.Element_Num, static_cast<int32_t>(o.Element.size()));
    for (int32_t e = 0; e < n; ++e) {
        const int32_t l = o.Element[static_cast<std::size_t>(e)].Number;
        if (l >= 0 && l < lines) map.Line_Data[static_cast<std::size_t>(l)].Use_Num += step;
    }
}

}  // namespace

void New_Object_DataSet(Map_Data& map, Edit_Object_State& state) {
    const Map_Info& h = map.Current_Map_Info;
    state.Edit_Object_Number = h.Object_Num;
    Map_Object& o = map.Edit_Object;
    o = Map_Object{};
    Init_Object(o);
    o.Shape = Shape_Point;
    int32_t g = state.Last_ObjGroup;
    // The remembered group is kept only while it still exists and has the type being edited;
    // otherwise the search below picks the first match and remembers it.
    const bool fits = g >= 0 && g < h.ObjectKind_Num &&
                      map.ObjectKind_Data[static_cast<std::size_t>(g)].Type == state.Edit_ObjGroupType;
    if (!fits) {
        for (int32_t k = 0; k < h.ObjectKind_Num; ++k)
            if (map.ObjectKind_Data[static_cast<std::size_t>(k)].Type == state.Edit_ObjGroupType) {
                g = k;
                state.Last_ObjGroup = k;
                break;
            }
    }
    // When no group has the wanted type, g is still Last_ObjGroup and may lie outside the table,
    // hence the range test before DefAttr_Num is read.
    o.Kind = g;
    o.Center[0].X = state.View_Center.X;
    o.Center[0].Y = state.View_Center.Y;
    if (g >= 0 && g < h.ObjectKind_Num) {
        const int32_t items = map.ObjectKind_Data[static_cast<std::size_t>(g)].DefAttr_Num;
        // Items are separated, not terminated, by Tab: three items need two Tabs, and a single
        // item is just the empty text.
        if (items > 1) o.DefAttr_Data.assign(static_cast<std::size_t>(items - 1), '\t');
    }
}

// Every check comes before the first write, which is what lets a refused call leave the map
// untouched.
bool Regist_Object(Map_Data& map, int32_t number) {
    Map_Info& h = map.Current_Map_Info;
    if (number < 0 || number > h.Object_Num) return false;
    const Map_Object& w = map.Edit_Object;
    if (w.Kind < 0 || w.Kind >= h.ObjectKind_Num) return false;
    if (w.Element_Num < 0 || w.Element_Num > static_cast<int32_t>(w.Element.size())) return false;
    // Elements of a normal group are line numbers, those of other groups object numbers. The
    // object count is read before any append, so a new aggregated object cannot name itself.
    const int32_t limit = Normal_Group(map, w.Kind) ? h.Line_Num : h.Object_Num;
    for (int32_t e = 0; e < w.Element_Num; ++e) {
        const int32_t n = w.Element[static_cast<std::size_t>(e)].Number;
        if (n < 0 || n >= limit) return false;
    }
    if (number == h.Object_Num) {
        Redim_Object_Data(map, number);
        ++h.Object_Num;
    } else {
        Move_Line_Use(map, map.Object_Data[static_cast<std::size_t>(number)], -1);
    }
    Move_Line_Use(map, map.Edit_Object, 1);
    // The reference is taken only after Redim_Object_Data, since growing the array can move its
    // records.
    Map_Object& stored = map.Object_Data[static_cast<std::size_t>(number)];
    stored = map.Edit_Object;
    stored.Edit_Target = true;
    Set_Object_Rect(map, number);
    return true;
}

int32_t Get_AggrObject_relatedTime(const Map_Data& map, const Edit_Object_State& state, int32_t object,
                                   std::vector<int32_t>& dates) {
    const Map_Info& h = map.Current_Map_Info;
    const int32_t objects = h.Object_Num;
    // Succession dates by the object they name, from one pass over the map.
    std::vector<std::vector<int32_t>> named_by(static_cast<std::size_t>(std::max(objects, 0)));
    for (int32_t j = 0; j < objects; ++j) {
        const Map_Object& o = map.Object_Data[static_cast<std::size_t>(j)];
        for (int32_t s = 0; s < o.Succession_Num; ++s) {
            const int32_t to = o.Succession[static_cast<std::size_t>(s)].Number;
            if (to >= 0 && to < objects) named_by[static_cast<std::size_t>(to)].push_back(o.Succession[s].Date);
        }
    }

    std::vector<int32_t> found;
    auto add_line = [&](int32_t line) {
        if (line < 0 || line >= h.Line_Num) return;
        const Map_Line& l = map.Line_Data[static_cast<std::size_t>(line)];
        for (int32_t k = 0; k < l.Kind_Num; ++k) {
            found.push_back(l.Kind[static_cast<std::size_t>(k)].Start);
            found.push_back(l.Kind[static_cast<std::size_t>(k)].End);
        }
    };
    // Objects still to visit with the earliest date of interest; an object
    // reached again with a date no earlier than before adds nothing new.
    struct Visit {
        int32_t object;
        int32_t from;
    };
    constexpr int32_t Unvisited = std::numeric_limits<int32_t>::max();
    // The extra last slot belongs to Edit_Object, which has number -1 and so no index of its own.
    std::vector<int32_t> visited_from(static_cast<std::size_t>(std::max(objects, 0)) + 1, Unvisited);
    std::vector<Visit> todo{{object, -1}};
    while (!todo.empty()) {
        const Visit v = todo.back();
        todo.pop_back();
        if (v.object < -1 || v.object >= objects) continue;
        int32_t& seen = visited_from[static_cast<std::size_t>(v.object == -1 ? objects : v.object)];
        // A revisit needs a strictly earlier date, so cycles end. A member reached from date 300
        // and then from 200 is walked again; in the opposite order the second visit is skipped.
        if (seen <= v.from) continue;
        seen = v.from;
        const Map_Object& o = map.Object_at(v.object);
        for (int32_t s = 0; s < o.Succession_Num; ++s) found.push_back(o.Succession[static_cast<std::size_t>(s)].Date);
        // A new working copy carries the object count as its number, which fails the range test
        // below, as no stored succession in named_by can refer to it.
        const int32_t self = v.object == -1 ? state.Edit_Object_Number : v.object;
        if (self >= 0 && self < objects)
            found.insert(found.end(), named_by[static_cast<std::size_t>(self)].begin(),
                         named_by[static_cast<std::size_t>(self)].end());
        const bool aggregated = !Normal_Group(map, o.Kind);
        for (int32_t n = 0; n < o.Name_Num; ++n) {
            const Object_Name_Time& name = o.Names[static_cast<std::size_t>(n)];
            if (!Check_TimeSpan_Overlap(name.Start, name.End, v.from, -1)) continue;
            found.push_back(name.Start);
            found.push_back(name.End);
            // An open start of -1 is below every real date, so the maximum gives the later bound:
            // from -1, a name starting at 500 and an element span starting at 800 lead to a visit
            // of the member from 800.
            const int32_t s = std::max(v.from, name.Start);
            for (int32_t e = 0; e < o.Element_Num; ++e) {
                const Object_Element& el = o.Element[static_cast<std::size_t>(e)];
                if (el.Span_Num > 0) {
                    for (int32_t p = 0; p < el.Span_Num; ++p) {
                        const Time_Span& span = el.Span[static_cast<std::size_t>(p)];
                        found.push_back(span.Start);
                        found.push_back(span.End);
                        if (aggregated)
                            todo.push_back({el.Number, std::max(s, span.Start)});
                        else
                            add_line(el.Number);
                    }
                } else if (aggregated) {
                    todo.push_back({el.Number, s});
                } else {
                    add_line(el.Number);
                }
            }
        }
    }

    std::sort(found.begin(), found.end());
    const std::size_t n = found.size();
    std::vector<int32_t> taken;
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t d = found[i];
        if (d == -1) continue;
        // The comparison is with the previous found entry, not the last one taken, so a whole
        // chain of consecutive days collapses to its first. The -1 test keeps an open date out of
        // Next_Day.
        if (i != 0 && i + 1 != n && (d == found[i - 1] || (found[i - 1] != -1 && d == Next_Day(found[i - 1]))))
            continue;
        // The last entry escapes the run test above, so it can still equal the date just taken.
        if (!taken.empty() && taken.back() == d) continue;
        // Existence is tested for the object asked about, even when the date came from a member or
        // a line.
        if (!Check_Object_Exist_at_Time(map, object, d)) continue;
        taken.push_back(d);
    }
    dates = std::move(taken);
    return static_cast<int32_t>(dates.size());
}

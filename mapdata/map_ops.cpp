/*
 * Edits the line kind and object group tables of a whole map and keeps the numbers that refer to
 * them in step. A kind or group is known only by its position in its table, so removing or merging
 * one shifts the later ones, and the flags, line entries and objects holding such positions are
 * rewritten. Bulk deletion works from a count of removed entries below each number, combining from
 * an old-to-new table. The remaining functions compare, rename, list or mirror and change no
 * numbers.
 */
#include "mapdata/map_ops.h"

#include <algorithm>

#include "common/sorting_search.h"
#include "mapdata/map_build.h"

namespace {

// New numbers when the chosen entries are combined: unchosen entries get the
// next number in order, all chosen ones the number of the first chosen one.
std::vector<int32_t> Combined_Numbers(int32_t count, const std::vector<bool>& chosen, int32_t& chosen_count,
                                      int32_t& combined) {
    // For count 5 with entries 1 and 3 chosen, to becomes 0, 1, 2, 1, 3, combined is 1 and
    // chosen_count is 2, so callers size the new table as 5 - 2 + 1 = 4.
    std::vector<int32_t> to(static_cast<std::size_t>(count));
    int32_t next = 0;
    combined = -1;
    chosen_count = 0;
    for (int32_t m = 0; m < count; ++m) {
        const bool c = m < static_cast<int32_t>(chosen.size()) && chosen[m];
        if (c) {
            ++chosen_count;
            if (combined < 0) combined = next++;
            to[m] = combined;
        } else {
            to[m] = next++;
        }
    }
    return to;
}

// Reads a flag outside the vector as false, so vectors shorter than the table need no check at the
// call.
bool Flag(const std::vector<bool>& v, int32_t i) { return i >= 0 && i < static_cast<int32_t>(v.size()) && v[i]; }

}  // namespace

// A count of 0 or 1 is true without reading the list. The listed numbers index Object_Data
// directly and must be valid.
bool Check_Same_Shape(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects) {
    for (int32_t i = 1; i < count; ++i)
        if (map.Object_Data[objects[i]].Shape != map.Object_Data[objects[0]].Shape) return false;
    return true;
}

bool Check_Same_ObjGroup(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects) {
    for (int32_t i = 1; i < count; ++i)
        if (map.Object_Data[objects[i]].Kind != map.Object_Data[objects[0]].Kind) return false;
    return true;
}

void Rename_Same_Name_Objects(Map_Data& map) {
    const int32_t n = map.Current_Map_Info.Object_Num;
    if (n < 2) return;
    // An object read from a file may carry no name entry at all; it has no
    // first name to share and is left out.
    std::vector<SortingSearch_Value> names;
    // objects[p] is the map number of the object whose name went in at position p; objects without
    // names make the two numberings differ.
    std::vector<int32_t> objects;
    names.reserve(static_cast<std::size_t>(n));
    objects.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (map.Object_Data[i].Names.empty()) continue;
        names.emplace_back(map.Object_Data[i].Names[0].Name1);
        objects.push_back(i);
    }
    const int32_t count = static_cast<int32_t>(names.size());
    if (count < 2) return;
    // The loop below relies on names being sorted after this call, equal names side by side, and
    // on order[k] giving the position the name now at k had before.
    std::vector<int32_t> order = ShellSort_Index(count, names);
    int32_t run_start = 0;
    // Runs one step past the last name so that a run reaching the end is closed too. For sorted
    // names A, A, B the run ends at i = 2 and gives A-1 and A-2; B is alone and keeps its name.
    for (int32_t i = 1; i <= count; ++i) {
        if (i < count && std::get<std::string>(names[i]) == std::get<std::string>(names[run_start])) continue;
        if (i - run_start >= 2) {
            const std::string base = std::get<std::string>(names[run_start]);
            for (int32_t k = run_start; k < i; ++k) {
                Object_Name_Time& nm = map.Object_Data[objects[order[k]]].Names[0];
                nm.Name1 = base + "-" + std::to_string(k - run_start + 1);
                nm.Name2.clear();
            }
        }
        run_start = i;
    }
}

namespace {

// Deletes line kind a from the kinds and the groups' flags (not from the
// lines).
void Delete_LineKind_Entry(Map_Data& map, int32_t a) {
    // The caller must pass a valid kind number, as none is checked here, and has to renumber the
    // lines itself.
    Map_Info& info = map.Current_Map_Info;
    map.LineKind_Data.erase(map.LineKind_Data.begin() + a);
    // The table keeps one record even when LineKind_Num drops to 0, so the vector's size is not
    // the number of kinds.
    if (map.LineKind_Data.empty()) map.LineKind_Data.resize(1);
    const int32_t remaining = info.LineKind_Num - 1;
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) {
        std::vector<bool>& f = map.ObjectKind_Data[g].Use_LineKind;
        if (a < static_cast<int32_t>(f.size())) f.erase(f.begin() + a);
        f.resize(static_cast<std::size_t>(std::max(remaining, 1)), false);
    }
    info.LineKind_Num = remaining;
}

}  // namespace

void Delete_Unused_LineKinds(Map_Data& map) {
    const int32_t K = map.Current_Map_Info.LineKind_Num;
    const std::vector<int32_t> count = Count_Lines_per_LineKind(map);
    // below[v]: the kinds deleted under kind v, which a line's entry v
    // moves down by (every one of them for an entry past the kinds): the
    // lines renumbered in one pass, not once per kind deleted.
    std::vector<int32_t> below(static_cast<std::size_t>(std::max(K, 0)) + 1, 0);
    // With counts 2, 0, 1, 0 for four kinds, below becomes 0, 0, 1, 1, 2: kind 2 moves down by one
    // to 1, and the last element is the total deleted.
    for (int32_t k = 0; k < K; ++k) below[k + 1] = below[k] + (count[k] == 0 ? 1 : 0);
    const int32_t deleted = below[std::max(K, 0)];
    if (deleted == 0) return;
    // Goes from the last kind to the first, since each erase shifts the kinds after it and would
    // put them out of step with count.
    for (int32_t k = K - 1; k >= 0; --k)
        if (count[k] == 0) Delete_LineKind_Entry(map, k);
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[i];
        for (int32_t e = 0; e < l.Kind_Num; ++e) {
            int32_t& v = l.Kind[e].Kind;
            // Kind 0 has nothing below it, and the test against K keeps below from being read past
            // its end.
            if (v > 0) v -= v >= K ? deleted : below[v];
        }
    }
}

// A line entry equal to a keeps its number and would then name the kind that moved into place a,
// so a should be unused.
void Delete_LineKind(Map_Data& map, int32_t a) {
    Map_Info& info = map.Current_Map_Info;
    if (a < 0 || a >= info.LineKind_Num) return;
    Delete_LineKind_Entry(map, a);
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[i];
        for (int32_t e = 0; e < l.Kind_Num; ++e)
            if (l.Kind[e].Kind > a) --l.Kind[e].Kind;
    }
}

void Delete_ObjGroup(Map_Data& map, int32_t a, bool renumber_objects) {
    Map_Info& info = map.Current_Map_Info;
    if (a < 0 || a >= info.ObjectKind_Num) return;
    map.ObjectKind_Data.erase(map.ObjectKind_Data.begin() + a);
    if (map.ObjectKind_Data.empty()) map.ObjectKind_Data.resize(1);
    const int32_t remaining = info.ObjectKind_Num - 1;
    for (int32_t g = 0; g < remaining; ++g) {
        Object_Kind& k = map.ObjectKind_Data[g];
        if (k.Type != ObjGroup_Aggregated) continue;
        if (a < static_cast<int32_t>(k.Use_ObjGroup.size())) k.Use_ObjGroup.erase(k.Use_ObjGroup.begin() + a);
        k.Use_ObjGroup.resize(static_cast<std::size_t>(remaining), false);
    }
    if (renumber_objects)
        for (int32_t i = 0; i < info.Object_Num; ++i)
            if (map.Object_Data[i].Kind > a) --map.Object_Data[i].Kind;
    // The line kinds' group patterns are left alone: the object group
    // dialog deletes groups while it is open and maps every pattern link from
    // old to new numbers itself when it is confirmed (and keeps the line
    // kinds as they were when it is cancelled).
    info.ObjectKind_Num = remaining;
}

void Delete_ObjGroups(Map_Data& map, const std::vector<bool>& doomed, bool renumber_objects) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t G = std::max(info.ObjectKind_Num, 0);
    // below[v]: the groups deleted under group v, which an object of group
    // v moves down by (every one of them for a group past the groups): the
    // groups, their member flags and the objects renumbered in one pass
    // each, as deleting them one at a time from the last leaves them.
    std::vector<int32_t> below(static_cast<std::size_t>(G) + 1, 0);
    for (int32_t g = 0; g < G; ++g) below[g + 1] = below[g] + (Flag(doomed, g) ? 1 : 0);
    const int32_t deleted = below[G];
    if (deleted == 0) return;
    const int32_t remaining = G - deleted;
    std::vector<Object_Kind> kept;
    kept.reserve(map.ObjectKind_Data.size());
    // Survivors keep their order. Records stored past the G groups in use are kept whatever their
    // flag, as they are not counted in deleted either.
    for (std::size_t g = 0; g < map.ObjectKind_Data.size(); ++g)
        if (!Flag(doomed, int32_t(g)) || g >= std::size_t(G)) kept.push_back(std::move(map.ObjectKind_Data[g]));
    if (kept.empty()) kept.resize(1);
    map.ObjectKind_Data = std::move(kept);
    for (int32_t g = 0; g < remaining; ++g) {
        Object_Kind& k = map.ObjectKind_Data[g];
        if (k.Type != ObjGroup_Aggregated) continue;
        // The flags are gathered by old group number with the doomed ones left out, so their
        // length is exactly remaining; with group 1 of four doomed, flags 1, 0, 0, 1 become 1, 0,
        // 1.
        std::vector<bool> flags;
        flags.reserve(static_cast<std::size_t>(remaining));
        for (int32_t t = 0; t < G; ++t)
            if (!Flag(doomed, t)) flags.push_back(Flag(k.Use_ObjGroup, t));
        k.Use_ObjGroup = std::move(flags);
    }
    if (renumber_objects)
        for (int32_t i = 0; i < info.Object_Num; ++i) {
            int32_t& v = map.Object_Data[i].Kind;
            // An object whose own group is doomed is lowered only by the groups deleted below it,
            // the same number that single deletions would leave.
            if (v > 0) v -= v >= G ? deleted : below[v];
        }
    info.ObjectKind_Num = remaining;
}

void Delete_Empty_ObjGroups(Map_Data& map) {
    const std::vector<int32_t> count = Count_Objects_per_ObjGroup(map);
    std::vector<bool> empty(count.size());
    for (std::size_t g = 0; g < count.size(); ++g) empty[g] = count[g] == 0;
    Delete_ObjGroups(map, empty, true);
}

bool Combine_LineKinds(Map_Data& map, const std::vector<bool>& chosen, std::string_view name,
                       const Line_Pattern& pattern) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t K = info.LineKind_Num;
    int32_t c = 0, combined = -1;
    const std::vector<int32_t> to = Combined_Numbers(K, chosen, c, combined);
    if (c == 0) return false;
    const int32_t new_count = K - c + 1;

    std::vector<Line_Kind> old_kinds(map.LineKind_Data.begin(), map.LineKind_Data.begin() + K);
    std::vector<Line_Kind> kinds(static_cast<std::size_t>(new_count));
    // Chosen kinds share one target, so each later one overwrites the one before, and the last
    // chosen record remains with its further patterns and their links.
    for (int32_t m = 0; m < K; ++m) kinds[to[m]] = std::move(old_kinds[m]);
    kinds[combined].Name = std::string(name);
    if (kinds[combined].Pattern.empty()) kinds[combined].Pattern.resize(1);
    kinds[combined].Pattern[0] = pattern;
    if (kinds[combined].Pattern_Num < 1) kinds[combined].Pattern_Num = 1;
    map.LineKind_Data = std::move(kinds);

    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) {
        Object_Kind& k = map.ObjectKind_Data[g];
        // A group other than ObjGroup_Normal ends up with every line kind flag false. In a normal
        // group one chosen kind in use is enough: with to = 0, 1, 2, 1 a flag on kind 3 sets flag
        // 1.
        std::vector<bool> flags(static_cast<std::size_t>(new_count), false);
        if (k.Type == ObjGroup_Normal)
            for (int32_t t = 0; t < K; ++t)
                if (Flag(k.Use_LineKind, t)) flags[to[t]] = true;
        k.Use_LineKind = std::move(flags);
    }
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[i];
        for (int32_t e = 0; e < l.Kind_Num; ++e)
            if (l.Kind[e].Kind >= 0 && l.Kind[e].Kind < K) l.Kind[e].Kind = to[l.Kind[e].Kind];
    }
    info.LineKind_Num = new_count;
    return true;
}

bool Combine_ObjGroups(Map_Data& map, const std::vector<bool>& chosen, std::string_view name) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t G = info.ObjectKind_Num;
    int32_t c = 0, combined = -1;
    const std::vector<int32_t> to = Combined_Numbers(G, chosen, c, combined);
    if (c == 0) return false;
    const int32_t new_count = G - c + 1;

    // The old records are copied, not moved, into the new table because their flags are read again
    // for the union.
    std::vector<Object_Kind> old_groups(map.ObjectKind_Data.begin(), map.ObjectKind_Data.begin() + G);
    std::vector<Object_Kind> groups(static_cast<std::size_t>(new_count));
    bool first_taken = false;
    for (int32_t m = 0; m < G; ++m) {
        if (to[m] == combined) {
            // The first chosen record supplies the type, shape and other settings; later chosen
            // groups add only their flags.
            if (!first_taken) groups[combined] = old_groups[m];
            first_taken = true;
        } else {
            groups[to[m]] = old_groups[m];
        }
    }
    Object_Kind& comb = groups[combined];
    for (int32_t m = 0; m < G; ++m) {
        if (to[m] != combined) continue;
        const Object_Kind& src = old_groups[m];
        // The type of the first chosen group decides which flags are merged; its other flag vector
        // takes nothing from the later groups.
        std::vector<bool>& dst = comb.Type == ObjGroup_Normal ? comb.Use_LineKind : comb.Use_ObjGroup;
        const std::vector<bool>& from = comb.Type == ObjGroup_Normal ? src.Use_LineKind : src.Use_ObjGroup;
        if (dst.size() < from.size()) dst.resize(from.size(), false);
        for (std::size_t i = 0; i < from.size(); ++i)
            if (from[i]) dst[i] = true;
    }
    comb.Name = std::string(name);

    for (int32_t i = 0; i < info.Object_Num; ++i) {
        int32_t& k = map.Object_Data[i].Kind;
        if (k >= 0 && k < G) k = to[k];
    }
    // Has to follow the union, whose member flags still count by old group numbers. With to = 0,
    // 1, 2, 1 the old flag 3 lands on flag 1.
    for (Object_Kind& g : groups) {
        if (g.Type != ObjGroup_Aggregated) continue;
        std::vector<bool> flags(static_cast<std::size_t>(new_count), false);
        for (int32_t t = 0; t < G; ++t)
            if (Flag(g.Use_ObjGroup, t)) flags[to[t]] = true;
        g.Use_ObjGroup = std::move(flags);
    }
    map.ObjectKind_Data = std::move(groups);
    for (int32_t k = 0; k < info.LineKind_Num; ++k) {
        Line_Kind& lk = map.LineKind_Data[k];
        // Starts at 1 because pattern 0 belongs to the kind itself and is not tied to a group;
        // links outside the groups keep their value.
        for (int32_t i = 1; i < lk.Pattern_Num; ++i) {
            int32_t& g = lk.Pattern_Link[i].ObjGroup;
            if (g >= 0 && g < G) g = to[g];
        }
    }
    info.ObjectKind_Num = new_count;
    return true;
}

int32_t Get_Total_LinePatterns(const Map_Data& map) {
    int32_t total = 0;
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k) total += map.LineKind_Data[k].Pattern_Num;
    return total;
}

int32_t Get_LinePattern_List(const Map_Data& map, std::vector<LinePattern_Entry>& list) {
    list.clear();
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k) {
        const Line_Kind& lk = map.LineKind_Data[k];
        for (int32_t p = 0; p < lk.Pattern_Num; ++p) {
            LinePattern_Entry e;
            e.Kind = k;
            e.Number = p;
            if (p == 0) {
                e.Caption = lk.Name;
            } else {
                // A link outside the groups is tolerated and leaves the caption at a bare "-".
                const int32_t g = lk.Pattern_Link[p].ObjGroup;
                e.Caption = "-";
                if (g >= 0 && g < map.Current_Map_Info.ObjectKind_Num) e.Caption += map.ObjectKind_Data[g].Name;
            }
            e.Pattern = lk.Pattern[p];
            list.push_back(std::move(e));
        }
    }
    return static_cast<int32_t>(list.size());
}

void Reverse_Map_Y(Map_Data& map) {
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[i];
        for (int32_t k = 0; k < l.Point_Num; ++k) l.Points[k].Y = -l.Points[k].Y;
        // A rectangle with Y1 = 2 and Y2 = 5 becomes -2 and -5, so the larger value is in Y1 until
        // the rectangle is recomputed.
        l.Rect.Y1 = -l.Rect.Y1;
        l.Rect.Y2 = -l.Rect.Y2;
    }
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[i];
        for (int32_t k = 0; k < o.Center_Num; ++k) o.Center[k].Y = -o.Center[k].Y;
        o.Rect.Y1 = -o.Rect.Y1;
        o.Rect.Y2 = -o.Rect.Y2;
    }
}

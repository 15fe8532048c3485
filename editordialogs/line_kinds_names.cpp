/*
 * Finds the lines that a set of objects uses, lists or rewrites the line kinds on them, and
 * separately gathers object names as sorted rows and clipboard text. The preview and the rewrite
 * take their lines from the same counting helper, so the kinds offered and the shared flag match
 * what a later change touches. Only the rewrite alters the map. Counts stored in the map are
 * capped by the vector sizes before indexing, and line or kind numbers outside the map are
 * skipped.
 */
#include "editordialogs/line_kinds_names.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "mapdata/area.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"
#include "nwGrid/grid_search.h"

namespace {

// How many of the objects use each line (each object counts once).
std::map<int32_t, int32_t> Line_Uses(const Map_Data& map, const std::vector<int32_t>& objects) {
    std::map<int32_t, int32_t> uses;
    const Map_Info& info = map.Current_Map_Info;
    // The set drops repeated objects; otherwise one listed twice would make its own lines look
    // shared.
    for (int32_t obj : std::set<int32_t>(objects.begin(), objects.end())) {
        if (obj < 0 || obj >= info.Object_Num) continue;
        const Map_Object& o = map.Object_Data[size_t(obj)];
        if (o.Kind < 0 || o.Kind >= info.ObjectKind_Num) continue;
        std::set<int32_t> lines;
        if (map.ObjectKind_Data[size_t(o.Kind)].Type != ObjGroup_Normal) {
            // An aggregated object uses the outline of its normal members at
            // any date, not the boundaries between them.
            std::vector<int32_t> members, normal, outline;
            Collect_AggrObj_Members(map, obj, -1, members);
            // Members that are themselves aggregated are left out, so the outline is built from
            // normal objects alone.
            for (int32_t mb : std::set<int32_t>(members.begin(), members.end())) {
                const int32_t g = map.Object_Data[size_t(mb)].Kind;
                if (g >= 0 && g < info.ObjectKind_Num && map.ObjectKind_Data[size_t(g)].Type == ObjGroup_Normal)
                    normal.push_back(mb);
            }
            Rect_Data box;
            Get_Outer_Lines_of_Objects(map, normal, int32_t(normal.size()), -1, outline, box);
            for (int32_t l : outline)
                if (l >= 0 && l < info.Line_Num) ++uses[l];
            continue;
        }
        // Numbers go through a set first, so a line that appears in several elements of one object
        // still adds one use.
        for (int32_t e = 0; e < std::min<int32_t>(o.Element_Num, int32_t(o.Element.size())); ++e) {
            const int32_t l = o.Element[size_t(e)].Number;
            if (l >= 0 && l < info.Line_Num) lines.insert(l);
        }
        for (int32_t l : lines) ++uses[l];
    }
    return uses;
}

// False also for a kind outside the map's list, so a caller that needs a valid kind must test the
// range itself.
bool Is_Mesh_Kind(const Map_Data& map, int32_t kind) {
    return kind >= 0 && kind < map.Current_Map_Info.LineKind_Num && map.LineKind_Data[size_t(kind)].Mesh != -1;
}

}  // namespace

LineKind_Change_Setup Prepare_LineKind_Change(const Map_Data& map, const std::vector<int32_t>& objects) {
    LineKind_Change_Setup s;
    std::set<int32_t> kinds;
    for (const auto& [line, count] : Line_Uses(map, objects)) {
        const Map_Line& l = map.Line_Data[size_t(line)];
        for (int32_t k = 0; k < std::min<int32_t>(l.Kind_Num, int32_t(l.Kind.size())); ++k) {
            const int32_t kind = l.Kind[size_t(k)].Kind;
            if (kind >= 0 && kind < map.Current_Map_Info.LineKind_Num) kinds.insert(kind);
        }
        if (count >= 2) s.Shared_Lines = true;
    }
    // A row starts with both kinds equal, which the change step treats as nothing to do until
    // After is edited.
    for (int32_t k : kinds) s.Rows.push_back({k, k});
    return s;
}

bool Check_LineKind_Changeable(const Map_Data& map, int32_t kind, std::string& message) {
    if (!Is_Mesh_Kind(map, kind)) return true;
    message = "メッシュラインは変更できません。";
    return false;
}

bool Check_LineKind_Target(const Map_Data& map, int32_t kind, std::string& message) {
    // An index outside the list is refused with message left as it was; only the mesh refusal sets
    // a text.
    if (kind < 0 || kind >= map.Current_Map_Info.LineKind_Num) return false;
    if (!Is_Mesh_Kind(map, kind)) return true;
    message = "メッシュラインには変更できません。";
    return false;
}

int32_t Apply_LineKind_Change(Map_Data& map, const std::vector<int32_t>& objects,
                              const std::vector<LineKind_Change_Row>& rows, bool shared) {
    // Mesh kinds are filtered again here, whatever the rows say. If two effective rows name the
    // same Before, the later one wins.
    std::map<int32_t, int32_t> to;
    for (const LineKind_Change_Row& r : rows)
        if (r.After != r.Before && r.After >= 0 && r.After < map.Current_Map_Info.LineKind_Num && !Is_Mesh_Kind(map, r.Before) &&
            !Is_Mesh_Kind(map, r.After))
            to[r.Before] = r.After;
    int32_t changed = 0;
    for (const auto& [line, count] : Line_Uses(map, objects)) {
        // The count covers the given objects only. A line shared with an object outside the
        // selection has count 1 here and is changed even without `shared`.
        if (count >= 2 && !shared) continue;
        Map_Line& l = map.Line_Data[size_t(line)];
        bool any = false;
        // Each entry is looked up once by its old kind, so rows do not chain: with 0 to 1 and 1 to
        // 0 the two kinds are exchanged.
        for (int32_t k = 0; k < std::min<int32_t>(l.Kind_Num, int32_t(l.Kind.size())); ++k)
            if (auto it = to.find(l.Kind[size_t(k)].Kind); it != to.end()) {
                l.Kind[size_t(k)].Kind = it->second;
                any = true;
            }
        changed += any;
    }
    return changed;
}

Name_Copy_List Collect_Object_Names(const Map_Data& map, const Name_Match_Rules& rules, const Name_Copy_Filter& f) {
    Name_Copy_List out;
    const Object_Name_Normalizer normalizer(rules);
    std::string pattern = f.Pattern;
    // Normalize rewrites the pattern in place; when it returns true, the names are put through the
    // same rules before they are compared.
    const bool normalised = normalizer.Normalize(pattern);
    std::vector<Name_Copy_Row> rows;
    const Map_Info& info = map.Current_Map_Info;
    // The test is made per object and allows exactly 5000 rows without a caution. With 4999 rows,
    // an object adding three entries gives 5002; the loop then stops, and those rows are still
    // returned with the caution.
    for (int32_t i = 0; i < info.Object_Num && int32_t(rows.size()) <= Name_Copy_Limit; ++i) {
        const Map_Object& o = map.Object_Data[size_t(i)];
        if (o.Kind >= 0 && size_t(o.Kind) < f.Groups.size() && !f.Groups[size_t(o.Kind)]) continue;
        if (o.Shape < 0 || o.Shape > 2 || !f.Shapes[size_t(o.Shape)]) continue;
        for (int32_t k = 0; k < std::min<int32_t>(o.Name_Num, int32_t(o.Names.size())); ++k) {
            const Object_Name_Time& n = o.Names[size_t(k)];
            // An entry without the target name is dropped even if its other name would match, yet
            // the pattern may match either name.
            if ((f.Target == 1 ? n.Name2 : n.Name1).empty()) continue;
            if (!Check_Time_in_Span(n.Start, n.End, f.Date)) continue;
            bool match;
            if (normalised)
                match = Like_Match(normalizer.Normalized(n.Name1), pattern) ||
                        Like_Match(normalizer.Normalized(n.Name2), pattern);
            else
                match = Like_Match(n.Name1, pattern) || Like_Match(n.Name2, pattern);
            if (match) rows.push_back({n.Name1, n.Name2});
        }
    }
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    auto target = [&](size_t i) -> const std::string& { return f.Target == 1 ? rows[i].Name2 : rows[i].Name1; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return target(a) < target(b); });
    // Reversing after the stable sort also reverses ties: names A, A, B from objects 0, 1, 2 come
    // out as objects 2, 1, 0.
    if (f.Descending) std::reverse(order.begin(), order.end());
    for (size_t i : order) out.Rows.push_back(rows[i]);
    if (out.Rows.empty())
        out.Caution = "検索条件に当てはまるオブジェクトは見つかりませんでした。";
    else if (int32_t(out.Rows.size()) > Name_Copy_Limit)
        out.Caution = "条件に該当するオブジェクトが5000を超えています。条件を限定してください。";
    return out;
}

std::string Name_Copy_Display(const Name_Copy_Row& row, int32_t target) {
    const std::string& a = target == 1 ? row.Name2 : row.Name1;
    const std::string& b = target == 1 ? row.Name1 : row.Name2;
    return b.empty() ? a : a + "/" + b;
}

std::string Name_Copy_Text(const std::vector<Name_Copy_Row>& rows, const std::vector<bool>& selected, int32_t kind) {
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows beyond the end of the flags count as not selected, the opposite of the group flags
        // in the name filter.
        if (i >= selected.size() || !selected[i]) continue;
        if (kind == 0)
            text += rows[i].Name1;
        else if (kind == 1)
            text += rows[i].Name2;
        else
            text += rows[i].Name1 + "\t" + rows[i].Name2;
        // A selected row whose name is empty still gives a line, so the lines pasted stay in step
        // with the rows.
        text += "\r\n";
    }
    return text;
}

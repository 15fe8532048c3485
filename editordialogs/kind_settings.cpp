#include "editordialogs/kind_settings.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "common/numbers.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"

namespace {

bool Ks_Has_Same_Names(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& n : names)
        if (!seen.insert(n).second) return true;
    return false;
}

bool Ks_Flag(const std::vector<bool>& flags, int32_t i) { return i >= 0 && size_t(i) < flags.size() && flags[size_t(i)]; }

// True when aggregated group `from` may use `target` directly or through
// the groups it may use (each group visited once).
bool Ks_Uses_Group(const Map_Data& map, int32_t from, int32_t target) {
    const int32_t G = map.Current_Map_Info.ObjectKind_Num;
    std::vector<bool> seen(size_t(G), false);
    std::vector<int32_t> todo{from};
    while (!todo.empty()) {
        const int32_t g = todo.back();
        todo.pop_back();
        if (g < 0 || g >= G || seen[size_t(g)]) continue;
        seen[size_t(g)] = true;
        const Object_Kind& k = map.ObjectKind_Data[size_t(g)];
        if (k.Type != ObjGroup_Aggregated) continue;
        for (int32_t t = 0; t < G; ++t) {
            if (!Ks_Flag(k.Use_ObjGroup, t)) continue;
            if (t == target) return true;
            todo.push_back(t);
        }
    }
    return false;
}

int32_t Ks_Chosen_Count(const std::vector<bool>& chosen) {
    int32_t n = 0;
    for (bool c : chosen) n += c;
    return n;
}

}  // namespace

// ---- object group settings -------------------------------------------------

ObjectKind_Settings::ObjectKind_Settings(Map_Data& map) : map_(map) {
    const int32_t G = map.Current_Map_Info.ObjectKind_Num;
    count_at_load_ = Count_Objects_per_ObjGroup(map);
    backup_num_ = G;
    backup_.assign(map.ObjectKind_Data.begin(), map.ObjectKind_Data.begin() + G);
    for (int32_t i = 0; i < G; ++i) origin_.push_back(i);
    linked_at_load_.assign(size_t(G), false);
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k) {
        const Line_Kind& lk = map.LineKind_Data[size_t(k)];
        for (int32_t p = 1; p < lk.Pattern_Num && size_t(p) < lk.Pattern_Link.size(); ++p) {
            const int32_t g = lk.Pattern_Link[size_t(p)].ObjGroup;
            if (g >= 0 && g < G) linked_at_load_[size_t(g)] = true;
        }
    }
}

bool ObjectKind_Settings::Used_at_Load(int32_t a) const {
    const int32_t o = origin_[size_t(a)];
    return o >= 0 && size_t(o) < count_at_load_.size() && count_at_load_[size_t(o)] != 0;
}

void ObjectKind_Settings::Set_Name(int32_t a, const std::string& name) { map_.ObjectKind_Data[size_t(a)].Name = name; }

void ObjectKind_Settings::Set_Color(int32_t a, int32_t color) { map_.ObjectKind_Data[size_t(a)].Color = color; }

void ObjectKind_Settings::Set_Shape(int32_t a, int16_t shape) {
    Object_Kind& g = map_.ObjectKind_Data[size_t(a)];
    if (g.Mesh == -1 && shape >= -1 && shape <= 2) g.Shape = shape;
}

bool ObjectKind_Settings::Set_Type(int32_t a, int32_t type, std::string& message) {
    Object_Kind& g = map_.ObjectKind_Data[size_t(a)];
    if (g.Type == type) return true;
    if (Used_at_Load(a)) {
        message = "選択したオブジェクトグループはまだ使用されているので、タイプを変更できません";
        return false;
    }
    g.Type = type;
    g.Use_LineKind.assign(size_t(map_.Current_Map_Info.LineKind_Num), false);
    if (type == ObjGroup_Aggregated)
        g.Use_ObjGroup.assign(size_t(Count()), false);
    else
        g.Use_ObjGroup.clear();
    return true;
}

void ObjectKind_Settings::Set_Use_LineKind(int32_t a, int32_t kind, bool on) {
    std::vector<bool>& f = map_.ObjectKind_Data[size_t(a)].Use_LineKind;
    if (kind < 0 || kind >= map_.Current_Map_Info.LineKind_Num) return;
    if (f.size() <= size_t(kind)) f.resize(size_t(map_.Current_Map_Info.LineKind_Num), false);
    f[size_t(kind)] = on;
}

void ObjectKind_Settings::Set_All_Use_LineKind(int32_t a, bool on) {
    map_.ObjectKind_Data[size_t(a)].Use_LineKind.assign(size_t(map_.Current_Map_Info.LineKind_Num), on);
}

bool ObjectKind_Settings::Set_Use_ObjGroup(int32_t a, int32_t target, bool on, std::string& message,
                                           std::string& warning) {
    Object_Kind& g = map_.ObjectKind_Data[size_t(a)];
    if (target < 0 || target >= Count()) return false;
    if (g.Use_ObjGroup.size() < size_t(Count())) g.Use_ObjGroup.resize(size_t(Count()), false);
    g.Use_ObjGroup[size_t(target)] = false;
    if (!on) return true;
    const Object_Kind& t = map_.ObjectKind_Data[size_t(target)];
    if (target == a) {
        message = "自分自身は選択できません。";
        return false;
    }
    if (t.Shape == -1) {
        message = "形状の指定されていないオブジェクトグループは選択できません。";
        return false;
    }
    // A group that already holds this one, however deep, would hold itself.
    if (Ks_Uses_Group(map_, target, a)) {
        message = "選択したオブジェクトグループはこのグループを使用しているので、選択できません。";
        return false;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        if (i == target || !g.Use_ObjGroup[size_t(i)]) continue;
        if (map_.ObjectKind_Data[size_t(i)].Shape != t.Shape) {
            warning = "選択したオブジェクトグループの形状が異なっています。";
            break;
        }
    }
    g.Use_ObjGroup[size_t(target)] = true;
    g.Shape = t.Shape;
    return true;
}

int32_t ObjectKind_Settings::Move(int32_t a, bool up) {
    const int32_t b = up ? a - 1 : a + 1;
    if (a < 0 || a >= Count() || b < 0 || b >= Count()) return a;
    std::swap(map_.ObjectKind_Data[size_t(a)], map_.ObjectKind_Data[size_t(b)]);
    std::swap(origin_[size_t(a)], origin_[size_t(b)]);
    for (int32_t i = 0; i < Count(); ++i) {
        Object_Kind& g = map_.ObjectKind_Data[size_t(i)];
        if (g.Type != ObjGroup_Aggregated) continue;
        if (g.Use_ObjGroup.size() < size_t(Count())) g.Use_ObjGroup.resize(size_t(Count()), false);
        const bool fa = g.Use_ObjGroup[size_t(a)];
        g.Use_ObjGroup[size_t(a)] = g.Use_ObjGroup[size_t(b)];
        g.Use_ObjGroup[size_t(b)] = fa;
    }
    return b;
}

int32_t ObjectKind_Settings::Add() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Count(); ++i) names.push_back(Group(i).Name);
    std::string name;
    try {
        name = Get_Numbered_Name("新規", names);
    } catch (const std::overflow_error&) {
        name = "新規";
    }
    Add_ObjectKind(map_, name, Shape_Point, -1);
    origin_.push_back(-1);
    return Count() - 1;
}

bool ObjectKind_Settings::Erase(int32_t a, std::string& message) {
    if (Count() == 1) {
        message = "オブジェクトグループは最低一つ必要です。";
        return false;
    }
    if (Used_at_Load(a)) {
        message = "選択したオブジェクトグループはまだ使用されているので、削除できません";
        return false;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        const Object_Kind& g = Group(i);
        if (i != a && g.Type == ObjGroup_Aggregated && Ks_Flag(g.Use_ObjGroup, a)) {
            message = "選択したオブジェクトグループは集成オブジェクトで使用されているので、削除できません";
            return false;
        }
    }
    // Line kinds are not edited here: a linked pattern would name a group
    // that is gone.
    const int32_t o = origin_[size_t(a)];
    if (o >= 0 && linked_at_load_[size_t(o)]) {
        message = "選択したオブジェクトグループは線種のパターンで使用されているので、削除できません";
        return false;
    }
    origin_.erase(origin_.begin() + a);
    Delete_ObjGroup(map_, a, false);
    return true;
}

bool ObjectKind_Settings::OK(std::string& message) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Count(); ++i) names.push_back(Group(i).Name);
    if (Ks_Has_Same_Names(names)) {
        message = "同じオブジェクトグループ名が存在しています。";
        return false;
    }
    std::vector<int32_t> to(size_t(backup_num_), 0);
    for (int32_t j = 0; j < Count(); ++j)
        if (origin_[size_t(j)] >= 0) to[size_t(origin_[size_t(j)])] = j;
    auto renumber = [&](int32_t& g) {
        if (g >= 0 && g < backup_num_) g = to[size_t(g)];
    };
    if (map_.Edit_Object.Kind >= Count()) map_.Edit_Object.Kind = 0;
    for (int32_t i = 0; i < map_.Current_Map_Info.Object_Num; ++i) renumber(map_.Object_Data[size_t(i)].Kind);
    for (int32_t k = 0; k < map_.Current_Map_Info.LineKind_Num; ++k) {
        Line_Kind& lk = map_.LineKind_Data[size_t(k)];
        for (int32_t p = 1; p < lk.Pattern_Num && size_t(p) < lk.Pattern_Link.size(); ++p)
            renumber(lk.Pattern_Link[size_t(p)].ObjGroup);
    }
    return true;
}

void ObjectKind_Settings::Cancel() {
    map_.ObjectKind_Data = backup_;
    map_.Current_Map_Info.ObjectKind_Num = backup_num_;
}

// ---- line kind settings ----------------------------------------------------

LineKind_Settings::LineKind_Settings(const Map_Data& map) : map_(map) {
    const int32_t K = map.Current_Map_Info.LineKind_Num, G = map.Current_Map_Info.ObjectKind_Num;
    work_.assign(map.LineKind_Data.begin(), map.LineKind_Data.begin() + K);
    for (Line_Kind& k : work_) {
        // One pattern and one link entry per pattern.
        k.Pattern_Num = std::max(k.Pattern_Num, 1);
        k.Pattern.resize(size_t(k.Pattern_Num));
        k.Pattern_Link.resize(size_t(k.Pattern_Num));
    }
    use_.assign(size_t(K), std::vector<bool>(size_t(G), false));
    for (int32_t k = 0; k < K; ++k) {
        origin_.push_back(k);
        for (int32_t g = 0; g < G; ++g) {
            const Object_Kind& og = map.ObjectKind_Data[size_t(g)];
            if (og.Type == ObjGroup_Normal) use_[size_t(k)][size_t(g)] = Ks_Flag(og.Use_LineKind, k);
        }
    }
}

void LineKind_Settings::Set_Name(int32_t a, const std::string& name) {
    if (work_[size_t(a)].Mesh == -1) work_[size_t(a)].Name = name;
}

void LineKind_Settings::Set_Linked(int32_t a, bool linked) {
    Line_Kind& k = work_[size_t(a)];
    if (linked || k.Pattern_Num <= 1) return;
    k.Pattern_Num = 1;
    k.Pattern.resize(1);
    k.Pattern_Link.resize(1);
}

int32_t LineKind_Settings::Add_Link(int32_t a, int32_t g) {
    Line_Kind& k = work_[size_t(a)];
    if (k.Mesh != -1) return -1;
    const int32_t d = k.Pattern_Num;
    k.Pattern.resize(size_t(d) + 1);
    k.Pattern_Link.resize(size_t(d) + 1);
    k.Pattern[size_t(d)] = k.Pattern[size_t(d) - 1];
    k.Pattern_Link[size_t(d)] = Pattern_Link_Item{g, false};
    k.Pattern_Num = d + 1;
    return d;
}

void LineKind_Settings::Delete_Link(int32_t a, int32_t p) {
    Line_Kind& k = work_[size_t(a)];
    if (p < 1 || p >= k.Pattern_Num) return;
    k.Pattern.erase(k.Pattern.begin() + p);
    k.Pattern_Link.erase(k.Pattern_Link.begin() + p);
    --k.Pattern_Num;
}

int32_t LineKind_Settings::Move_Link(int32_t a, int32_t p, bool up) {
    Line_Kind& k = work_[size_t(a)];
    const int32_t q = up ? p - 1 : p + 1;
    if (p < 1 || p >= k.Pattern_Num || q < 1 || q >= k.Pattern_Num) return p;
    std::swap(k.Pattern[size_t(p)], k.Pattern[size_t(q)]);
    std::swap(k.Pattern_Link[size_t(p)], k.Pattern_Link[size_t(q)]);
    return q;
}

int32_t LineKind_Settings::Move(int32_t a, bool up) {
    const int32_t b = up ? a - 1 : a + 1;
    if (a < 0 || a >= Count() || b < 0 || b >= Count()) return a;
    std::swap(work_[size_t(a)], work_[size_t(b)]);
    std::swap(origin_[size_t(a)], origin_[size_t(b)]);
    std::swap(use_[size_t(a)], use_[size_t(b)]);
    return b;
}

int32_t LineKind_Settings::Add(const Line_Pattern& pattern) {
    Line_Kind k;
    k.Name = "新規";
    k.Pattern_Num = 1;
    k.Pattern = {pattern};
    k.Pattern_Link = {Pattern_Link_Item{}};
    k.Mesh = -1;
    k.Edit_Target = true;
    work_.push_back(std::move(k));
    origin_.push_back(-1);
    use_.emplace_back(size_t(map_.Current_Map_Info.ObjectKind_Num), false);
    return Count() - 1;
}

bool LineKind_Settings::Erase(int32_t a, std::string& message) {
    if (Count() == 1) {
        message = "線種は最低１つは必要です。";
        return false;
    }
    const int32_t o = origin_[size_t(a)];
    if (o >= 0) {
        const std::vector<int32_t> used = Count_Lines_per_LineKind(map_);
        const int32_t n = size_t(o) < used.size() ? used[size_t(o)] : 0;
        if (n != 0) {
            message = "選択した線種は" + std::to_string(n) + "箇所で使用されているので、削除できません";
            return false;
        }
    }
    work_.erase(work_.begin() + a);
    origin_.erase(origin_.begin() + a);
    use_.erase(use_.begin() + a);
    return true;
}

bool LineKind_Settings::OK(Map_Data& map, std::string& message) {
    std::vector<std::string> names;
    for (const Line_Kind& k : work_) names.push_back(k.Name);
    if (Ks_Has_Same_Names(names)) {
        message = "同じ線種名が存在しています。";
        return false;
    }
    const int32_t old_num = map.Current_Map_Info.LineKind_Num;
    std::vector<int32_t> to(size_t(old_num), 0);
    for (int32_t j = 0; j < Count(); ++j)
        if (origin_[size_t(j)] >= 0) to[size_t(origin_[size_t(j)])] = j;
    map.LineKind_Data = work_;
    map.Current_Map_Info.LineKind_Num = Count();
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g) {
        Object_Kind& og = map.ObjectKind_Data[size_t(g)];
        if (og.Type != ObjGroup_Normal) continue;
        og.Use_LineKind.assign(size_t(Count()), false);
        for (int32_t j = 0; j < Count(); ++j)
            og.Use_LineKind[size_t(j)] = size_t(g) < use_[size_t(j)].size() && use_[size_t(j)][size_t(g)];
    }
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[size_t(i)];
        for (int32_t e = 0; e < l.Kind_Num && size_t(e) < l.Kind.size(); ++e) {
            LineKind_Time& t = l.Kind[size_t(e)];
            if (t.Kind >= 0 && t.Kind < old_num) t.Kind = to[size_t(t.Kind)];
        }
    }
    return true;
}

// ---- merges ----------------------------------------------------------------

bool Check_ObjGroup_Mergeable(const Map_Data& map, int32_t a, std::string& message) {
    if (map.ObjectKind_Data[size_t(a)].Mesh != -1) {
        message = "メッシュのオブジェクトグループは結合できません。";
        return false;
    }
    return true;
}

bool Check_LineKind_Mergeable(const Map_Data& map, int32_t a, std::string& message) {
    const Line_Kind& k = map.LineKind_Data[size_t(a)];
    if (k.Mesh != -1) {
        message = "メッシュラインは結合できません。";
        return false;
    }
    if (k.Pattern_Num > 1) {
        message = "オブジェクトグループ連動型は結合できません。";
        return false;
    }
    return true;
}

int32_t Check_LineKind_Merge(const Map_Data& map, const std::vector<bool>& chosen, const std::string& name,
                             std::string& message) {
    (void)map;
    if (name.empty()) {
        message = "統合後の名称を設定してください。";
        return 1;
    }
    if (Ks_Chosen_Count(chosen) < 2) {
        message = "二つ以上選択してください。";
        return 2;
    }
    return 0;
}

int32_t Check_ObjGroup_Merge(const Map_Data& map, const std::vector<bool>& chosen, const std::string& name,
                             std::string& message) {
    const int32_t refusal = Check_LineKind_Merge(map, chosen, name, message);
    if (refusal != 0) return refusal;
    return Check_ObjGroup_Compatible(map, chosen, message, true) ? 0 : 2;
}

std::string Merge_Question(const std::vector<bool>& chosen) {
    return std::to_string(Ks_Chosen_Count(chosen)) + "つを統合します。\r\nよろしいですか。";
}

bool Merge_ObjGroups(Map_Data& map, const std::vector<bool>& chosen, const std::string& name) {
    int32_t first = -1;
    for (size_t i = 0; i < chosen.size() && first < 0; ++i)
        if (chosen[i]) first = int32_t(i);
    if (!Combine_ObjGroups(map, chosen, name)) return false;
    // Aggregated groups merged with groups they used would hold themselves.
    Object_Kind& g = map.ObjectKind_Data[size_t(first)];
    if (g.Type == ObjGroup_Aggregated && size_t(first) < g.Use_ObjGroup.size()) g.Use_ObjGroup[size_t(first)] = false;
    return true;
}

// ---- find and replace in object names --------------------------------------

std::string Replace_All_Text(const std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool Object_Name_Replace::Search(const Map_Data& map, const std::vector<bool>& groups, const std::string& text,
                                 std::string& message) {
    text_ = text;
    if (text.empty()) {
        message = "検索文字列を入力してください。";
        return false;
    }
    hits_.clear();
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[size_t(i)];
        if (o.Kind >= 0 && size_t(o.Kind) < groups.size() && !groups[size_t(o.Kind)]) continue;
        for (int32_t e = 0; e < o.Name_Num && size_t(e) < o.Names.size(); ++e) {
            if (o.Names[size_t(e)].Name1.find(text) != std::string::npos) hits_.push_back({i, e, true});
            if (o.Names[size_t(e)].Name2.find(text) != std::string::npos) hits_.push_back({i, e, false});
        }
    }
    return true;
}

const std::string& Object_Name_Replace::Hit_Name(const Map_Data& map, const Name_Hit& hit) {
    const Object_Name_Time& n = map.Object_Data[size_t(hit.Object)].Names[size_t(hit.Entry)];
    return hit.First ? n.Name1 : n.Name2;
}

int32_t Object_Name_Replace::Replace(Map_Data& map, const std::vector<bool>& chosen, const std::string& with,
                                     bool all) {
    int32_t n = 0;
    for (size_t h = 0; h < hits_.size(); ++h) {
        if (!all && (h >= chosen.size() || !chosen[h])) continue;
        const Name_Hit& hit = hits_[h];
        if (hit.Object < 0 || hit.Object >= map.Current_Map_Info.Object_Num) continue;
        Map_Object& o = map.Object_Data[size_t(hit.Object)];
        if (hit.Entry < 0 || size_t(hit.Entry) >= o.Names.size()) continue;
        std::string& name = hit.First ? o.Names[size_t(hit.Entry)].Name1 : o.Names[size_t(hit.Entry)].Name2;
        name = Replace_All_Text(name, text_, with);
        ++n;
    }
    return n;
}

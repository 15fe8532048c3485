/*
 * Builds aggregated objects, either one from a member list or many from a clipboard table. Reading
 * the table leaves the map unchanged: rows are sorted into entries, each with a name and member
 * numbers, and every row gets a status. Create_AggrClip_Objects then makes one object per entry
 * through Create_Aggregated_Object. Entries hold object numbers, so objects must not be renumbered
 * between the two steps; new objects are appended, which keeps earlier numbers valid meanwhile.
 */
#include "editordialogs/aggregated_objects.h"

#include <map>

#include "editordialogs/clip_table.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

int32_t Create_Aggregated_Object(Map_Data& map, int32_t group, const std::string& name,
                                 const std::vector<int32_t>& members) {
    const Map_Info& info = map.Current_Map_Info;
    if (group < 0 || group >= info.ObjectKind_Num || map.ObjectKind_Data[size_t(group)].Type != ObjGroup_Aggregated)
        return -1;
    // Members are checked before Edit_Object is touched, so a refusal needs nothing undone.
    for (int32_t m : members)
        if (m < 0 || m >= info.Object_Num) return -1;
    // The copy is put back after registering, whether or not that succeeded.
    const Map_Object kept = map.Edit_Object;
    Map_Object& o = map.Edit_Object;
    o = Map_Object{};
    Init_Object(o);
    o.Kind = group;
    o.Shape = map.ObjectKind_Data[size_t(group)].Shape;
    o.Element.clear();
    for (int32_t m : members) o.Element.push_back(Object_Element{m, 0, {}});
    o.Element_Num = int32_t(members.size());
    float sx = 0, sy = 0;
    for (int32_t m : members) {
        const Map_Object& member = map.Object_Data[size_t(m)];
        if (!member.Center.empty()) {
            sx += member.Center[0].X;
            sy += member.Center[0].Y;
        }
    }
    // An empty member list skips the division by zero and leaves the point as Init_Object set it.
    if (!members.empty()) {
        o.Center[0].X = sx / float(members.size());
        o.Center[0].Y = sy / float(members.size());
    }
    o.Names[0].Name1 = name;
    // The count is copied first because info refers to the live map, whose count changes on
    // registering. The old count is the new object's number.
    const int32_t number = info.Object_Num;
    const bool stored = Regist_Object(map, number);
    map.Edit_Object = kept;
    return stored ? number : -1;
}

AggrObj_Check Check_AggrObj_Answer(const Map_Data& map, const AggrObj_Answer& a, std::string& message) {
    message.clear();
    if (a.Existing) {
        if (a.Object < 0 || a.Object >= map.Current_Map_Info.Object_Num) {
            message = "既存オブジェクトを指定してください。";
            return AggrObj_Check::Refused;
        }
        return AggrObj_Check::Ok;
    }
    if (a.Name.empty()) {
        message = "オブジェクト名を指定してください。";
        return AggrObj_Check::Refused;
    }
    if (Search_Object_by_Name(map, -1, a.Name, -1, -1, nullptr) != -1) {
        message = "オブジェクト名が重複しています。よろしいですか？";
        // A duplicate is a question, not a refusal: the caller has to put the message to the user
        // and decide.
        return AggrObj_Check::Ask_Duplicate;
    }
    return AggrObj_Check::Ok;
}

std::vector<std::string> AggrClip_Group_List(const Map_Data& map) {
    std::vector<std::string> list;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g) {
        const Object_Kind& k = map.ObjectKind_Data[size_t(g)];
        // Unsuitable groups are marked rather than left out, so a position in the list equals the
        // group number.
        list.push_back(k.Type == ObjGroup_Aggregated ? k.Name : "*" + k.Name);
    }
    return list;
}

AggrClip_Reading Read_AggrClip_Table(const Map_Data& map, int32_t group, const std::string& text) {
    AggrClip_Reading r;
    const Map_Info& info = map.Current_Map_Info;
    if (group < 0 || group >= info.ObjectKind_Num || map.ObjectKind_Data[size_t(group)].Type != ObjGroup_Aggregated) {
        r.Message = "設定オブジェクトグループを選択してください。";
        return r;
    }
    String_Table table;
    std::vector<int32_t> kept;
    if (!Read_Clip_Rows(text, 2, "クリップボードにデータがありません。", table, kept, r.Message)) return r;
    const Object_Kind& k = map.ObjectKind_Data[size_t(group)];
    // Marks objects already given to an entry, so that no object is taken by two rows. Flags are
    // set only for rows that end as OK; a refused row reserves nothing.
    std::vector<bool> used(size_t(info.Object_Num), false);
    std::map<std::string, size_t> entry_of;
    for (int32_t i : kept) {
        AggrClip_Row row;
        row.Line = i + 1;
        row.Source = table.Cell(i, 0);
        row.Aggregate = table.Cell(i, 1);
        if (row.Aggregate.empty()) {
            row.Status = "集成オブジェクト設定なし";
        } else {
            std::vector<int32_t> candidates;
            if (Get_Objects_by_Name(map, -1, row.Source, candidates) == 0) candidates.clear();
            if (candidates.empty()) {
                row.Status = "元オブジェクト該当無し";
            } else {
                std::vector<int32_t> taken;
                bool group_refused = false;
                // One source name can match several objects, and all that are allowed and still
                // free are taken. If none remains, a group refusal is reported in preference to
                // objects already used.
                for (int32_t c : candidates) {
                    const int32_t cg = map.Object_Data[size_t(c)].Kind;
                    // A group number beyond the end of Use_ObjGroup counts as not allowed.
                    const bool allowed = cg >= 0 && size_t(cg) < k.Use_ObjGroup.size() && k.Use_ObjGroup[size_t(cg)];
                    if (!allowed)
                        group_refused = true;
                    else if (!used[size_t(c)])
                        taken.push_back(c);
                }
                if (taken.empty()) {
                    row.Status = group_refused ? "元グループが要素外" : "元オブジェクトが既にリストにあり";
                } else if (auto it = entry_of.find(row.Aggregate); it != entry_of.end()) {
                    // Rows naming the same aggregate share an entry: A to X and B to X give one
                    // entry X with the objects of both.
                    auto& members = r.Entries[it->second].Members;
                    members.insert(members.end(), taken.begin(), taken.end());
                    row.Status = "OK";
                } else if (Search_Object_by_Name(map, -1, row.Aggregate, -1, -1, nullptr) == -1) {
                    // An index is stored instead of a pointer, since Entries may move its contents
                    // as it grows. The size before the push is the new entry's index.
                    entry_of[row.Aggregate] = r.Entries.size();
                    r.Entries.push_back({row.Aggregate, taken});
                    row.Status = "OK";
                } else {
                    row.Status = "集成オブジェクト名が重複";
                }
                if (row.Status == "OK") {
                    row.Taken = true;
                    for (int32_t c : taken) used[size_t(c)] = true;
                }
            }
        }
        // Reading goes on after a bad row so that the user sees every one, although a single one
        // keeps Ready() false.
        if (!row.Taken) r.Bad_Rows += std::to_string(row.Line) + "行目\t" + row.Source + "\t" + row.Status + "\r\n";
        r.Rows.push_back(std::move(row));
    }
    r.Read = true;
    if (r.Entries.empty()) r.Message = "有効なオブジェクトがありません。";
    return r;
}

int32_t Create_AggrClip_Objects(Map_Data& map, int32_t group, const std::vector<AggrClip_Entry>& entries) {
    int32_t made = 0;
    for (const AggrClip_Entry& e : entries)
        if (Create_Aggregated_Object(map, group, e.Name, e.Members) >= 0) ++made;
    // The rectangles are worked out once after the last object, not for each one.
    if (made > 0) Set_All_Object_Rect(map);
    return made;
}

/*
 * Merges objects that share their names, renames objects from a table, and decides whether one
 * map's coordinate system can be laid over another's. The merge uses the map's Edit_Object as its
 * working copy: it is reset, filled from the matching objects and registered as a new object once
 * they are deleted, so anything being edited there is lost. The renaming and the coordinate check
 * leave Edit_Object alone and report through text.
 */
#include "editor/whole_map.h"

#include <algorithm>

#include "mapdata/combine_objects.h"
#include "mapdata/edit_object.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/polygon.h"

namespace {

// Gives -1 when the group number fits either the stated count or the actual vector badly; the
// merge skips such objects.
int32_t Group_Type_Of(const Map_Data& map, const Map_Object& o) {
    if (o.Kind < 0 || o.Kind >= map.Current_Map_Info.ObjectKind_Num ||
        o.Kind >= int32_t(map.ObjectKind_Data.size()))
        return -1;
    return map.ObjectKind_Data[size_t(o.Kind)].Type;
}

// The pointers lead into the object itself and hold only until the object list changes.
bool First_Names(const Map_Object& o, const std::string*& n1, const std::string*& n2) {
    if (o.Name_Num < 1 || o.Names.empty()) return false;
    n1 = &o.Names[0].Name1;
    n2 = &o.Names[0].Name2;
    return true;
}

}  // namespace

int32_t CombineSameNameObjecs(Map_Data& map, std::string& message) {
    message.clear();
    int32_t merges = 0;
    int32_t j = 0;
    // After a merge j stays where it is, because deletion brings another object into that slot.
    // With five objects of which 0 and 2 match, deletion leaves three and registering makes four.
    // Each merge removes at least two objects and adds one, so the loop ends.
    while (j < map.Current_Map_Info.Object_Num) {
        const Map_Object& oj = map.Object_Data[size_t(j)];
        const std::string *a1 = nullptr, *a2 = nullptr;
        const int32_t type = Group_Type_Of(map, oj);
        if (type < 0 || !First_Names(oj, a1, a2)) {
            ++j;
            continue;
        }
        std::vector<int32_t> list{j};
        for (int32_t l = j + 1; l < map.Current_Map_Info.Object_Num; ++l) {
            const Map_Object& ol = map.Object_Data[size_t(l)];
            const std::string *b1 = nullptr, *b2 = nullptr;
            if (Group_Type_Of(map, ol) != type || !First_Names(ol, b1, b2)) continue;
            // The two names match in either order, so A/B equals B/A. Numbers are added in rising
            // order, which the binary searches below depend on.
            if ((*a1 == *b1 && *a2 == *b2) || (*a1 == *b2 && *a2 == *b1)) list.push_back(l);
        }
        const int32_t count = int32_t(list.size());
        if (count == 1 || !Check_Same_ObjGroup(map, count, list)) {
            ++j;
            continue;
        }
        // These are copies because oj, a1 and a2 refer into Object_Data, which the deletion below
        // rearranges.
        const std::string name1 = *a1, name2 = *a2;
        const int32_t start = oj.Names[0].Start, end = oj.Names[0].End;
        const int32_t group = oj.Kind;

        Edit_Object_State state;
        state.Edit_ObjGroupType = type;
        state.Last_ObjGroup = group;
        New_Object_DataSet(map, state);
        // A failed combination is passed over before anything has been deleted, so the source
        // objects stay in the map.
        if (!Combine_Objects_DefAttr(map, count, list, -1)) {
            ++j;
            continue;
        }
        Delete_Objects(map, count, list);
        Map_Object& e = map.Edit_Object;
        if (type == ObjGroup_Aggregated) {
            // The members move down as the combined objects go; a member
            // that was itself one of them goes with it.
            std::vector<Object_Element> kept;
            for (Object_Element el : e.Element) {
                if (std::binary_search(list.begin(), list.end(), el.Number)) continue;
                // The number drops by the count of deleted objects below it. With 2 and 5 deleted,
                // member 7 becomes 5 and member 3 becomes 2.
                el.Number -= int32_t(std::lower_bound(list.begin(), list.end(), el.Number) - list.begin());
                kept.push_back(el);
            }
            e.Element = kept;
            e.Element_Num = int32_t(kept.size());
        }
        e.Shape = int16_t(Get_Object_Shape_at_Time(map, -1, nullptr, nullptr, -1));
        if (e.Names.empty()) e.Names.resize(1);
        e.Name_Num = std::max(e.Name_Num, 1);
        // The first object's names and period replace whatever the combination put in the first
        // entry.
        e.Names[0] = Object_Name_Time{name1, name2, start, end};
        Regist_Object(map, map.Current_Map_Info.Object_Num);
        message += name1 + "\t" + name2 + "\r\n";
        ++merges;
    }
    return merges;
}

std::string Change_All_Object_Name(Map_Data& map, const std::vector<std::vector<std::string>>& rows) {
    std::string missing;
    // Rows are applied in order to names already changed, so A to B followed by B to C turns A
    // into C.
    for (const auto& row : rows) {
        if (row.empty() || row[0].empty()) continue;
        const std::string& old = row[0];
        // With three columns a match on either name replaces both. With two, only the matching
        // name changes. With one, the name is replaced by itself, so the row merely tests that it
        // exists.
        const bool both = row.size() >= 3;
        const std::string& new1 = row.size() > 1 ? row[1] : old;
        const std::string& new2 = both ? row[2] : std::string();
        bool changed = false;
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            Map_Object& ob = map.Object_Data[size_t(o)];
            // A name borne only by objects that are not edit targets is therefore reported as
            // missing.
            if (!ob.Edit_Target) continue;
            const int32_t n = std::min(ob.Name_Num, int32_t(ob.Names.size()));
            for (int32_t k = 0; k < n; ++k) {
                Object_Name_Time& nm = ob.Names[size_t(k)];
                if (both) {
                    if (nm.Name1 == old || nm.Name2 == old) {
                        nm.Name1 = new1;
                        nm.Name2 = new2;
                        changed = true;
                    }
                } else {
                    if (nm.Name1 == old) {
                        nm.Name1 = new1;
                        changed = true;
                    }
                    if (nm.Name2 == old) {
                        nm.Name2 = new1;
                        changed = true;
                    }
                }
            }
        }
        if (!changed) missing += old + "\r\n";
    }
    return missing;
}

bool Check_Map_Insertable(const Coordinate_Info& current, const Coordinate_Info& inserted, std::string& message) {
    const bool c_has = current.System != -1, i_has = inserted.System != -1;
    // Two maps without a system (-1) pass, as do two that both have one, subject to the tests
    // below.
    if (c_has != i_has) {
        message = "座標系の設定していないデータ上と、設定してあるデータを重ねることはできません。";
        return false;
    }
    if (current.System == 1 && inserted.System == 0) {
        message = "平面直角座標系のデータ上に緯度経度座標系のデータは追加できません。";
        return false;
    }
    // Zone and datum are compared only when both maps are plane rectangular (1); other pairs that
    // get this far are accepted.
    if (current.System == 1 && inserted.System == 1) {
        if (current.Zone != inserted.Zone) {
            message = "平面直角座標系の系番号が違います。";
            return false;
        }
        if (current.Datum != inserted.Datum) {
            message = "測地系が違います。";
            return false;
        }
    }
    message.clear();
    return true;
}

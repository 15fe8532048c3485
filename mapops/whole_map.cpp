#include "mapops/whole_map.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "mapdata/combine_objects.h"
#include "mapdata/edit_object.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/polygon.h"

namespace {

int32_t Group_Type_Of(const Map_Data& map, const Map_Object& o) {
    if (o.Kind < 0 || o.Kind >= map.Current_Map_Info.ObjectKind_Num ||
        o.Kind >= int32_t(map.ObjectKind_Data.size()))
        return -1;
    return map.ObjectKind_Data[size_t(o.Kind)].Type;
}

bool First_Names(const Map_Object& o, const std::string*& n1, const std::string*& n2) {
    if (o.Name_Num < 1 || o.Names.empty()) return false;
    n1 = &o.Names[0].Name1;
    n2 = &o.Names[0].Name2;
    return true;
}

}  // namespace

// Objects are taken in order; each is combined with every later object of
// its names and group type.  A run whose objects lie in several groups is
// not combined, but the run from a later one of them on may be, so the
// objects combined for a name are the longest tail of its run that lies in
// one group.  The combinations are independent of each other (they share
// no object), so all are built first, the combined objects then deleted at
// once and the results appended in the order of their first objects: the
// map the one-by-one procedure leaves, without its quadratic cost.
int32_t CombineSameNameObjecs(Map_Data& map, std::string& message) {
    message.clear();
    const int32_t objects = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    // The runs: objects of one group type and one pair of names.
    std::map<std::tuple<int32_t, std::string, std::string>, std::vector<int32_t>> runs;
    std::vector<const std::vector<int32_t>*> order;
    for (int32_t o = 0; o < objects; ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        const std::string *n1 = nullptr, *n2 = nullptr;
        const int32_t type = Group_Type_Of(map, ob);
        if (type < 0 || !First_Names(ob, n1, n2)) continue;
        auto key = *n1 < *n2 ? std::make_tuple(type, *n1, *n2) : std::make_tuple(type, *n2, *n1);
        std::vector<int32_t>& run = runs[std::move(key)];
        if (run.empty()) order.push_back(&run);
        run.push_back(o);
    }
    struct Combined {
        int32_t First;
        Map_Object Object;
    };
    std::vector<Combined> results;
    std::vector<int32_t> doomed;
    for (const std::vector<int32_t>* run : order) {
        // The longest tail of the run in one group.
        size_t from = run->size() - 1;
        const int32_t group = map.Object_Data[size_t(run->back())].Kind;
        while (from > 0 && map.Object_Data[size_t((*run)[from - 1])].Kind == group) --from;
        for (; from + 1 < run->size(); ++from) {
            const std::vector<int32_t> list(run->begin() + std::ptrdiff_t(from), run->end());
            const Map_Object& first = map.Object_Data[size_t(list[0])];
            Edit_Object_State state;
            state.Edit_ObjGroupType = Group_Type_Of(map, first);
            state.Last_ObjGroup = group;
            New_Object_DataSet(map, state);
            if (!Combine_Objects_DefAttr(map, int32_t(list.size()), list, -1)) continue;
            Map_Object e = map.Edit_Object;
            if (e.Names.empty()) e.Names.resize(1);
            e.Name_Num = std::max(e.Name_Num, 1);
            e.Names[0] = first.Names[0];  // the names and their period
            results.push_back({list[0], std::move(e)});
            doomed.insert(doomed.end(), list.begin(), list.end());
            break;
        }
    }
    if (results.empty()) return 0;
    std::sort(results.begin(), results.end(), [](const Combined& a, const Combined& b) { return a.First < b.First; });
    std::sort(doomed.begin(), doomed.end());
    Delete_Objects(map, int32_t(doomed.size()), doomed);
    for (Combined& r : results) {
        Map_Object& e = map.Edit_Object;
        e = std::move(r.Object);
        if (Group_Type_Of(map, e) == ObjGroup_Aggregated) {
            // The members move down as the combined objects go; a member
            // that was combined itself goes with it.
            std::vector<Object_Element> kept;
            for (Object_Element el : e.Element) {
                if (std::binary_search(doomed.begin(), doomed.end(), el.Number)) continue;
                el.Number -= int32_t(std::lower_bound(doomed.begin(), doomed.end(), el.Number) - doomed.begin());
                kept.push_back(el);
            }
            e.Element = kept;
            e.Element_Num = int32_t(kept.size());
        }
        e.Shape = int16_t(Get_Object_Shape_at_Time(map, -1, nullptr, nullptr, -1));
        Regist_Object(map, map.Current_Map_Info.Object_Num);
        message += e.Names[0].Name1 + "\t" + e.Names[0].Name2 + "\r\n";
    }
    return int32_t(results.size());
}

std::string Change_All_Object_Name(Map_Data& map, const std::vector<std::vector<std::string>>& rows) {
    std::string missing;
    for (const auto& row : rows) {
        if (row.empty() || row[0].empty()) continue;
        const std::string& old = row[0];
        const bool both = row.size() >= 3;
        const std::string& new1 = row.size() > 1 ? row[1] : old;
        const std::string& new2 = both ? row[2] : std::string();
        bool changed = false;
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            Map_Object& ob = map.Object_Data[size_t(o)];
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
    const bool c_has = current.System != System_None, i_has = inserted.System != System_None;
    if (c_has != i_has) {
        message = "座標系の設定していないデータ上と、設定してあるデータを重ねることはできません。";
        return false;
    }
    if (current.System == System_Plane && inserted.System == System_LatLong) {
        message = "平面直角座標系のデータ上に緯度経度座標系のデータは追加できません。";
        return false;
    }
    if (current.System == System_Plane && inserted.System == System_Plane) {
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

/*
 * Collects the lines an object uses at each of its related dates into one flag per line, so that a
 * line found at several dates comes out once and in ascending order.
 */
#include "editpanel/aggr_outline.h"

#include "mapdata/time_query.h"

std::vector<int32_t> Get_AggrOuterLine_AllTime(const Map_Data& map, const Edit_Object_State& state, int32_t object) {
    std::vector<Object_Line_Item> items;
    std::vector<int32_t> dates;
    std::vector<int32_t> out;
    if (map.Current_Map_Info.Time_Mode && Get_AggrObject_relatedTime(map, state, object, dates) > 0) {
        std::vector<bool> on(size_t(map.Current_Map_Info.Line_Num), false);
        for (int32_t d : dates) {
            const int32_t n = Get_Object_Lines_at_Time(map, object, d, items, false);
            for (int32_t i = 0; i < n; ++i)
                if (items[size_t(i)].Line >= 0 && items[size_t(i)].Line < int32_t(on.size())) on[size_t(items[size_t(i)].Line)] = true;
        }
        for (int32_t l = 0; l < int32_t(on.size()); ++l)
            if (on[size_t(l)]) out.push_back(l);
        return out;
    }
    // Unlike the flagged path, this one neither sorts nor drops repeats, nor checks the numbers
    // against Line_Num.
    const int32_t n = Get_Object_Lines_at_Time(map, object, -1, items, false);
    for (int32_t i = 0; i < n; ++i) out.push_back(items[size_t(i)].Line);
    return out;
}

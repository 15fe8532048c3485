// Deleting the empty object groups at the end of an import: 40 groups, every
// other one left empty, over 300,000 objects of the others.  Beside it, in
// this process, the same groups deleted one at a time from the last, each
// deletion walking every object (counter "ratio" = one at a time / ours).
// Both put the groups and the objects' groups back before deleting.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"

#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"

namespace {

constexpr int32_t Groups = 40;
constexpr int32_t Objects = 300000;

const Map_Data& Imported_Map() {
    static const Map_Data m = [] {
        Map_Data map;
        Clear_MapData(map);
        for (int32_t g = 0; g < Groups; ++g) Add_ObjectKind(map, "g" + std::to_string(g), Shape_Point, -1);
        Redim_Object_Data(map, Objects);
        for (int32_t o = 0; o < Objects; ++o) map.Object_Data[std::size_t(o)].Kind = 2 * (o % (Groups / 2));
        map.Current_Map_Info.Object_Num = Objects;
        return map;
    }();
    return m;
}

void BM_Delete_Empty_ObjGroups(benchmark::State& state) {
    // One map, put back before each run: its groups and the objects' groups.
    Map_Data m = Imported_Map();
    const std::vector<Object_Kind> groups = m.ObjectKind_Data;
    std::vector<int32_t> kinds(static_cast<std::size_t>(Objects));
    for (int32_t o = 0; o < Objects; ++o) kinds[std::size_t(o)] = m.Object_Data[std::size_t(o)].Kind;
    auto put_back = [&] {
        m.ObjectKind_Data = groups;
        m.Current_Map_Info.ObjectKind_Num = Groups;
        for (int32_t o = 0; o < Objects; ++o) m.Object_Data[std::size_t(o)].Kind = kinds[std::size_t(o)];
    };
    int32_t left = 0;
    auto ours = [&] {
        put_back();
        Delete_Empty_ObjGroups(m);
        left = m.Current_Map_Info.ObjectKind_Num;
    };
    auto one_at_a_time = [&] {
        put_back();
        const std::vector<int32_t> count = Count_Objects_per_ObjGroup(m);
        for (int32_t g = m.Current_Map_Info.ObjectKind_Num - 1; g >= 0; --g)
            if (count[std::size_t(g)] == 0) Delete_ObjGroup(m, g, true);
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, one_at_a_time);
    state.counters["groups_left"] = left;
}
BENCHMARK(BM_Delete_Empty_ObjGroups)->Unit(benchmark::kMillisecond);

}  // namespace

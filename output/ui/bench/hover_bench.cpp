// The cost of one hover over a map of 100,000 point objects and 100,000
// area objects: the accessory test and the status-bar texts that every
// mouse move without a button runs.
#include <benchmark/benchmark.h>

#include "attrdata/layer_indexes.h"
#include "output/hit_test.h"
#include "output/tests/output_fixture.h"

namespace {

using namespace output_test;

struct Big_Map : Engine_Data {
    Layer_Indexes ix;
    std::vector<Point_Data> legends{Point_Data{}};
    int32_t points = -1;
    // The rectangles are set after the objects exist, and the index is built last, once the layer
    // and the map's extent are known. Object 302 lands at x 2, y 1.1: column 302 % 300, row 1,
    // plus a jitter of 302 % 7 tenths.
    Big_Map() {
        std::vector<int32_t> objects;
        for (int32_t i = 0; i < 100000; ++i)
            objects.push_back(Add_Object(em.map, 2, "点" + std::to_string(i), Shape_Point, {},
                                         {float(i % 300), float(i / 300 % 550) + float(i % 7) * 0.1f}));
        Set_All_Object_Rect(em.map);
        points = Add_Engine_Layer(ad, em.map, "点", Layer_Point, objects);
        // Sized by the map's own object count, which also covers objects the fixture had before
        // the loop.
        record.Drawn_Object_Flags.assign(size_t(em.map.Current_Map_Info.Object_Num), true);
        Make_Layer_SpatialIndex(ix, ad, em.map, em.map.Current_Map_Info.Extent);
        ad.Data_Info.Current_Layer = points;
    }
    Hit_Test_Env Env() { return Hit_Test_Env{ad, em.map, ctx, style, legends, record, &ix.Layer_SpatialIndex}; }
};

// The static map is built once, outside the timed loop, even if the library calls the function
// again.
void BM_Hover_Points(benchmark::State& state) {
    static Big_Map m;
    Hit_Test_Env env = m.Env();
    int32_t k = 0;
    for (auto _ : state) {
        // The position jumps on every pass: k = 79 gives x 79 and y 553 % 550 = 3.
        const float x = float(k % 300), y = float((k * 7) % 550);
        ++k;
        benchmark::DoNotOptimize(Find_Accessory_At(env, x, y));
        benchmark::DoNotOptimize(Location_Information(env, x, y, true, false));
    }
    state.SetLabel("per mouse move, 100,000 point rows");
}
BENCHMARK(BM_Hover_Points);

}  // namespace

// Building the isoline grid from 1,000 to 100,000 scattered points at the
// finest density (-1, about 200 x 200 nodes) and at density 2.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "attrdata/accessors.h"
#include "draw/isoline_grid.h"
#include "styles/style_presets.h"

namespace {

// A layer of n synthetic point objects with one data item, over a map 1000 units square.
// Everything is filled in the constructor, so a benchmark can build it before its timed loop.
struct Scatter {
    Map_Data map;
    Attribute_Data ad;
    Draw_Context ctx{Program_Style_Presets};
    explicit Scatter(int32_t n) {
        Attribute_Env env;
        Add_Layer(ad, env, "点", 0, 0, n, 0);
        // The fixed seed gives the same points in every run, so timings can be compared.
        std::mt19937 gen(1);
        std::uniform_real_distribution<float> u(0, 1000);
        std::vector<std::string> texts;
        for (int32_t r = 0; r < n; ++r) {
            SyntheticObject s;
            s.X = u(gen);
            s.Y = u(gen);
            Layer_Object& lo = ad.Layer_Objects[size_t(ad.Layers[0].First_Object + r)];
            lo.Kind = Layer_Object_Kind::Synthetic_Object;
            // The size before the push is the index the new object is about to take.
            lo.Object_Number = int32_t(ad.Synthetic_Objects.size());
            ad.Synthetic_Objects.push_back(s);
            // A smooth wave between -100 and 100, stored as text.
            texts.push_back(std::to_string(std::sin(s.X / 100) * std::cos(s.Y / 150) * 100));
        }
        Add_DataItem(ad, env, 0, "値", "", texts, true);
        ctx.Map_View.Map_Extent = {0, 0, 1000, 1000};
        ctx.Base_Size = 1000;
    }
};

void BM_BuildIsolineGrid(benchmark::State& state) {
    Scatter s(int32_t(state.range(0)));
    Get_Item_Ref(s.ad, 0, 0).Settings.Contour_Settings.Density = int32_t(state.range(1));
    Isoline_Grid grid;
    for (auto _ : state) benchmark::DoNotOptimize(Build_Isoline_Grid(s.ad, s.map, s.ctx, 0, 0, grid));
    // Read after the loop, from the last grid; the first factor is made double so that the product
    // is not computed in int.
    state.counters["nodes"] = double(grid.Contour_Mesh.XMesh_Num()) * grid.Contour_Mesh.YMesh_Num();
}
BENCHMARK(BM_BuildIsolineGrid)->ArgsProduct({{1000, 10000, 100000}, {-1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

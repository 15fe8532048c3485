// Building items from text columns, reading classes back, and sorting
// movement data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/trip_check.h"

namespace {

// The generator starts from the seed given, so equal arguments yield the same column on each run
// and timings stay comparable. A kind other than 0 or 1 gives category names.
std::vector<std::string> Random_Column(int rows, int kind, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> t(static_cast<size_t>(rows));
    char buf[32];
    for (auto& s : t) {
        switch (kind) {
        case 0: std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(rng() % 100000)); break;
        // Dividing by 7 gives fractions that rarely end early: 10 becomes "1.429". The largest
        // value is 999999 / 7 = 142857.000, well within the buffer.
        case 1: std::snprintf(buf, sizeof buf, "%.3f", (rng() % 1000000) / 7.0); break;
        default: std::snprintf(buf, sizeof buf, "区分%u", static_cast<unsigned>(rng() % 200)); break;
        }
        s = buf;
    }
    return t;
}

// One layer of `rows` rows with `items` columns (integers, decimals and
// categories in turn).
void BM_Add_Columns(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int items = static_cast<int>(state.range(1));
    std::vector<std::vector<std::string>> columns;
    // The texts are made before the timed loop, and each column has its own seed, so two columns
    // of the same kind still differ.
    for (int i = 0; i < items; ++i) columns.push_back(Random_Column(rows, i % 3, 17 + i));
    Attribute_Env env;
    for (auto _ : state) {
        // A fresh object per pass keeps the new layer at index 0, which the Add_DataItem calls
        // rely on. Its construction and destruction fall within the measured time.
        Attribute_Data ad;
        Add_Layer(ad, env, "L", Layer_Area, -1, rows, 0);
        for (int i = 0; i < items; ++i)
            Add_DataItem(ad, env, 0, "item" + std::to_string(i), i % 3 == 2 ? "CAT" : "人", columns[i], true);
        benchmark::DoNotOptimize(ad.Data_Count.Class_Num);
    }
    state.SetItemsProcessed(state.iterations() * rows * items);
}
BENCHMARK(BM_Add_Columns)->Args({100000, 6})->Args({1000000, 3})->Unit(benchmark::kMillisecond);

void BM_Get_All_Object_Class(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Attribute_Env env;
    Attribute_Data ad;
    Add_Layer(ad, env, "L", Layer_Area, -1, rows, 0);
    std::vector<std::string> col = Random_Column(rows, 1, 5);
    // Blanks every 13th cell from row 0, so the column mixes empty and filled cells: 7,693 of
    // 100,000 rows are empty.
    for (int k = 0; k < rows; k += 13) col[k].clear();
    Add_DataItem(ad, env, 0, "v", "人", col, true);
    for (auto _ : state) benchmark::DoNotOptimize(Get_All_Object_Class(ad, 0, 0));
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_Get_All_Object_Class)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100k stays of 1k subjects.
void BM_Check_Trip_Data(benchmark::State& state) {
    const int stays = static_cast<int>(state.range(0));
    const int subjects = 1000;
    Attribute_Env env;
    std::mt19937 rng(3);
    std::vector<std::string> names, place, arr, dep;
    for (int k = 0; k < stays; ++k) {
        // The part before the tab matches one of the subject names s0 to s999 given to the first
        // layer below.
        names.push_back("s" + std::to_string(rng() % subjects) + "\tp");
        place.push_back(std::to_string(rng() % 200));
        // Arrivals run from 730000 to 730999.99 in steps of 0.01 and come in random order. Each
        // departure is 0.5 later.
        const double a = 730000 + (rng() % 100000) / 100.0;
        char buf[32];
        // Seventeen significant digits let a double survive the trip through text unchanged.
        std::snprintf(buf, sizeof buf, "%.17g", a);
        arr.push_back(buf);
        std::snprintf(buf, sizeof buf, "%.17g", a + 0.5);
        dep.push_back(buf);
    }
    for (auto _ : state) {
        // Building the two layers is kept out of the time, and rebuilding them means no pass sees
        // data that an earlier check has handled.
        state.PauseTiming();
        Attribute_Data ad;
        Add_Layer(ad, env, "主体", Layer_Trip_Definition, -1, subjects, 0);
        for (int s = 0; s < subjects; ++s) ad.Layer_Objects[s].Name = "s" + std::to_string(s);
        Add_Layer(ad, env, "移動", Layer_Trip_Data, -1, stays, 0);
        // The objects of both layers share one array, the second layer's following the first's, so
        // stay 0 sits at index 1000.
        for (int k = 0; k < stays; ++k) ad.Layer_Objects[subjects + k].Name = names[k];
        Add_DataItem(ad, env, 1, "場所", "", place, true);
        Add_DataItem(ad, env, 1, "到着時間", "", arr, true);
        Add_DataItem(ad, env, 1, "出発時間", "", dep, true);
        state.ResumeTiming();
        std::string problems;
        benchmark::DoNotOptimize(Check_Trip_Data(ad, problems));
    }
    state.SetItemsProcessed(state.iterations() * stays);
}
BENCHMARK(BM_Check_Trip_Data)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// One load of the tagged data file named by ZV_TAGGED_CSV, as a user's file
// is loaded (bytes to text to data), joined to a map of 200,000 area
// objects named 地点000000 ... (attrdata/bench/tagged_sample_map.h),
// in a process of its own: for timing the whole process against another
// build's, in alternating pairs, or for a profile of one load.  It fails
// when the file is not read whole.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "attrdata/bench/tagged_sample_map.h"
#include "attrdata/open_data.h"

namespace {

constexpr int Rows = 200000;

void BM_Load_Tagged_File_Once(benchmark::State& state) {
    const char* path = std::getenv("ZV_TAGGED_CSV");
    if (!path) {
        state.SkipWithError("ZV_TAGGED_CSV names no file");
        return;
    }
    Map_Data ready = zv_bench::Tagged_Sample_Map(Rows);
    Data_Load_Host host;
    host.Read_Map = [&ready](std::string&, Map_Data& map, int32_t) {
        map = std::move(ready);
        return true;
    };
    for (auto _ : state) {
        Data_Load_Source source;
        source.File_Name = path;
        Attribute_Data ad;
        Map_Data map;
        Data_Load_Outcome outcome;
        if (!Load_Data_Dispatch(source, ad, map, host, outcome) || ad.Data_Info.Layer_Num != 1 ||
            ad.Layers[0].Object_Num != Rows) {
            std::fprintf(stderr, "the file was not read whole\n");
            std::exit(1);
        }
        benchmark::DoNotOptimize(ad.Data_Count.DataItem_Num);
    }
}
BENCHMARK(BM_Load_Tagged_File_Once)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

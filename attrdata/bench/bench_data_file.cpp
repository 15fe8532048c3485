// Saving and loading a map-attached data file with 1,000,000 value cells
// (100,000 rows x 10 items) and a map of 100,000 point objects.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <string>

#include "attrdata/accessors.h"
#include "attrdata/data_file_reader.h"
#include "attrdata/data_file_writer.h"
#include "mapdata/map_build.h"

namespace {

constexpr int Rows = 100000;
constexpr int Items = 10;

// Built on the first call and shared by both benchmarks, which fetch it before their timed loops
// so that building it is not measured.
const Data_File_Set& Big_Set() {
    static const Data_File_Set set = [] {
        Data_File_Set s;
        Add_ObjectKind(s.Map, "メッシュ", Shape_Point, -1);
        // Lays the points on a grid 1000 wide and 100 high: point 12345 lands at (345, 12). The
        // map extent set below covers this grid.
        for (int i = 0; i < Rows; ++i)
            Add_PointObject(s.Map, 0, "地点" + std::to_string(i), "", float(i % 1000), float(i / 1000));
        Attribute_Data& ad = s.Attr;
        Redim_HAIRETU_Majar(ad, false);
        // Holds a pointer to the local set's map, so it must not be used after this lambda
        // returns.
        Attribute_Env env{&s.Map, nullptr, 1};
        ad.Data_Info.Map_File = "大きな地図";
        ad.Data_Info.Map_Attached = true;
        Add_Layer(ad, env, "レイヤ", Layer_Point, -1, Rows, 0);
        // Ties row r to map object r and takes over that object's name, so number and name agree
        // for each row.
        for (int r = 0; r < Rows; ++r) {
            Layer_Object& o = ad.Layer_Objects[r];
            o.Object_Number = r;
            o.Name = s.Map.Object_Data[r].Names[0].Name1;
        }
        std::vector<std::string> texts(Rows);
        for (int k = 0; k < Items; ++k) {
            // Odd items hold whole numbers and even items decimals. Row 7 gives "14" for item 1
            // and "7.3" for item 2.
            for (int r = 0; r < Rows; ++r)
                texts[r] = k % 2 ? std::to_string(r * (k + 1)) : std::to_string(r) + "." + std::to_string(k + 1);
            Add_DataItem(ad, env, 0, "項目" + std::to_string(k), "", texts, false);
        }
        s.Output.Map_View.Map_Extent = {0, 0, 1000, 100};
        return s;
    }();
    return set;
}

// The process id keeps simultaneous runs from writing to each other's file, while both benchmarks
// of one run get the same path.
std::string Bench_Path() { return "/tmp/zv_bench_data_file_" + std::to_string(::getpid()) + ".zvlm"; }

void BM_Save_DataFile(benchmark::State& state) {
    const Data_File_Set& s = Big_Set();
    const std::string path = Bench_Path();
    std::string msg;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (!Save_DataFile(path, s, msg, Program_Style_Presets)) state.SkipWithError(msg.c_str());
    }
    std::string b, e;
    // Builds the bytes once more after the timed loop, only to learn their size for the throughput
    // figure.
    Build_DataFile_Bytes(s, b, e, Program_Style_Presets);
    bytes = b.size();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Save_DataFile)->Unit(benchmark::kMillisecond);

void BM_Load_DataFile(benchmark::State& state) {
    const Data_File_Set& s = Big_Set();
    const std::string path = Bench_Path();
    std::string msg;
    // Writes its own input first, so this benchmark also works when a filter leaves out the saving
    // one.
    Save_DataFile(path, s, msg, Program_Style_Presets);
    DataFile_Read_Env env{&Program_Style_Presets};
    std::string b, e;
    Build_DataFile_Bytes(s, b, e, Program_Style_Presets);
    for (auto _ : state) {
        // Each pass reads into empty objects, so nothing carries over from the last load. Creating
        // and destroying them counts in the time.
        Data_File_Set target;
        ObjectName_Index_Info index;
        std::string mp;
        if (!Read_DataFile(path, msg, target, index, mp, env)) state.SkipWithError(msg.c_str());
        benchmark::DoNotOptimize(target);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_Load_DataFile)->Unit(benchmark::kMillisecond);

}  // namespace

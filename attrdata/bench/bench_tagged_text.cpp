// Reading a generated tagged CSV of 200,000 rows x 20 data items (integers,
// decimals with a point and a few missing cells) joined to a map of 200,000
// area objects, and writing the loaded data back as tagged text.
//
// BM_Read_Tagged_CSV_File reads the file named by ZV_TAGGED_CSV instead
// (bytes to text to data, the map handed over untimed); the peer script
// tagged_csv_vs_pandas.py runs it beside pandas.read_csv on the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "attrdata/tagged_text_reader.h"
#include "attrdata/tagged_text_writer.h"
#include "common/text_file.h"
#include "mapdata/map_build.h"

namespace {

constexpr int Rows = 200000;
constexpr int Items = 20;

const Map_Data& Big_Map() {
    static const Map_Data map = [] {
        Map_Data m;
        Clear_MapData(m);
        Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
        Redim_Object_Data(m, Rows);
        for (int i = 0; i < Rows; ++i) {
            Map_Object& o = m.Object_Data[i];
            Init_Object(o);
            o.Kind = 0;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "市" + std::to_string(i);
            o.Center[0].X = static_cast<float>(i % 1000);
            o.Center[0].Y = static_cast<float>(i / 1000);
        }
        m.Current_Map_Info.Object_Num = Rows;
        return m;
    }();
    return map;
}

const std::string& Big_Text() {
    static const std::string text = [] {
        std::mt19937 rng(7);
        std::string t = "MAP,big\r\nMISSING,ON\r\nTITLE";
        for (int j = 0; j < Items; ++j) t += ",項目" + std::to_string(j);
        t += "\r\nUNIT";
        for (int j = 0; j < Items; ++j) t += j % 2 ? ",人" : ",%";
        t += "\r\n";
        for (int i = 0; i < Rows; ++i) {
            t += "市" + std::to_string(i);
            for (int j = 0; j < Items; ++j) {
                const unsigned r = rng();
                if (r % 97 == 0)
                    t += ",";
                else if (j % 2)
                    t += "," + std::to_string(r % 100000);
                else
                    t += "," + std::to_string(r % 1000) + "." + std::to_string(r % 100);
            }
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

Data_Load_Host Bench_Host() {
    Data_Load_Host h;
    h.Read_Map = [](std::string&, Map_Data& map, int32_t) {
        map = Big_Map();
        return true;
    };
    return h;
}

void BM_Read_Tagged_CSV(benchmark::State& state) {
    const std::string& text = Big_Text();
    Big_Map();
    Data_Load_Host host = Bench_Host();
    for (auto _ : state) {
        Attribute_Data ad;
        Map_Data map;
        Tagged_Line_Reader lines(text);
        Tagged_Read_Result result;
        const bool ok = Read_Tagged_Data(lines, Detect_Tagged_Delimiter(lines), ad, map, host, result);
        if (!ok || ad.Layers[0].Object_Num != Rows || ad.Layers[0].Item_Num != Items)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(ad.Data_Count.DataItem_Num);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] = Rows;
    state.counters["items"] = Items;
}
BENCHMARK(BM_Read_Tagged_CSV)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak resident size of this process image (VmHWM; ru_maxrss would
// carry over the peak of the process that started the benchmark).
double Peak_RSS_MB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
    }
    return kb / 1024.0;
}

void BM_Read_Tagged_CSV_File(benchmark::State& state) {
    const char* path = std::getenv("ZV_TAGGED_CSV");
    if (!path) {
        state.SkipWithError("ZV_TAGGED_CSV names no file");
        return;
    }
    Big_Map();
    Map_Data ready = Big_Map();
    Data_Load_Host host;
    host.Read_Map = [&](std::string&, Map_Data& map, int32_t) {
        map = std::move(ready);
        return true;
    };
    const double rss_before = Peak_RSS_MB();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text;
        bool ok = false;
        {
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            size = bytes.size();
            ok = Decode_Text_File_Bytes(bytes, text);
        }
        Attribute_Data ad;
        Map_Data map;
        Tagged_Line_Reader lines(std::move(text));
        Tagged_Read_Result result;
        ok = ok && Read_Tagged_Data(lines, Detect_Tagged_Delimiter(lines), ad, map, host, result);
        if (!ok || ad.Layers[0].Object_Num != Rows) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(ad.Data_Count.DataItem_Num);
        state.PauseTiming();
        ready = std::move(map);  // the next iteration gets the map back untimed
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["peak_extra_mb"] = Peak_RSS_MB() - rss_before;
}
// One read per repetition, so the comparison script can take the best of
// three as it does for pandas.
BENCHMARK(BM_Read_Tagged_CSV_File)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_Write_Tagged_Text(benchmark::State& state) {
    Data_Load_Host host = Bench_Host();
    Attribute_Data ad;
    Map_Data map;
    Tagged_Line_Reader lines(Big_Text());
    Tagged_Read_Result result;
    Read_Tagged_Data(lines, Delimiter_Comma, ad, map, host, result);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = Make_Tagged_Text(ad, map);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Write_Tagged_Text)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

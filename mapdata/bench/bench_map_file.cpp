// Reading and writing a map of 100,000 objects and 2,000,000 vertices
// (100,000 lines of 20 vertices, one line per object, Japanese names): the
// body in memory and the whole file on disk, each in MB/s of file bytes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"

namespace {

// Built on the first call and then shared by the benchmarks as a constant, so they work on the
// same data and none of them may change it.
const Map_Data& Big_Map() {
    static const Map_Data map = [] {
        Map_Data m;
        Clear_MapData(m);
        Line_Pattern p;
        Add_LineKind(m, "行政界", p, -1);
        Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
        m.ObjectKind_Data[0].Use_LineKind[0] = true;
        const int32_t n = 100000, per_line = 20;
        // One slot more than the 100,000 in use. The counts set at the end, not the vector sizes,
        // say how many records the map has.
        m.Line_Data.resize(static_cast<std::size_t>(n) + 1);
        m.Object_Data.resize(static_cast<std::size_t>(n) + 1);
        for (int32_t i = 0; i < n; ++i) {
            Map_Line& l = m.Line_Data[i];
            Init_Line(l);
            l.Point_Num = per_line;
            l.Points.resize(per_line);
            for (int32_t k = 0; k < per_line; ++k)
                l.Points[k] = {float(i % 1000) + k * 0.01f, float(i / 1000) + k * 0.02f};
            Map_Object& o = m.Object_Data[i];
            Init_Object(o);
            o.Kind = 0;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "東京都千代田区" + std::to_string(i);
            // One element naming line i, with a period count of 0 and no periods, so nothing here
            // depends on a date.
            o.Element = {Object_Element{i, 0, {}}};
            o.Element_Num = 1;
        }
        m.Current_Map_Info.Line_Num = n;
        m.Current_Map_Info.Object_Num = n;
        return m;
    }();
    return map;
}

// The body written once and kept. The body reader parses these bytes again and again, and their
// number is the file size that both disk benchmarks report.
const std::string& Big_Map_Bytes() {
    static const std::string bytes = [] {
        Binary_Writer w;
        Write_MapFile_Body(Big_Map(), w);
        return w.Take_Bytes();
    }();
    return bytes;
}

// The process number keeps two runs at the same time off each other's file. Both disk benchmarks
// use this one path and remove the file when they finish.
std::string Bench_Path() { return "/tmp/zv_bench_map_" + std::to_string(::getpid()) + ".mpf"; }

void Count_Bytes(benchmark::State& state, std::size_t file_bytes) {
    // The library wants the total over the whole run, hence the product with the iterations. The
    // call belongs after the timing loop.
    state.SetBytesProcessed(static_cast<int64_t>(file_bytes) * state.iterations());
    // kIsRate divides the total by the elapsed time, so this counter reads as millions of bytes
    // per second, while "file_MB" below is a plain size.
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(file_bytes) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(file_bytes) / 1e6;
}

void Peak_Rss(benchmark::State& state) {
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes. It is the highest value since the process started, so it
    // also holds the shared map and whatever ran earlier.
    state.counters["peak_RSS_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Write_MapFile_Body(benchmark::State& state) {
    const Map_Data& m = Big_Map();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer for each pass, so the growth of its buffer is part of the time.
        Binary_Writer w;
        Write_MapFile_Body(m, w);
        bytes = w.Size();
        benchmark::DoNotOptimize(bytes);
    }
    Count_Bytes(state, bytes);
}
BENCHMARK(BM_Write_MapFile_Body)->Unit(benchmark::kMillisecond);

void BM_Read_MapFile_Body(benchmark::State& state) {
    const std::string& bytes = Big_Map_Bytes();
    const Style_Presets presets = Build_Style_Presets(std::string());
    for (auto _ : state) {
        // An empty map for each pass: allocating the records, and freeing them at the end of the
        // pass, is timed with the parsing.
        Map_Data m;
        Clear_MapData(m);
        Binary_Reader r(bytes);
        std::string why;
        if (!Read_MapFile_Body(r, 0, m, why, presets)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(m.Current_Map_Info.Object_Num);
    }
    Count_Bytes(state, bytes.size());
    Peak_Rss(state);
}
BENCHMARK(BM_Read_MapFile_Body)->Unit(benchmark::kMillisecond);

// The save as the map editor does it: body, temporary file, rename.
void BM_Save_MapFile(benchmark::State& state) {
    const std::string path = Bench_Path();
    for (auto _ : state) {
        Map_Message_List msgs;
        if (!Save_MapFile_Unasked(path, Big_Map(), msgs)) state.SkipWithError("save failed");
    }
    Count_Bytes(state, Big_Map_Bytes().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_Save_MapFile)->Unit(benchmark::kMillisecond);

// The load from a file in the page cache.
void BM_Read_MapFile(benchmark::State& state) {
    const std::string path = Bench_Path();
    {
        Map_Message_List msgs;
        // Without the file there is nothing to measure, so a failed save ends the process.
        if (!Save_MapFile_Unasked(path, Big_Map(), msgs)) std::abort();
    }
    MapFile_Folders folders;
    folders.MapFile_Folder = "/tmp";
    const Style_Presets presets = Build_Style_Presets(std::string());
    for (auto _ : state) {
        Map_Message_List msgs;
        Map_Data m;
        Clear_MapData(m);
        // The call gets a copy, so each pass starts from the same path whatever happens to the
        // argument.
        std::string p = path;
        if (!Read_MapFile(p, 0, m, folders, msgs, presets)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(m.Current_Map_Info.Line_Num);
    }
    Count_Bytes(state, Big_Map_Bytes().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_Read_MapFile)->Unit(benchmark::kMillisecond);

}  // namespace

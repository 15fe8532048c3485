// Reading DEM10 GML files (1125 x 750 values each, about 16 MB, written to
// a folder of its own for the run and removed afterwards): our reader
// against libxml2's SAX2 push parser (the parser under our reader) handing
// the same files to callbacks that convert the same numbers, in the same
// process.  Counters: ratio (SAX2 time / ours), the data's size and the
// values read (every value of every file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "elevation/readers/mesh_readers.h"

namespace {

constexpr int Dem_X = 1125, Dem_Y = 750;

void Write_Dem_File(const std::string& path, int seed) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataset xmlns:gml=\"http://www.opengis.net/gml/3.2\">\n"
           "<DEM><coverage>\n<gml:rangeSet>\n<gml:DataBlock>\n<gml:tupleList>\n";
    char buf[64];
    std::string block;
    for (int i = 0; i < Dem_X * Dem_Y; ++i) {
        std::snprintf(buf, sizeof buf, "地表面,%.2f\n", 10 + (i * 7 + seed) % 300000 / 100.0);
        block += buf;
    }
    out << block << "</gml:tupleList>\n</gml:DataBlock>\n</gml:rangeSet>\n"
        << "<gml:startPoint>0 0</gml:startPoint>\n</coverage></DEM>\n</Dataset>\n";
}

void BM_DEM_GML_Read_vs_SAX2(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "zv_bench_dem_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<std::string> files;
    double mb = 0;
    for (int f = 0; f < 4; ++f) {
        files.push_back(folder + "/FG-GML-5339-4" + std::to_string(f) + "-DEM10B-20161001.xml");
        Write_Dem_File(files.back(), f);
        mb += double(std::filesystem::file_size(files.back())) / (1 << 20);
    }
    std::size_t values = 0;
    auto ours = [&] {
        values = 0;
        for (const std::string& path : files) {
            std::vector<float> v;
            std::string message;
            if (!Read_GML_TupleList(path, Dem_X, Dem_Y, v, message)) state.SkipWithError(message.c_str());
            values += v.size();
        }
        return values;
    };
    std::size_t seen = 0;
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(files); };
    for (auto _ : state) zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    if (values != files.size() * Dem_X * Dem_Y || seen == 0) state.SkipWithError("a reader did not read every value");
    state.counters["data_MB"] = mb;
    state.counters["values"] = double(values);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DEM_GML_Read_vs_SAX2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

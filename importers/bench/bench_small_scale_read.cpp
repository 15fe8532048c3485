// Reading large 1:5,000,000 layer files (ZV_BENCH_MB megabytes, 200 by
// default: four fifths a boundary layer of lines, one fifth a water layer
// of areas of two rings each, written once in the program's own temporary
// folder, which goes when the program ends): our layer reader, file after
// file, against libxml2's SAX2 push parser (the parser under our reader)
// handing the same files to callbacks that convert the same numbers, in the
// same process.  Counters: ratio (SAX2 time / ours), the features and
// points staged (checked against those written) and the growth of the
// resident set while ours reads (MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "importers/small_scale_map.h"
#include "tests/support/shell.h"

namespace {

struct Layer_Set {
    std::vector<std::string> Files;
    std::size_t Features = 0, Points = 0;
};

// One layer file of about `bytes`: lines, or areas of two rings.
void Write_Layer(const std::string& path, bool areas, std::size_t bytes, Layer_Set& set) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GI>\r\n";
    std::size_t written = 0;
    char buf[256];
    std::string block;
    for (int i = 0; written < bytes; ++i) {
        const double lat = 30 + (i % 1000) * 0.01, lon = 130 + (i / 1000 % 1000) * 0.01;
        auto coordinate = [&](double y, double x) {
            std::snprintf(buf, sizeof buf, "<column><direct><coordinate>%.5f %.5f</coordinate></direct></column>\r\n", y, x);
            block += buf;
            ++set.Points;
        };
        block.clear();
        if (areas) {
            std::snprintf(buf, sizeof buf, "<水部区域 id=\"_W%d\">\r\n<名称>湖%d</名称>\r\n<area>\r\n", i, i % 100);
            block += buf;
            for (int ring = 0; ring < 2; ++ring) {
                block += "<controlPoint>\r\n";
                for (int k = 0; k < 10; ++k) coordinate(lat + ring * 0.001 + k * 0.0001, lon + (k % 3) * 0.0001);
                block += "</controlPoint>\r\n";
                ++set.Features;
            }
            block += "</area>\r\n</水部区域>\r\n";
        } else {
            std::snprintf(buf, sizeof buf, "<境界 id=\"_B%d\">\r\n<種別>%s</種別>\r\n<location>\r\n", i,
                          i % 3 == 0 ? "国界" : "行政界");
            block += buf;
            for (int k = 0; k < 20; ++k) coordinate(lat + k * 0.0001, lon + k * 0.0002);
            block += "</location>\r\n</境界>\r\n";
            ++set.Features;
        }
        out << block;
        written += block.size();
    }
    out << "</GI>\r\n";
    set.Files.push_back(path);
}

const Layer_Set& Bench_Set() {
    static Layer_Set set;
    if (!set.Files.empty()) return set;
    const char* mb = std::getenv("ZV_BENCH_MB");
    const std::size_t total = std::size_t(mb ? std::atoi(mb) : 200) << 20;
    const std::string folder = Process_Temp_Folder();
    Write_Layer(folder + "/500BL.xml", false, total / 5 * 4, set);
    Write_Layer(folder + "/500WA.xml", true, total / 5, set);
    return set;
}

void BM_Small_Scale_Read_vs_SAX2(benchmark::State& state) {
    const Layer_Set& set = Bench_Set();
    long growth = 0;
    std::size_t features = 0, points = 0, seen = 0;
    auto ours = [&] {
        features = points = 0;
        for (const std::string& path : set.Files) {
            const long before = zv_bench::Resident_KB();
            Layer_Staging staging;
            std::string message;
            if (!Read_Layer_File(path, staging, nullptr, message)) state.SkipWithError(message.c_str());
            features += staging.Features.size();
            points += staging.Points.size();
            growth = std::max(growth, zv_bench::Resident_KB() - before);
        }
        return points;
    };
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(set.Files); };
    for (auto _ : state) zv_bench::Set_Ratio(state, ours, peer, "ratio", 5);
    if (features != set.Features || points != set.Points || seen == 0)
        state.SkipWithError("a reader did not read the whole files");
    state.counters["features"] = double(features);
    state.counters["points"] = double(points);
    state.counters["rss_growth_MB"] = double(growth) / 1024;
    double mb = 0;
    for (const std::string& path : set.Files) mb += double(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["data_MB"] = mb;
}
BENCHMARK(BM_Small_Scale_Read_vs_SAX2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Reading a large JPGIS file of administrative boundaries (ZV_BENCH_MB
// megabytes, 200 by default, generated once in the program's own temporary
// folder, which goes when the program ends): our reader against libxml2's
// xmlTextReader walking every node of the same file and converting the same
// numbers, in the same process.  Counters: ratio (libxml2 time / ours) and the
// growth of the resident set while ours reads (MB), which stays with the
// data read, not a document tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "importers/jpgis.h"
#include "tests/support/shell.h"

namespace {

std::string Bench_File() {
    static std::string path;
    if (!path.empty()) return path;
    const char* mb = std::getenv("ZV_BENCH_MB");
    const std::size_t target = std::size_t(mb ? std::atoi(mb) : 200) << 20;
    path = Process_Temp_Folder() + "/jpgis.xml";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset xmlns:jps=\"urn:bench:jps\">\r\n";
    std::size_t written = 0;
    char buf[256];
    for (int i = 0; written < target; ++i) {
        std::string block;
        const double lat = 35 + (i % 1000) * 0.001, lon = 139 + (i / 1000 % 1000) * 0.001;
        for (int p = 0; p < 2; ++p) {
            std::snprintf(buf, sizeof buf,
                          "<jps:GM_Point id=\"p%d_%d\">\r\n<DirectPosition.coordinate>%.6f %.6f</DirectPosition.coordinate>\r\n"
                          "</jps:GM_Point>\r\n",
                          i, p, lat, lon + p * 0.001);
            block += buf;
        }
        std::snprintf(buf, sizeof buf, "<jps:GM_Curve id=\"c%d\">\r\n<GM_PointRef.point idref=\"p%d_0\"/>\r\n", i, i);
        block += buf;
        for (int k = 0; k < 20; ++k) {
            std::snprintf(buf, sizeof buf, "<DirectPosition.coordinate>%.6f %.6f</DirectPosition.coordinate>\r\n",
                          lat + k * 0.00001, lon + k * 0.00005);
            block += buf;
        }
        std::snprintf(buf, sizeof buf,
                      "<GM_PointRef.point idref=\"p%d_1\"/>\r\n</jps:GM_Curve>\r\n<行政界 id=\"b%d\">\r\n<線 idref=\"c%d\"/>\r\n"
                      "<データ項目>4</データ項目>\r\n</行政界>\r\n",
                      i, i, i);
        block += buf;
        out << block;
        written += block.size();
    }
    out << "</Dataset>\r\n";
    return path;
}

void BM_JPGIS_Read_vs_xmlTextReader(benchmark::State& state) {
    const std::string path = Bench_File();
    const std::vector<JPGIS_Feature_Def> defs = {{1, "<行政界 ", "<線", "", {"データ項目"}}};
    long growth = 0;
    auto ours = [&] {
        const long before = zv_bench::Resident_KB();
        JPGIS_Data data;
        std::string message;
        if (!Read_JPGIS_File(path, "", defs, data, "行政界", nullptr, message)) state.SkipWithError(message.c_str());
        growth = std::max(growth, zv_bench::Resident_KB() - before);
        return data.Curves.size();
    };
    auto peer = [&] { return Xml_Peer_Read(path); };
    for (auto _ : state) zv_bench::Set_Ratio(state, ours, peer, "ratio", 2);
    state.counters["rss_growth_MB"] = double(growth) / 1024;
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_JPGIS_Read_vs_xmlTextReader)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

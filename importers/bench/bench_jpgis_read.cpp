// Reading a large JPGIS file of administrative boundaries (ZV_BENCH_MB
// megabytes, 200 by default, generated once in the program's own temporary
// folder, which goes when the program ends): our reader against libxml2's
// SAX2 push parser (the parser under our reader) handing the same file to
// callbacks that convert the same numbers, in the same process.  Counters:
// ratio (SAX2 time / ours), text_reader_ratio (the time of libxml2's
// xmlTextReader walking the file / ours), the curves read (checked against
// those written) and the growth of the resident set while ours reads (MB),
// which stays with the data read, not a document tree.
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

int Curves_Written = 0;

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
        Curves_Written = i + 1;
    }
    out << "</Dataset>\r\n";
    return path;
}

void BM_JPGIS_Read_vs_SAX2(benchmark::State& state) {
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
    std::size_t curves = 0, seen = 0;
    auto counted = [&] { return curves = ours(); };
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(path); };
    auto text_reader = [&] { return Xml_Text_Reader_Peer_Read(path); };
    for (auto _ : state) {
        zv_bench::Set_Ratio(state, counted, peer, "ratio", 5);
        zv_bench::Set_Ratio(state, counted, text_reader, "text_reader_ratio", 1);
    }
    if (curves != std::size_t(Curves_Written) || seen == 0) state.SkipWithError("a reader did not read the whole file");
    state.counters["curves"] = double(curves);
    state.counters["rss_growth_MB"] = double(growth) / 1024;
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_JPGIS_Read_vs_SAX2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

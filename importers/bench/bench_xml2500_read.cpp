// Reading a 2500 XML city block file of N blocks (the argument: 2000, 4000,
// 8000, each block a closed boundary and an area that refers to it, written
// in the temporary folder): our reader, which resolves every reference,
// against libxml2's SAX2 push parser (the parser under our reader) handing
// the same file to callbacks that convert the same numbers, in the same
// process.  Counters: ratio (SAX2 time / ours) and the time per block in
// microseconds, which stays flat as N doubles (references are found by id,
// not by a scan of the curves); every block must have been read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "importers/xml2500.h"

namespace {

std::string Block_File(int blocks) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zv_bench_xml2500_" + std::to_string(blocks) + ".xml")).string();
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GI>\r\n";
    char buf[512];
    for (int i = 0; i < blocks; ++i) {
        const double n = (i / 100) * 100.0, e = (i % 100) * 100.0;
        std::snprintf(buf, sizeof buf, "<街区界 id=\"b%d\">\r\n<種別>街区</種別>\r\n<線 id=\"_c%d\">\r\n", i, i);
        out << buf;
        for (int k = 0; k <= 40; ++k) {
            const double t = k / 40.0 * 4;
            const double dn = t < 1 ? t : t < 2 ? 1 : t < 3 ? 3 - t : 0, de = t < 1 ? 0 : t < 2 ? t - 1 : t < 3 ? 1 : 4 - t;
            std::snprintf(buf, sizeof buf, "<column><direct><coordinate>%.1f %.1f</coordinate></direct></column>\r\n",
                          n + dn * 90, e + de * 90);
            out << buf;
        }
        std::snprintf(buf, sizeof buf,
                      "</線>\r\n</街区界>\r\n<街区区域 id=\"a%d\">\r\n<名称>本町</名称>\r\n<街区符号>%d</街区符号>\r\n"
                      "<行政コード>13101</行政コード>\r\n<代表点>\r\n<coordinate>%.1f %.1f</coordinate>\r\n</代表点>\r\n"
                      "<generator idref=\"_c%d\"/>\r\n</街区区域>\r\n",
                      i, i, n + 45, e + 45, i);
        out << buf;
    }
    out << "</GI>\r\n";
    return path;
}

void BM_Xml2500_Read_vs_SAX2(benchmark::State& state) {
    const int blocks = int(state.range(0));
    const std::string path = Block_File(blocks);
    double ours_seconds = 0;
    std::size_t features = 0, seen = 0;
    auto ours = [&] {
        const double t0 = double(clock()) / CLOCKS_PER_SEC;
        Xml2500_Staging s;
        std::string message;
        if (!Read_2500XML_File(path, "街区", s, nullptr, message)) state.SkipWithError(message.c_str());
        ours_seconds = double(clock()) / CLOCKS_PER_SEC - t0;
        return features = s.Staged_Features.size();
    };
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(path); };
    for (auto _ : state) zv_bench::Set_Ratio(state, ours, peer, "ratio", 5);
    if (features != std::size_t(blocks) || seen == 0) state.SkipWithError("a reader did not read the whole file");
    state.counters["us_per_block"] = ours_seconds * 1e6 / blocks;
    std::filesystem::remove(path);
}
BENCHMARK(BM_Xml2500_Read_vs_SAX2)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The land-price XML reader on a generated 100 MB file, beside libxml2's
// SAX2 push parser (the parser under our reader) handing the same file to
// callbacks in this process (every element seen, every attribute value
// taken, the numbers of every text converted).  Prints the ratio (SAX2 time
// / ours), the points read (checked against those written) and the peak
// memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/land_price_fixture.h"
#include "common/bench/bench_folder.h"
#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "converters/land_price.h"

namespace {

std::size_t Points_Written = 0;

const std::string& Big_File() {
    static const std::string path = [] {
        const std::string p = zv_bench::Bench_File("L01-20_13.xml");
        std::vector<land_price_test::Record> recs;
        for (int k = 0; k < 1000; ++k) {
            land_price_test::Record r;
            r.Id = std::to_string(k);
            r.Address = "東京都千代田区丸の内２－４　" + std::to_string(k);
            r.Latitude = 35 + k * 1e-4;
            recs.push_back(r);
        }
        const std::string block = land_price_test::Xml_Text(recs);
        // One file of about 100 MB: the blocks' bodies repeated with fresh ids.
        const std::size_t body = block.find("<jps:GM_Point");
        const std::size_t tail = block.rfind("</ksj:Dataset>");
        std::ofstream f(p, std::ios::binary);
        f << block.substr(0, body);
        std::size_t written = 0;
        for (int round = 0; written < (std::size_t(100) << 20); ++round) {
            std::string part = block.substr(body, tail - body);
            const std::string tag = "_r" + std::to_string(round) + "_";
            for (std::size_t at = 0; (at = part.find("\"_", at)) != std::string::npos; at += tag.size())
                part.replace(at + 1, 1, tag);
            f << part;
            written += part.size();
            Points_Written += recs.size();
        }
        f << "</ksj:Dataset>\r\n";
        return p;
    }();
    return path;
}

double Peak_MB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_LandPriceReader(benchmark::State& state) {
    const std::string& path = Big_File();
    std::size_t points = 0;
    auto ours = [&] {
        LandPrice_Points p;
        std::string problem;
        Read_LandPrice_File(path, "L01", p, nullptr, problem);
        points = p.Points.size();
        return points;
    };
    std::size_t seen = 0;
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(path); };
    for (auto _ : state) zv_bench::Set_Ratio(state, ours, peer, "ratio", 5);
    if (points != Points_Written || seen == 0) state.SkipWithError("a reader did not read the whole file");
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    const double mb = double(f.tellg()) / (1 << 20);
    state.counters["file_MB"] = mb;
    state.counters["points"] = double(points);
    state.counters["peak_RSS_MB"] = Peak_MB();
    std::printf("land-price reader: %.0f MB, %zu points; ratio (libxml2 SAX2 time / ours) printed as 'ratio'\n",
                mb, points);
}
BENCHMARK(BM_LandPriceReader)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

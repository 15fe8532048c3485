// Importing a large 1:25,000 spatial data file (ZV_BENCH_MB megabytes, 200
// by default, a Shift_JIS municipality file generated once in the program's
// own temporary folder, which goes when the program ends): the reader, and
// the whole import run (the reader, the municipality, railway and road
// conversion, the finishing steps), against libxml2's SAX2 push parser (the
// parser under our reader) handing the same file to callbacks that convert
// the same numbers, and against libxml2's xmlTextReader walking every node
// of the file and converting the same numbers, in the same process.
// Counters: ratio (SAX2 time / the reader's), import_ratio (SAX2 time / the
// import's), import_text_reader_ratio (xmlTextReader time / the import's),
// the lines staged (checked against those written), the growth of the
// resident set during the run (MB: the staging records and the map built,
// no document tree) and the file size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "importers/spatial_data_25000.h"
#include "importers/spatial_data_25000_import.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/shell.h"

namespace {

std::size_t Lines_Written = 0;

std::filesystem::path Bench_Folder() {
    static std::filesystem::path folder;
    if (!folder.empty()) return folder;
    const char* mb = std::getenv("ZV_BENCH_MB");
    const std::size_t target = std::size_t(mb ? std::atoi(mb) : 200) << 20;
    folder = std::filesystem::path(Process_Temp_Folder()) / "spatial_25000";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "13101.xml", std::ios::binary);
    auto put = [&out](const std::string& utf8) {
        std::string sjis;
        if (!Utf8_to_Sjis(utf8, sjis).ok) std::abort();  // a text the fixture cannot hold
        out << sjis;
        return utf8.size();
    };
    put("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<dataset>\r\n");
    // The municipality: a square of four boundaries 0.5 degrees wide.
    const double x0 = 502200, y0 = 127800, side = 1800;
    const double corners[5][2] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}};
    char buf[256];
    std::string refs;
    for (int k = 0; k < 4; ++k) {
        std::snprintf(buf, sizeof buf,
                      "<GyoseiKai id='G%d'>\r\n<Shurui>町村指定都市の区界</Shurui>\r\n<controlPoint>%.1f %.1f</controlPoint>\r\n"
                      "<controlPoint>%.1f %.1f</controlPoint>\r\n</GyoseiKai>\r\n",
                      k, corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
        put(buf);
        ++Lines_Written;
        refs += "<Kai idref='G" + std::to_string(k) + "'/>\r\n";
    }
    put("<GyoseiDaihyoten id='D0'>\r\n" + refs + "<position>503100 128700</position>\r\n<Namae>千代田区</Namae>\r\n</GyoseiDaihyoten>\r\n");
    // Railways and roads of twenty vertices each, named in turns.
    std::size_t written = 0;
    for (int i = 0; written < target; ++i) {
        const bool rail = i % 10 == 0;
        std::string block = rail ? "<TetsudoKukan id='T" + std::to_string(i) + "'>\r\n<Shubetsu>普通鉄道</Shubetsu>\r\n"
                                 : "<DoroKukan id='R" + std::to_string(i) + "'>\r\n<Shubetsu>一般道</Shubetsu>\r\n"
                                   "<Fukuin>3.0m以上5.5m未満</Fukuin>\r\n";
        block += "<Namae>" + std::string(rail ? "線" : "通り") + std::to_string(i % 500) + "</Namae>\r\n";
        const double x = x0 + 10 + (i % 1000) * 1.7, y = y0 + 10 + (i / 1000 % 1000) * 1.7;
        for (int k = 0; k < 20; ++k) {
            std::snprintf(buf, sizeof buf, "<controlPoint>%.2f %.2f</controlPoint>\r\n", x + k * 0.05, y + k * 0.03);
            block += buf;
        }
        block += rail ? "</TetsudoKukan>\r\n" : "</DoroKukan>\r\n";
        written += put(block);
        ++Lines_Written;
    }
    put("</dataset>\r\n");
    return folder;
}

void BM_Spatial_25000_Import_vs_SAX2(benchmark::State& state) {
    const std::filesystem::path folder = Bench_Folder();
    const std::string path = (folder / "13101.xml").string();
    long growth = 0;
    auto ours = [&] {
        const long before = zv_bench::Resident_KB();
        Map_Data map;
        Clear_MapData(map);
        Program_Settings settings;
        Spatial_25000_Request request;
        request.Folder = folder.string();
        request.Files = {"13101.xml"};
        request.Road = true;
        std::string message, warnings;
        if (!Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, request, nullptr, message, warnings))
            state.SkipWithError(message.c_str());
        growth = std::max(growth, zv_bench::Resident_KB() - before);
        return map.Current_Map_Info.Line_Num;
    };
    std::size_t seen = 0, lines = 0;
    auto peer = [&] { return seen = Xml_Sax2_Peer_Read(path); };
    auto text_reader = [&] { return Xml_Text_Reader_Peer_Read(path); };
    // The reader alone against the peer, which reads and converts the same;
    // the whole run beside it as "import_ratio".
    auto reader = [&] {
        Spatial_Staging staging;
        std::string message;
        if (!Read_25000_XML(path, staging, nullptr, message)) state.SkipWithError(message.c_str());
        lines = staging.Lines.size();
        return staging.Coordinates.size();
    };
    for (auto _ : state) {
        zv_bench::Set_Ratio(state, reader, peer, "ratio", 5);
        zv_bench::Set_Ratio(state, ours, peer, "import_ratio", 3);
        zv_bench::Set_Ratio(state, ours, text_reader, "import_text_reader_ratio", 1);
    }
    if (lines != Lines_Written || seen == 0) state.SkipWithError("a reader did not read the whole file");
    state.counters["lines"] = double(lines);
    state.counters["rss_growth_MB"] = double(growth) / 1024;
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_Spatial_25000_Import_vs_SAX2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Reading a generated tagged data file in Shift_JIS of 200,000 rows x 10
// data items (rows named 地点000000 ..., integers, decimals with a point and
// a few missing cells; Japanese captions) joined to a map of 200,000 area
// objects, as a user's file is read: bytes to text to data
// (BM_Read_Tagged_CSV), beside iconv converting the whole file first and
// the reader taking that text; it prints "ratio" = that time / ours.  The
// same read as a data insertion makes it, the look at the map the file
// names and the load (BM_Insert_Tagged_CSV), beside the same peer.  And
// writing the loaded data back as tagged text.
//
// BM_Read_Tagged_CSV_File reads the file named by ZV_TAGGED_CSV instead
// the same way (the map handed over by a move); the peer script
// tagged_csv_vs_pandas.py runs it beside pandas.read_csv on the same file.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "attrdata/accessors.h"
#include "attrdata/bench/tagged_sample_map.h"
#include "attrdata/data_file_peek.h"
#include "attrdata/open_data.h"
#include "attrdata/tagged_text_reader.h"
#include "attrdata/tagged_text_writer.h"
#include "common/bench/bench_folder.h"
#include "common/bench/bench_ratio.h"
#include "common/bench/tagged_sample.h"
#include "common/text_encoding.h"

namespace {

constexpr int Rows = 200000;
constexpr int Items = 10;

const Map_Data& Big_Map() {
    static const Map_Data map = zv_bench::Tagged_Sample_Map(Rows);
    return map;
}

const std::string& Big_Text() {
    static const std::string text = zv_bench::Tagged_Sample_Text(Rows, Items);
    return text;
}

// The text in Shift_JIS, written once to the benchmark's folder.
const std::string& Big_File() {
    static const std::string path = [] {
        std::string bytes;
        if (!Utf8_to_Sjis(Big_Text(), bytes).ok) std::abort();
        const std::string p = zv_bench::Bench_File("data.csv");
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

// A host that hands over the map kept in `ready`; the reader's map goes
// back there after each read (a move, in the timing as a map read's is not).
Data_Load_Host Moving_Host(Map_Data& ready) {
    Data_Load_Host h;
    h.Read_Map = [&ready](std::string&, Map_Data& map, int32_t) {
        map = std::move(ready);
        return true;
    };
    return h;
}

// True when the data read are those of the text: every row (each name
// found on the map), every item with its Japanese caption and unit.
bool Read_Whole(const Attribute_Data& ad) {
    if (ad.Data_Info.Layer_Num != 1 || ad.Layers[0].Object_Num != Rows || ad.Layers[0].Item_Num != Items) return false;
    const Data_Item& last = Get_Item_Ref(ad, Items - 1, 0);
    return last.Title == "項目" + std::to_string(Items - 1) && last.Unit == "人";
}

// Reads the file at `path` as a user's file is read, the map taken from
// and given back to `ready`.
bool Load_File(const std::string& path, Data_Load_Host& host, Map_Data& ready, Attribute_Data& ad) {
    Data_Load_Source source;
    source.File_Name = path;
    Map_Data map;
    Data_Load_Outcome outcome;
    const bool ok = Load_Data_Dispatch(source, ad, map, host, outcome);
    ready = std::move(map);
    return ok;
}

// The peer of the reads: the whole file read and converted by iconv, then
// the text read; `ok` false when it was not read whole.
class Iconv_Peer {
public:
    Iconv_Peer(const std::string& path, Data_Load_Host& host, Map_Data& ready, bool& ok)
        : path_(path), host_(host), ready_(ready), ok_(ok), cd_(iconv_open("UTF-8", "CP932")) {}
    ~Iconv_Peer() { iconv_close(cd_); }
    Iconv_Peer(const Iconv_Peer&) = delete;
    Iconv_Peer& operator=(const Iconv_Peer&) = delete;

    void operator()() {
        std::ifstream in(path_, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0'), text(bytes.size() * 3 / 2, '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        char* src = bytes.data();
        char* dst = text.data();
        std::size_t left = bytes.size(), room = text.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        ok_ = iconv(cd_, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && ok_;
        text.resize(static_cast<std::size_t>(dst - text.data()));
        Attribute_Data ad;
        Map_Data map;
        Tagged_Line_Reader lines(std::move(text));
        Tagged_Read_Result result;
        ok_ = Read_Tagged_Data(lines, Detect_Tagged_Delimiter(lines), ad, map, host_, result) && Read_Whole(ad) && ok_;
        ready_ = std::move(map);
    }

private:
    const std::string& path_;
    Data_Load_Host& host_;
    Map_Data& ready_;
    bool& ok_;
    iconv_t cd_;
};

// Times `read` of the generated file, the map taken from and given back
// to `ready` (true when it read the file whole), beside the peer, and
// counts the bytes read and the size of the data.
template <class Read> void Time_Beside_Iconv(benchmark::State& state, Read read) {
    const std::string& path = Big_File();
    Map_Data ready = Big_Map();
    Data_Load_Host host = Moving_Host(ready);
    bool ok = true;
    const auto ours = [&] { ok = read(path, host, ready) && ok; };
    Iconv_Peer peer(path, host, ready, ok);
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    if (!ok) state.SkipWithError("read failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::ifstream(path, std::ios::ate).tellg()));
    state.counters["rows"] = Rows;
    state.counters["items"] = Items;
}

void BM_Read_Tagged_CSV(benchmark::State& state) {
    Time_Beside_Iconv(state, [](const std::string& path, Data_Load_Host& host, Map_Data& ready) {
        Attribute_Data ad;
        return Load_File(path, host, ready, ad) && Read_Whole(ad);
    });
}
BENCHMARK(BM_Read_Tagged_CSV)->Unit(benchmark::kMillisecond)->Iterations(3);

// A data insertion's reading of the same file (as Insert_Data reads it):
// the look at the map it names keeps the lines it read, and the load takes
// them, so the file is read and its code page decided once.  Beside the
// same peer: the file read and converted once.
void BM_Insert_Tagged_CSV(benchmark::State& state) {
    Time_Beside_Iconv(state, [](const std::string& path, Data_Load_Host& host, Map_Data& ready) {
        Data_Load_Source source;
        source.File_Name = path;
        int16_t own_points = 7;
        const bool looked =
            Get_DataFile_MapName(path, "", own_points, host.Ask_Code_Page, nullptr, &source.File_Lines) == "big" &&
            own_points == 0 && source.File_Lines;
        Attribute_Data ad;
        Map_Data map;
        Data_Load_Outcome outcome;
        const bool loaded = looked && Load_Data_Dispatch(source, ad, map, host, outcome) && Read_Whole(ad);
        ready = std::move(map);
        return loaded;
    });
}
BENCHMARK(BM_Insert_Tagged_CSV)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    Map_Data ready = Big_Map();
    Data_Load_Host host = Moving_Host(ready);
    const double rss_before = Peak_RSS_MB();
    for (auto _ : state) {
        Attribute_Data ad;
        if (!Load_File(path, host, ready, ad) || ad.Layers[0].Object_Num != Rows) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(ad.Data_Count.DataItem_Num);
    }
    const std::size_t size = static_cast<std::size_t>(std::ifstream(path, std::ios::ate).tellg());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["peak_extra_mb"] = Peak_RSS_MB() - rss_before;
}
// One read per repetition, so the comparison script can take the best of
// three as it does for pandas.
BENCHMARK(BM_Read_Tagged_CSV_File)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_Write_Tagged_Text(benchmark::State& state) {
    Map_Data ready = Big_Map();
    Data_Load_Host host = Moving_Host(ready);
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

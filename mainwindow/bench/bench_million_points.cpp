// Opening data of a million point objects as the main window does: a map
// file of 1,000,000 named point objects and a tagged CSV of one numeric
// item for them, both written into a temporary folder first, then read by
// Open_Data (the map reader, the rows matched to the objects by name, the
// object-name index, the new data set's completion).  Counters:
//   s_per_load         the load's seconds (the goal is under 1.5)
//   file_MB            the map file and the CSV together
//   peak_MB            the rise of the peak resident set during the load
//   bytes_per_point    (peak rise - file bytes) / points (the goal is under 450)
//   held_per_point     heap bytes the loaded data hold, per point
//   allocs_per_point   heap allocations made by the load, per point
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "common/text_encoding.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "styles/style_presets.h"
#include "tests/support/mesh_grid.h"

// Every heap allocation of the program is counted: calls, and the bytes
// held now and at their peak.
namespace {
std::atomic<int64_t> allocations{0}, held{0}, peak_held{0};
void* Counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    const int64_t now = held.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed) +
                        int64_t(malloc_usable_size(p));
    int64_t top = peak_held.load(std::memory_order_relaxed);
    while (now > top && !peak_held.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
    return p;
}
void Uncounted(void* p) {
    if (!p) return;
    held.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

constexpr int32_t kPoints = 1000000;

struct Files {
    QTemporaryDir dir;  // removed, with the files, when the program ends
    std::string csv, map;
    double bytes = 0;
    bool made = false;
};

// The map (objects "地点<n>" of the group "地点" scattered over a
// latitude/longitude box) and the CSV of their values, in Shift_JIS.
Files& Make_Files() {
    static Files files;
    Files* f = &files;
    if (f->made) return *f;
    f->made = true;
    f->map = f->dir.filePath("points.mpf").toStdString();
    f->csv = f->dir.filePath("points.csv").toStdString();
    {
        Map_Data m;
        Make_Point_Map(m, kPoints, {129, 30, 146, 45}, 5);
        Map_Message_List messages;
        if (!Save_MapFile_Unasked(f->map, m, messages)) std::abort();
    }
    std::mt19937 rng(6);
    std::string text = "MAP,points\r\nTITLE,人口\r\nUNIT,人\r\n";
    std::uniform_int_distribution<int> value(1, 1000000);
    for (int32_t i = 0; i < kPoints; ++i) text += "地点" + std::to_string(i) + "," + std::to_string(value(rng)) + "\r\n";
    std::string sjis;
    if (!Utf8_to_Sjis(text, sjis).ok) std::abort();
    std::ofstream(f->csv, std::ios::binary) << sjis;
    f->bytes = double(std::filesystem::file_size(f->map) + std::filesystem::file_size(f->csv));
    return *f;
}

long Status_KB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    long v = 0;
    while (in >> k) {
        if (k == key) {
            in >> v;
            return v;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

void BM_Open_Million_Points(benchmark::State& state) {
    Files& f = Make_Files();
    double seconds = 1e9, peak_mb = 0, held_bytes = 0, allocs = 0;
    for (auto _ : state) {
        Attribute_Data attr;
        Map_Data map;
        ObjectName_Index_Info index;
        Picture_Store pictures;
        Main_Data d{attr, map, index, pictures, Program_Style_Presets};
        Program_Settings s;
        Program_Places places;
        places.Config_Folder = f.dir.filePath("config").toStdString();
        places.Data_Folder = ZV_SOURCE_DIR "/data";
        places.Samples_Folder = f.dir.path().toStdString();  // the map is found beside the CSV
        places.User_Folder = f.dir.filePath("user").toStdString();
        Init_Program_Settings(s, places);
        Data_Loader loader(d, s, places, Data_Load_Questions{});
        Data_Load_Source src;
        src.File_Name = f.csv;
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident set starts again from here
        const long rss_before = Status_KB("VmRSS:");
        const int64_t held_before = held.load(), allocs_before = allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Open_Data(d, src, loader, s);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!ok || attr.Layers.empty() || attr.Layers[0].Object_Num != kPoints) state.SkipWithError("load failed");
        peak_mb = double(Status_KB("VmHWM:") - rss_before) / 1024;
        held_bytes = double(held.load() - held_before);
        allocs = double(allocations.load() - allocs_before);
    }
    state.counters["s_per_load"] = seconds;
    state.counters["file_MB"] = f.bytes / 1e6;
    state.counters["peak_MB"] = peak_mb;
    state.counters["bytes_per_point"] = (peak_mb * 1024 * 1024 - f.bytes) / kPoints;
    state.counters["held_per_point"] = held_bytes / kPoints;
    state.counters["allocs_per_point"] = allocs / kPoints;
}
BENCHMARK(BM_Open_Million_Points)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

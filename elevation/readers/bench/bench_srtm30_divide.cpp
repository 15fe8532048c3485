// The division of one SRTM30 source tile (E100N40, 4800 x 6000 samples,
// 57.6 MB) into its 2000 one-degree files, beside GDAL cutting the same
// windows in this process (the tile opened through its EHdr header, each
// 120 x 120 window read with GDALRasterIO and written as the same
// big-endian file): the counter "ratio" is GDAL's time over ours.  Each
// run writes into a fresh folder, as a first division does (replacing
// existing files makes the file system flush each one on its rename).
#include <benchmark/benchmark.h>
#include <gdal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../tests/elevation_fixture.h"
#include "common/bench/bench_ratio.h"
#include "elevation/readers/srtm30_divide.h"
#include "elevation/readers/tile_names.h"

namespace fs = std::filesystem;

namespace {

struct Source {
    fs::path dir = fs::temp_directory_path() / "zv_bench_srtm30";
    Source() {
        fs::create_directories(dir / "in");
        elevation_test::Write_File((dir / "in/E100N40.DEM").string(), elevation_test::SRTM30_Source_Bytes(4800, 6000));
        std::ofstream(dir / "in/E100N40.HDR") << "BYTEORDER M\nLAYOUT BIL\nNROWS 6000\nNCOLS 4800\nNBANDS 1\nNBITS 16\n"
                                                 "PIXELTYPE SIGNEDINT\nULXMAP 100.00416666667\nULYMAP 39.99583333333\n"
                                                 "XDIM 0.00833333333333\nYDIM 0.00833333333333\n";
    }
    ~Source() { fs::remove_all(dir); }
};

// GDAL's cut: every window read and written as a divided file.
bool Gdal_Divide(const fs::path& in, const fs::path& out) {
    GDALDatasetH ds = GDALOpen(in.string().c_str(), GA_ReadOnly);
    if (!ds) return false;
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    std::vector<int16_t> win(120 * 120);
    std::vector<unsigned char> bytes(28800);
    bool ok = true;
    for (int i = 0; ok && i < 50; ++i)
        for (int d = 0; ok && d < 40; ++d) {
            ok = GDALRasterIO(band, GF_Read, 120 * d, 120 * i, 120, 120, win.data(), 120, 120, GDT_Int16, 0, 0) ==
                 CE_None;
            for (size_t k = 0; k < win.size(); ++k) {
                bytes[2 * k] = static_cast<unsigned char>(uint16_t(win[k]) >> 8);
                bytes[2 * k + 1] = static_cast<unsigned char>(uint16_t(win[k]) & 0xff);
            }
            const fs::path p = out / (Get_IdoKedo_Strings_NSWE(40 - i - 1, 100 + d) + ".srtm30zvl");
            FILE* f = std::fopen(p.string().c_str(), "wb");
            ok = ok && f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (f) std::fclose(f);
        }
    GDALClose(ds);
    return ok;
}

void BM_SRTM30_Divide_57MB(benchmark::State& state) {
    GDALAllRegister();
    Source s;
    std::string message;
    int32_t written = 0;
    int run = 0;
    auto fresh = [&](const char* side) {
        const fs::path out = s.dir / (side + std::to_string(run++));
        fs::create_directories(out);
        return out;
    };
    auto ours = [&] {
        written = 0;
        return Divide_SRTM30_File((s.dir / "in").string(), "E100N40.DEM", fresh("ours").string(), nullptr, message,
                                  &written);
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.counters["files"] = written;
    state.counters["MB_per_s"] = benchmark::Counter(57.6, benchmark::Counter::kIsIterationInvariantRate);
    zv_bench::Set_Ratio(
        state, ours, [&] { return Gdal_Divide(s.dir / "in/E100N40.DEM", fresh("gdal")); }, "ratio", 3);
}
BENCHMARK(BM_SRTM30_Divide_57MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

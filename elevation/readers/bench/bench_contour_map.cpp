// A contour map built end to end from one 3601 x 3601 grid (an ASTER GDEM
// tile file) at 20 levels: the file read, the contours and frames traced,
// the lines cleaned, the bands made, the line ends connected, inside the
// import frame; beside GDAL reading the same file (GTiff) and tracing the
// same levels into an in-memory layer in this process (GDALContourGenerate).
// The counter "ratio" is GDAL's time over ours; GDAL makes lines only.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <filesystem>

#include "../tests/elevation_fixture.h"
#include "common/bench/bench_ratio.h"
#include "common/program_settings.h"
#include "contour/mesh_contour.h"
#include "elevation/readers/elevation_import.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

namespace fs = std::filesystem;

namespace {

// Hills and pits over the tile, so that every level has many lines.
double Relief(double lon, double lat) {
    double z = 500;
    for (int k = 0; k < 12; ++k) {
        const double cx = 139 + 0.08 * ((k * 37) % 12), cy = 35 + 0.08 * ((k * 53) % 12);
        const double d2 = ((lon - cx) * (lon - cx) + (lat - cy) * (lat - cy)) / 0.01;
        z += (k % 2 ? -300 : 400) * std::exp(-d2);
    }
    return z + 100 * std::sin(lon * 40) * std::cos(lat * 30);
}

void BM_ContourMap_3601x3601_20Levels(benchmark::State& state) {
    GDALAllRegister();
    const fs::path dir = fs::temp_directory_path() / "zv_bench_contour_map";
    fs::create_directories(dir);
    const fs::path tif = dir / "ASTGTM2_N35E139_dem.tif";
    elevation_test::Write_File(tif.string(), elevation_test::ASTER_Bytes(35, 139, Relief));
    Elevation_Request r;
    r.Source = Elevation_ASTER;
    r.Folder = dir.string();
    r.Range = World_Range{35, 139, 36, 140, true};
    for (int i = 0; i < 20; ++i) r.Levels.push_back(150.5 + 45 * i);
    clsMeshContour grid;
    Map_Data map;
    Elevation_Outcome out;
    auto ours = [&] {
        Clear_MapData(map);
        out = Convert_Elevation(map, r, Program_Option_Info{}, Program_Style_Presets, grid, nullptr, nullptr);
        return out.Made;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.counters["lines"] = map.Current_Map_Info.Line_Num;
    state.counters["objects"] = map.Current_Map_Info.Object_Num;

    std::vector<double> levels;
    for (double L : r.Levels) levels.push_back(L + clsMeshContour::Level_Offset);
    int64_t features = 0;
    auto gdal = [&] {
        GDALDatasetH ds = GDALOpen(tif.string().c_str(), GA_ReadOnly);
        GDALDatasetH store = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(store, "contour", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH elev = OGR_Fld_Create("elev", OFTReal);
        OGR_L_CreateField(layer, elev, 0);
        OGR_Fld_Destroy(elev);
        GDALContourGenerate(GDALGetRasterBand(ds, 1), 0, 0, static_cast<int>(levels.size()), levels.data(), 0, 0, layer,
                            -1, 0, nullptr, nullptr);
        features = OGR_L_GetFeatureCount(layer, 1);
        GDALClose(store);
        GDALClose(ds);
    };
    zv_bench::Set_Ratio(state, ours, gdal, "ratio", 2);
    state.counters["gdal_lines"] = double(features);
    fs::remove_all(dir);
}
BENCHMARK(BM_ContourMap_3601x3601_20Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Contour lines of an elevation tile (3601 x 3601 nodes, 20 levels) beside
// GDAL's contour generator (GDALContourGenerate) on the same grid and levels
// in this process, from an in-memory raster into an in-memory layer: the
// counter "ratio" is GDAL's time over ours; also the share of the grid's
// cells that the block tree let the tracing examine.  Also the frame sides.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <numeric>

#include "../tests/gdal_contour_oracle.h"
#include "common/bench/bench_ratio.h"

using namespace contour_test;

namespace {

struct Tile {
    clsMeshContour grid;
    std::vector<double> levels;
    Tile() {
        Fill_Random_Grid(grid, 3601, 3601, 6, 0.2, 1, -1, 139, 36);
        levels = Pick_Levels(grid, 20, 7);
    }
};

Tile& tile() {
    static Tile t;
    return t;
}

// The peer: the grid as a one-band in-memory raster (pixel is area, as the
// tile's nodes), traced into a fresh in-memory layer every run.
struct Gdal_Contours {
    GDALDatasetH raster = nullptr;
    GDALDatasetH store = nullptr;
    std::vector<double> levels;
    int64_t features = 0;
    explicit Gdal_Contours(const Tile& t) {
        GDALAllRegister();
        const clsMeshContour& g = t.grid;
        const int w = g.XMesh_Num(), h = g.YMesh_Num();
        const double dx = g.Xmesh_Size() / (w - 1), dy = g.YMesh_Size() / (h - 1);
        raster = GDALCreate(GDALGetDriverByName("MEM"), "", w, h, 1, GDT_Float64, nullptr);
        double gt[6] = {g.X_plus() - dx / 2, dx, 0, g.Y_Plus() - dy / 2, 0, dy};
        GDALSetGeoTransform(raster, gt);
        std::vector<double> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) row[static_cast<size_t>(x)] = g.GetMeshValue(x, y);
            if (GDALRasterIO(GDALGetRasterBand(raster, 1), GF_Write, 0, y, w, 1, row.data(), w, 1, GDT_Float64, 0, 0) !=
                CE_None)
                break;
        }
        for (double L : t.levels) levels.push_back(L + clsMeshContour::Level_Offset);
        store = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
    }
    ~Gdal_Contours() {
        GDALClose(store);
        GDALClose(raster);
    }
    void Run() {
        OGRLayerH layer = GDALDatasetCreateLayer(store, "contour", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH elev = OGR_Fld_Create("elev", OFTReal);
        OGR_L_CreateField(layer, elev, 0);
        OGR_Fld_Destroy(elev);
        GDALContourGenerate(GDALGetRasterBand(raster, 1), 0, 0, static_cast<int>(levels.size()), levels.data(), 0, 0,
                            layer, -1, 0, nullptr, nullptr);
        features = OGR_L_GetFeatureCount(layer, 1);
        GDALDatasetDeleteLayer(store, 0);
    }
};

void BM_ContourLines_3601x3601_20Levels(benchmark::State& state) {
    Tile& t = tile();
    Contour_Lines out;
    auto ours = [&] {
        t.grid.GetContourLines(t.levels, out);
        return out.Points.data();
    };
    for (auto _ : state) ours();
    const auto& visited = t.grid.Cells_Visited();
    const double examined = double(std::accumulate(visited.begin(), visited.end(), int64_t(0)));
    state.counters["lines"] = double(out.Lines.size());
    state.counters["points"] = double(out.Points.size());
    state.counters["cells_examined_share"] = examined / (3600.0 * 3600.0 * double(t.levels.size()));
    Gdal_Contours gdal(t);
    zv_bench::Set_Ratio(
        state, ours, [&] { gdal.Run(); }, "ratio", 3);
    state.counters["gdal_lines"] = double(gdal.features);
}
BENCHMARK(BM_ContourLines_3601x3601_20Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameLines_3601_20Levels(benchmark::State& state) {
    Tile& t = tile();
    std::vector<int32_t> bands;
    std::vector<Contour_Point> pts;
    for (auto _ : state)
        for (int32_t side = 0; side < 4; ++side)
            benchmark::DoNotOptimize(t.grid.GetFrameLines(side, t.levels, bands, pts));
}
BENCHMARK(BM_FrameLines_3601_20Levels)->Unit(benchmark::kMicrosecond);

}  // namespace

// Contour lines of an elevation tile (3601 x 3601 nodes, 20 levels) beside
// gdal_contour on the same grid and levels, run from here: the counters
// give both wall times and their ratio, and the share of the grid's cells
// that the block tree let the tracing examine.  Also the frame sides.
#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>

#include "../tests/gdal_contour_oracle.h"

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

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The best of three gdal_contour runs (GeoPackage output), in seconds; 0
// when the tool is missing or fails.
double gdal_seconds(Tile& t, const Temp_Folder& dir) {
    if (!Gdal_Available() || !Write_GeoTIFF(dir / "grid.tif", t.grid)) return 0;
    double best = 0;
    for (int k = 0; k < 3; ++k) {
        const std::string out = dir / "lines.gpkg";
        Run("rm -f '" + out + "'");
        const auto t0 = std::chrono::steady_clock::now();
        int rc = -1;
        Run("gdal_contour -q -f GPKG -a elev -fl" + Level_Args(t.levels) + " '" + (dir / "grid.tif") + "' '" + out +
                "'",
            &rc);
        const double s = seconds_since(t0);
        if (rc != 0) return 0;
        if (k == 0 || s < best) best = s;
    }
    return best;
}

void BM_ContourLines_3601x3601_20Levels(benchmark::State& state) {
    Tile& t = tile();
    Temp_Folder dir;
    const double gdal = gdal_seconds(t, dir);
    Contour_Lines out;
    double best = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        t.grid.GetContourLines(t.levels, out);
        const double s = seconds_since(t0);
        state.SetIterationTime(s);
        if (best == 0 || s < best) best = s;
        benchmark::DoNotOptimize(out.Points.data());
    }
    const auto& visited = t.grid.Cells_Visited();
    const double examined = double(std::accumulate(visited.begin(), visited.end(), int64_t(0)));
    state.counters["lines"] = double(out.Lines.size());
    state.counters["points"] = double(out.Points.size());
    state.counters["cells_examined_share"] = examined / (3600.0 * 3600.0 * double(t.levels.size()));
    state.counters["ours_s"] = best;
    state.counters["gdal_contour_s"] = gdal;
    state.counters["gdal_over_ours"] = best > 0 ? gdal / best : 0;
}
BENCHMARK(BM_ContourLines_3601x3601_20Levels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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

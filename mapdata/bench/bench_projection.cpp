// Points per second of the projections, the plane rectangular conversion and
// the datum shift on 10^6 points, with PROJ's own tools on the same points as
// the reference (run once each; they include process start and text I/O).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mapdata/datum.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

constexpr int N = 1000000;

struct Pt {
    float a, b;
};

// Longitudes and latitudes over Japan.
const std::vector<Pt>& LonLat_Points() {
    static const std::vector<Pt> pts = [] {
        std::vector<Pt> v(N);
        uint32_t s = 1;
        for (auto& p : v) {
            s = s * 1664525u + 1013904223u;
            p.a = 122 + 32 * float(s >> 8) / 16777216.0f;
            s = s * 1664525u + 1013904223u;
            p.b = 24 + 22 * float(s >> 8) / 16777216.0f;
        }
        return v;
    }();
    return pts;
}

// Easting/northing within 250 km of a zone origin.
const std::vector<Pt>& Plane_Points() {
    static const std::vector<Pt> pts = [] {
        std::vector<Pt> v(N);
        uint32_t s = 7;
        for (auto& p : v) {
            s = s * 1664525u + 1013904223u;
            p.a = -175000 + 350000 * float(s >> 8) / 16777216.0f;
            s = s * 1664525u + 1013904223u;
            p.b = -175000 + 350000 * float(s >> 8) / 16777216.0f;
        }
        return v;
    }();
    return pts;
}

Map_Info LatLong_Map(int32_t projection) {
    Map_Info m;
    m.Coordinate.System = 0;
    m.Coordinate.Datum = 1;
    m.Coordinate.Projection = projection;
    m.Coordinate.Center = {135, 35};
    return m;
}

void BM_Forward(benchmark::State& state) {
    const Map_Info map = LatLong_Map(int32_t(state.range(0)));
    const auto& pts = LonLat_Points();
    for (auto _ : state) {
        float sx = 0;
        for (const auto& p : pts) {
            float X = 0, Y = 0;
            IdoKedo_to_Zahyo(X, Y, p.a, p.b, map);
            sx += X + Y;
        }
        benchmark::DoNotOptimize(sx);
    }
    state.SetItemsProcessed(state.iterations() * N);
    state.SetLabel(Get_Projection_Name(int32_t(state.range(0))));
}

void BM_Inverse(benchmark::State& state) {
    const Map_Info map = LatLong_Map(int32_t(state.range(0)));
    std::vector<Pt> xy(N);
    const auto& pts = LonLat_Points();
    for (int i = 0; i < N; ++i) IdoKedo_to_Zahyo(xy[i].a, xy[i].b, pts[i].a, pts[i].b, map);
    for (auto _ : state) {
        float s = 0;
        for (const auto& p : xy) {
            float lon = 0, lat = 0;
            Zahyo_to_IdoKedo(lon, lat, p.a, p.b, map);
            s += lon + lat;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * N);
    state.SetLabel(Get_Projection_Name(int32_t(state.range(0))));
}

void BM_Plane_to_LatLong(benchmark::State& state) {
    const auto& pts = Plane_Points();
    for (auto _ : state) {
        double s = 0;
        for (const auto& p : pts) {
            double lat = 0, lon = 0;
            Heimen_to_IdoKedo(2, 9, p.b, p.a, lat, lon);
            s += lat + lon;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_Tokyo_to_JGD(benchmark::State& state) {
    const auto& pts = LonLat_Points();
    for (auto _ : state) {
        double s = 0;
        for (const auto& p : pts) {
            double lat = 0, lon = 0;
            Tokyo_to_JGD(p.b, p.a, lat, lon);
            s += lat + lon;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

// Runs a PROJ tool over the same points written as text; skipped when the
// tool is not installed.
void Run_Reference(benchmark::State& state, const std::vector<Pt>& pts, const std::string& tool) {
    char path[] = "/tmp/zv_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    FILE* f = fdopen(fd, "w");
    for (const auto& p : pts) std::fprintf(f, "%.9g %.9g\n", p.a, p.b);
    std::fclose(f);
    const std::string cmd = tool + " < " + path + " > /dev/null";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError(("failed: " + tool).c_str());
            break;
        }
    }
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}

void BM_Reference_proj_merc(benchmark::State& state) {
    Run_Reference(state, LonLat_Points(), "proj -f %.9f +proj=merc +R=6370000 +lon_0=135");
}

void BM_Reference_proj_tmerc_inverse(benchmark::State& state) {
    Run_Reference(state, Plane_Points(),
                  "proj -I -f %.12f +proj=tmerc +lat_0=36 +lon_0=139.833333333333 +k=0.9999 "
                  "+ellps=GRS80 +units=m");
}

void BM_Reference_cs2cs_Tokyo_to_JGD(benchmark::State& state) {
    Run_Reference(state, LonLat_Points(),
                  "cs2cs -f %.12f +proj=longlat +a=6377397.155 +rf=299.152813 "
                  "+towgs84=-146.414,507.337,680.507 +no_defs +to +proj=longlat +ellps=GRS80 "
                  "+towgs84=0,0,0 +no_defs");
}

}  // namespace

BENCHMARK(BM_Forward)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inverse)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_to_LatLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokyo_to_JGD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_proj_merc)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_proj_tmerc_inverse)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_cs2cs_Tokyo_to_JGD)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

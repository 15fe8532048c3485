// The editor's whole-map commands on a map of 1,000,000 vertices (10,000
// lines of 100) beside PROJ's C API on the same points in this process:
// the Tokyo to JGD2000 conversion (inverse Sanson, geocentric shift,
// Sanson) and the turn to north up (an affine step); and the thinning of
// 500,000 vertices of a plane map, alone.
// Counter "ratio" = the peer's time / ours.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "editor/map_transform.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"

namespace {

// Lines of `points` vertices: a random walk with steps of about `step`.
Map_Data Walk_Map(int32_t lines, int32_t points, float step, uint32_t seed) {
    Map_Data m;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate = {System_LatLong, Datum_Tokyo, 0, Map_Projection::Sanson, {138.0f, 36.0f}};
    m.Current_Map_Info.Scale_Value = 1;
    m.Current_Map_Info.Scale_Unit = "km";
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> start(-1500, 1500), dir(-1, 1);
    for (int32_t l = 0; l < lines; ++l) {
        Redim_Line_Data(m, l);
        Map_Line& line = m.Line_Data[size_t(l)];
        Init_Line(line);
        line.Points.resize(size_t(points));
        line.Point_Num = points;
        Point_Data p{start(rng), start(rng) - 4000};
        for (Point_Data& q : line.Points) {
            q = p;
            p.X += step * (1 + dir(rng));
            p.Y += step * dir(rng);
        }
        line.Edit_Target = true;
        m.Current_Map_Info.Line_Num = l + 1;
    }
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    return m;
}

struct Xy {
    std::vector<double> x, y;
};
Xy Points_of(const Map_Data& m, double factor) {
    Xy p;
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
        for (const Point_Data& q : m.Line_Data[size_t(l)].Points) {
            p.x.push_back(double(q.X) * factor);
            p.y.push_back(-double(q.Y) * factor);
        }
    return p;
}

double Proj_Run(PJ* pj, Xy p) {
    proj_trans_generic(pj, PJ_FWD, p.x.data(), sizeof(double), p.x.size(), p.y.data(), sizeof(double), p.y.size(),
                       nullptr, 0, 0, nullptr, 0, 0);
    return p.x.back();
}

const char* const Sanson_Tokyo_to_JGD =
    "+proj=pipeline +step +inv +proj=sinu +R=6370000 +lon_0=138 "
    "+step +proj=cart +a=6377397.155 +rf=299.152813 "
    "+step +proj=helmert +x=-146.414 +y=507.337 +z=680.507 "
    "+step +inv +proj=cart +ellps=GRS80 +step +proj=sinu +R=6370000 +lon_0=138";

// Times `ours` on the map and PROJ's `definition` on its points.
template <class Ours> void Versus_Proj(benchmark::State& state, const Xy& in, const std::string& definition, Ours ours) {
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, definition.c_str());
    if (!pj) state.SkipWithError("PROJ refused the definition");
    auto peer = [&] { return Proj_Run(pj, in); };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * int64_t(in.x.size()));
    if (pj) zv_bench::Set_Ratio(state, ours, peer);
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

void BM_Convert_Map_Datum_vs_PROJ(benchmark::State& state) {
    Map_Data m = Walk_Map(10000, 100, 0.5f, 1);
    Versus_Proj(state, Points_of(m, 1000), Sanson_Tokyo_to_JGD, [&] {
        std::string message;
        m.Current_Map_Info.Coordinate.Datum = Datum_Tokyo;
        if (!Convert_Map_Datum(m, Convert_Tokyo_to_JGD, message)) state.SkipWithError(message.c_str());
        return m.Line_Data[0].Points[0].X;
    });
}
BENCHMARK(BM_Convert_Map_Datum_vs_PROJ)->Unit(benchmark::kMillisecond);

void BM_Rotate_Map_North_vs_PROJ(benchmark::State& state) {
    Map_Data m = Walk_Map(10000, 100, 0.5f, 2);
    const float cx = 10, cy = -4000;
    const double a = 3.141592 * 30 / 180, s = std::sin(a), c = std::cos(a);
    const std::string affine = "+proj=affine +xoff=" + std::to_string(cx - cx * c + cy * s) +
                               " +yoff=" + std::to_string(cy - cx * s - cy * c) + " +s11=" + std::to_string(c) +
                               " +s12=" + std::to_string(-s) + " +s21=" + std::to_string(s) + " +s22=" +
                               std::to_string(c);
    Versus_Proj(state, Points_of(m, 1), affine, [&] {
        m.Current_Map_Info.North_Angle = 30;
        Rotate_Map_North(m, cx, cy);
        return m.Line_Data[0].Points[0].X;
    });
}
BENCHMARK(BM_Rotate_Map_North_vs_PROJ)->Unit(benchmark::kMillisecond);

// The thinning of 500,000 vertices, each run on a fresh copy of the map
// made outside the timing.  No peer: the thinning merges close neighbours
// into their midpoints, which no library does (Douglas-Peucker keeps a
// subset of the vertices by their distance to a chord: other work).
void BM_Thin_Map_Lines(benchmark::State& state) {
    // Plane distances.
    Map_Data start = Walk_Map(1000, 500, 0.5f, 3);
    start.Current_Map_Info.Coordinate.System = System_None;
    const std::vector<int32_t> lines = Edit_Target_Lines(start);
    constexpr double kSpacing = 1.0;  // the map's scale is 1 km per unit
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Map_Data m = start;
        state.ResumeTiming();
        kept = Thin_Map_Lines(m, lines, kSpacing, 0, nullptr).Points_After;
        benchmark::DoNotOptimize(kept);
        state.PauseTiming();
        m = Map_Data();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 500000);
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_Thin_Map_Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

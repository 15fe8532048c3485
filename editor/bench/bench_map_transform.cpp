// The editor's whole-map commands on a map of 1,000,000 vertices (10,000
// lines of 100) beside PROJ's C API on the same points in this process:
// the Tokyo to JGD2000 conversion (inverse Sanson, geocentric shift,
// Sanson) and the turn to north up (an affine step); and the thinning of
// 500,000 vertices of a plane map beside GEOS's simplification of the same
// lines.
// Counter "ratio" = the peer's time / ours.
#include <benchmark/benchmark.h>
#include <geos_c.h>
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
    m.Current_Map_Info.Coordinate = {0, 0, 0, 0, {138.0f, 36.0f}};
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
        m.Current_Map_Info.Coordinate.Datum = 0;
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

void BM_Thin_Map_Lines_vs_GEOS(benchmark::State& state) {
    // Plane distances, as GEOS measures them.
    Map_Data start = Walk_Map(1000, 500, 0.5f, 3);
    start.Current_Map_Info.Coordinate.System = -1;
    const std::vector<int32_t> lines = Edit_Target_Lines(start);
    constexpr double kSpacing = 1.0;  // the map's scale is 1 km per unit
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    for (int32_t l = 0; l < start.Current_Map_Info.Line_Num; ++l) {
        const Map_Line& line = start.Line_Data[size_t(l)];
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(line.Point_Num), 2);
        for (int32_t i = 0; i < line.Point_Num; ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), line.Points[size_t(i)].X, line.Points[size_t(i)].Y);
        geoms.push_back(GEOSGeom_createLineString_r(h, seq));
    }
    int64_t kept = 0, kept_geos = 0;
    Map_Data m;
    auto ours = [&] {
        m = start;
        const Thinning_Result r = Thin_Map_Lines(m, lines, kSpacing, 0, nullptr);
        kept = r.Points_After;
        return kept;
    };
    auto peer = [&] {
        int64_t n = 0;
        for (GEOSGeometry* g : geoms) {
            GEOSGeometry* s = GEOSSimplify_r(h, g, kSpacing);
            n += GEOSGetNumCoordinates_r(h, s);
            GEOSGeom_destroy_r(h, s);
        }
        kept_geos = n;
        return n;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * 500000);
    zv_bench::Set_Ratio(state, ours, peer);
    state.counters["kept"] = double(kept);
    state.counters["kept_geos"] = double(kept_geos);
    for (GEOSGeometry* g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK(BM_Thin_Map_Lines_vs_GEOS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

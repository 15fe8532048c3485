// Points per second of the projections, the plane rectangular conversion and
// the datum shift on 10^6 points; Mercator, the plane conversion and the
// datum shift beside PROJ's C API on the same points (counter "ratio").

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "common/bench/bench_ratio.h"

#include "mapdata/datum.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

constexpr int N = 1000000;

// A pair whose meaning depends on its source: longitude and latitude from LonLat_Points, easting
// and northing in metres from Plane_Points, and map coordinates in BM_Inverse.
struct Pt {
    float a, b;
};

// Longitudes and latitudes over Japan.
const std::vector<Pt>& LonLat_Points() {
    // The seed is fixed, so each run, and both sides of a comparison, get the same points.
    static const std::vector<Pt> pts = [] {
        std::vector<Pt> v(N);
        uint32_t s = 1;
        for (auto& p : v) {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 2^32. The
            // low bits of such a generator repeat quickly, so the lowest 8 are dropped and the
            // other 24, which a float holds exactly, are divided by 2^24. From s = 1 the first
            // step gives 1015568748, shifted 3967065, as a fraction about 0.2365, and so a
            // longitude of about 129.57.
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
            // Each axis spans 175 km either way, which puts a corner at about 247.5 km from the
            // origin, inside the 250 km.
            p.a = -175000 + 350000 * float(s >> 8) / 16777216.0f;
            s = s * 1664525u + 1013904223u;
            p.b = -175000 + 350000 * float(s >> 8) / 16777216.0f;
        }
        return v;
    }();
    return pts;
}

// A map in longitude and latitude centred on 135 E, 35 N. The PROJ Mercator definition repeats
// this central meridian, so the two must change together.
Map_Info LatLong_Map(Map_Projection projection) {
    Map_Info m;
    m.Coordinate.System = System_LatLong;
    m.Coordinate.Datum = Datum_JGD2000;
    m.Coordinate.Projection = projection;
    m.Coordinate.Center = {135, 35};
    return m;
}

void BM_Forward(benchmark::State& state) {
    const Map_Info map = LatLong_Map(Stored_Map_Projection(int32_t(state.range(0))));
    const auto& pts = LonLat_Points();
    for (auto _ : state) {
        // The sum has no meaning of its own. Handing it to DoNotOptimize keeps the conversions
        // from being dropped as unused.
        float sx = 0;
        for (const auto& p : pts) {
            float X = 0, Y = 0;
            IdoKedo_to_Zahyo(X, Y, p.a, p.b, map);
            sx += X + Y;
        }
        benchmark::DoNotOptimize(sx);
    }
    state.SetItemsProcessed(state.iterations() * N);
    state.SetLabel(Get_Projection_Name(Stored_Map_Projection(int32_t(state.range(0)))));
}

void BM_Inverse(benchmark::State& state) {
    const Map_Info map = LatLong_Map(Stored_Map_Projection(int32_t(state.range(0))));
    std::vector<Pt> xy(N);
    const auto& pts = LonLat_Points();
    // The input is projected with the same map before the timing starts, so the loop times the way
    // back alone, on coordinates that this projection really yields.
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
    state.SetLabel(Get_Projection_Name(Stored_Map_Projection(int32_t(state.range(0)))));
}

// The PROJ peers, through its C API in this process, point by point as we
// convert, on the same points as doubles (angles in radians where PROJ works
// in radians), converted before the timing starts.
struct Proj_Peer {
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = nullptr;
    std::vector<PJ_COORD> in;
    // The scale multiplies both coordinates: Deg for a definition that takes radians, 1 for metres
    // or for a pipeline that converts degrees itself.
    Proj_Peer(const char* definition, const std::vector<Pt>& pts, double scale) {
        // A definition that PROJ can't use gives a null pointer, which is why the benchmarks ask
        // Ok() before they time anything.
        pj = proj_create(ctx, definition);
        for (const auto& p : pts) in.push_back(proj_coord(p.a * scale, p.b * scale, 0, 0));
    }
    // The transformation was created in the context, so it goes first.
    ~Proj_Peer() {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
    bool Ok() const { return pj != nullptr; }
    double Run(PJ_DIRECTION direction) {
        double s = 0;
        for (const PJ_COORD& c : in) {
            // The coordinate is passed and returned by value, so the prepared input stays as it is
            // and Run can be repeated.
            const PJ_COORD r = proj_trans(pj, direction, c);
            s += r.xy.x + r.xy.y;
        }
        return s;
    }
};

const double Deg = M_PI / 180;

// The origin is at 36 N and 139 degrees 50 minutes E (50 / 60 = 0.8333), to go with the zone
// number 9 that BM_Plane_vs_PROJ_tmerc_inverse passes to our conversion.
const char* const Tmerc_Zone9 = "+proj=tmerc +lat_0=36 +lon_0=139.833333333333 +k=0.9999 +ellps=GRS80 +units=m";
// The three-parameter shift from the Tokyo datum to JGD2000 as a pipeline.
const char* const Tokyo_to_JGD_Pipeline =
    "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
    "+step +proj=cart +a=6377397.155 +rf=299.152813 "
    "+step +proj=helmert +x=-146.414 +y=507.337 +z=680.507 "
    "+step +inv +proj=cart +ellps=GRS80 +step +proj=unitconvert +xy_in=rad +xy_out=deg";

void BM_Mercator_vs_PROJ(benchmark::State& state) {
    const Map_Info map = LatLong_Map(Map_Projection::Mercator);
    const auto& pts = LonLat_Points();
    auto ours = [&] {
        float sx = 0;
        for (const auto& p : pts) {
            float X = 0, Y = 0;
            IdoKedo_to_Zahyo(X, Y, p.a, p.b, map);
            sx += X + Y;
        }
        return sx;
    };
    // A sphere, not an ellipsoid, with the central meridian of LatLong_Map; the points are turned
    // into radians by the scale.
    Proj_Peer peer("+proj=merc +R=6370000 +lon_0=135", pts, Deg);
    if (!peer.Ok()) state.SkipWithError("PROJ refused the definition");
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * N);
    zv_bench::Set_Ratio(state, ours, [&] { return peer.Run(PJ_FWD); });
}

void BM_Plane_vs_PROJ_tmerc_inverse(benchmark::State& state) {
    const auto& pts = Plane_Points();
    auto ours = [&] {
        double s = 0;
        for (const auto& p : pts) {
            double lat = 0, lon = 0;
            // The northing goes first and the easting second, the reverse of the peer, which takes
            // the easting as x.
            Heimen_to_IdoKedo(2, 9, p.b, p.a, lat, lon);
            s += lat + lon;
        }
        return s;
    };
    Proj_Peer peer(Tmerc_Zone9, pts, 1);
    if (!peer.Ok()) state.SkipWithError("PROJ refused the definition");
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * N);
    // The inverse direction gives radians. The sums of the two sides only keep the work alive and
    // are not compared.
    zv_bench::Set_Ratio(state, ours, [&] { return peer.Run(PJ_INV); });
}

void BM_Tokyo_to_JGD_vs_PROJ(benchmark::State& state) {
    const auto& pts = LonLat_Points();
    auto ours = [&] {
        double s = 0;
        for (const auto& p : pts) {
            double lat = 0, lon = 0;
            // Latitude comes first here, while the pipeline takes longitude as x.
            Tokyo_to_JGD(p.b, p.a, lat, lon);
            s += lat + lon;
        }
        return s;
    };
    // Scale 1, because the first step of the pipeline turns the degrees into radians.
    Proj_Peer peer(Tokyo_to_JGD_Pipeline, pts, 1);
    if (!peer.Ok()) state.SkipWithError("PROJ refused the definition");
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * N);
    zv_bench::Set_Ratio(state, ours, [&] { return peer.Run(PJ_FWD); });
}

}  // namespace

// DenseRange includes both ends, so the arguments 0 to 4 make five runs, each labelled with the
// name of its projection.
BENCHMARK(BM_Forward)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inverse)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mercator_vs_PROJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_vs_PROJ_tmerc_inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokyo_to_JGD_vs_PROJ)->Unit(benchmark::kMillisecond);

// Merging a map of 2,000,000 vertices (20,000 lines, one object each) on the
// Tokyo datum into a latitude/longitude map on JGD2000: every vertex is
// unprojected, shifted and projected again.  Beside it PROJ's C API, in this
// process, runs the same chain (inverse Sanson, geocentric shift, Sanson) on
// the same vertices (counter "ratio" = PROJ's time / ours).

#include <benchmark/benchmark.h>
#include <proj.h>

#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"

#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"

namespace {

constexpr int32_t Lines = 20000;
constexpr int32_t Points = 100;

// A map without lines or objects. Both maps get the same projection and centre, so the datum is
// the only difference the merge has to convert.
Map_Data Header_Map(Geodetic_Datum datum) {
    Map_Data m;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate = {System_LatLong, datum, 0, Map_Projection::Sanson, {138.0f, 36.0f}};
    return m;
}

// Slot 0 an empty JGD2000 map, slot 1 the Tokyo map.
const MapData_Buffer& Buffer() {
    static const MapData_Buffer b = [] {
        MapData_Buffer buffer;
        Clear_MapData_Buffer(buffer);
        MapData_to_Buffer(Header_Map(Datum_JGD2000), buffer, 0);
        Map_Data m = Header_Map(Datum_Tokyo);
        Add_LineKind(m, "境界", Line_Pattern{}, -1);
        Add_ObjectKind(m, "地区", Shape_Line, -1);
        uint32_t s = 1;
        auto next = [&] {
            // The product wraps modulo 2^32. The upper 24 bits, which a float holds exactly, are
            // divided by 2^24, giving 0 up to but not including 1. The first call turns s = 1 into
            // 1015568748, so 3967065 / 16777216, about 0.236.
            s = s * 1664525u + 1013904223u;
            return float(s >> 8) / 16777216.0f;
        };
        for (int32_t l = 0; l < Lines; ++l) {
            Redim_Line_Data(m, l);
            Map_Line& line = m.Line_Data[l];
            Init_Line(line);
            line.Points.resize(Points);
            line.Point_Num = Points;
            // X is drawn before Y. A first draw of 0.236 gives X of about -791.
            for (Point_Data& p : line.Points) p = {-1500 + 3000 * next(), -4500 + 2000 * next()};
            m.Current_Map_Info.Line_Num = l + 1;
            Redim_Object_Data(m, l);
            Map_Object& o = m.Object_Data[l];
            Init_Object(o);
            // Object l consists of line l alone.
            o.Element = {{l, 0, {}}};
            o.Element_Num = 1;
            m.Current_Map_Info.Object_Num = l + 1;
        }
        MapData_to_Buffer(m, buffer, 1);
        return buffer;
    }();
    return b;
}

// PROJ works in metres here. The meridian 138 and the projection have to match Header_Map, or the
// two sides would do different work.
const char* const Sanson_Tokyo_to_JGD =
    "+proj=pipeline +step +inv +proj=sinu +R=6370000 +lon_0=138 "
    "+step +proj=cart +a=6377397.155 +rf=299.152813 "
    "+step +proj=helmert +x=-146.414 +y=507.337 +z=680.507 "
    "+step +inv +proj=cart +ellps=GRS80 +step +proj=sinu +R=6370000 +lon_0=138";

void BM_Merge_Tokyo_into_JGD_vs_PROJ(benchmark::State& state) {
    MapData_Buffer buffer = Buffer();
    auto ours = [&] {
        // Each call merges into a new map, so nothing carries over from the call before.
        Map_Data map;
        std::string message;
        if (!Combine_MapData_Buffer(map, buffer, false, Zahyo_Transform{}, false, message))
            state.SkipWithError(message.c_str());
        return map.Current_Map_Info.Line_Num;
    };
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, Sanson_Tokyo_to_JGD);
    if (!pj) state.SkipWithError("PROJ refused the definition");
    // Map coordinates are in kilometres with Y growing southwards, hence the factor 1000 and the
    // changed sign: (-791, -3000) becomes (-791000, 3000000).
    std::vector<PJ_COORD> in;
    in.reserve(std::size_t(Lines) * Points);
    for (int32_t l = 0; l < Lines; ++l)
        for (const Point_Data& p : buffer.Slot[1].Line_Data[l].Points)
            in.push_back(proj_coord(double(p.X) * 1000, -double(p.Y) * 1000, 0, 0));
    auto peer = [&] {
        // proj_trans_array overwrites its input, so each call converts a fresh copy, and the
        // copying counts as part of the peer's work.
        std::vector<PJ_COORD> c = in;
        proj_trans_array(pj, PJ_FWD, c.size(), c.data());
        return c.back().xy.x;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * int64_t(Lines) * Points);
    // Without a transformation there is nothing to compare with, and the error set above is
    // reported instead.
    if (pj) zv_bench::Set_Ratio(state, ours, peer);
    // The transformation is released before the context it was created in.
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

}  // namespace

BENCHMARK(BM_Merge_Tokyo_into_JGD_vs_PROJ)->Unit(benchmark::kMillisecond);


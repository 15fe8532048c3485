// Cutting lines at their crossings beside GEOS noding the same lines in this
// process: 5,000 lines of 100 vertices (500,000 vertices), random walks over
// a square, cut with CutLine_by_CrossPoint and noded with GEOSUnaryUnion.
// The counter "ratio" is GEOS's time over ours (goal: at least 1).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "mapdata/topology_structure.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"

namespace {

// Built once from a fixed seed. The benchmark cuts copies of this map and leaves the map itself
// whole.
const Map_Data& walk_map() {
    static Map_Data m = [] {
        Map_Data map;
        Clear_MapData(map);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> start(0, 20000), turn(-0.6f, 0.6f);
        for (int32_t i = 0; i < 5000; ++i) {
            std::vector<Point_Data> p(100);
            // The first heading lies within 3 radians either way (0.6 * 5), so the walks set out
            // in nearly all directions.
            float x = start(rng), y = start(rng), a = turn(rng) * 5;
            for (Point_Data& v : p) {
                // The stored vertex is rounded to hundredths, 1234.5678 becoming 1234.57, but the
                // walk goes on from the unrounded x and y, so the rounding doesn't add up. With 99
                // steps of 12 a line is at most about 1,188 long.
                v = {std::round(x * 100) / 100, std::round(y * 100) / 100};
                a += turn(rng);
                x += 12 * std::cos(a);
                y += 12 * std::sin(a);
            }
            const int32_t n = map.Current_Map_Info.Line_Num;
            // Room is made before the reference is taken, since growing the vector could move its
            // lines.
            Redim_Line_Data(map, n);
            Map_Line& l = map.Line_Data[size_t(n)];
            Init_Line(l);
            l.Point_Num = 100;
            l.Points = std::move(p);
            map.Current_Map_Info.Line_Num = n + 1;
            Set_Line_Rect(map, n);
        }
        Get_Map_Rect(map, map.Current_Map_Info.Extent);
        return map;
    }();
    return m;
}

void BM_Cut_at_Crossings(benchmark::State& state) {
    const Map_Data& base = walk_map();
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> parts;
    for (int32_t i = 0; i < base.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = base.Line_Data[size_t(i)];
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(l.Point_Num), 2);
        for (int32_t k = 0; k < l.Point_Num; ++k)
            GEOSCoordSeq_setXY_r(h, s, unsigned(k), l.Points[size_t(k)].X, l.Points[size_t(k)].Y);
        // The line string takes over the coordinate sequence, and the collection below takes over
        // the line strings, so destroying the collection at the end frees them all.
        parts.push_back(GEOSGeom_createLineString_r(h, s));
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), unsigned(parts.size()));
    int32_t lines_after = 0, geos_parts = 0;
    for (auto _ : state) {
        // Cutting changes the map, so each run needs an uncut copy. They are made ahead, outside
        // what the ratio compares, and their number goes with the 3 handed to Set_Ratio: runs 0, 1
        // and 2 take copies 0, 1 and 2, and a fourth would come round to copy 0, already cut.
        std::vector<Map_Data> copies(3, base);
        size_t next = 0;
        auto ours = [&] {
            Map_Data& m = copies[next++ % copies.size()];
            std::vector<int16_t> flags(size_t(m.Current_Map_Info.Line_Num), Topology_Target);
            CutLine_by_CrossPoint(m, flags, true, nullptr);
            lines_after = m.Current_Map_Info.Line_Num;
        };
        auto peer = [&] {
            // The union of line work splits it at the crossings and returns a new geometry that
            // the caller must destroy. The input stays whole for the next run.
            GEOSGeometry* noded = GEOSUnaryUnion_r(h, all);
            geos_parts = GEOSGetNumGeometries_r(h, noded);
            GEOSGeom_destroy_r(h, noded);
        };
        zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    }
    state.counters["lines_after"] = lines_after;
    state.counters["geos_lines"] = geos_parts;
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
}
// A single pass, because the repeats happen inside Set_Ratio. The benchmark's own time includes
// copying the maps, so "ratio" is the figure to read.
BENCHMARK(BM_Cut_at_Crossings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

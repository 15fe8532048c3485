// The mesh maker over a prefecture-sized rectangle in quarter third-level
// squares (some 10^5 cells), cut to a polygon of 10,000 vertices, beside
// GEOS testing every cell against the same polygon (prepared geometry) in
// this process: "ratio" = GEOS's time / ours (ours also makes the objects
// and their shared sides).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>

#include "common/bench/bench_ratio.h"
#include "geominput/mesh_maker.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// Centre and half-axes of the ring in degrees. Radius() scales the half-axes by a factor that
// stays between 0.89 and 1.11.
constexpr double Lon0 = 139.0, Lat0 = 35.5, Rx = 0.6, Ry = 0.45;
constexpr int Vertices = 10000;

// A wobbly ring around the rectangle's centre.
double Radius(int i) { return 1 + 0.08 * std::sin(i * 0.037) + 0.03 * std::sin(i * 0.61); }

// Builds a map of one closed line and one polygon object. The coordinate settings come first
// because IdoKedo_to_Zahyo is given Current_Map_Info for every vertex.
Map_Data Prefecture() {
    Map_Data m;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate.System = System_LatLong;
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Projection = Map_Projection::Sanson;
    m.Current_Map_Info.Coordinate.Center.X = float(Lon0);
    const int32_t g = Add_ObjectKind(m, "県", Shape_Polygon, -1);
    Redim_Line_Data(m, 0);
    Map_Line& l = m.Line_Data[0];
    Init_Line(l);
    l.Points.clear();
    // Runs one step past the last vertex: i % Vertices takes i = 10000 back to angle 0, so the
    // last point equals the first exactly. The sine of 2 * M_PI is not quite zero in doubles and
    // would leave a tiny gap.
    for (int i = 0; i <= Vertices; ++i) {
        const double a = 2 * M_PI * (i % Vertices) / Vertices;
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, float(Lon0 + Rx * Radius(i % Vertices) * std::cos(a)),
                         float(Lat0 + Ry * Radius(i % Vertices) * std::sin(a)), m.Current_Map_Info);
        l.Points.push_back(p);
    }
    l.Point_Num = int32_t(l.Points.size());
    m.Current_Map_Info.Line_Num = 1;
    Set_Line_Rect(m, 0);
    // The object is added as a point and then turned into a polygon with a single element, so the
    // rectangles are set only after that.
    Add_PointObject(m, g, "県", "", 0, 0);
    Map_Object& o = m.Object_Data[0];
    o.Shape = Shape_Polygon;
    o.Element_Num = 1;
    o.Element.assign(1, Object_Element{});
    Set_All_Object_Rect(m);
    return m;
}

void BM_Mesh_Quarter_Squares_in_Polygon(benchmark::State& state) {
    const Map_Data base = Prefecture();
    // The factor 1.2 exceeds the ring's largest, 1.11, so the whole polygon lies inside: about
    // 138.28 to 139.72 by 34.96 to 36.04 degrees.
    const Rect_Data rect{float(Lon0 - Rx * 1.2), float(Lat0 - Ry * 1.2), float(Lon0 + Rx * 1.2),
                         float(Lat0 + Ry * 1.2)};
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, Vertices + 1, 2);
    for (int i = 0; i <= Vertices; ++i) {
        const double a = 2 * M_PI * (i % Vertices) / Vertices;
        GEOSCoordSeq_setXY_r(ctx, seq, unsigned(i), Lon0 + Rx * Radius(i % Vertices) * std::cos(a),
                             Lat0 + Ry * Radius(i % Vertices) * std::sin(a));
    }
    // The ring takes ownership of seq and the polygon that of ring, so destroying poly at the end
    // frees all three.
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx, seq);
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, ring, nullptr, 0);
    int32_t made = 0;
    int64_t peer_cells = 0;
    for (auto _ : state) {
        zv_bench::Set_Ratio(
            state,
            [&] {
                // Each call works on a fresh copy, as the mesh is added to the map it is given;
                // the copying is part of our side's work.
                Map_Data m = base;
                std::string msg;
                made = Make_Mesh_in_Rect(m, Program_Style_Presets, 4, Mesh_Shared_Sides, rect, {0}, -1, nullptr, msg);
                return made;
            },
            [&] {
                // Prepared inside the call, so that GEOS's side includes the cost of preparing.
                const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx, poly);
                const double w = 45.0 / 3600 / 4, h = 30.0 / 3600 / 4;
                // Snaps the start down to the grid counted from 120 E, 20 N: (138.28 - 120) /
                // 0.003125 = 5849.6 gives column 5849 and x0 = 138.278125. The loops then visit
                // 462 by 520 cells, about 240,000.
                const double x0 = std::floor((rect.X1 - 120) / w) * w + 120, y0 = std::floor((rect.Y1 - 20) / h) * h + 20;
                peer_cells = 0;
                for (double y = y0; y < rect.Y2; y += h)
                    for (double x = x0; x < rect.X2; x += w) {
                        GEOSGeometry* cell = GEOSGeom_createRectangle_r(ctx, x, y, x + w, y + h);
                        // GEOS answers 2 on an exception, so only an exact 1 is counted.
                        peer_cells += GEOSPreparedIntersects_r(ctx, prepared, cell) == 1;
                        GEOSGeom_destroy_r(ctx, cell);
                    }
                GEOSPreparedGeom_destroy_r(ctx, prepared);
                return peer_cells;
            },
            "ratio", 3);
    }
    state.counters["squares_made"] = made;
    state.counters["geos_cells"] = double(peer_cells);
    // The polygon goes before the context, which its destruction still needs.
    GEOSGeom_destroy_r(ctx, poly);
    GEOS_finish_r(ctx);
}
BENCHMARK(BM_Mesh_Quarter_Squares_in_Polygon)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

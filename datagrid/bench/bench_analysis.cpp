// The analysis tools beside peer libraries doing the same work in this
// process; each prints its ratio, the peer's time / ours (above 1: ours is
// faster):
// Every peer starts from the same map points as ours (their longitudes and
// latitudes are worked out inside its timing).
// - BM_Buffer_Points: a 5 km buffer of 10,000 points against 10,000 points
//   on a latitude/longitude map, counting the targets of every source
//   (the grid prefilter, then the exact great-circle test); peer: a GEOS
//   STRtree of the targets queried with each source's degree window, then
//   the great-circle distance of the candidates.
// - BM_Buffer_Inside: 2,000 polygons of 1,000 vertices against 100,000
//   points, counting the points inside each; peer: a GEOS prepared geometry
//   per polygon, an STRtree of the points queried with its envelope and
//   the prepared covers test of each candidate.
// - BM_Distance_Matrix: 50,000 rows to 200 origins, the whole matrix held
//   and the nearest origin of every row; peer: PROJ's geod_inverse on the
//   same sphere for every pair into a matrix of the same size.  Also prints
//   the peak resident size after the run.
// - BM_Cross_Table: 100,000 objects, 5 vertical x 5 horizontal category
//   items, the standard deviation of a numeric item per cell; peer: SQLite
//   grouping the same table by each pair of columns.
#include <benchmark/benchmark.h>
#include <geodesic.h>
#include <geos_c.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "common/bench/bench_ratio.h"
#include "common/numbers.h"
#include "datagrid/analysis.h"
#include "mapdata/distance.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

constexpr double Pi = 3.14159265358979;

struct Bench_Data {
    Map_Data map;
    Attribute_Data ad;
    Attribute_Env env{&map, nullptr, 1};
    explicit Bench_Data(bool lat_long) {
        Clear_MapData(map);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        Add_ObjectKind(map, "面", Shape_Polygon, -1);
        Add_ObjectKind(map, "点", Shape_Point, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        map.Current_Map_Info.Scale_Value = 1;
        map.Current_Map_Info.Scale_Unit = "km";
        map.Current_Map_Info.Coordinate.System = lat_long ? 0 : -1;
        map.Current_Map_Info.Coordinate.Projection = 1;
        map.Current_Map_Info.Coordinate.Center = {135, 35};
    }
    int32_t Layer(int16_t kind, const std::vector<int32_t>& objects) {
        const int32_t L = ad.Data_Info.Layer_Num;
        Add_Layer(ad, env, "L" + std::to_string(L), kind, -1, int32_t(objects.size()), 0);
        for (size_t r = 0; r < objects.size(); ++r) {
            Layer_Object& lo = ad.Layer_Objects[size_t(ad.Layers[size_t(L)].First_Object) + r];
            lo.Object_Number = objects[r];
            lo.Name = "o" + std::to_string(objects[r]);
        }
        return L;
    }
    std::vector<int32_t> Points(int n, std::mt19937& rng, float x0, float y0, float w, float h) {
        std::vector<int32_t> out;
        std::uniform_real_distribution<float> ux(x0, x0 + w), uy(y0, y0 + h);
        for (int i = 0; i < n; ++i) {
            Add_PointObject(map, 1, "p" + std::to_string(i), "", ux(rng), uy(rng));
            map.Object_Data.back().Shape = Shape_Point;
            out.push_back(map.Current_Map_Info.Object_Num - 1);
        }
        return out;
    }
    void Lon_Lat(int32_t object, double& lon, double& lat) const {
        const auto& c = map.Object_Data[size_t(object)].Center[0];
        float flon = c.X, flat = c.Y;
        Zahyo_to_IdoKedo(flon, flat, c.X, c.Y, map.Current_Map_Info);
        lon = flon;
        lat = flat;
    }
};

double Haversine_Km(double lon1, double lat1, double lon2, double lat2) {
    const double p1 = lat1 * Pi / 180, p2 = lat2 * Pi / 180, dl = (lon2 - lon1) * Pi / 180;
    const double a = std::sin((p2 - p1) / 2), b = std::sin(dl / 2);
    return 2 * 6370 * std::asin(std::min(1.0, std::sqrt(a * a + std::cos(p1) * std::cos(p2) * b * b)));
}

struct Query_Context {
    std::vector<int32_t>* hits;
};

void BM_Buffer_Points(benchmark::State& state) {
    Bench_Data b(true);
    std::mt19937 rng(1);
    // Map coordinates of about 8 x 8 degrees around the projection centre.
    const std::vector<int32_t> s = b.Points(10000, rng, -400, -400, 800, 800);
    const std::vector<int32_t> t = b.Points(10000, rng, -400, -400, 800, 800);
    const int32_t S = b.Layer(Layer_Point, s), T = b.Layer(Layer_Point, t);
    const float d = 5;
    Buffer_Settings set{S, T, 0, d, true, false, false, 0, {}};
    int64_t ours_total = 0, peer_total = 0;
    auto ours = [&] {
        Buffer_Result r;
        Buffer_Aggregate(b.ad, b.map, set, nullptr, r);
        ours_total = 0;
        for (const auto& rel : r.Related) ours_total += int64_t(rel.size());
    };
    std::vector<double> slon(s.size()), slat(s.size()), tlon(t.size()), tlat(t.size());
    auto peer = [&] {
        // From the same map points as ours.
        for (size_t i = 0; i < s.size(); ++i) b.Lon_Lat(s[i], slon[i], slat[i]);
        for (size_t i = 0; i < t.size(); ++i) b.Lon_Lat(t[i], tlon[i], tlat[i]);
        GEOSContextHandle_t h = GEOS_init_r();
        GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
        std::vector<GEOSGeometry*> pts;
        for (size_t j = 0; j < t.size(); ++j) {
            pts.push_back(GEOSGeom_createPointFromXY_r(h, tlon[j], tlat[j]));
            GEOSSTRtree_insert_r(h, tree, pts.back(), reinterpret_cast<void*>(intptr_t(j)));
        }
        peer_total = 0;
        std::vector<int32_t> hits;
        for (size_t i = 0; i < s.size(); ++i) {
            const double dlat = d / 6370.0 * 180 / Pi * 1.001;
            const double dlon = dlat / std::cos(std::min(89.0, std::fabs(slat[i]) + dlat) * Pi / 180);
            GEOSGeometry* win =
                GEOSGeom_createRectangle_r(h, slon[i] - dlon, slat[i] - dlat, slon[i] + dlon, slat[i] + dlat);
            hits.clear();
            GEOSSTRtree_query_r(
                h, tree, win, [](void* item, void* ctx) { static_cast<std::vector<int32_t>*>(ctx)->push_back(int32_t(intptr_t(item))); },
                &hits);
            for (int32_t j : hits) peer_total += Haversine_Km(slon[i], slat[i], tlon[size_t(j)], tlat[size_t(j)]) <= d;
            GEOSGeom_destroy_r(h, win);
        }
        GEOSSTRtree_destroy_r(h, tree);
        for (GEOSGeometry* g : pts) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    state.counters["pairs_ours"] = double(ours_total);
    state.counters["pairs_peer"] = double(peer_total);
}
BENCHMARK(BM_Buffer_Points)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Buffer_Inside(benchmark::State& state) {
    Bench_Data b(false);
    std::mt19937 rng(2);
    // 50 x 40 cells of 20 units, a 1,000-vertex star-shaped ring in each.
    std::vector<int32_t> polys;
    std::vector<std::vector<Point_Data>> rings;
    for (int cy = 0; cy < 40; ++cy)
        for (int cx = 0; cx < 50; ++cx) {
            std::vector<Point_Data> ring;
            const float x0 = cx * 20.0f + 10, y0 = cy * 20.0f + 10;
            for (int v = 0; v < 1000; ++v) {
                const double a = 2 * Pi * v / 1000, r = 7 + 2.5 * std::sin(7 * a);
                ring.push_back({float(x0 + r * std::cos(a)), float(y0 + r * std::sin(a))});
            }
            ring.push_back(ring.front());
            const int32_t l = b.map.Current_Map_Info.Line_Num++;
            b.map.Line_Data.resize(size_t(l + 1));
            Init_Line(b.map.Line_Data[size_t(l)]);
            b.map.Line_Data[size_t(l)].Points = ring;
            b.map.Line_Data[size_t(l)].Point_Num = int32_t(ring.size());
            Set_Line_Rect(b.map, l);
            const int32_t n = b.map.Current_Map_Info.Object_Num++;
            b.map.Object_Data.resize(size_t(n + 1));
            Map_Object& o = b.map.Object_Data[size_t(n)];
            Init_Object(o);
            o.Kind = 0;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "a" + std::to_string(n);
            o.Center[0] = {x0, y0};
            o.Element.push_back(Object_Element{l, 0, {}});
            o.Element_Num = 1;
            polys.push_back(n);
            rings.push_back(ring);
        }
    const std::vector<int32_t> pts = b.Points(100000, rng, 0, 0, 1000, 800);
    Set_All_Object_Rect(b.map);
    const int32_t A = b.Layer(Layer_Area, polys), P = b.Layer(Layer_Point, pts);
    Buffer_Settings set{A, P, 1, 0, true, false, false, 0, {}};
    int64_t ours_total = 0, peer_total = 0;
    auto ours = [&] {
        Buffer_Result r;
        Buffer_Aggregate(b.ad, b.map, set, nullptr, r);
        ours_total = 0;
        for (const auto& rel : r.Related) ours_total += int64_t(rel.size());
    };
    auto peer = [&] {
        GEOSContextHandle_t h = GEOS_init_r();
        GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
        std::vector<GEOSGeometry*> points;
        for (size_t j = 0; j < pts.size(); ++j) {
            const auto& c = b.map.Object_Data[size_t(pts[j])].Center[0];
            points.push_back(GEOSGeom_createPointFromXY_r(h, c.X, c.Y));
            GEOSSTRtree_insert_r(h, tree, points.back(), points.back());
        }
        peer_total = 0;
        std::vector<GEOSGeometry*> hits;
        for (const auto& ring : rings) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(ring.size()), 2);
            for (size_t k = 0; k < ring.size(); ++k) GEOSCoordSeq_setXY_r(h, seq, unsigned(k), ring[k].X, ring[k].Y);
            GEOSGeometry* poly = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
            const GEOSPreparedGeometry* prep = GEOSPrepare_r(h, poly);
            hits.clear();
            GEOSSTRtree_query_r(
                h, tree, poly, [](void* item, void* ctx) { static_cast<std::vector<GEOSGeometry*>*>(ctx)->push_back(static_cast<GEOSGeometry*>(item)); },
                &hits);
            for (GEOSGeometry* p : hits) peer_total += GEOSPreparedCovers_r(h, prep, p) == 1;
            GEOSPreparedGeom_destroy_r(h, prep);
            GEOSGeom_destroy_r(h, poly);
        }
        GEOSSTRtree_destroy_r(h, tree);
        for (GEOSGeometry* g : points) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 2);
    state.counters["inside_ours"] = double(ours_total);
    state.counters["inside_peer"] = double(peer_total);
}
BENCHMARK(BM_Buffer_Inside)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Distance_Matrix(benchmark::State& state) {
    Bench_Data b(true);
    std::mt19937 rng(3);
    const std::vector<int32_t> rows = b.Points(50000, rng, -800, -800, 1600, 1600);
    const std::vector<int32_t> origins = b.Points(200, rng, -800, -800, 1600, 1600);
    const int32_t L = b.Layer(Layer_Point, rows), O = b.Layer(Layer_Point, origins);
    Distance_Settings set;
    set.Layer = L;
    set.Page = 0;
    set.Origin_Layer = O;
    for (int32_t k = 0; k < 200; ++k) set.Origins.push_back({k, "o" + std::to_string(k)});
    set.Nearest = true;
    set.Clipboard = true;
    auto ours = [&] {
        Distance_Result r;
        Measure_Distances(b.ad, b.map, set, nullptr, r);
        benchmark::DoNotOptimize(r.Clip_Text.data());
    };
    std::vector<double> rlon(rows.size()), rlat(rows.size()), olon(origins.size()), olat(origins.size());
    auto peer = [&] {
        for (size_t i = 0; i < rows.size(); ++i) b.Lon_Lat(rows[i], rlon[i], rlat[i]);
        for (size_t i = 0; i < origins.size(); ++i) b.Lon_Lat(origins[i], olon[i], olat[i]);
        geod_geodesic g;
        geod_init(&g, 6370000, 0);
        std::vector<std::vector<float>> m(origins.size(), std::vector<float>(rows.size()));
        for (size_t k = 0; k < origins.size(); ++k)
            for (size_t i = 0; i < rows.size(); ++i) {
                double s12, a1, a2;
                geod_inverse(&g, olat[k], olon[k], rlat[i], rlon[i], &s12, &a1, &a2);
                m[k][i] = float(s12 / 1000);
            }
        benchmark::DoNotOptimize(m.data());
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 2);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_Distance_Matrix)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Cross_Table(benchmark::State& state) {
    Bench_Data b(false);
    std::mt19937 rng(4);
    const std::vector<int32_t> objs = b.Points(100000, rng, 0, 0, 100, 100);
    const int32_t L = b.Layer(Layer_Point, objs);
    std::vector<std::vector<int>> cats(10, std::vector<int>(objs.size()));
    std::vector<double> vals(objs.size());
    for (int c = 0; c < 10; ++c) {
        std::vector<std::string> t(objs.size());
        for (size_t i = 0; i < objs.size(); ++i) {
            cats[size_t(c)][i] = int(rng() % 6);
            t[i] = std::string(1, char('a' + cats[size_t(c)][i]));
        }
        Add_DataItem(b.ad, b.env, L, "c" + std::to_string(c), "CAT", t, true);
    }
    std::vector<std::string> vt(objs.size());
    for (size_t i = 0; i < objs.size(); ++i) {
        vals[i] = double(rng() % 100000) / 10;
        vt[i] = General_Number_Text(vals[i]);
    }
    Add_DataItem(b.ad, b.env, L, "v", "", vt, true);
    Cross_Settings s;
    s.Layer = L;
    s.Vertical = {0, 1, 2, 3, 4};
    s.Horizontal = {5, 6, 7, 8, 9};
    s.Add_Mode = 3;
    s.Add_Data = 10;
    s.Add_Data_Mode = 2;
    auto ours = [&] { benchmark::DoNotOptimize(Cross_Table_Text(b.ad, s).size()); };
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t(c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,v REAL)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    for (size_t i = 0; i < objs.size(); ++i) {
        for (int c = 0; c < 10; ++c) sqlite3_bind_int(ins, c + 1, cats[size_t(c)][i]);
        sqlite3_bind_double(ins, 11, vals[i]);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    auto peer = [&] {
        double acc = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 5; x < 10; ++x) {
                const std::string q = "SELECT c" + std::to_string(y) + ", c" + std::to_string(x) +
                                      ", count(v), sum(v), sum(v*v) FROM t GROUP BY 1, 2";
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const double n = sqlite3_column_double(st, 2), sum = sqlite3_column_double(st, 3),
                                 sq = sqlite3_column_double(st, 4);
                    acc += std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
                }
                sqlite3_finalize(st);
            }
        return acc;
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    sqlite3_close(db);
}
BENCHMARK(BM_Cross_Table)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

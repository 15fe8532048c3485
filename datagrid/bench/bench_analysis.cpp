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
#include "datagrid/tests/analysis_fixture.h"
#include "mapdata/distance.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

constexpr double Pi = 3.14159265358979;

// The analysis tests' small map, grown large.
struct Bench_Data : analysis_test::Map_Fixture {
    // Every run picks one of two settings here: the latitude/longitude system for the great-circle
    // runs, or no coordinate system for the runs that work in plain map units.
    explicit Bench_Data(bool lat_long) {
        map.Current_Map_Info.Coordinate.System = lat_long ? System_LatLong : System_None;
        map.Current_Map_Info.Coordinate.Projection = Map_Projection::Equirectangular;
        map.Current_Map_Info.Coordinate.Center = {135, 35};
    }
    // Adds n named points, uniformly spread over the rectangle at (x0, y0), and returns their map
    // object numbers, which Layer then takes. x and y are drawn in a fixed order from the caller's
    // generator, so a fixed seed gives the same points on each run. Names restart at "p0" on every
    // call, so points must be told apart by number.
    std::vector<int32_t> Points(int n, std::mt19937& rng, float x0, float y0, float w, float h) {
        std::vector<int32_t> out;
        std::uniform_real_distribution<float> ux(x0, x0 + w), uy(y0, y0 + h);
        for (int i = 0; i < n; ++i) {
            const float x = ux(rng), y = uy(rng);
            out.push_back(Point("p" + std::to_string(i), x, y));
        }
        return out;
    }
    // Takes a map object number, not a layer row. The conversion hands its results back in floats,
    // so the peers work from single-precision longitudes and latitudes although they calculate in
    // double.
    void Lon_Lat(int32_t object, double& lon, double& lat) const {
        const auto& c = map.Object_Data[size_t(object)].Center[0];
        float flon = c.X, flat = c.Y;
        Zahyo_to_IdoKedo(flon, flat, c.X, c.Y, map.Current_Map_Info);
        lon = flon;
        lat = flat;
    }
};

// A GEOS STRtree of points, each tagged by its index.
struct Geos_Points {
    // Must stay declared before the tree: members are initialised in declaration order, and
    // creating the tree needs this handle.
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    std::vector<GEOSGeometry*> geoms;
    // xy(j, x, y) fills in the coordinates of point j. The index itself is stored as the item
    // pointer, so nothing has to be allocated or freed per item; index 0 becomes a null pointer,
    // which is harmless because Query only converts it back to a number.
    template <class XY> Geos_Points(size_t n, XY xy) {
        for (size_t j = 0; j < n; ++j) {
            double x, y;
            xy(j, x, y);
            geoms.push_back(GEOSGeom_createPointFromXY_r(h, x, y));
            GEOSSTRtree_insert_r(h, tree, geoms.back(), reinterpret_cast<void*>(intptr_t(j)));
        }
    }
    // The context goes last, because destroying the tree and the geometries still needs its
    // handle.
    ~Geos_Points() {
        GEOSSTRtree_destroy_r(h, tree);
        for (GEOSGeometry* g : geoms) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
    // Finds candidates by envelope only, so callers must still make the exact test on each hit.
    // The callback is a plain C function pointer and cannot capture, which is why the vector
    // travels through the context argument. Clearing first lets one vector serve many queries.
    void Query(const GEOSGeometry* g, std::vector<int32_t>& hits) {
        hits.clear();
        GEOSSTRtree_query_r(
            h, tree, g, [](void* item, void* ctx) { static_cast<std::vector<int32_t>*>(ctx)->push_back(int32_t(intptr_t(item))); },
            &hits);
    }
};

double Haversine_Km(double lon1, double lat1, double lon2, double lat2) {
    const double p1 = lat1 * Pi / 180, p2 = lat2 * Pi / 180, dl = (lon2 - lon1) * Pi / 180;
    const double a = std::sin((p2 - p1) / 2), b = std::sin(dl / 2);
    return 2 * 6370 * std::asin(std::min(1.0, std::sqrt(a * a + std::cos(p1) * std::cos(p2) * b * b)));
}

void BM_Buffer_Points(benchmark::State& state) {
    Bench_Data b(true);
    std::mt19937 rng(1);
    // Map coordinates of about 8 x 8 degrees around the projection centre.
    const std::vector<int32_t> s = b.Points(10000, rng, -400, -400, 800, 800);
    // Continues the same generator, so the targets are different points from the sources.
    const std::vector<int32_t> t = b.Points(10000, rng, -400, -400, 800, 800);
    const int32_t S = b.Layer("L", Layer_Point, s), T = b.Layer("L", Layer_Point, t);
    const float d = 5;
    // Positional, in the order of the struct's fields: method 0 with distance d, counting on,
    // clipboard and aggregates off, no items. Prefilter is left out and keeps its default of true.
    Buffer_Settings set{S, T, 0, d, true, false, false, 0, {}};
    int64_t ours_total = 0, peer_total = 0;
    // Runs without progress, and resets the total first, so repeated calls leave the pair count of
    // a single run.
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
        Geos_Points tree(t.size(), [&](size_t j, double& x, double& y) { x = tlon[j], y = tlat[j]; });
        peer_total = 0;
        std::vector<int32_t> hits;
        for (size_t i = 0; i < s.size(); ++i) {
            // Half height of the window in degrees: 5 / 6370 radians is about 0.04497 degrees, and
            // the factor widens it to 0.04502 so that rounding cannot drop a target lying right at
            // the distance.
            const double dlat = d / 6370.0 * 180 / Pi * 1.001;
            // A degree of longitude shrinks with the cosine of the latitude, so the half width is
            // taken at the window edge farther from the equator. At latitude 35 it is about 0.0550
            // degrees. The cap at 89 keeps the cosine away from zero.
            const double dlon = dlat / std::cos(std::min(89.0, std::fabs(slat[i]) + dlat) * Pi / 180);
            GEOSGeometry* win =
                GEOSGeom_createRectangle_r(tree.h, slon[i] - dlon, slat[i] - dlat, slon[i] + dlon, slat[i] + dlat);
            tree.Query(win, hits);
            for (int32_t j : hits) peer_total += Haversine_Km(slon[i], slat[i], tlon[size_t(j)], tlat[size_t(j)]) <= d;
            GEOSGeom_destroy_r(tree.h, win);
        }
    };
    for (auto _ : state) ours();
    // The peer is handed over only here, so its total is still 0 before this call and the counters
    // have to be set after it.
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
                // The radius swings between 4.5 and 9.5 in seven lobes. That stays below the half
                // cell of 10, so neighbouring rings never touch and a point lies in at most one
                // polygon.
                const double a = 2 * Pi * v / 1000, r = 7 + 2.5 * std::sin(7 * a);
                ring.push_back({float(x0 + r * std::cos(a)), float(y0 + r * std::sin(a))});
            }
            polys.push_back(b.Polygon("a" + std::to_string(polys.size()), ring, {x0, y0}));
            // Polygon receives the open ring; GEOS needs the first vertex repeated at the end, so
            // the copy kept for the peer has 1,001 vertices.
            ring.push_back(ring.front());
            rings.push_back(ring);
        }
    // Covers the whole 50 x 40 grid of cells. A ring fills about 164 of its cell's 400 square
    // units, so both totals should come out near 41,000.
    const std::vector<int32_t> pts = b.Points(100000, rng, 0, 0, 1000, 800);
    const int32_t A = b.Layer("L", Layer_Area, polys), P = b.Layer("L", Layer_Point, pts);
    Buffer_Settings set{A, P, 1, 0, true, false, false, 0, {}};
    int64_t ours_total = 0, peer_total = 0;
    auto ours = [&] {
        Buffer_Result r;
        Buffer_Aggregate(b.ad, b.map, set, nullptr, r);
        ours_total = 0;
        for (const auto& rel : r.Related) ours_total += int64_t(rel.size());
    };
    auto peer = [&] {
        Geos_Points tree(pts.size(), [&](size_t j, double& x, double& y) {
            const auto& c = b.map.Object_Data[size_t(pts[j])].Center[0];
            x = c.X, y = c.Y;
        });
        GEOSContextHandle_t h = tree.h;
        peer_total = 0;
        std::vector<int32_t> hits;
        for (const auto& ring : rings) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(ring.size()), 2);
            for (size_t k = 0; k < ring.size(); ++k) GEOSCoordSeq_setXY_r(h, seq, unsigned(k), ring[k].X, ring[k].Y);
            // Ownership passes from the sequence to the ring and from the ring to the polygon, so
            // destroying the polygon frees all three.
            GEOSGeometry* poly = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
            const GEOSPreparedGeometry* prep = GEOSPrepare_r(h, poly);
            tree.Query(poly, hits);
            // Compared with 1 because the call returns 2 on an error. Covers also accepts points
            // on the boundary.
            for (int32_t j : hits) peer_total += GEOSPreparedCovers_r(h, prep, tree.geoms[size_t(j)]) == 1;
            // The prepared geometry refers to the polygon and so has to be destroyed before it.
            GEOSPreparedGeom_destroy_r(h, prep);
            GEOSGeom_destroy_r(h, poly);
        }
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
    const int32_t L = b.Layer("L", Layer_Point, rows), O = b.Layer("L", Layer_Point, origins);
    Distance_Settings set;
    set.Layer = L;
    set.Page = 0;
    set.Origin_Layer = O;
    // On page 0 a key is a row of the origin layer, so keys 0 to 199 name the 200 origins in the
    // order they were added.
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
        // Flattening 0 makes the ellipsoid a sphere. The radius is in metres, hence the division
        // by 1000 below.
        geod_init(&g, 6370000, 0);
        // Laid out like Distance_Result::Matrix, origin first and then row: 200 x 50,000 floats,
        // about 40 MB.
        std::vector<std::vector<float>> m(origins.size(), std::vector<float>(rows.size()));
        for (size_t k = 0; k < origins.size(); ++k)
            for (size_t i = 0; i < rows.size(); ++i) {
                double s12, a1, a2;
                // Takes latitude before longitude, the reverse of Lon_Lat.
                geod_inverse(&g, olat[k], olon[k], rlat[i], rlon[i], &s12, &a1, &a2);
                m[k][i] = float(s12 / 1000);
            }
        benchmark::DoNotOptimize(m.data());
    };
    for (auto _ : state) ours();
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 2);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is in kilobytes on Linux. It is the peak of the whole process, so it includes the
    // peer's matrix and any benchmark that ran earlier.
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_Distance_Matrix)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Cross_Table(benchmark::State& state) {
    Bench_Data b(false);
    std::mt19937 rng(4);
    const std::vector<int32_t> objs = b.Points(100000, rng, 0, 0, 100, 100);
    const int32_t L = b.Layer("L", Layer_Point, objs);
    // The categories are kept as numbers for SQLite, while the layer gets the same values as the
    // letters a to f.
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
    // Added after the ten category items, which makes it item 10. The item numbers in the settings
    // below rely on this order.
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
    // One transaction around all the inserts spares a commit per row. The table is filled outside
    // the peer, so loading is not part of its time.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    for (size_t i = 0; i < objs.size(); ++i) {
        // Parameters count from 1 and columns from 0, hence c + 1; the value is the eleventh.
        for (int c = 0; c < 10; ++c) sqlite3_bind_int(ins, c + 1, cats[size_t(c)][i]);
        sqlite3_bind_double(ins, 11, vals[i]);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Runs 25 queries, one per column pair, with up to 36 groups each. The deviation comes from
    // the sums: the values 1 and 3 give n = 2, sum = 4, sq = 10, so 10 / 2 - 2 * 2 = 1 and the
    // root is 1. The max stops rounding from putting a tiny negative number under the root when
    // all values of a group are equal.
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
    // Has to follow Set_Ratio, since the peer queries this database.
    sqlite3_close(db);
}
BENCHMARK(BM_Cross_Table)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

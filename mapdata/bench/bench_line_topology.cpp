// The line topology passes beside peers doing the same work in this process:
// joining 100,000 lines beside GEOSLineMerge, the end-meeting counts of a
// 1,000,000-vertex map beside a GEOS STRtree of the line ends, the use counts
// of that map beside SQLite grouping its element table, and thinning 500,000
// vertices (no peer: the thinning merges close neighbours into their
// midpoints, which no library does; Douglas-Peucker keeps a subset of the
// vertices by their distance to a chord, other work).
#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_thinning.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"

namespace {

// Appends a line and returns its number, which is Line_Num before the call: with 7 lines stored,
// the new one goes in slot 7, 7 is returned and the count becomes 8. The slot is made before the
// reference is taken, since growing the storage may move the lines.
int32_t add_line(Map_Data& m, std::vector<Point_Data> pts) {
    Map_Info& info = m.Current_Map_Info;
    Redim_Line_Data(m, info.Line_Num);
    Map_Line& l = m.Line_Data[size_t(info.Line_Num)];
    Init_Line(l);
    // The rectangle and the count are read from pts here, because the move below empties it.
    l.Rect = Get_Points_Rect(pts, 0, int32_t(pts.size()));
    l.Point_Num = int32_t(pts.size());
    l.Points = std::move(pts);
    return info.Line_Num++;
}

Map_Data new_map() {
    Map_Data m;
    Clear_MapData(m);
    Add_ObjectKind(m, "面", Shape_Polygon, -1);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    // Needs the object kind added above; one flag for the one line kind lets objects of kind 0 use
    // it.
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    return m;
}

// The line string takes over the coordinate sequence, so only the returned geometry has to be
// destroyed.
GEOSGeometry* geos_line(GEOSContextHandle_t h, const Map_Line& l) {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(l.Point_Num), 2);
    for (int32_t k = 0; k < l.Point_Num; ++k)
        GEOSCoordSeq_setXY_r(h, s, unsigned(k), l.Points[size_t(k)].X, l.Points[size_t(k)].Y);
    return GEOSGeom_createLineString_r(h, s);
}

// The collection takes over the line strings, and destroying it frees them too; the vector holds
// nothing but their pointers.
GEOSGeometry* geos_lines(GEOSContextHandle_t h, const Map_Data& m) {
    std::vector<GEOSGeometry*> parts;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) parts.push_back(geos_line(h, m.Line_Data[size_t(i)]));
    return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), unsigned(parts.size()));
}

// 100,000 lines: 400 streets (200 along X, 200 along Y, crossing without
// common vertices) of 225 pieces of 3 vertices, and at every 9th piece end a
// short spur that makes a node of three lines there; listed in random order.
// Streets join between the spurs.
const Map_Data& street_map() {
    // Built at the first call and shared afterwards, so a caller that changes the map has to work
    // on a copy.
    static Map_Data m = [] {
        Map_Data map = new_map();
        constexpr int kStreets = 200, kPieces = 225;
        // Pieces: 200 * 225 * 2 = 90,000. Spurs: 25 per street, 200 * 25 * 2 = 10,000. Together
        // 100,000 lines.
        for (int s = 0; s < kStreets; ++s)
            for (int p = 0; p < kPieces; ++p) {
                // a is even and c is odd, so piece ends lie at (even, odd) on the streets along X
                // and at (odd, even) on those along Y. The middle vertices, shifted by 0.25,
                // differ as well, so no vertex is common to two crossing streets.
                const float a = float(p * 2), c = float(s * 2 + 1);
                add_line(map, {{a, c}, {a + 1, c + 0.25f}, {a + 2, c}});
                add_line(map, {{c, a}, {c + 0.25f, a + 1}, {c, a + 2}});
                // True for p = 8, 17, ..., 224. The last of these is the end of the street, where
                // the spur meets a single piece instead of two.
                if (p % 9 == 8) {
                    add_line(map, {{a + 2, c}, {a + 2, c + 0.5f}});
                    add_line(map, {{c, a + 2}, {c + 0.5f, a + 2}});
                }
            }
        // The fixed seed gives the same order for each run with the same library. Lines may change
        // places because no object refers to them by number, and the range stops at Line_Num, so a
        // spare slot is not mixed in.
        std::mt19937 rng(1);
        std::shuffle(map.Line_Data.begin(), map.Line_Data.begin() + map.Current_Map_Info.Line_Num, rng);
        return map;
    }();
    return m;
}

void BM_Join_Lines(benchmark::State& state) {
    const Map_Data& base = street_map();
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSGeometry* all = geos_lines(h, base);
    int32_t lines_after = 0;
    for (auto _ : state) {
        // Joining changes the map, so each call of ours takes the next copy. Six calls find an
        // unjoined map; a seventh would wrap round to one already joined.
        std::vector<Map_Data> copies(6, base);
        size_t next = 0;
        auto ours = [&] {
            Map_Data& m = copies[next++ % copies.size()];
            std::vector<int32_t> list(size_t(m.Current_Map_Info.Line_Num));
            for (size_t i = 0; i < list.size(); ++i) list[i] = int32_t(i);
            int32_t count = int32_t(list.size());
            Join_Lines(m, count, list, false, nullptr);
            // Read after the joining, so the counter shows how many lines are left.
            lines_after = m.Current_Map_Info.Line_Num;
        };
        // GEOSLineMerge returns a new geometry and leaves its input alone, so the peer can use the
        // same collection each time. The result belongs to the caller and is counted before it is
        // destroyed.
        auto peer = [&] {
            GEOSGeometry* merged = GEOSLineMerge_r(h, all);
            const int n = GEOSGetNumGeometries_r(h, merged);
            GEOSGeom_destroy_r(h, merged);
            return n;
        };
        zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    }
    state.counters["lines_after"] = lines_after;
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
}
BENCHMARK(BM_Join_Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000,000 vertices: a mesh of 224 x 224 cells whose sides are lines of 10
// vertices, each cell an object of its four sides.
const Map_Data& mesh_map() {
    // There are 2 * 224 * 225 = 100,800 sides, which makes 1,008,000 vertices, and 224 * 224 =
    // 50,176 objects.
    static Map_Data m = [] {
        Map_Data map = new_map();
        constexpr int kSide = 224;
        auto side = [](float x0, float y0, float x1, float y1) {
            std::vector<Point_Data> p;
            // At k = 9 the quotient is exactly 1 for a side of length 1, so the last vertex equals
            // the grid point, and sides meeting there have identical end coordinates.
            for (int k = 0; k <= 9; ++k) p.push_back({x0 + (x1 - x0) * k / 9, y0 + (y1 - y0) * k / 9});
            return p;
        };
        // Line numbers by grid point (i, j) at i * 225 + j: hor holds the side towards i + 1, ver
        // the side towards j + 1. Entries past the edge of the mesh stay 0 and are not read below.
        std::vector<int32_t> hor((kSide + 1) * (kSide + 1)), ver((kSide + 1) * (kSide + 1));
        for (int i = 0; i <= kSide; ++i)
            for (int j = 0; j <= kSide; ++j) {
                if (i < kSide) hor[size_t(i * (kSide + 1) + j)] = add_line(map, side(i, j, i + 1, j));
                if (j < kSide) ver[size_t(i * (kSide + 1) + j)] = add_line(map, side(i, j, i, j + 1));
            }
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                Map_Info& info = map.Current_Map_Info;
                Redim_Object_Data(map, info.Object_Num);
                Map_Object& o = map.Object_Data[size_t(info.Object_Num)];
                Init_Object(o);
                o.Element.clear();
                // Cell (0, 0) takes hor[0], ver[225], hor[1] and ver[0]. An inner side belongs to
                // two cells, a side on the rim to one.
                for (int32_t l : {hor[size_t(i * (kSide + 1) + j)], ver[size_t((i + 1) * (kSide + 1) + j)],
                                  hor[size_t(i * (kSide + 1) + j + 1)], ver[size_t(i * (kSide + 1) + j)]})
                    o.Element.push_back(Object_Element{l, 0, {}});
                o.Element_Num = 4;
                ++info.Object_Num;
            }
        return map;
    }();
    return m;
}

void BM_Check_Line_Connection(benchmark::State& state) {
    Map_Data m = mesh_map();
    GEOSContextHandle_t h = GEOS_init_r();
    // The ends as GEOS points, made beforehand; the tree is built and asked
    // for every end in the timed part.
    std::vector<GEOSGeometry*> ends;
    // Runs parallel to ends. The tree keeps pointers into this vector, so it must not grow once
    // the tree is built.
    std::vector<int32_t> end_line;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        for (const Point_Data& p : {l.Points.front(), l.Points.back()}) {
            ends.push_back(GEOSGeom_createPointFromXY_r(h, p.X, p.Y));
            end_line.push_back(i);
        }
    }
    for (auto _ : state) {
        auto ours = [&] { Check_Line_Connection(m, nullptr); };
        auto peer = [&] {
            GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
            for (size_t k = 0; k < ends.size(); ++k) GEOSSTRtree_insert_r(h, tree, ends[k], &end_line[k]);
            struct Ask {
                int32_t line;
                bool met;
            };
            int64_t met = 0;
            for (size_t k = 0; k < ends.size(); ++k) {
                // The tree finds items by their envelopes, and a point's envelope is the point
                // itself, so a hit means equal coordinates. Hits from the asking line are passed
                // over, as each end also finds itself. An end counts once however many lines meet
                // it; in this mesh all 201,600 ends are met.
                Ask ask{end_line[k], false};
                GEOSSTRtree_query_r(
                    h, tree, ends[k],
                    [](void* item, void* data) {
                        Ask* a = static_cast<Ask*>(data);
                        if (*static_cast<int32_t*>(item) != a->line) a->met = true;
                    },
                    &ask);
                met += ask.met;
            }
            GEOSSTRtree_destroy_r(h, tree);
            return met;
        };
        zv_bench::Set_Ratio(state, ours, peer);
    }
    // The tree does not own the points, so they are freed here, before the handle they were made
    // with.
    for (GEOSGeometry* g : ends) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
    state.counters["vertices"] = double(Get_Total_LinePoints(m));
}
BENCHMARK(BM_Check_Line_Connection)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Count_Line_Use(benchmark::State& state) {
    Map_Data m = mesh_map();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE element(object INTEGER, line INTEGER)", nullptr, nullptr, nullptr);
    // One transaction for the whole load; otherwise SQLite would commit after each insert.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO element VALUES(?, ?)", -1, &ins, nullptr);
    // One row per use of a line: 50,176 objects with four sides give 200,704 rows.
    for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o)
        for (const Object_Element& e : m.Object_Data[size_t(o)].Element) {
            sqlite3_bind_int(ins, 1, o);
            sqlite3_bind_int(ins, 2, e.Number);
            sqlite3_step(ins);
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(ins);
        }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        auto ours = [&] { Count_Line_Use(m); };
        auto peer = [&] {
            sqlite3_stmt* q = nullptr;
            // Preparing the query is part of each peer call. The counts of all groups add up to
            // the number of rows, 200,704.
            sqlite3_prepare_v2(db, "SELECT line, COUNT(*) FROM element GROUP BY line", -1, &q, nullptr);
            int64_t total = 0;
            while (sqlite3_step(q) == SQLITE_ROW) total += sqlite3_column_int(q, 1);
            sqlite3_finalize(q);
            return total;
        };
        zv_bench::Set_Ratio(state, ours, peer);
    }
    // Both statements are finalized by now; SQLite refuses to close a connection that still has
    // open ones.
    sqlite3_close(db);
}
BENCHMARK(BM_Count_Line_Use)->Unit(benchmark::kMillisecond)->Iterations(1);

// 500,000 vertices in 1,000 lines of 500: random walks with steps of about
// one unit, thinned with a tolerance of 1.5.
void BM_Thin_Points(benchmark::State& state) {
    Map_Data m = new_map();
    m.Current_Map_Info.Coordinate.System = System_Plane;
    m.Current_Map_Info.Scale_Value = 1;
    std::mt19937 rng(2132);
    std::normal_distribution<float> step(0.0f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        std::vector<Point_Data> p{{0, float(i * 50)}};
        // X drifts by 1 per step on average while Y has no drift. Both coordinates start from the
        // same previous vertex, because the new point is complete before it is appended.
        for (int k = 1; k < 500; ++k) p.push_back({p.back().X + 1 + step(rng), p.back().Y + step(rng)});
        add_line(m, p);
    }
    constexpr double kTolerance = 1.5;
    int64_t kept = 0;
    std::vector<Point_Data> out;
    for (auto _ : state) {
        // Restarted in each iteration, so the counter gives one pass however many iterations run.
        kept = 0;
        for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
            const Map_Line& l = m.Line_Data[size_t(i)];
            // The source line is read only, so each iteration thins the same vertices; out is
            // reused between lines.
            kept += Thin_Points(l.Points.data(), l.Point_Num, out, kTolerance, m.Current_Map_Info);
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_Thin_Points)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

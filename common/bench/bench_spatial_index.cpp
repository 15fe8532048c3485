// Building and querying the spatial index: AddEnd over many points, and the
// same-point, nearest-point, nearest-line and rectangle queries per second;
// the build of a rectangle index and window queries beside a GEOS STRtree
// over the same rectangles.
#include "common/spatial_index.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"

namespace {

// Equal arguments give equal points. The braces fix the evaluation order, so X is drawn before Y.
std::vector<Point_Data> random_points(int n, float side, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0, side);
    std::vector<Point_Data> p(n);
    for (auto& q : p) q = {u(gen), u(gen)};
    return p;
}

void BM_BuildPoints(benchmark::State& state) {
    const auto pts = random_points(int(state.range(0)), 100000, 1);
    for (auto _ : state) {
        clsSpatialIndexSearch ix;
        // The benchmarks here keep one order of calls: Init, then adding, then AddEnd, then
        // queries. The first argument of Init goes with what is added: 1 for points, 2 for lines,
        // 3 for rectangles.
        ix.Init(1, false, 0, 0, 0, 0, 0);
        // Points go in by pairs, tagged with the index of the first; the bound i + 1 leaves out a
        // last single point. The 100,000 points make 50,000 calls, but the processed items are
        // counted in points.
        for (size_t i = 0; i + 1 < pts.size(); i += 2) ix.AddTwoPoints(pts[i], pts[i + 1], int32_t(i));
        ix.AddEnd();
        benchmark::DoNotOptimize(ix.Cell_Max());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPoints)->Arg(100000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_SamePoint(benchmark::State& state) {
    const auto pts = random_points(200000, 100000, 2);
    clsSpatialIndexSearch ix;
    ix.Init(1, false, 0, 0, 0, 0, 0);
    for (size_t i = 0; i + 1 < pts.size(); i += 2) ix.AddTwoPoints(pts[i], pts[i + 1], int32_t(i));
    ix.AddEnd();
    size_t k = 0;
    int32_t pn, tg;
    for (auto _ : state) {
        // The query points are the indexed points themselves, so the search looks for something
        // that is there. The remainder starts again at the first point when there are more passes
        // than points.
        const auto& p = pts[k++ % pts.size()];
        benchmark::DoNotOptimize(ix.GetSamePointNumber(p.X, p.Y, pn, tg));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamePoint);

void BM_NearestPoint(benchmark::State& state) {
    const auto pts = random_points(200000, 100000, 3);
    // Another seed than for the indexed points, so the queries fall at places of their own.
    const auto q = random_points(100000, 100000, 4);
    clsSpatialIndexSearch ix;
    // The last argument of Init equals the distance given to the query below, 100 here and 200 in
    // BM_NearestLine. Change the two together to keep the measurement comparable.
    ix.Init(1, true, 0, 0, 0, 0, 100);
    for (size_t i = 0; i < pts.size(); ++i) ix.AddPoint(pts[i], int32_t(i));
    ix.AddEnd();
    std::vector<int32_t> on, pn, tg;
    size_t k = 0;
    for (auto _ : state) {
        const auto& p = q[k++ % q.size()];
        benchmark::DoNotOptimize(ix.GetNearestPointNumber(p.X, p.Y, 100, on, pn, tg));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestPoint);

void BM_NearestLine(benchmark::State& state) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(0, 100000), step(-50, 50);
    clsSpatialIndexSearch ix;
    ix.Init(2, false, 0, 0, 0, 0, 200);
    // Makes 20,000 random walks of 100 points, which is 1,980,000 segments. A step moves up to 50
    // along each axis, so a walk may leave the square by at most 99 * 50 = 4,950.
    for (int l = 0; l < 20000; ++l) {
        std::vector<Point_Data> line{{u(gen), u(gen)}};
        // The new point is complete before push_back can move the vector's storage, so line.back()
        // still reads the old last point.
        for (int i = 1; i < 100; ++i) line.push_back({line.back().X + step(gen), line.back().Y + step(gen)});
        ix.AddLine(line, l);
    }
    ix.AddEnd();
    const auto q = random_points(100000, 100000, 6);
    int32_t pn, tg;
    float d, x, y;
    size_t k = 0;
    for (auto _ : state) {
        const auto& p = q[k++ % q.size()];
        benchmark::DoNotOptimize(ix.GetNearestLineNumber(p.X, p.Y, 200, pn, tg, d, x, y));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestLine);

void BM_RectIn(benchmark::State& state) {
    const auto pts = random_points(100000, 100000, 7);
    clsSpatialIndexSearch ix;
    ix.Init(3, false, 0, 0, 0, 0, 0);
    // Squares of side 300 cover 90,000 each. With 100,000 of them on 10^10 of area, a query point
    // lies in about 0.9 squares on average.
    for (size_t i = 0; i < pts.size(); ++i)
        ix.AddRect({pts[i].X, pts[i].Y, pts[i].X + 300, pts[i].Y + 300}, int32_t(i));
    ix.AddEnd();
    const auto q = random_points(100000, 100000, 8);
    std::vector<int32_t> on, tg;
    size_t k = 0;
    for (auto _ : state) {
        const auto& p = q[k++ % q.size()];
        benchmark::DoNotOptimize(ix.GetRectIn(p.X, p.Y, on, tg));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RectIn);

// 10^6 rectangles of up to 100 x 100 on a square of 100,000 and 10,000
// windows: 1000 x 1000 (about 110 rectangles each) or 100 x 100 (about 2,
// the size of the segment boxes that line crossings ask for).
struct Window_Case {
    std::vector<Rect_Data> rects, windows;
    // Both cases use the same seed and draw the rectangles first, so they hold the same rectangles
    // and window corners and differ only in window size. A rectangle side averages 50, so a window
    // of 1000 meets about 1050 * 1050 * 10^6 / 10^10 = 110 rectangles, and one of 100 about 2.
    explicit Window_Case(float window) {
        std::mt19937 gen(9);
        std::uniform_real_distribution<float> u(0, 100000), s(0, 100);
        for (int i = 0; i < 1000000; ++i) {
            const float x = u(gen), y = u(gen);
            rects.push_back({x, y, x + s(gen), y + s(gen)});
        }
        for (int i = 0; i < 10000; ++i) {
            const float x = u(gen), y = u(gen);
            windows.push_back({x, y, x + window, y + window});
        }
    }
};

const Window_Case& window_case(int64_t window) {
    // Both cases are built on the first call, whichever is asked for, and kept until the program
    // ends. That call comes before the timed loops. Any size other than 1000 gives the small case.
    static const Window_Case large(1000), small(100);
    return window == 1000 ? large : small;
}

// The GEOS peer: an STRtree of the rectangles' envelopes, queried with
// prepared window geometries, collecting the items found.
struct Geos_Windows {
    // Members are initialized in the order of declaration, so the context must stand before the
    // tree that is created with it.
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    std::vector<GEOSGeometry*> geoms, windows;
    std::vector<intptr_t> found;
    explicit Geos_Windows(const Window_Case& c) {
        for (size_t i = 0; i < c.rects.size(); ++i) {
            const Rect_Data& r = c.rects[i];
            geoms.push_back(GEOSGeom_createRectangle_r(h, r.X1, r.Y1, r.X2, r.Y2));
            // The item pointer is not an address but the rectangle's index stored in pointer form;
            // it must not be dereferenced. The tree does not take over the geometry, which is why
            // geoms keeps it.
            GEOSSTRtree_insert_r(h, tree, geoms.back(), reinterpret_cast<void*>(intptr_t(i)));
        }
        for (const Rect_Data& w : c.windows) windows.push_back(GEOSGeom_createRectangle_r(h, w.X1, w.Y1, w.X2, w.Y2));
        Run();  // the tree is built by its first query
    }
    ~Geos_Windows() {
        // The tree goes before the geometries it refers to, and the context last, since each of
        // the other calls needs it.
        GEOSSTRtree_destroy_r(h, tree);
        for (auto* g : geoms) GEOSGeom_destroy_r(h, g);
        for (auto* g : windows) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
    // Returns the number of hits summed over the windows. The tree compares envelopes, and for
    // rectangles parallel to the axes the envelope is the rectangle itself, so no further test is
    // needed. Afterwards found holds the hits of the last window only.
    int64_t Run() {
        int64_t total = 0;
        for (GEOSGeometry* w : windows) {
            found.clear();
            GEOSSTRtree_query_r(
                h, tree, w,
                [](void* item, void* user) {
                    // The C interface takes a plain function pointer, so the lambda captures
                    // nothing and gets the result vector through the user argument.
                    static_cast<std::vector<intptr_t>*>(user)->push_back(reinterpret_cast<intptr_t>(item));
                },
                &found);
            total += int64_t(found.size());
        }
        return total;
    }
};

void BM_RectCross_vs_GEOS(benchmark::State& state) {
    const Window_Case& c = window_case(state.range(0));
    clsSpatialIndexSearch ix;
    ix.Init(3, false, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < c.rects.size(); ++i) ix.AddRect(c.rects[i], int32_t(i));
    ix.AddEnd();
    std::vector<int32_t> on, tg;
    auto ours = [&] {
        int64_t total = 0;
        // The vectors on and tg are reused from window to window, as the GEOS side reuses found.
        for (const Rect_Data& w : c.windows) total += ix.GetRectCross({w.X1, w.Y1}, {w.X2, w.Y2}, on, tg);
        return total;
    };
    Geos_Windows geos(c);
    // Compares the total number of hits, not the hits themselves. After SkipWithError the timed
    // loop below runs no passes and the benchmark is reported as failed.
    if (ours() != geos.Run()) state.SkipWithError("different results");
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * int64_t(c.windows.size()));
    zv_bench::Set_Ratio(state, ours, [&] { return geos.Run(); });
}
BENCHMARK(BM_RectCross_vs_GEOS)->ArgName("window")->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);

// Building the index of the 10^6 rectangles beside building a GEOS STRtree
// of them (the geometries made beforehand; the tree builds on its first
// query).
void BM_RectBuild_vs_GEOS(benchmark::State& state) {
    // Only the rectangles are used here, and they are the same in either window case.
    const Window_Case& c = window_case(1000);
    auto ours = [&] {
        clsSpatialIndexSearch ix;
        ix.Init(3, false, 0, 0, 0, 0, 0);
        for (size_t i = 0; i < c.rects.size(); ++i) ix.AddRect(c.rects[i], int32_t(i));
        ix.AddEnd();
        return ix.Cell_Max();
    };
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    for (const Rect_Data& r : c.rects) geoms.push_back(GEOSGeom_createRectangle_r(h, r.X1, r.Y1, r.X2, r.Y2));
    // The probe exists only to make the tree build itself. It covers 1 x 1 at the corner of the
    // square, where hardly any rectangle lies, so the query adds almost nothing to the build time.
    GEOSGeometry* probe = GEOSGeom_createRectangle_r(h, 0, 0, 1, 1);
    auto peer = [&] {
        // A new tree is needed for each call, because one that has been queried is already built.
        // Its destruction is timed too, as is that of the index in ours.
        GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
        for (size_t i = 0; i < geoms.size(); ++i)
            GEOSSTRtree_insert_r(h, tree, geoms[i], reinterpret_cast<void*>(intptr_t(i)));
        int found = 0;
        GEOSSTRtree_query_r(
            h, tree, probe, [](void*, void* user) { ++*static_cast<int*>(user); }, &found);
        GEOSSTRtree_destroy_r(h, tree);
        return found;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * int64_t(c.rects.size()));
    zv_bench::Set_Ratio(state, ours, peer);
    // These are freed only after Set_Ratio, whose rounds still call peer with the probe and the
    // geometries.
    GEOSGeom_destroy_r(h, probe);
    for (auto* g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK(BM_RectBuild_vs_GEOS)->Unit(benchmark::kMillisecond);

void BM_GEOS_STRtree_Windows(benchmark::State& state) {
    const Window_Case& c = window_case(state.range(0));
    // The constructor runs all windows once, so the tree is already built when the timed loop
    // starts and only queries are measured.
    Geos_Windows geos(c);
    for (auto _ : state) benchmark::DoNotOptimize(geos.Run());
    state.SetItemsProcessed(state.iterations() * int64_t(c.windows.size()));
}
BENCHMARK(BM_GEOS_STRtree_Windows)->ArgName("window")->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Building and querying the spatial index: AddEnd over many points, and the
// same-point, nearest-point, nearest-line and rectangle queries per second.
#include "common/spatial_index.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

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
        ix.Init(1, false, 0, 0, 0, 0, 0);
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
        const auto& p = pts[k++ % pts.size()];
        benchmark::DoNotOptimize(ix.GetSamePointNumber(p.X, p.Y, pn, tg));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamePoint);

void BM_NearestPoint(benchmark::State& state) {
    const auto pts = random_points(200000, 100000, 3);
    const auto q = random_points(100000, 100000, 4);
    clsSpatialIndexSearch ix;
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
    for (int l = 0; l < 20000; ++l) {
        std::vector<Point_Data> line{{u(gen), u(gen)}};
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

}  // namespace

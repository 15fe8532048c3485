// Patterned lines and hatch fills on a 4000 x 3000 canvas, one million
// vertices per run; reported as vertices per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <random>

#include "draw/line_pattern.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"

namespace {

// The benchmarks build their points from fixed seeds or plain arithmetic, so repeated runs of a
// build draw the same geometry. The line and hatch runs then paint into an in-memory image through
// a Draw_Canvas, while the last one only converts map points and paints nothing. All share ctx,
// which Setup fills in, so Setup has to run before any drawing or conversion; the line runs reach
// it through Run_Line.
constexpr int kW = 4000, kH = 3000, kVertices = 1000000;

// The context every run draws with.
Draw_Context ctx{Program_Style_Presets};

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    // The platform must be chosen before the QGuiApplication is constructed, which reads it; a
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication holds on to argc and argv, so they are static and live as long as it does.
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
    ctx.Map_View = Screen_View{};
    ctx.Map_View.View_Scale = 1;
    ctx.Map_View.Sample_Scale = 1;
    ctx.Map_View.Device_Rect = {0, 0, kW, kH};
    ctx.Base_Size = 100;  // 1 percent = 1 pixel
    ctx.Draw_MinLineWidth = 1;
}

// A random walk of short steps that stays on the canvas.
std::vector<Device_Point> Walk(int n, int step) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> d(-step, step);
    std::vector<Device_Point> pts(n);
    int x = kW / 2, y = kH / 2;
    for (int i = 0; i < n; ++i) {
        // A step over the border stops on it: from x = 3995 a step of +20 gives 3999.
        x = std::clamp(x + d(rng), 0, kW - 1);
        y = std::clamp(y + d(rng), 0, kH - 1);
        pts[i] = {x, y};
    }
    return pts;
}

Line_Pattern Base_Pattern() {
    Line_Pattern lp;
    lp.Main.Style = 0;
    lp.Main.Width = 0;
    lp.Edge = {0, 0, 10};
    return lp;
}

void Run_Line(benchmark::State& state, const Line_Pattern& lp) {
    Setup();
    // Built before the timed loop, so the walk costs no measured time; the white fill and the
    // painter's setup do count.
    const auto pts = Walk(kVertices, 20);
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        // Declared after the painter so that it is destroyed first: its destructor still restores
        // state on the active painter.
        Draw_Canvas dc(p, ctx);
        Draw_Pattern_Line(pts.data(), kVertices, lp, dc, 0);
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(kVertices) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SolidLine(benchmark::State& state) { Run_Line(state, Base_Pattern()); }

void BM_BrokenLineWithTicks(benchmark::State& state) {
    Line_Pattern lp = Base_Pattern();
    lp.Main.Style = 1;
    lp.Main.Broken[0] = {true, true, 6, 1, 0};
    lp.Main.Broken[1] = {true, false, 3, 1, 0};
    lp.Cross.On = true;
    lp.Cross.Part[0].Use = true;
    lp.Cross.Part[0].Length = 4;
    lp.Cross.Part[0].Interval = 15;
    Run_Line(state, lp);
}

void BM_ParallelFilledLine(benchmark::State& state) {
    Line_Pattern lp = Base_Pattern();
    lp.Parallel = {true, 4, true, 0xffffff, false, true, lp.Main};
    Run_Line(state, lp);
}

void BM_HatchFill(benchmark::State& state) {
    Setup();
    // 2000 polygons of 500 vertices each: rings spread over the canvas.
    const int polys = 2000, per = 500;
    std::vector<Device_Point> pts;
    std::vector<int32_t> counts(polys, per);
    std::mt19937 rng(7);
    // The margin of 60 exceeds the largest ring radius, 55, so every ring lies wholly on the
    // canvas.
    std::uniform_int_distribution<int> cx(60, kW - 60), cy(60, kH - 60);
    for (int k = 0; k < polys; ++k) {
        const int x = cx(rng), y = cy(rng);
        for (int i = 0; i < per; ++i) {
            // Seven lobes, with the radius swinging between 25 and 55; the first point is not
            // repeated at the end.
            const double a = 2 * M_PI * i / per, r = 40 + 15 * std::sin(7 * a);
            pts.push_back({int32_t(x + r * std::cos(a)), int32_t(y + r * std::sin(a))});
        }
    }
    Tile_Pattern tile;
    tile.Kind = static_cast<int16_t>(state.range(0));
    tile.Spacing = 4;
    tile.Line = Base_Pattern();
    for (auto _ : state) {
        // Created inside the loop, so unlike in Run_Line its allocation is timed too.
        QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        // Ring k starts at point k * 500 and is passed as a single part.
        for (int k = 0; k < polys; ++k) Fill_Tile_Polygon(pts.data() + k * per, &counts[k], 1, tile, dc, 0);
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(polys) * per * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["polygons/s"] = benchmark::Counter(double(polys) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_MapPoints_to_ScrPoints(benchmark::State& state) {
    Setup();
    std::vector<Point_Data> map(kVertices);
    // The points repeat every 12000 entries; i = 4500 gives (500, 1500).
    for (int i = 0; i < kVertices; ++i) map[i] = {float(i % kW), float(i % kH)};
    std::vector<Device_Point> out;
    for (auto _ : state) {
        MapPoints_to_ScrPoints(ctx, kVertices, map.data(), out, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(kVertices) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SolidLine)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BrokenLineWithTicks)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ParallelFilledLine)->Unit(benchmark::kMillisecond)->Iterations(2);
// Each Arg is a separate run, read as tile.Kind through state.range(0).
BENCHMARK(BM_HatchFill)->Arg(1)->Arg(5)->Arg(6)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
// With no fixed iteration count, the library picks one.
BENCHMARK(BM_MapPoints_to_ScrPoints)->Unit(benchmark::kMillisecond);

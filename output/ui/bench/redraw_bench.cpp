// Redraws of the output window at a canvas of 1920 x 1080 pixels, through
// Re_Mapping as the window does them (cover, drawing, progress): the test
// map of the output tests (nine painted cells, a title and a box), a grid
// of 100,000 painted area objects whose 200,650 shared edges carry ten
// vertices each, and symbol maps of 100,000 and 1,000,000 points: their
// first drawing and a redraw at the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <map>
#include <random>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "common/ui/message_window.h"
#include "common/ui/testing/ui_testing.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "output/metafile_output.h"
#include "output/tests/output_fixture.h"
#include "output/ui/print_window.h"
#include "styles/style_presets.h"
#include "tests/support/mesh_grid.h"

using namespace output_test;

namespace {

// Grows the window until its canvas is w x h pixels.
void Canvas_Size(frmPrint& win, int w, int h) {
    win.show();
    for (int i = 0; i < 3 && (win.Canvas_Width() != w || win.Canvas_Height() != h); ++i) {
        win.resize(win.width() + w - win.Canvas_Width(), win.height() + h - win.Canvas_Height());
        QApplication::processEvents();
    }
}

Print_Window_Source Source(Attribute_Data& ad, Map_Data& map, Accessory_Setting& style, Draw_Context& ctx,
                           Map_Accessory_Drawer* drawer, std::vector<Point_Data>& positions) {
    Print_Window_Source s;
    s.Attr = &ad;
    s.Map = &map;
    s.Style = &style;
    s.Context = &ctx;
    s.Drawer = drawer;
    s.Legend_Positions = &positions;
    s.Reprint_Time_Limit = 1e9f;  // resizes never redraw here; the benchmark does
    return s;
}

void Run(benchmark::State& state, frmPrint& win) {
    int drawings = win.Drawings_Made();
    for (auto _ : state) {
        win.Re_Mapping();
        benchmark::DoNotOptimize(win.Map_Canvas().constBits());
    }
    drawings = win.Drawings_Made() - drawings;
    state.counters["drawn"] = drawings;
    state.counters["canvas_w"] = win.Canvas_Width();
    state.counters["canvas_h"] = win.Canvas_Height();
    state.counters["engine_s"] = win.Last_Draw_Time;
}

void BM_Redraw_TestMap_1920x1080(benchmark::State& state) {
    Test_App();
    static Output_Data data;
    frmPrint win;
    win.Set_Source(Source(data.ad, data.em.map, data.style, data.ctx, &data.drawer, data.positions));
    Canvas_Size(win, 1920, 1080);
    win.Draw_Current_Data();
    Run(state, win);
}
BENCHMARK(BM_Redraw_TestMap_1920x1080)->Unit(benchmark::kMillisecond);

struct Grid {
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    std::vector<Point_Data> positions{Point_Data{}};
};

// 400 x 250 cells of 10 map units; edges bent so that no vertex is redundant.
Grid& Get_Grid() {
    static Grid* g = nullptr;
    if (g) return *g;
    g = new Grid;
    constexpr int cols = 400, rows = 250, per_edge = 10;
    Map_Data& m = g->map;
    auto node = [](int i, int j) {
        return Point_Data{float(i * 10 + 2 * std::sin(i * 1.3 + j * 0.7)),
                          float(j * 10 + 2 * std::cos(i * 0.9 + j * 1.1))};
    };
    auto edge = [](Point_Data a, Point_Data b) {
        std::vector<Point_Data> p(1, a);
        for (int k = 1; k < per_edge - 1; ++k) {
            const float t = float(k) / (per_edge - 1), bulge = 0.5f * std::sin(t * 3.14159f);
            p.push_back({a.X + (b.X - a.X) * t + bulge, a.Y + (b.Y - a.Y) * t - bulge});
        }
        p.push_back(b);
        return p;
    };
    Make_Mesh_Grid(m, cols, rows, node, edge);
    m.Current_Map_Info.Extent = {-5, -5, cols * 10 + 5, rows * 10 + 5};

    Attribute_Data& ad = g->ad;
    Add_Mesh_Layer(ad, m, "区分", "CAT", [](int32_t r) { return "k" + std::to_string((r * 7 + r / cols) % 9); });
    ad.Data_Info.Current_Layer = 0;
    ad.Layers[0].Current_Item = 0;
    g->style = Plain_Style();
    Draw_Context& c = g->ctx;
    c = Engine_Context();
    c.Map_View.View_Rect = c.Map_View.Map_Extent = m.Current_Map_Info.Extent;
    c.Base_Size = std::sqrt(4010.0f * 2510.0f);
    return *g;
}

void BM_Redraw_100000_Polygons_1920x1080(benchmark::State& state) {
    Test_App();
    Grid& g = Get_Grid();
    frmPrint win;
    win.Set_Source(Source(g.ad, g.map, g.style, g.ctx, nullptr, g.positions));
    Canvas_Size(win, 1920, 1080);
    win.Draw_Current_Data();
    Run(state, win);
    state.counters["messages"] = Message_Window() != nullptr;  // none: every cell is a closed area
}
BENCHMARK(BM_Redraw_100000_Polygons_1920x1080)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// The same grid as an enhanced metafile (the copy command's vector picture).
void BM_Metafile_100000_Polygons_1920x1080(benchmark::State& state) {
    Test_App();
    Grid& g = Get_Grid();
    Map_Accessory_Drawer none;
    Map_Draw_Record record;
    qint64 bytes = 0;
    for (auto _ : state) {
        Map_Draw_Data d{g.ad, g.map, g.style};
        d.Legend_Positions = &g.positions;
        const Metafile_Output m = Draw_Map_Metafile(Metafile_Kind::EMF, g.ctx, d, record, none, 1920, 1080, 96);
        bytes = m.Bytes.size();
    }
    state.counters["emf_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Metafile_100000_Polygons_1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// n point objects scattered over 10,000 x 6,000 map units, a point layer of
// them with a numeric item, drawn in the mode the item gets by default.
struct Points {
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    std::vector<Point_Data> positions{Point_Data{}};
    explicit Points(int32_t n) {
        Make_Point_Map(map, n, {0, 0, 10000, 6000}, 11);
        std::mt19937 rng(12);
        std::uniform_int_distribution<int> value(1, 100000);
        Add_Mesh_Layer(ad, map, "人口", "人", [&](int32_t) { return std::to_string(value(rng)); }, Layer_Point);
        // The layer's marks and data sets as a loaded data set gets them.
        Init_New_Data_Set(ad, Attribute_Env{&map, &Program_Style_Presets, 1});
        ad.Data_Info.Current_Layer = 0;
        ad.Layers[0].Current_Item = 0;
        style = Plain_Style();
        ctx = Engine_Context();
        ctx.Map_View.View_Rect = ctx.Map_View.Map_Extent = map.Current_Map_Info.Extent;
        ctx.Base_Size = std::sqrt(10000.0f * 6000.0f);
    }
};

// The canvas pixels that are not white.
int64_t Inked(const QImage& img) {
    int64_t n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    return n;
}

double Seconds_Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The first drawing of a window just given the data, then redraws by
// Re_Mapping at the same size: "first_s", "redraw_s" (the best of the
// iterations) and "redraw_over_first" (at most 1 is the goal).  The
// symbols must ink the canvas ("inked", after the first drawing and after
// every redraw): at least a pixel per 20 points, or a quarter of the
// canvas, whichever is less.
void Points_First_and_Redraw(benchmark::State& state, int32_t n) {
    Test_App();
    static std::map<int32_t, Points*> made;
    Points*& p = made[n];
    if (!p) p = new Points(n);
    frmPrint win;
    win.Set_Source(Source(p->ad, p->map, p->style, p->ctx, nullptr, p->positions));
    Canvas_Size(win, 1920, 1080);
    auto t0 = std::chrono::steady_clock::now();
    win.Draw_Current_Data();
    const double first = Seconds_Since(t0), first_engine = win.Last_Draw_Time;
    const int64_t canvas = int64_t(win.Map_Canvas().width()) * win.Map_Canvas().height();
    const int64_t least = std::min<int64_t>(n / 20, canvas / 4);
    int64_t inked = Inked(win.Map_Canvas());
    if (inked < least) state.SkipWithError("the first drawing drew no symbols");
    double redraw = 1e9, redraw_engine = 1e9;
    for (auto _ : state) {
        t0 = std::chrono::steady_clock::now();
        win.Re_Mapping();
        redraw = std::min(redraw, Seconds_Since(t0));
        redraw_engine = std::min(redraw_engine, win.Last_Draw_Time);
        benchmark::DoNotOptimize(win.Map_Canvas().constBits());
        state.PauseTiming();
        inked = std::min(inked, Inked(win.Map_Canvas()));
        state.ResumeTiming();
    }
    if (inked < least) state.SkipWithError("a redraw drew no symbols");
    state.counters["inked"] = double(inked);
    state.counters["first_s"] = first;
    state.counters["redraw_s"] = redraw;
    state.counters["redraw_over_first"] = redraw / first;
    state.counters["first_engine_s"] = first_engine;
    state.counters["redraw_engine_s"] = redraw_engine;
    state.counters["canvas_w"] = win.Canvas_Width();
    state.counters["canvas_h"] = win.Canvas_Height();
    state.counters["mode"] = p->ad.Data_Items.empty() ? -1 : Stored_Number(p->ad.Data_Items[0].Mapping_Mode);
}

void BM_Points_100000_First_and_Redraw(benchmark::State& state) { Points_First_and_Redraw(state, 100000); }
BENCHMARK(BM_Points_100000_First_and_Redraw)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Points_1000000_First_and_Redraw(benchmark::State& state) { Points_First_and_Redraw(state, 1000000); }
BENCHMARK(BM_Points_1000000_First_and_Redraw)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

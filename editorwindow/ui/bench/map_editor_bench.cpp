// The map editor on a map of 1,000,000 vertices (1,000 lines of 1,000
// vertices, each the boundary of one object): opening the file with the
// whole view fitted and drawn, a redraw, and the response to one wheel step
// (the preview and the full redraw).  The goal for a wheel step is under
// 100 ms; each benchmark prints its time against it ("goal_ms") and its
// ratio to GDAL's rasterizer burning the same lines, transformed by the
// same view, into an in-memory raster of the picture's size in this
// process (GDAL time / ours).
#include <benchmark/benchmark.h>

#include <QDir>
#include <cmath>
#include <cstdlib>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <random>

#include "common/bench/bench_folder.h"
#include "common/bench/bench_ratio.h"
#include "common/ui/testing/ui_testing.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_transform.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"

namespace {

constexpr int kLines = 1000, kVertices = 1000;
constexpr int kW = 1600, kH = 1000;

std::string Map_Path() { return zv_bench::Bench_File("editor_1m.mpf"); }

// Random walks, each closed back to its start, spread over 10,000 x 10,000.
void Write_Map() {
    Map_Data m;
    Clear_MapData(m);
    Line_Pattern pattern;
    Add_LineKind(m, "境界", pattern, -1);
    const int32_t g = Add_ObjectKind(m, "区域", Shape_Polygon, -1);
    m.ObjectKind_Data[size_t(g)].Use_LineKind.assign(1, true);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-3, 3), place(0, 10000);
    Redim_Line_Data(m, kLines);
    Redim_Object_Data(m, kLines);
    for (int i = 0; i < kLines; ++i) {
        Map_Line& l = m.Line_Data[size_t(i)];
        Init_Line(l);
        l.Kind = {{0, -1, -1}};
        l.Kind_Num = 1;
        Point_Data p{place(rng), place(rng)};
        l.Points.resize(kVertices);
        for (int k = 0; k < kVertices - 1; ++k) {
            l.Points[size_t(k)] = p;
            p.X += step(rng);
            p.Y += step(rng);
        }
        l.Points[kVertices - 1] = l.Points[0];
        l.Point_Num = kVertices;
        m.Current_Map_Info.Line_Num = i + 1;
        Set_Line_Rect(m, i);
        Map_Object& o = m.Object_Data[size_t(i)];
        Init_Object(o);
        o.Kind = g;
        o.Shape = Shape_Polygon;
        o.Names[0].Name1 = "区域" + std::to_string(i);
        o.Element = {Object_Element{i, 0, {}}};
        o.Element_Num = 1;
        m.Current_Map_Info.Object_Num = i + 1;
    }
    m.Current_Map_Info.Scale_Value = 1;
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    Map_Message_List messages;
    if (!Save_MapFile_Unasked(Map_Path(), m, messages)) std::abort();
}

struct Bench_Editor {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    const Style_Presets styles = Build_Style_Presets(std::string());
    std::unique_ptr<frmMapEditor> w;
    Bench_Editor() {
        Test_App();
        Write_Map();
        Initialize_Option(settings);
        settings.MapEditor_Option.Show_Object_Name = 0;
        Map_Editor_Env env;
        env.Map = &map;
        env.Settings = &settings;
        env.Folders = &folders;
        env.Styles = &styles;
        w = std::make_unique<frmMapEditor>(std::move(env));
        w->resize(kW, kH + 80);
        w->show();
        Process_Events();
    }
};

Bench_Editor& Editor() {
    static Bench_Editor* e = new Bench_Editor;
    return *e;
}

// The peer: the lines as OGR line strings in the device coordinates of the
// editor's view, burnt into a one-band in-memory raster of the picture.
struct Gdal_Peer {
    GDALDatasetH raster = nullptr;
    std::vector<OGRGeometryH> lines;
    std::vector<double> burn;
    explicit Gdal_Peer(const Bench_Editor& e) {
        GDALAllRegister();
        const QImage& pic = e.w->Map_Picture();
        raster = GDALCreate(GDALGetDriverByName("MEM"), "", pic.width(), pic.height(), 1, GDT_Byte, nullptr);
        double pixels[6] = {0, 1, 0, 0, 0, 1};
        GDALSetGeoTransform(raster, pixels);
        const Draw_Context& c = e.w->Context();
        for (int32_t i = 0; i < e.map.Current_Map_Info.Line_Num; ++i) {
            OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
            for (const Point_Data& p : e.map.Line_Data[size_t(i)].Points)
                OGR_G_AddPoint_2D(g, MapX_to_ScrX(c, p.X), MapY_to_ScrY(c, p.Y));
            lines.push_back(g);
            burn.push_back(1);
        }
    }
    ~Gdal_Peer() {
        for (OGRGeometryH g : lines) OGR_G_DestroyGeometry(g);
        GDALClose(raster);
    }
    void Burn() {
        GDALFillRaster(GDALGetRasterBand(raster, 1), 0, 0);
        int band = 1;
        GDALRasterizeGeometries(raster, 1, &band, int(lines.size()), lines.data(), nullptr, nullptr, burn.data(),
                                nullptr, nullptr, nullptr);
    }
};

Gdal_Peer& Peer() {
    static Gdal_Peer* g = new Gdal_Peer(Editor());
    return *g;
}

void Goal(benchmark::State& state, double seconds_per_step) {
    state.counters["goal_ms"] = 100;
    state.counters["ms_per_step"] = seconds_per_step * 1000;
    state.counters["under_goal"] = seconds_per_step < 0.1 ? 1 : 0;
}

void BM_Open_Fit_Draw_1M(benchmark::State& state) {
    Bench_Editor& e = Editor();
    for (auto _ : state) e.w->MapFile_Read(Map_Path(), "bench.mpf");
    state.counters["vertices"] = double(kLines) * kVertices;
}
BENCHMARK(BM_Open_Fit_Draw_1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Redraw_1M(benchmark::State& state) {
    Bench_Editor& e = Editor();
    if (e.w->State_.Mouse_Mode != Mode_Idle) e.w->MapFile_Read(Map_Path(), "bench.mpf");
    e.w->cmdPrintAll_Click();
    Gdal_Peer& gdal = Peer();
    for (auto _ : state) e.w->EditMapping(false);
    zv_bench::Set_Ratio(state, [&] { e.w->EditMapping(false); }, [&] { gdal.Burn(); }, "ratio", 3);
}
BENCHMARK(BM_Redraw_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

// One wheel step in and one out around the middle of the picture, so the
// view stays the whole map; the time given is per step.
void BM_Wheel_Step_1M(benchmark::State& state) {
    Bench_Editor& e = Editor();
    if (e.w->State_.Mouse_Mode != Mode_Idle) e.w->MapFile_Read(Map_Path(), "bench.mpf");
    e.w->cmdPrintAll_Click();
    const QPoint at(e.w->Map_Picture().width() / 2, e.w->Map_Picture().height() / 2);
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.w->m_CWheel_MouseWheel(1, at);
        e.w->m_CWheel_MouseWheel(-1, at);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 2);
    }
    Goal(state, best);
    Gdal_Peer& gdal = Peer();
    zv_bench::Set_Ratio(state, [&] { e.w->m_CWheel_MouseWheel(1, at); }, [&] { gdal.Burn(); }, "ratio", 3);
}
BENCHMARK(BM_Wheel_Step_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

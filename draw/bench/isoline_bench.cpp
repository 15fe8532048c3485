// The isoline mode over 10,000 scattered points on a 2000 x 1500 canvas:
// about 20 smoothed lines, or the bands of ten classes with their lines, at
// the finest density (-1), the middle one (0) and the default (2).  "full"
// builds the grid first, as the first drawing of an item does; "redraw"
// keeps it, as zooming and resizing do.  Reported as points per second.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "bench_app.h"
#include "draw/canvas.h"
#include "draw/mode_drawers.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

namespace {

constexpr int kW = 2000, kH = 1500, kPoints = 10000;

struct Scene {
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    Isoline_Grid grid;
};

// Built once, for every run of the benchmark.
Scene* Make_Scene() {
    Start_Bench_App();
    Scene* s = new Scene;
    Map_Data& m = s->map;
    Clear_MapData(m);
    Add_ObjectKind(m, "点", Shape_Point, -1);
    m.Object_Data.resize(size_t(kPoints) + 1);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> ux(0, kW), uy(0, kH);
    std::vector<std::string> values;
    for (int32_t k = 0; k < kPoints; ++k) {
        Map_Object& o = m.Object_Data[size_t(m.Current_Map_Info.Object_Num++)];
        Init_Object(o);
        o.Shape = Shape_Point;
        o.Center[0].X = ux(gen);
        o.Center[0].Y = uy(gen);
        const double x = o.Center[0].X, y = o.Center[0].Y;
        values.push_back(std::to_string(100 * std::sin(x / 300) * std::cos(y / 250) + x / 40));
    }
    Set_All_Object_Rect(m);

    Attribute_Data& ad = s->ad;
    Redim_HAIRETU_Majar(ad, false);
    Attribute_Env env{&m, &Program_Style_Presets, 1};
    Add_Layer(ad, env, "地点", Layer_Point, -1, kPoints, 0);
    for (int32_t r = 0; r < kPoints; ++r) {
        Layer_Object& o = ad.Layer_Objects[size_t(r)];
        o.Object_Number = r;
        o.Symbol_Point = o.Label_Point = {m.Object_Data[size_t(r)].Center[0].X, m.Object_Data[size_t(r)].Center[0].Y};
    }
    Add_DataItem(ad, env, 0, "値", "", values, true);
    Set_Class_Number(ad, 0, 0, 10);
    const Data_Item& it = Get_Item_Ref(ad, 0, 0);
    for (int32_t c = 0; c < 10; ++c) {
        Class_Data& cd = ad.Classes[size_t(it.First_Class + c)];
        cd.Lower_Value = 120 - 20 * c;
        cd.Color = 0x204080 + 0x0a1408 * c;
    }
    Contour_Setting& cs = Get_Item_Ref(ad, 0, 0).Settings.Contour_Settings;
    cs.Spline = true;
    cs.Inside_Only = false;
    cs.Lines.Lower = -100;
    cs.Lines.Interval = 10;
    cs.Lines.Upper = 150;
    cs.Lines.Line = Program_Style_Presets.Default_Line_Pattern;
    cs.Lines.Emphasis_Lower = -100;
    cs.Lines.Emphasis_Interval = 50;
    cs.Lines.Emphasis_Upper = 150;
    cs.Lines.Emphasis_Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 0x0000c0, 0.2f);

    s->style.Missing_Legend.Show = 0;
    Set_Pixel_View(s->ctx, kW, kH, float(std::sqrt(double(kW) * kH)));  // the base size of the extent
    return s;
}

Scene& Get_Scene() {
    static Scene* s = Make_Scene();
    return *s;
}

// state.range(0): kind (0 lines, 2 painted bands); range(1): density;
// range(2): 1 builds the grid in every drawing.
void BM_Isoline_Mode(benchmark::State& state) {
    Scene& s = Get_Scene();
    Contour_Setting& cs = Get_Item_Ref(s.ad, 0, 0).Settings.Contour_Settings;
    cs.Kind = Stored_Isoline_Kind(int32_t(state.range(0)));
    cs.Density = int32_t(state.range(1));
    const bool full = state.range(2) == 1;
    Build_Isoline_Grid(s.ad, s.map, s.ctx, 0, 0, s.grid);
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    size_t lines = 0;
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, s.ctx);
        Map_Draw_Record record;
        Map_Draw_Pass pass(dc, s.ad, s.map, s.style, record);
        pass.Isoline = &s.grid;
        pass.Begin_Data();
        if (full) Mark_Isoline_Grid_Stale(s.grid);
        Draw_Isoline_Mode(pass, 0, 0);
        lines = record.Drawn_Isolines.size();
    }
    state.SetLabel(full ? "full" : "redraw");
    state.counters["lines"] = double(lines);
    state.counters["nodes"] = double(s.grid.Contour_Mesh.XMesh_Num()) * s.grid.Contour_Mesh.YMesh_Num();
    state.counters["points/s"] =
        benchmark::Counter(double(kPoints) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Isoline_Mode)->ArgsProduct({{0, 2}, {-1, 0, 2}, {1, 0}})->Unit(benchmark::kMillisecond);

// The whole road after a load on 100,000 rows: choosing the paint mode,
// quantiles and five classes on the panel of a main window, then the drawing
// start through the output window (canvas 1280 x 720).  A grid of 400 x 250
// square area objects over shared edges, with one numeric item.  Reported,
// not asserted: the goal is under one second per choice and drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "common/ui/testing/ui_testing.h"
#include "mainwindow/data_session.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/mode_panel.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "output/ui/print_window.h"
#include "styles/style_presets.h"

namespace {

constexpr int Cols = 400, Rows = 250;

// The grid as loaded data of the program.
void Load_Grid(Main_Data& d) {
    Map_Data& m = d.Map;
    Clear_MapData(m);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    Add_ObjectKind(m, "メッシュ", Shape_Polygon, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    m.Line_Data.resize(size_t((Rows + 1) * Cols + (Cols + 1) * Rows) + 1);
    auto edge = [&](float x0, float y0, float x1, float y1) {
        const int32_t n = m.Current_Map_Info.Line_Num++;
        Map_Line& l = m.Line_Data[size_t(n)];
        Init_Line(l);
        l.Points = {{x0, y0}, {x1, y1}};
        l.Point_Num = 2;
        return n;
    };
    std::vector<int32_t> across(size_t((Rows + 1) * Cols)), down(size_t((Cols + 1) * Rows));
    for (int j = 0; j <= Rows; ++j)
        for (int i = 0; i < Cols; ++i) across[size_t(j * Cols + i)] = edge(i * 10.f, j * 10.f, i * 10.f + 10, j * 10.f);
    for (int i = 0; i <= Cols; ++i)
        for (int j = 0; j < Rows; ++j) down[size_t(i * Rows + j)] = edge(i * 10.f, j * 10.f, i * 10.f, j * 10.f + 10);
    m.Object_Data.resize(size_t(Cols * Rows) + 1);
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Cols; ++i) {
            const int32_t n = m.Current_Map_Info.Object_Num++;
            Map_Object& o = m.Object_Data[size_t(n)];
            Init_Object(o);
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "c" + std::to_string(n);
            o.Center[0] = {i * 10.0f + 5, j * 10.0f + 5};
            for (int32_t l : {across[size_t(j * Cols + i)], down[size_t((i + 1) * Rows + j)],
                              across[size_t((j + 1) * Cols + i)], down[size_t(i * Rows + j)]})
                o.Element.push_back(Object_Element{l, 0, {}});
            o.Element_Num = 4;
        }
    Set_All_Object_Rect(m);
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    m.Current_Map_Info.Extent = {0, 0, Cols * 10, Rows * 10};

    Attribute_Data& ad = d.Attr;
    Redim_HAIRETU_Majar(ad, false);
    Attribute_Env env{&m, &Program_Style_Presets, 1};
    const int32_t n = m.Current_Map_Info.Object_Num;
    Add_Layer(ad, env, "メッシュ", Layer_Area, -1, n, 0);
    std::vector<std::string> texts(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r) {
        Layer_Object& o = ad.Layer_Objects[size_t(r)];
        o.Object_Number = r;
        o.Name = m.Object_Data[size_t(r)].Names[0].Name1;
        o.Symbol_Point = o.Label_Point = {m.Object_Data[size_t(r)].Center[0].X, m.Object_Data[size_t(r)].Center[0].Y};
        texts[size_t(r)] = std::to_string(std::fmod(r * 7.31, 997.0));
    }
    Add_DataItem(ad, env, 0, "値", "", texts, true);
    ad.Data_Source_State = Source_Text_File;
    d.Output = Data_File_Output{};
    d.Output.Map_View.Map_Extent = d.Output.Map_View.View_Rect = m.Current_Map_Info.Extent;
    d.Output.Base_Size = std::sqrt(4000.0f * 2500.0f);
}

void BM_Choose_Mode_And_Draw_100000_Rows(benchmark::State& state) {
    Test_App();
    QTemporaryDir dir;
    Program_Places places;
    places.Config_Folder = dir.path().toStdString();
    places.Data_Folder = std::string(ZV_SOURCE_DIR) + "/data";
    Load_Grid(Program_Data());
    frmSettei w(places, "");
    w.Init_Data_Panels();
    Solo_Mode_Panel& p = *w.Mode_Panel;
    auto choose = [](QComboBox* c, int i) {
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    int k = 0;
    for (auto _ : state) {
        p.tabSoloMode->setCurrentIndex(0);
        p.optP_H_W[0]->click();
        choose(p.cboClassifyMethod, k++ % 2 == 0 ? 1 : 4);  // quantiles, equal intervals
        choose(p.cboDivisionNumber, 3);
        w.cmdPrintGo_Click();
        QApplication::processEvents();
    }
    if (frmPrint* out = w.Print_Window) {
        state.counters["drawn"] = out->Drawings_Made();
        state.counters["engine_s"] = out->Last_Draw_Time;
        out->close();
    }
    w.Unload_Main(false);
}
BENCHMARK(BM_Choose_Mode_And_Draw_100000_Rows)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

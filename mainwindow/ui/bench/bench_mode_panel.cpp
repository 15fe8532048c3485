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
#include "tests/support/mesh_grid.h"

namespace {

constexpr int Cols = 400, Rows = 250;

// The grid as loaded data of the program.
void Load_Grid(Main_Data& d) {
    Map_Data& m = d.Map;
    Make_Mesh_Grid(m, Cols, Rows);
    m.Current_Map_Info.Extent = {0, 0, Cols * 10, Rows * 10};

    Attribute_Data& ad = d.Attr;
    Add_Mesh_Layer(ad, m, "値", "", [](int32_t r) { return std::to_string(std::fmod(r * 7.31, 997.0)); });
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

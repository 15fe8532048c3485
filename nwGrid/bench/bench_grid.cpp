// The grid at scale: the time to repaint one screen and the memory per
// cell, for sheets of 20 columns by 10,000 and 1,000,000 rows.  Both should
// stay flat as the rows grow: a paint draws only the cells in view, and a
// cell costs a reference plus its text.
#include "nwGrid/grid_sheets.h"
#include "nwGrid/ui/grid_control.h"
#include "nwGrid/ui/nw_grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "nwgrid_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int32_t Columns = 20;

// Every cell holds a short number, as statistics tables do (4.5 bytes on
// the average).
void Fill(Grid_Sheets& sheets, int32_t layer) {
    Grid_Layer& l = sheets.Layer(layer);
    for (int32_t x = 0; x < l.Xsize; ++x)
        for (int32_t y = 0; y < l.Ysize; ++y) l.GridCells.Set(x, y, std::to_string(int64_t(y) * 37 % 100000));
}

void BM_Repaint_Screen(benchmark::State& state) {
    App();
    const int32_t rows = int32_t(state.range(0));
    nwGrid grid;
    grid.resize(1280, 800);
    grid.AddLayer("bench", 0, Columns, rows, 1, 1, 1, 1, true, true, true, true, true, true, true);
    Grid_Control& c = grid.Control();
    Fill(c.Sheets, 0);
    grid.Show();
    grid.show();
    c.VscrollGrid->setValue(500);  // the middle of the sheet
    int64_t drawn = c.Cells_Drawn;
    int64_t paints = 0;
    for (auto _ : state) {
        c.PaintGrid(Paint_All);
        ++paints;
    }
    state.counters["cells_per_paint"] = double(c.Cells_Drawn - drawn) / double(paints);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Repaint_Screen)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Memory_Per_Cell(benchmark::State& state) {
    const int32_t rows = int32_t(state.range(0));
    const bool filled = state.range(1) != 0;
    double stored = 0;
    for (auto _ : state) {
        auto sheets = std::make_unique<Grid_Sheets>();
        Layer_Shape shape;
        shape.Xsize = Columns;
        shape.Ysize = rows;
        sheets->Insert_Layer("bench", 0, shape, 18, 0);
        if (filled) Fill(*sheets, 0);
        stored = double(sheets->Layer(0).GridCells.Memory_Bytes());
        benchmark::DoNotOptimize(sheets.get());
    }
    const double cells = double(Columns) * rows;
    state.counters["bytes_per_cell"] = stored / cells;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Memory_Per_Cell)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The attribute table on 50,000 rows x 30 items (integers, decimals and a
// few blank cells) over a map of 50,000 area objects:
// - BM_Grid_Fill_And_Commit: the sheets filled from the loaded data and OK
//   rebuilding the data from them, beside SQLite doing the same work through
//   its library (the sheet's texts typed into a table of 30 numeric
//   columns, then every cell read back as text); goal within 3 s.
// - BM_Open_Grid_Window_First_Screen: the window opened on the data until
//   its first screen is painted (the grid paints only the cells in view),
//   beside a QTableWidget given the same cells and shown the same way;
//   goal within 1 s.
// Each prints its ratio, the peer's time / ours (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "common/bench/bench_ratio.h"
#include "datagrid/grid_commit.h"
#include "datagrid/sheet_book.h"
#include "datagrid/ui/grid_window.h"
#include "tests/support/mesh_grid.h"
#include "styles/style_presets.h"

namespace {

constexpr int Rows = 50000;
constexpr int Items = 30;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_grid";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The map, the sheet as typed and the data it gives.
struct Big_Table {
    Map_Data map;
    Sheet_Book book;
    Attribute_Data none;
    Attribute_Data loaded;

    Big_Table() {
        Make_Mesh_Grid(map, 250, Rows / 250);
        std::mt19937 rng(5);
        Grid_Sheet s("メッシュ", Items, Rows);
        for (int j = 0; j < Items; ++j) {
            s.Titles[j] = "項目" + std::to_string(j);
            s.Units[j] = j % 2 ? "人" : "%";
        }
        for (int i = 0; i < Rows; ++i) {
            s.Names[i] = "c" + std::to_string(i);
            for (int j = 0; j < Items; ++j) {
                const unsigned r = rng();
                if (r % 97 == 0) continue;
                s.Cell(j, i) = j % 2 ? std::to_string(r % 100000) : std::to_string(r % 1000) + "." + std::to_string(r % 100);
            }
        }
        Set_DataKind_Captions(s);
        book.Sheets.push_back(std::move(s));
        loaded = Commit(book);
        loaded.Data_Source_State = Source_Text_File;
    }
    Attribute_Data Commit(const Sheet_Book& b) {
        Attribute_Data target;
        target.Data_Info.Map_File = "mesh";
        const Grid_Commit_Result r =
            Commit_Sheets(b, none, map, Name_Match_Rules{}, Attribute_Env{&map, &Program_Style_Presets, 1}, target);
        if (r.Outcome != Grid_Commit_Result::Stage::Done) std::fprintf(stderr, "OK refused: %s\n", r.Message.c_str());
        return target;
    }
};

Big_Table& Table() {
    static Big_Table t;
    return t;
}

// SQLite: the texts into typed columns, then every cell back as text.
int64_t Sqlite_Same_Work(const Sheet_Book& book) {
    const Grid_Sheet& s = book.Sheets[0];
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string create = "CREATE TABLE t(name TEXT", insert = "INSERT INTO t VALUES(?";
    for (int j = 0; j < Items; ++j) {
        create += ", c" + std::to_string(j) + " REAL";
        insert += ",?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &st, nullptr);
    for (int i = 0; i < Rows; ++i) {
        sqlite3_bind_text(st, 1, s.Names[i].data(), int(s.Names[i].size()), SQLITE_STATIC);
        for (int j = 0; j < Items; ++j) {
            const std::string& t = s.Cell(j, i);
            if (t.empty())
                sqlite3_bind_null(st, j + 2);
            else
                sqlite3_bind_text(st, j + 2, t.data(), int(t.size()), SQLITE_STATIC);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    int64_t bytes = 0;
    sqlite3_prepare_v2(db, "SELECT * FROM t", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int j = 0; j <= Items; ++j)
            if (sqlite3_column_text(st, j)) bytes += sqlite3_column_bytes(st, j);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

void BM_Grid_Fill_And_Commit(benchmark::State& state) {
    Big_Table& t = Table();
    auto ours = [&t] { return t.Commit(Fill_Grid_From_Data(t.loaded)).Data_Count.DataItem_Num; };
    double seconds = 0;
    for (auto _ : state) seconds = zv_bench::Seconds_of(ours);
    zv_bench::Set_Ratio(state, ours, [&t] { return Sqlite_Same_Work(t.book); }, "ratio", 3);
    state.counters["seconds"] = seconds;
    state.SetLabel("goal: fill + OK within 3 s; ratio = SQLite / ours");
}
BENCHMARK(BM_Grid_Fill_And_Commit)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Open_Grid_Window_First_Screen(benchmark::State& state) {
    App();
    Big_Table& t = Table();
    auto ours = [&t] {
        Grid_Window_Host host;
        host.Attr = &t.loaded;
        host.Map = &t.map;
        host.Env = Attribute_Env{&t.map, &Program_Style_Presets, 1};
        frmGrid w(host, Grid_Mode::Edit);
        w.resize(1200, 800);
        w.show();
        QApplication::processEvents();
        return w.grab().width();
    };
    auto peer = [&t] {
        const Grid_Sheet& s = t.book.Sheets[0];
        QTableWidget table(Rows, Items);
        for (int j = 0; j < Items; ++j)
            table.setHorizontalHeaderItem(j, new QTableWidgetItem(QString::fromStdString(s.Titles[j])));
        for (int i = 0; i < Rows; ++i) {
            table.setVerticalHeaderItem(i, new QTableWidgetItem(QString::fromStdString(s.Names[i])));
            for (int j = 0; j < Items; ++j)
                table.setItem(i, j, new QTableWidgetItem(QString::fromStdString(s.Cell(j, i))));
        }
        table.resize(1200, 800);
        table.show();
        QApplication::processEvents();
        return table.grab().width();
    };
    double seconds = 0;
    for (auto _ : state) seconds = zv_bench::Seconds_of(ours);
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 2);
    state.counters["seconds"] = seconds;
    state.SetLabel("goal: first screen within 1 s; ratio = QTableWidget / ours");
}
BENCHMARK(BM_Open_Grid_Window_First_Screen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

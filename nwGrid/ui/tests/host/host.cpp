// A host program that uses the grid control as another Qt program would:
// only the public header and libnwGrid.so.  It fills two layers, reads
// them back, listens to the signals, checks the error codes and answers
// the control's message box with its own.
#include "nwGrid/ui/nw_grid.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

template <class F> int Error_Of(F f) {
    try {
        f();
    } catch (const Grid_Error& e) {
        return e.Code();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    nwGrid grid;
    grid.setObjectName("nwGrid");
    grid.resize(400, 300);
    grid.TabVisible(true);
    grid.Clear();
    grid.AddLayer("人口", 0, 3, 4, 1, 1, 1, 1, true, true, true, true, true, true, true);
    grid.AddLayer("面積", 1, 2, 2, 1, 0, 1, 0, true, true, true, true, true, true, true);
    grid.GridData(0, 2, 3, "東京");
    grid.FixedYSData(1, 1, 0, "見出し");
    grid.LayerData(0, 9, "mine");
    grid.GridWidth(0, 1, 80);
    grid.Show();
    grid.show();

    Check(grid.LayerMax() == 2, "two layers");
    Check(grid.Layer() == 0, "layer 0 shown");
    Check(grid.GridData(0, 2, 3) == "東京", "a cell reads back");
    Check(grid.GetGridDataAlley(0).size() == 3 && grid.GetGridDataAlley(0)[2][3] == "東京", "the grid array");
    Check(grid.GetFixedXSDataAlley(0)[0][1] == "2", "row numbers");
    Check(grid.GetFixedYSDataAlley(1)[1][0] == "見出し", "column header of a layer without frames");
    Check(grid.LayerData(0, 9) == "mine", "layer data");
    Check(grid.GridWidth(0, 1) == 80, "column width");
    Check(Error_Of([&] { grid.GridData(2, 0, 0); }) == 9, "layer 2 fails with 9");
    Check(Error_Of([&] { grid.LayerData(0, 10); }) == 9, "layer data 10 fails with 9");
    Check(Error_Of([&] { grid.AddObject(0, 0, INT32_MAX); }) == 6, "too many rows fail with 6");

    int selects = 0, previous = -1, changes = 0;
    QObject::connect(&grid, &nwGrid::ChangeLayerSelect, [&](int layer, int prev) {
        ++selects;
        previous = prev;
        Check(layer == 1, "switched to layer 1");
    });
    QObject::connect(&grid, &nwGrid::ChangeData, [&] { ++changes; });
    grid.Find("東京");  // makes the cell current, so the clear has a selection
    grid.Grid_Clear();
    Check(changes == 1 && grid.GridData(0, 2, 3).isEmpty(), "clearing the found cell raises ChangeData");
    grid.Layer(1);
    Check(selects == 1 && previous == 0, "Layer(1) raises ChangeLayerSelect(1, 0)");

    grid.RowCaption("地域");
    QVariantMap bag = grid.WriteProperties();
    Check(bag.size() == 2 && bag.value("RowCaption").toString() == "地域" && bag.value("TabVisible").toBool(),
          "only the changed properties are stored");

    // The host's own message box answers for every control, also one made
    // before it was installed.
    std::vector<QString> asked;
    nwGrid::Set_Message_Box([&](const QString& text, nwGrid::Box_Buttons buttons, bool exclamation) {
        asked.push_back(text);
        Check(buttons == nwGrid::Box_Buttons::OK && exclamation, "a failed search warns with OK");
        return nwGrid::Box_Answer::OK;
    });
    grid.Find("存在しない");
    Check(asked.size() == 1 && asked[0] == "存在しないは見つかりません。", "the host's box was asked");
    nwGrid::Set_Message_Box({});

    std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
    return failures == 0 ? 0 : 1;
}

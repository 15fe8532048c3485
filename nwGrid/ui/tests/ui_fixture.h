// Shared set-up of the control's tests: the application under the
// offscreen platform, a filled control, scripted message and input boxes,
// and one ordered log of every signal.
#pragma once

#include "nwGrid/ui/grid_control.h"
#include "nwGrid/ui/nw_grid.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "nwgrid_ui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Every signal of the control as one line, in the order raised.
struct Signal_Log {
    std::vector<std::string> lines;

    explicit Signal_Log(nwGrid& g) {
        auto add = [this](std::string s) { lines.push_back(std::move(s)); };
        QObject::connect(&g, &nwGrid::ChangeData, [add] { add("ChangeData"); });
        QObject::connect(&g, &nwGrid::AddLayerRequest, [add](int at) { add("AddLayer " + std::to_string(at)); });
        QObject::connect(&g, &nwGrid::ChangeLayerSelect, [add](int layer, int previous) {
            add("ChangeLayerSelect " + std::to_string(layer) + " " + std::to_string(previous));
        });
        QObject::connect(&g, &nwGrid::ClickFixedYS2,
                         [add](int layer, int x, int y, const QString& value, float top, float left, float w, float h) {
                             add("ClickFixedYS2 " + std::to_string(layer) + " " + std::to_string(x) + " " +
                                 std::to_string(y) + " " + value.toStdString() + " " + std::to_string(int(top)) + " " +
                                 std::to_string(int(left)) + " " + std::to_string(int(w)) + " " +
                                 std::to_string(int(h)));
                         });
        QObject::connect(&g, &nwGrid::ChangeFixedYS, [add] { add("ChangeFixedYS"); });
        QObject::connect(&g, &nwGrid::ChangeFixedXS, [add] { add("ChangeFixedXS"); });
        QObject::connect(&g, &nwGrid::ChangeFixedUpperLeft, [add] { add("ChangeFixedUpperLeft"); });
        QObject::connect(&g, &nwGrid::ChangeLayer, [add](bool name, bool move, bool del) {
            add(std::string("ChangeLayer") + (name ? " name" : "") + (move ? " move" : "") + (del ? " delete" : ""));
        });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Answers for the message and input boxes, and what they were asked.
struct Scripted_Boxes {
    std::deque<Box_Answer> answers;
    std::deque<QString> inputs;  // a null text cancels the box
    std::vector<QString> messages;
    std::vector<QString> prompts;

    void Install(Grid_Control& c) {
        c.Message_Box = [this](const QString& text, Box_Buttons, bool) {
            messages.push_back(text);
            if (answers.empty()) return Box_Answer::Cancel;
            Box_Answer a = answers.front();
            answers.pop_front();
            return a;
        };
        c.Input_Box = [this](const QString& prompt, const QString&) -> std::optional<QString> {
            prompts.push_back(prompt);
            if (inputs.empty()) return std::nullopt;
            QString a = inputs.front();
            inputs.pop_front();
            if (a.isNull()) return std::nullopt;
            return a;
        };
    }
};

// A control of 600 x 400 with the given layers (name, columns, rows, fixed
// columns, frame columns, fixed rows, frame rows), every flag on, cells
// "x,y" in the grid, shown.
struct Layer_Spec {
    const char* name;
    int32_t xs, ys, fx = 1, fx2 = 1, fy = 1, fy2 = 1;
};

inline std::unique_ptr<nwGrid> Make_Grid(const std::vector<Layer_Spec>& layers, bool fill = true) {
    App();
    auto g = std::make_unique<nwGrid>();
    g->setObjectName("nwGrid");
    g->resize(600, 400);
    g->Clear();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer_Spec& s = layers[i];
        g->AddLayer(QString::fromUtf8(s.name), int32_t(i), s.xs, s.ys, s.fx, s.fx2, s.fy, s.fy2, true, true, true, true,
                    true, true, true);
        if (fill)
            for (int32_t x = 0; x < std::min(s.xs, 50); ++x)
                for (int32_t y = 0; y < std::min(s.ys, 200); ++y)
                    g->GridData(int32_t(i), x, y, QString("%1,%2").arg(x).arg(y));
    }
    g->Show();
    g->show();
    return g;
}

inline QWidget* Surface(nwGrid& g) { return g.Control().picGrid; }

// The centre of unified cell (X, Y) on the drawing surface as it is laid out now.
inline QPoint Cell_Centre(nwGrid& g, int32_t x, int32_t y) {
    Cell_Box b = Cell_Rect(g.Control().Sheets.Current(), x, y);
    return QPoint(b.Left + b.Width / 2, b.Top + b.Height / 2);
}

inline void Click_Cell(nwGrid& g, int32_t x, int32_t y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Surface(g), button, Qt::NoModifier, Cell_Centre(g, x, y));
}

inline const Grid_Layer& Shown(nwGrid& g) { return g.Control().Sheets.Current(); }

// The map canvas hands its events to the current tool with the map points
// of its transform, lets them pass while the window is busy, and paints what
// the tool shows over the picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include "common/ui/testing/ui_testing.h"
#include "draw/draw_context.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_fit.h"
#include "draw/view_transform.h"
#include "styles/style_presets.h"

namespace {

struct Recording_Tool : Map_Tool {
    std::vector<std::string> calls;
    std::vector<Map_Mouse_Event> events;
    bool take_wheel = false, take_keys = false;
    QColor mark;  // painted over the picture's top-left pixel
    void Press(const Map_Mouse_Event& e) override { calls.push_back("press"), events.push_back(e); }
    void Move(const Map_Mouse_Event& e) override { calls.push_back("move"), events.push_back(e); }
    void Release(const Map_Mouse_Event& e) override { calls.push_back("release"), events.push_back(e); }
    void Double_Click(const Map_Mouse_Event& e) override { calls.push_back("double"), events.push_back(e); }
    bool Wheel(const Map_Wheel_Event&) override { return calls.push_back("wheel"), take_wheel; }
    bool Key(const Map_Key_Event& e) override { return calls.push_back("key " + std::to_string(e.Key)), take_keys; }
    void Deactivate() override { calls.push_back("deactivate"); }
    void Paint(QPainter& p) override {
        if (mark.isValid()) p.fillRect(0, 0, 1, 1, mark);
    }
};

// The parent sees the mouse presses and keys the canvas lets pass.
struct Parent : QWidget {
    int keys = 0, presses = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct App_First {
    App_First() { Test_App(); }
};

struct Canvas_Fixture {
    Canvas_Fixture() {
        picture.fill(Qt::blue);
        ctx.Map_View.Map_Extent = {100, 1000, 500, 1200};
        ctx.Map_View.View_Rect = ctx.Map_View.Map_Extent;
        Fit_Map_to_Screen(200, 100, ctx.Map_View);
        canvas.setGeometry(0, 0, 200, 100);
        canvas.Set_Transform(&ctx);
        canvas.Set_Tool(&tool);
        parent.show();
    }
    // Whether the canvas kept the turn (an ignored one goes on to the parents).
    bool Wheel(int delta) {
        QWheelEvent e(QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &e);
        return e.isAccepted();
    }
    App_First app;
    QImage picture{200, 100, QImage::Format_RGB32};
    Draw_Context ctx{Program_Style_Presets};
    Parent parent;
    Map_Canvas_View canvas{picture, &parent};
    Recording_Tool tool;
};

TEST(MapCanvas, EventsReachTheToolWithTheirMapPoints) {
    Canvas_Fixture f;
    QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 20));
    QTest::mouseMove(&f.canvas, QPoint(70, 40));
    QTest::mouseRelease(&f.canvas, Qt::LeftButton, {}, QPoint(70, 40));
    QTest::mouseDClick(&f.canvas, Qt::RightButton, {}, QPoint(30, 60));
    // The double click is never handed on as a press.
    EXPECT_EQ(f.tool.calls, (std::vector<std::string>{"press", "move", "release", "double"}));
    const Map_Mouse_Event& press = f.tool.events[0];
    EXPECT_EQ(press.Pixel, QPoint(50, 20));
    EXPECT_EQ(press.Button, Qt::LeftButton);
    EXPECT_EQ(press.Modifiers, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(press.Map.X, ScrX_to_MapX(f.ctx, 50));
    EXPECT_FLOAT_EQ(press.Map.Y, ScrY_to_MapY(f.ctx, 20));
    EXPECT_GT(press.Map.Y, 1000);  // map units, not pixels
    EXPECT_EQ(f.canvas.To_Pixel(press.Map), QPoint(50, 20));
    EXPECT_EQ(f.tool.events[1].Button, Qt::NoButton);
    EXPECT_EQ(f.tool.events[1].Buttons, Qt::LeftButton);
    EXPECT_EQ(f.tool.events[3].Button, Qt::RightButton);
    EXPECT_EQ(f.tool.events[3].Pixel, QPoint(30, 60));
    // Mouse events are the canvas's own whether a tool takes them or not.
    f.canvas.Set_Tool(nullptr);
    QTest::mousePress(&f.canvas, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.parent.presses, 0);
}

TEST(MapCanvas, WheelAndKeysGoOnUnlessTheToolTakesThem) {
    Canvas_Fixture f;
    EXPECT_FALSE(f.Wheel(120));
    QTest::keyClick(&f.canvas, Qt::Key_Escape);
    EXPECT_EQ(f.parent.keys, 1);
    f.tool.take_wheel = f.tool.take_keys = true;
    EXPECT_TRUE(f.Wheel(-120));
    QTest::keyClick(&f.canvas, Qt::Key_Escape);
    EXPECT_EQ(f.parent.keys, 1);
    EXPECT_EQ(f.tool.calls, (std::vector<std::string>{"wheel", "key " + std::to_string(Qt::Key_Escape), "wheel",
                                                      "key " + std::to_string(Qt::Key_Escape)}));
}

// While the window is busy every event passes the tool by, and the question
// may choose another tool, which the next event reaches.
TEST(MapCanvas, BusyWindowAndToolChosenBeforeTheEvent) {
    Canvas_Fixture f;
    bool busy = true;
    Recording_Tool other;
    f.canvas.Before_Event = [&] {
        if (busy) return false;
        f.canvas.Set_Tool(&other);
        return true;
    };
    QTest::mousePress(&f.canvas, Qt::LeftButton, {}, QPoint(5, 5));
    f.tool.take_wheel = true;
    EXPECT_FALSE(f.Wheel(120));
    EXPECT_TRUE(f.tool.calls.empty());
    EXPECT_EQ(f.parent.presses, 1);
    busy = false;
    QTest::mousePress(&f.canvas, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.tool.calls, std::vector<std::string>{"deactivate"});
    EXPECT_EQ(other.calls, std::vector<std::string>{"press"});
    f.canvas.Set_Tool(&other);  // the same tool again: no deactivation
    EXPECT_EQ(other.calls, std::vector<std::string>{"press"});
}

TEST(MapCanvas, ThePictureAndWhatTheToolShowsOverIt) {
    Canvas_Fixture f;
    f.canvas.resize(220, 100);  // wider than the picture
    f.tool.mark = Qt::red;
    const QImage shown = f.canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(100, 50), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(210, 50), QColor(Qt::white));
}

}  // namespace

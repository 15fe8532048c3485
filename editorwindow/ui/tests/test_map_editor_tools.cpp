// The map editor's own tools driven alone with scripted events over a host
// that stands for the window: every press, move and release path, the
// right button, Shift, and a tool changed in the middle of a gesture.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_tools.h"

namespace {

// The window as the tools see it: one map unit a pixel, y upwards from the
// canvas's bottom at 400; what the tools ask for is logged.
struct Fake_Editor_Host : Editor_Tool_Host {
    Map_Editor_State state;
    Rect_Data view{0, 0, 400, 400};
    QImage picture{400, 400, QImage::Format_RGB32};
    int expand = 0;
    std::vector<std::string> log;
    QRect range;
    Point_Data scale_a{}, scale_b{};
    Fake_Editor_Host() {
        state.Mouse_Mode = Mode_Idle;
        picture.fill(Qt::gray);
    }

    Map_Editor_State& State() override { return state; }
    Rect_Data& View_Rect() override { return view; }
    Point_Data To_Map(QPoint p) const override { return {float(p.x()), float(400 - p.y())}; }
    const QImage& Picture() const override { return picture; }
    void Redraw() override { log.push_back("redraw"); }
    void Update_Canvas() override {}
    void Show_Coordinates(Point_Data) override {}
    int Expand_Mode() const override { return expand; }
    void Zoom_Tool_Off() override { log.push_back("zoom off"); }
    void Zoom_At(Point_Data p, int mode) override {
        log.push_back("zoom " + std::to_string(mode) + " at " + std::to_string(int(p.X)) + "," +
                      std::to_string(int(p.Y)));
    }
    void Press_Map_Drag() override { log.push_back("drag button"); }
    void Begin_Shift_Drag(const Map_Mouse_Event&) override { log.push_back("shift drag"); }
    void Show_Range_Menu(const QRect& r, QPoint) override {
        range = r;
        log.push_back("range menu");
    }
    void Pick(const Map_Mouse_Event& e) override { log.push_back(e.Button == Qt::RightButton ? "right pick" : "pick"); }
    void Scale_Line_Done(Point_Data a, Point_Data b, bool cancelled) override {
        scale_a = a, scale_b = b;
        log.push_back(cancelled ? "scale cancelled" : "scale");
    }
    void Wheel_Step(int step, QPoint) override { log.push_back("wheel " + std::to_string(step)); }
    void Reference_Click(Point_Data, Qt::MouseButton b) override {
        log.push_back(b == Qt::RightButton ? "reference right" : "reference");
    }
    void Paint_Reference_Points(QPainter&) override {}

    Map_Mouse_Event At(QPoint px, Qt::MouseButton b = Qt::NoButton, Qt::KeyboardModifiers m = {}) const {
        return {px, To_Map(px), b, b, m};
    }
    QImage Shown(Map_Tool& tool) const {
        QImage img = picture.copy();
        QPainter p(&img);
        tool.Paint(p);
        return img;
    }
};

struct App_First {
    App_First() { Test_App(); }
};

void Drag(Map_Tool& t, const Fake_Editor_Host& h, QPoint from, QPoint to, Qt::MouseButton release = Qt::LeftButton) {
    t.Press(h.At(from, Qt::LeftButton));
    t.Move(h.At(to));
    t.Release(h.At(to, release));
}

using Log = std::vector<std::string>;

struct EditorTools : ::testing::Test {
    App_First app;
    Fake_Editor_Host h;
};

}  // namespace

// Idle mode: a drag shows the range rectangle and opens its popup, a click
// picks, Shift hands the press to the map drag.
TEST_F(EditorTools, IdleRangeClickAndShift) {
    Editor_Idle_Tool tool(h);
    Drag(tool, h, {100, 100}, {160, 140});
    EXPECT_EQ(h.log, Log{"range menu"});
    EXPECT_EQ(h.range, QRect(100, 100, 60, 40));
    EXPECT_EQ(tool.Range(), QRect(100, 100, 60, 40));  // shown until the popup is done
    EXPECT_FLOAT_EQ(h.state.MouseDown_X, 100);
    EXPECT_FLOAT_EQ(h.state.MouseDown_Y, 300);
    EXPECT_FALSE(tool.Gesture_Running());
    tool.Hide_Range();
    EXPECT_EQ(h.Shown(tool), h.picture);
    h.log.clear();
    // A click, and a drag along one axis only (no rectangle), pick.
    for (QPoint to : {QPoint(100, 100), QPoint(150, 100)}) {
        Drag(tool, h, {100, 100}, to, to.x() == 100 ? Qt::RightButton : Qt::LeftButton);
    }
    EXPECT_EQ(h.log, (Log{"right pick", "pick"}));
    h.log.clear();
    tool.Press(h.At({100, 100}, Qt::LeftButton, Qt::ShiftModifier));
    EXPECT_EQ(h.log, Log{"shift drag"});
    EXPECT_FALSE(tool.Gesture_Running());
    tool.Release(h.At({100, 100}, Qt::LeftButton));
    EXPECT_EQ(h.log, Log{"shift drag"});
    // Nothing without a map.
    h.state.Mouse_Mode = Mode_No_Map;
    h.log.clear();
    Drag(tool, h, {100, 100}, {160, 140});
    EXPECT_TRUE(h.log.empty());
}

// The scale line from the press to the release; the right release cancels.
TEST_F(EditorTools, ScaleLineFromPressToRelease) {
    h.state.Mouse_Mode = Mode_Scale_Two_Points;
    Editor_Scale_Tool tool(h);
    tool.Press(h.At({50, 60}, Qt::LeftButton));
    tool.Move(h.At({150, 60}));
    EXPECT_EQ(h.Shown(tool).pixelColor(100, 60), QColor(Qt::red));
    tool.Release(h.At({250, 60}, Qt::LeftButton));
    EXPECT_EQ(h.log, Log{"scale"});
    EXPECT_FLOAT_EQ(h.scale_a.X, 50);
    EXPECT_FLOAT_EQ(h.scale_b.X, 250);
    EXPECT_EQ(h.Shown(tool), h.picture);
    Drag(tool, h, {50, 60}, {80, 90}, Qt::RightButton);
    EXPECT_EQ(h.log, (Log{"scale", "scale cancelled"}));
    // A release without its press does nothing.
    tool.Release(h.At({80, 90}, Qt::LeftButton));
    EXPECT_EQ(h.log.size(), 2u);
}

// The map drag moves the view once, at the release; a right release with no
// button held, or the end of a Shift drag, switches the drag tool off.
TEST_F(EditorTools, MapDragMovesTheViewAtTheRelease) {
    Editor_Drag_Tool tool(h);
    tool.Press(h.At({100, 100}, Qt::LeftButton));
    tool.Move(h.At({130, 80}));
    EXPECT_TRUE(tool.Dragging());
    EXPECT_EQ(h.Shown(tool).pixelColor(10, 10), QColor(Qt::white));  // uncovered by the moved copy
    EXPECT_FLOAT_EQ(h.view.X1, 0);
    tool.Release(h.At({130, 80}, Qt::LeftButton));
    EXPECT_FLOAT_EQ(h.view.X1, -30);
    EXPECT_FLOAT_EQ(h.view.Y1, -20);
    EXPECT_EQ(h.log, Log{"redraw"});
    h.log.clear();
    // A click leaves the view; the right one switches the tool off.
    tool.Press(h.At({100, 100}, Qt::RightButton));
    tool.Release({{100, 100}, h.To_Map({100, 100}), Qt::RightButton, Qt::NoButton, {}});
    EXPECT_EQ(h.log, Log{"drag button"});
    h.log.clear();
    tool.Shift_Drag = true;
    Drag(tool, h, {100, 100}, {110, 100});
    EXPECT_EQ(h.log, (Log{"redraw", "drag button"}));
    EXPECT_FALSE(tool.Shift_Drag);
}

// The zoom tool zooms the way the window says at each left press; any other
// button switches it off.
TEST_F(EditorTools, ZoomByPress) {
    Editor_Zoom_Tool tool(h);
    h.expand = -1;
    tool.Press(h.At({100, 100}, Qt::LeftButton));
    tool.Press(h.At({100, 100}, Qt::RightButton));
    EXPECT_EQ(h.log, (Log{"zoom -1 at 100,300", "zoom off"}));
}

// The reference points are placed at each release of a press the tool took.
TEST_F(EditorTools, ReferencePointsAtTheRelease) {
    h.state.Mouse_Mode = Mode_IdoKedo_Two_Points;
    Editor_Point_Tool tool(h);
    tool.Release(h.At({10, 10}, Qt::LeftButton));
    EXPECT_TRUE(h.log.empty());
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        tool.Press(h.At({10, 10}, b));
        tool.Release(h.At({10, 10}, b));
    }
    EXPECT_EQ(h.log, (Log{"reference", "reference right"}));
}

// A tool that stops being the canvas's tool in the middle of a gesture
// forgets it: its release does nothing, and the next press, of this tool or
// another one, begins anew.
TEST_F(EditorTools, AToolChangedMidGestureLeavesNothingArmed) {
    Editor_Idle_Tool idle(h);
    Editor_Scale_Tool scale(h);
    Editor_Drag_Tool drag(h);
    Editor_Point_Tool point(h);
    Editor_Tool* tools[] = {&idle, &scale, &drag, &point};
    for (Editor_Tool* t : tools) {
        SCOPED_TRACE(typeid(*t).name());
        h.log.clear();
        const Rect_Data before = h.view;
        t->Press(h.At({100, 100}, Qt::LeftButton));
        t->Move(h.At({150, 140}));
        ASSERT_TRUE(t->Gesture_Running());
        t->Deactivate();
        EXPECT_FALSE(t->Gesture_Running());
        EXPECT_EQ(h.Shown(*t), h.picture);
        t->Release(h.At({150, 140}, Qt::LeftButton));
        EXPECT_TRUE(h.log.empty()) << h.log.front();
        EXPECT_FLOAT_EQ(h.view.X1, before.X1);
        for (Editor_Tool* other : tools) {
            other->Press(h.At({10, 10}, Qt::LeftButton));
            EXPECT_TRUE(other->Gesture_Running());
            other->Deactivate();
        }
    }
}

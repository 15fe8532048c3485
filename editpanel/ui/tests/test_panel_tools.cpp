// The editing panel's tools alone, each over a fake panel and the mouse
// engine on the 2 x 2 grid of the session tests: what every tool shares
// (the held press, the wheel, Esc, leaving the tool mid-gesture, no view)
// as one table over the seven tools, then what each mode's tool does and
// shows.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>
#include <map>

#include "editpanel/panel_mouse.h"
#include "editpanel/tests/session_fixture.h"
#include "editpanel/ui/panel_tools.h"
#include "tests/support/gui_app.h"

namespace {

struct Clock_Port : Mouse_Port {
    double now = 0;
    std::vector<Panel_Popup> popups;
    std::vector<bool> flags;
    std::string Popup(Panel_Popup p, bool flag) override {
        popups.push_back(p);
        flags.push_back(flag);
        return {};
    }
    double Now() override { return now; }
};

// The panel as a tool sees it: calls counted, the canvas ten pixels a map
// unit with y up, the saved view green.
struct Fake_Tool_Host : Panel_Tool_Host {
    Panel_Mouse& mouse;
    Edit_Session& session;
    bool view = true, wheel_taken = true;
    int syncs = 0, redraws = 0, updates = 0, wheels = 0, line_cancels = 0, object_cancels = 0, capture_paints = 0;
    std::vector<Point_Data> capture_clicks;
    QImage saved{220, 220, QImage::Format_ARGB32};
    Fake_Tool_Host(Panel_Mouse& m, Edit_Session& s) : mouse(m), session(s) { saved.fill(QColor(0, 128, 0)); }
    void Reset() {
        view = wheel_taken = true;
        syncs = redraws = updates = wheels = line_cancels = object_cancels = capture_paints = 0;
        capture_clicks.clear();
    }
    Panel_Mouse& Mouse() override { return mouse; }
    Edit_Session& Session() override { return session; }
    bool Drag_Option() const override { return true; }
    void Sync() override { ++syncs; }
    void Redraw_View() override { ++redraws; }
    void Update_Canvas() override { ++updates; }
    bool Has_View() const override { return view; }
    QPointF To_Pixel(Point_Data p) const override { return {10 + 10.0 * p.X, 210 - 10.0 * p.Y}; }
    bool Wheel(const Map_Wheel_Event&) override {
        ++wheels;
        return wheel_taken;
    }
    const QImage& Saved_View() const override { return saved; }
    void Cancel_Line() override { ++line_cancels; }
    void Cancel_Object() override { ++object_cancels; }
    void Capture_Click(Point_Data p) override { capture_clicks.push_back(p); }
    void Paint_Capture(QPainter&) override { ++capture_paints; }
};

Map_Mouse_Event At(float x, float y, Qt::MouseButton b = Qt::LeftButton) {
    return {QPoint(int(10 + 10 * x), int(210 - 10 * y)), {x, y}, b, b, Qt::NoModifier};
}
Map_Mouse_Event Move_To(float x, float y) {
    Map_Mouse_Event e = At(x, y, Qt::NoButton);
    e.Buttons = Qt::LeftButton;
    return e;
}
bool Same_Points(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y) return false;
    return true;
}
QPoint Px(Point_Data p) { return {int(10 + 10 * p.X), int(210 - 10 * p.Y)}; }

struct Tool_Test : Session_Test {
    Clock_Port mp;
    Panel_Mouse mouse{s};
    Fake_Tool_Host fake{mouse, s};
    Line_Edit_Tool line_tool{fake};
    Object_Edit_Tool object_tool{fake};
    Aggregated_Edit_Tool aggr_tool{fake};
    Line_Selection_Tool line_selection{fake};
    Object_Selection_Tool object_selection{fake};
    Name_Pick_Tool name_tool{fake};
    Point_Capture_Tool capture_tool{fake};

    void SetUp() override {
        Ensure_Gui_App();
        Grid_Map();
        mouse.Set_Port(&mp);
    }

    // The modes, entered through the session as the panel enters them.
    void Enter_Line() { s.Line_Select(0); }
    void Enter_Object() { s.Object_Select(0); }
    void Enter_Aggregated() { New_Aggregated_Object(); }
    void Enter_Line_Selection() { ASSERT_TRUE(s.Start_Multi_Selection(true)); }
    void Enter_Object_Selection() { ASSERT_TRUE(s.Start_Multi_Selection(false)); }
    void Enter_Names() {
        port.clipboard = "名前\tなまえ\r\n二つ目\r\n";
        ASSERT_TRUE(s.Set_Object_Name_from_Clipboard());
    }
    void Enter_Capture() { host.state.Mouse_Mode = Mode_Place_Two_Points; }

    Panel_Tool& Tool_Of(int32_t mode) {
        switch (mode) {
        case Mode_Edit_Line: return line_tool;
        case Mode_Edit_Object: return object_tool;
        case Mode_Edit_Aggregated: return aggr_tool;
        case Mode_Multi_Line: return line_selection;
        case Mode_Multi_Object: return object_selection;
        case Mode_Names_From_Clipboard: return name_tool;
        default: return capture_tool;
        }
    }

    // A fresh grid in the mode `enter` takes, the fake's counts at nought:
    // the tool of that mode.
    Panel_Tool& Enter(void (Tool_Test::*enter)()) {
        Grid_Map();
        s.Set_Mode(Mode_Idle);
        mp = {};
        fake.Reset();
        (this->*enter)();
        Panel_Tool& tool = Tool_Of(host.state.Mouse_Mode);
        tool.Deactivate();
        return tool;
    }

    QImage Painted(Map_Tool& t) {
        QImage img(220, 220, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        t.Paint(p);
        return img;
    }
};

bool Red_Near(const QImage& img, QPoint q) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (img.pixelColor(q + QPoint(dx, dy)) == QColor(255, 0, 0)) return true;
    return false;
}

enum class Esc_Cancels { Nothing, Line, Object };

// One tool, the mode it serves, a press that starts a held gesture of it
// and a press on empty map.
struct Tool_Row {
    const char* name;
    void (Tool_Test::*enter)();
    int32_t mode;
    Point_Data hold, empty;
    Esc_Cancels esc;
};

std::vector<Tool_Row> Tool_Rows() {
    return {
        {"line", &Tool_Test::Enter_Line, Mode_Edit_Line, {0.1f, 0.1f}, {5, 5}, Esc_Cancels::Line},
        {"object", &Tool_Test::Enter_Object, Mode_Edit_Object, {5, 5}, {15, 15}, Esc_Cancels::Object},
        {"aggregated", &Tool_Test::Enter_Aggregated, Mode_Edit_Aggregated, {1, 18}, {12, 3}, Esc_Cancels::Object},
        {"line selection", &Tool_Test::Enter_Line_Selection, Mode_Multi_Line, {5, 5}, {5, 5}, Esc_Cancels::Nothing},
        {"object selection",
         &Tool_Test::Enter_Object_Selection,
         Mode_Multi_Object,
         {15, 15},
         {15, 15},
         Esc_Cancels::Nothing},
        {"names", &Tool_Test::Enter_Names, Mode_Names_From_Clipboard, {5, 5}, {15, 15}, Esc_Cancels::Nothing},
        {"capture", &Tool_Test::Enter_Capture, Mode_Place_Two_Points, {3, 4}, {15, 15}, Esc_Cancels::Nothing},
    };
}

}  // namespace

// Each row's cases start from a fresh grid in the row's mode.
struct Shared_Tool_Test : Tool_Test {
    void Each(const std::function<void(const Tool_Row&, Panel_Tool&)>& check) {
        for (const Tool_Row& r : Tool_Rows()) {
            SCOPED_TRACE(r.name);
            Panel_Tool& tool = Enter(r.enter);
            ASSERT_EQ(host.state.Mouse_Mode, r.mode);
            check(r, tool);
        }
    }
};

// A press is held until its release; a second press meanwhile is not a
// new gesture, a release without a press does nothing; where the press
// happened is the editor's.
TEST_F(Shared_Tool_Test, APressIsHeldUntilItsRelease) {
    Each([&](const Tool_Row& r, Panel_Tool& tool) {
        tool.Release(At(r.hold.X, r.hold.Y));
        EXPECT_EQ(fake.syncs, 0);
        EXPECT_TRUE(fake.capture_clicks.empty());
        tool.Press(At(r.hold.X, r.hold.Y));
        EXPECT_TRUE(tool.Gesture_Running());
        tool.Press(At(r.empty.X + 1, r.empty.Y + 1, Qt::RightButton));
        EXPECT_FLOAT_EQ(host.state.MouseDown_X, r.hold.X);
        EXPECT_FLOAT_EQ(host.state.MouseDown_Y, r.hold.Y);
        EXPECT_TRUE(mp.popups.empty());
        tool.Release(At(r.hold.X, r.hold.Y));
        EXPECT_FALSE(tool.Gesture_Running());
        const int syncs = fake.syncs;
        const size_t clicks = fake.capture_clicks.size();
        tool.Release(At(r.hold.X, r.hold.Y));
        EXPECT_EQ(fake.syncs, syncs);
        EXPECT_EQ(fake.capture_clicks.size(), clicks);
    });
}

// Leaving the tool drops its gesture: a press on a point or a vertex, and
// a press on empty map that a held move would turn into a whole-item drag.
// Neither may go on after the tool is left: no drag starts from a later
// move, and the release that follows does nothing.
TEST_F(Shared_Tool_Test, LeavingTheToolMidGestureDropsIt) {
    Each([&](const Tool_Row& r, Panel_Tool& tool) {
        for (Point_Data at : {r.hold, r.empty}) {
            mp.now = 10;
            tool.Press(At(at.X, at.Y));
            ASSERT_TRUE(tool.Gesture_Running());
            tool.Deactivate();
            EXPECT_FALSE(tool.Gesture_Running());
            EXPECT_EQ(mouse.Gesture(), Panel_Gesture::None);
            EXPECT_FALSE(mouse.Dragging());
            const Map_Data before = m;
            const int syncs = fake.syncs;
            mp.now = 11;  // past the hold delay
            tool.Move(Move_To(at.X, at.Y + 2));
            EXPECT_FALSE(mouse.Whole_Drag());
            tool.Release(At(at.X, at.Y + 2));
            EXPECT_EQ(fake.syncs, syncs);
            EXPECT_TRUE(fake.capture_clicks.empty());
            EXPECT_TRUE(Same_Points(m.Edit_Line.Points, before.Edit_Line.Points));
            EXPECT_TRUE(Same_Points(m.Line_Data[0].Points, before.Line_Data[0].Points));
        }
    });
}

// Esc cancels the page the tool edits (the line or the object page) and is
// taken by every tool; other keys go on to the editor.
TEST_F(Shared_Tool_Test, EscCancelsTheToolsPage) {
    Each([&](const Tool_Row& r, Panel_Tool& tool) {
        EXPECT_FALSE(tool.Key({Qt::Key_Return, Qt::NoModifier}));
        EXPECT_TRUE(tool.Key({Qt::Key_Escape, Qt::NoModifier}));
        EXPECT_EQ(fake.line_cancels, r.esc == Esc_Cancels::Line ? 1 : 0);
        EXPECT_EQ(fake.object_cancels, r.esc == Esc_Cancels::Object ? 1 : 0);
    });
}

// The wheel is the editor's: what it answers, the tool answers.
TEST_F(Shared_Tool_Test, TheWheelGoesToTheEditor) {
    Each([&](const Tool_Row&, Panel_Tool& tool) {
        for (bool taken : {true, false}) {
            fake.wheel_taken = taken;
            EXPECT_EQ(tool.Wheel({QPoint(5, 5), {1, 1}, QPoint(0, 120), Qt::NoModifier}), taken);
        }
        EXPECT_EQ(fake.wheels, 2);
    });
}

// Before the editor gave its view nothing is drawn, mid-drag neither.
TEST_F(Shared_Tool_Test, NothingIsPaintedWithoutAView) {
    Each([&](const Tool_Row& r, Panel_Tool& tool) {
        fake.view = false;
        mp.now = 0;
        tool.Press(At(r.hold.X, r.hold.Y));
        mp.now = 1;
        tool.Move(Move_To(r.hold.X + 1, r.hold.Y));
        QImage white(220, 220, QImage::Format_ARGB32);
        white.fill(Qt::white);
        EXPECT_TRUE(Painted(tool) == white);
        EXPECT_EQ(fake.capture_paints, 0);
        tool.Release(At(r.hold.X + 1, r.hold.Y));
    });
}

// A right press: the popup of the mode opens through the engine and takes
// the release; the name and capture tools hold it as a left one.
TEST_F(Shared_Tool_Test, ARightPressOpensTheModesPopup) {
    const std::map<int32_t, std::pair<Panel_Popup, bool>> popup = {
        {Mode_Edit_Line, {Panel_Popup::Line_Command, false}},
        {Mode_Edit_Object, {Panel_Popup::Object_Command, true}},
        {Mode_Edit_Aggregated, {Panel_Popup::Object_Command, false}},
        {Mode_Multi_Line, {Panel_Popup::Multi_Line, false}},
        {Mode_Multi_Object, {Panel_Popup::Multi_Object, false}},
    };
    Each([&](const Tool_Row& r, Panel_Tool& tool) {
        tool.Press(At(r.empty.X, r.empty.Y, Qt::RightButton));
        const auto it = popup.find(r.mode);
        if (it == popup.end()) {
            EXPECT_TRUE(mp.popups.empty());
            EXPECT_TRUE(tool.Gesture_Running());
            tool.Release(At(r.empty.X, r.empty.Y, Qt::RightButton));
            return;
        }
        EXPECT_EQ(mp.popups, std::vector<Panel_Popup>{it->second.first});
        EXPECT_EQ(mp.flags, std::vector<bool>{it->second.second});
        EXPECT_FALSE(tool.Gesture_Running());
    });
}

// The working line: a vertex dragged is shown over the saved view while it
// moves and put at the release; the view is redrawn once, at the release.
TEST_F(Tool_Test, TheLineToolDragsAVertexOverTheSavedView) {
    Enter_Line();
    EXPECT_EQ(Painted(line_tool).pixelColor(100, 100), QColor(Qt::white));
    line_tool.Press(At(0.1f, 0.1f));
    EXPECT_EQ(fake.redraws, 0);
    line_tool.Move(Move_To(1, 1));
    const QImage img = Painted(line_tool);
    EXPECT_EQ(img.pixelColor(100, 100), QColor(0, 128, 0));
    EXPECT_EQ(img.pixelColor(Px({0.9f, 0.9f})), QColor(255, 0, 255));
    line_tool.Release(At(1.1f, 2.1f));
    EXPECT_EQ(fake.redraws, 1);
    EXPECT_FLOAT_EQ(m.Edit_Line.Points[0].X, 1);
    EXPECT_FLOAT_EQ(m.Edit_Line.Points[0].Y, 2);
    EXPECT_EQ(Painted(line_tool).pixelColor(100, 100), QColor(Qt::white));
}

// The object tools: a press is drawn at once (the view redrawn), the
// representative point follows the drag; a line is taken into the object,
// a member into the aggregated one.
TEST_F(Tool_Test, TheObjectToolsDragTheirPointAndTakeWhatIsClicked) {
    struct Case {
        const char* what;
        void (Tool_Test::*enter)();
        Point_Data core, click;
        std::vector<int32_t> elements;  // after the click
    };
    const Case cases[] = {
        {"object", &Tool_Test::Enter_Object, {5, 5}, {15, 0.1f}, {0, 2, 6, 8, 1}},
        {"aggregated", &Tool_Test::Enter_Aggregated, {1, 18}, {5, 5}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel_Tool& tool = Enter(c.enter);
        tool.Press(At(c.core.X, c.core.Y));
        EXPECT_EQ(fake.redraws, 1);
        tool.Move(Move_To(c.core.X + 2, c.core.Y));
        const QImage img = Painted(tool);
        EXPECT_TRUE(Red_Near(img, Px({c.core.X + 2, c.core.Y})));
        EXPECT_FALSE(Red_Near(img, Px(c.core)));
        tool.Release(At(c.core.X + 2, c.core.Y));
        EXPECT_FLOAT_EQ(m.Edit_Object.Center[0].X, c.core.X + 2);
        tool.Press(At(c.click.X, c.click.Y));
        tool.Release(At(c.click.X, c.click.Y));
        std::vector<int32_t> elements;
        for (int32_t i = 0; i < m.Edit_Object.Element_Num; ++i)
            elements.push_back(m.Edit_Object.Element[size_t(i)].Number);
        EXPECT_EQ(elements, c.elements);
    }
}

// The selections: a click toggles a line or an object and is drawn at
// once; the selected lines show in red at rest, the lines of selected
// objects only while a whole-selection drag displaces them.
TEST_F(Tool_Test, TheSelectionToolsShowWhatTheySelect) {
    struct Case {
        const char* what;
        void (Tool_Test::*enter)();
        Point_Data click, empty;
        bool shown_at_rest;
    };
    const Case cases[] = {
        {"lines", &Tool_Test::Enter_Line_Selection, {5, 0.1f}, {5, 5}, true},
        {"objects", &Tool_Test::Enter_Object_Selection, {5, 5}, {15, 15}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel_Tool& tool = Enter(c.enter);
        mp.now = 0;
        tool.Press(At(c.click.X, c.click.Y));
        tool.Release(At(c.click.X, c.click.Y));
        EXPECT_EQ(fake.redraws, 1);
        EXPECT_EQ(s.Selection.Lines.size() + size_t(s.Selection.Object_Count()), 1u);
        // Line 0, (0, 0) - (10, 0), is selected or a line of the object.
        EXPECT_EQ(Red_Near(Painted(tool), Px({5, 0})), c.shown_at_rest);
        tool.Press(At(c.empty.X, c.empty.Y));
        mp.now = 1;
        tool.Move(Move_To(c.empty.X, c.empty.Y + 2));
        ASSERT_TRUE(mouse.Whole_Drag());
        const QImage img = Painted(tool);
        EXPECT_TRUE(Red_Near(img, Px({5, 2})));
        EXPECT_FALSE(Red_Near(img, Px({5, 0})));
        EXPECT_EQ(img.pixelColor(100, 100), QColor(0, 128, 0));
        tool.Release(At(c.empty.X, c.empty.Y + 2));
        EXPECT_FLOAT_EQ(m.Line_Data[0].Points[0].Y, 2);
    }
}

// The names from a list: the release, not the press, names the object
// under it with the chosen row and renews the page.
TEST_F(Tool_Test, TheNameToolNamesAtTheRelease) {
    Enter_Names();
    s.Name_List_Index = 0;  // the first row chosen
    name_tool.Press(At(5, 5));
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "左下");
    name_tool.Release(At(5, 5));
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "名前");
    EXPECT_EQ(m.Object_Data[0].Names[0].Name2, "なまえ");
    EXPECT_EQ(fake.syncs, 1);
}

// The named points: the release of either button places one where it
// happened; the placed ones are the panel's to draw.
TEST_F(Tool_Test, TheCaptureToolPlacesAtTheRelease) {
    Enter_Capture();
    capture_tool.Press(At(3, 4));
    EXPECT_TRUE(fake.capture_clicks.empty());
    capture_tool.Release(At(3, 4));
    capture_tool.Press(At(6, 7, Qt::RightButton));
    capture_tool.Release(At(6, 7, Qt::RightButton));
    ASSERT_EQ(fake.capture_clicks.size(), 2u);
    EXPECT_FLOAT_EQ(fake.capture_clicks[1].X, 6);
    Painted(capture_tool);
    EXPECT_EQ(fake.capture_paints, 1);
}

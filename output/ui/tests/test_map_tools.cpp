// The output window's mouse tools driven directly with scripted events over
// a host that stands for the window: no window, no canvas.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <functional>

#include "common/ui/testing/ui_testing.h"
#include "output/ui/print_map_tools.h"
#include "output/ui/tests/window_fixture.h"

namespace {

using namespace output_test;

// The window as the tools see it.  The finished picture is a grey map with a
// black square at (200, 300) pixels; what the tools ask for is logged.
struct Fake_Host : Print_Tool_Host {
    Output_Data data;
    Print_Window_Source source = Window_Source(data);
    QImage finished{kW, kH, QImage::Format_RGB32}, picture;
    Print_Mode mode = Print_Mode::Pointer;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QString status[3];
    std::vector<std::string> log;
    std::vector<QSize> resized;
    Fake_Host() {
        finished.fill(QColor(200, 200, 200));
        QPainter(&finished).fillRect(200, 300, 40, 40, Qt::black);
        picture = finished;
    }

    const Print_Window_Source& Source() const override { return source; }
    Draw_Context& Context() const override { return const_cast<Draw_Context&>(data.ctx); }
    Hit_Test_Env Env() const override {
        return Hit_Test_Env{data.ad, data.em.map, data.ctx, data.style, data.positions, data.record, nullptr, 0};
    }
    int32_t Canvas_Width() const override { return picture.width(); }
    int32_t Canvas_Height() const override { return picture.height(); }
    Print_Mode Mouse_Mode() const override { return mode; }
    void Set_Mouse_Mode(Print_Mode m) override { mode = m; }
    void End_Tool(bool menus_too) override {
        mode = Print_Mode::Pointer, cursor = Qt::ArrowCursor;
        log.push_back(menus_too ? "end, menus back" : "end");
    }
    void Back_To_Figure_Mode(bool map_drag) override {
        mode = Print_Mode::Figure, cursor = Qt::ArrowCursor;
        log.push_back(map_drag ? "figure mode, menus back" : "figure mode");
    }
    void Set_Cursor(Qt::CursorShape shape) override { cursor = shape; }
    const QImage& Picture() const override { return picture; }
    void Restore_Picture() override { picture = finished; }
    void Paint_Over(const std::function<void(QPainter& p)>& paint) override {
        QPainter p(&picture);
        paint(p);
    }
    void Draw_Over(const std::function<void(Map_Draw_Pass& pass)>&) override { log.push_back("draw over"); }
    Map_Accessory_Drawer& Drawer() const override { return const_cast<Title_Drawer&>(data.drawer); }
    void Update_Canvas() override {}
    void Re_Mapping() override { log.push_back("redraw"); }
    void Redraw_Accessories() override { log.push_back("accessories"); }
    void Resize_Canvas(int32_t w, int32_t h) override { resized.emplace_back(w, h); }
    bool Last_Drawing_Slow() const override { return false; }
    void Mark_Picture_Old() override { log.push_back("old"); }
    QString Status(int panel) const override { return status[panel]; }
    void Set_Status(int panel, const QString& text) override { status[panel] = text; }
    void Show_Popup(const QString& name, QPoint) override { log.push_back("popup " + name.toStdString()); }
    void Show_Object_Popup(Point_Data, QPoint) override { log.push_back("object popup"); }
    void Accessory_Command(const QString& name) override { log.push_back(name.toStdString()); }

    // The canvas overlay of a tool: the picture with what the tool shows.
    QImage Shown(Map_Tool& tool) const {
        QImage img = picture.copy();
        QPainter p(&img);
        tool.Paint(p);
        return img;
    }
    QPoint Pixel(Point_Data m) const { return {MapX_to_ScrX(data.ctx, m.X), MapY_to_ScrY(data.ctx, m.Y)}; }
    Map_Mouse_Event At(Point_Data m, Qt::MouseButton b = Qt::NoButton) const {
        return {Pixel(m), m, b, b, Qt::NoModifier};
    }
    Map_Mouse_Event At_Pixel(QPoint px, Qt::MouseButton b = Qt::NoButton) const {
        return {px, {ScrX_to_MapX(data.ctx, float(px.x())), ScrY_to_MapY(data.ctx, float(px.y()))}, b, b, {}};
    }
};

void Click(Map_Tool& tool, const Map_Mouse_Event& e) {
    tool.Press(e);
    tool.Release(e);
}

struct App_First {
    App_First() { Test_App(); }
};

struct Tools_Fixture {
    App_First app;
    Fake_Host host;
    OD_Hit od;
};

std::string Text(const QString& s) { return s.toStdString(); }

TEST(MapTools, MeasuringDistanceAndAreaByScriptedClicks) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    h.data.em.map.Current_Map_Info.Scale_Value = 10;  // map units per km
    h.data.em.map.Current_Map_Info.Scale_Unit = "km";
    Measure_Tool tool(h);
    h.mode = Print_Mode::Measure;
    tool.Begin_Measuring(Measure_Kind::Distance);
    // An L of 100 + 100 map units: 20 km.
    const Point_Data route[] = {{20, 20}, {120, 20}, {120, 120}};
    for (Point_Data p : route) Click(tool, h.At(p, Qt::LeftButton));
    EXPECT_EQ(tool.Points().size(), 3u);
    EXPECT_EQ(Text(h.status[0]), "距離測定：20km");
    // The lines are drawn inverted over the picture, and from the last point
    // to the pointer as it moves.
    const QPoint mid = h.Pixel({70, 20});
    EXPECT_EQ(h.picture.pixelColor(mid), QColor(55, 55, 55));
    tool.Move(h.At({200, 120}));
    EXPECT_EQ(h.picture.pixelColor(h.Pixel({160, 120})), QColor(55, 55, 55));
    EXPECT_EQ(h.picture.pixelColor(h.Pixel({120, 130})), QColor(200, 200, 200));
    tool.Double_Click(h.At(route[2], Qt::LeftButton));
    EXPECT_TRUE(tool.Finished());
    // A finished measurement stays on the picture; the next press starts anew.
    tool.Move(h.At({250, 250}));
    EXPECT_EQ(h.picture.pixelColor(h.Pixel({160, 120})), QColor(55, 55, 55));
    tool.Set_Kind(Measure_Kind::Area);
    tool.Press(h.At({20, 20}, Qt::LeftButton));
    EXPECT_EQ(h.picture, h.finished);
    tool.Release(h.At({20, 20}, Qt::LeftButton));
    for (Point_Data p : {Point_Data{120, 20}, Point_Data{120, 120}, Point_Data{20, 120}})
        Click(tool, h.At(p, Qt::LeftButton));
    EXPECT_EQ(Text(h.status[0]), "距離測定：20km");  // the area waits for the double click
    tool.Double_Click(h.At({20, 120}, Qt::LeftButton));
    EXPECT_EQ(Text(h.status[0]), "面積測定：100km^2");
    EXPECT_EQ(h.picture.pixelColor(h.Pixel({20, 70})), QColor(55, 55, 55));  // the closing edge
    // A double click that follows no new point keeps the finished area.
    tool.Double_Click(h.At({20, 120}, Qt::LeftButton));
    EXPECT_TRUE(tool.Finished());
    EXPECT_EQ(Text(h.status[0]), "面積測定：100km^2");
    // The right press ends the tool: picture, status and menus as before.
    h.status[1] = "ダブルクリックで確定、右クリックで終了";
    tool.Press(h.At({50, 50}, Qt::RightButton));
    EXPECT_FALSE(tool.Gesture_Running());
    EXPECT_EQ(h.picture, h.finished);
    EXPECT_TRUE(h.status[0].isEmpty());
    EXPECT_TRUE(h.status[1].isEmpty());
    EXPECT_EQ(h.mode, Print_Mode::Pointer);
    EXPECT_EQ(h.log, std::vector<std::string>{"end, menus back"});
}

TEST(MapTools, PressOffTheAccessoriesBecomesAMapDrag) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    Map_Drag_Tool drag(h);
    Pointer_Tool pointer(h, f.od, drag);
    const Rect_Data before = h.data.ctx.Map_View.View_Rect;
    const float scale = h.data.ctx.Map_View.View_Scale;
    const QPoint from(100, 100), to(130, 80);  // 30 pixels right, 20 up
    pointer.Press(h.At_Pixel(from, Qt::LeftButton));
    ASSERT_EQ(h.mode, Print_Mode::Map_Drag);  // the drag takes the gesture
    EXPECT_EQ(pointer.Dragged(), Hit_None);
    EXPECT_EQ(h.cursor, Qt::ClosedHandCursor);
    EXPECT_TRUE(drag.Gesture_Running());
    drag.Move(h.At_Pixel(to));
    // The picture follows the pointer; the edge it uncovers is white.
    const QImage shown = h.Shown(drag);
    EXPECT_EQ(shown.pixelColor(200 + 30, 300 - 20), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(239 + 30, 339 - 20), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(200, 339 - 20), QColor(200, 200, 200));
    EXPECT_EQ(shown.pixelColor(10, kH - 5), QColor(Qt::white));
    EXPECT_EQ(h.picture, h.finished);  // the picture itself stays
    drag.Release(h.At_Pixel(to, Qt::LeftButton));
    EXPECT_EQ(h.mode, Print_Mode::Pointer);
    EXPECT_EQ(h.log, (std::vector<std::string>{"end", "redraw"}));
    EXPECT_NEAR(h.data.ctx.Map_View.View_Rect.X1, before.X1 - 30 / scale, 0.01);
    EXPECT_NEAR(h.data.ctx.Map_View.View_Rect.Y1, before.Y1 + 20 / scale, 0.01);
    EXPECT_EQ(h.Shown(drag), h.picture);  // nothing over the picture once it ended
    // Cancelled by the right button, or ended by the middle one: the view
    // stays and nothing is drawn again.
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        h.log.clear();
        const Rect_Data moved = h.data.ctx.Map_View.View_Rect;
        pointer.Press(h.At_Pixel(from, Qt::LeftButton));
        drag.Move(h.At_Pixel(to));
        drag.Release(h.At_Pixel(to, b));
        drag.Deactivate();  // the canvas's part when the mode changes
        EXPECT_EQ(h.mode, Print_Mode::Pointer);
        EXPECT_FALSE(drag.Gesture_Running());
        EXPECT_EQ(h.log, std::vector<std::string>{"end"});
        EXPECT_EQ(h.data.ctx.Map_View.View_Rect.X1, moved.X1);
        EXPECT_EQ(h.Shown(drag), h.picture);
    }
    // A press while the gesture runs is not a second start.
    pointer.Press(h.At_Pixel(from, Qt::LeftButton));
    h.mode = Print_Mode::Map_Drag;
    drag.Press(h.At_Pixel(to, Qt::LeftButton));
    EXPECT_TRUE(drag.Gesture_Running());
    EXPECT_EQ(drag.Press_Pixel(), from);
}

TEST(MapTools, RangeRectangleBecomesTheViewAndTheCanvasShape) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    Range_Tool tool(h);
    h.mode = Print_Mode::Range;
    h.data.style.Acc_Base = 0;
    h.data.ctx.Map_View.Margin_Left = 5;
    // A click without a drag ends the tool and leaves the view.
    const Rect_Data before = h.data.ctx.Map_View.View_Rect;
    Click(tool, h.At({50, 50}, Qt::LeftButton));
    EXPECT_EQ(h.mode, Print_Mode::Pointer);
    EXPECT_EQ(h.log, std::vector<std::string>{"end, menus back"});
    EXPECT_EQ(h.data.ctx.Map_View.View_Rect.X2, before.X2);
    EXPECT_TRUE(h.resized.empty());
    // The dragged rectangle shows in red, the picture stays as it is.
    h.mode = Print_Mode::Range;
    h.log.clear();
    tool.Press(h.At({20, 30}, Qt::LeftButton));
    tool.Move(h.At({120, 230}));
    const QImage shown = h.Shown(tool);
    const QPoint a = h.Pixel({20, 30}), b = h.Pixel({120, 230});
    const QPoint c = (a + b) / 2;
    const QColor red(255, 0, 0);
    EXPECT_EQ(shown.pixelColor(a), red);
    EXPECT_EQ(shown.pixelColor(a.x(), c.y()), red);
    EXPECT_EQ(shown.pixelColor(c.x(), a.y()), red);
    EXPECT_TRUE(shown.pixelColor(b) == red || shown.pixelColor(b + QPoint(1, 1)) == red);
    EXPECT_EQ(shown.pixelColor(c), QColor(200, 200, 200));
    EXPECT_EQ(h.picture, h.finished);
    tool.Release(h.At({120, 230}, Qt::LeftButton));
    const Rect_Data& v = h.data.ctx.Map_View.View_Rect;
    EXPECT_NEAR(v.X1, 20, 0.01);
    EXPECT_NEAR(v.Y1, 30, 0.01);
    EXPECT_NEAR(v.X2, 120, 0.01);
    EXPECT_NEAR(v.Y2, 230, 0.01);
    // The canvas takes the rectangle's shape (1 : 2) at about its old area.
    ASSERT_EQ(h.resized.size(), 1u);
    EXPECT_NEAR(double(h.resized[0].height()) / h.resized[0].width(), 2, 0.02);
    EXPECT_NEAR(double(h.resized[0].height()) * h.resized[0].width(), double(kW) * kH, kW * kH * 0.02);
    EXPECT_EQ(h.data.style.Acc_Base, -1);  // the accessories keep their place on the window
    EXPECT_EQ(h.data.ctx.Map_View.Margin_Left, 0);
    EXPECT_EQ(h.log, (std::vector<std::string>{"end, menus back", "redraw"}));
    EXPECT_EQ(h.Shown(tool), h.picture);
    // The right press ends the tool without a gesture; the right release of
    // a drag cancels it.
    h.mode = Print_Mode::Range;
    h.log.clear();
    tool.Press(h.At({20, 30}, Qt::RightButton));
    EXPECT_FALSE(tool.Gesture_Running());
    EXPECT_EQ(h.mode, Print_Mode::Pointer);
    h.mode = Print_Mode::Range;
    tool.Press(h.At({20, 30}, Qt::LeftButton));
    tool.Move(h.At({60, 60}));
    tool.Release(h.At({60, 60}, Qt::RightButton));
    tool.Deactivate();
    EXPECT_EQ(h.mode, Print_Mode::Pointer);
    EXPECT_EQ(h.log, (std::vector<std::string>{"end, menus back", "end, menus back"}));
    EXPECT_EQ(h.resized.size(), 1u);
    EXPECT_EQ(h.Shown(tool), h.picture);
    // A rectangle dragged with the middle button ends on its release
    // without effect: the rectangle goes, the view and the tool stay.
    h.mode = Print_Mode::Range;
    h.log.clear();
    const Rect_Data kept = h.data.ctx.Map_View.View_Rect;
    tool.Press(h.At({20, 30}, Qt::MiddleButton));
    tool.Move(h.At({60, 60}));
    EXPECT_NE(h.Shown(tool), h.picture);
    tool.Release(h.At({60, 60}, Qt::MiddleButton));
    EXPECT_EQ(h.Shown(tool), h.picture);
    EXPECT_EQ(h.mode, Print_Mode::Range);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.data.ctx.Map_View.View_Rect.X1, kept.X1);
    EXPECT_EQ(h.resized.size(), 1u);
}

// Each click of the zoom tool (and of figure mode's) zooms the way the menu
// command that chose it asked, around the point clicked (half as wide, or
// four times); the right click ends the tool, figure mode's goes back to
// figure mode.
TEST(MapTools, ZoomClickZoomsTheWayItWasChosen) {
    struct Case {
        bool figure;
        bool in;
        float width_factor;
    };
    for (const Case c :
         {Case{false, true, 0.5f}, Case{false, false, 4.0f}, Case{true, true, 0.5f}, Case{true, false, 4.0f}}) {
        SCOPED_TRACE(std::string(c.figure ? "figure mode, " : "") + (c.in ? "in" : "out"));
        Tools_Fixture f;
        Fake_Host& h = f.host;
        Zoom_Click_Tool zoom(h);
        Figure_Zoom_Tool figure_zoom(h);
        Zoom_Click_Tool& tool = c.figure ? figure_zoom : zoom;
        tool.Set_Zoom_In(c.in);
        h.mode = tool.Mode();
        Rect_Data& v = h.data.ctx.Map_View.View_Rect;
        v = {100, 100, 160, 160};  // well inside the map
        Click(tool, h.At({130, 120}, Qt::LeftButton));
        EXPECT_NEAR(v.X2 - v.X1, 60 * c.width_factor, 0.01);
        EXPECT_NEAR(v.Y2 - v.Y1, 60 * c.width_factor, 0.01);
        EXPECT_NEAR((v.X1 + v.X2) / 2, 130, 0.01);
        EXPECT_NEAR((v.Y1 + v.Y2) / 2, 120, 0.01);
        EXPECT_EQ(h.log, std::vector<std::string>{"redraw"});
        EXPECT_EQ(h.mode, tool.Mode());  // the tool stays for the next click
        Click(tool, h.At({130, 120}, Qt::RightButton));
        EXPECT_EQ(h.mode, c.figure ? Print_Mode::Figure : Print_Mode::Pointer);
        EXPECT_EQ(h.log, (std::vector<std::string>{"redraw", c.figure ? "figure mode" : "end"}));
        EXPECT_EQ(tool.Zooms_In(), c.in);
    }
}

// A tool that stops being the canvas's tool in the middle of a gesture
// forgets it: the release that follows does nothing, and the next press
// begins a gesture anew.
TEST(MapTools, AToolChangedMidGestureLeavesNothingArmed) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    Map_Drag_Tool drag(h);
    Pointer_Tool pointer(h, f.od, drag);
    Zoom_Click_Tool zoom(h);
    Range_Tool range(h);
    Measure_Tool measure(h);
    Point_Distance_Tool distance(h);
    Figure_Zoom_Tool figure_zoom(h);
    Figure_Map_Drag_Tool figure_drag(h);
    const Rect_Data before = h.data.ctx.Map_View.View_Rect;
    struct Case {
        const char* name;
        Print_Tool* press;  // takes the press
        Print_Tool* held;   // holds the gesture after it
    };
    const Case cases[] = {
        {"map drag", &pointer, &drag},
        {"zoom", &zoom, &zoom},
        {"range", &range, &range},
        {"measure", &measure, &measure},
        {"distance", &distance, &distance},
        {"figure zoom", &figure_zoom, &figure_zoom},
        {"figure map drag", &figure_drag, &figure_drag},
    };
    measure.Begin_Measuring(Measure_Kind::Distance);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log.clear();
        h.mode = c.press->Mode();
        c.press->Press(h.At_Pixel({100, 100}, Qt::LeftButton));
        ASSERT_TRUE(c.held->Gesture_Running());
        c.held->Move(h.At_Pixel({140, 130}));
        c.held->Deactivate();
        EXPECT_FALSE(c.held->Gesture_Running());
        EXPECT_EQ(h.Shown(*c.held), h.picture);
        c.held->Release(h.At_Pixel({140, 130}, Qt::LeftButton));
        EXPECT_TRUE(h.log.empty()) << h.log.front();
        EXPECT_EQ(h.data.ctx.Map_View.View_Rect.X1, before.X1);
        EXPECT_TRUE(h.resized.empty());
        // The next press begins anew.
        h.mode = c.press->Mode();
        c.press->Press(h.At_Pixel({100, 120}, Qt::LeftButton));
        EXPECT_TRUE(c.held->Gesture_Running());
        EXPECT_EQ(c.held->Press_Pixel(), QPoint(100, 120));
        c.held->Deactivate();
    }
    EXPECT_TRUE(measure.Points().empty());
}

}  // namespace

// A legend the program placed, dragged by the user, is no longer stacked
// with the default legends; a drag cancelled by the right button leaves it
// as it was.
TEST(MapTools, ADraggedLegendLeavesTheDefaultPlaces) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    std::vector<bool> defaults{true};
    h.source.Legend_Default_Places = &defaults;
    h.data.style.Acc_Base = 0;
    h.data.style.Legend_Style.Visible = -1;
    Legend_Setting legend;
    legend.Box_Width = legend.Box_Height = 40 / h.data.ctx.Map_View.View_Scale;
    h.data.record.Legend_Settings = {legend};
    const QPoint corner(300, 100);
    h.data.positions = {h.At_Pixel(corner).Map};
    Map_Drag_Tool drag(h);
    Pointer_Tool pointer(h, f.od, drag);
    const QPoint from = corner + QPoint(10, 10), to = from + QPoint(-50, 30);
    for (Qt::MouseButton release : {Qt::RightButton, Qt::LeftButton}) {
        const Point_Data before = h.data.positions[0];
        pointer.Press(h.At_Pixel(from, Qt::LeftButton));
        ASSERT_EQ(pointer.Dragged(), Hit_Legend);
        pointer.Move(h.At_Pixel(to));
        EXPECT_FALSE(defaults[0]);
        pointer.Release(h.At_Pixel(to, release));
        if (release == Qt::RightButton) {
            EXPECT_TRUE(defaults[0]);
            EXPECT_EQ(h.data.positions[0].X, before.X);
        } else {
            EXPECT_FALSE(defaults[0]);
            EXPECT_NEAR(h.Pixel(h.data.positions[0]).x(), corner.x() - 50, 1);
            EXPECT_NEAR(h.Pixel(h.data.positions[0]).y(), corner.y() + 30, 1);
        }
    }
}

// A drag of an accessory with the middle button ends on its release without
// effect: the title stays where it was, the drag preview goes and the next
// move starts no drag.
TEST(MapTools, AMiddleButtonAccessoryDragEndsWithoutEffect) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    h.data.style.Acc_Base = 0;
    const QPoint corner(300, 100);
    const Point_Data at = h.At_Pixel(corner).Map;
    h.data.style.Title = {-1, at.X, at.Y, h.data.style.Title.Font, true};
    h.data.record.Title_Drawn_Size = {60, 40};
    Map_Drag_Tool drag(h);
    Pointer_Tool pointer(h, f.od, drag);
    const QPoint from = corner + QPoint(5, 5), to = from + QPoint(-50, 30);
    pointer.Press(h.At_Pixel(from, Qt::MiddleButton));
    ASSERT_EQ(pointer.Dragged(), Hit_Title);
    pointer.Move(h.At_Pixel(to));
    EXPECT_NE(h.data.style.Title.X, at.X);
    h.Paint_Over([](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::red); });  // a preview
    pointer.Release(h.At_Pixel(to, Qt::MiddleButton));
    EXPECT_EQ(pointer.Dragged(), Hit_None);
    EXPECT_FALSE(pointer.Gesture_Running());
    EXPECT_EQ(h.data.style.Title.X, at.X);
    EXPECT_EQ(h.data.style.Title.Y, at.Y);
    EXPECT_TRUE(h.data.style.Title.Default_Place);
    EXPECT_EQ(h.picture, h.finished);
    EXPECT_TRUE(std::find(h.log.begin(), h.log.end(), "accessories") == h.log.end());
    pointer.Move(h.At_Pixel(from));
    EXPECT_EQ(h.data.style.Title.X, at.X);
}

// The title and the scale bar the program placed, dragged by the user, are
// no longer moved off the other accessories by the drawing; a drag
// cancelled by the right button leaves them as they were.
TEST(MapTools, ADraggedTitleOrScaleBarLeavesItsDefaultPlace) {
    for (const bool title : {true, false}) {
        SCOPED_TRACE(title ? "title" : "scale bar");
        Tools_Fixture f;
        Fake_Host& h = f.host;
        h.data.style.Acc_Base = 0;
        const QPoint corner(300, 100);
        const Point_Data at = h.At_Pixel(corner).Map;
        h.data.style.Title.Visible = title ? -1 : 0;
        h.data.style.Scale_Bar.Visible = title ? 0 : -1;
        h.data.style.Title = {int16_t(title ? -1 : 0), at.X, at.Y, h.data.style.Title.Font, true};
        h.data.style.Scale_Bar.X = at.X, h.data.style.Scale_Bar.Y = at.Y;
        h.data.style.Scale_Bar.Default_Place = true;
        h.data.record.Title_Drawn_Size = h.data.record.ScaleBar_Drawn_Size = {60, 40};
        const bool& flag = title ? h.data.style.Title.Default_Place : h.data.style.Scale_Bar.Default_Place;
        Map_Drag_Tool drag(h);
        Pointer_Tool pointer(h, f.od, drag);
        const QPoint from = corner + QPoint(5, 5), to = from + QPoint(-50, 30);
        for (Qt::MouseButton release : {Qt::RightButton, Qt::LeftButton}) {
            pointer.Press(h.At_Pixel(from, Qt::LeftButton));
            ASSERT_EQ(pointer.Dragged(), title ? Hit_Title : Hit_Scale_Bar);
            pointer.Move(h.At_Pixel(to));
            EXPECT_FALSE(flag);
            pointer.Release(h.At_Pixel(to, release));
            EXPECT_EQ(flag, release == Qt::RightButton);
        }
    }
}

// The pointer tool left while it drags an accessory (a menu command chosen
// from the keyboard mid-drag) puts the accessory back where it was, as the
// right release does: a drag never ends half done.
TEST(MapTools, AnAccessoryDragLeftMidwayGoesBack) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    h.data.style.Acc_Base = 0;
    const QPoint corner(300, 100);
    const Point_Data at = h.At_Pixel(corner).Map;
    h.data.style.Title = {int16_t(-1), at.X, at.Y, h.data.style.Title.Font, true};
    h.data.record.Title_Drawn_Size = {60, 40};
    Map_Drag_Tool drag(h);
    Pointer_Tool pointer(h, f.od, drag);
    const QPoint from = corner + QPoint(5, 5), to = from + QPoint(-50, 30);
    pointer.Press(h.At_Pixel(from, Qt::LeftButton));
    ASSERT_EQ(pointer.Dragged(), Hit_Title);
    pointer.Move(h.At_Pixel(to));
    ASSERT_NE(h.data.style.Title.X, at.X);
    h.log.clear();
    pointer.Deactivate();
    EXPECT_FALSE(pointer.Gesture_Running());
    EXPECT_EQ(pointer.Dragged(), Hit_None);
    EXPECT_EQ(h.data.style.Title.X, at.X);
    EXPECT_EQ(h.data.style.Title.Y, at.Y);
    EXPECT_TRUE(h.data.style.Title.Default_Place);
    EXPECT_EQ(h.picture, h.finished);
    pointer.Release(h.At_Pixel(to, Qt::LeftButton));
    EXPECT_TRUE(h.log.empty()) << h.log.front();
}

// A middle-button drag ends on its release without effect in every tool
// that holds it: no view change, no redraw, the picture and what the tool
// shows as before, the tool still the current one; a finished measurement
// stays on the picture.
TEST(MapTools, AMiddleButtonDragChangesNothing) {
    Tools_Fixture f;
    Fake_Host& h = f.host;
    Zoom_Click_Tool zoom(h);
    Range_Tool range(h);
    Measure_Tool measure(h);
    Point_Distance_Tool distance(h);
    Figure_Zoom_Tool figure_zoom(h);
    Figure_Map_Drag_Tool figure_drag(h);
    Point_Placement_Tool symbol(h, true);
    measure.Begin_Measuring(Measure_Kind::Distance);
    h.mode = Print_Mode::Measure;
    Click(measure, h.At({20, 20}, Qt::LeftButton));
    Click(measure, h.At({120, 20}, Qt::LeftButton));
    measure.Double_Click(h.At({120, 20}, Qt::LeftButton));
    ASSERT_TRUE(measure.Finished());
    const QString total = h.status[0];
    const Rect_Data view = h.data.ctx.Map_View.View_Rect;
    Print_Tool* const tools[] = {&zoom, &range, &measure, &distance, &figure_zoom, &figure_drag, &symbol};
    for (Print_Tool* tool : tools) {
        SCOPED_TRACE(int(tool->Mode()));
        h.log.clear();
        h.mode = tool->Mode();
        const QImage before = h.picture.copy();
        tool->Press(h.At_Pixel({100, 100}, Qt::MiddleButton));
        tool->Move({QPoint(140, 130), h.At_Pixel({140, 130}).Map, Qt::NoButton, Qt::MiddleButton, {}});
        tool->Release(h.At_Pixel({140, 130}, Qt::MiddleButton));
        EXPECT_FALSE(tool->Gesture_Running());
        EXPECT_TRUE(h.log.empty()) << h.log.front();
        EXPECT_EQ(h.mode, tool->Mode());
        EXPECT_EQ(h.picture, before);
        EXPECT_EQ(h.Shown(*tool), h.picture);
        EXPECT_EQ(h.data.ctx.Map_View.View_Rect.X1, view.X1);
        EXPECT_EQ(h.data.ctx.Map_View.View_Rect.Y1, view.Y1);
        EXPECT_TRUE(h.resized.empty());
    }
    EXPECT_TRUE(measure.Finished());
    EXPECT_EQ(measure.Points().size(), 2u);
    EXPECT_EQ(h.status[0], total);
    // The next left press begins a new measurement.
    h.mode = Print_Mode::Measure;
    measure.Press(h.At({50, 50}, Qt::LeftButton));
    EXPECT_FALSE(measure.Finished());
    EXPECT_TRUE(measure.Points().empty());
}

namespace {

// Figure mode's tool over the fake window and a fake panel: the editor of
// the window's figures, and the panel's Sync counted.
struct Figure_Fixture : Tools_Fixture, Figure_Tool_Host {
    struct Metrics : Figure_Text_Metrics {
        int32_t Width(const std::string& text, const Font_Info&) override { return int32_t(10 * text.size()); }
        int32_t Height(const std::string&, const Font_Info&) override { return 12; }
    } metrics;
    struct View : Figure_Editor_View {
        Fig_Cursor cursor = Fig_Cursor::Default;
        void Set_Cursor(Fig_Cursor c) override { cursor = c; }
    } view;
    Figure_Editor editor{[this] {
        Figure_Editor_Env e(Context_Styles(host.data.ctx));
        e.Figures = &host.data.figures;
        e.Counts = &host.data.style.Fig_Counts;
        e.Ctx = &host.data.ctx;
        e.Metrics = &metrics;
        e.View = &view;
        return e;
    }()};
    Figure_Tool tool{host, *this};
    int syncs = 0;
    bool panel = true;
    Figure_Editor* Figure_Editor_Of_Panel() override { return panel ? &editor : nullptr; }
    void Sync_Figure_Panel() override { ++syncs; }

    Figure_Fixture() { host.mode = Print_Mode::Figure; }
    // A free line of three vertices on the line page, in "全体移動".
    void Line_To_Move() {
        editor.Start_Page(1);
        editor.Fig_Edit_Points = {{20, 20}, {120, 20}, {120, 120}};
        editor.Line().Point_Num = 3;
        editor.Fig_Sub_Mode = 5;
    }
    std::vector<Point_Data> Line_Points() {
        return {editor.Fig_Edit_Points.begin(), editor.Fig_Edit_Points.begin() + editor.Line().Point_Num};
    }
    Map_Mouse_Event Held(Point_Data m, Qt::MouseButtons held) const {
        return {host.Pixel(m), m, Qt::NoButton, held, Qt::NoModifier};
    }
};

bool Same(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](Point_Data p, Point_Data q) { return Same_Point(p, q); });
}

}  // namespace

// A press on the edited line moves it with the pointer; the left release
// finishes the move, and every other way out of the gesture (the right
// release, another button's release, Esc, the tool left for the map drag
// and taken again) puts the line back as before the press.  Afterwards no
// gesture is left: a move changes nothing and the next press begins anew.
TEST(FigureTool, AGestureEndsFinishedOrAsBeforeThePress) {
    const std::vector<Point_Data> start = {{20, 20}, {120, 20}, {120, 120}};
    const std::vector<Point_Data> moved = {{40, 50}, {140, 50}, {140, 150}};
    struct Case {
        const char* name;
        std::function<void(Figure_Fixture&)> end;
        bool finished;
    };
    const Case cases[] = {
        {"left release",
         [](Figure_Fixture& t) {
             t.tool.Release(t.host.At({80, 50}, Qt::LeftButton));
         },
         true},
        {"right release",
         [](Figure_Fixture& t) {
             t.tool.Release(t.host.At({80, 50}, Qt::RightButton));
         },
         false},
        {"middle release",
         [](Figure_Fixture& t) {
             t.tool.Press(t.host.At({80, 50}, Qt::MiddleButton));  // ignored while the drag runs
             t.tool.Release(t.host.At({80, 50}, Qt::MiddleButton));
         },
         false},
        {"Esc",
         [](Figure_Fixture& t) {
             EXPECT_TRUE(t.tool.Key({Qt::Key_Escape, Qt::NoModifier}));
             t.tool.Release(t.host.At({80, 50}, Qt::LeftButton));
         },
         false},
        {"map drag and back",
         [](Figure_Fixture& t) {
             t.tool.Deactivate();  // the panel's map-drag button
             t.tool.Release(t.host.At({80, 50}, Qt::LeftButton));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Figure_Fixture t;
        t.Line_To_Move();
        t.tool.Press(t.host.At({60, 20}, Qt::LeftButton));
        ASSERT_TRUE(t.tool.Gesture_Running());
        EXPECT_EQ(t.syncs, 1);  // the line page follows each press and release
        t.tool.Move(t.Held({80, 50}, Qt::LeftButton));
        EXPECT_TRUE(Same(t.Line_Points(), moved));
        EXPECT_EQ(t.view.cursor, Fig_Cursor::Drag);
        c.end(t);
        EXPECT_FALSE(t.tool.Gesture_Running());
        EXPECT_TRUE(Same(t.Line_Points(), c.finished ? moved : start));
        EXPECT_EQ(t.view.cursor, Fig_Cursor::Default);
        EXPECT_EQ(t.syncs, 2);
        const std::vector<Point_Data> after = t.Line_Points();
        t.tool.Move(t.Held({200, 200}, Qt::NoButton));
        EXPECT_TRUE(Same(t.Line_Points(), after));
        t.tool.Press(t.host.At({60, 120}, Qt::LeftButton));
        EXPECT_TRUE(t.tool.Gesture_Running());
        t.tool.Release(t.host.At({70, 120}, Qt::LeftButton));
        EXPECT_NEAR(t.Line_Points()[0].X, after[0].X + 10, 1e-4);
        EXPECT_TRUE(t.host.log.empty());
    }
}

// Releases without a press, a right click, Esc without a gesture and the
// middle button alone reach nothing; with no panel the tool does nothing.
TEST(FigureTool, ReleasesWithoutAPressAndOtherButtonsLeaveTheFigure) {
    Figure_Fixture t;
    t.Line_To_Move();
    const std::vector<Point_Data> start = t.Line_Points();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        t.tool.Release(t.host.At({60, 20}, b));
        EXPECT_TRUE(Same(t.Line_Points(), start));
        EXPECT_EQ(t.syncs, 0);
    }
    EXPECT_FALSE(t.tool.Key({Qt::Key_Escape, Qt::NoModifier}));  // goes on to the window
    Click(t.tool, t.host.At({60, 20}, Qt::RightButton));
    Click(t.tool, t.host.At({60, 20}, Qt::MiddleButton));
    EXPECT_FALSE(t.tool.Gesture_Running());
    EXPECT_TRUE(Same(t.Line_Points(), start));
    t.panel = false;
    t.tool.Press(t.host.At({60, 20}, Qt::LeftButton));
    t.tool.Move(t.Held({80, 50}, Qt::LeftButton));
    t.tool.Release(t.host.At({80, 50}, Qt::LeftButton));
    EXPECT_FALSE(t.tool.Gesture_Running());
    EXPECT_TRUE(Same(t.Line_Points(), start));
    EXPECT_TRUE(t.host.log.empty());
}

// On the select page the pointer shows the cross over a drawn figure, and
// a click opens it: the panel follows to its page.
TEST(FigureTool, TheSelectionPicksTheFigureUnderTheClick) {
    Figure_Fixture t;
    t.Line_To_Move();
    ASSERT_EQ(t.editor.Register(), "");
    t.host.data.figures.Fig_Index[0].Drawn = -1;  // by the last drawing
    t.editor.Start_Page(7);
    ASSERT_EQ(t.editor.Edit_Mode(), Fig_Edit_Mode::Select);
    t.tool.Move(t.Held({70, 21}, Qt::NoButton));
    EXPECT_EQ(t.view.cursor, Fig_Cursor::Cross);
    t.tool.Move(t.Held({250, 400}, Qt::NoButton));
    EXPECT_EQ(t.view.cursor, Fig_Cursor::Default);
    t.tool.Press(t.host.At({70, 21}, Qt::LeftButton));
    EXPECT_TRUE(t.tool.Gesture_Running());  // the selection waits for its release
    EXPECT_EQ(t.syncs, 0);
    t.tool.Release(t.host.At({70, 21}, Qt::LeftButton));
    EXPECT_EQ(t.editor.Edit_Mode(), Fig_Edit_Mode::Line);
    EXPECT_EQ(t.syncs, 1);
    EXPECT_EQ(t.Line_Points().size(), 3u);
}

// The mouse modes of the map editor's view as tools of the map canvas: the
// zoom tool, the map drag (the tool and a Shift drag), the idle mode with
// its range rectangle and the two-point scale line.  A tool reaches the
// window only through Editor_Tool_Host, so tests drive it without one.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <utility>

#include "draw/ui/map_tool.h"
#include "editor/editor_state.h"

class Editor_Tool_Host {
public:
    virtual ~Editor_Tool_Host() = default;
    virtual Map_Editor_State& State() = 0;
    // The requested rectangle of the editor's view.
    virtual Rect_Data& View_Rect() = 0;
    virtual Point_Data To_Map(QPoint pixel) const = 0;
    virtual const QImage& Picture() const = 0;
    // EditMapping (False).
    virtual void Redraw() = 0;
    virtual void Update_Canvas() = 0;
    virtual void Show_Coordinates(Point_Data p) = 0;
    // The zoom tool's mode (1 in, -1 out, 0 off) and switching it off.
    virtual int Expand_Mode() const = 0;
    virtual void Zoom_Tool_Off() = 0;
    // A click of the zoom tool: the view halved (1) or made 2.5 times as
    // large (-1) around the point, then redrawn.
    virtual void Zoom_At(Point_Data p, int mode) = 0;
    // Presses the map-drag button (switches the tool off when on).
    virtual void Press_Map_Drag() = 0;
    // A Shift press outside the drag tool: the window hands this gesture to
    // the drag tool.
    virtual void Begin_Shift_Drag(const Map_Mouse_Event& e) = 0;
    // The range popup for the rectangle (canvas pixels).
    virtual void Show_Range_Menu(const QRect& range, QPoint at) = 0;
    // A click in idle mode: pick a line or an object for editing.
    virtual void Pick(const Map_Mouse_Event& e) = 0;
    // The measuring line of the scale tool ended (cancelled by the right
    // button).
    virtual void Scale_Line_Done(Point_Data a, Point_Data b, bool cancelled) = 0;
    // One wheel step (-1 or +1) at the pixel.
    virtual void Wheel_Step(int step, QPoint pixel) = 0;
    // A mouse-up of the two-point modes (9: latitude and longitude).
    virtual void Reference_Click(Point_Data p, Qt::MouseButton button) = 0;
    // The reference points placed so far, drawn over the map.
    virtual void Paint_Reference_Points(QPainter& p) = 0;
};

// What every mode shares: the wheel (one step per 120 eighths of a degree,
// so fine wheels add up), the coordinate labels, and the press a gesture
// holds until its release, which the tool forgets when it stops being the
// canvas's tool.
class Editor_Tool : public Map_Tool {
public:
    explicit Editor_Tool(Editor_Tool_Host& host) : host_(host) {}
    bool Wheel(const Map_Wheel_Event& e) override;
    void Deactivate() override {
        wheel_rest_ = 0;
        held_ = false;
    }
    bool Gesture_Running() const override { return held_; }

protected:
    // A press that starts a gesture of the mode: false when the map is
    // empty, a gesture runs already, or Shift hands it to the map drag.
    bool Begin_Gesture(const Map_Mouse_Event& e);
    // The release of the held press: false when the tool held none.
    bool End_Gesture() { return std::exchange(held_, false); }
    Editor_Tool_Host& host_;
    int wheel_rest_ = 0;

private:
    bool held_ = false;
};

class Editor_Zoom_Tool : public Editor_Tool {
public:
    using Editor_Tool::Editor_Tool;
    void Press(const Map_Mouse_Event& e) override;
};

// The map drag: the picture follows the pointer as a copy, the view moves
// once at the release.
class Editor_Drag_Tool : public Editor_Tool {
public:
    using Editor_Tool::Editor_Tool;
    void Press(const Map_Mouse_Event& e) override;
    void Move(const Map_Mouse_Event& e) override;
    void Release(const Map_Mouse_Event& e) override;
    void Deactivate() override;
    void Paint(QPainter& p) override;
    bool Dragging() const { return dragging_; }
    bool Gesture_Running() const override { return dragging_; }
    // Set for a gesture begun with Shift with the tool off.
    bool Shift_Drag = false;

private:
    bool dragging_ = false;
    QPoint start_, now_;
    QImage copy_;
};

// Idle mode (0): a drag on the map draws the range rectangle and opens the
// range popup; a click picks.
class Editor_Idle_Tool : public Editor_Tool {
public:
    using Editor_Tool::Editor_Tool;
    void Press(const Map_Mouse_Event& e) override;
    void Move(const Map_Mouse_Event& e) override;
    void Release(const Map_Mouse_Event& e) override;
    void Deactivate() override;
    void Paint(QPainter& p) override;
    // The range rectangle while it is shown (canvas pixels), else empty.
    QRect Range() const { return shown_ ? range_ : QRect(); }
    void Hide_Range();

private:
    QPoint start_;
    QRect range_;
    bool shown_ = false;
};

// Mode 1: the measuring line of the scale by two points.
class Editor_Scale_Tool : public Editor_Tool {
public:
    using Editor_Tool::Editor_Tool;
    void Press(const Map_Mouse_Event& e) override;
    void Move(const Map_Mouse_Event& e) override;
    void Release(const Map_Mouse_Event& e) override;
    void Deactivate() override;
    void Paint(QPainter& p) override;

private:
    bool shown_ = false;
    QPoint a_, b_;
};

// Mode 9: the two reference points of the latitude/longitude setting,
// placed at each mouse-up (the window keeps which one the next places).
class Editor_Point_Tool : public Editor_Tool {
public:
    using Editor_Tool::Editor_Tool;
    void Press(const Map_Mouse_Event& e) override;
    void Move(const Map_Mouse_Event& e) override { host_.Show_Coordinates(e.Map); }
    void Release(const Map_Mouse_Event& e) override;
    void Paint(QPainter& p) override { host_.Paint_Reference_Points(p); }
};

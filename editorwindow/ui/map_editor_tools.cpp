/*
 * Turns the canvas's mouse events into the map editor's gestures: zoom clicks, dragging the map,
 * the range rectangle, the scale line and the reference point clicks. The tools hold just the
 * gesture in progress, in canvas pixels; lasting changes go through the host, which has the editor
 * state, the view and the picture. The idle, scale and point tools share one path: Begin_Gesture
 * accepts the press and End_Gesture lets one release finish it. The drag tool keeps its own flag
 * instead, because it can also be started by the window for a Shift drag.
 */
#include "editorwindow/ui/map_editor_tools.h"

#include <QPainter>
#include <cstdlib>

bool Editor_Tool::Wheel(const Map_Wheel_Event& e) {
    // The remainder is carried from event to event: deltas of 50, 50 and 50 add up to 150, which
    // gives one step and leaves 30. A single delta of -240 gives two steps of -1.
    wheel_rest_ += e.Angle_Delta.y();
    while (std::abs(wheel_rest_) >= 120) {
        const int step = wheel_rest_ > 0 ? 1 : -1;
        wheel_rest_ -= step * 120;
        host_.Wheel_Step(step, e.Pixel);
    }
    return true;
}

bool Editor_Tool::Begin_Gesture(const Map_Mouse_Event& e) {
    Map_Editor_State& s = host_.State();
    if (s.Mouse_Mode == Mode_No_Map || held_) return false;
    // Shift has to be the sole modifier; Ctrl with Shift starts an ordinary gesture. Returning
    // false leaves held_ clear, so this tool ignores the release.
    if (e.Modifiers == Qt::ShiftModifier) {
        host_.Begin_Shift_Drag(e);
        return false;
    }
    held_ = true;
    s.MouseDown_X = e.Map.X;
    s.MouseDown_Y = e.Map.Y;
    return true;
}

// ---- zoom --------------------------------------------------------------------

void Editor_Zoom_Tool::Press(const Map_Mouse_Event& e) {
    if (host_.State().Mouse_Mode == Mode_No_Map) return;
    if (e.Button == Qt::LeftButton) {
        host_.Zoom_At(e.Map, host_.Expand_Mode());
    } else {
        host_.Zoom_Tool_Off();
    }
}

// ---- map drag ------------------------------------------------------------------

void Editor_Drag_Tool::Press(const Map_Mouse_Event& e) {
    Map_Editor_State& s = host_.State();
    if (s.Mouse_Mode == Mode_No_Map || dragging_) return;
    s.MouseDown_X = e.Map.X;
    s.MouseDown_Y = e.Map.Y;
    copy_ = host_.Picture().copy();
    start_ = now_ = e.Pixel;
    dragging_ = true;
}

void Editor_Drag_Tool::Move(const Map_Mouse_Event& e) {
    if (!dragging_) {
        host_.Show_Coordinates(e.Map);
        return;
    }
    now_ = e.Pixel;
    host_.Update_Canvas();
}

void Editor_Drag_Tool::Release(const Map_Mouse_Event& e) {
    if (!dragging_) return;
    dragging_ = false;
    copy_ = QImage();
    if (e.Pixel != start_) {
        // The view moves against the pointer: dragged from map X 10 to 14, both X1 and X2 drop by
        // 4 and the grabbed point ends under the pointer.
        const Point_Data a = host_.To_Map(start_), b = host_.To_Map(e.Pixel);
        Rect_Data& r = host_.View_Rect();
        r.X1 -= b.X - a.X;
        r.X2 -= b.X - a.X;
        r.Y1 -= b.Y - a.Y;
        r.Y2 -= b.Y - a.Y;
        host_.Redraw();
    }
    if (Shift_Drag) {
        // Begin_Shift_Drag had switched the drag mode on for this one gesture, so pressing the
        // button here switches it off again.
        Shift_Drag = false;
        host_.Press_Map_Drag();
    } else if (e.Button == Qt::RightButton && e.Buttons == Qt::NoButton) {
        host_.Press_Map_Drag();
    }
    host_.Update_Canvas();
}

void Editor_Drag_Tool::Deactivate() {
    Editor_Tool::Deactivate();
    dragging_ = false;
    copy_ = QImage();
}

void Editor_Drag_Tool::Paint(QPainter& p) {
    if (!dragging_ || copy_.isNull()) return;
    p.fillRect(p.viewport(), Qt::white);
    p.drawImage(now_ - start_, copy_);
}

// ---- idle mode -------------------------------------------------------------------

void Editor_Idle_Tool::Press(const Map_Mouse_Event& e) {
    if (!Begin_Gesture(e)) return;
    // The start of a range rectangle.
    start_ = e.Pixel;
    shown_ = false;
}

void Editor_Idle_Tool::Move(const Map_Mouse_Event& e) {
    host_.Show_Coordinates(e.Map);
    if (!Gesture_Running()) return;
    const QRect r = QRect(start_, e.Pixel).normalized();
    // The size is the plain difference of the pixels: x from 10 to 15 gives 5, where QRect itself
    // would count 6. A drag along one axis has no area, so its release counts as a click.
    const int w = std::abs(e.Pixel.x() - start_.x()), h = std::abs(e.Pixel.y() - start_.y());
    shown_ = w != 0 && h != 0;
    range_ = QRect(r.left(), r.top(), w, h);
    host_.Update_Canvas();
}

void Editor_Idle_Tool::Release(const Map_Mouse_Event& e) {
    if (host_.State().Mouse_Mode == Mode_No_Map || !End_Gesture()) return;
    if (shown_) {
        // shown_ stays set, so the rectangle remains visible behind the popup until Hide_Range is
        // called.
        host_.Show_Range_Menu(range_, e.Pixel);
    } else {
        shown_ = false;
        host_.Pick(e);
    }
    host_.Update_Canvas();
}

void Editor_Idle_Tool::Hide_Range() {
    shown_ = false;
    host_.Update_Canvas();
}

void Editor_Idle_Tool::Deactivate() {
    Editor_Tool::Deactivate();
    shown_ = false;
}

void Editor_Idle_Tool::Paint(QPainter& p) {
    if (!shown_) return;
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(range_);
}

// ---- scale line ------------------------------------------------------------------

void Editor_Scale_Tool::Press(const Map_Mouse_Event& e) {
    if (!Begin_Gesture(e)) return;
    a_ = b_ = e.Pixel;
    shown_ = true;
    host_.Update_Canvas();
}

void Editor_Scale_Tool::Move(const Map_Mouse_Event& e) {
    host_.Show_Coordinates(e.Map);
    if (!shown_) return;
    b_ = e.Pixel;
    host_.Update_Canvas();
}

void Editor_Scale_Tool::Release(const Map_Mouse_Event& e) {
    if (!End_Gesture()) return;
    b_ = e.Pixel;
    // The line is taken away first, because the host goes on to ask for the distance.
    shown_ = false;
    host_.Update_Canvas();
    host_.Scale_Line_Done(host_.To_Map(a_), host_.To_Map(b_), e.Button == Qt::RightButton);
}

void Editor_Scale_Tool::Deactivate() {
    Editor_Tool::Deactivate();
    shown_ = false;
}

void Editor_Scale_Tool::Paint(QPainter& p) {
    if (!shown_) return;
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(a_, b_);
}

// ---- reference points ------------------------------------------------------------

void Editor_Point_Tool::Press(const Map_Mouse_Event& e) {
    Begin_Gesture(e);
}

void Editor_Point_Tool::Release(const Map_Mouse_Event& e) {
    if (!End_Gesture()) return;
    host_.Reference_Click(e.Map, e.Button);
    host_.Update_Canvas();
}

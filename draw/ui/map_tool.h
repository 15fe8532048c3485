// A mouse tool of a map canvas: one kind of gesture of a map window (a view
// tool of the output window, an editing mode of the map editor, a gesture of
// an editing panel).  The canvas holds the current tool and hands it each of
// its events with the canvas pixel and the map point of that pixel through
// the canvas's view transform; the tool reaches its window only through the
// interfaces it was given, so a test drives it with scripted events.
#pragma once

#include <QtCore/qnamespace.h>
#include <QPoint>

#include "common/geometry.h"

class QPainter;

struct Map_Mouse_Event {
    QPoint Pixel;                                      // on the canvas
    Point_Data Map;                                    // the map point of Pixel
    Qt::MouseButton Button = Qt::NoButton;             // pressed or released; none for a move
    Qt::MouseButtons Buttons = Qt::NoButton;           // held
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;  // shift, control, alt
};

struct Map_Wheel_Event {
    QPoint Pixel;
    Point_Data Map;
    QPoint Angle_Delta;  // eighths of a degree, as the wheel reports them
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

struct Map_Key_Event {
    int Key = 0;  // Qt::Key
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

class Map_Tool {
public:
    virtual ~Map_Tool() = default;

    virtual void Press(const Map_Mouse_Event& e) {}
    virtual void Move(const Map_Mouse_Event& e) {}
    virtual void Release(const Map_Mouse_Event& e) {}
    virtual void Double_Click(const Map_Mouse_Event& e) {}
    // True when the tool took the event; otherwise it goes on to the window.
    virtual bool Wheel(const Map_Wheel_Event& e) { return false; }
    virtual bool Key(const Map_Key_Event& e) { return false; }
    // The tool stops being the canvas's current one: whatever it keeps of an
    // unfinished gesture or shows over the map goes.
    virtual void Deactivate() {}
    // A gesture the tool began runs (its press waits for its release).
    virtual bool Gesture_Running() const { return false; }
    // What the tool shows over the map picture, painted each time the canvas
    // is (in canvas pixels; the picture is already drawn).
    virtual void Paint(QPainter& p) {}
};

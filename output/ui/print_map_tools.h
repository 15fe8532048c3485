// The output window's mouse tools, one class per mode of its canvas: the
// pointer (hover information, accessory drags and their popups, the object
// popup), zoom by click, symbol and label placement, the display range, the
// map drag, the measuring tools, the origin-destination bend and the
// distance from one point to every object.  Each reaches the window through
// its Print_Tool_Host; what a gesture computes lives in output/ (hit tests,
// view tools).
//
// A gesture runs from a press that starts it to the release: the left
// release finishes it, the right one cancels it.  A tool may hand a started
// gesture to the tool of another mode (the pointer's press off every
// accessory becomes a map drag), so the gesture state is shared.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "draw/ui/map_tool.h"
#include "draw/view_transform.h"
#include "output/hit_test.h"
#include "output/ui/print_tool_host.h"

struct Print_Gesture {
    bool Mouse_Active = false;  // a gesture runs
    Point_Data Press_Point;     // where it started, on the map
    QPoint Press_Pixel;         // the canvas pixel of the last press
};

// The press, move and release rules every tool shares.
class Print_Tool : public Map_Tool {
public:
    Print_Tool(Print_Tool_Host& host, Print_Gesture& gesture, Print_Mode mode)
        : host_(host), g_(gesture), mode_(mode) {}
    // The window's mouse mode while this tool is the canvas's current one.
    Print_Mode Mode() const { return mode_; }

    // A press while a gesture runs is ignored.
    void Press(const Map_Mouse_Event& e) final;
    void Move(const Map_Mouse_Event& e) final;
    // Only the left and right buttons act; another one ends the gesture.
    void Release(const Map_Mouse_Event& e) final;

protected:
    virtual void Start(const Map_Mouse_Event& e) { Begin(); }  // both buttons start
    virtual void Hover(const Map_Mouse_Event& e) {}
    virtual void Drag(const Map_Mouse_Event& e) {}
    virtual void Finish(const Map_Mouse_Event& e) {}                   // left release
    virtual void Cancel(const Map_Mouse_Event& e) {}                   // right release
    virtual void Other_Release() {}                                    // any other button
    virtual void Release_Without_Gesture(const Map_Mouse_Event& e) {}  // right button only
    void Begin() { g_.Mouse_Active = true; }
    static bool Right(const Map_Mouse_Event& e) { return e.Button == Qt::RightButton; }
    Point_Data To_Map(QPoint p) const;
    QPoint To_Canvas(Point_Data p) const;

    Print_Tool_Host& host_;
    Print_Gesture& g_;

private:
    Print_Mode mode_;
};

// Figure mode: the figure panel takes its gestures, the canvas only notes
// the press.
class Idle_Tool : public Print_Tool {
public:
    using Print_Tool::Print_Tool;

protected:
    void Start(const Map_Mouse_Event& e) override {}
};

// Pointer mode: the information of what lies under the pointer (switching to
// OD_Bend over an origin-destination line), the drag of the accessory pressed
// (Mouse_Mode2 its kind), a press elsewhere starts the map drag (Map_Drag);
// the right click opens the accessory's or the object's popup, a double
// click the accessory's settings.
class Pointer_Tool : public Print_Tool {
public:
    Pointer_Tool(Print_Tool_Host& host, Print_Gesture& gesture, OD_Hit& od)
        : Print_Tool(host, gesture, Print_Mode::Pointer), od_(od) {}
    void Double_Click(const Map_Mouse_Event& e) override;
    // The status panels and the pointer for a map point.
    void Show_Location(Point_Data p);

    Accessory_Drag_Save Drag_Save;
    bool Show_Position_Flag = true;

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override { Show_Location(e.Map); }
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    // A drag with the middle button ends without effect.
    void Other_Release() override;
    void Release_Without_Gesture(const Map_Mouse_Event& e) override;

private:
    bool Dragging_Accessory() const { return host_.Mouse_Mode2() >= Hit_Title && host_.Mouse_Mode2() <= Hit_Legend; }
    void Move_Accessory(Point_Data offset);
    void Put_Back_Accessory();
    void Draw_Dragged_Accessory();
    OD_Hit& od_;
    // The dragged legend stood at its default place (given back on a cancel).
    bool Legend_Was_Default_ = false;
};

// Zoom_Click mode: each click zooms in (Mouse_Mode2 Zoom_Click_In) or out
// (Zoom_Click_Out) around its point; the tool stays until a right click.
class Zoom_Click_Tool : public Print_Tool {
public:
    Zoom_Click_Tool(Print_Tool_Host& host, Print_Gesture& gesture)
        : Print_Tool(host, gesture, Print_Mode::Zoom_Click) {}

protected:
    Zoom_Click_Tool(Print_Tool_Host& host, Print_Gesture& gesture, Print_Mode mode) : Print_Tool(host, gesture, mode) {}
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }
};

// Figure_Zoom mode: the zoom click of figure mode; the right click goes
// back to figure mode.
class Figure_Zoom_Tool : public Zoom_Click_Tool {
public:
    Figure_Zoom_Tool(Print_Tool_Host& host, Print_Gesture& gesture)
        : Zoom_Click_Tool(host, gesture, Print_Mode::Figure_Zoom) {}

protected:
    void Cancel(const Map_Mouse_Event& e) override { host_.Back_To_Figure_Mode(false); }
};

// Symbol_Point and Label_Point modes: the click sets the symbol (or label)
// point of the object the popup was opened on.
class Point_Placement_Tool : public Print_Tool {
public:
    Point_Placement_Tool(Print_Tool_Host& host, Print_Gesture& gesture, bool symbol)
        : Print_Tool(host, gesture, symbol ? Print_Mode::Symbol_Point : Print_Mode::Label_Point), symbol_(symbol) {}
    Object_Hit Target;

protected:
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }

private:
    bool symbol_;
};

// Range mode: the rectangle dragged becomes the display range, the canvas
// takes its shape; a right press ends the tool.
class Range_Tool : public Print_Tool {
public:
    Range_Tool(Print_Tool_Host& host, Print_Gesture& gesture) : Print_Tool(host, gesture, Print_Mode::Range) {}
    void Deactivate() override;
    void Paint(QPainter& p) override;  // the rectangle, in red

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    void Other_Release() override { Deactivate(); }  // the middle button's drag ends without effect

private:
    bool shown_ = false;
    QPoint corner_;
};

// Map_Drag mode: the map follows the pointer and the view moves by the drag.
class Map_Drag_Tool : public Print_Tool {
public:
    Map_Drag_Tool(Print_Tool_Host& host, Print_Gesture& gesture) : Print_Tool(host, gesture, Print_Mode::Map_Drag) {}
    void Deactivate() override;
    void Paint(QPainter& p) override;  // the picture moved, white beside it

protected:
    Map_Drag_Tool(Print_Tool_Host& host, Print_Gesture& gesture, Print_Mode mode) : Print_Tool(host, gesture, mode) {}
    // The view moved by the drag from the press to e (redrawn when it moved).
    void Move_View(const Map_Mouse_Event& e);
    void Start(const Map_Mouse_Event& e) override {}
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }
    void Other_Release() override { host_.End_Tool(false); }

private:
    bool shown_ = false;
    QPoint offset_;
};

// Figure_Map_Drag mode: the map drag of figure mode.  Each left drag moves
// the view and the tool stays; a right click goes back to figure mode.
class Figure_Map_Drag_Tool : public Map_Drag_Tool {
public:
    Figure_Map_Drag_Tool(Print_Tool_Host& host, Print_Gesture& gesture)
        : Map_Drag_Tool(host, gesture, Print_Mode::Figure_Map_Drag) {}

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    void Other_Release() override { Deactivate(); }
    void Release_Without_Gesture(const Map_Mouse_Event& e) override { host_.Back_To_Figure_Mode(true); }
};

// Measure mode: distance (Mouse_Mode2 Measure_Kind_Distance) or area
// (Measure_Kind_Area) measuring: each click adds a point, the double click
// ends the measurement (its lines and text stay until the next press), the
// right press ends the tool.
class Measure_Tool : public Print_Tool {
public:
    Measure_Tool(Print_Tool_Host& host, Print_Gesture& gesture) : Print_Tool(host, gesture, Print_Mode::Measure) {}
    void Begin_Measuring();
    void Double_Click(const Map_Mouse_Event& e) override;

    std::vector<Point_Data> Measure_Points;
    int32_t Measure_Point_Num = 0;  // -1 a finished measurement

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;

private:
    void Draw_Measure_Lines(const QPoint* pointer);
};

// OD_Bend mode: the origin-destination line under the pointer is bent by a drag
// and its bend stored; the right click on a bent line opens its popup.
class OD_Bend_Tool : public Print_Tool {
public:
    OD_Bend_Tool(Print_Tool_Host& host, Print_Gesture& gesture, OD_Hit& od, Pointer_Tool& pointer)
        : Print_Tool(host, gesture, Print_Mode::OD_Bend), od_(od), pointer_(pointer) {}
    // The popup's command: the line straight again.
    void Straighten();

    bool OD_Dragged = false;
    std::vector<Device_Point> OD_Points;  // the bend preview last drawn

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override { pointer_.Show_Location(e.Map); }
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    void Other_Release() override { Cancel(Map_Mouse_Event{}); }  // the middle button's drag ends without effect
    void Release_Without_Gesture(const Map_Mouse_Event& e) override;

private:
    // The line's two ends, and a drawing of it over the canvas in its
    // class's pattern (or red).
    bool Line_Ends(Point_Data& origin, Point_Data& destination) const;
    void Draw_Line(const Device_Point* points, int count, bool red);
    OD_Hit& od_;
    Pointer_Tool& pointer_;
};

// Point_Distance mode: the distance from the clicked point to every object
// of the current layer becomes a new data item.
class Point_Distance_Tool : public Print_Tool {
public:
    Point_Distance_Tool(Print_Tool_Host& host, Print_Gesture& gesture)
        : Print_Tool(host, gesture, Print_Mode::Point_Distance) {}

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }
};

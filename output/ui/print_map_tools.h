// The output window's mouse tools, one class per mode of its canvas: the
// pointer (hover information, accessory drags and their popups, the object
// popup), zoom by click, symbol and label placement, the display range, the
// map drag, the measuring tools, the origin-destination bend, the
// distance from one point to every object and figure mode's gestures.
// Each reaches the window through its Print_Tool_Host (figure mode's also
// the figure panel, through Figure_Tool_Host); what a gesture computes
// lives in output/ (hit tests, view tools, the figure editor).
//
// A gesture runs from a press that starts it to the release: the left
// release finishes it, the right one cancels it.  Each tool keeps its own
// gesture and forgets it when it stops being the canvas's tool; the
// pointer's press off every accessory hands its gesture on to the map drag
// tool, which goes on with it.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "draw/ui/map_tool.h"
#include "draw/view_transform.h"
#include "output/figure_editor.h"
#include "output/hit_test.h"
#include "output/ui/print_tool_host.h"

// The press, move and release rules every tool shares.
class Print_Tool : public Map_Tool {
public:
    Print_Tool(Print_Tool_Host& host, Print_Mode mode) : host_(host), mode_(mode) {}
    // The window's mouse mode while this tool is the canvas's current one.
    Print_Mode Mode() const { return mode_; }

    // A press while a gesture runs is ignored.
    void Press(const Map_Mouse_Event& e) final;
    void Move(const Map_Mouse_Event& e) final;
    // Only the left and right buttons act; another one ends the gesture.
    void Release(const Map_Mouse_Event& e) final;
    // The gesture under way goes with what the tool shows over the map.
    void Deactivate() final;

    // The gesture: whether one runs, the canvas pixel of the last press.
    bool Gesture_Running() const override { return active_; }
    QPoint Press_Pixel() const { return press_pixel_; }

protected:
    virtual void Start(const Map_Mouse_Event& e) { Begin(); }  // both buttons start
    virtual void Hover(const Map_Mouse_Event& e) {}
    virtual void Drag(const Map_Mouse_Event& e) {}
    virtual void Finish(const Map_Mouse_Event& e) {}                   // left release
    virtual void Cancel(const Map_Mouse_Event& e) {}                   // right release
    virtual void Other_Release() {}                                    // any other button
    virtual void Release_Without_Gesture(const Map_Mouse_Event& e) {}  // right button only
    virtual void Stop() {}                                             // the tool stops being the current one
    virtual void Abandon() {}                                          // a gesture ran when the tool stopped
    void Begin() { active_ = true; }
    void End_Gesture() { active_ = false; }
    // A gesture that began with a press another tool took.
    void Begin_At(const Map_Mouse_Event& press) {
        press_pixel_ = press.Pixel;
        press_point_ = press.Map;
        active_ = true;
    }
    static bool Right(const Map_Mouse_Event& e) { return e.Button == Qt::RightButton; }
    Point_Data To_Map(QPoint p) const;
    QPoint To_Canvas(Point_Data p) const;

    Print_Tool_Host& host_;
    Point_Data press_point_;  // where the gesture started, on the map

private:
    Print_Mode mode_;
    bool active_ = false;
    QPoint press_pixel_;
};

// Figure mode: the gestures of the figure panel's editor.  A left press
// the editor takes (on a piece, a vertex, a handle, in the selection) runs
// to its release: moves drag, the left release finishes, the right release,
// another button's release, Esc and leaving the tool cancel it, so the
// figure is left as before the press or as finished.  A right press steps
// the picture's two-point fit back; moves without a gesture show what the
// selection would pick.  After a press or release the panel follows a
// picked figure and the pages whose frames change with a gesture.
class Figure_Tool : public Print_Tool {
public:
    Figure_Tool(Print_Tool_Host& host, Figure_Tool_Host& figures)
        : Print_Tool(host, Print_Mode::Figure), figures_(figures) {}
    bool Key(const Map_Key_Event& e) override;

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override;
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { Undo_Drag(); }
    void Other_Release() override { Undo_Drag(); }
    void Abandon() override { Undo_Drag(); }

private:
    void Undo_Drag();
    // The panel after an editor step that began in mode `before`.
    void Follow(Fig_Edit_Mode before);
    Figure_Tool_Host& figures_;
};

class Map_Drag_Tool;

// Pointer mode: the information of what lies under the pointer (switching to
// OD_Bend over an origin-destination line), the drag of the accessory pressed,
// a press elsewhere hands its gesture to the map drag (Map_Drag); the right
// click opens the accessory's or the object's popup, a double click the
// accessory's settings.
class Pointer_Tool : public Print_Tool {
public:
    Pointer_Tool(Print_Tool_Host& host, OD_Hit& od, Map_Drag_Tool& drag)
        : Print_Tool(host, Print_Mode::Pointer), od_(od), drag_(drag) {}
    void Double_Click(const Map_Mouse_Event& e) override;
    // The status panels and the pointer for a map point.
    void Show_Location(Point_Data p);
    // The accessory the running gesture drags (Hit_Title ... Hit_Legend of
    // output/hit_test.h), else Hit_None.
    int32_t Dragged() const { return dragged_; }

    Accessory_Drag_Save Drag_Save;
    bool Show_Position_Flag = true;

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override { Show_Location(e.Map); }
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    // A drag with the middle button ends without effect, and so does one
    // under way when the tool stops being the current one.
    void Other_Release() override;
    void Abandon() override { Other_Release(); }
    void Release_Without_Gesture(const Map_Mouse_Event& e) override;
    void Stop() override { dragged_ = Hit_None; }

private:
    bool Dragging_Accessory() const { return dragged_ >= Hit_Title && dragged_ <= Hit_Legend; }
    void Move_Accessory(Point_Data offset);
    void Put_Back_Accessory();
    void Draw_Dragged_Accessory();
    OD_Hit& od_;
    Map_Drag_Tool& drag_;
    int32_t dragged_ = Hit_None;
    // The dragged legend stood at its default place (given back on a cancel).
    bool Legend_Was_Default_ = false;
};

// Zoom_Click mode: each click zooms in or out around its point, as the menu
// command that chose the tool asked; the tool stays until a right click.
class Zoom_Click_Tool : public Print_Tool {
public:
    explicit Zoom_Click_Tool(Print_Tool_Host& host) : Print_Tool(host, Print_Mode::Zoom_Click) {}
    void Set_Zoom_In(bool in) { zoom_in_ = in; }
    bool Zooms_In() const { return zoom_in_; }

protected:
    Zoom_Click_Tool(Print_Tool_Host& host, Print_Mode mode) : Print_Tool(host, mode) {}
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }

private:
    bool zoom_in_ = true;
};

// Figure_Zoom mode: the zoom click of figure mode; the right click goes
// back to figure mode.
class Figure_Zoom_Tool : public Zoom_Click_Tool {
public:
    explicit Figure_Zoom_Tool(Print_Tool_Host& host) : Zoom_Click_Tool(host, Print_Mode::Figure_Zoom) {}

protected:
    void Cancel(const Map_Mouse_Event& e) override { host_.Back_To_Figure_Mode(false); }
};

// Symbol_Point and Label_Point modes: the click sets the symbol (or label)
// point of the object the popup was opened on.
class Point_Placement_Tool : public Print_Tool {
public:
    Point_Placement_Tool(Print_Tool_Host& host, bool symbol)
        : Print_Tool(host, symbol ? Print_Mode::Symbol_Point : Print_Mode::Label_Point), symbol_(symbol) {}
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
    explicit Range_Tool(Print_Tool_Host& host) : Print_Tool(host, Print_Mode::Range) {}
    void Paint(QPainter& p) override;  // the rectangle, in red

protected:
    void Stop() override;
    void Start(const Map_Mouse_Event& e) override;
    void Drag(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    void Other_Release() override { Stop(); }  // the middle button's drag ends without effect

private:
    bool shown_ = false;
    QPoint corner_;
};

// Map_Drag mode: the map follows the pointer and the view moves by the drag.
class Map_Drag_Tool : public Print_Tool {
public:
    explicit Map_Drag_Tool(Print_Tool_Host& host) : Print_Tool(host, Print_Mode::Map_Drag) {}
    void Paint(QPainter& p) override;  // the picture moved, white beside it
    // The drag goes on from a press another tool took (the pointer's).
    void Take_Over(const Map_Mouse_Event& press);

protected:
    Map_Drag_Tool(Print_Tool_Host& host, Print_Mode mode) : Print_Tool(host, mode) {}
    // The view moved by the drag from the press to e (redrawn when it moved).
    void Move_View(const Map_Mouse_Event& e);
    void Stop() override;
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
    explicit Figure_Map_Drag_Tool(Print_Tool_Host& host) : Map_Drag_Tool(host, Print_Mode::Figure_Map_Drag) {}

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override;
    void Other_Release() override { Stop(); }  // the middle button's drag ends without effect
    void Release_Without_Gesture(const Map_Mouse_Event& e) override { host_.Back_To_Figure_Mode(true); }
};

// Measure mode: distance or area measuring: each click adds a point, the
// double click ends the measurement (its lines and text stay until the next
// left press, which begins a new one), the right press ends the tool.
class Measure_Tool : public Print_Tool {
public:
    explicit Measure_Tool(Print_Tool_Host& host) : Print_Tool(host, Print_Mode::Measure) {}
    // A new measurement.
    void Begin_Measuring(Measure_Kind kind);
    void Set_Kind(Measure_Kind kind) { kind_ = kind; }
    Measure_Kind Kind() const { return kind_; }
    void Double_Click(const Map_Mouse_Event& e) override;

    // The points clicked, and whether the double click ended the measurement.
    const std::vector<Point_Data>& Points() const { return points_; }
    bool Finished() const { return finished_; }

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Hover(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;

private:
    void Draw_Measure_Lines(const QPoint* pointer);
    std::vector<Point_Data> points_;
    bool finished_ = false;
    Measure_Kind kind_ = Measure_Kind::Distance;
};

// OD_Bend mode: the origin-destination line under the pointer is bent by a drag
// and its bend stored; the right click on a bent line opens its popup.
class OD_Bend_Tool : public Print_Tool {
public:
    OD_Bend_Tool(Print_Tool_Host& host, OD_Hit& od, Pointer_Tool& pointer)
        : Print_Tool(host, Print_Mode::OD_Bend), od_(od), pointer_(pointer) {}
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
    void Abandon() override { Cancel(Map_Mouse_Event{}); }        // and one the tool is left in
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
    explicit Point_Distance_Tool(Print_Tool_Host& host) : Print_Tool(host, Print_Mode::Point_Distance) {}

protected:
    void Start(const Map_Mouse_Event& e) override;
    void Finish(const Map_Mouse_Event& e) override;
    void Cancel(const Map_Mouse_Event& e) override { host_.End_Tool(false); }
};

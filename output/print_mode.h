// The output window's mouse modes: what a gesture on its canvas does.  Each
// mode but the figure modes has its tool (output/ui/print_map_tools.h); the
// window's current tool tells the mode, and the tool keeps what qualifies
// it (the accessory dragged, the zoom direction, what is measured).
#pragma once

#include <cstdint>

enum class Print_Mode : int32_t {
    Pointer = 0,          // information under the pointer, accessory drags, popups
    Zoom_Click = 1,       // each click zooms in or out
    Figure = 2,           // figure mode: the figure panel takes the gestures
    Symbol_Point = 3,     // the click sets an object's symbol point
    Label_Point = 4,      // the click sets an object's label point
    Range = 5,            // the rectangle dragged becomes the display range
    Figure_Zoom = 6,      // the zoom click of figure mode
    Map_Drag = 7,         // the map follows the pointer
    Figure_Map_Drag = 8,  // the map drag of figure mode
    Measure = 9,          // distance or area measuring
    OD_Bend = 10,         // an origin-destination line is bent by a drag
    Point_Distance = 11,  // the distance from one point to every object
};

// The modes of figure editing, whose edit view is drawn over the picture.
inline bool Figure_Editing_Mode(Print_Mode m) {
    return m == Print_Mode::Figure || m == Print_Mode::Figure_Zoom || m == Print_Mode::Figure_Map_Drag;
}

// What Measure mode measures.
enum class Measure_Kind { Distance, Area };

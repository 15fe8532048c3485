// The view of a map window as data files store it: the map rectangle asked
// for and shown, the scale and offsets of the map-to-screen transform, the
// print zoom and margins, the output window's place, and the 3-D view
// setting.  Plain records; the transform itself is draw/view_transform.h.
#pragma once

#include <cstdint>

#include "common/geometry.h"  // Rect_Data, Rect_Long_Data

// Place and size of the output window, restored when it is laid out.
struct Print_Window_Position {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// The view of one map window: which map rectangle is wanted and visible,
// the whole extent, and the scale and offsets of the transform.
struct Screen_View {
    float Sample_Scale = 0;      // device units per map unit with the whole extent fitted
    float Size_Factor = 1;       // factor applied to percentage sizes on the map
    Rect_Data View_Rect;         // map rectangle asked for; X1, Y1 are the origin
    Rect_Data Visible_Rect;      // map rectangle visible on the canvas
    Rect_Data Map_Extent;        // the whole map
    Rect_Long_Data Device_Rect;  // Visible_Rect in device units
    float Offset_X = 0;          // device position of the origin
    float Offset_Y = 0;
    float View_Scale = 1;      // device units per map unit
    float Print_Offset_X = 0;  // added after the print zoom while printing
    float Print_Offset_Y = 0;
    float Print_Zoom = 1;   // device units per canvas pixel while printing; 100 for a metafile
    float Margin_Left = 0;  // percent of the drawing area
    float Margin_Top = 0;
    float Margin_Right = 0;
    float Margin_Bottom = 0;
    Print_Window_Position Print_Window_Pos;
};

// The 3-D view setting.
struct View_3D_Setting {
    int16_t On = 0;       // -1 on
    int16_t Angle_X = 0;  // degrees
    int16_t Angle_Y = 0;
    int16_t Angle_Z = 0;
    int16_t Zoom = 100;  // percent
};

// A named snapshot of how the output window shows the map: window place,
// 3-D view, zoomed rectangle, margins and the accessory layout.  Data files
// store the whole list, each record field by field in this order.
#pragma once

#include <string>

#include "common/geometry.h"
#include "viewrecords/accessory_records.h"
#include "viewrecords/screen_view.h"

struct Screen_Setting_Info {
    std::string Name;
    Print_Window_Position Window;  // left, top, width, height (twips)
    View_3D_Setting View_3D;
    Rect_Data View_Rect;    // the zoomed map rectangle
    float Margin_Left = 0;  // percent
    float Margin_Top = 0;
    float Margin_Right = 0;
    float Margin_Bottom = 0;
    int16_t Accessory_Base = 0;  // -1 fixed to the window, 0 fixed to the map
    ScaleBar_Setting Scale_Bar;
    Title_Setting Title;
    Compass_Setting Compass;
    LegendStyle_Setting Legend_Layout;
    std::string Legend_X;  // X of the legend positions joined by Tab
    std::string Legend_Y;
};

// The rules of the map output window that need no window: the refusals
// while the picture on the canvas is stale, what a resize does, the wheel
// zoom, the series step buttons, and which menus the display settings
// allow.  The window applies what these return.
#pragma once

#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"  // Total_Display
#include "attrdata/mapping_modes.h"
#include "common/geometry.h"
#include "mapdata/coordinate_codes.h"
#include "output/print_mode.h"

struct Attribute_Data;
struct Map_Data;

// ---- stale picture ----------------------------------------------------------

// The commands that put the picture out of the window.
enum class Output_Command {
    Copy,              // mnuClip
    Save_Image,        // mnuSaveMetaFile
    Save_World_File,   // mnuSaveAsWorldFile
    Print,             // mnuPrinter
    Save_Web,          // mnuSaveWeb
    Save_KML,          // mnuSaveKML
    Save_Google_Maps,  // mnuSaveGoogleMaps
    Tile_Map,          // mnuTileMapOut
    Figure_Mode,       // mnuPointingFigure
    Instance,          // mnuInstance
    Reprint,           // mnuReprint
    Series_Fileout,    // mnuSeries_Fileout
};

// The message a command shows instead of working while the picture is
// stale (reprint_flag -1); empty when it may go on (a fresh picture, or a
// command that does not look at it).
std::string Stale_Picture_Refusal(Output_Command command, int16_t reprint_flag);

// ---- resizing -----------------------------------------------------------------

// The smallest client area height of the output window, in pixels.
constexpr int32_t Min_Client_Height = 50;

struct Resize_Input {
    bool Minimized = false;
    bool Visible = true;
    bool Tag_First = false;         // the window places itself or is loading
    int32_t Client_Height = 0;      // pixels
    double Last_Draw_Time = 0;      // seconds
    double Reprint_Time_Limit = 1;  // seconds
    Print_Mode Mouse_Mode = Print_Mode::Pointer;
};

enum class Resize_Action {
    Ignore,          // nothing at all
    Relayout_Stale,  // lay the window out again, keep the old picture, mark it stale
    Redraw,          // lay out and draw again
};

struct Resize_Decision {
    Resize_Action Action = Resize_Action::Ignore;
    // Pixels the window must grow first so that its client area is
    // Min_Client_Height high; 0 when it is high enough.
    int32_t Grow_Height = 0;
    bool Store_Position = false;  // the window's rectangle goes to Print_Window_Pos
};

// A drawing that took at least the limit is not repeated by a resize
// (unless a mouse tool runs).
Resize_Decision Print_Window_Resize(const Resize_Input& in);

// ---- wheel zoom -----------------------------------------------------------------

struct Wheel_Zoom_Result {
    // The preview: the whole canvas stretched onto (-Dx, -Dy, W + 2 Dx, H + 2 Dy).
    int32_t Dx = 0;
    int32_t Dy = 0;
    Rect_Data View_Rect;  // the new requested rectangle
};

// One wheel notch about the canvas centre (cx, cy in map units): vector +1
// (away from the user) narrows the requested rectangle by 1.3, -1 widens it
// by 1 / 0.7.  W and H are the canvas size in pixels.
Wheel_Zoom_Result Wheel_Zoom_View(const Rect_Data& view_rect, float cx, float cy, int32_t W, int32_t H, int vector);

// ---- series steps ---------------------------------------------------------------

// index 1 the next step, 0 the previous one, wrapping round count steps.
int32_t Series_Step_After(int32_t step, int32_t count, int index);

// ---- menus by the display settings --------------------------------------------

struct Print_Display_Settings {
    int32_t Layer_Kind = 0;    // K: 0 point, 1 line, 2 area, 3 movement subjects, 4 movement data
    int32_t Display_Type = 0;  // D: 0 single item, 1 graph, 2 label, 3 movement
    Solo_Mode Mode{};          // mapping mode of the current item
    Coord_System Coordinate = Coord_System::None;         // C
    Total_Display Total_Mode = Total_Display::Per_Layer;  // T
    bool Blank_Map = false;    // B
    bool View_3D = false;      // V
};

struct Print_Menu_State {
    bool Save_Web = false, Save_KML = false, Save_Google_Maps = false, Tile_Map_Out = false;
    bool Save_As_World_File = false, Series_Fileout = false, Series_Visible = false;
    bool Analysis = false, Pointing_Figure = false, Daen = false;
    std::string Set3D_Caption;

    bool operator==(const Print_Menu_State&) const = default;
};

Print_Menu_State Print_Menu_Enabled(const Print_Display_Settings& s);

// The settings of the loaded data (current layer, its item, the map's
// coordinate kind).
Print_Display_Settings Current_Display_Settings(const Attribute_Data& ad, const Map_Data& map, bool blank_map,
                                                bool view_3d);

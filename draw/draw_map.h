// The map drawing driver: turns the loaded attribute data and map into a
// picture on one of three targets, the output window's screen image, a
// printer page (a printer or a PDF writer) or a metafile (an SVG generator
// at 100 units per canvas pixel), in a fixed order of passes: the base fill
// and the graticule behind the data, the background image, the figures
// under the data, the data by display kind and mapping mode, the background
// image after the data, the graticule in front, the legend settings, the
// accessories and the header text.
//
// It never reaches into a window: the canvas size, the settings and the
// data come in, the picture, the record of what was drawn and the problems
// met go out for the caller to show.
#pragma once

#include <QPaintDevice>
#include <cstdint>
#include <vector>

#include "draw/accessory_pass.h"
#include "draw/map_pass.h"

enum class Map_Target { Screen, Printer, Metafile };

struct Map_Draw_Target {
    Map_Target Kind = Map_Target::Screen;
    // Screen: a QImage, the canvas itself (cleared white first).  Printer: a
    // QPrinter or QPdfWriter; the context's print zoom and offsets place the
    // map on the page.  Metafile: a QSvgGenerator whose units are 100 per
    // canvas pixel.
    QPaintDevice* Device = nullptr;
    // The output window's canvas in pixels: the size the view is fitted to.
    int32_t Canvas_Width = 0;
    int32_t Canvas_Height = 0;
};

// What a drawing draws from.
struct Map_Draw_Data {
    const Attribute_Data& Attr;
    const Map_Data& Map;
    // The output window's settings; the legend position count grows with the legends.
    Accessory_Setting& Style;
    Figure_Lists* Figures = nullptr;
    std::vector<Point_Data>* Legend_Positions = nullptr;
    // Which legends still stand at their default places (stacked by the
    // drawing, which writes their places back); null: none.
    std::vector<bool>* Legend_Default_Places = nullptr;
    const Layer_LineKind_Table* LineKind_Table = nullptr;
    bool Blank_Map = false;  // the main window's blank-map display
    int32_t Series_Step = 0;
    Map_Draw_Options Options{};
    // The isoline grid the data's owner keeps between drawings; null: each
    // drawing builds its own.
    Isoline_Grid* Isoline = nullptr;
};

struct Map_Draw_Result {
    // False when nothing could be drawn (the printer did not open its page,
    // the canvas or the view has no size).
    bool Drawn = false;
    std::vector<Draw_Message> Messages;
};

// Draws the map.  The context's view gets the visible rectangle, the device
// rectangle and on the screen the size factor; a metafile drawing sets the
// print zoom to 100 and the print offsets to 0.  Print_Flag and
// Metafile_Flag are 0 again afterwards.
Map_Draw_Result Draw_Map(Draw_Context& ctx, const Map_Draw_Target& target, Map_Draw_Data& data, Map_Draw_Record& record,
                         Map_Accessory_Drawer& drawer, Draw_Progress* progress = nullptr);

// One data item of a layer in a mapping mode (the single-item dispatch by
// Solo_Mode_Drawers); a stored number of no mode draws nothing.
void Draw_Single_Item(Map_Draw_Pass& pass, int32_t item, int32_t layer, Solo_Mode mode);

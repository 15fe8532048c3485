// The metafile road of the output window: the map drawn anew as a vector
// picture of the canvas's size, an enhanced metafile (EMF, the first choice,
// for files and the clipboard) or an SVG file (the second choice of the save
// dialog); and the files written beside the canvas (BMP, metafiles) through
// a temporary file renamed over the old one.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

#include "draw/draw_map.h"

enum class Metafile_Kind { EMF, SVG };

// Draws what the output window shows: the current step of a series set
// through Series_Mapping when the data are in series display (series_data
// is then the attribute data themselves, whose display settings change for
// the time of the drawing), else Draw_Map.  window: the output window's
// place while it is shown (see Series_Mapping).
Map_Draw_Result Draw_Output_Map(Draw_Context& ctx, const Map_Draw_Target& target, Map_Draw_Data& data,
                                Map_Draw_Record& record, Map_Accessory_Drawer& drawer, Draw_Progress* progress,
                                Attribute_Data* series_data, const Print_Window_Position* window = nullptr);

struct Metafile_Output {
    QByteArray Bytes;   // empty when nothing could be drawn or written
    std::string Error;  // why (Japanese), empty on success
    Map_Draw_Result Draw;
    bool Ok() const { return Error.empty() && !Bytes.isEmpty(); }
};

// Draws the map at the context's view into a metafile of canvas_width x
// canvas_height canvas pixels on a screen of screen_dpi: 100 logical units
// per canvas pixel, the frame the canvas's physical size.  The context's
// view and the record come back as they were, so the screen picture and
// what it recorded stay in force.
Metafile_Output Draw_Map_Metafile(Metafile_Kind kind, Draw_Context& ctx, Map_Draw_Data& data,
                                  const Map_Draw_Record& record, Map_Accessory_Drawer& drawer, int32_t canvas_width,
                                  int32_t canvas_height, double screen_dpi, Draw_Progress* progress = nullptr,
                                  Attribute_Data* series_data = nullptr);

// Writes the bytes to the path through a temporary file in its folder,
// renamed over an old file; false with the reason in `error`.
bool Write_Output_File(const std::string& path, const QByteArray& bytes, std::string& error);

// The canvas as a Windows bitmap file (24 bits, the canvas's pixels).
bool Save_BMP(const QImage& canvas, const std::string& path, std::string& error);

// Where the accessories the user drags (title, scale bar, compass, legends)
// are kept: as fractions of the visible map window (accessories fixed on
// the window, position mode -1) or as map coordinates (fixed on the map,
// mode 0).
#pragma once

#include <vector>

#include "common/geometry.h"
#include "draw/draw_context.h"
#include "viewrecords/accessory_records.h"

// The map point of a stored position: fractions of the visible rectangle
// with mode -1, the position itself otherwise.
Point_Data Accessory_Map_Point(const Draw_Context& c, int16_t position_mode, const Point_Data& stored);

// Every position (title, scale bar, compass, legends 0 .. Position_Num - 1)
// from map coordinates to fractions of the visible rectangle, each held
// between 0.1 and its accessory's upper limit (title 0.9 / 0.95, scale bar
// 0.8 / 0.95, compass 0.9 / 0.9, legends 0.8 / 0.8).  The mode is left to
// the caller.  A visible rectangle without width (height) puts every X (Y)
// at 0.1.
void Accessory_Position_to_Ratio(Accessory_Setting& style, std::vector<Point_Data>& legend_positions,
                                 const Rect_Data& visible);

// Origin-destination lines (mapping mode 6 on layers that are not line
// layers): from one origin object a line to every row of the layer in the
// line pattern of the row's class, optionally ending in an arrow head and
// bent through a bend point the user dragged (a Curve_Entry).
#pragma once

#include <array>
#include <cstdint>

#include "common/geometry.h"
#include "draw/map_pass.h"

void Draw_OD_Line_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);

// The origin of the item's lines in map units, for the drawing and for the
// output window's hit test and bend tool alike: the point of the origin
// layer's row, or, for an origin at or beyond the layer's object count, of
// the map object of its dummy object (origin - object count) at the layer's
// date.  False when the setting names no layer, row or dummy object with a
// point.
bool Get_OD_Origin(const Attribute_Data& ad, const Map_Data& map, int32_t item, int32_t layer, float& x, float& y);

// The control points of a line from the origin O to the destination T bent
// through B (map units): 0 the destination, 1 and 2 the inner points on the
// line through B parallel to O-T, 0.75 x sqrt(m) from B on either side (m
// the squared distance from B's foot on O-T to the nearer end, 0 when the
// foot falls outside), 3 the origin; point 4 stays (0, 0).
std::array<Point_Data, 5> Get_OD_Curve_Points(float bx, float by, float ox, float oy, float tx, float ty);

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

// The control points of a line from the origin O to the destination T bent
// through B (map units): 0 the destination, 1 and 2 the inner points on the
// line through B parallel to O-T, 0.75 x sqrt(m) from B on either side (m
// the squared distance from B's foot on O-T to the nearer end, 0 when the
// foot falls outside), 3 the origin; point 4 stays (0, 0).
std::array<Point_Data, 5> Get_OD_Curve_Points(float bx, float by, float ox, float oy, float tx, float ty);

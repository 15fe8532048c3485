// Arrow heads at line ends: the head geometry in map coordinates, worked
// out from the line's pattern.  No Qt.
#pragma once

#include <cstdint>

#include "styles/arrow_records.h"
#include "styles/line_records.h"

struct Draw_Context;  // draw/draw_context.h

struct Arrow_Geometry {
    double Corner1_X = 0, Corner1_Y = 0;
    double Corner2_X = 0, Corner2_Y = 0;
    int32_t Color = 0;  // colour of a filled head
};

// The base corners of the head with its tip at (x, y) pointing along
// (dx, dy), sized by the context's base size and size factor.  False (no head) for a zero direction or an opening angle
// outside 0 .. 360 degrees.
bool Get_Arrow_Geometry(const Draw_Context& c, double x, double y, double dx, double dy, const Line_Pattern& line,
                        const Arrow_Info& arrow, bool narrow, Arrow_Geometry& out);

// True and the crossing point when the segment (x3, y3)-(x4, y4) crosses the
// base of the slightly narrowed head.
bool Get_ArrowHead_Base_Point(const Draw_Context& c, double& out_x, double& out_y, double x, double y, double dx,
                              double dy, double x3, double y3, double x4, double y4, const Line_Pattern& line,
                              const Arrow_Info& arrow);

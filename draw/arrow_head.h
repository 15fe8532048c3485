// Drawing of one arrow head (tip at a map point) on a canvas.
#pragma once

#include "draw/arrow_geometry.h"
#include "draw/canvas.h"

// Type 0 an open head drawn with the line's pattern (flat ends, mitred
// corner), type 1 a filled triangle in the line's colour, others nothing.
void Draw_Arrow_Head(double x, double y, double dx, double dy, const Line_Pattern& line, const Arrow_Info& arrow,
                     Draw_Canvas& dc);

// The scale bar: a rounded distance in the map's distance unit, either the
// length and divisions the user set or chosen at each drawing from the
// visible width, corrected for the projection's stretch at the bar, drawn
// as a ruler or as alternating blocks with "0" and the length above it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "accessories/accessory_shapes.h"
#include "accessories/text_measure.h"
#include "draw/map_pass.h"

// Divisions of an automatic bar by the leading digit of its length.
constexpr std::array<int16_t, 11> Scale_Division_Table{0, 2, 2, 3, 4, 2, 3, 2, 4, 3, 2};

// The automatic length for a raw length L (the visible width over 5, or
// over 4 when that is below 1, in distance units): 1, 2, 4, 6, 8 or 10
// times a power of ten, and its divisions.  False for an L that is not a
// positive finite number.
bool Choose_Scale_Bar_Length(double raw, double& length, int32_t& divisions);

struct Scale_Bar_Layout {
    double Length = 0;  // in the distance unit
    int32_t Divisions = 0;
    bool Chosen = false;      // by the automatic choice
    Point_Data Map_Position;  // top-left corner of texts and bar (map point)
    double Bar_Start = 0;     // device X of the bar's start and its length in pixels
    double Bar_Pixels = 0;
    double Ground_Length = 0;  // bar length in map units
    Drawn_Size Size;           // the box size recorded for the hit test
    bool In_View = false;      // the box is not wholly outside the view
    // The box on the canvas (device pixels), which legends keep clear of.
    double Box_X1 = 0, Box_Y1 = 0, Box_X2 = 0, Box_Y2 = 0;
    Shape_List Shapes;         // box, bar and texts (empty when not in view)
};

// The scale bar as it would be drawn; nullopt when it is not drawn at all
// (hidden, a map without a usable scale, the 3-D view, a length of 0, no
// scale at the bar's place).
std::optional<Scale_Bar_Layout> Layout_Scale_Bar(const Map_Draw_Pass& pass, Text_Measure& measure);
// Draws it; a screen drawing records its size, and an automatic choice is
// recorded for the driver to write back.
void Draw_Scale_Bar(Map_Draw_Pass& pass, Text_Measure& measure);

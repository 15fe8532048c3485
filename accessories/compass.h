// The compass: a mark turned by the map's north angle with four direction
// texts around it at quarter turns.
#pragma once

#include <optional>

#include "accessories/accessory_shapes.h"
#include "accessories/text_measure.h"
#include "draw/map_pass.h"

struct Compass_Layout {
    double X = 0, Y = 0;  // device centre
    double Radius = 0;    // of the mark
    double Reach = 0;     // from the centre to the far side of the direction texts
    Drawn_Size Size;      // recorded for the hit test
    bool In_View = false;
    Shape_List Shapes;  // the mark and the texts north, west, south, east
};

// nullopt when the compass is hidden or the map has no usable direction.
std::optional<Compass_Layout> Layout_Compass(const Map_Draw_Pass& pass, Text_Measure& measure);
// Draws it; a screen drawing records its size, also when it lies outside the view.
void Draw_Compass(Map_Draw_Pass& pass, Text_Measure& measure);

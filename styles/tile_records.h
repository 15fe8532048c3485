// The tile (fill) pattern record.
// A plain value record of styles/style_records.h (the file layout and units
// are described there).
#pragma once

#include <cstdint>

#include "styles/line_records.h"

// ---- tile patterns ----------------------------------------------------------

struct Tile_Pattern {
    // 0 dots; 1 horizontal lines; 2 vertical lines; 3 diagonals rising to the
    // right; 4 diagonals falling to the right; 5 horizontal and vertical;
    // 6 both diagonals; 7 none; 8 solid colour; 9 marks.
    int16_t Kind = 0;
    // Hatch lines (kinds 1-6).  Line.Main.Color is also the colour of the solid
    // fill, the dots and the marks; Line.Main.Width the dot diameter (kind 0)
    // and the mark size (kind 9).
    Line_Pattern Line;
    float Spacing = 0;     // between hatch lines, dot and mark rows and columns
    bool Back_On = false;  // fill with Back_Color first (kinds 0-6 and 9)
    int32_t Back_Color = 0;
    Cross_Mark Mark;  // the mark of kind 9
};

// The drawers of one data item of one layer by mapping mode.  Each takes
// (pass, data item within the layer, layer), draws inside the frame of
// draw/mode_frame.h and records the rows it drew.  Items they cannot draw
// (a symbol scale of 0 stored in a file, values that are not numbers) are
// left out and named in the pass's problems.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "draw/map_pass.h"

// Mode 0: area rows filled in their class colour, line rows drawn in it,
// point rows marked with the layer's mark filled with it.
void Draw_Paint_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 4: the rows of a class filled together with the class's tile, so
// that hatches run on across neighbours; point rows marked with it.
void Draw_Hatch_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 6 on line layers: every row's lines in its class's line pattern.
void Draw_Line_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 1: a mark whose area is proportional to the absolute value (lines:
// a width proportional to it), the largest drawn first.
void Draw_Symbol_Size_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 2: one mark per whole unit of the absolute value, as a block, a
// column or a row, with a smaller mark for the remainder.
void Draw_Symbol_Count_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 7: the same mark turned by an angle proportional to the value.
void Draw_Symbol_Rotation_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 5: every row marked with the mark of its class.
void Draw_Class_Symbol_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Mode 3: lines of equal value traced over the pass's isoline grid (built
// first when it is stale), each level in its line pattern, optionally
// smoothed and confined to the layer's areas; in the band kinds the bands
// between the class bounds painted or hatched under the lines.  Every line
// goes to the record's drawn isolines.
void Draw_Isoline_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer);

// The levels of an item's isolines, ascending for the band kinds, and the
// line pattern of each, by the kind of its isoline settings: 0 from the
// lower limit by the interval while below the upper limit (the lower limit
// always), worked out in decimal so that 0.1 steps meet their limits, some
// of them emphasized; 1 the values set one by one, in slot order; 2 and 3
// the lower bounds of the bounded classes, lowest first, in the regular
// pattern.  Returns the level count: 0 for an interval that is not positive
// or limits that are not numbers, -1 (nothing returned) when more than
// Max_Isoline_Levels levels would result.
int32_t Get_Isoline_Levels(const Attribute_Data& ad, int32_t item, int32_t layer, std::vector<double>& levels,
                           std::vector<Line_Pattern>& patterns);
constexpr int32_t Max_Isoline_Levels = 10000;

// The places of one row's marks in the symbol count mode, in device units
// before the overlay shift: the full marks, then the remainder mark (when
// there is one, Has_Remainder).
struct Count_Mark_Places {
    std::vector<Point_Data> Full;
    Point_Data Remainder;
    bool Has_Remainder = false;
    bool Remainder_Shifted = true;  // false for the remainder of an empty block
    int32_t Block_Side = 0;         // k of the square block
};
// n full marks of radius a (D the side of the mark's turned box), spacing
// factor f, arrangement 0 block, 1 column, 2 row; the remainder mark of
// radius r when with_remainder.
Count_Mark_Places Place_Count_Marks(double x, double y, double a, double D, int32_t n, int32_t arrangement,
                                    bool with_remainder, double r, double f);

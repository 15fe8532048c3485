// The default style records the drawing routines copy from, and the
// mark-shape table.  They are blank until the program's start-up builds
// them (the defaults from the options, the table from its file); drawing
// code only reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/style_records.h"

extern Line_Pattern Default_Line_Pattern;
extern Line_Pattern Blank_Line_Pattern;
extern Tile_Pattern Default_Tile_Pattern;
extern Tile_Pattern Blank_Tile_Pattern;
extern Font_Info Default_Font_Info;
extern Mark_Info Default_Mark_Info;
extern Arrow_Info Default_Arrow_Info;

// The built-in mark shapes: a flat list of values, and the start of each
// shape in it.  Coordinates and radii are percentages of the mark's half
// size, X to the right and Y downwards.
extern std::vector<int32_t> Mark_Shape_Table;
extern std::vector<int32_t> Mark_Shape_Index;

// The mark-shape table, and through mapdata/style_presets.h the default
// style records the drawing routines copy from.  Both are built at the
// program's start-up (the defaults from the options, the table from its
// file); drawing code only reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "styles/style_records.h"
#include "styles/style_presets.h"  // Default_* and Blank_* records

// The built-in mark shapes: a flat list of values, and the start of each
// shape in it.  Coordinates and radii are percentages of the mark's half
// size, X to the right and Y downwards.
extern std::vector<int32_t> Mark_Shape_Table;
extern std::vector<int32_t> Mark_Shape_Index;

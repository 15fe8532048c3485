// Split-and-node over a set of lines: the free ends of a line are moved onto
// the nearest point of another line within a distance, and that line is
// split there, so that the ends become nodes.  The lines searched are kept in
// a spatial index of polylines tagged with their line numbers, which the
// operation keeps up to date as it splits lines.
#pragma once

#include <cstdint>
#include <functional>

#include "common/spatial_index.h"

struct Map_Data;

// An index of the lines for which `searched` is true (all lines without it),
// whose queries reach `distance`.
void Make_Line_Node_Index(const Map_Data& map, float distance, clsSpatialIndexSearch& index,
                          const std::function<bool(int32_t)>& searched = {});

// Moves each free end of the stored line n (an end that meets no end of
// another line) onto the nearest point of an indexed line within `distance`,
// unless the move turns the end's direction by 100 degrees or more, and
// splits that line there (Divide_Line: the objects using it get the new
// piece, which is appended and indexed).  A closed line is left as it is.
// Line n is indexed afterwards and its End_Connect set.  Edit_Line is used
// as scratch.  Returns the number of ends moved.
int32_t LineDivide_and_Node(Map_Data& map, int32_t n, float distance, clsSpatialIndexSearch& index);

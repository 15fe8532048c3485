// The lines that form the smallest closed ring around a point: the map
// editor makes a polygon object from a click inside an area that existing
// lines enclose.  The ring is traced through the line network: the nearest
// usable line above the point, then at each junction the sharpest left turn
// on the drawn map, until the walk returns to where it started.
//
// A usable line is an edit target whose first line kind the object group
// accepts.  Map Y grows downwards on the drawn map, so "above" means a
// smaller Y.
#pragma once

#include <cstdint>
#include <vector>

#include "common/spatial_index.h"
#include "mapdata/map_data.h"

// The nearest usable line that meets the vertical through (X, Y) at or above
// the point, with the segment it meets there.  When the two nearest meet it
// at the same Y (a shared vertex, coincident lines) the vertical is shifted a
// little to the right and the search repeated, a bounded number of times;
// ties that persist give False.
bool Find_Line_above_Point(const Map_Data& map, float X, float Y, int32_t& line, int32_t& segment, int32_t group);

// The ring of usable lines around (X, Y) in walking order.  `line_ends` is a
// point index holding, for every usable line, one two-point object (first and
// last vertex) tagged with the line number.  False when no usable line lies
// above the point, at a dead end, or where the index does not cover the walk;
// `lines` and `count` then hold the lines walked so far.
bool Get_Polygon_Lines_around_Point(const Map_Data& map, float X, float Y, int32_t& count, std::vector<int32_t>& lines,
                                    int32_t group, clsSpatialIndexSearch& line_ends);

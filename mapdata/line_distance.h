// Distances from a point to the lines of an object, the typical vertex
// spacing of a set of lines, and the removal of repeated vertices.
//
// Distances follow the map's unit rule: great-circle kilometres on a
// latitude/longitude map, otherwise map units divided by `Scale_Value` (left
// undivided while the scale is 0).
#pragma once

#include <cstdint>
#include <vector>

#include "mapdata/map_data.h"
#include "mapdata/time_query.h"

// Shortest distance from (X, Y) to the first n listed lines (only Line is
// read); 0 when they have no segment.
float Get_Point_Lines_Distance(const Map_Data& map, float X, float Y, int32_t n,
                               const std::vector<Object_Line_Item>& lines);

// The same over an object's lines at a date.
float Get_Point_Object_Distance(const Map_Data& map, int32_t object, int32_t date, float X, float Y);

// Median length of sampled segments of the first n listed lines: every
// segment for fewer than 1000 lines, every second for 1000 to 1999, and so
// on.  0 when no segment is sampled.
float Get_PointInterval(const Map_Data& map, int32_t n, const std::vector<int32_t>& lines);

// Drops from the first n points every point equal to the one before it and
// shortens the vector to the points kept; returns the number dropped.
int32_t Drop_Repeated_Vertices(std::vector<Point_Data>& points, int32_t n);

// Drops every vertex equal to the one before it.  The line goes through
// Edit_Line, which keeps the result.  Returns the number of vertices
// dropped; with none dropped the line is left untouched.
int32_t Remove_SamePoint_Line(Map_Data& map, int32_t line);

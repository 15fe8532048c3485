// Areas, inner points and point-in-object tests.
//
// Areas are in the map's area unit: square kilometres on a latitude/longitude
// map (measured in the Lambert cylindrical equal-area projection), otherwise
// map units squared divided by the square of `Scale_Value` (no division while
// the scale is 0).  Sums are accumulated in single precision.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "mapdata/map_data.h"
#include "mapdata/polygon.h"

// Area of an object (-1: Edit_Object) at a date, holes subtracted; *X, *Y
// receive the centre of its largest outer loop.  -1 (outputs untouched) when
// the object has no lines at the date or its lines do not close.
float Get_Object_Area_at_Time(const Map_Data& map, int32_t object, float* X, float* Y, int32_t date);

// The same for the first loop_count (at least 1) loops of a loop table.
float Get_Loops_Area_Center(const Map_Data& map, float* X, float* Y, int32_t loop_count, const Loop_Table& table,
                            const std::vector<Loop_Line>& loop_lines);

// A label point inside a polygon object: the centre of its largest outer
// loop when that lies inside the object, else the middle of the widest
// stretch of the object on the horizontal line through the centre.  Returns
// the object's area; -1 (outputs untouched) when the object (any negative
// number: Edit_Object) is not a polygon object or has no closed loops.
float Get_Object_InnerPoint(const Map_Data& map, int32_t object, float& X, float& Y, int32_t date);

// Area enclosed by a closed line; -1 when it has no vertices or its last
// vertex differs from its first.
float Get_Line_Menseki(const Map_Data& map, int32_t line);

// Area of a polygon of n points P0..P(n-1), P(n-1) = P0, given with one more
// entry P(n) = P1 (n + 1 entries).  The caller's points are not changed.
float Get_Polygon_Menseki(const Map_Data& map, int32_t n, const std::vector<Point_Data>& points);

// The outline of a set of objects: the lines used by an odd number of them at
// the date, ascending; the rectangle receives the union of their rectangles.
// Returns the number of lines.
int32_t Get_Outer_Lines_of_Objects(const Map_Data& map, const std::vector<int32_t>& objects, int32_t count,
                                   int32_t date, std::vector<int32_t>& lines, Rect_Data& rect);

// True when the point lies inside the object at the date.
bool Check_Point_in_Object(const Map_Data& map, int32_t object, float X, float Y, int32_t date);

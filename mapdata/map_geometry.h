// Thin bridges between the plane records and the loaded map: the crossings
// of a horizontal line with a set of map lines and the even-odd point-in-area
// test built on them, the test of a point against an object's rectangle, the
// vertices of a line in stored, screen or latitude/longitude form, and the
// test whether a line is closed.
//
// All coordinates are single precision; comparisons are exact.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/geometry.h"

struct Map_Data;

// The X values, ascending, where the horizontal line through Y crosses the
// listed lines (the first n entries of `lines`).  A segment counts when Y
// lies between its two Y values with the lower one included and the upper
// one excluded, so a vertex on the line is counted once and horizontal
// segments never.  X is not used.  Returns the number of crossings.
int32_t Get_Cross_X(const Map_Data& map, float X, float Y, int32_t n, const std::vector<int32_t>& lines,
                    std::vector<float>& cross_x);

// True when (X, Y) lies in the area the listed lines enclose (even-odd rule,
// points on the boundary inside).
bool Check_Point_in_Lines(const Map_Data& map, float X, float Y, int32_t n, const std::vector<int32_t>& lines);

// True when the point lies in the object's rectangle; always False for an
// object whose own shape is a point.  Object -1 (Edit_Object) answers True
// whenever its shape is not a point.  The date is not used.
bool Check_Point_in_Object_Rect(const Map_Data& map, int32_t object, float X, float Y, int32_t date);

// Maps a map point to the device point of a view (the drawing engine's
// MapXY_to_ScrXY over the caller's drawing context).
using MapXY_to_ScrXY_Function = std::function<Point_Data(const Point_Data&)>;

// The vertices of a line (-1: Edit_Line): `points` is sized to its vertex
// count and filled in stored order for direction 1, reversed for any other
// direction.  Mode 0 stored X/Y; 1 device points through `to_screen` (the
// stored coordinates when the caller gives none); 2 longitude/latitude on
// the world geodetic datum; 3 longitude/latitude on the map's own datum.
// Returns the vertex count.
int32_t Get_Line_Points(const Map_Data& map, int32_t line, int32_t mode, int32_t direction,
                        std::vector<Point_Data>& points, const MapXY_to_ScrXY_Function& to_screen = {});
// One stored point in the point kind of Get_Line_Points (mode 0 to 3).
Point_Data Get_Point_of_Kind(const Map_Info& info, Point_Data p, int32_t mode,
                             const MapXY_to_ScrXY_Function& to_screen = {});

// True when the line's first and last vertex are equal (False for a line
// without vertices).
bool Check_Line_Loop(const Map_Data& map, int32_t line);

// Thinning of a vertex sequence: neighbouring vertices closer together than
// a tolerance are merged into their midpoint, pass after pass, until no
// pair is that close.  The first and the last vertex never move; a closed
// sequence of 8 or fewer vertices is left as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"

struct Map_Info;

// Thins the first n vertices into `result` and returns the new count m (the
// first m entries of result hold the sequence).  Distances are great-circle
// kilometres on a latitude/longitude map, else plane distances divided by
// the map's Scale_Value (undivided while the map has no scale).  With n of
// 3 or less the sequence is copied unchanged.
int32_t Thin_Points(const Point_Data* points, int32_t n, std::vector<Point_Data>& result, double tolerance,
                    const Map_Info& map);

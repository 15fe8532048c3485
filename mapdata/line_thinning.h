// Thinning of a vertex sequence: neighbouring vertices closer together than
// a tolerance are merged into their midpoint, pass after pass, until no
// pair is that close.  The first and the last vertex never move; a closed
// sequence of 8 or fewer vertices is left as it is.
//
// A merged vertex stands for the given vertices merged into it; a pair is
// only merged while every vertex the two stand for lies closer than the
// tolerance to the midpoint, so every given vertex stays within the
// tolerance of the thinned line however often merged vertices merge again.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"

struct Map_Info;
struct Map_Data;

// Thins the first n vertices into `result` and returns the new count m (the
// first m entries of result hold the sequence).  Distances are great-circle
// kilometres on a latitude/longitude map, else plane distances divided by
// the map's Scale_Value (undivided while the map has no scale).  With n of
// 3 or less the sequence is copied unchanged.
int32_t Thin_Points(const Point_Data* points, int32_t n, std::vector<Point_Data>& result, double tolerance,
                    const Map_Info& map);

// Thins a line of the map with the map's distance rule when it has more than
// 3 vertices: its vertex list becomes the thinned sequence.  Its rectangle,
// End_Connect and references stay (the end vertices do not move).  A line
// number outside the map changes nothing.
void Thin_Line(Map_Data& map, int32_t line, double tolerance);

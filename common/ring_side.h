// Where a point or a ring lies against a closed ring, touching allowed: the
// nesting of an object's rings (a hole may meet its outer ring at a point).
#pragma once

#include <vector>

#include "common/geometry.h"

// Where the point (x, y) lies against the closed ring (its first point
// repeated at the end): 1 strictly inside, 0 on the ring (a vertex or a point
// of an edge), -1 outside.  Decided by the signs of cross products of the
// single-precision points taken in double precision, so a point on a lower,
// upper, left or right edge is on the ring alike.
int Point_Ring_Side(double x, double y, const std::vector<Point_Data>& ring);

// Whether ring `a` lies inside ring `b` (both closed), the two allowed to
// touch: 1 when the first two points of `a` off `b` lie inside `b` (its
// vertices, then its edge midpoints), -1 when one of them lies outside;
// when every such point lies on `b`, the side of a point of `a`'s even-odd
// fill just off the middle of one of its edges (a bow tie's loops on
// either side of their edges), -1 when no such point lies off `b` (as
// when `a` has no area: a line run out and back along itself).  `along`
// receives whether every vertex and edge midpoint of `a` lies on `b`.
int Ring_Side_of_Ring(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b, bool* along = nullptr);

// Whether the even-odd fill of the closed ring has any area: false for a
// line run out and back along itself (or loops of such lines), true for a
// bow tie whose loops' signed areas cancel.
bool Ring_Has_Area(const std::vector<Point_Data>& ring);

// A ring (closed) that crosses itself, or touches itself with a vertex on
// one of its other edges, cut into the simple rings the even-odd fill of
// it shows: the crossing points added to both edges, then the ring cut at
// every point it passes twice (Split_Simple_Rings, loops without area left
// out).  Empty when the ring neither crosses nor touches itself so.
std::vector<std::vector<Point_Data>> Split_Crossing_Ring(const std::vector<Point_Data>& ring);

// Whether the closed ring of `count` points (its first repeated at the end)
// crosses itself, touches itself with a vertex on another edge or passes a
// point twice: what Split_Ring_As_Filled cuts.  False leaves the ring as
// it is, without the cost of cutting it.
bool Ring_Meets_Itself(const Point_Data* ring, std::size_t count);

// A ring as rings other programs take as valid, with the area its even-odd
// fill shows: cut where it crosses itself (Split_Crossing_Ring), else at
// the points it passes twice (Split_Simple_Rings); a piece is Reversed (a
// hole of the ring's own fill, or an island in one) when it lies inside an
// odd number of the other pieces.
std::vector<Ring_Piece> Split_Ring_As_Filled(const std::vector<Point_Data>& ring);

// Which of the closed rings coincide with another of them (the same
// points in the same order round, either way round and from any first
// point), paired off: two such rings cancel in the even-odd fill, so
// neither is drawn.  True for the rings of such pairs (of three alike,
// one is left).
std::vector<bool> Coinciding_Rings(const std::vector<std::vector<Point_Data>>& rings);

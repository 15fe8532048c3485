// Where a point or a ring lies against a closed ring, touching allowed: the
// nesting of an object's rings (a hole may meet its outer ring at a point).
#pragma once

#include <algorithm>
#include <vector>

#include "common/geometry.h"

// Two edges where rings meet, in double precision of the single-precision
// points (the splitting of a ring that meets itself and the overlay of an
// object's rings cut edges alike).
//
// The sign of twice the signed area of (a, b, c): 1 counter-clockwise, -1
// clockwise, 0 on one line.
inline int Turn_Sign(const Point_Data& a, const Point_Data& b, const Point_Data& c) {
    const double v = (double(b.X) - a.X) * (double(c.Y) - a.Y) - (double(c.X) - a.X) * (double(b.Y) - a.Y);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
// Whether p, on the line a-b, lies between a and b and is neither of them.
inline bool Inside_Edge(const Point_Data& p, const Point_Data& a, const Point_Data& b) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y) && !Same_Point(p, a) && !Same_Point(p, b);
}
// Where p lies along a-b: 0 at a, 1 at b.
inline double Along_Edge(const Point_Data& a, const Point_Data& b, const Point_Data& p) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    return ((double(p.X) - a.X) * dx + (double(p.Y) - a.Y) * dy) / (dx * dx + dy * dy);
}
// The point where a-b and c-d cross (each end of one strictly on either
// side of the other), and `t`, its place along a-b.
inline Point_Data Crossing_Point(const Point_Data& a, const Point_Data& b, const Point_Data& c, const Point_Data& d,
                                 double& t) {
    const double ax = a.X, ay = a.Y;
    const double rx = double(b.X) - ax, ry = double(b.Y) - ay;
    const double sx = double(d.X) - c.X, sy = double(d.Y) - c.Y;
    t = ((double(c.X) - ax) * sy - (double(c.Y) - ay) * sx) / (rx * sy - ry * sx);
    return {float(ax + t * rx), float(ay + t * ry)};
}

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

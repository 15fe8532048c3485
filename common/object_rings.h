// The rings of one object as the writers send them out: rings other
// programs (GEOS and those built on it) take as a valid polygon or
// multipolygon, whose fill is the even-odd fill the map draws.
#pragma once

#include <cstddef>
#include <vector>

#include "common/geometry.h"

// One ring sent out: closed (its first point repeated at the end), simple,
// with at least three distinct points; a hole of the object's fill or an
// outer ring.  Its direction is the one it came in with (or, where the
// rings were rebuilt, the fill on its left): writers wind it as their
// format asks.
struct Filled_Ring {
    std::vector<Point_Data> Points;
    bool Hole = false;
};

// The object's loops (each closed; `holes[k]` whether loop k lies inside an
// odd number of the others, as Get_Loop_Depth nests them) prepared once for
// every writer:
//  1. each loop cut where it crosses or touches itself into the simple
//     rings its fill makes (Split_Ring_As_Filled; a loop that meets itself
//     nowhere is kept as given, repeated points and all);
//  2. two rings alike dropped (Coinciding_Rings: they cancel in the fill);
//  3. where rings of the object share a piece of an edge or cross one
//     another, the rings overlaid: cut at every point where they meet,
//     every piece of an edge that lies on an even number of them dropped
//     (nothing is filled on either side of it), and simple rings rebuilt
//     from the pieces left, each hole or outer ring as the fill lies on
//     its side.  Rings that meet only at points, or not at all, go out as
//     the first two steps leave them, in the loops' order.
std::vector<Filled_Ring> Object_Rings_As_Filled(const std::vector<std::vector<Point_Data>>& loops,
                                                const std::vector<bool>& holes);

// For each ring, the outer ring a hole belongs to: the smallest outer ring
// it lies inside (touching allowed, Ring_Side_of_Ring); -1 for outer
// rings and for a hole no outer ring holds.
std::vector<int> Hole_Owners(const std::vector<Filled_Ring>& rings);

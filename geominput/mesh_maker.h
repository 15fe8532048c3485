// The grid-square mesh maker: standard Japanese grid squares (levels 0..6,
// common/mesh_code.h) become objects named by their codes in the group kept
// for the level, as polygons bounded by frame lines of the level's line kind
// (sides shared between neighbours, or a ring of their own) or as points at
// their centres.  Squares come from a latitude/longitude rectangle, cut down
// to the inside of polygon objects when they are given, or from a list of
// codes.  A square whose code the level's group already holds is not made
// again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Map_Data;
class ProgressLabel;
struct Style_Presets;

// What the squares become: polygons sharing their sides, polygons with a
// ring of their own each, or points.
enum : int32_t { Mesh_Shared_Sides = 0, Mesh_Own_Ring = 1, Mesh_Point = 2 };

// More fine cells than this over a rectangle are refused: all Japan in
// tenths of third-level squares is some hundred million.
constexpr int64_t Mesh_Cell_Limit = 2000000;

// The code of the square of the level that holds the point (degrees): for
// levels 3..6 the third-level code and the digits of the part.
std::string Mesh_Code_at(int32_t level, double latitude, double longitude);

// The squares over a latitude/longitude rectangle (X1 west, X2 east, Y1
// south, Y2 north longitude/latitude).  With polygon objects the squares are
// cut down to their common outline at the date: a square is made when its
// centre, a corner or a vertex of the outline lies inside.  Returns the
// number of objects added; -1 with the message, and the map untouched, when
// the rectangle holds more than Mesh_Cell_Limit cells.  When objects were
// added the map extent is worked out again.  A new frame line kind takes
// `presets`' blank line pattern.
int32_t Make_Mesh_in_Rect(Map_Data& map, const Style_Presets& presets, int32_t level, int32_t shape,
                          const Rect_Data& rect, const std::vector<int32_t>& polygons, int32_t date,
                          ProgressLabel* progress, std::string& message);

// The squares of a list of codes (the first field of each line of
// clipboard text).  Every code is checked first: one that is not a code of
// the level (its length, digits, second-level digits 0..7, quarter digits
// 1..4) refuses the list with the level name followed by
// "ではないメッシュが含まれています。", CR-LF and the code, and nothing is
// made.  `added` receives the number of objects added (0 when all existed).
bool Make_Mesh_from_Codes(Map_Data& map, const Style_Presets& presets, int32_t level, int32_t shape,
                          const std::vector<std::string>& codes, int32_t& added, std::string& message);

// The grid of the isoline mode: the values of a data item's rows, taken at
// their representative points, interpolated onto a regular grid of nodes
// over the whole map extent, for the contour generator to trace.
//
// The data points go into square buckets (about 15 points each, never wider
// than 5 % of the base size).  For each node a ring search over the buckets
// looks for points in all eight directions around it, a point hidden behind
// a nearer one in nearly the same direction is dropped, and the rest are
// weighted by inverse distance (power 1).
//
// The grid is kept across drawings by whoever owns the data it is built from
// (the main window's data, Main_Data::Isoline; a drawing given none builds
// one of its own pass) and rebuilt only when it is stale, so zooming and
// resizing redraw the isolines from the same grid.  The owner marks it stale
// when the data change and a drawing starts; each series step and each
// overlay entry mark it stale too.
#pragma once

#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"
#include "draw/draw_context.h"
#include "contour/mesh_contour.h"
#include "mapdata/map_data.h"

class ProgressLabel;  // common/text_file.h

// The grid and whether it must be rebuilt before the next isoline drawing.
// It belongs to whatever item and layer it was last built for.
struct Isoline_Grid {
    clsMeshContour Contour_Mesh;
    bool Isoline_Grid_Stale = true;
};

// Makes the next isoline drawing build the grid afresh: the owner of the
// data calls it when they change and when a drawing starts; series steps
// and overlay entries of the isoline mode do the same for the grid of
// their drawing.
inline void Mark_Isoline_Grid_Stale(Isoline_Grid& grid) { grid.Isoline_Grid_Stale = true; }

// One data point: its row, representative point and value.
struct Isoline_Point {
    int32_t Row = 0;
    float X = 0;
    float Y = 0;
    double Value = 0;
};

// The data points of an item in buckets of Size map units from the lower
// corner (X1, Y1) of the map extent: columns 0 .. BX, rows 0 .. BY.  The
// points of bucket (i, j) are Points[Start[k] .. Start[k] + Count[k]) with
// k = j * (BX + 1) + i, the row added last first.  Points outside the
// extent go into the nearest border bucket.
struct Isoline_Buckets {
    float X1 = 0;
    float Y1 = 0;
    float Size = 0;
    int32_t BX = 0;
    int32_t BY = 0;
    std::vector<int32_t> Count;
    std::vector<int32_t> Start;
    std::vector<Isoline_Point> Points;

    int32_t Bucket(int32_t i, int32_t j) const { return j * (BX + 1) + i; }
};

// Buckets the rows of the item whose values are not missing and that have a
// representative point.  False when there is no such row or the map extent
// or base size of the context leave no room for buckets.  With a progress
// label it shows "等値線計算中" over the layer's rows.
bool Build_Isoline_Buckets(const Attribute_Data& ad, const Map_Data& map, const Draw_Context& ctx, int32_t item,
                           int32_t layer, Isoline_Buckets& buckets, ProgressLabel* progress = nullptr);

// The interpolated value at the map point (x, y) for a grid density of -1
// (finest) to 3 (coarsest), which sets how wide a direction a nearer point
// hides: 105 degrees at -1 and 0, 80 at 1, 55 at 2, 30 at 3.  A point
// exactly at (x, y) gives its value (of several, the row added last).  The
// buckets must hold at least one point (0 otherwise).
double Interpolate_Grid_Value(const Isoline_Buckets& buckets, int32_t density, float x, float y);

// The spacing of the grid's nodes in map units for a density (outside -1 .. 3
// the nearest of them).
double Isoline_Node_Spacing(float base_size, int32_t density);

// Fills the grid from the item's rows (the density from its isoline
// settings): nodes every Isoline_Node_Spacing from the lower corner of the
// map extent, as many as fit, none missing; and clears the stale flag.
// False, leaving the grid without nodes (so that nothing is traced), when
// the item has no value to interpolate from or the extent no room for a
// grid.  With a progress label it shows "等値線計算中" over the rows, then
// "描画中" over the node columns.
bool Build_Isoline_Grid(const Attribute_Data& ad, const Map_Data& map, const Draw_Context& ctx, int32_t item,
                        int32_t layer, Isoline_Grid& grid, ProgressLabel* progress = nullptr);

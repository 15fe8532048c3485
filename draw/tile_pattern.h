// Area fills from a Tile_Pattern: solid colour, dots, hatch lines in four
// directions and two cross hatches (each line drawn with the tile's own
// Line_Pattern), mark tilings, over an optional background colour; the
// framed and optionally turned box of legends, labels and text backgrounds.
#pragma once

#include <QImage>
#include <cstdint>

#include "draw/canvas.h"
#include "styles/tile_records.h"

// Fills a multi-part polygon (parts one after another in the point list).
void Fill_Tile_Polygon(const Device_Point* points, const int32_t* part_counts, int32_t parts, const Tile_Pattern& tile,
                       Draw_Canvas& dc, int size_mode);
// The hatch fill of a region over its bounding box (x1, y1)-(x2, y2),
// cut to the region by a clip.
void Fill_Hatch_Region(float x1, float y1, float x2, float y2, const Device_Point* points, const int32_t* part_counts,
                       int32_t parts, const Tile_Pattern& tile, Draw_Canvas& dc, int size_mode);
// Fill, then each part's outline with the frame pattern.
void Draw_Tile_Polygon(const Device_Point* points, const int32_t* part_counts, int32_t parts, const Tile_Pattern& tile,
                       const Line_Pattern& frame, Draw_Canvas& dc, int size_mode);
// A box, turned about its centre by angle whole degrees (counter-clockwise
// on screen), filled with the tile and framed with the frame pattern.
void Draw_Tile_Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t angle, const Line_Pattern& frame,
                   const Tile_Pattern& tile, Draw_Canvas& dc, int size_mode);
// Hatches the box with spacing s pixels by the tile's kind (no clip).
void Hatch_Box(float x1, float y1, float x2, float y2, float s, const Tile_Pattern& tile, Draw_Canvas& dc,
               int size_mode);
// Clears the image (white) and fills it with the tile at the sample scale
// of the context.
void Draw_Tile_Sample(QImage& box, const Tile_Pattern& tile, const Draw_Context& c);

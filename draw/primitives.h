// Small device drawing routines: one shape each, in device coordinates,
// on any canvas.  Pen styles are 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 none; widths in device units.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draw/canvas.h"

void Draw_Pixel(double x, double y, int32_t colour, Draw_Canvas& dc);
// Filled with the fill colour and outlined with the pen; right and bottom
// edges are not painted.
void Draw_Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fill_colour, int32_t pen_colour,
                    int32_t pen_width, int pen_style, Draw_Canvas& dc);
// For each point the box (x - a, y - a)-(x + a - 1, y + a - 1).
void Draw_Point_Squares(int32_t count, const Device_Point* points, int32_t a, int32_t fill_colour, int32_t pen_colour,
                        int32_t pen_width, int pen_style, Draw_Canvas& dc);
// Filled with the winding rule.
void Draw_Polygon(const Device_Point* points, int32_t count, int32_t fill_colour, int32_t pen_colour, int32_t pen_width,
                  int pen_style, Draw_Canvas& dc);
// Several polygons at once with the alternate rule (holes), no outline.
void Fill_PolyPolygon(const Device_Point* points, int32_t poly_count, const int32_t* point_counts, int32_t fill_colour,
                      Draw_Canvas& dc);
// An empty colour means no fill or no outline.  Without an outline the
// disk is one pixel larger to the left and top.
void Draw_Circle(int32_t x, int32_t y, int32_t r, std::optional<int32_t> fill_colour, std::optional<int32_t> pen_colour,
                 int32_t pen_width, int pen_style, Draw_Canvas& dc);
void Draw_Point_Circles(int32_t count, const Device_Point* points, int32_t r, std::optional<int32_t> fill_colour,
                        std::optional<int32_t> pen_colour, int32_t pen_width, int pen_style, Draw_Canvas& dc);

// ---- clip regions -------------------------------------------------------------
// Clips to the union of the polygons (alternate rule) intersected with the
// clip already in force; Restore_Clip brings that clip back.  The pair nests.
struct Clip_State {
    int Depth = -1;  // clip depth of the canvas before the install
};
void Set_Clip_PolyPolygon(int32_t poly_count, const Device_Point* points, const int32_t* point_counts,
                          Clip_State& state, Draw_Canvas& dc);
void Restore_Clip(Clip_State& state, Draw_Canvas& dc);
// Each coordinate divided by the context's print zoom and rounded: metafile
// units (100 per canvas pixel) back to canvas pixels.  The canvas clips in
// the units it draws in, so the clip routines above need no such step;
// this serves callers that must hand pixels to a device of their own.
std::vector<Device_Point> Round_Points_To_Long(const Draw_Context& c, const Device_Point* points, int32_t count);

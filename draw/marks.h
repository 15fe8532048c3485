// Point symbols drawn from a Mark_Info: built-in shapes from the mark-shape
// table, words, and pictures of the picture library (both of the canvas's
// drawing context); all turned by the font's angle.  Also pie sectors.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "draw/shape_geometry.h"
#include "styles/mark_records.h"
#include "styles/style_presets.h"

// The full mark of a compact mark held by a cross part or a mark tiling,
// filled solid in `colour`, built on the default mark and font of `styles`
// (the drawing passes its context's, Context_Styles).
Mark_Info Cross_Mark_to_Mark_Info(const Cross_Mark& mark, int32_t colour,
                                  const Style_Presets& styles);

// Draws the mark centred at the device point; size is the half size in pixels.
// A shape the table does not hold, or holds damaged, is reported on the canvas.
void Draw_Mark(double x, double y, double size, const Mark_Info& mark, Draw_Canvas& dc, int size_mode);

// An ellipse primitive; True when something was drawn.
bool Draw_Mark_Circle(double cx, double cy, double rx, double ry, double angle, const Line_Pattern& frame,
                      const Tile_Pattern& fill, bool flat, Draw_Canvas& dc, int size_mode);

// Redraws the image with the mark centred, half size 0.4 x the smaller
// side, at the sample scale of the context.
void Draw_Mark_Sample(QImage& box, const Mark_Info& mark, const Draw_Context& c);

// ---- pie sectors ----------------------------------------------------------------
// Angles in radians from 12 o'clock, clockwise on screen; start 0 and end
// 6.283184 is a full circle.
void Draw_Fan(int32_t cx, int32_t cy, int32_t radius, double start, double end, const Line_Pattern& frame,
              const Tile_Pattern& fill, Draw_Canvas& dc, int size_mode);

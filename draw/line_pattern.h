// Patterned lines: every line of maps, legends, frames, hatches, figures and
// samples is drawn from one Line_Pattern by Draw_Pattern_Line, plus the small
// operations on patterns (drawn width, colour and width replacement, samples).
//
// Size modes: 0 map scale, 1 sample scale, 2 the values are pixels.
#pragma once

#include <QImage>
#include <cstdint>

#include "draw/canvas.h"
#include "styles/line_records.h"

// True when the pattern draws anything: a main line, cross parts, or a
// parallel line with its fill.
bool Check_LinePattern_Visible(const Line_Pattern& pattern);

// A width 0 is the thinnest line of the context's Draw_MinLineWidth option.
int32_t Line_Width_to_Pixel(const Draw_Context& c, float width, int size_mode);

void Draw_Pattern_Line(const Device_Point* points, int count, const Line_Pattern& pattern, Draw_Canvas& dc,
                       int size_mode);
void Draw_Line_2Point(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Line_Pattern& pattern, Draw_Canvas& dc,
                      int size_mode);

// Pen of a geometric line with the pattern's cap, join and miter limit.
Device_Pen Get_Edge_Pen_Style(const Line_Edge_Style& edge, int32_t colour, int32_t width);

// ---- utilities --------------------------------------------------------------
float Get_LinePattern_Width(const Line_Pattern& pattern);
// Set_LinePattern_Color, _Width and _Color_Width: styles/style_records.h.
void Draw_Polyline_Solid(int32_t count, const Device_Point* points, int32_t colour, int32_t width, Draw_Canvas& dc);
// Clears the image (white) and draws the pattern across it at sample scale,
// or "透明" when the pattern draws nothing.
void Draw_LinePattern_Sample(QImage& box, const Line_Pattern& pattern, const Draw_Context& c);

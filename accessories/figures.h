// The figures of the output window drawn on the map: texts, lines and
// curves (closed and filled, with arrow heads), circles and ellipses,
// point marks with a legend entry, and pictures.  Each drawer works in map
// coordinates at map scale and says whether anything of the figure lay in
// view; the dispatcher keeps that in the figure's Drawn flag, which the
// figure editor hit-tests by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/text_measure.h"
#include "draw/map_pass.h"

// The anchor points of a text figure and the strings drawn at them: each
// character at its own point (characters beyond the points are not drawn,
// points beyond the characters get empty strings), or the whole text at
// the first point.  Returns their number (0 without a point).
int32_t Get_Fig_Text_Chars(const Fig_Text_Info& fig, std::vector<Point_Data>& points,
                           std::vector<std::string>& strings);

bool Draw_Fig_Text(Map_Draw_Pass& pass, int32_t i);
bool Draw_Fig_Line(Map_Draw_Pass& pass, int32_t i);
bool Draw_Fig_Circle(Map_Draw_Pass& pass, int32_t i);
bool Draw_Fig_Point(Map_Draw_Pass& pass, Text_Measure& measure, int32_t i);
bool Draw_Fig_Image(Map_Draw_Pass& pass, int32_t i);

// Draws figure n of the drawing order by its kind and sets its Drawn flag
// (-1 drawn, 0 not); an unknown kind draws nothing and keeps the flag.
void Draw_Figure(Map_Draw_Pass& pass, Text_Measure& measure, int32_t n);

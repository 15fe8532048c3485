// Pictures of the picture library (Picture_Store, draw/draw_context.h):
// their transparency masks, the drawing of a picture at a point (scaled,
// turned, recoloured), and the scroll layout of the picture viewer.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "styles/line_records.h"
#include "styles/picture_records.h"

// Rebuilds the mask of picture index from its bitmap and transparent colour.
void Make_Gazo_Mask(Picture_Store& pictures, int32_t index);

// The picture ready to draw: recoloured, with its transparent pixels clear,
// turned by angle degrees counter-clockwise on screen (new corners clear).
QImage Make_Turned_Gazo(const Picture_Store& pictures, int32_t index, double angle, int16_t use_inner_colour,
                        int32_t colour);

// Draws picture index of the canvas's library centred at (x, y); size is half
// the picture's longer side in device units.  Index -1 (no picture) draws
// nothing; another index the library holds no bitmap for draws nothing and
// is reported on the canvas.
void Draw_Gazo_Mark(int32_t index, double x, double y, double size, double angle, int16_t use_inner_colour,
                    int32_t colour, const Line_Pattern& frame, Draw_Canvas& dc, int size_mode);

// Layout of a picture viewer: a viewport box with a horizontal scroll bar
// along its bottom and a vertical one along its right, filling a container,
// and the scroll ranges for an image larger than the viewport.  Sizes in
// pixels; viewport_border is what the viewport's frame takes from its inner
// width and height.  Scroll values are 16-bit: they are rounded (halves to
// even) and kept within that range, and a change is at least 1.
struct Gazo_Scroll_Layout {
    int32_t HScroll_Top = 0, HScroll_Width = 0;
    int32_t VScroll_Left = 0, VScroll_Height = 0;
    int32_t Viewport_Width = 0, Viewport_Height = 0;
    int16_t HScroll_Min = 0, HScroll_Max = 0, HScroll_LargeChange = 1, HScroll_SmallChange = 1;
    int16_t VScroll_Min = 0, VScroll_Max = 0, VScroll_LargeChange = 1, VScroll_SmallChange = 1;
};
Gazo_Scroll_Layout Set_Gazo_ScrollBars(int32_t image_width, int32_t image_height, int32_t container_width,
                                       int32_t container_height, int32_t hscroll_height, int32_t vscroll_width,
                                       int32_t viewport_border = 0);

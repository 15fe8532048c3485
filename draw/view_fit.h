// Fitting a view into a drawing area, the size factor of symbols, scrolling
// and zooming small map views and the output window's layout arithmetic.
// No Qt: the windows hand in their sizes and apply the places computed here.
#pragma once

#include <array>
#include <cstdint>

#include "mapdata/map_data.h"
#include "viewrecords/screen_view.h"

// 1 unless the accessories are fixed to the window (flag -1); then the
// square root of View_Rect's area divided by the base size, so that symbols
// keep their size on the canvas when the view is zoomed.  1 as well when
// the base size is not positive.
float Get_View_Size_Ratio(const Screen_View& view, float base_size, int16_t accessory_fixed_to_window);

// Sets View_Scale, Offset_X and Offset_Y so that View_Rect fits the area of
// width x height device units less the margins (percent), centred along the
// side with room to spare; ties go to the width.  A view of one point (no
// width and no height) is fitted as a box of one map unit around that
// point.  False, and the view left as it was, when the area less its
// margins has no width or no height, or the rectangle is not finite.
bool Fit_Map_to_Screen(float width, float height, Screen_View& view);

// Scales w and h to an area of about n keeping their ratio.  Throws
// std::overflow_error when w * h does not fit 32 bits; false, and nothing
// changed, when w or h is not positive.
bool Scale_Size_to_Area(int32_t& w, int32_t& h, int32_t n);

// Moves View_Rect by -H, -H/2, -H/4, +H/4, +H/2, +H for index 0 .. 5 (H the
// visible height, or width); other indexes change nothing.  The view is not
// kept inside the extent.
void Scroll_View_Vertical(Screen_View& view, int16_t index);
void Scroll_View_Horizontal(Screen_View& view, int16_t index);

// Button 1 halves the view around (x, y); any other button makes it 2.5
// times as large, at most the whole extent.
void Zoom_View_at_Point(Screen_View& view, float x, float y, int16_t button);

// View_Rect centred on (x, y) with half sizes a and b, pushed back inside
// Map_Extent.
void Set_View_Center(Screen_View& view, float x, float y, float a, float b);

// ---- layouts ---------------------------------------------------------------

// A control's place in its container's units.
struct Control_Box {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// A small map view: the map picture, a bottom and a right strip of six
// buttons each and the corner button between them.
struct MapView_Layout {
    Control_Box Map_Picture, Bottom_Strip, Right_Strip, Corner_Button;
    // Bottom buttons: Left and Width are set; right buttons: Top and Height.
    std::array<Control_Box, 6> Bottom_Buttons{}, Right_Buttons{};
};

// The strips keep their own height (bottom) and width (right); the buttons
// share the strips' inner sizes (outer less twice the border).
MapView_Layout Arrange_MapView_Controls(double container_width, double container_height, double bottom_strip_height,
                                        double right_strip_width, double strip_border);

// The output window's controls, in its inner (client) units.
struct Print_Window_Layout {
    Control_Box Map_Picture;              // picMap
    Control_Box Print_All, Back, Series;  // cmdPrintAll, cmdBack, picSeries (Left and Top)
    Control_Box Progress;                 // ProgressLabel (Left and Top)
};

// The canvas over the inner area less the status bar; cmdPrintAll at the
// bottom with its left edge two of its widths in from the right edge,
// cmdBack directly left of it, picSeries 1.5 of its widths left of
// cmdPrintAll's left edge, all at one top; the progress label at the left
// on the status bar's top.  The canvas is then fitted with
// Fit_Map_to_Screen by the window.
Print_Window_Layout Arrange_Print_Window(double inner_width, double inner_height, double status_height,
                                         double print_all_width, double print_all_height, double back_width,
                                         double series_width);

// The output window's place and size (twips) that make its canvas w x h
// pixels: picture_extra and form_extra are the outer less the inner size of
// the canvas and of the window (twips), status_height the status bar's.
// Placement 1 centres it on the screen, 2 puts it at (0, 0), any other
// keeps `current`'s place.
Print_Window_Position Set_Print_Picture_Size(int32_t w, int32_t h, int32_t placement, float twips_per_pixel_x,
                                             float twips_per_pixel_y, double picture_extra_width,
                                             double picture_extra_height, double form_extra_width,
                                             double form_extra_height, double status_height, double screen_width,
                                             double screen_height, const Print_Window_Position& current);

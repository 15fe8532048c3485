// The page arithmetic of the print dialog: the to-scale preview of the
// sheet, its printable area and the part the map takes, the size
// percentage, keeping the map inside the printable area, and the print
// zoom and offsets handed to the drawing engine.  Preview boxes are in the
// dialog's units (twips); page sizes in printer pixels.
#pragma once

#include <cstdint>
#include <string>

#include "draw/view_fit.h"  // Control_Box

struct Print_Page {
    double Paper_Width = 0;  // the sheet, printer pixels
    double Paper_Height = 0;
    double Printable_Width = 0;  // its printable area, printer pixels
    double Printable_Height = 0;
};

struct Print_Preview {
    Control_Box Paper;       // picPaper inside the square picOuter
    Control_Box Printable;   // picScaleSize inside picPaper
    Control_Box Area;        // picPrintArea inside picScaleSize (the map at 100 %)
    double Print_Width = 0;  // the map at 100 %, printer pixels
    double Print_Height = 0;
};

// The preview for a canvas of canvas_width x canvas_height pixels in a
// square of `outer` units: the sheet fills the square along its longer
// side, centred; the printable box is inset by the same amount at its left
// and top, half the smaller of the two unprintable totals; the map at 100 %
// takes the canvas's aspect fitted into the printable area, centred.
Print_Preview Paper_Size_Set(const Print_Page& page, double canvas_width, double canvas_height, double outer);

// The print-area box moved back inside the printable box: left and top at
// least 0, then its bottom and right edges at most the box's.
Control_Box Check_Print_Area(Control_Box area, double box_width, double box_height);

// The percentage typed in the size box: its leading number, 1 .. 100
// (nothing, or no number, counts as 1: a map of no size cannot be printed).
int32_t Print_Size_Percent(const std::string& text);

// The print-area box at v percent of the 100 % size, its top-left corner
// kept, then kept inside the printable box.
Control_Box Scale_Print_Area(const Print_Preview& preview, const Control_Box& area, int32_t percent);

// What the dialog hands to the drawing engine: the print zoom (printer
// pixels per canvas pixel) and the offsets (printer pixels from the top-left
// corner of the printable area).
struct Print_Placement {
    float Zoom = 1;
    float Offset_X = 0;
    float Offset_Y = 0;
};
Print_Placement Print_Placement_of(const Print_Page& page, const Print_Preview& preview, const Control_Box& area,
                                   int32_t percent, double canvas_width);

// The start-up tables: the built-in mark shapes, read at every start from the bundled table
// "MarkShape.csv", and the small fixed tables set up with them.
//
// The file is text (code page 932, or UTF-8), one shape per line: the
// shape's name, then its numbers separated by ",".  A line whose first
// character is "'" is a comment and an empty line is skipped; neither counts
// as a shape.  Every later field that is not empty is a number (its leading
// number, 0 without one, rounded to a whole number with halves to even);
// empty fields are skipped, so trailing commas do no harm.  The numbers of
// a shape are those the mark drawing reads: the primitive count, then per
// primitive a kind (0 ellipse, 1 polygon, 2 polyline) and its values, in
// percent of the mark's half size, Y downwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewrecords/screen_view.h"  // View_3D_Setting

struct Draw_Context;

struct Mark_Shape_File {
    std::vector<int32_t> Mark_Shape_Table;     // all numbers of all shapes
    std::vector<int32_t> Mark_Shape_Index;     // start of shape s in the table
    std::vector<std::string> Mark_Shape_Name;  // caption of shape s in the mark picker
    int32_t Mark_Shape_Num = 0;
};

// The shapes of the file's text (its lines as UTF-8).
Mark_Shape_File Parse_MarkShape_Lines(const std::vector<std::string>& lines);

// Reads the shape file.  A missing, unreadable or empty file gives no shapes
// and false with a Japanese message: the program starts, but shape marks
// cannot be drawn.
bool Read_MarkShape_File(const std::string& path, Mark_Shape_File& out, std::string* message = nullptr);

// Puts the shapes into a drawing context.
void Install_Mark_Shapes(const Mark_Shape_File& shapes, Draw_Context& ctx);

// ---- start-up tables ----------------------------------------------------------

// The 3-D view at start: angles 0, zoom 100, off.
constexpr View_3D_Setting Start_View_3D{0, 0, 0, 0, 100};

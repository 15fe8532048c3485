// What the style pickers compute apart from their windows: the colour
// palette, the size lists of their boxes, how a number is shown in and read
// from a box, the checks and corrections of typed values, the frames a fill
// kind offers and the font list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// ---- colour palette -----------------------------------------------------------

// The 56 swatches of the colour picker, swatch i = 7 * column + row, as
// R + 256 G + 65536 B.
std::array<int32_t, 56> Color_Palette();

// ---- number boxes ----------------------------------------------------------------

// The entry that stands for width 0, the thinnest line or the smallest dot.
extern const char* const Min_Size_Entry;  // "最小"

// A stored number as a box shows it: its shortest text ("2", "0.35").
std::string Box_Number_Text(float value);
// A width as a box shows it: "最小" for 0, else its shortest text.
std::string Box_Width_Text(float value);
// The number a box holds: the leading number of its text, blanks skipped;
// 0 when there is none (so "最小" reads 0).
float Box_Number(const std::string& text);

// Line pattern editors: the solid line's widths ("最小", 0.1 .. 0.9, 1.0 .. 5.0),
// the lengths, widths and intervals of parts (0.1, 0.3, 0.5, 0.7, 0.9,
// 1.0 .. 5.0, with "最小" first for widths) and the double line's distances
// (0.1 .. 0.9, 1.0, 1.5 .. 3.0).
std::vector<std::string> Solid_Width_List();
std::vector<std::string> Part_Size_List(bool with_min);
std::vector<std::string> Parallel_Distance_List();
// Fill picker: dot and mark sizes ("最小", "0.05", 0.1 .. 1.0, 2.0 .. 5.0) and
// spacings (0.5 .. 2.5).
std::vector<std::string> Hatch_Size_List();
std::vector<std::string> Hatch_Spacing_List();
// Font picker: 0.5 .. 5 by 0.5 and 6 .. 20, shortest texts ("1", "1.5").
std::vector<std::string> Font_Size_List();
// Mark editor: the same sizes, each with one decimal ("1.0", "20.0").
std::vector<std::string> Mark_Size_List();

// ---- corrections of typed values -------------------------------------------------

// The font size box when it loses the focus: a size not above 0 becomes
// "0.1"; other texts stay as typed.
std::string Correct_Font_Size_Text(const std::string& text);
// An angle box's number taken to whole degrees, halves to the even
// neighbour (12.5 gives 12, 13.5 gives 14); kept within the Long range.
int32_t Whole_Degrees(double value);
// The mark size box when it loses the focus: below or at 0 gives 0.5,
// above 30 gives 30.
float Correct_Mark_Size(double value);

// The arrow dialog's check of its three values: "" when all are in range,
// else the message of the last value out of range, followed by CR LF.
std::string Check_Arrow_Values(double head_angle, double width_ratio, double width_plus);

// ---- fill kinds ----------------------------------------------------------------------

// The setting frames the fill picker shows for a kind (0 .. 9).
struct Hatch_Frames {
    bool Color = false, Line = false, Spacing = false, Size = false, Back = false, Mark = false;
};
Hatch_Frames Hatch_Kind_Frames(int kind);
// The size box's value when the picker switches to a kind of dots or marks:
// a mark tiling of size 0 takes half the spacing.
float Hatch_Kind_Size(int kind, float size, float spacing);
// The picker's check at OK: "" when the values can be drawn, else the
// message.  Dots, lines and marks need a spacing above 0 (the fill divides
// by it); a size below 0 is refused.
std::string Check_Hatch_Values(int kind, float spacing, float size);

// ---- fonts --------------------------------------------------------------------------

// The font names a picker offers: with a printer, the screen's names that
// the printer also has (exact match, each once, in screen order); without
// one, every screen name.
std::vector<std::string> Build_Font_Name_List(const std::vector<std::string>& screen_fonts,
                                              const std::vector<std::string>& printer_fonts, bool has_printer);
// The text a font sample shows for a face: Japanese for a face whose name is
// not plain ASCII, else Latin.
std::string Font_Sample_Text(const std::string& face);

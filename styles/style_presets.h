// The default style records and the 21 preset line patterns that the
// program builds at start-up, and the conversions of the old compact line
// styles that old map and data files store (a preset number, a width and a
// colour) into full line patterns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "styles/arrow_records.h"
#include "styles/mark_records.h"

struct Style_Presets {
    Line_Pattern Default_Line_Pattern;
    Line_Pattern Blank_Line_Pattern;  // the default with no main line
    std::array<Line_Pattern, 21> LinePattern_Preset;
    std::array<std::string, 21> LinePattern_Preset_Name;
    Tile_Pattern Default_Tile_Pattern;
    Tile_Pattern Blank_Tile_Pattern;  // the default with no fill
    Font_Info Default_Font_Info;
    Mark_Info Default_Mark_Info;
    Arrow_Info Default_Arrow_Info;
    // The hatch of class c of an item with n classes at [c][n - 1], for up to
    // 9 classes; only c <= n - 1 is filled.
    std::array<std::array<Tile_Pattern, 9>, 9> Default_Hatch_Table{};
};

// Builds the defaults and presets with the given base font face.
Style_Presets Build_Style_Presets(const std::string& base_font);

// Preset line pattern number `preset`, or the default pattern for a
// negative number (the import tables' "no preset").
const Line_Pattern& Preset_Or_Default_Line(const Style_Presets& presets, int preset);

// Records that are all blank (value-initialised): what a call given no
// presets uses.
const Style_Presets& Blank_Style_Presets();

// The program-wide presets; built with an empty face until the main window
// calls Init_Style_Defaults with the base font of its options.  Library calls
// take presets as an argument or in their context record
// (mainwindow/program_state.h lists the program-wide records).
extern Style_Presets Program_Style_Presets;
void Init_Style_Defaults(const std::string& base_font);

// The standard colours 0..15 as R + 256 G + 65536 B; -1 for other numbers.
int32_t Get_Standard_Color(int32_t n);

// An old compact line style: preset number, width and colour.
struct Old_Line_Pattern {
    int16_t Preset = 0;
    float Width = 0;
    int32_t Color = 0;
};

// The old line code of the first map files: codes up to 6 give preset 0 and
// width (5 - code) x 0.3, larger codes preset = code and width 0.
Old_Line_Pattern Convert_Old_LineWidth(int16_t code);

// The preset of the old pattern's number with every colour and width
// replaced by the old ones.  False when the preset number is not 0..20.
bool Convert_Old_LinePattern(const Style_Presets& presets, const Old_Line_Pattern& old, Line_Pattern& out);

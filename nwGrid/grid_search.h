// Searching the cells of all layers for a wildcard pattern, forward down
// each column, column after column, layer after layer, or backward.
#pragma once

#include "nwGrid/grid_sheets.h"

#include <cstdint>
#include <string_view>

// Whole-text wildcard match with exact character comparison: `*` any run of
// characters, `?` one character, `#` one digit, `[list]` one character of
// the list (ranges a-z allowed), `[!list]` one character not in it.  An
// unclosed `[` stands for itself.  Texts are UTF-8 and compared by
// character, so case and full/half width forms differ.
bool Like_Match(std::string_view text, std::string_view pattern);

struct Find_Hit {
    bool Found = false;
    int32_t Layer = 0, X = 0, Y = 0;
};

// The next (previous) matching cell after the current cell of the shown
// layer, or after the first (last) searched cell when no selection is
// shown.  The outermost fixed column and row are never searched, and the
// start cell is never reported.
Find_Hit Find_Cell(const Grid_Sheets& sheets, std::string_view pattern, bool backward);

// Makes a hit the current cell of its layer and, for a grid cell, the
// top-left cell shown.
void Show_Hit(Grid_Sheets& sheets, const Find_Hit& hit);

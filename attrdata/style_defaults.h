// The default style records that new classes, symbols, datasets and settings
// are copied from before single fields are changed.  The main window builds
// them at start-up; tests fill their own.
#pragma once

#include <array>
#include <cstdint>

#include "draw/style_records.h"

struct Default_Style_Records {
    Line_Pattern Default_Line_Pattern;
    Line_Pattern Blank_Line_Pattern;    // draws nothing
    Tile_Pattern Default_Tile_Pattern;
    Tile_Pattern Blank_Tile_Pattern;    // kind 7, no fill
    Font_Info Default_Font_Info;
    Mark_Info Default_Mark_Info;
    Arrow_Info Default_Arrow_Info;
    // Hatch of class i of an item with n classes at (i, n - 1), for up to 9 classes.
    std::array<std::array<Tile_Pattern, 9>, 9> Default_Hatch_Table{};
};

// What the attribute procedures read besides the attribute data itself: the
// loaded map (object groups and their mesh kinds), the default styles and the
// option that picks the symbol-size mode for counts on area layers.
struct Map_Data;
struct Attribute_Env {
    const Map_Data* Map = nullptr;             // null: no map loaded
    const Default_Style_Records* Styles = nullptr;  // null: blank records
    int16_t AutoModeDistinction = 1;           // 1 on (the factory value)
};

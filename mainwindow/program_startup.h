// What the main window calls when the program starts and ends.
//
// Start: the factory options, the start-up folders, recent files and
// digitiser values, then the settings file over them, then the style
// defaults with the base font, the tile-service tables, the mark shapes and
// the small tables, and the option values the drawing engine works with.
// End: the settings file is written back.
#pragma once

#include <functional>
#include <string>

#include "common/program_settings.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_state.h"  // Current_Program_Settings, Program_Mark_Shapes
#include "mainwindow/startup_tables.h"

// Tells whether a font face can be used here (installed, or drawn through
// a substitute).
using Font_Usable = std::function<bool(const std::string& face)>;

// The settings at start: factory values and start-up defaults, then the
// settings file of `places` over them when it exists.  Afterwards a folder
// that does not exist here falls back to its start-up value, the first map
// folder rule becomes the second when the program's map folder exists and
// cannot be written, and a base font that `font_usable` refuses becomes
// `fallback_font`.  Returns true when the program is used for the first
// time (no settings file, or one that names at most one folder or list).
bool Init_Program_Settings(Program_Settings& s, const Program_Places& places, const Font_Usable& font_usable = {},
                           const std::string& fallback_font = {});

// The drawing engine's option values (base font, thinnest line) from the options.
void Apply_Options_To_Draw_Context(const Program_Option_Info& o, Draw_Context& ctx);

struct Program_Start_Result {
    bool First_Use = false;
    // Japanese text for a message box when something the program is shipped
    // with could not be read (it starts all the same); empty otherwise.
    std::string Message;
};

// The whole start: Init_Program_Settings into Current_Program_Settings
// (without the base font check, which waits for the fonts), the style
// defaults (Program_Style_Presets), the tile-service tables
// (Program_Tile_Services) from the bundled configuration, the mark shapes
// from the bundled table, and Current_Draw_Context's options, shapes and 3-D
// start values.
Program_Start_Result Start_Program(const Program_Places& places);

// The start's base font check, once the fonts are known: a base font that
// `font_usable` refuses becomes `fallback_font`, as Init_Program_Settings
// does it, and the style defaults and the drawing context take it.  True
// when it changed.
bool Check_Program_Base_Font(const Font_Usable& font_usable, const std::string& fallback_font);

// The end: writes Current_Program_Settings to the settings file; false with
// a Japanese message when it could not be written (the old file is kept).
bool End_Program(const Program_Places& places, std::string* message = nullptr);

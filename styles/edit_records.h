// The working copies the style pickers edit.  A picker's opener copies the
// caller's record in before the picker is shown and copies it back only when
// the picker was confirmed (Dialog_Cancel 0), so that a cancelled picker
// leaves the caller's record as it was.
#pragma once

#include <string>
#include <vector>

#include "styles/mark_records.h"

extern Line_Pattern Edit_Line_Pattern;  // line pattern presets, designer and part editors
extern Tile_Pattern Edit_Tile_Pattern;  // fill picker
extern Font_Info Edit_Font_Info;        // font picker
extern Mark_Info Edit_Mark_Info;        // mark editor
extern Cross_Mark Edit_Hatch_Mark;      // mark of a mark tiling or of a cross part

// The font names the pickers offer, built once per run by the font picker.
extern std::vector<std::string> Font_Name_List;
// The captions of the built-in mark shapes, one per shape of the drawing
// context's shape table; set at start-up with the shapes.
extern std::vector<std::string> Mark_Shape_Names;

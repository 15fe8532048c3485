// Lists the style pickers offer, shared by the pickers of one run.  (Each
// picker edits its own copy of the caller's record and hands it back only
// when confirmed.)
#pragma once

#include <string>
#include <vector>

// The font names the pickers offer, built once per run by the font picker.
extern std::vector<std::string> Font_Name_List;
// The captions of the built-in mark shapes, one per shape of the drawing
// context's shape table; set at start-up with the shapes.
extern std::vector<std::string> Mark_Shape_Names;

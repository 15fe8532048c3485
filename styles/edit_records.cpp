#include "styles/edit_records.h"

Line_Pattern Edit_Line_Pattern;
Tile_Pattern Edit_Tile_Pattern;
Font_Info Edit_Font_Info;
Mark_Info Edit_Mark_Info;
Cross_Mark Edit_Hatch_Mark;
std::vector<std::string> Font_Name_List;
std::vector<std::string> Mark_Shape_Names;

#include "draw/style_defaults.h"

Line_Pattern Default_Line_Pattern;
Line_Pattern Blank_Line_Pattern;
Tile_Pattern Default_Tile_Pattern;
Tile_Pattern Blank_Tile_Pattern;
Font_Info Default_Font_Info;
Mark_Info Default_Mark_Info;
Arrow_Info Default_Arrow_Info;
std::vector<int32_t> Mark_Shape_Table;
std::vector<int32_t> Mark_Shape_Index;

// The texts drawn on the finished map: the map title (what is shown), the
// header text of the program options in the top-left corner, and the
// credit of the background image source in the bottom-left corner.
#pragma once

#include <optional>
#include <string>

#include "accessories/accessory_shapes.h"
#include "accessories/text_measure.h"
#include "draw/map_pass.h"
#include "viewrecords/tile_service.h"

// The title of what is displayed: the current item or dataset of the
// current layer, the current overlay set, or the last series step's title.
std::string Get_Map_Title_Text(const Map_Draw_Pass& pass);

struct Title_Layout {
    double X = 0, Y = 0;  // device centre of the block
    Drawn_Size Size;      // block width and height
    Shape_List Shapes;
};
// Lines are centred on the title's place; one wider than the canvas less
// the accessories' gap is wrapped to that width.  nullopt when the title
// is hidden.
std::optional<Title_Layout> Layout_Title(const Map_Draw_Pass& pass, Text_Measure& measure);
// Draws it; a screen drawing records the block size.
void Draw_Title(Map_Draw_Pass& pass, Text_Measure& measure);

// The options' header text, ten times over itself at the top-left corner
// of the visible map; nothing when it is empty.
Shape_List Layout_Header_Text(const Map_Draw_Pass& pass);
void Draw_Header_Text(Map_Draw_Pass& pass);

// The credit of the background image source (empty for kinds without one).
std::string Get_Background_Credit(const BackImage_Setting& back, const Tile_Service_Tables& services);
// The credit bottom-left on the visible map in a small font, white
// outlined; while the main window is hidden (the map editor alone) at
// pixel (10, 15) in a 10-pixel font.  Nothing unless a background is shown.
Shape_List Layout_Background_Credit(const Map_Draw_Pass& pass, const Tile_Service_Tables& services,
                                    bool main_window_visible);
void Draw_Background_Credit(Map_Draw_Pass& pass, const Tile_Service_Tables& services, bool main_window_visible);

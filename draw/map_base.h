// The base of every map, laid down before the data: the fill of the visible
// map rectangle, the graticule when it lies behind the data, and the fill
// under the area objects of the layers to be drawn; and the blank map of a
// layer (its reference map without data).
#pragma once

#include <cstdint>

#include "draw/accessory_pass.h"
#include "draw/map_pass.h"

void Draw_Map_Base(Map_Draw_Pass& pass, Map_Accessory_Drawer& drawer);
void Draw_Area_Background(Map_Draw_Pass& pass, int32_t layer);
void Draw_Blank_Map(Map_Draw_Pass& pass, int32_t layer);

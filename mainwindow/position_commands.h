// The tools menu's commands on the display points of the current layer's
// rows: representative points, symbol positions and label positions as
// two data items, the positions set from two data items, moved to the
// objects' inner points or back to their representative points, and the
// label positions put below the symbol positions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_data.h"

enum class Row_Point { Representative = 0, Symbol = 1, Label = 2 };

// The titles of the two items by the map's coordinate system (-1 none,
// 0 latitude/longitude, 1 plane rectangular).
std::array<std::string, 2> Position_Item_Titles(Coord_System system, Row_Point which);

// Appends the two items (first longitude or easting, second latitude or
// northing) to the layer.  A row without a representative point gets
// missing values.  Returns the message to show.
std::string Get_Positions_As_Data(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map, int32_t layer,
                                  Row_Point which);

// "重心を…に設定": false on a layer that is not an area layer (nothing
// changes).  A synthetic row takes its stored point; a row whose object
// has no inner point keeps its position.
bool Inner_Points_To_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, Row_Point which);
// "…を代表点に戻す"; rows without a representative point keep theirs.
void Representative_Points_To_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, Row_Point which);
// "記号表示位置をラベル表示位置に設定": label = symbol moved down by
// `percent` of the square root of the map extent's area.
void Symbol_To_Label_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, float percent);

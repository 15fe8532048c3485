// First states: the default places of legends, title, scale bar and compass
// around the map, their conversion into fractions of the visible window,
// the caption line that names a layer, and the name of a new layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/geometry.h"
#include "draw/draw_context.h"
#include "viewrecords/accessory_records.h"

// Places the accessories around the context's Map_Extent: legend k at the
// east edge, stacked from the middle downwards by a fiftieth of the height;
// the title centred a twentieth below the extent; the scale bar at four
// fifths of the width a thirtieth below; the compass left where it is
// unless it lies far (three tenths) outside the extent, then brought a
// tenth inside.  Then Visible_Rect is refreshed from the canvas corners and,
// when the accessories are fixed to the window (Acc_Base -1), the places are
// turned into fractions of it.  `legends` is sized to the legend count;
// every legend of default_places (when given) is marked as standing at its
// default place, and so are then the title and the scale bar, so that the
// drawing gives them places apart (Place_Default_Accessories).
void Init_Accessory_Position(Draw_Context& c, Accessory_Setting& acc, std::vector<Point_Data>& legends,
                             int32_t canvas_width, int32_t canvas_height, std::vector<bool>* default_places = nullptr);

// The default place of legend k (map coordinates): at the east edge of the
// Map_Extent, from the middle downwards by a fiftieth of its height; with
// the accessories fixed to the window (acc_base -1) held at the fraction
// of the Visible_Rect Accessory_Position_to_Ratio keeps legends in.
Point_Data Default_Legend_Place(const Screen_View& view, int16_t acc_base, int32_t k);

// Whether legend k stands at its default place: its flag, or past the end
// of the flags the flag of the last one (legends added by a drawing are
// placed after the one before them); none without flags.
bool Legend_At_Default_Place(const std::vector<bool>* default_places, int32_t k);
// Legend k was put by the user: it stays where it is from now on.
void Leave_Default_Legend_Place(std::vector<bool>* default_places, int32_t k);

// The places of title, scale bar, compass and legends (map coordinates) as
// fractions of the context's Visible_Rect, each held between 0.1 and its
// upper bound (title 0.9 / 0.95, scale bar 0.8 / 0.95, compass 0.9 / 0.9,
// legends 0.8 / 0.8).
void Accessory_Position_to_Ratio(const Screen_View& view, Accessory_Setting& acc, std::vector<Point_Data>& legends);

// "レイヤ:" + name + CR LF (and a second CR LF with two_lines -1); empty for
// the only layer when it has no name.
std::string Get_Layer_Caption(const Attribute_Data& ad, int32_t layer, int16_t two_lines);

// The first of "新しいレイヤ1", "新しいレイヤ2", ... that no layer is named.
std::string Get_New_Layer_Name(const Attribute_Data& ad);

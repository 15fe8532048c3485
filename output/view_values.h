// Values typed or derived in the output window's small windows: the 3-D
// view settings (angles and zoom in steps of 5), the numeric text check of
// the view options dialog, and the symbol or label positions of a layer
// set from data items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "attrdata/attribute_data.h"
#include "draw/draw_context.h"
#include "draw/view_transform.h"
#include "mapdata/map_data.h"

// ---- the 3-D view settings ----------------------------------------------------------

// A typed text of box `index` (0..2 the X, Y, Z angles, 3 the zoom) made a
// value: its numeric characters (full-width ones made half-width), the
// previous text when nothing is left; angles limited to ±360, a zoom outside
// 0..300 falls back to the previous value; then a multiple of 5 towards 0.
int16_t View3D_Text_Value(int index, const std::string& text, const std::string& previous_text);
// The sample picture's size for a canvas of w x h in a frame of fw x fh.
void View3D_Sample_Size(int32_t& w, int32_t& h, int32_t frame_width, int32_t frame_height);
// The sample's corner points: 0 the centre of the map extent, 1..4 the
// requested rectangle's corners (X1 Y1, X2 Y1, X2 Y2, X1 Y2), turned by
// the context's 3-D setting into canvas points.
std::array<Device_Point, 5> View3D_Sample_Points(const Draw_Context& ctx);

// ---- the numeric text check ----------------------------------------------------------

struct Value_Check {
    std::string Text;                   // what the box shows afterwards
    std::vector<std::string> Messages;  // warnings shown, in order
    bool Refused = false;               // the previous text came back
};
// The check of a number box when it loses the focus: numeric characters
// only, the leading number; above the maximum or below the minimum (bounds
// included as valid) the previous text comes back with the bound's message;
// else an empty text becomes the previous one, and the box shows the value
// as a plain number.
Value_Check Check_Value_Edit(const std::string& text, const std::string& previous_text, std::optional<double> maximum,
                             const std::string& maximum_message, std::optional<double> minimum,
                             const std::string& minimum_message);

// ---- positions from data items ----------------------------------------------------------

// Sets the symbol (kind 0) or label (kind 1) position of every row of the
// layer from the items chosen for the horizontal (x_item) and vertical
// (y_item) coordinate, -1 for unchanged; values are longitudes and
// latitudes on latitude/longitude maps, map coordinates otherwise; a row
// with a missing value in a chosen item keeps its position.  True when an
// item was chosen.
bool Set_Positions_From_Items(Attribute_Data& ad, const Map_Data& map, int32_t layer, int kind, int32_t x_item,
                              int32_t y_item);

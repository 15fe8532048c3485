// The background image of the map being edited: what the editor keeps of
// it and what its background button does.  The editor draws the
// background first, under the map, so the dialog offers no timing.
#pragma once

#include <cstdint>

#include "mapdata/coordinate_codes.h"
#include "viewrecords/accessory_records.h"

// The warnings of the background commands on a map without latitude and
// longitude: the tool strip's button and the menu item.
inline constexpr const char* Editor_Back_Button_Refusal =
    "緯度経度座標系の地図ファイルの場合でないと背景画像は使用できません。";
inline constexpr const char* Editor_Back_Menu_Refusal = "緯度経度座標系の地図ファイルの場合でないと使用できません。";

// Editing starts: the background hidden, web tiles of the first tile set,
// no transparency, drawn before the data, data set and period 0.  The
// user's image folder is kept.
void Reset_Editor_Background(BackImage_Setting& back);

// What a mouse-down on the background button does.
enum class Back_Button_Action : int32_t {
    Refuse,       // the map is not in latitude/longitude: the warning
    Open_Dialog,  // the settings dialog, the map redrawn after OK
    Switch_Off,   // the background hidden and the map redrawn
};
// The right button, or any button while the background is hidden, opens
// the settings; another button while it is shown hides it.
Back_Button_Action Back_Button_Press(Coord_System coordinate_system, bool right_button, const BackImage_Setting& back);

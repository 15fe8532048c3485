// Which menu items of the main window are enabled, as one table over the
// window's state: the data state (without data only opening data, options
// and help are offered), the kind of the current layer, the save forms the
// data source allows, the add-in programs present, and the windows this
// build does not have yet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Main_Menu_Inputs {
    int32_t Data_Source_State = -1;       // Attribute_Data::Data_Source_State; -1 no data
    int16_t Current_Layer_Shape = 0;      // kind of the current layer (Layer_Point ...)
    std::array<bool, 5> AddIn_Present{};  // the add-in programs 0 .. 4
    bool Manual_Present = false;          // the user manual is installed
};

// Every menu item by its name ("mnuSaveDataFile[1]" for element 1 of an
// array; the recent-file items are set by the recent-file list), in menu
// order, with its enabled state.
std::vector<std::pair<std::string, bool>> Main_Menu_Enabling(const Main_Menu_Inputs& in);

// The items whose windows come later; they stay disabled whatever the
// state.
const std::vector<std::string>& Main_Menu_Awaiting_Items();

// The add-in programs, by item: the file name in the program folder.
extern const std::array<const char*, 5> AddIn_Program_Files;
// The add-in program of the item in the program folder `program_folder`,
// by its absolute path: an executable file that root or this user alone
// keeps (Kept_By_User_Or_Root, common/program_module.h), so that no other
// user could have put it there; empty otherwise.
std::string AddIn_Program_Path(const std::string& program_folder, size_t index);

struct Attribute_Data;
struct Line_Pattern;

// The two indicator buttons beside the draw button: the result of the
// checks of the display settings (0 none, 2 notes, else an error) with their
// text, and whether a layer that would be drawn has an active search
// condition (by display kind: the current layer, the layers of the current
// overlay set, or of the current series set).
struct Setting_Buttons_State {
    int32_t Condition = 0;
    std::string Message;
    bool Search_Active = false;
};
Setting_Buttons_State Check_Setting_Buttons(Attribute_Data& ad, const Line_Pattern& default_line);

// The layers the display would draw, one per entry and in entry order: the
// current layer, or the layers of the current overlay or series set.
std::vector<int32_t> Displayed_Layers(const Attribute_Data& ad);

// "属性検索条件": the search conditions of the displayed layers.  One
// layer: its conditions, the counts and the names of the objects that pass;
// overlay and series sets: the conditions of every layer met, then their
// counts.
std::string Condition_Info_Text(const Attribute_Data& ad);

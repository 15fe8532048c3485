// What the background image dialog changes: the setting it shows when it
// opens, the checks and the setting its OK writes, and the effects of
// choosing a folder.  The dialog itself (accessories/ui) only moves these
// values in and out of its controls.
#pragma once

#include <cstdint>
#include <string>

#include "common/geometry.h"
#include "common/program_settings.h"
#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class RVMap;
struct Map_Info;

// True when the map's extent meets the rectangle 122.9 .. 153.91 degrees
// east, 20.4 .. 45.5 degrees north (the corners taken into map
// coordinates): only then are the Japanese sources offered.
bool Map_Meets_Japan(const Rect_Data& map_extent, const Map_Info& map);

// The dialog's controls as they stand.
struct Background_Dialog_Values {
    bool Shown = true;              // the show check box
    int32_t Kind = -1;              // the source option chosen (2, 3, 4, 5, 7, 8, 9), -1 none
    int32_t Transparency = 0;       // 0 .. 100
    int32_t Timing = 0;             // 0 before the data, 1 after
    int32_t GSI_Index = 0;          // entry of Tile_Service_List
    int32_t OldMap_Index = 0;       // entry of Tile_Service_OldMap_List
    bool Image_Set_Usable = false;  // the data-set list is enabled
    int32_t Data_Set = 0;
    int32_t Period = 0;
    std::string User_Folder;  // the user-image folder box
    bool Japan = true;        // false: options 2, 3, 4, 7, 8 disabled
};

// The controls when the dialog opens: a legacy kind of the setting is
// converted (in the setting), the show box is ticked whatever the setting
// says, the tile-set index goes to the combo of its kind (entry 0 for the
// other), the data-set and period indexes are held within the image sets'
// lists, and a map outside Japan chooses the user images.
Background_Dialog_Values Open_Background_Dialog(BackImage_Setting& back, const Tile_Service_Tables& tables,
                                                const RVMap& image_sets, const Rect_Data& map_extent,
                                                const Map_Info& map);

// OK: checks the values and writes them into the setting.  Returns the
// Japanese warning that keeps the dialog open (the setting then stays as it
// was), or an empty text after the setting was written.  Nothing is checked
// while the show box is cleared.
std::string Apply_Background_Dialog(const Background_Dialog_Values& values, BackImage_Setting& back);

// A user-image folder holding its position list (position.csv).
bool Has_Position_List(const std::string& folder);

// A newly chosen image-set folder: loaded into the image sets; when usable
// it becomes the image-set folder of the settings.  True when usable.
bool Choose_Image_Set_Folder(const std::string& folder, RVMap& image_sets, Folder_Setting_Info& folders);

// The messages of the folder choices.
inline constexpr const char* Image_Set_Files_Missing = "Raveloマップ2の必要なファイルが見つかりません。";
inline constexpr const char* Ask_Make_Position_List =
    "ワールドファイルからユーザー画像位置定義ファイルを作成しますか？";
inline constexpr const char* Position_List_Made = "ワールドファイルからユーザー画像位置定義ファイルを作成しました。";
inline constexpr const char* No_World_Files = "ワールドファイルは見つかりませんでした。";

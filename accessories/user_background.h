// The user's own background images: a folder of georeferenced images and
// its position list "position.csv" (one image a line: file name, west,
// east, north and south edge in world geodetic degrees, after a header
// line), the world files beside the images, and the position list made
// from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/map_pass.h"

class ProgressLabel;  // common/text_file.h

inline constexpr const char* Position_List_Name = "position.csv";
inline constexpr const char* Position_List_Header = "西端経度,東端経度,北端緯度,南端緯度";
// The head of the message that names the world files left out of a list
// made from them because their numbers are no degrees.
inline constexpr const char* World_Files_Not_Degrees =
    "次のワールドファイルは座標が緯度経度ではないため、ユーザー画像位置定義ファイルに加えませんでした。";
// The heading under which the drawing lists the lines of a position list
// left out because their edges are no degrees.
inline constexpr const char* Position_List_Not_Degrees =
    "ユーザー画像位置定義ファイル「position.csv」の次の行は座標が緯度経度ではないため描画しませんでした。";
inline constexpr const char* Position_List_Missing_Message =
    "ユーザー画像位置定義ファイル「position.csv」が指定のフォルダ内に見つかりません。";

struct User_Image_Entry {
    std::string File_Name;
    float North = 0;
    float West = 0;
    float East = 0;
    float South = 0;
};

// The entries of the folder's position list in file order.  A line with
// fewer than five fields, a number that cannot be read or a file name that
// is not a plain name of the folder (Is_Plain_File_Name) is left out; so is
// a line whose edges cannot be degrees (beyond +-360 of longitude or +-90 of
// latitude), which `not_degrees` receives as "<line number>行目 <file name>".
// False, with a Japanese message, when the list cannot be read.
bool Read_Position_List(const std::string& folder, std::vector<User_Image_Entry>& entries,
                        std::string* message = nullptr, std::vector<std::string>* not_degrees = nullptr);

// Reads a world file's pixel width (line 1), pixel height (line 4) and the
// X (line 5) and Y (line 6) of the upper-left pixel's centre, as every
// reader of world files takes them; lines 2 and 3 (rotation)
// are passed over.  Each line's leading number counts (0 without one).
// False, the outputs untouched, when the file has fewer than six lines or
// cannot be read.
bool Read_World_File(const std::string& path, double& y, double& x, double& pixel_width, double& pixel_height);

// The world-file and image extensions (upper case, without the dot).
bool Is_World_File_Extension(const std::string& extension);
bool Is_User_Image_Extension(const std::string& extension);

// Writes the folder's position list from the world files found beside its
// images (same name before the extension, any case): per image and
// matching world file one line, the image's outer edges: half a pixel
// out from the pixel centres the world file places.  A world file whose
// numbers cannot be degrees (a corner beyond +-360 of longitude or +-90 of
// latitude), or whose image has a "<image>.aux.xml" or "<image name>.prj"
// naming a projected system beside it, gives no line: *message then names
// each such world file after World_Files_Not_Degrees, whatever the count.  The list replaces the old one only once it
// is written whole (Shift_JIS, or UTF-8 when a name has characters
// Shift_JIS lacks).  Progress "position.csv作成中" per image.  Returns the
// number of image lines (0 when none, or when the list could not be
// written: *message then says why).
int32_t Make_Position_List(const std::string& folder, ProgressLabel* progress = nullptr,
                           std::string* message = nullptr);

// Draws the listed images of the folder that meet the view (edges count),
// in list order, each resampled by rows onto the map's projection
// (Draw_Background_Picture_By_Rows); an image that cannot be read is left
// out.  A folder
// without a position list reports Position_List_Missing_Message.
void Draw_User_Background_Images(Map_Draw_Pass& pass, const std::string& folder);

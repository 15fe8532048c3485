// The 1:5,000,000 general map of the national survey: a folder of layer
// files, one per theme, in XML read by namespace and local name whatever
// its layout (common/xml_reader.h).  The reader stages one file's
// features, parts and points; the layer builder turns them into object
// groups, line kinds, objects and lines; the import run reads and builds
// the chosen layers in a fixed order inside the import frame
// (mapops/import_session.h) and merges the result into the edited map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/compact_text.h"

struct Map_Data;
struct Style_Presets;
struct Map_Import_Env;
class ProgressLabel;

inline constexpr int SmallScale_Layer_Num = 14;

// The layers in the order the run builds them: the check box's name and
// caption and the file code (characters 4 to 6 of the upper-cased name).
struct SmallScale_Layer_Info {
    const char* Box;
    const char* Caption;
    const char* Code;
};
extern const std::array<SmallScale_Layer_Info, SmallScale_Layer_Num> SmallScale_Layers;

// One staged element: a point element, a line element or one ring of an
// area element.  Part is the number of its run of points (-1 for a point
// element).
struct Layer_Feature {
    std::string Name;
    bool Done = false;
    // Set for point elements only: one pointer each while empty.
    std::array<Compact_Text, 6> Attribute;
    double Longitude = 0;
    double Latitude = 0;
    int32_t Part = -1;
};
struct Layer_Part {
    std::string Category;
    int32_t Point_Num = 0;
    int32_t First_Point = 0;
};
struct Small_Layer_Point {
    double Longitude = 0;
    double Latitude = 0;
};
struct Layer_Staging {
    std::vector<Layer_Feature> Features;
    std::vector<Layer_Part> Parts;
    std::vector<Small_Layer_Point> Points;
};

// Reads one layer file into the staging (emptied first).  False, with a
// Japanese message naming the file, when it cannot be read, is not
// well-formed UTF-8 (or Shift_JIS) XML or ends before its root element
// closes.
bool Read_Layer_File(const std::string& path, Layer_Staging& staging, ProgressLabel* progress,
                     std::string& message);

// Adds layer `layer`'s groups, line kinds (with `presets`' patterns) and
// default attribute items to the map and makes its objects and lines from the staging; appends the layer's
// group/line-kind lines to link_text.  The map's header must already be set
// (points are projected with it).
void Build_SmallScale_Layer(Map_Data& map, const Style_Presets& presets, int layer, Layer_Staging& staging,
                            std::string& link_text, ProgressLabel* progress);

// For every layer the name of the folder's file of its code, "" when none
// (the last file in name order wins).
std::array<std::string, SmallScale_Layer_Num> Find_Layer_Files(const std::string& folder);

// What the import window hands the run: the folder and, per layer, the file
// to read ("" for a layer not chosen).
struct SmallScale_Import_Request {
    std::string Folder;
    std::array<std::string, SmallScale_Layer_Num> Files;
};

// The import run.  False, with the reason in `message` and the edited map as
// it was, when no layer is chosen, a file cannot be read, nothing was found
// or the merge is refused.
bool Import_SmallScale_Map(const Map_Import_Env& env, const SmallScale_Import_Request& request,
                           ProgressLabel* progress, std::string& message);

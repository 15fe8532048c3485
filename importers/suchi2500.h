// The 1:2500 urban planning maps (数値地図2500（空間データ基盤）) in their own
// text format: one folder per municipality below a root folder, with layer
// folders (Gyousei, Mizu, Others, Tatemono, Road) of arc (.ARC), polygon
// (.PGN), point (.PNT) and attribute (.ATR) files in Shift_JIS and a
// description text.  The readers stage a file's arcs, polygons and records;
// the layer builders turn them into objects whose elements are lines made
// from the arcs; the import run reads the chosen municipalities inside the
// import frame (mapops/import_session.h) into a plane rectangular map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Map_Data;
struct Map_Import_Env;
class ProgressLabel;

// ---- staging tables ------------------------------------------------------------

struct Suchi_Arc {
    std::string Code;        // feature code ("L1101")
    int16_t Kind = 0;        // arc kind; 5 and 6 are never imported
    int32_t Number = 0;      // arc number
    int16_t Point_Num = 0;   // its points ...
    int32_t First_Point = 0; // ... from this index of Arc_X / Arc_Y
    int16_t Converted = 0;   // -1 once made into a map line
    int32_t Line = 0;        // the map line made from it
};

struct Suchi_Polygon {
    std::string Code;
    int32_t Number = 0;
    int16_t Ref_Num = 0;     // its arc references ...
    float X = 0, Y = 0;      // representative point (map coordinates)
    int32_t First_Ref = 0;   // ... from this index of Polygon_Arc
};

struct Suchi_Atr {
    std::string Code;
    int32_t Number = 0;      // the polygon, arc or point it describes
    int32_t Key = 0;         // municipality code (administrative), 0, or -1 once merged
    std::string Name;
    int32_t Member_Num = 0;  // its members ...
    int32_t First_Member = 0;  // ... from this index of Atr_Member
};

struct Suchi2500_Tables {
    std::vector<Suchi_Arc> Arc_Data;
    std::vector<float> Arc_X, Arc_Y;
    std::vector<Suchi_Polygon> Polygon_Data;
    std::vector<int32_t> Polygon_Arc;  // arc numbers without sign
    std::vector<Suchi_Atr> Atr_Data;
    std::vector<int32_t> Atr_Member;
};

// A pair of a file (north value in Y, east value in X on entry) to map
// coordinates: X = east + east offset, Y = -(north + north offset), summed
// in double precision.
void ChangeXY(float& X, float& Y, double east_offset, double north_offset);

// Reads an arc file into Arc_Data, Arc_X and Arc_Y; `arcs` and `points` get
// the header's counts.  A file of 0 arcs leaves the tables as they were.
// False, with a Japanese message naming the file, when the file is missing,
// not Shift_JIS, cut short, or holds values that do not fit its header
// (a count beyond the header's total, a value that is not a number, a
// record that does not start with a feature code).
bool Get_Arc_File(const std::string& path, Suchi2500_Tables& t, int32_t& arcs, int32_t& points, std::string& message);

// Reads a polygon file into Polygon_Data and Polygon_Arc, afresh or (append)
// after what they hold; `refs`, `polygons` and `next_ref` are the counts and
// the next reference slot, passed in when appending.  A file of 0 polygons
// changes nothing.  Failures as Get_Arc_File.
bool Get_Polygon_File(const std::string& path, Suchi2500_Tables& t, int32_t& refs, int32_t& polygons,
                      int32_t& next_ref, bool append, std::string& message);

// ---- the run ---------------------------------------------------------------------

// The window's check boxes.
struct Suchi2500_Options {
    std::array<bool, 2> Municipality{true, true};  // 市区町村, 大字・町丁
    bool Municipality_Option = false;               // 市区町村名を付ける
    bool Rail = true, Station = true;
    bool Water = false;
    std::array<bool, 2> Water_Option{true, false};  // skip unnamed, one name "水面"
    bool Road = false;
    std::array<bool, 2> Road_Option{true, false};   // skip unnamed (and join), one name "道路"
    bool Others = false;
    bool Others_Points = true;                       // 点データとして取得
};

// A municipality folder found for the chosen names.
struct Suchi2500_Folder {
    std::string Path;
    std::string Line4, Line5;  // lines 4 and 5 of its description text
    int32_t Zone = 0;
};

// The municipality names of the attribute files "Gyousei/Si_tyo.atr" of the
// root folder's sub-folders (in name order), each name once, in the order
// found.  A file that cannot be read is passed over and named in `message`.
std::vector<std::string> Read_Municipality_Names_2500(const std::string& root, ProgressLabel* progress,
                                                      std::string& message);

// The sub-folders whose municipality attribute file names one of the
// chosen names, with their zone.  False with the message when a file of
// them cannot be read, none is found ("指定した市区町村が見つかりませんでした。")
// or their zones differ ("異なる座標系のデータが含まれています。").
bool Search_Folders_2500(const std::string& root, const std::vector<std::string>& names,
                         std::vector<Suchi2500_Folder>& found, ProgressLabel* progress, std::string& message);

// Removes repeated line references from every object's element list,
// keeping the first of each.
void Remove_Same_Element(Map_Data& map);

struct Suchi2500_Request {
    std::string Root;
    std::vector<std::string> Names;  // the chosen municipalities
    Suchi2500_Options Options;
};

// The import run.  False, with the reason in `message` and the edited map
// as it was, when nothing is chosen, no folder or several zones are found,
// a file of a found folder is missing or broken, nothing is imported or the
// merge is refused.
bool Import_Suchi2500(const Map_Import_Env& env, const Suchi2500_Request& request, ProgressLabel* progress,
                      std::string& message);

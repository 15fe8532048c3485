// The 2500 spatial data product in its geographic information standard
// (XML) edition: one file per layer in an area's folder (名称 "AD" for the
// administrative areas and boundaries, "RA", "WA", "PL", "PB", "BL", "RO").
// A file is read by the XML reader into four staging tables (features, boundary
// references, curves, points); a builder per layer turns the staged
// features into object groups, line kinds, objects and lines; the import
// run reads the chosen layers inside the editor's import frame
// (mapops/import_session.h) into a plane rectangular (JGD2000) map of the
// data's zone and merges it into the edited map.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Map_Import_Env;
class ProgressLabel;

// One feature element.  Area features hold boundary references, line
// features (鉄道, 道路線) one curve, 駅 a position.
struct Stage_Feature {
    std::string Name;          // 名称; for a 駅 first its id
    std::string Admin_Code;    // 行政コード as the text of its value (01101 -> "1101")
    int32_t First_Ref = 0;     // area: first entry in Staged_Refs; line: its curve
    int32_t Ref_Count = 0;     // boundary references of an area feature
    // 鉄道, 道路線, 駅 (when a 名称 line was met); empty for areas (a name
    // of the reader's own table, valid while the program runs)
    std::string_view Element_Name;
    bool Skip_Flag = false;    // left out or already taken into an object
    std::string Category;      // 種別, 街区符号 for city blocks
    double Rep_East = 0, Rep_North = 0;  // representative point or position
};

// A boundary curve, or the curve of a line feature.
struct Stage_Curve {
    std::string ID;  // boundary id without a leading "_"; empty for line features
    std::string Category;  // 種別 of a boundary, 立地 of a railway or road
    int32_t Line_Number = -1;  // the map line made from it
    int32_t Point_Count = 0;
    int32_t First_Point = 0;
};

struct Stage_Point {
    double East = 0, North = 0;
};

struct Xml2500_Staging {
    std::vector<Stage_Feature> Staged_Features;
    std::vector<std::string> Staged_Refs;
    std::vector<Stage_Curve> Staged_Curves;
    std::vector<Stage_Point> Staged_Points;
    // The first curve of each id.
    std::unordered_map<std::string, int32_t> Curve_Index;

    // The first staged curve whose id equals the text, -1 when none does.
    int32_t Get_Curve_Number_by_ID(const std::string& id) const;
};

// Reads one layer file into the staging (emptied first).  False, with a
// Japanese message naming the file and the staging empty, when the file
// cannot be read, names an encoding other than UTF-8 or Shift_JIS, is not
// text of its encoding, is not well-formed XML, ends before its root element
// closes, holds a coordinate that is
// not two numbers or an area that refers to a boundary the file does not
// hold.  Progress: label & "ファイル読み込み中" over the file's bytes.
bool Read_2500XML_File(const std::string& path, const std::string& label, Xml2500_Staging& staging,
                       ProgressLabel* progress, std::string& message);

// The layers in the order the run builds them.
struct Xml2500_Layer {
    const char* Code;
    const char* Label;  // given to the reader
};
inline constexpr std::array<Xml2500_Layer, 7> Xml2500_Layers = {{{"AD", "数値地図2500行政界"},
                                                                  {"RA", "鉄道・駅"},
                                                                  {"WA", "水部界"},
                                                                  {"PL", "場地"},
                                                                  {"PB", "公共建物"},
                                                                  {"BL", "街区"},
                                                                  {"RO", "道路"}}};

// The first of the names whose last six characters, upper-cased, are the
// code and ".XML"; "" when none is.
std::string Get_XML_File_Name(const std::vector<std::string>& names, const std::string& code);

struct Xml2500_Municipality {
    std::string Name;
    int32_t Code = 0;
};

// What a folder offers: its files (sub-folders' names too, in name order),
// the administrative file with its zone, the municipalities of its
// 市区町村 areas (each name once, with the code of its first area) in
// ascending code order, and the staging of the administrative file, from
// which every run starts.
struct Xml2500_Folder {
    std::string Folder;
    std::vector<std::string> XML_File_Name;
    std::string AD_File;
    int16_t Zone_Number = 0;
    bool Listed = false;
    std::vector<Xml2500_Municipality> Municipalities;
    Xml2500_Staging AD_Snapshot;
    // Why nothing is listed when the administrative file could not be read.
    std::string Message;

    // The name of a municipality code ("" for a code not listed).
    std::string Municipality_Name(int32_t code) const;
};

// Lists the folder and reads its administrative file when the first four
// characters of its name are a prefecture code (1-47) and a zone (1-19).
Xml2500_Folder Set_Municipality_List(const std::string& folder, ProgressLabel* progress);

// The window's choices.
struct Xml2500_Options {
    std::array<bool, 2> Municipality{true, true};  // 市区町村, 大字・町丁目
    bool Municipality_Prefix = false;  // municipality name before 大字・町丁目 and 街区 names
    bool Rail = true, Station = true;
    bool Eki = true;  // 駅 after station names
    bool Water = false, Water_Skip_Unnamed = true;
    bool Jyoti = false;
    bool Tatemono = false, Tatemono_Point = true, Tatemono_Suffix = true;
    bool Gaiku = false;
    bool Road = false, Road_Skip_Unnamed = true;
};

struct Xml2500_Request {
    std::vector<int32_t> Codes;  // the chosen municipalities, in list order
    Xml2500_Options Options;
};

// The import run.  A layer whose file the folder lacks (or no longer holds)
// is left out with the
// warning "<layer>データのファイルが見つかりません。".  False, with the
// reason in `message` and the edited map as it was, when no municipality or
// neither area kind is chosen, a file cannot be read, the chosen
// municipalities have no boundary or the merge is refused.
bool Import_2500XML(const Map_Import_Env& env, const Xml2500_Folder& folder, const Xml2500_Request& request,
                    const std::function<void(const std::string&)>& warn, ProgressLabel* progress,
                    std::string& message);

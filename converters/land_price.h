// Land-price XML files of the national land numerical information (data
// kind L01, public land prices; L02, prefectural land-price surveys): the
// data folder's scan, the file names, and the reading of one file into the
// points the CSV writer turns into rows.
//
// A file is read by the XML reader as it streams in (any size in bounded
// memory); elements are known by namespace and local name, however the
// file is laid out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/prefecture_names.h"
#include "common/text_index.h"

struct Progress_Display;

// ---- tables ------------------------------------------------------------------------

// The prefecture names by code: 1 北海道 .. 47 沖縄県 (the common table),
// 48 全国 (index 0 empty).
inline constexpr std::array<const char*, 49> Pref_Name = [] {
    std::array<const char*, 49> names{};
    for (std::size_t code = 0; code < Prefecture_Name.size(); ++code) names[code] = Prefecture_Name[code];
    names[48] = "全国";
    return names;
}();
// The zoning texts of the files and the names the CSV shows, by index.
extern const std::array<std::string_view, 17> Zoning_Short;
extern const std::array<std::string_view, 17> Zoning_Name;
// The attribute tags of a record, by tag index (0 .. 13) and data kind.
inline constexpr int32_t Attr_Tag_Count = 14;
const char* Attr_Tag(int32_t index, bool l01);

// ---- the data folder ---------------------------------------------------------------

inline constexpr int32_t Pref_Code_Count = 49;  // 0 any prefecture, 1 .. 47, 48 the whole country
inline constexpr int32_t Year_Slot_Count = 102;  // year index 0 .. 100 (1983 + index), 101 any year
inline constexpr int32_t Any_Year = 101;

struct LandPrice_Scan {
    // Data_Exist[code][year index].
    std::array<std::array<bool, Year_Slot_Count>, Pref_Code_Count> Data_Exist{};
    std::vector<std::string> Pref_Items;  // "13:東京都", by code
    std::vector<std::string> Year_Items;  // "2005年", by year
    // Names of the kind that do not follow "K-yy.xml" or "K-yy_pp.xml"
    // with a prefecture code 01 .. 48: not read.
    std::vector<std::string> Skipped;
};

// The year index of a two-digit year: 83 .. 99 give 0 .. 16 (1983 ..
// 1999), 00 .. 82 give 17 .. 99 (2000 .. 2082).
int32_t Year_Index_of(int32_t yy);

// The files of the data kind ("L01" or "L02") in the folder, names
// compared without case; an empty or missing folder gives empty lists.
LandPrice_Scan Scan_Data_Folder(const std::string& folder, const std::string& kind);

// "<kind>-<yy>_<pp>.xml", or "<kind>-<yy>.xml" for the whole country (48).
std::string LandPrice_File_Name(const std::string& kind, int32_t pref_code, int32_t year);

// ---- one file ----------------------------------------------------------------------

struct LandPrice_File {
    int32_t Pref_Code = 0;
    int32_t Year = 0;
    std::string File_Name;
    int32_t First_Point = 0;
    int32_t Point_Count = 0;
};

// A point as the CSV writer takes it: its texts are views into the arena
// of the points they belong to (LandPrice_Points).
struct LandPrice_Point {
    double Latitude = 0;
    double Longitude = 0;
    std::string_view Address;  // normalized (Normalize_Address)
    std::string_view Current_Use;
    std::string_view Structure;
    std::string_view Zoning_Name;   // one of Zoning_Name's, or empty
    std::string_view Other_Zoning;  // a zoning not in Zoning_Short (seldom set)
    int32_t Price = 0;             // yen per square metre
    int32_t Admin_Code = 0;
    int32_t Area = 0;              // square metres
    int32_t Station_Distance = 0;  // metres
    int32_t Coverage = 0;          // percent
    int32_t Floor_Ratio = 0;       // percent
    int32_t Series = 0;            // set by the writer
    int32_t Change = 0;            // set by the writer
    float Change_Rate = 0;         // set by the writer
    bool New_Series = false;       // set by the writer
    bool Has_Change_Rate = false;  // set by the writer: false when the previous price was 0
    bool Water = false;
    bool Gas = false;
    bool Sewerage = false;
};

// The points of the files of a conversion, in reading order, and the
// arena their texts are kept in (one block for many texts rather than a
// heap block each); the views stay valid while this lives, moved or not.
struct LandPrice_Points {
    std::vector<LandPrice_Point> Points;
    Text_Arena Texts;
};

// The address as the CSV shows it: ideographic spaces deleted, full-width
// digits and hyphen-minus made half-width.
std::string Normalize_Address(std::string_view text);

// Reads one file, appending its points (each placed at the first position
// of its id); progress "<file name>変換中" while it reads.  False, with a
// Japanese message in `problem` naming the file and the points as they
// were, when the file cannot be read, is not well-formed XML of its
// encoding or ends before its root element closes.
bool Read_LandPrice_File(const std::string& path, const std::string& kind, LandPrice_Points& points,
                         Progress_Display* progress, std::string& problem);

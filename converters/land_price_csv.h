// The CSV of a land-price conversion: each point followed through the
// selected years becomes one row of the tagged attribute text the main
// program reads, with one column per selected year and checked attribute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converters/land_price.h"

// The attribute groups of the window's check boxes.
struct LandPrice_Columns {
    bool PLP = true;  // 地価
    bool AAC = false, AC1 = false, PU1 = false, BS1 = false, WAF = false, GAF = false, SEF = false;
    bool RCL = false, BC1 = false, FR1 = false, Ds1 = false, Change = false, ChangeRate = false;
};

// The files of one conversion: Prefs selected prefectures by Years selected
// years, in the order of the window's lists.
struct LandPrice_Files {
    int32_t Prefs = 0;
    int32_t Years = 0;
    std::vector<LandPrice_File> Files;  // (i, j) at i * Years + j
    LandPrice_File& At(int32_t i, int32_t j) { return Files[static_cast<size_t>(i * Years + j)]; }
    const LandPrice_File& At(int32_t i, int32_t j) const { return Files[static_cast<size_t>(i * Years + j)]; }
};

// Follows the points through the years (sets each point's series, new-
// series flag, change and change rate) and returns the number of series.
int32_t Link_LandPrice_Series(const LandPrice_Files& files, LandPrice_Points& points);

// The lines of the file (UTF-8, without line ends).  Cells holding a comma
// are written in double quotes; a double quote inside a cell becomes "＂".
std::vector<std::string> Build_LandPrice_Lines(const LandPrice_Files& files, LandPrice_Points& points,
                                               const std::string& kind, const LandPrice_Columns& columns,
                                               int32_t* series_count = nullptr);

// Writes the file in Shift_JIS with CR LF through a temporary file renamed
// over the target, so that a failed run leaves an existing file as it was.
// False with the error's Japanese text when it cannot be written.
bool Write_LandPrice_CSV(const LandPrice_Files& files, LandPrice_Points& points, const std::string& kind,
                         const LandPrice_Columns& columns, const std::string& path, std::string& message,
                         int32_t* series_count = nullptr);

// A cell as the CSV holds it: quoted when it holds a comma.
std::string Csv_Cell(const std::string& text);

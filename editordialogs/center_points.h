// Representative points from a clipboard table: rows of an object name and
// its latitude and longitude (or longitude and latitude), matched to the
// map's objects and checked, then written as the first representative
// point of every usable row's object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "mapdata/map_data.h"

struct CenterPoint_Row {
    std::string Name;
    int32_t Object = -1;  // -1: no object bears the name
    float Latitude = 0, Longitude = 0;
    bool Has_Coordinates = false;
    bool Usable = false;
    std::string Status;  // "OK", "該当オブジェクト名なし", "緯度不適切", "緯度経度未設定"
    int32_t Line = 0;    // the row's line number in the table, from 1
};

struct CenterPoint_Reading {
    bool Read = false;     // false: refused, `Message` says why
    std::string Message;   // the refusal, or "有効なオブジェクトがありません。"
    std::vector<CenterPoint_Row> Rows;
    int32_t Usable = 0;
    std::string Failures;  // one line per unusable row: its line number, "行目" and why
    // OK may write the points: some row is usable and none is refused, so
    // that a table with a bad row changes nothing.
    bool Ready() const { return Read && Usable > 0 && Failures.empty(); }
};

// Reads the table of the clipboard text.  `longitude_first` is the order
// "オブジェクト名－経度－緯度".  Names are matched at `date` (-1 any).
// Refusals (nothing read): "データがありません。" for an empty table or one
// whose every line has empty first and second cells, "横方向のデータが足り
// ません。" for fewer than three columns.
CenterPoint_Reading Read_CenterPoint_Table(const Map_Data& map, const Name_Match_Rules& rules,
                                           const std::string& text, bool longitude_first, int32_t date);

// Writes the usable rows: the first representative point entry of each
// row's object moves to the converted coordinates, the object rectangles
// and the map's extent are worked out again.  Returns the number written.
int32_t Apply_CenterPoints(Map_Data& map, const std::vector<CenterPoint_Row>& rows);

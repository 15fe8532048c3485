// The rows of coordinate pairs that become the vertices of a line figure or
// the points of a point figure: read from the clipboard (Tab-separated) or
// from a CSV file (Shift_JIS unless UTF-8, commas, double quotes protect
// commas), checked, handed on as "first Tab second CR LF" lines, and turned
// into map points by the map's coordinate system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/coordinate_table.h"  // PointLine_Source, Read_PointLine_Data
#include "common/geometry.h"
#include "common/text_split.h"
#include "mapdata/coordinate_codes.h"

struct Map_Info;

// The accepted rows as the dialog hands them on: the first two fields of
// every row joined by Tab, each row ended by CR LF.
std::string PointLine_Text(const String_Table& table);

// The map points of the handed-on text: every line whose first field is not
// empty, its two values taken as latitude and longitude in the order chosen.
std::vector<Point_Data> PointLine_Map_Points(const std::string& text, int32_t sort, const Map_Info& map);

// The order options' captions (the rows hold no names) and the datum label
// of the dialog.
std::string PointLine_Sort_Caption(int32_t index, int16_t coordinate_kind);
std::string PointLine_Datum_Label(Geodetic_Datum datum);
// The preview's column titles.
std::string PointLine_Column_Title(int32_t column, int32_t sort, int16_t coordinate_kind);

// Point objects and lines from tables: rows of a CSV file (commas, double
// quotes) or of Tab-separated clipboard text.  A point row is a name and two
// coordinates; a line row is two coordinates, and a row whose first field is
// empty ends the line being built.  The coordinates are latitude and
// longitude on a latitude/longitude map, X (north) and Y (east) on a plane
// rectangular map, and map Y and X unchanged on a map without a system; the
// order option says which comes first.  Reading checks the whole table
// before anything changes, so a refused table leaves the map as it was.
#pragma once

#include <cstdint>
#include <string>

#include "common/coordinate_table.h"  // PointLine_Source, Table_Sort_Caption
#include "common/text_split.h"

struct Map_Data;

// ---- point objects -------------------------------------------------------------

// Reads and checks a point table.  On success `table` holds the rows left
// after dropping those whose first three fields are all empty; otherwise
// false with the message ("ファイルを指定してください。", "データがありません。",
// "横方向のデータが足りません。", the latitude, name or number messages).
bool Read_PointObject_Table(const PointLine_Source& source, String_Table& table, std::string& message);

// Appends one point object per row to the group (first name field 0, the
// coordinates converted by the map's system) and grows the map extent to
// hold them; a map that held no data takes the points' extent.  Returns the
// number of objects added.
int32_t Add_PointObjects_from_Table(Map_Data& map, const String_Table& table, int32_t sort, int32_t group);

// ---- lines ---------------------------------------------------------------------

// Reads and checks a line table (at least two fields; latitudes within
// +-90 on a latitude/longitude map); separator rows are kept.
bool Read_Line_Table(const PointLine_Source& source, String_Table& table, std::string& message);

// Appends the lines of the table with the line kind (open period, edit
// target, used by no object), their rectangles and end connections, and
// grows the map extent to hold them; a map that held no data takes the
// lines' extent.  The last line built stays in Edit_Line.  Returns the
// number of lines added.
int32_t Add_Lines_from_Table(Map_Data& map, const String_Table& table, int32_t sort, int32_t line_kind);

// ---- captions --------------------------------------------------------------------

// The preview's title of coordinate column 0 or 1 (in shown order): 緯度 and
// a double quote and "経度" on latitude/longitude maps, "Ｘ" and "Ｙ" on plane
// rectangular maps, empty otherwise.
std::string Table_Column_Title(int32_t column, int32_t sort, int16_t coordinate_kind);

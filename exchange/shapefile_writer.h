// Writing map objects as a shapefile set: .shp and .shx (points, polylines
// or polygons at one date), the .dbf table, a .cpg naming its code page and,
// for maps with a coordinate system, the .prj.  Coordinates go out as
// latitude/longitude (latitude/longitude maps, the projection inverted) or
// plane rectangular easting and northing.
//
// Everything is checked and built before a file is touched; the files are
// written to temporary names beside the target and renamed only when all of
// them were written, so a failed export leaves the previous set whole.  The
// old .shx is removed before the first rename and the new one renamed last:
// a set cut by a kill between the renames has no index and is refused by
// the readers (this one and GDAL's), never read as a mixture of two exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Map_Data;
struct Map_Info;
class ProgressLabel;

struct Shp_Attribute_Table {
    std::vector<std::string> Names;        // dBase field names (at most 10 characters)
    std::vector<int16_t> Text_Flags;       // -1 character field, 0 numeric field
    std::vector<std::vector<std::string>> Rows;  // one row per record, one value per field
};

// Writes the set at `path` (a .shp path; the others share its name).  Record
// k is object objects[k-1]; an object without geometry at the date becomes
// a record of the null shape, so table rows stay with their records.  So
// does an object whose lines give no shape (a polygon whose lines do not
// close or enclose no area, a line of no length): then, on success,
// `message` names those objects ("次のN件のオブジェクトは…図形のないレ
// コードとして出力しました。" and up to ten names), else it is empty.  False
// with the reason in `message` (and no file changed): no objects ("オブジェ
// クトがありません。"), mixed shapes ("オブジェクトの形状が統一されていませ
// ん。"), a value the table cannot hold, or a file that cannot be written.
// With y_reverse a map without coordinate system is written with every Y
// negated (the map itself is not changed).  The table is written in CP932
// when every text has a CP932 form, else in UTF-8, and the .cpg says which
// ("CP932" or "UTF-8"): no character becomes "?".
bool Save_ShapeFile(const Map_Data& map, const std::string& path, const std::vector<int32_t>& objects, int32_t date,
                    const Shp_Attribute_Table& table, ProgressLabel* progress, std::string& message,
                    bool y_reverse = false);

// The objects of a group that exist at the date and their table: the fields
// "ObjName1" and "ObjName2" (character) and one per default attribute item
// (character when its unit is "STR" or "CAT", else numeric).
void Make_Group_Export(const Map_Data& map, int32_t group, int32_t date, std::vector<int32_t>& objects,
                       Shp_Attribute_Table& table);

// The one line of the .prj for the map's system (without CR LF); empty for a
// datum other than Tokyo and JGD2000 or a zone outside 1-19.
std::string Shp_Prj_Text(const Map_Info& info);

// A field name for a title: a title with a character beyond ASCII is kept
// when it takes at most 10 bytes in CP932 (the code page the .cpg declares)
// and is not in `used` yet, else it becomes "Data<number>" (1-based); any
// other title gives its first 10 characters.  A name already in `used`
// (compared without case) gets its tail replaced by a counter.
std::string Shp_Field_Name(const std::string& title, int32_t number, std::vector<std::string>& used);

// The field names of a table written in UTF-8 (one with a text CP932 cannot
// hold): each cut to the whole characters that fit ten bytes of UTF-8, a
// name another field has already given a counter as its tail.
std::vector<std::string> Shp_Utf8_Field_Names(const std::vector<std::string>& names);

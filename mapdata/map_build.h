// Creating, growing and emptying the map arrays, and the small queries over
// them that many windows share.  Importers, the map file reader, the merge
// and the editing windows build maps only through these procedures:
//
//     Clear_MapData(map);
//     Add_ObjectKind(map, ...); Add_LineKind(map, ...);
//     Redim_Object_Data(map, info.Object_Num);
//     Init_Object(map.Object_Data[info.Object_Num]);  ... fill ...;  info.Object_Num++;
//     Redim_Line_Data(map, info.Line_Num);
//     Init_Line(map.Line_Data[info.Line_Num]);  ... fill ...;  info.Line_Num++;
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/map_data.h"

// ---- emptying and growing ---------------------------------------------------

// Empties the map: one blank slot per object, group and kind array and eleven
// line slots; all counts 0, no scale, no comment, time-space mode off, no
// coordinate system or datum, both precisions 0.  North_Angle, Extent, Zone,
// Projection, Center and the compass keep their values.
void Clear_MapData(Map_Data& map);

// Puts the header, precision, compass and the four arrays of a map built
// apart (a staging map that has passed its checks) in place of the map's;
// the map's working copies and user point count stay.
void Replace_MapData(Map_Data& map, Map_Data&& staging);

// When the object array holds fewer than n+1 slots it grows (contents kept)
// to n+101 slots.
void Redim_Object_Data(Map_Data& map, int32_t n);
// The same for the line array.
void Redim_Line_Data(Map_Data& map, int32_t n);
// Room for `objects` more objects and `lines` more lines taken at once,
// its pages present (common/memory_pages.h): the Redim steps of the appends
// that follow then never move the arrays.  Nothing for a count of 0.
void Reserve_Map_Room(Map_Data& map, std::size_t objects, std::size_t lines);

// ---- groups, kinds, default attribute items ---------------------------------

// Appends a normal object group (default colour of its number, edit target,
// no default attribute items, every line kind forbidden) and enlarges the
// Use_ObjGroup flags of the aggregated groups.  Returns its number.
int32_t Add_ObjectKind(Map_Data& map, std::string_view name, int16_t shape, int32_t mesh);
// Add_ObjectKind with the record's Name, Shape and Mesh; other fields ignored.
int32_t Add_ObjectKind_Record(Map_Data& map, const Object_Kind& group);
// Appends a line kind with one own pattern; no group may use it yet.
// Returns its number.
int32_t Add_LineKind(Map_Data& map, std::string_view name, const Line_Pattern& pattern, int32_t mesh);
// Appends a default attribute item to a group (objects' texts untouched).
void Add_DefAttr_Item(Map_Data& map, int32_t group, std::string_view title, std::string_view unit);

// Sets every group's Use_LineKind from a link table: lines separated by
// CR-LF, fields by Tab, a group name followed by the names of the line kinds
// its objects may use.
void Set_ObjectGroup_LineKind_Link(Map_Data& map, std::string_view text);
// Gives every object group the default colour of its number.
void Set_ObjectGroup_Colors(Map_Data& map);
// Default colour of object group n: the mean of two of six base colours.
int32_t Get_ObjectGroup_Color(int32_t n);

// ---- objects and lines ------------------------------------------------------

// Makes a slot a fresh object: one open-period name entry (empty names), one
// open-period representative point at (0, 0), no successions, no elements,
// no default attribute text.  Kind, Shape, Edit_Target, Rect and the
// Succession and Element arrays keep what the slot held.
void Init_Object(Map_Object& object);
// Makes a slot a fresh line: no vertices (one point at 0, 0 allocated), one
// kind entry (kind 0, open period), not an edit target.  End_Connect,
// Use_Num, Rect and Work_Flag keep what the slot held.
void Init_Line(Map_Line& line);

// Appends a point object of a group at (x, y) with its rectangle set.
void Add_PointObject(Map_Data& map, int32_t group, std::string_view name1, std::string_view name2, float x, float y);
// Appends an object of a group with its shape, names and default attribute
// text and no element (its element list emptied); returns its number.
int32_t Add_Empty_Object(Map_Data& map, int32_t group, int16_t shape, std::string_view name1,
                         std::string_view name2 = {}, std::string_view defattr_text = {});
// Appends a point object with its default attribute text; sets neither the
// rectangle nor Name2 (callers recompute all rectangles at the end).
void Add_PointObject_DefAttr(Map_Data& map, int32_t group, std::string_view name1, double x, double y,
                             std::string_view defattr_text);

// Appends a line element in use at every date to an object.
void Append_Object_Element(Map_Object& object, int32_t line);
// Appends a line of one kind (a fresh slot as Init_Line makes it) holding
// the vertices; returns its number.
int32_t Append_Line(Map_Data& map, std::vector<Point_Data>&& points, int32_t kind);

// Stores Edit_Line as line n; n == Line_Num appends (capacity grows by 10).
void Set_Line_from_Buffer(Map_Data& map, int32_t n);

// ---- queries ----------------------------------------------------------------

// True when the map has an object or a line.
bool Check_MapData_Exists(const Map_Data& map);
// Objects per group, 0 .. ObjectKind_Num-1.
std::vector<int32_t> Count_Objects_per_ObjGroup(const Map_Data& map);
// Kind entries per line kind, 0 .. LineKind_Num (one slot more than kinds);
// every entry counts, so a line naming a kind twice counts twice.
std::vector<int32_t> Count_Lines_per_LineKind(const Map_Data& map);
// The first group whose name equals the text exactly, else -1.
int32_t Get_ObjGroup_Index(const Map_Data& map, std::string_view name);
// Sum of the vertex counts of all lines.
int64_t Get_Total_LinePoints(const Map_Data& map);
// True when both lines have the same kind entries (kind and period) in the
// same order; false when they have none.
bool Check_Same_LineTime(const Map_Line& a, const Map_Line& b);

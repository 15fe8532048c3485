// The map editor's whole-map object commands apart from its window:
// combining the objects that share their names, renaming objects in bulk
// from a table of old and new names, and the refusals of inserting one map
// into another.  The importers call CombineSameNameObjecs after they have
// built their map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Map_Data;
struct Coordinate_Info;

// Combines the objects of one group whose first name entries carry the same
// two names (in the same order or exchanged; compared exactly) into one
// object appended at the end of the map: its elements are the lines (the
// members, for aggregated groups) that exactly one of them uses, so shared
// boundaries disappear from the result; its representative point is the
// inner point of the result when all were polygons, else the mean of their
// first points; its default attribute values are summed per item ("CAT" and
// "STR" items: the distinct values joined by "/").  It carries the names and
// the period of the first object's first name entry.  Objects sharing names
// across different groups stay apart.  The combined objects are deleted
// (members of aggregated objects and line use counts renumbered).  Builds in
// the map's working object Edit_Object.  Appends name1 Tab name2 CR LF per
// combination to `message` and returns the number of combinations.
int32_t CombineSameNameObjecs(Map_Data& map, std::string& message);

// Bulk renaming from a table (rows of fields: old name, new name 1 and
// optionally new name 2) over every name entry of the edit-target objects.
// With two fields a name 1 or a name 2 equal to the old name becomes the
// new name; with three or more, an entry one of whose names equals the old
// name gets both new names.  Rows with an empty old name are skipped.
// Returns the old names that changed nothing, each followed by CR LF.
std::string Change_All_Object_Name(Map_Data& map, const std::vector<std::vector<std::string>>& rows);

// Whether a map with the coordinate system `inserted` may be inserted into
// (or joined onto) one with `current`; the refusal text otherwise.
bool Check_Map_Insertable(const Coordinate_Info& current, const Coordinate_Info& inserted, std::string& message);

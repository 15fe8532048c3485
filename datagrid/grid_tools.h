// The tools around the attribute table: the map's default attribute values
// brought into a sheet (into the current sheet, or as a new sheet of one
// object group), and after a commit the view refitted to the new data
// extent with the accessories that now lie far outside the map moved back
// near it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/data_file.h"  // Data_File_Output
#include "attrdata/tagged_text_reader.h"
#include "datagrid/sheet_book.h"
#include "mapdata/map_data.h"

// Appends the default attribute items of the object group of the sheet's
// named rows, with each row's default values.  False with the warning in
// `message`, the sheet unchanged: a name not in the map at the sheet's date
// ("オブジェクト名が正しくありません。:" + name), rows of several groups, a
// group without default items.  Without any named row the map's first
// object group is taken.
bool Add_DefAttr_To_Sheet(Grid_Sheet& sheet, const Map_Data& map, const Object_Name_Lookup& names,
                          std::string& message);

// The object groups that have default attribute items, in group order.
std::vector<int32_t> DefAttr_Object_Groups(const Map_Data& map);
// A new sheet of one group: its name, its default items as columns, one row
// per object of the group (all periods) of which those bearing a name at
// `date` are filled in object order.
Grid_Sheet DefAttr_Group_Sheet(const Map_Data& map, int32_t group, int32_t date);

// After a commit: the map extent of the new data; when it equals the old
// one the view stays exactly as it was and false is returned.  Otherwise
// (true: the caller refits the navigator) for edited data the visible
// rectangle becomes its intersection with the new extent, axis by axis, and
// accessories stored in map coordinates that lie outside the extent grown
// by a tenth on each side come back near the map.
bool Fit_Accessories_To_Map(const Attribute_Data& ad, const Map_Data& map, int16_t dummy_in_extent,
                            Data_File_Output& output);

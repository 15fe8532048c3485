// Bounding rectangles of objects and lines and the extent of the whole map.
// They are derived values: the editor recomputes them after edits, importers
// after building a map and the map file reader for old files.
#pragma once

#include <cstdint>

#include "mapdata/map_data.h"

// Recomputes the rectangles of all objects: normal groups first, then the
// aggregated ones, so that members are current before their aggregates.
void Set_All_Object_Rect(Map_Data& map);
// Recomputes one object's rectangle (-1: Edit_Object) from its
// representative points and either every vertex of every line it references
// (whatever the periods) or the stored rectangles of all its normal members.
void Set_Object_Rect(Map_Data& map, int32_t object);
// The rectangle of a line's vertices (-1: Edit_Line).
void Set_Line_Rect(Map_Data& map, int32_t line);
// The rectangle of the whole map from the stored line rectangles and every
// representative point.  False (and `rect` untouched) for a map with neither
// lines nor objects.
bool Get_Map_Rect(const Map_Data& map, Rect_Data& rect);

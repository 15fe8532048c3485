// Map lines to device points and areas to filled device polygons, for the
// mode drawers.  Every map line is converted once per pass (after dropping
// small closed lines, thinning and smoothing as the view style says) and
// kept in the pass's line point cache; every area is a multi-part device
// polygon assembled from the loops of its lines, filled with the alternate
// rule so that holes stay holes.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/map_pass.h"
#include "mapdata/polygon.h"
#include "styles/tile_records.h"

// A device polygon: the parts' points one after another and the parts' sizes.
struct Screen_Polygon {
    std::vector<Device_Point> Points;
    std::vector<int32_t> Parts;
    int32_t Part_Count() const { return static_cast<int32_t>(Parts.size()); }
    void Clear() {
        Points.clear();
        Parts.clear();
    }
};

// A line's device points as the cache holds them: Reversed when they run
// the other way than asked.  Valid until the next line is converted.
struct Line_Screen_Points {
    const Device_Point* Points = nullptr;
    int32_t Count = 0;
    bool Reversed = false;
};

// direction -1 reversed, 0 natural.  A closed line smaller than the view
// style's loop area (thinning on) has no points.
Line_Screen_Points Get_Line_Screen_Points(Map_Draw_Pass& pass, int32_t line, int16_t direction);
// The line's kind at no date (Get_LineKind_at_Time at -1), from the line
// point cache once the line's points are there (its record is not read
// again).
int32_t Get_Line_Kind_Now(const Map_Draw_Pass& pass, int32_t line);
// The points in the asked order as one run: the cache's own, or a reversed
// copy in scratch.
const Device_Point* Ordered_Points(const Line_Screen_Points& p, std::vector<Device_Point>& scratch);

// The lines that occur an odd number of times in the loops of the objects
// (map objects at the layer's date, or layer rows), ascending: the outline
// of their union, holes included.  Returns their count.
int32_t Get_Outline_Lines(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer, bool map_objects,
                          std::vector<Object_Line_Item>& lines);
// The device polygon of the union of the objects; returns its part count.
int32_t Make_Union_Polygon(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer, bool map_objects,
                           Screen_Polygon& polygon);
// The device polygon of one object; returns its part count.
int32_t Make_Object_Polygon(Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_objects,
                            Screen_Polygon& polygon);
// Appends the loops' parts to the polygon (a loop of one line that vanished
// is left out); returns the part count.
int32_t Loops_to_Screen_Polygon(Map_Draw_Pass& pass, int32_t loop_count, const Loop_Table& table,
                                const std::vector<Loop_Line>& loop_lines, Screen_Polygon& polygon);

// Fills the row's area in the colour; false when it has no polygon.
bool Fill_Object_Solid(Map_Draw_Pass& pass, int32_t row, int32_t layer, int32_t colour);
// Fills the row's area with the tile by its kind (nothing for kind 7).
void Fill_Object_Tile(Map_Draw_Pass& pass, int32_t row, int32_t layer, const Tile_Pattern& tile);
// Fills the union of the objects in one fill, so that hatch lines run on
// across neighbours.
void Fill_Objects_Tile_Union(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer,
                             const Tile_Pattern& tile, bool map_objects);
// Draws the lines that bound the regions of two different classes of the
// item (the view style's class boundary line), when that option is on.
void Draw_Class_Boundaries(Map_Draw_Pass& pass, int32_t item, int32_t layer);

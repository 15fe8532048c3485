// The lookups rebuilt after every load or change of the attribute data or
// its map: one spatial index per layer (the data row under the mouse) and
// the table of which object-group pattern of its line kind each line is
// drawn with in each layer.  Both are rebuilt whole, never updated in place.
#pragma once

#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/geometry.h"
#include "common/spatial_index.h"
#include "mapdata/map_data.h"

struct Layer_Indexes {
    // Element i indexes layer i; every entry's tag is the data row.  Point
    // layers hold representative points, line layers the rows' lines, area
    // layers the rows' bounding boxes; movement layers stay empty.
    std::vector<clsSpatialIndexSearch> Layer_SpatialIndex;
    // (layer, line) at [layer * Line_Num + line]: 0 the line kind's own
    // pattern, k >= 1 its pattern k.
    std::vector<int32_t> Layer_LineKind_Table;
    int32_t Line_Num = 0;

    int32_t LineKind_Pattern(int32_t layer, int32_t line) const {
        return Layer_LineKind_Table[static_cast<size_t>(layer) * static_cast<size_t>(Line_Num) +
                                    static_cast<size_t>(line)];
    }
};

// Rebuilds the spatial indexes over the full map extent (all layers share
// one grid frame).
void Make_Layer_SpatialIndex(Layer_Indexes& ix, const Attribute_Data& ad, const Map_Data& map, const Rect_Data& extent);
// Rebuilds the line-kind pattern table: for each layer the lowest-numbered
// pattern of a line's kind whose object group claims the line at the
// layer's date.
void Make_LineKind_ObjGroup_Table(Layer_Indexes& ix, const Attribute_Data& ad, const Map_Data& map);

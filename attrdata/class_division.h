// Class counts and class bounds of data items, copying the representation of
// one item onto another, and the drawing order of overlay entries.
#pragma once

#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"

// Gives the item `count` classes: records are inserted or removed at the end
// of its run (inserted ones keep what they held, so the caller styles them)
// and the runs of the items after it move.
void Set_Class_Number(Attribute_Data& ad, int32_t item, int32_t layer, int32_t count);

// Recomputes the item's class bounds by its Class_Method (0 free changes
// nothing).  `row_areas` gives the area of every row of the layer; it is read
// by the area quantiles only (rows beyond it count 0).
void Set_Class_Division(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<float>& row_areas = {});

// Which parts of the representation Copy_Legend_Setting copies.
struct Legend_Copy_Flags {
    bool Paint = false;
    bool Size = false;
    bool Count = false;
    bool Contour = false;  // accepted; copies nothing
    bool Hatch = false;
    bool ClassMark = false;
    bool Lines = false;
    bool Turn = false;
    bool Line_Origin = false;  // with Lines: the origin of origin-destination lines too
};

// Copies the representation of a source item (its record and its classes)
// onto the target item of the layer.  Category and string sources match the
// target's classes by name and reorder them (category values follow their
// classes); numeric sources give their class count, method and bounds.
void Copy_Legend_Setting(Attribute_Data& ad, int32_t item, int32_t layer, const Data_Item& source,
                         const std::vector<Class_Data>& source_classes, const Legend_Copy_Flags& flags,
                         const std::vector<float>& row_areas = {});

// Puts overlay entries into drawing order: areas' paint, hatch and isolines
// first, then lines, symbols and graphs, point layers, movement data, and
// labels last; entries of one row of the order keep their order.  Entries
// the order does not name follow the others in their previous order.
void Sort_OverLay_byMode(const Attribute_Data& ad, std::vector<OverLayDataSet>& entries);

// Sorts the entries of one overlay set in place.
void Sort_OverLay_Items(Attribute_Data& ad, int32_t set);

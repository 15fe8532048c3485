// Edited data and the data as they were opened: which old data item each
// new column continues (by title and unit, then by a signature of its
// values), the check that no old item feeds two new ones, and the carry-over
// of the display settings to the rebuilt data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "datagrid/condition_sets.h"
#include "mapdata/map_data.h"
#include "viewrecords/figure_records.h"

// An old data item (both -1: none, a new item).
struct Old_Item_Ref {
    int32_t Layer = -1;
    int32_t Item = -1;
};
// Per new layer, per new item: the old item it continues.
using Item_Source_Table = std::vector<std::vector<Old_Item_Ref>>;

// The signature of an item: a numeric item's average, a category item's
// object count / (legend entries + 1), a string item's mean text length in
// characters (a layer without rows gives -1e300, far from every other).
double Get_Item_Signature(const Attribute_Data& ad, int32_t item, int32_t layer);

// What the matching reads: the data as opened, its signatures, the rebuilt
// data and, per new layer, the old layer its sheet came from (-1 new).
struct Item_Match_Input {
    const Attribute_Data* Old = nullptr;
    const Attribute_Data* New = nullptr;
    std::vector<int32_t> Layer_Source;
    std::vector<std::vector<double>> Old_Signatures;  // [old layer][old item]
};
Item_Match_Input Make_Item_Match_Input(const Attribute_Data& old, const Attribute_Data& now,
                                       const std::vector<int32_t>& layer_source);

// One new item: pass 1 by title and unit within the sheet's old layer;
// pass 2 by the signature (deviation at most 0.3) among old items of its
// type, ties broken by title and unit; an item used already is not given
// again in pass 2.  `used` [old layer][old item] is updated.
Old_Item_Ref Find_Old_Data_Item(const Item_Match_Input& in, int32_t item, int32_t layer, int32_t pass,
                                std::vector<std::vector<bool>>& used);
// Both passes over every new item.
Item_Source_Table Match_Old_Data_Items(const Item_Match_Input& in);

// The titles of old items given to more than one new item, each followed by
// CR LF (an item used three times is listed twice); empty when none.
std::string Duplicate_Old_Items(const Item_Source_Table& table, const Attribute_Data& old);

// The item map old to new that the table gives.
Old_Item_Map Invert_Item_Table(const Item_Source_Table& table, const Attribute_Data& old);
// The layer map old to new: per old layer the new layer continuing it, -1.
std::vector<int32_t> Invert_Layer_Source(const std::vector<int32_t>& layer_source, int32_t old_layer_count);

// What the carry-over changes besides the attribute data.
struct Display_Carry_Input {
    const Attribute_Data* Old = nullptr;
    const Map_Data* Map = nullptr;
    std::vector<int32_t> Layer_Source;
    Item_Source_Table Items;
    bool Map_Changed = false;
    std::vector<Fig_Index_Item>* Figures = nullptr;  // may be null
    int32_t Fig_Num = 0;
};
// The display settings of the data as opened carried over to the rebuilt
// data `ad` (which holds the defaults of new data): layer marks and dummy
// objects, moved symbols, graph, label and movement datasets, the items'
// mapping modes and representation, overlay and series sets, curves,
// figures, search condition sets, the current layer and items.
void Restore_Display_Settings(Attribute_Data& ad, const Display_Carry_Input& in);

// The attribute search condition sets as the set list and the set editor
// change them, and as they follow edited data: the text a typed value is
// kept as, adding and deleting sets and conditions, and the carry-over of
// the sets to data rebuilt from the attribute table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"

// The five stages and ten conditions a stage holds.
inline constexpr int32_t Condition_Stage_Count = 5;
inline constexpr int32_t Condition_Slot_Count = 10;

// The value a typed condition is kept as: for a numeric item the general
// number text of its leading number ("0" without one: "1,000" gives "1"),
// for other items the text as typed.
std::string Condition_Value_Text(const Attribute_Data& ad, int32_t item, int32_t layer, const std::string& typed);

// Makes slot Search_Condition_Set_Num a new set: active, of the layer,
// titled "新しい条件", five empty AND stages.  The count is not raised (a
// cancelled addition leaves the slot for the next one); returns the slot.
int32_t Prepare_Condition_Set(Attribute_Data& ad, int32_t layer);
// Removes set `set`: the later sets, their stages and all their condition
// slots move down by one and the count drops by one.  False when there is
// no such set.
bool Delete_Condition_Set(Attribute_Data& ad, int32_t set);

// One set as the editor holds it while it is open.
struct Condition_Set_Copy {
    Search_Condition_Set Set;
    std::array<Search_Condition_Stage, 5> Stages{};
    std::array<std::array<Search_Condition, 10>, 5> Conditions{};
};
Condition_Set_Copy Copy_Condition_Set(const Attribute_Data& ad, int32_t set);
void Store_Condition_Set(Attribute_Data& ad, int32_t set, const Condition_Set_Copy& c);
// True when any stage holds a condition.
bool Has_Conditions(const Condition_Set_Copy& c);
// Appends a condition to the stage; false when the stage holds ten.
bool Add_Condition(Condition_Set_Copy& c, int32_t stage, const Search_Condition& condition);
// Removes condition k of the stage, the later ones moving up; false when
// there is none.
bool Delete_Condition(Condition_Set_Copy& c, int32_t stage, int32_t k);

// Which new item and new layer continue an old one (both -1: none).
struct New_Item_Ref {
    int32_t Item = -1;
    int32_t Layer = -1;
};
// The item map old to new, indexed (old layer, old item).
struct Old_Item_Map {
    std::vector<std::vector<New_Item_Ref>> To_New;
    New_Item_Ref At(int32_t old_layer, int32_t old_item) const {
        if (old_layer < 0 || old_item < 0 || static_cast<size_t>(old_layer) >= To_New.size()) return {};
        const auto& v = To_New[old_layer];
        return static_cast<size_t>(old_item) < v.size() ? v[old_item] : New_Item_Ref{};
    }
};

// The condition sets of `old` carried over to `out`: a set whose layer has
// no new layer (layer_map, old layer -> new layer or -1) is dropped; the
// others take the new layer; a condition whose item has no successor in
// that layer is dropped and the rest close up in their order (AND/OR, title
// and active flag stay).  `out`'s sets are replaced.
void Carry_Over_Search_Conditions(const Attribute_Data& old, const std::vector<int32_t>& layer_map,
                                  const Old_Item_Map& items, Attribute_Data& out);

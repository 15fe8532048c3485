// Attribute search conditions: whether a row of a layer passes the active
// condition sets of its layer, how many rows pass, the conditions and the
// counts as readable text, and the mapping modes an item allows.
//
// A set has five stages; a row passes a set when every stage passes.  A
// stage joins its conditions by AND (Join 0) or OR (Join non-zero); a stage
// without conditions passes under AND and fails under OR.  A missing value
// fails every condition, and so does a condition value that is not a number
// on a numeric item.
#pragma once

#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"

// True when an active set belongs to the layer.
bool Check_Layer_Condition(const Attribute_Data& ad, int32_t layer);
// True when the row passes every active set of its layer (true without any).
bool Check_Object_Condition(const Attribute_Data& ad, int32_t row, int32_t layer);
// The number of rows of the layer that pass.
int32_t Count_Condition_Objects(const Attribute_Data& ad, int32_t layer);
// The layer caption, "全オブジェクト数:" n, "条件に適合するオブジェクト数:" k.
std::string Get_Condition_Info(const Attribute_Data& ad, int32_t layer);
// Every active set of the layer written out, stage by stage.
std::string Get_Condition_Caption(const Attribute_Data& ad, int32_t layer);
// True when the item's Mode_Enable allows the mode.
bool Get_DataItem_OptionFlag(const Attribute_Data& ad, Solo_Mode mode, int32_t item, int32_t layer);

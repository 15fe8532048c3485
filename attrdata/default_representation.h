// The default representation a data item gets when it is made from a text
// column, and the rounding of a value range into round class bounds.
#pragma once

#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"

// Gives a new item its mapping mode (symbol size for counts on area layers,
// paint otherwise), rounded class bounds, gradation colours and the default
// settings of the symbol, isoline and line modes.  String items and items
// without any valid value are left as they are.
void Set_Default_Representation(Attribute_Data& ad, const Attribute_Env& env, int32_t item, int32_t layer);

// Rounds `upper` and `lower` to round numbers for `divisions` classes and
// returns the round interval in `interval`.  lower == upper gives
// upper + 1 and interval 1.
void Round_Class_Interval(int32_t divisions, double& upper, double& lower, double& interval);

// True when the title or unit holds one of the words that mark a ratio,
// average or density (those items are painted, not drawn as symbols).
bool Title_Has_Ratio_Word(const std::string& title);
bool Unit_Has_Ratio_Word(const std::string& unit);

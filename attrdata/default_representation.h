// The default representation a data item gets when it is made from a text
// column, and the rounding of a value range into round class bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"

// The row the line mode of an item starts from: the first layer object
// (layers in order, each layer's objects in order) whose name occurs in the
// item's title.
struct Line_Origin {
    int32_t Layer = -1;  // -1: no name occurs in the title
    int32_t Object = 0;
};
// The origins of several titles, found in one pass over the layer objects.
std::vector<Line_Origin> Find_Line_Origins(const Attribute_Data& ad, const std::vector<std::string>& titles);

// Gives a new item its mapping mode (symbol size for counts on area layers,
// paint otherwise), rounded class bounds, gradation colours and the default
// settings of the symbol, isoline and line modes.  String items and items
// without any valid value are left as they are.  `origin`, when given, is
// the item's Line_Origin found beforehand (by a reader that makes many
// items over the same objects).
void Set_Default_Representation(Attribute_Data& ad, const Attribute_Env& env, int32_t item, int32_t layer,
                                const Line_Origin* origin = nullptr);

// Rounds `upper` and `lower` to round numbers for `divisions` classes and
// returns the round interval in `interval`.  lower == upper gives
// upper + 1 and interval 1.
void Round_Class_Interval(int32_t divisions, double& upper, double& lower, double& interval);

// True when the title or unit holds one of the words that mark a ratio,
// average or density (those items are painted, not drawn as symbols).
bool Title_Has_Ratio_Word(const std::string& title);
bool Unit_Has_Ratio_Word(const std::string& unit);

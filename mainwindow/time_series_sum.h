// "時系列集計": one new layer made from layers of several dates.  Objects
// linked by successions inside the chosen layers' period become synthetic
// objects named "合成/" and their members' names, whose values are the sums
// of their members' values in each chosen item; other objects keep their
// own values.  The objects of the latest date carry the comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_data.h"

// The layer list's entry: name and 【date】, "*" in front of a layer that
// owns synthetic objects (it cannot be chosen).
std::string Time_Series_Layer_Entry(const Attribute_Data& ad, int32_t layer);
bool Time_Series_Layer_Selectable(const Attribute_Data& ad, int32_t layer);
// "新しいレイヤ" with the smallest number from 1 no layer's name has.
std::string New_Layer_Name(const Attribute_Data& ad);

struct Time_Sum_Choice {
    std::vector<int32_t> Layers;              // in list order
    std::vector<std::vector<int32_t>> Items;  // the chosen numeric items of each
    std::string New_Layer_Name;
};

struct Time_Sum_Result {
    std::string Warning;  // the choice was refused: nothing was made
    int32_t New_Layer = -1;
    int32_t Synthetic_Made = 0;
    std::string Problems;  // groups not reaching the latest date, one per line
};

Time_Sum_Result Sum_Time_Series(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map,
                                const Time_Sum_Choice& choice);

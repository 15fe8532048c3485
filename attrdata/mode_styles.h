// Which mapping modes a data item allows, the default styles of new classes
// and the paint colours of classes graded between two colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"

// Works out the eight mode flags ("1"/"0", mode 0 first) of the item from
// its data kind and its layer's kind, stores them in Mode_Enable and returns them.
std::string Set_DataItem_Mode_Enable(Attribute_Data& ad, int32_t layer, int32_t item);

// Gives classes start_class .. Class_Num - 1 of the item their default mark
// (a full-width letter Ａ, Ｂ, …), hatch and line.  The class colours must be
// set already: the line takes the class colour.
void Init_Class_Style(Attribute_Data& ad, const Style_Presets& styles, int32_t item, int32_t layer,
                      int32_t start_class);

// n colours from start to end (n >= 2; n 1 gives the start colour alone).
// With white at one end, the inner colours move half a step towards it.
std::vector<int32_t> Get_Gradation_Colors(int32_t start_color, int32_t end_color, int32_t n);

// Paint colours of all classes from the item's start and end colours.
void Set_Class_Color_Gradation(Attribute_Data& ad, int32_t item, int32_t layer);
// Classes 0 .. middle from the start to the middle colour, middle .. last
// from the middle to the end colour.
void Set_Class_Color_Split(Attribute_Data& ad, int32_t item, int32_t layer, int32_t middle_class);
// Regrades the stretch between a newly coloured class and the previous anchor.
void Set_Class_Color_Anchor(Attribute_Data& ad, int32_t item, int32_t layer, int32_t new_anchor, int32_t old_anchor,
                            int32_t anchor_color);

// RGB(r, g, b) as the colours are held.
constexpr int32_t RGB_Color(int r, int g, int b) { return r + 256 * g + 65536 * b; }

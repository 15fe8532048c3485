// The captions of classified legends (paint, hatch, filled isolines, class
// symbols, lines): one number format for all numbers of a legend so that
// they line up, the range captions in Japanese or English words, and the
// measuring step every classified legend runs first.
#pragma once

#include <cstdint>
#include <string>

#include "accessories/legend_layout.h"

struct Class_Caption_Measure {
    double Digit_Width = 0;     // width of "8"
    double Text_Height = 0;     // height of "8"
    double Unit_Height = 0;     // the text height with a unit text, else 0
    double Box_Width = 0;       // box height x box ratio
    double Box_Height = 0;      // the legend's text unit
    int32_t Last_Caption = -1;  // last row with a caption
    double Widest = 0;          // widest caption (plus half a digit), unit or missing word
    int32_t Digits = 1;         // common integer digits
    int32_t Decimals = 0;       // common decimals
};

// The item's class count, held within the class list.
int32_t Legend_Class_Count(const Attribute_Data& ad, int32_t layer, int32_t item);

// digits and decimals common to the lower bounds of classes 0 .. count - 1
// of the item (a sign counts as one digit).
void Common_Number_Format(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t count, int32_t& digits,
                          int32_t& decimals);

// The measuring step: by the item's classes, the legend font and style.
Class_Caption_Measure Make_Class_Captions(Legend_Env& env, const std::string& unit, int32_t layer, int32_t item);

// The caption of class i of n, with bounds b(k) the lower bounds of the
// classes from first_class: words 0 F(b0)"以上", F(bi)"～"F(bi-1)"未満",
// F(bn-2)"未満"; words 1 " or more", "-", "less than " (the last without
// its padding).
std::string Make_Range_Caption(const Attribute_Data& ad, int32_t first_class, int32_t i, int32_t n, int32_t digits,
                               int32_t decimals, int32_t words, int16_t comma);

// The caption of row i: the class name of a category item, else the range.
std::string Class_Row_Caption(Legend_Env& env, int32_t layer, int32_t item, int32_t i, int32_t digits,
                              int32_t decimals);
// The lower bound of class i in the common format.
std::string Class_Bound_Caption(Legend_Env& env, int32_t layer, int32_t item, int32_t i, int32_t digits,
                                int32_t decimals);
// True when the rows get one caption each (category item or separated style).
bool Captions_Per_Row(const Legend_Env& env, int32_t layer, int32_t item);

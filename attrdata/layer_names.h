// The name a layer is shown by.  A layer may have no name (text data of one
// layer, a layer pasted without one); every window, message and exported
// page then shows the same stand-in, while the data keep the empty name.
#pragma once

#include <cstdint>
#include <string>

struct Attribute_Data;

// The layer's name, or "レイヤ" and its number from 1 when it has none;
// empty for an index that is no layer's.
std::string Get_Layer_Shown_Name(const Attribute_Data& ad, int32_t layer);

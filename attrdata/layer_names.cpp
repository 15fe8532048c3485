/*
 * Picks the text to show for a layer, without changing the layer itself.
 */
#include "attrdata/layer_names.h"

#include "attrdata/attribute_data.h"

std::string Get_Layer_Shown_Name(const Attribute_Data& ad, int32_t layer) {
    if (!Valid_Layer(ad, layer)) return {};
    const std::string& name = ad.Layers[static_cast<size_t>(layer)].Name;
    // Index 0 without a name gives "レイヤ1".
    return name.empty() ? "レイヤ" + std::to_string(layer + 1) : name;
}

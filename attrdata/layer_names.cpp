#include "attrdata/layer_names.h"

#include "attrdata/attribute_data.h"

std::string Get_Layer_Shown_Name(const Attribute_Data& ad, int32_t layer) {
    if (layer < 0 || layer >= ad.Data_Info.Layer_Num || static_cast<size_t>(layer) >= ad.Layers.size()) return {};
    const std::string& name = ad.Layers[static_cast<size_t>(layer)].Name;
    return name.empty() ? "レイヤ" + std::to_string(layer + 1) : name;
}

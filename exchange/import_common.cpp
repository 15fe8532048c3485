/*
 * Gives an import its object group and, unless its shape is point, a line kind switched on for
 * that group.
 */
#include "exchange/import_common.h"

#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape, const Style_Presets& presets) {
    const int32_t group = Add_ObjectKind(map, name, shape, -1);
    if (shape == Shape_Point) return;
    const int32_t kind = Add_LineKind(map, name, presets.Default_Line_Pattern, -1);
    std::vector<bool>& use = map.ObjectKind_Data[std::size_t(group)].Use_LineKind;
    // Flags are indexed by line kind: kind 3 needs four entries, and a longer list is not cut.
    if (use.size() < std::size_t(kind + 1)) use.resize(std::size_t(kind + 1), false);
    use[std::size_t(kind)] = true;
}

// The surroundings of the attribute procedures.  New classes, symbols,
// datasets and settings copy the start-up style presets of
// styles/style_presets.h; tests build their own.
#pragma once

#include <cstdint>

#include "styles/style_presets.h"  // Style_Presets: the default records and the hatch table

// What the attribute procedures read besides the attribute data itself: the
// loaded map (object groups and their mesh kinds), the default styles and the
// option that picks the symbol-size mode for counts on area layers.
struct Map_Data;
struct Attribute_Env {
    const Map_Data* Map = nullptr;          // null: no map loaded
    const Style_Presets* Styles = nullptr;  // null: blank records
    int16_t AutoModeDistinction = 1;        // 1 on (the factory value)
};

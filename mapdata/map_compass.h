// The default compass of a newly built or loaded map: a record of the map,
// set from the style presets and the program's compass options.
#pragma once

#include <cstdint>

#include "mapdata/map_data.h"

// Resets the map's compass: no direction texts, the default mark with the
// compass mark and size of the options, fill colour 0, frame width 0.3,
// turned by the map's north angle (whole degrees), the default font,
// visible, one twentieth in from the north-west corner of the extent.
void Init_Compass_Setting(Map_Data& map, const Mark_Info& default_mark, const Font_Info& default_font,
                          int32_t compass_mark, int16_t compass_size);

// Re-projecting a whole latitude/longitude map: a new projection and/or a
// new central longitude in the header, every vertex and every
// representative point of every period recomputed from its latitude and
// longitude, then the rectangles, the extent and the compass.  The datum,
// the coordinate kind and everything else stay.
#pragma once

#include <cstdint>
#include <string>

#include "mapdata/coordinate_codes.h"

struct Map_Data;
struct Program_Option_Info;
struct Style_Presets;

// The central longitude the dialog's choice gives: 0 the current one, 1 the
// middle of the map's extent in longitude, 2 the typed text.  False with the
// message when the text is empty ("中央経線の経度を指定してください。") or
// outside -180..180 ("中央経線の指定値は-180～180の間です。").
bool Get_Convert_Center(const Map_Data& map, int32_t choice, const std::string& text, float& center,
                        std::string& message);

// Converts the map.  False with the message, and the map untouched, when a
// point cannot be shown in the new projection (Mercator and Miller reach
// infinity at the poles).  `program` gives the compass mark and size,
// `presets` its default mark and font.
bool Convert_Map_Projection(Map_Data& map, Map_Projection projection, float center, const Program_Option_Info& program,
                            const Style_Presets& presets, std::string& message);

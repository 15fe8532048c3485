// The font record, with the box behind a text.
// A plain value record of styles/style_records.h (the file layout and units
// are described there).
#pragma once

#include <cstdint>
#include <string>

#include "styles/tile_records.h"

// ---- fonts ------------------------------------------------------------------

struct Font_Info {
    int32_t Color = 0;
    float Size = 0;  // text height: percent of the base size, or pixels in size mode 2
    // The three style flags are kept as stored: Bold is any non-zero value,
    // while only -1 counts as italic for the width of the background box.
    int16_t Italic = 0;
    int16_t Bold = 0;
    int16_t Underline = 0;
    std::string Face;         // face name as stored (for instance a Windows face name)
    int32_t Angle = 0;        // degrees, counter-clockwise on the device
    Tile_Pattern Background;  // fill of the box behind the text
    Line_Pattern Frame;       // frame line of that box
};

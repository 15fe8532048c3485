// The picture library entry record.
// A plain value record of styles/style_records.h (the file layout and units
// are described there).
#pragma once

#include <cstdint>

// ---- picture library --------------------------------------------------------

// One entry of a map data set's picture library.  The bitmaps themselves are
// held by the drawing engine's picture store.
struct Picture_Info {
    int32_t Width = 0;         // pixels
    int32_t Height = 0;        // pixels
    bool Transparent = false;  // pixels of Transparent_Color are not drawn
    int32_t Transparent_Color = 0;
    bool Inner_Color_On = false;  // pixels of Inner_Color take the mark's colour
    int32_t Inner_Color = 0;
};

// The mark record: a shape, a word or a picture.
// A plain value record of styles/style_records.h (the file layout and units
// are described there).
#pragma once

#include <cstdint>
#include <string>

#include "styles/font_records.h"

// ---- marks ------------------------------------------------------------------

struct Mark_Info {
    int16_t Kind = 0;    // 0 shape, 1 word, 2 picture
    int16_t Shape = 0;   // index into the mark-shape table
    Tile_Pattern Fill;   // fill of the shape's circles and polygons
    Line_Pattern Frame;  // outline of the shape, pattern of its polylines
    std::string Word;    // text of a word mark
    // Font of a word mark.  Its Angle turns every kind of mark, its Background
    // and Frame are the box behind shape and picture marks, its Color is the
    // inner colour given to pictures, and its Size keeps the mark's full size.
    Font_Info Font;
    int32_t Picture = 0;  // index into the picture list, -1 none
};

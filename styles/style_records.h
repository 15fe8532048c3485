// The style records every drawing routine draws from: line patterns, tile
// (fill) patterns, fonts, marks, arrow heads and the entries of a picture
// library.
//
// Each kind of record has a header of its own (line_records.h,
// tile_records.h, font_records.h, mark_records.h, arrow_records.h,
// picture_records.h); a file includes those it uses, and this one all.
//
// They are plain value records, copied whole wherever they are kept.  Data
// files and map files store them field by field in the order declared here,
// packed little-endian without alignment gaps: Int16 as int16_t, Long as
// int32_t, Single as float, a flag as Int16 -1 / 0, a text as an Int16 byte
// count followed by its CP932 bytes.  File images:
//   Line_Pattern 458 bytes + 12 texts, Tile_Pattern 486 + 14,
//   Font_Info 962 + 27, Mark_Info 1914 + 54, Arrow_Info 18, Picture_Info 20.
//
// Colours are 32-bit RGB values: red + 256 * green + 65536 * blue.
// Lengths, widths, sizes, intervals and distances are percentages of the
// base size of the map unless a field says otherwise.
//
// A default-constructed record is blank (every number 0, every flag off,
// every text empty), which is what a reader starts from; the program's
// start-up defaults are built from these by the main window.
#pragma once

#include "styles/arrow_records.h"
#include "styles/font_records.h"
#include "styles/line_records.h"
#include "styles/mark_records.h"
#include "styles/picture_records.h"
#include "styles/tile_records.h"

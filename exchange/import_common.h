// Small steps the importers of this folder build their maps with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"  // Code_Page_Sniffer, Sjis_Lead_Byte
#include "common/geometry.h"

struct Map_Data;
struct Style_Presets;

// Appends the object group of a file, and for lines and polygons a line
// kind of the same name, with the default line pattern of `presets`, that
// the group may use.
void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape, const Style_Presets& presets);

// Byte-level helpers of the readers and writers (the code page of texts:
// common/code_page.h).
// Four bytes little-endian.
inline uint32_t Get_LE32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The lowest `bytes` bytes of v, little-endian.
inline void Append_LE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

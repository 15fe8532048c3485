// A picked grid-square sheet, as the grid-square index map hands it to the
// mesh elevation readers and the importers, and the cell kinds they ask for.
#pragma once

#include <cstdint>
#include <string>

// One picked sheet: its grid-square code and its sheet name.
struct Mesh_Sheet {
    std::string Code;
    std::string Name;
    bool operator==(const Mesh_Sheet&) const = default;
};

// The cell kinds the importers ask for.
inline constexpr int32_t Mesh_Kind_Secondary = 1;  // 6-digit grid squares
inline constexpr int32_t Mesh_Kind_Primary = 2;    // 4-digit grid squares

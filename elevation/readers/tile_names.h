// One-degree tile names and the world range of the elevation import: the
// names "N35E139" (latitude letter first: SRTM3, ASTER GDEM and the divided
// SRTM30 files) and "E020N40" (longitude letter first: the SRTM30 source
// tiles), the range chosen on the world range window in whole degrees, its
// size in tiles, and the cutting of a degree text.
#pragma once

#include <cstdint>
#include <string>

// The text up to and including its first "度"; empty when it holds none.
std::string Cut_Degree(const std::string& text);

// Reads "E020N40" (longitude letter, three digits, latitude letter, two
// digits; letters in either case): false, and the outputs untouched, when
// the text does not start with a corner of that form.
bool Get_IdoKedo_Value_WENS(const std::string& text, int32_t& latitude, int32_t& longitude);
// The same for "N35E139".
bool Get_IdoKedo_Value_NSWE(const std::string& text, int32_t& latitude, int32_t& longitude);
// "N" or "S" and two latitude digits, then (a longitude above 179 reduced by
// 360) "E" or "W" and three longitude digits: (35, 139) N35E139, (-5, 200)
// S05W160.
std::string Get_IdoKedo_Strings_NSWE(int32_t latitude, int32_t longitude);

// The longitude one degree east, 179 followed by -180.
inline int32_t Next_Longitude(int32_t longitude) { return longitude >= 179 ? -180 : longitude + 1; }

// The chosen world range in whole degrees: south and north edges, and west
// and east edges counted eastwards (across the 180th meridian when the west
// edge is greater); an east edge of 180 is kept as -180.
struct World_Range {
    int32_t SRTM_SIdo = 0;   // south edge (north edge when the caller has not ordered them)
    int32_t SRTM_SKedo = 0;  // west edge
    int32_t SRTM_EIdo = 0;   // north edge, exclusive
    int32_t SRTM_EKedo = 0;  // east edge, exclusive
    bool SRTM_SetF = false;  // a range has been chosen
    bool operator==(const World_Range&) const = default;
};

// The size of the range in tiles: the height is |north - south|, the width
// the one-degree steps eastwards from the west edge until the east edge
// (equal edges: 360).
void Get_SRTM_Range_Size(const World_Range& range, int32_t& width, int32_t& height);

// The range as the readers take it: an east edge of 180 turned into -180,
// longitudes folded into -180..179, and south and north ordered.
World_Range Normalized_Range(World_Range range);

/*
 * Converts between whole-degree corners and the tile names made from them, and does range
 * arithmetic on a globe whose longitudes wrap. Both name readers go through one parser and differ
 * only in where the letters stand, so they accept and refuse by the same checks. The width of a
 * range is counted on folded longitudes, one step of Next_Longitude at a time.
 */
#include "elevation/readers/tile_names.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

std::string Cut_Degree(const std::string& text) {
    const size_t p = text.find("度");
    return p == std::string::npos ? std::string() : text.substr(0, p + std::string("度").size());
}

namespace {

// `digits` decimal digits from `at`; -1 when they are not all digits.
int32_t Digits(const std::string& s, size_t at, size_t digits) {
    if (s.size() < at + digits) return -1;
    int32_t v = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// +1 or -1 for the letter (either case), 0 when it is neither.
int Sign(char c, char plus, char minus) {
    const char u = char(std::toupper(static_cast<unsigned char>(c)));
    return u == plus ? 1 : u == minus ? -1 : 0;
}

}  // namespace

namespace {

// A corner whose latitude letter stands at lat_at (two digits after it) and
// longitude letter at lon_at (three digits after it).
bool Read_Corner(const std::string& text, size_t lat_at, size_t lon_at, int32_t& latitude, int32_t& longitude) {
    // Seven characters hold either form, so this covers the two letter reads below; what follows
    // the seventh is ignored, and a whole file name can be passed.
    if (text.size() < 7) return false;
    const int lat_sign = Sign(text[lat_at], 'N', 'S'), lon_sign = Sign(text[lon_at], 'E', 'W');
    const int32_t lat = Digits(text, lat_at + 1, 2), lon = Digits(text, lon_at + 1, 3);
    if (!lon_sign || !lat_sign || lon < 0 || lat < 0 || lon > 180 || lat > 90) return false;
    latitude = lat_sign * lat;
    longitude = lon_sign * lon;
    return true;
}

}  // namespace

bool Get_IdoKedo_Value_WENS(const std::string& text, int32_t& latitude, int32_t& longitude) {
    return Read_Corner(text, 4, 0, latitude, longitude);
}

bool Get_IdoKedo_Value_NSWE(const std::string& text, int32_t& latitude, int32_t& longitude) {
    return Read_Corner(text, 0, 3, latitude, longitude);
}

std::string Get_IdoKedo_Strings_NSWE(int32_t latitude, int32_t longitude) {
    if (longitude > 179) longitude -= 360;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%02d%c%03d", latitude < 0 ? 'S' : 'N', std::abs(latitude),
                  longitude < 0 ? 'W' : 'E', std::abs(longitude));
    return buf;
}

void Get_SRTM_Range_Size(const World_Range& range, int32_t& width, int32_t& height) {
    height = std::abs(range.SRTM_EIdo - range.SRTM_SIdo);
    const World_Range r = Normalized_Range(range);
    int32_t lon = r.SRTM_SKedo;
    width = 0;
    // The step comes before the test, so equal edges go round the full circle: 0 to 0 gives 360,
    // while 179 to -179 passes -180 and gives 2.
    do {
        lon = Next_Longitude(lon);
        ++width;
    } while (lon != r.SRTM_EKedo && width < 360);
}

World_Range Normalized_Range(World_Range r) {
    auto fold = [](int32_t lon) {
        // The remainder keeps its sign and lies in -359..359, so one shift is enough: 540 becomes
        // 180 and then -180, and -190 becomes 170.
        lon %= 360;
        if (lon < -180) lon += 360;
        if (lon > 179) lon -= 360;
        return lon;
    };
    r.SRTM_SKedo = fold(r.SRTM_SKedo);
    r.SRTM_EKedo = fold(r.SRTM_EKedo);
    if (r.SRTM_EIdo < r.SRTM_SIdo) std::swap(r.SRTM_EIdo, r.SRTM_SIdo);
    return r;
}

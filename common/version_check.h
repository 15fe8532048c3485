// The published version number and the program's own, for the online check
// for a newer version.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/numbers.h"

// The number a version file holds: its leading decimal number (blanks
// skipped); 0 for a text that does not start with one (an error page, a
// garbage body) and for anything that is no usable version (negative, not
// finite).
inline float Parse_Version_Text(std::string_view text) {
    while (!text.empty() &&
           (text.front() == '\r' || text.front() == '\n' || text.front() == '\t' || text.front() == ' '))
        text.remove_prefix(1);
    const double v = Lenient_Number_Value(text);
    if (!std::isfinite(v) || v < 0 || v > 1e6) return 0;
    return float(v);
}

// major + minor / 10 + revision / 100: version 2, minor 3, revision 5 is 2.35.
inline float Program_Version_Number(int32_t major, int32_t minor, int32_t revision) {
    return float(major + minor / 10.0 + revision / 100.0);
}

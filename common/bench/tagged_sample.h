// The text of a tagged data file as users' files are: a map line, Japanese
// captions and units, then `rows` rows each named in Japanese (地点000000,
// ...) with `items` number cells (integers and decimals, a few missing).
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace zv_bench {

// The name of row `i` of the text below.
inline std::string Tagged_Sample_Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "地点%06d", i);
    return name;
}

inline std::string Tagged_Sample_Text(int rows, int items) {
    std::mt19937 rng(7);
    std::string t = "MAP,big\r\nMISSING,ON\r\nTITLE";
    for (int j = 0; j < items; ++j) t += ",項目" + std::to_string(j);
    t += "\r\nUNIT";
    for (int j = 0; j < items; ++j) t += j % 2 ? ",人" : ",％";
    t += "\r\n";
    for (int i = 0; i < rows; ++i) {
        t += Tagged_Sample_Name(i);
        for (int j = 0; j < items; ++j) {
            const unsigned r = rng();
            if (r % 97 == 0)
                t += ",";
            else if (j % 2)
                t += "," + std::to_string(r % 100000);
            else
                t += "," + std::to_string(r % 1000) + "." + std::to_string(r % 100);
        }
        t += "\r\n";
    }
    return t;
}

}  // namespace zv_bench

#include "common/mesh_code.h"

#include <vector>

namespace {

// The characters (code points) of a UTF-8 text.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t next = pos + 1;
        while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80) ++next;
        out.push_back(s.substr(pos, next - pos));
        pos = next;
    }
    return out;
}

// Leading decimal integer of the characters [from, from + count): blanks are
// skipped, a sign is allowed, reading stops at the first other character
// (so a non-digit reads as 0).
int field_value(const std::vector<std::string>& chars, size_t from, size_t count) {
    int value = 0;
    bool negative = false, started = false;
    for (size_t i = from; i < from + count && i < chars.size(); ++i) {
        const std::string& c = chars[i];
        if (c == " " || c == "\t") continue;
        if (!started && (c == "-" || c == "+")) {
            negative = c == "-";
            started = true;
            continue;
        }
        if (c.size() != 1 || c[0] < '0' || c[0] > '9') break;
        value = value * 10 + (c[0] - '0');
        started = true;
    }
    return negative ? -value : value;
}

}  // namespace

void Get_Mesh_Size(int32_t level, double& width, double& height) {
    // Level 2 (third-level mesh) is 45 x 30 seconds; levels 3..6 divide it.
    constexpr double kThirdW = 45.0 / 3600;
    constexpr double kThirdH = 30.0 / 3600;
    switch (level) {
    case 0:
        width = 1;
        height = 2400.0 / 3600;
        break;
    case 1:
        width = 0.125;
        height = 300.0 / 3600;
        break;
    case 2:
        width = kThirdW;
        height = kThirdH;
        break;
    case 3:
        width = kThirdW / 2;
        height = kThirdH / 2;
        break;
    case 4:
        width = kThirdW / 4;
        height = kThirdH / 4;
        break;
    case 5:
        width = kThirdW / 8;
        height = kThirdH / 8;
        break;
    case 6:
        width = kThirdW / 10;
        height = kThirdH / 10;
        break;
    default:
        width = 0;
        height = 0;
        break;
    }
}

std::string Mesh_Level_Name(int32_t level) {
    // The first three are written with full-width digits.
    static const char* const names[7] = {"１次メッシュ", "２次メッシュ", "３次メッシュ", "1/2メッシュ",
                                         "1/4メッシュ",  "1/8メッシュ",  "1/10メッシュ"};
    return level >= 0 && level <= 6 ? names[level] : "";
}

int32_t Mesh_Code_Length(int32_t level) {
    static constexpr int32_t lengths[7] = {4, 6, 8, 9, 10, 11, 10};
    return level >= 0 && level <= 6 ? lengths[level] : 0;
}

void MeshCode_to_Rect(Rect_Data& rect, int32_t level, const std::string& code) {
    std::vector<std::string> c = characters(code + "0000000000");
    c.resize(11);  // cut to 11; an empty code leaves the last slot empty, which reads as 0
    const int p = field_value(c, 0, 2);
    const int u = field_value(c, 2, 2);
    const int q = field_value(c, 4, 1);
    const int v = field_value(c, 5, 1);
    const int r = field_value(c, 6, 1);
    const int w = field_value(c, 7, 1);
    const int d9 = field_value(c, 8, 1);
    const int d10 = field_value(c, 9, 1);
    const int d11 = field_value(c, 10, 1);

    // Edges are counted in whole units of 0.75 seconds of latitude and 1.125
    // seconds of longitude, the largest steps that divide every cell size of
    // every level.  Each edge is then converted to degrees once, so cells that
    // share an edge get bit-identical coordinates and the children of a cell
    // tile it exactly.
    int64_t south = int64_t{p} * 3200 + q * 400 + r * 40;
    int64_t west = (int64_t{u} + 100) * 3200 + v * 400 + w * 40;
    if (level == 6) {
        south += d9 * 4;
        west += d10 * 4;
    } else {
        if (d9 == 3 || d9 == 4) south += 20;
        if (d9 == 2 || d9 == 4) west += 20;
        if (d10 == 3 || d10 == 4) south += 10;
        if (d10 == 2 || d10 == 4) west += 10;
        if (d11 == 3 || d11 == 4) south += 5;
        if (d11 == 2 || d11 == 4) west += 5;
    }
    int64_t size = 0;  // the cell's height and width in the same units
    switch (level) {
    case 0: size = 3200; break;
    case 1: size = 400; break;
    case 2: size = 40; break;
    case 3: size = 20; break;
    case 4: size = 10; break;
    case 5: size = 5; break;
    case 6: size = 4; break;
    default: break;
    }
    auto lat = [](int64_t units) { return static_cast<float>(units * 0.75 / 3600); };
    auto lon = [](int64_t units) { return static_cast<float>(units * 1.125 / 3600); };
    rect.X1 = lon(west);
    rect.Y1 = lat(south);
    rect.X2 = lon(west + size);
    rect.Y2 = lat(south + size);
}

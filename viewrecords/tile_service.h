// The web tile services that background images can come from (XYZ tiles),
// the tables of them the program offers, and the requests and cache file
// names of their tiles.  The tables are built once at start-up from fixed
// rows and the server endpoints of a bundled configuration; a background
// setting (BackImage_Setting) refers to them by kind and index.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Tile_Service {
    std::string Menu_Name;     // name in the dialog; first part of every cache file name
    std::string Credit;        // drawn on the map; two lines joined by CR LF
    std::string Base_Address;  // endpoint and fixed path, ending with "/"; empty: no server set
    std::string Reserved;      // never set
    int16_t TMS = 0;           // -1 rows are counted from the south
    int16_t Min_Zoom = 0;
    int16_t Max_Zoom = 0;
    std::string Extension;  // ".png" or ".jpg"
};

struct Tile_Service_Tables {
    std::vector<Tile_Service> Tile_Service_List;         // background kind 7, 16 services
    Tile_Service Tile_Service_OSM;                       // kind 9
    Tile_Service Tile_Service_Kanto;                     // kind 4
    Tile_Service Tile_Service_Kiban;                     // kind 3
    std::vector<Tile_Service> Tile_Service_OldMap_List;  // kind 8, the configured catalogue
    // Tile_Service_List index of an older setting's combo index 0 .. 10.
    std::array<int32_t, 11> Old_Tile_Index_Map{5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 11};
};

// The program's tables, built at start-up; the background drawing takes
// tables as an argument (mainwindow/program_state.h lists the program-wide
// records).
inline Tile_Service_Tables Program_Tile_Services;

// The row a request names for row `y` counted from the north at zoom z: the
// same row, or 2^z - 1 - y for a service that counts from the south.
inline int64_t Tile_Request_Row(const Tile_Service& s, int32_t z, int64_t y) {
    return s.TMS == -1 ? (int64_t(1) << z) - 1 - y : y;
}

// The address of tile (x, y) at zoom z (z 0 .. 30): the base address, z,
// "/", x, "/", the request row and the extension.  Empty when the service
// has no server set or z is out of range.
inline std::string Tile_Address(const Tile_Service& s, int32_t z, int64_t x, int64_t y) {
    if (s.Base_Address.empty() || z < 0 || z > 30) return {};
    return s.Base_Address + std::to_string(z) + "/" + std::to_string(x) + "/" +
           std::to_string(Tile_Request_Row(s, z, y)) + s.Extension;
}

// A text usable as one file name: "/", "\" and control characters become
// "_", a run of dots becomes "_" unless it is one dot between other
// characters, and the result is cut, at a character boundary, to at most
// `max_bytes` bytes (at least one character, "_" for an empty text).
inline std::string Safe_File_Name(const std::string& text, size_t max_bytes = 255) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            size_t j = i;
            while (j < text.size() && text[j] == '.') ++j;
            const bool single = j - i == 1 && i > 0 && j < text.size();
            out += single ? "." : "_";
            i = j - 1;
        } else {
            out.push_back(c < 0x20 || c == 0x7F || c == '/' || c == '\\' ? '_' : text[i]);
        }
    }
    if (out.empty()) out = "_";
    if (out.size() > max_bytes) {
        size_t cut = max_bytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut == 0 ? 0 : cut);
        if (out.empty()) out = "_";
    }
    return out;
}

// The cache file name of tile (x, y) at zoom z: the menu name, "-", z, "-",
// x, "-", the request row and the extension, made a safe file name of at
// most 255 bytes (the menu name is shortened when needed).
inline std::string Tile_Cache_File_Name(const Tile_Service& s, int32_t z, int64_t x, int64_t y) {
    const std::string tail = "-" + std::to_string(z) + "-" + std::to_string(x) + "-" +
                             std::to_string(Tile_Request_Row(s, z, y)) +
                             Safe_File_Name("x" + s.Extension, 16).substr(1);  // the dot kept
    const size_t room = tail.size() < 254 ? 255 - tail.size() : 1;
    return Safe_File_Name(s.Menu_Name, room) + tail;
}

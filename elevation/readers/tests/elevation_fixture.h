// Synthetic elevation files written byte for byte as the readers (and GDAL's
// drivers) expect them: SRTM3 .hgt, divided SRTM30 tiles, ETOPO5.DOS, ASTER
// GDEM GeoTIFFs, 50 m mesh .mem files (with the header GDAL's JDEM driver
// needs) and DEM10 / DEM5 GML files.  Heights come from a smooth function
// of longitude and latitude so that neighbouring files fit together.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace elevation_test {

using Height = std::function<double(double lon, double lat)>;

// A hill of 300 m over a plain of 50 m, centred at (lon, lat).
inline Height Hill(double lon, double lat, double radius) {
    return [=](double x, double y) {
        const double d2 = ((x - lon) * (x - lon) + (y - lat) * (y - lat)) / (radius * radius);
        return 50 + 300 * std::exp(-d2);
    };
}

inline bool Write_File(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The bytes of a file, read at once (empty when it cannot be read).
inline std::string Read_File(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

inline void Put_BE(std::string& b, size_t at, int16_t v) {
    b[at] = char(uint16_t(v) >> 8);
    b[at + 1] = char(uint16_t(v) & 0xff);
}
inline void Put_LE(std::string& b, size_t at, int16_t v) {
    b[at] = char(uint16_t(v) & 0xff);
    b[at + 1] = char(uint16_t(v) >> 8);
}
inline void Put_LE32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}
inline int16_t Sample(const Height& h, double lon, double lat) { return int16_t(std::lround(h(lon, lat))); }

// SRTM3: 1201 x 1201 BE, row 0 the north edge.
inline std::string SRTM3_Bytes(int lat, int lon, const Height& h) {
    std::string b(2 * 1201 * 1201, '\0');
    for (int y = 0; y <= 1200; ++y)
        for (int x = 0; x <= 1200; ++x) Put_BE(b, size_t(2402 * y + 2 * x), Sample(h, lon + x / 1200.0, lat + 1 - y / 1200.0));
    return b;
}

// Divided SRTM30: 120 x 120 BE, sample centres 1/120 degree apart from the
// north-west corner.
inline std::string SRTM30_Tile_Bytes(int lat, int lon, const Height& h) {
    std::string b(28800, '\0');
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) Put_BE(b, size_t(240 * y + 2 * x), Sample(h, lon + x / 120.0, lat + 1 - y / 120.0));
    return b;
}

// An SRTM30 source tile (north-west corner lat, lon): rows x cols BE,
// sample (r, c) = a value that names its place.
inline int16_t Source_Sample(int r, int c) { return int16_t((r * 7 + c * 3) % 30000 - 500); }
inline std::string SRTM30_Source_Bytes(int cols, int rows) {
    std::string b(size_t(2) * size_t(cols) * size_t(rows), '\0');
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) Put_BE(b, size_t(2) * (size_t(r) * size_t(cols) + size_t(c)), Source_Sample(r, c));
    return b;
}

// ETOPO5: 4320 x 2160 LE, row 0 at 90 N, column 0 at 0 E, 1/12 degree.
inline std::string ETOPO5_Bytes(const Height& h) {
    std::string b(size_t(8640) * 2160, '\0');
    for (int r = 0; r < 2160; ++r)
        for (int c = 0; c < 4320; ++c) {
            double lon = c / 12.0;
            if (lon >= 180) lon -= 360;
            Put_LE(b, size_t(8640) * size_t(r) + size_t(2 * c), Sample(h, lon, 90 - r / 12.0));
        }
    return b;
}

// ASTER GDEM: "II*\0", the samples from byte 8 (3601 x 3601 LE int16), then
// the IFD; GDAL's GTiff driver reads it too.
inline std::string ASTER_Bytes(int lat, int lon, const Height& h, int16_t void_value = 0, int void_count = 0) {
    const uint32_t data = 2u * 3601 * 3601;
    std::string b(8 + data, '\0');
    b[0] = 'I', b[1] = 'I', b[2] = 42, b[3] = 0;
    Put_LE32(b, 4, 8 + data);
    for (int y = 0; y <= 3600; ++y)
        for (int x = 0; x <= 3600; ++x)
            Put_LE(b, 8 + size_t(7202) * size_t(y) + size_t(2 * x),
                   y == 0 && x < void_count ? void_value : Sample(h, lon + x / 3600.0, lat + 1 - y / 3600.0));
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const Entry entries[] = {{256, 3, 1, 3601}, {257, 3, 1, 3601}, {258, 3, 1, 16},   {259, 3, 1, 1},
                             {262, 3, 1, 1},    {273, 4, 1, 8},    {277, 3, 1, 1},    {278, 3, 1, 3601},
                             {279, 4, 1, data}, {339, 3, 1, 2}};
    std::string ifd(2 + 12 * std::size(entries) + 4, '\0');
    ifd[0] = char(std::size(entries));
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const size_t at = 2 + 12 * i;
        ifd[at] = char(e.tag & 0xff), ifd[at + 1] = char(e.tag >> 8);
        ifd[at + 2] = char(e.type), ifd[at + 3] = 0;
        Put_LE32(ifd, at + 4, e.count);
        Put_LE32(ifd, at + 8, e.value);
    }
    return b + ifd;
}

// The south-west corner of a secondary mesh in degrees.
inline void Secondary_Corner(int code, double& lon, double& lat) {
    const int pp = code / 10000, uu = (code / 100) % 100, q = (code / 10) % 10, v = code % 10;
    lat = (pp + q / 8.0) / 1.5;
    lon = uu + 100 + v / 8.0;
}

// 50 m mesh (200 x 200 cells of 2.25" x 1.5"): a header line of 1009 bytes
// that GDAL's JDEM driver accepts (dates, sizes, corners), with row flags
// from byte 226; one record per flagged row: the code, the row number and
// 200 fields of 5 characters in 0.1 m.  Rows whose flag is not '1' have no
// record.
inline std::string Mem_Bytes(int code, const Height& h, const std::vector<int>& unflagged_rows = {}) {
    double lon0, lat0;
    Secondary_Corner(code, lon0, lat0);
    std::string head(1009, ' ');
    auto put = [&](size_t at, const std::string& s) { head.replace(at, s.size(), s); };
    put(0, std::to_string(code));
    put(11, "1999");
    put(15, "2000");
    put(19, "2001");
    put(23, "200");
    put(26, "200");
    auto dms = [](double deg) {
        const int total = int(std::lround(deg * 3600));
        char b[16];
        std::snprintf(b, sizeof b, "%03d%02d%02d", total / 3600, total / 60 % 60, total % 60);
        return std::string(b);
    };
    put(29, dms(lat0));
    put(36, dms(lon0));
    put(43, dms(lat0 + 5 / 60.0));
    put(50, dms(lon0 + 7.5 / 60.0));
    std::string flags(200, '1');
    for (int r : unflagged_rows) flags[size_t(r)] = '0';
    put(225, flags);
    std::string out = head + "\r\n";
    for (int y = 0; y < 200; ++y) {
        if (flags[size_t(y)] != '1') continue;
        char lead[16];
        std::snprintf(lead, sizeof lead, "%06d%03d", code, y + 1);
        std::string rec = lead;
        for (int x = 0; x < 200; ++x) {
            const double lon = lon0 + (x + 0.5) * 2.25 / 3600, lat = lat0 + 5 / 60.0 - (y + 0.5) * 1.5 / 3600;
            char f[8];
            std::snprintf(f, sizeof f, "%5ld", std::lround(h(lon, lat) * 10));
            rec += f;
        }
        out += rec + "\r\n";
    }
    return out;
}

// A DEM GML file of nx x ny values, its list starting at (sx, sy).
inline std::string GML_Bytes(int nx, int ny, int sx, int sy, const std::function<double(int x, int y)>& v) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset>\r\n<gml:tupleList>\r\n";
    std::string list;
    for (int i = sy * nx + sx; i < nx * ny; ++i) {
        char f[48];
        std::snprintf(f, sizeof f, "地表面,%.2f\r\n", v(i % nx, i / nx));
        list += f;
    }
    return out + list + "</gml:tupleList>\r\n<gml:startPoint>" + std::to_string(sx) + " " + std::to_string(sy) +
           "</gml:startPoint>\r\n</Dataset>\r\n";
}

}  // namespace elevation_test

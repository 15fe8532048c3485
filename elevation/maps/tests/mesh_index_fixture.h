// A small grid-square index: cells A, B side by side and C above A (kind 2),
// a cell D of kind 1 over A and B, a coast line (kind 0) across the whole
// index and a fine line (kind 1).  Extent (0, 0)-(4, 4).
#pragma once

#include <cstdio>
#include <string>

#include "elevation/maps/mesh_index.h"

namespace mesh_index_test {

inline Mesh_Index_Cell Cell(int32_t kind, const char* code, const char* name, float x1, float y1, float x2, float y2) {
    Mesh_Index_Cell c;
    c.Kind = kind;
    c.Code = code;
    c.Name = name;
    c.Outline = {Point_Data{x1, y1}, Point_Data{x2, y1}, Point_Data{x2, y2}, Point_Data{x1, y2}, Point_Data{x1, y1}};
    return c;
}

inline Mesh_Index_File Small_Index() {
    Mesh_Index_File f;
    f.Extent = Rect_Data{0, 0, 4, 4};
    f.Points = {{0, 3.5f}, {4, 3.5f}, {0.5f, 0}, {0.5f, 4}};
    f.Lines = {Mesh_Index_Polyline{0, 2, 0, {}}, Mesh_Index_Polyline{2, 2, 1, {}}};
    f.Cells = {Cell(2, "5339", "東京", 1, 1, 2, 2), Cell(2, "5340", "千葉", 2, 1, 3, 2),
               Cell(2, "5439", "甲府", 1, 2, 2, 3), Cell(1, "533900", "", 1, 1, 3, 2)};
    return f;
}

inline bool Write_Bytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace mesh_index_test

// Sheets with distinct texts in every area, and a dump of a layer that two
// states can be compared by.
#pragma once

#include "nwGrid/grid_sheets.h"

#include <string>

inline Layer_Shape Shape(int32_t xs, int32_t ys, int32_t fx = 1, int32_t fx2 = 0, int32_t fy = 1, int32_t fy2 = 0) {
    Layer_Shape s;
    s.Xsize = xs;
    s.Ysize = ys;
    s.FixedXsNum = fx;
    s.FixedXsNum2 = fx2;
    s.FixedYsNum = fy;
    s.FixedYsNum2 = fy2;
    return s;
}

// Every cell of layer `layer` gets "<name>:<x>,<y>", except the header
// cells that hold row and column numbers.
inline void Fill_Layer(Grid_Sheets& sheets, int32_t layer) {
    Grid_Layer& l = sheets.Layer(layer);
    for (int32_t x = -l.FixedXsNum; x < l.Xsize; ++x) {
        for (int32_t y = -l.FixedYsNum; y < l.Ysize; ++y) {
            bool numbered = (x == -l.FixedXsNum && y >= 0) || (y == -l.FixedYsNum && x >= 0 && l.FixedYsNum2 >= 1);
            if (!numbered)
                sheets.SetCellText(layer, x, y, l.Name + ":" + std::to_string(x) + "," + std::to_string(y), false);
        }
    }
}

// Three layers "A" (3x4), "B" (4x5, two fixed columns and rows with frames)
// and "C" (2x3), filled.
inline Grid_Sheets Three_Layers() {
    Grid_Sheets s;
    s.Insert_Layer("A", 0, Shape(3, 4), 18, 0);
    s.Insert_Layer("B", 1, Shape(4, 5, 2, 1, 2, 1), 18, 0);
    s.Insert_Layer("C", 2, Shape(2, 3), 18, 0);
    for (int32_t i = 0; i < 3; ++i) Fill_Layer(s, i);
    return s;
}

inline void Select(Grid_Layer& l, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    l.Selected = true;
    l.SelStartX = x1;
    l.SelStartY = y1;
    l.SelEndX = x2;
    l.SelEndY = y2;
}

// Everything a host or the user can observe of a layer.
inline std::string Dump_Layer(const Grid_Layer& l) {
    std::string d = l.Name + "|" + std::to_string(l.Xsize) + "x" + std::to_string(l.Ysize) + "|" +
                    std::to_string(l.FixedXsNum) + "," + std::to_string(l.FixedXsNum2) + "," +
                    std::to_string(l.FixedYsNum) + "," + std::to_string(l.FixedYsNum2) + "|";
    for (const std::string& t : l.Data) d += t + ";";
    for (const Band_Format& f : l.ColFormat) d += std::to_string(f.Size) + "/" + std::to_string(f.Alignment) + ";";
    for (int32_t h : l.RowHeight) d += std::to_string(h) + ";";
    for (const Band_Format& f : l.FixedColFormat) d += std::to_string(f.Size) + "/" + std::to_string(f.Alignment) + ";";
    for (const Band_Format& f : l.FixedRowFormat) d += std::to_string(f.Size) + "/" + std::to_string(f.Alignment) + ";";
    d += "|" + std::to_string(l.SelStartX) + "," + std::to_string(l.SelStartY) + "," + std::to_string(l.SelEndX) + "," +
         std::to_string(l.SelEndY) + "," + std::to_string(l.TopRow) + "," + std::to_string(l.LeftCol) + "|";
    for (const Cell_Table* t : {&l.GridCells, &l.FixedXSCells, &l.FixedYSCells, &l.UpperLeftCells}) {
        for (int32_t x = 0; x < t->Width(); ++x)
            for (int32_t y = 0; y < t->Height(); ++y) d += std::string(t->Get(x, y)) + "\x1f";
        d += "|";
    }
    return d;
}

inline std::string Dump(const Grid_Sheets& s) {
    std::string d = std::to_string(s.CurrentLayer) + "#";
    for (const Grid_Layer& l : s.LayerInfo) d += Dump_Layer(l) + "#";
    return d;
}

// The layers (sheets) of the grid control and the storage operations on
// them: adding a layer, reading and writing cells in each area, the band
// formats, inserting and deleting rows and columns, and reordering and
// removing layers.
//
// A layer is a table of Xsize columns by Ysize rows (the grid cells) framed
// by FixedXsNum fixed columns on its left (row headers), FixedYsNum fixed
// rows on top (column headers) and the upper-left block where they meet.
// The first FixedXsNum2 fixed columns and FixedYsNum2 fixed rows are frame
// bands.  Inside the control every cell has one address in unified
// coordinates: X from -FixedXsNum to Xsize-1, Y from -FixedYsNum to
// Ysize-1; fixed column c is X = c - FixedXsNum, fixed row r is
// Y = r - FixedYsNum.
//
// Each layer owns the texts of its four areas, so an operation on one layer
// never touches another.  Every operation checks its arguments before it
// changes anything and throws Grid_Error (9, 6 or 7) on failure.
#pragma once

#include "nwGrid/cell_table.h"
#include "nwGrid/grid_error.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Width of a column or height of a fixed row, and its alignment:
// -1 left (wrapped), 0 centred, 1 right.
struct Band_Format {
    int32_t Size = 0;
    int32_t Alignment = 0;
};

enum class Grid_Area { Grid, FixedXS, FixedYS, UpperLeft };

// Selection kinds: how a drag extends the selection.
constexpr int32_t Sel_Cells = 0;
constexpr int32_t Sel_Columns = 1;
constexpr int32_t Sel_Rows = 2;

// The arguments of AddLayer besides its name and position.
struct Layer_Shape {
    int32_t Xsize = 1, Ysize = 1;
    int32_t FixedXsNum = 1, FixedXsNum2 = 0;
    int32_t FixedYsNum = 1, FixedYsNum2 = 0;
    bool RightClickEnabled = true;
    bool InputEnabled = true;
    bool GridRowEnabled = true;
    bool GridColEnabled = true;
    bool FixedXSEnabled = true;
    bool FixedYSEnabled = true;
    bool FixedUpperLeftEnabled = true;
};

struct Grid_Layer {
    std::string Name;
    std::array<std::string, 10> Data;  // free for the host
    int32_t Ysize = 0, Xsize = 0;
    std::vector<Band_Format> ColFormat;  // Xsize
    std::vector<int32_t> RowHeight;      // Ysize, pixels
    int32_t FixedYsNum = 0, FixedYsNum2 = 0;
    int32_t FixedXsNum = 0, FixedXsNum2 = 0;
    std::vector<Band_Format> FixedRowFormat;  // FixedYsNum
    int32_t FixedRowsHeight = 0;              // kept by the layout
    std::vector<Band_Format> FixedColFormat;  // FixedXsNum
    int32_t FixedColsWidth = 0;               // kept by the layout
    int32_t UpperLeftAlign = 0;
    int32_t LineColor = 0;  // RGB (red + 256 green + 65536 blue)
    // View: first shown grid row and column, last ones drawn by the latest paint.
    int32_t TopRow = 0, LeftCol = 0, BottomRow = 0, RightCol = 0;
    // Selection in unified coordinates; the start is the current cell.
    bool Selected = false;
    int32_t SelStartX = 0, SelStartY = 0, SelKind = Sel_Cells, SelEndX = 0, SelEndY = 0;
    bool RightClickEnabled = false, InputEnabled = false, GridRowEnabled = false, GridColEnabled = false;
    bool FixedXSEnabled = false, FixedYSEnabled = false, FixedUpperLeftEnabled = false;

    Cell_Table GridCells;       // Xsize x Ysize
    Cell_Table FixedXSCells;    // FixedXsNum x Ysize
    Cell_Table FixedYSCells;    // Xsize x FixedYsNum
    Cell_Table UpperLeftCells;  // FixedXsNum x FixedYsNum

    // The lowest column and row the cursor may reach (the frame bands lie below).
    int32_t Cursor_Min_X() const { return FixedXsNum2 - FixedXsNum; }
    int32_t Cursor_Min_Y() const { return FixedYsNum2 - FixedYsNum; }
    // Width of unified column X, height of unified row Y.
    int32_t Column_Width(int32_t x) const { return x < 0 ? FixedColFormat[x + FixedXsNum].Size : ColFormat[x].Size; }
    int32_t Row_Height(int32_t y) const { return y < 0 ? FixedRowFormat[y + FixedYsNum].Size : RowHeight[y]; }
    // The ordered selection rectangle.
    int32_t Sel_X1() const { return SelStartX < SelEndX ? SelStartX : SelEndX; }
    int32_t Sel_X2() const { return SelStartX < SelEndX ? SelEndX : SelStartX; }
    int32_t Sel_Y1() const { return SelStartY < SelEndY ? SelStartY : SelEndY; }
    int32_t Sel_Y2() const { return SelStartY < SelEndY ? SelEndY : SelStartY; }
    bool In_Selection(int32_t x, int32_t y) const {
        return x >= Sel_X1() && x <= Sel_X2() && y >= Sel_Y1() && y <= Sel_Y2();
    }
    bool Valid_Cell(int32_t x, int32_t y) const {
        return x >= -FixedXsNum && x < Xsize && y >= -FixedYsNum && y < Ysize;
    }
    // The user may edit the cell in place: input is enabled and the cell's
    // area allows it.
    bool Editable(int32_t x, int32_t y) const {
        if (!InputEnabled) return false;
        if (x < 0 && y < 0) return FixedUpperLeftEnabled;
        if (x < 0) return FixedXSEnabled;
        if (y < 0) return FixedYSEnabled;
        return true;
    }
};

// A two-dimensional text array, first index X, both from 0.
struct Text_Array {
    int32_t Width = 0, Height = 0;
    std::vector<std::string> Texts;  // X * Height + Y
    const std::string& At(int32_t x, int32_t y) const { return Texts[std::size_t(x) * Height + y]; }
};

// Element i of a band list or the like, failing with error 9 outside it.
template <class T> T& Grid_At(std::vector<T>& list, int32_t i) {
    if (i < 0 || std::size_t(i) >= list.size()) throw Grid_Error(Grid_Error_Subscript);
    return list[std::size_t(i)];
}

class Grid_Sheets {
public:
    std::vector<Grid_Layer> LayerInfo;  // in tab order
    int32_t CurrentLayer = 0;           // the shown layer

    int32_t LayerCount() const { return int32_t(LayerInfo.size()); }
    Grid_Layer& Layer(int32_t layer);
    const Grid_Layer& Layer(int32_t layer) const;
    Grid_Layer& Current() { return LayerInfo[std::size_t(CurrentLayer)]; }
    const Grid_Layer& Current() const { return LayerInfo[std::size_t(CurrentLayer)]; }

    // No layers at all.
    void Clear();
    // Inserts a layer at `at` (0 .. LayerCount) with empty cells, the default
    // formats (grid rows `row_height` high) and numbered headers.  When the
    // shown layer moved up by the insertion, CurrentLayer follows it and the
    // result is true.
    bool Insert_Layer(std::string_view name, int32_t at, const Layer_Shape& shape, int32_t row_height,
                      int32_t line_color);

    // Cells in unified coordinates.  With `check_enabled` a fixed cell whose
    // area may not be edited by the user is silently left as it is.
    std::string_view GetCellText(int32_t layer, int32_t x, int32_t y) const;
    void SetCellText(int32_t layer, int32_t x, int32_t y, std::string_view text, bool check_enabled);

    // Cells by the indexes of one area.
    std::string_view Area_Text(Grid_Area area, int32_t layer, int32_t x, int32_t y) const;
    void Set_Area_Text(Grid_Area area, int32_t layer, int32_t x, int32_t y, std::string_view text);
    Text_Array Area_Array(Grid_Area area, int32_t layer) const;

    // Rows and columns: n >= 1 empty bands inserted before `at` (0 .. count),
    // or n bands deleted from `at` (never all of them).  New bands take the
    // size (and alignment) of the band they were inserted before, or of the
    // last one when appended.  Headers are renumbered; after a deletion the
    // selection and the view are pulled back inside the layer.
    void InsertRows(int32_t layer, int32_t at, int32_t n);
    void DeleteRows(int32_t layer, int32_t at, int32_t n);
    void InsertCols(int32_t layer, int32_t at, int32_t n);
    void DeleteCols(int32_t layer, int32_t at, int32_t n);

    // Row numbers 1.. into the first fixed column; column numbers into the
    // first fixed row when the layer has a frame row.
    void NumberHeaders(int32_t layer);

    // Layer records move whole, with their cells.
    void SwapLayers(int32_t a, int32_t b);
    void Move_Layer(int32_t from, int32_t to);
    void RemoveLayer(int32_t layer);

private:
    void Check_Total(Grid_Area area, int64_t change) const;
    // Rows or columns: `count` bands across `cross` grid bands and `fixed`
    // fixed ones; `bands` their sizes, `move_cells` moves the texts.
    template <class Band, class Move_Cells> void Insert_Bands(int32_t& count, int32_t cross, int32_t fixed,
                                                              Grid_Area fixed_area, std::vector<Band>& bands,
                                                              int32_t at, int32_t n, Move_Cells move_cells);
    template <class Band, class Move_Cells>
    void Delete_Bands(int32_t& count, std::vector<Band>& bands, int32_t at, int32_t n, Move_Cells move_cells);
};

void Number_Headers(Grid_Layer& layer);

// Size of unified row Y (a fixed row's format, or a grid row's height) and
// of unified column X.
inline void Set_Row_Size(Grid_Layer& l, int32_t y, int32_t size) {
    if (y < 0)
        l.FixedRowFormat[std::size_t(y + l.FixedYsNum)].Size = size;
    else
        l.RowHeight[std::size_t(y)] = size;
}
inline void Set_Column_Size(Grid_Layer& l, int32_t x, int32_t size) {
    if (x < 0)
        l.FixedColFormat[std::size_t(x + l.FixedXsNum)].Size = size;
    else
        l.ColFormat[std::size_t(x)].Size = size;
}

// Pixel sums kept in the layer: FixedColsWidth and FixedRowsHeight.
void Sum_Fixed_Bands(Grid_Layer& layer);

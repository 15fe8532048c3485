/*
 * Keeps the layer list and the cell storage of its layers consistent. Calls that name an existing
 * layer resolve it through Layer(), check indexes and cell counts, and only then change anything.
 * Row and column changes share a pair of templates that keep formats, cell tables and the count in
 * step, after which the headers are renumbered. Cell counts must fit in 32 bits both within a
 * layer and summed over all layers for each area. CurrentLayer follows an insertion, while
 * swapping, moving and removing layers leave it as it is.
 */
#include "nwGrid/grid_sheets.h"

#include <algorithm>
#include <charconv>
#include <new>

namespace {

void Fail() { throw Grid_Error(Grid_Error_Subscript); }

// Both factors must lie within the int32_t range, so that the 64-bit product cannot wrap before
// the comparison: 50000 x 50000 = 2,500,000,000 is above 2,147,483,647 and throws.
void Check_Product(int64_t a, int64_t b) {
    if (a * b > INT32_MAX) throw Grid_Error(Grid_Error_Overflow);
}

// One factor is widened before multiplying, since the product of two 32-bit counts may not fit in
// 32 bits.
int64_t Area_Cells(const Grid_Layer& l, Grid_Area area) {
    switch (area) {
    case Grid_Area::Grid: return int64_t(l.Xsize) * l.Ysize;
    case Grid_Area::FixedXS: return int64_t(l.FixedXsNum) * l.Ysize;
    case Grid_Area::FixedYS: return int64_t(l.Xsize) * l.FixedYsNum;
    case Grid_Area::UpperLeft: return int64_t(l.FixedXsNum) * l.FixedYsNum;
    }
    return 0;
}

Cell_Table& Area_Table(Grid_Layer& l, Grid_Area area) {
    switch (area) {
    case Grid_Area::Grid: return l.GridCells;
    case Grid_Area::FixedXS: return l.FixedXSCells;
    case Grid_Area::FixedYS: return l.FixedYSCells;
    case Grid_Area::UpperLeft: break;
    }
    return l.UpperLeftCells;
}

const Cell_Table& Area_Table(const Grid_Layer& l, Grid_Area area) {
    // The cast only lets both overloads share one switch; the result is const again, so a caller
    // cannot write through it.
    return Area_Table(const_cast<Grid_Layer&>(l), area);
}

std::string Number_Text(int64_t n) {
    // 24 characters hold the longest 64-bit number, 20 with its sign, so to_chars cannot run out
    // of room.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return std::string(buf, end);
}

// Pulls a unified coordinate back to the last band after a deletion.
void Clamp_Top(int32_t& v, int32_t count) {
    // There is no lower limit: with 5 bands left, 7 becomes 4, while a fixed coordinate such as -1
    // stays in the header.
    if (v > count - 1) v = count - 1;
}

}  // namespace

void Sum_Fixed_Bands(Grid_Layer& layer) {
    // Summed in 64 bits and clamped at the end, so very large band sizes cannot overflow the
    // totals.
    int64_t w = 0, h = 0;
    for (const Band_Format& b : layer.FixedColFormat) w += b.Size;
    for (const Band_Format& b : layer.FixedRowFormat) h += b.Size;
    layer.FixedColsWidth = int32_t(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
    layer.FixedRowsHeight = int32_t(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
}

Grid_Layer& Grid_Sheets::Layer(int32_t layer) {
    if (layer < 0 || layer >= LayerCount()) Fail();
    return LayerInfo[std::size_t(layer)];
}

const Grid_Layer& Grid_Sheets::Layer(int32_t layer) const {
    if (layer < 0 || layer >= LayerCount()) Fail();
    return LayerInfo[std::size_t(layer)];
}

void Grid_Sheets::Clear() {
    LayerInfo.clear();
    LayerInfo.shrink_to_fit();
    // Index 0 names no layer while the list is empty, so Current() must not be called until a
    // layer has been inserted.
    CurrentLayer = 0;
}

// Must run before the change is made: it adds `change` to the cells that all layers hold now in
// this area.
void Grid_Sheets::Check_Total(Grid_Area area, int64_t change) const {
    int64_t total = change;
    for (const Grid_Layer& l : LayerInfo) total += Area_Cells(l, area);
    if (total > INT32_MAX) throw Grid_Error(Grid_Error_Overflow);
}

bool Grid_Sheets::Insert_Layer(std::string_view name, int32_t at, const Layer_Shape& s, int32_t row_height,
                               int32_t line_color) {
    if (at < 0 || at > LayerCount()) Fail();
    if (s.Xsize < 1 || s.Ysize < 1 || s.FixedXsNum < 1 || s.FixedYsNum < 1) Fail();
    if (s.FixedXsNum2 < 0 || s.FixedXsNum2 > s.FixedXsNum || s.FixedYsNum2 < 0 || s.FixedYsNum2 > s.FixedYsNum) Fail();
    // The four products limit the layer by itself; the totals below limit it together with the
    // layers already present.
    Check_Product(s.Xsize, s.Ysize);
    Check_Product(s.Xsize, s.FixedYsNum);
    Check_Product(s.Ysize, s.FixedXsNum);
    Check_Product(s.FixedXsNum, s.FixedYsNum);
    Check_Total(Grid_Area::Grid, int64_t(s.Xsize) * s.Ysize);
    Check_Total(Grid_Area::FixedXS, int64_t(s.FixedXsNum) * s.Ysize);
    Check_Total(Grid_Area::FixedYS, int64_t(s.Xsize) * s.FixedYsNum);
    Check_Total(Grid_Area::UpperLeft, int64_t(s.FixedXsNum) * s.FixedYsNum);

    try {
        // The layer is built completely in a local, so an allocation that fails on the way leaves
        // LayerInfo untouched.
        Grid_Layer l;
        l.Name = std::string(name);
        l.Xsize = s.Xsize;
        l.Ysize = s.Ysize;
        l.FixedXsNum = s.FixedXsNum;
        l.FixedXsNum2 = s.FixedXsNum2;
        l.FixedYsNum = s.FixedYsNum;
        l.FixedYsNum2 = s.FixedYsNum2;
        l.RightClickEnabled = s.RightClickEnabled;
        l.InputEnabled = s.InputEnabled;
        l.FixedXSEnabled = s.FixedXSEnabled;
        l.FixedYSEnabled = s.FixedYSEnabled;
        l.FixedUpperLeftEnabled = s.FixedUpperLeftEnabled;
        // Row and column commands need editable headers.
        l.GridRowEnabled = s.GridRowEnabled && s.RightClickEnabled && s.FixedXSEnabled;
        l.GridColEnabled = s.GridColEnabled && s.RightClickEnabled && s.FixedYSEnabled;
        l.LineColor = line_color;
        l.RowHeight.assign(std::size_t(s.Ysize), row_height);
        l.ColFormat.assign(std::size_t(s.Xsize), Band_Format{100, 1});
        l.FixedRowFormat.assign(std::size_t(s.FixedYsNum), Band_Format{row_height, -1});
        // The outermost fixed row, and below it the outermost fixed column, is centred; the other
        // fixed bands stay left aligned.
        l.FixedRowFormat[0].Alignment = 0;
        l.FixedColFormat.assign(std::size_t(s.FixedXsNum), Band_Format{50, -1});
        l.FixedColFormat[0].Alignment = 0;
        // Needs both fixed format lists filled, as the pixel sums are taken from them.
        Sum_Fixed_Bands(l);
        l.GridCells = Cell_Table(s.Xsize, s.Ysize);
        l.FixedXSCells = Cell_Table(s.FixedXsNum, s.Ysize);
        l.FixedYSCells = Cell_Table(s.Xsize, s.FixedYsNum);
        l.UpperLeftCells = Cell_Table(s.FixedXsNum, s.FixedYsNum);
        // Writes into the header tables, so these must have their size by now.
        Number_Headers(l);
        // Read before the insertion, because the first layer must not push CurrentLayer from 0 to
        // 1. Otherwise, with layer 2 shown, inserting at 1 or 2 makes it 3, and inserting at 3
        // changes nothing.
        bool had_layers = !LayerInfo.empty();
        LayerInfo.insert(LayerInfo.begin() + at, std::move(l));
        if (had_layers && CurrentLayer >= at) {
            ++CurrentLayer;
            return true;
        }
        return false;
    } catch (const std::bad_alloc&) {
        throw Grid_Error(Grid_Error_Memory);
    }
}

std::string_view Grid_Sheets::GetCellText(int32_t layer, int32_t x, int32_t y) const {
    const Grid_Layer& l = Layer(layer);
    if (!l.Valid_Cell(x, y)) Fail();
    // The signs of x and y select the area, and adding the fixed count turns a negative coordinate
    // into a table index: with 2 fixed columns, x = -1 is index 1.
    if (x >= 0 && y >= 0) return l.GridCells.Get(x, y);
    if (x < 0 && y >= 0) return l.FixedXSCells.Get(x + l.FixedXsNum, y);
    if (x >= 0) return l.FixedYSCells.Get(x, y + l.FixedYsNum);
    return l.UpperLeftCells.Get(x + l.FixedXsNum, y + l.FixedYsNum);
}

void Grid_Sheets::SetCellText(int32_t layer, int32_t x, int32_t y, std::string_view text, bool check_enabled) {
    Grid_Layer& l = Layer(layer);
    if (!l.Valid_Cell(x, y)) Fail();
    // Grid cells are written whatever `check_enabled` says; the flag matters only for the three
    // fixed areas.
    if (x >= 0 && y >= 0) {
        l.GridCells.Set(x, y, text);
    } else if (x < 0 && y >= 0) {
        if (!check_enabled || l.FixedXSEnabled) l.FixedXSCells.Set(x + l.FixedXsNum, y, text);
    } else if (x >= 0) {
        if (!check_enabled || l.FixedYSEnabled) l.FixedYSCells.Set(x, y + l.FixedYsNum, text);
    } else if (!check_enabled || l.FixedUpperLeftEnabled) {
        l.UpperLeftCells.Set(x + l.FixedXsNum, y + l.FixedYsNum, text);
    }
}

std::string_view Grid_Sheets::Area_Text(Grid_Area area, int32_t layer, int32_t x, int32_t y) const {
    const Cell_Table& t = Area_Table(Layer(layer), area);
    // The limits come from the area's own table, so indexes start at 0 here and are never negative
    // as unified ones can be.
    if (x < 0 || x >= t.Width() || y < 0 || y >= t.Height()) Fail();
    return t.Get(x, y);
}

void Grid_Sheets::Set_Area_Text(Grid_Area area, int32_t layer, int32_t x, int32_t y, std::string_view text) {
    Cell_Table& t = Area_Table(Layer(layer), area);
    if (x < 0 || x >= t.Width() || y < 0 || y >= t.Height()) Fail();
    t.Set(x, y, text);
}

Text_Array Grid_Sheets::Area_Array(Grid_Area area, int32_t layer) const {
    const Cell_Table& t = Area_Table(Layer(layer), area);
    Text_Array a;
    a.Width = t.Width();
    a.Height = t.Height();
    a.Texts.reserve(std::size_t(a.Width) * a.Height);
    // X must be the outer loop, because Text_Array::At expects X * Height + Y: with Height 3, cell
    // (1, 2) is element 5.
    for (int32_t x = 0; x < a.Width; ++x)
        for (int32_t y = 0; y < a.Height; ++y) a.Texts.emplace_back(t.Get(x, y));
    return a;
}

template <class Band, class Move_Cells> void Grid_Sheets::Insert_Bands(int32_t& count, int32_t cross, int32_t fixed,
                                                                       Grid_Area fixed_area, std::vector<Band>& bands,
                                                                       int32_t at, int32_t n, Move_Cells move_cells) {
    if (n < 1 || at < 0 || at > count) Fail();
    int64_t bands_after = int64_t(count) + n;
    if (bands_after > INT32_MAX) throw Grid_Error(Grid_Error_Overflow);
    Check_Product(bands_after, cross);
    Check_Product(bands_after, fixed);
    Check_Total(Grid_Area::Grid, int64_t(n) * cross);
    Check_Total(fixed_area, int64_t(n) * fixed);
    try {
        // A copy, since a reference into `bands` could dangle after the reserve. Appending at 3 to
        // 3 bands copies band 2, so at least one band must exist.
        Band format = bands[std::size_t(at < count ? at : at - 1)];
        // Reserved before the texts move, so that inserting the formats afterwards needs no memory
        // and cannot fail halfway.
        bands.reserve(std::size_t(bands_after));
        move_cells();
        bands.insert(bands.begin() + at, std::size_t(n), format);
    } catch (const std::bad_alloc&) {
        throw Grid_Error(Grid_Error_Memory);
    }
    // `count` refers to the layer's own Xsize or Ysize, so it changes only once tables and formats
    // have grown.
    count = int32_t(bands_after);
}

template <class Band, class Move_Cells>
void Grid_Sheets::Delete_Bands(int32_t& count, std::vector<Band>& bands, int32_t at, int32_t n, Move_Cells move_cells) {
    // `at + n` is formed in 64 bits so that a huge n cannot wrap past the test. Refusing n >=
    // count keeps one band, which Insert_Bands needs as a model.
    if (n < 1 || at < 0 || int64_t(at) + n > count || n >= count) Fail();
    move_cells();
    bands.erase(bands.begin() + at, bands.begin() + at + n);
    bands.shrink_to_fit();
    count -= n;
}

void Grid_Sheets::InsertRows(int32_t layer, int32_t at, int32_t n) {
    Grid_Layer& l = Layer(layer);
    // Only the grid cells and the fixed columns have one row per grid row, so the other two areas
    // are not touched. Selection and view keep their row numbers.
    Insert_Bands(l.Ysize, l.Xsize, l.FixedXsNum, Grid_Area::FixedXS, l.RowHeight, at, n, [&] {
        l.GridCells.Insert_Rows(at, n);
        l.FixedXSCells.Insert_Rows(at, n);
    });
    Number_Headers(l);
}

void Grid_Sheets::DeleteRows(int32_t layer, int32_t at, int32_t n) {
    Grid_Layer& l = Layer(layer);
    Delete_Bands(l.Ysize, l.RowHeight, at, n, [&] {
        l.GridCells.Delete_Rows(at, n);
        l.FixedXSCells.Delete_Rows(at, n);
    });
    // Runs after Ysize has shrunk: deleting 3 of 10 rows moves a selection end at row 9 to row 6.
    for (int32_t* v : {&l.SelStartY, &l.SelEndY, &l.TopRow, &l.BottomRow}) Clamp_Top(*v, l.Ysize);
    Number_Headers(l);
}

void Grid_Sheets::InsertCols(int32_t layer, int32_t at, int32_t n) {
    Grid_Layer& l = Layer(layer);
    // The column counterpart of InsertRows: here the fixed rows grow along with the grid cells.
    Insert_Bands(l.Xsize, l.Ysize, l.FixedYsNum, Grid_Area::FixedYS, l.ColFormat, at, n, [&] {
        l.GridCells.Insert_Columns(at, n);
        l.FixedYSCells.Insert_Columns(at, n);
    });
    Number_Headers(l);
}

void Grid_Sheets::DeleteCols(int32_t layer, int32_t at, int32_t n) {
    Grid_Layer& l = Layer(layer);
    Delete_Bands(l.Xsize, l.ColFormat, at, n, [&] {
        l.GridCells.Delete_Columns(at, n);
        l.FixedYSCells.Delete_Columns(at, n);
    });
    for (int32_t* v : {&l.SelStartX, &l.SelEndX, &l.LeftCol, &l.RightCol}) Clamp_Top(*v, l.Xsize);
    Number_Headers(l);
}

void Grid_Sheets::NumberHeaders(int32_t layer) { Number_Headers(Layer(layer)); }

void Number_Headers(Grid_Layer& l) {
    // Overwrites whatever text the first fixed column holds, and this happens after each insertion
    // or deletion of rows or columns.
    for (int32_t y = 0; y < l.Ysize; ++y) l.FixedXSCells.Set(0, y, Number_Text(int64_t(y) + 1));
    if (l.FixedYsNum2 >= 1)
        for (int32_t x = 0; x < l.Xsize; ++x) l.FixedYSCells.Set(x, 0, Number_Text(int64_t(x) + 1));
}

// CurrentLayer keeps its index, so if it is one of the two, the other record is shown afterwards.
void Grid_Sheets::SwapLayers(int32_t a, int32_t b) { std::swap(Layer(a), Layer(b)); }

void Grid_Sheets::Move_Layer(int32_t from, int32_t to) {
    // Called only for the range check, which throws before any iterator is formed.
    Layer(from);
    Layer(to);
    auto f = LayerInfo.begin() + from, t = LayerInfo.begin() + to;
    // The layers in between shift by one place: with A B C D, moving 0 to 2 gives B C A D, and 2
    // to 0 gives C A B D.
    if (from < to)
        std::rotate(f, f + 1, t + 1);
    else
        std::rotate(t, f, f + 1);
}

void Grid_Sheets::RemoveLayer(int32_t layer) {
    Layer(layer);
    // CurrentLayer is not adjusted, so the caller must bring it into range before using Current().
    LayerInfo.erase(LayerInfo.begin() + layer);
}

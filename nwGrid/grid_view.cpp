/*
 * Computes where the bands of a layer lie on screen and how keys, wheel and mouse change its view
 * and selection; it draws nothing and returns plans and outcomes for the caller to act on.
 * LayoutGrid refreshes the fixed pixel sums, and Plan_Paint then lists the bands to draw and
 * records BottomRow and RightCol. Hit tests, scrolling and the release of a click rely on those
 * two values, so they describe the latest paint and need one to have run. Input functions work
 * directly on the layer's selection, with the edit cell passed in by reference.
 */
#include "nwGrid/grid_view.h"

#include "nwGrid/key_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The band walk shared by the hit tests: the first band from `first` to
// `last` (both included) whose far edge lies beyond `pos`, the bands
// starting at `start`; `last` when none does.
template <class Size_Of> int32_t Band_At(int32_t pos, int64_t start, int32_t first, int32_t last, Size_Of size_of) {
    // A far edge belongs to the next band: with two bands of 50 from 0, position 49 is band 0 and
    // position 50 is band 1. The edge is kept in 64 bits so that long runs of bands cannot
    // overflow.
    int64_t edge = start;
    for (int32_t i = first; i <= last; ++i) {
        edge += size_of(i);
        if (pos < edge) return i;
    }
    return last;
}

}  // namespace

// ---- layout ------------------------------------------------------------------

Grid_Frame_Layout LayoutGrid(Grid_Layer& l, int32_t frame_width, int32_t frame_height, int32_t bar_width,
                             int32_t bar_height) {
    // Comes first because the bar positions and visibility tests below read the two sums.
    Sum_Fixed_Bands(l);
    Grid_Frame_Layout g;
    int32_t w = std::max(0, frame_width), h = std::max(0, frame_height);
    g.VBar_Top = std::max(0, l.FixedRowsHeight);
    g.VBar_Left = std::max(0, w - bar_width);
    // Room for both bars is taken off whether or not they are visible. A frame 400 wide with a bar
    // of 16 and 50 pixels of fixed columns gives a surface of 384 and an HBar_Width of 334.
    g.Surface_Width = std::max(0, w - bar_width);
    g.HBar_Top = std::max(0, h - bar_height);
    g.HBar_Left = std::max(0, l.FixedColsWidth);
    g.Surface_Height = std::max(0, h - bar_height);
    g.VBar_Height = std::max(0, g.Surface_Height - l.FixedRowsHeight);
    g.HBar_Width = std::max(1, g.Surface_Width - l.FixedColsWidth);

    int64_t total_width = l.FixedColsWidth;
    for (const Band_Format& f : l.ColFormat) total_width += f.Size;
    // The comparison is strict, so columns that fill the surface exactly need no bar.
    g.HBar_Visible = g.Surface_Width < total_width;
    g.HBar_Max = l.Xsize - 1;

    int64_t total_height = l.FixedRowsHeight;
    for (int32_t rh : l.RowHeight) total_height += rh;
    g.VBar_Visible = g.Surface_Height < total_height;
    // When all rows fit, an earlier scroll position would hide the first rows with no bar to bring
    // them back.
    if (!g.VBar_Visible) l.TopRow = 0;
    return g;
}

int32_t VScroll_TopRow(int32_t value, int32_t ysize, int32_t max) {
    if (max <= 0) return 0;
    // With 200 rows and max 100, value 50 gives row 100. The value max gives 200, one past the
    // last row, which Plan_Paint pulls back once it is stored in TopRow.
    return Clamp32(int64_t(value) * ysize / max);
}

int32_t VScroll_Value(int32_t top_row, int32_t ysize, int32_t max) {
    if (ysize <= 0) return 0;
    // Both directions round down, so a round trip can land on an earlier row: row 1 of 3 with max
    // 100 gives 33, and 33 * 3 / 100 is row 0.
    return int32_t(std::floor(double(top_row) / ysize * max));
}

// ---- painting ----------------------------------------------------------------

Paint_Plan Plan_Paint(Grid_Layer& l, int32_t width, int32_t height) {
    // Needs at least one row and one column, otherwise the upper limit would lie below the lower
    // one.
    l.TopRow = std::clamp(l.TopRow, 0, l.Ysize - 1);
    l.LeftCol = std::clamp(l.LeftCol, 0, l.Xsize - 1);
    Paint_Plan p;
    int64_t y = l.FixedRowsHeight;
    // The band is added before the exit test, so the list is never empty and back() is valid
    // below, even on a surface of height 0. With fixed rows of 20, rows of 30 and height 100, rows
    // start at 20, 50 and 80, and the third, cut off at the edge, still counts as drawn.
    for (int32_t row = l.TopRow;;) {
        p.Rows.push_back({row, Clamp32(y), l.RowHeight[std::size_t(row)]});
        y += l.RowHeight[std::size_t(row)];
        if (y >= height || ++row == l.Ysize) break;
    }
    int64_t x = l.FixedColsWidth;
    for (int32_t col = l.LeftCol;;) {
        p.Columns.push_back({col, Clamp32(x), l.ColFormat[std::size_t(col)].Size});
        x += l.ColFormat[std::size_t(col)].Size;
        if (x >= width || ++col == l.Xsize) break;
    }
    // Kept in the layer for ColumnAt, RowAt, HitTestBorder, ScrollIntoView and the mouse
    // functions.
    l.BottomRow = p.Rows.back().Index;
    l.RightCol = p.Columns.back().Index;
    return p;
}

Cell_Fill Fill_Kind(const Grid_Layer& l, int32_t x, int32_t y) {
    if (x >= 0 && y >= 0) return Cell_Fill::Grid;
    // One coordinate in a frame band is enough for a frame cell. With 2 fixed columns of which 1
    // is frame, x = -2 gives 0 < 1 and is frame, while x = -1 gives 1 and is not.
    bool frame_col = x < 0 && x + l.FixedXsNum < l.FixedXsNum2;
    bool frame_row = y < 0 && y + l.FixedYsNum < l.FixedYsNum2;
    return frame_col || frame_row ? Cell_Fill::Frame : Cell_Fill::Fixed;
}

// The selection coordinates keep their values while Selected is false, so the rectangle alone does
// not decide.
bool Drawn_Selected(const Grid_Layer& l, int32_t x, int32_t y) { return l.Selected && l.In_Selection(x, y); }

int32_t Cell_Alignment(const Grid_Layer& l, int32_t x, int32_t y) {
    // The upper-left block has a single alignment, so this test must come before the two that look
    // at one coordinate.
    if (x < 0 && y < 0) return l.UpperLeftAlign;
    if (y < 0) return l.FixedRowFormat[std::size_t(y + l.FixedYsNum)].Alignment;
    if (x < 0) return l.FixedColFormat[std::size_t(x + l.FixedXsNum)].Alignment;
    return l.ColFormat[std::size_t(x)].Alignment;
}

int32_t Edit_Alignment(const Grid_Layer& l, int32_t x) {
    // Goes by the column alone: a header above a grid column is edited with that column's
    // alignment, while Cell_Alignment takes the one of the fixed row.
    return x < 0 ? l.FixedColFormat[std::size_t(x + l.FixedXsNum)].Alignment : l.ColFormat[std::size_t(x)].Alignment;
}

Cell_Box Cell_Rect(const Grid_Layer& l, int32_t x, int32_t y) {
    Cell_Box b;
    int64_t left = 0, top = 0;
    if (x < 0) {
        for (int32_t c = 0; c < x + l.FixedXsNum; ++c) left += l.FixedColFormat[std::size_t(c)].Size;
    } else {
        left = l.FixedColsWidth;
        // Grid cells are measured from the first shown column: with 50 pixels of fixed columns,
        // LeftCol 2 and columns of 100, column 4 starts at 250. For a column left of LeftCol the
        // loop does not run, so it gets the position of LeftCol.
        for (int32_t c = l.LeftCol; c < x; ++c) left += l.ColFormat[std::size_t(c)].Size;
    }
    if (y < 0) {
        for (int32_t r = 0; r < y + l.FixedYsNum; ++r) top += l.FixedRowFormat[std::size_t(r)].Size;
    } else {
        top = l.FixedRowsHeight;
        for (int32_t r = l.TopRow; r < y; ++r) top += l.RowHeight[std::size_t(r)];
    }
    b.Left = Clamp32(left);
    b.Top = Clamp32(top);
    b.Width = l.Column_Width(x);
    b.Height = l.Row_Height(y);
    return b;
}

// ---- hit tests ---------------------------------------------------------------

int32_t ColumnAt(const Grid_Layer& l, int32_t x, bool allow_frame) {
    // Only the columns of the latest paint are walked, so a position right of them yields
    // RightCol, and one left of the surface yields the outermost fixed column.
    if (x >= l.FixedColsWidth)
        return Band_At(x, l.FixedColsWidth, l.LeftCol, l.RightCol,
                       [&](int32_t c) { return l.ColFormat[std::size_t(c)].Size; });
    int32_t c = Band_At(x, 0, 0, l.FixedXsNum - 1, [&](int32_t i) { return l.FixedColFormat[std::size_t(i)].Size; });
    int32_t result = c - l.FixedXsNum;
    // With 3 fixed columns, 2 of them frame, a hit on -3 or -2 becomes -1. If all are frame, it
    // becomes grid column 0.
    if (!allow_frame && result < l.Cursor_Min_X()) result = l.Cursor_Min_X();
    return result;
}

// Works like ColumnAt along the other axis, with BottomRow as the limit below.
int32_t RowAt(const Grid_Layer& l, int32_t y, bool allow_frame) {
    if (y >= l.FixedRowsHeight)
        return Band_At(y, l.FixedRowsHeight, l.TopRow, l.BottomRow,
                       [&](int32_t r) { return l.RowHeight[std::size_t(r)]; });
    int32_t r = Band_At(y, 0, 0, l.FixedYsNum - 1, [&](int32_t i) { return l.FixedRowFormat[std::size_t(i)].Size; });
    int32_t result = r - l.FixedYsNum;
    if (!allow_frame && result < l.Cursor_Min_Y()) result = l.Cursor_Min_Y();
    return result;
}

namespace {

// The border walk: from band `first` to `last` starting at `start`, the
// first band whose far edge is within 2 pixels of `pos` (or `last`).
template <class Size_Of> bool Border_Near(int32_t pos, int64_t start, int32_t first, int32_t last, Size_Of size_of,
                                          int32_t& band, int32_t& band_start) {
    int64_t edge_start = start;
    for (int32_t i = first;; ++i) {
        int64_t end = edge_start + size_of(i);
        // The first edge in reach wins, so of two very narrow bands the earlier one is taken. The
        // band and its start are filled in even when the walk ends without a hit. An edge at 150
        // is found from 148 to 152.
        if (std::llabs(pos - end) <= 2 || i >= last) {
            band = i;
            band_start = Clamp32(edge_start);
            return std::llabs(pos - end) <= 2;
        }
        edge_start = end;
    }
}

}  // namespace

Border_Hit HitTestBorder(const Grid_Layer& l, int32_t x, int32_t y) {
    Border_Hit hit;
    int32_t band = 0, start = 0;
    // Row borders can be grabbed only over the fixed columns, and column borders only over the
    // fixed rows.
    if (x < l.FixedColsWidth) {
        bool found;
        // The lower edge of the last fixed row lies at FixedRowsHeight and reaches 2 pixels into
        // the grid, so these pixels still belong to the walk over the fixed rows.
        if (y > l.FixedRowsHeight + 2) {
            found = Border_Near(
                y, l.FixedRowsHeight, l.TopRow, l.BottomRow, [&](int32_t r) { return l.RowHeight[std::size_t(r)]; },
                band, start);
        } else {
            found = Border_Near(
                y, 0, 0, l.FixedYsNum - 1, [&](int32_t r) { return l.FixedRowFormat[std::size_t(r)].Size; }, band,
                start);
            // Turns the index from 0 into a unified row, as Set_Row_Size expects it in EndResize.
            band -= l.FixedYsNum;
        }
        if (found) {
            hit.Kind = Border_Row;
            hit.Row = band;
            hit.Row_Top = start;
        }
    }
    // Tested after the rows, so where both borders match in the upper-left block the column
    // decides Kind.
    if (y < l.FixedRowsHeight) {
        bool found;
        if (x > l.FixedColsWidth + 2) {
            found = Border_Near(
                x, l.FixedColsWidth, l.LeftCol, l.RightCol, [&](int32_t c) { return l.ColFormat[std::size_t(c)].Size; },
                band, start);
        } else {
            found = Border_Near(
                x, 0, 0, l.FixedXsNum - 1, [&](int32_t c) { return l.FixedColFormat[std::size_t(c)].Size; }, band,
                start);
            band -= l.FixedXsNum;
        }
        if (found) {
            hit.Kind = Border_Column;
            hit.Col = band;
            hit.Col_Left = start;
        }
    }
    return hit;
}

// Keeps the line at least one pixel past the edge: for edge 50, position 40 gives 51 and position
// 60 stays 60.
int32_t Rubber_Line_Pos(int32_t edge, int32_t pos) { return pos <= edge ? edge + 1 : pos; }

void EndResize(Grid_Layer& l, const Border_Hit& hit, int32_t x, int32_t y) {
    if (hit.Kind == Border_None) return;
    bool row = hit.Kind == Border_Row;
    int32_t band = row ? hit.Row : hit.Col;
    // The pixel under the pointer becomes the band's last one: a top of 50 and y = 79 give 30.
    // Dragging back past the start still leaves 1 pixel.
    int32_t size = Clamp32(std::max<int64_t>(1, row ? int64_t(y) - hit.Row_Top + 1 : int64_t(x) - hit.Col_Left + 1));
    int32_t lo = row ? l.Sel_Y1() : l.Sel_X1(), hi = row ? l.Sel_Y2() : l.Sel_X2();
    int32_t first = band, last = band;
    // Resizing one band of the selection gives all bands of the selection the same size, fixed
    // ones included. The stored sums of the fixed bands are not updated here, so LayoutGrid has to
    // run afterwards.
    if (l.Selected && band >= lo && band <= hi) {
        first = lo;
        last = hi;
    }
    for (int32_t b = first; b <= last; ++b) {
        if (row)
            Set_Row_Size(l, b, size);
        else
            Set_Column_Size(l, b, size);
    }
}

// ---- scrolling and the cursor ------------------------------------------------

int32_t ScrollIntoView(Grid_Layer& l, int32_t x, int32_t y) {
    // -1 means that neither axis needed attention; 0 asks for a repaint.
    int32_t r = -1;
    // The bottom row itself counts, since it may be cut off, but it leaves TopRow where it is.
    // With TopRow 10, BottomRow 20 and y = 23, TopRow becomes 13. Fixed rows have y < 0 and never
    // scroll.
    if (y >= l.BottomRow && y <= l.Ysize - 1) {
        l.TopRow = Clamp32(int64_t(l.TopRow) + y - l.BottomRow);
        r = 0;
    } else if (y >= 0 && y < l.TopRow) {
        l.TopRow = y;
        r = 0;
    }
    int32_t v = l.LeftCol;
    if (x >= l.RightCol && x <= l.Xsize - 1 && v < l.Xsize - 1) {
        l.LeftCol = Clamp32(std::min<int64_t>(int64_t(v) + x - l.RightCol, l.Xsize - 1));
        r = 0;
    } else if (x >= 0 && x < l.LeftCol) {
        l.LeftCol = x;
        r = 0;
    }
    return r;
}

int32_t MoveCurrentCell(Grid_Layer& l, int32_t key, bool extend, int32_t& edit_x, int32_t& edit_y) {
    // An extending move continues from the far end of the selection, a plain one from the current
    // cell. The 64-bit values let a page step run past the limits until they are clamped below.
    int64_t x = extend ? l.SelEndX : l.SelStartX;
    int64_t y = extend ? l.SelEndY : l.SelStartY;
    bool tab = key == Key_Tab;
    switch (key) {
    case Key_Left: --x; break;
    case Key_Right: ++x; break;
    case Key_Tab: x += extend ? -1 : 1; break;
    case Key_Up: --y; break;
    case Key_Down:
    case Key_Enter: ++y; break;
    case Key_Page_Down: y += 20; break;
    case Key_Page_Up: y -= 20; break;
    case Key_Home: x = y = 0; break;
    default: return Paint_None;
    }
    // The cursor stops at the edges without wrapping to the next row, and stays out of the frame
    // bands.
    int32_t cx = int32_t(std::clamp<int64_t>(x, l.Cursor_Min_X(), l.Xsize - 1));
    int32_t cy = int32_t(std::clamp<int64_t>(y, l.Cursor_Min_Y(), l.Ysize - 1));
    int32_t r = ScrollIntoView(l, cx, cy);
    // Must be read before the selection is replaced below: a selection of several cells leaves
    // more to repaint than the cell moved to.
    bool one_cell = l.SelStartX == l.SelEndX && l.SelStartY == l.SelEndY;
    if (!one_cell) r = Paint_All;
    edit_x = cx;
    edit_y = cy;
    l.Selected = true;
    // Tab never extends: `extend` only turns its direction to the left, and the selection still
    // shrinks to one cell.
    if (tab || !extend) {
        l.SelStartX = cx;
        l.SelStartY = cy;
    }
    l.SelEndX = cx;
    l.SelEndY = cy;
    return r;
}

Key_Outcome Grid_Key_Down(Grid_Layer& l, int32_t key, bool shift, bool ctrl, int32_t& edit_x, int32_t& edit_y) {
    Key_Outcome out;
    if (!l.Selected) return out;
    if (key == Key_Delete) {
        // Nothing is cleared here; the caller has to act on the flag.
        out.Clear = true;
        return out;
    }
    switch (key) {
    case Key_Left:
    case Key_Right:
    case Key_Up:
    case Key_Down:
    case Key_Enter:
    case Key_Tab:
    case Key_Page_Down:
    case Key_Page_Up:
    case Key_Home: break;
    default: return out;
    }
    // Ctrl with an arrow jumps to the first or last grid column or row and scrolls there. With the
    // other keys x and y stay as read, so without shift the selection shrinks to the current cell.
    if (ctrl) {
        int32_t x = shift ? l.SelEndX : l.SelStartX;
        int32_t y = shift ? l.SelEndY : l.SelStartY;
        switch (key) {
        case Key_Left: l.LeftCol = x = edit_x = 0; break;
        case Key_Right: l.LeftCol = x = edit_x = l.Xsize - 1; break;
        case Key_Up: l.TopRow = y = edit_y = 0; break;
        case Key_Down: l.TopRow = y = edit_y = l.Ysize - 1; break;
        default: break;
        }
        if (!shift) {
            l.SelStartX = x;
            l.SelStartY = y;
        }
        l.SelEndX = x;
        l.SelEndY = y;
        out.Paint = Paint_All;
    }
    if (key != Key_Tab && !ctrl && shift) {
        MoveCurrentCell(l, key, true, edit_x, edit_y);
        // The outcome of MoveCurrentCell is ignored, as a changed range needs a full repaint
        // anyway.
        out.Paint = Paint_All;
    } else if (key == Key_Tab || (!ctrl && !shift)) {
        // Saved first, because MoveCurrentCell overwrites the edit cell.
        out.Old_X = edit_x;
        out.Old_Y = edit_y;
        int32_t r = MoveCurrentCell(l, key, shift, edit_x, edit_y);
        // Ctrl+Tab passes through both blocks, and the full repaint asked for by the first must
        // not be weakened.
        if (out.Paint != Paint_All) out.Paint = r;
    }
    return out;
}

// Five rows a step, held within the layer: scrolling up from row 3 ends at 0. A direction of 0
// does nothing.
void Wheel_Rows(Grid_Layer& l, int32_t direction) {
    if (direction < 0)
        l.TopRow = std::min(l.TopRow + 5, l.Ysize - 1);
    else if (direction > 0)
        l.TopRow = std::max(l.TopRow - 5, 0);
}

// ---- mouse ---------------------------------------------------------------------

namespace {

// Starts at the outermost header cell, so fixed cells are included and the current cell is the
// upper-left corner. SelKind is left alone.
void Select_All(Grid_Layer& l) {
    l.SelStartX = -l.FixedXsNum;
    l.SelStartY = -l.FixedYsNum;
    l.SelEndX = l.Xsize - 1;
    l.SelEndY = l.Ysize - 1;
}

void Select(Grid_Layer& l, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    l.SelStartX = x1;
    l.SelStartY = y1;
    l.SelEndX = x2;
    l.SelEndY = y2;
}

}  // namespace

Press_Outcome Grid_Press(Grid_Layer& l, int32_t x, int32_t y, int32_t button) {
    Press_Outcome out;
    bool outer_col = x == -l.FixedXsNum, outer_row = y == -l.FixedYsNum;
    if (button == Button_Right) {
        // A right press inside the selection keeps it, so the menu can apply to the whole range;
        // elsewhere it selects first.
        if (!(l.Selected && l.In_Selection(x, y))) {
            if (outer_col && outer_row) {
                Select_All(l);
            } else if (outer_row) {
                Select(l, x, y, x, l.Ysize - 1);
                l.SelKind = Sel_Columns;
            } else if (outer_col) {
                Select(l, x, y, l.Xsize - 1, y);
                l.SelKind = Sel_Rows;
            } else {
                Select(l, x, y, x, y);
            }
        }
        l.Selected = true;
        out.Menu = true;
        return out;
    }
    if (button != Button_Left) return out;
    // Both coordinates must lie in frame bands. Without frame columns Cursor_Min_X equals
    // -FixedXsNum, nothing lies below it, and a press in the corner selects its row through the
    // next branch.
    if (x < l.Cursor_Min_X() && y < l.Cursor_Min_Y()) {
        Select_All(l);
    } else if (outer_col) {
        // The row is selected from its header to the last column, and Sel_Rows makes a drag change
        // only its vertical end.
        Select(l, x, y, l.Xsize - 1, y);
        l.SelKind = Sel_Rows;
        out.Drag = true;
    } else if (outer_row) {
        Select(l, x, y, x, l.Ysize - 1);
        l.SelKind = Sel_Columns;
        out.Drag = true;
    } else if (y >= l.Cursor_Min_Y() || x < 0) {
        Select(l, x, y, x, y);
        l.SelKind = Sel_Cells;
        out.Drag = true;
    } else {
        // A frame row below the outermost one, over a grid column.
        Select(l, x, y, x, y);
        out.Click_Fixed_YS2 = true;
        // An index from 0 at the top: with 3 fixed rows, y = -2 is row 1. No drag starts from
        // here.
        out.Fixed_Row = y + l.FixedYsNum;
        out.Box = Cell_Rect(l, x, y);
    }
    return out;
}

void Press_Scroll_Home(Grid_Layer& l, int32_t x, int32_t y) {
    // A press on a fixed column or row scrolls that axis back to its start. Selected is set here,
    // as a left press in Grid_Press does not set it.
    if (x < 0) l.LeftCol = 0;
    if (y < 0) l.TopRow = 0;
    l.Selected = true;
}

bool Outside_Cell_Area(const Grid_Layer& l, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Positions equal to width or height still count as inside.
    return y < l.FixedRowsHeight || x < l.FixedColsWidth || x > width || y > height;
}

bool Drag_Allows_Frame(const Grid_Layer& l) { return l.SelStartX == -l.FixedXsNum || l.SelStartY == -l.FixedYsNum; }

void Drag_To(Grid_Layer& l, int32_t x, int32_t y) {
    // A row selection keeps the horizontal end that Grid_Press put on the last column, and a
    // column selection keeps its vertical end.
    if (l.SelKind != Sel_Rows) l.SelEndX = x;
    if (l.SelKind != Sel_Columns) l.SelEndY = y;
}

void Auto_Scroll_Tick(Grid_Layer& l, int32_t x, int32_t y, int32_t width, int32_t height) {
    // A drag that began in the outermost fixed column spans whole rows, so its horizontal end is
    // not followed.
    if (l.SelStartX != -l.FixedXsNum) {
        int32_t v = l.LeftCol;
        if (x < l.FixedColsWidth) {
            if (v > 0) {
                // One column per tick, with the selection end on the column that just came into
                // view. At column 0 the end can go on into the fixed columns, but not into the
                // frame.
                l.LeftCol = v - 1;
                l.SelEndX = v - 1;
            } else {
                l.SelEndX = ColumnAt(l, x, false);
            }
        } else if (x > width) {
            if (v < l.Xsize - 1) {
                l.LeftCol = v + 1;
                // RightCol is from the latest paint, so the end takes in the newly shown column
                // only on a later tick.
                l.SelEndX = l.RightCol;
            }
        } else {
            l.SelEndX = ColumnAt(l, x, false);
        }
    }
    if (l.SelStartY > l.Cursor_Min_Y()) {
        if (y < l.FixedRowsHeight) {
            if (l.TopRow > 0) {
                int32_t old = l.TopRow;
                // The further the pointer is above the grid, the faster it scrolls: fixed rows of
                // 20 and y = -15 give 35 / 10 + 1 = 4 rows.
                l.TopRow = std::max<int32_t>(0, l.TopRow - ((l.FixedRowsHeight - y) / 10 + 1));
                l.SelEndY = old - 1;
            } else {
                l.SelEndY = RowAt(l, y, false);
            }
        } else if (y > height) {
            if (l.TopRow < l.Ysize - 1) {
                int64_t d = (int64_t(y) - height) / 5;
                // Downwards the speed grows with the square of the distance: 12 pixels below give
                // d = 2 and 5 rows, 60 pixels give d = 12 and 145 rows. The limits keep the sum
                // within the layer.
                l.TopRow = Clamp32(std::min<int64_t>(l.TopRow + std::min<int64_t>(d * d, INT32_MAX) + 1, l.Ysize - 1));
                l.SelEndY = l.BottomRow;
            }
        } else {
            l.SelEndY = RowAt(l, y, false);
        }
    }
    // The steps above may have moved the end that has to stay at the edge, so whole columns and
    // rows are restored last.
    if (l.SelKind == Sel_Columns) l.SelEndY = l.Ysize - 1;
    if (l.SelKind == Sel_Rows) l.SelEndX = l.Xsize - 1;
}

Release_Outcome Grid_Release(Grid_Layer& l, int32_t x, int32_t y, int32_t& edit_x, int32_t& edit_y) {
    Release_Outcome out;
    // Only a click that ends on its starting cell goes on; drags and whole rows or columns leave
    // the edit cell unchanged.
    if (x != l.SelStartX || y != l.SelStartY || l.SelKind != Sel_Cells) return out;
    // The last drawn row may be cut off, so a click on it scrolls by one, unless it is the last
    // row of the layer. The column below is treated alike.
    if (y < l.Ysize - 1 && y == l.BottomRow) {
        ++l.TopRow;
        out.Scrolled = true;
    }
    if (x < l.Xsize - 1 && x == l.RightCol) {
        ++l.LeftCol;
        out.Scrolled = true;
    }
    // The first click on a cell makes it the edit cell, and only a further click on the same cell
    // opens the editor, provided its area may be edited.
    if (x == edit_x && y == edit_y && l.Editable(x, y)) {
        out.Open_Editor = true;
    } else {
        edit_x = x;
        edit_y = y;
    }
    return out;
}

// The arithmetic of the grid's view, as functions over a layer record: the
// layout of the drawing surface and the scroll bars, which rows and columns
// a paint walks, hit tests of cells and borders, cell rectangles, the
// proportional vertical scroll bar, keyboard moves, mouse presses and
// releases, the auto-scroll steps of a drag, the wheel and border
// resizing.  The window calls them with its sizes and paints or scrolls as
// the results say.  All positions are pixels of the drawing surface.
#pragma once

#include "nwGrid/grid_sheets.h"

#include <cstdint>
#include <vector>

// ---- layout ------------------------------------------------------------------

// Places of the drawing surface and the two scroll bars inside the grid frame.
struct Grid_Frame_Layout {
    int32_t Surface_Width = 0, Surface_Height = 0;
    int32_t VBar_Left = 0, VBar_Top = 0, VBar_Height = 0;
    bool VBar_Visible = false;
    int32_t HBar_Left = 0, HBar_Top = 0, HBar_Width = 0;
    bool HBar_Visible = false;
    int32_t HBar_Max = 0;
};

// Sums the fixed bands of the layer and lays the surface and the bars out in
// a frame of `frame_width` x `frame_height` with bars `bar_width` thick.
// Rows that all fit reset TopRow to 0; columns that all fit keep LeftCol.
Grid_Frame_Layout LayoutGrid(Grid_Layer& layer, int32_t frame_width, int32_t frame_height, int32_t bar_width,
                             int32_t bar_height);

// The vertical bar runs from 0 to `max` (1000) whatever the row count.
constexpr int32_t VScroll_Max = 1000;
constexpr int32_t VScroll_Large_Change = 200;
constexpr int32_t VScroll_Small_Change = 100;
int32_t VScroll_TopRow(int32_t value, int32_t ysize, int32_t max = VScroll_Max);
int32_t VScroll_Value(int32_t top_row, int32_t ysize, int32_t max = VScroll_Max);

// ---- painting ----------------------------------------------------------------

struct Band_Span {
    int32_t Index;  // grid row or column
    int32_t Pos;    // top or left edge
    int32_t Size;
};

// The grid rows and columns a full paint of a `width` x `height` surface
// walks: at least one of each, until the edge or the last band.  Pulls
// TopRow and LeftCol back inside the layer and sets BottomRow and RightCol.
struct Paint_Plan {
    std::vector<Band_Span> Rows;
    std::vector<Band_Span> Columns;
};
Paint_Plan Plan_Paint(Grid_Layer& layer, int32_t width, int32_t height);

// Fill colour kinds of a cell.
enum class Cell_Fill { Grid, Fixed, Frame };
Cell_Fill Fill_Kind(const Grid_Layer& layer, int32_t x, int32_t y);
bool Drawn_Selected(const Grid_Layer& layer, int32_t x, int32_t y);
// Alignment code of a cell's text, and the one the edit box takes over the
// cell (its column's, also for a fixed-row cell).
int32_t Cell_Alignment(const Grid_Layer& layer, int32_t x, int32_t y);
int32_t Edit_Alignment(const Grid_Layer& layer, int32_t x);

// Outer rectangle of a cell (its border lines included at left/top).
struct Cell_Box {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
Cell_Box Cell_Rect(const Grid_Layer& layer, int32_t x, int32_t y);

// ---- hit tests ---------------------------------------------------------------

int32_t ColumnAt(const Grid_Layer& layer, int32_t x, bool allow_frame);
int32_t RowAt(const Grid_Layer& layer, int32_t y, bool allow_frame);

// Border kinds.
constexpr int32_t Border_None = 0;
constexpr int32_t Border_Row = 1;
constexpr int32_t Border_Column = 2;

struct Border_Hit {
    int32_t Kind = Border_None;
    int32_t Row = 0, Row_Top = 0;   // kind 1: the row whose bottom border is under the pointer
    int32_t Col = 0, Col_Left = 0;  // kind 2: the column whose right border is under the pointer
};
// Row borders are grabbed over the fixed columns, column borders over the
// fixed rows, within 2 pixels.
Border_Hit HitTestBorder(const Grid_Layer& layer, int32_t x, int32_t y);

// Position of the moving rubber line: never at or above the row top (left
// of the column's left edge).
int32_t Rubber_Line_Pos(int32_t edge, int32_t pos);
// Applies the size a border drag released at (x, y) gives: to every
// selected row (column) when the dragged one is in the selection, else to
// that one; at least 1 pixel.
void EndResize(Grid_Layer& layer, const Border_Hit& hit, int32_t x, int32_t y);

// ---- scrolling and the cursor ------------------------------------------------

// Scrolls (X, Y) into the shown range: -1 when nothing scrolled, else 0.
// Moving onto the last, partly shown row or column counts as scrolling.
int32_t ScrollIntoView(Grid_Layer& layer, int32_t x, int32_t y);

// Paint requests.
constexpr int32_t Paint_Cell = -1;  // just the cell (EditX, EditY)
constexpr int32_t Paint_All = 0;
constexpr int32_t Paint_None = 1;

// Moves the current cell by a navigation key (Extend: move the selection's
// other corner).  Returns Paint_None for keys that do not move, otherwise
// the paint the old cell needs (Paint_Cell or Paint_All).  `edit_x`,
// `edit_y` become the new cell.
int32_t MoveCurrentCell(Grid_Layer& layer, int32_t key, bool extend, int32_t& edit_x, int32_t& edit_y);

// The keys on the grid.  Paint_Cell asks for the old cell (Old_X, Old_Y)
// and the new cell (edit_x, edit_y) to be redrawn.
struct Key_Outcome {
    bool Clear = false;  // Delete: clear the selected cells
    int32_t Paint = Paint_None;
    int32_t Old_X = 0, Old_Y = 0;
};
Key_Outcome Grid_Key_Down(Grid_Layer& layer, int32_t key, bool shift, bool ctrl, int32_t& edit_x, int32_t& edit_y);

// The wheel: `direction` -1 toward the user (5 rows down), +1 away.
void Wheel_Rows(Grid_Layer& layer, int32_t direction);

// ---- mouse ---------------------------------------------------------------------

constexpr int32_t Button_Left = 1;
constexpr int32_t Button_Right = 2;

struct Press_Outcome {
    bool Drag = false;  // a drag starts (the pointer is captured)
    bool Menu = false;  // the context menu pops up
    bool Click_Fixed_YS2 = false;
    // For Click_Fixed_YS2: the fixed row counted from the top, and the
    // cell's rectangle relative to the drawing surface.
    int32_t Fixed_Row = 0;
    Cell_Box Box;
};
// Selection by a press on unified cell (X, Y).  A left press then brings the
// first grid column / row into view when it was in a header band
// (Press_Scroll_Home).
Press_Outcome Grid_Press(Grid_Layer& layer, int32_t x, int32_t y, int32_t button);
void Press_Scroll_Home(Grid_Layer& layer, int32_t x, int32_t y);

// A drag's pointer outside the cell area runs the auto-scroll timer.
bool Outside_Cell_Area(const Grid_Layer& layer, int32_t x, int32_t y, int32_t width, int32_t height);
// Hit tests while dragging may land in the frame bands only when the drag
// started in the outermost column or row.
bool Drag_Allows_Frame(const Grid_Layer& layer);
// The selection follows the pointer over cell (X, Y) by its kind.
void Drag_To(Grid_Layer& layer, int32_t x, int32_t y);
// One auto-scroll tick with the pointer at (x, y) outside the cell area of a
// `width` x `height` surface.
void Auto_Scroll_Tick(Grid_Layer& layer, int32_t x, int32_t y, int32_t width, int32_t height);

// A left release on cell (X, Y) ending a click without a drag.
struct Release_Outcome {
    bool Scrolled = false;     // the last, partly shown row or column came into view
    bool Open_Editor = false;  // second click on the same cell
};
Release_Outcome Grid_Release(Grid_Layer& layer, int32_t x, int32_t y, int32_t& edit_x, int32_t& edit_y);

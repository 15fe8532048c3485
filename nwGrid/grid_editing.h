// What the user's changes of cells do, without the window: the change
// events that follow an edit or a changed rectangle, the clipboard text
// (cells joined by Tab, every row ended by CR-LF), pasting, clearing, the
// one-level undo record, and the row and column commands.
#pragma once

#include "nwGrid/cell_table.h"
#include "nwGrid/grid_sheets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The events of the control, numbered as the hosts know them.
enum class Grid_Event : int32_t {
    ChangeData = 1,
    AddLayer = 2,
    ChangeLayerSelect = 3,
    ClickFixedYS2 = 4,
    ChangeFixedYS = 5,
    ChangeFixedXS = 6,
    ChangeFixedUpperLeft = 7,
    ChangeLayer = 8,
};
using Event_List = std::vector<Grid_Event>;

// The one event (or none) that follows an in-place edit of cell (X, Y).
Event_List Cell_Change_Events(const Grid_Layer& layer, int32_t x, int32_t y);
// The events of a changed rectangle of `width` x `height` cells from (X, Y):
// upper-left, fixed columns, fixed rows, grid, each when its area is inside
// and may be edited.
Event_List Range_Change_Events(const Grid_Layer& layer, int32_t x, int32_t y, int32_t width, int32_t height);

// The edit box keeps one line: CR, LF and Tab are removed.
std::string Filter_Edit_Text(std::string_view text);

// ---- clipboard text ------------------------------------------------------------

// The selected cells of the layer from the cursor range on (frame bands left
// out), whatever the area flags say.
std::string Copy_Text(const Grid_Layer& layer);

// A clipboard text cut into rows and fields, as wide as its widest row.
struct Tab_Table {
    int32_t Rows = 0, Cols = 0;
    std::vector<std::string> Cells;  // row-major
    const std::string& At(int32_t r, int32_t c) const { return Cells[std::size_t(r) * Cols + c]; }
};
// Rows end at CR-LF, and also at a bare LF or CR as other programs write
// them; a final line end starts no row.  Fields are cut at Tab and trimmed
// of spaces.
Tab_Table SplitTabText(std::string_view text);

// ---- undo ------------------------------------------------------------------------

constexpr int32_t Undo_Texts = 0;  // cell texts of a rectangle
constexpr int32_t Undo_Rows_Inserted = 1;
constexpr int32_t Undo_Cols_Inserted = 2;
constexpr int32_t Undo_Rows_Deleted = 3;  // followed by the texts of those rows
constexpr int32_t Undo_Cols_Deleted = 4;  // followed by the texts of those columns

struct Undo_Block {
    int32_t Kind = Undo_Texts;
    int32_t Layer = 0;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // unified coordinates
    int32_t Position = 0;                    // insertions: 0 before the selection, 1 after
    Cell_Table Texts;                        // kind 0: (X2-X1+1) x (Y2-Y1+1)
};

struct Undo_Record {
    std::vector<Undo_Block> Blocks;  // empty: nothing to undo
    std::string Caption;             // what the undo menu item names
};

// The undo item's caption for a change named `what`.
std::string Undo_Menu_Caption(std::string_view what);
inline constexpr std::string_view Undo_Cut_Caption = "元に戻す（切り取り）";

// Records the current layer's selection (not raised to the cursor range)
// before a change of the given kind.
void SaveUndo(Undo_Record& undo, const Grid_Sheets& sheets, int32_t kind, std::string_view caption,
              int32_t position = 0);
// Records one cell before an in-place edit.
void SaveCellUndo(Undo_Record& undo, const Grid_Sheets& sheets, int32_t x, int32_t y, std::string_view caption);
// Undoes the recorded change and empties the record; returns the events in
// the order they are raised.  A record that no longer fits its layer is
// dropped without a change.
Event_List UndoLastChange(Undo_Record& undo, Grid_Sheets& sheets);

// ---- commands on the current layer -----------------------------------------------

// Clears the selected cells (with undo): the events, or nothing when no
// selection is shown (`done` false).
Event_List Clear_Selection(Grid_Sheets& sheets, Undo_Record& undo, bool& done);

enum class Paste_Case { Single, Block, Row_Down, Column_Across, Rows_Match, Columns_Match, Other };
struct Paste_Result {
    Paste_Case Case = Paste_Case::Other;
    Event_List Events;
};
// Pastes a clipboard text at the selection.  Paste_Case::Other changes nothing.
Paste_Result PasteText(Grid_Sheets& sheets, Undo_Record& undo, std::string_view text);

// Row and column commands at the selection.  They return false and change
// nothing when the selection reaches into the fixed bands of that direction,
// or a deletion would remove every row or column.
bool InsertRowsAtSelection(Grid_Sheets& sheets, Undo_Record& undo, int32_t position, std::string_view caption);
bool InsertColsAtSelection(Grid_Sheets& sheets, Undo_Record& undo, int32_t position, std::string_view caption);
bool DeleteSelectedRows(Grid_Sheets& sheets, Undo_Record& undo, std::string_view caption);
bool DeleteSelectedCols(Grid_Sheets& sheets, Undo_Record& undo, std::string_view caption);
// Every selected row (column), fixed ones included, gets `size` pixels.
void Set_Selected_Row_Heights(Grid_Layer& layer, int32_t size);
void Set_Selected_Column_Widths(Grid_Layer& layer, int32_t size);
// The number an answer of a size or count box starts with (blanks skipped;
// 0 when it starts with none), rounded half to even.
int64_t Leading_Whole_Number(std::string_view text);

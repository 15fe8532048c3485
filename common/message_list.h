// The list that the message window shows: one heading record per column and
// a table of texts, the sorting of its rows by a column, and its copy text;
// and the Tab / CR LF table of its grid form, with that form's copy text.
//
// Callers fill `Message_List_Header` and `Message_List_Data` immediately
// before showing the list; the window keeps its own copy, so they may be
// changed as soon as the list is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Message_List_Header_Data {
    std::string Caption;
    bool Numeric_Flag = false;  // numbers: right-aligned (but column 0) and sorted by value
    int32_t Sort_Order = -1;    // -1 not sorted by this column, 0 ascending, 1 descending
};

// One row per element, one text per column.
using Message_List_Rows = std::vector<std::vector<std::string>>;

// The table of the list window (mainwindow/program_state.h lists the
// program-wide records).
extern std::vector<Message_List_Header_Data> Message_List_Header;
extern Message_List_Rows Message_List_Data;

// The cell of a row, empty when the row is shorter.
const std::string& Message_List_Cell(const Message_List_Rows& data, std::size_t row, std::size_t column);

// A click on the heading of `column`: its sort order goes -1 -> 0, 0 -> 1,
// 1 -> 0 (the other columns keep theirs) and the rows come back in display
// order (row indexes of `data`): ascending for 0, the ascending order
// reversed for 1.  The order is the sorted list's own (its tie order
// included); numeric columns sort by the leading number of each text (0
// when there is none), others by the texts.
std::vector<int32_t> Sort_Message_List(std::vector<Message_List_Header_Data>& header, const Message_List_Rows& data,
                                       int32_t column);

// The list as the copy button puts it on the clipboard: the caption, CR LF,
// CR LF, the headings joined by Tab and CR LF, then each row in display
// order, its cells joined by Tab and CR LF.
std::string Message_List_Copy_Text(const std::string& caption, const std::vector<Message_List_Header_Data>& header,
                                   const Message_List_Rows& data, const std::vector<int32_t>& display_order);

// A Tab / CR LF table for the grid form.  The text ends with an empty line:
// every CR LF piece but the last two is a row (so a text with fewer than
// two line breaks has none).  The column count is the largest, over the
// rows, of the index of the last non-empty cell + 1 (a line of Tabs alone
// counts 1, an empty line 0); each row keeps its cells up to its last
// non-empty one.
struct Message_Grid_Table {
    int32_t Columns = 0;
    Message_List_Rows Rows;
};
Message_Grid_Table Split_Message_Grid_Table(const std::string& text);

// The areas of a grid layer as the grid control hands them out, indexed
// [x][y]: the fixed columns (FixedXsNum x Ysize), the fixed rows (Xsize x
// FixedYsNum) and the cells (Xsize x Ysize).
struct Message_Grid_Areas {
    int32_t FixedXsNum = 0, FixedYsNum = 0, Xsize = 0, Ysize = 0;
    Message_List_Rows FixedXS, FixedYS, Grid;
};

// The grid as the copy button puts it on the clipboard, without a caption:
// for each fixed row but the first, FixedXsNum - 1 Tabs and its cells, each
// followed by a Tab; then for each row its fixed cells but the first and
// its cells, each followed by a Tab.  Every line ends in CR LF.  With one
// fixed row and one fixed column that is the cells alone.
std::string Message_Grid_Copy_Text(const Message_Grid_Areas& grid);

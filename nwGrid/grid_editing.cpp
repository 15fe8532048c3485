/*
 * Carries out cell edits on the current layer and reports them as lists of change events. Commands
 * work on the selection in unified coordinates, where negative indexes address the fixed bands.
 * Each undoable command first stores the old state in the single undo record through SaveUndo,
 * which reads the selection, so the selection must already cover what will be overwritten and the
 * sheets must still be unchanged. UndoLastChange checks the whole record against the layer, then
 * replays its blocks in order and empties it. Copying and pasting share a text form of
 * Tab-separated fields and line-ended rows.
 */
#include "nwGrid/grid_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Event_List Cell_Change_Events(const Grid_Layer& l, int32_t x, int32_t y) {
    if (x < 0 && y >= 0 && l.FixedXSEnabled) return {Grid_Event::ChangeFixedXS};
    if (y < 0 && x >= 0 && l.FixedYSEnabled) return {Grid_Event::ChangeFixedYS};
    if (x < 0 && y < 0 && l.FixedUpperLeftEnabled) return {Grid_Event::ChangeFixedUpperLeft};
    if (l.InputEnabled) return {Grid_Event::ChangeData};
    return {};
}

// The far corner decides whether the rectangle reaches out of a fixed band. From (-1, 0) with
// width 3 and height 2 it is (1, 1), which gives ChangeFixedXS and then ChangeData if both flags
// are set. The corner is computed in 64 bits so that a large width cannot overflow.
Event_List Range_Change_Events(const Grid_Layer& l, int32_t x, int32_t y, int32_t width, int32_t height) {
    int64_t x2 = int64_t(x) + width - 1, y2 = int64_t(y) + height - 1;
    Event_List e;
    if (x < 0 && y < 0 && l.FixedUpperLeftEnabled) e.push_back(Grid_Event::ChangeFixedUpperLeft);
    if (x < 0 && y2 >= 0 && l.FixedXSEnabled) e.push_back(Grid_Event::ChangeFixedXS);
    if (y < 0 && x2 >= 0 && l.FixedYSEnabled) e.push_back(Grid_Event::ChangeFixedYS);
    if (x2 >= 0 && y2 >= 0 && l.InputEnabled) e.push_back(Grid_Event::ChangeData);
    return e;
}

// These are the characters SplitTabText cuts at, so a filtered text survives copying and pasting
// as one field.
std::string Filter_Edit_Text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\t') out += c;
    return out;
}

// ---- clipboard text ------------------------------------------------------------

namespace {

// Cell text in unified coordinates, unchecked.
std::string_view Text_At(const Grid_Layer& l, int32_t x, int32_t y) {
    if (x >= 0 && y >= 0) return l.GridCells.Get(x, y);
    // Adding the band count turns a negative index into a table index: with FixedXsNum 2, x = -2
    // reads column 0 and x = -1 column 1.
    if (x < 0 && y >= 0) return l.FixedXSCells.Get(x + l.FixedXsNum, y);
    if (x >= 0) return l.FixedYSCells.Get(x, y + l.FixedYsNum);
    return l.UpperLeftCells.Get(x + l.FixedXsNum, y + l.FixedYsNum);
}

std::string_view Trim_Spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string Copy_Text(const Grid_Layer& l) {
    // Only the start is raised. A selection lying wholly before the cursor range vertically
    // therefore gives an empty string.
    int32_t x1 = std::max(l.Sel_X1(), l.Cursor_Min_X()), x2 = l.Sel_X2();
    int32_t y1 = std::max(l.Sel_Y1(), l.Cursor_Min_Y()), y2 = l.Sel_Y2();
    std::string out;
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            if (x > x1) out += '\t';
            out.append(Text_At(l, x, y));
        }
        out += "\r\n";
    }
    return out;
}

Tab_Table SplitTabText(std::string_view text) {
    std::vector<std::vector<std::string_view>> lines;
    std::size_t widest = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // CR-LF is stepped over as one line end, a lone CR or LF as another. After a final line
        // end pos equals the size and the loop stops, so no empty row is added.
        if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        std::vector<std::string_view> fields;
        // An empty line adds a row without fields; its cells stay empty strings in the finished
        // table.
        if (!line.empty()) {
            std::size_t start = 0;
            for (;;) {
                std::size_t tab = line.find('\t', start);
                // For the last field tab is npos, and substr cuts the huge count down to the end
                // of the line.
                fields.push_back(Trim_Spaces(line.substr(start, tab - start)));
                if (tab == std::string_view::npos) break;
                start = tab + 1;
            }
        }
        widest = std::max(widest, fields.size());
        lines.push_back(std::move(fields));
    }
    Tab_Table t;
    t.Rows = int32_t(lines.size());
    t.Cols = int32_t(widest);
    // Short rows are padded to the widest one. "a\tb\r\nc" gives 2 rows, 2 columns and the cells
    // a, b, c and an empty one. An empty text gives 0 rows and 1 column.
    t.Cells.resize(std::size_t(t.Rows) * t.Cols);
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c) t.Cells[r * widest + c] = std::string(lines[r][c]);
    return t;
}

// ---- undo ------------------------------------------------------------------------

std::string Undo_Menu_Caption(std::string_view what) { return "元に戻す（" + std::string(what) + "）"; }

namespace {

// Copies the texts of an inclusive rectangle, shifted so that (x1, y1) becomes cell (0, 0) of the
// block. The rectangle must lie inside the layer, because Text_At does not check it.
Undo_Block Text_Block(const Grid_Sheets& sheets, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Grid_Layer& l = sheets.Current();
    Undo_Block b;
    b.Kind = Undo_Texts;
    b.Layer = sheets.CurrentLayer;
    b.X1 = x1;
    b.Y1 = y1;
    b.X2 = x2;
    b.Y2 = y2;
    b.Texts = Cell_Table(x2 - x1 + 1, y2 - y1 + 1);
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) b.Texts.Set(x - x1, y - y1, Text_At(l, x, y));
    return b;
}

}  // namespace

// Call this before the change: it reads the selection and the old texts from the sheets as they
// are. The former record is replaced, so one change at most can be undone.
void SaveUndo(Undo_Record& undo, const Grid_Sheets& sheets, int32_t kind, std::string_view caption, int32_t position) {
    const Grid_Layer& l = sheets.Current();
    undo.Blocks.clear();
    undo.Caption = Undo_Menu_Caption(caption);
    int32_t x1 = l.Sel_X1(), x2 = l.Sel_X2(), y1 = l.Sel_Y1(), y2 = l.Sel_Y2();
    Undo_Block head;
    head.Kind = kind;
    head.Layer = sheets.CurrentLayer;
    head.Position = position;
    switch (kind) {
    case Undo_Texts: undo.Blocks.push_back(Text_Block(sheets, x1, y1, x2, y2)); return;
    case Undo_Rows_Inserted:
    case Undo_Rows_Deleted:
        // An insertion needs no texts, just the selected band and the position; UndoLastChange
        // works out from these where the new rows went.
        head.Y1 = y1;
        head.Y2 = y2;
        undo.Blocks.push_back(std::move(head));
        // The texts span the fixed columns as well, since those cells vanish with the rows. The
        // head must come first: on undo the rows have to exist again before their texts can be
        // written back.
        if (kind == Undo_Rows_Deleted) undo.Blocks.push_back(Text_Block(sheets, -l.FixedXsNum, y1, l.Xsize - 1, y2));
        return;
    case Undo_Cols_Inserted:
    case Undo_Cols_Deleted:
        head.X1 = x1;
        head.X2 = x2;
        undo.Blocks.push_back(std::move(head));
        // As with rows, the saved columns run from the first fixed row to the last row, and follow
        // the block that reinserts them.
        if (kind == Undo_Cols_Deleted) undo.Blocks.push_back(Text_Block(sheets, x1, -l.FixedYsNum, x2, l.Ysize - 1));
        return;
    }
}

void SaveCellUndo(Undo_Record& undo, const Grid_Sheets& sheets, int32_t x, int32_t y, std::string_view caption) {
    undo.Blocks.clear();
    undo.Blocks.push_back(Text_Block(sheets, x, y, x, y));
    undo.Caption = Undo_Menu_Caption(caption);
}

namespace {

// Whether every block still addresses cells of its layer as it stands
// after the blocks before it are undone.
bool Undo_Fits(const Undo_Record& undo, const Grid_Sheets& sheets) {
    // Sizes are simulated instead of changed. After deleting rows 8 and 9 of 10 the layer has 8
    // rows, and the text block ending at row 9 fits only because the block before it adds 2.
    int32_t rows_added = 0, cols_added = 0;
    for (const Undo_Block& b : undo.Blocks) {
        // The record is refused when another layer has become current since the change.
        if (b.Layer != sheets.CurrentLayer) return false;
        const Grid_Layer& l = sheets.Current();
        int32_t ysize = l.Ysize + rows_added, xsize = l.Xsize + cols_added;
        switch (b.Kind) {
        case Undo_Texts:
            if (b.X1 < -l.FixedXsNum || b.Y1 < -l.FixedYsNum || b.X2 >= xsize || b.Y2 >= ysize) return false;
            break;
        case Undo_Rows_Inserted:
            // The inserted rows must still exist and must not be the whole layer. For rows 2 to 3
            // with Position 1 they begin at 4, so 4 + 2 = 6 rows are needed at least.
            if (b.Y1 < 0 || (b.Position == 1 ? b.Y2 + 1 : b.Y1) + (b.Y2 - b.Y1 + 1) > ysize || b.Y2 - b.Y1 + 1 >= ysize)
                return false;
            break;
        case Undo_Cols_Inserted:
            if (b.X1 < 0 || (b.Position == 1 ? b.X2 + 1 : b.X1) + (b.X2 - b.X1 + 1) > xsize || b.X2 - b.X1 + 1 >= xsize)
                return false;
            break;
        case Undo_Rows_Deleted:
            // Y1 equal to the row count is allowed, because rows deleted at the end are put back
            // by appending.
            if (b.Y1 < 0 || b.Y1 > ysize) return false;
            rows_added += b.Y2 - b.Y1 + 1;
            break;
        case Undo_Cols_Deleted:
            if (b.X1 < 0 || b.X1 > xsize) return false;
            cols_added += b.X2 - b.X1 + 1;
            break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

Event_List UndoLastChange(Undo_Record& undo, Grid_Sheets& sheets) {
    Event_List events;
    try {
        // The whole record is checked before the first write, so an unfit one is dropped without a
        // partial undo; with no blocks left the loop does nothing.
        if (undo.Blocks.empty() || !Undo_Fits(undo, sheets)) undo.Blocks.clear();
        for (const Undo_Block& b : undo.Blocks) {
            switch (b.Kind) {
            case Undo_Texts: {
                for (int32_t y = b.Y1; y <= b.Y2; ++y)
                    for (int32_t x = b.X1; x <= b.X2; ++x)
                        sheets.SetCellText(b.Layer, x, y, b.Texts.Get(x - b.X1, y - b.Y1), true);
                // Events are gathered block by block and repeats are kept. Undoing a row deletion
                // in a layer with a fixed column can give ChangeFixedXS for the rows, then
                // ChangeFixedXS and ChangeData for their texts.
                Event_List e = Range_Change_Events(sheets.Layer(b.Layer), b.X1, b.Y1, b.X2 - b.X1 + 1, b.Y2 - b.Y1 + 1);
                events.insert(events.end(), e.begin(), e.end());
                break;
            }
            case Undo_Rows_Inserted:
                // The start must be computed as in Insert_At_Selection, where Position 1 puts the
                // new rows after the selection; otherwise the user's own rows would be deleted.
                sheets.DeleteRows(b.Layer, b.Position == 1 ? b.Y2 + 1 : b.Y1, b.Y2 - b.Y1 + 1);
                events.push_back(Grid_Event::ChangeFixedXS);
                break;
            case Undo_Cols_Inserted:
                sheets.DeleteCols(b.Layer, b.Position == 1 ? b.X2 + 1 : b.X1, b.X2 - b.X1 + 1);
                events.push_back(Grid_Event::ChangeFixedYS);
                break;
            case Undo_Rows_Deleted:
                sheets.InsertRows(b.Layer, b.Y1, b.Y2 - b.Y1 + 1);
                events.push_back(Grid_Event::ChangeFixedXS);
                break;
            case Undo_Cols_Deleted:
                sheets.InsertCols(b.Layer, b.X1, b.X2 - b.X1 + 1);
                events.push_back(Grid_Event::ChangeFixedYS);
                break;
            }
        }
    } catch (const Grid_Error&) {
        // A layer grown past the 32-bit counts since the change: the undo
        // stops where it is instead of failing inside the user's command.
    }
    // Reached after a Grid_Error too, so a record that was partly replayed cannot be replayed
    // again.
    undo = Undo_Record{};
    return events;
}

// ---- commands --------------------------------------------------------------------

Event_List Clear_Selection(Grid_Sheets& sheets, Undo_Record& undo, bool& done) {
    Grid_Layer& l = sheets.Current();
    // With no selection shown the function leaves before SaveUndo, and the earlier undo record
    // survives.
    done = l.Selected;
    if (!done) return {};
    SaveUndo(undo, sheets, Undo_Texts, "クリア");
    // Cells before the cursor range are left alone, although the undo block covers them; undoing
    // writes their unchanged texts back.
    int32_t x1 = std::max(l.Sel_X1(), l.Cursor_Min_X()), x2 = l.Sel_X2();
    int32_t y1 = std::max(l.Sel_Y1(), l.Cursor_Min_Y()), y2 = l.Sel_Y2();
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) sheets.SetCellText(sheets.CurrentLayer, x, y, {}, true);
    return Range_Change_Events(l, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

Paste_Result PasteText(Grid_Sheets& sheets, Undo_Record& undo, std::string_view text) {
    Paste_Result result;
    Tab_Table t = SplitTabText(text);
    Grid_Layer& l = sheets.Current();
    const int32_t layer = sheets.CurrentLayer;
    // Both ends are raised here, unlike in Copy_Text, so the target area is at least one cell even
    // if the selection lies wholly in front of the cursor range.
    int32_t x1 = std::max(l.Sel_X1(), l.Cursor_Min_X()), x2 = std::max(l.Sel_X2(), l.Cursor_Min_X());
    int32_t y1 = std::max(l.Sel_Y1(), l.Cursor_Min_Y()), y2 = std::max(l.Sel_Y2(), l.Cursor_Min_Y());
    int32_t sr = y2 - y1 + 1, sc = x2 - x1 + 1;
    int32_t tr = t.Rows, tc = t.Cols;
    // Text beyond the layer's edge is cut off rather than enlarging the layer. With 10 rows, y1 =
    // 8 and 5 pasted rows, 8 + 5 - 1 = 12 is past the end and tr becomes 2. The sum is 64-bit so
    // it cannot overflow.
    if (int64_t(y1) + tr - 1 >= l.Ysize) tr = l.Ysize - y1;
    if (int64_t(x1) + tc - 1 >= l.Xsize) tc = l.Xsize - x1;

    int32_t w = 0, h = 0;
    // Shapes are compared after the cut, and the order matters: a single value is tested first so
    // that it fills the selection whatever its size. A 1 x 3 text on one column of 4 selected rows
    // is Row_Down and is repeated in 4 rows. Shapes that fit no case return before the selection
    // or the undo record is touched.
    if (tr == 1 && tc == 1)
        result.Case = Paste_Case::Single;
    else if ((sr == 1 && sc == 1) || (tc == sc && tr == sr))
        result.Case = Paste_Case::Block;
    else if (sc == 1 && sr > 1 && tr == 1 && tc > 1)
        result.Case = Paste_Case::Row_Down;
    else if (sr == 1 && sc > 1 && tc == 1 && tr > 1)
        result.Case = Paste_Case::Column_Across;
    else if (sc == 1 && tr == sr)
        result.Case = Paste_Case::Rows_Match;
    else if (sr == 1 && tc == sc)
        result.Case = Paste_Case::Columns_Match;
    else
        return result;

    // Sets the size of the area written. The direction that repeats takes the selection's size,
    // the other the text's size; Row_Down, for example, writes tc columns by sr rows.
    switch (result.Case) {
    case Paste_Case::Single:
        w = sc;
        h = sr;
        break;
    case Paste_Case::Row_Down:
        w = tc;
        h = sr;
        break;
    case Paste_Case::Column_Across:
        w = sc;
        h = tr;
        break;
    default:
        w = tc;
        h = tr;
        break;
    }
    // The selection must take the size of the written area before SaveUndo, which saves just the
    // selected cells. Otherwise cells overwritten outside the old selection could not be restored.
    // A single value stays within the selection, so nothing moves.
    if (result.Case != Paste_Case::Single) {
        l.SelStartX = x1;
        l.SelStartY = y1;
        l.SelEndX = x1 + w - 1;
        l.SelEndY = y1 + h - 1;
    }
    SaveUndo(undo, sheets, Undo_Texts, "貼り付け");
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            // A repeated direction reads index 0 throughout: in Row_Down, target row 2, column 1
            // takes field (0, 1). The other cases map one to one.
            int32_t tr_i = r, tc_i = c;
            switch (result.Case) {
            case Paste_Case::Single: tr_i = tc_i = 0; break;
            case Paste_Case::Row_Down: tr_i = 0; break;
            case Paste_Case::Column_Across: tc_i = 0; break;
            default: break;
            }
            sheets.SetCellText(layer, x1 + c, y1 + r, t.At(tr_i, tc_i), true);
        }
    }
    result.Events = Range_Change_Events(l, x1, y1, w, h);
    return result;
}

namespace {

// Inserts as many rows (columns) as are selected, before or after the
// selection, which keeps covering the same bands.
bool Insert_At_Selection(Grid_Sheets& sheets, Undo_Record& undo, int32_t position, std::string_view caption,
                         bool rows) {
    Grid_Layer& l = sheets.Current();
    int32_t first = rows ? l.Sel_Y1() : l.Sel_X1(), last = rows ? l.Sel_Y2() : l.Sel_X2(), n = last - first + 1;
    // Refused before SaveUndo, so the earlier undo record is kept.
    if (first < 0) return false;
    SaveUndo(undo, sheets, rows ? Undo_Rows_Inserted : Undo_Cols_Inserted, caption, position);
    int32_t at = position == 1 ? last + 1 : first;
    try {
        if (rows)
            sheets.InsertRows(sheets.CurrentLayer, at, n);
        else
            sheets.InsertCols(sheets.CurrentLayer, at, n);
    } catch (const Grid_Error&) {
        // The record describes rows or columns that were never added; undoing it would delete
        // existing ones.
        undo = Undo_Record{};
        return false;
    }
    // Inserting before the selection pushes its cells along. Rows 2 to 3 with n = 2 are now rows 4
    // to 5, and both ends shift whichever is the larger. After an insertion behind it the
    // selection is already right.
    if (position != 1) {
        (rows ? l.SelStartY : l.SelStartX) += n;
        (rows ? l.SelEndY : l.SelEndX) += n;
    }
    return true;
}

bool Delete_Selected(Grid_Sheets& sheets, Undo_Record& undo, std::string_view caption, bool rows) {
    Grid_Layer& l = sheets.Current();
    int32_t first = rows ? l.Sel_Y1() : l.Sel_X1(), n = (rows ? l.Sel_Y2() : l.Sel_X2()) - first + 1;
    // At least one row or column outside the fixed bands must remain, and a refused deletion
    // leaves the undo record as it was.
    if (first < 0 || n >= (rows ? l.Ysize : l.Xsize)) return false;
    // Has to precede the deletion, as the texts of the removed cells are copied here.
    SaveUndo(undo, sheets, rows ? Undo_Rows_Deleted : Undo_Cols_Deleted, caption);
    if (rows)
        sheets.DeleteRows(sheets.CurrentLayer, first, n);
    else
        sheets.DeleteCols(sheets.CurrentLayer, first, n);
    return true;
}

}  // namespace

bool InsertRowsAtSelection(Grid_Sheets& sheets, Undo_Record& undo, int32_t position, std::string_view caption) {
    return Insert_At_Selection(sheets, undo, position, caption, true);
}

bool InsertColsAtSelection(Grid_Sheets& sheets, Undo_Record& undo, int32_t position, std::string_view caption) {
    return Insert_At_Selection(sheets, undo, position, caption, false);
}

bool DeleteSelectedRows(Grid_Sheets& sheets, Undo_Record& undo, std::string_view caption) {
    return Delete_Selected(sheets, undo, caption, true);
}

bool DeleteSelectedCols(Grid_Sheets& sheets, Undo_Record& undo, std::string_view caption) {
    return Delete_Selected(sheets, undo, caption, false);
}

void Set_Selected_Row_Heights(Grid_Layer& l, int32_t size) {
    for (int32_t y = l.Sel_Y1(); y <= l.Sel_Y2(); ++y) Set_Row_Size(l, y, size);
}

void Set_Selected_Column_Widths(Grid_Layer& l, int32_t size) {
    for (int32_t x = l.Sel_X1(); x <= l.Sel_X2(); ++x) Set_Column_Size(l, x, size);
}

// Builds a plain decimal number in s instead of handing the text to strtod, which would also
// accept forms such as hexadecimal or "inf". Thus "0x10" gives 0 and "12.5 px" gives 12.
int64_t Leading_Whole_Number(std::string_view text) {
    std::string s;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            s += c;
            digits = true;
        } else if (c == '.' && !point) {
            s += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // The exponent counts only if a digit follows it: "1e3" gives 1000, while "5em" stays 5.
    if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string e = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) e += text[j++];
        std::size_t k = j;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') e += text[k++];
        if (k > j) s += e;
    }
    double v = std::strtod(s.c_str(), nullptr);
    // An exponent too large for a double, as in "1e999", yields infinity, which is cut to the
    // limit of its sign.
    if (!std::isfinite(v)) return v < 0 ? INT64_MIN : INT64_MAX;
    v = std::nearbyint(v);  // the default rounding: half to even
    // The bound lies a little below 2^63, about 9.223e18, because converting a double outside the
    // int64_t range is undefined.
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return int64_t(v);
}

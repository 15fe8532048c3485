// Change events, the clipboard text, pasting, clearing, undo and the row
// and column commands, on sheets without a window.
#include "nwGrid/grid_editing.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

using E = Grid_Event;

// The texts of all four areas of every layer.
std::string Cells(const Grid_Sheets& s) {
    // Each area's size goes in front of its texts, so equal texts in another shape still compare
    // as different. Selection, scroll position and band sizes, which Dump includes, are left out:
    // a match here says nothing about them.
    std::string d;
    for (int32_t i = 0; i < s.LayerCount(); ++i)
        for (Grid_Area a : {Grid_Area::Grid, Grid_Area::FixedXS, Grid_Area::FixedYS, Grid_Area::UpperLeft}) {
            Text_Array t = s.Area_Array(a, i);
            d += std::to_string(t.Width) + "x" + std::to_string(t.Height) + ":";
            for (const std::string& c : t.Texts) d += c + "\x1f";
            d += "|";
        }
    return d;
}

// One layer 4 x 6 with editable headers, filled, shown.
Grid_Sheets One_Layer(int32_t fx = 1, int32_t fx2 = 0, int32_t fy = 1, int32_t fy2 = 0) {
    // Fill_Layer skips the row number cells, so with the default shape (-1, 0) reads "1" and (-1,
    // 1) reads "2", while the column header (0, -1) reads "A:0,-1". Later expectations rely on
    // these numbers.
    Grid_Sheets s;
    s.Insert_Layer("A", 0, Shape(4, 6, fx, fx2, fy, fy2), 18, 0);
    Fill_Layer(s, 0);
    return s;
}

TEST(Editing, ChangeEventsOfACell) {
    Grid_Sheets s = One_Layer();
    Grid_Layer& l = s.Layer(0);
    EXPECT_EQ(Cell_Change_Events(l, 0, 0), Event_List{E::ChangeData});
    EXPECT_EQ(Cell_Change_Events(l, -1, 0), Event_List{E::ChangeFixedXS});
    EXPECT_EQ(Cell_Change_Events(l, 0, -1), Event_List{E::ChangeFixedYS});
    EXPECT_EQ(Cell_Change_Events(l, -1, -1), Event_List{E::ChangeFixedUpperLeft});
    l.InputEnabled = false;
    EXPECT_EQ(Cell_Change_Events(l, 0, 0), Event_List{});
}

TEST(Editing, ChangeEventsOfARectangleInOrder) {
    Grid_Sheets s = One_Layer();
    Grid_Layer& l = s.Layer(0);
    EXPECT_EQ(Range_Change_Events(l, -1, -1, 2, 2),
              (Event_List{E::ChangeFixedUpperLeft, E::ChangeFixedXS, E::ChangeFixedYS, E::ChangeData}));
    // The corners come in reverse row order, 2 before 1, and the rectangle touches the row headers
    // and the body but no fixed row, so neither ChangeFixedYS nor ChangeFixedUpperLeft is
    // reported.
    EXPECT_EQ(Range_Change_Events(l, -1, 2, 3, 1), (Event_List{E::ChangeFixedXS, E::ChangeData}));
    EXPECT_EQ(Range_Change_Events(l, 1, 1, 1, 1), Event_List{E::ChangeData});
    l.FixedUpperLeftEnabled = false;
    l.InputEnabled = false;
    // Switching off an area drops only its own event; the others keep their order.
    EXPECT_EQ(Range_Change_Events(l, -1, -1, 2, 2), (Event_List{E::ChangeFixedXS, E::ChangeFixedYS}));
}

TEST(Editing, EditTextKeepsOneLine) {
    // Tabs and line ends are removed, not turned into spaces, so the neighbouring letters close
    // up.
    EXPECT_EQ(Filter_Edit_Text("a\tb\r\nc\nd\re"), "abcde");
    EXPECT_EQ(Filter_Edit_Text("日本"), "日本");
}

TEST(Editing, CopyJoinsCellsByTabAndEndsEveryRowWithCrLf) {
    Grid_Sheets s = One_Layer();
    Grid_Layer& l = s.Layer(0);
    Select(l, 1, 2, 1, 2);
    EXPECT_EQ(Copy_Text(l), "A:1,2\r\n");
    Select(l, 2, 1, 1, 0);  // any corner order
    EXPECT_EQ(Copy_Text(l), "A:1,0\tA:2,0\r\nA:1,1\tA:2,1\r\n");
    Select(l, -1, -1, 0, 0);
    EXPECT_EQ(Copy_Text(l), "A:-1,-1\tA:0,-1\r\n1\tA:0,0\r\n");
}

TEST(Editing, CopyLeavesTheFrameBandsOut) {
    Grid_Sheets s = One_Layer(2, 1, 2, 1);
    Grid_Layer& l = s.Layer(0);
    // With two fixed columns and rows of which one is a frame, -2 is the frame band and -1 an
    // ordinary header. The selection starts at -2, yet the copied text starts at (-1, -1).
    Select(l, -2, -2, 0, 0);
    EXPECT_EQ(Copy_Text(l), "A:-1,-1\tA:0,-1\r\nA:-1,0\tA:0,0\r\n");
}

TEST(Editing, SplittingClipboardText) {
    struct Case {
        const char* text;
        int32_t rows, cols;
        std::vector<std::string> cells;
    };
    // A line end closes its row, so "a\r\n" is one row while a second line end adds an empty one.
    // Short rows are padded to the widest ("c" becomes "c", ""), and cells lose their outer
    // spaces. The empty text gives 0 rows but still 1 column.
    std::vector<Case> cases = {
        {"a", 1, 1, {"a"}},
        {"a\r\n", 1, 1, {"a"}},
        {"a\r\n\r\n", 2, 1, {"a", ""}},
        {" x \t  y\r\n", 1, 2, {"x", "y"}},
        {"a\tb\r\nc\r\n", 2, 2, {"a", "b", "c", ""}},
        {"a\tb\nc\td\n", 2, 2, {"a", "b", "c", "d"}},  // LF line ends
        {"a\rb", 2, 1, {"a", "b"}},                    // CR line ends
        {"\t\r\n", 1, 2, {"", ""}},
        {"", 0, 1, {}},
    };
    for (const Case& c : cases) {
        Tab_Table t = SplitTabText(c.text);
        EXPECT_EQ(t.Rows, c.rows) << c.text;
        EXPECT_EQ(t.Cols, c.cols) << c.text;
        EXPECT_EQ(t.Cells, c.cells) << c.text;
    }
}

// One paste: the selection corners and the text going in, then the expected case, selection end,
// sample cells and events. The cells listed include some just outside the target, which must keep
// their old texts.
struct Paste_Case_Row {
    const char* name;
    int32_t x1, y1, x2, y2;  // selection
    const char* text;
    Paste_Case kind;
    int32_t sx2, sy2;  // selection end afterwards
    std::vector<std::pair<std::pair<int32_t, int32_t>, const char*>> cells;
    Event_List events;
};

TEST(Editing, PasteCases) {
    // The shapes of text and selection decide the case. One row of 3 over rows 1 to 5 of one
    // column repeats in each row and widens the selection to column 2; one column of 2 over
    // columns 1 to 3 repeats across and grows it to row 1. When only the row count or only the
    // column count matches a one-band selection, the other side grows to the text's size. Ten rows
    // pasted at row 3 of a six-row sheet fill rows 3 to 5, and the rest is dropped.
    std::vector<Paste_Case_Row> cases = {
        {"one value over a block",
         0,
         0,
         2,
         3,
         "v",
         Paste_Case::Single,
         2,
         3,
         {{{0, 0}, "v"}, {{2, 3}, "v"}, {{3, 0}, "A:3,0"}},
         {E::ChangeData}},
        {"block at one cell",
         1,
         1,
         1,
         1,
         "a\tb\r\nc\td\r\n",
         Paste_Case::Block,
         2,
         2,
         {{{1, 1}, "a"}, {{2, 1}, "b"}, {{1, 2}, "c"}, {{2, 2}, "d"}, {{3, 1}, "A:3,1"}},
         {E::ChangeData}},
        {"block of the same shape",
         0,
         0,
         1,
         1,
         "a\tb\r\nc\td",
         Paste_Case::Block,
         1,
         1,
         {{{1, 1}, "d"}},
         {E::ChangeData}},
        {"one row down a column",
         0,
         1,
         0,
         5,
         "x\ty\tz\r\n",
         Paste_Case::Row_Down,
         2,
         5,
         {{{0, 1}, "x"}, {{2, 5}, "z"}, {{3, 5}, "A:3,5"}},
         {E::ChangeData}},
        {"one column across a row",
         1,
         0,
         3,
         0,
         "p\r\nq\r\n",
         Paste_Case::Column_Across,
         3,
         1,
         {{{1, 0}, "p"}, {{3, 1}, "q"}, {{1, 2}, "A:1,2"}},
         {E::ChangeData}},
        {"rows match one column",
         0,
         0,
         0,
         1,
         "a\tb\r\nc\td\r\n",
         Paste_Case::Rows_Match,
         1,
         1,
         {{{1, 0}, "b"}, {{1, 1}, "d"}},
         {E::ChangeData}},
        {"columns match one row",
         0,
         0,
         1,
         0,
         "a\tb\r\nc\td\r\ne\tf\r\n",
         Paste_Case::Columns_Match,
         1,
         2,
         {{{1, 2}, "f"}},
         {E::ChangeData}},
        {"rows beyond the sheet are dropped",
         0,
         3,
         0,
         3,
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
         Paste_Case::Block,
         0,
         5,
         {{{0, 3}, "1"}, {{0, 5}, "3"}},
         {E::ChangeData}},
        {"into the headers",
         -1,
         -1,
         -1,
         -1,
         "h\tk\r\nr\ts\r\n",
         Paste_Case::Block,
         0,
         0,
         {{{-1, -1}, "h"}, {{0, -1}, "k"}, {{-1, 0}, "r"}, {{0, 0}, "s"}},
         {E::ChangeFixedUpperLeft, E::ChangeFixedXS, E::ChangeFixedYS, E::ChangeData}},
    };
    for (const Paste_Case_Row& c : cases) {
        SCOPED_TRACE(c.name);
        Grid_Sheets s = One_Layer();
        Undo_Record undo;
        std::string before = Cells(s);
        Select(s.Layer(0), c.x1, c.y1, c.x2, c.y2);
        Paste_Result r = PasteText(s, undo, c.text);
        EXPECT_EQ(r.Case, c.kind);
        EXPECT_EQ(r.Events, c.events);
        EXPECT_EQ(s.Layer(0).SelStartX, std::min(c.x1, c.x2));
        EXPECT_EQ(s.Layer(0).SelEndX, c.sx2);
        EXPECT_EQ(s.Layer(0).SelEndY, c.sy2);
        for (const auto& [xy, text] : c.cells) EXPECT_EQ(s.GetCellText(0, xy.first, xy.second), text);
        // The caption has to be read before the undo runs. It wraps the operation's label in a
        // fixed phrase, as the label "x" in the clearing test shows.
        EXPECT_EQ(undo.Caption, "元に戻す（貼り付け）");
        UndoLastChange(undo, s);
        EXPECT_EQ(Cells(s), before);
    }
}

TEST(Editing, PasteOfAnUnsupportedShapeChangesNothing) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    // A 3 x 3 selection and a 2 x 2 text agree in neither direction, and neither is a single cell,
    // row or column, so no paste case applies. Comparing by Dump also proves that the selection
    // and the scroll position stay put.
    Select(s.Layer(0), 0, 0, 2, 2);
    std::string before = Dump(s);
    Paste_Result r = PasteText(s, undo, "a\tb\r\nc\td\r\n");
    EXPECT_EQ(r.Case, Paste_Case::Other);
    EXPECT_TRUE(r.Events.empty());
    EXPECT_EQ(Dump(s), before);
    EXPECT_TRUE(undo.Blocks.empty());
}

TEST(Editing, CopyThenPasteWritesTheSameTextsTrimmed) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    // The round trip is not lossless: outer spaces are gone after the paste, though the other
    // texts come back unchanged.
    s.SetCellText(0, 1, 1, "  padded  ", false);
    Select(s.Layer(0), 0, 0, 2, 2);
    std::string text = Copy_Text(s.Layer(0));
    PasteText(s, undo, text);
    EXPECT_EQ(s.GetCellText(0, 1, 1), "padded");
    EXPECT_EQ(s.GetCellText(0, 2, 2), "A:2,2");
}

TEST(Editing, ClearNeedsASelectionAndSparesLockedHeaders) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    // Starts as true so that the check below proves Clear_Selection sets it to false itself.
    bool done = true;
    // Puts an earlier record in place before anything is selected. A clear that does nothing must
    // not overwrite it, or the user would lose the previous undo.
    SaveCellUndo(undo, s, 0, 0, "x");
    EXPECT_TRUE(Clear_Selection(s, undo, done).empty());
    EXPECT_FALSE(done);
    EXPECT_EQ(undo.Caption, "元に戻す（x）");  // the record stays

    Grid_Layer& l = s.Layer(0);
    // Locks the row headers only. The clear below crosses all four areas, so the row number "2" at
    // (-1, 1) must survive and ChangeFixedXS must be missing from the events, while the corner and
    // the body are emptied.
    l.FixedXSEnabled = false;
    std::string before = Cells(s);
    Select(l, -1, -1, 1, 1);
    Event_List e = Clear_Selection(s, undo, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(e, (Event_List{E::ChangeFixedUpperLeft, E::ChangeFixedYS, E::ChangeData}));
    EXPECT_EQ(s.GetCellText(0, -1, 1), "2");
    EXPECT_EQ(s.GetCellText(0, -1, -1), "");
    EXPECT_EQ(s.GetCellText(0, 1, 1), "");
    EXPECT_EQ(undo.Caption, "元に戻す（クリア）");
    UndoLastChange(undo, s);
    EXPECT_EQ(Cells(s), before);
}

TEST(Editing, UndoRestoresAllFourAreas) {
    // An operation with its own selection, returning whether it did its work, so that a refused
    // command fails the test instead of passing as a trivial undo.
    struct Case {
        const char* name;
        std::function<bool(Grid_Sheets&, Undo_Record&)> op;
    };
    std::vector<Case> cases = {
        {"clear all",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), -1, -1, 3, 5);
             bool done;
             Clear_Selection(s, u, done);
             return done;
         }},
        {"paste one value",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), -1, -1, 3, 5);
             return PasteText(s, u, "z").Case == Paste_Case::Single;
         }},
        {"delete rows",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), 1, 2, 2, 3);
             return DeleteSelectedRows(s, u, "行削除");
         }},
        {"delete columns",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), 0, 0, 1, 5);
             return DeleteSelectedCols(s, u, "列削除");
         }},
        {"insert rows before",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), 0, 3, 0, 4);
             return InsertRowsAtSelection(s, u, 0, "行挿入");
         }},
        {"insert rows after",
         [](Grid_Sheets& s, Undo_Record& u) {
             // Row 5 is the last one, so inserting after it appends at the end, the edge where
             // there is no following row to move.
             Select(s.Layer(0), 0, 5, 0, 5);
             return InsertRowsAtSelection(s, u, 1, "行挿入");
         }},
        {"insert columns before",
         [](Grid_Sheets& s, Undo_Record& u) {
             Select(s.Layer(0), 0, 0, 2, 0);
             return InsertColsAtSelection(s, u, 0, "列挿入");
         }},
        {"insert columns after",
         [](Grid_Sheets& s, Undo_Record& u) {
             // The same edge for columns: 3 is the last of four.
             Select(s.Layer(0), 3, 0, 3, 0);
             return InsertColsAtSelection(s, u, 1, "列挿入");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid_Sheets s = One_Layer();
        // Cells covers every layer, so a second one reveals an operation or undo that touches the
        // wrong layer.
        s.Insert_Layer("B", 1, Shape(2, 2), 18, 0);
        Fill_Layer(s, 1);
        // A Tab inside a cell would be split or lost if undo kept its texts as clipboard text or
        // passed them through the edit filter.
        s.SetCellText(0, 2, 2, "has\ttab", false);  // texts the host put in keep their Tabs
        Undo_Record undo;
        std::string before = Cells(s);
        ASSERT_TRUE(c.op(s, undo));
        EXPECT_NE(Cells(s), before);
        UndoLastChange(undo, s);
        EXPECT_EQ(Cells(s), before);
        // Undoing uses up the record, so each change can be undone once and there is no redo from
        // it.
        EXPECT_TRUE(undo.Blocks.empty());
    }
}

TEST(Editing, UndoEvents) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    Select(s.Layer(0), 0, 1, 0, 2);
    InsertRowsAtSelection(s, undo, 0, "行挿入");
    EXPECT_EQ(UndoLastChange(undo, s), Event_List{E::ChangeFixedXS});
    Select(s.Layer(0), 0, 1, 0, 2);
    DeleteSelectedRows(s, undo, "行削除");
    // Undoing a deletion reports ChangeFixedXS twice, and the repeats are not merged. Undoing an
    // insertion reports only the headers of the affected direction: ChangeFixedXS for rows,
    // ChangeFixedYS for columns.
    EXPECT_EQ(UndoLastChange(undo, s), (Event_List{E::ChangeFixedXS, E::ChangeFixedXS, E::ChangeData}));
    Select(s.Layer(0), 1, 0, 1, 0);
    InsertColsAtSelection(s, undo, 1, "列挿入");
    EXPECT_EQ(UndoLastChange(undo, s), Event_List{E::ChangeFixedYS});
    EXPECT_TRUE(UndoLastChange(undo, s).empty());  // nothing left
}

TEST(Editing, UndoThatNoLongerFitsItsLayerChangesNothing) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    // The record covers rows 4 and 5. After the host's deletion those rows no longer both exist,
    // so the undo must write nothing at all instead of restoring the part that fits, and it still
    // discards the record.
    Select(s.Layer(0), 0, 4, 3, 5);
    bool done;
    Clear_Selection(s, undo, done);
    s.DeleteRows(0, 3, 3);  // the host shrank the layer
    std::string before = Dump(s);
    EXPECT_TRUE(UndoLastChange(undo, s).empty());
    EXPECT_EQ(Dump(s), before);
    EXPECT_TRUE(undo.Blocks.empty());
}

TEST(Editing, InsertingRowsBeforeOrAfterTheSelection) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    Grid_Layer& l = s.Layer(0);
    // Two selected rows insert two rows. Before the selection they land at 3 and 4, the old row 3
    // moves to 5 and the selection follows its cells to 5 and 6. The second insert goes after row
    // 6, so 7 and 8 are empty, the original row 5 ends at 9 and the selection stays.
    Select(l, 0, 3, 1, 4);
    ASSERT_TRUE(InsertRowsAtSelection(s, undo, 0, "行挿入"));
    EXPECT_EQ(l.Ysize, 8);
    EXPECT_EQ(s.GetCellText(0, 0, 3), "");
    EXPECT_EQ(s.GetCellText(0, 0, 4), "");
    EXPECT_EQ(s.GetCellText(0, 0, 5), "A:0,3");
    EXPECT_EQ(l.Sel_Y1(), 5);
    EXPECT_EQ(l.Sel_Y2(), 6);
    EXPECT_EQ(undo.Caption, "元に戻す（行挿入）");
    ASSERT_TRUE(InsertRowsAtSelection(s, undo, 1, "行挿入"));
    EXPECT_EQ(s.GetCellText(0, 0, 7), "");
    EXPECT_EQ(s.GetCellText(0, 0, 9), "A:0,5");
    EXPECT_EQ(l.Sel_Y1(), 5);
    // Selections reaching into the fixed rows insert nothing.
    Select(l, 0, -1, 0, 2);
    // The selection reaches row 2 of the body, but its upper corner in the fixed rows is enough to
    // refuse both commands.
    EXPECT_FALSE(InsertRowsAtSelection(s, undo, 0, "行挿入"));
    EXPECT_FALSE(DeleteSelectedRows(s, undo, "行削除"));
}

TEST(Editing, DeletionKeepsOneRowAndOneColumn) {
    Grid_Sheets s = One_Layer();
    Undo_Record undo;
    Grid_Layer& l = s.Layer(0);
    // Selecting all six rows is refused outright, not trimmed to five. With rows 0 to 4 the
    // deletion runs, the former row 5 becomes row 0, and the selection end is pulled back from 4
    // to 0.
    Select(l, 0, 0, 0, 5);
    EXPECT_FALSE(DeleteSelectedRows(s, undo, "行削除"));
    Select(l, 0, 0, 0, 4);
    EXPECT_TRUE(DeleteSelectedRows(s, undo, "行削除"));
    EXPECT_EQ(l.Ysize, 1);
    EXPECT_EQ(s.GetCellText(0, 0, 0), "A:0,5");
    EXPECT_EQ(l.SelEndY, 0);  // the selection stays inside the layer
    Select(l, 0, 0, 3, 0);
    EXPECT_FALSE(DeleteSelectedCols(s, undo, "列削除"));
}

TEST(Editing, SizesOfTheSelectedBands) {
    Grid_Sheets s = One_Layer();
    Grid_Layer& l = s.Layer(0);
    // Covers columns 2 and 3 and rows -1 to 1, so one height goes to a fixed row as well as to
    // body rows. With a single fixed row, row -1 is entry 0 of FixedRowFormat. The neighbours, row
    // 2 and column 1, must keep their 18 and 100.
    Select(l, 2, -1, 3, 1);
    Set_Selected_Row_Heights(l, 33);
    EXPECT_EQ(l.FixedRowFormat[0].Size, 33);
    EXPECT_EQ(l.RowHeight[1], 33);
    EXPECT_EQ(l.RowHeight[2], 18);
    Set_Selected_Column_Widths(l, 44);
    EXPECT_EQ(l.ColFormat[1].Size, 100);
    EXPECT_EQ(l.ColFormat[2].Size, 44);
    EXPECT_EQ(l.ColFormat[3].Size, 44);
}

TEST(Editing, LeadingWholeNumbers) {
    struct Case {
        const char* text;
        int64_t n;
    };
    // Leading spaces are skipped and reading stops at the first character that cannot continue the
    // number; no number at all gives 0. Halves round to the even neighbour, so 2.5 gives 2 but 3.5
    // gives 4. An exponent counts only with digits after it, as "1e3" and "7e" show, and a value
    // too large for the type is held at INT64_MAX.
    for (Case c : {Case{"3", 3}, Case{" 12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"2.5", 2}, Case{"3.5", 4},
                   Case{"-1", -1}, Case{"1e3", 1000}, Case{"7e", 7}, Case{"1e999", INT64_MAX}}) {
        EXPECT_EQ(Leading_Whole_Number(c.text), c.n) << c.text;
    }
}

}  // namespace

// Layers and their storage: adding, reading and writing each area, inserting
// and deleting rows and columns, reordering and removing layers.  Every
// operation on one layer leaves the others exactly as they were, and every
// failing call changes nothing.
#include "nwGrid/grid_sheets.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Turns a Grid_Error into its code and a normal return into 0, so a call that wrongly succeeds
// differs from an expected 9 or 6. Any other exception type passes through and fails the test.
int32_t Error_Of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Grid_Error& e) {
        return e.Code();
    }
    return 0;
}

// Keying the dumps by name lets a layer be compared after its index has changed. The names must be
// unique, as a later layer would overwrite an earlier one of the same name.
std::map<std::string, std::string> By_Name(const Grid_Sheets& s) {
    std::map<std::string, std::string> m;
    for (const Grid_Layer& l : s.LayerInfo) m[l.Name] = Dump_Layer(l);
    return m;
}

TEST(Sheets, NewLayerHasEmptyCellsNumberedRowsAndDefaultFormats) {
    Grid_Sheets s;
    EXPECT_EQ(s.LayerCount(), 0);
    EXPECT_EQ(Error_Of([&] { s.Layer(0); }), 9);
    s.Insert_Layer("L", 0, Shape(3, 4, 2, 0, 2, 1), 19, 0x808080);
    const Grid_Layer& l = s.Layer(0);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(s.GetCellText(0, x, y), "");
    // Area indexes count from the outermost band, so column 0 here is x = -2. It holds the row
    // numbers, counted from 1, while the inner fixed column starts empty.
    Text_Array xs = s.Area_Array(Grid_Area::FixedXS, 0);
    ASSERT_EQ(xs.Width, 2);
    ASSERT_EQ(xs.Height, 4);
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(xs.At(0, y), std::to_string(y + 1));
        EXPECT_EQ(xs.At(1, y), "");
    }
    // A frame row: columns are numbered in the first fixed row.
    EXPECT_EQ(s.GetCellText(0, 2, -2), "3");
    EXPECT_EQ(s.GetCellText(0, 2, -1), "");
    EXPECT_EQ(l.RowHeight, std::vector<int32_t>(4, 19));
    EXPECT_EQ(l.FixedRowFormat[0].Size, 19);
    EXPECT_EQ(l.FixedRowFormat[0].Alignment, 0);
    EXPECT_EQ(l.FixedRowFormat[1].Alignment, -1);
    // The total height of the two fixed rows, 2 x 19.
    EXPECT_EQ(l.FixedRowsHeight, 38);
    EXPECT_EQ(l.ColFormat[2].Size, 100);
    EXPECT_EQ(l.ColFormat[2].Alignment, 1);
    EXPECT_EQ(l.FixedColFormat[0].Size, 50);
    EXPECT_EQ(l.FixedColFormat[0].Alignment, 0);
    EXPECT_EQ(l.FixedColFormat[1].Alignment, -1);
    EXPECT_EQ(l.LineColor, 0x808080);
    EXPECT_FALSE(l.Selected);
}

TEST(Sheets, ColumnsAreNumberedOnlyWithAFrameRow) {
    Grid_Sheets s;
    s.Insert_Layer("L", 0, Shape(3, 2, 2, 0, 1, 0), 18, 0);
    s.SetCellText(0, 1, -1, "head", false);
    EXPECT_EQ(s.GetCellText(0, -2, 1), "2");
    EXPECT_EQ(s.GetCellText(0, 0, -1), "");
    // The new column goes in before column 0, so the heading moves from x = 1 to x = 2.
    s.InsertCols(0, 0, 1);
    EXPECT_EQ(s.GetCellText(0, 2, -1), "head");  // kept, not renumbered
}

TEST(Sheets, CombinedFlagsNeedEditableHeadersAndTheMenu) {
    struct Case {
        bool arg, right, fixed, stored;
    };
    // The two row and column flags are kept only if the right click and the editable headers are
    // on as well. The last three rows each switch off one of these conditions and expect false to
    // be stored.
    for (Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{true, true, false, false},
                   Case{false, true, true, false}}) {
        Grid_Sheets s;
        Layer_Shape sh = Shape(2, 2);
        sh.GridRowEnabled = sh.GridColEnabled = c.arg;
        sh.RightClickEnabled = c.right;
        sh.FixedXSEnabled = sh.FixedYSEnabled = c.fixed;
        s.Insert_Layer("L", 0, sh, 18, 0);
        EXPECT_EQ(s.Layer(0).GridRowEnabled, c.stored);
        EXPECT_EQ(s.Layer(0).GridColEnabled, c.stored);
    }
}

TEST(Sheets, SetCellTextChecksTheAreaFlagsOnlyWhenAsked) {
    Grid_Sheets s;
    Layer_Shape sh = Shape(2, 2);
    sh.FixedXSEnabled = sh.FixedYSEnabled = sh.FixedUpperLeftEnabled = false;
    sh.InputEnabled = false;
    s.Insert_Layer("L", 0, sh, 18, 0);
    // One cell from each header area: fixed column, fixed row and corner. A refused write raises
    // no error and just leaves the old text, which is why the text is read back. It is compared
    // with a copy taken before, since the row header already holds its number.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {-1, -1}}) {
        std::string before(s.GetCellText(0, x, y));
        s.SetCellText(0, x, y, "new", true);
        EXPECT_EQ(s.GetCellText(0, x, y), before);
        s.SetCellText(0, x, y, "new", false);
        EXPECT_EQ(s.GetCellText(0, x, y), "new");
    }
    s.SetCellText(0, 1, 1, "grid", true);  // grid cells whatever the flags
    EXPECT_EQ(s.GetCellText(0, 1, 1), "grid");
}

TEST(Sheets, AreaIndexesAndUnifiedCoordinatesMeetInOneCell) {
    Grid_Sheets s = Three_Layers();
    const Grid_Layer& b = s.Layer(1);  // 2 fixed columns, 2 fixed rows
    EXPECT_EQ(s.Area_Text(Grid_Area::Grid, 1, 3, 4), s.GetCellText(1, 3, 4));
    // An area index is the unified coordinate plus the number of fixed bands. With two of each, x
    // = -2 is area column 0 and y = -1 is area row 1; in the corner, (1, 0) is (-1, -2).
    EXPECT_EQ(s.Area_Text(Grid_Area::FixedXS, 1, 0, 2), s.GetCellText(1, -2, 2));
    EXPECT_EQ(s.Area_Text(Grid_Area::FixedYS, 1, 1, 1), s.GetCellText(1, 1, -1));
    EXPECT_EQ(s.Area_Text(Grid_Area::UpperLeft, 1, 1, 0), s.GetCellText(1, -1, -2));
    s.Set_Area_Text(Grid_Area::Grid, 1, 2, 3, "here");
    Text_Array a = s.Area_Array(Grid_Area::Grid, 1);
    ASSERT_EQ(a.Width, b.Xsize);
    ASSERT_EQ(a.Height, b.Ysize);
    EXPECT_EQ(a.At(2, 3), "here");
    // The neighbour keeps its text, so the write reached one cell and not its whole row.
    EXPECT_EQ(a.At(3, 3), "B:3,3");
}

TEST(Sheets, LayerAddedInFrontKeepsTheShownSheet) {
    Grid_Sheets s = Three_Layers();
    s.Insert_Layer("L", 0, Shape(1, 1), 18, 0);
    EXPECT_EQ(s.LayerInfo[0].Name, "L");
    EXPECT_EQ(s.LayerInfo[1].Name, "A");
    // CurrentLayer is an index, so it must go up by one when a layer is inserted before the shown
    // one; otherwise another sheet would appear. The insertion at 3 further down lies behind the
    // shown layer 2 and leaves the index alone.
    EXPECT_EQ(s.CurrentLayer, 1);
    s.CurrentLayer = 2;
    s.Insert_Layer("M", 3, Shape(1, 1), 18, 0);
    EXPECT_EQ(s.CurrentLayer, 2);
}

TEST(Sheets, InsertedRowsTakeTheHeightOfTheRowTheyPrecede) {
    Grid_Sheets s;
    s.Insert_Layer("L", 0, Shape(1, 2), 18, 0);
    s.Layer(0).RowHeight = {20, 30};
    s.SetCellText(0, 0, 0, "first", false);
    s.InsertRows(0, 0, 2);
    // Both new rows copy the 20 of old row 0, which moves to index 2 with its text. The row
    // numbers are not moved along but follow the new positions, so row 2 reads 3.
    EXPECT_EQ(s.Layer(0).RowHeight, (std::vector<int32_t>{20, 20, 20, 30}));
    EXPECT_EQ(s.GetCellText(0, 0, 2), "first");
    EXPECT_EQ(s.GetCellText(0, -1, 2), "3");
    EXPECT_EQ(s.GetCellText(0, -1, 3), "4");
    s.InsertRows(0, 4, 1);  // appended: the last row's height
    EXPECT_EQ(s.Layer(0).RowHeight.back(), 30);
}

TEST(Sheets, AppendedColumnCopiesTheLastColumnsFormat) {
    Grid_Sheets s;
    s.Insert_Layer("L", 0, Shape(2, 1), 18, 0);
    s.Layer(0).ColFormat[1] = {77, -1};
    // Position 2 equals the column count, so no column follows to copy from and the format comes
    // from column 1.
    s.InsertCols(0, 2, 1);
    EXPECT_EQ(s.Layer(0).ColFormat[2].Size, 77);
    EXPECT_EQ(s.Layer(0).ColFormat[2].Alignment, -1);
}

TEST(Sheets, DeletingRowsKeepsTheRestAndNeverTheLastRow) {
    Grid_Sheets s;
    s.Insert_Layer("L", 0, Shape(2, 3), 18, 0);
    s.SetCellText(0, 1, 0, "row0", false);
    std::string before = Dump(s);
    // Deleting 3 of 3 rows would leave the layer without a row, so the call fails as a whole
    // instead of deleting fewer.
    EXPECT_EQ(Error_Of([&] { s.DeleteRows(0, 0, 3); }), 9);
    EXPECT_EQ(Dump(s), before);
    // Row 2 is among the rows about to go. With one row left, the selection has to fall back to
    // row 0, or it would point outside the layer.
    s.Layer(0).SelStartY = s.Layer(0).SelEndY = 2;
    s.DeleteRows(0, 1, 2);
    EXPECT_EQ(s.Layer(0).Ysize, 1);
    EXPECT_EQ(s.GetCellText(0, 1, 0), "row0");
    EXPECT_EQ(s.Layer(0).SelStartY, 0);  // pulled back inside the layer
}

// Each operation on one layer, by name, leaves every other layer's texts,
// formats and view byte for byte.
TEST(Sheets, OperationsLeaveOtherLayersUntouched) {
    struct Case {
        const char* name;
        const char* changed;  // the layer the operation works on ("" none)
        std::function<void(Grid_Sheets&)> op;
    };
    std::vector<Case> cases = {
        {"add in front", "", [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(5, 5), 18, 0); }},
        {"add between", "", [](Grid_Sheets& s) { s.Insert_Layer("N", 2, Shape(5, 5), 18, 0); }},
        {"add at end", "", [](Grid_Sheets& s) { s.Insert_Layer("N", 3, Shape(5, 5), 18, 0); }},
        {"insert rows", "B", [](Grid_Sheets& s) { s.InsertRows(1, 2, 3); }},
        {"delete rows", "B", [](Grid_Sheets& s) { s.DeleteRows(1, 1, 2); }},
        {"insert columns", "B", [](Grid_Sheets& s) { s.InsertCols(1, 0, 2); }},
        {"delete columns", "B", [](Grid_Sheets& s) { s.DeleteCols(1, 3, 1); }},
        {"swap", "", [](Grid_Sheets& s) { s.SwapLayers(0, 2); }},
        {"move to front", "", [](Grid_Sheets& s) { s.Move_Layer(2, 0); }},
        {"move to end", "", [](Grid_Sheets& s) { s.Move_Layer(0, 2); }},
        {"remove middle", "B", [](Grid_Sheets& s) { s.RemoveLayer(1); }},
        {"write cells", "B", [](Grid_Sheets& s) { s.SetCellText(1, -1, -1, "x", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid_Sheets s = Three_Layers();
        auto before = By_Name(s);
        c.op(s);
        auto after = By_Name(s);
        // The loop runs over the layers from before the operation, so an added layer N is not
        // compared. If an untouched layer got lost, after[name] would create an empty text and the
        // comparison would fail.
        for (const auto& [name, dump] : before) {
            if (name == c.changed) continue;
            EXPECT_EQ(after[name], dump) << name;
        }
    }
}

// Inserting n bands and deleting the same n gives the layer back exactly.
TEST(Sheets, InsertThenDeleteRestoresTheLayer) {
    // Covers inserting at the front, in the middle and further down. The inserted bands start at
    // the given position, so deleting the same count from there removes exactly those. The full
    // dump also shows that the row numbers and formats return.
    for (int32_t at : {0, 2, 5}) {
        Grid_Sheets s = Three_Layers();
        std::string before = Dump(s);
        s.InsertRows(1, at, 3);
        s.DeleteRows(1, at, 3);
        EXPECT_EQ(Dump(s), before) << "rows at " << at;
        // The cap turns position 5 into 4 for the columns, as an insertion may not start beyond
        // the column count.
        s.InsertCols(1, std::min(at, 4), 2);
        s.DeleteCols(1, std::min(at, 4), 2);
        EXPECT_EQ(Dump(s), before) << "columns at " << at;
    }
}

TEST(Sheets, InvalidArgumentsFailWithoutChange) {
    struct Case {
        const char* name;
        int32_t code;
        std::function<void(Grid_Sheets&)> op;
    };
    // Layer 0 has 3 columns and 4 rows with one fixed band each way. Inserting at 4 would append,
    // so 5 is the first bad row position; deleting 2 rows from row 3 would run past the end. Code
    // 9 marks a bad index or count, code 6 a size that grows too large: 65536 x 32768 is 2^31, one
    // more than a signed 32-bit number holds, and 4 fixed columns of 2^30 rows make 2^32 cells.
    std::vector<Case> cases = {
        {"layer -1", 9, [](Grid_Sheets& s) { s.GetCellText(-1, 0, 0); }},
        {"layer count", 9, [](Grid_Sheets& s) { s.SetCellText(3, 0, 0, "x", false); }},
        {"cell x = Xsize", 9, [](Grid_Sheets& s) { s.SetCellText(0, 3, 0, "x", false); }},
        {"cell y = Ysize", 9, [](Grid_Sheets& s) { s.GetCellText(0, 0, 4); }},
        {"cell x below the fixed columns", 9, [](Grid_Sheets& s) { s.GetCellText(0, -2, 0); }},
        {"area x", 9, [](Grid_Sheets& s) { s.Set_Area_Text(Grid_Area::FixedXS, 0, 1, 0, "x"); }},
        {"area y", 9, [](Grid_Sheets& s) { s.Area_Text(Grid_Area::FixedYS, 0, 0, 1); }},
        {"area array layer", 9, [](Grid_Sheets& s) { s.Area_Array(Grid_Area::Grid, 3); }},
        {"insert rows beyond", 9, [](Grid_Sheets& s) { s.InsertRows(0, 5, 1); }},
        {"insert rows negative", 9, [](Grid_Sheets& s) { s.InsertRows(0, -1, 1); }},
        {"insert zero rows", 9, [](Grid_Sheets& s) { s.InsertRows(0, 0, 0); }},
        {"delete rows beyond", 9, [](Grid_Sheets& s) { s.DeleteRows(0, 3, 2); }},
        {"delete all rows", 9, [](Grid_Sheets& s) { s.DeleteRows(0, 0, 4); }},
        {"delete all columns", 9, [](Grid_Sheets& s) { s.DeleteCols(0, 0, 3); }},
        {"insert columns beyond", 9, [](Grid_Sheets& s) { s.InsertCols(0, 4, 1); }},
        {"add beyond", 9, [](Grid_Sheets& s) { s.Insert_Layer("N", 4, Shape(1, 1), 18, 0); }},
        {"add zero columns", 9, [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(0, 1), 18, 0); }},
        {"add zero fixed rows", 9, [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(1, 1, 1, 0, 0, 0), 18, 0); }},
        {"add frames beyond", 9, [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(1, 1, 1, 2, 1, 0), 18, 0); }},
        {"add too many cells", 6, [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(65536, 32768), 18, 0); }},
        {"add too many fixed", 6, [](Grid_Sheets& s) { s.Insert_Layer("N", 0, Shape(1, 1 << 30, 4, 0, 1, 0), 18, 0); }},
        {"rows past 32 bits", 6, [](Grid_Sheets& s) { s.InsertRows(0, 0, INT32_MAX); }},
        {"columns past 32 bits", 6, [](Grid_Sheets& s) { s.InsertCols(0, 0, INT32_MAX - 1); }},
        {"swap beyond", 9, [](Grid_Sheets& s) { s.SwapLayers(0, 3); }},
        {"move beyond", 9, [](Grid_Sheets& s) { s.Move_Layer(3, 0); }},
        {"remove beyond", 9, [](Grid_Sheets& s) { s.RemoveLayer(-1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh sheets for each case, so a call that wrongly changes something cannot disturb the
        // cases after it.
        Grid_Sheets s = Three_Layers();
        std::string before = Dump(s);
        EXPECT_EQ(Error_Of([&] { c.op(s); }), c.code);
        // The dump must be the same after the error, so the arguments have to be checked before
        // anything is resized or moved.
        EXPECT_EQ(Dump(s), before);
    }
}

}  // namespace

// The context menu's commands and the clipboard keys on the control: the
// cells, the undo item and the ordered events they raise.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QClipboard>

namespace {

using Log = std::vector<std::string>;

// Selects the rectangle between two cells as a user would: a left press on the first corner, a
// move and a release on the other. Negative indices reach the header cells, as
// GridClearNeedsASelection does with -1.
void Drag_Select(nwGrid& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QTest::mousePress(Surface(g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(g, x1, y1));
    QTest::mouseMove(Surface(g), Cell_Centre(g, x2, y2));
    QTest::mouseRelease(Surface(g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(g, x2, y2));
}

// Each data cell starts with its own position as text, so an assertion shows where a value came
// from: the block 0,0 to 1,1 pasted at 3,5 must leave "1,1" in cell 4,6.
TEST(Commands, CopyAndPasteThroughTheClipboardKeys) {
    auto g = Make_Grid({{"A", 5, 10}});
    Signal_Log log(*g);
    Drag_Select(*g, 0, 0, 1, 1);
    QTest::keyClick(Surface(*g), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0,0\t1,0\r\n0,1\t1,1\r\n");
    // Copying changes no cell, so it raises nothing.
    EXPECT_TRUE(log.Take().empty());
    Click_Cell(*g, 3, 5);
    QTest::keyClick(Surface(*g), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->GridData(0, 3, 5), "0,0");
    EXPECT_EQ(g->GridData(0, 4, 6), "1,1");
    // The selection grows to cover what was pasted: one cell at column 3 was selected, and the two
    // pasted columns end at 4.
    EXPECT_EQ(Shown(*g).SelEndX, 4);
    // Four cells were written, but the whole paste raises one ChangeData.
    EXPECT_EQ(log.Take(), Log{"ChangeData"});
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（貼り付け）");
    QTest::keyClick(Surface(*g), Qt::Key_Z, Qt::ControlModifier);
    // The cell under the paste has its earlier text back, and the undo itself counts as a data
    // change.
    EXPECT_EQ(g->GridData(0, 4, 6), "4,6");
    EXPECT_EQ(log.Take(), Log{"ChangeData"});
}

TEST(Commands, CutClearsWithItsOwnUndoCaption) {
    auto g = Make_Grid({{"A", 5, 10}});
    Drag_Select(*g, 1, 1, 2, 1);
    // Index 2 of mnuBaseMenu is cut; 0 is copy and 1 is paste.
    g->Control().mnuBaseMenu[2]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,1\t2,1\r\n");
    EXPECT_EQ(g->GridData(0, 1, 1), "");
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（切り取り）");
    // The cut has already emptied these cells, yet Delete still records a step of its own, so the
    // caption changes from cut to clear.
    QTest::keyClick(Surface(*g), Qt::Key_Delete);
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（クリア）");
}

TEST(Commands, PasteAndCutNeedTheRightClickFlag) {
    App();
    nwGrid g;
    g.resize(600, 400);
    // Just the first of the seven flags is false. Paste, cut and row insertion must then be off
    // although the other six are true, while copy stays on.
    g.AddLayer("A", 0, 5, 5, 1, 0, 1, 0, false, true, true, true, true, true, true);
    g.GridData(0, 1, 1, "keep");
    g.Show();
    g.show();
    Grid_Control& c = g.Control();
    EXPECT_FALSE(c.mnuBaseMenu[1]->isEnabled());
    EXPECT_FALSE(c.mnuBaseMenu[2]->isEnabled());
    EXPECT_TRUE(c.mnuBaseMenu[0]->isEnabled());
    EXPECT_FALSE(c.mnuInsertRow->menuAction()->isEnabled());  // row commands need the flag too
    // The keys are tried as well as the menu. With text on the clipboard and a cell selected, the
    // missing flag is the one reason left for nothing to happen.
    QGuiApplication::clipboard()->setText("x");
    Click_Cell(g, 1, 1);
    QTest::keyClick(Surface(g), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Surface(g), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(g.GridData(0, 1, 1), "keep");
}

TEST(Commands, UnsupportedPasteShapeAsksNothingAndChangesNothing) {
    auto g = Make_Grid({{"A", 5, 10}});
    Scripted_Boxes boxes;
    boxes.Install(g->Control());
    Signal_Log log(*g);
    // Nine cells are selected against a clipboard of two by two, a pair of shapes that the paste
    // refuses with a message.
    Drag_Select(*g, 0, 0, 2, 2);
    QGuiApplication::clipboard()->setText("a\tb\r\nc\td\r\n");
    g->Control().mnuBaseMenu[1]->trigger();
    EXPECT_EQ(boxes.messages, std::vector<QString>{"この形状には対応していません。"});
    EXPECT_EQ(g->GridData(0, 0, 0), "0,0");
    EXPECT_TRUE(log.Take().empty());
    // A refused paste must not leave an undo step either.
    EXPECT_FALSE(g->Control().mnuUndo->isEnabled());
}

TEST(Commands, InsertingRowsRaisesHeadersThenData) {
    auto g = Make_Grid({{"A", 5, 10}});
    Signal_Log log(*g);
    // Two selected rows mean two inserted rows: 10 becomes 12, old row 3 moves to row 5, and the
    // selection moves down with the rows it covered.
    Drag_Select(*g, 0, 3, 0, 4);
    g->Control().mnuGridRightMenuInsertRow[0]->trigger();
    // Listeners hear of the headers before the data, so the order in the log is part of what is
    // tested.
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedXS", "ChangeData"}));
    EXPECT_EQ(g->Ysize(0), 12);
    EXPECT_EQ(g->GridData(0, 0, 3), "");
    EXPECT_EQ(g->GridData(0, 0, 5), "0,3");
    EXPECT_EQ(Shown(*g).Sel_Y1(), 5);
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（行挿入）");
    g->Control().mnuUndo->trigger();
    // Undoing an insertion raises the header event alone, unlike undoing a deletion, which also
    // raises ChangeData.
    EXPECT_EQ(log.Take(), Log{"ChangeFixedXS"});
    EXPECT_EQ(g->Ysize(0), 10);
    EXPECT_EQ(g->GridData(0, 0, 3), "0,3");

    // The selection is still one column wide at column 0, so one empty column appears at index 1
    // and 5 columns become 6.
    g->Control().mnuGridRightMenuInsertCol[1]->trigger();  // columns after the selected one
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedYS", "ChangeData"}));
    EXPECT_EQ(g->Xsize(0), 6);
    EXPECT_EQ(g->GridData(0, 1, 0), "");
}

TEST(Commands, DeletingRowsAndUndoingIt) {
    auto g = Make_Grid({{"A", 5, 10}});
    // A text that differs from the row's number lets the undo check tell a restored header from
    // one that was merely numbered again.
    g->FixedXSData(0, 0, 4, "row five");
    Signal_Log log(*g);
    Drag_Select(*g, 1, 3, 1, 4);
    g->Control().mnuDeleteRow->trigger();
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedXS", "ChangeData"}));
    EXPECT_EQ(g->Ysize(0), 8);
    // Rows 3 and 4 are gone, so old row 5 has moved up to row 3.
    EXPECT_EQ(g->GridData(0, 1, 3), "1,5");
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（行削除）");
    g->Control().mnuUndo->trigger();
    // The header event comes twice here, then the data event; the log pins both the count and the
    // order.
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedXS", "ChangeFixedXS", "ChangeData"}));
    EXPECT_EQ(g->Ysize(0), 10);
    EXPECT_EQ(g->GridData(0, 4, 4), "4,4");
    EXPECT_EQ(g->FixedXSData(0, 0, 4), "row five");
    EXPECT_FALSE(g->Control().mnuUndo->isEnabled());
    // Every row at once is refused.
    Click_Cell(*g, 2, -1);
    // The click on header row -1 took the whole of column 2, so the selection spans all ten rows;
    // the refusal leaves the row count and the log as they were.
    g->Control().mnuDeleteRow->trigger();
    EXPECT_EQ(g->Ysize(0), 10);
    EXPECT_TRUE(log.Take().empty());
}

TEST(Commands, RowCountAsksBeforeRowsGo) {
    auto g = Make_Grid({{"A", 5, 5}});
    Scripted_Boxes boxes;
    boxes.Install(g->Control());
    Signal_Log log(*g);
    Grid_Control& c = g->Control();
    // Each trigger takes the next input, but an answer is used only when the count would shrink.
    // The two 3s use up No and Yes; the last input, 7.5, raises the count from 3 and asks nothing.
    boxes.inputs = {QString("3"), QString("3"), QString("abc"), QString("0"), QString(), QString("7.5")};
    boxes.answers = {Box_Answer::No, Box_Answer::Yes};
    c.mnuRowColNumber[0]->trigger();  // No
    EXPECT_EQ(g->Ysize(0), 5);
    c.mnuRowColNumber[0]->trigger();  // Yes
    EXPECT_EQ(g->Ysize(0), 3);
    EXPECT_EQ(g->GridData(0, 4, 2), "4,2");
    EXPECT_EQ(boxes.messages, (std::vector<QString>{"現在よりも少なくなります。よろしいですか？",
                                                    "現在よりも少なくなります。よろしいですか？"}));
    EXPECT_EQ(boxes.prompts[0], "行数指定");
    // One pair of events for two triggers: the declined one raised nothing.
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedXS", "ChangeData"}));
    c.mnuRowColNumber[0]->trigger();  // no number
    c.mnuRowColNumber[0]->trigger();  // 0
    c.mnuRowColNumber[0]->trigger();  // cancelled
    EXPECT_EQ(g->Ysize(0), 3);
    EXPECT_TRUE(log.Take().empty());
    c.mnuRowColNumber[0]->trigger();  // 7.5 rounds to 8
    // The new rows get headers numbered from 1, so row index 7 reads "8".
    EXPECT_EQ(g->Ysize(0), 8);
    EXPECT_EQ(g->FixedXSData(0, 0, 7), "8");
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedXS", "ChangeData"}));

    // The prompt is built from the caption property, so it must name the new caption. Going from 5
    // columns to 2 shrinks the sheet and asks again.
    g->ColCaption("項目");
    boxes.inputs = {QString("2")};
    boxes.answers = {Box_Answer::Yes};
    c.mnuRowColNumber[1]->trigger();
    EXPECT_EQ(boxes.prompts.back(), "項目数指定");
    EXPECT_EQ(g->Xsize(0), 2);
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedYS", "ChangeData"}));
}

TEST(Commands, WidthsAndHeightsOfTheSelection) {
    auto g = Make_Grid({{"A", 8, 10}});
    Scripted_Boxes boxes;
    boxes.Install(g->Control());
    Grid_Control& c = g->Control();
    Drag_Select(*g, 1, 1, 4, 1);
    // One input for each of the four triggers below, in order; the null string stands for a
    // cancelled prompt.
    boxes.inputs = {QString("40"), QString(), QString("33"), QString("-4")};
    c.mnuColWidth->trigger();
    EXPECT_EQ(boxes.prompts.back(), "列幅変更（ピクセル）");
    // The width goes to all four selected columns, and column 5 just outside keeps its 100.
    for (int32_t x = 1; x <= 4; ++x) EXPECT_EQ(g->GridWidth(0, x), 40);
    EXPECT_EQ(g->GridWidth(0, 5), 100);
    // The counter is read just before the cancelled command, so a higher value afterwards can only
    // come from a repaint.
    int64_t drawn = c.Cells_Drawn;
    c.mnuColWidth->trigger();  // cancelled: still repainted
    EXPECT_GT(c.Cells_Drawn, drawn);
    c.mnuRowHeight->trigger();
    EXPECT_EQ(boxes.prompts.back(), "行高変更（ピクセル）");
    // With two arguments SetGridHeight reads the height; a third one sets it.
    EXPECT_EQ(g->SetGridHeight(0, 1), 33);
    c.mnuRowHeight->trigger();  // below one pixel: kept
    EXPECT_EQ(g->SetGridHeight(0, 1), 33);
}

TEST(Commands, MenuFollowsTheLayerFlags) {
    App();
    nwGrid g;
    g.resize(600, 400);
    // Only the third flag is false. It switches off inserting, deleting and counting rows, while
    // the column commands and both size commands stay on.
    g.AddLayer("A", 0, 5, 5, 1, 0, 1, 0, true, true, false, true, true, true, true);
    g.Show();
    Grid_Control& c = g.Control();
    EXPECT_FALSE(c.mnuInsertRow->menuAction()->isEnabled());
    EXPECT_FALSE(c.mnuDeleteRow->isEnabled());
    EXPECT_FALSE(c.mnuRowColNumber[0]->isEnabled());
    EXPECT_TRUE(c.mnuInsertCol->menuAction()->isEnabled());
    EXPECT_TRUE(c.mnuDeleteCol->isEnabled());
    EXPECT_TRUE(c.mnuRowColNumber[1]->isEnabled());
    EXPECT_TRUE(c.mnuRowHeight->isEnabled());
    EXPECT_TRUE(c.mnuColWidth->isEnabled());
    EXPECT_FALSE(c.mnuUndo->isEnabled());
}

TEST(Commands, GridClearNeedsASelection) {
    auto g = Make_Grid({{"A", 5, 5, 1, 0, 1, 0}});
    Signal_Log log(*g);
    // Nothing has been selected yet, so the call must return without touching a cell or raising an
    // event.
    g->Grid_Clear();
    EXPECT_TRUE(log.Take().empty());
    Click_Cell(*g, -1, -1);
    // A drag from the corner cell to the first data cell covers all four regions at once, so one
    // clear raises four events: corner, row headers, column headers, then data.
    Drag_Select(*g, -1, -1, 0, 0);
    g->Grid_Clear();
    EXPECT_EQ(log.Take(), (Log{"ChangeFixedUpperLeft", "ChangeFixedXS", "ChangeFixedYS", "ChangeData"}));
    EXPECT_EQ(g->GridData(0, 0, 0), "");
    EXPECT_EQ(g->FixedXSData(0, 0, 0), "");
}

}  // namespace

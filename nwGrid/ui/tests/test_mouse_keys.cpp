// The user's mouse, keys and wheel on the drawing surface, driven with
// QTest; results are checked in the layer's selection and view.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Make_Grid fills each cell with "x,y", which is where the expected text comes from. The first
// click selects a cell; a click on that same cell, still selected, opens the editor.
TEST(MouseKeys, ClicksSelectAndTheSecondOpensTheEditor) {
    auto g = Make_Grid({{"A", 10, 50}});
    Grid_Control& c = g->Control();
    EXPECT_FALSE(Shown(*g).Selected);
    Click_Cell(*g, 2, 3);
    EXPECT_TRUE(Shown(*g).Selected);
    EXPECT_EQ(Shown(*g).SelStartX, 2);
    EXPECT_EQ(Shown(*g).SelEndY, 3);
    EXPECT_FALSE(c.txtTextBox->isVisible());
    Click_Cell(*g, 2, 3);
    ASSERT_TRUE(c.txtTextBox->isVisible());
    EXPECT_EQ(c.txtTextBox->text(), "2,3");
    // The caret stands behind the last of the three characters of "2,3".
    EXPECT_EQ(c.txtTextBox->cursorPosition(), 3);
    Cell_Box b = Cell_Rect(Shown(*g), 2, 3);
    // The editor leaves the cell's top and left border lines free: it starts one pixel in and is
    // one pixel smaller each way.
    EXPECT_EQ(c.txtTextBox->geometry(), QRect(b.Left + 1, b.Top + 1, b.Width - 1, b.Height - 1));
    EXPECT_EQ(c.txtTextBox->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // A click on another cell in between starts again.
    Click_Cell(*g, 1, 1);
    EXPECT_FALSE(c.txtTextBox->isVisible());
    Click_Cell(*g, 2, 2);
    Click_Cell(*g, 1, 1);
    EXPECT_FALSE(c.txtTextBox->isVisible());
}

TEST(MouseKeys, DoubleClickOpensTheEditor) {
    auto g = Make_Grid({{"A", 10, 50}});
    // Press and release, then the double click in place of the second press,
    // then its release.
    QPoint at = Cell_Centre(*g, 1, 4);
    QTest::mouseClick(Surface(*g), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(Surface(*g), Qt::LeftButton, Qt::NoModifier, at);
    // The editor waits for the release: it is still hidden after the double click itself and open
    // after the event that follows.
    EXPECT_FALSE(g->Control().txtTextBox->isVisible());
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(g->Control().txtTextBox->isVisible());
    EXPECT_EQ(g->Control().txtTextBox->text(), "1,4");
}

// The key moves the selection from (1, 1) to (1, 2). A cell reached by a key counts as already
// selected, so a single click there opens the editor.
TEST(MouseKeys, AfterAKeyMoveOneClickOpensTheEditor) {
    auto g = Make_Grid({{"A", 10, 50}});
    Click_Cell(*g, 1, 1);
    QTest::keyClick(Surface(*g), Qt::Key_Down);
    EXPECT_EQ(Shown(*g).SelStartY, 2);
    Click_Cell(*g, 1, 2);
    EXPECT_TRUE(g->Control().txtTextBox->isVisible());
}

// With 2 fixed columns and rows, 1 of each a frame, the unified coordinates start at -2 (the
// frame), and -1 comes just before the data. Data columns run from 0 to 9 and rows from 0 to 49,
// hence the 9 and 49 below.
TEST(MouseKeys, HeadersSelectRowsColumnsAndAll) {
    auto g = Make_Grid({{"A", 10, 50, 2, 1, 2, 1}});
    Grid_Control& c = g->Control();
    c.HScrollGrid->setValue(3);
    EXPECT_EQ(Shown(*g).LeftCol, 3);
    Click_Cell(*g, -2, 4);  // row header: the whole row, back to column 0
    EXPECT_EQ(Shown(*g).SelKind, Sel_Rows);
    EXPECT_EQ(Shown(*g).SelEndX, 9);
    EXPECT_EQ(Shown(*g).LeftCol, 0);
    EXPECT_EQ(c.HScrollGrid->value(), 0);
    // A drag from there extends whole rows.
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, -2, 4));
    // The drag ends over a data cell, yet the selection stays one of whole rows: here only the row
    // under the pointer counts.
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 2, 6));
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 2, 6));
    EXPECT_EQ(Shown(*g).Sel_Y1(), 4);
    EXPECT_EQ(Shown(*g).Sel_Y2(), 6);
    EXPECT_EQ(Shown(*g).SelEndX, 9);
    Click_Cell(*g, 3, -2);  // column header
    EXPECT_EQ(Shown(*g).SelKind, Sel_Columns);
    EXPECT_EQ(Shown(*g).SelEndY, 49);
    Click_Cell(*g, -2, -2);  // the frame corner: all
    EXPECT_EQ(Shown(*g).SelStartX, -2);
    EXPECT_EQ(Shown(*g).SelStartY, -2);
    EXPECT_EQ(Shown(*g).SelEndX, 9);
    EXPECT_EQ(Shown(*g).SelEndY, 49);
    EXPECT_FALSE(c.ButtonDown);
}

// The menu opens on the press, so no release is sent. A press inside the selection (1, 1) to (3,
// 3) leaves it whole; one outside, at (5, 5), replaces it with that cell.
TEST(MouseKeys, RightPressKeepsASelectionItHitsAndOpensTheMenu) {
    auto g = Make_Grid({{"A", 10, 50}});
    Grid_Control& c = g->Control();
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 1, 1));
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 3, 3));
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 3, 3));
    QTest::mousePress(Surface(*g), Qt::RightButton, Qt::NoModifier, Cell_Centre(*g, 2, 2));
    EXPECT_TRUE(c.mnuGridRightButton->isVisible());
    c.mnuGridRightButton->hide();
    EXPECT_EQ(Shown(*g).Sel_X2(), 3);
    QTest::mousePress(Surface(*g), Qt::RightButton, Qt::NoModifier, Cell_Centre(*g, 5, 5));
    c.mnuGridRightButton->hide();
    EXPECT_EQ(Shown(*g).SelStartX, 5);
    EXPECT_EQ(Shown(*g).SelEndX, 5);
}

TEST(MouseKeys, PartlyShownRowScrollsOnAClick) {
    auto g = Make_Grid({{"A", 10, 50}});
    int32_t bottom = Shown(*g).BottomRow;
    Cell_Box b = Cell_Rect(Shown(*g), 0, bottom);
    // The point is 2 pixels below the row's top edge, because the centre of a partly shown row can
    // lie below the surface.
    QTest::mouseClick(Surface(*g), Qt::LeftButton, Qt::NoModifier, QPoint(b.Left + 5, b.Top + 2));
    EXPECT_EQ(Shown(*g).TopRow, 1);
    EXPECT_GT(g->Control().VscrollGrid->value(), 0);
}

// Three fixed rows have the unified numbers -3 to -1, while the signal counts them from 0: row -2
// is reported as -2 + 3 = 1.
TEST(MouseKeys, SecondFrameRowClickReportsItsCell) {
    auto g = Make_Grid({{"A", 10, 50, 1, 0, 3, 2}});
    g->FixedYSData(0, 2, 1, "見出し");
    Signal_Log log(*g);
    Click_Cell(*g, 2, -2);
    Cell_Box b = Cell_Rect(Shown(*g), 2, -2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ClickFixedYS2 0 2 1 見出し " + std::to_string(b.Top) + " " +
                                                    std::to_string(b.Left) + " 100 " + std::to_string(b.Height)}));
    EXPECT_FALSE(g->Control().ButtonDown);
}

TEST(MouseKeys, QtKeysMapOntoTheGridKeys) {
    auto g = Make_Grid({{"A", 10, 50}});
    QWidget* s = Surface(*g);
    QTest::keyClick(s, Qt::Key_Down);  // nothing before a selection
    EXPECT_FALSE(Shown(*g).Selected);
    Click_Cell(*g, 1, 1);
    // One key press and the selection expected after it: start column and row, then end column and
    // row.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int32_t x1, y1, x2, y2;
    };
    // The steps form one chain, each starting from the selection the last one left, so adding or
    // moving a step changes what the later ones expect. Shift with an arrow keeps the start and
    // moves the end: from (1, 3), Down and then Right give (1, 3) to (2, 4).
    for (Step st : {Step{Qt::Key_Tab, {}, 2, 1, 2, 1}, Step{Qt::Key_Backtab, Qt::ShiftModifier, 1, 1, 1, 1},
                    Step{Qt::Key_Return, {}, 1, 2, 1, 2}, Step{Qt::Key_Enter, Qt::KeypadModifier, 1, 3, 1, 3},
                    Step{Qt::Key_Down, Qt::ShiftModifier, 1, 3, 1, 4},
                    Step{Qt::Key_Right, Qt::ShiftModifier, 1, 3, 2, 4}, Step{Qt::Key_Home, {}, 0, 0, 0, 0},
                    Step{Qt::Key_PageDown, {}, 0, 20, 0, 20}, Step{Qt::Key_Up, Qt::ControlModifier, 0, 0, 0, 0},
                    Step{Qt::Key_Down, Qt::ControlModifier, 0, 49, 0, 49}, Step{Qt::Key_End, {}, 0, 49, 0, 49}}) {
        QTest::keyClick(s, st.key, st.mods);
        const Grid_Layer& l = Shown(*g);
        EXPECT_EQ(l.SelStartX, st.x1) << st.key;
        EXPECT_EQ(l.SelStartY, st.y1) << st.key;
        EXPECT_EQ(l.SelEndX, st.x2) << st.key;
        EXPECT_EQ(l.SelEndY, st.y2) << st.key;
    }
    EXPECT_EQ(Shown(*g).TopRow, 49);
    EXPECT_EQ(g->Control().EditY, 49);
}

TEST(MouseKeys, OneCellMovesRepaintTwoCells) {
    auto g = Make_Grid({{"A", 10, 50}});
    Click_Cell(*g, 1, 1);
    // Cells_Drawn keeps counting across paints, so the difference is what the move cost: the cell
    // left and the cell entered.
    int64_t before = g->Control().Cells_Drawn;
    QTest::keyClick(Surface(*g), Qt::Key_Down);
    EXPECT_EQ(g->Control().Cells_Drawn - before, 2);
}

// One notch is a delta of 120 and scrolls five rows; a negative delta goes down. The last turn of
// 240 is two notches, from row 10 back to row 0.
TEST(MouseKeys, WheelScrollsFiveRows) {
    auto g = Make_Grid({{"A", 10, 50}});
    QPoint at = Cell_Centre(*g, 1, 1);
    auto turn = [&](int delta) {
        QWheelEvent e(at, Surface(*g)->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(*g), &e);
    };
    turn(-120);
    EXPECT_EQ(Shown(*g).TopRow, 5);
    turn(-60);  // half a notch waits for the other half
    EXPECT_EQ(Shown(*g).TopRow, 5);
    turn(-60);
    EXPECT_EQ(Shown(*g).TopRow, 10);
    turn(240);
    EXPECT_EQ(Shown(*g).TopRow, 0);
    EXPECT_EQ(g->Control().VscrollGrid->value(), 0);
}

TEST(MouseKeys, ScrollBarsMoveTheView) {
    auto g = Make_Grid({{"A", 30, 1000}});
    Grid_Control& c = g->Control();
    EXPECT_TRUE(c.VscrollGrid->isVisibleTo(g.get()));
    // With 1000 rows the maximum is 1000, one past the last row 999. The values are row numbers
    // here: 500 shows row 500.
    EXPECT_EQ(c.VscrollGrid->maximum(), 1000);
    EXPECT_EQ(c.VscrollGrid->pageStep(), 200);
    EXPECT_EQ(c.VscrollGrid->singleStep(), 100);
    EXPECT_EQ(c.VscrollGrid->y(), Shown(*g).FixedRowsHeight);
    c.VscrollGrid->setValue(500);
    EXPECT_EQ(Shown(*g).TopRow, 500);
    c.VscrollGrid->setValue(1000);
    EXPECT_EQ(Shown(*g).TopRow, 999);  // pulled back by the paint
    EXPECT_EQ(c.HScrollGrid->maximum(), 29);
    c.HScrollGrid->setValue(7);
    EXPECT_EQ(Shown(*g).LeftCol, 7);
    // A layer that fits shows no bars.
    auto small = Make_Grid({{"S", 2, 2}});
    EXPECT_FALSE(small->Control().VscrollGrid->isVisibleTo(small.get()));
    EXPECT_FALSE(small->Control().HScrollGrid->isVisibleTo(small.get()));
}

TEST(MouseKeys, DraggingBelowTheSurfaceAutoScrolls) {
    auto g = Make_Grid({{"A", 10, 500}});
    Grid_Control& c = g->Control();
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 1, 2));
    QTest::mouseMove(Surface(*g), QPoint(200, Surface(*g)->height() + 12));
    EXPECT_TRUE(c.TimerMouse->isActive());
    // The timer scrolls on its own; wait for its first steps (the limit
    // only ends a test that hangs).
    (void)QTest::qWaitFor([&] { return Shown(*g).TopRow > 0 && Shown(*g).SelEndY > 10; }, 60000);
    // The wait above runs the event loop so that the timer can fire. Its result is dropped because
    // these two checks report the failure.
    EXPECT_GT(Shown(*g).TopRow, 0);
    EXPECT_GT(Shown(*g).SelEndY, 10);
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 2, Shown(*g).TopRow + 2));
    EXPECT_FALSE(c.TimerMouse->isActive());
    // The timer has stopped, so the top row no longer changes and can be used for the release.
    int32_t top = Shown(*g).TopRow;
    EXPECT_EQ(Shown(*g).SelEndY, top + 2);
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 2, top + 2));
    EXPECT_EQ(Shown(*g).SelStartY, 2);
    EXPECT_FALSE(c.ButtonDown);
}

TEST(MouseKeys, DraggingABorderResizesTheRows) {
    auto g = Make_Grid({{"A", 10, 50}});
    Grid_Control& c = g->Control();
    Cell_Box b = Cell_Rect(Shown(*g), -1, 2);
    // The lower edge of row 2, at an x inside the row header. The pointer is first moved there
    // without a button, which is enough to find the border.
    QPoint border(10, b.Top + b.Height);
    QTest::mouseMove(Surface(*g), border);
    EXPECT_EQ(c.ResizeKind, Border_Row);
    EXPECT_EQ(Surface(*g)->cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, border);
    QTest::mouseMove(Surface(*g), border + QPoint(0, 15));
    // The rubber line is drawn over the picture.
    EXPECT_EQ(c.Picture.pixel(300, border.y() + 15) & 0xFFFFFF, 0u);
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, border + QPoint(0, 15));
    // Called without a height, SetGridHeight returns the present one. The drag of 15 pixels is
    // expected to add 16.
    EXPECT_EQ(g->SetGridHeight(0, 2), b.Height + 16);
    EXPECT_EQ(c.ResizeKind, Border_None);
    EXPECT_FALSE(Shown(*g).Selected);  // the selection is not touched
    // Away from borders the pointer is the arrow again.
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 3, 3));
    EXPECT_EQ(Surface(*g)->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

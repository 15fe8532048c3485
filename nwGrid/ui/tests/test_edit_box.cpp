// In-place editing: opening the edit box, the keys in it, committing and
// discarding, and the change events that follow, in one ordered log.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

using Log = std::vector<std::string>;

// Opens the edit box over cell (X, Y) by two clicks.
QLineEdit* Open(nwGrid& g, int32_t x, int32_t y) {
    // The first click selects the cell and the second, on the selected cell, opens the box. The
    // control has one box for all cells, so the pointer stays good while editing moves on. It is
    // returned even when nothing opened, so callers check isVisible().
    Click_Cell(g, x, y);
    Click_Cell(g, x, y);
    return g.Control().txtTextBox;
}

TEST(EditBox, EnterCommitsAndMovesDown) {
    auto g = Make_Grid({{"A", 5, 10}});
    Signal_Log log(*g);
    QLineEdit* box = Open(*g, 1, 1);
    ASSERT_TRUE(box->isVisible());
    // The box opens with the cell's stored text, which has to go first or the insertion would be
    // added to "1,1".
    box->clear();
    box->insert("新しい");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(g->GridData(0, 1, 1), "新しい");
    EXPECT_EQ(log.Take(), Log{"ChangeData"});
    // The undo caption quotes the text that was entered.
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（新しいの入力）");
    EXPECT_TRUE(g->Control().mnuUndo->isEnabled());
    // Editing goes on in the cell below, with its stored text.
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "1,2");
    EXPECT_EQ(Shown(*g).SelStartY, 2);
    // An unchanged commit raises nothing and saves no undo.
    QTest::keyClick(box, Qt::Key_Tab);
    // Tab committed "1,2" as it was, so the log stays empty and the caption still names the
    // earlier edit.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(g->Control().mnuUndo->text(), "元に戻す（新しいの入力）");
    EXPECT_EQ(Shown(*g).SelStartX, 2);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Shown(*g).SelStartX, 1);
    // Undo brings the old text back.
    g->Control().mnuUndo->trigger();
    // The unchanged commits saved no step, so a single undo reaches the edit of cell 1,1 and
    // leaves nothing more to undo.
    EXPECT_EQ(g->GridData(0, 1, 1), "1,1");
    EXPECT_FALSE(g->Control().mnuUndo->isEnabled());
}

TEST(EditBox, EscapeDiscardsTheTyping) {
    auto g = Make_Grid({{"A", 5, 10}});
    Signal_Log log(*g);
    QLineEdit* box = Open(*g, 2, 2);
    // The typing lives in the box alone until a commit, so Escape can drop it without an event.
    // The cell stays selected.
    QTest::keyClicks(box, "xyz");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(g->GridData(0, 2, 2), "2,2");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Shown(*g).Selected);
}

TEST(EditBox, ArrowKeysMoveTheCaretUntilTheEnd) {
    auto g = Make_Grid({{"A", 5, 10}});
    QLineEdit* box = Open(*g, 1, 1);
    // The box holds "1,1" with the caret at the end, position 3. Left goes to 2, the first Right
    // back to 3, and only the second Right, with no character left to pass, moves to the next
    // cell.
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(Shown(*g).SelStartX, 1);  // the caret moved
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(Shown(*g).SelStartX, 2);  // at the end: the next cell
    // Editing is now in cell 2,1; a plain Enter would go on to row 2.
    QTest::keyClick(box, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Shown(*g).SelStartY, 1);  // Alt+Enter does nothing
    EXPECT_TRUE(box->isVisible());
}

TEST(EditBox, MovingOntoALockedHeaderEndsEditing) {
    App();
    nwGrid g;
    g.resize(600, 400);
    // The last three flags are false, which locks the header cells, while the data cells still
    // open.
    g.AddLayer("A", 0, 5, 5, 2, 0, 2, 0, true, true, true, true, false, false, false);
    g.Show();
    g.show();
    QLineEdit* box = Open(g, 1, 0);
    ASSERT_TRUE(box->isVisible());
    // Up from row 0 leads to header row -1. The selection goes there, but the box cannot follow
    // and closes.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Shown(g).SelStartY, -1);
    EXPECT_TRUE(Shown(g).Selected);
    // And a locked header cell does not open.
    Click_Cell(g, -1, 2);
    Click_Cell(g, -1, 2);
    EXPECT_FALSE(box->isVisible());
}

TEST(EditBox, EnterOnTheLastRowStaysThere) {
    auto g = Make_Grid({{"A", 5, 3}});
    QLineEdit* box = Open(*g, 4, 2);
    QTest::keyClicks(box, "!");
    // Key_Enter is the keypad's key in Qt, so it must commit as Key_Return does. Cell 4,2 is the
    // bottom right one of 5 by 3, so neither this key nor Tab has a cell to move to, and the box
    // stays open.
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(g->GridData(0, 4, 2), "4,2!");
    EXPECT_EQ(Shown(*g).SelStartY, 2);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(Shown(*g).SelStartX, 4);
}

TEST(EditBox, HeaderEditsRaiseTheirOwnEvent) {
    auto g = Make_Grid({{"A", 5, 10, 2, 0, 2, 0}});
    Signal_Log log(*g);
    struct Case {
        int32_t x, y;
        const char* event;
    };
    // Negative x means the row headers, negative y the column headers, and both together the
    // corner; each region has its own event.
    for (Case c : {Case{-1, 3, "ChangeFixedXS"}, Case{2, -1, "ChangeFixedYS"}, Case{-1, -1, "ChangeFixedUpperLeft"},
                   Case{0, 0, "ChangeData"}}) {
        QLineEdit* box = Open(*g, c.x, c.y);
        ASSERT_TRUE(box->isVisible()) << c.event;
        QTest::keyClicks(box, "q");
        // The press on cell 4,8 only selects it, so the box is closed and the next round starts
        // with its own two clicks.
        QTest::mouseClick(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 4, 8));  // a press commits
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(log.Take(), Log{c.event});
    }
    // With two header columns, x = -1 is the one next to the data, stored at index 2 - 1 = 1. The
    // same holds for the corner cell in both directions.
    EXPECT_EQ(g->FixedXSData(0, 1, 3), "q");
    EXPECT_EQ(g->FixedUpperLeftData(0, 1, 1), "q");
}

TEST(EditBox, NothingOpensWithoutInput) {
    App();
    nwGrid g;
    g.resize(600, 400);
    // The second flag, input, is false; the two clicks select but must not open the box.
    g.AddLayer("A", 0, 5, 5, 1, 0, 1, 0, true, false, true, true, true, true, true);
    g.Show();
    g.show();
    QLineEdit* box = Open(g, 1, 1);
    EXPECT_FALSE(box->isVisible());
}

TEST(EditBox, TextKeepsOneLine) {
    auto g = Make_Grid({{"A", 5, 10}});
    QLineEdit* box = Open(*g, 1, 1);
    // The insertion goes in at the caret, behind "1,1". The Tab, CR and LF are dropped, so three
    // characters remain and the caret ends at 3 + 3 = 6.
    box->insert("a\tb\r\nc");
    EXPECT_EQ(box->text(), "1,1abc");
    EXPECT_EQ(box->cursorPosition(), 6);
}

TEST(EditBox, ScrollingKeepsTheTyping) {
    auto g = Make_Grid({{"A", 30, 100}});
    Signal_Log log(*g);
    QLineEdit* box = Open(*g, 1, 1);
    QTest::keyClicks(box, "+");
    // The box does not travel with its cell: scrolling commits the typing and hides it. The
    // vertical bar below must commit as well.
    g->Control().HScrollGrid->setValue(2);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(g->GridData(0, 1, 1), "1,1+");
    EXPECT_EQ(log.Take(), Log{"ChangeData"});
    // Back to the start, so that the second edit opens in the same view as the first.
    g->Control().HScrollGrid->setValue(0);
    box = Open(*g, 1, 2);
    QTest::keyClicks(box, "-");
    g->Control().VscrollGrid->setValue(300);
    EXPECT_EQ(g->GridData(0, 1, 2), "1,2-");
}

TEST(EditBox, RefreshPlacesTheBoxAgainWithTheStoredText) {
    auto g = Make_Grid({{"A", 5, 10}});
    QLineEdit* box = Open(*g, 1, 1);
    g->GridData(0, 1, 1, "by the host");
    // Refresh takes the stored text into the open box. If it committed the box first, the old
    // "1,1" would overwrite the host's text.
    g->Refresh();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "by the host");
}

TEST(EditBox, FocusLeavingTheBoxCommits) {
    App();
    QWidget host;
    host.resize(600, 440);
    // Both children belong to host, which deletes them when the test ends.
    auto* g = new nwGrid(&host);
    g->setGeometry(0, 0, 600, 400);
    auto* other = new QLineEdit(&host);
    other->move(0, 410);
    g->AddLayer("A", 0, 5, 5, 1, 0, 1, 0, true, true, true, true, true, true, true);
    g->Show();
    host.show();
    host.activateWindow();
    // Qt gives keyboard focus only within the active window, so the focus checks mean nothing
    // before this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, 60000));
    Signal_Log log(*g);
    QLineEdit* box = Open(*g, 1, 1);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, "typed");
    // The box loses focus inside this call, so the commit can be checked at once, without waiting
    // for events.
    other->setFocus();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(g->GridData(0, 1, 1), "typed");
    EXPECT_EQ(log.Take(), Log{"ChangeData"});
    EXPECT_TRUE(other->hasFocus());  // the grid does not take it back from the host's control
}

}  // namespace

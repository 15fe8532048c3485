// The layer tabs: switching, the tab menu, renaming, moving, deleting,
// asking the host for a layer, and scrolling the strip.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

using Log = std::vector<std::string>;

// The row counts 60, 4 and 300 differ, so a test can tell by them which layer is shown. Make_Grid
// fills no more than 200 rows, so the last filled cell of C is (2, 199).
std::unique_ptr<nwGrid> Three() {
    auto g = Make_Grid({{"A", 5, 60}, {"B", 4, 4}, {"C", 3, 300}});
    g->TabVisible(true);
    return g;
}

// The tab's place is read at the moment of the click, so the index means the tab's present
// position, after any move or insertion.
void Click_Tab(nwGrid& g, int index, Qt::MouseButton button = Qt::LeftButton) {
    QTabBar* tabs = g.Control().SSTab;
    QTest::mouseClick(tabs, button, Qt::NoModifier, tabs->tabRect(index).center());
}

TEST(Tabs, ClickingATabShowsItsLayerAsItWasLeft) {
    auto g = Three();
    Grid_Control& c = g->Control();
    // Written straight into the layer, as if it had been scrolled to row 40 before it was left.
    c.Sheets.Layer(2).TopRow = 40;
    Click_Cell(*g, 1, 1);
    Click_Cell(*g, 1, 1);
    QTest::keyClicks(c.txtTextBox, "!");  // open editing is committed first
    ASSERT_TRUE(c.txtTextBox->isVisible());
    Signal_Log log(*g);
    Click_Tab(*g, 2);
    // The commit is signalled before the switch. The numbers are the new layer, then the previous
    // one.
    EXPECT_EQ(log.Take(), (Log{"ChangeData", "ChangeLayerSelect 2 0"}));
    EXPECT_EQ(g->GridData(0, 1, 1), "1,1!");
    EXPECT_EQ(g->Layer(), 2);
    EXPECT_FALSE(c.mnuUndo->isEnabled());  // undo never crosses a switch
    EXPECT_FALSE(c.txtTextBox->isVisible());
    EXPECT_EQ(Shown(*g).TopRow, 40);
    EXPECT_EQ(c.EditY, 40);
    EXPECT_EQ(c.VscrollGrid->value(), VScroll_Value(40, 300));
    Click_Tab(*g, 0);
    EXPECT_EQ(log.Take(), (Log{"ChangeLayerSelect 0 2"}));
    EXPECT_TRUE(Shown(*g).Selected);
}

TEST(Tabs, RightClickSelectsTheTabAndOpensTheMenu) {
    auto g = Three();
    Grid_Control& c = g->Control();
    Signal_Log log(*g);
    // Beyond the last tab: the last one.
    QTest::mouseClick(c.SSTab, Qt::RightButton, Qt::NoModifier, QPoint(c.SSTab->width() - 2, 5));
    EXPECT_EQ(g->Layer(), 2);
    EXPECT_TRUE(c.mnuTabRightButton->isVisible());
    c.mnuTabRightButton->hide();
    EXPECT_EQ(log.Take(), (Log{"ChangeLayerSelect 2 0"}));
    // Without TabClickEnabled: no menu, no rename, but tabs still switch.
    g->TabClickEnabled(false);
    EXPECT_TRUE(c.SSTab->toolTip().isEmpty());
    Click_Tab(*g, 1, Qt::RightButton);
    EXPECT_FALSE(c.mnuTabRightButton->isVisible());
    // With TabClickEnabled on, this double click would open the name box.
    QTest::mouseDClick(c.SSTab, Qt::LeftButton, Qt::NoModifier, c.SSTab->tabRect(2).center());
    EXPECT_FALSE(c.txtLayerName->isVisible());
    Click_Tab(*g, 1);
    EXPECT_EQ(g->Layer(), 1);
}

// A double click on the tab and the first entry of the tab menu open the same name box. Return or
// Enter takes the text, Escape drops it, and an unchanged text raises no signal.
TEST(Tabs, Renaming) {
    auto g = Three();
    Grid_Control& c = g->Control();
    Signal_Log log(*g);
    QTest::mouseDClick(c.SSTab, Qt::LeftButton, Qt::NoModifier, c.SSTab->tabRect(0).center());
    ASSERT_TRUE(c.txtLayerName->isVisible());
    EXPECT_EQ(c.txtLayerName->text(), "A");
    QTest::keyClick(c.txtLayerName, Qt::Key_Return);  // the same text
    EXPECT_FALSE(c.txtLayerName->isVisible());
    EXPECT_TRUE(log.Take().empty());

    c.mnuTabRightMenu[0]->trigger();
    c.txtLayerName->setText("人口");
    QTest::keyClick(c.txtLayerName, Qt::Key_Enter);
    EXPECT_EQ(log.Take(), (Log{"ChangeLayer name"}));
    EXPECT_EQ(g->LayerName(0), "人口");
    EXPECT_EQ(c.SSTab->tabText(0), "人口");

    c.mnuTabRightMenu[0]->trigger();
    c.txtLayerName->setText("捨てる");
    QTest::keyClick(c.txtLayerName, Qt::Key_Escape);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(g->LayerName(0), "人口");
    // While renaming the strip does not scroll.
    c.mnuTabRightMenu[0]->trigger();
    int left = c.SSTab->x();
    c.cmdTabCursor[0]->click();
    EXPECT_EQ(c.SSTab->x(), left);
}

// The order of the layers goes from A B C to B A C, then A C B, stays so for the step that does
// nothing, and ends as A B C. The moved layer remains the shown one, and its select signal follows
// the move signal.
TEST(Tabs, MovingLayers) {
    auto g = Three();
    Grid_Control& c = g->Control();
    Signal_Log log(*g);
    Click_Tab(*g, 1);
    log.Take();
    c.mnuTabRightMenuMove[2]->trigger();  // to the front
    EXPECT_EQ(log.Take(), (Log{"ChangeLayer move", "ChangeLayerSelect 0 1"}));
    EXPECT_EQ(g->LayerName(0), "B");
    EXPECT_EQ(g->LayerName(1), "A");
    EXPECT_EQ(c.SSTab->tabText(0), "B");
    EXPECT_EQ(g->Layer(), 0);
    EXPECT_EQ(g->GridData(1, 4, 59), "4,59");  // the cells went with their layer
    c.mnuTabRightMenuMove[3]->trigger();       // to the end
    EXPECT_EQ(log.Take(), (Log{"ChangeLayer move", "ChangeLayerSelect 2 0"}));
    EXPECT_EQ(g->LayerName(2), "B");
    c.mnuTabRightMenuMove[1]->trigger();  // one later on the last: nothing
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(g->Layer(), 2);
    c.mnuTabRightMenuMove[0]->trigger();  // one earlier
    EXPECT_EQ(log.Take(), (Log{"ChangeLayer move", "ChangeLayerSelect 1 2"}));
    EXPECT_EQ(g->LayerName(1), "B");
    EXPECT_EQ(g->LayerName(2), "C");
}

TEST(Tabs, DeletingLayers) {
    auto g = Three();
    Grid_Control& c = g->Control();
    Scripted_Boxes boxes;
    boxes.Install(c);
    Signal_Log log(*g);
    Click_Tab(*g, 2);
    log.Take();
    // Each box takes the next answer: No and Cancel leave the three layers, Yes deletes.
    boxes.answers = {Box_Answer::No, Box_Answer::Cancel, Box_Answer::Yes};
    c.mnuTabRightMenu[3]->trigger();
    c.mnuTabRightMenu[3]->trigger();
    EXPECT_EQ(g->LayerMax(), 3);
    EXPECT_EQ(boxes.messages[0], "レイヤを削除すると元に戻せません。\r\nよろしいですか？");
    c.mnuTabRightMenu[3]->trigger();  // the last: layer 1 is shown
    // The shown index has to change from 2 to 1 here, and that is signalled before the deletion.
    EXPECT_EQ(log.Take(), (Log{"ChangeLayerSelect 1 2", "ChangeLayer delete"}));
    EXPECT_EQ(g->LayerMax(), 2);
    EXPECT_EQ(g->Layer(), 1);
    EXPECT_EQ(c.SSTab->count(), 2);

    auto h = Three();
    Grid_Control& d = h->Control();
    boxes.Install(d);
    Signal_Log log2(*h);
    Click_Tab(*h, 1);
    log2.Take();
    boxes.answers = {Box_Answer::Yes};
    d.mnuTabRightMenu[3]->trigger();  // the middle: the former layer 2 in its place
    // Index 1 stays the shown one, so there is no ChangeLayerSelect although the sheet under it is
    // another.
    EXPECT_EQ(log2.Take(), (Log{"ChangeLayer delete"}));
    EXPECT_EQ(h->LayerName(1), "C");
    EXPECT_EQ(h->Layer(), 1);
    EXPECT_EQ(Shown(*h).Ysize, 300);
    EXPECT_EQ(h->GridData(0, 4, 59), "4,59");
    EXPECT_EQ(h->GridData(1, 2, 199), "2,199");
    // The only layer is never deleted.
    boxes.answers = {Box_Answer::Yes, Box_Answer::Yes};
    // The first deletion leaves one layer; the second trigger changes nothing even with a Yes
    // waiting.
    d.mnuTabRightMenu[3]->trigger();
    d.mnuTabRightMenu[3]->trigger();
    EXPECT_EQ(h->LayerMax(), 1);
}

TEST(Tabs, InsertAsksTheHostWhichMayAddTheLayerAtOnce) {
    auto g = Three();
    Grid_Control& c = g->Control();
    Signal_Log log(*g);
    // The handler runs inside the signal, since both ends live in one thread, so the new layer is
    // already there when trigger() returns.
    QObject::connect(g.get(), &nwGrid::AddLayerRequest, g.get(), [&](int at) {
        g->AddLayer("新", at, 2, 2, 1, 0, 1, 0, true, true, true, true, true, true, true);
    });
    Click_Tab(*g, 1);
    log.Take();
    c.mnuTabRightMenuInsert[1]->trigger();  // after the current one
    EXPECT_EQ(log.Take(), (Log{"AddLayer 2"}));
    EXPECT_EQ(g->LayerMax(), 4);
    EXPECT_EQ(g->LayerName(2), "新");
    EXPECT_EQ(g->Layer(), 1);
    c.mnuTabRightMenuInsert[0]->trigger();  // before it: the shown sheet moves up
    EXPECT_EQ(log.Take(), (Log{"AddLayer 1"}));
    // Layer B moved from 1 to 2 and the shown index went with it, without a ChangeLayerSelect.
    EXPECT_EQ(g->Layer(), 2);
    EXPECT_EQ(g->LayerName(2), "B");
    EXPECT_EQ(c.SSTab->currentIndex(), 2);
    EXPECT_EQ(c.SSTab->tabText(1), "新");
}

TEST(Tabs, ScrollButtonsStopAtTheEnds) {
    // The application has to exist before the first widget; Make_Grid sees to this in the other
    // tests.
    App();
    nwGrid g;
    g.resize(300, 200);
    g.TabVisible(true);
    for (int i = 0; i < 10; ++i)
        g.AddLayer(QString("L%1").arg(i), i, 2, 2, 1, 0, 1, 0, true, true, true, true, true, true, true);
    g.Show();
    g.show();
    Grid_Control& c = g.Control();
    int w = c.SSTab->tabRect(0).width();
    // Ten tabs of equal width and a margin of 10/1440 inch: at 96 dpi that is 0.67, rounded to 1
    // pixel.
    EXPECT_EQ(c.SSTab->width(), w * 10 + qRound(10 * g.logicalDpiX() / 1440.0));
    c.cmdTabCursor[1]->click();
    EXPECT_EQ(c.SSTab->x(), 0);
    // Twenty clicks are more than ten tabs need, so the strip has come to its stop.
    for (int i = 0; i < 20; ++i) c.cmdTabCursor[0]->click();
    EXPECT_LT(c.SSTab->x(), 0);
    EXPECT_GE(c.SSTab->x() + c.SSTab->width(), w);  // the last tab stays in view
    // Together with the check before it: the strip's right end lies at least one and less than two
    // tab widths from the left edge.
    EXPECT_LT(c.SSTab->x() + c.SSTab->width() - w, w);
    for (int i = 0; i < 20; ++i) c.cmdTabCursor[1]->click();
    EXPECT_EQ(c.SSTab->x(), 0);
}

TEST(Tabs, HiddenStripPutsTheGridAtTheTop) {
    auto g = Three();
    Grid_Control& c = g->Control();
    EXPECT_GT(c.picGridFrame->y(), 0);
    g->TabVisible(false);
    EXPECT_EQ(c.picGridFrame->y(), 0);
    EXPECT_FALSE(c.picTabCursor->isVisible());
    EXPECT_EQ(c.picGridFrame->height(), g->height());
}

}  // namespace

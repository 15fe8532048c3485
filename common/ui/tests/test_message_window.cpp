/*
 * Drives the program's message window through its three openers, for a text, a list and a grid,
 * and checks what it shows, copies and returns. A modeless call returns at once, so a test takes
 * the window from Message_Window() and acts on it. A modal call waits, so its steps are queued in
 * a Scripted_Runner beforehand and run on the dialog during the wait. OK unloads a modeless window
 * but the close box only hides it, so a test that ends with a modeless window still loaded deletes
 * it.
 */
#include "common/ui/message_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "common/ui/testing/ui_testing.h"
#include "nwGrid/ui/nw_grid.h"

namespace {

const std::string Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

// The list opener reads both globals, so they are filled before it is called. The x under the
// numeric heading 人口 gives the sort a value that is no number, and the two figures there order
// differently as texts than as numbers.
void Fill_List() {
    Message_List_Header = {{"市町村", false, 5}, {"人口", true, 7}, {"面積", true, -1}};
    Message_List_Data = {{"札幌市", "1960000", "1121"}, {"函館市", "250000", "677"}, {"小樽市", "x", "243"}};
}

// Reads the rows from top to bottom as the list holds them, so a sort shows up as a changed order
// of the returned texts.
std::vector<std::string> Shown_Column(QTreeWidget* list, int c) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(c).toStdString());
    return out;
}

// Clicks the middle of a heading, its left edge plus half its width, away from the borders where a
// drag resizes a column. The event goes to the viewport, since a QHeaderView is a scroll area and
// takes its mouse input there.
void Click_Heading(QTreeWidget* list, int c) {
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

TEST(MessageWindow, ModelessTextCopiesAndCloses) {
    Test_App();
    EXPECT_EQ(Show_Message("一行目\r\n二行目", "地図情報", false), "");
    frmMessage* w = Message_Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->cmdCancel->isVisible());
    EXPECT_EQ(w->windowTitle(), "地図情報");
    // The modeless window puts the caption and an empty line before the text, and the copy has the
    // same form; a text opened for editing comes without them.
    EXPECT_EQ(w->Text(), "地図情報\r\n\r\n一行目\r\n二行目");
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Shots + "message_text.png", why)) << why;
    EXPECT_TRUE(Texts_Fit(w));

    // A second message replaces the first.
    Show_Message("別の内容", "次", false);
    Process_Events();
    frmMessage* second = Message_Window();
    EXPECT_NE(second, nullptr);
    // topLevelWidgets() lists hidden windows too, so a count of 1 proves that the first window was
    // destroyed and not just hidden.
    int windows = 0;
    for (QWidget* t : QApplication::topLevelWidgets()) windows += qobject_cast<frmMessage*>(t) != nullptr;
    EXPECT_EQ(windows, 1);

    Click(second->cmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "次\r\n\r\n別の内容");
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);  // a modeless window closes after the copy
}

TEST(MessageWindow, ModelessOkAndCloseBox) {
    Test_App();
    Show_Message("本文", "題", false);
    Click(Message_Window()->cmdOK);
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);

    Show_Message("本文", "題", false);
    frmMessage* w = Message_Window();
    w->close();  // the close box: hidden as by Cancel, not unloaded
    Process_Events();
    EXPECT_EQ(Message_Window(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // The hidden window is still loaded, so it is freed here; otherwise the next test would start
    // with it.
    delete w;
}

TEST(MessageWindow, EnterPressesOkOfAShownTextAndBreaksTheLineOfAnEditedOne) {
    Test_App();
    Show_Message("本文", "題", false);
    frmMessage* w = Message_Window();
    w->txtMessage->setFocus();
    QTest::keyClick(w->txtMessage, Qt::Key_Return);
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);  // closed by OK, the text as it was

    // With true as its third argument Show_Message waits and returns the edited text. The cursor
    // goes to the end first, so that Return and b follow the a; the line break comes back as CR
    // LF.
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& m = dynamic_cast<frmMessage&>(d);
        m.txtMessage->moveCursor(QTextCursor::End);
        QTest::keyClick(m.txtMessage, Qt::Key_Return);
        QTest::keyClicks(m.txtMessage, "b");
        Click(m.cmdOK);
    });
    EXPECT_EQ(Show_Message("a", "編集", true), "a\r\nb");
}

// A result shown without waiting, from a modal dialog that stays open (the
// cross tabulation's), belongs to that dialog so that it takes input, closes
// with its OK, and stands on its own once the dialog is closed.
TEST(MessageWindow, AResultShownFromAModalDialogTakesInput) {
    Test_App();
    QDialog dialog;
    // A modal dialog blocks input to windows that are not its children, so a message window
    // without a parent would ignore the click on OK. The dialog is opened with show(), as exec()
    // would hold the test here.
    dialog.setModal(true);
    dialog.show();
    Process_Events();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Show_Message_Grid("クロス集計", "\tA\tB\r\nx\t1\t2\r\n", false);
    frmMessage* w = Message_Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &dialog);
    // The parent only ties the two together: the message window remains a top-level window and is
    // not drawn inside the dialog.
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    Click(w->cmdOK);
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);

    Show_Message_Grid("クロス集計", "\tA\r\nx\t1\r\n", false);
    w = Message_Window();
    dialog.done(QDialog::Accepted);
    Process_Events();
    // An ASSERT, because the lines below use w: had it been unloaded with the dialog, they would
    // read a deleted window.
    ASSERT_EQ(Message_Window(), w);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    delete w;
}

TEST(MessageWindow, ModalEditOkCancelAndCloseBox) {
    Test_App();
    Scripted_Runner runner;
    // These steps run inside the Show_Message call below, while it waits for the dialog.
    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        EXPECT_TRUE(w->cmdCancel->isVisible());
        EXPECT_FALSE(w->cmdOK->isDefault());
        EXPECT_EQ(w->Text(), "元の文");  // the text alone
        w->txtMessage->selectAll();
        Type(w->txtMessage, "直した文");
        Key(w->txtMessage, Qt::Key_Return);  // a new line, not OK
        Type(w->txtMessage, "二行目");
        EXPECT_TRUE(w->isVisible());
        Click(w->cmdOK);
    });
    EXPECT_EQ(Show_Message("元の文", "編集", true), "直した文\r\n二行目");
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(Message_Window(), nullptr);  // unloaded by the opener

    // Cancel drops the edit: the opener returns the text it was given, without 追加.
    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        Type(w->txtMessage, "追加");
        Click(w->cmdCancel);
    });
    EXPECT_EQ(Show_Message("元の文", "編集", true), "元の文");
    EXPECT_FALSE(runner.Last_Accepted());

    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        Type(w->txtMessage, "追加");
        d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Message_Window(), w);  // hidden, still loaded
    });
    EXPECT_EQ(Show_Message("元の文", "編集", true), "元の文");
    EXPECT_FALSE(runner.Last_Accepted());
}

TEST(MessageWindow, ListSortsCopiesAndLaysOut) {
    Test_App();
    Fill_List();
    Message_List_Header[0].Numeric_Flag = true;  // column 0 stays left-aligned even when numeric
    Show_Message_List("人口一覧", false);
    frmMessage* w = Message_Window();
    ASSERT_NE(w, nullptr);
    Message_List_Data.clear();  // the window keeps its own copy
    QTreeWidget* list = w->ListMessage;
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(w->txtMessage->isVisible());
    // The mask drops the vertical bits of the alignment, so that only left or right is compared.
    EXPECT_EQ(list->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(list->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // -1 marks a column that has not been sorted yet; 0 is ascending, as the check after the
    // clicks shows.
    for (const Message_List_Header_Data& h : w->Header()) EXPECT_EQ(h.Sort_Order, -1);
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Shots + "message_list.png", why)) << why;

    // The column is compared by number: as texts, 1960000 would come before 250000. The x ranks
    // below both, so it leads the ascending order and ends the descending one.
    Click_Heading(list, 1);
    EXPECT_EQ(Shown_Column(list, 1), (std::vector<std::string>{"x", "250000", "1960000"}));
    Click_Heading(list, 1);
    EXPECT_EQ(Shown_Column(list, 1), (std::vector<std::string>{"1960000", "250000", "x"}));
    // The first click on another column sorts that one ascending, again by number: as texts, 1121
    // would come first.
    Click_Heading(list, 2);
    EXPECT_EQ(Shown_Column(list, 2), (std::vector<std::string>{"243", "677", "1121"}));
    Click_Heading(list, 1);  // keeps its order from before: back to ascending
    EXPECT_EQ(Shown_Column(list, 1), (std::vector<std::string>{"x", "250000", "1960000"}));
    EXPECT_EQ(w->Header()[1].Sort_Order, 0);

    // The copy takes the rows in the order now shown, ascending by column 1, after the caption, an
    // empty line and the headings. Tabs stand between the cells but not behind the last one,
    // unlike in the grid's copy.
    Click(w->cmdCopy);
    EXPECT_EQ(
        QApplication::clipboard()->text().toStdString(),
        "人口一覧\r\n\r\n市町村\t人口\t面積\r\n小樽市\tx\t243\r\n函館市\t250000\t677\r\n札幌市\t1960000\t1121\r\n");
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);
}

TEST(MessageWindow, ResizeLayoutAndModalList) {
    Test_App();
    Fill_List();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        EXPECT_EQ(w->txtMessage->pos(), QPoint(8, 16));
        w->resize(600, 400);
        Process_Events();
        // The margins are fixed: 8 at each side leaves 600 - 16 = 584 of the width, and five times
        // 16 leaves 400 - 80 = 320 of the height.
        EXPECT_EQ(w->ListMessage->geometry(), QRect(8, 16, 584, 320));
        EXPECT_EQ(w->cmdOK->y(), 32 + 320);
        // The buttons keep their distance from the right edge, 77 apart: Copy, OK and Cancel lie
        // at 333, 410 and 487.
        EXPECT_EQ(w->cmdCopy->x(), 600 - 267);
        EXPECT_EQ(w->cmdOK->x(), 600 - 267 + 77);
        EXPECT_EQ(w->cmdCancel->x(), 600 - 267 + 154);
        w->resize(10, 10);  // smaller than the margins: no negative sizes
        Process_Events();
        // 10 - 16 and 10 - 80 are negative, so the sizes are held at 0. The buttons are not held:
        // Copy moves out to 10 - 267 = -257.
        EXPECT_EQ(w->ListMessage->width(), 0);
        EXPECT_EQ(w->ListMessage->height(), 0);
        EXPECT_EQ(w->txtMessage->height(), 0);
        EXPECT_LT(w->cmdCopy->x(), 0);
        Click(w->cmdOK);
    });
    Show_Message_List("確認", true);
    EXPECT_TRUE(runner.Last_Accepted());
    runner.Then([](QDialog& d) { d.reject(); });  // Esc
    Show_Message_List("確認", true);
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Message_Window(), nullptr);
}

// Two surplus Tabs follow the headings, the last row lacks its value and an empty line ends the
// table. The grid makes 2 columns by 3 rows of it, with an empty text for the missing value.
const char* const Grid_Table = "市町村\t人口\t\t\r\n札幌市\t1960000\r\n函館市\r\n\r\n";

TEST(MessageWindow, GridShowsTableReadOnlyCopiesAndCloses) {
    Test_App();
    EXPECT_EQ(Show_Message_Grid("集計表", Grid_Table, false), "");
    frmMessage* w = Message_Window();
    ASSERT_NE(w, nullptr);
    auto* grid = Find<nwGrid>(w, "nwGrid");
    ASSERT_EQ(grid, w->Grid);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(w->txtMessage->isVisible());
    EXPECT_FALSE(w->ListMessage->isVisible());
    EXPECT_FALSE(w->cmdCancel->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // At 120, 240 twips, stretched by the layout over the 5580 x 4170 twips window.
    EXPECT_EQ(grid->geometry(), QRect(8, 16, 372 - 2 * 8, 278 - 5 * 16));

    // One layer named with the caption: the table's rows and columns, one
    // fixed row and column, every column left-aligned.
    ASSERT_EQ(grid->LayerMax(), 1);
    EXPECT_EQ(grid->LayerName(0), "集計表");
    EXPECT_EQ(grid->Xsize(0), 2);
    EXPECT_EQ(grid->Ysize(0), 3);
    for (int32_t n : {grid->FixedXsNum(0), grid->FixedXsNum2(0), grid->FixedYsNum(0), grid->FixedYsNum2(0)})
        EXPECT_EQ(n, 1);
    EXPECT_EQ(grid->GridAlligntment(0, 0), -1);
    EXPECT_EQ(grid->GridAlligntment(0, 1), -1);
    // The indexes are layer, column, row: column 1 of row 1 is 札幌市's number, and the value missing
    // for 函館市 reads as an empty text.
    EXPECT_EQ(grid->GridData(0, 1, 1), "1960000");
    EXPECT_EQ(grid->GridData(0, 1, 2), "");
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Shots + "message_grid.png", why)) << why;

    // Nothing can be typed into a cell.
    QWidget* surface = Find(w, "picGrid");
    ASSERT_NE(surface, nullptr);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
    Process_Events();
    auto* box = Find<QLineEdit>(w, "txtTextBox");
    EXPECT_FALSE(box->isVisible());  // two clicks on a cell open no edit box
    // The keys go to the edit box if it opened after all, or else to the grid's surface, so the
    // check of the data below tells something in both cases.
    QTest::keyClicks(box->isVisible() ? static_cast<QWidget*>(box) : surface, "99");
    QTest::keyClick(box->isVisible() ? static_cast<QWidget*>(box) : surface, Qt::Key_Return);
    // The outer list runs over the columns, the inner ones over the rows.
    EXPECT_EQ(grid->GetGridDataAlley(0), (QList<QStringList>{{"市町村", "札幌市", "函館市"}, {"人口", "1960000", ""}}));

    // The copy: the cells alone, each followed by a Tab; then the window closes.
    Click(w->cmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "市町村\t人口\t\r\n札幌市\t1960000\t\r\n函館市\t\t\r\n");
    Process_Events();
    EXPECT_EQ(Message_Window(), nullptr);

    // The next opener's text form has no grid showing.
    Show_Message("本文", "題", false);
    // The text form has a Grid as well, only hidden, so the pointer can be used.
    EXPECT_FALSE(Message_Window()->Grid->isVisible());
    Click(Message_Window()->cmdOK);
    Process_Events();
}

TEST(MessageWindow, ModalGridOkCloseBoxCopyAndLayout) {
    Test_App();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        EXPECT_TRUE(w->cmdCancel->isVisible());
        w->resize(600, 400);
        Process_Events();
        EXPECT_EQ(w->Grid->geometry(), QRect(8, 16, 584, 320));
        EXPECT_EQ(w->cmdOK->y(), 32 + 320);
        w->resize(10, 10);
        Process_Events();
        EXPECT_EQ(w->Grid->size(), QSize(0, 0));
        Click(w->cmdCopy);  // the modal window stays open after a copy
        EXPECT_TRUE(w->isVisible());
        Click(w->cmdOK);
    });
    EXPECT_EQ(Show_Message_Grid("確認", Grid_Table, true), "");
    EXPECT_TRUE(runner.Last_Accepted());
    // The clipboard still holds the copy made inside the dialog; closing with OK did not change
    // it.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "市町村\t人口\t\r\n札幌市\t1960000\t\r\n函館市\t\t\r\n");
    EXPECT_EQ(Message_Window(), nullptr);

    // The close box acts as Cancel: hidden, still loaded, rejected.
    runner.Then([](QDialog& d) {
        d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Message_Window(), &d);
    });
    Show_Message_Grid("確認", Grid_Table, true);
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Message_Window(), nullptr);

    // A table without rows shows one empty cell and copies it.
    runner.Then([](QDialog& d) {
        auto* w = static_cast<frmMessage*>(&d);
        EXPECT_EQ(w->Grid->Xsize(0), 1);
        EXPECT_EQ(w->Grid->Ysize(0), 1);
        // Even an empty cell is followed by its Tab, and its row by a line break.
        EXPECT_EQ(w->Copy_Text(), "\t\r\n");
        Click(w->cmdCancel);
    });
    Show_Message_Grid("空", "表\r\n", true);
    EXPECT_FALSE(runner.Last_Accepted());
}

// Columns as wide as their longest texts (a data item's title, a value with
// its unit): nothing is cut, short columns keep their
// width, and the window widens to show the columns, at most to half the
// screen.
TEST(MessageWindow, GridColumnsFitTheirTexts) {
    Test_App();
    struct Case {
        const char* name;
        std::string table;
        bool wider;  // the window widens beyond its design width
    };
    // The 300 letters W ask for far more than half of an ordinary screen, so that case tries the
    // upper limit of the width.
    const Case cases[] = {
        {"short", "項目\t値\r\n人口\t12\r\n\r\n", false},
        {"units", "データ項目\t値\r\n人口密度（2020年国勢調査）\t123,456,789.12345人/km2\r\n\r\n", true},
        {"very wide", "項目\t" + std::string(300, 'W') + "\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        Show_Message_Grid("日本", c.table, false);
        frmMessage* w = Message_Window();
        ASSERT_NE(w, nullptr) << c.name;
        Process_Events();
        EXPECT_TRUE(Texts_Fit(w)) << c.name;
        EXPECT_EQ(w->width() > TwipsX(5580), c.wider) << c.name << " " << w->width();
        const QRect screen = w->screen()->availableGeometry();
        // The limit of half the screen is for the columns; the window may add the margin at each
        // side, which equals the grid's x.
        EXPECT_LE(w->width(), screen.width() / 2 + 2 * w->Grid->x()) << c.name;
        if (!c.wider) {
            EXPECT_EQ(w->Grid->GridWidth(0, 1), 100) << c.name;  // the grid's own width
        }
        // The window is modeless and was not closed, so it is freed before the next case opens its
        // own.
        delete w;
    }
}

TEST(MessageWindow, GridAsksThroughTheProgramsMessageBox) {
    Test_App();
    // The grid asks through a hook of its class. This ties the hook to the program's message box,
    // where Scripted_Boxes records the request and no real box waits for a click.
    Install_Grid_Message_Box();
    Scripted_Boxes boxes;
    Show_Message_Grid("集計表", Grid_Table, false);
    Message_Window()->Grid->Find("該当なし");
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "該当なしは見つかりません。");
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::OK);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    delete Message_Window();
    // The hook belongs to the class and outlives the window, so it is emptied for the tests that
    // follow.
    nwGrid::Set_Message_Box({});
}

}  // namespace

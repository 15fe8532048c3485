// The control's boundary: its constituent controls and menus with their
// captions, the settings and their persistence, and the host members that
// the storage tests do not reach.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Looks an action up by object name, at any depth below the grid. A missing one gives a text with
// its name in it, so the comparison fails readably instead of following a null pointer.
QString Text_Of(nwGrid& g, const char* name) {
    QAction* a = g.findChild<QAction*>(name);
    return a ? a->text() : QString("<missing %1>").arg(name);
}

TEST(Interface, ConstituentControlsCarryTheirNames) {
    auto g = Make_Grid({{"A", 3, 3}});
    // The index is part of the object name: "cmdTabCursor[0]" is one plain string, not an array
    // access.
    for (const char* name : {"picTabCursor", "picTabIn", "picGridFrame", "picGrid", "txtTextBox", "txtLayerName",
                             "VscrollGrid", "HScrollGrid", "SSTab", "cmdTabCursor[0]", "cmdTabCursor[1]"})
        EXPECT_NE(g->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_NE(g->findChild<QTimer*>("TimerMouse"), nullptr);
    EXPECT_EQ(g->findChild<QPushButton*>("cmdTabCursor[0]")->text(), "←");
    EXPECT_EQ(g->findChild<QPushButton*>("cmdTabCursor[1]")->text(), "→");
    // QTimer counts in milliseconds.
    EXPECT_EQ(g->Control().TimerMouse->interval(), 5);
    EXPECT_EQ(g->findChild<QMenu*>("mnuGridRightButton")->title(), "グリッド右ボタン(&G)");
    EXPECT_EQ(g->findChild<QMenu*>("mnuTabRightButton")->title(), "タブ右ボタン");
}

TEST(Interface, MenuCaptionsFollowTheCaptionProperties) {
    auto g = Make_Grid({{"A", 3, 3}});
    struct Item {
        const char* name;
        const char* text;
    };
    // Most of these texts are a caption property joined with fixed words: the default row caption
    // "行" gives "行数の指定", "行挿入" and "行削除". The layer items use LayerCaption in the same way.
    for (Item i : {Item{"mnuUndo", "元に戻す(&U)"},
                   Item{"mnuBaseMenu[0]", "コピー(&C)"},
                   Item{"mnuBaseMenu[1]", "貼り付け(&P)"},
                   Item{"mnuBaseMenu[2]", "切り取り(&T)"},
                   Item{"mnuRowColNumber[0]", "行数の指定"},
                   Item{"mnuRowColNumber[1]", "列数の指定"},
                   Item{"mnuInsertRow", "行挿入"},
                   Item{"mnuInsertCol", "列挿入"},
                   Item{"mnuGridRightMenuInsertRow[0]", "前に挿入"},
                   Item{"mnuGridRightMenuInsertRow[1]", "後ろに挿入"},
                   Item{"mnuGridRightMenuInsertCol[1]", "後ろに挿入"},
                   Item{"mnuRowHeight", "行高変更"},
                   Item{"mnuColWidth", "列幅変更"},
                   Item{"mnuDeleteRow", "行削除"},
                   Item{"mnuDeleteCol", "列削除"},
                   Item{"mnuTabRightMenu[0]", "レイヤ名の変更"},
                   Item{"mnuTabRightMenu[1]", "レイヤの移動"},
                   Item{"mnuTabRightMenu[2]", "新しいレイヤの挿入"},
                   Item{"mnuTabRightMenu[3]", "レイヤの削除"},
                   Item{"mnuTabRightMenuMove[0]", "一つ前に移動"},
                   Item{"mnuTabRightMenuMove[1]", "一つ後ろに移動"},
                   Item{"mnuTabRightMenuMove[2]", "先頭に移動"},
                   Item{"mnuTabRightMenuMove[3]", "末尾に移動"},
                   Item{"mnuTabRightMenuInsert[0]", "前に挿入"},
                   Item{"mnuTabRightMenuInsert[1]", "後ろに挿入"}})
        EXPECT_EQ(Text_Of(*g, i.name), QString::fromUtf8(i.text)) << i.name;
    // The lookup is by exact name, so muSepa2 has to be spelled as it is.
    for (const char* sep : {"mnuSepa", "mnuSepa3", "muSepa2", "mnuSepa4"})
        EXPECT_TRUE(g->findChild<QAction*>(sep) && g->findChild<QAction*>(sep)->isSeparator()) << sep;

    // The setters rewrite the existing actions at once; no Refresh or Show comes between them and
    // the checks.
    g->RowCaption("地域");
    g->ColCaption("項目");
    g->LayerCaption("シート");
    EXPECT_EQ(Text_Of(*g, "mnuRowColNumber[0]"), "地域数の指定");
    EXPECT_EQ(Text_Of(*g, "mnuInsertRow"), "地域挿入");
    EXPECT_EQ(Text_Of(*g, "mnuDeleteRow"), "地域削除");
    EXPECT_EQ(Text_Of(*g, "mnuRowColNumber[1]"), "項目数の指定");
    EXPECT_EQ(Text_Of(*g, "mnuDeleteCol"), "項目削除");
    EXPECT_EQ(Text_Of(*g, "mnuTabRightMenu[0]"), "シート名の変更");
    EXPECT_EQ(Text_Of(*g, "mnuTabRightMenu[2]"), "新しいシートの挿入");
    EXPECT_EQ(Text_Of(*g, "mnuTabRightMenu[3]"), "シートの削除");
}

TEST(Interface, DefaultsAndPersistence) {
    auto g = Make_Grid({{"A", 3, 3}});
    // A colour is one integer, red + 256 * green + 65536 * blue, so 255 alone is pure red. This is
    // the reverse of Qt's 0xRRGGBB order.
    EXPECT_EQ(g->FrameColor(), 202 + 256 * 202 + 65536 * 202);
    EXPECT_EQ(g->SelectedFrameColor(), 144 + 256 * 144 + 65536 * 144);
    EXPECT_EQ(g->GridColor(), 0xFFFFFF);
    EXPECT_EQ(g->GridLineColor(), 128 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(g->Control().Settings.EditBoxColor, 200 + 256 * 220 + 65536 * 240);
    EXPECT_EQ(g->SelectedGridColor(), 192 + 256 * 192 + 65536 * 255);
    EXPECT_EQ(g->FixedGridColor(), 170 + 256 * 255 + 65536 * 170);
    EXPECT_EQ(g->SelectedFixedGridColor(), 128 + 256 * 208 + 65536 * 128);
    EXPECT_FALSE(g->TabVisible());
    EXPECT_TRUE(g->TabClickEnabled());
    EXPECT_EQ(g->RowCaption(), "行");
    EXPECT_EQ(g->ColCaption(), "列");
    EXPECT_EQ(g->LayerCaption(), "レイヤ");
    EXPECT_EQ(g->Control().SSTab->toolTip(), "右クリックでメニュー表示");

    // Only settings that differ from their defaults are written: none for a fresh control, one key
    // after one change.
    EXPECT_TRUE(g->WriteProperties().isEmpty());
    g->RowCaption("地域");
    QVariantMap bag = g->WriteProperties();
    EXPECT_EQ(bag.keys(), QStringList{"RowCaption"});

    // Loading: stored values through their setters, the rest from the defaults.
    auto h = Make_Grid({{"A", 3, 3}});
    // Set on purpose before loading. The stored map has no ColCaption, so loading must bring back
    // the default rather than keep this value.
    h->ColCaption("項目");
    h->ReadProperties({{"RowCaption", "地域"}, {"TabClickEnabled", false}, {"GridColor", 255}});
    EXPECT_EQ(h->RowCaption(), "地域");
    EXPECT_EQ(h->ColCaption(), "列");
    EXPECT_EQ(h->GridColor(), 255);
    // The loaded caption went through its setter, or the menu would still show the default text.
    EXPECT_EQ(Text_Of(*h, "mnuDeleteRow"), "地域削除");
    // The tooltip announces the tab's right-click menu, so it is empty while tab clicks are
    // disabled.
    EXPECT_TRUE(h->Control().SSTab->toolTip().isEmpty());
    // All three loaded values differ from their defaults, so all three are written again.
    EXPECT_EQ(h->WriteProperties().size(), 3);
}

TEST(Interface, ColoursWaitForARepaint) {
    auto g = Make_Grid({{"A", 3, 3}});
    // The sample point lies 30 pixels left of the centre of the cell, so it shows the cell's fill.
    QRgb before = g->Control().Picture.pixel(Cell_Centre(*g, 0, 0) + QPoint(-30, 0));
    g->GridColor(255);  // red
    // The setter stores the colour but leaves the painted picture alone until Refresh.
    EXPECT_EQ(g->Control().Picture.pixel(Cell_Centre(*g, 0, 0) + QPoint(-30, 0)), before);
    g->Refresh();
    // The mask drops the alpha byte. The grid's 255 has become 0xFF0000, since Qt keeps red in the
    // high byte.
    EXPECT_EQ(g->Control().Picture.pixel(Cell_Centre(*g, 0, 0) + QPoint(-30, 0)) & 0xFFFFFF, 0xFF0000u);
}

TEST(Interface, LineColourIsTakenWhenALayerIsAdded) {
    auto g = Make_Grid({{"A", 3, 3}, {"B", 3, 3}});
    g->GridLineColor(0x0000FF);
    // Each layer keeps the line colour that was set when it was added, so the new one goes only to
    // layer 2 while A and B hold the default.
    g->AddLayer("C", 2, 1, 1, 1, 0, 1, 0, true, true, true, true, true, true, true);
    EXPECT_EQ(g->Control().Sheets.Layer(0).LineColor, 128 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(g->Control().Sheets.Layer(1).LineColor, 128 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(g->Control().Sheets.Layer(2).LineColor, 0x0000FF);
}

TEST(Interface, HostMembers) {
    auto g = Make_Grid({{"A", 3, 3}, {"B", 2, 2}, {"C", 2, 2}});
    EXPECT_EQ(g->LayerMax(), 3);
    EXPECT_EQ(g->Layer(), 0);
    // A position equal to the row count is allowed and appends: row index 3 is new, empty and
    // numbered "4".
    g->AddObject(0, g->Ysize(0), 1);
    EXPECT_EQ(g->Ysize(0), 4);
    EXPECT_EQ(g->FixedXSData(0, 0, 3), "4");
    EXPECT_EQ(g->GridData(0, 0, 3), "");
    // Two columns go in at the front, so 3 become 5 and old column 0 is now column 2. The headers
    // are numbered by position again: the last column was "3" and now reads "5".
    g->AddDataItem(0, 0, 2);
    EXPECT_EQ(g->Xsize(0), 5);
    EXPECT_EQ(g->GridData(0, 2, 0), "0,0");
    EXPECT_EQ(g->FixedYSData(0, 4, 0), "5");  // a frame row numbers the columns
    auto xs = g->GetFixedXSDataAlley(0);
    ASSERT_EQ(xs.size(), 1);
    EXPECT_EQ(xs[0].size(), 4);
    EXPECT_EQ(xs[0][0], "1");
    // The outer index is the column and the inner one the row, so grid[2][1] is old cell 0,1 after
    // the shift by two.
    auto grid = g->GetGridDataAlley(0);
    EXPECT_EQ(grid.size(), 5);
    EXPECT_EQ(grid[2][1], "0,1");
    EXPECT_EQ(g->GetFixedUpperLeftDataAlley(0).size(), 1);
    // Three arguments set the height, two read it back.
    g->SetGridHeight(0, 1, 44);
    EXPECT_EQ(g->SetGridHeight(0, 1), 44);
    g->FixedXSAllignment(0, 0, 1);
    EXPECT_EQ(g->FixedXSAllignment(0, 0), 1);
    g->FixedYSHeight(0, 0, 30);
    EXPECT_EQ(g->FixedYSHeight(0, 0), 30);
    EXPECT_EQ(g->LayerName(1), "B");

    // Runs a call and turns the error it throws into its number. 0 means that nothing was thrown;
    // an exception of another type passes through and fails the test.
    auto code = [](auto f) {
        try {
            f();
        } catch (const Grid_Error& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { g->LayerData(0, 10); }), 9);
    // Layer 0 now has 5 columns and 4 rows, so column 5 is the first that does not exist. Likewise
    // header row 1 of one, layer 3 of three, and row position 6, where 4 would still append.
    EXPECT_EQ(code([&] { g->GridWidth(0, 5); }), 9);
    EXPECT_EQ(code([&] { g->FixedYSHeight(0, 1, 3); }), 9);
    EXPECT_EQ(code([&] { g->Layer(3); }), 9);
    EXPECT_EQ(code([&] { g->AddObject(0, 6, 1); }), 9);
    EXPECT_EQ(code([&] { g->AddLayer("X", 5, 1, 1, 1, 0, 1, 0, true, true, true, true, true, true, true); }), 9);
    // The refused AddLayer left no layer behind.
    EXPECT_EQ(g->LayerMax(), 3);

    // Clear removes the layers themselves, so even index 0 is out of range afterwards. The control
    // stays usable: the next AddLayer brings numbered headers and a tab without a call to Show.
    g->Clear();
    EXPECT_EQ(g->LayerMax(), 0);
    EXPECT_EQ(code([&] { g->Xsize(0); }), 9);
    g->AddLayer("N", 0, 2, 3, 1, 0, 1, 0, true, true, true, true, true, true, true);
    EXPECT_EQ(g->GetFixedXSDataAlley(0)[0], (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g->Control().SSTab->count(), 1);
}

TEST(Interface, LayerSetterShowsTheLayerAsItsTabWould) {
    auto g = Make_Grid({{"A", 3, 3}, {"B", 2, 2}, {"C", 2, 2}});
    Signal_Log log(*g);
    g->Layer(2);
    // The event carries the new layer first, then the one that was left.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ChangeLayerSelect 2 0"}));
    EXPECT_EQ(g->Layer(), 2);
    // Choosing the layer already shown is no change and raises nothing.
    g->Layer(2);
    EXPECT_TRUE(log.Take().empty());
    // Show goes back to the first layer, and does so silently.
    g->Show();
    EXPECT_EQ(g->Layer(), 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST(Interface, AddingALayerInFrontKeepsTheShownSheet) {
    auto g = Make_Grid({{"A", 3, 3}, {"B", 2, 2}});
    Signal_Log log(*g);
    // The new layer takes index 0 and pushes A to 1. The current index and the tab follow A, so
    // the same sheet stays in view and no selection event is due.
    g->AddLayer("N", 0, 1, 1, 1, 0, 1, 0, true, true, true, true, true, true, true);
    EXPECT_EQ(g->Layer(), 1);
    EXPECT_EQ(g->Control().SSTab->currentIndex(), 1);
    EXPECT_EQ(g->Control().SSTab->tabText(0), "N");
    EXPECT_TRUE(log.Take().empty());
}

}  // namespace

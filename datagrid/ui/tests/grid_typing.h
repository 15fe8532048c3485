// Typing into the attribute table's grid as a user does: two clicks on a
// cell open its edit box, the text replaces the cell's and Enter commits.
// The cells are found from the grid's band sizes, for a sheet shown from
// its first row and column.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>

#include "common/ui/testing/ui_testing.h"
#include "nwGrid/ui/nw_grid.h"

namespace grid_typing {

// Unified coordinates: data cells from (0, 0), fixed row n at y = n - 4,
// the name column at x = -1.
inline QPoint Cell_Centre(nwGrid& g, int32_t x, int32_t y) {
    const int32_t L = g.Layer();
    int32_t left = 0, top = 0;
    for (int32_t c = 0; c < (x < 0 ? x + g.FixedXsNum(L) : g.FixedXsNum(L)); ++c) left += g.FixedXSWidth(L, c);
    for (int32_t c = 0; c < x; ++c) left += g.GridWidth(L, c);
    for (int32_t r = 0; r < (y < 0 ? y + g.FixedYsNum(L) : g.FixedYsNum(L)); ++r) top += g.FixedYSHeight(L, r);
    for (int32_t r = 0; r < y; ++r) top += g.SetGridHeight(L, r);
    const int32_t w = x < 0 ? g.FixedXSWidth(L, x + g.FixedXsNum(L)) : g.GridWidth(L, x);
    const int32_t h = y < 0 ? g.FixedYSHeight(L, y + g.FixedYsNum(L)) : g.SetGridHeight(L, y);
    return QPoint(left + w / 2, top + h / 2);
}

inline QWidget* Surface(nwGrid& g) { return g.findChild<QWidget*>("picGrid"); }

inline void Click_Cell(nwGrid& g, int32_t x, int32_t y) {
    QTest::mouseClick(Surface(g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(g, x, y));
}

inline ::testing::AssertionResult Type_Into_Cell(nwGrid& g, int32_t x, int32_t y, const QString& text) {
    Click_Cell(g, x, y);
    Click_Cell(g, x, y);
    auto* box = g.findChild<QLineEdit*>("txtTextBox");
    if (!box || !box->isVisible()) return ::testing::AssertionFailure() << "no edit box over " << x << "," << y;
    box->selectAll();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);  // what an input method hands over
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    return ::testing::AssertionSuccess();
}

// The next modal show is the item mapping of OK on edited data: `check`
// looks at it, then its OK is pressed.
inline void Accept_Item_Mapping(Scripted_Runner& runner, std::function<void(QDialog&)> check = {}) {
    runner.Then([check](QDialog& d) {
        EXPECT_EQ(d.objectName().toStdString(), "frmGridDataRefference");
        if (check) check(d);
        Click(Find<QWidget>(&d, "cmdOK"));
    });
}

}  // namespace grid_typing

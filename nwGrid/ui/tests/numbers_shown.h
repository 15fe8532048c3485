// Whether a grid draws the values of its columns that are not left-aligned
// whole: a right-aligned value that does not fit loses its start, a
// centred one wraps over the cell's bottom, and would read as another.
#pragma once

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "nwGrid/ui/cell_painter.h"
#include "nwGrid/ui/nw_grid.h"

// Every value of the layer's right-aligned and centred columns is laid out
// in its cell as one piece, the full text, inside the cell.
inline ::testing::AssertionResult Numbers_Shown_Whole(nwGrid& g, int32_t layer) {
    const QWidget* surface = g.findChild<QWidget*>("picGrid");
    const QFontMetrics fm(surface ? surface->font() : g.font());
    const QList<QStringList> cells = g.GetGridDataAlley(layer);
    int checked = 0;
    for (int32_t c = 0; c < g.Xsize(layer); ++c) {
        const int alignment = g.GridAlligntment(layer, c);
        if (alignment == -1) continue;
        for (int32_t r = 0; r < g.Ysize(layer); ++r) {
            const QString& t = cells[c][r];
            if (t.isEmpty()) continue;
            ++checked;
            const int w = g.GridWidth(layer, c);
            const std::vector<Text_Piece> shown =
                Lay_Out_Cell_Text(fm, t, alignment, 0, 0, w, g.SetGridHeight(layer, r));
            if (shown.size() != 1 || shown[0].Text != t || shown[0].X < 0)
                return ::testing::AssertionFailure()
                       << "column " << c << " (" << w << " px) shows \""
                       << (shown.empty() ? "" : shown[0].Text.toStdString()) << "\" of " << t.toStdString();
        }
    }
    if (checked == 0) return ::testing::AssertionFailure() << "no values in columns that are not left-aligned";
    return ::testing::AssertionSuccess();
}

/*
 * Measures the caption and the values of each column in one layer and raises the column's width
 * where they need more room.
 */
#include "nwGrid/ui/column_fit.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>

#include "nwGrid/ui/nw_grid.h"

void Fit_Column_Widths(nwGrid& grid, int32_t layer, int32_t caption_row) {
    if (layer < 0 || layer >= grid.LayerMax()) return;
    // Cells are painted in the font of picGrid, which can differ from the grid's own, so the
    // widths are measured with that one.
    const QWidget* surface = grid.findChild<QWidget*>("picGrid");
    const QFontMetrics fm(surface ? surface->font() : grid.font());
    const QList<QStringList> cells = grid.GetGridDataAlley(layer);
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    // The cell keeps 2 pixels each side and a text must be narrower than the rest.
    constexpr int margin = 8;
    for (int32_t c = 0; c < grid.Xsize(layer); ++c) {
        int need = fm.horizontalAdvance(grid.FixedYSData(layer, c, caption_row)) + margin;
        if (c < cells.size()) {
            const bool texts = grid.GridAlligntment(layer, c) == -1;
            int values = 0;
            for (const QString& t : cells[c]) {
                if (!texts) {
                    values = std::max(values, fm.horizontalAdvance(t));
                    continue;
                }
                for (const QString& line : t.split(line_break)) values = std::max(values, fm.horizontalAdvance(line));
            }
            values += margin;
            // The limit holds for the values alone: a widest line of 400 asks for 408 and gets
            // 320, but a caption that needs 350 still makes the column 350 wide.
            need = std::max(need, texts ? std::min(values, Text_Column_Width_Limit) : values);
        }
        if (grid.GridWidth(layer, c) < need) grid.GridWidth(layer, c, need);
    }
}

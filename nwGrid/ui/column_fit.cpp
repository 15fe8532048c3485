#include "nwGrid/ui/column_fit.h"

#include <QFontMetrics>
#include <algorithm>

#include "nwGrid/ui/nw_grid.h"

void Fit_Column_Widths(nwGrid& grid, int32_t layer, int32_t caption_row) {
    if (layer < 0 || layer >= grid.LayerMax()) return;
    const QWidget* surface = grid.findChild<QWidget*>("picGrid");
    const QFontMetrics fm(surface ? surface->font() : grid.font());
    const QList<QStringList> cells = grid.GetGridDataAlley(layer);
    for (int32_t c = 0; c < grid.Xsize(layer); ++c) {
        int need = fm.horizontalAdvance(grid.FixedYSData(layer, c, caption_row));
        if (grid.GridAlligntment(layer, c) != -1 && c < cells.size())
            for (const QString& t : cells[c]) need = std::max(need, fm.horizontalAdvance(t));
        // The cell keeps 2 pixels each side and a text must be narrower than the rest.
        need += 8;
        if (grid.GridWidth(layer, c) < need) grid.GridWidth(layer, c, need);
    }
}

// Column widths a host of the grid sets from what the columns hold.
#pragma once

#include <cstdint>

class nwGrid;

// The widest a left-aligned column of texts is made for its values; a
// longer text shows its start ended with "…" and its whole in the cell's
// tooltip.
constexpr int Text_Column_Width_Limit = 320;

// Widens (never narrows) every column of the layer to its text in fixed
// row caption_row and to its widest value: the grid keeps only the end of
// a right-aligned text that does not fit and wraps a centred one over the
// cell's bottom, so that a cut number would read as another (240.08 as
// .08).  A left-aligned column (of texts) is widened to its widest line up
// to Text_Column_Width_Limit.
void Fit_Column_Widths(nwGrid& grid, int32_t layer, int32_t caption_row);

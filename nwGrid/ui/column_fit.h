// Column widths a host of the grid sets from what the columns hold.
#pragma once

#include <cstdint>

class nwGrid;

// Widens (never narrows) every column of the layer to its text in fixed
// row caption_row and, unless it is left-aligned (a column of texts that
// wrap), to its widest value: the grid keeps only the end of a
// right-aligned text that does not fit and wraps a centred one over the
// cell's bottom, so that a cut number would read as another (240.08 as
// .08).
void Fit_Column_Widths(nwGrid& grid, int32_t layer, int32_t caption_row);

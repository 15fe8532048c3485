// Breaking a text into lines no wider than a width, measured with a font on
// the canvas's device: the label texts of label sets.
#pragma once

#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/canvas.h"

// Splits the text into lines with the font.  A CR ends a line (an LF right
// after it belongs to that break, as does a lone LF); with a width of 1 or
// more a character that would make its line wider than the width starts the
// next one (a character wider than the width alone keeps a line of its
// own).  With a width below 1 only the breaks split, and width returns the
// widest line.  line_height is the font's cell height.  Without wrap only
// the first line counts: the result is 1 and lines holds that line alone.
int32_t Divide_Text_by_Width(const std::string& text, bool wrap, int32_t& width, int32_t& line_height,
                             std::vector<std::string>& lines, const QFont& font, Draw_Canvas& dc);

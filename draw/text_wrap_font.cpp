/*
 * Turns a Font_Info record into a Qt font at the height the size mode gives and wraps a text in
 * it, through a measurer that answers from Qt's font metrics.
 */
#include "draw/text_wrap_font.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include "draw/text_draw.h"

Text_Extent QFont_Measurer::Measure(std::string_view text) const {
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // The advance counts trailing spaces too, and the height is that of the font, the same for
    // every text, even an empty one.
    return {metrics_.horizontalAdvance(s), metrics_.height()};
}

int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, bool multi_line, int32_t& width,
                                  int32_t& line_height, std::vector<std::string>& lines, Draw_Canvas& dc,
                                  int size_mode) {
    const int32_t height = Font_Height_by_Mode(dc.Context(), font.Size, size_mode);
    const QFont qfont = Make_Draw_Font(font, height);
    QFont_Measurer measurer(qfont, dc.Painter().device());
    return Divide_Text_by_Width(text, multi_line, width, line_height, lines, measurer);
}

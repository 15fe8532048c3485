// Text wrapping in the font of a Font_Info record, measured on the canvas
// it will be drawn on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetrics>

#include "common/text_wrap.h"
#include "draw/canvas.h"
#include "styles/font_records.h"

// Measures texts in a Qt font on a device (the canvas's).
class QFont_Measurer : public Text_Measurer {
public:
    QFont_Measurer(const QFont& font, QPaintDevice* device) : metrics_(font, device) {}
    Text_Extent Measure(std::string_view text) const override;

private:
    QFontMetrics metrics_;
};

// Divide_Text_by_Width (common/text_wrap.h) with the record's font at the
// cell height of the size mode (0 map scale, 1 sample scale, 2 pixels,
// halves to even; other modes 0), measured on the canvas's device.
int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, bool multi_line, int32_t& width,
                                  int32_t& line_height, std::vector<std::string>& lines, Draw_Canvas& dc,
                                  int size_mode);

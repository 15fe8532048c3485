#include "accessories/text_measure.h"

#include <algorithm>

#include "common/text_split.h"
#include "draw/text_draw.h"

int32_t Canvas_Text_Measure::Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Get_Text_Width(text, font, dc);
}

int32_t Canvas_Text_Measure::Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Get_Text_Height(text, font, dc);
}

int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, int32_t& width,
                                  int32_t& line_height, std::vector<std::string>& lines, Text_Measure& measure,
                                  Draw_Canvas& dc) {
    lines.clear();
    std::string line;
    const int32_t limit = width;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        const size_t len = Utf8_Char_Length(text, i);
        std::string longer = line + text.substr(i, len);
        if (limit > 0 && !line.empty() && measure.Width(longer, font, dc) > limit) {
            lines.push_back(line);
            longer = text.substr(i, len);
        }
        line = std::move(longer);
        i += len;
    }
    lines.push_back(line);
    line_height = measure.Height(text, font, dc);
    if (width < 1) {
        width = 0;
        for (const std::string& l : lines) width = std::max(width, measure.Width(l, font, dc));
    }
    return static_cast<int32_t>(lines.size());
}

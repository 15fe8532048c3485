/*
 * Measures text on a canvas and keeps the answers, so that a repeated question is not measured
 * again. Width and Height both go through Measured, which looks up a key built from the font, the
 * device resolution and, for widths, the text. Divide_Text_by_Width_Font wraps text into lines by
 * handing the given Text_Measure to the wrapping through Font_Text_Measurer.
 */
#include "accessories/text_measure.h"

#include <QPaintDevice>

#include "common/text_wrap.h"
#include "draw/text_draw.h"

int32_t Canvas_Text_Measure::Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Measured(true, text, font, dc);
}

int32_t Canvas_Text_Measure::Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Measured(false, text, font, dc);
}

int32_t Canvas_Text_Measure::Measured(bool width, const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    // What makes the font Get_Text_Width measures with, and the device's
    // resolution; a line's height is its font's, whatever the text.
    const int32_t cell = Font_Height_by_Mode(dc.Context(), font.Size, 0);
    const QPaintDevice* device = dc.Painter().device();
    std::string key;
    key.reserve(font.Face.size() + text.size() + 48);
    key += width ? 'w' : 'h';
    for (const int32_t n : {cell, int32_t(font.Bold != 0), int32_t(font.Italic != 0), int32_t(font.Underline != 0),
                            device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0}) {
        // The comma keeps neighbouring numbers apart: without it 1, 12 and 11, 2 would both read
        // 112.
        key += std::to_string(n);
        key += ',';
    }
    key += std::to_string(font.Face.size());
    key += ':';
    key += font.Face;
    if (width) {
        key += '\n';
        key += text;
    }
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    // Emptied whole, and only on a miss, so at most 4096 answers are held.
    if (kept_.size() >= 4096) kept_.clear();
    const int32_t value = width ? Get_Text_Width(text, font, dc) : Get_Text_Height(text, font, dc);
    kept_.emplace(std::move(key), value);
    return value;
}

namespace {

// The accessory measure of one font on one canvas, as the wrapping asks it.
class Font_Text_Measurer final : public Text_Measurer {
public:
    Font_Text_Measurer(Text_Measure& measure, const Font_Info& font, Draw_Canvas& dc)
        : measure_(measure), font_(font), dc_(dc) {}
    Text_Extent Measure(std::string_view text) const override {
        const std::string t(text);
        return {measure_.Width(t, font_, dc_), measure_.Height(t, font_, dc_)};
    }

private:
    // References only, so the object must not outlive its arguments; below it is a temporary that
    // lasts for one call.
    Text_Measure& measure_;
    const Font_Info& font_;
    Draw_Canvas& dc_;
};

}  // namespace

int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, int32_t& width, int32_t& line_height,
                                  std::vector<std::string>& lines, Text_Measure& measure, Draw_Canvas& dc) {
    const int32_t count =
        Divide_Text_by_Width(text, true, width, line_height, lines, Font_Text_Measurer(measure, font, dc));
    // Makes the size of lines equal the returned count, so callers can rely on either.
    lines.resize(static_cast<size_t>(count));
    return count;
}

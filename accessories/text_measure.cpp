#include "accessories/text_measure.h"

#include "common/text_wrap.h"
#include "draw/text_draw.h"

int32_t Canvas_Text_Measure::Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Get_Text_Width(text, font, dc);
}

int32_t Canvas_Text_Measure::Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    return Get_Text_Height(text, font, dc);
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
    Text_Measure& measure_;
    const Font_Info& font_;
    Draw_Canvas& dc_;
};

}  // namespace

int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, int32_t& width, int32_t& line_height,
                                  std::vector<std::string>& lines, Text_Measure& measure, Draw_Canvas& dc) {
    const int32_t count =
        Divide_Text_by_Width(text, true, width, line_height, lines, Font_Text_Measurer(measure, font, dc));
    lines.resize(static_cast<size_t>(count));
    return count;
}

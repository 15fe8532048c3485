#include "draw/text_wrap_font.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include "common/text_wrap.h"
#include "draw/text_draw.h"

namespace {

class Font_Measurer : public Text_Measurer {
public:
    Font_Measurer(const QFont& font, QPaintDevice* device) : metrics_(font, device) {}
    Text_Extent Measure(std::string_view text) const override {
        const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return {metrics_.horizontalAdvance(s), metrics_.height()};
    }

private:
    QFontMetrics metrics_;
};

}  // namespace

int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, bool multi_line,
                                  int32_t& width, int32_t& line_height, std::vector<std::string>& lines,
                                  Draw_Canvas& dc, int size_mode) {
    const int32_t height = Font_Height_by_Mode(dc.Context(), font.Size, size_mode);
    const QFont qfont = Make_Draw_Font(font, height);
    Font_Measurer measurer(qfont, dc.Painter().device());
    return Divide_Text_by_Width(text, multi_line, width, line_height, lines, measurer);
}

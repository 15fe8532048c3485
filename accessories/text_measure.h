// Text measuring of the accessories: every width and height of a legend,
// the scale bar, the compass, the title and the point figures' captions is
// asked through one small interface, so that their layouts can be worked
// out with fixed metrics as well as with the fonts of the canvas.
//
// Also the wrapping of a text into lines no wider than a width.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/canvas.h"
#include "styles/font_records.h"

class Text_Measure {
public:
    virtual ~Text_Measure() = default;
    // Width and height of one unrotated line in the font at map scale
    // (size mode 0), in device units of the canvas.
    virtual int32_t Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) = 0;
    virtual int32_t Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) = 0;
};

// The fonts as the canvas draws them (QFontMetrics on its device).  What
// it measured it keeps, by text, font and the device's resolution: a
// drawing's accessories measure their texts several times over (each
// legend's lines and values as it is laid out, placed and drawn).
class Canvas_Text_Measure final : public Text_Measure {
public:
    int32_t Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) override;
    int32_t Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) override;

private:
    int32_t Measured(bool width, const std::string& text, const Font_Info& font, Draw_Canvas& dc);
    std::unordered_map<std::string, int32_t> kept_;
};

// The text cut into lines with the measure (the one wrapping of
// common/text_wrap.h): at every line break (CR LF, CR or LF) and, when
// width > 0, before the character that would make a line wider than width
// (a line keeps at least one character).  A width below 1 on entry becomes
// the widest line's width.  line_height gets the height of one line.
// Returns the number of lines (at least 1); `lines` holds just those.
int32_t Divide_Text_by_Width_Font(const std::string& text, const Font_Info& font, int32_t& width, int32_t& line_height,
                                  std::vector<std::string>& lines, Text_Measure& measure, Draw_Canvas& dc);

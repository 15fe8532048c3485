// Cutting a text into lines that fit a width: titles, legend captions,
// labels and figure texts are drawn in boxes of a given width.  Lines break
// at any character and at explicit line breaks (CR LF, CR or LF).  A
// character wider than the width alone keeps a line of its own.
//
// The measuring is the caller's (a font on a device); tests measure with
// fixed metrics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Text_Extent {
    int32_t Width = 0;
    int32_t Height = 0;
};

// Measures one line of text (UTF-8) in the font the caller chose.
class Text_Measurer {
public:
    virtual ~Text_Measurer() = default;
    virtual Text_Extent Measure(std::string_view text) const = 0;
};

// Returns the number of lines; `lines` receives them (it may hold more
// elements than that, the extra ones empty).  A width below 1 means no
// limit; the width then becomes the widest line's width.  With `multi_line`
// false the result is 1 (only the first line is used; the list still holds
// them all).  `line_height` gets the height of the last measurement.
// Characters are whole code points: a character is never cut in two.
int32_t Divide_Text_by_Width(const std::string& text, bool multi_line, int32_t& width, int32_t& line_height,
                             std::vector<std::string>& lines, const Text_Measurer& measurer);

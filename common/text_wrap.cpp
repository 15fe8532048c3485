/*
 * Builds lines greedily: whole characters join the current line until the measurer finds it too
 * wide, then that line is stored and the character starts the next one. Text that fits as a whole
 * and has no line break skips the loop. The width is taken as the limit on entry and written back
 * only when there is no limit.
 */
#include "common/text_wrap.h"

#include <algorithm>

namespace {

// Length in bytes of the UTF-8 character starting at text[i] (1 for a
// stray byte, so that broken text still advances).
std::size_t Char_Length(const std::string& text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xE3 >> 4 is 0xE, so 3 bytes.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size() - i);
}

void Store_Line(std::vector<std::string>& lines, std::size_t index, std::string line) {
    // The list starts with six elements and grows five beyond the next index.
    if (index >= lines.size()) lines.resize(index + 6);
    lines[index] = std::move(line);
}

}  // namespace

int32_t Divide_Text_by_Width(const std::string& text, bool multi_line, int32_t& width, int32_t& line_height,
                             std::vector<std::string>& lines, const Text_Measurer& measurer) {
    lines.assign(6, std::string());
    const bool limited = width >= 1;
    Text_Extent whole = measurer.Measure(text);
    if ((!limited || whole.Width <= width) && text.find_first_of("\r\n") == std::string::npos) {
        lines[0] = text;
        line_height = whole.Height;
        if (!limited) width = whole.Width;
        return 1;
    }

    int32_t last_height = whole.Height;
    int32_t widest = 0;
    std::size_t count = 0;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\r' || text[i] == '\n') {
            Store_Line(lines, count++, std::move(current));
            current.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // the LF of CR LF
            ++i;
            continue;
        }
        const std::size_t n = Char_Length(text, i);
        std::string trial = current + text.substr(i, n);
        const Text_Extent e = measurer.Measure(trial);
        last_height = e.Height;
        if (!limited) {
            current = std::move(trial);
            widest = std::max(widest, e.Width);
        } else if (e.Width > width && !current.empty()) {
            Store_Line(lines, count++, std::move(current));
            current = text.substr(i, n);
        } else {
            current = std::move(trial);
        }
        i += n;
    }
    // Stored even when empty, so "a" followed by LF gives two lines.
    Store_Line(lines, count++, std::move(current));
    if (!limited) width = widest;
    line_height = last_height;
    return multi_line ? int32_t(count) : 1;
}

/*
 * Prepares text for HTML output: one function escapes markup characters byte by byte, the other
 * picks a page's encoding by trying the Shift_JIS conversion and falling back to UTF-8 when that
 * fails.
 */
#include "common/markup_escape.h"

#include "common/text_encoding.h"

std::string Html_Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Page_Bytes(std::string_view page, std::initializer_list<std::string_view> charset_marks, bool* utf8) {
    std::string bytes;
    const bool fits = Utf8_to_Sjis(page, bytes).ok;
    if (utf8) *utf8 = !fits;
    if (fits) return bytes;
    // Overwrites whatever the failed conversion may have left in the buffer before the marks are
    // replaced.
    bytes.assign(page);
    for (std::string_view mark : charset_marks)
        if (const std::size_t at = bytes.find(mark); at != std::string::npos)
            bytes.replace(at, mark.size(), "charset=UTF-8");
    return bytes;
}

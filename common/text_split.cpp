/*
 * Cuts text into lines and fields, and measures, converts and types the pieces. Single-line
 * splitting meets in Split_Line_Views, which hands the line to the splitter of its kind and gives
 * back views; Split_Line_Data copies those into strings, and the flat-list, table and point
 * routines build on the copies. Multi-line texts go through Cut_Text_Lines first. The views live
 * only as long as the text they were cut from. Apart from Column_Type_Counter, which gathers
 * values until it is asked for a type, the routines keep no state between calls.
 */
#include "common/text_split.h"

#include "common/numbers.h"
#include "common/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace {

// Only U+0020 is trimmed, so Tabs and other white space stay. A text of blanks alone gives an
// empty view; without that early return, b would be npos and substr would throw.
std::string_view Trim_Blanks(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The splitters give views into `text`: every field is a stretch of the line.
// A line without quotes: a field between every two commas, found eight
// bytes at a time.
void Split_Comma_Unquoted(std::string_view text, std::vector<std::string_view>& fields) {
    constexpr uint64_t ones = 0x0101010101010101ull, low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::size_t n = text.size();
    std::size_t start = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, text.data() + i, 8);
        // A comma byte becomes zero here, every other byte non-zero.
        x ^= ones * ',';
        // Adding 0x7F to the low seven bits sets a byte's top bit unless those bits are all zero.
        // The sum is at most 0xFE, so nothing carries into the next byte and no neighbour of a
        // comma is marked by mistake.
        uint64_t commas = ~(((x & low7) + low7) | x | low7);  // the top bit of each comma byte
        for (; commas != 0; commas &= commas - 1) {
            // The lowest marked bit belongs to the earliest byte only on a little-endian machine.
            // A comma in byte 2 sets bit 23, and 23 / 8 = 2.
            const std::size_t at = i + std::size_t(std::countr_zero(commas)) / 8;
            fields.push_back(Trim_Blanks(text.substr(start, at - start)));
            start = at + 1;
        }
    }
    // The last 0 to 7 bytes are read singly. start carries over from the words above, so a field
    // may begin there and end here.
    for (; i < n; ++i) {
        if (text[i] != ',') continue;
        fields.push_back(Trim_Blanks(text.substr(start, i - start)));
        start = i + 1;
    }
    // The rest after the last comma is always a field, so "a," gives "a" and an empty one.
    fields.push_back(Trim_Blanks(text.substr(start)));
}

void Split_Comma(std::string_view text, std::vector<std::string_view>& fields) {
    if constexpr (std::endian::native == std::endian::little) {
        // A line with no quote takes the word-wise path, whose results rest on the byte order
        // tested above. A single quote anywhere sends the whole line through the slower loop.
        if (std::memchr(text.data(), '"', text.size()) == nullptr) return Split_Comma_Unquoted(text, fields);
    }
    // The line is read as if it ended in one more comma.
    const std::size_t n = text.size();
    std::size_t start = 0;
    bool inside = false, quote_seen = false;
    for (std::size_t i = 0; i <= n; ++i) {
        const char c = i < n ? text[i] : ',';
        if (c == '"') {
            quote_seen = true;
            // The field now begins at this quote, so text before it is dropped: x"b" gives b. A
            // second quoted stretch in the same field moves start again, and only the last stretch
            // is kept.
            if (!inside) start = i;
            // While inside is true commas are plain text, the added one at the end included. A
            // quote left open therefore adds no field: a,"b gives only a.
            inside = !inside;
        } else if (c == ',' && !inside) {
            if (quote_seen) {
                // From after the opening quote up to, not including, the
                // character just before the comma (normally the closing quote).
                std::size_t last = i - 1;
                while (last > start + 1 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
                // For a,"b,c" the quoted field has start = 2 and ends at i = 7, so last = 6 and
                // three bytes from 3 are taken: b,c. last never falls below start + 1, so "" gives
                // length 0.
                fields.push_back(text.substr(start + 1, last - (start + 1)));
                quote_seen = false;
            } else {
                fields.push_back(Trim_Blanks(text.substr(start, i - start)));
            }
            start = i + 1;
        }
    }
}


void Split_Tab(std::string_view text, std::vector<std::string_view>& fields) {
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = text.find('\t', start);
        std::string_view f = text.substr(start, tab == std::string_view::npos ? text.npos : tab - start);
        fields.push_back(Trim_Blanks(f));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
}

void Split_Space(std::string_view text, std::vector<std::string_view>& fields) {
    // A line of blanks adds no field. Past this test find_first_not_of must find a character, so
    // the substr below cannot throw.
    if (Trim_Blanks(text).empty()) return;
    // From the first non-blank, read as if the line ended in one more blank.
    const std::string_view t = text.substr(text.find_first_not_of(' '));
    const std::size_t n = t.size();
    std::size_t start = 0, i = 0;
    bool inside = false;
    while (i <= n) {
        const char c = i < n ? t[i] : ' ';
        if (c == '"') {
            inside = !inside;
            ++i;
        } else if (c == ' ' && !inside) {
            std::string_view f = t.substr(start, i - start);
            // Only a quote at either end of the field is taken off; one in the middle stays. The
            // blanks between quotes are kept, so ab "c d" gives ab and c d.
            if (!f.empty() && f.front() == '"') f.remove_prefix(1);
            if (!f.empty() && f.back() == '"') f.remove_suffix(1);
            fields.push_back(f);
            while (i < n && t[i] == ' ') ++i;
            // Blanks at the end of the line add no empty field. This is also the way out after the
            // last field: i would stay at n otherwise, and the loop would not end.
            if (i == n) break;
            start = i;
        } else {
            ++i;
        }
    }
}

// Cuts a text into lines at each CR-LF, or at each LF when it holds bare
// LFs but no CR-LF.
std::vector<std::string> Cut_Text_Lines(std::string_view text) {
    std::string_view end = "\r\n";
    // One line end is chosen for the whole text. Where there is any CR-LF, bare LFs stay inside
    // their lines.
    if (text.find("\r\n") == std::string_view::npos && text.find('\n') != std::string_view::npos) end = "\n";
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t p = text.find(end, start);
        if (p == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, p - start));
        start = p + end.size();
    }
    return lines;
}

}  // namespace

std::vector<std::string> Tab_Parts(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        parts.emplace_back(text.substr(start, tab == std::string_view::npos ? text.npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

void String_Table::Resize(int32_t dim1, int32_t dim2) {
    // A cell's place depends on Dim2, so the cells move to a new array: going from 3 to 4 columns,
    // Cell(1, 0) moves from index 3 to 4. Cell() reads the old Dim2 during the move, so the sizes
    // are set last. Neither size may be negative.
    std::vector<std::string> cells(std::size_t(dim1) * std::size_t(dim2));
    for (int32_t i = 0; i < std::min(dim1, Dim1); ++i)
        for (int32_t j = 0; j < std::min(dim2, Dim2); ++j) cells[std::size_t(i) * dim2 + j] = std::move(Cell(i, j));
    Cells = std::move(cells);
    Dim1 = dim1;
    Dim2 = dim2;
}

// pos must lie inside the text. The result is at least 1 and never reaches past the end, so a loop
// that advances by it always finishes, even on broken or cut-off sequences.
std::size_t Utf8_Char_Length(std::string_view s, std::size_t pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (pos + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

char32_t Utf8_Char_At(std::string_view s, std::size_t pos, std::size_t* length) {
    std::size_t n = Utf8_Char_Length(s, pos);
    if (length) *length = n;
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (n == 1) return c < 0x80 ? char32_t(c) : char32_t(0xFFFD);
    // The mask drops the length marker of the lead byte: for n = 3 it is 0x0F. E3 81 82 gives 3,
    // then 0xC1, then 0x3042.
    char32_t v = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) v = (v << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    return v;
}

// The reverse of Utf8_Char_At: 0x3042 gives E3 81 82. The value's range is not checked, so the
// caller must pass a code point.
void Utf8_Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::size_t Utf8_Char_Count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += Utf8_Char_Length(text, i)) ++n;
    return n;
}

std::string Upper_Ascii(std::string_view text) {
    std::string u(text);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

int32_t Split_Line_Views(std::string_view text, int16_t kind, std::vector<std::string_view>& fields) {
    fields.clear();
    if (!text.empty()) {
        if (kind == Delimiter_Comma)
            Split_Comma(text, fields);
        else if (kind == Delimiter_Tab)
            Split_Tab(text, fields);
        else if (kind == Delimiter_Space)
            Split_Space(text, fields);
    }
    // The count is taken before the placeholder goes in, so a line without fields returns 0
    // although the list holds one element. Callers must go by the count, not the size.
    int32_t n = int32_t(fields.size());
    if (n == 0) fields.assign(1, std::string_view());
    return n;
}

int32_t Split_Line_Data(std::string_view text, int16_t kind, std::vector<std::string>& fields) {
    std::vector<std::string_view> views;
    const int32_t n = Split_Line_Views(text, kind, views);
    fields.assign(views.begin(), views.end());
    return n;
}

int32_t Split_Lines_to_Fields(const std::vector<std::string>& lines, int32_t count, std::vector<std::string>& fields,
                              int16_t kind) {
    count = std::clamp<int32_t>(count, 0, int32_t(lines.size()));
    fields.clear();
    std::vector<std::string> f;
    for (int32_t i = 0; i < count; ++i) {
        int32_t n = Split_Line_Data(lines[std::size_t(i)], kind, f);
        // Running to n rather than f.size() keeps the placeholder of an empty line out of the
        // list.
        for (int32_t j = 0; j < n; ++j) fields.push_back(std::move(f[std::size_t(j)]));
    }
    return int32_t(fields.size());
}

int32_t Split_Lines_to_Fields(const std::vector<std::string>& lines, int32_t count, String_Table& table, int16_t kind) {
    count = std::clamp<int32_t>(count, 0, int32_t(lines.size()));
    // All lines are split before the table is sized, as its width is known only after the last
    // one.
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(count));
    int32_t width = 1;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<std::string>& f = rows[std::size_t(i)];
        int32_t n = Split_Line_Data(lines[std::size_t(i)], kind, f);
        // Drops the placeholder of a line without fields; its row is then all padding.
        f.resize(std::size_t(n));
        width = std::max(width, n);
    }
    // Resize keeps old contents, so without a fresh table earlier texts would show up in the
    // padding cells.
    table = String_Table();
    table.Resize(count, width);
    for (int32_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < rows[std::size_t(i)].size(); ++j)
            table.Cell(i, int32_t(j)) = std::move(rows[std::size_t(i)][j]);
    return count;
}

int32_t Split_Text_Lines(std::string_view text, bool split, std::vector<std::string>& out, int16_t kind) {
    if (text.empty()) return 0;
    std::vector<std::string> lines = Cut_Text_Lines(text);
    if (!split) {
        out = std::move(lines);
        return int32_t(out.size());
    }
    // The result now counts fields, where the branch above counts lines.
    return Split_Lines_to_Fields(lines, int32_t(lines.size()), out, kind);
}

int32_t Split_Text_Lines(std::string_view text, String_Table& table, int16_t kind) {
    if (text.empty()) return 0;
    std::vector<std::string> lines = Cut_Text_Lines(text);
    return Split_Lines_to_Fields(lines, int32_t(lines.size()), table, kind);
}

int32_t Unique_String_Array(int32_t count, std::vector<std::string>& list) {
    int32_t n = std::clamp<int32_t>(count, 0, int32_t(list.size()));
    std::vector<std::string> out(list.size());
    // The set views the strings of list, so they are copied to out, not moved, and list is
    // replaced only after the loop. With count 3, {a, b, a, c} becomes {a, b, "", ""} and 2 is
    // returned: entries past count are lost.
    std::unordered_set<std::string_view> seen;
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
        if (seen.insert(list[std::size_t(i)]).second) out[std::size_t(k++)] = list[std::size_t(i)];
    list = std::move(out);
    return k;
}

void Points_to_TabText(std::string& x_text, std::string& y_text, int32_t count, const std::vector<Point_Data>& points) {
    count = std::clamp<int32_t>(count, 0, int32_t(points.size()));
    x_text.clear();
    y_text.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            x_text += '\t';
            y_text += '\t';
        }
        x_text += General_Number_Text(points[std::size_t(i)].X);
        y_text += General_Number_Text(points[std::size_t(i)].Y);
    }
}

int32_t TabText_to_Points(std::string_view x_text, std::string_view y_text, std::vector<Point_Data>& points) {
    std::vector<std::string> xs, ys;
    int32_t nx = x_text.empty() ? 0 : Split_Line_Data(x_text, Delimiter_Tab, xs);
    int32_t ny = y_text.empty() ? 0 : Split_Line_Data(y_text, Delimiter_Tab, ys);
    // Checked before points is touched, and it keeps the index into ys in range below. Surplus Y
    // values are ignored.
    if (ny < nx) return -1;
    points.assign(std::size_t(nx), Point_Data{});
    for (int32_t i = 0; i < nx; ++i) {
        points[std::size_t(i)].X = float(Lenient_Number_Value(xs[std::size_t(i)]));
        points[std::size_t(i)].Y = float(Lenient_Number_Value(ys[std::size_t(i)]));
    }
    return nx;
}

int16_t Get_Delimiter_Kind(std::string_view text) {
    if (text.find('\t') != std::string_view::npos) return Delimiter_Tab;
    if (text.find(',') != std::string_view::npos) return Delimiter_Comma;
    if (text.find(' ') != std::string_view::npos) return Delimiter_Space;
    return -1;
}

bool Check_DoubleByte(std::string_view text) {
    // Every character takes at least one byte, so any two-byte character
    // makes the byte length exceed the character count.
    return Sjis_ByteLength(text) > Utf8_Char_Count(text);
}

bool Check_Numeric_Text(std::string_view text) {
    static constexpr auto digit_sign_point = [] {
        std::array<bool, 256> t{};
        for (int c = '0'; c <= '9'; ++c) t[std::size_t(c)] = true;
        t['-'] = t['.'] = true;
        return t;
    }();
    // "1E5" stops at the E and fails, while "1E+5" passes by the second test. That pair may stand
    // anywhere, so "LINE-2" passes too.
    std::size_t i = 0;
    while (i < text.size() && digit_sign_point[static_cast<unsigned char>(text[i])]) ++i;
    if (i == text.size()) return true;
    // "E+" or "E-" once upper-cased: only "E" and "e" become "E".
    for (std::size_t k = 0; k + 1 < text.size(); ++k)
        if ((text[k] == 'E' || text[k] == 'e') && (text[k + 1] == '+' || text[k + 1] == '-')) return true;
    return false;
}

// The lookup takes the view itself, so a repeated value costs no string; only a new one is copied.
// Add also counts numeric-looking values, since a later text may still make the column a text
// column.
void Column_Type_Counter::Count(std::string_view value) {
    // Texts are the same only byte for byte; counting stops at the 256th.
    if (distinct_.find(value) != distinct_.end()) return;
    // Room for all 256 texts at once, so the set does not rehash as it fills.
    if (distinct_.empty()) distinct_.reserve(512);
    distinct_.emplace(value);
}

std::string Column_Type_Counter::Type() const {
    // A column without values is numeric too, unless the counter was made for text.
    if (numeric_) return "";
    return distinct_.size() >= 256 ? "STR" : "CAT";
}

std::vector<std::string> Get_Column_DataType(int32_t column_count, int32_t row_count, const String_Table& table) {
    column_count = std::max<int32_t>(column_count, 0);
    int32_t cols = std::min(column_count, table.Dim1);
    int32_t rows = std::clamp<int32_t>(row_count, 0, table.Dim2);
    // Columns beyond the table keep the empty text, the same as numeric ones.
    std::vector<std::string> types(static_cast<std::size_t>(column_count));
    for (int32_t c = 0; c < cols; ++c) {
        Column_Type_Counter count;
        // A text column is left once it holds 256 distinct texts; a numeric one is read to its
        // last row.
        for (int32_t r = 0; r < rows && !count.Settled(); ++r) count.Add(table.Cell(c, r));
        types[std::size_t(c)] = count.Type();
    }
    return types;
}

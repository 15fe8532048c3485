/*
 * Turns a column layout into lines of text and back. Saving builds all lines first, then encodes
 * them and replaces the file in one call. Loading splits each line into fields, checks the numbers
 * and fills a copy of the layout, which reaches the caller only after the last check. Lines and
 * fields are known by position alone, so a change to the order or quoting on one side needs the
 * same change on the other.
 */
#include "converters/cut_layout_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"

namespace {

// The print format of a number: a blank (or "-"), the digits, a blank.
std::string Print_Number(int32_t v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }

// Fields ends a quoted field at the next double quote and knows no escape, so none may remain
// inside the text. Going byte by byte works because UTF-8 never uses ASCII bytes within a longer
// character.
std::string Print_Text(const std::string& text) {
    std::string t;
    for (char c : text) {
        if (c == '"')
            t += "＂";
        else
            t += c;
    }
    // A leading blank needs the quotes because Fields skips blanks before an unquoted field; a
    // trailing blank is kept without them.
    if (t.find(',') != std::string::npos || (!t.empty() && t.front() == ' ')) return "\"" + t + "\"";
    return t;
}

// The comma-separated fields of a line: leading blanks skipped, a field
// that begins with a double quote running to the next one.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string f;
        if (i < line.size() && line[i] == '"') {
            const std::size_t q = line.find('"', i + 1);
            // Without a closing quote the field takes the rest of the line. Text between a closing
            // quote and the next comma is dropped.
            f = line.substr(i + 1, q == std::string::npos ? std::string::npos : q - i - 1);
            i = q == std::string::npos ? line.size() : q + 1;
            const std::size_t comma = line.find(',', i);
            i = comma == std::string::npos ? line.size() + 1 : comma + 1;
        } else {
            const std::size_t comma = line.find(',', i);
            f = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            // size() + 1 means no comma was left and ends the loop, while size() means the line
            // ended in a comma and one empty field follows: "a," gives "a" and "".
            i = comma == std::string::npos ? line.size() + 1 : comma + 1;
        }
        out.push_back(std::move(f));
        if (i > line.size()) break;
    }
    return out;
}

// A whole number with blanks around it; false when the field holds none.
bool Whole_Number(const std::string& field, int32_t& value) {
    std::size_t a = field.find_first_not_of(' ');
    std::size_t b = field.find_last_not_of(' ');
    if (a == std::string::npos) return false;
    const std::string t = field.substr(a, b - a + 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Refuses a field with no digits, with anything after them ("12a", "1.5") or outside 32 bits;
    // value is then left as it was.
    if (end == t.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::vector<std::string> Layout_File_Lines(const Cut_Layout& layout, const std::string& first_line) {
    std::vector<std::string> lines = {Layout_File_Head,
                                      Print_Number(static_cast<int32_t>(layout.Cut_Columns.size())), first_line};
    for (const Cut_Column& c : layout.Cut_Columns)
        lines.push_back(Print_Text(c.Title) + "," + Print_Text(c.Unit) + "," + Print_Number(c.Start) + "," +
                        Print_Number(c.Width));
    // Every stage gets its line, even with a count of 0, because the loader expects all of them
    // once anything follows the columns.
    for (int32_t s = 0; s < Limit_Stage_Count; ++s) {
        const Limit_Stage& stage = layout.Limit_Stages[static_cast<size_t>(s)];
        // The written count must equal the number of condition lines below it, and the loader
        // refuses one above Limit_Slot_Count.
        const int32_t count = std::clamp(stage.Count, 0, Limit_Slot_Count);
        lines.push_back(Print_Number(count) + "," + Print_Number(stage.Mode));
        for (int32_t k = 0; k < count; ++k) {
            const Limit_Condition& c = layout.Limit_Conditions[static_cast<size_t>(s)][static_cast<size_t>(k)];
            lines.push_back(Print_Number(c.Start) + "," + Print_Number(c.Width) + "," + Print_Text(c.Value) + "," +
                            Print_Number(Stored_Number(c.Kind)));
        }
    }
    return lines;
}

bool Save_Layout_File(const std::string& path, const Cut_Layout& layout, const std::string& first_line,
                      std::string& message) {
    // Shift_JIS, or UTF-8 when a title has no Shift_JIS form: no "?".
    std::string text;
    for (const std::string& line : Layout_File_Lines(layout, first_line)) text += line + "\r\n";
    return Replace_File(path, Text_File_Bytes(text), &message);
}

bool Load_Layout_File(const std::string& path, Cut_Layout& layout, std::string& first_line, std::string& message) {
    // A layout of the most columns the program makes is a few megabytes.
    constexpr std::size_t longest_layout = std::size_t(16) << 20;
    std::vector<std::string> lines;
    if (Read_Text_File(path, false, lines, &message, longest_layout) < 0) return false;
    auto bad = [&] {
        message = Layout_Bad_Data;
        return false;
    };
    // Head, column count and first-line text must be there; this also keeps size() - 3 below from
    // wrapping around.
    if (lines.size() < 3) return bad();
    const double count = Lenient_Number_Value(std::string_view(lines[1]).substr(0, lines[1].find(',')));
    // Written as a negation so that NaN is refused too; the upper bound keeps the rounded value
    // within 32 bits.
    if (!(count >= 0.5) || count > 1e9) return bad();
    const int32_t n = Round_to_Long(count);
    // Checked before the columns are allocated, so a count is bounded by the lines present: a file
    // of 10 lines allows at most 7.
    if (n < 1 || static_cast<size_t>(n) > lines.size() - 3) return bad();

    // Starting from the caller's layout keeps its conditions when the file has no stage lines; the
    // columns are all replaced.
    Cut_Layout read = layout;
    read.Cut_Columns.assign(static_cast<size_t>(n), Cut_Column{});
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<std::string> f = Fields(lines[static_cast<size_t>(3 + i)]);
        Cut_Column& c = read.Cut_Columns[static_cast<size_t>(i)];
        // The size test has to come first, as it guards f[2] and f[3]. Fields after the fourth are
        // ignored.
        if (f.size() < 4 || !Whole_Number(f[2], c.Start) || !Whole_Number(f[3], c.Width)) return bad();
        c.Title = f[0];
        c.Unit = f[1];
    }
    std::size_t next = 3 + static_cast<size_t>(n);
    if (next < lines.size()) {
        for (int32_t s = 0; s < Limit_Stage_Count; ++s) {
            if (next >= lines.size()) return bad();
            const std::vector<std::string> f = Fields(lines[next++]);
            Limit_Stage& stage = read.Limit_Stages[static_cast<size_t>(s)];
            if (f.size() < 2 || !Whole_Number(f[0], stage.Count) || !Whole_Number(f[1], stage.Mode)) return bad();
            // Must precede the loop, which uses the count to index the condition slots.
            if (stage.Count < 0 || stage.Count > Limit_Slot_Count) return bad();
            for (int32_t k = 0; k < stage.Count; ++k) {
                if (next >= lines.size()) return bad();
                const std::vector<std::string> g = Fields(lines[next++]);
                Limit_Condition& c = read.Limit_Conditions[static_cast<size_t>(s)][static_cast<size_t>(k)];
                int32_t kind = 0;
                if (g.size() < 4 || !Whole_Number(g[0], c.Start) || !Whole_Number(g[1], c.Width) ||
                    !Whole_Number(g[3], kind))
                    return bad();
                c.Kind = Stored_Comparison_Code(kind);
                c.Value = g[2];
            }
        }
    }
    // No check can fail from here on, so both outputs change together or not at all.
    layout = std::move(read);
    first_line = lines[2].substr(0, lines[2].find(','));
    return true;
}

#include "converters/fixed_length.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/sorting_search.h"
#include "common/text_encoding.h"
#include "common/text_file.h"

std::string_view Cut_Field(std::string_view record, int32_t start, int32_t width) {
    if (width <= 0) return {};
    int64_t first = int64_t(start) - 1;
    int64_t last = first + width;  // exclusive
    if (first < 0) first = 0;
    if (last > static_cast<int64_t>(record.size())) last = static_cast<int64_t>(record.size());
    if (first >= last) return {};
    std::string_view f = record.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    return f;
}

int32_t Field_Number(std::string_view text) {
    const double x = Lenient_Number_Value(text);
    if (!std::isfinite(x) || std::fabs(x) > 2147483647.0) return 0;
    return Round_to_Long(x);
}

namespace {

bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool Condition_Holds(const Limit_Condition& c, std::string_view record) {
    const std::string_view field = Cut_Field(record, c.Start, c.Width);
    int cmp;
    if (Ascii(field))
        cmp = Compare_Utf16_Order(field, c.Value);
    else
        cmp = Compare_Utf16_Order(Sjis_to_Utf8_Lenient(field), c.Value);
    return Comparison_Holds(c.Kind, cmp);
}

// A cell of the output in Shift_JIS: quoted when it holds a comma, a
// double quote (which no cell can hold for the tagged reader) as "＂".
void Append_Cell(std::string& out, std::string_view cell) {
    const bool quote = cell.find(',') != std::string_view::npos;
    if (quote) out += '"';
    if (cell.find('"') == std::string_view::npos) {
        out.append(cell);
    } else {
        for (char c : cell) {
            if (c == '"')
                out += "\x81\x68";
            else
                out += c;
        }
    }
    if (quote) out += '"';
}

void Append_Row(std::string& out, const Cut_Layout& layout, std::string_view record) {
    bool first = true;
    for (const Cut_Column& col : layout.Cut_Columns) {
        if (!first) out += ',';
        first = false;
        Append_Cell(out, Cut_Field(record, col.Start, col.Width));
    }
    out += "\r\n";
}

// Splits `text` into records (CR LF or CR ends one; a bare LF stays in it).
// The part after the last CR is left unread (the returned offset) unless
// `final`; a CR at the very end waits for the next block (its LF).
template <class F> std::size_t For_Each_Record(std::string_view text, bool final, F&& f) {
    std::size_t pos = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) break;
        if (cr + 1 == text.size() && !final) break;
        f(text.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    if (final && pos < text.size()) {
        f(text.substr(pos));
        pos = text.size();
    }
    return pos;
}

int64_t Lines_to_Skip(double first_line) {
    const double n = first_line - 1;
    if (!(n > 0)) return 0;
    if (n > 9e18) return INT64_MAX;
    return static_cast<int64_t>(std::nearbyint(n));
}

// The bytes of a record that any column or condition of the layout looks
// at: what lies beyond is never cut out, so it is not kept.
std::size_t Record_Bytes_Used(const Cut_Layout& layout) {
    int64_t used = 1;
    const auto field = [&](int32_t start, int32_t width) {
        if (width > 0) used = std::max(used, std::max<int64_t>(int64_t(start) - 1, 0) + width);
    };
    for (const Cut_Column& c : layout.Cut_Columns) field(c.Start, c.Width);
    for (int32_t s = 0; s < Limit_Stage_Count; ++s) {
        const int32_t count = std::clamp(layout.Limit_Stages[static_cast<size_t>(s)].Count, 0, Limit_Slot_Count);
        for (int32_t k = 0; k < count; ++k) {
            const Limit_Condition& c = layout.Limit_Conditions[static_cast<size_t>(s)][static_cast<size_t>(k)];
            field(c.Start, c.Width);
        }
    }
    return static_cast<std::size_t>(used);
}

// Drops from the unfinished record at the end of `buf` the bytes beyond the
// first `keep` (a CR at the very end stays: it may end the record), so that
// a line without an end, however long, is held only as far as it is used.
void Drop_Unused_Bytes(std::string& buf, std::size_t keep) {
    if (buf.size() <= keep + 1) return;
    const bool cr = buf.back() == '\r';
    buf.resize(keep);
    if (cr) buf += '\r';
}

bool Any_Condition(const Cut_Layout& layout) {
    for (const Limit_Stage& s : layout.Limit_Stages)
        if (s.Count > 0 || s.Mode != 0) return true;
    return false;
}

}  // namespace

bool Check_Limitation(const Cut_Layout& layout, std::string_view record) {
    for (int32_t s = 0; s < Limit_Stage_Count; ++s) {
        const Limit_Stage& stage = layout.Limit_Stages[static_cast<size_t>(s)];
        const bool and_mode = stage.Mode == 0;
        bool r = and_mode;
        const int32_t count = std::clamp(stage.Count, 0, Limit_Slot_Count);
        for (int32_t k = 0; k < count; ++k) {
            const bool t = Condition_Holds(layout.Limit_Conditions[static_cast<size_t>(s)][static_cast<size_t>(k)], record);
            if (!and_mode && t) {
                r = true;
                break;
            }
            if (and_mode && !t) {
                r = false;
                break;
            }
        }
        if (!r) return false;
    }
    return true;
}

void Cut_Records(std::string_view text, const Cut_Layout& layout, std::string& out) {
    const bool test = Any_Condition(layout);
    For_Each_Record(text, true, [&](std::string_view record) {
        if (!test || Check_Limitation(layout, record)) Append_Row(out, layout, record);
    });
}

namespace {

void Append_Header(std::string& out, const Cut_Layout& layout, bool titles) {
    bool first = true;
    for (const Cut_Column& col : layout.Cut_Columns) {
        if (!first) out += ',';
        first = false;
        std::string sjis;  // every title and unit has a Shift_JIS form (checked first)
        Utf8_to_Sjis(titles ? col.Title : col.Unit, sjis);
        Append_Cell(out, sjis);
    }
    out += "\r\n";
}

bool Same_File(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

Convert_Outcome Convert_Fixed_Length(const std::string& input, const std::string& output, const Cut_Layout& layout,
                                     double first_line, const std::function<void(int64_t, int64_t)>& progress) {
    Convert_Outcome result;
    if (Same_File(input, Local_Path(output))) {
        result.Message = "読み込むファイルと同じファイルには出力できません。";
        return result;
    }
    // The records are copied as the input's Shift_JIS bytes, so the titles
    // and units above them must be Shift_JIS too: one without a form there
    // is refused rather than written with "?".
    for (const Cut_Column& col : layout.Cut_Columns)
        for (const std::string* text : {&col.Title, &col.Unit}) {
            std::string sjis;
            if (!Utf8_to_Sjis(*text, sjis).ok) {
                result.Message = "「" + *text + "」にはShift_JISで表せない文字があるため出力できません。";
                return result;
            }
        }
    const int fd = Open_Read_File(input, &result.Message);
    if (fd < 0) return result;
    File_Replacer out;
    if (!out.Open(output, &result.Message)) {
        ::close(fd);
        return result;
    }
    const int64_t size = std::max<int64_t>(0, ::lseek(fd, 0, SEEK_END));
    ::lseek(fd, 0, SEEK_SET);

    std::string rows;
    Append_Header(rows, layout, true);
    Append_Header(rows, layout, false);

    const bool test = Any_Condition(layout);
    const std::size_t keep = Record_Bytes_Used(layout);
    int64_t skip = Lines_to_Skip(first_line);
    int64_t read_total = 0;
    std::string buf;
    constexpr std::size_t Chunk = 1 << 20;
    bool ok = true;
    for (bool eof = false; !eof && ok;) {
        const std::size_t old = buf.size();
        buf.resize(old + Chunk);
        ssize_t got;
        do got = ::read(fd, buf.data() + old, Chunk);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            result.Message = File_Read_Error_Text(errno);
            ok = false;
            break;
        }
        buf.resize(old + static_cast<std::size_t>(got));
        eof = got == 0;
        // No text holds a byte 0: a file of zeros after a valid start is
        // refused where they begin, before any row of it is written.
        if (const std::size_t zero = std::string_view(buf).substr(old).find('\0'); zero != std::string_view::npos) {
            result.Message = Zero_Byte_Message(input, std::size_t(read_total) + zero);
            ok = false;
            break;
        }
        read_total += got;
        const std::size_t used = For_Each_Record(buf, eof, [&](std::string_view record) {
            if (skip > 0) {
                --skip;
                return;
            }
            if (!test || Check_Limitation(layout, record)) {
                Append_Row(rows, layout, record);
                ++result.Rows;
            }
        });
        buf.erase(0, used);
        Drop_Unused_Bytes(buf, keep);
        if (rows.size() >= Chunk) {
            ok = out.Write(rows, &result.Message);
            rows.clear();
        }
        if (progress) progress(std::min(read_total / 128 * 128, size), size);
    }
    ::close(fd);
    if (ok) ok = out.Write(rows, &result.Message) && out.Commit(&result.Message);
    result.Done = ok;
    return result;
}

std::vector<std::string> Read_Preview_Lines(const std::string& path, double first_line, int32_t count,
                                            std::string* refused) {
    std::vector<std::string> lines;
    if (refused) refused->clear();
    const int64_t skip = Lines_to_Skip(first_line);
    const int fd = Open_Read_File(path);
    if (fd < 0) return lines;
    std::string buf;
    constexpr std::size_t Chunk = 1 << 16;
    int64_t seen = 0, read_total = 0;
    // Within a line longer than any preview could show: its start is shown
    // (and it is counted) once, the rest up to its end passed over.
    bool in_long_line = false;
    for (bool eof = false; !eof && static_cast<int32_t>(lines.size()) < count;) {
        const std::size_t old = buf.size();
        buf.resize(old + Chunk);
        ssize_t got;
        do got = ::read(fd, buf.data() + old, Chunk);
        while (got < 0 && errno == EINTR);
        if (got < 0) got = 0;
        buf.resize(old + static_cast<std::size_t>(got));
        eof = got == 0;
        if (const std::size_t zero = std::string_view(buf).substr(old).find('\0'); zero != std::string_view::npos) {
            if (refused) *refused = Zero_Byte_Message(path, std::size_t(read_total) + zero);
            lines.clear();
            break;
        }
        read_total += got;
        if (in_long_line) {
            const std::size_t cr = buf.find('\r');
            if (cr == std::string::npos) {
                buf.clear();
                continue;
            }
            if (cr + 1 == buf.size() && !eof) {  // its LF may follow
                buf.erase(0, cr);
                continue;
            }
            buf.erase(0, cr + 1 < buf.size() && buf[cr + 1] == '\n' ? cr + 2 : cr + 1);
            in_long_line = false;
        }
        const std::size_t used = For_Each_Record(buf, eof, [&](std::string_view record) {
            if (seen++ < skip || static_cast<int32_t>(lines.size()) >= count) return;
            lines.emplace_back(record);
        });
        buf.erase(0, used);
        if (buf.size() > (std::size_t(4) << 20)) {
            // A CR at the end may be the line's own end: kept for the pass above.
            const bool cr = buf.back() == '\r';
            if (cr) buf.pop_back();
            if (seen++ >= skip && static_cast<int32_t>(lines.size()) < count) lines.push_back(buf);
            buf.assign(cr ? "\r" : "");
            in_long_line = true;
        }
    }
    ::close(fd);
    return lines;
}

std::string Append_Interval_Columns(Cut_Layout& layout, double start, double width, double interval, double count,
                                    const std::string& base_title, const std::string& unit, bool numbering) {
    // The count is rounded first, so that the columns written and the count
    // added agree.
    const double n = std::isfinite(count) ? std::nearbyint(count) : 0;
    std::string message;
    if (!(n >= 1)) message += "回数を指定してください。";
    if (!(start >= 1)) message += "開始位置を指定してください。";
    if (!(width >= 1)) message += "１ブロックの長さを指定してください。";
    if (!(interval >= 1)) message += "抽出間隔を指定してください。";
    if (!message.empty()) return message;
    auto whole = [](double v) { return std::fabs(v) > 2147483647.0 ? 0 : Round_to_Long(v); };
    const int32_t k = static_cast<int32_t>(std::min(n, 100000.0));
    for (int32_t i = 0; i < k; ++i) {
        Cut_Column c;
        c.Start = whole(start + i * interval);
        c.Width = whole(width);
        c.Title = numbering ? base_title + std::to_string(i + 1) : base_title;
        c.Unit = unit;
        layout.Cut_Columns.push_back(std::move(c));
    }
    return {};
}

bool Add_Limit_Condition(Cut_Layout& layout, int32_t stage, const Limit_Condition& condition) {
    if (stage < 0 || stage >= Limit_Stage_Count) return false;
    Limit_Stage& s = layout.Limit_Stages[static_cast<size_t>(stage)];
    const int32_t k = std::clamp(s.Count, 0, Limit_Slot_Count);
    if (k >= Limit_Slot_Count) return false;
    layout.Limit_Conditions[static_cast<size_t>(stage)][static_cast<size_t>(k)] = condition;
    if (condition.Value.empty() || condition.Start <= 0 || condition.Width <= 0 || !Is_Comparison_Code(condition.Kind))
        return false;
    s.Count = k + 1;
    return true;
}

void Delete_Limit_Condition(Cut_Layout& layout, int32_t stage, int32_t j) {
    if (stage < 0 || stage >= Limit_Stage_Count) return;
    Limit_Stage& s = layout.Limit_Stages[static_cast<size_t>(stage)];
    if (j < 0 || j >= s.Count || j >= Limit_Slot_Count) return;
    auto& slots = layout.Limit_Conditions[static_cast<size_t>(stage)];
    for (int32_t k = j; k + 1 < Limit_Slot_Count; ++k) slots[static_cast<size_t>(k)] = slots[static_cast<size_t>(k) + 1];
    --s.Count;
}

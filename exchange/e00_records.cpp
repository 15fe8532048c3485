#include "exchange/e00_records.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "common/file_util.h"

std::string E00_Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

namespace {

// The file read line by line (CR LF, CR or LF) through a small buffer, so
// that only what becomes data is kept.  A line longer than any line of the
// format stops the reading with a message (a file of zeros or other bytes
// that is not an E00 file).
class Line_Source {
public:
    static constexpr std::size_t Longest_Line = 65536;

    bool Open(const std::string& path, std::string& message) {
        if (!Open_Read_Stream(path, in_, &message)) return false;
        in_.seekg(0, std::ios::end);
        size_ = uint64_t(std::max<std::streamoff>(in_.tellg(), 0));
        in_.seekg(0);
        return true;
    }
    uint64_t Size() const { return size_; }
    const std::string& Error() const { return error_; }
    // One physical line without its line end.
    bool Next(std::string& line) {
        line.clear();
        if (!error_.empty() || End()) return false;
        while (!End() && Peek() != '\r' && Peek() != '\n') {
            line.push_back(Take());
            if (line.size() > Longest_Line) return Too_Long();
        }
        Skip_End();
        ++number_;
        return true;
    }
    // One line of an INFO record, at most `longest` bytes.  Read as
    // Shift_JIS (`join_sjis`), a double-byte character split by the line
    // break is joined across it; otherwise a line that ends in a Shift_JIS
    // lead byte is noted (Lead_At_Break), for a file that may have to be
    // read again so.  UTF-8 bytes are never joined: a character ending in a
    // byte of the lead range (市 E5 B8 82) would take the next line's first
    // byte and line break.
    bool Next_Record_Line(std::string& line, std::size_t longest, bool join_sjis) {
        line.clear();
        if (!error_.empty() || End()) return false;
        bool lead = false;  // the last byte is a lead byte without its pair
        while (!End() && Peek() != '\r' && Peek() != '\n') {
            const unsigned char c = static_cast<unsigned char>(Take());
            line.push_back(char(c));
            lead = !lead && Sjis_Lead_Byte(c);
            if (lead && join_sjis) {
                while (!End() && (Peek() == '\r' || Peek() == '\n')) Take();
                if (!End()) line.push_back(Take());
                lead = false;
            }
            if (line.size() > longest) return Too_Long();
        }
        if (lead) lead_at_break_ = true;
        Skip_End();
        ++number_;
        return true;
    }
    // Some record line read without joining ended in a Shift_JIS lead byte.
    bool Lead_At_Break() const { return lead_at_break_; }

private:
    bool End() {
        if (at_ < got_) return false;
        if (!in_) return true;
        in_.read(buffer_.data(), std::streamsize(buffer_.size()));
        got_ = std::size_t(in_.gcount());
        at_ = 0;
        return got_ == 0;
    }
    char Peek() const { return buffer_[at_]; }
    char Take() { return buffer_[at_++]; }
    void Skip_End() {
        if (!End() && Peek() == '\r') Take();
        if (!End() && Peek() == '\n') Take();
    }
    bool Too_Long() {
        error_ = std::to_string(number_ + 1) + "行目が長すぎます。ファイルが壊れているか、e00ファイルではありません。";
        return false;
    }
    std::ifstream in_;
    uint64_t size_ = 0;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t at_ = 0, got_ = 0;
    int64_t number_ = 0;
    std::string error_;
    bool lead_at_break_ = false;
};

// Columns first..first+width-1 (1-based) of a line; short lines give what they have.
std::string Columns(const std::string& line, std::size_t first, std::size_t width) {
    if (first == 0 || first > line.size()) return "";
    return line.substr(first - 1, width);
}
bool Number(const std::string& text, double& v) {
    const std::string t = E00_Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}
bool Integer(const std::string& text, int64_t& v) {
    double d = 0;
    // A field too large for a whole number is not one.
    if (!Number(text, d) || !(d >= -9e18 && d <= 9e18)) return false;
    v = int64_t(d);
    return true;
}
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t s = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > s) f.push_back(line.substr(s, i - s));
    }
    return f;
}
bool Ends_With(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

struct Info_Item {
    std::string Name;
    std::size_t Start = 1;
    std::size_t Width = 0;
    bool Text = false;  // a character (20) or date (10) item
};
// The sections of a coverage read from its lines, each record checked as
// it is read.  A failure sets the message "<path>\n<reason>" (a line too
// long for the format is the reason whatever the section).
class E00_Sections {
public:
    // The INFO records' lines joined as Shift_JIS when `join_sjis`.
    E00_Sections(Line_Source& src, const std::string& path, std::string& message, bool join_sjis)
        : src_(src), path_(path), message_(message), join_sjis_(join_sjis) {}
    bool Damaged(const std::string& what) {
        message_ = path_ + "\n" + (src_.Error().empty() ? what : src_.Error());
        return false;
    }
    // The PAT or AAT table whose header line is `line`.
    bool Info_Table(const std::string& line, bool pat, E00_Coverage& c);
    bool Arcs(int precision, E00_Coverage& c);
    bool Skip_Cnt();
    bool Labels(int precision, E00_Coverage& c);
    bool Polygons(int precision, E00_Coverage& c);

private:
    Line_Source& src_;
    const std::string& path_;
    std::string& message_;
    bool join_sjis_ = false;
};

bool E00_Sections::Info_Table(const std::string& line, bool pat, E00_Coverage& c) {
    int64_t item_count = 0, def_lines = 0, record_count = 0;
    Integer(Columns(line, 35, 4), item_count);
    Integer(Columns(line, 39, 4), def_lines);
    Integer(Columns(line, 47, 10), record_count);
    if (item_count < 0 || def_lines < 0 || record_count < 0) return Damaged("INFOテーブルのヘッダが不正です。");
    std::vector<Info_Item> items;
    std::size_t column = 1;
    for (int64_t i = 0; i < def_lines; ++i) {
        std::string d;
        if (!src_.Next(d)) return Damaged("INFOテーブルの項目定義の途中でファイルが終わっています。");
        if (E00_Trim(Columns(d, 65, 5)) == "-1") continue;
        Info_Item it;
        it.Name = E00_Trim(Columns(d, 1, 16));
        c.Texts.Add(it.Name);
        int64_t w = 0, type = 0;
        Integer(Columns(d, 17, 3), w);
        Integer(Columns(d, 35, 3), type);
        it.Text = type == 10 || type == 20;
        switch (type) {
        case 10: it.Width = 8; break;
        case 20:
        case 30: it.Width = std::size_t(std::max<int64_t>(w, 0)); break;
        case 40: it.Width = 14; break;
        case 50: it.Width = w == 4 ? 11 : 6; break;
        case 60: it.Width = w == 4 ? 14 : 24; break;
        default: it.Width = 0; break;
        }
        it.Start = column;
        column += it.Width;
        items.push_back(it);
    }
    const std::size_t total = column - 1;
    // A record fills ceil(W / 80) lines of 80 columns, at least one.
    const std::size_t lines_per_record = std::max<std::size_t>(1, (total + 79) / 80);
    // The order of the columns kept.
    std::vector<std::size_t> order;
    if (pat) {
        for (std::size_t k : {2u, 3u, 0u, 1u})
            if (k < items.size()) order.push_back(k);
        for (std::size_t k = 4; k < items.size(); ++k) order.push_back(k);
    } else {
        for (std::size_t k = 7; k < items.size(); ++k) order.push_back(k);
    }
    c.Columns.clear();
    c.Text_Columns.clear();
    for (std::size_t k : order) {
        c.Columns.push_back(items[k].Name);
        c.Text_Columns.push_back(items[k].Text);
    }
    c.Records.clear();
    for (int64_t r = 0; r < record_count; ++r) {
        std::string text;
        std::size_t got = 0;
        while (got < lines_per_record) {
            std::string l;
            const bool read =
                src_.Next_Record_Line(l, std::max(Line_Source::Longest_Line, lines_per_record * 80), join_sjis_);
            c.Lead_At_Break = c.Lead_At_Break || src_.Lead_At_Break();
            if (!read) return Damaged("INFOテーブルのレコードの途中でファイルが終わっています。");
            std::size_t n = l.size();
            const std::size_t padded = n == 0 ? 80 : (n + 79) / 80 * 80;
            l.append(padded - n, ' ');
            text += l;
            got += padded / 80;
        }
        std::vector<std::string> values;
        for (std::size_t k : order) {
            values.push_back(Columns(text, items[k].Start, items[k].Width));
            if (items[k].Text) c.Texts.Add(values.back());
        }
        c.Records.push_back(std::move(values));
    }
    return true;
}

bool E00_Sections::Arcs(int precision, E00_Coverage& c) {
    for (;;) {
        std::string h;
        if (!src_.Next(h)) return Damaged("ARCセクションの途中でファイルが終わっています。");
        const std::vector<std::string> hf = Fields(h);
        if (hf.empty()) continue;
        if (hf[0] == "-1") return true;
        int64_t number = 0, n = 0;
        if (hf.size() < 7 || !Integer(hf[0], number) || !Integer(hf[6], n) || n < 0)
            return Damaged("ARCセクションのレコードが不正です。");
        const std::size_t per = precision == 3 ? 1 : 2;
        const int64_t line_count = (n + int64_t(per) - 1) / int64_t(per);
        // Each point line holds at least 28 characters: more lines than
        // the file has bytes cannot be there.
        if (uint64_t(line_count) > src_.Size()) return Damaged("ARCセクションの点数が不正です。");
        std::string joined;
        for (int64_t i = 0; i < line_count; ++i) {
            std::string pl;
            if (!src_.Next(pl)) return Damaged("ARCセクションの途中でファイルが終わっています。");
            const std::size_t w = precision == 3 ? 42 : 56;
            pl.resize(std::max(pl.size(), w), ' ');
            joined += pl.substr(0, w);
        }
        E00_Arc a;
        a.Number = number;
        const std::size_t cw = precision == 3 ? 21 : 14;
        for (int64_t k = 0; k < n; ++k) {
            double x = 0, y = 0;
            if (!Number(Columns(joined, std::size_t(k) * 2 * cw + 1, cw), x) ||
                !Number(Columns(joined, std::size_t(k) * 2 * cw + cw + 1, cw), y))
                return Damaged("ARCセクションの座標が読み取れません。");
            a.Points.push_back(Point_Data{float(x), float(y)});
        }
        c.Arcs.push_back(std::move(a));
    }
}

bool E00_Sections::Skip_Cnt() {
    for (;;) {
        std::string h;
        if (!src_.Next(h)) return Damaged("CNTセクションの途中でファイルが終わっています。");
        int64_t t = 0;
        if (!Integer(Columns(h, 1, 10), t)) continue;
        if (t == -1) return true;
        for (int64_t i = 0; i < (t + 7) / 8; ++i)
            if (!src_.Next(h)) return Damaged("CNTセクションの途中でファイルが終わっています。");
    }
}

bool E00_Sections::Labels(int precision, E00_Coverage& c) {
    for (;;) {
        std::string h;
        if (!src_.Next(h)) return Damaged("LABセクションの途中でファイルが終わっています。");
        int64_t id = 0;
        if (Integer(Columns(h, 1, 10), id) && id == -1) return true;
        double x = 0, y = 0;
        const bool ok = precision == 3 ? Number(Columns(h, 21, 21), x) && Number(Columns(h, 42, 21), y)
                                       : Number(Columns(h, 21, 14), x) && Number(Columns(h, 35, 14), y);
        if (!ok) return Damaged("LABセクションの座標が読み取れません。");
        c.Labels.push_back(Point_Data{float(x), float(y)});
        for (int i = 0; i < (precision == 3 ? 2 : 1); ++i)
            if (!src_.Next(h)) return Damaged("LABセクションの途中でファイルが終わっています。");
    }
}

bool E00_Sections::Polygons(int precision, E00_Coverage& c) {
    std::unordered_map<int64_t, int32_t> by_number;
    for (std::size_t i = 0; i < c.Arcs.size(); ++i) by_number.emplace(c.Arcs[i].Number, int32_t(i));
    for (;;) {
        std::string h;
        if (!src_.Next(h)) return Damaged("PALセクションの途中でファイルが終わっています。");
        int64_t n = 0;
        if (!Integer(Columns(h, 1, 10), n)) return Damaged("PALセクションのレコードが不正です。");
        if (precision == 3 && !src_.Next(h)) return Damaged("PALセクションの途中でファイルが終わっています。");
        if (n == -1) return true;
        if (n < 0 || uint64_t(n) > src_.Size()) return Damaged("PALセクションの弧の数が不正です。");
        std::string joined;
        for (int64_t i = 0; i < (n + 1) / 2; ++i) {
            std::string pl;
            if (!src_.Next(pl)) return Damaged("PALセクションの途中でファイルが終わっています。");
            joined += pl + " ";
        }
        const std::vector<std::string> e = Fields(joined);
        std::vector<E00_Ref> members;
        for (int64_t k = 0; k < n && std::size_t(3 * k) < e.size(); ++k) {
            int64_t a = 0;
            if (!Integer(e[std::size_t(3 * k)], a)) return Damaged("PALセクションの弧の番号が読み取れません。");
            if (a == 0) {
                members.push_back(E00_Ref{});
                continue;
            }
            auto it = by_number.find(a < 0 ? -a : a);
            if (it == by_number.end()) {
                ++c.Bad_Arcs;
                continue;
            }
            members.push_back(E00_Ref{it->second, a < 0});
        }
        c.Polygons.push_back(std::move(members));
    }
}

}  // namespace

bool Read_E00_Sections(const std::string& path, E00_Coverage& c, std::string& message, bool join_sjis) {
    Line_Source src;
    std::string why;
    if (!src.Open(path, why)) {
        message = path + "\n" + why;
        return false;
    }
    E00_Sections sections(src, path, message, join_sjis);

    std::string line;
    bool first_line = true;
    while (src.Next(line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) continue;
        if (first_line) {
            first_line = false;
            // "EXP  1": the compressed form of the format.
            if (f[0] == "EXP" && f.size() > 1 && f[1] == "1")
                return sections.Damaged(
                    "圧縮されたe00ファイルは読み込めません。圧縮を解いたe00ファイル（先頭行が「EXP  "
                    "0」）にしてから読み込んでください。");
        }
        // The end of the coverage: what follows is not read.
        if (f[0] == "EOS") return true;
        const int precision = f.size() > 1 && f[1] == "3" ? 3 : 2;
        bool read = true;
        if (Ends_With(f[0], ".PAT") || Ends_With(f[0], ".AAT")) {
            read = sections.Info_Table(line, Ends_With(f[0], ".PAT"), c);
        } else if (f[0] == "ARC") {
            read = sections.Arcs(precision, c);
            c.Arc_Read = true;
        } else if (f[0] == "CNT") {
            read = sections.Skip_Cnt();
        } else if (f[0] == "LAB") {
            c.Lab_Read = true;
            read = sections.Labels(precision, c);
        } else if (f[0] == "PAL") {
            c.Pal_Read = true;
            read = sections.Polygons(precision, c);
        }
        if (!read) return false;
    }
    if (!src.Error().empty()) return sections.Damaged("");
    // Without its end line the file was cut between two sections.
    return sections.Damaged("e00ファイルの終わり（EOS）がありません。ファイルが壊れているか、途中までしかありません。");
}

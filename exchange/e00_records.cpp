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

// The types of the reader's fields, named apart (a field of a file-local
// type would tie the reader to this file).
namespace e00_codec {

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

}  // namespace e00_codec

namespace {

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

}  // namespace

namespace e00_codec {

struct Info_Item {
    std::string Name;
    std::size_t Start = 1;
    std::size_t Width = 0;
    bool Text = false;  // a character (20) or date (10) item
};

}  // namespace e00_codec

namespace {

// The width of an item in a record's columns by its type and stored width.
std::size_t Item_Width(int64_t type, int64_t w) {
    switch (type) {
    case 10: return 8;
    case 20:
    case 30: return std::size_t(std::max<int64_t>(w, 0));
    case 40: return 14;
    case 50: return w == 4 ? 11 : 6;
    case 60: return w == 4 ? 14 : 24;
    default: return 0;
    }
}

// What a step of the reading gave: a record, nothing yet (a section begun
// or ended: read on), or a failure.
enum class Step { Record, Read_On, Failed };

}  // namespace

// The sections of a coverage read from its lines, a record at a time, each
// checked as it is read.  A failure keeps the message "<path>\n<reason>" (a
// line too long for the format is the reason whatever the section).
class E00_Records::Reader {
public:
    bool Open(const std::string& path, std::string& message, bool join_sjis);
    bool Next(E00_Record& r, std::string& message);

    // Where the reading is: between sections, inside one, or at its end
    // (also before the file is opened and after a failure).
    enum class Section { Top, Arc, Lab, Pal, Rows, Done };
    Section Now = Section::Done;
    bool Failed = false;
    bool Arc_Met = false, Lab_Met = false, Pal_Met = false;
    Code_Page_Sniffer Texts;
    e00_codec::Line_Source Src;

private:
    Step Damaged(const std::string& what) {
        error_ = path_ + "\n" + (Src.Error().empty() ? what : Src.Error());
        return Step::Failed;
    }
    Step Section_Head(E00_Record& r);
    // The PAT or AAT table whose header line is `line`: its items.
    Step Table(const std::string& line, bool pat, E00_Record& r);
    Step Row(E00_Record& r);
    Step Arc(E00_Record& r);
    Step Skip_Cnt();
    Step Label(E00_Record& r);
    Step Polygon(E00_Record& r);

    std::string path_, error_;
    bool join_sjis_ = false;
    bool first_line_ = true;
    int precision_ = 2;  // of the section being read
    // The arcs read so far by their numbers (the first of a number), as
    // indexes in the file's arcs.
    std::unordered_map<int64_t, int32_t> by_number_;
    int32_t arcs_ = 0;
    // The table whose rows are being read: its items, those kept in their
    // order, its lines per record and the rows still to come.
    std::vector<e00_codec::Info_Item> items_;
    std::vector<std::size_t> order_;
    std::size_t lines_per_record_ = 1;
    int64_t rows_left_ = 0;
};

bool E00_Records::Reader::Open(const std::string& path, std::string& message, bool join_sjis) {
    path_ = path;
    join_sjis_ = join_sjis;
    std::string why;
    if (Src.Open(path, why)) {
        Now = Section::Top;
        return true;
    }
    message = path + "\n" + why;
    Failed = true;
    return false;
}

bool E00_Records::Reader::Next(E00_Record& r, std::string& message) {
    for (;;) {
        Step step = Step::Read_On;
        switch (Now) {
        case Section::Done: return false;
        case Section::Top: step = Section_Head(r); break;
        case Section::Arc: step = Arc(r); break;
        case Section::Lab: step = Label(r); break;
        case Section::Pal: step = Polygon(r); break;
        case Section::Rows: step = Row(r); break;
        }
        if (step == Step::Record) return true;
        if (step == Step::Failed) {
            message = error_;
            Failed = true;
            Now = Section::Done;
            return false;
        }
    }
}

// The lines between sections up to the next section's head, the end line
// or a table's items.
Step E00_Records::Reader::Section_Head(E00_Record& r) {
    std::string line;
    while (Src.Next(line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) continue;
        if (first_line_) {
            first_line_ = false;
            // "EXP  1": the compressed form of the format.
            if (f[0] == "EXP" && f.size() > 1 && f[1] == "1")
                return Damaged(
                    "圧縮されたe00ファイルは読み込めません。圧縮を解いたe00ファイル（先頭行が「EXP  "
                    "0」）にしてから読み込んでください。");
        }
        // The end of the coverage: what follows is not read.
        if (f[0] == "EOS") {
            Now = Section::Done;
            return Step::Read_On;
        }
        precision_ = f.size() > 1 && f[1] == "3" ? 3 : 2;
        if (Ends_With(f[0], ".PAT") || Ends_With(f[0], ".AAT")) return Table(line, Ends_With(f[0], ".PAT"), r);
        if (f[0] == "CNT") {
            if (Skip_Cnt() == Step::Failed) return Step::Failed;
            continue;
        }
        const struct {
            const char* Head;
            Section Section_Read;
            bool* Met;
        } sections[] = {
            {"ARC", Section::Arc, &Arc_Met}, {"LAB", Section::Lab, &Lab_Met}, {"PAL", Section::Pal, &Pal_Met}};
        for (const auto& s : sections)
            if (f[0] == s.Head) {
                *s.Met = true;
                Now = s.Section_Read;
                return Step::Read_On;
            }
    }
    if (!Src.Error().empty()) return Damaged("");
    // Without its end line the file was cut between two sections.
    return Damaged("e00ファイルの終わり（EOS）がありません。ファイルが壊れているか、途中までしかありません。");
}

Step E00_Records::Reader::Table(const std::string& line, bool pat, E00_Record& r) {
    int64_t item_count = 0, def_lines = 0, record_count = 0;
    Integer(Columns(line, 35, 4), item_count);
    Integer(Columns(line, 39, 4), def_lines);
    Integer(Columns(line, 47, 10), record_count);
    if (item_count < 0 || def_lines < 0 || record_count < 0) return Damaged("INFOテーブルのヘッダが不正です。");
    items_.clear();
    std::size_t column = 1;
    for (int64_t i = 0; i < def_lines; ++i) {
        std::string d;
        if (!Src.Next(d)) return Damaged("INFOテーブルの項目定義の途中でファイルが終わっています。");
        if (E00_Trim(Columns(d, 65, 5)) == "-1") continue;
        e00_codec::Info_Item it;
        it.Name = E00_Trim(Columns(d, 1, 16));
        Texts.Add(it.Name);
        int64_t w = 0, type = 0;
        Integer(Columns(d, 17, 3), w);
        Integer(Columns(d, 35, 3), type);
        it.Text = type == 10 || type == 20;
        it.Width = Item_Width(type, w);
        it.Start = column;
        column += it.Width;
        items_.push_back(it);
    }
    const std::size_t total = column - 1;
    // A record fills ceil(W / 80) lines of 80 columns, at least one.
    lines_per_record_ = std::max<std::size_t>(1, (total + 79) / 80);
    // The order of the columns kept.
    order_.clear();
    if (pat) {
        for (std::size_t k : {2u, 3u, 0u, 1u})
            if (k < items_.size()) order_.push_back(k);
        for (std::size_t k = 4; k < items_.size(); ++k) order_.push_back(k);
    } else {
        for (std::size_t k = 7; k < items_.size(); ++k) order_.push_back(k);
    }
    r.Kind = E00_Record_Kind::Table;
    r.Columns.clear();
    r.Text_Columns.clear();
    for (std::size_t k : order_) {
        r.Columns.push_back(items_[k].Name);
        r.Text_Columns.push_back(items_[k].Text);
    }
    rows_left_ = record_count;
    Now = Section::Rows;
    return Step::Record;
}

Step E00_Records::Reader::Row(E00_Record& r) {
    if (rows_left_ == 0) {
        Now = Section::Top;
        return Step::Read_On;
    }
    std::string text;
    std::size_t got = 0;
    while (got < lines_per_record_) {
        std::string l;
        if (!Src.Next_Record_Line(l, std::max(e00_codec::Line_Source::Longest_Line, lines_per_record_ * 80),
                                  join_sjis_))
            return Damaged("INFOテーブルのレコードの途中でファイルが終わっています。");
        std::size_t n = l.size();
        const std::size_t padded = n == 0 ? 80 : (n + 79) / 80 * 80;
        l.append(padded - n, ' ');
        text += l;
        got += padded / 80;
    }
    r.Kind = E00_Record_Kind::Row;
    r.Values.clear();
    for (std::size_t k : order_) {
        r.Values.push_back(Columns(text, items_[k].Start, items_[k].Width));
        if (items_[k].Text) Texts.Add(r.Values.back());
    }
    --rows_left_;
    return Step::Record;
}

Step E00_Records::Reader::Arc(E00_Record& r) {
    std::string h;
    std::vector<std::string> hf;
    do {
        if (!Src.Next(h)) return Damaged("ARCセクションの途中でファイルが終わっています。");
        hf = Fields(h);
    } while (hf.empty());
    if (hf[0] == "-1") {
        Now = Section::Top;
        return Step::Read_On;
    }
    int64_t number = 0, n = 0;
    if (hf.size() < 7 || !Integer(hf[0], number) || !Integer(hf[6], n) || n < 0)
        return Damaged("ARCセクションのレコードが不正です。");
    const std::size_t per = precision_ == 3 ? 1 : 2;
    const int64_t line_count = (n + int64_t(per) - 1) / int64_t(per);
    // Each point line holds at least 28 characters: more lines than
    // the file has bytes cannot be there.
    if (uint64_t(line_count) > Src.Size()) return Damaged("ARCセクションの点数が不正です。");
    std::string joined;
    for (int64_t i = 0; i < line_count; ++i) {
        std::string pl;
        if (!Src.Next(pl)) return Damaged("ARCセクションの途中でファイルが終わっています。");
        const std::size_t w = precision_ == 3 ? 42 : 56;
        pl.resize(std::max(pl.size(), w), ' ');
        joined += pl.substr(0, w);
    }
    r.Kind = E00_Record_Kind::Arc;
    r.Arc.Number = number;
    r.Arc.Points.clear();
    const std::size_t cw = precision_ == 3 ? 21 : 14;
    for (int64_t k = 0; k < n; ++k) {
        double x = 0, y = 0;
        if (!Number(Columns(joined, std::size_t(k) * 2 * cw + 1, cw), x) ||
            !Number(Columns(joined, std::size_t(k) * 2 * cw + cw + 1, cw), y))
            return Damaged("ARCセクションの座標が読み取れません。");
        r.Arc.Points.push_back(Point_Data{float(x), float(y)});
    }
    by_number_.emplace(number, arcs_++);
    return Step::Record;
}

Step E00_Records::Reader::Skip_Cnt() {
    for (;;) {
        std::string h;
        if (!Src.Next(h)) return Damaged("CNTセクションの途中でファイルが終わっています。");
        int64_t t = 0;
        if (!Integer(Columns(h, 1, 10), t)) continue;
        if (t == -1) return Step::Read_On;
        for (int64_t i = 0; i < (t + 7) / 8; ++i)
            if (!Src.Next(h)) return Damaged("CNTセクションの途中でファイルが終わっています。");
    }
}

Step E00_Records::Reader::Label(E00_Record& r) {
    std::string h;
    if (!Src.Next(h)) return Damaged("LABセクションの途中でファイルが終わっています。");
    int64_t id = 0;
    if (Integer(Columns(h, 1, 10), id) && id == -1) {
        Now = Section::Top;
        return Step::Read_On;
    }
    double x = 0, y = 0;
    const bool ok = precision_ == 3 ? Number(Columns(h, 21, 21), x) && Number(Columns(h, 42, 21), y)
                                    : Number(Columns(h, 21, 14), x) && Number(Columns(h, 35, 14), y);
    if (!ok) return Damaged("LABセクションの座標が読み取れません。");
    for (int i = 0; i < (precision_ == 3 ? 2 : 1); ++i)
        if (!Src.Next(h)) return Damaged("LABセクションの途中でファイルが終わっています。");
    r.Kind = E00_Record_Kind::Label;
    r.Label = Point_Data{float(x), float(y)};
    return Step::Record;
}

Step E00_Records::Reader::Polygon(E00_Record& r) {
    std::string h;
    if (!Src.Next(h)) return Damaged("PALセクションの途中でファイルが終わっています。");
    int64_t n = 0;
    if (!Integer(Columns(h, 1, 10), n)) return Damaged("PALセクションのレコードが不正です。");
    if (precision_ == 3 && !Src.Next(h)) return Damaged("PALセクションの途中でファイルが終わっています。");
    if (n == -1) {
        Now = Section::Top;
        return Step::Read_On;
    }
    if (n < 0 || uint64_t(n) > Src.Size()) return Damaged("PALセクションの弧の数が不正です。");
    std::string joined;
    for (int64_t i = 0; i < (n + 1) / 2; ++i) {
        std::string pl;
        if (!Src.Next(pl)) return Damaged("PALセクションの途中でファイルが終わっています。");
        joined += pl + " ";
    }
    const std::vector<std::string> e = Fields(joined);
    r.Kind = E00_Record_Kind::Polygon;
    r.Refs.clear();
    r.Bad_Arcs = 0;
    for (int64_t k = 0; k < n && std::size_t(3 * k) < e.size(); ++k) {
        int64_t a = 0;
        if (!Integer(e[std::size_t(3 * k)], a)) return Damaged("PALセクションの弧の番号が読み取れません。");
        if (a == 0) {
            r.Refs.push_back(E00_Ref{});
            continue;
        }
        auto it = by_number_.find(a < 0 ? -a : a);
        if (it == by_number_.end()) {
            ++r.Bad_Arcs;
            continue;
        }
        r.Refs.push_back(E00_Ref{it->second, a < 0});
    }
    return Step::Record;
}

E00_Records::E00_Records() : reader_(std::make_unique<Reader>()) {}
E00_Records::~E00_Records() = default;
bool E00_Records::Open(const std::string& path, std::string& message, bool join_sjis) {
    reader_ = std::make_unique<Reader>();
    return reader_->Open(path, message, join_sjis);
}
bool E00_Records::Next(E00_Record& record, std::string& message) { return reader_->Next(record, message); }
bool E00_Records::Failed() const { return reader_->Failed; }
bool E00_Records::Arc_Section() const { return reader_->Arc_Met; }
bool E00_Records::Lab_Section() const { return reader_->Lab_Met; }
bool E00_Records::Pal_Section() const { return reader_->Pal_Met; }
const Code_Page_Sniffer& E00_Records::Texts() const { return reader_->Texts; }
bool E00_Records::Lead_At_Break() const { return reader_->Src.Lead_At_Break(); }

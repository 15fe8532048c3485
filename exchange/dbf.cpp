#include "exchange/dbf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/run_stop.h"
#include "common/text_encoding.h"
#include "common/text_split.h"
#include "exchange/import_common.h"

namespace {

std::string Trim_Blanks(std::string s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

// Writes the text of `width` bytes of a field to `out`, which has room for
// three bytes per byte of the field, and returns its end: Shift_JIS pairs
// kept whole, NUL, CR and LF dropped, a lead byte in the last position
// dropped; trimmed; in UTF-8.
char* Write_Text_Bytes(char* out, const unsigned char* p, uint8_t width, Dbf_Encoding enc) {
    const auto put = [out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    };
    // Most fields hold only bytes 20-7F: nothing dropped, nothing converted.
    std::size_t i = 0;
    for (uint64_t x; i + 8 <= width; i += 8) {
        std::memcpy(&x, p + i, 8);
        // No byte 80-FF, and each at least 20 (adding 60 reaches 80).
        constexpr uint64_t high = 0x8080808080808080ull;
        if ((x & high) != 0 || ((x + 0x6060606060606060ull) & high) != high) break;
    }
    while (i < width && p[i] >= 0x20 && p[i] < 0x80) ++i;
    if (i == width) {
        std::size_t b = 0, e = width;
        while (b < e && p[b] == ' ') ++b;
        while (e > b && p[e - 1] == ' ') --e;
        return put({reinterpret_cast<const char*>(p) + b, e - b});
    }
    char raw[256];
    std::size_t n = 0;
    bool ascii = true;
    const bool pairs = enc != Dbf_Encoding::UTF8;
    for (i = 0; i < width; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c != 0x00 && c != 0x0D && c != 0x0A) raw[n++] = char(c);
            continue;
        }
        ascii = false;
        if (pairs && Sjis_Lead_Byte(c)) {
            if (i + 1 >= width) break;
            raw[n++] = char(c);
            raw[n++] = char(p[++i]);
            continue;
        }
        raw[n++] = char(c);
    }
    std::size_t b = 0, e = n;
    while (b < e && raw[b] == ' ') ++b;
    while (e > b && raw[e - 1] == ' ') --e;
    std::string_view text(raw + b, e - b);
    if (ascii) return put(text);
    if (enc == Dbf_Encoding::UTF8) {
        text = Without_Cut_Utf8_Tail(text);  // a character cut by the end of the field is dropped
        if (Is_Valid_Utf8(text)) return put(text);
    }
    const std::size_t quick = Sjis_to_Utf8_Buffer(text, out);
    if (quick != std::string_view::npos) return out + quick;
    // Every byte gives at most three bytes of UTF-8, a replacement too.
    std::string converted;
    Sjis_to_Utf8_Lenient_Append(text, converted);
    return put(std::string_view(converted).substr(0, 3 * std::size_t(width)));
}

// The same appended to `out`.
void Append_Text_Bytes(std::string& out, const unsigned char* p, uint8_t width, Dbf_Encoding enc) {
    char buf[3 * 256];
    out.append(buf, std::size_t(Write_Text_Bytes(buf, p, width, enc) - buf));
}

// Writes exactly `width` bytes of the Shift_JIS text, never half a
// double-byte character.
void Put_Text_Bytes(std::string& out, std::string_view sjis, std::size_t width, char fill, bool right,
                    bool utf8 = false) {
    std::string cut;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t n = utf8 ? Utf8_Char_Length(sjis, i)
                              : Sjis_Lead_Byte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2
                                                                                                           : 1;
        if (cut.size() + n > width) break;
        cut.append(sjis.substr(i, n));
        i += n;
    }
    if (right) out.append(width - cut.size(), fill);
    out += cut;
    if (!right) out.append(width - cut.size(), fill);
}

std::string Numeric_Text(double v, int32_t decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.rfind("-0", 0) == 0 && std::strtod(buf, nullptr) == 0) s.erase(0, 1);
    return s;
}

uint16_t LE16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// A date as a date field is read: "YYYY/MM/DD", month 1-12, day 1-31.
bool Is_Date_Text(std::string_view v) {
    if (v.size() != 10 || v[4] != '/' || v[7] != '/') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (v[i] < '0' || v[i] > '9') return false;
    const int month = (v[5] - '0') * 10 + (v[6] - '0'), day = (v[8] - '0') * 10 + (v[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Whether every value of a text field is a date or empty, one at least a
// date: a field read from a date field (or holding only dates).
bool Date_Column(const String_Table& values, int32_t f) {
    bool any = false;
    for (int32_t r = 0; r < values.Dim2; ++r) {
        const std::string& v = values.Cell(f, r);
        if (v.empty()) continue;
        if (!Is_Date_Text(v)) return false;
        any = true;
    }
    return any;
}

// The value of a field written at [begin, end) as its type reads: a number
// field of "*" only is dBase's empty number (blanks are trimmed already); a
// date "YYYYMMDD" becomes "YYYY/MM/DD" (the room holds three bytes for each
// of the field's eight), and "00000000" (GDAL's empty date) is empty.
// Returns the end.
char* Typed_Value(char* begin, char* end, char type) {
    if (type == 'N' || type == 'F') {
        if (std::all_of(begin, end, [](char c) { return c == '*'; })) return begin;
    } else if (type == 'D' && end - begin == 8 &&
               std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; })) {
        if (std::all_of(begin, end, [](char c) { return c == '0'; })) return begin;
        char d[8];
        std::memcpy(d, begin, 8);
        char* o = begin;
        for (int i = 0; i < 8; ++i) {
            if (i == 4 || i == 6) *o++ = '/';
            *o++ = d[i];
        }
        return o;
    }
    return end;
}

// What a table's save writes, worked out field by field: the code page
// (CP932 unless a text has no CP932 form: then UTF-8, or a refusal when
// CP932 was asked for; no character becomes "?"), the field names in it,
// the bytes of every text and date value, every number (NaN for an empty
// one).
struct Dbf_Out {
    Dbf_Out(Dbf_Encoding asked, std::string* message, std::size_t fields)
        : Asked(asked), Message(message), Utf8(asked == Dbf_Encoding::UTF8), Names(fields) {}
    Dbf_Encoding Asked;
    std::string* Message;
    bool Utf8;
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Texts;  // per text or date field
    std::vector<std::vector<double>> Numbers;     // per number field
    // The bytes of v in the code page.  False when it has no CP932 form:
    // then Utf8 is set, or, CP932 asked for, the message says why the save
    // is refused.
    bool In_Code_Page(const std::string& v, std::string& bytes, const std::string& field) {
        if (Utf8 || Utf8_to_Sjis(v, bytes).ok) return true;
        if (Asked == Dbf_Encoding::Shift_JIS) {
            if (Message)
                *Message =
                    "フィールド「" + field + "」の「" + v + "」にShift_JISで表せない文字があるため書き出せません。";
            return false;
        }
        Utf8 = true;
        return false;
    }
};

// Dates go out as a date field, "YYYYMMDD", an empty one blank.
void Date_Field(DBF_Field& d, const String_Table& values, int32_t f, int32_t records, std::vector<std::string>& col) {
    col.resize(std::size_t(records));
    for (int32_t r = 0; r < records; ++r) {
        const std::string& v = values.Cell(f, r);
        col[std::size_t(r)] = v.empty() ? std::string(8, ' ') : v.substr(0, 4) + v.substr(5, 2) + v.substr(8, 2);
    }
    d.Type = 'D';
    d.Width = 8;
    d.Decimals = 0;
}

// How a field's values went: written, to be written again with every text
// in UTF-8 (a text without a CP932 form), or refused with the message.
enum class Field_Out { Done, Again_In_Utf8, Refused };

// A text field's values in the code page, each distinct one converted once;
// its width the longest.
Field_Out Text_Field(DBF_Field& d, const String_Table& values, int32_t f, int32_t records, Dbf_Out& o) {
    if (d.Type == 'D') d.Type = 'C';
    std::unordered_map<std::string, std::string> seen;
    auto& col = o.Texts[std::size_t(f)];
    col.resize(std::size_t(records));
    std::size_t w = 0;
    for (int32_t r = 0; r < records; ++r) {
        const std::string& v = values.Cell(f, r);
        const bool ascii = std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii || o.Utf8) {
            col[std::size_t(r)] = v;
        } else {
            auto it = seen.find(v);
            if (it == seen.end()) {
                std::string bytes;
                if (!o.In_Code_Page(v, bytes, d.Name)) return o.Utf8 ? Field_Out::Again_In_Utf8 : Field_Out::Refused;
                it = seen.emplace(v, std::move(bytes)).first;
            }
            col[std::size_t(r)] = it->second;
        }
        if (col[std::size_t(r)].size() > 254) {
            if (o.Message) *o.Message = "フィールド「" + d.Name + "」の値が254バイトを超えるため書き出せません。";
            return Field_Out::Refused;
        }
        w = std::max(w, col[std::size_t(r)].size());
    }
    d.Width = uint8_t(std::max<std::size_t>(w, 1));
    d.Decimals = 0;
    return Field_Out::Done;
}

// A number field's values, its width and decimals from their digits.  An
// empty value goes out as blanks, dBase's empty number (NaN here).
bool Number_Field(DBF_Field& d, const String_Table& values, int32_t f, int32_t records, std::vector<double>& col,
                  std::string* message) {
    col.resize(std::size_t(records));
    int32_t I = 0, D = 0;
    double m = 0;
    bool any = false;
    for (int32_t r = 0; r < records; ++r) {
        const std::string& text = values.Cell(f, r);
        if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) {
            col[std::size_t(r)] = std::nan("");
            continue;
        }
        double v = Lenient_Number_Value(text);
        if (!std::isfinite(v)) v = 0;
        col[std::size_t(r)] = v;
        int32_t id = 0, dd = 0;
        Get_Digit_Count(v, id, dd);
        I = std::max(I, id);
        D = std::max(D, dd);
        if (!any || v < m) m = v;
        any = true;
    }
    if (I == 0) I = 1;
    if (m < 0) ++I;
    if (D > 0) ++I;
    if (I + D > 254) {
        if (message) *message = "フィールド「" + d.Name + "」の数値の桁数が大きすぎるため書き出せません。";
        return false;
    }
    d.Width = uint8_t(I + D);
    d.Decimals = uint8_t(D);
    return true;
}

// The header and the field descriptors, into `out` emptied; false with the
// message when the lengths do not fit the format.
bool Put_Dbf_Header(std::string& out, const std::vector<DBF_Field>& fields, const Dbf_Out& o, int32_t records,
                    const Dbf_Date& date, uint32_t& header_len, uint32_t& rec_len) {
    header_len = 32u * uint32_t(fields.size()) + 33u;
    rec_len = 1;
    for (const DBF_Field& d : fields) rec_len += d.Width;
    if (header_len > 0xFFFF || rec_len > 0xFFFF) {
        if (o.Message) *o.Message = "フィールドが多すぎるためdBaseファイルに書き出せません。";
        return false;
    }
    out.clear();
    out.reserve(header_len + std::size_t(rec_len) * std::size_t(records) + 1);
    out.push_back(0x03);
    out.push_back(char(std::clamp(date.Year - 1900, 0, 255)));
    out.push_back(char(date.Month));
    out.push_back(char(date.Day));
    Append_LE(out, uint32_t(records), 4);
    Append_LE(out, header_len, 2);
    Append_LE(out, rec_len, 2);
    out.append(20, '\0');
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const DBF_Field& d = fields[f];
        // The name in ten bytes at most, a NUL after it (a UTF-8 name cut
        // between characters).
        Put_Text_Bytes(out, o.Utf8 ? d.Name : o.Names[f], o.Utf8 ? 10 : 11, '\0', false, o.Utf8);
        if (o.Utf8) out.push_back('\0');
        out.push_back(d.Text_Flag ? (d.Type == 'D' ? 'D' : 'C') : 'N');
        out.append(4, '\0');
        out.push_back(char(d.Width));
        out.push_back(char(d.Decimals));
        out.append(14, '\0');
    }
    out.push_back(0x0D);
    return true;
}

// Every record after the header, and the end mark.
void Put_Dbf_Records(std::string& out, const std::vector<DBF_Field>& fields, const Dbf_Out& o, int32_t records) {
    for (int32_t r = 0; r < records; ++r) {
        out.push_back(' ');
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const DBF_Field& d = fields[f];
            if (d.Text_Flag)
                Put_Text_Bytes(out, o.Texts[f][std::size_t(r)], d.Width, ' ', false, o.Utf8);
            else if (const double v = o.Numbers[f][std::size_t(r)]; std::isnan(v))
                out.append(d.Width, ' ');
            else
                Put_Text_Bytes(out, Numeric_Text(v, d.Decimals), d.Width, ' ', true);
        }
    }
    out.push_back(0x1A);
}

}  // namespace

Dbf_Date Dbf_Today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

Dbf_Encoding Dbf_Encoding_of_Cpg(std::string_view cpg_text) {
    std::string u = Trim_Blanks(Upper_Ascii(cpg_text));
    while (!u.empty() && (u.back() == '\n' || u.back() == '\r' || u.back() == ' ')) u.pop_back();
    u = Trim_Blanks(u);
    if (u == "UTF-8" || u == "UTF8" || u == "65001") return Dbf_Encoding::UTF8;
    if (u == "932" || u == "CP932" || u == "SJIS" || u == "SHIFT_JIS" || u == "SHIFT-JIS" || u == "WINDOWS-31J" ||
        u == "MS932" || u == "ANSI 932")
        return Dbf_Encoding::Shift_JIS;
    return Dbf_Encoding::Auto;
}

void DBF::Init(int32_t FieldNum, int32_t RecordNum) {
    if (FieldNum < 0 || RecordNum < 0) throw std::out_of_range("DBF::Init");
    field_num_ = FieldNum;
    record_num_ = RecordNum;
    fields_.assign(std::size_t(FieldNum), DBF_Field{});
    values_ = String_Table{};
    values_.Resize(FieldNum, RecordNum);
}

void DBF::Check_Field(int32_t f) const {
    if (f < 0 || f >= field_num_) throw std::out_of_range("DBF field index");
}

const std::string& DBF::FieldName(int32_t f) const {
    Check_Field(f);
    return fields_[std::size_t(f)].Name;
}
void DBF::FieldName(int32_t f, std::string name) {
    Check_Field(f);
    fields_[std::size_t(f)].Name = std::move(name);
}
int16_t DBF::FieldStringData_Flag(int32_t f) const {
    Check_Field(f);
    return fields_[std::size_t(f)].Text_Flag;
}
void DBF::FieldStringData_Flag(int32_t f, int16_t flag) {
    Check_Field(f);
    fields_[std::size_t(f)].Text_Flag = flag ? -1 : 0;
}
const DBF_Field& DBF::Field(int32_t f) const {
    Check_Field(f);
    return fields_[std::size_t(f)];
}
const std::string& DBF::DataValue(int32_t f, int32_t r) const {
    Check_Field(f);
    if (r < 0 || r >= record_num_) throw std::out_of_range("DBF record index");
    return values_.Cell(f, r);
}
void DBF::DataValueSet(int32_t f, int32_t r, std::string v) {
    Check_Field(f);
    if (r < 0 || r >= record_num_) throw std::out_of_range("DBF record index");
    values_.Cell(f, r) = std::move(v);
}
void DBF::DataValueSet_Allay(const String_Table& DataV) {
    if (DataV.Dim1 != field_num_ || DataV.Dim2 != record_num_) throw std::out_of_range("DBF table shape");
    values_ = DataV;
}

bool DBF::Make_Bytes(std::string& out, std::string* message, const Dbf_Date& date) {
    Dbf_Out o(Write_Encoding, message, fields_.size());
    for (std::size_t f = 0; f < fields_.size() && !o.Utf8; ++f)
        if (!o.In_Code_Page(fields_[f].Name, o.Names[f], fields_[f].Name) && !o.Utf8) return false;
    // Every text converted once (repeated values once per table), every
    // number read once; widths and decimals from those.  A text without a
    // CP932 form met on the way starts the texts again in UTF-8.
    o.Texts.assign(std::size_t(field_num_), {});
    o.Numbers.assign(std::size_t(field_num_), {});
    for (int32_t f = 0; f < field_num_; ++f) {
        DBF_Field& d = fields_[std::size_t(f)];
        if (d.Text_Flag && Date_Column(values_, f)) {
            Date_Field(d, values_, f, record_num_, o.Texts[std::size_t(f)]);
        } else if (d.Text_Flag) {
            const Field_Out done = Text_Field(d, values_, f, record_num_, o);
            if (done == Field_Out::Refused) return false;
            if (done == Field_Out::Again_In_Utf8) f = -1;  // every text field again, in UTF-8
        } else if (!Number_Field(d, values_, f, record_num_, o.Numbers[std::size_t(f)], message)) {
            return false;
        }
    }
    uint32_t header_len = 0, rec_len = 0;
    if (!Put_Dbf_Header(out, fields_, o, record_num_, date, header_len, rec_len)) return false;
    Put_Dbf_Records(out, fields_, o, record_num_);
    Version = 0x03;
    Encoding = o.Utf8 ? Dbf_Encoding::UTF8 : Dbf_Encoding::Shift_JIS;
    Date[0] = uint8_t(out[1]);
    Date[1] = uint8_t(out[2]);
    Date[2] = uint8_t(out[3]);
    Header_Length = int16_t(header_len);
    Record_Length = int16_t(rec_len);
    return true;
}

bool DBF::SaveDBF(const std::string& FilePath, std::string* message, const Dbf_Date& date) {
    std::string bytes;
    if (!Make_Bytes(bytes, message, date)) return false;
    std::string why;
    if (!Replace_File(FilePath, bytes, &why)) {
        if (message) *message = FilePath + "\n" + why;
        return false;
    }
    return true;
}

bool Dbf_Records::Fetch(uint64_t offset, std::size_t n, unsigned char* dest) const {
    if (!file_.Is_Open()) {
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        std::memcpy(dest, bytes_.data() + offset, n);
        return true;
    }
    return file_.Read_At(offset, dest, n);
}

bool Dbf_Records::Open(const std::string& path, std::string* message, Dbf_Encoding encoding) {
    std::string why;
    bytes_ = {};
    if (!file_.Open(path, &why)) {
        if (message) *message = path + "\n" + why;
        return false;
    }
    if (encoding == Dbf_Encoding::Auto) {
        const std::string base = Remove_Extension(path);
        for (const char* ext : {".cpg", ".CPG"}) {
            File_Bytes cpg;
            if (File_Exist(base + ext) && Read_File_Bytes(base + ext, cpg, nullptr, 256)) {
                encoding = Dbf_Encoding_of_Cpg(cpg.View());
                break;
            }
        }
        unsigned char ldid = 0;
        if (encoding == Dbf_Encoding::Auto && file_.Size() > 29 && file_.Read_At(29, &ldid, 1)) {
            if (ldid == 0x13 || ldid == 0x7B) encoding = Dbf_Encoding::Shift_JIS;
        }
    }
    name_ = path;
    size_ = file_.Size();
    return Start(encoding, message);
}

bool Dbf_Records::Open_Bytes(std::string_view bytes, Dbf_Encoding encoding, std::string* message, const std::string& name) {
    file_.Close();
    bytes_ = bytes;
    name_ = name;
    size_ = bytes.size();
    return Start(encoding, message);
}

bool Dbf_Records::Fail(const std::string& what, std::string* message) const {
    if (message) *message = name_ + "\n" + what;
    return false;
}

bool Dbf_Records::Start(Dbf_Encoding encoding, std::string* message) {
    fields_.clear();
    offsets_.clear();
    records_ = 0;
    if (size_ < 33 || !Fetch(0, 32, head_)) return Fail("dBaseファイルのヘッダが途中で切れています。", message);
    const uint32_t records = Get_LE32(head_ + 4);
    const uint32_t header_len = LE16(head_ + 8);
    const uint32_t rec_len = LE16(head_ + 10);
    if (header_len < 33 || header_len > size_)
        return Fail("dBaseファイルのヘッダが途中で切れているか、壊れています。", message);
    std::vector<unsigned char> header(header_len);
    if (!Fetch(0, header_len, header.data())) return Fail("dBaseファイルのヘッダが途中で切れています。", message);
    const unsigned char* p = header.data();
    std::vector<DBF_Field> fields;
    std::vector<uint32_t> offsets;
    std::size_t pos = 32;
    uint32_t need = 1;
    while (pos + 32 <= header_len && p[pos] != 0x0D) {
        DBF_Field d;
        const char type = char(p[pos + 11]);
        d.Type = type;
        d.Text_Flag = (type == 'C' || type == 'D' || type == 'M' || type == 'L') ? -1 : 0;
        d.Width = p[pos + 16];
        d.Decimals = p[pos + 17];
        offsets.push_back(need);
        need += d.Width;
        fields.push_back(std::move(d));
        pos += 32;
    }
    if (rec_len < need) return Fail("dBaseファイルのレコード長がフィールドの幅の合計より短く、壊れています。", message);
    if (records > 0 && (size_ - header_len) / rec_len < records)
        return Fail("dBaseファイルが途中で切れています（宣言されたレコード数に足りません）。", message);
    header_length_ = header_len;
    record_length_ = rec_len;
    records_ = records;
    encoding_note_.clear();
    stopped_ = false;
    // A table naming no code page: its names and text values tell.
    Code_Page_Sniffer sniff;
    const bool sniffing = encoding == Dbf_Encoding::Auto;
    if (sniffing)
        for (std::size_t f = 0; f < fields.size(); ++f) sniff.Add(p + 32 + 32 * f, 11);
    // Every record begins with its deletion flag, a blank or "*": checked
    // over the whole file first, so that a file of zeros after its header
    // is refused before room is made for its values.
    const bool flags_ok = Pieces(
        [&](uint32_t r, const unsigned char* rec) {
            if (rec[0] != ' ' && rec[0] != '*') {
                Fail("dBaseファイルのレコード " + std::to_string(r + 1) +
                         " が削除フラグで始まっておらず、壊れています。",
                     message);
                return false;
            }
            if (sniffing && !sniff.Done())
                for (std::size_t f = 0; f < fields.size(); ++f)
                    if (fields[f].Text_Flag) sniff.Add(rec + offsets[f], fields[f].Width);
            return true;
        },
        message);
    if (!flags_ok) {
        records_ = 0;
        return false;
    }
    if (sniffing && !Choose_Encoding(sniff, encoding, message)) {
        records_ = 0;
        return false;
    }
    encoding_ = encoding;
    for (std::size_t f = 0; f < fields.size(); ++f) Append_Text_Bytes(fields[f].Name, p + 32 + 32 * f, 11, encoding);
    fields_ = std::move(fields);
    offsets_ = std::move(offsets);
    return true;
}

bool Dbf_Records::Choose_Encoding(const Code_Page_Sniffer& sniff, Dbf_Encoding& encoding, std::string* message) {
    encoding = sniff.Utf8() ? Dbf_Encoding::UTF8 : Dbf_Encoding::Shift_JIS;
    if (sniff.Ambiguous() && ask_) {
        const std::optional<Code_Page> chosen = ask_(Code_Page_Sample_Of(sniff, name_));
        if (!chosen) {
            stopped_ = true;
            if (message) message->clear();
            return false;
        }
        encoding = *chosen == Code_Page::UTF8 ? Dbf_Encoding::UTF8 : Dbf_Encoding::Shift_JIS;
    } else if (sniff.Ambiguous()) {
        encoding_note_ =
            name_ +
            "\n文字コードが.cpgファイルにも言語ドライバIDにも示されておらず、Shift_JISとしてもUTF-8としても"
            "読めるため、Shift_JISとして読みました。UTF-8のファイルでしたら、同じ名前の.cpgファイルに"
            "「UTF-8」と書いてから読み込み直してください。";
    }
    return true;
}

bool Dbf_Records::Fetch_Records(uint32_t first, uint32_t n, std::vector<unsigned char>& out,
                                std::string* message) const {
    out.resize(std::size_t(n) * record_length_);
    if (first > records_ || n > records_ - first ||
        !Fetch(header_length_ + uint64_t(first) * record_length_, out.size(), out.data()))
        return Fail("dBaseファイルを最後まで読めませんでした。", message);
    return true;
}

// Pieces of whole records, about a megabyte each.
static uint32_t Records_Per_Piece(uint32_t record_length) { return std::max<uint32_t>(1, (1u << 20) / record_length); }

bool Dbf_Records::Pieces(const std::function<bool(uint32_t, const unsigned char*)>& each, std::string* message) const {
    const uint32_t per_piece = Records_Per_Piece(record_length_);
    std::vector<unsigned char> piece;
    for (uint32_t r = 0; r < records_;) {
        const uint32_t n = std::min(per_piece, records_ - r);
        if (!Fetch_Records(r, n, piece, message)) return false;
        for (uint32_t k = 0; k < n; ++k)
            if (!each(r + k, piece.data() + std::size_t(k) * record_length_)) return false;
        r += n;
    }
    return true;
}

void Dbf_Records::Append_Value(std::string& out, const unsigned char* record, std::size_t field) const {
    char buf[3 * 256];
    out.append(buf, std::size_t(Write_Value(buf, record, field) - buf));
}

char* Dbf_Records::Write_Value(char* out, const unsigned char* record, std::size_t field) const {
    const DBF_Field& d = fields_[field];
    return Typed_Value(out, Write_Text_Bytes(out, record + offsets_[field], d.Width, encoding_), d.Type);
}

bool Dbf_Rows::Next(Dbf_Row& row, std::string* message) {
    if (failed_ || next_ >= table_.Count()) return false;
    if (next_ >= first_ + count_) {
        first_ = next_;
        count_ = std::min(Records_Per_Piece(table_.Record_Length()), table_.Count() - first_);
        if (!table_.Fetch_Records(first_, count_, piece_, message)) {
            failed_ = true;
            return false;
        }
    }
    const unsigned char* rec = piece_.data() + std::size_t(next_ - first_) * table_.Record_Length();
    const std::size_t F = table_.Fields().size();
    row.Number = next_++;
    row.Deleted = rec[0] == '*';
    if (form_ == Dbf_Row_Form::Values) {
        row.Values.resize(F);
        for (std::size_t f = 0; f < F; ++f) {
            row.Values[f].clear();
            table_.Append_Value(row.Values[f], rec, f);
        }
        return true;
    }
    // Three bytes of UTF-8 at most for each byte of a value, and the Tabs.
    text_.resize(3 * std::size_t(table_.Record_Length()) + F);
    row.Ends.resize(F);
    char* end = text_.data();
    for (std::size_t f = 0; f < F; ++f) {
        if (f) *end++ = '\t';
        end = table_.Write_Value(end, rec, f);
        row.Ends[f] = std::size_t(end - text_.data());
    }
    row.Joined.assign(text_.data(), std::size_t(end - text_.data()));
    return true;
}

Column_Type_Counter Dbf_Type_Counter(const DBF_Field& field) { return Column_Type_Counter(field.Text_Flag != 0); }

bool DBF::Take(const Dbf_Records& table, std::string* message) {
    const std::size_t F = table.Fields().size();
    String_Table values;
    values.Resize(int32_t(F), int32_t(table.Count()));
    Dbf_Rows rows(table);
    Dbf_Row row;
    for (;;) {
        if (::Stop_Asked(Stop)) {
            Stopped = true;
            if (message) message->clear();
            return false;
        }
        if (!rows.Next(row, message)) break;
        for (std::size_t f = 0; f < F; ++f) std::swap(values.Cell(int32_t(f), int32_t(row.Number)), row.Values[f]);
    }
    if (rows.Failed()) return false;
    const unsigned char* head = table.Head();
    Version = head[0];
    Date[0] = head[1];
    Date[1] = head[2];
    Date[2] = head[3];
    Header_Length = int16_t(table.Header_Length());
    Record_Length = int16_t(table.Record_Length());
    Encoding = table.Encoding();
    Encoding_Note = table.Encoding_Note();
    field_num_ = int32_t(F);
    record_num_ = int32_t(table.Count());
    fields_ = table.Fields();
    values_ = std::move(values);
    return true;
}

bool DBF::Load_Bytes(std::string_view bytes, Dbf_Encoding encoding, std::string* message, const std::string& name) {
    Dbf_Records table;
    table.Ask_Encoding(Ask_Encoding);
    Stopped = false;
    const bool ok = table.Open_Bytes(bytes, encoding, message, name) && Take(table, message);
    Stopped = Stopped || table.Stopped();
    return ok;
}

bool DBF::LoadDBF(const std::string& FilePath, std::string* message, Dbf_Encoding encoding) {
    Dbf_Records table;
    table.Ask_Encoding(Ask_Encoding);
    Stopped = false;
    const bool ok = table.Open(FilePath, message, encoding) && Take(table, message);
    Stopped = Stopped || table.Stopped();
    return ok;
}

bool Dbf_Record_Count(const std::string& path, int64_t& records, std::string* message) {
    Read_Only_File file;
    std::string why;
    if (!file.Open(path, &why)) {
        if (message) *message = path + "\n" + why;
        return false;
    }
    unsigned char head[12];
    if (file.Size() < 33 || !file.Read_At(0, head, sizeof head)) {
        if (message) *message = path + "\ndBaseファイルのヘッダが途中で切れています。";
        return false;
    }
    const uint32_t count = Get_LE32(head + 4);
    const uint32_t header_len = LE16(head + 8);
    const uint32_t rec_len = LE16(head + 10);
    if (header_len < 33 || rec_len < 1 || uint64_t(header_len) + uint64_t(count) * rec_len > file.Size()) {
        if (message) *message = path + "\ndBaseファイルが途中で切れているか、壊れています（宣言されたレコード数に足りません）。";
        return false;
    }
    records = count;
    return true;
}

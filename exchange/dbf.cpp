#include "exchange/dbf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "common/file_util.h"
#include "common/numbers.h"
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

// The text of `width` bytes of a field: Shift_JIS pairs kept whole, NUL, CR
// and LF dropped, a lead byte in the last position dropped; trimmed.
std::string Get_Text_Bytes(const unsigned char* p, std::size_t width, Dbf_Encoding enc) {
    std::string raw;
    raw.reserve(width);
    bool ascii = true;
    for (std::size_t i = 0; i < width; ++i) {
        const unsigned char c = p[i];
        if (c == 0x00 || c == 0x0D || c == 0x0A) continue;
        if (c >= 0x80) ascii = false;
        if (enc != Dbf_Encoding::UTF8 && Sjis_Lead_Byte(c)) {
            if (i + 1 >= width) break;
            raw.push_back(char(c));
            raw.push_back(char(p[++i]));
            continue;
        }
        raw.push_back(char(c));
    }
    raw = Trim_Blanks(std::move(raw));
    if (ascii) return raw;
    if (enc == Dbf_Encoding::UTF8) {
        // A character cut by the end of the field is dropped.
        std::size_t end = raw.size(), k = end;
        while (k > 0 && (static_cast<unsigned char>(raw[k - 1]) & 0xC0) == 0x80) --k;
        if (k > 0) {
            const unsigned char lead = static_cast<unsigned char>(raw[k - 1]);
            const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (lead >= 0xC0 && end - (k - 1) < need) raw.resize(k - 1);
        }
        if (Is_Valid_Utf8(raw)) return raw;
        return Sjis_to_Utf8_Lenient(raw);
    }
    return Sjis_to_Utf8_Lenient(raw);
}

// Writes exactly `width` bytes of the Shift_JIS text, never half a
// double-byte character.
void Put_Text_Bytes(std::string& out, std::string_view sjis, std::size_t width, char fill, bool right) {
    std::string cut;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t n = Sjis_Lead_Byte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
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
    // Every text converted once (repeated values once per table), every
    // number read once; widths and decimals from those.
    std::vector<std::vector<std::string>> sjis(static_cast<std::size_t>(field_num_));
    std::vector<std::vector<double>> numbers(static_cast<std::size_t>(field_num_));
    for (int32_t f = 0; f < field_num_; ++f) {
        DBF_Field& d = fields_[std::size_t(f)];
        if (d.Text_Flag) {
            std::unordered_map<std::string, std::string> seen;
            auto& col = sjis[std::size_t(f)];
            col.resize(std::size_t(record_num_));
            std::size_t w = 0;
            for (int32_t r = 0; r < record_num_; ++r) {
                const std::string& v = values_.Cell(f, r);
                const bool ascii = std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                if (ascii) {
                    col[std::size_t(r)] = v;
                } else {
                    auto it = seen.find(v);
                    if (it == seen.end()) it = seen.emplace(v, Utf8_to_Sjis_Lenient(v)).first;
                    col[std::size_t(r)] = it->second;
                }
                if (col[std::size_t(r)].size() > 254) {
                    if (message) *message = "フィールド「" + d.Name + "」の値が254バイトを超えるため書き出せません。";
                    return false;
                }
                w = std::max(w, col[std::size_t(r)].size());
            }
            d.Width = uint8_t(std::max<std::size_t>(w, 1));
            d.Decimals = 0;
        } else {
            auto& col = numbers[std::size_t(f)];
            col.resize(std::size_t(record_num_));
            int32_t I = 0, D = 0;
            double m = 0;
            for (int32_t r = 0; r < record_num_; ++r) {
                double v = Lenient_Number_Value(values_.Cell(f, r));
                if (!std::isfinite(v)) v = 0;
                col[std::size_t(r)] = v;
                int32_t id = 0, dd = 0;
                Get_Digit_Count(v, id, dd);
                I = std::max(I, id);
                D = std::max(D, dd);
                if (r == 0 || v < m) m = v;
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
        }
    }
    const uint32_t header_len = 32u * uint32_t(field_num_) + 33u;
    uint32_t rec_len = 1;
    for (const DBF_Field& d : fields_) rec_len += d.Width;
    if (header_len > 0xFFFF || rec_len > 0xFFFF) {
        if (message) *message = "フィールドが多すぎるためdBaseファイルに書き出せません。";
        return false;
    }
    out.clear();
    out.reserve(header_len + std::size_t(rec_len) * std::size_t(record_num_) + 1);
    out.push_back(0x03);
    out.push_back(char(std::clamp(date.Year - 1900, 0, 255)));
    out.push_back(char(date.Month));
    out.push_back(char(date.Day));
    Append_LE(out, uint32_t(record_num_), 4);
    Append_LE(out, header_len, 2);
    Append_LE(out, rec_len, 2);
    out.append(20, '\0');
    for (const DBF_Field& d : fields_) {
        Put_Text_Bytes(out, Utf8_to_Sjis_Lenient(d.Name), 11, '\0', false);
        out.push_back(d.Text_Flag ? 'C' : 'N');
        out.append(4, '\0');
        out.push_back(char(d.Width));
        out.push_back(char(d.Decimals));
        out.append(14, '\0');
    }
    out.push_back(0x0D);
    for (int32_t r = 0; r < record_num_; ++r) {
        out.push_back(' ');
        for (int32_t f = 0; f < field_num_; ++f) {
            const DBF_Field& d = fields_[std::size_t(f)];
            if (d.Text_Flag)
                Put_Text_Bytes(out, sjis[std::size_t(f)][std::size_t(r)], d.Width, ' ', false);
            else
                Put_Text_Bytes(out, Numeric_Text(numbers[std::size_t(f)][std::size_t(r)], d.Decimals), d.Width, ' ', true);
        }
    }
    out.push_back(0x1A);
    Version = 0x03;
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

namespace {

// Where a table's bytes come from: a buffer, or a file read in pieces.
using Dbf_Source = std::function<bool(uint64_t offset, std::size_t n, unsigned char* dest)>;

}  // namespace

bool DBF::Load_Bytes(std::string_view bytes, Dbf_Encoding encoding, std::string* message, const std::string& name) {
    const Dbf_Source read = [&](uint64_t offset, std::size_t n, unsigned char* dest) {
        if (offset > bytes.size() || n > bytes.size() - offset) return false;
        std::memcpy(dest, bytes.data() + offset, n);
        return true;
    };
    return Load_From(read, bytes.size(), encoding, message, name);
}

bool DBF::Load_From(const std::function<bool(uint64_t, std::size_t, unsigned char*)>& read, uint64_t size,
                    Dbf_Encoding encoding, std::string* message, const std::string& name) {
    auto fail = [&](const std::string& what) {
        if (message) *message = name + "\n" + what;
        return false;
    };
    unsigned char head[32];
    if (size < 33 || !read(0, 32, head)) return fail("dBaseファイルのヘッダが途中で切れています。");
    const uint32_t records = Get_LE32(head + 4);
    const uint32_t header_len = LE16(head + 8);
    const uint32_t rec_len = LE16(head + 10);
    if (header_len < 33 || header_len > size) return fail("dBaseファイルのヘッダが途中で切れているか、壊れています。");
    if (encoding == Dbf_Encoding::Auto) {
        // The language byte: 0x13 and 0x7B are the Japanese code page.
        encoding = Dbf_Encoding::Shift_JIS;
    }
    std::vector<unsigned char> header(header_len);
    if (!read(0, header_len, header.data())) return fail("dBaseファイルのヘッダが途中で切れています。");
    const unsigned char* p = header.data();
    std::vector<DBF_Field> fields;
    std::size_t pos = 32;
    while (pos + 32 <= header_len && p[pos] != 0x0D) {
        DBF_Field d;
        d.Name = Get_Text_Bytes(p + pos, 11, encoding);
        const char type = char(p[pos + 11]);
        d.Text_Flag = (type == 'C' || type == 'D' || type == 'M' || type == 'L') ? -1 : 0;
        d.Width = p[pos + 16];
        d.Decimals = p[pos + 17];
        fields.push_back(std::move(d));
        pos += 32;
    }
    uint32_t need = 1;
    for (const DBF_Field& d : fields) need += d.Width;
    if (rec_len < need) return fail("dBaseファイルのレコード長がフィールドの幅の合計より短く、壊れています。");
    if (records > 0 && (size - header_len) / rec_len < records)
        return fail("dBaseファイルが途中で切れています（宣言されたレコード数に足りません）。");
    // Every record begins with its deletion flag, a blank or "*": checked
    // over the whole file first, so that a file of zeros after its header
    // is refused before room is made for its values.
    const uint32_t per_piece = std::max<uint32_t>(1, (1u << 20) / rec_len);
    std::vector<unsigned char> piece;
    for (uint32_t r = 0; r < records; ++r) {
        unsigned char flag = 0;
        if (!read(header_len + uint64_t(r) * rec_len, 1, &flag)) return fail("dBaseファイルを最後まで読めませんでした。");
        if (flag != ' ' && flag != '*')
            return fail("dBaseファイルのレコード " + std::to_string(r + 1) + " が削除フラグで始まっておらず、壊れています。");
    }
    // The records in pieces of whole records.
    String_Table values;
    values.Resize(int32_t(fields.size()), int32_t(records));
    for (uint32_t r = 0; r < records;) {
        const uint32_t n = std::min(per_piece, records - r);
        piece.resize(std::size_t(n) * rec_len);
        if (!read(header_len + uint64_t(r) * rec_len, piece.size(), piece.data()))
            return fail("dBaseファイルを最後まで読めませんでした。");
        for (uint32_t k = 0; k < n; ++k) {
            const unsigned char* rec = piece.data() + std::size_t(k) * rec_len;
            std::size_t off = 1;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                values.Cell(int32_t(f), int32_t(r + k)) = Get_Text_Bytes(rec + off, fields[f].Width, encoding);
                off += fields[f].Width;
            }
        }
        r += n;
    }
    Version = head[0];
    Date[0] = head[1];
    Date[1] = head[2];
    Date[2] = head[3];
    Header_Length = int16_t(header_len);
    Record_Length = int16_t(rec_len);
    Encoding = encoding;
    field_num_ = int32_t(fields.size());
    record_num_ = int32_t(records);
    fields_ = std::move(fields);
    values_ = std::move(values);
    return true;
}

bool DBF::LoadDBF(const std::string& FilePath, std::string* message, Dbf_Encoding encoding) {
    Read_Only_File file;
    std::string why;
    if (!file.Open(FilePath, &why)) {
        if (message) *message = FilePath + "\n" + why;
        return false;
    }
    if (encoding == Dbf_Encoding::Auto) {
        const std::string base = Remove_Extension(FilePath);
        for (const char* ext : {".cpg", ".CPG"}) {
            File_Bytes cpg;
            if (File_Exist(base + ext) && Read_File_Bytes(base + ext, cpg, nullptr, 256)) {
                encoding = Dbf_Encoding_of_Cpg(cpg.View());
                break;
            }
        }
        unsigned char ldid = 0;
        if (encoding == Dbf_Encoding::Auto && file.Size() > 29 && file.Read_At(29, &ldid, 1)) {
            if (ldid == 0x13 || ldid == 0x7B) encoding = Dbf_Encoding::Shift_JIS;
        }
    }
    const Dbf_Source read = [&](uint64_t offset, std::size_t n, unsigned char* dest) {
        return file.Read_At(offset, dest, n);
    };
    return Load_From(read, file.Size(), encoding, message, FilePath);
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

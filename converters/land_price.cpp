#include "converters/land_price.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "converters/converter_progress.h"

const std::array<const char*, 49> Pref_Name = {
    "",         "北海道", "青森県", "岩手県", "宮城県",   "秋田県", "山形県",   "福島県", "茨城県", "栃木県",
    "群馬県",   "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",   "石川県", "福井県", "山梨県",
    "長野県",   "岐阜県", "静岡県", "愛知県", "三重県",   "滋賀県", "京都府",   "大阪府", "兵庫県", "奈良県",
    "和歌山県", "鳥取県", "島根県", "岡山県", "広島県",   "山口県", "徳島県",   "香川県", "愛媛県", "高知県",
    "福岡県",   "佐賀県", "長崎県", "熊本県", "大分県",   "宮崎県", "鹿児島県", "沖縄県", "全国"};

const std::array<const char*, 17> Zoning_Short = {"1低専", "2低専", "1中専", "2中専", "1住居", "2住居",
                                                  "準住居", "近商",  "商業",  "準工",  "工業",  "工専",
                                                  "1住専", "2住専", "住居",  "住専",  "調区"};
const std::array<const char*, 17> Zoning_Name = {
    "第一種低層住居専用地域", "第二種低層住居専用地域", "第一種中高層住居専用地域", "第二種中高層住居専用地域",
    "第一種住居地域",         "第二種住居地域",         "準住居地域",               "近隣商業地域",
    "商業地域",               "準工業地域",             "工業地域",                 "工業専用地域",
    "第一種住居専用地域",     "第二種住居専用地域",     "住居地域",                 "住専",
    "市街化調整区域"};

namespace {

constexpr std::array<const char*, Attr_Tag_Count> Tags_L01 = {":POS", ":PLP", ":AAC", ":AS1", ":AC1", ":PU1", ":BS1",
                                                              ":WAF", ":GAF", ":SEF", ":DS1", ":RCL", ":BC1", ":FR1"};
constexpr std::array<const char*, Attr_Tag_Count> Tags_L02 = {":POS", ":REP", ":AAC", ":AS2", ":AC1", ":PU1", ":BS2",
                                                              ":WAF", ":GAF", ":SEF", ":DS2", ":RCL", ":BC2", ":FR2"};

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool Contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

// The leading number of a text rounded half to even, kept inside the Long
// range (a value no Long holds is 0).
int32_t Number_Field(std::string_view v) {
    const double x = Lenient_Number_Value(v);
    if (!std::isfinite(x) || std::fabs(x) > 2147483647.0) return 0;
    return Round_to_Long(x);
}

// The lines of a file as it streams in: LF, CR LF and CR each end a line; a
// UTF-8 byte order mark at the start is dropped.  Views stay valid until
// the next call.
class Line_Source {
public:
    explicit Line_Source(int fd) : fd_(fd) {}
    bool Next(std::string_view& line) {
        for (;;) {
            const std::size_t end = buf_.find_first_of("\r\n", pos_);
            if (end != std::string::npos && (buf_[end] == '\n' || end + 1 < buf_.size() || eof_)) {
                line = std::string_view(buf_).substr(pos_, end - pos_);
                pos_ = end + 1;
                if (buf_[end] == '\r' && pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
                ++lines_;
                return true;
            }
            if (eof_) {
                if (pos_ >= buf_.size()) return false;
                line = std::string_view(buf_).substr(pos_);
                pos_ = buf_.size();
                ++lines_;
                return true;
            }
            Fill();
        }
    }
    int64_t Position() const { return consumed_ - static_cast<int64_t>(buf_.size() - pos_); }
    int64_t Lines() const { return lines_; }

private:
    void Fill() {
        buf_.erase(0, pos_);
        pos_ = 0;
        const std::size_t old = buf_.size();
        buf_.resize(old + Chunk);
        ssize_t got;
        do got = ::read(fd_, buf_.data() + old, Chunk);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            buf_.resize(old);
            eof_ = true;
        } else {
            buf_.resize(old + static_cast<std::size_t>(got));
            consumed_ += got;
        }
        if (first_ && buf_.size() >= 3) {
            first_ = false;
            if (buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
        }
    }
    static constexpr std::size_t Chunk = 1 << 20;
    int fd_;
    std::string buf_;
    std::size_t pos_ = 0;
    int64_t consumed_ = 0, lines_ = 0;
    bool eof_ = false, first_ = true;
};

}  // namespace

const char* Attr_Tag(int32_t index, bool l01) {
    if (index < 0 || index >= Attr_Tag_Count) return "";
    return l01 ? Tags_L01[static_cast<size_t>(index)] : Tags_L02[static_cast<size_t>(index)];
}

int32_t Year_Index_of(int32_t yy) { return yy >= 83 ? yy - 83 : yy + 17; }

LandPrice_Scan Scan_Data_Folder(const std::string& folder, const std::string& kind) {
    LandPrice_Scan scan;
    std::vector<std::string> names;
    if (!folder.empty()) Get_File_List(folder, names, false);
    // A defined order whatever the directory gives.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.size() < 6 || Upper_Ascii(name.substr(0, 3)) != kind ||
            Upper_Ascii(name.substr(name.size() - 3)) != "XML")
            continue;
        // "K-yy.xml" (the whole country) or "K-yy_pp.xml".
        const bool country = name.size() == 10;
        const bool shaped = (country || (name.size() == 13 && name[6] == '_' && Digit(name[7]) && Digit(name[8]))) &&
                            name[3] == '-' && Digit(name[4]) && Digit(name[5]) && name[name.size() - 4] == '.';
        const int32_t code = !shaped ? 0 : country ? 48 : (name[7] - '0') * 10 + (name[8] - '0');
        if (code < 1 || code > 48) {
            scan.Skipped.push_back(name);
            continue;
        }
        const int32_t index = Year_Index_of((name[4] - '0') * 10 + (name[5] - '0'));
        scan.Data_Exist[static_cast<size_t>(code)][static_cast<size_t>(index)] = true;
        scan.Data_Exist[static_cast<size_t>(code)][Any_Year] = true;
        scan.Data_Exist[0][static_cast<size_t>(index)] = true;
    }
    for (int32_t code = 1; code <= 48; ++code)
        if (scan.Data_Exist[static_cast<size_t>(code)][Any_Year])
            scan.Pref_Items.push_back((code < 10 ? "0" : "") + std::to_string(code) + ":" +
                                      Pref_Name[static_cast<size_t>(code)]);
    for (int32_t index = 0; index <= 100; ++index)
        if (scan.Data_Exist[0][static_cast<size_t>(index)]) scan.Year_Items.push_back(std::to_string(1983 + index) + "年");
    return scan;
}

std::string LandPrice_File_Name(const std::string& kind, int32_t pref_code, int32_t year) {
    const int32_t yy = ((year % 100) + 100) % 100;
    std::string name = kind + "-" + (yy < 10 ? "0" : "") + std::to_string(yy);
    if (pref_code != 48) name += std::string("_") + (pref_code < 10 ? "0" : "") + std::to_string(pref_code);
    return name + ".xml";
}

std::string Get_Text_Between(std::string_view line, std::string_view open, std::string_view close) {
    const std::size_t a = line.find(open);
    const std::size_t b = line.rfind(close);
    if (a == std::string_view::npos || b == std::string_view::npos || b < a + open.size()) return {};
    std::string_view v = line.substr(a + open.size(), b - a - open.size());
    if (!v.empty() && v.front() == '_') v.remove_prefix(1);
    return std::string(v);
}

void Get_Zahyo_from_Tag(std::string_view line, double& latitude, double& longitude) {
    const std::string v = Get_Text_Between(line, ">", "<");
    const std::size_t blank = v.find(' ');
    latitude = Lenient_Number_Value(v.substr(0, blank));
    longitude = blank == std::string::npos ? 0 : Lenient_Number_Value(std::string_view(v).substr(blank + 1));
}

std::string Normalize_Address(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const char32_t c = Utf8_Char_At(text, i, &len);
        if (len == 0) len = 1;
        if (c == U'\u3000') {
        } else if (c >= U'\uFF10' && c <= U'\uFF19') {
            out += static_cast<char>('0' + (c - U'\uFF10'));
        } else if (c == U'\uFF0D') {
            out += '-';
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

namespace {

void Fill_Attribute(LandPrice_Point& p, int32_t index, std::string_view line) {
    const std::string v = index == 0 ? Get_Text_Between(line, "\"", "\"") : Get_Text_Between(line, ">", "<");
    switch (index) {
        case 0: p.Position_Id = v; break;
        case 1: p.Price = Number_Field(v); break;
        case 2: p.Admin_Code = Number_Field(v); break;
        case 3: p.Address = Normalize_Address(v); break;
        case 4: p.Area = Number_Field(v); break;
        case 5: p.Current_Use = v; break;
        case 6: p.Structure = v; break;
        case 7: p.Water = Contains(line, "true"); break;
        case 8: p.Gas = Contains(line, "true"); break;
        case 9: p.Sewerage = Contains(line, "true"); break;
        case 10: p.Station_Distance = Number_Field(v); break;
        case 11: {
            const auto it = std::find(Zoning_Short.begin(), Zoning_Short.end(), v);
            if (it != Zoning_Short.end())
                p.Zoning_Name = Zoning_Name[static_cast<size_t>(it - Zoning_Short.begin())];
            else
                p.Other_Zoning = v;
            break;
        }
        case 12: p.Coverage = Number_Field(v); break;
        case 13: p.Floor_Ratio = Number_Field(v); break;
        default: break;
    }
}

}  // namespace

bool Read_LandPrice_File(const std::string& path, const std::string& kind, std::vector<LandPrice_Point>& points,
                         Progress_Display* progress, std::string& problem) {
    problem.clear();
    std::string message;
    const int fd = Open_Read_File(path, &message);
    if (fd < 0) {
        problem = Get_File_Name(path) + "：" + message;
        return false;
    }
    const bool l01 = kind == "L01";
    const std::string_view position_tag = "jps:GM_Point ";
    const std::string_view record_tag = l01 ? "ksj:DA01 " : "ksj:DB01 ";
    const std::string_view record_end = l01 ? "</ksj:DA01>" : "</ksj:DB01>";
    const std::array<const char*, Attr_Tag_Count>& tags = l01 ? Tags_L01 : Tags_L02;

    const int64_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    if (progress) Show_Progress(*progress, size > 0 ? size : 0, Get_File_Name(path) + "変換中");

    std::vector<LandPrice_Position> positions;
    const std::size_t first_point = points.size();
    Line_Source src(fd);
    std::string_view line;
    int64_t last_step = 0;
    bool cut_short = false;
    while (!cut_short && src.Next(line)) {
        if (progress && src.Lines() - last_step > 1000) {
            Set_Progress_Value(*progress, src.Position() / 128 * 128);
            last_step = src.Lines();
        }
        const bool position = Contains(line, position_tag);
        const bool record = Contains(line, record_tag);
        if (position) {
            LandPrice_Position& pos = positions.emplace_back();
            pos.Id = Get_Text_Between(line, "\"", "\"");
            bool closed = false;
            while (src.Next(line)) {
                if (Contains(line, "DirectPosition.coordinate")) Get_Zahyo_from_Tag(line, pos.Latitude, pos.Longitude);
                if (Contains(line, "</jps:GM_Point>")) {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                positions.pop_back();
                cut_short = true;
            }
        }
        if (record && !cut_short) {
            LandPrice_Point& p = points.emplace_back();
            bool closed = false;
            while (src.Next(line)) {
                for (int32_t t = 0; t < Attr_Tag_Count; ++t)
                    if (Contains(line, tags[static_cast<size_t>(t)])) {
                        Fill_Attribute(p, t, line);
                        break;
                    }
                if (Contains(line, record_end)) {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                points.pop_back();
                cut_short = true;
            }
        }
    }
    ::close(fd);
    if (progress) Set_Progress_Value(*progress, size);
    if (cut_short) problem = Get_File_Name(path) + "は途中で終わっています。最後の要素は読み込みませんでした。";

    // Each point takes the first position of its id.
    std::unordered_map<std::string_view, std::size_t> first_of;
    first_of.reserve(positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) first_of.emplace(positions[k].Id, k);
    for (std::size_t k = first_point; k < points.size(); ++k) {
        const auto it = first_of.find(points[k].Position_Id);
        if (it == first_of.end()) continue;
        points[k].Latitude = positions[it->second].Latitude;
        points[k].Longitude = positions[it->second].Longitude;
    }
    if (progress) Hide_Progress(*progress);
    return true;
}

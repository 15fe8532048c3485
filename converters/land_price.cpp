#include "converters/land_price.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_index.h"
#include "common/text_split.h"
#include "common/xml_numbers.h"
#include "common/xml_reader.h"
#include "converters/converter_progress.h"

const std::array<std::string_view, 17> Zoning_Short = {"1低専",  "2低専", "1中専", "2中専", "1住居", "2住居",
                                                       "準住居", "近商",  "商業",  "準工",  "工業",  "工専",
                                                       "1住専",  "2住専", "住居",  "住専",  "調区"};
const std::array<std::string_view, 17> Zoning_Name = {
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

// A value as the files write it, one leading "_" dropped.
std::string_view Without_Underscore(std::string_view v) {
    if (!v.empty() && v.front() == '_') v.remove_prefix(1);
    return v;
}

// The leading number of a text rounded half to even, kept inside the Long
// range (a value no Long holds is 0).  Up to nine digits alone (most of the
// files' numbers) are the whole number they write.
int32_t Number_Field(std::string_view v) {
    if (!v.empty() && v.size() <= 9) {
        int32_t whole = 0;
        std::size_t i = 0;
        for (; i < v.size() && unsigned(v[i] - '0') < 10; ++i) whole = whole * 10 + (v[i] - '0');
        if (i == v.size()) return whole;
    }
    const double x = Xml_Number_Value(v);  // Lenient_Number_Value's, plain decimals in one pass
    if (!std::isfinite(x) || std::fabs(x) > 2147483647.0) return 0;
    return Round_to_Long(x);
}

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

namespace {

// The address normalized (Normalize_Address) appended to `out`.  The three
// kinds of character are written as a lead byte E3 or EF and two trail
// bytes (in their shortest form; a longer one starts with F0): the bytes
// between them are copied in runs, and from a byte F0 or above on the text
// is read a character at a time.
void Append_Normalized_Address(std::string& out, std::string_view text) {
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0, run = 0;
    for (; i < n; ++i) {
        const unsigned char c = b[i];
        if (c < 0xE3) continue;
        if (c >= 0xF0) break;
        if (i + 2 >= n) continue;
        const bool space = c == 0xE3 && b[i + 1] == 0x80 && b[i + 2] == 0x80;
        const bool wide =
            c == 0xEF && b[i + 1] == 0xBC && (b[i + 2] == 0x8D || (b[i + 2] >= 0x90 && b[i + 2] <= 0x99));
        if (!space && !wide) continue;
        out.append(text.data() + run, i - run);
        if (wide) out += b[i + 2] == 0x8D ? '-' : char('0' + (b[i + 2] - 0x90));
        i += 2;
        run = i + 1;
    }
    out.append(text.data() + run, i - run);
    while (i < n) {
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
}

}  // namespace

std::string Normalize_Address(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Append_Normalized_Address(out, text);
    return out;
}

namespace {

// A position of the file: its id (in the reading's own arena) and place.
struct LandPrice_Position {
    std::string_view Id;
    double Latitude = 0;
    double Longitude = 0;
};

// What the attributes of a record are read into besides the point: the
// points' arena for their texts, a buffer for the address normalized.
struct Record_Texts {
    Text_Arena& Texts;
    std::string Address;
};

// The attribute of the tag index (1 .. Attr_Tag_Count - 1) from the
// element ending at the reader.
void Fill_Attribute(LandPrice_Point& p, int32_t index, const Xml_Reader& in, Record_Texts& t) {
    const std::string_view v = Without_Underscore(in.Text());
    switch (index) {
        case 1: p.Price = Number_Field(v); break;
        case 2: p.Admin_Code = Number_Field(v); break;
        case 3:
            t.Address.clear();
            Append_Normalized_Address(t.Address, v);
            p.Address = t.Texts.Add(t.Address);
            break;
        case 4: p.Area = Number_Field(v); break;
        case 5: p.Current_Use = t.Texts.Add(v); break;
        case 6: p.Structure = t.Texts.Add(v); break;
        case 7: p.Water = Contains(v, "true"); break;
        case 8: p.Gas = Contains(v, "true"); break;
        case 9: p.Sewerage = Contains(v, "true"); break;
        case 10: p.Station_Distance = Number_Field(v); break;
        case 11: {
            const auto it = std::find(Zoning_Short.begin(), Zoning_Short.end(), v);
            if (it != Zoning_Short.end())
                p.Zoning_Name = Zoning_Name[static_cast<size_t>(it - Zoning_Short.begin())];
            else
                p.Other_Zoning = t.Texts.Add(v);
            break;
        }
        case 12: p.Coverage = Number_Field(v); break;
        case 13: p.Floor_Ratio = Number_Field(v); break;
        default: break;
    }
}

// Places each point (of the ids named by `position_of`) at the first
// position of its id.  The records of a file mostly name the positions in
// their order, so the position after the last one named is tried first;
// it is the first of its id when no other position shares its bucket of
// id hashes (two bits a bucket, 32 buckets or more a position: 2 MB for
// 149,000 positions, where an index of their ids takes 16 MB).  The
// positions that share a bucket are looked up by id among themselves, and
// a point whose id is not the one tried among all positions, indexed when
// one first needs it.
void Place_Points(const std::vector<LandPrice_Position>& positions, const std::vector<std::string_view>& position_of,
                  LandPrice_Point* points) {
    const std::size_t n = positions.size();
    int shift = 64 - 10;  // 2^10 buckets at the least, about 32 a position
    while ((std::size_t(1) << (64 - shift)) < 32 * n) --shift;
    // The bits of 64 buckets in two words side by side: met, and met again.
    std::vector<uint64_t> bits((std::size_t(1) << (64 - shift)) / 32);
    std::vector<uint32_t> bucket(n);
    for (std::size_t g = 0; g < n; ++g) {
        const uint32_t b = uint32_t((std::hash<std::string_view>{}(positions[g].Id) * 0x9E3779B97F4A7C15ull) >> shift);
        bucket[g] = b;
        uint64_t* word = &bits[2 * std::size_t(b >> 6)];
        const uint64_t mask = uint64_t(1) << (b & 63);
        word[1] |= word[0] & mask;
        word[0] |= mask;
    }
    // Whether each position shares its bucket; those that do, by id.
    std::vector<uint8_t> shares(n);
    Text_Index sharing;
    for (std::size_t g = 0; g < n; ++g) {
        shares[g] = uint8_t(bits[2 * std::size_t(bucket[g] >> 6) + 1] >> (bucket[g] & 63)) & 1;
        if (shares[g]) sharing.Emplace(positions[g].Id, int32_t(g));
    }
    Text_Index all;
    std::size_t next = 0;
    for (std::size_t k = 0; k < position_of.size(); ++k) {
        const std::string_view id = position_of[k];
        int32_t at;
        if (next < n && positions[next].Id == id) {
            at = shares[next] ? sharing.Find(id) : int32_t(next);
            ++next;
        } else {
            if (all.empty() && n > 0) {
                all.reserve(n);
                for (std::size_t g = 0; g < n; ++g) all.Emplace(positions[g].Id, int32_t(g));
            }
            at = all.Find(id);
            if (at == Text_Index::None) continue;
            next = std::size_t(at) + 1;
        }
        points[k].Latitude = positions[std::size_t(at)].Latitude;
        points[k].Longitude = positions[std::size_t(at)].Longitude;
    }
}

}  // namespace

bool Read_LandPrice_File(const std::string& path, const std::string& kind, LandPrice_Points& read,
                         Progress_Display* progress, std::string& problem) {
    problem.clear();
    const std::string name = Get_File_Name(path);
    // The reader's messages begin with the path: the file's name instead.
    auto refuse = [&](const std::string& message) {
        problem = message.rfind(path, 0) == 0 ? name + message.substr(path.size()) : name + "：" + message;
        return false;
    };
    Xml_Reader in;
    std::string message;
    if (!in.Open(path, message)) return refuse(message);
    const bool l01 = kind == "L01";
    const std::array<const char*, Attr_Tag_Count>& tags = l01 ? Tags_L01 : Tags_L02;
    if (progress) Show_Progress(*progress, in.Size(), name + "変換中");

    using Event = Xml_Reader::Event;
    std::vector<LandPrice_Point>& points = read.Points;
    const std::size_t first_point = points.size();
    // The positions and the position id of each point read, their ids kept
    // until the points are placed.
    std::vector<LandPrice_Position> positions;
    std::vector<std::string_view> position_of;
    Text_Arena ids;
    Record_Texts texts{read.Texts, {}};
    Xml_Name position_name, record_name;
    std::array<Xml_Name, Attr_Tag_Count> tag_names;
    bool named = false;
    int64_t elements = 0;
    const Xml_Reader::Atom coordinate = in.Intern("DirectPosition.coordinate");
    bool ok = true;
    int32_t next_tag = 1;  // of the attribute tags 1 .. Attr_Tag_Count - 1
    while (ok) {
        const Event e = in.Next();
        if (e == Event::Done) break;
        if (e == Event::Failed) {
            ok = false;
            break;
        }
        if (e != Event::Start) continue;
        if (!named) {
            position_name.Set(in, "jps:GM_Point");
            record_name.Set(in, l01 ? "ksj:DA01" : "ksj:DB01");
            for (int32_t t = 0; t < Attr_Tag_Count; ++t)
                tag_names[static_cast<size_t>(t)].Set(in, std::string("ksj") + tags[static_cast<size_t>(t)]);
            named = true;
        }
        if (progress && ++elements % 1000 == 0) Set_Progress_Value(*progress, in.Position() / 128 * 128);
        if (position_name(in)) {
            LandPrice_Position& pos = in.Append(positions);
            pos.Id = ids.Add(Without_Underscore(in.Attribute("id")));
            ok = in.Walk_Inside([] {},
                                [&] {
                                    if (!in.At(coordinate)) return;
                                    // Latitude, a blank, longitude.
                                    std::string_view t = in.Text();
                                    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' ||
                                                          t.front() == '\n'))
                                        t.remove_prefix(1);
                                    const std::size_t blank = t.find_first_of(" \t\r\n");
                                    pos.Latitude = Xml_Number_Value(t.substr(0, blank));
                                    pos.Longitude =
                                        blank == std::string_view::npos ? 0 : Xml_Number_Value(t.substr(blank + 1));
                                });
        } else if (record_name(in)) {
            // The points of the files read before are not this file's.
            in.Grow_Ahead(points, 1, first_point);
            LandPrice_Point& p = points.emplace_back();
            std::string_view& id = in.Append(position_of);
            ok = in.Walk_Inside(
                [&] {
                    if (tag_names[0](in)) id = ids.Add(Without_Underscore(in.Attribute("idref")));
                },
                [&] {
                    // The tags' names differ, so at most one matches: the
                    // search starts at the tag after the last one met, the
                    // one a record in the tags' order has next.
                    int32_t t = next_tag;
                    for (int32_t n = 1; n < Attr_Tag_Count; ++n) {
                        const int32_t after = t == Attr_Tag_Count - 1 ? 1 : t + 1;
                        if (tag_names[static_cast<size_t>(t)](in)) {
                            Fill_Attribute(p, t, in, texts);
                            next_tag = after;
                            break;
                        }
                        t = after;
                    }
                });
        }
    }
    if (progress) Set_Progress_Value(*progress, in.Size());
    if (!ok) {
        // A file cut short or broken gives no points at all (the texts of
        // those read stay in the arena, unused).
        points.resize(first_point);
        if (progress) Hide_Progress(*progress);
        return refuse(in.Error());
    }

    Place_Points(positions, position_of, points.data() + first_point);
    if (progress) Hide_Progress(*progress);
    return true;
}

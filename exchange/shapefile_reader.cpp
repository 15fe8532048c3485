#include "exchange/shapefile_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/file_util.h"
#include "common/memory_pages.h"
#include "common/ring_side.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/dbf.h"
#include "exchange/import_common.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

int32_t BE32(const unsigned char* p) {
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}
int32_t LE_Int(const unsigned char* p) { return int32_t(Get_LE32(p)); }
double LE_Double(const unsigned char* p) {
    double d;
    std::memcpy(&d, p, 8);  // the machines this runs on are little-endian
    return d;
}

// 0 point, 1 line, 2 polygon; -1 for the null shape; -2 for a type not read.
int Shape_Kind_of_Type(int32_t type) {
    switch (type) {
        case 0: return -1;
        case 1: case 11: case 21: return 0;
        case 3: case 13: case 23: return 1;
        case 5: case 15: case 25: return 2;
        default: return -2;
    }
}

// Counts a record's Z values other than 0 and its M values (an M below
// -1e38 is no value), which the map does not keep.
void Count_Z_M(bool z, double z1, double z2, bool m, double m1, double m2, Shp_Read_Result& result) {
    if (z && (z1 != 0 || z2 != 0)) ++result.Z_Records;
    if (m && (m1 > -1e38 || m2 > -1e38)) ++result.M_Records;
}

struct Staged_Shape {
    int32_t Record = 0;
    bool Null = false;
    double X = 0, Y = 0;
    int32_t First_Line = 0;
    int32_t Lines = 0;
};

}  // namespace

void Keep_Shape_Part(int kind, std::vector<Point_Data>&& part, std::vector<std::vector<Point_Data>>& lines,
                     Shp_Read_Result& result) {
    std::vector<Point_Data> distinct = part;
    std::sort(distinct.begin(), distinct.end(),
              [](const Point_Data& a, const Point_Data& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    distinct.erase(std::unique(distinct.begin(), distinct.end(), Same_Point), distinct.end());
    if (distinct.size() < (kind == 2 ? 3u : 2u)) {
        ++result.Dropped_Parts;
        return;
    }
    if (kind == 2) {
        if (!Same_Point(part.front(), part.back())) {
            part.push_back(part.front());
            ++result.Closed_Rings;
        }
        std::vector<std::vector<Point_Data>> simple = Split_Crossing_Ring(part);
        if (!simple.empty()) {
            ++result.Split_Rings;
            for (auto& r : simple) lines.push_back(std::move(r));
            return;
        }
    }
    lines.push_back(std::move(part));
}

std::string Shapefile_Companion(const std::string& path, const std::string& ext) {
    std::string base = Remove_Extension(path);
    if (base.empty()) base = path;
    for (const std::string& e : {ext, Upper_Ascii(ext)}) {
        std::string lower = e;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& cand : {base + e, base + lower})
            if (File_Exist(cand)) return cand;
    }
    return "";
}

namespace {

// The length a .shp or .shx header gives, in bytes, checked against the
// file: a file cut short or followed by other bytes is refused, so a cut
// index never reads as a shorter set.
bool Check_Header_Length(const Read_Only_File& file, const unsigned char* header, const std::string& path,
                         const char* what, std::string& message) {
    const uint64_t stated = uint64_t(uint32_t(BE32(header + 24))) * 2;
    if (stated == file.Size()) return true;
    message = path + "\n" + what + "の長さ（" + std::to_string(file.Size()) + "バイト）がヘッダに書かれた長さ（" +
              std::to_string(stated) + "バイト）と異なります。途中で切れているか、壊れています。";
    return false;
}

}  // namespace

bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, std::string& message) {
    int64_t entries = 0;
    return Get_Shx_File(shp_path, index, entries, message, UINT64_MAX);
}

bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, int64_t& entries, std::string& message,
                  uint64_t most_entries) {
    const std::string shx = Shapefile_Companion(shp_path, ".shx");
    if (shx.empty()) {
        std::string base = Remove_Extension(shp_path);
        message = (base.empty() ? shp_path : base) + ".shx" + "が見つかりません。";
        return false;
    }
    Read_Only_File file;
    std::string why;
    if (!file.Open(shx, &why)) {
        message = shx + "\n" + why;
        return false;
    }
    unsigned char header[100];
    if (file.Size() < 100 || !file.Read_At(0, header, 100)) {
        message = shx + "\nインデックスファイルのヘッダが途中で切れています。";
        return false;
    }
    if (!Check_Header_Length(file, header, shx, "インデックスファイル", message)) return false;
    if ((file.Size() - 100) % 8 != 0) {
        message = shx + "\nインデックスファイルの長さが項目の大きさ（8バイト）の倍数ではなく、壊れています。";
        return false;
    }
    if ((file.Size() - 100) / 8 > most_entries) {
        message = shx + "\nインデックスのレコード数（" + std::to_string((file.Size() - 100) / 8) +
                  "）がシェープファイルに入る数を超えています。シェープファイルとインデックスの組が合いません。";
        return false;
    }
    entries = int64_t((file.Size() - 100) / 8);
    std::vector<Shx_Entry> kept;
    // Read in pieces: only the entries kept are held.
    std::vector<unsigned char> piece(std::size_t(8) << 13);
    for (uint64_t pos = 100; pos < file.Size();) {
        const std::size_t n = std::size_t(std::min<uint64_t>(piece.size(), file.Size() - pos));
        if (!file.Read_At(pos, piece.data(), n, &why)) {
            message = shx + "\n" + why;
            return false;
        }
        for (std::size_t k = 0; k < n; k += 8) {
            Shx_Entry e{BE32(piece.data() + k), BE32(piece.data() + k + 4)};
            if (e.Offset == 0) continue;
            if (e.Offset < 50 || e.Length < 0) {
                message = shx + "\nインデックスに負または範囲外のオフセットがあり、壊れています。";
                return false;
            }
            kept.push_back(e);
        }
        pos += n;
    }
    index = std::move(kept);
    return true;
}

bool Get_Shp_File(Map_Data& map, const std::string& shp_path, int32_t group, int32_t line_kind, bool several_files,
                  bool file_name_flag, Shp_Read_Result& result, ProgressLabel* progress, std::string& message) {
    Read_Only_File file;
    std::string why;
    if (!file.Open(shp_path, &why)) {
        message = shp_path + "\n" + why;
        return false;
    }
    const uint64_t size = file.Size();
    auto damaged = [&](const std::string& what) {
        message = shp_path + "\n" + what;
        if (progress) progress->Set_Visible(false);
        return false;
    };
    unsigned char header[100];
    if (size < 100 || !file.Read_At(0, header, 100)) return damaged("シェープファイルのヘッダが途中で切れています。");
    if (!Check_Header_Length(file, header, shp_path, "シェープファイル", message)) return false;
    const int32_t file_type = LE_Int(header + 32);
    const int kind = Shape_Kind_of_Type(file_type);
    if (kind < 0) {
        message = shp_path + "のシェープタイプは読み込めません。";
        return false;
    }
    std::vector<Shx_Entry> index;
    int64_t entries = 0;
    // Index, shapes and table name the same records: a set whose files
    // come from different exports is refused.  A record takes at least 12
    // bytes of the .shp.
    if (!Get_Shx_File(shp_path, index, entries, message, (size - 100) / 12)) return false;
    const std::string shx_path = Shapefile_Companion(shp_path, ".shx");
    // The records the index lists fill the file to its end (when every
    // entry names a record): bytes after the last record are no shapes.
    if (uint64_t(entries) == index.size()) {
        uint64_t end = 100;
        for (const Shx_Entry& e : index) end = std::max(end, uint64_t(e.Offset) * 2 + 8 + uint64_t(e.Length) * 2);
        if (end != size) {
            message = shp_path + "\nシェープファイルの長さ（" + std::to_string(size) + "バイト）がインデックスの指すレコードの終わり（" +
                      std::to_string(end) + "バイト）と合いません。シェープファイルとインデックスの組が合いません。";
            return false;
        }
    }
    if (progress) {
        progress->Set_Visible(true);
        progress->Start(shp_path + "読み込み中", int64_t(size));
    }
    std::vector<Staged_Shape> objects;
    std::vector<std::vector<Point_Data>> lines;
    // Room for a shape of every index entry, and for a line of each when
    // they are lines or polygons: bounded by the files' lengths.
    Reserve_More_For_Writing(objects, index.size());
    if (kind != 0) Reserve_More_For_Writing(lines, index.size());
    int32_t nulls = 0;
    Shp_Read_Result counts;
    std::vector<unsigned char> held, piece(16 * 4096);
    for (std::size_t k = 0; k < index.size(); ++k) {
        const uint64_t pos = uint64_t(uint32_t(index[k].Offset)) * 2;
        if (progress && (k & 1023) == 0) progress->Set_Value(int64_t(pos));
        unsigned char rec[8];
        if (pos + 8 > size || !file.Read_At(pos, rec, 8))
            return damaged("シェープファイルが途中で切れているか、インデックス（" + Get_File_Name(shx_path) +
                           "）が別のシェープファイルのものです（インデックスのレコードがファイルの外を指しています）。");
        const int32_t number = BE32(rec);
        if (number == 0)
            return damaged("インデックスの" + std::to_string(k + 1) +
                           "番目の項目が指すレコードの番号が0です。インデックスとシェープファイルの組が合いません。");
        const int32_t words = BE32(rec + 4);
        if (words < 2) return damaged("シェープレコードの長さが不正です（レコード " + std::to_string(number) + "）。");
        if (words != index[k].Length)
            return damaged("レコード " + std::to_string(number) +
                           " の長さがインデックスに書かれた長さと異なります。インデックスとシェープファイルの組が合いません。");
        const uint64_t clen = uint64_t(words) * 2;
        if (pos + 8 + clen > size) return damaged("シェープファイルが途中で切れています（レコード " + std::to_string(number) + "）。");
        // A record of up to 64 KB is read whole; a larger one in pieces, so
        // that only what becomes lines is held.
        const bool whole = clen <= (uint64_t(1) << 16);
        if (whole) {
            held.resize(std::size_t(clen));
            if (!file.Read_At(pos + 8, held.data(), held.size(), &why)) return damaged(why);
        }
        // The n bytes at `at` in the record: in `held`, or read into `into`.
        auto bytes = [&](uint64_t at, std::size_t n, unsigned char* into) -> const unsigned char* {
            if (whole) return held.data() + at;
            return file.Read_At(pos + 8 + at, into, n, &why) ? into : nullptr;
        };
        // The fixed head of the record; parts and points follow.
        unsigned char head[44];
        const unsigned char* c = bytes(0, std::size_t(std::min<uint64_t>(clen, sizeof head)), head);
        if (!c) return damaged(why);
        const int32_t rec_type = LE_Int(c);
        const int rec_kind = Shape_Kind_of_Type(rec_type);
        const bool z_type = rec_type == 11 || rec_type == 13 || rec_type == 15;
        const bool m_type = rec_type == 21 || rec_type == 23 || rec_type == 25;
        Staged_Shape o;
        o.Record = number;
        if (rec_kind == -1) {
            o.Null = true;
            ++nulls;
            objects.push_back(o);
            continue;
        }
        if (rec_kind != kind)
            return damaged("シェープレコードのシェープタイプがファイルのものと異なります（レコード " + std::to_string(number) + "）。");
        if (kind == 0) {
            if (clen < 20) return damaged("点のレコードが短すぎます（レコード " + std::to_string(number) + "）。");
            o.X = LE_Double(c + 4);
            o.Y = LE_Double(c + 12);
            // PointZ: X, Y, Z and maybe M; PointM: X, Y, M.
            const double z = z_type && clen >= 28 ? LE_Double(c + 20) : 0;
            const bool has_m = (z_type && clen >= 36) || (m_type && clen >= 28);
            const double m = has_m ? LE_Double(c + (z_type ? 28 : 20)) : -1e39;
            Count_Z_M(z_type, z, z, has_m, m, m, counts);
            objects.push_back(o);
            continue;
        }
        if (clen < 44) return damaged("線・面のレコードが短すぎます（レコード " + std::to_string(number) + "）。");
        const int32_t parts = LE_Int(c + 36);
        const int32_t points = LE_Int(c + 40);
        if (parts < 0 || points < 0 || 44 + 4 * uint64_t(parts) + 16 * uint64_t(points) > clen)
            return damaged("パーツ数または点数がレコードの長さを超えており、壊れています（レコード " +
                           std::to_string(number) + "）。");
        const uint64_t starts = 44;
        const uint64_t pts = starts + 4 * uint64_t(parts);
        auto start_of = [&](int32_t i, int32_t& v) {
            unsigned char b[4];
            const unsigned char* at = bytes(starts + 4 * uint64_t(i), 4, b);
            if (!at) return false;
            v = LE_Int(at);
            return true;
        };
        o.First_Line = int32_t(lines.size());
        bool read_any = false;  // a part with points was read
        int32_t next = 0;
        if (parts > 0 && !start_of(0, next)) return damaged(why);
        for (int32_t i = 0; i < parts; ++i) {
            const int32_t s = next;
            if (i + 1 < parts && !start_of(i + 1, next)) return damaged(why);
            const int32_t e = i + 1 < parts ? next : points;
            if (s < 0 || e < s || e > points)
                return damaged("パーツの開始位置が不正です（レコード " + std::to_string(number) + "）。");
            if (e == s) continue;
            std::vector<Point_Data> line(std::size_t(e - s));
            for (int32_t j = s; j < e;) {
                const int32_t n = std::min<int32_t>(e - j, 4096);
                const unsigned char* xy = bytes(pts + 16 * uint64_t(j), 16 * std::size_t(n), piece.data());
                if (!xy) return damaged(why);
                for (int32_t q = 0; q < n; ++q)
                    line[std::size_t(j - s + q)] = Point_Data{float(LE_Double(xy + 16 * q)), float(LE_Double(xy + 16 * q + 8))};
                j += n;
            }
            Keep_Shape_Part(kind, std::move(line), lines, counts);
            read_any = true;
        }
        // After the points the Z range and values (Z types), then the M
        // range and values (optional in Z types).
        const uint64_t after = pts + 16 * uint64_t(points);
        const uint64_t m_at = z_type ? after + 16 + 8 * uint64_t(points) : after;
        const bool has_z = z_type && after + 16 <= clen, has_m = (z_type || m_type) && m_at + 16 <= clen;
        unsigned char zr[16], mr[16];
        const unsigned char* zp = has_z ? bytes(after, 16, zr) : nullptr;
        const unsigned char* mp = has_m ? bytes(m_at, 16, mr) : nullptr;
        if ((has_z && !zp) || (has_m && !mp)) return damaged(why);
        Count_Z_M(has_z, zp ? LE_Double(zp) : 0, zp ? LE_Double(zp + 8) : 0, has_m, mp ? LE_Double(mp) : 0,
                  mp ? LE_Double(mp + 8) : 0, counts);
        o.Lines = int32_t(lines.size()) - o.First_Line;
        if (o.Lines == 0) {
            o.Null = true;
            ++(read_any ? counts.Emptied_Shapes : nulls);
        }
        objects.push_back(o);
    }
    // The table last: its rows must be the records the index lists.
    auto damaged_set = [&] {
        if (progress) progress->Set_Visible(false);
        return false;
    };
    const std::string dbf_path = Shapefile_Companion(shp_path, ".dbf");
    if (!dbf_path.empty()) {
        int64_t rows = 0;
        if (!Dbf_Record_Count(dbf_path, rows, &message)) return damaged_set();
        if (rows != entries) {
            message = dbf_path + "\ndBaseファイルのレコード数（" + std::to_string(rows) + "）がインデックスのレコード数（" +
                      std::to_string(entries) + "）と合いません。シェープファイル、インデックス、dBaseファイルの組が揃っていません。";
            return damaged_set();
        }
    }
    // Everything was read: append.
    std::string prefix;
    if (file_name_flag) {
        std::string title = Get_File_Name(shp_path);
        const std::string stem = Remove_Extension(title);
        prefix = (stem.empty() ? title : stem) + ".";
    } else if (several_files) {
        prefix = std::to_string(group + 1) + "-";
    }
    Map_Info& info = map.Current_Map_Info;
    Reserve_Map_Room(map, objects.size(), lines.size());
    const int32_t first_line = info.Line_Num;
    for (auto& pts : lines) Append_Line(map, std::move(pts), line_kind);
    result = counts;
    result.Shape_Kind = int16_t(kind);
    result.First_Object = info.Object_Num;
    result.Null_Shapes = nulls;
    Reserve_More_For_Writing(result.Record_Numbers, objects.size());
    for (const Staged_Shape& s : objects) {
        const int32_t n = info.Object_Num;
        Redim_Object_Data(map, n);
        Map_Object& o = map.Object_Data[std::size_t(n)];
        Init_Object(o);
        o.Kind = group;
        o.Shape = int16_t(kind);
        char digits[16];
        const char* digits_end = std::to_chars(digits, digits + sizeof digits, s.Record).ptr;
        o.Names[0].Name1.assign(prefix).append(digits, std::size_t(digits_end - digits));
        o.Element.clear();
        o.Element_Num = 0;
        if (!s.Null) {
            if (kind == 0) {
                o.Center[0].X = float(s.X);
                o.Center[0].Y = float(s.Y);
            } else {
                o.Element.reserve(std::size_t(s.Lines));
                for (int32_t i = 0; i < s.Lines; ++i)
                    o.Element.push_back(Object_Element{first_line + s.First_Line + i, 0, {}});
                o.Element_Num = s.Lines;
            }
        }
        result.Record_Numbers.push_back(s.Record);
        info.Object_Num = n + 1;
    }
    if (progress) progress->Set_Visible(false);
    return true;
}

bool Get_Dbf_File_Map(Map_Data& map, const std::string& shp_path, int32_t group, const Shp_Read_Result& shapes,
                      int32_t& surplus_rows, std::string& message, std::string* encoding_note,
                      Dbf_Questions* questions) {
    surplus_rows = 0;
    std::string dbf_path = Shapefile_Companion(shp_path, ".dbf");
    if (dbf_path.empty()) {
        std::string base = Remove_Extension(shp_path);
        message = (base.empty() ? shp_path : base) + ".dbf" + "が見つかりません。";
        return false;
    }
    // The table is read record by record, each record's values joined
    // into the text its object keeps; the column types are counted on the
    // way.  The map is changed only once every record has been read.
    Dbf_Records table;
    if (questions) table.Ask_Encoding(questions->Encoding);
    if (!table.Open(dbf_path, &message)) {
        if (questions && table.Stopped()) questions->Stopped = true;
        return false;
    }
    const std::size_t F = table.Fields().size();
    const uint32_t R = table.Count();
    // The object of each row: the first shape of record number r+1.
    std::vector<int32_t> object_of;
    Reserve_For_Writing(object_of, R);
    object_of.assign(R, -1);
    for (std::size_t i = 0; i < shapes.Record_Numbers.size(); ++i) {
        const int32_t number = shapes.Record_Numbers[i];
        if (number >= 1 && uint32_t(number) <= R && object_of[std::size_t(number - 1)] < 0)
            object_of[std::size_t(number - 1)] = shapes.First_Object + int32_t(i);
    }
    // The field types say what an item is; a number field that holds
    // another text is typed by its values.
    std::vector<Column_Type_Counter> kinds;
    for (const DBF_Field& d : table.Fields()) kinds.push_back(Dbf_Type_Counter(d));
    std::vector<std::string> texts;
    Reserve_For_Writing(texts, R);
    texts.resize(R);
    // A record's text: three bytes of UTF-8 at most for each byte of a
    // value, and the Tabs.
    std::vector<char> text(3 * std::size_t(table.Record_Length()) + F);
    const bool read = table.Read([&](uint32_t r, const unsigned char* record) {
        char* end = text.data();
        for (std::size_t f = 0; f < F; ++f) {
            if (f) *end++ = '\t';
            char* value = end;
            end = table.Write_Value(end, record, f);
            if (!kinds[f].Settled()) kinds[f].Add(std::string_view(value, std::size_t(end - value)));
        }
        if (object_of[r] >= 0) texts[r].assign(text.data(), std::size_t(end - text.data()));
    }, &message);
    if (!read) return false;
    if (encoding_note) *encoding_note = table.Encoding_Note();
    for (std::size_t f = 0; f < F; ++f) Add_DefAttr_Item(map, group, table.Fields()[f].Name, kinds[f].Type());
    for (uint32_t r = 0; r < R; ++r) {
        if (object_of[r] < 0) {
            ++surplus_rows;
            continue;
        }
        map.Object_Data[std::size_t(object_of[r])].DefAttr_Data = std::move(texts[r]);
    }
    return true;
}

bool Parse_Prj_Text(const std::string& text, Prj_Info& info) {
    const std::string u = Upper_Ascii(text);
    if (u.find("UNDEFINED") != std::string::npos) return false;
    Prj_Info r;
    r.Tokyo = u.find("D_TOKYO") != std::string::npos;
    r.JGD2000 = u.find("D_JGD_2000") != std::string::npos;
    r.JGD2011 = u.find("D_JGD_2011") != std::string::npos;
    r.Geographic = Wkt_Names_Geographic_System(u);
    r.Projected = Wkt_Names_Projected_System(u);
    r.WGS84 = u.find("D_WGS84") != std::string::npos || u.find("D_WGS_1984") != std::string::npos;
    const std::size_t z = u.find("JAPAN_ZONE_");
    if (z != std::string::npos) {
        int zone = 0;
        for (std::size_t i = z + 11; i < u.size() && i < z + 13 && std::isdigit(static_cast<unsigned char>(u[i])); ++i)
            zone = zone * 10 + (u[i] - '0');
        if (zone >= 1 && zone <= 19) {
            r.Plane = true;
            r.Zone = int16_t(zone);
        }
    } else {
        static const char* const roman[] = {"I",   "II",   "III", "IV", "V",   "VI",   "VII",   "VIII", "IX",  "X",
                                            "XI",  "XII",  "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX"};
        for (int zone = 19; zone >= 1; --zone) {
            if (u.find("JAPAN_PLANE_RECTANGULAR_CS_" + std::string(roman[zone - 1])) != std::string::npos) {
                r.Plane = true;
                r.Zone = int16_t(zone);
                break;
            }
        }
    }
    info = r;
    return true;
}

std::optional<int32_t> Prj_Info::Map_Datum() const {
    if (Tokyo) return Datum_Tokyo;
    if (World()) return Datum_JGD2000;
    return std::nullopt;
}

std::optional<int32_t> Prj_Info::Map_System() const {
    if (Plane) return System_Plane;
    if (Geographic || (!Projected && (Tokyo || JGD2000 || JGD2011))) return System_LatLong;
    return std::nullopt;
}

bool Get_Prj_File(const std::string& prj_path, Prj_Info& info) {
    File_Bytes bytes;
    if (!Read_File_Bytes(prj_path, bytes, nullptr, 1 << 20)) return false;
    return Parse_Prj_Text(Sjis_to_Utf8_Lenient(bytes.View()), info);
}

#include "exchange/shapefile_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/file_util.h"
#include "common/memory_pages.h"
#include "common/ring_side.h"
#include "common/run_stop.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/dbf.h"
#include "exchange/import_common.h"
#include "exchange/shapefile_records.h"
#include "mapdata/datum.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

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
        if (!Ring_Has_Area(part)) {
            ++result.Flat_Rings;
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

// The shapes of a set as read, before the map is touched: the objects, the
// lines they will own, and the counts of what was kept otherwise.
struct Staged_Set {
    std::vector<Staged_Shape> Objects;
    std::vector<std::vector<Point_Data>> Lines;
    Shp_Read_Result Counts;
};

// A record staged as the map keeps it: its parts through Keep_Shape_Part,
// a record left without lines counted (as emptied when it had parts).
void Stage_Record(int kind, Shp_Shape& r, Staged_Set& set) {
    Staged_Shape o;
    o.Record = r.Number;
    if (r.Null) {
        o.Null = true;
        ++set.Counts.Null_Shapes;
        set.Objects.push_back(o);
        return;
    }
    set.Counts.Z_Records += r.Z ? 1 : 0;
    set.Counts.M_Records += r.M ? 1 : 0;
    if (kind == 0) {
        o.X = r.X;
        o.Y = r.Y;
        set.Objects.push_back(o);
        return;
    }
    o.First_Line = int32_t(set.Lines.size());
    for (std::vector<Point_Data>& part : r.Parts) Keep_Shape_Part(kind, std::move(part), set.Lines, set.Counts);
    o.Lines = int32_t(set.Lines.size()) - o.First_Line;
    if (o.Lines == 0) {
        o.Null = true;
        ++(r.Parts.empty() ? set.Counts.Null_Shapes : set.Counts.Emptied_Shapes);
    }
    set.Objects.push_back(o);
}

// The table beside the set, when there is one, has a row for each index
// entry; false with a message naming it otherwise.
bool Check_Table_Rows(const std::string& shp_path, int64_t entries, std::string& message) {
    const std::string dbf_path = Shapefile_Companion(shp_path, ".dbf");
    if (dbf_path.empty()) return true;
    int64_t rows = 0;
    if (!Dbf_Record_Count(dbf_path, rows, &message)) return false;
    if (rows == entries) return true;
    message = dbf_path + "\ndBaseファイルのレコード数（" + std::to_string(rows) + "）がインデックスのレコード数（" +
              std::to_string(entries) +
              "）と合いません。シェープファイル、インデックス、dBaseファイルの組が揃っていません。";
    return false;
}

// The staged set appended to the map: its lines of `line_kind`, an object
// of `group` for each record named `prefix` and its number.
void Append_Staged_Set(Map_Data& map, Staged_Set& set, int kind, int32_t group, int32_t line_kind,
                       const std::string& prefix, Shp_Read_Result& result) {
    Map_Info& info = map.Current_Map_Info;
    Reserve_Map_Room(map, set.Objects.size(), set.Lines.size());
    const int32_t first_line = info.Line_Num;
    for (auto& pts : set.Lines) Append_Line(map, std::move(pts), line_kind);
    result = set.Counts;
    result.Shape_Kind = int16_t(kind);
    result.First_Object = info.Object_Num;
    Reserve_More_For_Writing(result.Record_Numbers, set.Objects.size());
    for (const Staged_Shape& s : set.Objects) {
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
}

}  // namespace

bool Get_Shp_File(Map_Data& map, const std::string& shp_path, int32_t group, int32_t line_kind, bool several_files,
                  bool file_name_flag, Shp_Read_Result& result, ProgressLabel* progress, std::string& message) {
    Shp_Records shp;
    if (!shp.Open(shp_path, message)) return false;
    const int kind = shp.Kind();
    if (progress) {
        progress->Set_Visible(true);
        progress->Start(shp_path + "読み込み中", int64_t(shp.Size()));
    }
    auto failed = [&] {
        if (progress) progress->Set_Visible(false);
        return false;
    };
    // Room for a shape of every index entry, and for a line of each when
    // they are lines or polygons: bounded by the files' lengths.
    Staged_Set set;
    Reserve_More_For_Writing(set.Objects, shp.Count());
    if (kind != 0) Reserve_More_For_Writing(set.Lines, shp.Count());
    Shp_Shape record;
    const Run_Stop* stop = Run_Stop_Of(progress);
    for (std::size_t k = 0; k < shp.Count(); ++k) {
        if (progress && (k & 1023) == 0) progress->Set_Value(int64_t(shp.Offset(k)));
        if (Stop_Asked(stop)) {
            result.Stopped = true;
            message.clear();
            return failed();
        }
        if (!shp.Read(k, record, message)) return failed();
        Stage_Record(kind, record, set);
    }
    // The table last: its rows must be the records the index lists.
    if (!Check_Table_Rows(shp_path, shp.Entries(), message)) return failed();
    // Everything was read: append.
    std::string prefix;
    if (file_name_flag) {
        std::string title = Get_File_Name(shp_path);
        const std::string stem = Remove_Extension(title);
        prefix = (stem.empty() ? title : stem) + ".";
    } else if (several_files) {
        prefix = std::to_string(group + 1) + "-";
    }
    Append_Staged_Set(map, set, kind, group, line_kind, prefix, result);
    if (progress) progress->Set_Visible(false);
    return true;
}

bool Stopped_Run(std::string& message, Dbf_Questions* questions) {
    if (questions) questions->Stopped = true;
    message.clear();
    return false;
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
    // Each row's values joined by Tabs into the text its object keeps; the
    // run's stop is asked before each row.
    const Run_Stop* stop = questions ? questions->Stop : nullptr;
    Dbf_Rows rows(table, Dbf_Row_Form::Joined);
    Dbf_Row row;
    for (;;) {
        if (Stop_Asked(stop)) return Stopped_Run(message, questions);
        if (!rows.Next(row, &message)) break;
        for (std::size_t f = 0; f < F; ++f)
            if (!kinds[f].Settled()) kinds[f].Add(row.Joined_Value(f));
        // Taken, not copied: the reader writes the next row afresh.
        if (object_of[row.Number] >= 0) texts[row.Number] = std::move(row.Joined);
    }
    if (rows.Failed()) return false;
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
        for (int zone = 19; zone >= 1; --zone) {
            if (u.find("JAPAN_PLANE_RECTANGULAR_CS_" + std::string(Zone_Numeral[zone])) != std::string::npos) {
                r.Plane = true;
                r.Zone = int16_t(zone);
                break;
            }
        }
    }
    info = r;
    return true;
}

std::optional<Geodetic_Datum> Prj_Info::Map_Datum() const {
    if (Tokyo) return Datum_Tokyo;
    if (World()) return Datum_JGD2000;
    return std::nullopt;
}

std::optional<Coord_System> Prj_Info::Map_System() const {
    if (Plane) return System_Plane;
    if (Geographic || (!Projected && (Tokyo || JGD2000 || JGD2011))) return System_LatLong;
    return std::nullopt;
}

bool Get_Prj_File(const std::string& prj_path, Prj_Info& info) {
    File_Bytes bytes;
    if (!Read_File_Bytes(prj_path, bytes, nullptr, 1 << 20)) return false;
    return Parse_Prj_Text(Sjis_to_Utf8_Lenient(bytes.View()), info);
}

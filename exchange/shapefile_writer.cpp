#include "exchange/shapefile_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/file_util.h"
#include "common/object_rings.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/dbf.h"
#include "exchange/shapefile_records.h"
#include "mapdata/datum.h"
#include "mapdata/map_data.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

// A map point in output coordinates.
Point_Data Output_Point(const Point_Data& p, const Map_Info& info, bool y_reverse) {
    if (info.Coordinate.System == System_None) return y_reverse ? Point_Data{p.X, -p.Y} : p;
    return Zahyo_to_IdoKedo_Point(p, info);
}

std::string Number_Text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

bool Same_Name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::string Shp_Prj_Text(const Map_Info& info) {
    const Coordinate_Info& c = info.Coordinate;
    const char* tokyo = "GEOGCS[*GCS_Tokyo*,DATUM[*D_Tokyo*,SPHEROID[*Bessel_1841*,6377397.155,299.1528128]],PRIMEM[*Greenwich*,0.0],UNIT[*Degree*,0.0174532925199433]]";
    const char* jgd = "GEOGCS[*GCS_JGD_2000*,DATUM[*D_JGD_2000*,SPHEROID[*GRS_1980*,6378137.0,298.257222101]],PRIMEM[*Greenwich*,0.0],UNIT[*Degree*,0.0174532925199433]]";
    std::string t;
    if (c.Datum != Datum_Tokyo && c.Datum != Datum_JGD2000) return "";
    const std::string geog = c.Datum == Datum_Tokyo ? tokyo : jgd;
    if (c.System == System_LatLong) {
        t = geog;
    } else if (c.System == System_Plane) {
        if (c.Zone < 1 || c.Zone > 19) return "";
        t = std::string("PROJCS[*") + (c.Datum == Datum_Tokyo ? "" : "JGD_2000_") + "Japan_Zone_" +
            std::to_string(c.Zone) + "*," + geog +
            ",PROJECTION[*Transverse_Mercator*],PARAMETER[*False_Easting*,0.0],PARAMETER[*False_Northing*,0.0],"
            "PARAMETER[*Central_Meridian*," +
            Number_Text(Zone_Origin[c.Zone].Longitude) +
            "],PARAMETER[*Scale_Factor*,0.9999],PARAMETER[*Latitude_Of_Origin*," +
            Number_Text(Zone_Origin[c.Zone].Latitude) + "],UNIT[*Meter*,1.0]]";
    } else {
        return "";
    }
    std::replace(t.begin(), t.end(), '*', '"');
    return t;
}

namespace {

// The longest start of `name`, whole characters, that takes at most `bytes`
// bytes in the table's code page.
std::string Cut_Field_Name(const std::string& name, std::size_t bytes, bool utf8) {
    std::size_t i = 0, taken = 0;
    while (i < name.size()) {
        const std::size_t n = Utf8_Char_Length(name, i);
        const std::size_t size = utf8 ? n : Sjis_ByteLength(std::string_view(name).substr(i, n));
        if (taken + size > bytes) break;
        taken += size;
        i += n;
    }
    return name.substr(0, i);
}

bool Name_Taken(const std::vector<std::string>& used, const std::string& n) {
    return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return Same_Name(u, n); });
}

// `name` (ten bytes at most in the code page), its tail replaced by a
// counter when another field has it already; then in `used`.
std::string Unique_Field_Name(std::string name, std::vector<std::string>& used, bool utf8) {
    for (int k = 1; Name_Taken(used, name) && k < 100000; ++k) {
        // Appended rather than "_" + number: GCC 12 at -O3 takes the
        // insertion at the front for an overlapping copy (-Wrestrict).
        std::string tail(1, '_');
        tail += std::to_string(k);
        std::string base = Cut_Field_Name(name, 10 - tail.size(), utf8);
        if (Name_Taken(used, base + tail)) continue;
        name = base + tail;
    }
    used.push_back(name);
    return name;
}

}  // namespace

std::string Shp_Field_Name(const std::string& title, int32_t number, std::vector<std::string>& used) {
    std::string name;
    const bool ascii =
        std::all_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // Kept when it fits the ten bytes of a field name in CP932 (the
        // table's code page when every text has a CP932 form) and no other
        // field has it.
        std::string sjis;
        const bool fits = Utf8_to_Sjis(title, sjis).ok && sjis.size() <= 10 && sjis.find('\0') == std::string::npos;
        name = fits && !Name_Taken(used, title) ? title : "Data" + std::to_string(number);
    } else {
        name = title.substr(0, 10);
    }
    if (name.empty()) name = "Data" + std::to_string(number);
    return Unique_Field_Name(name, used, false);
}

std::vector<std::string> Shp_Utf8_Field_Names(const std::vector<std::string>& names) {
    std::vector<std::string> used, out;
    for (const std::string& n : names) out.push_back(Unique_Field_Name(Cut_Field_Name(n, 10, true), used, true));
    return out;
}

namespace {

// The objects of an export all exist and have one shape (`shape`), and the
// table has a row for each; false with the message otherwise.
bool Check_Export_Objects(const Map_Data& map, const std::vector<int32_t>& objects, const Shp_Attribute_Table& table,
                          int16_t& shape, std::string& message) {
    const Map_Info& info = map.Current_Map_Info;
    if (objects.empty()) {
        message = "オブジェクトがありません。";
        return false;
    }
    shape = -2;
    for (int32_t o : objects) {
        if (o < 0 || o >= info.Object_Num) {
            message = "存在しないオブジェクトが指定されています。";
            return false;
        }
        const int16_t s = map.Object_Data[std::size_t(o)].Shape;
        if (s < Shape_Point || s > Shape_Polygon) {
            message = "形状の設定されていないオブジェクトは出力できません。";
            return false;
        }
        if (shape == -2) shape = s;
        if (s != shape) {
            message = "オブジェクトの形状が統一されていません。";
            return false;
        }
    }
    if (table.Names.size() != table.Text_Flags.size() || table.Rows.size() != objects.size()) {
        message = "属性テーブルの大きさがオブジェクトの数と合いません。";
        return false;
    }
    return true;
}

// The record of a point object at the date; null when it has no point then.
void Point_Record(const Map_Data& map, int32_t o, int32_t date, bool y_reverse, Shp_Out_Record& r) {
    const Map_Info& info = map.Current_Map_Info;
    float x = 0, y = 0;
    bool has = false;
    const Map_Object& obj = map.Object_Data[std::size_t(o)];
    for (const CenterPoint_Time& c : obj.Center)
        if ((c.Start == -1 || date == -1 || c.Start <= date) && (c.End == -1 || date == -1 || date <= c.End))
            has = true;
    if (!has || !Get_CenterPoint_at_Time(map, o, date, x, y)) {
        r.Null = true;
        return;
    }
    r.Point = Output_Point(Point_Data{x, y}, info, y_reverse);
}

// The parts of a line object at the date, those without length left out;
// true when it has lines then.
bool Line_Record(const Map_Data& map, int32_t o, int32_t date, bool y_reverse, std::vector<Object_Line_Item>& lines,
                 Shp_Out_Record& r) {
    const Map_Info& info = map.Current_Map_Info;
    bool drawn = false;
    const int32_t n = Get_Object_Lines_at_Time(map, o, date, lines, false);
    if (n > 0) drawn = true;
    for (int32_t i = 0; i < n; ++i) {
        const Map_Line& l = map.Line_Data[std::size_t(lines[std::size_t(i)].Line)];
        std::vector<Point_Data> part;
        for (int32_t j = 0; j < l.Point_Num; ++j)
            part.push_back(Output_Point(l.Points[std::size_t(j)], info, y_reverse));
        Drop_Repeated_Points(part);
        if (part.size() < 2) continue;  // no length left
        r.Starts.push_back(int32_t(r.Points.size()));
        r.Points.insert(r.Points.end(), part.begin(), part.end());
    }
    return drawn;
}

// The rings of a polygon object at the date, as rings other programs take
// as valid with the area the map fills; true when it has lines then.
bool Polygon_Record(const Map_Data& map, int32_t o, int32_t date, bool y_reverse, Shp_Out_Record& r) {
    const Map_Info& info = map.Current_Map_Info;
    bool drawn = false;
    Loop_Table loops;
    std::vector<Loop_Line> loop_lines;
    int32_t n = Get_Object_Loops(map, o, date, loops, loop_lines);
    if (n != 0) drawn = true;
    // A loop of one line is not tested for closing by the loop
    // search: its ends must meet.
    std::vector<Point_Data> pts;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t m = Get_Loop_Points(map, i, 0, loops, loop_lines, pts, true);
        if (m < 2 || pts[0].X != pts[std::size_t(m - 1)].X || pts[0].Y != pts[std::size_t(m - 1)].Y) n = -1;
    }
    // Lines that do not close: the record goes out without a shape
    // (and is named in the note), the other objects as they are.
    if (n < 0) n = 0;
    std::vector<int32_t> depth;
    if (n > 0) Get_Loop_Depth(map, n, loops, loop_lines, depth);
    std::vector<std::vector<Point_Data>> outs;
    std::vector<bool> holes;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t m = Get_Loop_Points(map, i, 0, loops, loop_lines, pts, true);
        if (m < 4) continue;  // a ring without area (a line closed on itself) is left out
        std::vector<Point_Data> out(static_cast<std::size_t>(m));
        for (int32_t j = 0; j < m; ++j) out[std::size_t(j)] = Output_Point(pts[std::size_t(j)], info, y_reverse);
        Drop_Repeated_Points(out);
        outs.push_back(std::move(out));
        holes.push_back(depth[std::size_t(i)] % 2 == 1);
    }
    // Rings other programs take as a valid polygon, filled as the map
    // fills them (Object_Rings_As_Filled).
    for (Filled_Ring& filled : Object_Rings_As_Filled(outs, holes)) {
        // Outer rings clockwise and holes counter-clockwise in the written
        // (Y-up) coordinates.
        std::vector<Point_Data>& ring = filled.Points;
        const bool clockwise = Get_Loop_Direction(int32_t(ring.size()), ring) == -1;
        if (clockwise == filled.Hole) std::reverse(ring.begin(), ring.end());
        r.Starts.push_back(int32_t(r.Points.size()));
        r.Points.insert(r.Points.end(), ring.begin(), ring.end());
    }
    return drawn;
}

// The note of a successful export: the objects written without a shape.
std::string Unwritten_Note(const Map_Data& map, const std::vector<int32_t>& unwritten, int16_t shape, int32_t date) {
    std::string note;
    if (!unwritten.empty()) {
        note = "次の" + std::to_string(unwritten.size()) + "件のオブジェクトは" +
               (shape == Shape_Polygon ? "面形状になっていないか面積がない" : "長さのある線がない") +
               "ため、図形のないレコードとして出力しました。";
        for (std::size_t i = 0; i < unwritten.size() && i < 10; ++i) {
            std::string n1, n2, full;
            Get_Object_Name_at_Time(map, unwritten[i], date, n1, n2, full);
            note += "\n" + full;
        }
        if (unwritten.size() > 10) note += "\nほか" + std::to_string(unwritten.size() - 10) + "件";
    }
    return note;
}

// The .dbf bytes of the table (in UTF-8 with shortened field names when a
// text has no CP932 form); its code page in `encoding`.
bool Encode_Table(const Shp_Attribute_Table& table, int32_t R, std::string& dbf_bytes, Dbf_Encoding& encoding,
                  std::string& message) {
    DBF dbf;
    const int32_t F = int32_t(table.Names.size());
    dbf.Init(F, R);
    String_Table values;
    values.Resize(F, R);
    for (int32_t f = 0; f < F; ++f) {
        dbf.FieldName(f, table.Names[std::size_t(f)]);
        dbf.FieldStringData_Flag(f, table.Text_Flags[std::size_t(f)]);
        for (int32_t r = 0; r < R; ++r) {
            const auto& row = table.Rows[std::size_t(r)];
            if (std::size_t(f) < row.size()) values.Cell(f, r) = row[std::size_t(f)];
        }
    }
    dbf.DataValueSet_Allay(values);
    if (!dbf.Make_Bytes(dbf_bytes, &message, Dbf_Today())) return false;
    // A table with a text CP932 cannot hold is written in UTF-8, its field
    // names in ten bytes of UTF-8.
    if (dbf.Encoding == Dbf_Encoding::UTF8) {
        const std::vector<std::string> names = Shp_Utf8_Field_Names(table.Names);
        if (names != table.Names) {
            for (int32_t f = 0; f < F; ++f) dbf.FieldName(f, names[std::size_t(f)]);
            dbf.Write_Encoding = Dbf_Encoding::UTF8;
            if (!dbf.Make_Bytes(dbf_bytes, &message, Dbf_Today())) return false;
        }
    }
    encoding = dbf.Encoding;
    return true;
}

// The set's files written beside their targets and renamed together.
bool Write_File_Set(const Map_Info& info, const std::string& path, const std::string& base, const std::string& shp,
                    const std::string& shx, const std::string& dbf_bytes, Dbf_Encoding encoding, std::string& message) {
    const std::string prj = info.Coordinate.System == System_None ? std::string() : Shp_Prj_Text(info);
    const bool write_prj = info.Coordinate.System != System_None;
    // Written beside the targets, then renamed together.
    struct Out {
        std::string Path;
        const std::string* Bytes;
        File_Replacer File;
    };
    const std::string prj_line = prj + "\r\n";
    const std::string cpg = encoding == Dbf_Encoding::UTF8 ? "UTF-8" : "CP932";
    std::vector<std::unique_ptr<Out>> outs;
    auto add = [&](const std::string& p, const std::string& b) {
        outs.push_back(std::make_unique<Out>());
        outs.back()->Path = p;
        outs.back()->Bytes = &b;
    };
    // Every new file is written and flushed to disk while the old set is
    // still whole.  Then the old index is removed and the files renamed
    // back to back, the index last, with no close or sync among the
    // renames: the set lacks its .shx only for those few system calls, and
    // a set cut there is refused as incomplete, never read as the new
    // shapes with the old table (or the reverse), nor the old table in the
    // code page of the new one.
    add(base + ".cpg", cpg);
    add(base + ".dbf", dbf_bytes);
    if (write_prj) add(base + ".prj", prj_line);
    add(path, shp);
    add(base + ".shx", shx);
    std::string why;
    for (auto& o : outs) {
        if (Folder_Exist(o->Path)) {
            message = o->Path + "\nフォルダと同じ名前のため書き出せません。";
            return false;
        }
    }
    for (auto& o : outs) {
        if (!o->File.Open(o->Path, &why) || !o->File.Write(*o->Bytes, &why) || !o->File.Sync(&why)) {
            message = o->Path + "\n" + why;
            return false;
        }
    }
    const std::string old_index = Link_Target(base + ".shx");
    std::error_code ec;
    const auto index_permissions = std::filesystem::status(old_index, ec).permissions();
    const bool had_index = !ec && std::filesystem::is_regular_file(old_index, ec);
    std::vector<File_Replacer*> set;
    for (auto& o : outs) set.push_back(&o->File);
    // A .prj of an earlier export would describe the wrong system.
    std::vector<std::string> removed = {old_index};
    if (!write_prj) removed.push_back(base + ".prj");
    std::size_t failed = 0;
    if (!Commit_File_Set(set, removed, &why, &failed)) {
        message = (failed < set.size() ? outs[failed]->Path : removed[failed - set.size()]) + "\n" + why;
        return false;
    }
    // The new index keeps the permissions of the one it replaced.
    if (had_index) std::filesystem::permissions(old_index, index_permissions, ec);
    return true;
}

}  // namespace

bool Save_ShapeFile(const Map_Data& map, const std::string& path, const std::vector<int32_t>& objects, int32_t date,
                    const Shp_Attribute_Table& table, ProgressLabel* progress, std::string& message, bool y_reverse) {
    int16_t shape = -2;
    if (!Check_Export_Objects(map, objects, table, shape, message)) return false;
    const std::string base = Remove_Extension(path).empty() ? path : Remove_Extension(path);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("shp,shxファイル出力中", int64_t(objects.size()));
    }
    auto failed = [&] {
        if (progress) progress->Set_Visible(false);
        return false;
    };
    // Every record built first.
    std::vector<Shp_Out_Record> records(objects.size());
    std::vector<Object_Line_Item> lines;
    // Objects with lines at the date that no shape could be written for.
    std::vector<int32_t> unwritten;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        if (progress && (k & 1023) == 0) progress->Set_Value(int64_t(k));
        const int32_t o = objects[k];
        Shp_Out_Record& r = records[k];
        if (shape == Shape_Point) {
            Point_Record(map, o, date, y_reverse, r);
            continue;
        }
        const bool drawn = shape == Shape_Line ? Line_Record(map, o, date, y_reverse, lines, r)
                                               : Polygon_Record(map, o, date, y_reverse, r);
        if (r.Points.empty()) {
            r.Null = true;
            if (drawn) unwritten.push_back(o);
        }
    }
    const std::string note = Unwritten_Note(map, unwritten, shape, date);
    std::string shp, shx;
    if (!Encode_Shp_Records(records, shape, shp, shx, message)) return failed();
    if (progress) progress->Start("DBFファイル出力中", 1);
    std::string dbf_bytes;
    Dbf_Encoding encoding = Dbf_Encoding::Shift_JIS;
    if (!Encode_Table(table, int32_t(objects.size()), dbf_bytes, encoding, message)) return failed();
    if (!Write_File_Set(map.Current_Map_Info, path, base, shp, shx, dbf_bytes, encoding, message)) return failed();
    if (progress) progress->Set_Visible(false);
    message = note;
    return true;
}

void Make_Group_Export(const Map_Data& map, int32_t group, int32_t date, std::vector<int32_t>& objects,
                       Shp_Attribute_Table& table) {
    objects.clear();
    table = Shp_Attribute_Table{};
    if (group < 0 || group >= map.Current_Map_Info.ObjectKind_Num) return;
    std::vector<int32_t> list;
    const int32_t n = Get_Group_Objects_at_Time(map, group, date, list);
    objects.assign(list.begin(), list.begin() + n);
    const Object_Kind& g = map.ObjectKind_Data[std::size_t(group)];
    std::vector<std::string> used;
    table.Names = {Shp_Field_Name("ObjName1", 1, used), Shp_Field_Name("ObjName2", 2, used)};
    table.Text_Flags = {-1, -1};
    for (int32_t i = 0; i < g.DefAttr_Num; ++i) {
        const DefAttr_Item& item = g.DefAttr[std::size_t(i)];
        std::string unit = item.Unit;
        for (char& c : unit) c = char(std::toupper(static_cast<unsigned char>(c)));
        table.Names.push_back(Shp_Field_Name(item.Title, i + 1, used));
        table.Text_Flags.push_back(unit == "STR" || unit == "CAT" ? -1 : 0);
    }
    const std::size_t F = table.Names.size();
    for (int32_t o : objects) {
        std::vector<std::string> row(F);
        std::string full;
        Get_Object_Name_at_Time(map, o, date, row[0], row[1], full);
        const std::string& text = map.Object_Data[std::size_t(o)].DefAttr_Data;
        std::size_t s = 0;
        for (std::size_t f = 2; f < F && s <= text.size(); ++f) {
            const std::size_t tab = text.find('\t', s);
            row[f] = text.substr(s, tab == std::string::npos ? std::string::npos : tab - s);
            if (tab == std::string::npos) break;
            s = tab + 1;
        }
        table.Rows.push_back(std::move(row));
    }
}

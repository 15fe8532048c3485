/*
 * Reads fixed-column Shift_JIS boundary files, one per first-level grid square, and turns them
 * into map lines and municipality polygons. A file is a run of blocks, a block holds sections, and
 * a section holds line records followed by the polygon records that refer to them by number. The
 * reader walks these levels with nested calls that share one line cursor, so each level must
 * consume exactly its own lines. The import run checks the request, sets up the map header, group
 * and line kinds that the reader relies on, reads every chosen square, then joins lines, drops
 * open municipalities and commits. Objects found by name carry over from file to file, so a
 * municipality spread over several squares becomes one object.
 */
#include "importers/boundary_mesh.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "mapdata/area.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// The bytes start..start+width-1 (1-based) of a line; a short line gives
// what it has.
std::string_view Field(const std::string& line, std::size_t start, std::size_t width) {
    // The result is a view into the caller's line, so it must be used or copied before the next
    // line is read into the same string.
    if (start - 1 >= line.size()) return {};
    return std::string_view(line).substr(start - 1, width);
}

// A number field, blanks ignored, empty = 0.  False for anything else than
// an optional sign and digits.
bool Number_Field(std::string_view f, int64_t& value) {
    // Blanks are dropped wherever they stand, so "1 2" reads as 12 and "-  5" as -5.
    std::string digits;
    for (char c : f)
        if (c != ' ') digits += c;
    value = 0;
    if (digits.empty()) return true;
    std::size_t i = 0;
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+') i = 1;
    // A sign without digits is refused, and the limit of 12 digits keeps the sum below far from
    // overflowing int64_t.
    if (i == digits.size() || digits.size() - i > 12) return false;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

// A name field: Shift_JIS bytes as text, cut before its first full-width
// space (and without trailing blanks).
bool Name_Field(std::string_view bytes, std::string& name) {
    if (!Sjis_to_Utf8(bytes, name).ok) return false;
    // The full-width space is searched for after the conversion: in Shift_JIS its two bytes could
    // also match across the halves of two neighbouring characters, which cannot happen in UTF-8.
    const std::size_t cut = name.find("　");
    if (cut != std::string::npos) name.resize(cut);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return true;
}

// Reads one file and is then done with. The methods return false on failure and leave the reason
// in error_, which Read hands to the caller.
class Mesh_File_Reader {
public:
    // Needs a code of four digits, which Read_Boundary_Mesh_File checks first. For "5339" p_
    // becomes 53 and u_ 39.
    Mesh_File_Reader(Map_Data& map, const std::string& code, Boundary_Mesh_Reading& r) : map_(map), r_(r) {
        p_ = (code[0] - '0') * 10 + (code[1] - '0');
        u_ = (code[2] - '0') * 10 + (code[3] - '0');
        factor_ = r.Product == 1 ? 8 : 1;
    }

    bool Read(const std::string& path, std::string& message) {
        if (!in_.Open(path, message)) return false;
        in_.Limit_Line_Length(65536);  // far beyond any record
        std::string line;
        int64_t blocks = 0;
        // Blank lines are skipped only here, between blocks. Inside a block Line hands them on as
        // records, whose number fields then read as 0.
        while (in_.Next(line)) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;  // a blank line between blocks
            ++blocks;
            if (!Block(line)) break;
        }
        // Next also returns false for an overlong line, so the end of the loop alone does not
        // prove that the file was read to its end.
        if (in_.Too_Long()) error_ = in_.Too_Long_Message();
        // A file of no block, or whose last line lost its line end, is cut.
        if (error_.empty() && blocks == 0)
            error_ = path + "には区画のデータがありません。ファイルが壊れているか、途中までしかありません。";
        if (error_.empty() && !File_Ends_Its_Last_Line(path))
            error_ = path + "は最後の行の途中で終わっています（行末がありません）。ファイルが壊れているか、途中までしかありません。";
        if (!error_.empty()) message = error_;
        return error_.empty();
    }

private:
    bool Fail(const std::string& what) {
        error_ = in_.Line_Message(what);
        return false;
    }
    // Fetches a line that the counts read so far promise. The end of the file is therefore an
    // error here, while in Read it is the normal end.
    bool Line(std::string& line) {
        if (in_.Next(line)) return true;
        if (in_.Too_Long()) {
            error_ = in_.Too_Long_Message();
            return false;
        }
        error_ = in_.Path() + "は途中で終わっています（" + std::to_string(in_.Line_Number()) +
                 "行目まで）。ファイルが壊れているか、途中までしかありません。";
        return false;
    }
    bool Number(const std::string& line, std::size_t start, std::size_t width, int64_t& v) {
        if (Number_Field(Field(line, start, width), v)) return true;
        return Fail("数値の欄（" + std::to_string(start) + "桁目から" + std::to_string(width) + "桁）が数値ではありません。");
    }
    // A count of things still to come, `per_line` of them on each line
    // that follows (the first `on_this_line` on the current one): not
    // negative, and no more lines than bytes left in the file.
    bool Count(const std::string& line, std::size_t start, std::size_t width, int64_t& v, int64_t per_line = 1,
               int64_t on_this_line = 0) {
        if (!Number(line, start, width, v)) return false;
        // Rounds up to whole lines. 15 points at 7 per line need (15 + 6) / 7 = 3 lines; 25
        // references with 12 on the current line need (13 + 11) / 12 = 2 more. A line takes at
        // least one byte, so the bytes left bound the count before any table is sized by it.
        const int64_t lines = v <= on_this_line ? 0 : (v - on_this_line + per_line - 1) / per_line;
        if (v < 0 || lines > in_.Size() - in_.Position())
            return Fail("件数 " + std::to_string(v) +
                        " に見合う行がファイルに残っていません。ファイルが壊れているか、途中までしかありません。");
        return true;
    }

    // Sets the south-west corner that To_Map adds to, then reads the block's sections. For square
    // 5339 with q = 4 and v = 5, lon0_ is 39 + 100 + 5/8 = 139.625 and lat0_ is 53 * 2/3 + 4/8 *
    // 2/3 = 35.667.
    bool Block(const std::string& header) {
        int64_t q = 0, v = 0, sections = 0;
        if (!Number(header, 7, 1, q) || !Number(header, 8, 1, v) || !Count(header, 29, 3, sections)) return false;
        if (q < 0 || q > 7 || v < 0 || v > 7) return Fail("２次メッシュの番号が0から7の範囲にありません。");
        lon0_ = u_ + 100 + double(v) / 8;
        lat0_ = p_ * 40.0 / 60 + (double(q) / 8) * 40.0 / 60;
        for (int64_t s = 0; s < sections; ++s)
            if (!Section()) return false;
        return true;
    }

    // 10000 units span an eighth of a degree of longitude and a twelfth of a degree of latitude,
    // or eight times that for product 1. An x of 5000 thus adds 0.0625 or 0.5 degrees. The
    // conversion uses the map's header, which has to be set before any file is read.
    void To_Map(int64_t x, int64_t y, float& X, float& Y) const {
        const double lon = lon0_ + factor_ * (double(x) / 10000 * 0.125);
        const double lat = lat0_ + factor_ * (double(y) / 10000 * (40.0 / 60 / 8));
        IdoKedo_to_Zahyo(X, Y, float(lon), float(lat), map_.Current_Map_Info);
    }

    bool Section() {
        std::string line;
        if (!Line(line)) return false;
        int64_t layer = 0, skip = 0, n = 0, polygons = 0;
        if (!Number(line, 3, 2, layer) || !Count(line, 5, 5, skip) || !Count(line, 10, 5, n) ||
            !Count(line, 15, 5, polygons))
            return false;
        // In layer 5 every kept line becomes a lakeshore line and no polygon becomes an object.
        const bool lake = layer == 5;
        for (int64_t i = 0; i < skip; ++i)
            if (!Line(line)) return false;
        // Maps each line record of the section to its map line. A dropped record keeps its place
        // with -1, since the polygon records count dropped records too.
        std::vector<int32_t> record(static_cast<std::size_t>(n), -1);
        for (int64_t i = 0; i < n; ++i)
            if (!Line_Record(lake, record[std::size_t(i)])) return false;
        for (int64_t i = 0; i < polygons; ++i)
            if (!Polygon_Record(lake, record)) return false;
        return true;
    }

    bool Line_Record(bool lake, int32_t& made) {
        std::string line;
        if (!Line(line)) return false;
        int64_t cls = 0, n = 0;
        if (!Number(line, 5, 2, cls) || !Count(line, 50, 6, n, 7)) return false;
        // Classes other than 1-6 (9: not imported; 7 and 8 name no kind) are read and dropped.
        const bool keep = cls >= 1 && cls <= 6;
        Map_Line* l = nullptr;
        Map_Info& info = map_.Current_Map_Info;
        if (keep) {
            // The line's index is its number before the increment below. The table is enlarged
            // before the pointer is taken, and no other line is added while l is in use.
            made = info.Line_Num;
            Redim_Line_Data(map_, info.Line_Num);
            l = &map_.Line_Data[std::size_t(info.Line_Num)];
            Init_Line(*l);
            l->Point_Num = int32_t(n);
            // At least one point is allocated even when the record has none; Point_Num still holds
            // the true count.
            l->Points.assign(std::size_t(std::max<int64_t>(n, 1)), Point_Data{});
            // Classes 1 to 6 map to line kinds 0 to 5 in the order of Boundary_Kind_Names, so
            // class 5 gives kind 4, the coastline.
            l->Kind[0].Kind = lake ? 5 : int32_t(cls - 1);
            info.Line_Num++;
        }
        // Seven points to a line, each an x and a y of five columns: point 0 starts at column 1,
        // point 6 at column 61. A dropped record is parsed all the same, to leave the cursor at
        // the next record.
        for (int64_t k = 0; k < n; k += 7) {
            if (!Line(line)) return false;
            for (int64_t j = 0; j < 7 && k + j < n; ++j) {
                int64_t x = 0, y = 0;
                if (!Number(line, std::size_t(10 * j + 1), 5, x) || !Number(line, std::size_t(10 * j + 6), 5, y))
                    return false;
                if (l) To_Map(x, y, l->Points[std::size_t(k + j)].X, l->Points[std::size_t(k + j)].Y);
            }
        }
        return true;
    }

    bool Polygon_Record(bool lake, const std::vector<int32_t>& record) {
        std::string line;
        if (!Line(line)) return false;
        // Copied, not kept as a view, because the loop lines below overwrite line. The names are
        // decoded before the loops for the same reason.
        const std::string code(Field(line, 5, 5));
        int64_t rx = 0, ry = 0, loops = 0, total = 0;
        if (!Number(line, 15, 5, rx) || !Number(line, 20, 5, ry) || !Count(line, 25, 4, loops) ||
            !Number(line, 29, 4, total))
            return false;
        // A skipped polygon still has its loop lines read, or the next record would start in the
        // middle of this one.
        const bool skip = lake || code == "99999";
        std::string pref, city, ward;
        if (!skip && (!Name_Field(Field(line, 33, 8), pref) || !Name_Field(Field(line, 41, 16), city) ||
                      !Name_Field(Field(line, 57, 16), ward)))
            return Fail("名前の欄がShift_JISの文字として読めません。");
        // The lines of all loops go into one flat list; which loop a line came from is not kept.
        std::vector<int32_t> lines;
        for (int64_t loop = 0; loop < loops; ++loop) {
            if (!Line(line)) return false;
            int64_t r = 0;
            if (!Count(line, 6, 4, r, 12, 12)) return false;
            for (int64_t k = 0; k < r; ++k) {
                // A loop's first line carries its count and up to 12 references from column 10 on.
                // Reference 11 stands at column 65, and reference 12 starts a new line at column
                // 10 again.
                if (k > 0 && k % 12 == 0 && !Line(line)) return false;
                int64_t ref = 0;
                if (!Number(line, std::size_t(10 + 5 * (k % 12)), 5, ref)) return false;
                if (skip) continue;
                // Only the size of the reference counts: -3 and 3 both name the third line record.
                // 0 names none and fails the check below.
                const int64_t index = ref < 0 ? -ref : ref;
                if (index < 1 || index > int64_t(record.size()))
                    return Fail("参照番号 " + std::to_string(ref) + " に当たるライン記録がこの区画にありません。");
                if (record[std::size_t(index - 1)] != -1) lines.push_back(record[std::size_t(index - 1)]);
            }
        }
        if (skip) return true;
        const std::string name1 = Make_Municipality_Name(r_.Name_Mode[0], code, pref, city, ward);
        const std::string name2 = Make_Municipality_Name(r_.Name_Mode[1], code, pref, city, ward);
        // A municipality met before, in this file or an earlier one, gains the new lines and keeps
        // the second name and centre of its first polygon.
        auto found = r_.Objects_by_Name.find(name1);
        if (found != r_.Objects_by_Name.end()) {
            Map_Object& o = map_.Object_Data[std::size_t(found->second)];
            for (int32_t l : lines) o.Element.push_back(Object_Element{l, 0, {}});
            o.Element_Num = int32_t(o.Element.size());
            return true;
        }
        // The name is not registered either, so a later polygon of the same name can still make
        // the object.
        if (lines.empty()) return true;  // no line of it was imported: no object
        Map_Info& info = map_.Current_Map_Info;
        Redim_Object_Data(map_, info.Object_Num);
        Map_Object& o = map_.Object_Data[std::size_t(info.Object_Num)];
        Init_Object(o);
        o.Kind = 0;
        o.Shape = Shape_Polygon;
        o.Element.clear();
        for (int32_t l : lines) o.Element.push_back(Object_Element{l, 0, {}});
        o.Element_Num = int32_t(o.Element.size());
        o.Names[0].Name1 = name1;
        o.Names[0].Name2 = name2;
        // A provisional centre taken from the file; the import run later passes it to the search
        // for an inner point.
        To_Map(rx, ry, o.Center[0].X, o.Center[0].Y);
        r_.Objects_by_Name.emplace(name1, info.Object_Num);
        info.Object_Num++;
        return true;
    }

    Map_Data& map_;
    Boundary_Mesh_Reading& r_;
    Import_Line_Reader in_;
    // Empty as long as nothing has failed; Read takes its result from that.
    std::string error_;
    int p_ = 0, u_ = 0, factor_ = 1;
    // Degrees, replaced at every block header and valid for the lines of that block only.
    double lon0_ = 0, lat0_ = 0;
};

bool Is_Mesh_Code(const std::string& code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string s) {
    // The cast matters for file names with non-ASCII bytes, as tolower is undefined for negative
    // values other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The path of the square's file in the folder; the name is matched without
// regard to case.  "" when there is none.
std::string Mesh_File_Path(const std::string& folder, const std::string& code, int product) {
    const std::string name = code + (product == 1 ? ".sby" : ".mby");
    const std::string exact = (std::filesystem::path(folder) / name).string();
    if (File_Exist(exact)) return exact;
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    // Sorting makes the choice repeatable when several names differ only in case: of "5339.MBY"
    // and "5339.Mby" the first is taken.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (Lower(n) == name) return (std::filesystem::path(folder) / n).string();
    return {};
}

// The index is the line kind number that Line_Record stores, so the order must not change.
const char* const Boundary_Kind_Names[6] = {"都府県界", "支庁界", "郡市・特別区界", "町村・区界", "海岸線", "湖岸線"};

}  // namespace

bool Read_Boundary_Mesh_File(Map_Data& map, const std::string& path, const std::string& code,
                             Boundary_Mesh_Reading& reading, std::string& message) {
    // The reader's constructor indexes four characters of the code unchecked, so this test has to
    // come first.
    if (!Is_Mesh_Code(code)) {
        message = code + "は１次メッシュのコードではありません。";
        return false;
    }
    return Mesh_File_Reader(map, code, reading).Read(path, message);
}

bool Check_Boundary_Mesh_Request(const Boundary_Mesh_Request& request, std::string& message) {
    if (request.Codes.empty()) {
        message = "取得範囲を指定してください";
        return false;
    }
    for (const std::string& code : request.Codes) {
        if (!Is_Mesh_Code(code)) {
            message = code + "は１次メッシュのコードではありません。";
            return false;
        }
        // Looks for every file before the import begins, so a missing square is reported before
        // any map data changes.
        if (Mesh_File_Path(request.Folder, code, request.Product).empty()) {
            message = "フォルダ内にファイルが見つかりません。";
            return false;
        }
    }
    const auto ticked = std::count(request.Naming.begin(), request.Naming.end(), true);
    if (ticked == 0) {
        message = "オブジェクト名を設定してください。";
        return false;
    }
    if (ticked > 2) {
        message = "取得できるオブジェクト名は２つまでです。";
        return false;
    }
    return true;
}

bool Import_Boundary_Mesh(const Map_Import_Env& env, const Boundary_Mesh_Request& request, ProgressLabel* progress,
                          std::string& message) {
    if (!Check_Boundary_Mesh_Request(request, message)) return false;
    Boundary_Mesh_Reading reading;
    // Any product other than 1 counts as 0, matching the choice of file extension in
    // Mesh_File_Path.
    reading.Product = request.Product == 1 ? 1 : 0;
    reading.Name_Mode = {-1, -1};
    // The ticked options fill the two names in order: {false, true, false, true} gives modes 1 and
    // 3, and a single tick leaves the second at -1.
    for (int i = 0, slot = 0; i < 4; ++i)
        if (request.Naming[std::size_t(i)] && slot < 2) reading.Name_Mode[std::size_t(slot++)] = i;
    // The extent of the squares in degrees.
    Rect_Data codes;
    for (std::size_t i = 0; i < request.Codes.size(); ++i) {
        const std::string& c = request.Codes[i];
        const float lat = float((c[0] - '0') * 10 + (c[1] - '0')), lon = float((c[2] - '0') * 10 + (c[3] - '0'));
        if (i == 0)
            codes = Rect_Data{lon, lat, lon, lat};
        else
            Extend_Rect_by_Point(lon, lat, codes);
    }
    // The union is built from the codes' south-west corners, so one square is added at the far
    // edges. Latitude codes are degrees times 1.5: 5339 alone gives 139 to 140 east and 35.33 to
    // 36 north.
    const Rect_Data degrees{codes.X1 + 100, float(codes.Y1 / 1.5), codes.X2 + 1 + 100, float((codes.Y2 + 1) / 1.5)};

    Map_Data& map = *env.Map;
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    Set_LatLong_Header(
        info, std::string(reading.Product == 1 ? "数値地図200000" : "数値地図25000") + "（行政界・海岸線）より作成",
        Datum_Tokyo, Get_Rect_Center(degrees));
    // The reader uses fixed numbers, group 0 and line kinds 0 to 5, so these must be the first
    // ones made, in this order.
    Add_ObjectKind(map, "市区町村", Shape_Polygon, -1);
    std::string link_text = "市区町村";
    for (int k = 0; k < 6; ++k) {
        const bool thick = k == 0 || k == 4 || k == 5;
        Add_LineKind(map, Boundary_Kind_Names[k],
                     thick ? env.Styles->LinePattern_Preset[6] : env.Styles->Default_Line_Pattern, -1);
        link_text += std::string("\t") + Boundary_Kind_Names[k];
    }
    link_text += "\r\n";
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("数値地図（行政界・海岸線）読み込み中", int64_t(request.Codes.size()));
    }
    for (std::size_t i = 0; i < request.Codes.size(); ++i) {
        if (progress) progress->Set_Value(int64_t(i));
        const std::string path = Mesh_File_Path(request.Folder, request.Codes[i], reading.Product);
        if (!Read_Boundary_Mesh_File(map, path, request.Codes[i], reading, message)) {
            if (progress) progress->Set_Visible(false);
            return false;
        }
    }
    if (progress) progress->Set_Visible(false);
    // Also keeps the joining below from being given the range 0 to -1.
    if (info.Line_Num == 0) {
        message = "選択した範囲に読み込めるデータがありませんでした。";
        return false;
    }
    // Runs over the lines of all squares at once, and before the shapes are tested: a municipality
    // cut at a sheet border closes only when its pieces meet.
    Connect_Lines_in_Range(map, 0, info.Line_Num - 1, progress != nullptr, progress);
    const Program_Option_Info options = env.Settings ? env.Settings->Program_Option : Program_Option_Info{};
    Finish_Imported_Map(map, {true, false, false, false}, options, *env.Styles, progress);
    // The text links the group to the line kinds by name, so this comes before the unused kinds
    // are deleted.
    Set_ObjectGroup_LineKind_Link(map, link_text);
    Delete_Unused_LineKinds(map);
    std::vector<int32_t> open;
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("オブジェクトデータ変換中", info.Object_Num);
    }
    for (int32_t l = 0; l < info.Object_Num; ++l) {
        if (progress) progress->Set_Value(l);
        Map_Object& o = map.Object_Data[std::size_t(l)];
        o.Name_Num = 1;
        // The reader marked every object as a polygon; the shape is now worked out from its joined
        // lines.
        o.Shape = int16_t(Get_Object_Shape_at_Time(map, l, nullptr, nullptr, 0));
        if (o.Shape == Shape_Polygon || map.ObjectKind_Data[std::size_t(o.Kind)].Shape != Shape_Polygon) {
            float x = o.Center[0].X, y = o.Center[0].Y;
            Get_Object_InnerPoint(map, l, x, y, 0);
            o.Center[0].X = x;
            o.Center[0].Y = y;
        } else {
            // Only noted here, since deleting inside the loop would shift the numbers of the
            // objects still to be visited.
            open.push_back(l);
        }
    }
    Set_All_Object_Rect(map);
    if (progress) progress->Set_Visible(false);
    Delete_Objects(map, int32_t(open.size()), open);
    Finish_Imported_Map(map, {false, true, false, true}, options, *env.Styles, progress);
    // The merge can still be refused, so its result is the result of the whole import.
    return session.Commit(message);
}

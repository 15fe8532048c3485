/*
 * Turns picked grid squares into node grids and hands them one by one to the contour map.
 * Read_Mesh_Elevation expands the picks into file codes, finds a path for each, parses the file
 * into an array of rows from the north, and fills one shared grid from the mesh and its east,
 * south and south-east neighbours. A Mesh_Source row steers all of this: a null Record_Path
 * selects the GML parser and the folder listing, otherwise the fixed-record parser is used. The
 * code arithmetic in Get_Neighbour_MeshCode and Mesh_Elevation_Rect must agree, since one finds
 * the adjoining file and the other places its values.
 */
#include "elevation/readers/mesh_readers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <set>

#include "common/file_util.h"
#include "common/text_split.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/xml_numbers.h"
#include "common/xml_reader.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/elevation_files.h"
#include "contour/mesh_contour.h"

namespace {

// The casts matter: isspace is undefined for a negative char, which a byte of UTF-8 text can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// `place` is a power of ten: Digit(533945, 10) is 4.
int32_t Digit(int32_t code, int32_t place) { return (code / place) % 10; }

// The next line of a record file without its CR LF, of at most `longest`
// bytes; false at the end of the file, or (with `too_long`) for a longer line.
bool Next_Record_Line(std::streambuf& in, std::string& line, std::size_t longest, bool& too_long) {
    line.clear();
    too_long = false;
    int c = in.sbumpc();
    // End of file counts as "no line" only before the first byte. A last line without a line feed
    // is still returned, and an empty line returns true with `line` empty.
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.sbumpc()) {
        // Tested before the byte is added, so `line` never grows past `longest`; a CR counts
        // towards the limit.
        if (line.size() >= longest) {
            too_long = true;
            return false;
        }
        line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

int32_t Get_Neighbour_MeshCode(int32_t code, int32_t dx, int32_t dy, int32_t level) {
    // One step of carry or borrow is enough because dx and dy are at most 1 either way: -1 becomes
    // base - 1 and takes 1 from the digit above.
    auto carry = [](int32_t& v, int32_t& upper, int32_t base) {
        if (v < 0) {
            v += base;
            --upper;
        } else if (v >= base) {
            v -= base;
            ++upper;
        }
    };
    switch (level) {
    case 1:
        // The first two digits count rows northwards and the last two count columns eastwards:
        // 5339 with dx = 1, dy = 1 gives 5440.
        return (code / 100 + dy) * 100 + code % 100 + dx;
    case 2: {
        // Secondary digits run 0 to 7, so they carry at 8. For 533977 with dx = 1, dy = 1 both
        // digits reach 8, become 0 and raise the primary pair, giving 544000.
        int32_t pp = code / 10000, uu = (code / 100) % 100, q = Digit(code, 10) + dy, v = Digit(code, 1) + dx;
        carry(q, pp, 8);
        carry(v, uu, 8);
        return pp * 10000 + uu * 100 + q * 10 + v;
    }
    case 3: {
        int32_t pp = code / 1000000, uu = (code / 10000) % 100, q = Digit(code, 1000), v = Digit(code, 100);
        int32_t r = Digit(code, 10) + dy, s = Digit(code, 1) + dx;
        // The tertiary digits (base 10) must carry before the secondary ones (base 8), because the
        // first carry can itself push q or v out of range. 53397799 with dy = 1: r 10 becomes 0, q
        // 8 becomes 0, pp becomes 54, giving 54390709.
        carry(r, q, 10);
        carry(s, v, 10);
        carry(q, pp, 8);
        carry(v, uu, 8);
        return pp * 1000000 + uu * 10000 + q * 1000 + v * 100 + r * 10 + s;
    }
    default:
        return 0;
    }
}

// R and C count rows and columns of the level's own meshes from the origin, and D is how many fit
// along a primary mesh. 533945 at level 2 gives R = 428, C = 317, D = 8: longitude 139.625 to
// 139.75, latitude about 35.667 to 35.75. Adjoining meshes compute their common edge from the same
// whole number, so both get the same float. Any level other than 1 or 2 is treated as tertiary.
Rect_Data Mesh_Elevation_Rect(int32_t code, int32_t level) {
    double R = 0, C = 0, D = 1;
    if (level == 1) {
        R = code / 100;
        C = code % 100;
    } else if (level == 2) {
        R = 8 * (code / 10000) + Digit(code, 10);
        C = 8 * ((code / 100) % 100) + Digit(code, 1);
        D = 8;
    } else {
        R = 10 * (8 * (code / 1000000) + Digit(code, 1000)) + Digit(code, 10);
        C = 10 * (8 * ((code / 10000) % 100) + Digit(code, 100)) + Digit(code, 1);
        D = 80;
    }
    return Rect_Data{float(C / D + 100), float(R / D / 1.5), float((C + 1) / D + 100), float((R + 1) / D / 1.5)};
}

namespace {

// The 50 m files sit in a subfolder named by the primary code: 533945 is at 5339/533945.mem. The
// two products below lie directly in the folder.
std::string Mesh50_Path(const std::string& folder, const std::string& c) {
    return folder + "/" + c.substr(0, 4) + "/" + c + ".mem";
}
std::string Mesh250_Path(const std::string& folder, const std::string& c) { return folder + "/" + c + ".sem"; }
std::string Mesh1k_Path(const std::string& folder, const std::string& c) { return folder + "/" + c + ".tem"; }

// "FG-GML-5339-45-DEM10B-….xml": the primary and secondary codes.
std::string DEM10_Code(const std::string& u) {
    // The length test comes first because substr throws when its start is past the end. The pieces
    // are not checked for being digits here; List_DEM_Files does that.
    if (u.size() < 20 || u.substr(15, 5) != "DEM10") return {};
    return u.substr(7, 4) + u.substr(12, 2);
}
// "FG-GML-5339-45-09-DEM5A-….xml": the primary, secondary and tertiary codes.
std::string DEM5_Code(const std::string& u) {
    // Only four letters are compared, so DEM5A, DEM5B and the like are all accepted.
    if (u.size() < 22 || u.substr(18, 4) != "DEM5") return {};
    return u.substr(7, 4) + u.substr(12, 2) + u.substr(15, 2);
}

}  // namespace

// Cells times cell size must equal the mesh's extent in Mesh_Elevation_Rect, or the nodes drift
// from the rectangle: 200 x 2.25" = 450" is 1/8 degree, and 200 x 1.5" = 300" is 1/12 degree.
const Mesh_Source Mesh50_Source{200, 200, 2.25, 1.5, 2, Mesh50_Path, nullptr, 1};
const Mesh_Source Mesh250_Source{320, 320, 11.25, 7.5, 1, Mesh250_Path, nullptr, 1};
const Mesh_Source Mesh1k_Source{80, 80, 45, 30, 1, Mesh1k_Path, nullptr, 1};
const Mesh_Source DEM10_Source{1125, 750, 0.4, 0.4, 2, nullptr, DEM10_Code, 1};
// The only source whose picked code is shorter than its file codes: level 3 describes the files,
// and Parts = 10 expands a six-digit pick into up to 100 eight-digit codes.
const Mesh_Source DEM5_Source{225, 150, 0.2, 0.2, 3, nullptr, DEM5_Code, 10};

bool Read_Mesh_Record_File(const std::string& path, int32_t nX, int32_t nY, std::vector<float>& values,
                           std::string& message) {
    // The lines are read as they are needed, each no longer than any line of
    // the format may be: a file of zeros or other bytes is refused at once.
    std::ifstream in;
    std::string why;
    if (!Open_Read_Stream(path, in, &why)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    // Far above what the sources need: the widest record, 320 cells, takes 9 + 5 x 320 = 1609
    // bytes.
    constexpr std::size_t longest = 65536;
    std::string header, r;
    bool too_long = false;
    const auto too_long_message = [&](std::size_t line) {
        message = Elevation_Read_Error(path, std::to_string(line) + "行目が長すぎます（ファイルが壊れているか、種類が違います）。");
        return false;
    };
    // An empty file also returns false here, but leaves `header` empty and so is refused by the
    // length test that follows.
    if (!Next_Record_Line(*in.rdbuf(), header, longest, too_long) && too_long) return too_long_message(1);
    if (header.size() < size_t(225 + nY)) {
        message = Elevation_Read_Error(path, "ヘッダの行の有無の欄が足りません（ファイルが壊れているか、種類が違います）。");
        return false;
    }
    // Rows that are not flagged keep this value.
    std::vector<float> v(size_t(nX) * size_t(nY), -99999.f);
    size_t record = 1;
    for (int32_t y = 0; y < nY; ++y) {
        // An unflagged row has no line in the file, so nothing may be read for it. With flags 1,
        // 0, 1 the second record belongs to y = 2.
        if (header[size_t(225 + y)] != '1') continue;
        if (!Next_Record_Line(*in.rdbuf(), r, longest, too_long)) {
            if (too_long) return too_long_message(record + 1);
            message = Elevation_Read_Error(path, "行 " + std::to_string(y + 1) + " のデータがありません（ファイルが途中で切れています）。");
            return false;
        }
        ++record;
        // Nine leading bytes, then five per cell: 1009 bytes for 200 cells. Longer records pass
        // and their tail is ignored.
        if (r.size() < size_t(9 + 5 * nX)) {
            message = Elevation_Read_Error(path, std::to_string(record) + "行目のデータが短すぎます。");
            return false;
        }
        // Field x starts at byte 9 + 5x and holds tenths of a metre, so 1234 becomes 123.4.
        for (int32_t x = 0; x < nX; ++x)
            v[size_t(y) * size_t(nX) + size_t(x)] = float(Lenient_Number_Value(r.substr(size_t(9 + 5 * x), 5)) / 10);
    }
    // Assigned only after the whole file has been read, so a failure leaves the caller's array as
    // it was.
    values = std::move(v);
    return true;
}

bool Read_GML_TupleList(const std::string& path, int32_t nX, int32_t nY, std::vector<float>& values,
                        std::string& message) {
    Xml_Reader in;
    std::string why;
    if (!in.Open(path, why)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    // The start cell may come before or after the list (the coverage
    // function follows the range set): the values are placed at the end.
    int64_t start_x = 0, start_y = 0;
    // `in_list` is true between the tags of the list and selects the message for a file that
    // breaks off there. `closed` makes the first complete list the only one used.
    bool in_list = false, closed = false, named = false;
    Xml_Name start_point, tuple_list;
    const int64_t cells = int64_t(nX) * nY;
    std::vector<float> list;
    using Event = Xml_Reader::Event;
    for (Event e; (e = in.Next()) != Event::Done;) {
        if (e == Event::Failed) {
            message = Elevation_Read_Error(path, in_list && in.Cut_Short()
                                                     ? "標高の値の並びが終わっていません（ファイルが途中で切れています）。"
                                                     : in.Error());
            return false;
        }
        if (!named) {
            start_point.Set(in, "gml:startPoint");
            tuple_list.Set(in, "gml:tupleList");
            named = true;
        }
        if (e == Event::Start) {
            if (!closed && tuple_list(in)) in_list = true;
            continue;
        }
        if (start_point(in)) {
            // The text is "x y" in cells. A lone number leaves start_y at 0, and if there are
            // several start points the last one counts.
            const std::string_view inner = Trim(in.Text());
            const size_t blank = inner.find_first_of(" \t\r\n");
            start_x = Truncated_Int64_or(Lenient_Number_Value(inner.substr(0, blank)), 0);
            start_y = blank == std::string_view::npos ? 0
                                                      : Truncated_Int64_or(Lenient_Number_Value(Trim(inner.substr(blank + 1))), 0);
        } else if (in_list && tuple_list(in)) {
            in_list = false;
            closed = true;
            // Tuples "kind,value" apart by blanks; the value is the elevation.
            const std::string_view t = in.Text();
            // The count check below keeps the list within `cells`, so this one allocation is
            // enough.
            list.reserve(std::size_t(cells));
            auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
            for (const char *p = t.data(), *end = t.data() + t.size(); p < end;) {
                while (p < end && blank(*p)) ++p;
                const char* tuple = p;
                while (p < end && !blank(*p)) ++p;
                // A piece without a comma is skipped and fills no cell. Blanks after the last
                // tuple end up here too, as a piece of length 0.
                const void* comma = std::memchr(tuple, ',', std::size_t(p - tuple));
                if (!comma) continue;
                // Checked before adding, so an overlong list is refused at its first surplus value
                // instead of being collected in full.
                if (int64_t(list.size()) >= cells) {
                    message = Elevation_Read_Error(path, "標高の値がメッシュの数（" + std::to_string(cells) + "）より多くあります。");
                    return false;
                }
                const char* value = static_cast<const char*>(comma) + 1;
                list.push_back(float(Xml_Number_Value(std::string_view(value, std::size_t(p - value)))));
            }
        }
    }
    if (!closed) {
        message = Elevation_Read_Error(path, "標高の値の並び（gml:tupleList）がありません。");
        return false;
    }
    // The list is laid out from the start cell: start "5 2" with 225 columns gives 2 x 225 + 5 =
    // 455. Clamping keeps a wild start from overflowing the product or going negative.
    const int64_t at = std::clamp<int64_t>(start_y, 0, nY) * nX + std::clamp<int64_t>(start_x, 0, nX);
    // Keeps the copy below inside the array; a start past the last cell is refused here as well.
    if (at + int64_t(list.size()) > cells) {
        message = Elevation_Read_Error(path, "標高の値が開始位置からメッシュの終わりまでの数より多くあります。");
        return false;
    }
    // Cells after the end of a short list stay 0, just like those before the start.
    std::vector<float> v(size_t(cells), 0.f);
    std::copy(list.begin(), list.end(), v.begin() + at);
    values = std::move(v);
    return true;
}

std::vector<DEM_File> List_DEM_Files(const std::string& folder, const Mesh_Source& source) {
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    // The order decides which file wins when two share a code, so the result does not depend on
    // how the folder is listed.
    std::sort(names.begin(), names.end());
    std::vector<DEM_File> out;
    std::set<int32_t> seen;
    for (const std::string& name : names) {
        // The upper-cased copy is used only for matching; the entry keeps the name as listed,
        // which is needed to open the file where case matters.
        const std::string u = Upper_Ascii(name);
        if (u.rfind("FG-GML", 0) != 0 || u.size() < 4 || u.substr(u.size() - 4) != ".XML") continue;
        const std::string digits = source.DEM_Code ? source.DEM_Code(u) : std::string();
        if (digits.empty()) continue;
        // atoi would stop quietly at a letter and yield the code of some other mesh, so such names
        // are dropped first.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        const int32_t code = std::atoi(digits.c_str());
        if (seen.insert(code).second) out.push_back({code, name});
    }
    return out;
}

bool Read_Mesh_Elevation(const Mesh_Source& m, const std::string& folder, const std::vector<Mesh_Sheet>& meshes,
                         clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work,
                         std::string& missing, std::string& message) {
    const bool gml = !m.Record_Path;
    std::vector<DEM_File> dem;
    if (gml) dem = List_DEM_Files(folder, m);
    auto dem_name = [&](int32_t code) -> std::string {
        for (const DEM_File& f : dem)
            if (f.Code == code) return f.Name;
        return {};
    };
    std::vector<int32_t> codes;
    for (const Mesh_Sheet& s : meshes) {
        const int32_t code = std::atoi(s.Code.c_str());
        // Record files are queued unchecked; a missing one is noticed when its turn comes in the
        // reading loop.
        if (!gml) {
            codes.push_back(code);
        } else if (m.Parts == 1) {
            if (dem_name(code).empty())
                missing += s.Code + "\r\n";
            else
                codes.push_back(code);
        } else {
            // The picked mesh's parts, row by row: code, row, column.
            bool any = false;
            for (int32_t r = 0; r < m.Parts; ++r)
                for (int32_t c = 0; c < m.Parts; ++c) {
                    // Appends the row and column digits: 533945 with r = 0, c = 9 gives 53394509.
                    const int32_t part = (code * m.Parts + r) * m.Parts + c;
                    if (!dem_name(part).empty()) {
                        codes.push_back(part);
                        any = true;
                    }
                }
            // A pick with some of its parts is read without remark; it is reported only when it
            // has none.
            if (!any) missing += s.Code + "\r\n";
        }
    }
    // Used for the sides test at the end of each pass: which neighbours belong to this run.
    const std::set<int32_t> reading(codes.begin(), codes.end());
    auto path_of = [&](int32_t code) -> std::string {
        if (!gml) return m.Record_Path(folder, std::to_string(code));
        const std::string name = dem_name(code);
        return name.empty() ? std::string() : folder + "/" + name;
    };
    const int32_t nX = m.Cells_X, nY = m.Cells_Y;
    const double cw = float(m.Cell_Width / 3600), ch = float(m.Cell_Height / 3600);
    if (files) {
        files->Set_Visible(true);
        files->Start("標高メッシュデータ読み込み中", int64_t(codes.size()));
    }
    std::vector<float> v;
    bool ok = true;
    for (size_t i = 0; ok && i < codes.size(); ++i) {
        if (files) files->Set_Value(int64_t(i));
        const int32_t code = codes[i];
        const Rect_Data r = Mesh_Elevation_Rect(code, m.Level);
        // Nodes lie on cell centres, so the first is half a cell in from the north-west corner. nX
        // + 1 nodes span nX cells, which is the full mesh width, and the last column falls on the
        // first centres of the eastern neighbour. The height is negative because rows run
        // southwards.
        grid.SetMeshInfo(nX + 1, nY + 1, double(r.X2) - r.X1, -(double(r.Y2) - r.Y1), r.X1 + cw / 2, r.Y2 - ch / 2);
        bool own = true;
        // k = 1 is the mesh to the south and l = 1 the one to the east. The mesh itself comes
        // first, so when its file is missing no neighbour is opened.
        for (int32_t k = 0; own && ok && k < 2; ++k) {
            for (int32_t l = 0; l < 2; ++l) {
                const int32_t source = Get_Neighbour_MeshCode(code, l, -k, m.Level);
                const std::string path = path_of(source);
                const bool exists = !path.empty() && File_Exist(path);
                if (!exists) {
                    if (k == 0 && l == 0) {
                        missing += (path.empty() ? std::to_string(code) : path) + "\r\n";
                        own = false;
                        break;
                    }
                    continue;  // lent from the mesh's own edge below
                }
                // A neighbour's file is parsed whole even though one row or column is used, and
                // one that cannot be read ends the run like the mesh's own.
                if (!(gml ? Read_GML_TupleList(path, nX, nY, v, message) : Read_Mesh_Record_File(path, nX, nY, v, message))) {
                    ok = false;
                    break;
                }
                // The mesh fills nX x nY nodes, the eastern neighbour one column at x = nX, the
                // southern one row at y = nY, and the south-eastern a single corner node.
                const int32_t rows = k == 0 ? nY : 1, cols = l == 0 ? nX : 1;
                for (int32_t y = 0; y < rows; ++y)
                    for (int32_t x = 0; x < cols; ++x)
                        grid.SetMeshValue(x + l * nX, y + k * nY, v[size_t(y) * size_t(nX) + size_t(x)]);
            }
        }
        if (!ok) break;
        if (!own) continue;
        // Neighbours without file: the mesh's last column and row stand in.
        auto have = [&](int32_t dx, int32_t dy) {
            const std::string p = path_of(Get_Neighbour_MeshCode(code, dx, dy, m.Level));
            return !p.empty() && File_Exist(p);
        };
        const bool east = have(1, 0), south = have(0, -1), south_east = have(1, -1);
        if (!east)
            for (int32_t y = 0; y < nY; ++y) grid.SetMeshValue(nX, y, grid.GetMeshValue(nX - 1, y));
        if (!south)
            for (int32_t x = 0; x < nX; ++x) grid.SetMeshValue(x, nY, grid.GetMeshValue(x, nY - 1));
        // Must follow the reading above, since it takes the nearest real value: the end of the
        // southern row if there is one, else the foot of the eastern column, else the mesh's own
        // last cell.
        if (!south_east)
            grid.SetMeshValue(nX, nY, south ? grid.GetMeshValue(nX - 1, nY) : east ? grid.GetMeshValue(nX, nY - 1)
                                                                                    : grid.GetMeshValue(nX - 1, nY - 1));
        // West, north, east, south, as steps of dx and dy. A side is true when the mesh beyond it
        // is not among the codes of this run.
        static constexpr std::array<std::array<int32_t, 2>, 4> side_neighbour{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
        std::array<bool, 4> sides{};
        for (size_t s = 0; s < 4; ++s)
            sides[s] = !reading.count(Get_Neighbour_MeshCode(code, side_neighbour[s][0], side_neighbour[s][1], m.Level));
        // The one grid is refilled on the next pass, so it has to be handed over here. Meshes
        // added before a later failure have already gone to the map.
        map.Add_Grid(grid, sides, work);
    }
    if (files) files->Set_Visible(false);
    return ok;
}

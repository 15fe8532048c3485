/*
 * Makes map objects for the squares of a latitude and longitude grid, each named by its mesh code,
 * over a rectangle (limited to chosen polygons if there are some) or from a list of codes. Both
 * entry points find or make the level's group and line kind, collect the wanted squares in a
 * Cell_Grid and hand it to Make_Mesh_Objects. Codes the group already holds are left out on the
 * way, so a repeated run adds only new squares. Levels 3 to 6 divide the third-level square, which
 * is level 2 here.
 */
#include "geominput/mesh_maker.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "common/mesh_code.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_geometry.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// Parts per side of the base cell, by level: levels 0 to 2 are whole cells, and level 6 has 10 x
// 10 parts in a third-level square.
constexpr int32_t Mesh_Divide[7] = {1, 1, 1, 2, 4, 8, 10};

// The level's base cell: the square itself for levels 0..2, the third-level
// square for the finer ones.
void Base_Size(int32_t level, double& w, double& h) { Get_Mesh_Size(level < 2 ? level : 2, w, h); }

// Codes of levels 0..2 from a point inside the square.
std::string Base_Code(int32_t level, double lat, double lon) {
    // For latitude 35.68 and longitude 139.76, a is 53.52, so p = 53 and u = 39. The remainders
    // give q = floor(4.16) = 4 and v = floor(6.08) = 6. Of the seconds, 48 / 30 gives r = 1 and 36
    // / 45 gives w = 0, so the code is "53394610".
    const double a = lat * 1.5;
    const int64_t p = int64_t(std::floor(a)), u = int64_t(std::floor(lon - 100));
    std::string code = std::to_string(p) + std::to_string(u);
    if (level == 0) return code;
    const int64_t q = int64_t(std::floor((a - double(p)) * 8));
    const int64_t v = int64_t(std::floor((lon - std::floor(lon)) * 8));
    code += std::to_string(q) + std::to_string(v);
    if (level == 1) return code;
    // Thirty seconds of latitude and forty-five of longitude (the centre of
    // a square reads the same as its rounded seconds would).
    const int64_t r = int64_t(std::floor(std::fmod(lat * 3600, 300.0) / 30));
    const int64_t w = int64_t(std::floor(std::fmod(lon * 3600, 450.0) / 45));
    return code + std::to_string(r) + std::to_string(w);
}

// The digits of sub-cell (row i, column j from the south-west) of a third-
// level square divided n times each way.
std::string Sub_Digits(int32_t level, int32_t i, int32_t j) {
    // Numbers the four quarters of a square: 1 south-west, 2 south-east, 3 north-west, 4
    // north-east.
    auto quarter = [](int32_t row, int32_t col) { return char('1' + 2 * row + col); };
    switch (level) {
    case 3:
        return std::string(1, quarter(i, j));
    case 4:
        return {quarter(i / 2, j / 2), quarter(i % 2, j % 2)};
    case 5:
        // Each digit halves the square once more, from coarse to fine. Row 5, column 2 of 8 gives
        // the quarters (1,0), (0,1) and (1,0), so "323".
        return {quarter(i / 4, j / 4), quarter((i / 2) % 2, (j / 2) % 2), quarter(i % 2, j % 2)};
    case 6:
        return {char('0' + i), char('0' + j)};
    default:
        return {};
    }
}

// The level's group and line kind, made when the map has none yet, and the
// codes the group already holds.
struct Level_Target {
    int32_t Group = -1;
    int32_t Line_Kind = -1;
    // Codes are compared as numbers. The longest one has 11 digits, which a double holds exactly.
    std::set<double> Existing;
};

Level_Target Get_Mesh_Group_LineKind(Map_Data& map, const Style_Presets& presets, int32_t level, int32_t shape) {
    Map_Info& info = map.Current_Map_Info;
    Level_Target t;
    // The first group with this mesh level is taken over as it is; its shape is not changed to the
    // requested one.
    for (int32_t g = 0; g < info.ObjectKind_Num && t.Group < 0; ++g)
        if (map.ObjectKind_Data[std::size_t(g)].Mesh == level) t.Group = g;
    if (t.Group < 0) {
        Object_Kind k;
        k.Name = Mesh_Level_Name(level);
        k.Shape = shape == Mesh_Point ? Shape_Point : Shape_Polygon;
        k.Mesh = level;
        t.Group = Add_ObjectKind_Record(map, k);
    } else {
        for (int32_t o = 0; o < info.Object_Num; ++o) {
            const Map_Object& ob = map.Object_Data[std::size_t(o)];
            if (ob.Kind == t.Group && ob.Name_Num > 0) t.Existing.insert(Lenient_Number_Value(ob.Names[0].Name1));
        }
    }
    // Points need no frame, so Line_Kind stays -1 and must not be used for them.
    if (shape == Mesh_Point) return t;
    for (int32_t k = 0; k < info.LineKind_Num && t.Line_Kind < 0; ++k)
        if (map.LineKind_Data[std::size_t(k)].Mesh == level) t.Line_Kind = k;
    if (t.Line_Kind < 0) {
        t.Line_Kind = Add_LineKind(map, Mesh_Level_Name(level) + "枠", presets.Blank_Line_Pattern, level);
        std::vector<bool>& use = map.ObjectKind_Data[std::size_t(t.Group)].Use_LineKind;
        // The group's list of usable line kinds may be shorter than the new index, so it grows
        // before the kind is switched on.
        if (use.size() <= std::size_t(t.Line_Kind)) use.resize(std::size_t(t.Line_Kind) + 1, false);
        use[std::size_t(t.Line_Kind)] = true;
    }
    return t;
}

bool Is_New_Code(const Level_Target& t, const std::string& code) {
    return t.Existing.count(Lenient_Number_Value(code)) == 0;
}

// The fine cells to make, by (row, column) from the south-west; the value is
// the code and, once made, the object.
struct Mesh_Cell {
    std::string Code;
    int32_t Object = -1;
};
using Cell_Grid = std::map<std::pair<int64_t, int64_t>, Mesh_Cell>;

// Appends a line of the points with the line kind and its rectangle.
int32_t Add_Frame_Line(Map_Data& map, int32_t kind, std::vector<Point_Data> points) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Line_Num;
    Redim_Line_Data(map, n);
    Map_Line& l = map.Line_Data[std::size_t(n)];
    Init_Line(l);
    l.Point_Num = int32_t(points.size());
    l.Points = std::move(points);
    l.Kind[0].Kind = kind;
    info.Line_Num = n + 1;
    Set_Line_Rect(map, n);
    return n;
}

// Makes the objects of every cell with a code, rows from the south, columns
// from the west, with origin (x0, y0) and fine cell size cw x ch.
void Make_Mesh_Objects(Map_Data& map, const Level_Target& t, int32_t shape, Cell_Grid& cells, double x0, double y0,
                       double cw, double ch) {
    const Map_Info& info = map.Current_Map_Info;
    // The map is sorted by row and then column, so the cells to the west and south of the current
    // one have been made before it. The sharing of sides below depends on this order.
    for (auto& [key, cell] : cells) {
        const auto [r, c] = key;
        auto to_map = [&](double lon, double lat) {
            Point_Data p;
            IdoKedo_to_Zahyo(p.X, p.Y, float(lon), float(lat), info);
            return p;
        };
        const Point_Data sw = to_map(x0 + cw * double(c), y0 + ch * double(r));
        const Point_Data se = to_map(x0 + cw * double(c + 1), y0 + ch * double(r));
        const Point_Data ne = to_map(x0 + cw * double(c + 1), y0 + ch * double(r + 1));
        const Point_Data nw = to_map(x0 + cw * double(c), y0 + ch * double(r + 1));
        const Point_Data centre = to_map(x0 + cw * (double(c) + 0.5), y0 + ch * (double(r) + 0.5));
        Add_PointObject_DefAttr(map, t.Group, cell.Code, centre.X, centre.Y, "");
        // The object just appended is the last one; its index is kept in the cell for the
        // neighbours that follow.
        const int32_t o = map.Current_Map_Info.Object_Num - 1;
        cell.Object = o;
        if (shape == Mesh_Point) continue;
        std::vector<int32_t> lines;
        if (shape == Mesh_Own_Ring) {
            // The first corner is repeated at the end to close the ring. Such a square has a
            // single line of its own and shares no side.
            lines.push_back(Add_Frame_Line(map, t.Line_Kind, {sw, se, ne, nw, sw}));
        } else {
            // West and south sides come from the neighbours made before.
            auto neighbour_side = [&](int64_t nr, int64_t nc, int side) -> int32_t {
                // Gives -1 when the neighbour is not part of this run, for instance because it
                // lies outside the outline or its code exists already. The cell then draws that
                // side itself.
                const auto it = cells.find({nr, nc});
                if (it == cells.end() || it->second.Object < 0) return -1;
                return map.Object_Data[std::size_t(it->second.Object)].Element[std::size_t(side)].Number;
            };
            // Elements are stored as west, south, east, north, so 2 is the western neighbour's
            // east side and 3 below is the southern neighbour's north side. In a block of 2 x 2
            // cells the cells add 4, 3, 3 and 2 lines, 12 in place of 16. Changing the order of
            // `lines` would break this lookup.
            int32_t west = neighbour_side(r, c - 1, 2);
            if (west < 0) west = Add_Frame_Line(map, t.Line_Kind, {sw, nw});
            int32_t south = neighbour_side(r - 1, c, 3);
            if (south < 0) south = Add_Frame_Line(map, t.Line_Kind, {sw, se});
            const int32_t east = Add_Frame_Line(map, t.Line_Kind, {se, ne});
            const int32_t north = Add_Frame_Line(map, t.Line_Kind, {ne, nw});
            lines = {west, south, east, north};
        }
        Map_Object& ob = map.Object_Data[std::size_t(o)];
        // The object was added as a point at the centre and becomes a polygon only here, when its
        // lines are known.
        ob.Shape = Shape_Polygon;
        ob.Element_Num = int32_t(lines.size());
        ob.Element.assign(lines.size(), Object_Element{});
        for (std::size_t i = 0; i < lines.size(); ++i) ob.Element[i].Number = lines[i];
        // Y1 is the north side here, whereas in the latitude rectangles of this code Y1 is the
        // south.
        ob.Rect = Rect_Data{sw.X, nw.Y, se.X, sw.Y};
    }
}

// Which cells of a grid lie inside the outline: a cell whose centre or one
// of whose corners lies within a pair of crossings of its row's line.
std::vector<bool> Check_Cells_in_Outline(const Map_Data& map, const std::vector<int32_t>& outline, double x0,
                                         double y0, int64_t cols, int64_t rows, double cw, double ch) {
    // Without an outline every cell is taken.
    std::vector<bool> taken(std::size_t(cols * rows), outline.empty());
    if (outline.empty()) return taken;
    const Map_Info& info = map.Current_Map_Info;
    std::vector<float> cross;
    auto inside_row = [&](double lat, const std::vector<double>& lons, std::vector<bool>& out) {
        float mx = 0, my = 0;
        IdoKedo_to_Zahyo(mx, my, float(x0), float(lat), info);
        const int32_t n = Get_Cross_X(map, mx, my, int32_t(outline.size()), outline, cross);
        for (std::size_t k = 0; k < lons.size(); ++k) {
            float px = 0, py = 0;
            IdoKedo_to_Zahyo(px, py, float(lons[k]), float(lat), info);
            bool in = false;
            // Crossings are read in pairs, entry and exit, so the gap between the second and the
            // third crossing is outside. A point exactly on a crossing counts as inside.
            for (int32_t e = 0; e + 1 < n && !in; e += 2) in = cross[std::size_t(e)] <= px && px <= cross[std::size_t(e) + 1];
            out[k] = in;
        }
    };
    std::vector<double> centres(static_cast<std::size_t>(cols)), nodes(static_cast<std::size_t>(cols + 1));
    for (int64_t c = 0; c < cols; ++c) centres[std::size_t(c)] = x0 + cw * (double(c) + 0.5);
    for (int64_t c = 0; c <= cols; ++c) nodes[std::size_t(c)] = x0 + cw * double(c);
    const auto n_nodes = static_cast<std::size_t>(cols + 1);
    std::vector<bool> below(n_nodes), above(n_nodes), middle(n_nodes - 1);
    // The corners of a row's upper edge are also the lower corners of the next row. Swapping the
    // two vectors saves testing them twice: three rows need four edge scans and three centre
    // scans.
    inside_row(y0, nodes, below);
    for (int64_t r = 0; r < rows; ++r) {
        inside_row(y0 + ch * double(r + 1), nodes, above);
        inside_row(y0 + ch * (double(r) + 0.5), centres, middle);
        for (int64_t c = 0; c < cols; ++c)
            taken[std::size_t(r * cols + c)] = middle[std::size_t(c)] || below[std::size_t(c)] ||
                                               below[std::size_t(c + 1)] || above[std::size_t(c)] ||
                                               above[std::size_t(c + 1)];
        std::swap(below, above);
    }
    return taken;
}

// Whether the text is a code of the level: its length, its digits, the
// second-level digits 0..7 and the quarter digits 1..4.
bool Is_Level_Code(int32_t level, const std::string& code) {
    // The length comes first, because the tests below read fixed positions of the code.
    if (int32_t(code.size()) != Mesh_Code_Length(level)) return false;
    for (char ch : code)
        if (ch < '0' || ch > '9') return false;
    if (level >= 1 && (code[4] > '7' || code[5] > '7')) return false;
    if (level >= 3 && level <= 5)
        for (std::size_t i = 8; i < code.size(); ++i)
            if (code[i] < '1' || code[i] > '4') return false;
    return true;
}

}  // namespace

std::string Mesh_Code_at(int32_t level, double latitude, double longitude) {
    if (level < 0 || level > 6) return {};
    if (level <= 2) return Base_Code(level, latitude, longitude);
    const std::string third = Base_Code(2, latitude, longitude);
    // The part from the seconds within the third-level square.
    const int32_t n = Mesh_Divide[level];
    // Continues the example of latitude 35.68 and longitude 139.76 at level 3: 18 of the 30
    // seconds and 36 of the 45 lie behind the point, so i = 1 and j = 1 and the code is
    // "533946104". The limits in the next two lines keep a rounding error from giving a part
    // outside 0 to n - 1.
    const double dy = std::fmod(latitude * 3600, 30.0), dx = std::fmod(longitude * 3600, 45.0);
    const int32_t i = std::min(n - 1, std::max(0, int32_t(std::floor(dy / (30.0 / n)))));
    const int32_t j = std::min(n - 1, std::max(0, int32_t(std::floor(dx / (45.0 / n)))));
    return third + Sub_Digits(level, i, j);
}

int32_t Make_Mesh_in_Rect(Map_Data& map, const Style_Presets& presets, int32_t level, int32_t shape,
                          const Rect_Data& rect, const std::vector<int32_t>& polygons, int32_t date,
                          ProgressLabel* progress, std::string& message) {
    if (level < 0 || level > 6) return 0;
    double w = 0, h = 0;
    Base_Size(level, w, h);
    // The origin: the last boundary west of (and south of) the rectangle's
    // corner, never west of 120 degrees east nor south of 20 north.
    auto origin = [](double base, double step, float edge) {
        // Starts two steps early and moves up by comparisons in float, the precision of the
        // rectangle. An edge exactly on a boundary gets the boundary before it: base 120, step 1
        // and edge 139 give 138.
        int64_t k = std::max<int64_t>(0, int64_t(std::floor((double(edge) - base) / step)) - 2);
        while (k > 0 && float(base + step * double(k)) >= edge) --k;
        while (float(base + step * double(k + 1)) < edge) ++k;
        return base + step * double(k);
    };
    const double x0 = origin(120, w, rect.X1), y0 = origin(20, h, rect.Y1);
    // The two extra cells cover the part before the rectangle and the one after it. From 139 to
    // 141 with a width of 1 the origin is 138 and cols is 4, which reaches 142.
    const int64_t cols = int64_t(std::floor((double(rect.X2) - double(rect.X1)) / w)) + 2;
    const int64_t rows = int64_t(std::floor((double(rect.Y2) - double(rect.Y1)) / h)) + 2;
    const int64_t divide = Mesh_Divide[level];
    // The product is formed in double, so a huge rectangle cannot overflow it. It counts the
    // finest parts, before any outline reduces them, and nothing has been added to the map yet.
    if (!(cols > 0 && rows > 0) || double(cols) * double(rows) * double(divide * divide) > double(Mesh_Cell_Limit)) {
        message = "作成するメッシュの数が多すぎます。範囲を狭めるか、大きなメッシュを選んでください。";
        return -1;
    }
    std::vector<int32_t> outline;
    // Without polygons the outline stays empty and the whole rectangle is filled.
    if (!polygons.empty()) {
        Rect_Data unused;
        Get_Outer_Lines_of_Objects(map, polygons, int32_t(polygons.size()), date, outline, unused);
    }
    const int32_t before = map.Current_Map_Info.Object_Num;
    const Level_Target t = Get_Mesh_Group_LineKind(map, presets, level, shape);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("メッシュオブジェクト設定１", rows);
    }
    std::vector<bool> taken = Check_Cells_in_Outline(map, outline, x0, y0, cols, rows, w, h);
    if (progress) progress->Start("メッシュオブジェクト設定２", int64_t(outline.size()));
    const Map_Info& info = map.Current_Map_Info;
    // Also takes the cells that hold a vertex of the outline. A polygon small enough to lie
    // between a cell's centre and corners would be missed by the row test alone.
    for (std::size_t k = 0; k < outline.size(); ++k) {
        if (progress && k % 10 == 0) progress->Set_Value(int64_t(k));
        const Map_Line& l = map.Line_Data[std::size_t(outline[k])];
        for (int32_t v = 0; v < l.Point_Num; ++v) {
            float lon = 0, lat = 0;
            Zahyo_to_IdoKedo(lon, lat, l.Points[std::size_t(v)].X, l.Points[std::size_t(v)].Y, info);
            const double c = std::floor((double(lon) - x0) / w), r = std::floor((double(lat) - y0) / h);
            // The range is tested in double, before the conversion to an index, because the
            // outline may reach far beyond the grid.
            if (c >= 0 && r >= 0 && c < double(cols) && r < double(rows)) taken[std::size_t(int64_t(r) * cols + int64_t(c))] = true;
        }
    }
    // The parts of the finer levels against the outline, over the whole
    // fine grid at once (the rows of parts share their crossings).
    const int64_t fine_cols = cols * divide;
    std::vector<bool> fine;
    if (level > 2)
        fine = Check_Cells_in_Outline(map, outline, x0, y0, fine_cols, rows * divide, w / double(divide),
                                      h / double(divide));
    Cell_Grid cells;
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < cols; ++c) {
            if (!taken[std::size_t(r * cols + c)]) continue;
            // The code is read at the cell's centre, half a cell from any boundary, so that
            // rounding does not give the neighbour's code.
            const double cx = double(float(x0 + (double(c) + 0.5) * w)), cy = double(float(y0 + (double(r) + 0.5) * h));
            const std::string base = Base_Code(level, cy, cx);
            if (level <= 2) {
                if (Is_New_Code(t, base)) cells[{r, c}].Code = base;
                continue;
            }
            for (int64_t i = 0; i < divide; ++i)
                for (int64_t j = 0; j < divide; ++j) {
                    // The base cell was taken as a whole; this picks its parts. With divide 2 and
                    // 4 columns, part (0, 1) of cell (1, 2) is at 2 * 8 + 4 + 1 = 21.
                    if (!fine[std::size_t((r * divide + i) * fine_cols + c * divide + j)]) continue;
                    const std::string code = base + Sub_Digits(level, int32_t(i), int32_t(j));
                    // A code left out here leaves no entry in the grid, so neighbours do not look
                    // for a shared side there.
                    if (Is_New_Code(t, code)) cells[{r * divide + i, c * divide + j}].Code = code;
                }
        }
    if (progress) progress->Start("メッシュオブジェクト設定３", rows * divide + 1);
    Make_Mesh_Objects(map, t, shape, cells, x0, y0, w / double(divide), h / double(divide));
    if (progress) progress->Set_Visible(false);
    const int32_t added = map.Current_Map_Info.Object_Num - before;
    Rect_Data extent;
    // The extent changes only when objects were added and a rectangle could be found for them.
    if (added > 0 && Get_Map_Rect(map, extent)) map.Current_Map_Info.Extent = extent;
    return added;
}

bool Make_Mesh_from_Codes(Map_Data& map, const Style_Presets& presets, int32_t level, int32_t shape,
                          const std::vector<std::string>& codes, int32_t& added, std::string& message) {
    added = 0;
    // All codes are checked before the group is looked up, so a wrong one leaves the map as it
    // was.
    for (const std::string& code : codes)
        if (!Is_Level_Code(level, code)) {
            message = Mesh_Level_Name(level) + "ではないメッシュが含まれています。\r\n" + code;
            return false;
        }
    const int32_t before = map.Current_Map_Info.Object_Num;
    const Level_Target t = Get_Mesh_Group_LineKind(map, presets, level, shape);
    double cw = 0, ch = 0;
    Get_Mesh_Size(level, cw, ch);
    std::vector<std::pair<std::string, Rect_Data>> found;
    Rect_Data all{};
    for (const std::string& code : codes) {
        if (!Is_New_Code(t, code)) continue;
        Rect_Data r;
        MeshCode_to_Rect(r, level, code);
        // The first rectangle starts the union; extending the empty initial one would draw it
        // towards the point (0, 0).
        if (found.empty())
            all = r;
        else
            Extend_Rect_by_Rect(r, all);
        found.emplace_back(code, r);
    }
    Cell_Grid cells;
    for (const auto& [code, r] : found) {
        // Row and column come from the centre of the square: with the western edge at 139 and a
        // width of 1, a square from 141 to 142 gives floor(2.5) = 2. A code listed twice lands on
        // the same key and makes one object.
        const int64_t c = int64_t(std::floor(((double(r.X1) + double(r.X2)) / 2 - double(all.X1)) / cw));
        const int64_t row = int64_t(std::floor(((double(r.Y1) + double(r.Y2)) / 2 - double(all.Y1)) / ch));
        cells[{row, c}].Code = code;
    }
    // The union's south-west corner is the origin. Gaps between the listed squares are allowed, as
    // only squares in the grid share sides.
    Make_Mesh_Objects(map, t, shape, cells, all.X1, all.Y1, cw, ch);
    added = map.Current_Map_Info.Object_Num - before;
    Rect_Data extent;
    if (added > 0 && Get_Map_Rect(map, extent)) map.Current_Map_Info.Extent = extent;
    return true;
}

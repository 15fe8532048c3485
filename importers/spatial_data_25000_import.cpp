/*
 * Builds a map from staged XML features of the 1:25,000 spatial data. Import_Spatial_25000 reads
 * the chosen files into a staging record, checks them, opens an import session and drives
 * Spatial_Build, whose passes walk the staged lines or points and append object groups, lines and
 * objects. The line kinds go in first because the passes use their positions 0 to 27 as fixed
 * numbers, and the map header is set earlier still because coordinates are projected through it.
 * Unused kinds and empty groups are deleted after the last layer, and then the session is
 * committed.
 */
#include "importers/spatial_data_25000_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "common/file_util.h"
#include "common/memory_pages.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_index.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "mapops/whole_map.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "importers/spatial_data_25000.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

// A position in this list is the line kind's number throughout the run. The cases of
// Spatial_Pattern, the railways' 8 + offset, the mesh squares' 27 and the ranges given to
// Spatial_Link count on this order, so an insertion has to be matched in all of them.
const char* const Spatial_25000_LineKind_Names[28] = {
    "都道府県界", "北海道の支庁界", "郡市東京都の区界", "町村指定都市の区界", "水涯線または湖岸線",
    "海岸線", "河口", "湖沼と河川の境界", "普通鉄道JR", "普通鉄道",
    "路面電車", "地下式鉄道", "その他", "一条河川", "二条河川",
    "一条かれ川", "二条かれ川", "湖沼域内中心線", "高速道路", "一般道1.5m未満",
    "一般道1.5m以上3.0m未満", "一般道3.0m以上5.5m未満", "一般道5.5m以上13.0m未満", "一般道13.0m以上", "一般道真幅道路等",
    "庭園路", "石段", "メッシュ界"};

namespace {

// The largest mesh elevation grid the run builds (about 100 MB of cells).
constexpr int64_t Spatial_Max_Mesh_Cells = 25'000'000;
constexpr int32_t Spatial_Blue = 255 * 65536;

// The drawing pattern of line kind k, by its position in the name list. A number without a case,
// such as 21, takes the default pattern. Presets up to index 20 are read, so the preset list must
// hold at least 21 entries.
Line_Pattern Spatial_Pattern(int k, const Style_Presets& presets) {
    const auto& preset = presets.LinePattern_Preset;
    switch (k) {
    case 0: case 1: return preset[7];
    case 2: case 22: return preset[6];
    case 3: return preset[0];
    case 4:
    case 7:
    case 13:
    case 14:
    case 17: return Set_LinePattern_Color(presets.Default_Line_Pattern, Spatial_Blue);
    case 5:
    case 6: return Set_LinePattern_Color_Width(presets.Default_Line_Pattern, Spatial_Blue, 0.5f);
    case 8: return preset[13];
    case 9: return preset[14];
    case 10: return Set_LinePattern_Width(preset[0], 0.2f);
    case 11: return preset[15];
    case 12: case 25: return preset[1];
    case 15: case 16: return Set_LinePattern_Color(preset[2], Spatial_Blue);
    // The preset is copied before its fill colour is changed, so the shared preset keeps its own
    // colour.
    case 18: {
        Line_Pattern p = preset[11];
        p.Parallel.Fill_Color = 255 + 255 * 256;
        return p;
    }
    case 19: case 20: return preset[2];
    case 23: return preset[8];
    case 24: return preset[9];
    case 26: return preset[20];
    case 27: return presets.Blank_Line_Pattern;
    default: return presets.Default_Line_Pattern;
    }
}

// The last four digits of n, padded with zeros: 12 becomes "000012" and gives "0012", while 12345
// gives "2345".
std::string Spatial_Right4(int64_t n) {
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

// Appends the features of one staging to the map. It holds references to the map, the staging and
// the warnings, so these must outlive it. A pass adds its own groups before its objects, numbered
// from the group count found at its start.
class Spatial_Build {
public:
    Spatial_Build(Map_Data& map, const Spatial_Staging& s, ProgressLabel* progress, std::string& warnings)
        : map_(map), s_(s), progress_(progress), warnings_(warnings) {
        by_id_.reserve(s_.Lines.size());
        for (std::size_t i = 0; i < s_.Lines.size(); ++i) by_id_.Emplace(s_.Lines[i].ID, int32_t(i));
        // A line or none for each staged line, an object or none for each
        // staged line and point (and the municipality's few): their room
        // at once, its pages present.
        Reserve_For_Writing(map_.Line_Data, map_.Line_Data.size() + s_.Lines.size() + 128);
        Reserve_For_Writing(map_.Object_Data, map_.Object_Data.size() + s_.Lines.size() + s_.Points.size() + 128);
    }

    // The kinds are appended in list order, so k equals the map's line kind number when the map
    // has no line kinds at the call. The passes that add lines rely on that.
    void Line_Kinds(const Style_Presets& presets) {
        for (int k = 0; k < 28; ++k)
            Add_LineKind(map_, Spatial_25000_LineKind_Names[k], Spatial_Pattern(k, presets), -1);
    }

    // The line kind of a name of the list, -1 when it is not there.
    static int32_t Kind_Index(const std::string& name) {
        for (int32_t k = 0; k < 28; ++k)
            if (name == Spatial_25000_LineKind_Names[k]) return k;
        return -1;
    }

    int32_t Find_Line(const std::string& id) const { return by_id_.Find(id); }

    // Appends the line of feature f with the kind; its number.
    int32_t Add_Line(int32_t f, int32_t kind) {
        const Spatial_Line_Feature& lf = s_.Lines[std::size_t(f)];
        std::vector<Point_Data> points;
        // Clamped, because a negative count cast to std::size_t would ask for an enormous reserve.
        points.reserve(std::size_t(std::max(lf.Point_Count, 0)));
        for (int32_t k = 0; k < lf.Point_Count; ++k) {
            const Spatial_Point& p = s_.Coordinates[std::size_t(lf.Point_First + k)];
            points.push_back(Zahyo(p.X, p.Y));
        }
        return ::Append_Line(map_, std::move(points), kind);
    }

    // Staged coordinates are arc seconds: they are divided by 3600 in double and then narrowed to
    // float degrees, so 126000 seconds become 35 degrees. The projection comes from
    // Current_Map_Info, which therefore has to be set before a feature is placed.
    Point_Data Zahyo(double x_seconds, double y_seconds) const {
        float X = 0, Y = 0;
        IdoKedo_to_Zahyo(X, Y, float(x_seconds / 3600.0), float(y_seconds / 3600.0), map_.Current_Map_Info);
        return {X, Y};
    }

    // A new object of the group with one element per line.
    void Object(int32_t group, int16_t shape, const std::string& name, const std::vector<int32_t>& lines) {
        Map_Object& o = map_.Object_Data[std::size_t(Add_Empty_Object(map_, group, shape, name))];
        o.Succession.clear();
        for (int32_t l : lines) Append_Object_Element(o, l);
    }

    void Warn(const std::string& what) { warnings_ += what + "\r\n"; }

    void Start(const char* caption, std::size_t n) {
        if (!progress_) return;
        progress_->Set_Visible(true);
        progress_->Start(caption, int64_t(n));
    }
    void Step(std::size_t i) {
        if (progress_ && i % 10 == 0) progress_->Set_Value(int64_t(i));
    }
    void Done() {
        if (progress_) progress_->Set_Visible(false);
    }

    // Makes a polygon object from an administrative point by following its references to boundary
    // lines. A reference appends its own copy of the line, so a boundary that two points name
    // enters the map twice. Boundaries that are not found or have an unknown kind are reported,
    // and the object is still made from the rest unless nothing remains.
    void Municipalities() {
        const int32_t group = Add_ObjectKind(map_, "市区町村", Shape_Polygon, -1);
        Start("行政界データ読み込み中", s_.Points.size());
        for (std::size_t i = 0; i < s_.Points.size(); ++i) {
            Step(i);
            const Spatial_Point_Feature& p = s_.Points[i];
            if (p.Element_Name != "GyoseiDaihyoten") continue;
            std::vector<int32_t> lines;
            for (int32_t j = 0; j < p.Ref_Count; ++j) {
                const std::string& id = s_.Refs[std::size_t(p.Ref_First + j)];
                const int32_t r = Find_Line(id);
                const int32_t kind = r < 0 ? -1 : Kind_Index(s_.Lines[std::size_t(r)].Shurui);
                if (r < 0)
                    Warn("市区町村「" + p.Namae + "」の境界「" + id + "」が見つかりません。");
                else if (kind < 0)
                    Warn("市区町村「" + p.Namae + "」の境界の種類「" + s_.Lines[std::size_t(r)].Shurui + "」は読み込めません。");
                else
                    lines.push_back(Add_Line(r, kind));
            }
            if (lines.empty())
                Warn("市区町村「" + p.Namae + "」は境界がないため読み込みません。");
            else
                Object(group, Shape_Polygon, p.Namae, lines);
        }
        Done();
    }

    // The five groups follow each other from base, and line kinds 8 to 12 stand in the same order,
    // so one offset picks both: "路面電車" is position 2 and gets group base + 2 and line kind 10.
    void Railways() {
        const int32_t base = map_.Current_Map_Info.ObjectKind_Num;
        const char* groups[5] = {"普通鉄道JR", "普通鉄道", "路面電車", "地下式鉄道", "その他の鉄道"};
        for (const char* g : groups) Add_ObjectKind(map_, g, Shape_Line, -1);
        Start("鉄道データ読み込み中", s_.Lines.size());
        for (std::size_t i = 0; i < s_.Lines.size(); ++i) {
            Step(i);
            const Spatial_Line_Feature& f = s_.Lines[i];
            if (f.Element_Name != "TetsudoKukan") continue;
            // Position 4 is the fallback, so a railway of an unlisted kind joins the last group
            // without a warning.
            int32_t offset = 4;
            for (int32_t k = 0; k < 4; ++k)
                if (f.Shubetsu == groups[k]) offset = k;
            // An unknown kind is drawn as "その他".
            const int32_t line = Add_Line(int32_t(i), 8 + offset);
            Object(base + offset, Shape_Line, f.Namae.empty() ? "その他の鉄道" : f.Namae, {line});
        }
        Done();
    }

    // A station is placed at the mean of the points of the railway line that its first reference
    // names. Points at X 10, 20 and 60 give 30, so the place leans towards the denser part of the
    // line.
    void Stations() {
        const int32_t group = Add_ObjectKind(map_, "駅", Shape_Point, -1);
        Start("駅データ読み込み中", s_.Points.size());
        for (std::size_t i = 0; i < s_.Points.size(); ++i) {
            Step(i);
            const Spatial_Point_Feature& p = s_.Points[i];
            if (p.Element_Name != "Eki") continue;
            const int32_t r = p.Ref_Count > 0 ? Find_Line(s_.Refs[std::size_t(p.Ref_First)]) : -1;
            // A line without points is refused along with a missing one, because the mean below
            // divides by the point count.
            if (r < 0 || s_.Lines[std::size_t(r)].Point_Count == 0) {
                Warn("駅「" + p.Namae + "」は位置を決める鉄道がないため読み込みません。");
                continue;
            }
            const Spatial_Line_Feature& lf = s_.Lines[std::size_t(r)];
            double x = 0, y = 0;
            for (int32_t k = 0; k < lf.Point_Count; ++k) {
                x += s_.Coordinates[std::size_t(lf.Point_First + k)].X;
                y += s_.Coordinates[std::size_t(lf.Point_First + k)].Y;
            }
            const Point_Data at = Zahyo(x / lf.Point_Count, y / lf.Point_Count);
            Add_PointObject_DefAttr(map_, group, p.Namae, at.X, at.Y, "");
        }
        Done();
    }

    // One walk over the lines serves both groups: "SuiikiKai" features go to base + 1 and name
    // their line kind in Shurui, "KasenKukan" features go to base and name it in Shubetsu.
    void Rivers() {
        const int32_t base = map_.Current_Map_Info.ObjectKind_Num;
        Add_ObjectKind(map_, "河川", Shape_Line, -1);
        Add_ObjectKind(map_, "水域界", Shape_Line, -1);
        Start("河川データ読み込み中", s_.Lines.size());
        for (std::size_t i = 0; i < s_.Lines.size(); ++i) {
            Step(i);
            const Spatial_Line_Feature& f = s_.Lines[i];
            const bool water = f.Element_Name == "SuiikiKai";
            if (!water && f.Element_Name != "KasenKukan") continue;
            const std::string& kind_name = water ? f.Shurui : f.Shubetsu;
            const int32_t kind = Kind_Index(kind_name);
            if (kind < 0) {
                Warn(std::string(water ? "水域界" : "河川") + "の種類「" + kind_name + "」は読み込めません。");
                continue;
            }
            const int32_t line = Add_Line(int32_t(i), kind);
            if (water)
                Object(base + 1, Shape_Line, f.Shurui, {line});
            else
                Object(base, Shape_Line, f.Namae.empty() ? "名称不明の河川" : f.Namae, {line});
        }
        Done();
    }

    void Roads() {
        const int32_t base = map_.Current_Map_Info.ObjectKind_Num;
        Add_ObjectKind(map_, "高速道路", Shape_Line, -1);
        Add_ObjectKind(map_, "一般道", Shape_Line, -1);
        const std::vector<std::string> kinds = {"庭園路", "石段", "一般道", "高速道路"};
        std::vector<int32_t> unnamed;
        Start("道路データ読み込み中", s_.Lines.size());
        for (std::size_t i = 0; i < s_.Lines.size(); ++i) {
            Step(i);
            const Spatial_Line_Feature& f = s_.Lines[i];
            if (f.Element_Name != "DoroKukan") continue;
            const int32_t k = Search_String_Array(kinds, f.Shubetsu);
            // A general road's line kind depends on its width: the width text "1.5m未満" makes
            // "一般道1.5m未満", which is line kind 19. The other three kinds are looked up under their
            // own names.
            const std::string kind_name = k == 2 ? "一般道" + f.Fukuin : k >= 0 ? kinds[std::size_t(k)] : std::string();
            const int32_t kind = k < 0 ? -1 : Kind_Index(kind_name);
            if (kind < 0) {
                Warn(k < 0 ? "道路の種別「" + f.Shubetsu + "」は読み込めません。"
                           : "道路の幅員「" + f.Fukuin + "」は読み込めません。");
                continue;
            }
            const int32_t line = Add_Line(int32_t(i), kind);
            // Unnamed general roads are only collected here. After the loop their lines go into
            // one object called "一般道", the name by which the run later keeps that object out of
            // the joining.
            if (f.Namae.empty() && k == 2) {
                unnamed.push_back(line);
                continue;
            }
            Object(k == 3 ? base : base + 1, Shape_Line, k <= 1 ? kinds[std::size_t(k)] : f.Namae, {line});
        }
        if (!unnamed.empty()) Object(base + 1, Shape_Line, "一般道", unnamed);
        Done();
    }

    // The point passes: every point of the element word whose category is
    // one of the list becomes an object of the group base + its position.
    template <typename Make>
    void Points(const char* caption, const char* word, const std::vector<std::string>& categories, int32_t base,
                Make make) {
        Start(caption, s_.Points.size());
        for (std::size_t i = 0; i < s_.Points.size(); ++i) {
            Step(i);
            const Spatial_Point_Feature& p = s_.Points[i];
            if (p.Element_Name != word) continue;
            // With an empty list the category is not checked and the point goes to group base.
            // Otherwise the position found is added to base, so the caller must have added its
            // groups in the order of the list.
            const int32_t offset = categories.empty() ? 0 : Search_String_Array(categories, p.Shurui);
            if (offset < 0) {
                Warn("「" + p.Namae + "」の種類「" + p.Shurui + "」は読み込めません。");
                continue;
            }
            const auto [name, text] = make(p);
            const Point_Data at = Zahyo(p.X, p.Y);
            Add_PointObject_DefAttr(map_, base + offset, name, at.X, at.Y, text);
        }
        Done();
    }

    void Control_Points() {
        const int32_t base = Add_ObjectKind(map_, "基準点", Shape_Point, -1);
        Add_DefAttr_Item(map_, base, "基準点標高", "m");
        Points("基準点データ読み込み中", "KijunTen", {}, base, [](const Spatial_Point_Feature& p) {
            return std::pair{p.Shurui + "(" + p.Namae + ")", std::to_string(p.Hyoko)};
        });
    }

    // The groups are added in the order of categories, which Points relies on. The attribute text
    // joins its two values with a tab, in the order the items were added: the type, then the name.
    void Facilities() {
        const std::vector<std::string> categories = {"国の機関", "地方公共団体", "厚生機関", "警察機関",
                                                     "消防署",   "学校",         "病院",     "郵便局"};
        const int32_t base = map_.Current_Map_Info.ObjectKind_Num;
        for (const std::string& c : categories) {
            const int32_t g = Add_ObjectKind(map_, "公共施設：" + c, Shape_Point, -1);
            Add_DefAttr_Item(map_, g, "施設種類", "CAT");
            Add_DefAttr_Item(map_, g, "施設名", "STR");
        }
        Points("公共施設データ読み込み中", "KokyoShisetsu", categories, base, [](const Spatial_Point_Feature& p) {
            return std::pair{p.Namae, p.Shurui + "\t" + p.Namae};
        });
    }

    // The object's name carries a running number while the attribute holds the plain name, so two
    // places called X that come first become "PN0000X" and "PN0001X". Refused points use up no
    // number.
    void Place_Names() {
        const std::vector<std::string> categories = {"自然地名", "土地の利用景", "居住地名"};
        const int32_t base = map_.Current_Map_Info.ObjectKind_Num;
        for (const std::string& c : categories) Add_DefAttr_Item(map_, Add_ObjectKind(map_, "地名：" + c, Shape_Point, -1), "地名", "STR");
        int64_t n = 0;
        Points("地名データ読み込み中", "Chimei", categories, base, [&n](const Spatial_Point_Feature& p) {
            return std::pair{"PN" + Spatial_Right4(n++) + p.Namae, p.Namae};
        });
    }

    Map_Data& map_;
    const Spatial_Staging& s_;
    ProgressLabel* progress_;
    std::string& warnings_;
    // The first line of each id (the staging's ids, which stay put).
    Text_Index by_id_;
};

// The mesh elevation grid over the extent of the municipality files: two
// seconds a cell from an odd second.
struct Spatial_Mesh_Grid {
    // X0 and Y0 are the centres of the first column and row in arc seconds: column c is centred on
    // X0 + 2c and reaches one second to either side.
    int64_t X0 = 0, Y0 = 0, Columns = 0, Rows = 0;
};

// Derives the grid from the extent in arc seconds. The counts are taken before the origin moves to
// an odd second: X from 100.4 to 110 gives X0 = 100 and 10 / 2 + 1 = 6 columns, then X0 becomes
// 101 and the columns are centred on 101 to 111.
Spatial_Mesh_Grid Spatial_Grid(const Rect_Data& seconds) {
    Spatial_Mesh_Grid g;
    // Coordinates no map has (or not numbers at all): a grid too large to make.
    const auto usable = [](float v) { return std::fabs(double(v)) < 1e9; };
    // One cell over the limit makes the caller's size check refuse the grid. The bound of 1e9 also
    // keeps Rows * Columns near 1e18 at most, which fits in 64 bits, and a NaN fails the
    // comparison.
    if (!usable(seconds.X1) || !usable(seconds.Y1) || !usable(seconds.X2) || !usable(seconds.Y2)) {
        g.Columns = Spatial_Max_Mesh_Cells + 1;
        g.Rows = 1;
        return g;
    }
    g.X0 = int64_t(std::floor(double(seconds.X1)));
    g.Y0 = int64_t(std::floor(double(seconds.Y1)));
    g.Columns = int64_t(std::nearbyint(double(seconds.X2) - double(g.X0))) / 2 + 1;
    g.Rows = int64_t(std::nearbyint(double(seconds.Y2) - double(g.Y0))) / 2 + 1;
    if (g.X0 % 2 == 0) g.X0++;
    if (g.Y0 % 2 == 0) g.Y0++;
    return g;
}

// Sorts the mesh points into cells, then makes one object for each block of step by step cells
// that holds a value, with the mean elevation as its attribute. The grid must have passed the size
// check, and step must lie in 1 to 3.
void Spatial_Mesh_Objects(Spatial_Build& b, const Spatial_Mesh_Grid& g, bool polygons, int step) {
    Map_Data& map = b.map_;
    const int16_t shape = polygons ? Shape_Polygon : Shape_Point;
    const int32_t group = Add_ObjectKind(map, "標高メッシュ", shape, -1);
    Add_DefAttr_Item(map, group, "標高", "m");
    // -9999 marks a cell without a value, so a point carrying that very number counts as empty
    // too.
    std::vector<int32_t> cells(std::size_t(g.Rows * g.Columns), -9999);
    int64_t outside = 0;
    b.Start("標高データ読み込み中", b.s_.Points.size());
    for (std::size_t i = 0; i < b.s_.Points.size(); ++i) {
        b.Step(i);
        const Spatial_Point_Feature& p = b.s_.Points[i];
        // Division truncates towards zero, so with X0 = 101 a point at 100 gives -1 / 2 = 0 and
        // stays in the first column, while one at 99 gives -1 and is outside. The fallback -2
        // likewise halves to -1, so an unusable coordinate is counted as outside.
        const int64_t row = Truncated_Int64_or(std::nearbyint(p.Y - double(g.Y0)), -2) / 2;
        const int64_t column = Truncated_Int64_or(std::nearbyint(p.X - double(g.X0)), -2) / 2;
        if (row < 0 || row >= g.Rows || column < 0 || column >= g.Columns) {
            outside++;
            continue;
        }
        cells[std::size_t(row * g.Columns + column)] = p.Hyoko;
    }
    b.Done();
    if (outside > 0) b.Warn("標高メッシュの" + std::to_string(outside) + "点は行政界の範囲の外にあるため読み込みません。");
    // Pairs of column and row offsets, ordered so that the first 1, 4 or 9 of them cover a block
    // of side 1, 2 or 3.
    static constexpr int Offsets[9][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    b.Start("標高データ設定中", std::size_t(g.Rows));
    // Blocks that would reach past the grid are not made: with 7 rows and step 3 they start at
    // rows 0 and 3, and row 6 is left out.
    for (int64_t i = 0; i <= g.Rows - step; i += step) {
        b.Step(std::size_t(i));
        for (int64_t j = 0; j <= g.Columns - step; j += step) {
            double sum = 0;
            int count = 0;
            for (int k = 0; k < step * step; ++k) {
                const int32_t v = cells[std::size_t((i + Offsets[k][1]) * g.Columns + j + Offsets[k][0])];
                if (v == -9999) continue;
                sum += v;
                count++;
            }
            // The mean is taken over filled cells only: 10 and 20 beside two empty cells give 15.
            // A block with none makes no object.
            if (count == 0) continue;
            // The centre of the block: with X0 = 101, j = 2 and step 2 the cells are centred on
            // 105 and 107, and 101 + 4 + 1 gives 106.
            const double cx = double(g.X0 + 2 * j + step - 1), cy = double(g.Y0 + 2 * i + step - 1);
            const Point_Data at = b.Zahyo(cx, cy);
            Add_PointObject_DefAttr(map, group, "MH" + Spatial_Right4(j / step) + Spatial_Right4(i / step), at.X, at.Y,
                                    General_Number_Text(sum / count));
            Map_Object& o = map.Object_Data[std::size_t(map.Current_Map_Info.Object_Num - 1)];
            o.Shape = shape;
            if (!polygons) continue;
            // Half the side in seconds equals step, as a cell is two seconds wide. The first
            // corner is repeated at the end to close the ring.
            const double d = step;
            std::vector<Point_Data> square = {b.Zahyo(cx - d, cy - d), b.Zahyo(cx + d, cy - d), b.Zahyo(cx + d, cy + d),
                                              b.Zahyo(cx - d, cy + d), b.Zahyo(cx - d, cy - d)};
            o.Element = {Object_Element{Append_Line(map, std::move(square), 27), 0, {}}};
            o.Element_Num = 1;
        }
    }
    b.Done();
}

// The named files go into one staging together. The first missing or unreadable file stops the
// reading with its reason in message; the staging may then be partly filled and must not be used.
bool Spatial_Read_Files(const std::string& folder, const std::vector<std::string>& names, Spatial_Staging& staging,
                        ProgressLabel* progress, std::string& message) {
    for (const std::string& name : names) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (!std::filesystem::is_regular_file(path)) {
            message = path + "が見つかりません。";
            return false;
        }
        if (!Read_25000_XML(path, staging, progress, message)) return false;
    }
    return true;
}

void Spatial_Link(std::string& text, const std::string& group, int first, int last) {
    text += group;
    for (int k = first; k <= last; ++k) text += std::string("\t") + Spatial_25000_LineKind_Names[k];
    text += "\r\n";
}

}  // namespace

// Sorting makes the result independent of the order in which the folder is listed. The length test
// also keeps the mesh files out, as "13101MH.xml" has eleven characters.
std::vector<std::string> Find_Spatial_25000_Files(const std::string& folder) {
    std::vector<std::string> names, found;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (n.size() == 9 && Upper_Ascii(n.substr(6)) == "XML") found.push_back(n);
    return found;
}

bool Import_Spatial_25000(const Map_Import_Env& env, const Spatial_25000_Request& request, ProgressLabel* progress,
                          std::string& message, std::string& warnings) {
    warnings.clear();
    if (request.Files.empty()) {
        message = "取得市区町村を指定してください。";
        return false;
    }
    // Everything is read and checked before the map is touched.
    Spatial_Staging staging, mesh;
    if (!Spatial_Read_Files(request.Folder, request.Files, staging, progress, message)) return false;
    if (staging.Coordinates.empty()) {
        message = "選択したファイルに座標データがありません。";
        return false;
    }
    // The rectangle starts at the first point, because a start at zero would be drawn into the
    // extent.
    Rect_Data seconds{float(staging.Coordinates[0].X), float(staging.Coordinates[0].Y), float(staging.Coordinates[0].X),
                      float(staging.Coordinates[0].Y)};
    for (const Spatial_Point& p : staging.Coordinates) Extend_Rect_by_Point(float(p.X), float(p.Y), seconds);
    const int step = std::clamp(request.Mesh_Step, 1, 3);
    Spatial_Mesh_Grid grid;
    if (request.Mesh_Elevation) {
        std::vector<std::string> mesh_files;
        // "13101.xml" leads to "13101MH.xml".
        for (const std::string& f : request.Files) mesh_files.push_back(f.substr(0, f.find('.')) + "MH.xml");
        if (!Spatial_Read_Files(request.Folder, mesh_files, mesh, progress, message)) return false;
        grid = Spatial_Grid(seconds);
        if (grid.Rows * grid.Columns > Spatial_Max_Mesh_Cells) {
            message = "行政界の範囲が広すぎるため標高メッシュを作成できません。";
            return false;
        }
    }
    const Rect_Data degrees{seconds.X1 / 3600.f, seconds.Y1 / 3600.f, seconds.X2 / 3600.f, seconds.Y2 / 3600.f};

    Map_Data& map = *env.Map;
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    Set_LatLong_Header(info, "使用した地図データ:数値地図25000(空間データ基盤)\r\n", Datum_JGD2000,
                       Get_Rect_Center(degrees));
    Spatial_Build build(map, staging, progress, warnings);
    build.Line_Kinds(*env.Styles);
    build.Municipalities();
    Connect_Lines_in_Range(map, 0, info.Line_Num - 1, true, progress);
    std::string link;
    Spatial_Link(link, "市区町村", 0, 6);
    for (int32_t l = 0; l < info.Line_Num; ++l) Set_Line_Rect(map, l);
    Check_Line_Connection(map, progress);
    // Two files can bring in the same boundary, so doubles are deleted and the remaining lines are
    // connected once more.
    if (request.Files.size() >= 2) {
        Delete_Same_Lines(map);
        Connect_Lines_in_Range(map, 0, info.Line_Num - 1, true, progress);
    }
    std::string combined;
    auto finish_lines = [&](int32_t saved) {
        Connect_Lines_in_Range(map, saved, info.Line_Num - 1, true, progress);
        for (int32_t l = saved; l < info.Line_Num; ++l) Set_Line_Rect(map, l);
    };
    if (request.Rail) {
        const int32_t saved = info.Line_Num;
        build.Railways();
        build.Stations();
        if (info.Line_Num != saved) {
            CombineSameNameObjecs(map, combined);
            const char* groups[5] = {"普通鉄道JR", "普通鉄道", "路面電車", "地下式鉄道", "その他の鉄道"};
            for (int k = 8; k <= 12; ++k) Spatial_Link(link, groups[k - 8], k, k);
            finish_lines(saved);
        }
    }
    if (request.Water) {
        const int32_t saved = info.Line_Num;
        build.Rivers();
        if (info.Line_Num != saved) {
            CombineSameNameObjecs(map, combined);
            Spatial_Link(link, "河川", 13, 17);
            Spatial_Link(link, "水域界", 4, 7);
            finish_lines(saved);
            Delete_Same_Lines(map);
        }
    }
    if (request.Road) {
        const int32_t saved = info.Line_Num, saved_objects = info.Object_Num;
        build.Roads();
        if (info.Line_Num != saved) {
            CombineSameNameObjecs(map, combined);
            Spatial_Link(link, "高速道路", 18, 18);
            Spatial_Link(link, "一般道", 19, 26);
            // The object "一般道" gathers unrelated unnamed roads, so it is left out when each
            // object's lines are joined.
            std::vector<int32_t> joined;
            for (int32_t o = saved_objects; o < info.Object_Num; ++o)
                if (map.Object_Data[std::size_t(o)].Names[0].Name1 != "一般道") joined.push_back(o);
            Join_Lines_of_Each_Object(map, joined, true, progress);
            for (int32_t l = saved; l < info.Line_Num; ++l) Set_Line_Rect(map, l);
        }
    }
    if (request.Control_Points) build.Control_Points();
    if (request.Facilities) build.Facilities();
    if (request.Place_Names) build.Place_Names();
    if (request.Mesh_Elevation) {
        const int32_t saved = info.Line_Num;
        info.Comment += mesh.Citations;
        // A second builder is needed because the staging is fixed at construction. The line kinds
        // are already in the map and are not added again.
        Spatial_Build mesh_build(map, mesh, progress, warnings);
        Spatial_Mesh_Objects(mesh_build, grid, request.Mesh_Polygons, step);
        for (int32_t l = saved; l < info.Line_Num; ++l) Set_Line_Rect(map, l);
        Spatial_Link(link, "標高メッシュ", 27, 27);
    }
    // This must wait until the last layer is built: the passes use line kinds by fixed number, and
    // deleting one earlier could shift the numbers.
    Delete_Unused_LineKinds(map);
    Delete_Empty_ObjGroups(map);
    if (info.Object_Num == 0) {
        message = "選択したファイルに読み込めるデータがありませんでした。";
        return false;
    }
    // The shape declared by the group gives way to the one the object's lines form; objects
    // already marked as points keep theirs.
    for (int32_t o = 0; o < info.Object_Num; ++o) {
        Map_Object& ob = map.Object_Data[std::size_t(o)];
        if (ob.Shape != Shape_Point) ob.Shape = int16_t(Get_Object_Shape_at_Time(map, o, nullptr, nullptr, 0));
    }
    Finish_With_Representative_Points(map, link, env, progress);
    return session.Commit(message);
}

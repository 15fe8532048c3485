/*
 * Builds a contour map in three steps that must run in order. Init_Contour_Map makes the groups,
 * line kinds and empty objects and records where the contour and border objects start. Add_Grid
 * then appends each grid's lines to those objects, and Make_Contour_Areas joins them into one band
 * object per height range. With n levels there are n contour objects and n + 1 border objects, and
 * a level's or band's number is its offset from contour_start_ or border_start_, so objects must
 * not be removed or reordered before the bands are made.
 */
#include "elevation/readers/contour_map.h"

#include "common/numbers.h"
#include "common/text_file.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

std::string Contour_Level_Text(double level) { return General_Number_Text(level); }

// With levels 100 and 200, band 0 is "～100m", band 1 "100～200m" and band 2 "200m～". The list must
// not be empty, because the end bands read its first and last entry.
std::string Contour_Band_Text(const std::vector<double>& levels, int32_t band) {
    const int32_t n = int32_t(levels.size());
    if (band <= 0) return "～" + Contour_Level_Text(levels.front()) + "m";
    if (band >= n) return Contour_Level_Text(levels.back()) + "m～";
    return Contour_Level_Text(levels[size_t(band - 1)]) + "～" + Contour_Level_Text(levels[size_t(band)]) + "m";
}

// Takes the slot at Object_Num, empties it and returns its index; Object_Num goes up only at the
// end. The group must exist already, since the object copies its shape.
int32_t Contour_Map_Builder::Add_Object(int32_t group, const std::string& name, const std::string& defattr) {
    Map_Info& info = map_.Current_Map_Info;
    Redim_Object_Data(map_, info.Object_Num);
    Map_Object& o = map_.Object_Data[size_t(info.Object_Num)];
    o.Element.clear();
    o.Element_Num = 0;
    o.Succession.clear();
    o.Succession_Num = 0;
    Init_Object(o);
    o.Kind = group;
    o.Shape = map_.ObjectKind_Data[size_t(group)].Shape;
    o.Names[0].Name1 = name;
    o.DefAttr_Data = defattr;
    return info.Object_Num++;
}

// Makes room only: Redim_Line_Data is given the last index needed (first 10, count 3: index 12),
// and Line_Num stays as it is. The callers raise Line_Num as they fill each line.
int32_t Contour_Map_Builder::New_Lines(int32_t count) {
    Map_Info& info = map_.Current_Map_Info;
    const int32_t first = info.Line_Num;
    if (count > 0) Redim_Line_Data(map_, first + count - 1);
    return first;
}

// The line's points must be filled in before the call, since the object's first line gives it its
// centre point.
void Contour_Map_Builder::Add_Element(int32_t object, int32_t line) {
    Map_Object& o = map_.Object_Data[size_t(object)];
    // Cuts the vector to the counted elements, so that the new one lands at index Element_Num.
    o.Element.resize(size_t(o.Element_Num));
    o.Element.push_back(Object_Element{line, 0, {}});
    ++o.Element_Num;
    if (o.Element_Num == 1) {
        const Map_Line& l = map_.Line_Data[size_t(line)];
        o.Center[0].X = l.Points[0].X;
        o.Center[0].Y = l.Points[0].Y;
    }
}

// Expects a map without line kinds: the level kinds are added first, so level i gets line kind i,
// which Add_Contour_Lines relies on. link_text_ gathers one line per group, the group's name and
// then its line kinds, parted by tabs.
void Contour_Map_Builder::Init_Contour_Map() {
    const int32_t n = int32_t(levels_.size());
    const int32_t g_contour = Add_ObjectKind(map_, "等高線", Shape_Line, 0);
    Add_DefAttr_Item(map_, g_contour, "標高", "CAT");
    link_text_ = "等高線\t";
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = Contour_Level_Text(levels_[size_t(i)]) + "m等高線";
        Add_LineKind(map_, name, presets_.Default_Line_Pattern, 0);
        link_text_ += name + "\t";
    }
    link_text_ += "\r\n";
    const int32_t g_border = Add_ObjectKind(map_, "枠線", Shape_Line, 0);
    border_kind_ = Add_LineKind(map_, "等高線領域枠線", presets_.Default_Line_Pattern, 0);
    link_text_ += "枠線\t等高線領域枠線\r\n";
    contour_start_ = map_.Current_Map_Info.Object_Num;
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = Contour_Level_Text(levels_[size_t(i)]) + "m等高線";
        Add_Object(g_contour, name, name);
    }
    border_start_ = map_.Current_Map_Info.Object_Num;
    // One border object more than there are levels, for the open bands below the first and above
    // the last.
    for (int32_t k = 0; k <= n; ++k) Add_Object(g_border, Contour_Band_Text(levels_, k), "");
}

// Sorts the polylines into a list per level first, so that the lines of one level get consecutive
// numbers within this grid. Polylines whose level is outside 0 to n - 1 are left out; the room
// made for them stays beyond Line_Num.
void Contour_Map_Builder::Add_Contour_Lines(const Contour_Lines& lines, ProgressLabel* progress) {
    const int32_t n = int32_t(levels_.size());
    int32_t line = New_Lines(int32_t(lines.Lines.size()));
    // The polylines of each level, in their order.
    std::vector<std::vector<int32_t>> by_level(static_cast<size_t>(n));
    for (size_t i = 0; i < lines.Lines.size(); ++i) {
        const int32_t level = lines.Lines[i].Level;
        if (level >= 0 && level < n) by_level[size_t(level)].push_back(int32_t(i));
    }
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("メッシュ標高抽出処理中", n);
    }
    for (int32_t level = 0; level < n; ++level) {
        if (progress) progress->Set_Value(level);
        for (int32_t p : by_level[size_t(level)]) {
            const Contour_Line_Info& c = lines.Lines[size_t(p)];
            Map_Line& l = map_.Line_Data[size_t(line)];
            Init_Line(l);
            l.Kind[0].Kind = level;
            l.Point_Num = c.Point_Count;
            l.Points.resize(size_t(c.Point_Count));
            for (int32_t k = 0; k < c.Point_Count; ++k) {
                const Contour_Point& q = lines.Points[size_t(c.First_Point + k)];
                IdoKedo_to_Zahyo(l.Points[size_t(k)].X, l.Points[size_t(k)].Y, float(q.X), float(q.Y),
                                 map_.Current_Map_Info);
            }
            map_.Current_Map_Info.Line_Num = line + 1;
            Add_Element(contour_start_ + level, line);
            ++line;
        }
    }
    if (progress) progress->Set_Visible(false);
}

// Stretch k runs from point k to point k + 1, so bands needs at least one entry fewer than points.
// Fewer than two points make no line.
void Contour_Map_Builder::Add_Frame_Lines(const std::vector<int32_t>& bands, const std::vector<Contour_Point>& points) {
    const int32_t count = int32_t(points.size());
    if (count < 2) return;
    const int32_t n = int32_t(levels_.size());
    int32_t line = New_Lines(count - 1);
    for (int32_t k = 0; k + 1 < count; ++k) {
        Map_Line& l = map_.Line_Data[size_t(line)];
        Init_Line(l);
        l.Kind[0].Kind = border_kind_;
        l.Point_Num = 2;
        l.Points.resize(2);
        for (int32_t e = 0; e < 2; ++e) {
            const Contour_Point& q = points[size_t(k + e)];
            IdoKedo_to_Zahyo(l.Points[size_t(e)].X, l.Points[size_t(e)].Y, float(q.X), float(q.Y),
                             map_.Current_Map_Info);
        }
        map_.Current_Map_Info.Line_Num = line + 1;
        // The incoming number is that of the level below the stretch, one less than its band: -1
        // goes to band 0, under the lowest level, and n - 1 to band n, above the highest.
        const int32_t band = std::clamp(bands[size_t(k)] + 1, 0, n);
        Add_Element(border_start_ + band, line);
        ++line;
    }
}

void Contour_Map_Builder::Add_Grid(clsMeshContour& grid, const std::array<bool, 4>& sides, ProgressLabel* progress) {
    Contour_Lines lines;
    grid.GetContourLines(levels_, lines, progress);
    Add_Contour_Lines(lines, progress);
    std::vector<int32_t> bands;
    std::vector<Contour_Point> points;
    for (int32_t s = 0; s < 4; ++s) {
        if (!sides[size_t(s)]) continue;
        if (grid.GetFrameLines(s, levels_, bands, points) > 0) Add_Frame_Lines(bands, points);
    }
}

// Band k is bounded by its border object and the contours of levels k - 1 and k. With two levels,
// band 0 takes contour 0, band 1 contours 0 and 1, and band 2 contour 1. A contour line is thus
// shared by the bands on both sides of it.
void Contour_Map_Builder::Make_Contour_Areas() {
    const int32_t n = int32_t(levels_.size());
    const int32_t g_band = Add_ObjectKind(map_, "等高線（面）", Shape_Polygon, 0);
    Add_DefAttr_Item(map_, g_band, "標高", "CAT");
    Add_DefAttr_Item(map_, g_band, "標高", "m");
    link_text_ += "等高線（面）";
    for (int32_t i = 0; i < map_.Current_Map_Info.LineKind_Num; ++i)
        link_text_ += "\t" + map_.LineKind_Data[size_t(i)].Name;
    link_text_ += "\r\n";
    for (int32_t k = 0; k <= n; ++k) {
        const std::string text = Contour_Band_Text(levels_, k);
        // The second attribute is the band's lower level as a number; the lowest band has none and
        // gets -10000. The tab parts the two values in the order of the two items defined above.
        const std::string value = k == 0 ? "-10000" : Contour_Level_Text(levels_[size_t(k - 1)]);
        const int32_t o = Add_Object(g_band, text + "（面）", text + "\t" + value);
        // A copy, since the border object keeps its own elements; it is cut to Element_Num before
        // the contours are appended.
        std::vector<Object_Element> elements = map_.Object_Data[size_t(border_start_ + k)].Element;
        elements.resize(size_t(map_.Object_Data[size_t(border_start_ + k)].Element_Num));
        auto take = [&](int32_t from) {
            const Map_Object& c = map_.Object_Data[size_t(from)];
            elements.insert(elements.end(), c.Element.begin(), c.Element.begin() + c.Element_Num);
        };
        if (k > 0) take(contour_start_ + k - 1);
        if (k < n) take(contour_start_ + k);
        Map_Object& b = map_.Object_Data[size_t(o)];
        b.Element = std::move(elements);
        b.Element_Num = int32_t(b.Element.size());
        float x = 0, y = 0;
        // A band without lines keeps the group's shape, so that the clean-up
        // of empty line and polygon objects takes it away.
        const int32_t shape = b.Element_Num > 0 ? Get_Object_Shape_at_Time(map_, o, &x, &y, -1) : Shape_Polygon;
        b.Shape = int16_t(shape);
        // Only a polygon gets an inner point as its centre; other shapes keep the point that came
        // with the shape.
        if (shape == Shape_Polygon) Get_Object_InnerPoint(map_, o, x, y, -1);
        b.Center[0].X = x;
        b.Center[0].Y = y;
    }
}

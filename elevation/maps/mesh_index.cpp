/*
 * Reads and writes the grid-square index and runs the map on which its cells are picked.
 * Read_Mesh_Index_File checks the bytes into a Mesh_Index_File, which Load takes over, computing
 * rectangles and one picked flag per cell. Toggle_at, Select_All and Selected_Sheets work on those
 * flags, which share their index with the cells, and touch the shown kind only. Draw reads the
 * same flags and needs a fitted view, because both its pixels and its clipping come from there.
 */
#include "elevation/maps/mesh_index.h"

#include <algorithm>
#include <utility>

#include "common/binary_io.h"
#include "common/file_util.h"
#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "draw/view_transform.h"
#include "styles/style_presets.h"

namespace {

// Colours hold red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23, so Fine_Grey repeats 150
// in all three.
constexpr int32_t Cell_Red = 0x0000FF;  // red in the lowest byte
constexpr int32_t Cell_Blue = 0xFF0000;
constexpr int32_t Fine_Grey = 150 | 150 << 8 | 150 << 16;

Point_Data Read_Point(Binary_Reader& r) {
    Point_Data p;
    p.X = r.Read_Single();
    p.Y = r.Read_Single();
    return p;
}

}  // namespace

bool Read_Mesh_Index_File(const std::string& path, Mesh_Index_File& out, std::string& message) {
    File_Bytes bytes;
    std::string why;
    const std::string head = "メッシュ索引ファイル " + path + " を読み込めません。";
    if (!Read_File_Bytes(path, bytes, &why)) {
        message = head + "\n" + why;
        return false;
    }
    Binary_Reader r(bytes.View());
    Mesh_Index_File f;
    // The header reads are not tested one by one: an error stays in r, and the ok() tests below
    // catch it before a count is used.
    f.Extent.X1 = r.Read_Single();
    f.Extent.Y1 = r.Read_Single();
    f.Extent.X2 = r.Read_Single();
    f.Extent.Y2 = r.Read_Single();
    const int32_t line_count = r.Read_Int32();
    const int32_t cell_count = r.Read_Int32();
    const int32_t point_count = r.Read_Int32();
    // Each polyline takes at least 8 bytes, each point 8, each cell 48.
    if (r.ok() && (line_count < 0 || cell_count < 0 || point_count < 0)) r.Fail("件数が負の値です。");
    // The sum is made in 64 bits so that large counts cannot overflow, and it comes before the
    // reserves so that a damaged header cannot ask for huge memory. A cell's 48 bytes are 4 for
    // the kind, 2 + 2 for two empty strings and 40 for five points.
    if (r.ok()) r.Check_Count(int64_t(line_count) * 8 + int64_t(point_count) * 8 + int64_t(cell_count) * 48, 1);
    if (r.ok()) {
        f.Lines.reserve(size_t(line_count));
        f.Points.reserve(size_t(point_count));
        f.Cells.reserve(size_t(cell_count));
    }
    for (int32_t i = 0; r.ok() && i < line_count; ++i) {
        Mesh_Index_Polyline l;
        // First is not in the file; it follows from the points read so far. After polylines of 2
        // and 3 points the next one starts at 5.
        l.First = int32_t(f.Points.size());
        l.Count = r.Read_Int32();
        l.Line_Kind = r.Read_Int32();
        if (!r.ok()) break;
        if (l.Count < 0 || int64_t(l.First) + l.Count > point_count) {
            r.Fail("線の点数が全体の点数と合いません。");
            break;
        }
        if (l.Line_Kind < 0 || l.Line_Kind > 2) {
            r.Fail("線の種類 " + std::to_string(l.Line_Kind) + " は使えません。");
            break;
        }
        // One check covers the whole run of points, so the loop below can read without testing
        // each one.
        if (!r.Check_Count(l.Count, 8)) break;
        for (int32_t k = 0; k < l.Count; ++k) f.Points.push_back(Read_Point(r));
        f.Lines.push_back(l);
    }
    // Too many points were stopped inside the loop; this catches polylines that add up to fewer
    // than the header's count.
    if (r.ok() && int32_t(f.Points.size()) != point_count) r.Fail("線の点数が全体の点数と合いません。");
    for (int32_t i = 0; r.ok() && i < cell_count; ++i) {
        if (!r.Check_Count(1, 48)) break;
        Mesh_Index_Cell c;
        c.Kind = r.Read_Int32();
        c.Code = r.Read_String();
        c.Name = r.Read_String();
        for (Point_Data& p : c.Outline) p = Read_Point(r);
        f.Cells.push_back(std::move(c));
    }
    if (r.ok() && r.Remaining() != 0) r.Fail("最後のメッシュの後に余分なデータがあります。");
    if (!r.ok()) {
        message = head + "\n" + r.Error();
        return false;
    }
    // The result is built in f and moved only here, which leaves the caller's data untouched on
    // every failure above.
    out = std::move(f);
    return true;
}

std::string Mesh_Index_File_Bytes(const Mesh_Index_File& f) {
    Binary_Writer w;
    w.Write_Single(f.Extent.X1);
    w.Write_Single(f.Extent.Y1);
    w.Write_Single(f.Extent.X2);
    w.Write_Single(f.Extent.Y2);
    w.Write_Int32(int32_t(f.Lines.size()));
    w.Write_Int32(int32_t(f.Cells.size()));
    int32_t points = 0;
    // The total is summed from the polylines instead of taken from Points.size(), because the
    // reader demands that the two agree and only points within a polyline are written.
    for (const Mesh_Index_Polyline& l : f.Lines) points += l.Count;
    w.Write_Int32(points);
    for (const Mesh_Index_Polyline& l : f.Lines) {
        w.Write_Int32(l.Count);
        w.Write_Int32(l.Line_Kind);
        for (int32_t k = 0; k < l.Count; ++k) {
            w.Write_Single(f.Points[size_t(l.First + k)].X);
            w.Write_Single(f.Points[size_t(l.First + k)].Y);
        }
    }
    for (const Mesh_Index_Cell& c : f.Cells) {
        w.Write_Int32(c.Kind);
        w.Write_String(c.Code, "メッシュコード");
        w.Write_String(c.Name, "図名");
        for (const Point_Data& p : c.Outline) {
            w.Write_Single(p.X);
            w.Write_Single(p.Y);
        }
    }
    return w.Bytes();
}

void Mesh_Index_Map::Load(Mesh_Index_File file, int32_t mesh_kind, const std::vector<Mesh_Sheet>& selected) {
    file_ = std::move(file);
    kind_ = mesh_kind;
    for (Mesh_Index_Polyline& l : file_.Lines)
        l.Rect = l.Count > 0 ? Get_Points_Rect(file_.Points, l.First, l.Count) : Rect_Data{};
    selected_.assign(file_.Cells.size(), false);
    bool any = false;
    Rect_Data u;
    for (size_t i = 0; i < file_.Cells.size(); ++i) {
        Mesh_Index_Cell& c = file_.Cells[i];
        // Cells of other kinds get no rectangle here, so code using Rect has to test the kind
        // first, as Get_Mesh_from_XY and Draw do.
        if (c.Kind != kind_) continue;
        // Three corners suffice for an upright rectangle: (1, 1), (2, 1), (2, 2) already span both
        // axes.
        c.Rect = Get_Points_Rect(c.Outline.data(), 0, 3);
        if (std::none_of(selected.begin(), selected.end(), [&](const Mesh_Sheet& s) { return s.Code == c.Code; }))
            continue;
        selected_[i] = true;
        if (any) {
            Extend_Rect_by_Rect(c.Rect, u);
        } else {
            u = c.Rect;
            any = true;
        }
    }
    // Start sets View_Rect to the extent, so the narrower view has to be stored after it. A union
    // from (1, 1) to (3, 2) has w = 2 and h = 1 and gives a view from (0, 0.5) to (4, 2.5).
    View.Start(file_.Extent, 5);
    if (any) {
        const float w = u.X2 - u.X1, h = u.Y2 - u.Y1;
        View.View.View_Rect = Rect_Data{u.X1 - w / 2, u.Y1 - h / 2, u.X2 + w / 2, u.Y2 + h / 2};
    }
}

int32_t Mesh_Index_Map::Get_Mesh_from_XY(float x, float y) const {
    std::vector<float> xs;
    for (size_t i = 0; i < file_.Cells.size(); ++i) {
        const Mesh_Index_Cell& c = file_.Cells[i];
        if (c.Kind != kind_ || !Check_Point_in_Rect(x, y, 0, c.Rect)) continue;
        xs.clear();
        // Four edges are enough because the fifth outline point repeats the first.
        for (int k = 0; k < 4; ++k) {
            const Point_Data& a = c.Outline[size_t(k)];
            const Point_Data& b = c.Outline[size_t(k + 1)];
            // An edge counts at its lower Y but not at its higher one, so a corner where the
            // outline passes on is not counted twice. Horizontal edges never count, which also
            // keeps the divisor from being zero. For a cell from Y 1 to 2, y = 1 crosses both
            // sides and y = 2 crosses none.
            if ((a.Y <= y && y < b.Y) || (b.Y <= y && y < a.Y)) xs.push_back(a.X + (a.X - b.X) / (a.Y - b.Y) * (y - a.Y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit, so x is inside when it lies within a pair,
        // ends included.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            if (xs[k] <= x && x <= xs[k + 1]) return int32_t(i);
    }
    return -1;
}

bool Mesh_Index_Map::Toggle_at(float x, float y) {
    const int32_t i = Get_Mesh_from_XY(x, y);
    if (i < 0) return false;
    selected_[size_t(i)] = !selected_[size_t(i)];
    return true;
}

void Mesh_Index_Map::Select_All(bool on) {
    for (size_t i = 0; i < file_.Cells.size(); ++i)
        if (file_.Cells[i].Kind == kind_) selected_[i] = on;
}

std::vector<Mesh_Sheet> Mesh_Index_Map::Selected_Sheets() const {
    std::vector<Mesh_Sheet> out;
    // Walks the cells, not the order of clicks, so the same picks always give the same list.
    for (size_t i = 0; i < file_.Cells.size(); ++i)
        if (selected_[i] && file_.Cells[i].Kind == kind_) out.push_back({file_.Cells[i].Code, file_.Cells[i].Name});
    return out;
}

std::string Mesh_Index_Map::Cell_Caption(int32_t cell) const {
    if (cell < 0 || size_t(cell) >= file_.Cells.size()) return {};
    const Mesh_Index_Cell& c = file_.Cells[size_t(cell)];
    return "メッシュコード:" + c.Code + "\r\n図名:" + c.Name;
}

void Mesh_Index_Map::Draw(Draw_Canvas& dc) const {
    const Rect_Data& visible = View.View.Visible_Rect;
    const Line_Pattern& plain = Context_Styles(dc.Context()).Default_Line_Pattern;
    const Line_Pattern grey = Set_LinePattern_Color(plain, Fine_Grey);
    const Line_Pattern red = Set_LinePattern_Color(plain, Cell_Red);
    const Rect_Data& e = View.View.Map_Extent;
    // With an extent 4 high, a visible height of 1.9 shows the fine lines and exactly 2 does not.
    const bool zoomed = (e.Y2 - e.Y1) / 2 > visible.Y2 - visible.Y1;
    std::vector<Device_Point> pts;
    for (const Mesh_Index_Polyline& l : file_.Lines) {
        // A single point makes no line, and polylines outside the visible rectangle are dropped
        // before their points are converted.
        if (l.Count < 2 || Check_Rect_Relation(l.Rect, visible) == -1) continue;
        if (l.Line_Kind == 1 && !zoomed) continue;
        pts.resize(size_t(l.Count));
        for (int32_t k = 0; k < l.Count; ++k) {
            const Point_Data& p = file_.Points[size_t(l.First + k)];
            pts[size_t(k)] = Device_Point{View.MapX(p.X), View.MapY(p.Y)};
        }
        Draw_Pattern_Line(pts.data(), l.Count, l.Line_Kind == 1 ? grey : plain, dc, 2);
    }
    // Cells come after the polylines, so a picked cell's fill covers the lines beneath it.
    for (size_t i = 0; i < file_.Cells.size(); ++i) {
        const Mesh_Index_Cell& c = file_.Cells[i];
        if (c.Kind != kind_ || Check_Rect_Relation(c.Rect, visible) == -1) continue;
        pts.resize(5);
        for (size_t k = 0; k < 5; ++k) pts[k] = Device_Point{View.MapX(c.Outline[k].X), View.MapY(c.Outline[k].Y)};
        if (selected_[i])
            Draw_Polygon(pts.data(), 5, Cell_Blue, Cell_Red, 1, 0, dc);
        else
            Draw_Pattern_Line(pts.data(), 5, red, dc, 2);
    }
}

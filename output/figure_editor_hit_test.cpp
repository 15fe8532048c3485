// The figure editor's hit test: the boxes of a text figure and the figure
// under a pixel.
#include "output/figure_editor.h"

#include <algorithm>
#include <cmath>

#include "common/geometry.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "draw/view_transform.h"
#include "output/figure_pools.h"
#include "output/sd_ellipse.h"

namespace {

// The lines of a text (CR LF, CR or LF).
std::vector<std::string> Text_Lines(const std::string& text) {
    // Starts with one line, so an empty text still yields one empty line, and a text ending in a
    // break yields an empty last line. Callers can rely on the result never being empty.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the LF of a CR LF pair so that it counts as one break: "A\r\nB" gives two
            // lines, "A\n\rB" three.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    return out;
}

}  // namespace

// ---- hit test ----------------------------------------------------------------------------

std::vector<Rect_Data> Figure_Editor::Get_Fig_Text_Boxes(int32_t i) {
    std::vector<Rect_Data> out;
    const Figure_Lists& f = *env_.Figures;
    // Without metrics there are no boxes, so Hit then finds no text figure.
    if (i < 0 || std::size_t(i) >= f.Fig_Text.size() || !env_.Metrics) return out;
    const Fig_Text_Info& t = f.Fig_Text[std::size_t(i)];
    std::vector<Point_Data> p;
    TabText_to_Points(t.X_List, t.Y_List, p);
    const std::vector<std::string> chars = Characters(t.Text);
    // With Individual at -1 each stored point carries one character and gets its own box;
    // otherwise the whole text hangs on the first point. A text without points gets no box.
    const int32_t n = t.Individual == -1 ? int32_t(p.size()) : std::min<int32_t>(1, int32_t(p.size()));
    const Draw_Context& c = *env_.Ctx;
    for (int32_t k = 0; k < n; ++k) {
        const std::string piece =
            t.Individual == -1 ? (std::size_t(k) < chars.size() ? chars[std::size_t(k)] : std::string()) : t.Text;
        int32_t W = 0, H = 0;
        const std::vector<std::string> lines = Text_Lines(piece);
        for (const std::string& l : lines) {
            W = std::max(W, env_.Metrics->Width(l, t.Font));
            // An empty line is measured as a space, so that a text of blank lines still gets a
            // height.
            H = std::max(H, env_.Metrics->Height(l.empty() ? " " : l, t.Font));
        }
        // The box is centred on the point and left unrotated; Hit applies the font's angle. Two
        // lines with W = 40 and H = 12 at pixel (100, 50) give h = 24 and a box from (80, 38) to
        // (120, 62).
        const double cx = MapX_to_ScrX(c, p[std::size_t(k)].X), cy = MapY_to_ScrY(c, p[std::size_t(k)].Y);
        const double h = double(H) * lines.size();
        out.push_back({float(cx - W / 2.0), float(cy - h / 2), float(cx + W / 2.0), float(cy + h / 2)});
    }
    return out;
}

bool Figure_Editor::Hit(const Fig_Index_Item& e, float px, float py) {
    const Figure_Lists& f = *env_.Figures;
    const Draw_Context& c = *env_.Ctx;
    const double scale = View_Scale();
    switch (e.Kind) {
    case Fig_Kind_Text: {
        // The cast turns a negative number into a huge one, so this single comparison rejects both
        // ends of the range. The other kinds do the same.
        if (std::size_t(e.Num) >= f.Fig_Text.size()) return false;
        const int32_t angle = f.Fig_Text[std::size_t(e.Num)].Font.Angle;
        for (const Rect_Data& b : Get_Fig_Text_Boxes(e.Num))
            if (Check_Point_in_Rect(px, py, angle, b)) return true;
        return false;
    }
    case Fig_Kind_Line: {
        if (std::size_t(e.Num) >= f.Fig_Line.size()) return false;
        const Fig_Line_Info& l = f.Fig_Line[std::size_t(e.Num)];
        // The box is widened by 5 pixels on every side, so that a level or
        // upright line is found from both of its sides.
        const Rect_Data box{float(MapX_to_ScrX(c, l.Bounds.X1) - 5), float(MapY_to_ScrY(c, l.Bounds.Y1) - 5),
                            float(MapX_to_ScrX(c, l.Bounds.X2) + 5), float(MapY_to_ScrY(c, l.Bounds.Y2) + 5)};
        // A cheap rejection before the segments are walked. It relies on the stored Bounds
        // enclosing the vertices: a line moved without updating them would be missed.
        if (!Check_Point_in_Rect(px, py, 0, box)) return false;
        const auto& pool = f.Fig_Line_Points;
        for (int32_t k = 0; k + 1 < l.Point_Num; ++k) {
            const std::size_t a = std::size_t(l.First_Point + k);
            if (a + 1 >= pool.size()) break;
            if (Segment_Pixels(px, py, float(MapX_to_ScrX(c, pool[a].X)), float(MapY_to_ScrY(c, pool[a].Y)),
                               float(MapX_to_ScrX(c, pool[a + 1].X)), float(MapY_to_ScrY(c, pool[a + 1].Y))) < 5)
                return true;
        }
        return false;
    }
    case Fig_Kind_Circle: {
        if (std::size_t(e.Num) >= f.Fig_Circle.size()) return false;
        const Fig_Circle_Info& o = f.Fig_Circle[std::size_t(e.Num)];
        const double k = Projection_Scale(o.X, o.Y);
        const double cx = MapX_to_ScrX(c, o.X), cy = MapY_to_ScrY(c, o.Y);
        if (o.Center_Mark_On == -1 && Distance(px, py, cx, cy) < Mark_Radius(o.Center_Mark.Font.Size) + 1) return true;
        // Only the outline counts, not the inside. With scale 2, radius 30 and k = 1 the outline
        // lies 60 pixels out: a pointer 57 pixels from the centre hits, one at 50 does not.
        if (o.Radius_Red == o.Radius_Blue) return std::abs(scale * o.Radius_Red * k - Distance(px, py, cx, cy)) < 5;
        // The angle step shrinks as the ellipse grows on screen, which keeps the chords short.
        // Radii 30 and 10 at scale 2 give 1 / (40 / 4 * 2) = 0.05 radians, so with k = 1 no chord
        // exceeds about 3 pixels.
        const double step = 1 / ((double(o.Radius_Red) + o.Radius_Blue) / 4 * scale);
        // Radii that cancel out make the step infinite, and a step of zero would keep the loop
        // below from ever ending.
        if (!(step > 0) || !std::isfinite(step)) return false;
        float qx = 0, qy = 0;
        for (int64_t s = 0;; ++s) {
            const double t = double(s) * step;
            if (t > 6.28) break;
            double x = std::cos(t) * o.Radius_Red * k, y = std::sin(t) * o.Radius_Blue * k;
            Rotate_Point(x, y, o.Angle);
            // The rotated offset counts y against the direction of the map's Y, hence the minus.
            const float nx = float(MapX_to_ScrX(c, float(o.X + x))), ny = float(MapY_to_ScrY(c, float(o.Y - y)));
            if (s > 0 && Segment_Pixels(px, py, qx, qy, nx, ny) < 5) return true;
            qx = nx, qy = ny;
        }
        return false;
    }
    case Fig_Kind_Point: {
        if (std::size_t(e.Num) >= f.Fig_Point.size()) return false;
        const Fig_Point_Info& o = f.Fig_Point[std::size_t(e.Num)];
        const double t = Mark_Radius(o.Mark.Font.Size) + 1;
        for (int32_t k = 0; k < o.Point_Num; ++k) {
            const std::size_t a = std::size_t(o.First_Point + k);
            if (a >= f.Fig_Point_Points.size()) break;
            const Point_Data& q = f.Fig_Point_Points[a];
            if (Distance(px, py, MapX_to_ScrX(c, q.X), MapY_to_ScrY(c, q.Y)) < t) return true;
        }
        const double hgt = env_.Metrics ? env_.Metrics->Height(o.Caption, o.Caption_Font) : 0;
        const double w = env_.Metrics ? env_.Metrics->Width(o.Caption, o.Caption_Font) : 0;
        // The legend box reaches v above and below its position and leaves room for the mark left
        // of the caption. With t = 6, a caption 50 wide and 16 high spans lx - 6 to lx + 68 and ly
        // - 16 to ly + 16.
        const double v = std::max(t, hgt);
        const double lx = MapX_to_ScrX(c, o.Legend_X), ly = MapY_to_ScrY(c, o.Legend_Y);
        return Check_Point_in_Rect(px, py, 0,
                                   Rect_Data{float(lx - t), float(ly - v), float(lx + 3 * t + w), float(ly + v)});
    }
    case Fig_Kind_Image: {
        if (std::size_t(e.Num) >= f.Fig_Image.size()) return false;
        const Fig_Image_Info& o = f.Fig_Image[std::size_t(e.Num)];
        const Picture_Info p = Picture_Size(o.Picture);
        // Also keeps the division by the longer side below from dividing by zero.
        if (p.Width <= 0 || p.Height <= 0) return false;
        // Size is the longer side as a percentage of the base size; the shorter follows from the
        // picture's proportions. An 800 x 400 picture with Base_Size 500, Size 20 and scale 2
        // becomes 200 x 100 pixels.
        const double longer = double(c.Base_Size) * o.Size / 100 * scale;
        const double shorter = longer * std::min(p.Width, p.Height) / std::max(p.Width, p.Height);
        const double w = p.Width >= p.Height ? longer : shorter, h = p.Width >= p.Height ? shorter : longer;
        const double cx = MapX_to_ScrX(c, o.X), cy = MapY_to_ScrY(c, o.Y);
        return Check_Point_in_Rect(
            px, py, o.Angle, Rect_Data{float(cx - w / 2), float(cy - h / 2), float(cx + w / 2), float(cy + h / 2)});
    }
    default: return false;
    }
}

int32_t Figure_Editor::Check_Figure_Location(float px, float py) {
    const Figure_Lists& f = *env_.Figures;
    // Walks from the end of the order, so where figures overlap the later entry wins. Entries at
    // or beyond Fig_Num are not tested.
    for (int32_t i = std::min<int32_t>(env_.Counts->Fig_Num, int32_t(f.Fig_Index.size())) - 1; i >= 0; --i) {
        const Fig_Index_Item& e = f.Fig_Index[std::size_t(i)];
        if (e.Drawn == -1 && Hit(e, px, py)) return i;
    }
    return -1;
}

int32_t Figure_Editor::Select_Figure_At(float px, float py) {
    Cursor(Fig_Cursor::Default);
    const int32_t i = Check_Figure_Location(px, py);
    if (i < 0) return -1;
    // Taken as a copy, so that Kind stays usable below whatever loading does to the list.
    const Fig_Index_Item e = env_.Figures->Fig_Index[std::size_t(i)];
    // The order and index must be set before Load_Figure, which loads the figure they point at.
    Fig_Edit_Order = i;
    Fig_Edit_Index = e.Num;
    Load_Figure(e.Kind);
    if (e.Kind == Fig_Kind_Circle) Fig_Sub_Mode = 0;
    return Mode_Tab(Fig_Mode);
}

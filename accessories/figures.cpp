/*
 * Draws stored figures on the map, one call for one entry of the drawing order. Draw_Figure looks
 * up the entry and picks a drawer by its kind; the drawer finds its record by number, carries map
 * coordinates to the device through the pass's context and draws on the pass's DC. Lines and point
 * marks keep their vertices in shared pools, so their range is copied out first. The drawer's
 * result goes back into the entry's Drawn flag, and a number outside its list counts as not drawn.
 */
#include "accessories/figures.h"

#include <algorithm>
#include <cmath>

#include "common/text_split.h"
#include "draw/arrow_head.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/pictures.h"
#include "draw/spline.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "mapdata/projection.h"

namespace {

// Gives null for an index outside the list, so a caller tests one pointer in place of a range. The
// sign is tested before the cast, as a negative value would turn into a huge size_t. The pointer
// goes into the vector and dies when the list is resized.
template <class T> const T* At(const std::vector<T>& list, int64_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

// The pool points [first, first + count) that the pool holds.
std::vector<Point_Data> Pool_Points(const std::vector<Point_Data>& pool, int32_t first, int32_t count) {
    std::vector<Point_Data> out;
    // The sum is taken in 64 bits so that first + k cannot overflow. Indices outside the pool are
    // skipped, so callers must use the size of the result and not count: first 8 and count 5 on a
    // pool of 10 give two points.
    for (int32_t k = 0; k < count; ++k)
        if (const Point_Data* p = At(pool, int64_t(first) + k)) out.push_back(*p);
    return out;
}

// The direction into the tip at points[tip] from the nearest point before
// it (step -1) or after it (step +1) that differs from the tip; false when
// every point lies on the tip.
bool Head_Direction(const std::vector<Point_Data>& p, int tip, int step, double& dx, double& dy) {
    // Repeated vertices at the tip give no direction and are passed over. With (0,0), (4,0), (4,0)
    // and tip 2, j = 1 gives a zero difference and j = 0 gives (4,0).
    for (int j = tip + step; j >= 0 && j < static_cast<int>(p.size()); j += step) {
        dx = double(p[tip].X) - p[j].X;
        dy = double(p[tip].Y) - p[j].Y;
        if (dx != 0 || dy != 0) return true;
    }
    return false;
}

}  // namespace

int32_t Get_Fig_Text_Chars(const Fig_Text_Info& fig, std::vector<Point_Data>& points,
                           std::vector<std::string>& strings) {
    points.clear();
    strings.clear();
    if (TabText_to_Points(fig.X_List, fig.Y_List, points) < 0) points.clear();
    const int32_t count = static_cast<int32_t>(points.size());
    if (count == 0) return 0;
    if (fig.Individual == -1) {
        size_t pos = 0;
        for (int32_t j = 0; j < count; ++j) {
            std::string c;
            if (pos < fig.Text.size()) {
                // The length is in bytes, so pos moves by whole characters and multi-byte text is
                // not cut in the middle.
                const size_t len = Utf8_Char_Length(fig.Text, pos);
                c = fig.Text.substr(pos, len);
                pos += len;
            }
            strings.push_back(c);
        }
        return count;
    }
    // Here points keeps its further entries while strings holds one, so callers must loop to the
    // returned number and not to points.size().
    strings.push_back(fig.Text);
    return 1;
}

bool Draw_Fig_Text(Map_Draw_Pass& pass, int32_t i) {
    const Fig_Text_Info* f = At(pass.Figures->Fig_Text, i);
    if (!f) return false;
    std::vector<Point_Data> points;
    std::vector<std::string> strings;
    const int32_t n = Get_Fig_Text_Chars(*f, points, strings);
    bool drawn = false;
    for (int32_t j = 0; j < n; ++j) {
        int32_t x = 0, y = 0;
        MapXY_to_ScrXY(pass.Ctx, points[j].X, points[j].Y, x, y);
        if (Draw_Text(x, y, strings[j], 1, 1, f->Font, pass.DC, 0, f->Fringe_Kind, f->Fringe_Color)) drawn = true;
    }
    return drawn;
}

bool Draw_Fig_Line(Map_Draw_Pass& pass, int32_t i) {
    const Fig_Line_Info* f = At(pass.Figures->Fig_Line, i);
    if (!f) return false;
    const Draw_Context& c = pass.Ctx;
    if (Check_Rect_Relation(f->Bounds, c.Map_View.Visible_Rect) == -1) return false;
    // The shortening below moves vertices, so it has to work on this copy and leave the pool as it
    // is.
    std::vector<Point_Data> p = Pool_Points(pass.Figures->Fig_Line_Points, f->First_Point, f->Point_Num);
    const int n = static_cast<int>(p.size());
    if (n == 0) return false;
    const Arrow_Info& arrow = f->Arrow;
    // Tips and directions are taken before the shortening, because the heads are drawn last, at
    // the line's original ends.
    const Point_Data tip_end = p[n - 1], tip_start = p[0];
    double ex = 0, ey = 0, sx = 0, sy = 0;
    const bool end_head = arrow.End_On && Head_Direction(p, n - 1, -1, ex, ey);
    const bool start_head = arrow.Start_On && Head_Direction(p, 0, 1, sx, sy);
    // Looks for the head's base on the segment from p[j] to p[j + 1]. The crossing is written to
    // at only on success, so a failed try leaves the vertex unchanged.
    auto cross = [&](const Point_Data& tip, double dx, double dy, int j, Point_Data& at) {
        double ox = 0, oy = 0;
        if (!Get_ArrowHead_Base_Point(c, ox, oy, tip.X, tip.Y, dx, dy, p[j].X, p[j].Y, p[j + 1].X, p[j + 1].Y,
                                      f->Line_Pat, arrow))
            return false;
        at = {static_cast<float>(ox), static_cast<float>(oy)};
        return true;
    };
    // A filled head covers the line's end: the line stops at the head's base.
    if (end_head && arrow.Arrow_Type == 1 && n >= 2) {
        bool found = false;
        // The search starts at the segment nearest the tip and goes back, since a head longer than
        // that segment has its base on an earlier one. Without a crossing the end vertex falls
        // onto its neighbour, which keeps n unchanged.
        for (int j = n - 2; j >= 0 && !found; --j) found = cross(tip_end, ex, ey, j, p[j + 1]);
        if (!found) p[n - 1] = p[n - 2];
    }
    if (start_head && arrow.Arrow_Type == 1 && n >= 2) {
        bool found = false;
        for (int j = 0; j <= n - 2 && !found; ++j) found = cross(tip_start, sx, sy, j, p[j]);
        if (!found) p[0] = p[1];
    }
    const bool closed = f->Fill == -1;
    std::vector<Device_Point> d;
    // A curve needs at least three points; with fewer the figure is drawn straight even when
    // Spline is set.
    if (f->Spline != -1 || n < 3) {
        d = MapPoints_to_ScrPoints_3D(c, n, p.data(), false);
        // A closed straight figure gets its first device point again at the end, so that the
        // outline is closed too. When the map ends already coincide the ring is complete.
        if (closed && !d.empty() && !Same_Point(p[0], p[n - 1])) d.push_back(d[0]);
    } else {
        int32_t count = n;
        if (closed)
            Spline_Points_Fig(c, 0, count, p, 0.1f, d);
        else
            Spline_Points(c, 0, count, p, 0.1f, d);
        // The size of d must match the number of points drawn below; std::max keeps a negative
        // count from becoming a huge size.
        d.resize(static_cast<size_t>(std::max(count, 0)));
    }
    const int32_t dn = static_cast<int32_t>(d.size());
    // Fill first, then outline, then heads: each covers the one before, so another order would
    // hide the line or the heads.
    if (closed && dn > 0) Fill_Tile_Polygon(d.data(), &dn, 1, f->Fill_Tile, pass.DC, 0);
    Draw_Pattern_Line(d.data(), dn, f->Line_Pat, pass.DC, 0);
    if (end_head) Draw_Arrow_Head(tip_end.X, tip_end.Y, ex, ey, f->Line_Pat, arrow, pass.DC);
    if (start_head) Draw_Arrow_Head(tip_start.X, tip_start.Y, sx, sy, f->Line_Pat, arrow, pass.DC);
    return true;
}

bool Draw_Fig_Circle(Map_Draw_Pass& pass, int32_t i) {
    const Fig_Circle_Info* f = At(pass.Figures->Fig_Circle, i);
    if (!f) return false;
    const Draw_Context& c = pass.Ctx;
    // The radii do not pass through the coordinate conversion, so view scale, local projection
    // scale (1 when there is none) and print zoom are applied by hand. View scale 2, radius 50 and
    // k 1.1 give 110; a print zoom of 4 makes it 440.
    const double k = Get_Projection_Scale(f->X, f->Y, pass.Map.Current_Map_Info).value_or(1);
    double rx = c.Map_View.View_Scale * f->Radius_Red * k, ry = c.Map_View.View_Scale * f->Radius_Blue * k;
    if (c.Print_Flag == -1) {
        rx *= c.Map_View.Print_Zoom;
        ry *= c.Map_View.Print_Zoom;
    }
    const bool drawn = Draw_Mark_Circle(MapX_to_ScrX(c, f->X), MapY_to_ScrY(c, f->Y), rx, ry, f->Angle, f->Line_Pat,
                                        f->Fill_Tile, false, pass.DC, 0);
    if (drawn && f->Center_Mark_On == -1) {
        int32_t x = 0, y = 0;
        MapXY_to_ScrXY(c, f->X, f->Y, x, y);
        Draw_Mark(x, y, Get_Circle_Radius(c, f->Center_Mark.Font.Size, 1, 1), f->Center_Mark, pass.DC, 0);
    }
    return drawn;
}

bool Draw_Fig_Point(Map_Draw_Pass& pass, Text_Measure& measure, int32_t i) {
    const Fig_Point_Info* f = At(pass.Figures->Fig_Point, i);
    if (!f) return false;
    const Draw_Context& c = pass.Ctx;
    const Rect_Long_Data& view = c.Map_View.Device_Rect;
    const std::vector<Point_Data> p = Pool_Points(pass.Figures->Fig_Point_Points, f->First_Point, f->Point_Num);
    const int32_t r = p.empty() ? 0 : Get_Circle_Radius(c, f->Mark.Font.Size, 1, 1);
    bool drawn = false;
    for (const Point_Data& q : p) {
        int32_t x = 0, y = 0;
        MapXY_to_ScrXY(c, q.X, q.Y, x, y);
        // The test takes the mark's whole box, so a mark whose centre lies just outside the view
        // still shows its edge.
        if (Check_Rect_Relation_Long({x - r, y - r, x + r, y + r}, view) == -1) continue;
        drawn = true;
        Draw_Mark(x, y, r, f->Mark, pass.DC, 0);
    }
    // The legend entry has its own view test and leaves the result alone: a figure with only its
    // legend in view returns false. With r 5 and caption width 40 the caption runs from lx + 10 to
    // lx + 50 and the box from lx - 5 to lx + 55.
    if (f->Legend_On == -1) {
        const double lx = MapX_to_ScrX(c, f->Legend_X), ly = MapY_to_ScrY(c, f->Legend_Y);
        const double h = measure.Height(f->Caption, f->Caption_Font, pass.DC);
        const double w = measure.Width(f->Caption, f->Caption_Font, pass.DC);
        const double half = std::max<double>(r, h / 2);
        const Rect_Long_Data box{Round_Long(lx - r), Round_Long(ly - half), Round_Long(lx + 3 * r + w),
                                 Round_Long(ly + half)};
        if (Check_Rect_Relation_Long(box, view) != -1) {
            Draw_Mark(lx, ly, r, f->Mark, pass.DC, 0);
            Draw_Text(lx + 2 * r, ly, f->Caption, 0, 1, f->Caption_Font, pass.DC, 0, 0, 0);
        }
    }
    return drawn;
}

bool Draw_Fig_Image(Map_Draw_Pass& pass, int32_t i) {
    const Fig_Image_Info* f = At(pass.Figures->Fig_Image, i);
    if (!f) return false;
    const Draw_Context& c = pass.Ctx;
    const Picture_Info* pic = At(c.Draw_Pictures.Info, f->Picture);
    // Width divides below to get the picture's proportions, so a picture without a size is turned
    // away here.
    if (!pic || pic->Width <= 0 || pic->Height <= 0) return false;
    const double zoom = c.Print_Flag == -1 ? c.Map_View.Print_Zoom : 1.0;
    const double scale = c.Map_View.View_Scale;
    // Written as a negation so that NaN is refused as well; scale is a divisor below.
    if (!(scale > 0)) return false;
    // Size is a percentage of Base_Size. Base_Size 1000, Size 10, scale 0.5 and zoom 1 give 50; a
    // picture of 200 by 100 is then 50 by 25 on the device and reaches 50 and 25 map units from
    // its centre. Zoom is divided out again for that map box.
    const double s = double(c.Base_Size) * f->Size / 100 * scale * zoom;
    const double W = Round_Long(s), H = Round_Long(double(pic->Height) / pic->Width * W);
    const double hw = W / scale / 2 / zoom, hh = H / scale / 2 / zoom;
    const Rect_Data box{static_cast<float>(f->X - hw), static_cast<float>(f->Y - hh), static_cast<float>(f->X + hw),
                        static_cast<float>(f->Y + hh)};
    if (Check_Rect_Relation(box, c.Map_View.Visible_Rect) == -1) return false;
    int32_t x = 0, y = 0;
    MapXY_to_ScrXY(c, f->X, f->Y, x, y);
    Draw_Gazo_Mark(f->Picture, x, y, s / 2, f->Angle, f->Inner_Color_On, f->Inner_Color, f->Border_Line, pass.DC, 0);
    return true;
}

void Draw_Figure(Map_Draw_Pass& pass, Text_Measure& measure, int32_t n) {
    if (!pass.Figures) return;
    // n is the place in the drawing order, while Num is the place in the list of the figure's own
    // kind; the two must not be mixed up.
    Fig_Index_Item* f = n >= 0 && static_cast<size_t>(n) < pass.Figures->Fig_Index.size()
                            ? &pass.Figures->Fig_Index[static_cast<size_t>(n)]
                            : nullptr;
    if (!f) return;
    bool drawn;
    switch (f->Kind) {
    case Fig_Kind_Text: drawn = Draw_Fig_Text(pass, f->Num); break;
    case Fig_Kind_Line: drawn = Draw_Fig_Line(pass, f->Num); break;
    case Fig_Kind_Circle: drawn = Draw_Fig_Circle(pass, f->Num); break;
    case Fig_Kind_Point: drawn = Draw_Fig_Point(pass, measure, f->Num); break;
    case Fig_Kind_Image: drawn = Draw_Fig_Image(pass, f->Num); break;
    default: return;
    }
    f->Drawn = drawn ? -1 : 0;
}

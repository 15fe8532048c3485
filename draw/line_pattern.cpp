/*
 * Draws a polyline as a solid, dashed, doubled or cross-marked line. Draw_Pattern_Line controls
 * the path: it works out the parallel sides, sends each resulting polyline through Draw_Stroke to
 * the solid or the broken drawer, and puts the cross parts on top at the end. Cutting dashes and
 * placing cross parts is left to the geometry functions; the code here turns sizes into pixels,
 * builds the pens and rounds the results to device points. The size mode is handed down unchanged,
 * and mode 2 also turns off dashes and cross parts.
 */
#include "draw/line_pattern.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "draw/line_geometry.h"
#include "draw/marks.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"

bool Check_LinePattern_Visible(const Line_Pattern& p) {
    return p.Main.Style != -1 || p.Cross.On || (p.Parallel.On && p.Parallel.Fill_On);
}

int32_t Line_Width_to_Pixel(const Draw_Context& c, float width, int size_mode) {
    if (width != 0) return Size_to_Pixel_by_Mode(c, width, size_mode);
    switch (c.Draw_MinLineWidth) {
    case 0: return 0;
    // One pixel of the picture: a metafile has 100 units to the pixel.
    case 1: return c.Metafile_Flag == -1 ? std::max(Round_Long(c.Map_View.Print_Zoom), 1) : 1;
    // Option 2 and up are steps of a real size; a negative option falls in here too and gives 0.
    default:
        if (c.Draw_MinLineWidth < 0) return 0;
        // The size starts at 0.05 and grows by 0.025 a step: option 2 gives 0.05, 3 gives 0.075, 4
        // gives 0.1. It is then converted like a width given in the pattern.
        return Size_to_Pixel_by_Mode(c, (c.Draw_MinLineWidth - 2) * 0.025f + 0.05f, size_mode);
    }
}

Device_Pen Get_Edge_Pen_Style(const Line_Edge_Style& edge, int32_t colour, int32_t width) {
    Device_Pen p;
    p.Color = colour;
    p.Width = width;
    p.Geometric = true;
    p.Cap = edge.Cap;
    p.Join = edge.Join;
    p.Miter_Limit = edge.Miter_Limit;
    return p;
}

namespace {

// The view box used to step over far-off parts of dash and cross cycles.
Rect_Long_Data View_Box(const Draw_Canvas& dc) {
    // The margin keeps dashes and marks that start a little off the canvas. An 800 by 600 canvas
    // gives the box -4096, -4096 to 4896, 4696.
    const int32_t m = 4096;
    if (dc.Width() <= 0 || dc.Height() <= 0) return dc.Guard_Rect();
    return {-m, -m, dc.Width() + m, dc.Height() + m};
}

void Draw_Solid_Line(const Device_Point* pts, int n, const Line_Stroke& s, const Line_Edge_Style& edge, Draw_Canvas& dc,
                     int mode) {
    const int32_t w = Line_Width_to_Pixel(dc.Context(), s.Width, mode);
    // With cap 0 and join 0 the plain solid pen is used and the edge's miter limit is not passed
    // on.
    Device_Pen pen =
        (edge.Cap == 0 && edge.Join == 0) ? Device_Pen::Solid(s.Color, w) : Get_Edge_Pen_Style(edge, s.Color, w);
    dc.Polyline(pts, n, pen);
}

void Draw_Broken_Line(const Device_Point* pts, int n, const Line_Stroke& s, const Line_Edge_Style& edge,
                      Draw_Canvas& dc, int mode) {
    // The index is the broken part's number, the same as Dash_Run's Part. A used part without
    // Print is a gap: it gets no pen here, so its dashes must be skipped below.
    Device_Pen pens[6];
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        if (!s.Broken[i].Use) continue;
        any = true;
        if (s.Broken[i].Print)
            pens[i] =
                Get_Edge_Pen_Style(edge, s.Broken[i].Color, Line_Width_to_Pixel(dc.Context(), s.Broken[i].Width, mode));
    }
    // Gaps count as used parts, so this stops only a cycle that has no parts at all.
    if (!any) return;
    const Rect_Long_Data view = View_Box(dc);
    const std::vector<Dash_Run> dashes = Make_Broken_Segments(dc.Context(), pts, n, s, mode, &view);
    std::vector<Device_Point> dp;
    for (const Dash_Run& d : dashes) {
        if (!s.Broken[d.Part].Print || d.Points.size() < 2) continue;
        dp.clear();
        for (const Point_Data& p : d.Points) dp.push_back({Round_Long(p.X), Round_Long(p.Y)});
        dc.Polyline(dp.data(), static_cast<int>(dp.size()), pens[d.Part]);
    }
}

// Style 0 is solid and style 1 broken; other styles, such as -1, draw nothing.
void Draw_Stroke(const Device_Point* pts, int n, const Line_Stroke& s, const Line_Edge_Style& edge, Draw_Canvas& dc,
                 int mode) {
    if (n < 2) return;
    // In pixel mode a broken line becomes one solid line in the stroke's own colour and width, not
    // those of its parts.
    if (s.Style == 0 || (s.Style == 1 && mode == 2))
        Draw_Solid_Line(pts, n, s, edge, dc, mode);
    else if (s.Style == 1)
        Draw_Broken_Line(pts, n, s, edge, dc, mode);
}

void Draw_Cross_Parts(const Device_Point* pts, int n, const Line_Pattern& lp, Draw_Canvas& dc, int mode) {
    Device_Pen pens[6];
    for (int i = 0; i < 6; ++i) {
        const Cross_Part& c = lp.Cross.Part[i];
        if (c.Use) pens[i] = Get_Edge_Pen_Style(lp.Edge, c.Color, Line_Width_to_Pixel(dc.Context(), c.Width, mode));
    }
    const Rect_Long_Data view = View_Box(dc);
    for (const Cross_Placement& pl : Place_Cross_Parts(dc.Context(), pts, n, lp.Cross, mode, &view)) {
        const Cross_Part& c = lp.Cross.Part[pl.Part];
        // Stepping over far stretches goes by whole cycles, so places outside the box can still
        // come back and are dropped here.
        if (pl.X < view.Left || pl.X > view.Right || pl.Y < view.Top || pl.Y > view.Bottom) continue;
        const float L = static_cast<float>(Size_to_Pixel_by_Mode(dc.Context(), c.Length, mode));
        switch (c.Kind) {
        case 0: {
            // Half the tick, along the normal (-Dy, Dx) of the segment. At (100, 50) on a segment
            // of direction (1, 0) with L 10 this is (0, 5), so the tick runs from (100, 45) to
            // (100, 55). The tick is L long only if the direction has length 1.
            const float hx = -pl.Dy * L / 2, hy = pl.Dx * L / 2;
            dc.Line(Round_Long(pl.X - hx), Round_Long(pl.Y - hy), Round_Long(pl.X + hx), Round_Long(pl.Y + hy),
                    pens[pl.Part]);
            break;
        }
        case 1: Draw_Circle(Round_Long(pl.X), Round_Long(pl.Y), Round_Long(L / 2), c.Color, c.Color, 0, 0, dc); break;
        case 2:
            dc.Rectangle(Round_Long(pl.X - L / 2), Round_Long(pl.Y - L / 2), Round_Long(pl.X + L / 2),
                         Round_Long(pl.Y + L / 2), c.Color, Device_Pen::None());
            break;
        case 3: {
            const Mark_Info mark = Cross_Mark_to_Mark_Info(c.Mark, c.Color, Context_Styles(dc.Context()));
            Draw_Mark(pl.X, pl.Y, L / 2, mark, dc, mode);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

// The order of painting matters: the band first, then the centre line, then the two sides over the
// band's edges, and the cross parts last.
void Draw_Pattern_Line(const Device_Point* points, int count, const Line_Pattern& lp, Draw_Canvas& dc, int size_mode) {
    if (count < 2) return;
    if (lp.Parallel.On) {
        // Dividing by 2.0 keeps the half of an odd distance: 5 pixels put each side 2.5 from the
        // centre.
        const double half = Size_to_Pixel_by_Mode(dc.Context(), lp.Parallel.Distance, size_mode) / 2.0;
        std::vector<Device_Point> a, b;
        int32_t na = 0, nb = 0;
        if (Make_Parallel_Lines(a, b, na, nb, points, count, half)) {
            if (lp.Parallel.Fill_On) {
                // Side a forwards and then side b backwards go once round the band (a0, a1, b1,
                // b0); taking b forwards would make the outline cross itself.
                std::vector<Device_Point> band(a);
                band.insert(band.end(), b.rbegin(), b.rend());
                dc.Polygon(band.data(), static_cast<int>(band.size()), lp.Parallel.Fill_Color, Device_Pen::None(),
                           Fill_Rule::Winding);
            }
            if (lp.Parallel.Center_On)
                Draw_Stroke(points, count, lp.Parallel.Center_Same ? lp.Main : lp.Parallel.Center, lp.Edge, dc,
                            size_mode);
            Draw_Stroke(a.data(), na, lp.Main, lp.Edge, dc, size_mode);
            Draw_Stroke(b.data(), nb, lp.Main, lp.Edge, dc, size_mode);
        }
    } else {
        Draw_Stroke(points, count, lp.Main, lp.Edge, dc, size_mode);
    }
    // The given points are used, not the sides, so the cross parts of a parallel line sit on its
    // centre.
    if (lp.Cross.On && size_mode != 2) Draw_Cross_Parts(points, count, lp, dc, size_mode);
}

void Draw_Line_2Point(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Line_Pattern& pattern, Draw_Canvas& dc,
                      int size_mode) {
    const Device_Point p[2] = {{x1, y1}, {x2, y2}};
    Draw_Pattern_Line(p, 2, pattern, dc, size_mode);
}

// The result is in the pattern's own units and a width of 0 stays 0; the thinnest line option is
// not applied.
float Get_LinePattern_Width(const Line_Pattern& p) {
    float w = 0;
    if (p.Main.Style == 0) {
        w = p.Main.Width;
    } else {
        for (const Broken_Part& b : p.Main.Broken)
            if (b.Use && b.Print) w = std::max(w, b.Width);
    }
    // The sides are centred the distance apart and each sticks out by half its width, so width 0.2
    // and distance 1 give 1.2.
    if (p.Parallel.On) w += p.Parallel.Distance;
    if (p.Cross.On)
        for (const Cross_Part& c : p.Cross.Part)
            if (c.Use) w = std::max(w, c.Length);
    return w;
}

void Draw_Polyline_Solid(int32_t count, const Device_Point* points, int32_t colour, int32_t width, Draw_Canvas& dc) {
    dc.Polyline(points, count, Device_Pen::Solid(colour, width));
}

void Draw_LinePattern_Sample(QImage& box, const Line_Pattern& pattern, const Draw_Context& c) {
    box.fill(Qt::white);
    QPainter painter(&box);
    Draw_Canvas dc(painter, c);
    const int w = box.width(), h = box.height();
    if (Check_LinePattern_Visible(pattern)) {
        // The line runs at mid height with a tenth of the width free at each end: in a 200 by 40
        // image from (20, 20) to (180, 20).
        Draw_Line_2Point(Round_Long(w * 0.1), Round_Long(h / 2.0), Round_Long(w * 0.9), Round_Long(h / 2.0), pattern,
                         dc, 1);
    } else {
        Draw_Sample_Caption(dc, "透明");
    }
}

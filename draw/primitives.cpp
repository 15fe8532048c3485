/*
 * Turns plain shape parameters into calls on the canvas, which does the actual drawing. Loose
 * colour, width and style values are packed into one pen, and circles are turned into bounding
 * boxes. The clip pair keeps its state in a record held by the caller: installing stores the
 * canvas's clip depth, and restoring unwinds to it.
 */
#include "draw/primitives.h"

namespace {
Device_Pen Pen_of(int32_t colour, int32_t width, int style) {
    Device_Pen p;
    p.Color = colour;
    p.Width = width;
    p.Style = style;
    return p;
}
}  // namespace

// Rounding goes to the nearest pixel, with halves to the even one: 2.5 and 1.5 both land on 2.
void Draw_Pixel(double x, double y, int32_t colour, Draw_Canvas& dc) { dc.Pixel(Round_Long(x), Round_Long(y), colour); }

void Draw_Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fill_colour, int32_t pen_colour,
                    int32_t pen_width, int pen_style, Draw_Canvas& dc) {
    dc.Rectangle(left, top, right, bottom, fill_colour, Pen_of(pen_colour, pen_width, pen_style));
}

// With a = 3 and a point at (10, 10) the box is (7, 7)-(12, 12). The pen is built once and shared
// by all points.
void Draw_Point_Squares(int32_t count, const Device_Point* points, int32_t a, int32_t fill_colour, int32_t pen_colour,
                        int32_t pen_width, int pen_style, Draw_Canvas& dc) {
    const Device_Pen pen = Pen_of(pen_colour, pen_width, pen_style);
    for (int32_t i = 0; i < count; ++i) {
        const Device_Point& p = points[i];
        dc.Rectangle(p.X - a, p.Y - a, p.X + a - 1, p.Y + a - 1, fill_colour, pen);
    }
}

void Draw_Polygon(const Device_Point* points, int32_t count, int32_t fill_colour, int32_t pen_colour, int32_t pen_width,
                  int pen_style, Draw_Canvas& dc) {
    dc.Polygon(points, count, fill_colour, Pen_of(pen_colour, pen_width, pen_style), Fill_Rule::Winding);
}

// The polygons lie one after another in points, and point_counts tells how many points belong to
// each.
void Fill_PolyPolygon(const Device_Point* points, int32_t poly_count, const int32_t* point_counts, int32_t fill_colour,
                      Draw_Canvas& dc) {
    dc.Poly_Polygon(points, point_counts, poly_count, fill_colour, Fill_Rule::Alternate);
}

void Draw_Point_Circles(int32_t count, const Device_Point* points, int32_t r, std::optional<int32_t> fill_colour,
                        std::optional<int32_t> pen_colour, int32_t pen_width, int pen_style, Draw_Canvas& dc) {
    int32_t d = 0;
    Device_Pen pen = Device_Pen::None();
    // The empty colour must be tested first, as the other branch reads its value. Style 5 also
    // means no outline, even if a colour is given.
    if (!pen_colour || pen_style == 5)
        d = 1;
    else
        pen = Pen_of(*pen_colour, pen_width, pen_style);
    for (int32_t i = 0; i < count; ++i) {
        const Device_Point& p = points[i];
        // For r = 5 at (10, 10) the box runs from 5 to 16 with a pen and from 4 to 16 without one.
        // The 64-bit sums cannot overflow near the ends of the int32 range, and Round_Long then
        // limits them to it.
        const int64_t l = int64_t(p.X) - r - d, t = int64_t(p.Y) - r - d;
        const int64_t rr = int64_t(p.X) + r + 1, bb = int64_t(p.Y) + r + 1;
        dc.Ellipse(Round_Long(double(l)), Round_Long(double(t)), Round_Long(double(rr)), Round_Long(double(bb)),
                   fill_colour, pen);
    }
}

void Draw_Circle(int32_t x, int32_t y, int32_t r, std::optional<int32_t> fill_colour, std::optional<int32_t> pen_colour,
                 int32_t pen_width, int pen_style, Draw_Canvas& dc) {
    const Device_Point p{x, y};
    Draw_Point_Circles(1, &p, r, fill_colour, pen_colour, pen_width, pen_style, dc);
}

void Set_Clip_PolyPolygon(int32_t poly_count, const Device_Point* points, const int32_t* point_counts,
                          Clip_State& state, Draw_Canvas& dc) {
    // The depth must be read before the push; read afterwards, it would already include the new
    // clip, and restoring would leave that in force.
    state.Depth = dc.Clip_Depth();
    dc.Push_Clip(points, point_counts, poly_count);
}

void Restore_Clip(Clip_State& state, Draw_Canvas& dc) {
    // A negative depth means nothing is installed through this record. Since the depth is reset
    // below, a second restore does nothing. The loop between also removes clips pushed later and
    // not yet popped.
    if (state.Depth < 0) return;
    while (dc.Clip_Depth() > state.Depth) dc.Pop_Clip();
    state.Depth = -1;
}

std::vector<Device_Point> Round_Points_To_Long(const Draw_Context& c, const Device_Point* points, int32_t count) {
    std::vector<Device_Point> out;
    if (count <= 0) return out;
    out.reserve(static_cast<size_t>(count));
    const double zoom = c.Map_View.Print_Zoom;
    // With a zoom of 100, 1260 becomes 12.6 and then 13.
    for (int32_t i = 0; i < count; ++i) out.push_back({Round_Long(points[i].X / zoom), Round_Long(points[i].Y / zoom)});
    return out;
}

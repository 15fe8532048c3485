/*
 * Fills shapes by the tile's Kind: 8 is a solid colour, while 0 to 6 and 9 are patterns laid on a
 * grid. For a pattern, Fill_Hatch_Region clips to the shape, paints the background, lets Hatch_Box
 * cover the bounding box and then restores the clip. Outlines come after the fill, so they lie on
 * top of it. The sample picture calls Hatch_Box without a clip, as the edge of the image cuts the
 * pattern.
 */
#include "draw/tile_pattern.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "draw/hatch_geometry.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"

namespace {

// The canvas with 64 pixels more on each side, handed to the grid makers as their view: a canvas
// of 200 by 100 gives (-64, -64)-(264, 164). A canvas without a size uses its guard rectangle
// instead.
Rect_Long_Data View_Box(const Draw_Canvas& dc) {
    const int32_t m = 64;
    if (dc.Width() <= 0 || dc.Height() <= 0) return dc.Guard_Rect();
    return {-m, -m, dc.Width() + m, dc.Height() + m};
}

// Starts from an inverted, infinite box so that the first point sets all four sides. With n of 0
// the box stays that way, so callers must pass at least one point.
void Bounds(const Device_Point* p, int32_t n, float& x1, float& y1, float& x2, float& y2) {
    x1 = y1 = INFINITY;
    x2 = y2 = -INFINITY;
    for (int32_t i = 0; i < n; ++i) {
        x1 = std::min(x1, float(p[i].X)), x2 = std::max(x2, float(p[i].X));
        y1 = std::min(y1, float(p[i].Y)), y2 = std::max(y2, float(p[i].Y));
    }
}

// A negative count is taken as no points, the same rule by which Draw_Tile_Polygon steps through
// the parts.
int32_t Total_Points(const int32_t* counts, int32_t parts) {
    int32_t n = 0;
    for (int32_t i = 0; i < parts; ++i) n += std::max(counts[i], 0);
    return n;
}

void Draw_Lines(int direction, float x1, float y1, float x2, float y2, float s, const Tile_Pattern& tile,
                Draw_Canvas& dc, int mode, const Rect_Long_Data& view) {
    for (const Hatch_Segment& h : Make_Hatch_Lines(direction, x1, y1, x2, y2, s, &view))
        Draw_Line_2Point(Round_Long(h.X1), Round_Long(h.Y1), Round_Long(h.X2), Round_Long(h.Y2), tile.Line, dc, mode);
}

}  // namespace

void Hatch_Box(float x1, float y1, float x2, float y2, float s, const Tile_Pattern& tile, Draw_Canvas& dc, int mode) {
    // Grows the box by a twentieth of its size on each side, so the pattern runs past the edges: 0
    // to 200 becomes -10 to 210. Cutting off the surplus is left to the caller's clip.
    const float mx = (x2 - x1) * 0.05f, my = (y2 - y1) * 0.05f;
    x1 -= mx, x2 += mx, y1 -= my, y2 += my;
    const Rect_Long_Data view = View_Box(dc);
    switch (tile.Kind) {
    case 0: {
        // At least one pixel, so a dot whose width comes to nothing at this scale is still drawn.
        // Larger dots pass e / 2 in whole numbers, so widths of 2 and 3 give the same circle.
        const int32_t e = std::max(Size_to_Pixel_by_Mode(dc.Context(), tile.Line.Main.Width, mode), 1);
        const int32_t c = tile.Line.Main.Color;
        for (const Point_Data& p : Make_Dot_Grid(x1, y1, x2, y2, s, &view)) {
            if (e == 1)
                Draw_Pixel(p.X, p.Y, c, dc);
            else
                Draw_Circle(Round_Long(p.X), Round_Long(p.Y), e / 2, c, c, 0, 0, dc);
        }
        break;
    }
    case 1: Draw_Lines(0, x1, y1, x2, y2, s, tile, dc, mode, view); break;
    case 2: Draw_Lines(1, x1, y1, x2, y2, s, tile, dc, mode, view); break;
    case 3: Draw_Lines(2, x1, y1, x2, y2, s, tile, dc, mode, view); break;
    case 4: Draw_Lines(3, x1, y1, x2, y2, s, tile, dc, mode, view); break;
    // A cross hatch is two passes over the same box; where the lines meet, those of the second
    // pass lie on top.
    case 5:
        Draw_Lines(1, x1, y1, x2, y2, s, tile, dc, mode, view);
        Draw_Lines(0, x1, y1, x2, y2, s, tile, dc, mode, view);
        break;
    case 6:
        Draw_Lines(2, x1, y1, x2, y2, s, tile, dc, mode, view);
        Draw_Lines(3, x1, y1, x2, y2, s, tile, dc, mode, view);
        break;
    case 8:
        Draw_Rectangle(Round_Long(x1), Round_Long(y1), Round_Long(x2), Round_Long(y2), tile.Line.Main.Color,
                       tile.Line.Main.Color, 0, 0, dc);
        break;
    case 9: {
        const int32_t e = Size_to_Pixel_by_Mode(dc.Context(), tile.Line.Main.Width, mode);
        // Halved as a whole number before it becomes a float: widths of 4 and 5 pixels both give a
        // size of 2.
        const float size = static_cast<float>(std::max(e, 1) / 2);
        const Mark_Info mark = Cross_Mark_to_Mark_Info(tile.Mark, tile.Line.Main.Color, Context_Styles(dc.Context()));
        for (const Point_Data& p : Make_Dot_Grid(x1, y1, x2, y2, s, &view)) Draw_Mark(p.X, p.Y, size, mark, dc, mode);
        break;
    }
    default: break;
    }
}

void Fill_Hatch_Region(float x1, float y1, float x2, float y2, const Device_Point* points, const int32_t* part_counts,
                       int32_t parts, const Tile_Pattern& tile, Draw_Canvas& dc, int size_mode) {
    if (parts <= 0) return;
    Clip_State clip;
    // Set before the background and the hatch so that both stay inside the shape. Whatever is
    // added below must still reach Restore_Clip, or later drawing on this canvas would be cut to
    // this shape.
    Set_Clip_PolyPolygon(parts, points, part_counts, clip, dc);
    // Painted first so that the hatch lies over it, and painted even when the spacing below comes
    // to no pixels.
    if (tile.Back_On) Fill_PolyPolygon(points, parts, part_counts, tile.Back_Color, dc);
    const int32_t s = Size_to_Pixel_by_Mode(dc.Context(), tile.Spacing, size_mode);
    // A spacing of no pixels gives no grid: the hatch is left out.
    if (s > 0) Hatch_Box(x1, y1, x2, y2, static_cast<float>(s), tile, dc, size_mode);
    Restore_Clip(clip, dc);
}

void Fill_Tile_Polygon(const Device_Point* points, const int32_t* part_counts, int32_t parts, const Tile_Pattern& tile,
                       Draw_Canvas& dc, int size_mode) {
    const int32_t n = Total_Points(part_counts, parts);
    if (n == 0) return;
    if (tile.Kind == 8) {
        // A solid fill needs neither clip nor spacing, and the background colour plays no part in
        // it.
        Fill_PolyPolygon(points, parts, part_counts, tile.Line.Main.Color, dc);
    } else if ((tile.Kind >= 0 && tile.Kind <= 6) || tile.Kind == 9) {
        float x1, y1, x2, y2;
        Bounds(points, n, x1, y1, x2, y2);
        Fill_Hatch_Region(x1, y1, x2, y2, points, part_counts, parts, tile, dc, size_mode);
    }
}

void Draw_Tile_Polygon(const Device_Point* points, const int32_t* part_counts, int32_t parts, const Tile_Pattern& tile,
                       const Line_Pattern& frame, Draw_Canvas& dc, int size_mode) {
    Fill_Tile_Polygon(points, part_counts, parts, tile, dc, size_mode);
    int32_t start = 0;
    for (int32_t i = 0; i < parts; ++i) {
        Draw_Pattern_Line(points + start, part_counts[i], frame, dc, size_mode);
        // With counts of 4 and 3 the second part starts at index 4.
        start += std::max(part_counts[i], 0);
    }
}

void Draw_Tile_Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t angle, const Line_Pattern& frame,
                   const Tile_Pattern& tile, Draw_Canvas& dc, int size_mode) {
    Device_Point c[5];
    if (angle == 0) {
        c[0] = {x1, y1}, c[1] = {x2, y1}, c[2] = {x2, y2}, c[3] = {x1, y2};
    } else {
        // The corners are set up around the origin, turned there and then moved to the centre at
        // (x1 + hw, y1 + hh): a box from 10 to 110 across has hw 50 and its centre at 60.
        const int32_t hw = Round_Long((double(x2) - x1) / 2), hh = Round_Long((double(y2) - y1) / 2);
        const double corner[4][2] = {
            {-double(hw), -double(hh)}, {double(hw), -double(hh)}, {double(hw), double(hh)}, {-double(hw), double(hh)}};
        for (int i = 0; i < 4; ++i) {
            double x = corner[i][0], y = corner[i][1];
            Rotate_Point(x, y, -static_cast<double>(angle));
            c[i] = {Round_Long(x + x1 + hw), Round_Long(y + y1 + hh)};
        }
    }
    // Repeats the first corner so that the frame, drawn with five points, closes; the bounds and
    // the clip use only the four corners.
    c[4] = c[0];
    if (tile.Kind == 8) {
        Draw_Polygon(c, 4, tile.Line.Main.Color, 0, 0, 5, dc);
    } else if ((tile.Kind >= 0 && tile.Kind <= 6) || tile.Kind == 9) {
        float bx1, by1, bx2, by2;
        Bounds(c, 4, bx1, by1, bx2, by2);
        const int32_t four = 4;
        Fill_Hatch_Region(bx1, by1, bx2, by2, c, &four, 1, tile, dc, size_mode);
    }
    Draw_Pattern_Line(c, 5, frame, dc, size_mode);
}

void Draw_Tile_Sample(QImage& box, const Tile_Pattern& tile, const Draw_Context& c) {
    box.fill(Qt::white);
    QPainter painter(&box);
    Draw_Canvas dc(painter, c);
    const int w = box.width(), h = box.height();
    if ((tile.Kind >= 0 && tile.Kind <= 6) || tile.Kind == 9) {
        if (tile.Back_On) dc.Rectangle(0, 0, w, h, tile.Back_Color, Device_Pen::None());
        const int32_t s = Size_to_Pixel_by_Mode(dc.Context(), tile.Spacing, 1);
        if (s > 0) Hatch_Box(0, 0, float(w), float(h), float(s), tile, dc, 1);
    } else if (tile.Kind == 7) {
        // Kind 7 puts nothing inside polygons and boxes, so the sample shows the word for blank
        // rather than an empty white picture.
        Draw_Sample_Caption(dc, "空白");
    } else if (tile.Kind == 8) {
        dc.Rectangle(0, 0, w, h, tile.Line.Main.Color, Device_Pen::None());
    }
}

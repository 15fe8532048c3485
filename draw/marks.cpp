#include "draw/marks.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "draw/line_pattern.h"
#include "draw/pictures.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"

namespace {

// Reads the mark-shape table with bounds checks.
struct Shape_Reader {
    const std::vector<int32_t>& table;
    size_t pos;
    bool ok = true;
    int32_t Next() {
        if (pos >= table.size()) {
            ok = false;
            return 0;
        }
        return table[pos++];
    }
};

// The font size (record units) whose cell height in the size mode is px.
// Each size mode is inverted by its own rule, so that Draw_Text gives the
// word exactly that height again; inverting through the map scale alone
// would size words in samples and legends by the map's zoom, and in pixel
// mode would take a percentage for pixels.
float Size_for_Height(const Draw_Context& c, double px, int mode) {
    switch (mode) {
    case 0: return Pixel_to_Size(c, Round_Long(px));
    case 1:
        return c.Map_View.Sample_Scale != 0 && c.Base_Size != 0
                   ? static_cast<float>(px / (c.Base_Size / 100.0 * c.Map_View.Sample_Scale))
                   : 0.0f;
    default: return static_cast<float>(px);
    }
}

// Draws shape mark.Shape of the context's table; False when the table has
// no such shape or its entry cannot be read (what was read is drawn).
bool Draw_Shape(double x, double y, double size, const Mark_Info& mark, Draw_Canvas& dc, int mode) {
    const Draw_Context& ctx = dc.Context();
    if (mark.Shape < 0 || static_cast<size_t>(mark.Shape) >= ctx.Mark_Shape_Index.size()) return false;
    const double angle = mark.Font.Angle;
    Shape_Reader rd{ctx.Mark_Shape_Table, static_cast<size_t>(std::max(ctx.Mark_Shape_Index[mark.Shape], 0))};
    auto turned = [&](int32_t vx, int32_t vy) {
        double px = Round_Long(vx * size), py = Round_Long(vy * size);
        Rotate_Point(px, py, -angle);
        return Device_Point{Round_Long(px / 100 + x), Round_Long(py / 100 + y)};
    };
    // The fill of unfilled circles, made at the first of them (most marks
    // have none, and a pattern is costly to copy for every mark).
    std::optional<Tile_Pattern> no_fill;
    auto unfilled = [&]() -> const Tile_Pattern& {
        if (!no_fill) {
            no_fill = Context_Styles(dc.Context()).Default_Tile_Pattern;
            no_fill->Kind = 7;
        }
        return *no_fill;
    };
    const int32_t prims = rd.Next();
    for (int32_t p = 0; p < prims && rd.ok; ++p) {
        const int32_t kind = rd.Next();
        if (kind == 0) {
            const int32_t cx = rd.Next(), cy = rd.Next(), rx = rd.Next(), ry = rd.Next(), filled = rd.Next();
            if (!rd.ok) return false;
            // The centre turns about the mark's point with the rest of the
            // shape; left in place, a circle off the centre of a turned mark
            // would drift away from the polygons it belongs with.
            double ox = size * cx / 100, oy = size * cy / 100;
            if (angle != 0) Rotate_Point(ox, oy, -angle);
            Draw_Mark_Circle(x + ox, y + oy, size * rx / 100, size * ry / 100, angle, mark.Frame,
                             filled == 1 ? mark.Fill : unfilled(), true, dc, mode);
        } else if (kind == 1) {
            const int32_t parts = rd.Next();
            std::vector<Device_Point> pts;
            std::vector<int32_t> counts;
            for (int32_t k = 0; k < parts && rd.ok; ++k) {
                const int32_t c = rd.Next();
                if (c == -1) {
                    const int32_t cx = rd.Next(), cy = rd.Next(), rx = rd.Next(), ry = rd.Next();
                    const Device_Point centre = turned(cx, cy);
                    std::vector<Device_Point> ring;
                    int32_t n = 0;
                    Get_Ellipse_Points(ctx, centre.X, centre.Y, size * rx / 100, size * ry / 100, angle, true, n, ring,
                                       mode);
                    pts.insert(pts.end(), ring.begin(), ring.begin() + n);
                    counts.push_back(n);
                } else {
                    if (c < 0 || c > 1 << 20) return false;
                    for (int32_t i = 0; i < c && rd.ok; ++i) {
                        const int32_t vx = rd.Next(), vy = rd.Next();
                        pts.push_back(turned(vx, vy));
                    }
                    counts.push_back(c);
                }
            }
            if (!rd.ok) return false;
            Draw_Tile_Polygon(pts.data(), counts.data(), static_cast<int32_t>(counts.size()), mark.Fill, mark.Frame, dc,
                              mode);
        } else if (kind == 2) {
            const int32_t n = rd.Next();
            if (n < 0 || n > 1 << 20) return false;
            std::vector<Device_Point> pts;
            for (int32_t i = 0; i < n && rd.ok; ++i) {
                const int32_t vx = rd.Next(), vy = rd.Next();
                pts.push_back(turned(vx, vy));
            }
            if (!rd.ok) return false;
            Draw_Pattern_Line(pts.data(), n, mark.Frame, dc, mode);
        } else {
            return false;  // unknown primitive: the rest of the shape cannot be read
        }
    }
    return rd.ok;
}

}  // namespace

Mark_Info Cross_Mark_to_Mark_Info(const Cross_Mark& cm, int32_t colour, const Style_Presets& styles) {
    Mark_Info m = styles.Default_Mark_Info;
    m.Font = styles.Default_Font_Info;
    m.Kind = cm.Kind;
    m.Shape = cm.Shape;
    m.Word = cm.Word;
    m.Picture = cm.Picture;
    m.Font.Face = cm.Font_Name;
    m.Font.Angle = Round_Long(cm.Angle);
    m.Frame.Main.Color = cm.Outline_Color;
    m.Fill.Kind = 8;
    m.Fill.Line.Main.Color = colour;
    m.Font.Color = colour;
    return m;
}

void Draw_Mark(double x, double y, double size, const Mark_Info& mark, Draw_Canvas& dc, int size_mode) {
    switch (mark.Kind) {
    case 0:
    case 2:
        Draw_Tile_Box(Round_Long(x - size), Round_Long(y - size), Round_Long(x + size), Round_Long(y + size),
                      mark.Font.Angle, mark.Font.Frame, mark.Font.Background, dc, size_mode);
        if (mark.Kind == 0) {
            if (!Draw_Shape(x, y, size, mark, dc, size_mode))
                dc.Report("記号の形状" + std::to_string(mark.Shape) + "を記号の形状データから読めませんでした。");
        } else
            Draw_Gazo_Mark(mark.Picture, x, y, size, mark.Font.Angle, -1, mark.Font.Color, mark.Font.Frame, dc,
                           size_mode);
        break;
    case 1: {
        Font_Info f = mark.Font;
        const double s = size == 0 ? 1 : size;
        f.Size = Size_for_Height(dc.Context(), 2 * s, size_mode);
        Draw_Text(x, y, mark.Word, 1, 1, f, dc, size_mode, 0, 0);
        break;
    }
    default: break;
    }
}

bool Draw_Mark_Circle(double cx, double cy, double rx, double ry, double angle, const Line_Pattern& frame,
                      const Tile_Pattern& fill, bool flat, Draw_Canvas& dc, int size_mode) {
    if (!(rx > 0) || !(ry > 0)) return false;
    const Draw_Context& c = dc.Context();
    const bool plain = (c.View_3D.On != -1 || flat) && frame.Main.Style != 1 && !frame.Cross.On &&
                       (fill.Kind == 7 || fill.Kind == 8) && rx == ry;
    if (plain) {
        if (size_mode == 0) {
            const Rect_Long_Data box{Round_Long(cx - rx), Round_Long(cy - ry), Round_Long(cx + rx),
                                     Round_Long(cy + ry)};
            if (Check_Rect_Relation_Long(box, c.Map_View.Device_Rect) == -1) return false;
        }
        std::optional<int32_t> fc;
        if (fill.Kind == 8) fc = fill.Line.Main.Color;
        Draw_Circle(Round_Long(cx), Round_Long(cy), Round_Long(rx), fc, frame.Main.Color,
                    Line_Width_to_Pixel(c, frame.Main.Width, size_mode), frame.Main.Style == -1 ? 5 : 0, dc);
        return true;
    }
    std::vector<Device_Point> pts;
    int32_t n = 0;
    if (!Get_Ellipse_Points(c, cx, cy, rx, ry, angle, flat, n, pts, size_mode)) return false;
    Draw_Tile_Polygon(pts.data(), &n, 1, fill, frame, dc, size_mode);
    return true;
}

void Draw_Mark_Sample(QImage& box, const Mark_Info& mark, const Draw_Context& c) {
    box.fill(Qt::white);
    QPainter painter(&box);
    Draw_Canvas dc(painter, c);
    const double half = 0.4 * std::min(box.width(), box.height());
    Draw_Mark(box.width() / 2.0, box.height() / 2.0, half, mark, dc, 1);
}

void Draw_Fan(int32_t cx, int32_t cy, int32_t radius, double start, double end, const Line_Pattern& frame,
              const Tile_Pattern& fill, Draw_Canvas& dc, int size_mode) {
    std::vector<Device_Point> pts = Get_Fan_Points(cx, cy, radius, start, end);
    if (pts.empty()) return;
    const int32_t n = static_cast<int32_t>(pts.size());
    Draw_Tile_Polygon(pts.data(), &n, 1, fill, frame, dc, size_mode);
}

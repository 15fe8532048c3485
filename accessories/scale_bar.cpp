/*
 * Lays out and draws the map's scale bar with its end labels. Layout_Scale_Bar finds the map's
 * stretch at a reference point, takes the length from the settings or from
 * Choose_Scale_Bar_Length, and converts it to pixels. Its result holds positions even when the bar
 * is out of view, but shapes only when it is in view. Draw_Scale_Bar paints those shapes and
 * writes the chosen length and drawn size into the pass record.
 */
#include "accessories/scale_bar.h"

#include <algorithm>
#include <cmath>

#include "accessories/accessory_positions.h"
#include "common/numbers.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

// Reduces raw to one leading digit times a power of ten, raising 3, 5, 7 and 9 by one, so the
// digit ends as 1, 2, 4, 6, 8 or 10. 37 gives 3, then 4, and a length of 40; 95 gives 9, then 10,
// and 100. The result may thus be longer than raw. On false, neither output is set.
bool Choose_Scale_Bar_Length(double raw, double& length, int32_t& divisions) {
    if (!std::isfinite(raw) || raw <= 0) return false;
    int32_t c = 0;
    if (raw >= 1) {
        double p = std::pow(10.0, std::floor(std::log10(raw)));
        if (p * 10 <= raw) p *= 10;  // log10 a hair below a power of ten
        if (p > raw) p /= 10;
        c = static_cast<int32_t>(std::nearbyint(raw) / p);
        if (c == 3 || c == 5 || c == 7 || c == 9) ++c;
        length = c * p;
    } else {
        const int32_t j = static_cast<int32_t>(-std::floor(std::log10(raw)));
        const double scale = std::pow(10.0, j);
        // The small addend keeps a product that falls a hair below a whole digit from being cut to
        // the digit beneath it.
        c = static_cast<int32_t>(std::floor(raw * scale + 1e-9));
        if (c < 1) c = 1;
        if (c == 3 || c == 5 || c == 7 || c == 9) ++c;
        length = c / scale;
    }
    c = std::clamp(c, 0, 10);
    divisions = Scale_Division_Table[static_cast<size_t>(c)];
    return true;
}

namespace {

// Where the bar's stretch is taken: the bar's own place when it lies on the
// visible part of the map (the visible rectangle within the map's extent),
// otherwise the view's centre, held within the map's extent.  A bar set
// below a world map reads the latitude the view is centred on, not the
// map's edge near the pole, where the stretch is many times larger.
Point_Data Scale_Reference_Point(const Screen_View& view, Point_Data at) {
    // Intersects two intervals whose ends may come in either order; false when they do not meet.
    auto range = [](float a, float b, float c, float d, float& lo, float& hi) {
        lo = std::max(std::min(a, b), std::min(c, d));
        hi = std::min(std::max(a, b), std::max(c, d));
        return lo <= hi;
    };
    // A visible rectangle of zero width counts as not set, and the view rectangle takes its place.
    const Rect_Data& v = view.Visible_Rect.X1 != view.Visible_Rect.X2 ? view.Visible_Rect : view.View_Rect;
    const Rect_Data& m = view.Map_Extent;
    const Rect_Data& e = m.X1 != m.X2 || m.Y1 != m.Y2 ? m : v;  // no extent: the visible rectangle alone
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!std::isfinite(at.X) || !std::isfinite(at.Y)) return at;
    if (range(v.X1, v.X2, e.X1, e.X2, x1, x2) && range(v.Y1, v.Y2, e.Y1, e.Y2, y1, y2) && x1 <= at.X && at.X <= x2 &&
        y1 <= at.Y && at.Y <= y2)
        return at;
    return {std::clamp((v.X1 + v.X2) / 2, std::min(e.X1, e.X2), std::max(e.X1, e.X2)),
            std::clamp((v.Y1 + v.Y2) / 2, std::min(e.Y1, e.Y2), std::max(e.Y1, e.Y2))};
}

}  // namespace

std::optional<Scale_Bar_Layout> Layout_Scale_Bar(const Map_Draw_Pass& pass, Text_Measure& measure) {
    const Draw_Context& c = pass.Ctx;
    const ScaleBar_Setting& set = pass.Style.Scale_Bar;
    const Map_Info& info = pass.Map.Current_Map_Info;
    if (set.Visible == 0 || pass.Map.Map_Precision.Distance_Precision == 2 || c.View_3D.On == -1) return std::nullopt;
    Scale_Bar_Layout l;
    l.Map_Position = Accessory_Map_Point(c, pass.Style.Acc_Base, {set.X, set.Y});
    const Point_Data& at = l.Map_Position;
    const Point_Data ref = Scale_Reference_Point(c.Map_View, at);
    // A projection without a scale here gives 0, which the test below turns into no bar at all.
    const double k = Get_Projection_Scale(ref.X, ref.Y, info).value_or(0);
    const double per_unit = static_cast<double>(info.Scale_Value) * k;  // map units per distance unit
    if (!(per_unit > 0) || !std::isfinite(per_unit)) return std::nullopt;
    if (set.Auto == -1) {
        const Rect_Data& r = c.Map_View.View_Rect;
        const double w = static_cast<double>(r.X2) - r.X1;
        // Aims at a fifth of the view's width, or a quarter when a fifth is less than one unit. A
        // view 1000 map units wide with 5 map units per distance unit gives 40, and the bar
        // becomes 40 long.
        double raw = w / 5 / per_unit;
        if (raw < 1) raw = w / 4 / per_unit;
        if (!Choose_Scale_Bar_Length(raw, l.Length, l.Divisions)) return std::nullopt;
        l.Chosen = true;
    } else {
        l.Length = set.Distance;
        l.Divisions = set.Divisions;
    }
    if (!(l.Length > 0) || !std::isfinite(l.Length)) return std::nullopt;
    // Held to at least 1 for the divisions by D below; l.Divisions keeps the value as set.
    const int32_t D = std::max(l.Divisions, 1);

    Draw_Canvas& dc = pass.DC;
    const double x = MapX_to_ScrX(c, at.X), y = MapY_to_ScrY(c, at.Y);
    l.Ground_Length = l.Length * per_unit;
    double b = l.Ground_Length * c.Map_View.View_Scale;
    if (c.Print_Flag == -1) b *= c.Map_View.Print_Zoom;
    const double fs = Size_to_Pixel(c, set.Font.Size);
    const double h = Round_Long(fs * 1.5);
    const std::string length_text = General_Number_Text(static_cast<float>(l.Length));
    const double w0 = measure.Width("0", set.Font, dc), wl = measure.Width(length_text, set.Font, dc);
    const double wu = measure.Width(info.Scale_Unit, set.Font, dc);
    // The "0" is centred on the bar's start and the number on its end, with the unit trailing. For
    // a bar of 200 pixels with widths 8, 24 and 16, the bar runs from x + 4 to x + 204, the number
    // starts at x + 192, and the whole is 200 + 4 + 12 + 16 = 232 wide.
    const double bw = Round_Long(b + w0 / 2 + wl / 2 + wu);
    l.Size = {static_cast<float>(bw), static_cast<float>(h)};
    const Rect_Long_Data box{Round_Long(x - h / 4), Round_Long(y - h / 4), Round_Long(x + bw + h / 4),
                             Round_Long(y + h + h / 4)};
    l.In_View = Check_Rect_Relation_Long(box, c.Map_View.Device_Rect) != -1;
    l.Box_X1 = double(box.Left);
    l.Box_Y1 = double(box.Top);
    l.Box_X2 = double(box.Right);
    l.Box_Y2 = double(box.Bottom);
    const double x0 = x + w0 / 2;
    l.Bar_Start = x0;
    l.Bar_Pixels = b;
    // Position, size and box are already filled in, so a caller can use them although there is
    // nothing to draw.
    if (!l.In_View) return l;

    Shape_List& s = l.Shapes;
    s.Items.emplace_back(Box_Shape{box.Left, box.Top, box.Right, box.Bottom, 0, set.Frame_Line, set.Background});
    const int32_t colour = set.Font.Color;
    const Style_Presets& styles = Context_Styles(pass.Ctx);
    const Tile_Pattern fill = Solid_Tile(colour, styles);
    const Line_Pattern outline = Set_LinePattern_Color_Width(styles.Default_Line_Pattern, colour, 0);
    if (set.Bar_Style == 1) {
        const Tile_Pattern white = Solid_Tile(RGB_Value(255, 255, 255), styles);
        // Odd parts take the font's colour and even ones white, so the bar starts dark.
        for (int32_t i = 1; i <= D; ++i)
            s.Box(x0 + (i - 1) * b / D, y + fs, x0 + i * b / D, y + 1.5 * fs - 1, outline, i % 2 == 1 ? fill : white);
    } else {
        s.Box(x0, y + 1.4 * fs, x0 + b, y + 1.5 * fs, outline, fill);
        const Line_Pattern tick = Set_LinePattern_Color_Width(styles.Default_Line_Pattern, colour, 0.1f);
        // One tick more than there are divisions, so that both ends of the bar get one.
        for (int32_t i = 1; i <= D + 1; ++i) {
            const double tx = x0 + (i - 1) * b / D;
            s.Line(tx, y + fs, tx, y + 1.5 * fs - 1, tick);
        }
    }
    s.Text(x, y, "0", 0, 0, set.Font);
    s.Text(x0 + b - wl / 2, y, length_text + info.Scale_Unit, 0, 0, set.Font);
    return l;
}

void Draw_Scale_Bar(Map_Draw_Pass& pass, Text_Measure& measure) {
    const std::optional<Scale_Bar_Layout> l = Layout_Scale_Bar(pass, measure);
    if (!l) return;
    // Recorded even when the bar lies out of view, since the choice depends on the view and not on
    // whether anything is painted.
    if (l->Chosen) {
        pass.Record.Scale_Bar_Chosen = true;
        pass.Record.Scale_Bar_Length = static_cast<float>(l->Length);
        pass.Record.Scale_Bar_Divisions = l->Divisions;
    }
    // Sizes from printing or metafile output are not recorded, as their pixels are not those of
    // the screen.
    if (pass.Ctx.Print_Flag != -1 && pass.Ctx.Metafile_Flag != -1) pass.Record.ScaleBar_Drawn_Size = l->Size;
    Draw_Shapes(l->Shapes, pass.DC);
}

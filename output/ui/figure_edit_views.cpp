/*
 * Paints the figure under edit, with its handles and markers, on top of a picture that is already
 * finished. Draw_Edit_View picks one helper by the editor's Fig_Mode, and each helper turns map
 * positions into device positions through the pass's context before drawing on its canvas. The
 * helpers mostly just read the editor, but the circle view also stores the device positions of its
 * handles there, and the text view changes the figure for the length of one drawing call. The line
 * and point views also produce label texts for the caller to show.
 */
#include "output/ui/figure_edit_views.h"

#include <algorithm>
#include <cmath>

#include "accessories/figures.h"
#include "accessories/text_measure.h"
#include "common/numbers.h"
#include "draw/arrow_head.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "mapdata/distance.h"
#include "mapdata/map_data.h"
#include "output/figure_editor.h"

namespace {

const int32_t Blue = RGB_Value(0, 0, 255), Red = RGB_Value(255, 0, 0), Magenta = RGB_Value(255, 0, 255), Black = 0,
              White = RGB_Value(255, 255, 255), Pink = RGB_Value(255, 170, 170);

Line_Pattern Red_Line(Figure_Editor& ed) {
    return Set_LinePattern_Color_Width(ed.Env().Presets->Default_Line_Pattern, Red, 0);
}

// Draw_Fig_Text takes the figure by index, so the pink background has to be put into the figure
// itself for the call. The copy taken first is written back afterwards; without that the edit
// colour would stay in the user's text.
void Edit_Text(Figure_Editor& ed, Map_Draw_Pass& pass) {
    Fig_Text_Info& t = ed.Text();
    const Fig_Text_Info kept = t;
    t.Font.Background = ed.Env().Presets->Default_Tile_Pattern;
    t.Font.Background.Kind = 8;
    t.Font.Background.Line.Main.Color = Pink;
    Draw_Fig_Text(pass, ed.Fig_Edit_Index);
    t = kept;
}

void Edit_Line(Figure_Editor& ed, Map_Draw_Pass& pass, const Edit_View_Input& in, std::string& label) {
    const Draw_Context& c = pass.Ctx;
    const Fig_Line_Info& l = ed.Line();
    // The smaller of the figure's count and the points really held, so no index below runs past
    // the editor's list.
    const int32_t n = std::min<int32_t>(l.Point_Num, int32_t(ed.Fig_Edit_Points.size()));
    std::vector<Point_Data> p(ed.Fig_Edit_Points.begin(), ed.Fig_Edit_Points.begin() + n);
    double d = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (in.Map && in.Map->Coordinate.System == System_LatLong)
            d += Get_Distance_IdoKedo(p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y, *in.Map);
        else
            d += Get_Distance(p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y);
    }
    // Plain map distances become scale units here: 500 map units at a Scale_Value of 100 show as
    // 5. Lengths from Get_Distance_IdoKedo are not divided.
    if (!(in.Map && in.Map->Coordinate.System == System_LatLong) && ed.Env().Scale_Value > 0) d /= ed.Env().Scale_Value;
    // The arrow code below moves points in p. The true ends are still needed for the arrow
    // directions, the heads and the end markers.
    const std::vector<Point_Data> original = p;
    const Arrow_Info& a = l.Arrow;
    if (n >= 2 && a.Arrow_Type == 1) {
        // Shortens the stroke so that it meets the base of the arrow head. Segments are tried from
        // the tip inwards: with n = 4 the end arrow tries 2, 1, 0 and the start arrow 0, 1, 2. If
        // no segment gives a base point, the tip is drawn onto its neighbour.
        auto cut = [&](int32_t tip, int32_t next, bool end) {
            const double dx = double(original[tip].X) - original[next].X,
                         dy = double(original[tip].Y) - original[next].Y;
            for (int32_t k = 0; k + 1 < n; ++k) {
                const int32_t i = end ? n - 2 - k : k;
                double ox = 0, oy = 0;
                if (Get_ArrowHead_Base_Point(c, ox, oy, original[tip].X, original[tip].Y, dx, dy, original[i].X,
                                             original[i].Y, original[i + 1].X, original[i + 1].Y, l.Line_Pat, a)) {
                    p[end ? i + 1 : i] = {float(ox), float(oy)};
                    return;
                }
            }
            p[tip] = p[next];
        };
        if (a.End_On) cut(n - 1, n - 2, true);
        if (a.Start_On) cut(0, 1, false);
    }
    std::vector<Device_Point> q;
    for (const Point_Data& v : p) q.push_back(MapPointData_to_ScrPoint(c, v));
    // Flags in the figure records use -1 for on. The polygon is closed in its own copy f, so the
    // outline drawn from q stays open if the user's line is open.
    if (l.Fill == -1 && n > 0) {
        std::vector<Device_Point> f = q;
        if (!Same_Point(p.front(), p.back())) f.push_back(q.front());
        const int32_t count = int32_t(f.size());
        Fill_Tile_Polygon(f.data(), &count, 1, l.Fill_Tile, pass.DC, 0);
    }
    if (n > 0) Draw_Pattern_Line(q.data(), n, l.Line_Pat, pass.DC, 0);
    if (n > 1) {
        // The direction runs from the neighbouring point to the tip, both taken from the uncut
        // line.
        if (a.End_On)
            Draw_Arrow_Head(original[n - 1].X, original[n - 1].Y, double(original[n - 1].X) - original[n - 2].X,
                            double(original[n - 1].Y) - original[n - 2].Y, l.Line_Pat, a, pass.DC);
        if (a.Start_On)
            Draw_Arrow_Head(original[0].X, original[0].Y, double(original[0].X) - original[1].X,
                            double(original[0].Y) - original[1].Y, l.Line_Pat, a, pass.DC);
    }
    for (int32_t i = 1; i + 1 < n; ++i) Draw_Circle(q[i].X, q[i].Y, 2, Magenta, Magenta, 1, 0, pass.DC);
    if (n > 0) {
        const Device_Point b = MapPointData_to_ScrPoint(c, original.front());
        Draw_Circle(b.X, b.Y, 3, Blue, Black, 1, 0, pass.DC);
    }
    if (n > 1) {
        const Device_Point r = MapPointData_to_ScrPoint(c, original.back());
        Draw_Circle(r.X, r.Y, 3, Red, Black, 1, 0, pass.DC);
    }
    // Cleared first, so a line with fewer than two points, a missing map or a nonzero precision
    // setting leaves no old length on show.
    label.clear();
    if (n >= 2 && in.Distance_Precision == 0 && in.Map)
        label = "距離/" + in.Map->Scale_Unit + "\r\n" + General_Number_Text(float(d));
}

// Joins neighbouring rows pair by pair. A row without a position drops both pairs it belongs to,
// and the gap is not bridged: if the middle one of three rows fails, nothing is drawn.
void Edit_Connect_Lines(Figure_Editor& ed, Map_Draw_Pass& pass) {
    const auto& rows = ed.Fig_Connect_Rows;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        Point_Data a, b;
        if (!ed.Env().Object_Point || !ed.Env().Object_Point(rows[k], a) || !ed.Env().Object_Point(rows[k + 1], b))
            continue;
        const Device_Point p = MapPointData_to_ScrPoint(pass.Ctx, a), q = MapPointData_to_ScrPoint(pass.Ctx, b);
        Draw_Line_2Point(p.X, p.Y, q.X, q.Y, ed.Line().Line_Pat, pass.DC, 0);
    }
}

void Edit_Circle(Figure_Editor& ed, Map_Draw_Pass& pass) {
    Draw_Fig_Circle(pass, ed.Fig_Edit_Index);
    const Fig_Circle_Info& f = ed.Circle();
    // With either radius zero the axes are left out and Fig_Circle_Handles keeps its former
    // values.
    if (f.Radius_Red == 0 || f.Radius_Blue == 0) return;
    const double k = ed.Projection_Scale(f.X, f.Y);
    // Draws one axis and stores its two ends as handles h and h + 1, so red fills 0 and 1 and blue
    // 2 and 3. For a centre of (100, 100), angle 0, k = 1 and a red radius of 50, handle 0 comes
    // from map point (50, 100) and handle 1 from (150, 100).
    auto axis = [&](double vx, double vy, int h, int32_t colour) {
        Rotate_Point(vx, vy, f.Angle);
        const Device_Point a = MapPoint_to_ScrPoint(pass.Ctx, float(f.X - vx), float(f.Y + vy));
        const Device_Point b = MapPoint_to_ScrPoint(pass.Ctx, float(f.X + vx), float(f.Y - vy));
        ed.Fig_Circle_Handles[std::size_t(h)] = {float(a.X), float(a.Y)};
        ed.Fig_Circle_Handles[std::size_t(h + 1)] = {float(b.X), float(b.Y)};
        Draw_Line_2Point(a.X, a.Y, b.X, b.Y, Set_LinePattern_Color_Width(Line_Pattern{}, colour, 0), pass.DC, 0);
        Draw_Circle(a.X, a.Y, 3, Magenta, Black, 1, 0, pass.DC);
        Draw_Circle(b.X, b.Y, 3, Magenta, Black, 1, 0, pass.DC);
    };
    axis(k * f.Radius_Red, 0, 0, Red);
    axis(0, k * f.Radius_Blue, 2, Blue);
}

void Edit_Object_Circles(Figure_Editor& ed, Map_Draw_Pass& pass, const Edit_View_Input& in) {
    const Fig_Circle_Info& f = ed.Circle();
    // The radius typed in scale units becomes a device length: 2 at a Scale_Value of 100 and a
    // view scale of 0.5 gives 100. Each object then applies the projection scale of its own
    // position.
    const double R = in.Radius * ed.Env().Scale_Value * ed.View_Scale();
    for (int32_t row : in.Object_Rows) {
        Point_Data p;
        if (!ed.Env().Object_Point || !ed.Env().Object_Point(row, p)) continue;
        const double k = ed.Projection_Scale(p.X, p.Y);
        const Device_Point d = MapPointData_to_ScrPoint(pass.Ctx, p);
        // The centre mark is drawn only if Draw_Mark_Circle returns true.
        if (Draw_Mark_Circle(d.X, d.Y, R * k, R * k, 0, f.Line_Pat, f.Fill_Tile, false, pass.DC, 0) &&
            f.Center_Mark_On == -1)
            Draw_Mark(d.X, d.Y, ed.Mark_Radius(f.Center_Mark.Font.Size), f.Center_Mark, pass.DC, 0);
    }
}

void Edit_Point(Figure_Editor& ed, Map_Draw_Pass& pass, Text_Measure& measure, std::string& label) {
    const Fig_Point_Info& f = ed.Point();
    const int32_t r = ed.Mark_Radius(f.Mark.Font.Size);
    const Line_Pattern red = Red_Line(ed);
    const int32_t n = std::min<int32_t>(f.Point_Num, int32_t(ed.Fig_Edit_Points.size()));
    for (int32_t i = 0; i < n; ++i) {
        const Device_Point d = MapPointData_to_ScrPoint(pass.Ctx, ed.Fig_Edit_Points[std::size_t(i)]);
        // The red cross reaches 4 pixels past the mark on each side, so it stays visible behind a
        // filled mark.
        Draw_Line_2Point(d.X, d.Y - r - 4, d.X, d.Y + r + 4, red, pass.DC, 0);
        Draw_Line_2Point(d.X - r - 4, d.Y, d.X + r + 4, d.Y, red, pass.DC, 0);
        Draw_Mark(d.X, d.Y, r, f.Mark, pass.DC, 0);
    }
    label = "ポイント数:" + std::to_string(n);
    if (f.Legend_On != -1) return;
    const Device_Point l = MapPoint_to_ScrPoint(pass.Ctx, f.Legend_X, f.Legend_Y);
    const double h = measure.Height(f.Caption, f.Caption_Font, pass.DC);
    // The half height fits the taller of mark and caption. With r = 6, a caption 40 wide and 20
    // high, the box runs from 6 left of the legend point to 58 right of it and 10 up and down; the
    // text starts at 12, which leaves r free after it.
    const int32_t v = Round_Long(std::max<double>(r, h / 2));
    const int32_t w = measure.Width(f.Caption, f.Caption_Font, pass.DC);
    Draw_Rectangle(l.X - r, l.Y - v, l.X + 3 * r + w, l.Y + v, Pink, Red, 1, 0, pass.DC);
    Draw_Mark(l.X, l.Y, r, f.Mark, pass.DC, 0);
    Draw_Text(l.X + 2 * r, l.Y, f.Caption, 0, 1, f.Caption_Font, pass.DC, 0, 0, 0);
}

void Edit_Image(Figure_Editor& ed, Map_Draw_Pass& pass) {
    const int16_t sub = ed.Fig_Sub_Mode;
    const Fig_Image_Info& f = ed.Image();
    // These sub modes show the picture with its frame and two handles, 5 and 6 show only the
    // reference points A and B, and other values draw nothing.
    if (sub == 1 || sub == 2 || sub == 3 || sub == 7) {
        Draw_Fig_Image(pass, ed.Fig_Edit_Index);
        const auto& info = pass.Ctx.Draw_Pictures.Info;
        // The figure may hold a picture number that is not in the list, and a size of zero would
        // break the division below.
        if (f.Picture < 0 || std::size_t(f.Picture) >= info.size()) return;
        const double pw = info[std::size_t(f.Picture)].Width, ph = info[std::size_t(f.Picture)].Height;
        if (pw <= 0 || ph <= 0) return;
        // L is the longer side and the other follows the picture's proportions. With L = 100, a
        // 400 x 200 picture gives 100 x 50 and a 200 x 400 one gives 50 x 100.
        const int32_t L = int32_t(double(pass.Ctx.Base_Size) * f.Size / 100 * ed.View_Scale());
        const int32_t w = ph < pw ? L : Round_Long(pw / ph * L), h = ph < pw ? Round_Long(L * ph / pw) : L;
        const Device_Point c = MapPoint_to_ScrPoint(pass.Ctx, f.X, f.Y);
        Tile_Pattern none = ed.Env().Presets->Default_Tile_Pattern;
        none.Kind = 7;
        Draw_Tile_Box(c.X - w / 2, c.Y - h / 2, c.X + w / 2, c.Y + h / 2, f.Angle, Red_Line(ed), none, pass.DC, 0);
        // The right-hand corners, lower then upper, as offsets from the centre; they are turned
        // with the picture so that the square and the round handle sit on the drawn frame.
        double x1 = w / 2.0, y1 = h / 2.0, x2 = w / 2.0, y2 = -h / 2.0;
        Rotate_Point(x1, y1, -f.Angle);
        Rotate_Point(x2, y2, -f.Angle);
        const int32_t rx = Round_Long(c.X + x1), ry = Round_Long(c.Y + y1);
        Draw_Rectangle(rx - 4, ry - 4, rx + 4, ry + 4, ed.Env().Presets->Default_Tile_Pattern.Line.Main.Color, White, 1,
                       0, pass.DC);
        Draw_Circle(Round_Long(c.X + x2), Round_Long(c.Y + y2), 4, Black, White, 1, 0, pass.DC);
    } else if (sub == 5 || sub == 6) {
        Font_Info font = ed.Env().Presets->Default_Font_Info;
        font.Color = Red;
        font.Bold = -1;
        auto mark = [&](const Point_Data& p, const char* letter) {
            const Device_Point d = MapPointData_to_ScrPoint(pass.Ctx, p);
            Draw_Circle(d.X, d.Y, 3, Red, Red, 1, 0, pass.DC);
            Draw_Text(d.X, d.Y + 5, letter, 1, 0, font, pass.DC, 1, 0, 0);
        };
        mark(ed.Gazo_Point_A, "A");
        if (sub == 6) mark(ed.Gazo_Point_B, "B");
    }
}

}  // namespace

// Only modes 3 and 7 write a label, and each writes just its own; the other string comes back as
// it was passed. A mode without a case draws nothing.
void Draw_Edit_View(Figure_Editor& ed, Map_Draw_Pass& pass, Text_Measure& measure, const Edit_View_Input& in,
                    std::string& line_label, std::string& point_label) {
    switch (ed.Fig_Mode) {
    case 2: Edit_Text(ed, pass); break;
    case 3: Edit_Line(ed, pass, in, line_label); break;
    case 4: Edit_Connect_Lines(ed, pass); break;
    case 5: Edit_Circle(ed, pass); break;
    case 6: Edit_Object_Circles(ed, pass, in); break;
    case 7: Edit_Point(ed, pass, measure, point_label); break;
    case 8: Edit_Image(ed, pass); break;
    default: break;
    }
}

#include "accessories/legend_layout.h"

#include <algorithm>
#include <cmath>

#include "accessories/accessory_positions.h"
#include "accessories/compass.h"
#include "accessories/scale_bar.h"
#include "accessories/title_text.h"
#include "attrdata/accessors.h"
#include "common/numbers.h"
#include "draw/accessory_defaults.h"
#include "draw/tile_pattern.h"
#include "draw/view_transform.h"

namespace {

bool Valid_Item(const Attribute_Data& ad, int32_t layer, int32_t item) {
    return layer >= 0 && layer < ad.Data_Info.Layer_Num && static_cast<size_t>(layer) < ad.Layers.size() && item >= 0 &&
           item < ad.Layers[layer].Item_Num &&
           static_cast<size_t>(ad.Layers[layer].First_Item + item) < ad.Data_Items.size();
}

bool Valid_Graph(const Attribute_Data& ad, int32_t layer, int32_t dataset) {
    if (layer < 0 || layer >= ad.Data_Info.Layer_Num || static_cast<size_t>(layer) >= ad.Layers.size()) return false;
    const DataSet_Block& g = ad.Layers[layer].Graph;
    return dataset >= 0 && static_cast<size_t>(g.First + dataset) < ad.Graph_DataSets.size();
}

std::optional<Legend_Layout> Data_Item_Legend(Legend_Env& env, const Legend_Setting& e, double x, double y, double r,
                                              double w) {
    const Attribute_Data& ad = env.Attr();
    if (!Valid_Item(ad, e.Layer, e.Item)) return std::nullopt;
    const std::string unit = Get_Data_Unit_Paren(ad, e.Item, e.Layer);
    const int32_t layer = e.Layer, item = e.Item;
    switch (e.Mode) {
    case 0:
        if (ad.Layers[layer].Shape == Layer_Line)
            return Draw_LineLayer_Paint_Legend(env, x, y, r, w, unit, layer, item);
        return Draw_Area_Legend(env, x, y, r, w, unit, layer, item, 0);
    case 1: return Draw_Symbol_Size_Legend(env, x, y, r, w, unit, layer, item);
    case 2: return Draw_Symbol_Count_Legend(env, x, y, r, w, unit, layer, item);
    case 3: {
        const int32_t kind = Get_Item_Ref(ad, item, layer).Settings.Contour_Settings.Kind;
        if (kind != 2 && kind != 3) return std::nullopt;
        // Isoline bands never show a missing-value entry.
        const int16_t shown = env.Missing.Show;
        env.Missing.Show = 0;
        std::optional<Legend_Layout> l = Draw_Area_Legend(env, x, y, r, w, unit, layer, item, kind == 2 ? 0 : 1);
        env.Missing.Show = shown;
        return l;
    }
    case 4: return Draw_Area_Legend(env, x, y, r, w, unit, layer, item, 1);
    case 5: return Draw_Class_Symbol_Legend(env, x, y, r, w, unit, layer, item);
    case 6: return Draw_Lines_Legend(env, x, y, r, w, unit, layer, item, std::vector<Line_Pattern>{});
    default: return std::nullopt;  // symbol rotation has no legend
    }
}

// The boxes of the scale bar, the compass and the title on the canvas,
// each widened by the gap.
std::vector<Legend_Box> Accessory_Boxes(const Map_Draw_Pass& pass, Text_Measure& measure, double gap) {
    std::vector<Legend_Box> boxes;
    if (const std::optional<Scale_Bar_Layout> s = Layout_Scale_Bar(pass, measure); s && s->In_View)
        boxes.push_back({s->Box_X1 - gap, s->Box_Y1 - gap, s->Box_X2 + gap, s->Box_Y2 + gap});
    if (const std::optional<Compass_Layout> c = Layout_Compass(pass, measure); c && c->In_View) {
        const double d = c->Reach + gap;
        boxes.push_back({c->X - d, c->Y - d, c->X + d, c->Y + d});
    }
    if (const std::optional<Title_Layout> t = Layout_Title(pass, measure); t && t->Size.Width > 0) {
        const double w = t->Size.Width / 2.0 + gap, h = t->Size.Height / 2.0 + gap;
        boxes.push_back({t->X - w, t->Y - h, t->X + w, t->Y + h});
    }
    return boxes;
}

bool Overlaps(const Legend_Box& a, const Legend_Box& b) {
    return a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2;
}

// Where `box` may stand inside `inside` over none of `taken`: where it is,
// else moved the least way (a move up or down before one aside of the
// same length) to just beside one of them; where it is when no such place
// is free.
Legend_Box Clear_Place(const std::vector<Legend_Box>& taken, const Legend_Box& box, const Legend_Box& inside) {
    auto free = [&](const Legend_Box& b) {
        return std::none_of(taken.begin(), taken.end(), [&](const Legend_Box& t) { return Overlaps(b, t); });
    };
    if (free(box)) return box;
    const double w = box.X2 - box.X1, h = box.Y2 - box.Y1;
    std::vector<double> xs{box.X1}, ys{box.Y1};
    for (const Legend_Box& t : taken) {
        xs.insert(xs.end(), {t.X1 - w, t.X2, inside.X1, inside.X2 - w});
        ys.insert(ys.end(), {t.Y1 - h, t.Y2, inside.Y1, inside.Y2 - h});
    }
    std::optional<Legend_Box> best;
    double best_cost = 0;
    for (const double x : xs) {
        if (x < inside.X1 || x + w > inside.X2) continue;
        for (const double y : ys) {
            if (y < inside.Y1 || y + h > inside.Y2) continue;
            const Legend_Box b{x, y, x + w, y + h};
            // Aside counts a little more than up or down.
            const double cost = std::abs(y - box.Y1) + 1.001 * std::abs(x - box.X1);
            if ((!best || cost < best_cost) && free(b)) {
                best = b;
                best_cost = cost;
            }
        }
    }
    return best ? *best : box;
}

}  // namespace

Legend_Env::Legend_Env(Map_Draw_Pass& pass, Text_Measure& measure)
    : Pass(pass), Measure(measure), Font(pass.Style.Legend_Style.Font), Missing(pass.Style.Missing_Legend) {
    const Rect_Long_Data& d = pass.Ctx.Map_View.Device_Rect;
    Max_Height = static_cast<double>(d.Bottom) - d.Top - 2 * Legend_Gap(*this);
}

double Legend_Gap(const Legend_Env& env) { return std::max(2.0, std::ceil(env.Px(1))); }

double Legend_Env::Px(double percent) const { return Size_to_Pixel(Pass.Ctx, static_cast<float>(percent)); }

double Legend_Env::Radius(double percent, double value, double maximum) const {
    return Get_Circle_Radius(Pass.Ctx, static_cast<float>(percent), value, maximum);
}

double Legend_Env::Width(const std::string& text, const Font_Info& font) { return Measure.Width(text, font, Pass.DC); }

double Legend_Env::Height(const std::string& text, const Font_Info& font) {
    return Measure.Height(text, font, Pass.DC);
}

bool Legend_Env::Missing_Entry(int32_t item, int32_t layer) const {
    return Get_Missing_Count(Attr(), item, layer) > 0 && Missing.Show == -1;
}

Legend_Layout Start_Layout(const Legend_Env& env, double x, double y) {
    Legend_Layout l;
    l.X = x;
    l.Y = y;
    l.Margin = env.Px(1);
    l.Frame = env.Style().Frame_Line;
    l.Background = env.Style().Background;
    return l;
}

double Draw_Legend_Value_Label(Legend_Env& env, Shape_List& shapes, double x, double y, double value,
                               const std::string& unit, int unit_flag, bool draw) {
    std::string text = Format_Number_Auto(value, env.Comma());
    if (unit_flag == 0) text += unit;
    if (draw) shapes.Text(x, y, text, 0, 0, env.Font);
    return env.Width(text);
}

namespace {

// The dispatcher: the entry's place and title, then the drawer of its kind.
std::optional<Legend_Layout> Dispatch_Legend(Legend_Env& env, int32_t index) {
    Map_Draw_Pass& pass = env.Pass;
    const std::vector<Legend_Setting>& list = pass.Record.Legend_Settings;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    const Legend_Setting& e = list[static_cast<size_t>(index)];
    if (env.Style().Visible == 0 && !e.LineKind_Flag && !e.Dummy_Flag) return std::nullopt;

    Point_Data p;
    if (pass.Legend_Positions && static_cast<size_t>(index) < pass.Legend_Positions->size())
        p = (*pass.Legend_Positions)[static_cast<size_t>(index)];
    p = Accessory_Map_Point(pass.Ctx, pass.Style.Acc_Base, p);
    const double x = MapX_to_ScrX(pass.Ctx, p.X), y = MapY_to_ScrY(pass.Ctx, p.Y);

    env.Title.clear();
    env.Title_X = x;
    env.Title_Y = y;
    if (e.LineKind_Flag) return Draw_LineKind_Legend(env, x, y);
    if (e.Dummy_Flag) return Draw_Dummy_Point_Legend(env, x, y);
    if (e.Kind == 1) {
        if (!Valid_Graph(env.Attr(), e.Layer, e.Item)) return std::nullopt;
        if (e.Mode == 0) return Draw_Pie_Band_Legend(env, x, y, e.Layer, e.Item);
        if (e.Mode == 1) return Draw_Line_Bar_Legend(env, x, y, e.Layer, e.Item);
        return std::nullopt;
    }
    if (e.Kind != 0) return std::nullopt;

    double r = 0, w = 0;
    std::string title;
    if (pass.Style.OverLay_Title_F == -1 && !e.Title.empty()) {
        int32_t wrap = static_cast<int32_t>(env.Px(pass.Style.OverLay_Title_Width));
        int32_t line_height = 0;
        std::vector<std::string> lines;
        const int32_t n = Divide_Text_by_Width_Font(e.Title, env.Font, wrap, line_height, lines, env.Measure, pass.DC);
        for (size_t i = 0; i < lines.size(); ++i) {
            w = std::max(w, env.Width(lines[i]));
            title += (i ? "\r\n" : "") + lines[i];
        }
        r = (n + 0.5) * line_height;
    }
    env.Title = title;
    return Data_Item_Legend(env, e, x, y, r, w);
}

}  // namespace

std::optional<Legend_Layout> Layout_Legend(Legend_Env& env, int32_t index) {
    const bool paint = env.Paint;
    env.Paint = false;
    std::optional<Legend_Layout> l = Dispatch_Legend(env, index);
    env.Paint = paint;
    return l;
}

Legend_Box Get_Legend_Box(Legend_Env& env, const Legend_Layout& l) {
    const double w = std::max(l.W, l.Result_W()), h = std::max(l.H, l.Result_H());
    Legend_Box b{l.X - l.Margin, l.Y - l.Margin, l.X + w + l.Margin, l.Y + h + l.Margin};
    auto take = [&b](double x1, double y1, double x2, double y2) {
        b = {std::min(b.X1, x1), std::min(b.Y1, y1), std::max(b.X2, x2), std::max(b.Y2, y2)};
    };
    for (const Accessory_Shape& shape : l.Shapes.Items) {
        if (const Text_Shape* t = std::get_if<Text_Shape>(&shape)) {
            double tw = 0, th = 0;
            for (size_t from = 0; from <= t->Text.size();) {
                const size_t end = std::min(t->Text.find("\r\n", from), t->Text.size());
                const std::string line = t->Text.substr(from, end - from);
                tw = std::max(tw, env.Width(line, t->Font));
                th += env.Height(line.empty() ? std::string(" ") : line, t->Font);
                from = end + 2;
            }
            const double x = t->X - tw * t->H_Align / 2, y = t->Y - th * t->V_Align / 2;
            take(x, y, x + tw, y + th);
        } else if (const Mark_Shape* m = std::get_if<Mark_Shape>(&shape)) {
            take(m->X - m->Radius, m->Y - m->Radius, m->X + m->Radius, m->Y + m->Radius);
        } else if (const Box_Shape* r = std::get_if<Box_Shape>(&shape)) {
            if (r->Angle == 0) take(r->X1, r->Y1, r->X2, r->Y2);
        } else if (const Fan_Shape* f = std::get_if<Fan_Shape>(&shape)) {
            take(f->X - f->Radius, f->Y - f->Radius, f->X + f->Radius, f->Y + f->Radius);
        } else if (const Line_Shape* p = std::get_if<Line_Shape>(&shape)) {
            for (const Device_Point& q : p->Points) take(q.X, q.Y, q.X, q.Y);
        }
    }
    return b;
}

void Place_Default_Legends(Map_Draw_Pass& pass, Text_Measure& measure) {
    const Draw_Context& c = pass.Ctx;
    if (!pass.Legend_Positions || c.Print_Flag == -1 || c.Metafile_Flag == -1) return;
    std::vector<Point_Data>& positions = *pass.Legend_Positions;
    const int32_t n = static_cast<int32_t>(std::min(pass.Record.Legend_Settings.size(), positions.size()));
    Legend_Env env(pass, measure);
    struct Placed {
        int32_t Index;
        double Dx, Dy;  // from the legend's corner to its box's corner
        double W, H;    // of the box
    };
    std::vector<Placed> stack;
    for (int32_t i = 0; i < n; ++i) {
        if (!Legend_At_Default_Place(pass.Legend_Default_Places, i)) continue;
        const std::optional<Legend_Layout> l = Layout_Legend(env, i);
        if (!l) continue;
        const Legend_Box b = Get_Legend_Box(env, *l);
        stack.push_back({i, b.X1 - l->X, b.Y1 - l->Y, b.X2 - b.X1, b.Y2 - b.Y1});
    }
    if (stack.empty()) return;

    const Rect_Long_Data& d = c.Map_View.Device_Rect;
    const double gap = Legend_Gap(env);
    const double top = d.Top + gap, bottom = d.Bottom - gap, left = d.Left + gap, right = d.Right - gap;
    // The other accessories' boxes, and the columns placed, which no legend
    // may cover.
    std::vector<Legend_Box> taken = Accessory_Boxes(pass, measure, gap);
    // Where the first legend's default place puts its box.
    const Point_Data first = Default_Legend_Place(c.Map_View, pass.Style.Acc_Base, 0);
    const double start_x = MapX_to_ScrX(c, first.X) + stack.front().Dx;
    const double start_y = MapY_to_ScrY(c, first.Y) + stack.front().Dy;

    // Columns: each as many legends as fit one below the other.
    std::vector<std::pair<size_t, size_t>> columns;  // [begin, end) of stack
    for (size_t k = 0; k < stack.size();) {
        size_t e = k + 1;
        double height = stack[k].H;
        while (e < stack.size() && height + gap + stack[e].H <= bottom - top) height += gap + stack[e++].H;
        columns.emplace_back(k, e);
        k = e;
    }
    double column_right = right;
    for (size_t col = 0; col < columns.size(); ++col) {
        const auto [b, e] = columns[col];
        double width = 0, height = -gap;
        for (size_t k = b; k < e; ++k) width = std::max(width, stack[k].W), height += gap + stack[k].H;
        double x = col == 0 ? std::min(start_x, right - width) : column_right - width;
        x = std::max(x, left);
        double y = col == 0 ? std::min(start_y, bottom - height) : start_y;
        if (col > 0) y = std::min(y, bottom - height);
        y = std::max(y, top);
        const Legend_Box place = Clear_Place(taken, Legend_Box{x, y, x + width, y + height},
                                             Legend_Box{left, top, right, bottom});
        x = place.X1;
        y = place.Y1;
        taken.push_back(Legend_Box{x - gap, y - gap, x + width + gap, y + height + gap});
        column_right = x - gap;
        for (size_t k = b; k < e; ++k) {
            const Placed& p = stack[k];
            const float sx = static_cast<float>(std::round(x - p.Dx)), sy = static_cast<float>(std::round(y - p.Dy));
            Point_Data m{ScrX_to_MapX(c, sx), ScrY_to_MapY(c, sy)};
            if (pass.Style.Acc_Base == -1) {
                const Rect_Data& v = c.Map_View.Visible_Rect;
                m.X = v.X2 != v.X1 ? (m.X - v.X1) / (v.X2 - v.X1) : 0;
                m.Y = v.Y2 != v.Y1 ? (m.Y - v.Y1) / (v.Y2 - v.Y1) : 0;
            }
            positions[static_cast<size_t>(p.Index)] = m;
            y += p.H + gap;
        }
    }
}

bool Draw_Legend(Map_Draw_Pass& pass, Text_Measure& measure, int32_t index) {
    Legend_Env env(pass, measure);
    env.Entry = index;
    return Dispatch_Legend(env, index).has_value();
}

std::optional<Legend_Layout> Finish_Legend(Legend_Env& env, std::optional<Legend_Layout> l) {
    if (!l) return l;
    if (!env.Title.empty()) l->Shapes.Text(env.Title_X, env.Title_Y, env.Title, 0, 0, env.Font);
    if (!env.Paint) return l;
    Map_Draw_Pass& pass = env.Pass;
    const Rect_Long_Data box{Round_Long(l->X), Round_Long(l->Y), Round_Long(l->X + l->W), Round_Long(l->Y + l->H)};
    if (Check_Rect_Relation_Long(box, pass.Ctx.Map_View.Device_Rect) == -1) return std::nullopt;
    const double m = l->Margin;
    Draw_Tile_Box(Round_Long(l->X - m), Round_Long(l->Y - m), Round_Long(l->X + l->W + m), Round_Long(l->Y + l->H + m),
                  0, l->Frame, l->Background, pass.DC, 0);
    Draw_Shapes(l->Shapes, pass.DC);
    if (env.Entry >= 0 && static_cast<size_t>(env.Entry) < pass.Record.Legend_Settings.size() &&
        pass.Ctx.Print_Flag != -1 && pass.Ctx.Metafile_Flag != -1) {
        Legend_Setting& e = pass.Record.Legend_Settings[static_cast<size_t>(env.Entry)];
        const float scale = pass.Ctx.Map_View.View_Scale > 0 ? pass.Ctx.Map_View.View_Scale : 1;
        e.Box_Width = static_cast<float>(l->Result_W() / scale);
        e.Box_Height = static_cast<float>(l->Result_H() / scale);
    }
    return l;
}

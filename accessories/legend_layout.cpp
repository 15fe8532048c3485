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

bool Valid_Graph(const Attribute_Data& ad, int32_t layer, int32_t dataset) {
    if (!Valid_Layer(ad, layer)) return false;
    const DataSet_Block& g = ad.Layers[layer].Graph;
    return dataset >= 0 && static_cast<size_t>(g.First + dataset) < ad.Graph_DataSets.size();
}

// Device pixels of one percent of the base size, unrounded (what
// Size_to_Pixel rounds).
double Pixels_Per_Percent(const Draw_Context& c) {
    double v = double(c.Base_Size) / 100 * c.Map_View.View_Scale * c.Map_View.Size_Factor;
    if (c.Print_Flag == -1) v *= c.Map_View.Print_Zoom;
    return v;
}

std::optional<Legend_Layout> Data_Item_Legend(Legend_Env& env, const Legend_Setting& e, double x, double y, double r,
                                              double w) {
    const Attribute_Data& ad = env.Attr();
    if (!Valid_Item(ad, e.Item, e.Layer)) return std::nullopt;
    const std::string unit = Get_Data_Unit_Paren(ad, e.Item, e.Layer);
    const int32_t layer = e.Layer, item = e.Item;
    switch (Solo_Mode_Of(e.Mode).Legend) {
    case Mode_Legend::Class_Paint:
        if (ad.Layers[layer].Shape == Layer_Line)
            return Draw_LineLayer_Paint_Legend(env, x, y, r, w, unit, layer, item);
        return Draw_Area_Legend(env, x, y, r, w, unit, layer, item, 0);
    case Mode_Legend::Symbol_Sizes: return Draw_Symbol_Size_Legend(env, x, y, r, w, unit, layer, item);
    case Mode_Legend::Symbol_Counts: return Draw_Symbol_Count_Legend(env, x, y, r, w, unit, layer, item);
    case Mode_Legend::Isoline_Bands: {
        const Isoline_Kind kind = Get_Item_Ref(ad, item, layer).Settings.Contour_Settings.Kind;
        if (!Isoline_Bands(kind)) return std::nullopt;
        // Isoline bands never show a missing-value entry.
        const int16_t shown = env.Missing.Show;
        env.Missing.Show = 0;
        std::optional<Legend_Layout> l = Draw_Area_Legend(env, x, y, r, w, unit, layer, item,
                                                          Isoline_Kind_Of(kind).Band_Mode == Solo_Mode::Paint ? 0 : 1);
        env.Missing.Show = shown;
        return l;
    }
    case Mode_Legend::Class_Hatch: return Draw_Area_Legend(env, x, y, r, w, unit, layer, item, 1);
    case Mode_Legend::Class_Marks: return Draw_Class_Symbol_Legend(env, x, y, r, w, unit, layer, item);
    case Mode_Legend::Class_Lines:
        return Draw_Lines_Legend(env, x, y, r, w, unit, layer, item, std::vector<Line_Pattern>{});
    case Mode_Legend::None: return std::nullopt;  // symbol rotation has no legend
    }
    return std::nullopt;
}

}  // namespace

Legend_Env::Legend_Env(Map_Draw_Pass& pass, Text_Measure& measure)
    : Pass(pass), Measure(measure), Font(pass.Style.Legend_Style.Font), Missing(pass.Style.Missing_Legend) {
    const Rect_Long_Data& d = pass.Ctx.Map_View.Device_Rect;
    Max_Height = static_cast<double>(d.Bottom) - d.Top - 2 * Legend_Gap(*this);
}

double Legend_Gap(const Legend_Env& env) { return Accessory_Gap(env.Ctx()); }

double Accessory_Gap(const Draw_Context& c) { return std::max(2.0, std::ceil(double(Size_to_Pixel(c, 1)))); }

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
    // The column height the stacking chose for it.
    const double max_height = env.Max_Height;
    if (e.Column_Height > 0) env.Max_Height = e.Column_Height * Pixels_Per_Percent(pass.Ctx);
    struct Restore {
        Legend_Env& Env;
        double Height;
        ~Restore() { Env.Max_Height = Height; }
    } restore{env, max_height};

    env.Title.clear();
    env.Title_X = x;
    env.Title_Y = y;
    if (e.LineKind_Flag) return Draw_LineKind_Legend(env, x, y);
    if (e.Dummy_Flag) return Draw_Dummy_Point_Legend(env, x, y);
    if (e.Kind == Legend_Kind::Graph_DataSet) {
        if (!Valid_Graph(env.Attr(), e.Layer, e.Item)) return std::nullopt;
        if (e.Graph_Kind == Graph_Type::Share) return Draw_Pie_Band_Legend(env, x, y, e.Layer, e.Item);
        if (e.Graph_Kind == Graph_Type::Value) return Draw_Line_Bar_Legend(env, x, y, e.Layer, e.Item);
        return std::nullopt;
    }
    if (e.Kind != Legend_Kind::Data_Item) return std::nullopt;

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

namespace {

// Places are kept in whole pixels, so that a box put beside another (or
// an edge) may come to lie a part of a pixel over it: a pixel each way is
// let pass, and the next drawing leaves the box there.
constexpr double Slack = 1;

// Boxes that share more than the slack each way.
bool Overlaps(const Legend_Box& a, const Legend_Box& b) {
    return a.X1 < b.X2 - Slack && b.X1 < a.X2 - Slack && a.Y1 < b.Y2 - Slack && b.Y1 < a.Y2 - Slack;
}

Legend_Box Widened(const Legend_Box& b, double d) { return {b.X1 - d, b.Y1 - d, b.X2 + d, b.Y2 + d}; }

// Where `box` may stand inside `inside` over none of `taken`: where it is,
// else moved the least way (a move up or down before one aside of the
// same length) to just beside one of them or an edge; nullopt when no
// such place is free.  A box wider (taller) than `inside` stands at its
// left (top) edge, so that its start is seen.
std::optional<Legend_Box> Free_Place(const std::vector<Legend_Box>& taken, const Legend_Box& box,
                                     const Legend_Box& inside) {
    auto free = [&](const Legend_Box& b) {
        return std::none_of(taken.begin(), taken.end(), [&](const Legend_Box& t) { return Overlaps(b, t); });
    };
    const double w = box.X2 - box.X1, h = box.Y2 - box.Y1;
    const bool wide = w > inside.X2 - inside.X1, tall = h > inside.Y2 - inside.Y1;
    auto x_within = [&](double x) {
        return wide ? x == inside.X1 : x >= inside.X1 - Slack && x + w <= inside.X2 + Slack;
    };
    auto y_within = [&](double y) {
        return tall ? y == inside.Y1 : y >= inside.Y1 - Slack && y + h <= inside.Y2 + Slack;
    };
    if (x_within(box.X1) && y_within(box.Y1) && free(box)) return box;
    std::vector<double> xs{box.X1, inside.X1, inside.X2 - w}, ys{box.Y1, inside.Y1, inside.Y2 - h};
    for (const Legend_Box& t : taken) {
        xs.insert(xs.end(), {t.X1 - w, t.X2});
        ys.insert(ys.end(), {t.Y1 - h, t.Y2});
    }
    std::optional<Legend_Box> best;
    double best_cost = 0;
    for (const double x : xs) {
        if (!x_within(x)) continue;
        for (const double y : ys) {
            if (!y_within(y)) continue;
            const Legend_Box b{x, y, x + w, y + h};
            // Aside counts a little more than up or down.
            const double cost = std::abs(y - box.Y1) + 1.001 * std::abs(x - box.X1);
            if ((!best || cost < best_cost) && free(b)) {
                best = b;
                best_cost = cost;
            }
        }
    }
    return best;
}

// The box moved inside `inside` (each way apart); where it is larger, to
// the left (top) edge, so that its start is seen.
Legend_Box Pulled_Inside(const Legend_Box& box, const Legend_Box& inside) {
    Legend_Box b = box;
    auto pull = [](double& lo, double& hi, double min, double max) {
        const double d = hi - lo > max - min ? min - lo : lo < min ? min - lo : hi > max ? max - hi : 0;
        lo += d;
        hi += d;
    };
    pull(b.X1, b.X2, inside.X1, inside.X2);
    pull(b.Y1, b.Y2, inside.Y1, inside.Y2);
    return b;
}

// What the accessories placed here keep clear of: the canvas less the gap,
// the boxes taken (widened by the gap) and the map's objects (the map
// extent on the canvas), which an accessory covers only where there is no
// room off it.
struct Placing_Area {
    Legend_Box Inside;
    Legend_Box Map;
    std::vector<Legend_Box> Taken;
    double Gap = 0;

    std::vector<Legend_Box> Obstacles(bool with_map) const {
        std::vector<Legend_Box> o = Taken;
        // Two pixels more: places are whole pixels, overlaps of a pixel pass.
        if (with_map) o.push_back(Widened(Map, 2));
        return o;
    }
    // Where the box stands: off the others and the map, else off the
    // others, else where it is, pulled inside the canvas.
    Legend_Box Place(const Legend_Box& box) const {
        for (const bool with_map : {true, false})
            if (const std::optional<Legend_Box> b = Free_Place(Obstacles(with_map), box, Inside)) return *b;
        return Pulled_Inside(box, Inside);
    }
    void Take(const Legend_Box& b) { Taken.push_back(Widened(b, Gap)); }
};

// The stored form of the device point (x, y): a map point, or fractions of
// the visible rectangle with the accessories fixed to the window.
Point_Data Stored_Place(const Map_Draw_Pass& pass, double x, double y) {
    const Draw_Context& c = pass.Ctx;
    Point_Data m{ScrX_to_MapX(c, static_cast<float>(x)), ScrY_to_MapY(c, static_cast<float>(y))};
    if (pass.Style.Acc_Base == -1) {
        const Rect_Data& v = c.Map_View.Visible_Rect;
        m.X = v.X2 != v.X1 ? (m.X - v.X1) / (v.X2 - v.X1) : 0;
        m.Y = v.Y2 != v.Y1 ? (m.Y - v.Y1) / (v.Y2 - v.Y1) : 0;
    }
    return m;
}

// The stored place (x, y) moved by the way its box moved, from `from` to `to`.
void Move_Stored_Place(const Map_Draw_Pass& pass, float& x, float& y, const Legend_Box& from, const Legend_Box& to) {
    if (from.X1 == to.X1 && from.Y1 == to.Y1) return;
    const Point_Data p = Accessory_Map_Point(pass.Ctx, pass.Style.Acc_Base, {x, y});
    const Point_Data m = Stored_Place(pass, MapX_to_ScrX(pass.Ctx, p.X) + std::round(to.X1 - from.X1),
                                      MapY_to_ScrY(pass.Ctx, p.Y) + std::round(to.Y1 - from.Y1));
    x = m.X;
    y = m.Y;
}

std::optional<Legend_Box> Title_Box(const Map_Draw_Pass& pass, Text_Measure& measure) {
    if (pass.Blank_Map) return std::nullopt;
    const std::optional<Title_Layout> t = Layout_Title(pass, measure);
    if (!t || !(t->Size.Width > 0)) return std::nullopt;
    const double w = t->Size.Width / 2.0, h = t->Size.Height / 2.0;
    return Legend_Box{t->X - w, t->Y - h, t->X + w, t->Y + h};
}

std::optional<Legend_Box> Scale_Bar_Box(const Map_Draw_Pass& pass, Text_Measure& measure) {
    const std::optional<Scale_Bar_Layout> s = Layout_Scale_Bar(pass, measure);
    if (!s || !s->In_View) return std::nullopt;
    return Legend_Box{s->Box_X1, s->Box_Y1, s->Box_X2, s->Box_Y2};
}

// The heights a column may be cut to so that it fits between the
// obstacles: the free spans above, below and between them, tallest first,
// the whole height first of all.
std::vector<double> Column_Heights(const std::vector<Legend_Box>& obstacles, const Legend_Box& inside) {
    const double full = inside.Y2 - inside.Y1;
    std::vector<double> h;
    for (const Legend_Box& a : obstacles) {
        h.insert(h.end(), {a.Y1 - inside.Y1, inside.Y2 - a.Y2});
        for (const Legend_Box& b : obstacles) h.push_back(b.Y1 - a.Y2);
    }
    std::erase_if(h, [&](double v) { return !(v > 0 && v < full); });
    std::sort(h.begin(), h.end(), std::greater<>());
    h.erase(std::unique(h.begin(), h.end()), h.end());
    h.insert(h.begin(), full);
    return h;
}

void Place_Default_Legends(Legend_Env& env, Placing_Area& area) {
    Map_Draw_Pass& pass = env.Pass;
    const Draw_Context& c = pass.Ctx;
    std::vector<Point_Data>& positions = *pass.Legend_Positions;
    std::vector<Legend_Setting>& entries = pass.Record.Legend_Settings;
    const int32_t n = static_cast<int32_t>(std::min(entries.size(), positions.size()));
    struct Placed {
        int32_t Index;
        double Dx = 0, Dy = 0;  // from the legend's corner to its box's corner
        double W = 0, H = 0;    // of the box
    };
    // The legends to stack, with the boxes of those the user put as taken.
    std::vector<Placed> stack;
    for (int32_t i = 0; i < n; ++i) {
        const bool stacked = Legend_At_Default_Place(pass.Legend_Default_Places, i);
        if (stacked) entries[static_cast<size_t>(i)].Column_Height = 0;
        const std::optional<Legend_Layout> l = Layout_Legend(env, i);
        if (!l) continue;
        if (stacked)
            stack.push_back({i});
        else
            area.Take(Get_Legend_Box(env, *l));
    }
    if (stack.empty()) return;
    const double per_percent = Pixels_Per_Percent(c);
    // The legend laid out with columns no taller than `height` (0: the
    // canvas's), its box measured.
    auto measure = [&](Placed& p, double height) {
        entries[static_cast<size_t>(p.Index)].Column_Height =
            height > 0 && per_percent > 0 ? static_cast<float>(height / per_percent) : 0.0f;
        const std::optional<Legend_Layout> l = Layout_Legend(env, p.Index);
        if (!l) return;
        const Legend_Box b = Get_Legend_Box(env, *l);
        p.Dx = b.X1 - l->X;
        p.Dy = b.Y1 - l->Y;
        p.W = b.X2 - b.X1;
        p.H = b.Y2 - b.Y1;
    };

    const double gap = area.Gap;
    const Legend_Box& inside = area.Inside;
    const double full = inside.Y2 - inside.Y1;
    // Where the first legend's default place puts its corner.
    const Point_Data first = Default_Legend_Place(c.Map_View, pass.Style.Acc_Base, 0);
    const double corner_x = MapX_to_ScrX(c, first.X), corner_y = MapY_to_ScrY(c, first.Y);
    double column_right = inside.X2;
    // Columns, one after the other: as many legends as fit one below the
    // other, standing where the first column's default place or the last
    // column puts them, moved the least way off the others and the map.
    // Where there is no such place at the canvas's height, the column is
    // laid out again no taller than a free span (more columns of a class
    // legend, fewer legends a column); failing that, off the others over
    // the map; failing that, where it is.
    for (size_t k = 0; k < stack.size();) {
        const bool first_column = k == 0;
        struct Column {
            size_t End = 0;
            double Height = 0;
            Legend_Box Box;
        };
        auto make_column = [&](double height) {
            Column col;
            double width = 0, h = -gap;
            size_t e = k;
            for (; e < stack.size(); ++e) {
                measure(stack[e], height < full ? height : 0);
                if (e > k && h + gap + stack[e].H > height) break;
                width = std::max(width, stack[e].W);
                h += gap + stack[e].H;
            }
            if (e < stack.size()) measure(stack[e], 0);  // the one left for the next column
            col.End = e;
            col.Height = height;
            double x = first_column ? std::min(corner_x + stack[k].Dx, inside.X2 - width) : column_right - width;
            x = std::max(x, inside.X1);
            const double y = std::max(std::min(corner_y + stack[0].Dy, inside.Y2 - h), inside.Y1);
            col.Box = {x, y, x + width, y + h};
            return col;
        };
        std::optional<Column> chosen;
        for (const bool with_map : {true, false}) {
            const std::vector<Legend_Box> obstacles = area.Obstacles(with_map);
            for (const double height : Column_Heights(obstacles, inside)) {
                Column col = make_column(height);
                // A column cut so short that it grows wider than the canvas is no place.
                if (height < full && col.Box.X2 - col.Box.X1 > inside.X2 - inside.X1) continue;
                if (const std::optional<Legend_Box> b = Free_Place(obstacles, col.Box, inside)) {
                    col.Box = *b;
                    chosen = col;
                    break;
                }
            }
            if (chosen) break;
        }
        if (!chosen) {
            chosen = make_column(full);
            chosen->Box = Pulled_Inside(chosen->Box, inside);
        } else if (chosen->End > k) {
            // The legends of the chosen column laid out as it was measured.
            for (size_t e = k; e < chosen->End; ++e) measure(stack[e], chosen->Height < full ? chosen->Height : 0);
        }
        const Legend_Box& box = chosen->Box;
        area.Take(box);
        column_right = box.X1 - gap;
        double y = box.Y1;
        for (size_t e = k; e < chosen->End; ++e) {
            const Placed& p = stack[e];
            positions[static_cast<size_t>(p.Index)] =
                Stored_Place(pass, std::round(box.X1 - p.Dx), std::round(y - p.Dy));
            y += p.H + gap;
        }
        k = chosen->End;
    }
}

}  // namespace

void Place_Default_Accessories(Map_Draw_Pass& pass, Text_Measure& measure) {
    const Draw_Context& c = pass.Ctx;
    if (c.Print_Flag == -1 || c.Metafile_Flag == -1) return;
    Legend_Env env(pass, measure);
    const Rect_Long_Data& d = c.Map_View.Device_Rect;
    const Rect_Data& e = c.Map_View.Map_Extent;
    Placing_Area area;
    area.Gap = Legend_Gap(env);
    area.Inside = {d.Left + area.Gap, d.Top + area.Gap, d.Right - area.Gap, d.Bottom - area.Gap};
    area.Map = {double(MapX_to_ScrX(c, e.X1)), double(MapY_to_ScrY(c, e.Y1)), double(MapX_to_ScrX(c, e.X2)),
                double(MapY_to_ScrY(c, e.Y2))};
    // The compass and what the user put stay where they are.
    if (const std::optional<Compass_Layout> k = Layout_Compass(pass, measure); k && k->In_View)
        area.Take({k->X - k->Reach, k->Y - k->Reach, k->X + k->Reach, k->Y + k->Reach});
    Accessory_Setting* places = pass.Accessory_Places == &pass.Style ? pass.Accessory_Places : nullptr;
    const bool title_moves = places && places->Title.Default_Place;
    const bool bar_moves = places && places->Scale_Bar.Default_Place;
    const std::optional<Legend_Box> title_box = Title_Box(pass, measure);
    const std::optional<Legend_Box> bar_box = Scale_Bar_Box(pass, measure);
    if (title_box && !title_moves) area.Take(*title_box);
    if (bar_box && !bar_moves) area.Take(*bar_box);
    // Then, each off those before it: the title, the scale bar, the legends.
    // What is taken is the box at the place kept (in whole pixels), as the
    // next drawing finds it.
    if (title_box && title_moves) {
        Move_Stored_Place(pass, places->Title.X, places->Title.Y, *title_box, area.Place(*title_box));
        area.Take(Title_Box(pass, measure).value_or(*title_box));
    }
    if (bar_box && bar_moves) {
        Move_Stored_Place(pass, places->Scale_Bar.X, places->Scale_Bar.Y, *bar_box, area.Place(*bar_box));
        area.Take(Scale_Bar_Box(pass, measure).value_or(*bar_box));
    }
    if (pass.Legend_Positions && !pass.Blank_Map) Place_Default_Legends(env, area);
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

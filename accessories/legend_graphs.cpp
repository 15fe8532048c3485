// The legends of graph datasets (pie and band graphs, line and bar
// graphs) and the nested-circle size scale that the pie legends share with
// the symbol size legend.
#include <algorithm>
#include <cmath>

#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "common/sorting_search.h"
#include "common/text_split.h"
#include "styles/style_presets.h"

namespace {

// The text one character a line (line breaks of the text dropped): how a
// title is written downwards with its characters upright.
std::string Stacked_Text(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        Utf8_Char_At(text, i, &len);
        // At least one byte is taken each round, or the loop would not end; the minimum below
        // keeps a cut-off last character inside the text.
        if (len == 0) len = 1;
        const std::string_view c(text.data() + i, std::min(len, text.size() - i));
        i += c.size();
        if (c == "\r" || c == "\n") continue;
        // The break goes before each character but the first, so "AB" becomes A, break, B with
        // none at the end. The layout counts the breaks plus one as the number of lines.
        if (!out.empty()) out += "\r\n";
        out += c;
    }
    return out;
}

constexpr double Two_Pi = 6.283184;

struct Graph_Item {
    int32_t Item = 0;  // within the layer
    Tile_Pattern Fill;
};

const GraphDataSet& Graph_Of(const Attribute_Data& ad, int32_t layer, int32_t dataset) {
    // The data sets of the layers share one list, and dataset counts from the layer's first. The
    // index is not checked.
    return ad.Graph_DataSets[static_cast<size_t>(ad.Layers[layer].Graph.First + dataset)];
}

// The used slots in slot order; slots naming no item of the layer are
// passed over like empty ones.
std::vector<Graph_Item> Graph_Items(const Attribute_Data& ad, int32_t layer, const GraphDataSet& g) {
    std::vector<Graph_Item> items;
    for (size_t s = 0; s < g.Item.size(); ++s) {
        // Slots hold the item number plus one: 3 means item 2, and 0 becomes -1. The fill is taken
        // by slot and not by place in the result, so an item keeps its own tile when slots before
        // it are dropped.
        const int32_t item = g.Item[s] - 1;
        if (!Valid_Item(ad, item, layer)) continue;
        items.push_back({item, g.Item_Tile[s]});
    }
    return items;
}

// The three legend values largest first, and how many from the first are above 0.
int32_t Sorted_Legend_Values(const GraphDataSet& g, std::vector<double>& values) {
    SortingSearch sort;
    sort.Set_Data_Double(3, std::vector<double>(g.Legend_Value.begin(), g.Legend_Value.end()));
    values.clear();
    int32_t k = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const double v = g.Legend_Value[static_cast<size_t>(sort.DataPositionRev(i))];
        // The values come in falling order, so the first that is not positive ends the list. 0,
        // 500, 100 gives 500, 100 and a count of 2, which is also the size of values.
        if (v <= 0) break;
        values.push_back(v);
        ++k;
    }
    return k;
}

Line_Pattern Dashed_Line(int32_t colour, const Style_Presets& styles) {
    Line_Pattern p = Set_LinePattern_Color(styles.Default_Line_Pattern, colour);
    p.Main.Style = 1;
    // One printed and one unprinted part make the dash and its gap. The further parts are switched
    // off so that nothing set in the default pattern mixes in.
    p.Main.Broken[0].Use = true;
    p.Main.Broken[0].Print = true;
    p.Main.Broken[1].Use = true;
    p.Main.Broken[1].Print = false;
    for (size_t i = 2; i < p.Main.Broken.size(); ++i) p.Main.Broken[i].Use = false;
    return p;
}

}  // namespace

// Called twice by the layouts: with draw false it only measures, with draw true it adds the
// shapes. Both runs take the same path, so the measured size fits the drawing. values must be
// largest first, because the first sets the scale's radius; an empty list gives height and width
// 0.
void Size_Circle_Scale(Legend_Env& env, Shape_List& shapes, double x, double y, double maximum,
                       const std::vector<double>& values, const std::string& unit, double size,
                       const Line_Pattern& outline, const Tile_Pattern& fill, double& height, double& width,
                       bool draw) {
    // A plain circle: no box behind it.
    Mark_Info mark;
    mark.Kind = 0;
    mark.Shape = 0;
    mark.Fill = fill;
    mark.Frame = outline;
    mark.Font.Background.Kind = 7;
    mark.Font.Frame = env.Styles().Blank_Line_Pattern;
    mark.Picture = -1;
    const double fh = env.Fh();
    const double c = values.empty() ? 0 : env.Radius(size, values[0], maximum);
    const double R = 1.1 * c;
    width = 0;
    double e = 0, next_label = 0, g = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (v <= 0) continue;
        const double ri = env.Radius(size, v, maximum);
        // The circles share their lowest point. With text height 10 and radii 50 and 30, R is 55,
        // the centres lie at 65 and 85, and both circles end at 115.
        g = fh / 2 + 2 * R - ri;
        if (draw) shapes.Mark(x + R, y + g, ri, mark);
        if (i == 0) e = g - ri - fh / 2;
        const double t = y + g - ri;
        // A label stands level with its circle's top unless the label before is in the way. With y
        // 0, text height 10 and tops at 15 and 20, the second label moves down to 25.
        const double label_y = std::max(t, next_label);
        width = std::max(
            width,
            Draw_Legend_Value_Label(env, shapes, x + 3 * R, label_y - fh / 2, v, unit, i == 0 ? 0 : 1, draw) + 3 * R);
        if (draw) {
            const Line_Pattern& leader = env.Style().Symbol_Legend.Legend_Line;
            // Each further leader bends 0.19 R more to the left, at 2.7, 2.51 and 2.32 R, so the
            // upright parts do not lie on each other.
            const double elbow = x + R * (2.7 - 0.19 * static_cast<double>(i));
            shapes.Line(x + R, t, elbow, t, leader);
            shapes.Line(elbow, t, elbow, label_y, leader);
            shapes.Line(elbow, label_y, x + 2.9 * R, label_y, leader);
        }
        e += fh;
        next_label = label_y + fh;
    }
    // Either the stack of labels or the circles can reach lower, so the greater of the two counts.
    height = std::max(e, g + R);
}

std::optional<Legend_Layout> Layout_Line_Bar_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                    int32_t dataset) {
    if (env.Style().Visible == 0) return std::nullopt;
    const Attribute_Data& ad = env.Attr();
    const GraphDataSet& G = Graph_Of(ad, layer, dataset);
    const std::vector<Graph_Item> items = Graph_Items(ad, layer, G);
    const int32_t n = static_cast<int32_t>(items.size());
    // The first item gives the unit and the text height for the whole chart, so an empty set has
    // to leave before items[0] is read.
    if (n == 0) return std::nullopt;
    const double fh = env.Fh();
    // The width at which the upright titles fit side by side, with two places to spare.
    const double L = env.Height(Get_Data_Title(ad, items[0].Item, layer)) * (n + 2);
    const std::string unit = Get_Data_Unit_Paren(ad, items[0].Item, layer);
    // The titles stand under the chart written downwards, one upright
    // character a line, as Japanese is written vertically.
    double T = 0;
    for (const Graph_Item& it : items) {
        const std::string t = Stacked_Text(Get_Data_Title(ad, it.Item, layer));
        const double lines = t.empty() ? 0 : 1 + double(std::count(t.begin(), t.end(), '\n'));
        T = std::max(T, lines * env.Height(t));
    }
    double a = env.Px(G.Value_Size);
    // The chart is widened towards L, but by no more than half. With L 200, a width of 100 becomes
    // 150, 160 becomes 200 and 250 stays.
    if (a * 1.5 < L)
        a *= 1.5;
    else if (a < L)
        a = L;
    // Value_Ratio is width over height: 150 wide at 1.5 gives a height of 100. Without a positive
    // ratio the chart is square, which also avoids dividing by 0.
    const double m = G.Value_Ratio > 0 ? a / G.Value_Ratio : a;

    Shape_List none;
    // The two labels are only measured here, into a list that is thrown away, because the legend's
    // width must be known before shapes are added.
    const double max_label = Draw_Legend_Value_Label(env, none, 0, 0, G.Axis_Max, unit, 0, false);
    const double min_label = Draw_Legend_Value_Label(env, none, 0, 0, G.Axis_Min, unit, 1, false);
    double H = 0, W = 0;
    Legend_Layout l = Start_Layout(env, x, y);
    l.W = std::max({W, max_label + a, min_label + a});
    const double B = H + fh / 2 + m + fh / 4 + T;
    l.H = B;
    l.Margin = fh / 2;

    Shape_List& s = l.Shapes;
    const bool bar = G.Bar_Flag == 1;
    // Bars leave one free place at each side and points divide the width into n + 1 gaps. For
    // width 120 and 4 items a place is 20 or 24.
    const double d = a / (bar ? n + 2 : n + 1);
    s.Box(x, y + H + fh / 2, x + a, y + H + fh / 2 + m, G.Frame_Line, G.Frame_Tile);
    // An axis without length or a tick interval that is not positive: the
    // plot area stays empty.
    const double span = G.Axis_Max - G.Axis_Min;
    // The finite test catches an interval so small that the quotient overflows. f divides by span,
    // so ticks and graph alike depend on this flag.
    const bool axis = span > 0 && G.Axis_Interval > 0 && std::isfinite(span / G.Axis_Interval);
    // Turns a value into a height from the top of the legend, with Axis_Max at the top edge of the
    // plot. On an axis from 0 to 200 in a plot 100 high, 50 lies 75 below that edge.
    auto f = [&](double v) { return H + fh / 2 + m * (1 - (v - G.Axis_Min) / span); };
    bool zero_line = false;
    double zero_y = 0;
    if (axis) {
        const Line_Pattern dashed = Dashed_Line(G.Frame_Line.Main.Color, env.Styles());
        // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3 and would
        // lose the last tick. The loop also stops at 10000, so a tiny interval cannot run on.
        const int64_t steps = static_cast<int64_t>(std::floor(span / G.Axis_Interval + 1e-9));
        for (int64_t i = 0; i <= steps && i <= 10000; ++i) {
            const double v = G.Axis_Min + static_cast<double>(i) * G.Axis_Interval;
            const double yy = y + f(v);
            s.Line(x, yy, x + d / 2 + 1, yy, G.Frame_Line);
            s.Line(x + a, yy, x + a - d / 2 - 1, yy, G.Frame_Line);
            // v is a sum of rounded steps and may miss 0 by a little, so it is compared within a
            // fraction of the interval. The first tick is left out because it lies on the plot's
            // lower edge.
            if (i > 0 && std::fabs(v) < G.Axis_Interval * 1e-9) {
                s.Line(x, yy, x + a + 1, yy, dashed);
                zero_line = true;
                zero_y = yy;
            }
        }
        const double y0 = y + f(0);
        std::vector<Device_Point> graph;
        for (int32_t h = 0; h < n; ++h) {
            const double vy = y + f(Get_Data_Average(ad, items[h].Item, layer));
            if (bar) {
                // Bars run between the zero level and the average, so a negative average gives a
                // bar that hangs below it.
                s.Box(x + d * (h + 1), vy, x + d * (h + 2), y0, G.Value_Line, items[h].Fill);
            } else {
                const int32_t shift = h > 0 ? 1 : 0;
                graph.push_back({Round_Long(x + d * (h + 1)) + shift, Round_Long(vy) + shift});
            }
        }
        for (size_t i = 1; i < graph.size(); ++i)
            s.Line(graph[i - 1].X, graph[i - 1].Y, graph[i].X, graph[i].Y, G.Value_Line);
    }
    const double lx = x + a + 0.2 * fh;
    // Only now are the axis labels added to the shapes. W has been 0 up to here and ends as the
    // width really taken, which goes to Out_W.
    W = std::max(W, Draw_Legend_Value_Label(env, s, lx, y + H, G.Axis_Max, unit, 0, true) + a);
    W = std::max(W, Draw_Legend_Value_Label(env, s, lx, y + H + m, G.Axis_Min, unit, 1, true) + a);
    if (zero_line) s.Text(lx, zero_y - fh / 2, "0", 0, 0, env.Font);

    H += m + fh / 4;
    double u = 0;
    for (int32_t i = 0; i < n; ++i) {
        // u is where the next title may start, and each title takes fh. With places of 6 and text
        // height 10, titles 0, 2 and 4 are written, and 1 and 3 are left out so that the titles do
        // not overlap.
        if (u > i * d) continue;
        const std::string title = Stacked_Text(Get_Data_Title(ad, items[i].Item, layer));
        s.Text(x + d * (bar ? i + 1.5 : i + 1), y + H, title, 1, 0, env.Font);
        u += fh;
    }
    l.Out_W = W;
    l.Out_H = B;
    return l;
}

std::optional<Legend_Layout> Layout_Pie_Band_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                    int32_t dataset) {
    if (env.Style().Visible == 0) return std::nullopt;
    const Attribute_Data& ad = env.Attr();
    const GraphDataSet& G = Graph_Of(ad, layer, dataset);
    const bool band = G.Band_Flag == 1;
    // The sample form exists for pies only; a band graph goes on here whatever the setting.
    if (!band && env.Style().Pie_Legend_Shape == 1) return Layout_Pie_Sample_Legend(env, x, y, layer, dataset);
    const std::vector<Graph_Item> items = Graph_Items(ad, layer, G);
    const double fh = env.Fh();
    // The last used item lends its unit to the scale, and the test for an empty list must come
    // before back().
    const std::string unit = items.empty() ? "" : Get_Data_Unit_Paren(ad, items.back().Item, layer);
    std::vector<double> values;
    const int32_t k = Sorted_Legend_Values(G, values);
    const bool sized = G.Size_Mode == 1;
    const Tile_Pattern white = Solid_Tile(RGB_Value(255, 255, 255), env.Styles());
    const double S = env.Px(G.Max_Size);
    auto side = [&](double v) { return 2 * env.Radius(G.Max_Size, v, G.Max_Value); };
    auto label_width = [&](int32_t i) {
        Shape_List none;
        return Draw_Legend_Value_Label(env, none, 0, 0, values[i], unit, i == 0 ? 0 : 1, false);
    };

    // The first pass finds the size of the scale for the layout's W and H; the second, further
    // down, adds the shapes and moves H and W along. Steps changed in one must be changed in the
    // other.
    double H = 0, W = 0, scale_h = H, scale_w = W;
    if (sized && !band) {
        Shape_List none;
        Size_Circle_Scale(env, none, x, y, G.Max_Value, values, unit, G.Max_Size, G.Share_Line, white, scale_h, scale_w,
                          false);
    } else if (sized) {
        double yy = H;
        scale_w = 0;
        for (int32_t i = 0; i < k; ++i) {
            // Band_Ratio is thickness over length: a side of 100 at 0.2 makes a band 100 by 20.
            // Bands with direction 1 lie one under another, each with its label below; the others
            // stand upright inside each other on a common base, with labels at the right.
            const double sv = G.Band_Ratio * side(values[i]);
            if (G.Band_Direction == 1) {
                yy += 1.1 * sv + 1.5 * fh;
                scale_w = std::max(scale_w, label_width(i) + fh / 2);
            } else {
                scale_w = std::max(scale_w, label_width(i) + 1.5 * fh + G.Band_Ratio * (fh / 2 + S));
                yy += fh;
            }
        }
        scale_h = std::max(yy + fh / 2, S + fh);
    }
    double widest = 0;
    for (const Graph_Item& it : items) widest = std::max(widest, env.Width(Get_Data_Title(ad, it.Item, layer)));
    Legend_Layout l = Start_Layout(env, x, y);
    l.W = std::max(scale_w, 2 * fh + std::max(2 * fh, widest));
    l.H = scale_h + 1.2 * fh * static_cast<double>(items.size());

    Shape_List& s = l.Shapes;
    if (sized && !band) {
        Size_Circle_Scale(env, s, x, y, G.Max_Value, values, unit, G.Max_Size, G.Share_Line, white, H, W, true);
    } else if (sized) {
        const Tile_Pattern grey = Solid_Tile(RGB_Value(210, 210, 210), env.Styles());
        const Line_Pattern& leader = env.Style().Symbol_Legend.Legend_Line;
        double yy = H;
        for (int32_t i = 0; i < k; ++i) {
            const double ls = side(values[i]), sv = G.Band_Ratio * ls;
            if (G.Band_Direction == 1) {
                s.Box(x, y + yy, x + ls + 1, y + yy + sv + 1, G.Share_Line, grey);
                yy += 1.1 * sv;
                W = std::max(
                    W, Draw_Legend_Value_Label(env, s, x + fh / 2, y + yy, values[i], unit, i == 0 ? 0 : 1, true) +
                           fh / 2);
                yy += 1.5 * fh;
            } else {
                const double xr = x + G.Band_Ratio * S, base = y + fh / 2 + S, top = base - ls;
                const double xl = x + G.Band_Ratio * S + 1.5 * fh;
                s.Box(xr - sv - 1, top, xr, base + 1, G.Share_Line, grey);
                double lw;
                // The label stays level with the band's top if that is clear of the labels above.
                // With text height 10 and S 100, a second band 95 long has its top at 10, above
                // the 15 needed, so its label takes row 1 and a bent leader joins the two.
                if (top >= y + i * fh + fh / 2) {
                    lw = Draw_Legend_Value_Label(env, s, xl, top - fh / 2, values[i], unit, i == 0 ? 0 : 1, true);
                    s.Line(xr, top, xl, top, leader);
                } else {
                    lw = Draw_Legend_Value_Label(env, s, xl, y + i * fh, values[i], unit, i == 0 ? 0 : 1, true);
                    // The bend moves left from band to band, for k = 3 at 4/4, 3/4 and 2/4 of the
                    // way, which keeps the upright parts apart.
                    const double xe = xr + (xl - xr) * (k + 1 - i) / (k + 1), yl = y + i * fh + fh / 2;
                    s.Line(xr, top, xe, top, leader);
                    s.Line(xe, top, xe, yl, leader);
                    s.Line(xe, yl, xl, yl, leader);
                }
                W = std::max(W, lw + fh / 2 + G.Band_Ratio * S);
                yy += fh;
            }
        }
        H = std::max(yy + fh / 2, S + fh / 2);
    }
    for (const Graph_Item& it : items) {
        const std::string title = Get_Data_Title(ad, it.Item, layer);
        s.Text(x + 2 * fh, y + H, title, 0, 0, env.Font);
        if (band)
            s.Box(x, y + H, x + 1.5 * fh, y + H + fh, G.Share_Line, it.Fill);
        else
            s.Fan(x, y + H + fh / 2, 1.5 * fh, 1.2, 1.9, G.Share_Line, it.Fill);
        H += 1.2 * fh;
        W = std::max(W, 2 * fh + env.Width(title));
    }
    l.Out_W = 1.1 * W;
    l.Out_H = H;
    return l;
}

std::optional<Legend_Layout> Layout_Pie_Sample_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                      int32_t dataset) {
    const Attribute_Data& ad = env.Attr();
    const GraphDataSet& G = Graph_Of(ad, layer, dataset);
    const std::vector<Graph_Item> items = Graph_Items(ad, layer, G);
    const int32_t N = static_cast<int32_t>(items.size());
    // Later steps read items[0] and divide by N, so a set without items ends here.
    if (N == 0) return std::nullopt;
    const double fh = env.Fh();
    const std::string unit = Get_Data_Unit_Paren(ad, items[0].Item, layer);
    const Tile_Pattern white = Solid_Tile(RGB_Value(255, 255, 255), env.Styles());
    std::vector<double> values;
    double H = 0, W = 0, hs = H, ws = W, c = 0;
    const bool sized = G.Size_Mode == 1;
    if (sized) {
        Sorted_Legend_Values(G, values);
        Shape_List none;
        Size_Circle_Scale(env, none, x, y, G.Max_Value, values, unit, G.Max_Size, G.Share_Line, white, hs, ws, false);
        // The sample pie is as large as the largest circle of the size scale above it. Without a
        // positive legend value the radius is 0; without sizing it is half of Max_Size.
        c = values.empty() ? 0 : env.Radius(G.Max_Size, values[0], G.Max_Value);
    } else {
        c = env.Px(G.Max_Size / 2);
    }

    // A title's place relative to the pie's centre, with its alignment. It is kept apart from the
    // shapes because the centre is known only when the extent of the titles has been found.
    struct Label {
        double lx, ly;
        int h, v;
        std::string title;
    };
    std::vector<Label> labels;
    double left = -c, top = -c, right = c, bottom = c;
    for (int32_t i = 0; i < N; ++i) {
        // The middle of sector i, as an angle clockwise from the top and as a fraction of the
        // turn. For 4 items the first has u = 0.125 and stands at 0.92 c to the right and above.
        const double a = Two_Pi * (i + 0.5) / N, u = (i + 0.5) / N;
        // Titles point away from the pie: those on the right start at their anchor and those on
        // the left end there. Exact hits are centred, such as u = 0.5 for the second of 3 items or
        // u = 0.25 for the first of 2.
        Label lb{1.3 * c * std::sin(a), -1.3 * c * std::cos(a), u < 0.5 ? 0 : (u == 0.5 ? 1 : 2),
                 (u < 0.25 || u > 0.75) ? 2 : ((u == 0.25 || u == 0.75) ? 1 : 0),
                 Get_Data_Title(ad, items[i].Item, layer)};
        const double w = env.Width(lb.title);
        // The extent grows in the direction the alignment makes the text run, so these branches
        // must follow the choice of h and v above.
        if (u < 0.5)
            right = std::max(right, lb.lx + w);
        else if (u > 0.5)
            left = std::min(left, lb.lx - w);
        else
            right = std::max(right, lb.lx + w / 2), left = std::min(left, lb.lx - w / 2);
        if (u >= 0.25 && u <= 0.75)
            bottom = std::max(bottom, fh + lb.ly);
        else
            top = std::min(top, lb.ly - fh);
        labels.push_back(lb);
    }
    const double sw = right - left, sh = bottom - top;
    Legend_Layout l = Start_Layout(env, x, y);
    l.W = std::max(right, ws - c) - std::min(left, -c);
    l.H = hs + sh + fh;

    Shape_List& s = l.Shapes;
    if (sized)
        Size_Circle_Scale(env, s, x + sw / 2 - c, y, G.Max_Value, values, unit, G.Max_Size, G.Share_Line, white, H, W,
                          true);
    // left is negative or 0, so the centre moves right until the farthest title or the pie itself
    // begins at x: with left at -80 it lies at x + 80.
    const double cx = x - left, cy = y + H + fh / 2 + sh / 2;
    for (int32_t i = 0; i < N; ++i) {
        // The sectors are equal, as the sample shows the order and fills and no data. Their
        // middles are the angles at which the titles were placed.
        s.Fan(cx, cy, c, Two_Pi * i / N, Two_Pi * (i + 1) / N, G.Share_Line, items[i].Fill);
        s.Text(cx + labels[i].lx, cy + labels[i].ly, labels[i].title, labels[i].h, labels[i].v, env.Font);
    }
    l.Out_W = 1.1 * std::max(W, sw);
    l.Out_H = H + sh + fh;
    return l;
}

// The graph datasets: share graphs (pies and bands) and value graphs (line
// and bar charts).
#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/search_condition.h"
#include "common/sorting_search.h"
#include "draw/dataset_drawers.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/mode_frame.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"

namespace {

// Turns a dataset number counted within the layer into a place in the common list. Null means the
// number is outside the layer's sets or the list is too short, and callers draw nothing then.
const GraphDataSet* Graph_Of(const Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const Layer_Data& ly = pass.Attr.Layers[layer];
    const size_t g = static_cast<size_t>(ly.Graph.First + dataset);
    if (dataset < 0 || dataset >= ly.Graph.Num || g >= pass.Attr.Graph_DataSets.size()) return nullptr;
    return &pass.Attr.Graph_DataSets[g];
}

// The used slots: (slot, data item within the layer) in slot order; a slot
// naming an item the layer does not have is left out.
std::vector<std::pair<int32_t, int32_t>> Used_Slots(const GraphDataSet& g, const Layer_Data& ly) {
    std::vector<std::pair<int32_t, int32_t>> used;
    // Slots hold item numbers counted from 1, so 0 marks an unused one. In a layer of three items,
    // slots holding 3, 0, 1 give (0, 2) and (2, 0); the slot number is kept because the tiles are
    // stored by slot.
    for (int32_t s = 0; s < 12; ++s)
        if (g.Item[s] >= 1 && g.Item[s] <= ly.Item_Num) used.emplace_back(s, g.Item[s] - 1);
    return used;
}

bool Box_In_View(const Map_Draw_Pass& pass, double x1, double y1, double x2, double y2) {
    const Rect_Long_Data box{Round_Long(x1), Round_Long(y1), Round_Long(x2), Round_Long(y2)};
    return Check_Rect_Relation_Long(box, pass.View().Device_Rect) != -1;
}

}  // namespace

void Draw_Graph_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const GraphDataSet* g = Graph_Of(pass, layer, dataset);
    if (!g) return;
    if (g->Graph_Kind == Graph_Type::Share)
        Draw_Share_Graph(pass, layer, dataset);
    else if (g->Graph_Kind == Graph_Type::Value)
        Draw_Value_Graph(pass, layer, dataset);
}

// Works in two rounds: the first adds up each row's values, the second draws the rows by falling
// total. Both need all items of a row at once, hence the table of values filled item by item
// beforehand.
void Draw_Share_Graph(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const GraphDataSet* gp = Graph_Of(pass, layer, dataset);
    if (!gp) return;
    const GraphDataSet& g = *gp;
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const Draw_Context& c = pass.Ctx;
    Mode_Frame frame(pass, layer);
    Progress_Scope progress(pass, ly.Object_Num);
    Draw_Symbol_Leader_Lines(pass, layer);
    const auto used = Used_Slots(g, ly);
    const int32_t n = ly.Object_Num;
    // values[row * used + k]; a row with a missing value has the total 0.
    std::vector<double> values(static_cast<size_t>(n) * used.size()), totals(static_cast<size_t>(n), 0);
    for (size_t k = 0; k < used.size(); ++k) {
        const std::vector<bool> missing = Get_Missing_Flags(ad, used[k].second, layer);
        for (int32_t r = 0; r < n; ++r) {
            const double v = Get_Data_Value(ad, used[k].second, r, layer);
            values[static_cast<size_t>(r) * used.size() + k] = v;
            // NAN marks a row as unusable. Once set it stays, because the test on the total itself
            // stops later items from adding to it.
            if (missing[static_cast<size_t>(r)] || !std::isfinite(v) || !std::isfinite(totals[r]))
                totals[r] = NAN;
            else
                totals[r] += v;
        }
    }
    // The marks must go before sorting, since NAN compares false with everything and has no place
    // in an order. As 0 the row is skipped below.
    for (double& t : totals)
        if (std::isnan(t)) t = 0;
    SortingSearch sort;
    sort.Set_Data_Double(n, totals);
    const bool by_total = g.Size_Mode != 0;
    // One mark serves all whole-circle pies; its fill is replaced just before each use.
    Mark_Info circle = Context_Styles(pass.Ctx).Default_Mark_Info;
    circle.Kind = 0;
    circle.Shape = 0;
    circle.Frame = g.Share_Line;
    // From the largest total to the smallest: small graphs lie on top.
    for (int32_t i = 0; i < n; ++i) {
        progress.Set(i);
        const int32_t row = sort.DataPositionRev(i);
        const double total = totals[static_cast<size_t>(row)];
        // A total below 0 has no size (and its parts no shares).
        if (!(total > 0) || !Check_Object_Condition(ad, row, layer)) continue;
        const Device_Point p = Symbol_Position(pass, row, layer);
        const double* v = values.data() + static_cast<size_t>(row) * used.size();
        if (g.Band_Flag != 1) {
            // For pies of one size, Max_Value stands for both value and maximum, which gives the
            // full Max_Size.
            const int32_t r = by_total ? Get_Circle_Radius(c, g.Max_Size, total, g.Max_Value)
                                       : Get_Circle_Radius(c, g.Max_Size, g.Max_Value, g.Max_Value);
            if (r == 0 || !Box_In_View(pass, p.X - r, p.Y - r, p.X + r, p.Y + r)) continue;
            Set_Object_Drawn(pass, row, layer);
            double angle = 0;
            for (size_t k = 0; k < used.size(); ++k) {
                const double share = v[k] / total;
                const Tile_Pattern& fill = g.Item_Tile[static_cast<size_t>(used[k].first)];
                // One item holding the entire total is drawn as a full circle: a fan of a whole
                // turn would begin and end at the same angle. The tolerance takes up rounding in
                // the division.
                if (std::fabs(share - 1) < 0.00001) {
                    circle.Fill = fill;
                    Draw_Mark(p.X, p.Y, r, circle, pass.DC, 0);
                } else if (share != 0) {
                    // Angles are in radians and run on from item to item: shares of 0.25 and 0.75
                    // give fans from 0 to 1.570796 and from there to 6.283184.
                    Draw_Fan(p.X, p.Y, r, angle, angle + share * 6.283184, g.Share_Line, fill, pass.DC, 0);
                    angle += share * 6.283184;
                }
            }
        } else {
            // Sized by total, the band is as long as the diameter of the pie for the same total.
            // Its width follows from the length by Band_Ratio.
            const double h =
                by_total ? 2.0 * Get_Circle_Radius(c, g.Max_Size, total, g.Max_Value) : Size_to_Pixel(c, g.Max_Size);
            const double w = g.Band_Ratio * h;
            const bool lying = g.Band_Direction == 1;
            // A lying band is centred on the symbol point, while a standing one has its foot there
            // and rises from it, so the two need different boxes.
            const bool in_view = lying ? Box_In_View(pass, p.X - h / 2, p.Y - w / 2, p.X + h / 2, p.Y + w / 2)
                                       : Box_In_View(pass, p.X - w / 2, p.Y - h, p.X + w / 2, p.Y);
            if (!(h > 0) || !in_view) continue;
            Set_Object_Drawn(pass, row, layer);
            double offset = 0;
            for (size_t k = 0; k < used.size(); ++k) {
                // Values 30 and 10 with h = 80 give lengths 60 and 20, at offsets 0 and 60. Each
                // part starts where the one before ended, so they fill the band from the left or
                // from the top.
                const double len = v[k] / total * h;
                const Tile_Pattern& fill = g.Item_Tile[static_cast<size_t>(used[k].first)];
                if (lying)
                    Draw_Tile_Box(Round_Long(p.X - h / 2 + offset), Round_Long(p.Y - w / 2),
                                  Round_Long(p.X - h / 2 + offset + len), Round_Long(p.Y + w / 2), 0, g.Share_Line,
                                  fill, pass.DC, 0);
                else
                    Draw_Tile_Box(Round_Long(p.X - w / 2), Round_Long(p.Y - h + offset), Round_Long(p.X + w / 2),
                                  Round_Long(p.Y - h + offset + len), 0, g.Share_Line, fill, pass.DC, 0);
                offset += len;
            }
        }
    }
}

namespace {

// In an overlay set: the last bar chart of the layer among the entries
// before the one being drawn, which a line chart is laid over.
const GraphDataSet* Bar_Chart_Partner(const Map_Draw_Pass& pass, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const int32_t s = ad.Data_Info.Current_OverLay_Set;
    if (!pass.Overlay.Drawing || s < 0 || static_cast<size_t>(s) >= ad.OverLay_Sets.size()) return nullptr;
    const OverLay_Set& set = ad.OverLay_Sets[static_cast<size_t>(s)];
    const GraphDataSet* partner = nullptr;
    // Later matches overwrite earlier ones, so the nearest bar chart below the current entry wins.
    // The loop stops at the current entry, at the set's end or at the end of the stack, whichever
    // comes first.
    for (int32_t j = 0; j < pass.Overlay.Entry_Index && j < set.Num; ++j) {
        const size_t e = static_cast<size_t>(set.First + j);
        if (e >= ad.OverLay_Stack.size()) break;
        const OverLayDataSet& o = ad.OverLay_Stack[e];
        if (o.Kind != Display_Graph || o.Layer != layer) continue;
        const GraphDataSet* g = Graph_Of(pass, layer, o.Item_or_Set);
        if (g && g->Graph_Kind == Graph_Type::Value && g->Bar_Flag == 1) partner = g;
    }
    return partner;
}

}  // namespace

// Draws a framed chart at each row's symbol point. A line chart with a bar chart partner takes
// that chart's size and ratio so that both boxes coincide, and leaves out leader lines, box and
// ticks. Its values are still scaled by its own axis limits.
void Draw_Value_Graph(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const GraphDataSet* gp = Graph_Of(pass, layer, dataset);
    if (!gp) return;
    const GraphDataSet& g = *gp;
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    Mode_Frame frame(pass, layer);
    const bool bars = g.Bar_Flag == 1;
    const GraphDataSet* partner = bars ? nullptr : Bar_Chart_Partner(pass, layer);
    const float size = partner ? partner->Value_Size : g.Value_Size;
    const float ratio = partner ? partner->Value_Ratio : g.Value_Ratio;
    const double lo = g.Axis_Min, hi = g.Axis_Max;
    // The ratio divides W below, so 0 and numbers that are not finite end the drawing here. The
    // reference map is already drawn by then, and the frame's destructor still releases the clip.
    if (!(ratio != 0) || !std::isfinite(ratio)) {
        pass.Report("グラフ「" + g.Title + "」は縦横比が0のため、描画できません。");
        return;
    }
    if (!(hi != lo) || !std::isfinite(hi - lo)) {
        pass.Report("グラフ「" + g.Title + "」は軸の最大値と最小値が等しいため、描画できません。");
        return;
    }
    if (!partner) Draw_Symbol_Leader_Lines(pass, layer);
    const int32_t spare = partner ? 1 : (bars ? 2 : 1);
    const auto used = Used_Slots(g, ly);
    const double W = Size_to_Pixel(pass.Ctx, size), H = W / ratio;
    // The spare widths leave room at the sides. With W = 120 and four used items, bars are 20 wide
    // and run from 20 to 100, while the points of a line lie at 24, 48, 72 and 96.
    const double S = W / (std::max<int32_t>(g.Item_Num, 0) + spare);
    // The ticks of the axis: from the minimum up by the interval (none for
    // an interval that does not step upwards, or steps finer than a pixel
    // could show a thousand times over).
    int32_t ticks = -1;
    const double step = g.Axis_Interval;
    // The small addition saves the last tick from rounding: a quotient of 2.9999999999999996 still
    // gives 3. The test on size keeps the result within an int32_t, and ticks left at -1 means the
    // tick loop does not run.
    if (step > 0 && (hi - lo) / step < 100000) ticks = static_cast<int32_t>(std::floor((hi - lo) / step + 1e-9));
    std::vector<std::vector<bool>> missing;
    for (const auto& s : used) missing.push_back(Get_Missing_Flags(ad, s.second, layer));
    const Line_Pattern& box_line = g.Frame_Line;
    Device_Pen zero_pen = Device_Pen::Solid(box_line.Main.Color, 0);
    zero_pen.Style = 1;
    Progress_Scope progress(pass, ly.Object_Num);
    for (int32_t row = 0; row < ly.Object_Num; ++row) {
        progress.Set(row);
        if (!Check_Object_Condition(ad, row, layer)) continue;
        const Device_Point p = Symbol_Position(pass, row, layer);
        const int32_t left = Round_Long(p.X - W / 2), top = Round_Long(p.Y - H / 2);
        if (!Box_In_View(pass, left, top, left + W, top + H)) continue;
        Set_Object_Drawn(pass, row, layer);
        // Device y grows downwards, so lo lies at the bottom of the box and hi at the top. With lo
        // 0, hi 200 and H 100, the value 50 lies 75 below the top. Values beyond the limits are
        // not held back and land outside the box.
        auto y_of = [&](double v) { return top + H * (1 - (v - lo) / (hi - lo)); };
        if (!partner) {
            Draw_Tile_Box(left, top, Round_Long(left + W), Round_Long(top + H), 0, box_line, g.Frame_Tile, pass.DC, 0);
            const int32_t tick = Round_Long(W / 15);
            for (int32_t k = 0; k <= ticks; ++k) {
                // Multiplying afresh for each tick keeps rounding errors from adding up along the
                // axis.
                const double v = lo + k * step;
                const int32_t y = Round_Long(y_of(v));
                Draw_Line_2Point(left, y, left + tick, y, box_line, pass.DC, 0);
                Draw_Line_2Point(Round_Long(left + W), y, Round_Long(left + W) - tick, y, box_line, pass.DC, 0);
                // The zero line appears where a tick falls on 0: an axis from -5 by steps of 10
                // has none. The tolerance is measured by the step, as lo + k * step may miss 0 by
                // a rounding error.
                if (std::fabs(v) < step * 1e-9) pass.DC.Line(left, y, Round_Long(left + W), y, zero_pen);
            }
        }
        std::vector<Device_Point> line;
        // Draws the stretch of line gathered so far and empties it for the next. A single point
        // between two gaps draws nothing, and for bars the list stays empty.
        auto flush = [&] {
            if (line.size() >= 2)
                Draw_Pattern_Line(line.data(), static_cast<int>(line.size()), g.Value_Line, pass.DC, 0);
            line.clear();
        };
        for (size_t k = 0; k < used.size(); ++k) {
            // A missing value has no point and no bar; the line breaks there.
            if (missing[k][static_cast<size_t>(row)]) {
                flush();
                continue;
            }
            const double v = Get_Data_Value(ad, used[k].second, row, layer);
            if (!std::isfinite(v)) continue;
            const double x = left + (k + 1) * S;
            if (bars) {
                // A bar reaches from the zero level to its value, upwards or downwards; taking the
                // smaller y first keeps the box the right way up for negative values.
                const int32_t y1 = Round_Long(y_of(v)), y0 = Round_Long(y_of(0));
                Draw_Tile_Box(Round_Long(x), std::min(y0, y1), Round_Long(x + S), std::max(y0, y1), 0, g.Value_Line,
                              g.Item_Tile[static_cast<size_t>(used[k].first)], pass.DC, 0);
            } else
                line.push_back({Round_Long(x), Round_Long(y_of(v))});
        }
        // The last stretch has no missing value after it to end it, so it is drawn here.
        flush();
    }
}

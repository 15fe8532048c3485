// The legends of the symbol size and symbol count modes.
#include <algorithm>
#include <cmath>

#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "common/numbers.h"
#include "common/sorting_search.h"
#include "draw/line_pattern.h"
#include "draw/mode_frame.h"
#include "styles/style_presets.h"

namespace {

// The half extent of a square of half side rad turned by angle degrees.
double Turned_Half(double rad, double angle) {
    float w = 0, h = 0;
    Get_Rotated_Rect_Size(static_cast<float>(rad), static_cast<float>(rad), static_cast<float>(angle), w, h);
    // Only the width is needed, as the box round a turned square is as wide as it is high.
    return w;
}

// The mark is taken by value, so the caller's mark keeps its own fill for the positive samples.
Mark_Info Negative_Mark(Mark_Info mark, const Tile_Pattern& fill) {
    Set_Mark_Fill(mark, fill, true);
    return mark;
}

// A horizontal sample line across [x1, x2] at height y, ends drawn inside
// the column unless the cap is flat.
void Sample_Line(Shape_List& s, double x1, double x2, double y, const Line_Pattern& p, double width_px) {
    // A cap that is not flat reaches half the line width past each end, so the ends are drawn in
    // by that much: a width of 9 gives an inset of 4.
    const double inset = p.Edge.Cap == 2 ? 0 : std::floor(width_px / 2);
    // The max keeps a line wider than its column from running backwards: over [0, 20] with width
    // 30 the inset is 15, and both ends fall on 15 instead of 15 and 5.
    s.Line(x1 + inset, y, std::max(x1 + inset, x2 - inset), y, p);
}

}  // namespace

int32_t Get_Legend_Sample_Values(const Attribute_Data& ad, int32_t layer, int32_t item, std::vector<double>& values) {
    const std::array<double, 5>& v = Get_Item_Ref(ad, item, layer).Settings.Size_Settings.Legend_Value;
    SortingSearch sort;
    sort.Set_Data_Double(5, std::vector<double>(v.begin(), v.end()));
    values.assign(5, 0);
    int32_t count = 0;
    // The values come in descending order, so counting stops for good at the first one not above
    // 0: 50, 20, 10, 0, 0 gives 3. The list still holds five values, and callers must use only the
    // first count of them.
    bool counting = true;
    for (int32_t i = 0; i < 5; ++i) {
        values[static_cast<size_t>(i)] = v[static_cast<size_t>(sort.DataPositionRev(i))];
        if (counting && values[static_cast<size_t>(i)] > 0)
            ++count;
        else
            counting = false;
    }
    return count;
}

// Works in two passes over the same blocks: samples, sign key, missing entry. The first adds up W
// and H, the second starts yy again at r and places the shapes. A height changed in one pass must
// be changed in the other, or the box no longer fits the content.
std::optional<Legend_Layout> Layout_Symbol_Size_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                       const std::string& unit, int32_t layer, int32_t item) {
    const Attribute_Data& ad = env.Attr();
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const MarkSize_Setting& set = it.Settings.Size_Settings;
    const Mark_Info& mark = set.Mark;
    const LegendStyle_Setting& st = env.Style();
    std::vector<double> s;
    const int32_t k = Get_Legend_Sample_Values(ad, layer, item, s);
    const double fh = env.Fh(), S = mark.Font.Size, vmax = std::fabs(set.Max_Value);
    const bool line = ad.Layers[layer].Shape == Layer_Line;
    auto rad = [&](double v) { return env.Radius(S, v, vmax); };
    auto e = [&](double v) { return Turned_Half(rad(v), mark.Font.Angle); };
    // Line widths grow in proportion to the value: S = 5, v = 20 and vmax = 100 give 1 percent. A
    // zero maximum gives width 0 instead of a division by zero.
    auto width_pct = [&](double v) { return vmax > 0 ? S * v / vmax : 0.0; };
    auto px = [&](double v) { return env.Px(width_pct(v)); };
    // The first sample is the largest, so its extent fits all marks; without samples s[0] is not a
    // positive value and the column is 0.
    const double cw = line ? env.Px(8) : (k > 0 ? 2 * e(s[0]) : 0);
    const bool nested = !line && mark.Kind == 0 && mark.Shape == 0 && st.Symbol_Legend.Compact_Circles == -1;
    // The positive and negative key is shown only if the item has values below 0 and its inner
    // data is either off or in mode 1.
    const bool signs = it.Min_Value < 0 && (!set.Inner_Data.Flag || set.Inner_Data.Inner_Mode == 1);
    const bool missing_point = !line && env.Missing_Entry(item, layer);
    const bool missing_line = line && env.Missing_Entry(item, layer) && Check_LinePattern_Visible(env.Missing.Line);
    const Mark_Info& mm = env.Missing.Marks[0];
    const double rm = env.Radius(mm.Font.Size, 1, 1);
    const double missing_px = env.Px(Get_LinePattern_Width(env.Missing.Line));
    auto row = [&](int32_t i) {
        return line ? std::max(px(s[i]) + fh / 2, 1.5 * fh) : std::max(2 * e(s[i]) + fh / 2, 1.5 * fh);
    };
    std::vector<std::string> labels;
    // Only the first label, that of the largest sample, carries the unit.
    for (int32_t i = 0; i < k; ++i) labels.push_back(Format_Number_Auto(s[i], env.Comma()) + (i == 0 ? unit : ""));

    // Measuring.
    Legend_Layout l = Start_Layout(env, x, y);
    double W = w, yy = r, hc = 0, wc = 0;
    const double tx = cw + env.Width(" ");
    if (nested) {
        // This call only measures: draw is false, and just hc and wc are used from it.
        Shape_List none;
        Size_Circle_Scale(env, none, x, y + r, vmax, std::vector<double>(s.begin(), s.begin() + k), unit, S, mark.Frame,
                          mark.Fill, hc, wc, false);
        W = std::max(W, wc);
        yy = r + hc;
    } else {
        for (int32_t i = 0; i < k; ++i) {
            W = std::max(W, tx + env.Width(labels[i]));
            yy += row(i);
        }
    }
    const double ww = std::max(env.Width(st.Symbol_Legend.Positive_Word), env.Width(st.Symbol_Legend.Negative_Word));
    if (signs) {
        // One fh of space above the key and two rows of fh, the same steps the drawing pass takes.
        yy += fh + 2 * fh;
        W = std::max(W, line ? cw + ww : 1.75 * fh + ww);
    }
    if (missing_point) {
        W = std::max(W, 3 * rm + env.Width(env.Missing.Word));
        yy += 0.5 * fh + std::max(2 * rm, fh);
    } else if (missing_line) {
        W = std::max(W, cw + env.Width(env.Missing.Word));
        yy += 1.5 * std::max(fh, missing_px);
    }
    l.W = W;
    l.H = yy;

    // Drawing.
    Shape_List& sh = l.Shapes;
    yy = r;
    if (nested) {
        Size_Circle_Scale(env, sh, x, y + r, vmax, std::vector<double>(s.begin(), s.begin() + k), unit, S, mark.Frame,
                          mark.Fill, hc, wc, true);
        yy = r + hc;
    } else {
        for (int32_t i = 0; i < k; ++i) {
            if (line) {
                Line_Pattern p = Set_LinePattern_Color_Width(
                    env.Styles().Default_Line_Pattern, mark.Fill.Line.Main.Color, static_cast<float>(width_pct(s[i])));
                // The edge must be set before Sample_Line, which reads the cap to choose the
                // inset.
                p.Edge = mark.Frame.Edge;
                // The centre lies half of the line width or of the text height below the row's
                // top, whichever is larger, so neither rises above the row.
                const double c = y + yy + std::max(px(s[i]), fh) / 2;
                Sample_Line(sh, x, x + cw, c, p, px(s[i]));
                sh.Text(x + tx, c, labels[i], 0, 1, env.Font);
            } else {
                sh.Mark(x + cw / 2, y + yy + e(s[i]), rad(s[i]), mark);
                // For a mark smaller than the text the label is centred fh / 2 down, which keeps
                // its top inside the row.
                sh.Text(x + tx, y + yy + std::max(e(s[i]), fh / 2), labels[i], 0, 1, env.Font);
            }
            yy += row(i);
        }
    }
    if (signs) {
        yy += fh;
        // Slightly less than half the text unit, so two circles one fh apart do not touch: fh = 22
        // gives radius 10 and a gap of 2.
        const double rn = fh / 2.2;
        if (line) {
            const float lw = st.Font.Size / 5;
            const Line_Pattern pos =
                Set_LinePattern_Color_Width(env.Styles().Default_Line_Pattern, mark.Fill.Line.Main.Color, lw);
            const Line_Pattern neg =
                Set_LinePattern_Color_Width(env.Styles().Default_Line_Pattern, set.Negative_Tile.Line.Main.Color, lw);
            sh.Line(x + rn, y + yy, x + cw - rn, y + yy, pos, 1);
            sh.Line(x + rn, y + yy + 2.5 * rn, x + cw - rn, y + yy + 2.5 * rn, neg, 1);
            sh.Text(x + cw, y + yy - fh / 2, st.Symbol_Legend.Positive_Word, 0, 0, env.Font);
            sh.Text(x + cw, y + yy - fh / 2 + 2.5 * rn, st.Symbol_Legend.Negative_Word, 0, 0, env.Font);
        } else {
            sh.Mark(x + rn, y + yy, rn, mark);
            sh.Mark(x + rn, y + yy + fh, rn, Negative_Mark(mark, set.Negative_Tile));
            sh.Text(x + 2.5 * rn, y + yy - fh / 2, st.Symbol_Legend.Positive_Word, 0, 0, env.Font);
            sh.Text(x + 2.5 * rn, y + yy + fh / 2, st.Symbol_Legend.Negative_Word, 0, 0, env.Font);
        }
        yy += 2 * fh;
    }
    if (missing_point) {
        // Half an fh of space, then half of the taller of mark and word: with fh = 20 and rm = 15
        // the centre is 25 down in the 40 measured for this entry.
        const double c = y + yy + std::max(rm, fh / 2) + 0.5 * fh;
        sh.Mark(x + rm, c, rm, mm);
        sh.Text(x + 3 * rm, c, env.Missing.Word, 0, 1, env.Font);
    } else if (missing_line) {
        // Half of the 1.5 line heights measured for this entry, which centres the line in it.
        const double c = y + yy + 0.75 * std::max(fh, missing_px);
        Sample_Line(sh, x, x + cw, c, env.Missing.Line, missing_px);
        sh.Text(x + cw, c, env.Missing.Word, 0, 1, env.Font);
    }
    return l;
}

// Measures first and then draws, repeating the same height steps. Text starts 2.5 * e from the
// left in every row but is measured with the same offset, so the widths hold.
std::optional<Legend_Layout> Layout_Symbol_Count_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                        const std::string& unit, int32_t layer, int32_t item) {
    const Attribute_Data& ad = env.Attr();
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const MarkBlock_Setting& set = it.Settings.Count_Settings;
    const LegendStyle_Setting& st = env.Style();
    const double th = env.Height("0");
    const double rad = env.Radius(set.Mark.Font.Size, 1, 1);
    const double e = Turned_Half(rad, set.Mark.Font.Angle);
    const std::string value_line = "　" + Format_Number_Auto(set.Value, env.Comma()) + unit;
    const bool signs = it.Min_Value < 0;
    const bool missing = env.Missing_Entry(item, layer);
    const Mark_Info& cm = env.Missing.Marks[1];
    const double g = env.Radius(cm.Font.Size, 1, 1);
    const std::string& comment = st.Symbol_Legend.Count_Text;

    Legend_Layout l = Start_Layout(env, x, y);
    double W = std::max({w, 2.5 * e + env.Width(comment), 2.5 * e + env.Width(value_line)});
    // The top block is as high as the mark with its small margin or the two text lines: e = 10 and
    // th = 8 give 21 rather than 16.
    double yy = r + std::max(2.1 * e, 2 * th);
    const double s2 = std::max(2 * e, th);
    if (signs) {
        W = std::max(W, 2.5 * e + std::max(env.Width(st.Symbol_Legend.Positive_Word),
                                           env.Width(st.Symbol_Legend.Negative_Word)));
        // The factor applies to the whole height so far, title included, and the drawing pass must
        // do the same: r = 10 and a block of 21 give 46.5, and two rows of 20 bring it to 86.5.
        yy = 1.5 * yy + 2 * s2;
    }
    if (missing) yy += 0.5 * th + std::max(2 * g, th);
    l.W = W;
    l.H = yy;
    // Replaces the margin from Start_Layout with a tenth of the width, cut to whole pixels: 157
    // gives 15.
    l.Margin = static_cast<int32_t>(W / 10);

    Shape_List& sh = l.Shapes;
    sh.Mark(x + 1.1 * e, y + r + 1.1 * e, rad, set.Mark);
    sh.Text(x + 2.5 * e, y + r, comment, 0, 0, env.Font);
    sh.Text(x + 2.5 * e, y + r + th, value_line, 0, 0, env.Font);
    yy = r + std::max(2.1 * e, 2 * th);
    if (signs) {
        yy *= 1.5;
        sh.Mark(x + 1.1 * e, y + yy, rad, set.Mark);
        sh.Mark(x + 1.1 * e, y + yy + s2, rad, Negative_Mark(set.Mark, set.Negative_Tile));
        // yy is the centre of the positive mark here, so the top-aligned word starts half a text
        // line above it.
        sh.Text(x + 2.5 * e, y + yy - th / 2, st.Symbol_Legend.Positive_Word, 0, 0, env.Font);
        sh.Text(x + 2.5 * e, y + yy - th / 2 + s2, st.Symbol_Legend.Negative_Word, 0, 0, env.Font);
        yy += 2 * s2;
    }
    if (missing) {
        // Half the height of the missing row. With the 0.5 * th of space it gives the centre
        // shared by mark and word, and the mark stays in line with the symbols above at 1.1 * e.
        const double s3 = std::max(g, th / 2);
        sh.Mark(x + 1.1 * e, y + yy + s3 + 0.5 * th, g, cm);
        sh.Text(x + 2.5 * e, y + yy + s3 + 0.5 * th, env.Missing.Word, 0, 1, env.Font);
    }
    return l;
}

// The legends of classified items: class boxes (paint, hatch, filled
// isolines), class symbols and class lines.
#include <algorithm>

#include "accessories/class_captions.h"
#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "draw/line_pattern.h"
#include "styles/style_presets.h"

namespace {

// The classes of different items lie in one list, and i counts from this item's first. Nothing is
// checked, so i must stay below the item's class count.
const Class_Data& Class_At(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t i) {
    return ad.Classes[static_cast<size_t>(Get_Data_ClassStart(ad, item, layer) + i)];
}

}  // namespace

// Fixes rows, columns and size first and then adds the shapes at positions based on x and y. r is
// the height left free above the unit text and w the least width. With fill_kind 0 the boxes are
// painted in the class colour, otherwise with the class's own tile.
std::optional<Legend_Layout> Layout_Area_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                const std::string& unit, int32_t layer, int32_t item, int fill_kind) {
    const Attribute_Data& ad = env.Attr();
    const Class_Caption_Measure m = Make_Class_Captions(env, unit, layer, item);
    const int32_t n = Legend_Class_Count(ad, layer, item);
    const double bw = m.Box_Width, bh = m.Box_Height, u = m.Unit_Height;
    const bool separated = env.Style().Class_Legend.Display_Method == 1;
    const bool missing = env.Missing_Entry(item, layer) && ad.Layers[layer].Shape != Layer_Trip_Data;
    const Line_Pattern& frame = env.Style().Class_Legend.Frame_Line;

    Legend_Layout l = Start_Layout(env, x, y);
    const double p = separated ? 1.2 * bh : bh;
    const double extra = missing ? 2 * bw : 0;
    const bool per_row = Captions_Per_Row(env, layer, item);
    // Rows a column: all of them, unless the legend would stand taller than
    // the canvas allows; it then takes columns side by side.  Captions at the
    // class bounds put the bound between two columns below the first of
    // them, half a row under its last box, so columns of them are that
    // much taller.
    int32_t rows = std::max(n, 1);
    double tail = 0;
    if (env.Max_Height > 0 && r + (n + 0.1) * p + u + extra + 2 * l.Margin > env.Max_Height) {
        tail = per_row ? 0 : p / 2;
        // Solves the height formula above for the number of rows. With 20 classes, p 10, height
        // limit 150, margin 5 and no r, u, extra or tail, one column needs 211; 140 / 10 - 0.1
        // rounds down to 13 rows, which stand 141 high with margins. At least one row is kept,
        // however small the limit.
        rows = std::clamp(int32_t(std::floor((env.Max_Height - 2 * l.Margin - r - u - extra - tail) / p - 0.1)), 1,
                          rows);
        // With all the rows in one column no bound falls between columns, so the added half row is
        // taken back.
        if (rows == n) tail = 0;
    }
    // Rounds up, so a partly filled last column counts: 20 classes in rows of 13 make 2 columns.
    const int32_t columns = (n + rows - 1) / std::max(rows, 1);
    const double pitch = bw + m.Widest + bw / 2;  // from a column to the next
    l.W = std::max(w, (columns > 1 ? (columns - 1) * pitch : 0) + bw + m.Widest);
    l.H = r + (std::min(n, rows) + 0.1) * p + u + extra + tail;
    // The quotient is the column and the remainder the row: with 13 rows, class 15 stands in
    // column 1, row 2. The division must stay in integers.
    auto row_x = [&](int32_t i) { return x + (i / rows) * pitch; };
    auto row_y = [&](int32_t i) { return y + r + (i % rows) * p + u; };

    Shape_List& s = l.Shapes;
    s.Text(x + bw, y + r, unit, 0, 0, env.Font);
    for (int32_t i = 0; i < n; ++i) {
        const double t = row_y(i), bx = row_x(i);
        const Class_Data& c = Class_At(ad, layer, item, i);
        s.Box(bx, t, bx + bw + 1, t + bh, frame, fill_kind == 0 ? Solid_Tile(c.Color, env.Styles()) : c.Tile);
    }
    const double cx = x + bw + m.Digit_Width / 2;
    if (per_row) {
        for (int32_t i = 0; i <= m.Last_Caption; ++i)
            s.Text(row_x(i) + bw + m.Digit_Width / 2, row_y(i),
                   Class_Row_Caption(env, layer, item, i, m.Digits, m.Decimals), 0, 0, env.Font);
    } else {
        // n classes have n - 1 inner bounds, so five classes get captions 0 to 3. Each stands half
        // a row below its class's own position, on the way to the next class.
        for (int32_t i = 0; i <= n - 2; ++i)
            s.Text(row_x(i) + bw + m.Digit_Width / 2, row_y(i) + 0.5 * p,
                   Class_Bound_Caption(env, layer, item, i, m.Digits, m.Decimals), 0, 0, env.Font);
    }
    if (missing) {
        // The entry for missing values goes under the first column, which is the fullest, and
        // below the tail, where the last bound caption may hang.
        const double t = y + r + (std::min(n, rows) + 0.5) * p + u + tail;
        s.Box(x, t, x + bw, t + bh, frame, fill_kind == 0 ? env.Missing.Paint_Fill : env.Missing.Hatch_Fill);
        s.Text(cx, t, env.Missing.Word, 0, 0, env.Font);
    }
    return l;
}

std::optional<Legend_Layout> Layout_LineLayer_Paint_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                           const std::string& unit, int32_t layer, int32_t item) {
    const Attribute_Data& ad = env.Attr();
    const Mark_Info& mark = ad.Layers[layer].Object_Mark;
    std::vector<Line_Pattern> lines;
    for (int32_t i = 0; i < Legend_Class_Count(ad, layer, item); ++i) {
        // Each class line is the default pattern in the class colour, as wide as the layer's mark
        // size. The edge comes from the mark's frame, so it has to be set after the pattern is
        // made.
        Line_Pattern p = Set_LinePattern_Color_Width(env.Styles().Default_Line_Pattern,
                                                     Class_At(ad, layer, item, i).Color, mark.Font.Size);
        p.Edge = mark.Frame.Edge;
        lines.push_back(p);
    }
    return Layout_Lines_Legend(env, x, y, r, w, unit, layer, item, lines);
}

// Goes over the classes twice, first to measure and then to add shapes. Both passes skip invisible
// patterns and step by 1.5 row heights; a change to one must be made in the other, or the size no
// longer fits the content.
std::optional<Legend_Layout> Layout_Lines_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                 const std::string& unit, int32_t layer, int32_t item,
                                                 const std::vector<Line_Pattern>& lines) {
    const Attribute_Data& ad = env.Attr();
    const int32_t n = Legend_Class_Count(ad, layer, item);
    // A line handed in replaces the class's own; with an empty list, or one that is too short, the
    // class's pattern is used.
    auto line_of = [&](int32_t i) -> const Line_Pattern& {
        return static_cast<size_t>(i) < lines.size() ? lines[static_cast<size_t>(i)]
                                                     : Class_At(ad, layer, item, i).Line;
    };
    const double fh = env.Fh(), L = env.Px(8), G = env.Px(2);
    double maxw = 0;
    // maxw is in the unit of the patterns, not in pixels. Invisible lines count here too.
    for (int32_t i = 0; i < n; ++i) maxw = std::max<double>(maxw, Get_LinePattern_Width(line_of(i)));
    int32_t digits = 1, decimals = 0;
    const bool category = Get_Data_Kind(ad, item, layer) == Data_Category;
    if (!category) Common_Number_Format(ad, layer, item, n, digits, decimals);
    auto caption = [&](int32_t i) {
        return category ? Class_At(ad, layer, item, i).Name
                        : Make_Range_Caption(ad, Get_Data_ClassStart(ad, item, layer), i, n, digits, decimals,
                                             env.Style().Class_Legend.Separator_Words, env.Comma());
    };
    const Line_Pattern& ml = env.Missing.Line;
    const bool missing =
        ad.Layers[layer].Shape == Layer_Line && env.Missing_Entry(item, layer) && Check_LinePattern_Visible(ml);
    auto row_height = [&](const Line_Pattern& p) { return std::max(fh, env.Px(Get_LinePattern_Width(p))); };

    Legend_Layout l = Start_Layout(env, x, y);
    double yy = r + (unit.empty() ? 0 : fh), tw = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!Check_LinePattern_Visible(line_of(i))) continue;
        yy += 1.5 * row_height(line_of(i));
        tw = std::max(tw, env.Width(caption(i)));
    }
    if (missing) {
        tw = std::max(tw, env.Width(env.Missing.Word));
        yy += 1.5 * row_height(ml);
    }
    l.W = std::max(w, tw + L + G);
    l.H = yy;

    Shape_List& s = l.Shapes;
    yy = r;
    if (!unit.empty()) {
        s.Text(x + L + env.Radius(5, 1, 1), y + yy, unit, 0, 0, env.Font);
        yy += fh;
    }
    double last_h = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Line_Pattern& p = line_of(i);
        if (!Check_LinePattern_Visible(p)) continue;
        const double h = row_height(p), c = yy + fh / 2;
        // Unless the cap is 2, the line is drawn in at both ends by an amount taken from its own
        // width against the widest.
        const double inset = p.Edge.Cap == 2 ? 0 : env.Radius(maxw, Get_LinePattern_Width(p), maxw);
        s.Line(x + inset, y + c, x + L - inset, y + c, p);
        s.Text(x + L + G, y + c, caption(i), 0, 1, env.Font);
        yy += 1.5 * h;
        last_h = h;
    }
    if (missing) {
        // yy already stands past the gap under the last row. With text and row height 10 and a row
        // starting at 100, its line is at 105 and yy at 115; going back 10 returns to 105, and a
        // missing line of the same height lands at 120. Without a visible class last_h is 0.
        yy -= last_h;
        const double c = yy + 1.5 * row_height(ml);
        const double inset = ml.Edge.Cap == 2 ? 0 : static_cast<int32_t>(env.Px(Get_LinePattern_Width(ml)) / 2);
        s.Line(x + inset, y + c, x + L - inset, y + c, ml);
        s.Text(x + L + G, y + c, env.Missing.Word, 0, 1, env.Font);
    }
    return l;
}

std::optional<Legend_Layout> Layout_Class_Symbol_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                        const std::string& unit, int32_t layer, int32_t item) {
    const Attribute_Data& ad = env.Attr();
    const Class_Caption_Measure m = Make_Class_Captions(env, unit, layer, item);
    const int32_t n = Legend_Class_Count(ad, layer, item);
    const LegendStyle_Setting& st = env.Style();
    // One cell size serves the whole column. It starts at the class box width and grows to the
    // largest symbol, measured after rotation so that a turned mark does not run into its
    // neighbours.
    double c = m.Box_Width, h = m.Box_Width;
    for (int32_t i = 0; i < n; ++i) {
        const Mark_Info& mk = Class_At(ad, layer, item, i).Mark;
        double mw, mh;
        if (mk.Kind == 1) {
            // Words are measured as text with half their width to spare. Other marks are sized
            // from their radius: radius 10 takes a cell 30 wide and 24 high for a mark 20 across.
            mw = 1.5 * env.Width(mk.Word, mk.Font);
            mh = env.Height(mk.Word, mk.Font);
        } else {
            const double rad = env.Radius(mk.Font.Size, 1, 1);
            mw = 3 * rad;
            mh = 2.4 * rad;
        }
        float bw = 0, bh = 0;
        Get_Rotated_Rect_Size(static_cast<float>(mw), static_cast<float>(mh), static_cast<float>(mk.Font.Angle), bw,
                              bh);
        c = std::max<double>(c, bw);
        h = std::max<double>(h, bh);
    }
    const double g = st.Class_Legend.Display_Method == 1 ? 0.2 * c : 0;
    const bool missing = env.Missing_Entry(item, layer);
    const double u = m.Unit_Height;

    Legend_Layout l = Start_Layout(env, x, y);
    l.W = std::max(w, m.Widest + c);
    // There is one gap fewer than there are classes: 4 classes of height 20 with gaps of 5 take
    // 4.1 * 20 + 15 = 97, besides r and u.
    l.H = r + u + (n + 0.1) * h + (n - 1) * g;
    if (missing) l.H += 2 * m.Box_Width;

    Shape_List& s = l.Shapes;
    const bool framed = st.Class_Legend.ClassMark_Frame == -1;
    const Tile_Pattern white = Solid_Tile(RGB_Value(255, 255, 255), env.Styles());
    const Line_Pattern& frame = st.Class_Legend.Frame_Line;
    for (int32_t i = 0; i < n; ++i) {
        const double t = y + r + u + i * (h + g);
        const Mark_Info& mk = Class_At(ad, layer, item, i).Mark;
        // The box has a white fill, so it must come before the mark or it would cover it.
        if (framed) s.Box(x, t, x + c + 1, t + h + 1, frame, white);
        s.Mark(x + c / 2, t + h / 2, env.Radius(mk.Font.Size, 1, 1), mk);
    }
    s.Text(x + c, y + r, unit, 0, 0, env.Font);
    const double cx = x + c + m.Digit_Width / 2;
    if (Captions_Per_Row(env, layer, item)) {
        for (int32_t i = 0; i <= m.Last_Caption; ++i)
            s.Text(cx, y + r + u + (i + 0.5) * (h + g), Class_Row_Caption(env, layer, item, i, m.Digits, m.Decimals), 0,
                   1, env.Font);
    } else {
        // Bound i parts class i from class i + 1. With h 20 and no gap, bound 0 is centred at 20,
        // on the edge that the first two boxes share.
        for (int32_t i = 0; i <= n - 2; ++i)
            s.Text(cx, y + r + u + (i + 1) * (h + g), Class_Bound_Caption(env, layer, item, i, m.Digits, m.Decimals), 0,
                   1, env.Font);
    }
    if (missing) {
        // Half a step is left free between the last class and the missing entry, which sets it
        // apart from the classes.
        const double t = y + r + u + (n + 0.5) * (h + g);
        const Mark_Info& mk = env.Missing.Marks[2];
        if (framed) s.Box(x, t, x + c + 1, t + h, frame, white);
        s.Mark(x + c / 2, t + h / 2, env.Radius(mk.Font.Size, 1, 1), mk);
        s.Text(cx, t + h / 2, env.Missing.Word, 0, 1, env.Font);
    }
    return l;
}

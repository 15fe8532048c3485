// The symbol count mode.
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

namespace {

// More marks than this for one row would take the drawing hours: such rows
// are left out and told.
constexpr double Max_Count_Marks = 10000;

// Picked by the overlap setting, which is clamped to 0 to 4. Two neighbouring marks lie 2 f D
// apart: with D 10 that is 22 for the first factor, 20 for the second and 5 for the last.
constexpr double Spacing_Factor[5] = {1.1, 1.0, 0.75, 0.5, 0.25};

// The shift of a row's marks in a side-by-side run of an overlay.
void Shift_Count_Mark(const Map_Draw_Pass& pass, double& x, double& y, double a, int32_t arrangement, int32_t k) {
    const Overlay_Placement& o = pass.Overlay;
    // Outside an overlay, or with a single run, the marks stay where Place_Count_Marks put them.
    if (!o.Drawing || o.Run_Count < 2) return;
    const int32_t c = o.Run_Count, i = o.Run_Index;
    if (arrangement == 0) {
        // Even runs go left and odd runs right by about half the block's width: with a 10 and k 3
        // the shift is 33. With more than two runs each further pair moves down by the same
        // amount.
        x += 1.1 * a * k * (i % 2 == 0 ? -1 : 1);
        y += 1.1 * a * k * (c == 2 ? 0 : i / 2);
        return;
    }
    const int32_t e = i - c + 1 - c / 2;
    if (arrangement == 1)
        x += 2.2 * a * e;
    else
        y += 2.2 * a * e;
}

void Draw_Count_Mark(Map_Draw_Pass& pass, double x, double y, double r, const Mark_Info& mark) {
    // Rounded before the view test, so the box tested and the mark drawn share one position.
    const double rx = Round_Long(x), ry = Round_Long(y);
    if (Symbol_Box_In_View(pass, rx, ry, r)) Draw_Mark(rx, ry, r, mark, pass.DC, 0);
}

}  // namespace

// Pure geometry: gives the centres of n full marks and of the remainder mark without drawing
// anything. Arrangement 0 is a square block around the point, 1 a column towards smaller y, 2 a
// horizontal row; other numbers give no places at all.
Count_Mark_Places Place_Count_Marks(double x, double y, double a, double D, int32_t n, int32_t arrangement,
                                    bool with_remainder, double r, double f) {
    Count_Mark_Places out;
    const double step = 2 * f * D;
    out.Has_Remainder = with_remainder;
    switch (arrangement) {
    case 0: {
        // Finds the smallest k whose square holds n marks: 7 has the root 2.6, cut to 2, and
        // becomes 3, while 9 stays at 3. The loop corrects a root that was rounded up.
        int32_t k = static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
        while (k * k > n) --k;
        if (k * k < n) ++k;
        out.Block_Side = k;
        // Without full marks the remainder stands on the point itself and is kept out of the
        // overlay shift. Leaving here also avoids the division by k below.
        if (k == 0) {
            out.Remainder = {static_cast<float>(x), static_cast<float>(y)};
            out.Remainder_Shifted = false;
            break;
        }
        // Centres the block: with k 3 and f D 10 the columns lie at x - 20, x and x + 20.
        const double x0 = x - f * D * (k - 1), y0 = y - f * D * (k - 1);
        for (int32_t j = 0; j < n; ++j)
            out.Full.push_back({static_cast<float>(x0 + (j % k) * step), static_cast<float>(y0 + (j / k) * step)});
        // The remainder goes to the upper left corner of the cell to the right of the last full
        // mark, even outside the block: after 9 marks with k 3 it starts a fourth column.
        const int32_t last_col = (n - 1) % k, last_row = (n - 1) / k;
        out.Remainder = {static_cast<float>(x0 + (last_col + 0.5) * step + f * r),
                         static_cast<float>(y0 + (last_row - 0.5) * step + f * r)};
        break;
    }
    case 1:
        for (int32_t j = 0; j < n; ++j) out.Full.push_back({static_cast<float>(x), static_cast<float>(y - j * step)});
        out.Remainder = {static_cast<float>(x), static_cast<float>(y - (n - 1) * step - f * D - f * r)};
        break;
    case 2: {
        const double x1 = x - f * D * n;
        for (int32_t j = 0; j < n; ++j) out.Full.push_back({static_cast<float>(x1 + j * step), static_cast<float>(y)});
        out.Remainder = {static_cast<float>(x1 + (n - 1) * step + f * D + f * r), static_cast<float>(y)};
        break;
    }
    default: out.Has_Remainder = false; break;
    }
    return out;
}

void Draw_Symbol_Count_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const MarkBlock_Setting& set = Get_Item_Ref(ad, item, layer).Settings.Count_Settings;
    Mode_Frame frame(pass, layer);
    Draw_Symbol_Leader_Lines(pass, layer);
    // A failed check ends the mode with the leader lines already drawn; unit becomes a divisor
    // only after it.
    if (!Check_Symbol_Scale(pass, set.Value, item, layer, "記号１個の値")) return;
    const double unit = std::fabs(set.Value);
    const double a = Get_Circle_Radius(pass.Ctx, set.Mark.Font.Size, 1, 1);
    const double f = Spacing_Factor[std::clamp(set.Overlap, 0, 4)];
    float D = 0, unused = 0;
    Get_Rotated_Rect_Size(static_cast<float>(a), static_cast<float>(a), static_cast<float>(set.Mark.Font.Angle), D,
                          unused);
    const int32_t n = ly.Object_Num;
    const std::vector<double> values = Get_Data_Values(ad, item, layer);
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    const std::vector<int32_t> inner = Get_Inner_Classes(pass, set.Inner_Data, layer);
    Progress_Scope progress(pass, n);
    // The mark copied once: only its fill and colour change per object.
    Mark_Info mark = set.Mark;
    for (int32_t row = 0; row < n; ++row) {
        if (row % 10 == 0) progress.Set(row);
        const double v = values[static_cast<size_t>(row)];
        const bool miss = missing[static_cast<size_t>(row)];
        if (!Check_Symbol_Value(pass, v, miss, row, layer) || !Object_Passes_Filter(pass, row, layer, miss)) continue;
        // With unit 10 a value of -37 gives 3 full marks and a rest of 7. The count stays a double
        // until the limit has been tested, since a huge quotient would not fit the integer.
        const double count = miss ? 0 : std::floor(std::fabs(v) / unit);
        if (count > Max_Count_Marks) {
            pass.Report("以下のオブジェクトは記号の数が多すぎるため描画していません。",
                        Get_LayerObject_StoredName(ad, row, layer));
            continue;
        }
        const int32_t full = static_cast<int32_t>(count);
        const double rem = miss ? 0 : std::fabs(v) - full * unit;
        // Rounding can push the rest just below zero, hence the max.
        const double rr = Get_Circle_Radius(pass.Ctx, set.Mark.Font.Size, std::max(rem, 0.0), unit);
        const Device_Point at = Symbol_Position(pass, row, layer);
        int32_t x = at.X, y = at.Y;
        Set_Object_Drawn(pass, row, layer);
        if (miss) {
            Draw_Mark(x, y, a, pass.Style.Missing_Legend.Marks[1], pass.DC, 0);
            continue;
        }
        // The shared mark still has the fill of the row before. Inner classes go before the tile
        // for negative values.
        Reset_Mark_Fill(mark, set.Mark);
        if (!inner.empty())
            Set_Mark_Fill(mark, Get_Class_Tile(pass, set.Inner_Data, layer, inner[row]), true);
        else if (v < 0)
            Set_Mark_Fill(mark, set.Negative_Tile, false);
        // No remainder is asked for when the rest is zero, so 30 with unit 10 gives exactly three
        // marks.
        const Count_Mark_Places places =
            Place_Count_Marks(x, y, a, D, full, set.Arrangement, set.Remainder != 0 && rem != 0, rr, f);
        for (const Point_Data& p : places.Full) {
            double px = p.X, py = p.Y;
            Shift_Count_Mark(pass, px, py, a, set.Arrangement, places.Block_Side);
            Draw_Count_Mark(pass, px, py, a, mark);
        }
        if (places.Has_Remainder) {
            double px = places.Remainder.X, py = places.Remainder.Y;
            if (places.Remainder_Shifted) Shift_Count_Mark(pass, px, py, a, set.Arrangement, places.Block_Side);
            Draw_Count_Mark(pass, px, py, rr, mark);
        }
    }
}

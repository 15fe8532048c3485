/*
 * Turns the value range of a data item into its first mapping setup: mode, class bounds, legend
 * values and styles. Set_Default_Representation drives the work: it picks the mode from the layer
 * shape and the ratio-word tests, gets a round interval from Round_Class_Interval, collects the
 * bounds with Walk and stores them highest first in ad.Classes. The isoline defaults read those
 * bounds back, so the classes must be filled before them. Find_Line_Origins stands apart: it can
 * run once for many titles, and its results are then passed in item by item.
 */
#include "attrdata/default_representation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/mode_styles.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "mapdata/map_data.h"

namespace {

// A bound as the Double its 15-digit text reads back as (0.1 + 0.2 gives 0.3).
double Through_Text15(double v) { return std::strtod(General_Number_Text(v).c_str(), nullptr); }

// Round_Class_Interval takes 10^(D - 1) as the leading power of ten of a number, and a count of 0
// as a number with no digits before the point.
int32_t D(double v) {
    int32_t i, f;
    Get_Digit_Count(v, i, f);
    return i;
}

// Serves as the power of ten that lifts a small fraction to a whole number before rounding.
int32_t F(double v) {
    int32_t i, f;
    Get_Digit_Count(v, i, f);
    return f;
}

// A plain substring test with both sides upper-cased, so "Rate" in a list matches "RATE" and also
// "birthrate".
bool Contains_Any(const std::string& text, std::initializer_list<const char*> words) {
    const std::string t = Upper_Ascii(text);
    for (const char* w : words)
        if (t.find(Upper_Ascii(w)) != std::string::npos) return true;
    return false;
}

// No class division walks this far; a longer walk is a range the rounding
// could not make round.
constexpr int32_t Max_Walk_Steps = 10000;

// The walk lo, lo + step, … while x <= hi, by repeated addition.  It ends
// where a step no longer changes x (values from 2^53 on, or a step below
// the precision of x) and never takes a bound that is not finite.
template <typename F> void Walk(double lo, double step, double hi, F&& take) {
    if (!std::isfinite(lo)) return;
    // Written as !(step > 0) so that a NaN step also ends here, with lo as the one bound taken.
    if (!(step > 0) || !std::isfinite(step)) {
        if (lo <= hi) take(lo);
        return;
    }
    for (int32_t i = 0; lo <= hi && i < Max_Walk_Steps; ++i) {
        take(lo);
        const double next = lo + step;
        if (next == lo || !std::isfinite(next)) break;
        lo = next;
    }
}

// Judges the whole layer by the object group of its first row. Without a map, without rows, or
// with an object or group number out of range the answer is false.
bool Is_Mesh_Layer(const Attribute_Data& ad, const Map_Data* map, int32_t layer) {
    const Layer_Data& ly = ad.Layers[layer];
    if (!map || ly.Object_Num <= 0) return false;
    const Layer_Object& row = ad.Layer_Objects[ly.First_Object];
    int32_t group = -1;
    if (row.Kind == Layer_Object_Kind::Map_Object) {
        if (row.Object_Number < 0 || row.Object_Number >= map->Current_Map_Info.Object_Num ||
            static_cast<size_t>(row.Object_Number) >= map->Object_Data.size())
            return false;
        group = map->Object_Data[row.Object_Number].Kind;
    } else if (row.Kind == Layer_Object_Kind::Synthetic_Object) {
        if (row.Object_Number < 0 || row.Object_Number >= ad.Data_Count.Synthetic_Num) return false;
        group = ad.Synthetic_Objects[row.Object_Number].Object_Group;
    }
    // A row that is neither a map object nor a synthetic one still has group -1 and ends here.
    if (group < 0 || group >= map->Current_Map_Info.ObjectKind_Num ||
        static_cast<size_t>(group) >= map->ObjectKind_Data.size())
        return false;
    return map->ObjectKind_Data[group].Mesh != -1;
}

}  // namespace

bool Title_Has_Ratio_Word(const std::string& title) {
    return Contains_Any(title, {"率", "割合", "密度", "Rate", "density", "average", "平均", "比", "Ratio ", "あたり",
                                "当たり", "時間", "距離", "distance", "標高", "水深"});
}

bool Unit_Has_Ratio_Word(const std::string& unit) {
    return Contains_Any(unit, {"パーセント", "％", "%", " per ", "/", "‰", "パーミル", "／"});
}

// Works on scaled copies and writes the results back at the end. The divisions are a target and
// not a promise: the step is cut to a round number and the ends are moved outwards to whole steps,
// so the range may hold more or fewer classes than asked for.
void Round_Class_Interval(int32_t divisions, double& upper, double& lower, double& interval) {
    const double upper_in = upper, lower_in = lower;
    double hi = upper, lo = lower;
    if (lo == hi) {
        upper = hi + 1;
        interval = 1;
        return;
    }
    const int32_t n = std::max(divisions, 1);
    // A range the rounding cannot handle (bounds beyond the Double range,
    // steps lost against the size of the bounds): n equal classes.
    auto equal_classes = [&] {
        // lower may already hold a rounded value when this runs, so both bounds are put back from
        // the copies.
        lower = lower_in;
        upper = upper_in;
        // Dividing before subtracting keeps the result finite for two or more classes even where
        // upper - lower would overflow.
        interval = upper_in / n - lower_in / n;
        if (!(interval > 0) || !std::isfinite(interval)) interval = 1;
    };
    if (!std::isfinite(hi) || !std::isfinite(lo)) return equal_classes();
    double range = hi - lo;
    double scale = 1;
    // Small fractions are scaled up before rounding: 0.2 to 0.8 is worked on as 2 to 8, and
    // interval and lower are divided by the same scale afterwards.
    if (D(hi) + D(lo) == 0)
        scale = std::pow(10.0, F(lo));
    else if (D(range) == 0)
        scale = std::pow(10.0, F(range));
    hi *= scale;
    lo *= scale;
    range *= scale;
    const double unit = std::pow(10.0, D(range) - 1);
    // The range is raised to the next multiple of its leading power of ten, divided by n, then cut
    // down to one leading digit. For 3 to 97 in 5 classes: range 94, unit 10, step 10 * (9 + 1) /
    // 5 = 20, and lower becomes 0.
    double step = unit * (std::floor(range / unit) + 1) / n;
    const double unit2 = std::pow(10.0, D(step) - 1);
    step = unit2 * std::floor(step / unit2);
    double lo2 = unit * std::floor(lo / unit);
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(lo2)) return equal_classes();
    // When the range spans zero, lower is moved down so that zero falls on a bound. For -30 to 70
    // in 5 classes the step is 40 and lo2 is -100; the walk overshoots to t = 20, so lower becomes
    // -120 and the bounds run -80, -40, 0, 40, 80.
    if (hi > 0 && lo2 < 0) {
        double t = lo2;
        for (int32_t k = 0; t < 0; ++k) {
            if (k == Max_Walk_Steps || t + step == t) return equal_classes();
            t += step;
        }
        lo2 -= t;
    }
    interval = step / scale;
    lower = lo2 / scale;
    if (!(interval > 0) || !std::isfinite(interval) || !std::isfinite(lower)) return equal_classes();
    // Counts the steps needed to reach the original upper value. The new upper is then one
    // multiplication from lower, free of the rounding error that sum gathers: 3 to 97 takes 5
    // steps of 20 and ends at 100.
    int32_t i = 0;
    for (double sum = lower; sum < upper_in; ++i) {
        if (i == Max_Walk_Steps || sum + interval == sum) return equal_classes();
        sum += interval;
    }
    upper = lower + static_cast<double>(i) * interval;
    if (!std::isfinite(upper)) upper = upper_in;  // the last step ran past the largest Double
}

// A title leaves the open list at its first match, so walking layers and rows in order gives the
// first object. Empty titles are never opened and keep Layer -1, and the walk stops early once no
// title is open.
std::vector<Line_Origin> Find_Line_Origins(const Attribute_Data& ad, const std::vector<std::string>& titles) {
    std::vector<Line_Origin> found(titles.size());
    // A name can occur in a title only when its first byte does and it is
    // no longer: one test for all titles still open passes most names by.
    std::vector<std::size_t> open;
    std::vector<std::array<bool, 256>> in_title(titles.size());
    for (std::size_t k = 0; k < titles.size(); ++k) {
        in_title[k].fill(false);
        for (unsigned char c : titles[k]) in_title[k][c] = true;
        if (!titles[k].empty()) open.push_back(k);
    }
    std::array<bool, 256> in_any{};
    std::size_t longest = 0;
    auto refresh = [&] {
        in_any.fill(false);
        longest = 0;
        for (std::size_t k : open) {
            for (int c = 0; c < 256; ++c) in_any[c] = in_any[c] || in_title[k][c];
            longest = std::max(longest, titles[k].size());
        }
    };
    refresh();
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num && !open.empty(); ++L) {
        const Layer_Data& ly = ad.Layers[L];
        for (int32_t r = 0; r < ly.Object_Num && !open.empty(); ++r) {
            const std::string& name = ad.Layer_Objects[ly.First_Object + r].Name;
            // An empty name has to be skipped, since find would report it in every title.
            if (name.empty() || name.size() > longest || !in_any[static_cast<unsigned char>(name[0])]) continue;
            bool taken = false;
            for (std::size_t i = 0; i < open.size();) {
                const std::size_t k = open[i];
                if (name.size() <= titles[k].size() && in_title[k][static_cast<unsigned char>(name[0])] &&
                    titles[k].find(name) != std::string::npos) {
                    found[k] = {L, r};
                    // The next open title moves into position i, so i is not advanced here.
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                    taken = true;
                } else {
                    ++i;
                }
            }
            // With fewer titles open the byte table and the longest length can shrink, which lets
            // more names be passed by cheaply.
            if (taken) refresh();
        }
    }
    return found;
}

// Needs the item's Data_Type, Valid_Num, Max_Value, Min_Value and Range to be set beforehand. The
// steps build on each other: class count, then bounds, then the isoline values taken from the
// bounds.
void Set_Default_Representation(Attribute_Data& ad, const Attribute_Env& env, int32_t item, int32_t layer,
                                const Line_Origin* origin) {
    const Style_Presets& st = env.Styles ? *env.Styles : Blank_Style_Presets();
    {
        const Data_Item& it = Get_Item_Ref(ad, item, layer);
        if (it.Data_Type == Data_String || it.Valid_Num == 0) return;
    }
    Set_DataItem_Mode_Enable(ad, layer, item);
    const int16_t kind = ad.Layers[layer].Shape;
    {
        Data_Item& it = Get_Item_Ref(ad, item, layer);
        Paint_Setting& ps = it.Settings.Paint_Settings;
        if (kind == Layer_Trip_Definition) {
            ps.Start_Color = RGB_Color(255, 0, 0);
            ps.End_Color = RGB_Color(0, 0, 255);
        } else {
            ps.Start_Color = RGB_Color(0, 0, 0);
            ps.End_Color = RGB_Color(255, 255, 255);
        }
        // Symbols are chosen only if all of these hold: automatic choice on, area layer, numeric
        // data with a unit, no mesh, and no ratio word in title or unit. A numeric item without a
        // unit is therefore painted.
        const bool symbol = env.AutoModeDistinction == 1 && kind == Layer_Area && it.Data_Type == Data_Numeric &&
                            !it.Unit.empty() && !Is_Mesh_Layer(ad, env.Map, layer) && !Title_Has_Ratio_Word(it.Title) &&
                            !Unit_Has_Ratio_Word(it.Unit);
        it.Mapping_Mode = symbol ? Solo_Mode::Symbol_Size : Solo_Mode::Paint;
        it.Class_Method = Class_Free;
    }
    // A copy, so that type and range stay as read here while the calls below change the item
    // itself.
    const Data_Item snapshot = Get_Item_Ref(ad, item, layer);
    const double mx = snapshot.Max_Value, mn = snapshot.Min_Value;
    if (snapshot.Data_Type == Data_Category) {
        // One class more than the span: a Range of 3 gives 4 classes.
        Set_Class_Number(ad, item, layer, static_cast<int32_t>(std::nearbyint(snapshot.Range)) + 1);
        Get_Item_Ref(ad, item, layer).Settings.Paint_Settings.Color_Set = 2;
    } else {
        Get_Item_Ref(ad, item, layer).Settings.Paint_Settings.Color_Set = 0;
        double hi = mx, lo = mn, step = 0;
        Round_Class_Interval(5, hi, lo, step);
        std::vector<double> bounds;
        Walk(lo, step, hi, [&](double x) {
            // Bounds at or beyond the extremes are dropped, as they would split off no values: 3
            // to 97 keeps 20, 40, 60 and 80. With one single value, say 7, the range is 7 to 8 and
            // both bounds are kept, giving three classes.
            if ((x > mn && x < mx) || mn == mx) bounds.push_back(Through_Text15(x));
        });
        const int32_t k = static_cast<int32_t>(bounds.size());
        Set_Class_Number(ad, item, layer, k + 1);
        const Data_Item& it = Get_Item_Ref(ad, item, layer);
        // Bounds go in from the highest down: class 0 gets 80 and class 3 gets 20. The last class
        // lies below all bounds and gets none here.
        for (int32_t c = 0; c < k; ++c) ad.Classes[it.First_Class + c].Lower_Value = bounds[k - 1 - c];

        if (kind != Layer_Trip_Data) {
            Data_Item& w = Get_Item_Ref(ad, item, layer);
            std::array<double, 5> legend{};
            if (mx != mn) {
                double h = mx, l = mn;
                // With negative data the legend covers magnitudes, from 0 to the larger absolute
                // value: -30 to 20 is treated as 0 to 30.
                if (mn < 0) {
                    l = 0;
                    h = std::max(std::fabs(mx), std::fabs(mn));
                }
                double h2 = h, l2 = l, s = 0;
                Round_Class_Interval(10, h2, l2, s);
                std::vector<double> b;
                Walk(l2, s, h2, [&](double x) {
                    if (x > l && x < h) b.push_back(x);
                });
                const int32_t nb = static_cast<int32_t>(b.size());
                // Out-of-range positions read as 0, so the picks below also work with no bound or
                // only one.
                auto B = [&](int32_t i) { return i >= 0 && i < nb ? b[i] : 0.0; };
                double v1, v2, v3;
                switch (nb) {
                case 2: v1 = B(1), v2 = B(0), v3 = B(-1); break;
                case 3: v1 = B(2), v2 = B(1), v3 = B(0); break;
                case 4: v1 = B(3), v2 = B(1), v3 = B(0); break;
                case 5: v1 = B(4), v2 = B(2), v3 = B(0); break;
                case 6: v1 = B(5), v2 = B(2), v3 = B(0); break;
                // From seven bounds on: the largest, the one just below the middle and the
                // smallest. For 3 to 97 the nine bounds 10 to 90 give 90, 40 and 10.
                default: v1 = B(nb - 1), v2 = B(nb / 2 - 1), v3 = B(0); break;
                }
                legend[0] = v1;
                legend[1] = v2;
                // Two bounds leave no third pick, so half the second is used: 10 and 20 give 20,
                // 10 and 5.
                legend[2] = v3 != 0 ? v3 : v2 / 2;
            }
            const double amax = std::max(std::fabs(mn), std::fabs(mx));
            Tile_Pattern negative = st.Default_Tile_Pattern;
            negative.Back_On = true;
            Mark_Info mark = st.Default_Mark_Info;
            mark.Fill.Back_On = true;

            MarkSize_Setting& ms = w.Settings.Size_Settings;
            ms.Max_Value_Mode = 0;
            ms.Max_Value = amax;
            ms.Legend_Value = legend;
            ms.Negative_Tile = negative;
            ms.Mark = mark;
            ms.Mark.Font.Size = kind == Layer_Line ? 1.0f : 10.0f;
            ms.Inner_Data = Inner_Data_Setting{false, item, 0};

            MarkBlock_Setting& mb = w.Settings.Count_Settings;
            double bh = amax, bl = 0, bi = 0;
            // The value of one mark is a round tenth or so of the largest magnitude: 97 gives 10.
            // If all values are 0, both ends are equal and the value is 1.
            Round_Class_Interval(10, bh, bl, bi);
            mb.Value = bi;
            mb.Arrangement = 0;
            mb.Remainder = 0;
            mb.Negative_Tile = negative;
            mb.Mark = mark;
            mb.Mark.Font.Size = 2.0f;
            mb.Overlap = 0;
            mb.Inner_Data = Inner_Data_Setting{false, item, 0};

            w.Settings.ClassMark_Settings = Inner_Data_Setting{false, item, 0};

            MarkTurn_Setting& mt = w.Settings.Turn_Settings;
            mt.Direction = 0;
            mt.Turn_Value = 360;
            mt.Mark = st.Default_Mark_Info;
            mt.Mark.Shape = 14;
            mt.Mark.Fill.Back_On = true;
            mt.Mark.Font.Size = 5.0f;
            mt.Inner_Data = Inner_Data_Setting{false, item, 0};
        }
    }
    Set_Class_Color_Gradation(ad, item, layer);

    if (snapshot.Data_Type == Data_Numeric && kind != Layer_Line) {
        Data_Item& w = Get_Item_Ref(ad, item, layer);
        Contour_Setting& cs = w.Settings.Contour_Settings;
        cs.Kind = Isoline_Kind::Painted_Bands;
        cs.Inside_Only = true;
        cs.Spline = true;
        cs.Density = 2;
        const int32_t c = w.Class_Num;
        auto bound = [&](int32_t k) { return ad.Classes[w.First_Class + k].Lower_Value; };
        // With fewer than three classes there is no second bound to take the
        // interval from; the span up to the maximum stands in for it.
        double lower = c >= 2 ? bound(c - 2) : mn;
        double upper_bound = c >= 3 ? bound(c - 3) : mx;
        double interval = (upper_bound - lower) / 2;
        // Keeps the interval positive where minimum and maximum leave no span to halve.
        if (!(interval > 0)) interval = 1;
        Contour_Line_Set& ls = cs.Lines;
        ls.Lower = lower;
        ls.Interval = interval;
        ls.Upper = mx;
        ls.Line = st.Default_Line_Pattern;
        ls.Emphasis_Lower = lower;
        ls.Emphasis_Interval = 5 * interval;
        ls.Emphasis_Upper = mx;
        ls.Emphasis_Line = Set_LinePattern_Color(st.Default_Line_Pattern, RGB_Color(0, 0, 255));
        ls.Strong_Value = std::monostate{};
        ls.Strong_Line = Set_LinePattern_Color(st.Default_Line_Pattern, RGB_Color(255, 0, 0));
        for (auto& v : cs.Single_Value) v = std::monostate{};
        for (auto& l : cs.Single_Line) l = st.Default_Line_Pattern;
    }
    Init_Class_Style(ad, st, item, layer, 0);

    Data_Item& w = Get_Item_Ref(ad, item, layer);
    LineShape_Setting& od = w.Settings.Line_Settings;
    od.Arrow = st.Default_Arrow_Info;
    // Searching here walks the layer objects for this one title, which is why a caller with many
    // items passes origin in.
    const Line_Origin o = origin ? *origin : Find_Line_Origins(ad, {w.Title})[0];
    // With no name found the lines start from the first row of the item's own layer.
    od.Origin_Layer = o.Layer >= 0 ? o.Layer : layer;
    od.Origin_Object = o.Layer >= 0 ? o.Object : 0;
}

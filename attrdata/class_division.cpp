/*
 * Keeps the class records of data items in step with their values, copies one item's
 * representation onto another, and puts overlay entries into drawing order. The class records of
 * the items lie in one shared array, ad.Classes, where an item owns the run given by First_Class
 * and Class_Num, so changing one count shifts the runs behind it. Computing bounds reads the
 * item's values and stored statistics, orders the rows that are not missing and writes the lower
 * bounds from the highest class down. Copying a numeric legend sets the count first, then the
 * bounds, then the styles. Overlay sorting is separate: it ranks entries by layer shape and a
 * one-letter code.
 */
#include "attrdata/class_division.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "attrdata/accessors.h"
#include "common/numbers.h"

namespace {

// The value goes out as text and is parsed back, so digits that General_Number_Text does not print
// cannot influence the rounding that follows.
double Through_Text15(double v) { return std::strtod(General_Number_Text(v).c_str(), nullptr); }

// A bound rounded to what the storage type can hold: integers half to even
// (inside the type's range), Singles to seven digits, Doubles as they are.
double Round_to_Storage(double v, int32_t storage) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Clamping comes last, so
    // 255.7 in a byte item first becomes 256 and then 255.
    auto integer = [](double x, double lo, double hi) { return std::clamp(std::nearbyint(x), lo, hi); };
    switch (storage) {
    case Storage_Byte: return integer(Through_Text15(v), 0, 255);
    case Storage_Integer: return integer(Through_Text15(v), -32768, 32767);
    case Storage_Long: return integer(Through_Text15(v), -2147483648.0, 2147483647.0);
    case Storage_Single: {
        // The clamp has to come before the cast, because converting a double beyond the float
        // range is undefined. The float then passes through its own text, so the stored bound is
        // the double nearest to the printed decimal, not the widened float.
        double x = std::clamp(Through_Text15(v), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
        return std::strtod(General_Number_Text(static_cast<float>(x)).c_str(), nullptr);
    }
    default: return v;
    }
}

}  // namespace

// Example: an item with First_Class 3 and 4 classes grows to 6 in a model of 10 records. d is 2,
// old_end is 7 and the new total is 12; records 7 to 9 move to 9 to 11, and slots 7 and 8 keep
// copies of what they held. A negative count is taken as 0.
void Set_Class_Number(Attribute_Data& ad, int32_t item, int32_t layer, int32_t count) {
    count = std::max(count, 0);
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t old_n = it.Class_Num;
    const int32_t d = count - old_n;
    if (d == 0) return;
    const int32_t first = it.First_Class;
    const int32_t old_end = first + old_n;
    const int32_t new_total = ad.Data_Count.Class_Num + d;
    it.Class_Num = count;
    ad.Data_Count.Class_Num = new_total;
    if (d > 0) {
        // One element more than the total is kept, the same spare element that counted sections
        // get when a file is read. The array is not shortened when classes are removed.
        if (ad.Classes.size() < static_cast<size_t>(new_total) + 1)
            ad.Classes.resize(static_cast<size_t>(new_total) + 1);
        // Growing copies from the back so that a record is moved before its old slot is
        // overwritten. Shrinking, below, needs the opposite direction for the same reason.
        for (int32_t j = new_total - 1; j >= first + count; --j) ad.Classes[j] = ad.Classes[j - d];
    } else {
        for (int32_t j = first + count; j < new_total; ++j) ad.Classes[j] = ad.Classes[j - d];
    }
    // Every run that started at or after this item's old end moved with the
    // records.  (Comparing with the item's own start instead would leave an
    // empty run that shares that start inside the grown run.)
    const Data_Item* self = &it;
    // Items are scanned over the whole model, not just this layer, because the runs of all layers
    // share ad.Classes.
    for (int32_t k = 0; k < ad.Data_Count.DataItem_Num; ++k) {
        Data_Item& other = ad.Data_Items[k];
        // An item whose own run was empty has old_end equal to its First_Class, so without this
        // test it would shift itself away from the slots just opened for it.
        if (&other == self) continue;
        if (other.First_Class >= old_end) other.First_Class += d;
    }
}

// Applies to numeric items with a method other than free; others return untouched. The statistics
// Average, Std_Dev, Range and Max_Value are taken from the item as they stand, so they must be up
// to date before the call.
void Set_Class_Division(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<float>& row_areas) {
    Data_Item* it = &Get_Item_Ref(ad, item, layer);
    if (it->Data_Type != Data_Numeric) return;
    const int32_t method = it->Class_Method;
    if (method == Class_Free) return;
    if (method == Class_Std_Dev) {
        // The five cuts of this method separate six classes, so any other class count is replaced
        // here.
        Set_Class_Number(ad, item, layer, 6);
        it = &Get_Item_Ref(ad, item, layer);
    }
    const int32_t n = it->Class_Num;
    if (n <= 0) return;
    // Slots that the chosen method does not fill are stored as 0, such as the last class of the
    // standard deviation method.
    std::vector<double> bound(static_cast<size_t>(n), 0.0);
    bool computed = true;

    const std::vector<double> values = Get_Data_Values(ad, item, layer);
    const std::vector<bool> miss = Get_Missing_Flags(ad, item, layer);
    std::vector<int32_t> order;  // rows of the non-missing values, ascending by value
    for (size_t r = 0; r < values.size(); ++r)
        if (!miss[r]) order.push_back(static_cast<int32_t>(r));
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return values[a] < values[b]; });
    const int32_t N = static_cast<int32_t>(order.size());

    switch (method) {
    case Class_Std_Dev: {
        const double m = it->Average, s = it->Std_Dev;
        // With an average of 50 and a deviation of 10 the bounds are 60, 55, 50, 45 and 40.
        const double b[5] = {m + s, m + s / 2, m, m - s / 2, m - s};
        for (int32_t k = 0; k < 5 && k < n; ++k) bound[k] = b[k];
        break;
    }
    case Class_Equal: {
        // With a maximum of 100, a range of 100 and four classes the bounds are 75, 50, 25 and 0.
        const double w = it->Range / n;
        for (int32_t k = 0; k < n; ++k) bound[k] = it->Max_Value - w * (k + 1);
        break;
    }
    case Class_Quantile: {
        // Without a single usable value the bounds already stored are left alone.
        if (N == 0) {
            computed = false;
            break;
        }
        // With fewer values than classes the positions are held inside the
        // list, so several bounds repeat the same value.
        const float step = static_cast<float>(N) / static_cast<float>(n);
        // Example with 10 values and 4 classes: p runs 2.5, 5, 7.5, giving q 1, 4, 6, which pick
        // the 2nd, 5th and 7th largest values; at 10 the loop ends. Testing at the end lets a
        // single class still receive a bound, the smallest value.
        float p = step;
        int32_t k = 0;
        do {
            const int32_t q = std::clamp(static_cast<int32_t>(std::floor(p)) - 1, 0, N - 1);
            if (k < n) bound[k] = values[order[N - 1 - q]];
            p += step;
            ++k;
        } while (p < static_cast<float>(N) && k < n);
        break;
    }
    case Class_Area_Quantile: {
        const Layer_Data& ly = ad.Layers[layer];
        auto area = [&](int32_t r) { return static_cast<size_t>(r) < row_areas.size() ? row_areas[r] : 0.0f; };
        float total = 0;
        for (int32_t r = 0; r < ly.Object_Num; ++r) total += area(r);
        const float s = total / static_cast<float>(n);
        float running = 0, threshold = s;
        int32_t k = 0;
        for (int32_t q = N - 1; q >= 0 && k < n; --q) {
            running += area(order[q]);
            // One large row can cross several thresholds at once. Areas 60, 20, 20 from the
            // highest value down with four classes give s = 25: the first row sets bounds 0 and 1,
            // the second sets bound 2 and the third sets bound 3.
            while (running >= threshold && k < n) {
                bound[k++] = values[order[q]];
                threshold += s;
                // With a total area of 0 the threshold does not advance, so one row would fill all
                // remaining bounds; leaving after one bound moves on to the next row.
                if (!(s > 0)) break;
            }
        }
        break;
    }
    default: computed = false;
    }
    if (!computed) return;
    for (int32_t k = 0; k < n; ++k)
        ad.Classes[it->First_Class + k].Lower_Value = Round_to_Storage(bound[k], it->Storage_Type);
}

// source_classes is indexed from 0 and holds just the source's own classes; First_Class of the
// source is not used. The type of the source, not of the target, decides between matching by name
// and copying by position.
void Copy_Legend_Setting(Attribute_Data& ad, int32_t item, int32_t layer, const Data_Item& source,
                         const std::vector<Class_Data>& source_classes, const Legend_Copy_Flags& flags,
                         const std::vector<float>& row_areas) {
    auto src_class = [&](int32_t k) -> const Class_Data& { return source_classes[static_cast<size_t>(k)]; };
    const int32_t src_n = std::min<int32_t>(source.Class_Num, static_cast<int32_t>(source_classes.size()));

    if (source.Data_Type == Data_Category || source.Data_Type == Data_String) {
        Data_Item& it = Get_Item_Ref(ad, item, layer);
        const int32_t n = it.Class_Num;
        // The run is rewritten in place below, so the old records have to be copied first.
        std::vector<Class_Data> old(ad.Classes.begin() + it.First_Class, ad.Classes.begin() + it.First_Class + n);
        std::vector<int32_t> match(static_cast<size_t>(n), -1);
        for (int32_t k = 0; k < n; ++k)
            for (int32_t s = 0; s < src_n; ++s)
                if (src_class(s).Name == old[k].Name) {
                    match[k] = s;
                    break;
                }
        std::vector<int32_t> order;  // old class numbers in their new order
        // Matched classes come first in the source's order, unmatched ones follow in their old
        // order. Target A, B, C with source C, A gives match 1, -1, 0, order C, A, B and new_place
        // 1, 2, 0.
        for (int32_t k = 0; k < n; ++k)
            if (match[k] >= 0) order.push_back(k);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return match[a] < match[b]; });
        for (int32_t k = 0; k < n; ++k)
            if (match[k] < 0) order.push_back(k);
        std::vector<int32_t> new_place(static_cast<size_t>(n));
        for (int32_t p = 0; p < n; ++p) {
            const int32_t k = order[p];
            new_place[k] = p;
            // Each class keeps its own styles as it moves; the flagged ones
            // come from its match.
            Class_Data c = old[k];
            if (match[k] >= 0) {
                const Class_Data& m = src_class(match[k]);
                c.Name = m.Name;
                if (flags.Paint) c.Color = m.Color;
                if (flags.Hatch) c.Tile = m.Tile;
                if (flags.ClassMark) c.Mark = m.Mark;
                if (flags.Lines) c.Line = m.Line;
            }
            ad.Classes[it.First_Class + p] = std::move(c);
        }
        // Category cells hold class numbers, so each has to follow its class to the new place. A
        // number that is not a class of this item stays as it is.
        if (it.Data_Type == Data_Category) {
            const int32_t rows = ad.Layers[layer].Object_Num;
            const std::vector<bool> miss = Get_Missing_Flags(ad, item, layer);
            for (int32_t r = 0; r < rows; ++r) {
                if (miss[r]) continue;
                const int32_t v = Rounded_Int32_or(Get_Data_Value(ad, item, r, layer), -1);
                if (v >= 0 && v < n) Set_Data_Value(ad, static_cast<double>(new_place[v]), item, r, layer);
            }
        }
        Data_Item& w = Get_Item_Ref(ad, item, layer);
        if (flags.Paint) w.Settings.Paint_Settings = source.Settings.Paint_Settings;
        if (flags.ClassMark) w.Settings.ClassMark_Settings = source.Settings.ClassMark_Settings;
        if (flags.Lines) w.Settings.Line_Settings = source.Settings.Line_Settings;
    } else {
        Set_Class_Number(ad, item, layer, src_n);
        Data_Item& it = Get_Item_Ref(ad, item, layer);
        it.Class_Method = source.Class_Method;
        // Except for the free method the bounds are computed from the target's own values by the
        // source's method. Free bounds are copied, apart from the one of the last class.
        if (it.Class_Method != Class_Free)
            Set_Class_Division(ad, item, layer, row_areas);
        else
            for (int32_t k = 0; k + 1 < src_n; ++k)
                ad.Classes[it.First_Class + k].Lower_Value = src_class(k).Lower_Value;
        Data_Item& w = Get_Item_Ref(ad, item, layer);
        // The standard deviation method may have forced six classes, so the target can have more
        // classes than the source offers styles for.
        const int32_t n = std::min(w.Class_Num, src_n);
        for (int32_t k = 0; k < n; ++k) {
            Class_Data& c = ad.Classes[w.First_Class + k];
            if (flags.Paint) c.Color = src_class(k).Color;
            if (flags.Hatch) c.Tile = src_class(k).Tile;
            if (flags.ClassMark) c.Mark = src_class(k).Mark;
            if (flags.Lines) c.Line = src_class(k).Line;
        }
        if (flags.Paint) w.Settings.Paint_Settings = source.Settings.Paint_Settings;
        if (flags.ClassMark) w.Settings.ClassMark_Settings = source.Settings.ClassMark_Settings;
        // Without Line_Origin the target keeps its own origin layer and object and takes over just
        // the arrow.
        if (flags.Lines) {
            if (flags.Line_Origin)
                w.Settings.Line_Settings = source.Settings.Line_Settings;
            else
                w.Settings.Line_Settings.Arrow = source.Settings.Line_Settings.Arrow;
        }
    }
    Data_Item& w = Get_Item_Ref(ad, item, layer);
    if (flags.Size) w.Settings.Size_Settings = source.Settings.Size_Settings;
    if (flags.Count) w.Settings.Count_Settings = source.Settings.Count_Settings;
    if (flags.Turn) w.Settings.Turn_Settings = source.Settings.Turn_Settings;
}

// ---- overlay order ---------------------------------------------------------------------

namespace {

struct Order_Row {
    int16_t shape;
    const char* codes;
};

// Rows are tried from top to bottom and an entry joins the first row that has its layer shape and
// lists its code. The position of a row is therefore the drawing position, and reordering rows
// changes what covers what.
constexpr Order_Row Overlay_Order[15] = {
    {Layer_Area, "0"},  {Layer_Area, "4"},      {Layer_Area, "3"},  {Layer_Line, "016"}, {Layer_Area, "12567A"},
    {Layer_Area, "B"},  {Layer_Line, "234"},    {Layer_Point, "3"}, {Layer_Point, "0"},  {Layer_Point, "124567A"},
    {Layer_Point, "B"}, {Layer_Trip_Data, "D"}, {Layer_Area, "C"},  {Layer_Line, "C"},   {Layer_Point, "C"},
};

// The code letter of an entry, 0 when it has none.
char Entry_Code(const Attribute_Data& ad, const OverLayDataSet& e) {
    // Entry_Code returning 0 for an invalid layer is what lets the caller index ad.Layers after
    // testing the code.
    if (!Valid_Layer(ad, e.Layer)) return 0;
    switch (e.Kind) {
    case Display_Single_Item: return Is_Solo_Mode(e.Mode) ? static_cast<char>('0' + Stored_Number(e.Mode)) : 0;
    case Display_Graph: {
        // Item_or_Set counts from the layer's first graph set, so it is turned into an index of
        // the model-wide list and checked there.
        const int32_t g = ad.Layers[e.Layer].Graph.First + e.Item_or_Set;
        if (g < 0 || g >= static_cast<int32_t>(ad.Graph_DataSets.size())) return 0;
        const GraphDataSet& gs = ad.Graph_DataSets[g];
        if (gs.Graph_Kind == Graph_Type::Share || (gs.Graph_Kind == Graph_Type::Value && gs.Bar_Flag == 1)) return 'A';
        if (gs.Graph_Kind == Graph_Type::Value) return 'B';
        return 0;
    }
    case Display_Label: return 'C';
    case Display_Trip: return 'D';
    default: return 0;
    }
}

}  // namespace

// Makes one pass over the entries for each row of the table, which keeps entries of the same row
// in their given order. taken marks those already placed, and whatever is left is appended, so no
// entry is lost.
void Sort_OverLay_byMode(const Attribute_Data& ad, std::vector<OverLayDataSet>& entries) {
    std::vector<OverLayDataSet> out;
    out.reserve(entries.size());
    std::vector<bool> taken(entries.size(), false);
    for (const Order_Row& row : Overlay_Order) {
        const std::string codes = row.codes;
        for (size_t k = 0; k < entries.size(); ++k) {
            if (taken[k]) continue;
            const OverLayDataSet& e = entries[k];
            const char code = Entry_Code(ad, e);
            if (code == 0 || ad.Layers[e.Layer].Shape != row.shape) continue;
            if (codes.find(code) == std::string::npos) continue;
            out.push_back(e);
            taken[k] = true;
        }
    }
    for (size_t k = 0; k < entries.size(); ++k)
        if (!taken[k]) out.push_back(entries[k]);
    entries = std::move(out);
}

void Sort_OverLay_Items(Attribute_Data& ad, int32_t set) {
    if (set < 0 || set >= static_cast<int32_t>(ad.OverLay_Sets.size())) return;
    const OverLay_Set& os = ad.OverLay_Sets[set];
    // The set's run must lie inside the stack; an empty or damaged set is left alone. Sorting
    // keeps the number of entries, so the result fits back into the same run.
    if (os.Num <= 0 || os.First < 0 || static_cast<size_t>(os.First) + os.Num > ad.OverLay_Stack.size()) return;
    std::vector<OverLayDataSet> list(ad.OverLay_Stack.begin() + os.First, ad.OverLay_Stack.begin() + os.First + os.Num);
    Sort_OverLay_byMode(ad, list);
    std::copy(list.begin(), list.end(), ad.OverLay_Stack.begin() + os.First);
}

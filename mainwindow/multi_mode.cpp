/*
 * Works out the stored values behind the graph, label and movement pages and the inner-data and
 * origin settings. A graph slot holds an item number plus one, with 0 for an empty slot;
 * Set_Graph_Slot sends value graphs to Set_GraphSet_Range, while the others get row totals and
 * legend steps. Label items and subjects are kept as tab-separated text, so an edit reads the text
 * into a vector, changes that and writes the whole text back.
 */
#include "mainwindow/multi_mode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/default_representation.h"
#include "attrdata/layer_rows.h"
#include "common/text_split.h"
#include "mapdata/dates.h"

// ---- graph datasets ----------------------------------------------------------------------

std::string Graph_Slot_Caption(const Attribute_Data& ad, int32_t layer, const GraphDataSet& g, int32_t slot) {
    const int32_t v = g.Item[static_cast<size_t>(slot)];
    if (v <= 0 || !Valid_Item(ad, v - 1, layer)) return "なし";
    return " " + std::to_string(v) + ":" + Get_Data_Title(ad, v - 1, layer);
}

void Set_GraphSet_Range(const Attribute_Data& ad, int32_t layer, GraphDataSet& g) {
    double mx = 0, mn = 0;
    int16_t n = 0;
    for (int32_t v : g.Item) {
        if (v <= 0 || !Valid_Item(ad, v - 1, layer)) continue;
        const double a = Get_Data_Max(ad, v - 1, layer), b = Get_Data_Min(ad, v - 1, layer);
        // n doubles as the first-item flag, so the start values 0 never compete with real
        // extremes.
        mx = n == 0 ? a : std::max(mx, a);
        mn = n == 0 ? b : std::min(mn, b);
        ++n;
    }
    g.Item_Num = n;
    // Items running from 3.2 to 40 and from 12 to 87.6 give 3.2 and 87.6; a bar graph then starts
    // at 0, a line graph at 3. A negative minimum is rounded to a whole number for both, so bars
    // can reach below zero.
    mn = g.Bar_Flag != 0 && mn > 0 ? 0 : std::nearbyint(mn);
    double interval = 0;
    Round_Class_Interval(5, mx, mn, interval);
    g.Axis_Max = mx;
    g.Axis_Min = mn;
    g.Axis_Interval = interval;
}

std::array<double, 3> Graph_Legend_Values(const std::vector<double>& s) {
    const auto k = static_cast<int32_t>(s.size());
    auto at = [&](int32_t i) { return i >= 1 && i <= k ? s[static_cast<size_t>(i - 1)] : 0.0; };
    // `at` counts from 1 and gives 0 outside the list, which covers an empty list. Only the cases
    // 2, 3 and 5 differ from the default rule: five steps take the 5th, 3rd and 1st, where k / 2
    // would pick the 2nd.
    switch (k) {
    case 2: return {at(2), at(1), 0};
    case 3: return {at(3), at(2), at(1)};
    case 4: return {at(4), at(2), at(1)};
    case 5: return {at(5), at(3), at(1)};
    case 6: return {at(6), at(3), at(1)};
    default: return {at(k), at(k / 2), at(1)};
    }
}

void Set_Graph_Slot(const Attribute_Data& ad, int32_t layer, GraphDataSet& g, int32_t slot, int32_t item) {
    g.Item[static_cast<size_t>(slot)] = item + 1;
    if (g.Graph_Kind == Graph_Type::Value) {
        Set_GraphSet_Range(ad, layer, g);
        return;
    }
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    std::vector<int32_t> used;
    for (int32_t v : g.Item)
        if (v > 0 && Valid_Item(ad, v - 1, layer)) used.push_back(v - 1);
    g.Item_Num = static_cast<int16_t>(used.size());
    // The count is already stored, but totals and legend values stay as they were when there is
    // nothing to add up.
    if (used.empty() || ly.Object_Num == 0) return;
    // Totals in double precision over every row, the first row's total as
    // the seed of both extremes.
    double mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        double sum = 0;
        for (int32_t i : used) sum += Get_Data_Value(ad, i, r, layer);
        mx = std::max(mx, sum);
        mn = std::min(mn, sum);
    }
    g.Share_Settings[0] = mx;  // largest total
    g.Share_Settings[1] = mn;  // smallest total
    g.Max_Value_Mode = 0;
    g.Max_Value = mx;
    // Copies go into the rounding, because the exact totals are needed again for the strict
    // comparison below.
    double upper = mx, lower = mn, interval = 0;
    Round_Class_Interval(10, upper, lower, interval);
    std::vector<double> steps;
    if (interval > 0)
        for (int32_t i = 0; steps.size() < 11; ++i) {
            // Computed from the start each time, so rounding errors do not add up; the small
            // tolerance keeps a step that lands a hair above the upper limit. Totals of 12 to 95
            // on a scale of 0 to 100 by 10 leave 20 to 90, from which 90, 50 and 20 become the
            // legend values.
            const double v = lower + interval * i;
            if (v > upper + interval * 1e-9) break;
            if (v > mn && v < mx) steps.push_back(v);
        }
    const std::array<double, 3> lv = Graph_Legend_Values(steps);
    for (size_t i = 0; i < 3; ++i) g.Legend_Value[i] = lv[i];
}

void Same_Graph_Hatch(GraphDataSet& g) {
    // Copied out first, because fill takes a reference and would otherwise read from the array it
    // is writing.
    const Tile_Pattern t = g.Item_Tile[1];
    g.Item_Tile.fill(t);
}

// ---- label datasets ------------------------------------------------------------------------

std::vector<int32_t> Label_Items(const LabelDataSet& b) {
    std::vector<int32_t> out;
    if (b.Data_Items.empty()) return out;
    std::vector<std::string> f;
    Split_Line_Data(b.Data_Items, Delimiter_Tab, f);
    for (const std::string& e : f) out.push_back(std::atoi(e.c_str()));
    return out;
}

void Set_Label_Items(LabelDataSet& b, const std::vector<int32_t>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "\t" : "") + std::to_string(items[i]);
    b.Data_Items = s;
}

int32_t Label_Item_Add(LabelDataSet& b, int32_t selected, int32_t item) {
    std::vector<int32_t> v = Label_Items(b);
    // Inserts behind the selected entry, or at the end without a valid selection: 9 added to 4, 7
    // with entry 0 selected gives 4, 9, 7 and returns 1.
    const int32_t at =
        selected >= 0 && selected < static_cast<int32_t>(v.size()) ? selected + 1 : static_cast<int32_t>(v.size());
    v.insert(v.begin() + at, item);
    Set_Label_Items(b, v);
    return at;
}

int32_t Label_Item_Erase(LabelDataSet& b, int32_t selected) {
    std::vector<int32_t> v = Label_Items(b);
    if (selected < 0 || selected >= static_cast<int32_t>(v.size())) return selected;
    v.erase(v.begin() + selected);
    Set_Label_Items(b, v);
    if (v.empty()) return -1;
    // The entry before the erased one is selected next; erasing the first keeps 0, now the former
    // second entry.
    return selected == 0 ? 0 : selected - 1;
}

int32_t Label_Item_Move(LabelDataSet& b, int32_t selected, int32_t step) {
    std::vector<int32_t> v = Label_Items(b);
    const int32_t to = selected + step;
    if (selected < 0 || selected >= static_cast<int32_t>(v.size())) return selected;
    if (to < 0 || to >= static_cast<int32_t>(v.size())) return selected;
    std::swap(v[static_cast<size_t>(selected)], v[static_cast<size_t>(to)]);
    Set_Label_Items(b, v);
    return to;
}

// ---- movement datasets ---------------------------------------------------------------------

void Default_Trip_Period(const Attribute_Data& ad, int32_t layer, TripDataSet& t) {
    if (ad.Layers[static_cast<size_t>(layer)].Item_Num < 3) return;
    t.Start_Time = std::min(Get_Data_Min(ad, 1, layer), Get_Data_Min(ad, 2, layer));
    t.End_Time = std::max(Get_Data_Max(ad, 1, layer), Get_Data_Max(ad, 2, layer));
}

std::string Trip_Period_Text(const std::string& head, double date_time) {
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0;
    Split_DateTime(date_time, y, mo, d, h, mi);
    return head + std::to_string(y) + "年" + std::to_string(mo) + "月" + std::to_string(d) + "日" + std::to_string(h) +
           "時" + std::to_string(mi) + "分";
}

std::vector<bool> Subject_Selection(const std::vector<std::string>& subjects, const TripDataSet& t) {
    // The stored names are either the drawn subjects (Subject_Limit set) or the ones left out, so
    // the start value is the opposite of what a listed name gets. Stored names not found are
    // ignored, and among equal subject names the search from the back marks the last.
    std::vector<bool> sel(subjects.size(), !t.Subject_Limit);
    std::vector<std::string> stored;
    if (!t.Subjects.empty()) Split_Line_Data(t.Subjects, Delimiter_Tab, stored);
    for (const std::string& name : stored)
        for (size_t i = subjects.size(); i-- > 0;)
            if (subjects[i] == name) {
                sel[i] = t.Subject_Limit;
                break;
            }
    return sel;
}

void Store_Subject_Selection(const std::vector<std::string>& subjects, const std::vector<bool>& selected,
                             TripDataSet& t) {
    const auto n = static_cast<double>(subjects.size());
    const auto s = static_cast<double>(std::count(selected.begin(), selected.end(), true));
    // The shorter side is stored: with 4 of 5 selected, 4 <= 2.5 fails and the one unselected name
    // is listed as left out. An empty list therefore means none selected when the limit is set and
    // all selected when it is not, as Subject_Selection reads it. `selected` needs an element for
    // each subject.
    t.Subject_Limit = s <= n / 2;
    std::string list;
    for (size_t i = 0; i < subjects.size(); ++i)
        if (selected[i] == t.Subject_Limit) list += (list.empty() ? "" : "\t") + subjects[i];
    t.Subjects = list;
}

// ---- inner data and origins ----------------------------------------------------------------

Inner_Data_Setting* Inner_Setting(Data_Item& it, int32_t button) {
    Mode_Settings& m = it.Settings;
    // Button 2 is answered before the mode is looked at, so it works for an item in any mode. The
    // pointer leads into the item itself, so writing through it changes the data.
    if (button == 2) return &m.ClassMark_Settings;
    switch (it.Mapping_Mode) {
    case Solo_Mode::Symbol_Size: return &m.Size_Settings.Inner_Data;
    case Solo_Mode::Symbol_Count: return &m.Count_Settings.Inner_Data;
    case Solo_Mode::Symbol_Rotation: return &m.Turn_Settings.Inner_Data;
    default: return nullptr;
    }
}

bool Inner_Hatch_Allowed(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t button) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const Mode_Settings& m = it.Settings;
    if (button == 2) {
        // One class with a mark of another kind is enough to refuse; an item without classes is
        // allowed.
        for (int32_t c = 0; c < it.Class_Num; ++c)
            if (ad.Classes[static_cast<size_t>(it.First_Class + c)].Mark.Kind != 0) return false;
        return true;
    }
    switch (it.Mapping_Mode) {
    case Solo_Mode::Symbol_Size:
        return ad.Layers[static_cast<size_t>(layer)].Shape != Layer_Line && m.Size_Settings.Mark.Kind == 0;
    case Solo_Mode::Symbol_Count: return m.Count_Settings.Mark.Kind == 0;
    case Solo_Mode::Symbol_Rotation: return m.Turn_Settings.Mark.Kind == 0;
    default: return false;
    }
}

const char* Inner_Data_Caption(bool on) { return on ? "内部データ（設定あり）" : "内部データ（設定なし）"; }

bool Set_OD_Origin_Object(Attribute_Data& ad, int32_t layer, int32_t item, int32_t object) {
    LineShape_Setting& s = Get_Item_Ref(ad, item, layer).Settings.Line_Settings;
    if (s.Origin_Object == object) return false;
    s.Origin_Object = object;
    // From the end, because Delete_OD_Line takes entries out of the stack being walked; going
    // forward could pass over one that moved into the freed place.
    for (int32_t e = ad.Data_Count.Curve_Num - 1; e >= 0; --e) {
        const Curve_Entry& c = ad.Curve_Stack[static_cast<size_t>(e)];
        if (c.Layer == layer && c.Data_Item == item) Delete_OD_Line(ad, e);
    }
    return true;
}

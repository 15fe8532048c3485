/*
 * Carries what is typed in a panel's box into the attribute data and builds the texts shown from
 * that data. Value_Box_Rule or Dataset_Box_Rule gives the limits, Check_Value_Edit applies them
 * and returns a text with its value, and Store_Value_Box writes a value to the field that
 * Value_Box_Text reads back. Storing tests no limits, so the check has to come first. The
 * statistics, frequency and value lists only read the data.
 */
#include "mainwindow/panel_values.h"

#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/numbers.h"
#include "draw/accessory_defaults.h"

namespace {

const char* const CrLf = "\r\n";

double Number_Of(const std::string& t) { return Lenient_Number_Value(To_Hankaku_Number(t)); }

std::string Panel_Number_Text(double v) { return General_Number_Text(v); }

std::string Variant_Text(const Data_Variant& v) {
    if (const double* d = std::get_if<double>(&v)) return Panel_Number_Text(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    // A variant with neither a number nor a string gives an empty text, which is how an unset
    // contour value appears.
    return "";
}

}  // namespace

// A refused entry falls back to old_text, which is not itself tested against the limits.
Value_Edit_Result Check_Value_Edit(const std::string& text, const std::string& old_text, const Value_Edit_Rule& rule) {
    Value_Edit_Result r;
    std::string t = rule.As_Text ? text : To_Hankaku_Number(text);
    // Must come before the parsing, where an empty text would count as 0 and could break a limit.
    // The result's value is left unfilled.
    if (t.empty() && rule.Allow_Empty) return r;
    // Both limit tests use this typed number, even after t has been replaced. With an upper limit
    // of 50, typing 60 over "12" gives the message and the result 12.
    const double x = Lenient_Number_Value(t);
    if (rule.Upper && x > *rule.Upper) {
        t = old_text;
        if (!rule.Upper_Message.empty()) r.Messages.push_back(rule.Upper_Message);
        r.Refused = true;
    }
    if (rule.Lower && x < *rule.Lower) {
        t = old_text;
        if (!rule.Lower_Message.empty()) r.Messages.push_back(rule.Lower_Message);
        r.Refused = true;
    }
    // An empty text in a box that must hold something restores the old one; this adds no message
    // of its own.
    if (t.empty()) t = old_text;
    if (rule.As_Text) {
        r.Text = t;
        r.Value = t;
        return r;
    }
    // Parsed again because t may now be the old text. The shown text is rebuilt from the number,
    // so it matches the value returned.
    const double v = Number_Of(t);
    r.Value = v;
    r.Text = Panel_Number_Text(v);
    return r;
}

Value_Edit_Rule Value_Box_Rule(const Data_Item& it, Value_Box box, int32_t index) {
    Value_Edit_Rule r;
    // The larger distance from zero of the two ends: data from -80 to 50 gives 80.
    const double largest_abs = std::max(std::fabs(it.Max_Value), std::fabs(it.Min_Value));
    switch (box) {
    case Value_Box::Class_Bound: break;
    case Value_Box::Block_Value:
        r.Upper = largest_abs;
        r.Upper_Message = "値が大きすぎます";
        // Limits are inclusive in Check_Value_Edit, so a lower limit of 0 would let 0 through; a
        // tiny positive one refuses it.
        r.Lower = 0.000001;
        r.Lower_Message = "０よりも大きい値にしてください";
        break;
    case Value_Box::Size_Legend:
        r.Lower = 0;
        r.Lower_Message = "負の値は使えません";
        break;
    case Value_Box::Size_Max:
        // Negative data counts by its size: a maximum of 30 with a minimum of -45 requires at
        // least 45.
        r.Lower = std::max(it.Max_Value, std::fabs(it.Min_Value));
        r.Lower_Message = "最大サイズの値は現データの最大値よりも大きくなければなりません。";
        break;
    case Value_Box::Turn_Value:
        r.Lower = 0.0001;
        r.Lower_Message = "０よりも大きい値にしてください。";
        break;
    case Value_Box::Contour_Value:
        // The indexes are those of Contour_Field: 2 and 5 are the two intervals, 4 is the upper
        // end of the emphasis range.
        if (index == 2 || index == 5) {
            r.Lower = 0;
            r.Lower_Message = "値が小さすぎます";
        } else if (index == 4) {
            r.Upper = it.Max_Value;
            r.Upper_Message = "値が大きすぎます";
            r.Lower = it.Min_Value;
            r.Lower_Message = "値が小さすぎます";
        }
        break;
    case Value_Box::Strong_Contour:
    // Empty is a valid entry here and means no value; Store_Value_Box then stores an empty
    // variant.
    case Value_Box::Single_Contour: r.Allow_Empty = true; break;
    case Value_Box::Line_Object_Size:
        r.Lower = 0;
        r.Lower_Message = "0以上に設定してください。";
        break;
    }
    return r;
}

Value_Edit_Rule Dataset_Box_Rule(const GraphDataSet& g, Dataset_Box box) {
    Value_Edit_Rule r;
    // Ratios must be above 0: the least positive number is the inclusive bound.
    const double above_zero = std::nextafter(0.0, 1.0);
    switch (box) {
    case Dataset_Box::Label_Width:
        r.Upper = 50;
        r.Upper_Message = "数値が大きすぎます";
        r.Lower = 0;
        r.Lower_Message = "数値が小さすぎます";
        break;
    case Dataset_Box::Graph_Legend:
        r.Lower = 0;
        r.Lower_Message = "負の値は使えません";
        break;
    case Dataset_Box::Graph_Max:
        r.Lower = g.Share_Settings[0];  // the largest row total of the chosen items
        r.Lower_Message = "最大サイズの値は選択データ合計の最大値よりも大きくなければなりません";
        break;
    // The two ratio boxes set no messages, so Check_Value_Edit puts the old text back silently and
    // reports the refusal only through Refused.
    case Dataset_Box::Band_Ratio:
        r.Upper = 1;
        r.Lower = above_zero;
        break;
    case Dataset_Box::Axis_Ratio: r.Lower = above_zero; break;
    }
    return r;
}

namespace {

// Storing and showing both use this one mapping, so an index means the same field in each. Other
// indexes give null, which callers must test.
double* Contour_Field(Contour_Line_Set& l, int32_t index) {
    switch (index) {
    case 0: return &l.Lower;
    case 1: return &l.Upper;
    case 2: return &l.Interval;
    case 3: return &l.Emphasis_Lower;
    case 4: return &l.Emphasis_Upper;
    case 5: return &l.Emphasis_Interval;
    default: return nullptr;
    }
}

}  // namespace

void Store_Value_Box(Attribute_Data& ad, int32_t layer, int32_t item, Value_Box box, int32_t index,
                     const Data_Variant& value) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const double* d = std::get_if<double>(&value);
    // Without a number the plain fields receive 0; the two contour cases test d themselves so that
    // they can become unset instead.
    const double v = d ? *d : 0;
    Mode_Settings& m = it.Settings;
    switch (box) {
    case Value_Box::Class_Bound:
        // The item's classes are a run in a common array: with First_Class 12, index 2 writes
        // element 14. The test on Class_Num keeps a wrong index from changing elements outside
        // that run.
        if (index >= 0 && index < it.Class_Num) ad.Classes[static_cast<size_t>(it.First_Class + index)].Lower_Value = v;
        break;
    case Value_Box::Block_Value: m.Count_Settings.Value = v; break;
    case Value_Box::Size_Legend:
        if (index >= 0 && index < 5) m.Size_Settings.Legend_Value[static_cast<size_t>(index)] = v;
        break;
    case Value_Box::Size_Max: m.Size_Settings.Max_Value = v; break;
    case Value_Box::Turn_Value: m.Turn_Settings.Turn_Value = v; break;
    case Value_Box::Contour_Value:
        if (double* f = Contour_Field(m.Contour_Settings.Lines, index)) *f = v;
        break;
    case Value_Box::Strong_Contour:
        m.Contour_Settings.Lines.Strong_Value = d ? Data_Variant(v) : Data_Variant{};
        m.Contour_Settings.Lines.Strong_Value_Type = 0;
        break;
    case Value_Box::Single_Contour:
        if (index >= 0 && index < 10) {
            m.Contour_Settings.Single_Value[static_cast<size_t>(index)] = d ? Data_Variant(v) : Data_Variant{};
            m.Contour_Settings.Single_Value_Type[static_cast<size_t>(index)] = 0;
        }
        break;
    case Value_Box::Line_Object_Size:
        // This size belongs to the layer, so item has no effect on it and the change shows for the
        // layer's other items too.
        ad.Layers[static_cast<size_t>(layer)].Object_Mark.Font.Size = static_cast<float>(v);
        break;
    }
}

std::string Value_Box_Text(const Attribute_Data& ad, int32_t layer, int32_t item, Value_Box box, int32_t index) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const Mode_Settings& m = it.Settings;
    switch (box) {
    case Value_Box::Class_Bound:
        return index >= 0 && index < it.Class_Num
                   ? Panel_Number_Text(ad.Classes[static_cast<size_t>(it.First_Class + index)].Lower_Value)
                   : "";
    case Value_Box::Block_Value: return Panel_Number_Text(m.Count_Settings.Value);
    case Value_Box::Size_Legend:
        return index >= 0 && index < 5 ? Panel_Number_Text(m.Size_Settings.Legend_Value[static_cast<size_t>(index)]) : "";
    case Value_Box::Size_Max: return Panel_Number_Text(m.Size_Settings.Max_Value);
    case Value_Box::Turn_Value: return Panel_Number_Text(m.Turn_Settings.Turn_Value);
    case Value_Box::Contour_Value: {
        // Contour_Field needs a set it may modify, while ad is const here, so the lookup runs on a
        // copy.
        Contour_Line_Set l = m.Contour_Settings.Lines;
        const double* f = Contour_Field(l, index);
        return f ? Panel_Number_Text(*f) : "";
    }
    case Value_Box::Strong_Contour: return Variant_Text(m.Contour_Settings.Lines.Strong_Value);
    case Value_Box::Single_Contour:
        return index >= 0 && index < 10 ? Variant_Text(m.Contour_Settings.Single_Value[static_cast<size_t>(index)])
                                        : "";
    case Value_Box::Line_Object_Size:
        return General_Number_Text(ad.Layers[static_cast<size_t>(layer)].Object_Mark.Font.Size);
    }
    // Reached only with a box value outside the cases above.
    return "";
}

// ---- message window texts -----------------------------------------------------------------

std::string Statistics_Text(const Attribute_Data& ad, int32_t layer, int32_t item) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::string s = Get_Layer_Caption(ad, layer, -1);
    s += "データ項目：" + it.Title + CrLf + CrLf;
    s += "オブジェクト数：" + General_Number_Text(ad.Layers[static_cast<size_t>(layer)].Object_Num) + CrLf + CrLf;
    // With no valid values the text ends here, before the type and the statistics.
    if (it.Valid_Num == 0) return s + "データがありません";
    static const char* const storage[5] = {"Byte", "Integer", "Long", "Single", "Double"};
    // A storage type outside 0 to 4 gives an empty name instead of reading past the array.
    const std::string storage_name =
        it.Storage_Type >= 0 && it.Storage_Type < 5 ? storage[it.Storage_Type] : std::string();
    switch (it.Data_Type) {
    case Data_Numeric:
        // The std::string is needed because a literal and CrLf are both plain pointers, which
        // cannot be added.
        s += std::string("データ種別：通常のデータ") + CrLf;
        s += "単位：" + it.Unit + CrLf;
        s += "最大値：" + Panel_Number_Text(it.Max_Value) + CrLf;
        s += "最小値：" + Panel_Number_Text(it.Min_Value) + CrLf;
        s += "合計値：" + Panel_Number_Text(it.Sum) + CrLf;
        s += "平均値：" + Panel_Number_Text(it.Average) + CrLf;
        // The median is worked out on each call, while the other figures are read from the item as
        // stored.
        s += "中央値：" + Panel_Number_Text(Get_Data_Median(ad, item, layer)) + CrLf;
        s += "標準偏差：" + Panel_Number_Text(it.Std_Dev) + CrLf + CrLf;
        s += "データ型：" + storage_name + CrLf;
        break;
    case Data_Category:
        s += std::string("データ種別：カテゴリーデータ") + CrLf + CrLf;
        s += "データ型：" + storage_name + CrLf;
        break;
    default: s += std::string("データ種別：文字列") + CrLf + CrLf;
    }
    s += "欠損値オブジェクト：" + General_Number_Text(it.Missing_Num) + CrLf;
    return s;
}

void Frequency_Table(const Attribute_Data& ad, int32_t layer, int32_t item,
                     std::vector<Message_List_Header_Data>& header, Message_List_Rows& rows) {
    const std::vector<std::string> captions = Get_Class_Captions(ad, item, layer, 0);
    // The last caption's index, used as the row for objects with a negative class. With no
    // captions it is -1 and nothing is counted.
    const int32_t m = static_cast<int32_t>(captions.size()) - 1;
    std::vector<int32_t> count(captions.size(), 0);
    const bool condition = Check_Layer_Condition(ad, layer);
    const std::vector<int32_t> cls = Get_All_Object_Class(ad, item, layer);
    for (size_t r = 0; r < cls.size(); ++r) {
        // With a condition set on the layer, objects that fail it are left out of every row,
        // including the last.
        if (condition && !Check_Object_Condition(ad, static_cast<int32_t>(r), layer)) continue;
        // With five captions m is 4: class -1 is counted in row 4, class 2 in row 2, and class 7
        // is dropped by the next test.
        const int32_t c = cls[r] < 0 ? m : cls[r];
        if (c >= 0 && c <= m) ++count[static_cast<size_t>(c)];
    }
    header = {{"階級区分", false, -1}, {"度数", true, -1}};
    rows.clear();
    for (int32_t k = 0; k <= m; ++k)
        rows.push_back({captions[static_cast<size_t>(k)], General_Number_Text(count[static_cast<size_t>(k)])});
    if (condition) {
        // A blank row sets the note apart, so the table then has two rows more than there are
        // captions.
        rows.push_back({"", ""});
        rows.push_back({"属性検索条件設定あり", ""});
    }
}

void Data_Value_List(const Attribute_Data& ad, int32_t layer, int32_t item,
                     std::vector<Message_List_Header_Data>& header, Message_List_Rows& rows) {
    const std::vector<std::string> values = Get_Data_Item_Strings(ad, item, layer, "欠損値");
    // The flag is true for columns of numbers, so the value column's flag depends on the item's
    // kind.
    header = {{"", true, -1},
              {"オブジェクト", false, -1},
              {"値" + Get_Data_Unit_Paren(ad, item, layer), Get_Data_Kind(ad, item, layer) == Data_Numeric, -1}};
    rows.clear();
    // Position r is the object's index, shown counted from 1. The layer's condition is not applied
    // here, unlike in Frequency_Table.
    for (size_t r = 0; r < values.size(); ++r)
        rows.push_back({General_Number_Text(static_cast<int32_t>(r + 1)),
                        Get_LayerObject(ad, static_cast<int32_t>(r), layer).Name, values[r]});
}

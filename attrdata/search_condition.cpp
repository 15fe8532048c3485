/*
 * Decides which rows of a layer meet its search conditions and writes the conditions out as text.
 * Check_Object_Condition walks the active sets of the layer, Check_Stage joins the conditions of
 * one stage, and Check_One_Condition reads the value and compares it. No result is stored, so each
 * call works from the data as they stand. The caption reads at most ten conditions a stage, as the
 * test does.
 */
#include "attrdata/search_condition.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"

namespace {

// The layer caption of the condition texts: empty for the only, unnamed
// layer, else "レイヤ:" and the name on a line of its own.
std::string Layer_Caption(const Attribute_Data& ad, int32_t layer) {
    if (ad.Layers[layer].Name.empty() && ad.Data_Info.Layer_Num == 1) return std::string();
    return "レイヤ:" + Get_Layer_Shown_Name(ad, layer) + "\r\n";
}

// A condition text as a number: blanks around it and thousands commas are
// allowed, anything else makes it no number.
std::optional<double> Condition_Number(const std::string& text) {
    // Commas and blanks are dropped wherever they stand, so "1,234" and "1 234" both read as 1234;
    // a text of nothing else is no number.
    std::string t;
    for (char c : text)
        if (c != ',' && c != ' ') t += c;
    if (t.empty()) return std::nullopt;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would spoil a good
    // number. An end before the last character, as in "12a", makes the text no number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
    return v;
}

// Builds a three-way result from less alone: 3 against 5 gives -1, 5 against 3 gives 1, equal
// values give 0. The row's value must come first, since swapping the two turns the sign.
template <class T>
bool Compare_By_Code(const T& a, const T& b, Comparison_Code code, bool (*less)(const T&, const T&)) {
    return Comparison_Holds(code, less(a, b) ? -1 : less(b, a) ? 1 : 0);
}

bool Double_Less(const double& a, const double& b) { return a < b; }
bool Text_Less(const std::string& a, const std::string& b) { return Utf16_Less(a, b); }

bool Check_One_Condition(const Attribute_Data& ad, const Search_Condition& c, int32_t row, int32_t layer) {
    // The item is checked before anything is read through it, and a missing value is turned away
    // before the comparison, so it fails whatever the comparison code is.
    if (!Valid_Item(ad, c.Data_Item, layer)) return false;
    if (Check_Missing_Value(ad, c.Data_Item, row, layer)) return false;
    std::string unit;
    const Data_Variant v = Get_Data_Value_Unit(ad, row, c.Data_Item, layer, unit);
    if (Get_Data_Kind(ad, c.Data_Item, layer) == Data_Numeric) {
        std::optional<double> value;
        if (const double* d = std::get_if<double>(&v))
            value = *d;
        else
            value = Condition_Number(Data_Variant_Text(v));
        const std::optional<double> wanted = Condition_Number(c.Value);
        if (!value || !wanted) return false;
        return Compare_By_Code(*value, *wanted, c.Comparison, &Double_Less);
    }
    // Texts are compared as they stand, with no blanks or commas removed.
    return Compare_By_Code(Data_Variant_Text(v), c.Value, c.Comparison, &Text_Less);
}

bool Check_Stage(const Attribute_Data& ad, int32_t set, int32_t stage, int32_t row, int32_t layer) {
    const Search_Condition_Stage& st = ad.Search_Condition_Stages[set][stage];
    const bool is_or = st.Join != 0;
    const int32_t n = std::min<int32_t>(st.Condition_Num, 10);
    for (int32_t k = 0; k < n; ++k) {
        const bool ok = Check_One_Condition(ad, ad.Search_Conditions[set][stage][k], row, layer);
        if (is_or && ok) return true;
        if (!is_or && !ok) return false;
    }
    // Reached when no condition settled the stage early: under AND none failed, under OR none
    // held.
    return !is_or;
}

bool Set_Applies(const Attribute_Data& ad, int32_t set, int32_t layer) {
    const Search_Condition_Set& s = ad.Search_Condition_Sets[set];
    return s.Active && s.Layer == layer;
}

}  // namespace

bool Check_Layer_Condition(const Attribute_Data& ad, int32_t layer) {
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i)
        if (Set_Applies(ad, i, layer)) return true;
    return false;
}

bool Check_Object_Condition(const Attribute_Data& ad, int32_t row, int32_t layer) {
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i) {
        if (!Set_Applies(ad, i, layer)) continue;
        for (int32_t stage = 0; stage < 5; ++stage)
            if (!Check_Stage(ad, i, stage, row, layer)) return false;
    }
    // With no active set nothing is rejected and the row passes; Check_Layer_Condition tells that
    // case apart.
    return true;
}

int32_t Count_Condition_Objects(const Attribute_Data& ad, int32_t layer) {
    int32_t n = 0;
    for (int32_t r = 0; r < ad.Layers[layer].Object_Num; ++r)
        if (Check_Object_Condition(ad, r, layer)) ++n;
    return n;
}

std::string Get_Condition_Info(const Attribute_Data& ad, int32_t layer) {
    return Layer_Caption(ad, layer) + "全オブジェクト数:" + std::to_string(ad.Layers[layer].Object_Num) + "\r\n" +
           "条件に適合するオブジェクト数:" + std::to_string(Count_Condition_Objects(ad, layer)) + "\r\n\r\n";
}

std::string Get_Condition_Caption(const Attribute_Data& ad, int32_t layer) {
    std::string out;
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i) {
        if (!Set_Applies(ad, i, layer)) continue;
        out += Layer_Caption(ad, layer) + ad.Search_Condition_Sets[i].Title + "\r\n";
        for (int32_t stage = 0; stage < 5; ++stage) {
            const Search_Condition_Stage& st = ad.Search_Condition_Stages[i][stage];
            const int32_t n = std::min<int32_t>(st.Condition_Num, 10);
            // Empty stages are left out but the others keep their numbers: with only stages 1 and
            // 3 filled, the text shows 1 and 3.
            if (n <= 0) continue;
            out += "第" + std::to_string(stage + 1) + "段階\r\n";
            for (int32_t k = 0; k < n; ++k) {
                const Search_Condition& c = ad.Search_Conditions[i][stage][k];
                out += "データ項目" + std::to_string(c.Data_Item + 1) + ":";
                // An item that is not valid in the layer keeps its number in the text but gets no
                // title.
                if (Valid_Item(ad, c.Data_Item, layer)) out += Get_Data_Title(ad, c.Data_Item, layer);
                out += "／" + c.Value;
                if (const Comparison_Row* r = Comparison_Of(c.Comparison)) out += r->Word;
                if (k < n - 1) out += st.Join != 0 ? "　または" : "　かつ";
                out += "\r\n";
            }
        }
        out += "\r\n";
    }
    return out;
}

bool Get_DataItem_OptionFlag(const Attribute_Data& ad, Solo_Mode mode, int32_t item, int32_t layer) {
    return Mode_Allowed(Get_Item_Ref(ad, item, layer).Mode_Enable, mode);
}

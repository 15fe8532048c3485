/*
 * Builds and measures the captions of classified legends. Make_Class_Captions first fixes one
 * digit and decimal count over the class bounds, then formats each caption with it to find the
 * widest. The row and bound captions take those two numbers as arguments, so drawing code must
 * pass the measured ones to get text of the measured width. Class bounds are read as running from
 * high to low.
 */
#include "accessories/class_captions.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "common/numbers.h"

namespace {

// The index is not checked here, so i must stay below Legend_Class_Count. With a class start of
// 12, i = 2 reads Classes[14].
const Class_Data& Class_At(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t i) {
    return ad.Classes[static_cast<size_t>(Get_Data_ClassStart(ad, item, layer) + i)];
}

std::string Trim_Blanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

int32_t Legend_Class_Count(const Attribute_Data& ad, int32_t layer, int32_t item) {
    const int32_t first = Get_Data_ClassStart(ad, item, layer);
    // Room is what the list holds from the item's first class on: start 8 in a list of 10 leaves
    // 2, so a stored count of 5 becomes 2. A negative start gives 0, and a start past the end is
    // raised to 0 below.
    const int32_t room = first < 0 ? 0 : static_cast<int32_t>(ad.Classes.size()) - first;
    return std::clamp(Get_Data_ClassCount(ad, item, layer), 0, std::max(room, 0));
}

void Common_Number_Format(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t count, int32_t& digits,
                          int32_t& decimals) {
    digits = 1;
    decimals = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double b = Class_At(ad, layer, item, i).Lower_Value;
        int32_t d = 0, f = 0;
        Get_Digit_Count(b, d, f);
        // A bound without integer digits still takes one place, and a minus sign adds another, so
        // -12.5 asks for 3 digits and 1 decimal.
        if (d == 0) d = 1;
        if (b < 0) ++d;
        digits = std::max(digits, d);
        decimals = std::max(decimals, f);
    }
}

std::string Make_Range_Caption(const Attribute_Data& ad, int32_t first_class, int32_t i, int32_t n, int32_t digits,
                               int32_t decimals, int32_t words, int16_t comma) {
    auto F = [&](int32_t k) {
        return Format_Number_Width(ad.Classes[static_cast<size_t>(first_class + k)].Lower_Value, digits, decimals,
                                   comma);
    };
    const bool english = words == 1;
    // With bounds 30, 20, 10 and n = 4 the rows read 30以上, 20～30未満, 10～20未満 and 10未満. The last row
    // uses the bound of the class before it, so the last class's own bound is never printed.
    // Taking i = 0 first also keeps a single class from reaching index n - 2 = -1.
    if (i == 0) return F(0) + (english ? " or more" : "以上");
    if (i < n - 1) return F(i) + (english ? "-" : "～") + F(i - 1) + (english ? "" : "未満");
    return english ? "less than " + Trim_Blanks(F(n - 2)) : F(n - 2) + "未満";
}

bool Captions_Per_Row(const Legend_Env& env, int32_t layer, int32_t item) {
    return Get_Data_Kind(env.Attr(), item, layer) == Data_Category || env.Style().Class_Legend.Display_Method == 1;
}

std::string Class_Row_Caption(Legend_Env& env, int32_t layer, int32_t item, int32_t i, int32_t digits,
                              int32_t decimals) {
    const Attribute_Data& ad = env.Attr();
    if (Get_Data_Kind(ad, item, layer) == Data_Category) return Class_At(ad, layer, item, i).Name;
    return Make_Range_Caption(ad, Get_Data_ClassStart(ad, item, layer), i, Legend_Class_Count(ad, layer, item), digits,
                              decimals, env.Style().Class_Legend.Separator_Words, env.Comma());
}

std::string Class_Bound_Caption(Legend_Env& env, int32_t layer, int32_t item, int32_t i, int32_t digits,
                                int32_t decimals) {
    return Format_Number_Width(Class_At(env.Attr(), layer, item, i).Lower_Value, digits, decimals, env.Comma());
}

Class_Caption_Measure Make_Class_Captions(Legend_Env& env, const std::string& unit, int32_t layer, int32_t item) {
    const Attribute_Data& ad = env.Attr();
    Class_Caption_Measure m;
    const int32_t n = Legend_Class_Count(ad, layer, item);
    const bool category = Get_Data_Kind(ad, item, layer) == Data_Category;
    m.Digit_Width = env.Width("8");
    m.Text_Height = env.Height("8");
    m.Unit_Height = unit.empty() ? 0 : m.Text_Height;
    m.Box_Height = env.Fh();
    m.Box_Width = m.Box_Height * env.Style().Class_Legend.Box_Width;
    // The last class's bound is left out for numeric items because no caption shows it; counting
    // it could widen every number for nothing. With no classes the loop does not run and the
    // format stays at 1 digit, 0 decimals.
    Common_Number_Format(ad, layer, item, category ? n : n - 1, m.Digits, m.Decimals);
    const bool per_row = Captions_Per_Row(env, layer, item);
    // Bound captions stand between classes, so five classes have four, with 3 as the last index.
    // Without classes this is negative and the loop below is skipped.
    m.Last_Caption = per_row ? n - 1 : n - 2;

    double widest = env.Width(unit);
    if (env.Missing_Entry(item, layer) && ad.Layers[layer].Shape != Layer_Trip_Data)
        widest = std::max(widest, env.Width(env.Missing.Word));
    double c = 0;
    for (int32_t i = 0; i <= m.Last_Caption; ++i) {
        const std::string text = per_row ? Class_Row_Caption(env, layer, item, i, m.Digits, m.Decimals)
                                         : Class_Bound_Caption(env, layer, item, i, m.Digits, m.Decimals);
        c = std::max(c, env.Width(text));
    }
    // The half digit pads only the captions: with captions 40 wide and a digit 8 wide, 44 is
    // compared with the unit and missing word.
    m.Widest = std::max(widest, c + m.Digit_Width / 2);
    return m;
}

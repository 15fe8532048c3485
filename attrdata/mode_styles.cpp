#include "attrdata/mode_styles.h"

#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"

namespace {

constexpr int32_t White = RGB_Color(255, 255, 255);

// The word of the default mark of class i: Ａ..Ｚ, then ａ..ｚ, then the
// class number.
std::string Class_Mark_Word(int32_t i) {
    char32_t cp;
    if (i >= 0 && i < 26)
        cp = 0xFF21 + static_cast<char32_t>(i);
    else if (i >= 26 && i < 52)
        cp = 0xFF41 + static_cast<char32_t>(i - 26);
    else
        return std::to_string(i + 1);
    std::string s;
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return s;
}

// Colours of classes [from, from + colours.size()) from a gradation.
void Put_Colors(Attribute_Data& ad, const Data_Item& it, int32_t from, const std::vector<int32_t>& colors) {
    for (size_t k = 0; k < colors.size(); ++k) {
        const int32_t c = from + static_cast<int32_t>(k);
        if (c >= 0 && c < it.Class_Num) ad.Classes[it.First_Class + c].Color = colors[k];
    }
}

}  // namespace

std::string Set_DataItem_Mode_Enable(Attribute_Data& ad, int32_t layer, int32_t item) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int16_t kind = ad.Layers[layer].Shape;
    std::string s;
    for (const Solo_Mode_Row& r : Solo_Modes) {
        const bool data =
            it.Data_Type != Data_String && !(it.Data_Type == Data_Category && r.Values == Mode_Values::Numbers);
        const bool on = (data && Has_Shape(r.Shapes, kind)) || Has_Shape(r.Shapes_Any_Data, kind);
        s.push_back(on ? '1' : '0');
    }
    it.Mode_Enable = s;
    return s;
}

void Init_Class_Style(Attribute_Data& ad, const Style_Presets& styles, int32_t item, int32_t layer,
                      int32_t start_class) {
    const Data_Item it = Get_Item_Ref(ad, item, layer);
    const int16_t kind = ad.Layers[layer].Shape;
    const int32_t k = std::clamp(it.Class_Num, 0, 9);
    for (int32_t i = std::max(start_class, 0); i < it.Class_Num; ++i) {
        Class_Data& cl = ad.Classes[it.First_Class + i];
        Mark_Info m = styles.Default_Mark_Info;
        m.Kind = 1;
        m.Word = Class_Mark_Word(i);
        m.Fill = styles.Default_Tile_Pattern;
        m.Font = styles.Default_Font_Info;
        m.Font.Size = 5.0f;
        cl.Mark = m;

        Tile_Pattern t = styles.Default_Tile_Pattern;
        if (start_class != 0 || i > 8 || k < 1)
            t.Kind = 7;
        else
            t = styles.Default_Hatch_Table[i][k - 1];
        cl.Tile = t;

        const float w = kind == Layer_Trip_Definition ? 0.5f : 1.0f;
        const int32_t c = (cl.Color & 0xFFFFFF) == White ? RGB_Color(200, 200, 200) : cl.Color;
        cl.Line = Set_LinePattern_Color_Width(styles.Default_Line_Pattern, c, w);
        cl.Line.Edge.Cap = 2;
        if (it.Data_Type == Data_Numeric && i == it.Class_Num - 1 && (kind == Layer_Point || kind == Layer_Area))
            cl.Line.Main.Style = -1;
    }
}

std::vector<int32_t> Get_Gradation_Colors(int32_t start_color, int32_t end_color, int32_t n) {
    if (n <= 0) return {};
    if (n == 1) return {start_color};
    const int r0 = start_color & 0xFF, g0 = (start_color >> 8) & 0xFF, b0 = (start_color >> 16) & 0xFF;
    const int r1 = end_color & 0xFF, g1 = (end_color >> 8) & 0xFF, b1 = (end_color >> 16) & 0xFF;
    const int dr = r1 - r0, dg = g1 - g0, db = b1 - b0;
    int a = 0;
    if (n >= 3) {
        if ((end_color & 0xFFFFFF) == White) a = 1;
        if ((start_color & 0xFFFFFF) == White) a = -1;
    }
    std::vector<int32_t> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        if (i >= 1 && i <= n - 2 && a != 0) t += static_cast<float>(a) / (2.0f * static_cast<float>(n - 1));
        auto ch = [t](int s, int d) {
            float v = static_cast<float>(s) + t * static_cast<float>(d);
            return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
        };
        out[i] = RGB_Color(ch(r0, dr), ch(g0, dg), ch(b0, db));
    }
    return out;
}

void Set_Class_Color_Gradation(Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const Paint_Setting& ps = it.Settings.Paint_Settings;
    Put_Colors(ad, it, 0, Get_Gradation_Colors(ps.Start_Color, ps.End_Color, it.Class_Num));
}

void Set_Class_Color_Split(Attribute_Data& ad, int32_t item, int32_t layer, int32_t middle_class) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const Paint_Setting& ps = it.Settings.Paint_Settings;
    const int32_t n = it.Class_Num, m = middle_class;
    if (m < 0 || m >= n) return;
    Put_Colors(ad, it, 0, Get_Gradation_Colors(ps.Start_Color, ps.Middle_Color, m + 1));
    Put_Colors(ad, it, m, Get_Gradation_Colors(ps.Middle_Color, ps.End_Color, n - m));
}

void Set_Class_Color_Anchor(Attribute_Data& ad, int32_t item, int32_t layer, int32_t new_anchor, int32_t old_anchor,
                            int32_t anchor_color) {
    const int32_t a = new_anchor, b = old_anchor;
    if (a == b) return;
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const Paint_Setting& ps = it.Settings.Paint_Settings;
    const int32_t n = it.Class_Num;
    if (a < 0 || b < 0 || a >= n || b >= n) return;
    const int32_t middle = ps.Middle_Color;
    if (a < b) {
        Put_Colors(ad, it, 0, Get_Gradation_Colors(ps.Start_Color, anchor_color, a + 1));
        Put_Colors(ad, it, a, Get_Gradation_Colors(anchor_color, middle, b - a + 1));
    } else {
        Put_Colors(ad, it, b, Get_Gradation_Colors(middle, anchor_color, a - b + 1));
        Put_Colors(ad, it, a, Get_Gradation_Colors(anchor_color, ps.End_Color, n - a));
    }
}

/*
 * Works out first places for the map accessories and converts them to window fractions, and builds
 * layer captions and names. Init_Accessory_Position sets places in map coordinates and converts
 * them last, because Accessory_Position_to_Ratio divides by the Visible_Rect refreshed just
 * before. Legend_At_Default_Place and Leave_Default_Legend_Place work on one list of flags, whose
 * last flag stands for legends past its end.
 */
#include "draw/accessory_defaults.h"

#include <algorithm>

#include "attrdata/layer_names.h"
#include "common/numbers.h"
#include "draw/view_transform.h"

void Init_Accessory_Position(Draw_Context& c, Accessory_Setting& acc, std::vector<Point_Data>& legends,
                             int32_t canvas_width, int32_t canvas_height, std::vector<bool>* default_places) {
    Screen_View& view = c.Map_View;
    const Rect_Data e = view.Map_Extent;
    const float w = e.X2 - e.X1, h = e.Y2 - e.Y1;
    const int32_t n = std::max(acc.Legend_Style.Position_Num, 0);
    legends.resize(std::max<std::size_t>(legends.size(), std::size_t(n)));
    // Asked with base 0 even when Acc_Base is -1: the held variant reads Visible_Rect, which is
    // refreshed only further down.
    for (int32_t k = 0; k < n; ++k) legends[k] = Default_Legend_Place(view, 0, k);
    if (default_places) default_places->assign(legends.size(), true);
    acc.Title.X = (e.X1 + e.X2) / 2;
    acc.Title.Y = e.Y2 + h / 20;
    acc.Scale_Bar.X = e.X1 + 4 * w / 5;
    acc.Scale_Bar.Y = e.Y2 + h / 30;
    acc.Title.Default_Place = acc.Scale_Bar.Default_Place = default_places != nullptr;

    Compass_Setting& compass = acc.Compass;
    // With an extent from 0 to 100, an X of 140 becomes 90 and one of -40 becomes 10, while 120
    // stays.
    if (compass.X >= float(e.X2 + 0.3f * w)) compass.X = e.X2 - 0.1f * w;
    if (compass.X <= float(e.X1 - 0.3f * w)) compass.X = e.X1 + 0.1f * w;
    if (compass.Y >= float(e.Y2 + 0.3f * h)) compass.Y = e.Y2 - 0.1f * h;
    if (compass.Y <= float(e.Y1 - 0.3f * h)) compass.Y = e.Y1 + 0.1f * h;

    view.Visible_Rect = {ScrX_to_MapX(c, 0), ScrY_to_MapY(c, 0), ScrX_to_MapX(c, float(canvas_width)),
                         ScrY_to_MapY(c, float(canvas_height))};
    if (acc.Acc_Base == -1) Accessory_Position_to_Ratio(view, acc, legends);
}

// Expects map coordinates; a second call would take the fractions for map places. Legends past
// Position_Num are left unconverted.
void Accessory_Position_to_Ratio(const Screen_View& view, Accessory_Setting& acc, std::vector<Point_Data>& legends) {
    const Rect_Data& v = view.Visible_Rect;
    const float w = v.X2 - v.X1, h = v.Y2 - v.Y1;
    auto ratio = [](float value, float origin, float size, float upper) {
        // A window without width or height gives 0, which the limit raises to 0.1. With origin 100
        // and size 200, 150 gives 0.25.
        const float r = size != 0 ? (value - origin) / size : 0.0f;
        return Limit_Value(r, 0.1f, upper);
    };
    acc.Title.X = ratio(acc.Title.X, v.X1, w, 0.9f);
    acc.Title.Y = ratio(acc.Title.Y, v.Y1, h, 0.95f);
    acc.Scale_Bar.X = ratio(acc.Scale_Bar.X, v.X1, w, 0.8f);
    acc.Scale_Bar.Y = ratio(acc.Scale_Bar.Y, v.Y1, h, 0.95f);
    acc.Compass.X = ratio(acc.Compass.X, v.X1, w, 0.9f);
    acc.Compass.Y = ratio(acc.Compass.Y, v.Y1, h, 0.9f);
    const std::size_t n =
        std::min<std::size_t>(legends.size(), std::size_t(std::max(acc.Legend_Style.Position_Num, 0)));
    for (std::size_t k = 0; k < n; ++k) {
        legends[k].X = ratio(legends[k].X, v.X1, w, 0.8f);
        legends[k].Y = ratio(legends[k].Y, v.Y1, h, 0.8f);
    }
}

Point_Data Default_Legend_Place(const Screen_View& view, int16_t acc_base, int32_t k) {
    const Rect_Data& e = view.Map_Extent;
    const float h = e.Y2 - e.Y1;
    // With Y1 0 and Y2 100, legends 0, 1 and 2 get Y 52, 50 and 48.
    Point_Data p{e.X2, (e.Y1 + e.Y2) / 2 + (1 - k) * h / 50};
    if (acc_base == -1) {
        const Rect_Data& v = view.Visible_Rect;
        // Gives back a map coordinate, not a fraction; its bounds must match those used for
        // legends in Accessory_Position_to_Ratio. Origin 0, size 200 and value 190 give 0.95, held
        // at 0.8, hence 160.
        auto held = [](float value, float origin, float size) {
            const float r = size != 0 ? (value - origin) / size : 0.0f;
            return origin + size * Limit_Value(r, 0.1f, 0.8f);
        };
        p = {held(p.X, v.X1, v.X2 - v.X1), held(p.Y, v.Y1, v.Y2 - v.Y1)};
    }
    return p;
}

bool Legend_At_Default_Place(const std::vector<bool>* default_places, int32_t k) {
    if (!default_places || default_places->empty() || k < 0) return false;
    return size_t(k) < default_places->size() ? (*default_places)[size_t(k)] : default_places->back();
}

void Leave_Default_Legend_Place(std::vector<bool>* default_places, int32_t k) {
    if (!default_places || k < 0) return;
    if (size_t(k) >= default_places->size()) {
        // The legends between keep what they stand for now.
        const bool last = !default_places->empty() && default_places->back();
        // Flags {true} and k 3 end as {true, true, true, false}. An empty list is filled with
        // false, the answer it gave before.
        default_places->resize(size_t(k) + 1, last);
    }
    (*default_places)[size_t(k)] = false;
}

std::string Get_Layer_Caption(const Attribute_Data& ad, int32_t layer, int16_t two_lines) {
    if (layer < 0 || layer >= int32_t(ad.Layers.size())) return {};
    if (ad.Layers[layer].Name.empty() && ad.Data_Info.Layer_Num == 1) return {};
    std::string caption = "レイヤ:" + Get_Layer_Shown_Name(ad, layer) + "\r\n";
    if (two_lines == -1) caption += "\r\n";
    return caption;
}

std::string Get_New_Layer_Name(const Attribute_Data& ad) {
    const int32_t layers = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    // Ends at number layers + 1 at the latest, since the layers cannot take more names than there
    // are layers. With 1 and 3 in use the result is 2.
    for (int64_t i = 1;; ++i) {
        const std::string name = "新しいレイヤ" + std::to_string(i);
        bool used = false;
        for (int32_t L = 0; L < layers && !used; ++L) used = ad.Layers[L].Name == name;
        if (!used) return name;
    }
}

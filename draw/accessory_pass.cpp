/*
 * Draws the figures and accessories around the map data, frames the map and keeps two copies of
 * the canvas. Draw_Accessories does one of two passes: with under_data the image figures marked
 * Under_Map, otherwise the other figures, then the accessories and last the frame.
 * Is_Figure_For_Display chooses the figures by the total mode and hands over to the layer rule or
 * the overlay rule. Save_Map_Bits and Restore_Map_Bits share the record's two Map_Bits slots.
 */
#include "draw/accessory_pass.h"

#include <QPainter>
#include <cstring>

#include "draw/line_pattern.h"
#include "draw/tile_pattern.h"
#include "draw/written_image.h"

namespace {

// The layer-display rule: the figure's layer L and item I (-1 every one)
// against a layer shown by display type t with item `item`.
bool Figure_On_Layer(const Attribute_Data& ad, int32_t L, int32_t I, int32_t layer, int32_t type, int32_t item) {
    // Tested before the every-item case, so a type outside 0 to 3 hides even figures meant for
    // every item.
    if (type < 0 || type > 3) return false;
    if (!(ad.Data_Info.Layer_Num == 1 || L == layer)) return false;
    if (I == -1) return true;
    if (type == 0) return I == item;
    return layer >= 0 && static_cast<size_t>(layer) < ad.Layers.size() && I == ad.Layers[layer].Item_Num;
}

// A set is a run of Num entries in OverLay_Stack starting at First, and one entry that accepts the
// figure is enough. The layer must match even when there is only one, unlike in Figure_On_Layer.
bool Figure_On_Overlay(const Attribute_Data& ad, int32_t L, int32_t I, int32_t set_index) {
    if (set_index < 0 || static_cast<size_t>(set_index) >= ad.OverLay_Sets.size()) return false;
    const OverLay_Set& set = ad.OverLay_Sets[set_index];
    for (int32_t k = 0; k < set.Num; ++k) {
        // A negative index wraps to a huge value and so ends the loop like one past the end.
        const size_t e = static_cast<size_t>(set.First + k);
        if (e >= ad.OverLay_Stack.size()) break;
        const OverLayDataSet& o = ad.OverLay_Stack[e];
        if (o.Layer != L) continue;
        if (o.Kind == Display_Single_Item && (I == -1 || I == o.Item_or_Set)) return true;
        if ((o.Kind == Display_Graph || o.Kind == Display_Label) &&
            (I == -1 || (static_cast<size_t>(L) < ad.Layers.size() && I == ad.Layers[L].Item_Num)))
            return true;
    }
    return false;
}

}  // namespace

bool Is_Figure_For_Display(const Map_Draw_Pass& pass, int32_t figure) {
    if (!pass.Figures || figure < 0 || static_cast<size_t>(figure) >= pass.Figures->Fig_Index.size()) return false;
    const Attribute_Data& ad = pass.Attr;
    const Fig_Index_Item& f = pass.Figures->Fig_Index[static_cast<size_t>(figure)];
    // Layer and Data count from 1, and 0 means every one: Layer 3 with Data 0 gives L 2 and I -1.
    // A figure with Layer 0 is shown in each mode, whatever its Data.
    const int32_t L = f.Layer - 1, I = f.Data - 1;
    if (L == -1) return true;
    const Data_Header& h = ad.Data_Info;
    switch (h.Total_Mode) {
    case Total_Display::Per_Layer: {
        if (h.Current_Layer < 0 || static_cast<size_t>(h.Current_Layer) >= ad.Layers.size()) return false;
        const Layer_Data& ly = ad.Layers[h.Current_Layer];
        return Figure_On_Layer(ad, L, I, h.Current_Layer, ly.Layer_Display_Type, ly.Current_Item);
    }
    case Total_Display::Overlay: return Figure_On_Overlay(ad, L, I, h.Current_OverLay_Set);
    case Total_Display::Series: {
        if (h.Current_Series_Set < 0 || static_cast<size_t>(h.Current_Series_Set) >= ad.Series_Sets.size())
            return false;
        const Series_Set& set = ad.Series_Sets[h.Current_Series_Set];
        const size_t e = static_cast<size_t>(set.First + pass.Series_Step);
        if (pass.Series_Step < 0 || pass.Series_Step >= set.Num || e >= ad.Series_Stack.size()) return false;
        const SeriesDataSet& s = ad.Series_Stack[e];
        // The entry brings its own layer, display type and item, so the layer's current ones play
        // no part. In an overlay entry Item is the index of the overlay set.
        if (s.Kind == Total_Display::Overlay) return Figure_On_Overlay(ad, L, I, s.Item);
        if (s.Kind == Total_Display::Per_Layer) return Figure_On_Layer(ad, L, I, s.Layer, s.Display_Type, s.Item);
        return false;
    }
    default: return false;
    }
}

void Draw_Accessories(Map_Draw_Pass& pass, Map_Accessory_Drawer& drawer, bool under_data) {
    const Fig_Counts& counts = pass.Style.Fig_Counts;
    if (pass.Figures && counts.Fig_Visible == -1) {
        Figure_Lists& figs = *pass.Figures;
        const int32_t n = std::min(counts.Fig_Num, static_cast<int32_t>(figs.Fig_Index.size()));
        for (int32_t i = 0; i < n; ++i) {
            Fig_Index_Item& f = figs.Fig_Index[static_cast<size_t>(i)];
            // Cleared in either pass, so that a figure skipped now does not keep an old mark.
            f.Drawn = 0;
            if (!Is_Figure_For_Display(pass, i)) continue;
            const bool under_map = f.Kind == Fig_Kind_Image && f.Num >= 0 &&
                                   static_cast<size_t>(f.Num) < figs.Fig_Image.size() &&
                                   figs.Fig_Image[static_cast<size_t>(f.Num)].Under_Map == -1;
            // The later pass has just cleared the mark of such an image, so it sets -1 without
            // painting the image over the data.
            if (under_map) {
                if (under_data)
                    drawer.Draw_Figure(pass, i);
                else
                    f.Drawn = -1;
            } else if (!under_data) {
                drawer.Draw_Figure(pass, i);
            }
        }
    }
    if (under_data) return;
    drawer.Place_Default_Accessories(pass);
    drawer.Draw_Scale_Bar(pass);
    drawer.Draw_Compass(pass);
    // A blank map goes without title and legends but keeps the scale bar, compass, credit and
    // frame.
    if (!pass.Blank_Map) {
        drawer.Draw_Title(pass);
        for (int32_t i = 0; i < static_cast<int32_t>(pass.Record.Legend_Settings.size()); ++i)
            drawer.Draw_Legend(pass, i);
    }
    drawer.Draw_Background_Credit(pass);
    Draw_Map_Frame(pass);
}

void Draw_Map_Frame(Map_Draw_Pass& pass) {
    const Draw_Context& c = pass.Ctx;
    const Line_Pattern& line = pass.Style.Map_Frame.Frame_Line;
    const int32_t w = Size_to_Pixel(c, Get_LinePattern_Width(line));
    const int32_t a = w / 2;
    // Right and bottom move in by at least one pixel, because X2 and Y2 map to just past the last
    // one. Width 1 gives a 0 and h 1; width 5 gives 2 for both.
    const int32_t h = std::max(a, 1);
    const Rect_Data& v = c.Map_View.Visible_Rect;
    const int32_t left = MapX_to_ScrX(c, v.X1), top = MapY_to_ScrY(c, v.Y1);
    const int32_t right = MapX_to_ScrX(c, v.X2), bottom = MapY_to_ScrY(c, v.Y2);
    // The box is framed only: filled, it would cover the whole map.
    Tile_Pattern no_fill = pass.Style.Map_Frame.Background;
    // Set on a copy, so the style keeps its own background.
    no_fill.Kind = 7;
    Draw_Tile_Box(left + a, top + a, right - h, bottom - h, 0, line, no_fill, pass.DC, 0);
}

void Save_Map_Bits(Map_Draw_Record& record, const QImage& canvas, int slot) {
    if (slot != 0 && slot != 1) return;
    if (record.Map_Bits.size() < 2) record.Map_Bits.resize(2);
    QImage& kept = record.Map_Bits[static_cast<size_t>(slot)];
    if (!canvas.paintingActive()) {
        // Shared until either side is painted on (copied then, if ever).
        kept = canvas;
        return;
    }
    // A canvas being painted on is copied now, into the kept image's own
    // memory when it has the canvas's size and format; else into a new
    // image whose pages are taken at once (all of them are written).
    auto same_layout = [&] {
        // isDetached matters because bits() on shared pixels would first copy them. Equal line
        // lengths let a single memcpy cover the whole image.
        return kept.size() == canvas.size() && kept.format() == canvas.format() && kept.isDetached() &&
               kept.bytesPerLine() == canvas.bytesPerLine() && kept.constBits() != canvas.constBits();
    };
    // A canvas with a colour table gets no new image here; when the layouts differ it goes to
    // copy(), which brings the table along.
    if (!same_layout() && canvas.colorCount() == 0) {
        kept = Make_Written_Image(canvas.size(), canvas.format());
        kept.setDevicePixelRatio(canvas.devicePixelRatio());
    }
    // Asked again because the new image may still differ, for instance in line length; copy() then
    // takes over.
    if (same_layout()) {
        std::memcpy(kept.bits(), canvas.constBits(), static_cast<size_t>(canvas.sizeInBytes()));
        // memcpy moves pixels only, so the resolution is set separately.
        kept.setDotsPerMeterX(canvas.dotsPerMeterX());
        kept.setDotsPerMeterY(canvas.dotsPerMeterY());
    } else {
        kept = canvas.copy();
    }
}

bool Restore_Map_Bits(const Map_Draw_Record& record, QImage& canvas, int slot) {
    if ((slot != 0 && slot != 1) || record.Map_Bits.size() != 2) return false;
    const QImage& saved = record.Map_Bits[static_cast<size_t>(slot)];
    if (saved.isNull() || saved.size() != canvas.size()) return false;
    QPainter p(&canvas);
    // Source replaces the pixels together with their alpha; the default mode would blend a
    // translucent saved picture with what the canvas holds. No other painter may be active on the
    // canvas, as Qt allows one per device.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, saved);
    return true;
}

/*
 * Lays out and draws the map's title, the header text and the credit of the background image. Each
 * Layout function only builds a Shape_List from the pass, and the matching Draw function sends it
 * to the canvas, so positions can be worked out without drawing. The title takes the longest path:
 * its text is chosen by display mode, split, wrapped, measured and then placed. Draw_Title also
 * writes to the pass's record, where it leaves the size of the drawn block.
 */
#include "accessories/title_text.h"

#include <algorithm>

#include "accessories/accessory_positions.h"
#include "accessories/background_image.h"
#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "styles/style_presets.h"

namespace {

// Null for an index outside the list, which the callers turn into an empty title. Callers widen
// First to 64 bits before adding Current, so the sum cannot overflow on its way to this check.
template <class T> const T* At(const std::vector<T>& list, int64_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

// A flag is set when it equals -1; any other value counts as off. Both must be off for a screen
// drawing.
bool Screen_Drawing(const Map_Draw_Pass& pass) { return pass.Ctx.Print_Flag != -1 && pass.Ctx.Metafile_Flag != -1; }

}  // namespace

std::string Get_Map_Title_Text(const Map_Draw_Pass& pass) {
    const Attribute_Data& ad = pass.Attr;
    const Data_Header& h = ad.Data_Info;
    switch (h.Total_Mode) {
    case Total_Display::Per_Layer: {
        // Has to come before the indexing below, which checks nothing itself.
        if (!Valid_Layer(ad, h.Current_Layer)) return "";
        const Layer_Data* ly = &ad.Layers[static_cast<size_t>(h.Current_Layer)];
        switch (ly->Layer_Display_Type) {
        case Display_Single_Item:
            if (!Valid_Current_Item(ad, h.Current_Layer)) return "";
            return Get_Data_Title(ad, ly->Current_Item, h.Current_Layer);
        case Display_Graph:
            if (const GraphDataSet* g = At(ad.Graph_DataSets, int64_t(ly->Graph.First) + ly->Graph.Current))
                return g->Title;
            return "";
        case Display_Label:
            if (const LabelDataSet* l = At(ad.Label_DataSets, int64_t(ly->Label.First) + ly->Label.Current))
                return l->Title;
            return "";
        case Display_Trip:
            if (const TripDataSet* t = At(ad.Trip_DataSets, int64_t(ly->Trip.First) + ly->Trip.Current))
                return t->Title;
            return "";
        default: return "";
        }
    }
    case Total_Display::Overlay:
        if (const OverLay_Set* s = At(ad.OverLay_Sets, h.Current_OverLay_Set)) return s->Title;
        return "";
    case Total_Display::Series: return pass.Record.Series_Title;
    default: return "";
    }
}

std::optional<Title_Layout> Layout_Title(const Map_Draw_Pass& pass, Text_Measure& measure) {
    const Title_Setting& set = pass.Style.Title;
    if (set.Visible == 0) return std::nullopt;
    const std::string text = Get_Map_Title_Text(pass);
    // Lines end at each carriage return; the line feed after it is dropped.
    std::vector<std::string> lines(1);
    // An empty text still leaves one empty line, and a text ending in a carriage return leaves an
    // empty last one, so the list of lines is never empty.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.emplace_back();
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines.back() += text[i];
        }
    }
    // A line wider than the canvas less the gap kept at its edges is
    // wrapped to that width: a centred title would lose both its ends.
    const Rect_Long_Data& d = pass.Ctx.Map_View.Device_Rect;
    // A canvas 800 wide with a gap of 10 leaves 780. When nothing is left, the lines stay
    // unwrapped.
    const int32_t room = static_cast<int32_t>(double(d.Right) - d.Left - 2 * Accessory_Gap(pass.Ctx));
    if (room > 0) {
        std::vector<std::string> wrapped;
        for (const std::string& line : lines) {
            // Divide_Text_by_Width_Font may change the width it is given, so every line starts
            // from a fresh copy of room.
            int32_t width = room, line_height = 0;
            std::vector<std::string> parts;
            if (measure.Width(line, set.Font, pass.DC) > room)
                Divide_Text_by_Width_Font(line, set.Font, width, line_height, parts, measure, pass.DC);
            else
                parts = {line};
            wrapped.insert(wrapped.end(), parts.begin(), parts.end());
        }
        lines = std::move(wrapped);
    }
    Title_Layout l;
    for (const std::string& line : lines) {
        l.Size.Height += static_cast<float>(measure.Height(line, set.Font, pass.DC));
        l.Size.Width = std::max(l.Size.Width, static_cast<float>(measure.Width(line, set.Font, pass.DC)));
    }
    // The title's place is stored relative to Acc_Base, so it goes through map coordinates before
    // it becomes a device position.
    const Point_Data at = Accessory_Map_Point(pass.Ctx, pass.Style.Acc_Base, {set.X, set.Y});
    int32_t x = 0, y = 0;
    MapXY_to_ScrXY(pass.Ctx, at.X, at.Y, x, y);
    l.X = x;
    l.Y = y;
    std::string joined;
    // The lines go out as one text joined by CR LF, so the whole block hangs on a single anchor
    // point.
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
    l.Shapes.Text(x, y, joined, 1, 1, set.Font);
    return l;
}

void Draw_Title(Map_Draw_Pass& pass, Text_Measure& measure) {
    const std::optional<Title_Layout> l = Layout_Title(pass, measure);
    if (!l) return;
    // Printing and metafile output leave the size recorded by the last screen drawing untouched,
    // and so does a hidden title, which returns above.
    if (Screen_Drawing(pass)) pass.Record.Title_Drawn_Size = l->Size;
    Draw_Shapes(l->Shapes, pass.DC);
}

Shape_List Layout_Header_Text(const Map_Draw_Pass& pass) {
    Shape_List s;
    const std::string& text = pass.Options.Header_Text;
    if (text.empty()) return s;
    const Draw_Context& c = pass.Ctx;
    const Rect_Data& v = c.Map_View.Visible_Rect;
    const double x = MapX_to_ScrX(c, v.X1) + Size_to_Pixel(c, 1), y = MapY_to_ScrY(c, v.Y1) + Size_to_Pixel(c, 1);
    // Ten times over itself: devices that smooth text darken its edges, and
    // the header has always been printed so.
    for (int i = 0; i < 10; ++i) s.Text(x, y, text, 0, 0, Context_Styles(pass.Ctx).Default_Font_Info);
    return s;
}

void Draw_Header_Text(Map_Draw_Pass& pass) { Draw_Shapes(Layout_Header_Text(pass), pass.DC); }

std::string Get_Background_Credit(const BackImage_Setting& back, const Tile_Service_Tables& services) {
    // An image set has no entry in the tile service tables, so its credit is fixed here before any
    // lookup.
    if (back.Kind == Back_Kind_Image_Set) return "時系列地形図閲覧ソフト「Raveloマップ2」";
    const Tile_Service* s = Background_Tile_Service(back, services);
    return s ? s->Credit : std::string();
}

Shape_List Layout_Background_Credit(const Map_Draw_Pass& pass, const Tile_Service_Tables& services,
                                    bool main_window_visible) {
    Shape_List s;
    const BackImage_Setting& back = pass.Style.Back_Image;
    if (back.Show == 0) return s;
    const Draw_Context& c = pass.Ctx;
    Font_Info font = Context_Styles(c).Default_Font_Info;
    // Values for a hidden main window; the branch below replaces all three when it is visible.
    double x = 10, y = 15;
    int size_mode = 2;
    if (main_window_visible) {
        font.Size = 1.7f;
        size_mode = 0;
        const Rect_Data& v = c.Map_View.Visible_Rect;
        x = MapX_to_ScrX(c, v.X1) + Size_to_Pixel(c, 1);
        // The two terms together put the anchor 2.5 size units above the bottom edge of the
        // visible map.
        y = MapY_to_ScrY(c, v.Y2) - Size_to_Pixel(c, 4.5f) + Size_to_Pixel(c, 2);
    } else {
        font.Size = 10;
    }
    s.Text(x, y, Get_Background_Credit(back, services), 0, 2, font);
    // Changes the shape just added, so it must directly follow the Text call; std::get throws if
    // the last item is of another type.
    Text_Shape& t = std::get<Text_Shape>(s.Items.back());
    t.Size_Mode = size_mode;
    t.Outline_Mode = 1;
    t.Outline_Color = RGB_Value(255, 255, 255);
    return s;
}

void Draw_Background_Credit(Map_Draw_Pass& pass, const Tile_Service_Tables& services, bool main_window_visible) {
    Draw_Shapes(Layout_Background_Credit(pass, services, main_window_visible), pass.DC);
}

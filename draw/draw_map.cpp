/*
 * Draws one complete map onto a screen image, printer page or metafile and notes in the record
 * what later steps need. Draw_Map fits the view, derives the visible and device rectangles, then
 * paints in layers: base, early accessories, data, legends with the remaining accessories, header
 * text. Draw_Data chooses the data drawer by display kind, and single items go through a table
 * indexed by mapping mode. The stages share the context's view and flags, so fitting must come
 * before any coordinate conversion, and the flags are cleared again once the painter has been
 * started or has failed to start.
 */
#include "draw/draw_map.h"

#include <array>

#include <QPainter>

#include "common/monotonic_clock.h"
#include "attrdata/accessors.h"
#include "draw/canvas.h"
#include "draw/dataset_drawers.h"
#include "draw/map_base.h"
#include "draw/mode_drawers.h"
#include "draw/od_lines.h"
#include "draw/overlay_draw.h"
#include "draw/trip_draw.h"
#include "draw/view_fit.h"

namespace {

// A blank map takes precedence over everything else. In the per-layer mode a valid item gives its
// title, otherwise the current graph set does; the other display kinds give an empty caption.
std::string Window_Caption(const Map_Draw_Data& d) {
    if (d.Blank_Map) return "白地図";
    const Attribute_Data& ad = d.Attr;
    const Data_Header& h = ad.Data_Info;
    if (h.Total_Mode == Total_Display::Per_Layer && Valid_Layer(ad, h.Current_Layer)) {
        const Layer_Data& ly = ad.Layers[h.Current_Layer];
        if (Shows_Valid_Item(ad, h.Current_Layer)) return Get_Data_Title(ad, ly.Current_Item, h.Current_Layer);
        // The set's index in the shared list is the layer's first index plus the current one:
        // First 4 and Current 1 give 5. A negative sum turns into a huge unsigned value, so the
        // one size test rejects both ends.
        const size_t g = static_cast<size_t>(ly.Graph.First + ly.Graph.Current);
        if (ly.Layer_Display_Type == Display_Graph && g < ad.Graph_DataSets.size()) return ad.Graph_DataSets[g].Title;
        return "";
    }
    if (h.Total_Mode == Total_Display::Overlay && h.Current_OverLay_Set >= 0 &&
        static_cast<size_t>(h.Current_OverLay_Set) < ad.OverLay_Sets.size())
        return ad.OverLay_Sets[h.Current_OverLay_Set].Title;
    return "";
}

// The canvas corners in map coordinates (with printing off), then in the
// target's device units.
void Set_Visible_Rect(Draw_Context& ctx, int32_t w, int32_t h, int16_t print_flag) {
    Screen_View& v = ctx.Map_View;
    // Canvas corners are screen positions, so they are converted to map coordinates with the flag
    // off. The way back runs under the target's own flag, which is why it is set between the two
    // conversions.
    ctx.Print_Flag = 0;
    v.Visible_Rect = {ScrX_to_MapX(ctx, 0), ScrY_to_MapY(ctx, 0), ScrX_to_MapX(ctx, static_cast<float>(w)),
                      ScrY_to_MapY(ctx, static_cast<float>(h))};
    ctx.Print_Flag = print_flag;
    v.Device_Rect = {MapX_to_ScrX(ctx, v.Visible_Rect.X1), MapY_to_ScrY(ctx, v.Visible_Rect.Y1),
                     MapX_to_ScrX(ctx, v.Visible_Rect.X2), MapY_to_ScrY(ctx, v.Visible_Rect.Y2)};
}

// The data by display kind; true when the always-overlay set was drawn.
bool Draw_Data(Map_Draw_Pass& pass) {
    const Attribute_Data& ad = pass.Attr;
    const Data_Header& h = ad.Data_Info;
    if (pass.Blank_Map) {
        if (Valid_Layer(ad, h.Current_Layer)) Draw_Blank_Map(pass, h.Current_Layer);
        return false;
    }
    // An always-overlay set replaces the normal display whatever the total mode is. The true
    // result later makes the legends follow the overlay's draw list.
    if (Find_AlwaysOver_Set(ad) >= 0) {
        Draw_OverLay_AlwaysOver(pass);
        return true;
    }
    if (h.Total_Mode == Total_Display::Overlay) Draw_OverLay_Set(pass);
    if (h.Total_Mode != Total_Display::Per_Layer || !Valid_Layer(ad, h.Current_Layer)) return false;
    const Layer_Data& ly = ad.Layers[h.Current_Layer];
    switch (ly.Layer_Display_Type) {
    case Display_Single_Item:
        if (Valid_Current_Item(ad, h.Current_Layer))
            Draw_Single_Item(pass, ly.Current_Item, h.Current_Layer,
                             Get_Data_Mode(ad, ly.Current_Item, h.Current_Layer));
        break;
    case Display_Graph: Draw_Graph_Set(pass, h.Current_Layer, ly.Graph.Current); break;
    case Display_Label: Draw_Label_Set(pass, h.Current_Layer, ly.Label.Current); break;
    case Display_Trip: Draw_Trip_Set(pass, h.Current_Layer, ly.Trip.Current); break;
    default: break;
    }
    return false;
}

// The drawer column of the mapping-mode table (attrdata/mapping_modes.h),
// kept with the drawers: one row per mode in the table's order, the drawer
// for line layers and the one for the other layer kinds.
using Mode_Drawer = void (*)(Map_Draw_Pass&, int32_t item, int32_t layer);
struct Solo_Mode_Drawer {
    Solo_Mode Mode;
    Mode_Drawer Line_Layers;
    Mode_Drawer Other_Layers;
};
// Only the Line row has two different drawers: line layers draw their own lines, other layers draw
// OD lines.
constexpr std::array<Solo_Mode_Drawer, Solo_Mode_Count> Solo_Mode_Drawers = {{
    {Solo_Mode::Paint, Draw_Paint_Mode, Draw_Paint_Mode},
    {Solo_Mode::Symbol_Size, Draw_Symbol_Size_Mode, Draw_Symbol_Size_Mode},
    {Solo_Mode::Symbol_Count, Draw_Symbol_Count_Mode, Draw_Symbol_Count_Mode},
    {Solo_Mode::Isoline, Draw_Isoline_Mode, Draw_Isoline_Mode},
    {Solo_Mode::Hatch, Draw_Hatch_Mode, Draw_Hatch_Mode},
    {Solo_Mode::Class_Symbol, Draw_Class_Symbol_Mode, Draw_Class_Symbol_Mode},
    {Solo_Mode::Line, Draw_Line_Mode, Draw_OD_Line_Mode},
    {Solo_Mode::Symbol_Rotation, Draw_Symbol_Rotation_Mode, Draw_Symbol_Rotation_Mode},
}};
// Rows are picked by position, so a row out of order would run another mode's drawer. Comparing
// with Solo_Modes turns that mistake into a build error.
static_assert([] {
    for (size_t i = 0; i < Solo_Mode_Drawers.size(); ++i)
        if (Solo_Mode_Drawers[i].Mode != Solo_Modes[i].Mode) return false;
    return true;
}());

}  // namespace

void Draw_Single_Item(Map_Draw_Pass& pass, int32_t item, int32_t layer, Solo_Mode mode) {
    // This test must come before the table lookup, since the mode's number is the index. The layer
    // is not tested here; callers pass a valid one.
    if (!Is_Solo_Mode(mode)) return;
    const Solo_Mode_Drawer& d = Solo_Mode_Drawers[static_cast<size_t>(Stored_Number(mode))];
    (pass.Attr.Layers[layer].Shape == Layer_Line ? d.Line_Layers : d.Other_Layers)(pass, item, layer);
}

Map_Draw_Result Draw_Map(Draw_Context& ctx, const Map_Draw_Target& target, Map_Draw_Data& data, Map_Draw_Record& record,
                         Map_Accessory_Drawer& drawer, Draw_Progress* progress) {
    const int64_t started = Monotonic_Nanoseconds();
    Map_Draw_Result result;
    const Attribute_Data& ad = data.Attr;
    const Accessory_Setting& style = data.Style;
    const bool metafile = target.Kind == Map_Target::Metafile;
    const bool printer = target.Kind == Map_Target::Printer;
    const int32_t w = target.Canvas_Width, h = target.Canvas_Height;
    if (!metafile) record.Caption = Window_Caption(data);
    // These lists are emptied before the checks below, so a drawing that fails early leaves no
    // entries from the previous one.
    record.Drawn_Isolines.clear();
    record.Drawn_Trip_Marks.clear();
    record.Drawn_Isoline_Points.clear();
    Screen_View& view = ctx.Map_View;
    if (!target.Device || w <= 0 || h <= 0) {
        result.Messages.push_back({"描画先の大きさが0のため、地図を描画できません。", ""});
        return result;
    }
    if (!Fit_Map_to_Screen(static_cast<float>(w), static_cast<float>(h), view)) {
        result.Messages.push_back({"表示範囲が正しくないため、地図を描画できません。", ""});
        return result;
    }

    if (metafile) {
        // The view belongs to the caller's context, so this reset of print zoom and offset stays
        // in force after the metafile is drawn.
        view.Print_Zoom = 100;
        view.Print_Offset_X = view.Print_Offset_Y = 0;
    } else if (!printer) {
        view.Size_Factor = Get_View_Size_Ratio(view, ctx.Base_Size, style.Acc_Base);
    }
    Set_Visible_Rect(ctx, w, h, printer || metafile ? -1 : 0);
    // Null for printers, metafiles and any device that is not a QImage; clearing to white and
    // keeping pictures are then skipped.
    QImage* screen = target.Kind == Map_Target::Screen ? dynamic_cast<QImage*>(target.Device) : nullptr;
    if (screen) {
        // A kept picture of the last drawing that still shares the canvas is
        // let go (this drawing keeps its own), so that clearing the canvas
        // does not copy it first.
        for (QImage& kept : record.Map_Bits)
            if (!kept.isNull() && kept.constBits() == screen->constBits()) kept = QImage();
        screen->fill(Qt::white);
    }

    QPainter painter;
    if (!painter.begin(target.Device)) {
        // A printer that cannot open its page: nothing is drawn.
        ctx.Print_Flag = 0;
        return result;
    }
    ctx.Metafile_Flag = metafile ? -1 : 0;
    {
        // The canvas refers to the painter, so this block ends its life before painter.end() is
        // called.
        Draw_Canvas dc(painter, ctx);
        const Rect_Long_Data& d = view.Device_Rect;
        dc.Push_Clip_Rect(d.Left, d.Top, d.Right, d.Bottom);
        Map_Draw_Pass pass(dc, ad, data.Map, style, record);
        pass.LineKind_Table = data.LineKind_Table;
        pass.Blank_Map = data.Blank_Map;
        pass.Figures = data.Figures;
        pass.Legend_Positions = data.Legend_Positions;
        pass.Legend_Default_Places = data.Legend_Default_Places;
        pass.Accessory_Places = &data.Style;
        pass.Options = data.Options;
        pass.Series_Step = data.Series_Step;
        if (data.Isoline) pass.Isoline = data.Isoline;
        if (progress) pass.Progress = progress;

        Draw_Map_Base(pass, drawer);
        const BackImage_Setting& back = style.Back_Image;
        const bool view_3d = ctx.View_3D.On == -1;
        // Every target here blends translucent images, so the timing decides.
        if (back.Show == -1 && !view_3d && back.Timing == 0) drawer.Draw_Background_Image(pass);
        Draw_Accessories(pass, drawer, true);

        const Data_Header& hd = ad.Data_Info;
        if (Valid_Layer(ad, hd.Current_Layer)) {
            const Layer_Data& ly = ad.Layers[hd.Current_Layer];
            // The trip period is recorded only when a trip set is on display; otherwise the record
            // keeps its earlier values.
            const size_t t = static_cast<size_t>(ly.Trip.First + ly.Trip.Current);
            if (ly.Layer_Display_Type == Display_Trip && t < ad.Trip_DataSets.size()) {
                record.Trip_Period_Start = ad.Trip_DataSets[t].Start_Time;
                record.Trip_Period_End = ad.Trip_DataSets[t].End_Time;
            }
        }
        bool always_drawn = false;
        if (style.Map_Visible == -1) {
            pass.Begin_Data();
            always_drawn = Draw_Data(pass);
        }
        // Timing 0 puts the image beneath the data and 1 above it. With the 3D view on, neither is
        // drawn.
        if (back.Show == -1 && !view_3d && back.Timing == 1) drawer.Draw_Background_Image(pass);
        // Picture 0 holds the map before legends and header text; picture 1, saved after the
        // painter ends, holds the finished drawing.
        if (screen) Save_Map_Bits(record, *screen, 0);
        const Keiisen_Setting& g = style.Keiisen;
        if (data.Map.Current_Map_Info.Coordinate.System == System_LatLong && g.Show == -1 && g.Layer == 1)
            drawer.Draw_IdoKedo_Lines(pass);

        Legend_Context lc;
        lc.Blank_Map = data.Blank_Map;
        lc.Always_Overlay = always_drawn;
        if (always_drawn) lc.Draw_List = record.OverLay_Draw_List;
        lc.LineKind_Legend = style.Legend_Style.LineKind_Legend.Visible == -1;
        lc.Point_Dummy_Legend = style.Legend_Style.LineKind_Legend.Point_Dummy == -1;
        lc.Fractions = style.Acc_Base == -1;
        lc.Map_Extent = view.Map_Extent;
        lc.Visible_Rect = view.Visible_Rect;
        std::vector<Point_Data> own_positions{Point_Data{}};
        std::vector<Legend_Setting> legends =
            Make_Legend_Settings(ad, lc, data.Legend_Positions ? *data.Legend_Positions : own_positions,
                                 data.Style.Legend_Style.Position_Num);
        // Both Keep calls read the previous legends from the record, so they must run before the
        // new list is moved into it.
        if (ctx.Print_Flag == -1) Keep_Legend_Box_Sizes(record.Legend_Settings, legends);
        Keep_Legend_Column_Heights(record.Legend_Settings, legends);
        record.Legend_Settings = std::move(legends);
        // Cleared first, so that a choice left from an earlier drawing is not written into the
        // style below.
        record.Scale_Bar_Chosen = false;
        Draw_Accessories(pass, drawer, false);
        if (record.Scale_Bar_Chosen) {
            // The chosen length and divisions go back into the caller's style, so they outlast
            // this drawing.
            data.Style.Scale_Bar.Distance = record.Scale_Bar_Length;
            data.Style.Scale_Bar.Divisions = record.Scale_Bar_Divisions;
        }
        drawer.Draw_Header_Text(pass);
        result.Messages = pass.All_Messages();
    }
    painter.end();
    if (screen) Save_Map_Bits(record, *screen, 1);
    ctx.Print_Flag = 0;
    ctx.Metafile_Flag = 0;
    result.Drawn = true;
    // Nanoseconds become seconds: 250,000,000 gives 0.25.
    record.Last_Draw_Time = double(Monotonic_Nanoseconds() - started) / 1e9;
    return result;
}

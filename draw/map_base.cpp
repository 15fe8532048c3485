/*
 * Paints what lies beneath the data of a map. Draw_Map_Base lays the background tile over the
 * visible rectangle, then the latitude and longitude lines if they belong below, then the area
 * backgrounds of the current layer or of the flagged overlay layers; what comes later covers what
 * came before. Draw_Area_Background gathers the objects in view and leaves the filling to the
 * union fill. Draw_Blank_Map is an entry of its own for a layer without data on it.
 */
#include "draw/map_base.h"

#include "attrdata/layer_rows.h"
#include "draw/line_points.h"
#include "draw/mode_frame.h"
#include "draw/tile_pattern.h"
#include "draw/trip_draw.h"
#include "mapdata/time_query.h"

void Draw_Map_Base(Map_Draw_Pass& pass, Map_Accessory_Drawer& drawer) {
    const Draw_Context& c = pass.Ctx;
    const Rect_Data& v = c.Map_View.Visible_Rect;
    // The corners are converted one by one because a turned view need not leave a rectangle. They
    // go round in order, or the polygon would cross itself.
    const Device_Point corners[4] = {MapPoint_to_ScrPoint(c, v.X1, v.Y1), MapPoint_to_ScrPoint(c, v.X2, v.Y1),
                                     MapPoint_to_ScrPoint(c, v.X2, v.Y2), MapPoint_to_ScrPoint(c, v.X1, v.Y2)};
    const int32_t four = 4;
    Fill_Tile_Polygon(corners, &four, 1, pass.Style.Map_Frame.Background, pass.DC, 0);
    const Keiisen_Setting& g = pass.Style.Keiisen;
    if (pass.Map.Current_Map_Info.Coordinate.System == System_LatLong && g.Show == -1 && g.Layer == 0)
        drawer.Draw_IdoKedo_Lines(pass);
    const Attribute_Data& ad = pass.Attr;
    if (ad.Data_Info.Total_Mode == Total_Display::Per_Layer) {
        if (Valid_Layer(ad, ad.Data_Info.Current_Layer)) Draw_Area_Background(pass, ad.Data_Info.Current_Layer);
        return;
    }
    const std::vector<bool> used = Get_OverLay_Layer_Flags(ad, ad.Data_Info.Current_OverLay_Set);
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num && static_cast<size_t>(L) < used.size(); ++L)
        if (used[L]) Draw_Area_Background(pass, L);
}

void Draw_Area_Background(Map_Draw_Pass& pass, int32_t layer) {
    const Tile_Pattern& tile = pass.Style.Map_Frame.Object_Inner;
    if (tile.Kind == 7) return;
    const Attribute_Data& ad = pass.Attr;
    const Map_Data& map = pass.Map;
    const Layer_Data& ly = ad.Layers[layer];
    auto is_area = [&](int32_t o) {
        // The range test comes first, as it guards the array access behind it.
        return o >= 0 && o < map.Current_Map_Info.Object_Num && map.Object_Data[o].Shape == Shape_Polygon;
    };
    std::vector<int32_t> objects;
    for (int32_t i = 0; i < ly.Dummy_Num && static_cast<size_t>(i) < ly.Dummy_Objects.size(); ++i) {
        const int32_t o = ly.Dummy_Objects[i].Object_Number;
        if (is_area(o) && Check_Object_in_View(map, pass.View(), o)) objects.push_back(o);
    }
    if (Check_Layer_DummyGroup(ad, layer)) {
        // The dummy groups' areas take the place of the dummy objects'.
        objects.clear();
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            const int32_t g = map.Object_Data[o].Kind;
            if (g >= 0 && static_cast<size_t>(g) < ly.Dummy_Group.size() && ly.Dummy_Group[g] && is_area(o) &&
                Check_Object_Exist_at_Time(map, o, ly.Date))
                objects.push_back(o);
        }
    }
    // Map object numbers and layer rows are different numberings, hence two fills and not one
    // joint list. The rows come second and cover the dummy objects.
    Fill_Objects_Tile_Union(pass, objects, layer, tile, true);
    if (ly.Shape != Layer_Area) return;
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < ly.Object_Num; ++r)
        if (Check_LayerObject_in_View(ad, map, pass.View(), r, layer)) rows.push_back(r);
    Fill_Objects_Tile_Union(pass, rows, layer, tile, false);
}

void Draw_Blank_Map(Map_Draw_Pass& pass, int32_t layer) {
    if (pass.Attr.Layers[layer].Shape == Layer_Trip_Data) {
        // Every subject's moves over the period in force.
        Draw_Dummy_Objects(pass, layer, true, true);
        Draw_Trip_Lines(pass, layer, -1);
        return;
    }
    // Nothing happens between the frame's construction and its destruction, so whatever this
    // branch draws comes from those two.
    Mode_Frame frame(pass, layer);
}

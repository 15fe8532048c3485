/*
 * Decides how the output window answers commands, resizing, the wheel, step buttons and display
 * settings. Each function works from its arguments alone and returns the answer, so no state is
 * kept between calls. Current_Display_Settings gathers the values that Print_Menu_Enabled turns
 * into menu flags; the other functions stand alone.
 */
#include "output/output_rules.h"

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "draw/view_transform.h"
#include "mapdata/map_data.h"

std::string Stale_Picture_Refusal(Output_Command command, int16_t reprint_flag) {
    // Only -1 counts as stale; any other flag value lets every command go on.
    if (reprint_flag != -1) return {};
    switch (command) {
    case Output_Command::Copy: return "もう一度描画してからコピーしてください。";
    case Output_Command::Save_Image:
    case Output_Command::Save_World_File:
    case Output_Command::Save_Web:
    case Output_Command::Save_KML:
    case Output_Command::Save_Google_Maps: return "もう一度描画してから保存してください。";
    case Output_Command::Print: return "もう一度描画してから印刷してください。";
    case Output_Command::Tile_Map: return "もう一度描画してください。";
    case Output_Command::Figure_Mode: return "もう一度描画してから図形モードにしてください。";
    case Output_Command::Instance:
    case Output_Command::Reprint:
    case Output_Command::Series_Fileout: return {};
    }
    return {};
}

Resize_Decision Print_Window_Resize(const Resize_Input& in) {
    Resize_Decision d;
    // Returns the defaults, so the action is Ignore and the position is not stored: the rectangle
    // of a minimized or hidden window does not replace the last usable one.
    if (in.Minimized || !in.Visible || in.Tag_First) return d;
    if (in.Client_Height < Min_Client_Height) d.Grow_Height = Min_Client_Height - in.Client_Height;
    d.Store_Position = true;
    // Both conditions are needed to skip the redraw. A time equal to the limit counts as slow: 1.0
    // s with a limit of 1 keeps the old picture, unless a mouse tool is active.
    d.Action = in.Last_Draw_Time >= in.Reprint_Time_Limit && in.Mouse_Mode == Print_Mode::Pointer
                   ? Resize_Action::Relayout_Stale
                   : Resize_Action::Redraw;
    return d;
}

Wheel_Zoom_Result Wheel_Zoom_View(const Rect_Data& v, float cx, float cy, int32_t W, int32_t H, int vector) {
    constexpr double rate = 0.3;
    Wheel_Zoom_Result r;
    const int sign = vector < 0 ? -1 : 1;
    // Half of the change goes to each side. For W 1000 this is 150, a preview 1300 wide; zooming
    // out gives -150 and 700.
    r.Dx = sign * Round_Long(W * rate / 2);
    r.Dy = sign * Round_Long(H * rate / 2);
    const double f = vector < 0 ? 1 - rate : 1 + rate;
    // Each edge keeps its side of the centre and its distance is divided by f, so (cx, cy) stays
    // in place. A width of 260 becomes 200 zooming in, and 70 becomes 100 zooming out.
    r.View_Rect.X1 = float(cx - (cx - v.X1) / f);
    r.View_Rect.X2 = float(cx + (v.X2 - cx) / f);
    r.View_Rect.Y1 = float(cy - (cy - v.Y1) / f);
    r.View_Rect.Y2 = float(cy + (v.Y2 - cy) / f);
    return r;
}

int32_t Series_Step_After(int32_t step, int32_t count, int index) {
    // Without this, stepping back with no steps would return -1.
    if (count <= 0) return 0;
    // Any index other than 1 steps back. With 5 steps, next from 4 gives 0 and previous from 0
    // gives 4.
    if (index == 1) return step + 1 >= count ? 0 : step + 1;
    return step - 1 < 0 ? count - 1 : step - 1;
}

Print_Menu_State Print_Menu_Enabled(const Print_Display_Settings& s) {
    const int K = s.Layer_Kind, D = s.Display_Type;
    const Coord_System C = s.Coordinate;
    const bool per_layer = s.Total_Mode == Total_Display::Per_Layer, series = s.Total_Mode == Total_Display::Series;
    const Mode_Kml kml = Solo_Mode_Of(s.Mode).Kml;
    const bool B = s.Blank_Map, V = s.View_3D;
    Print_Menu_State m;
    m.Save_Web = K <= 2 && !series && !B;
    const bool single = per_layer && C != System_None && D == Display_Single_Item && K <= 2 && !B;
    // Class styles are allowed on point, line and area layers, sized symbols on point and area
    // layers only.
    m.Save_KML = single && (kml == Mode_Kml::Class_Styles || (kml == Mode_Kml::Sized_Symbols && K != Layer_Line));
    m.Save_Google_Maps = single && kml != Mode_Kml::None;
    // A series enables this whatever the coordinate system, blank map or 3D setting; the three
    // tests apply only outside a series.
    m.Tile_Map_Out = series || (C != System_None && !B && !V);
    m.Save_As_World_File = !series && C != System_None && K <= 2 && !B;
    m.Series_Fileout = m.Series_Visible = series;
    m.Analysis = m.Pointing_Figure = !V && !B;
    m.Daen = K <= 2;
    m.Set3D_Caption = V || B ? "3D表示OFF" : "3D表示ON";
    return m;
}

Print_Display_Settings Current_Display_Settings(const Attribute_Data& ad, const Map_Data& map, bool blank_map,
                                                bool view_3d) {
    Print_Display_Settings s;
    const Data_Header& h = ad.Data_Info;
    s.Total_Mode = h.Total_Mode;
    s.Coordinate = map.Current_Map_Info.Coordinate.System;
    s.Blank_Map = blank_map;
    s.View_3D = view_3d;
    const int32_t L = h.Current_Layer;
    // The layer index is checked before use. Without a valid layer the kind, display type and mode
    // keep their defaults; without a valid current item only the mode does.
    if (Valid_Layer(ad, L)) {
        const Layer_Data& ly = ad.Layers[size_t(L)];
        s.Layer_Kind = ly.Shape;
        s.Display_Type = ly.Layer_Display_Type;
        if (Valid_Current_Item(ad, L)) s.Mode = Get_Data_Mode(ad, ly.Current_Item, L);
    }
    return s;
}

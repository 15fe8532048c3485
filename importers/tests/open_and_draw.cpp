/*
 * Opens a data file through the main window's loader, draws the first item of layer 0 onto an
 * image and samples that image at the objects' representative points. The steps depend on each
 * other: the load fills the attribute and map data, the screen setup fixes the canvas size and the
 * view in the draw context, and the pixel positions are computed with that same context after
 * drawing. A failure at any stage is reported through Error, with the fields filled so far left in
 * place.
 */
#include "importers/tests/open_and_draw.h"

#include <QImage>

#include "attrdata/accessors.h"
#include "common/program_settings.h"
#include "draw/draw_map.h"
#include "draw/view_transform.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"
#include "styles/style_presets.h"

Drawn_Choropleth Open_And_Draw_Choropleth(const std::string& folder, const std::string& data_file,
                                          const std::string& group, const std::string& png) {
    Drawn_Choropleth out;
    Attribute_Data attr;
    Map_Data map;
    ObjectName_Index_Info index;
    Picture_Store pictures;
    Main_Data d{attr, map, index, pictures, Program_Style_Presets};
    Program_Settings s;
    Program_Places places;
    places.Config_Folder = folder + "/config";
    places.Data_Folder = ZV_SOURCE_DIR "/data";
    places.Samples_Folder = ZV_SOURCE_DIR "/samples";
    places.User_Folder = folder + "/user";
    Init_Program_Settings(s, places);
    Data_Load_Questions q;
    // Both callbacks append to Error, so a warning raised during a load that succeeds still ends
    // the run before drawing.
    q.Warning = [&](const std::string& t) { out.Error += t; };
    q.Show_Message = [&](const std::string& title, const std::string& t) { out.Error += title + t; };
    Data_Loader loader(d, s, places, q);
    Data_Load_Source src;
    src.File_Name = data_file;
    if (!Open_Data(d, src, loader, s)) {
        // Callers take an empty Error for success, so a refusal without a message needs a text of
        // its own.
        if (out.Error.empty()) out.Error = "the data file was not opened";
        return out;
    }
    if (!out.Error.empty()) return out;
    out.Map_Objects = map.Current_Map_Info.Object_Num;
    for (int32_t o = 0; o < attr.Layers[0].Object_Num; ++o) out.Values.push_back(Get_Data_Value(attr, 0, o, 0));
    attr.Data_Info.Current_Layer = 0;
    attr.Layers[0].Current_Item = 0;
    Get_Item_Ref(attr, 0, 0).Mapping_Mode = Solo_Mode::Paint;
    Output_Window_Metrics m;
    m.Screen_Width = 1280 * 15.f;
    m.Screen_Height = 800 * 15.f;
    Draw_Context ctx{Program_Style_Presets};
    const Screen_Set_Result screen = Init_Screen_Set(d, ctx, false, m, 15, 15);
    QImage img(screen.Canvas_Width, screen.Canvas_Height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the white ground makes an unpainted point read as
    // 0xffffff.
    img.fill(Qt::white);
    Map_Draw_Data data{attr, map, d.Output.Map_Accessory};
    data.LineKind_Table = &d.LineKind_Table;
    Map_Draw_Record record;
    Map_Accessory_Drawer none;
    if (!Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, img.width(), img.height()}, data, record, none).Drawn) {
        out.Error = "the map was not drawn";
        return out;
    }
    img.save(QString::fromStdString(png));
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& object = map.Object_Data[std::size_t(o)];
        if (!group.empty() && map.ObjectKind_Data[std::size_t(object.Kind)].Name != group) continue;
        const QPoint p(MapX_to_ScrX(ctx, object.Center[0].X), MapY_to_ScrY(ctx, object.Center[0].Y));
        if (!img.rect().contains(p)) {
            out.Error = object.Names[0].Name1 + " lies outside the picture";
            return out;
        }
        // The mask drops the alpha byte: an opaque white pixel 0xffffffff is stored as 0xffffff.
        out.Colours.push_back({object.Names[0].Name1, img.pixel(p) & 0xffffffu});
    }
    return out;
}

// An imported map in use: a saved map file opened the main window's way
// with a tagged text file whose names join its objects, and drawn as a
// choropleth of the file's first item.  Shared by the importers' end-to-end
// tests (they link the main window's core).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>

#include "attrdata/accessors.h"
#include "common/program_settings.h"
#include "draw/draw_map.h"
#include "draw/view_transform.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"

// Opens the tagged text file `data_file` (whose map is in dir/user/Map),
// checks that it joins `objects` objects with item value `value` for object
// `object`, draws the first item in classes into `picture` and checks the
// colours at the objects' representative points: one per object (each in
// its own class; the classes run from white to black), and object `object`
// not white.
inline void Expect_Choropleth(const std::filesystem::path& dir, const std::string& data_file, int32_t objects,
                              int32_t object, double value, const std::string& picture) {
    Attribute_Data attr;
    Map_Data map;
    ObjectName_Index_Info index;
    Picture_Store pictures;
    Main_Data d{attr, map, index, pictures};
    Program_Settings s;
    Program_Places places;
    places.Config_Folder = (dir / "config").string();
    places.Data_Folder = ZV_SOURCE_DIR "/data";
    places.Samples_Folder = ZV_SOURCE_DIR "/samples";
    places.User_Folder = (dir / "user").string();
    Init_Program_Settings(s, places);
    std::vector<std::string> warnings;
    Data_Load_Questions q;
    q.Warning = [&](const std::string& t) { warnings.push_back(t); };
    q.Show_Message = [&](const std::string& title, const std::string& t) { warnings.push_back(title + t); };
    Data_Loader loader(d, s, places, q);
    Data_Load_Source src;
    src.File_Name = data_file;
    if (!Open_Data(d, src, loader, s)) {
        ADD_FAILURE() << (warnings.empty() ? "" : warnings[0]);
        return;
    }
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    if (map.Current_Map_Info.Object_Num != objects || attr.Layers[0].Object_Num != objects) {
        ADD_FAILURE() << "objects " << map.Current_Map_Info.Object_Num << ", joined " << attr.Layers[0].Object_Num;
        return;
    }
    EXPECT_EQ(Get_Data_Value(attr, 0, object, 0), value);

    // The user picks the item and paints it in its classes.
    attr.Data_Info.Current_Layer = 0;
    attr.Layers[0].Current_Item = 0;
    Get_Item_Ref(attr, 0, 0).Mapping_Mode = 0;
    Output_Window_Metrics m;
    m.Screen_Width = 1280 * 15.f;
    m.Screen_Height = 800 * 15.f;
    Draw_Context ctx;
    const Screen_Set_Result screen = Init_Screen_Set(d, ctx, false, m, 15, 15);
    QImage img(screen.Canvas_Width, screen.Canvas_Height, QImage::Format_RGB32);
    img.fill(Qt::white);
    Map_Draw_Data data{attr, map, d.Output.Map_Accessory};
    data.LineKind_Table = &d.LineKind_Table;
    Map_Draw_Record record;
    Map_Accessory_Drawer none;
    if (!Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, img.width(), img.height()}, data, record, none).Drawn) {
        ADD_FAILURE() << "not drawn";
        return;
    }
    img.save(QString::fromStdString(picture));
    std::set<QRgb> inside;
    for (int32_t o = 0; o < objects; ++o) {
        const CenterPoint_Time& c = map.Object_Data[std::size_t(o)].Center[0];
        const QPoint p(MapX_to_ScrX(ctx, c.X), MapY_to_ScrY(ctx, c.Y));
        if (!img.rect().contains(p)) {
            ADD_FAILURE() << "object " << o << " outside the picture";
            return;
        }
        inside.insert(img.pixel(p) & 0xffffff);
        if (o == object) {
            EXPECT_NE(img.pixel(p) & 0xffffff, 0xffffffu) << "object " << o << " is white";
        }
    }
    EXPECT_EQ(inside.size(), std::size_t(objects));
}

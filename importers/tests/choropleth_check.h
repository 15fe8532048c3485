// An imported map in use: saved into the user's map folder, opened the main
// window's way with a tagged text file whose names join its objects, and
// drawn as a choropleth of its first item.  Needs a Qt application.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "attrdata/accessors.h"
#include "common/program_settings.h"
#include "draw/draw_map.h"
#include "draw/view_transform.h"
#include "importers/tests/importer_fixtures.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"
#include "mapdata/map_load.h"

struct Choropleth_Result {
    int32_t Map_Objects = 0;               // objects of the opened map
    int32_t Objects = 0;                   // objects of the data layer
    std::vector<double> First_Values;      // the item's value of each object
    std::vector<QRgb> Colours;             // the colour at each representative point (0x1000000 off the picture)
};

// `data_lines` follow "MAP,<map_name>" in the text file (Shift_JIS, CR-LF).
inline Choropleth_Result Open_As_Choropleth(const Temp_Folder& dir, const Map_Data& imported, const std::string& map_name,
                                            const std::string& data_lines, const std::string& picture) {
    Choropleth_Result r;
    Map_Message_List messages;
    std::filesystem::create_directories(dir.Path / "user" / "Map");
    EXPECT_TRUE(Save_MapFile(dir / ("user/Map/" + map_name + ".mpf"), imported, messages));
    Write_Sjis_File(dir / "data.csv", "MAP," + map_name + "\r\n" + data_lines);
    Attribute_Data attr;
    Map_Data map;
    ObjectName_Index_Info index;
    Picture_Store pictures;
    Main_Data d{attr, map, index, pictures};
    Program_Settings s;
    Program_Places places;
    places.Config_Folder = dir / "config";
    places.Data_Folder = ZV_SOURCE_DIR "/data";
    places.Samples_Folder = ZV_SOURCE_DIR "/samples";
    places.User_Folder = dir / "user";
    Init_Program_Settings(s, places);
    std::vector<std::string> warnings;
    Data_Load_Questions q;
    q.Warning = [&](const std::string& t) { warnings.push_back(t); };
    q.Show_Message = [&](const std::string& title, const std::string& t) { warnings.push_back(title + t); };
    Data_Loader loader(d, s, places, q);
    Data_Load_Source src;
    src.File_Name = dir / "data.csv";
    EXPECT_TRUE(Open_Data(d, src, loader, s)) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    r.Map_Objects = map.Current_Map_Info.Object_Num;
    if (attr.Layers.empty()) return r;
    r.Objects = attr.Layers[0].Object_Num;
    for (int32_t o = 0; o < r.Objects; ++o) r.First_Values.push_back(Get_Data_Value(attr, 0, o, 0));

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
    EXPECT_TRUE(Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, img.width(), img.height()}, data, record, none).Drawn);
    img.save(QString::fromStdString(picture));
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        const CenterPoint_Time& c = map.Object_Data[std::size_t(o)].Center[0];
        const QPoint p(MapX_to_ScrX(ctx, c.X), MapY_to_ScrY(ctx, c.Y));
        r.Colours.push_back(img.rect().contains(p) ? img.pixel(p) & 0xffffff : 0x1000000u);
    }
    return r;
}

// Two objects painted in two classes inside the picture, the second (the
// larger value) not white, the classes running from white to black.
inline void Expect_Two_Classes(const Choropleth_Result& r) {
    ASSERT_EQ(r.Map_Objects, 2);
    ASSERT_EQ(r.Objects, 2);
    ASSERT_EQ(r.Colours.size(), 2u);
    for (QRgb c : r.Colours) ASSERT_NE(c, 0x1000000u);
    EXPECT_NE(r.Colours[0], r.Colours[1]);
    EXPECT_NE(r.Colours[1], 0xffffffu);
}

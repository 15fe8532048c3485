// An imported map in use: the boundary mesh import of two municipalities,
// saved as a map file, opened the main window's way with a tagged text file
// whose names join its objects, and drawn as a choropleth of two classes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <set>

#include "attrdata/accessors.h"
#include "common/program_settings.h"
#include "draw/draw_map.h"
#include "draw/view_transform.h"
#include "editor/import_session.h"
#include "importers/boundary_mesh.h"
#include "importers/tests/importer_fixtures.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/tests/map_fixtures.h"

TEST(ImportEndToEnd, AnImportedMapJoinsATextFileAndDrawsAChoropleth) {
    int argc = 1;
    char name[] = "importers_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    Temp_Folder dir;
    Mesh_Section minato = Square_Section("13103", "港区", 1);
    Write_Sjis_File(dir / "5339.mby", Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}, {0, 1, {minato}}})));
    Program_Settings settings;
    Map_Data imported = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_Boundary_Mesh({&imported, &settings}, {dir.Path.string(), 0, {"5339"}, {false, true, false, false}},
                                     nullptr, message))
        << message;
    Map_Message_List messages;
    std::filesystem::create_directories(dir.Path / "user" / "Map");  // the user's map folder
    ASSERT_TRUE(Save_MapFile(dir / "user/Map/mesh.mpf", imported, messages));
    Write_Sjis_File(dir / "population.csv", "MAP,mesh\r\nTITLE,人口\r\nUNIT,人\r\n東京都千代田区,60000\r\n東京都港区,250000\r\n");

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
    src.File_Name = dir / "population.csv";
    ASSERT_TRUE(Open_Data(d, src, loader, s)) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    ASSERT_EQ(attr.Layers[0].Object_Num, 2);
    EXPECT_EQ(Get_Data_Value(attr, 0, 1, 0), 250000);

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
    ASSERT_TRUE(Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, img.width(), img.height()}, data, record, none).Drawn);
    img.save("/tmp/zv_import_end_to_end.png");
    // Each municipality is painted inside its square in the colour of its
    // class (the classes run from white to black): 港区, the larger, is not white.
    std::set<QRgb> inside;
    for (int o = 0; o < 2; ++o) {
        const CenterPoint_Time& c = map.Object_Data[o].Center[0];
        const QPoint p(MapX_to_ScrX(ctx, c.X), MapY_to_ScrY(ctx, c.Y));
        ASSERT_TRUE(img.rect().contains(p));
        inside.insert(img.pixel(p) & 0xffffff);
    }
    EXPECT_EQ(inside.size(), 2u);
    const CenterPoint_Time& minato_point = map.Object_Data[1].Center[0];
    EXPECT_NE(img.pixel(MapX_to_ScrX(ctx, minato_point.X), MapY_to_ScrY(ctx, minato_point.Y)) & 0xffffff, 0xffffffu);
}

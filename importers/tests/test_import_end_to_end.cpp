// An imported map in use: the boundary mesh import of two municipalities,
// saved as a map file, opened the main window's way with a tagged text file
// whose names join its objects, and drawn as a choropleth of two classes.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/program_settings.h"
#include "importers/boundary_mesh.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/tests/open_and_draw.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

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
    ASSERT_TRUE(Import_Boundary_Mesh({&imported, &settings, &Program_Style_Presets},
                                     {dir.Path.string(), 0, {"5339"}, {false, true, false, false}}, nullptr, message))
        << message;
    Map_Message_List messages;
    std::filesystem::create_directories(dir.Path / "user" / "Map");  // the user's map folder
    ASSERT_TRUE(Save_MapFile(dir / "user/Map/mesh.mpf", imported, messages));
    Write_Sjis_File(dir / "population.csv", "MAP,mesh\r\nTITLE,人口\r\nUNIT,人\r\n東京都千代田区,60000\r\n東京都港区,250000\r\n");

    const Drawn_Choropleth drawn =
        Open_And_Draw_Choropleth(dir.Path.string(), dir / "population.csv", "", dir / "zv_import_end_to_end.png");
    // Each municipality is painted inside its square in the colour of its
    // class (the classes run from white to black): 港区, the larger, is not white.
    Expect_Two_Classes(drawn, 250000);
}

// The contour map's structure: groups, line kinds, contour, border and band
// objects and their attributes, as a whole import builds them.
#include <gtest/gtest.h>

#include "contour/mesh_contour.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/elevation_import.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace {

// A 1 x 1 degree grid rising from 50 m in the west to 150 m in the east.
void Ramp(clsMeshContour& g) {
    // Eleven nodes a side make ten cells, so the value 100 falls exactly on the node column x = 5
    // (50 + 10 * 5), and no node reaches 200.
    g.SetMeshInfo(11, 11, 1, -1, 139, 36);
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) g.SetMeshValue(x, y, 50 + 10 * x);
}

// Collects the first name of the objects in one group in index order, so the comparisons below
// check order as well as content.
std::vector<std::string> Names(const Map_Data& m, int32_t group) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i)
        if (m.Object_Data[size_t(i)].Kind == group) out.push_back(m.Object_Data[size_t(i)].Names[0].Name1);
    return out;
}

}  // namespace

TEST(ContourMap, LevelAndBandTexts) {
    EXPECT_EQ(Contour_Level_Text(100), "100");
    EXPECT_EQ(Contour_Level_Text(12.5), "12.5");
    // n levels make n + 1 bands: band 0 is open below and band n open above. With one level, band
    // 0 and band 1 are therefore both half open.
    const std::vector<double> one{0};
    EXPECT_EQ(Contour_Band_Text(one, 0), "～0m");
    EXPECT_EQ(Contour_Band_Text(one, 1), "0m～");
    const std::vector<double> two{100, 12.5 + 187.5};
    EXPECT_EQ(Contour_Band_Text(two, 1), "100～200m");
}

TEST(ContourMap, BuildsTheStructureBeforeReading) {
    Map_Data m;
    Clear_MapData(m);
    Contour_Map_Builder b(m, Program_Style_Presets, {100, 200});
    b.Init_Contour_Map();
    ASSERT_EQ(m.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(m.ObjectKind_Data[0].Name, "等高線");
    EXPECT_EQ(m.ObjectKind_Data[1].Name, "枠線");
    ASSERT_EQ(m.Current_Map_Info.LineKind_Num, 3);
    EXPECT_EQ(m.LineKind_Data[0].Name, "100m等高線");
    EXPECT_EQ(m.LineKind_Data[2].Name, "等高線領域枠線");
    // Objects exist before any grid is read: two contour objects at 0 and 1, then three border
    // bands at 2 to 4. That is why the border start below is 2.
    EXPECT_EQ(Names(m, 0), (std::vector<std::string>{"100m等高線", "200m等高線"}));
    EXPECT_EQ(Names(m, 1), (std::vector<std::string>{"～100m", "100～200m", "200m～"}));
    EXPECT_EQ(m.Object_Data[0].DefAttr_Data, "100m等高線");
    EXPECT_EQ(b.Contour_Object_Start(), 0);
    EXPECT_EQ(b.Border_Object_Start(), 2);
    EXPECT_EQ(b.ObjKind_LineKind_Text(), "等高線\t100m等高線\t200m等高線\t\r\n枠線\t等高線領域枠線\r\n");
}

// Levels 100 and 200 over data from 50 to 150 m, read as a whole import.
TEST(ContourMap, ImportOfARampKeepsWhatHasLines) {
    Map_Data m;
    clsMeshContour g;
    Ramp(g);
    Clear_MapData(m);
    {
        Import_Session session(m);
        Contour_Map_Builder b(m, Program_Style_Presets, {100, 200});
        b.Init_Contour_Map();
        m.Current_Map_Info.Coordinate.System = System_LatLong;
        m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
        m.Current_Map_Info.Coordinate.Center = Point_Data{139.5f, 35.5f};
        b.Add_Grid(g, {true, true, true, true}, nullptr);
        // The ramp meets 100 along one north-south column only, hence a single line. The object
        // for 200 m stays, empty.
        EXPECT_EQ(m.Object_Data[0].Element_Num, 1) << "one 100 m line";
        EXPECT_EQ(m.Object_Data[1].Element_Num, 0) << "no 200 m line";
        b.Make_Contour_Areas();
        EXPECT_EQ(m.ObjectKind_Data[2].Name, "等高線（面）");
        EXPECT_EQ(Names(m, 2), (std::vector<std::string>{"～100m（面）", "100～200m（面）", "200m～（面）"}));
        // The areas follow the two contour and three border objects, so 5, 6 and 7 are the bands
        // from the lowest up.
        const Map_Object& low = m.Object_Data[5];
        // The second attribute is the band's lower level; the lowest band has none and carries
        // -10000.
        EXPECT_EQ(low.DefAttr_Data, "～100m\t-10000");
        EXPECT_EQ(low.Shape, Shape_Polygon);
        EXPECT_EQ(m.Object_Data[6].DefAttr_Data, "100～200m\t100");
        EXPECT_EQ(m.Object_Data[6].Shape, Shape_Polygon);
        // The data ends at 150, so the band from 200 m up has an object but no element.
        EXPECT_EQ(m.Object_Data[7].Element_Num, 0);
        std::string message;
        ASSERT_TRUE(session.Commit(message)) << message;
    }
}

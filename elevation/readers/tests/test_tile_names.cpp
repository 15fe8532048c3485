// Tile names, the world range size, the level list of the import window
// and the mesh-code arithmetic of the mesh readers.
#include <gtest/gtest.h>

#include "elevation/readers/elevation_import.h"
#include "elevation/readers/mesh_readers.h"
#include "elevation/readers/tile_names.h"

TEST(TileNames, NamesAndCorners) {
    // Longitudes past 180 wrap to the west: 200 - 360 = -160 gives W160. Zero takes N and E, and
    // the numbers are padded to two and three digits.
    struct Case {
        int32_t lat, lon;
        const char* name;
    } names[] = {{35, 139, "N35E139"}, {-5, 200, "S05W160"}, {0, 0, "N00E000"}, {-1, -72, "S01W072"}, {-90, 179, "S90E179"}};
    for (const Case& c : names) EXPECT_EQ(Get_IdoKedo_Strings_NSWE(c.lat, c.lon), c.name);

    int32_t lat = 99, lon = 99;
    // The name has longitude first, but the results come back latitude first, the same order as
    // for the NSWE form.
    ASSERT_TRUE(Get_IdoKedo_Value_WENS("w060s10", lat, lon));
    EXPECT_EQ(lat, -10);
    EXPECT_EQ(lon, -60);
    ASSERT_TRUE(Get_IdoKedo_Value_WENS("E100N40.DEM", lat, lon));
    EXPECT_EQ(lat, 40);
    EXPECT_EQ(lon, 100);
    ASSERT_TRUE(Get_IdoKedo_Value_NSWE("n35e139", lat, lon));
    EXPECT_EQ(lat, 35);
    EXPECT_EQ(lon, 139);
    // Names without a corner are refused and change nothing.
    for (const char* bad : {"", "E10N4", "X100N40", "E100X40", "E1a0N40", "E200N40", "readme"}) {
        // The 7s are set anew for each name, so a value written before the refusal would show.
        lat = lon = 7;
        EXPECT_FALSE(Get_IdoKedo_Value_WENS(bad, lat, lon)) << bad;
        EXPECT_EQ(lat, 7);
    }
    EXPECT_FALSE(Get_IdoKedo_Value_NSWE("N3xE139", lat, lon));

    // Keeps the text up to and including the degree sign; without that sign the result is empty.
    EXPECT_EQ(Cut_Degree("北緯35度30分"), "北緯35度");
    EXPECT_EQ(Cut_Degree("35.5"), "");
}

TEST(TileNames, RangeSize) {
    // South and north may be swapped, but west to east keeps its direction: 170 to -170 is -340 +
    // 360 = 20 degrees. Equal longitudes mean the whole circle, 360, and 180 counts the same as
    // -180.
    struct Case {
        int32_t s, w, n, e, width, height;
    } cases[] = {
        {35, 139, 36, 140, 1, 1}, {36, 170, 33, -170, 20, 3}, {0, 10, 1, 10, 360, 1},
        {0, 179, 2, -180, 1, 2},  {0, 179, 2, 180, 1, 2},     {-10, -10, 10, 10, 20, 20},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        Get_SRTM_Range_Size(World_Range{c.s, c.w, c.n, c.e, true}, w, h);
        EXPECT_EQ(w, c.width) << c.w << ".." << c.e;
        EXPECT_EQ(h, c.height) << c.s << ".." << c.n;
    }
    const World_Range r = Normalized_Range(World_Range{36, 139, 33, 180, true});
    EXPECT_EQ(r.SRTM_SIdo, 33);
    EXPECT_EQ(r.SRTM_EIdo, 36);
    EXPECT_EQ(r.SRTM_EKedo, -180);
}

TEST(LevelList, AddsSortsAndDropsRepeats) {
    Contour_Level_List l;
    EXPECT_EQ(l.Add({"0100"}), 1);
    EXPECT_EQ(l.Items, (std::vector<std::string>{"100"}));
    EXPECT_EQ(l.Add({"100.0"}), 0) << "the same value";
    // Text that is no number counts as 0, so "abc" adds an item too. The order is by value; sorted
    // as text, 100 would come before 12.5.
    EXPECT_EQ(l.Add({"12.5", "abc", "-3"}), 3);
    EXPECT_EQ(l.Items, (std::vector<std::string>{"-3", "0", "12.5", "100"}));

    Contour_Level_List c;
    // Four lines give three new items: the second 50 is dropped and "abc" becomes 0.
    EXPECT_EQ(c.Add_Clipboard_Text("50\r\n100\r\n50\r\nabc"), 3);
    EXPECT_EQ(c.Items, (std::vector<std::string>{"0", "50", "100"}));
    Contour_Level_List row;
    EXPECT_EQ(row.Add_Clipboard_Text("10\t20\t30\r\n"), 3) << "a copied row, its line break no empty line";
    EXPECT_EQ(row.Items, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(row.Add_Clipboard_Text("20\t10"), 0);

    Contour_Level_List cut;
    cut.Add({"123.45", "-12.35", "12.5"});
    // Levels are cut down to one decimal, not rounded or cut toward zero: 123.45 gives 123.4 and
    // -12.35 gives -12.4.
    EXPECT_EQ(cut.Levels(), (std::vector<double>{-12.4, 12.5, 123.4}));
    EXPECT_DOUBLE_EQ(Cut_Level(0.3), 0.3) << "a value just under its decimal in binary";
}

TEST(MeshCodes, NeighboursAcrossEveryCarry) {
    // The digits carry by different bases: the third pair counts 0 to 7, the fourth 0 to 9. East
    // of 533947 the 7 turns to 0 and 39 to 40, giving 534040. Level 4 is not handled and yields 0.
    struct Case {
        int32_t code, dx, dy, level, expected;
    } cases[] = {
        {533947, 1, 0, 2, 534040},   {53394509, 1, 0, 3, 53394600}, {533940, -1, 0, 2, 533847},
        {533905, 0, -1, 2, 523975},  {533975, 0, 1, 2, 543905},     {533977, 1, 1, 2, 544000},
        {533900, -1, -1, 2, 523877}, {53394599, 1, 1, 3, 53395600}, {53390090, 0, 1, 3, 53391000},
        {53390000, -1, -1, 3, 52387799}, {53397799, 1, 1, 3, 54400000}, {5339, 1, -1, 1, 5240},
        {5339, 0, 0, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get_Neighbour_MeshCode(c.code, c.dx, c.dy, c.level), c.expected)
            << c.code << " " << c.dx << "," << c.dy;

    // The first two digits are latitude times 1.5, so 53 / 1.5 is about 35.33, and the next two
    // are longitude less 100.
    const Rect_Data p = Mesh_Elevation_Rect(5339, 1);
    EXPECT_FLOAT_EQ(p.Y1, float(53 / 1.5));
    EXPECT_FLOAT_EQ(p.X1, 139);
    EXPECT_FLOAT_EQ(p.X2, 140);
    const Rect_Data s = Mesh_Elevation_Rect(533945, 2);
    EXPECT_FLOAT_EQ(s.X1, float(139 + 5 / 8.0));
    EXPECT_FLOAT_EQ(s.Y2, float((53 * 8 + 5) / 8.0 / 1.5));
    // An eightieth of a degree is one tertiary column: (39 * 80 + 59) / 80 + 100 = 139.7375.
    const Rect_Data t = Mesh_Elevation_Rect(53394509, 3);
    EXPECT_FLOAT_EQ(t.X1, float(((139 - 100) * 80 + 50 + 9) / 80.0 + 100));
}

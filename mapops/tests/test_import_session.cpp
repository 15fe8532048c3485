// The import frame: the editor's map comes back byte for byte on every way
// out but a successful commit, and a commit merges into the earlier map.
#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"

namespace {

// A latitude/longitude map with one square polygon of group 0 and kind 0.
Map_Data Square_Map(float x0, const std::string& name) {
    // Each call builds the same map for the same arguments, which lets the tests compare whole
    // maps by their bytes.
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate.System = System_LatLong;
    h.Coordinate.Datum = Datum_JGD2000;
    h.Coordinate.Projection = Map_Projection::Sanson;
    h.Coordinate.Center = {135, 35};
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
    Add_LineKind(m, "境界", Test_Pattern(0), -1);
    Set_ObjectGroup_LineKind_Link(m, "市区町村\t境界\t\r\n");
    // The ring is closed by repeating its first point as the last; x0 only shifts it, so x0 = 100
    // spans x from 100 to 110.
    Add_Test_Line(m, {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}, {x0, 0}});
    Add_Test_Object(m, 0, name, {0});
    // Empty braces keep the option defaults, so all the finishing steps run and the header's
    // extent is set before a test reads it. The steps must come last, since they work from the
    // lines and objects added above.
    Finish_Imported_Map(m, {}, Program_Option_Info{}, Program_Style_Presets, nullptr);
    return m;
}

}  // namespace

TEST(ImportSession, EveryWayOutButCommitPutsTheMapBack) {
    const Map_Data before = Square_Map(0, "甲");
    const std::string bytes = Map_Bytes(before);
    // Leaving the scope mid-way, an explicit cancel, and a commit after a cancel.
    for (int way = 0; way < 3; ++way) {
        Map_Data map = before;
        Init_Object(map.Edit_Object);
        // The bytes to compare with were taken before this name was set, so the byte comparison
        // below cannot vouch for the working object; it gets its own check.
        map.Edit_Object.Names[0].Name1 = "編集中";
        {
            // The inner scope makes the destructor run before the map is compared. With way 0
            // nothing else puts the map back.
            Import_Session s(map);
            EXPECT_TRUE(s.Had_Data());
            EXPECT_FALSE(Check_MapData_Exists(map));
            // Gives the session something to undo: a line the earlier map does not have.
            Add_Test_Line(map, {{50, 50}, {60, 60}});
            if (way >= 1) s.Restore();
            if (way == 2) {
                std::string message;
                EXPECT_FALSE(s.Commit(message));
                EXPECT_FALSE(message.empty());
            }
        }
        EXPECT_EQ(Map_Bytes(map), bytes) << way;
        EXPECT_EQ(map.Edit_Object.Names[0].Name1, "編集中") << way;
    }
}

TEST(ImportSession, CommitKeepsTheNewMapOrMergesIntoTheEarlierOne) {
    // Into an empty editor the new map stays as built.
    Map_Data empty = Empty_Map();
    {
        Import_Session s(empty);
        EXPECT_FALSE(s.Had_Data());
        // The session holds a reference to this variable, so assigning to it stands in for an
        // import building its map in place.
        empty = Square_Map(100, "乙");
        std::string message;
        ASSERT_TRUE(s.Commit(message)) << message;
    }
    EXPECT_EQ(Map_Bytes(empty), Map_Bytes(Square_Map(100, "乙")));

    // Into a map with data: both maps' objects and lines, one group and one
    // kind joined by name.
    Map_Data map = Square_Map(0, "甲");
    {
        Import_Session s(map);
        map = Square_Map(100, "乙");
        std::string message;
        // Joining is off by default; the single group and single line kind expected below depend
        // on passing true.
        ASSERT_TRUE(s.Commit(message, true)) << message;
        EXPECT_TRUE(s.Ended());
    }
    EXPECT_MAP_VALID(map);
    const Map_Info& h = map.Current_Map_Info;
    EXPECT_EQ(h.Object_Num, 2);
    EXPECT_EQ(h.Line_Num, 2);
    EXPECT_EQ(h.ObjectKind_Num, 1);
    EXPECT_EQ(h.LineKind_Num, 1);
    // The earlier map's objects come first in the merge, so 甲 keeps index 0 and the new 乙 follows
    // at 1.
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "乙");
    // The extent must cover both squares: 0 to 10 from the earlier map and 100 to 110 from the new
    // one.
    EXPECT_FLOAT_EQ(h.Extent.X2, 110);
}

TEST(ImportSession, ARefusedMergeLeavesTheEarlierMap) {
    // A plane rectangular map cannot take latitude/longitude data.
    Map_Data map = Square_Map(0, "甲");
    // Only the coordinate system's description changes; the points keep their numbers. The bytes
    // are taken after this, so they stand for the plane map.
    map.Current_Map_Info.Coordinate = {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}};
    const std::string bytes = Map_Bytes(map);
    {
        Import_Session s(map);
        map = Square_Map(100, "乙");
        std::string message;
        EXPECT_FALSE(s.Commit(message));
        EXPECT_FALSE(message.empty());
    }
    // By now both the refused Commit and the destructor have run, so this also shows that the
    // second leaves the restored map alone.
    EXPECT_EQ(Map_Bytes(map), bytes);
}

TEST(ImportSession, DataAddableOnlyToEmptyOrLatitudeLongitudeMaps) {
    struct Case {
        Coord_System system;
        bool data;
        bool addable;
    } cases[] = {{System_None, false, true},
                 {System_Plane, false, true},
                 {System_LatLong, true, true},
                 {System_None, true, false},
                 {System_Plane, true, false}};
    for (const Case& c : cases) {
        Map_Data m = c.data ? Square_Map(0, "甲") : Empty_Map();
        // Overrides the latitude/longitude system Square_Map sets, so one fixture serves every row
        // with data.
        m.Current_Map_Info.Coordinate.System = c.system;
        std::string message;
        EXPECT_EQ(Check_Data_Addable(m, message), c.addable) << Stored_Number(c.system) << c.data;
        if (!c.addable) {
            EXPECT_EQ(message, "座標系の設定していない地図データおよび平面直角座標系の地図データ上には追加できません。");
        }
    }
}

TEST(ImportSession, TheFinishedCompassTakesTheMarkAndFontOfThePresetsPassed) {
    Map_Data m = Square_Map(0, "甲");
    Program_Option_Info program;
    program.Compass_Size = 12;
    // Square_Map has already finished this map with the program's own presets, so the stamped mark
    // and font can only come from this second run, which must replace the earlier compass.
    Finish_Imported_Map(m, {}, program, Stamped_Style_Presets(), nullptr);
    EXPECT_EQ(m.Map_Compass.Mark.Word, Stamp_Mark_Word);
    EXPECT_EQ(m.Map_Compass.Font.Face, Stamp_Font_Face);
    EXPECT_EQ(m.Map_Compass.Mark.Font.Size, 12);
    EXPECT_TRUE(m.Map_Compass.Visible);
}

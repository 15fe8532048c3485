// The national land text importer on files written from the record layouts:
// boundaries of one or two prefectures with their shared border, the
// islands question, the names, the datasets that join them, and broken
// files that leave the edited map as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "common/program_settings.h"
#include "mapops/import_session.h"
#include "importers/national_land_text.h"
#include "importers/tests/national_land_text_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"

using namespace nlt;

namespace {

// Cells are {column, row, code, prefecture, city, ward}. Chiyoda, Minato and Naka stand side by
// side in row 0, so Minato has a border with each of the other two, and the last of these borders
// lies between two prefectures.
const Cell Chiyoda{0, 0, 13101, "東京都", "", "千代田区"};
const Cell Minato{1, 0, 13103, "東京都", "", "港区"};
const Cell Naka{2, 0, 14104, "神奈川県", "横浜市", "中区"};
// Row 0 starts at 35.7 degrees and a cell is 0.1 degree high, so row -8 runs from 34.9 to 35.0 and
// the whole cell lies below the 35 degree limit.
const Cell Oshima{0, -8, 13361, "東京都", "", "大島町"};  // south of 35 degrees north

// Holds everything one import needs: a folder for the input files, the request, the edited map and
// the answers to the importer's questions. A test writes files, fills the request, calls Run and
// then looks at map, message, warnings and asked. Run resets none of these, so a test that imports
// more than once has to empty the map and the counters itself, or the second import is merged into
// the first.
struct Kokudo_Test : ::testing::Test {
    Temp_Folder dir;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    Kokudo_Text_Request request;
    std::vector<std::string> warnings;
    bool islands = true;
    int asked = 0;
    std::string message;
    ProgressLabel* progress = nullptr;

    void SetUp() override { request.Folder = dir.Path.string(); }
    void Write(const std::string& name, const std::vector<std::string>& lines) { Write_Sjis_File(dir / name, Crlf(lines)); }
    bool Run() {
        // The comma operator counts the question first and then answers it with islands, so asked
        // tells how often the importer wanted an answer, whatever that answer was. Warnings are
        // appended and pile up over several runs.
        Kokudo_Text_Questions q{[&] { return ++asked, islands; }, [&](const std::string& w) { warnings.push_back(w); }};
        return Import_Kokudo_Text({&map, &settings, &Program_Style_Presets}, request, q, progress, message);
    }
    // The Tokyo file of two wards, chosen.
    void Tokyo() {
        Write("N03-11M-13.txt", Grid_N03({Chiyoda, Minato}));
        request.Boundary_Files = {"N03-11M-13.txt"};
    }
    // Lists the first (which = 1) or second name of the objects in a group, in map order, so the
    // expected lists check the order as well. A group that does not exist has index -1 and gives
    // an empty list.
    std::vector<std::string> Names(const std::string& group, int which = 1) const {
        std::vector<std::string> out;
        const int32_t g = Get_ObjGroup_Index(map, group);
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
            if (map.Object_Data[std::size_t(o)].Kind == g)
                out.push_back(which == 1 ? map.Object_Data[std::size_t(o)].Names[0].Name1
                                         : map.Object_Data[std::size_t(o)].Names[0].Name2);
        return out;
    }
    // Returns the first object whose first name matches, which matters where several objects share
    // a name. On a miss it records a failure and hands back object 0 so that the test can go on;
    // the map must therefore hold at least one object.
    const Map_Object& Object(const std::string& name) const {
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
            if (map.Object_Data[std::size_t(o)].Names[0].Name1 == name) return map.Object_Data[std::size_t(o)];
        ADD_FAILURE() << "no object " << name;
        return map.Object_Data[0];
    }
    // The set drops the order of the elements and any repeats, so two objects can be compared by
    // the lines they use alone.
    std::set<int32_t> Lines_of(const Map_Object& o) const {
        std::set<int32_t> s;
        for (const Object_Element& e : o.Element) s.insert(e.Number);
        return s;
    }
};

}  // namespace

// Checks that lines are matched across files and not only within one: the two wards come from
// separate prefecture files, yet their common border has to end up as a single line. The second
// file has the year 2006 so that the map comment shows each file's own year.
TEST_F(Kokudo_Test, TwoPrefecturesBecomeMunicipalitiesSharingTheirBorderInSansonCoordinates) {
    Tokyo();
    Write("N03-11M-14.txt", Grid_N03({Naka}, "2006"));
    request.Boundary_Files.push_back("N03-11M-14.txt");
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Names("市区町村"), (std::vector<std::string>{"東京都千代田区", "東京都港区", "神奈川県横浜市中区"}));
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test;
    // text that follows the two file entries is allowed. The entries stand in the order of
    // Boundary_Files.
    EXPECT_EQ(map.Current_Map_Info.Comment.rfind("使用データファイル:国土数値情報\r\n行政界・海岸線／\\N03-11M-13.txt/2005年\r\n"
                                                 "行政界・海岸線／\\N03-11M-14.txt/2006年\r\n",
                                                 0),
              0u)
        << map.Current_Map_Info.Comment;
    // The border of 港区 and 中区 is one line of both.
    std::set<int32_t> shared;
    // Had each file kept its own copy of the border, the two sets would hold different line
    // numbers and the intersection would be empty.
    const std::set<int32_t> a = Lines_of(Object("東京都港区")), b = Lines_of(Object("神奈川県横浜市中区"));
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(shared, shared.begin()));
    EXPECT_EQ(shared.size(), 1u);
    for (int32_t o = 0; o < 3; ++o) EXPECT_EQ(map.Object_Data[std::size_t(o)].Shape, Shape_Polygon);
    // Latitude/longitude on Sanson's projection about the middle of the box,
    // the Tokyo datum; the south-west corner of 千代田区 where PROJ puts it.
    const Map_Info& h = map.Current_Map_Info;
    EXPECT_EQ(h.Coordinate.System, System_LatLong);
    EXPECT_EQ(h.Coordinate.Projection, Map_Projection::Sanson);
    EXPECT_EQ(h.Coordinate.Datum, Datum_Tokyo);
    // Three cells of 0.1 degree span 139.7 to 140.0 east and 35.7 to 35.8 north, so the middle of
    // the box is 139.85 and 35.75.
    EXPECT_NEAR(h.Coordinate.Center.X, 139.85, 1e-4);
    EXPECT_NEAR(h.Coordinate.Center.Y, 35.75, 1e-4);
    const std::vector<Point_Data> corner = Proj_Sanson({{139.7, 35.7}}, h.Coordinate.Center.X);
    ASSERT_EQ(corner.size(), 1u);
    // Y grows southward on the map, so the south-west corner is X1 with Y2, not Y1. The expected
    // point is projected about the centre the importer chose, since the X of a place depends on
    // that central meridian.
    EXPECT_NEAR(Object("東京都千代田区").Rect.X1, corner[0].X, 2e-3);
    EXPECT_NEAR(Object("東京都千代田区").Rect.Y2, corner[0].Y, 2e-3);
    EXPECT_TRUE(warnings.empty());
}

// The answer decides whether cells south of 35 degrees north are imported. Chiyoda is far enough
// north to stay in each case, so only the presence of Oshima changes with the answer.
TEST_F(Kokudo_Test, TheIslandsQuestionIsAskedForEveryTokyoFile) {
    struct Case {
        const char* File;
        bool Answer;
        std::vector<std::string> Names;
    };
    // The last case repeats the first with an upper-case extension, to show that the file is still
    // recognised as the Tokyo one and the question is still asked.
    for (const Case& c : std::vector<Case>{{"N03-11M-13.txt", false, {"東京都千代田区"}},
                                           {"N03-11M-13.txt", true, {"東京都千代田区", "東京都大島町"}},
                                           {"N03-11M-13.TXT", false, {"東京都千代田区"}}}) {
        SCOPED_TRACE(std::string(c.File) + (c.Answer ? " yes" : " no"));
        // Each case has its own folder, so the .txt and .TXT files never stand side by side; on a
        // file system that ignores letter case they would be one file.
        Temp_Folder folder;
        Write_Sjis_File(folder / c.File, Crlf(Grid_N03({Chiyoda, Oshima})));
        request.Folder = folder.Path.string();
        request.Boundary_Files = {c.File};
        // The map is emptied and the counter reset for each case; otherwise the objects of the
        // case before would be merged in and asked would count on.
        map = Empty_Map();
        islands = c.Answer;
        asked = 0;
        ASSERT_TRUE(Run()) << message;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Names("市区町村"), c.Names);
        // Left out, no line reaches south of 35 degrees north.
        const float south = Proj_Sanson({{139.7, 35.0}}, map.Current_Map_Info.Coordinate.Center.X)[0].Y;
        // A greater Y is further south. On this projection Y depends on latitude alone, so one
        // projected point serves as the limit for lines at any longitude. Oshima's upper edge lies
        // on the limit itself, and its lower edge at 34.9 degrees passes it.
        bool below = false;
        for (int32_t l = 0; l < map.Current_Map_Info.Line_Num; ++l)
            for (const Point_Data& p : map.Line_Data[std::size_t(l)].Points) below |= p.Y > south;
        EXPECT_EQ(below, c.Answer);
    }
    // Another prefecture is not asked about.
    Write("N03-11M-14.txt", Grid_N03({Naka}));
    // The loop left request.Folder pointing at the folder of its last case, so it has to be set
    // back to dir, where the Kanagawa file was just written.
    request.Folder = dir.Path.string();
    request.Boundary_Files = {"N03-11M-14.txt"};
    asked = 0;
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(asked, 0);
}

TEST_F(Kokudo_Test, TheNameOptionsNameTheMunicipalities) {
    Write("N03-11M-01.txt", Grid_N03({{0, 0, 1101, "北海道", "札幌市", "中央区"}, {1, 0, 1202, "北海道", "函館市", ""}}));
    request.Boundary_Files = {"N03-11M-01.txt"};
    struct Case {
        // In the cases below the first flag gives the five-digit code, padded with a zero (1101
        // becomes 01101), the second the full name with the prefecture and the third the name
        // without it. With two flags set, the earlier one fills Name1 and the later one Name2;
        // with a single flag Name2 stays empty.
        std::array<bool, 4> Naming;
        std::vector<std::string> Name1, Name2;
    };
    for (const Case& c : std::vector<Case>{
             {{true, false, false, false}, {"01101", "01202"}, {"", ""}},
             {{false, true, false, false}, {"北海道札幌市中央区", "北海道函館市"}, {"", ""}},
             {{false, false, true, false}, {"札幌市中央区", "函館市"}, {"", ""}},
             {{false, false, false, true}, {"北海道札幌市中央区", "北海道函館市"}, {"", ""}},
             {{true, false, true, false}, {"01101", "01202"}, {"札幌市中央区", "函館市"}},
         }) {
        // Starting from an empty map keeps the names of the case before out of the list, because a
        // second import adds its objects to those already there.
        map = Empty_Map();
        request.Naming = c.Naming;
        ASSERT_TRUE(Run()) << message;
        EXPECT_EQ(Names("市区町村"), c.Name1);
        EXPECT_EQ(Names("市区町村", 2), c.Name2);
    }
}

TEST_F(Kokudo_Test, AReferenceToALineNoFileHoldsIsReportedAndTheRestIsBuilt) {
    // The replacement key is 12 characters long, like the one it overwrites, so the rest of the
    // record keeps its columns and the only damage is a reference that leads nowhere.
    std::vector<std::string> lines = Grid_N03({Chiyoda});
    // The first reference of the area names a line that is not there.
    for (std::string& l : lines)
        if (l.rfind(H_Key(0, 0), 0) == 0) l.replace(0, 12, "HXXXXXGRIDKY");
    Write("N03-11M-13.txt", lines);
    request.Boundary_Files = {"N03-11M-13.txt"};
    // An unknown line key is no reason to refuse the file: the run succeeds, one warning is given
    // and the ward is still made from its remaining lines.
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(warnings, (std::vector<std::string>{"行政界データにエラーが存在します。"}));
    EXPECT_EQ(Names("市区町村"), (std::vector<std::string>{"東京都千代田区"}));
}

TEST_F(Kokudo_Test, DiscoveryKeepsTheDatumEditionsApartAndIgnoresLetterCase) {
    // The files hold nothing but an x, so whatever is found here is found by name alone, without
    // reading the contents.
    for (const char* name : {"N03-11M-13.txt", "N03-11M-2K-13.txt", "n03-11m-14.TXT", "N03-11M-15.csv", "N02-05.txt",
                             "N02-05-2K.txt", "W15-05.txt", "w13-05.txt", "P02-11M-13.txt", "N01-11M-台帳.txt",
                             "N01-11M-13.txt", "c26-59l.txt"})
        Write_File(dir / name, "x\r\n");
    const Kokudo_Text_Files tokyo = Find_Kokudo_Text_Files(dir.Path.string(), Datum_Tokyo);
    // The prefecture code comes from the end of the name. The 2K file belongs to the other datum
    // and is left out, as is number 15, which has the extension .csv.
    EXPECT_EQ(tokyo.Boundaries, (std::vector<std::pair<int32_t, std::string>>{{13, "N03-11M-13.txt"}, {14, "n03-11m-14.TXT"}}));
    EXPECT_EQ(tokyo.Rail_File, "N02-05.txt");
    EXPECT_EQ(tokyo.River_File, "W15-05.txt");
    EXPECT_EQ(tokyo.River_Attr_File, "w13-05.txt");
    EXPECT_EQ(tokyo.Road_Ledger_File, "N01-11M-台帳.txt");
    EXPECT_EQ(tokyo.Reclaimed_File, "c26-59l.txt");
    EXPECT_TRUE(tokyo.Roads && tokyo.Facilities && tokyo.Reclaimed && tokyo.Railways && tokyo.Rivers);
    const Kokudo_Text_Files jgd = Find_Kokudo_Text_Files(dir.Path.string(), Datum_JGD2000);
    EXPECT_EQ(jgd.Boundaries, (std::vector<std::pair<int32_t, std::string>>{{13, "N03-11M-2K-13.txt"}}));
    EXPECT_EQ(jgd.Rail_File, "N02-05-2K.txt");
    // Railways is missing from this line because N02-05-2K.txt does provide them for this datum;
    // the other datasets have no 2K file in the folder.
    EXPECT_FALSE(jgd.Roads || jgd.Facilities || jgd.Reclaimed || jgd.Rivers);
    struct Code_Case {
        const char* Name;
        Geodetic_Datum Datum;
        int32_t Code;
    };
    // Three kinds of result are told apart: the code itself, -1 for a name of the other datum's
    // edition, and 0 for a name of the right edition whose ending is not a number. The 2K mark
    // counts in lower case too.
    for (const Code_Case& c : std::vector<Code_Case>{{"N03-11M-13.txt", Datum_Tokyo, 13},
                                                     {"N03-11M-13.txt", Datum_JGD2000, -1},
                                                     {"N03-11M-2K-47.txt", Datum_JGD2000, 47},
                                                     {"N03-11M-2k-47.txt", Datum_Tokyo, -1},
                                                     {"N03-11M-XX.txt", Datum_Tokyo, 0}})
        EXPECT_EQ(Kokudo_Pref_Code(c.Name, c.Datum), c.Code) << c.Name << " " << Stored_Number(c.Datum);
}

// A successful import first gives a map worth protecting. Each case then spoils one thing, and the
// run must fail with the message for that fault while the map still serialises to the same bytes.
TEST_F(Kokudo_Test, RefusedOrBrokenRunsLeaveTheEditedMapByteForByte) {
    Tokyo();
    ASSERT_TRUE(Run()) << message;
    const std::string before = Map_Bytes(map);
    std::vector<std::string> good = Grid_N03({Chiyoda, Minato});
    std::vector<std::string> huge = good;
    // This record claims 999999 points although only a handful of lines follow. The importer has
    // to compare the count with the lines that are left and refuse it, as the expected message
    // says.
    huge[3] = Rec{}.C(1, "L").C(4, "HUGE01").C(28, "GRIDKY").C(46, R(999999, 6));
    std::vector<std::string> refs = good;
    // Each area record is replaced by one that claims 900000 line references, which puts the same
    // check on counts to the test in the area section.
    for (std::string& l : refs)
        if (l.rfind("A", 0) == 0) l = Rec{}.C(1, "A").C(36, R(13101, 10)).C(46, R(900000, 6));
    Arc_File rail;
    rail.Attributes = {Rail_Record("0000000001", 2, "山手線")};
    // Taking off the last line leaves the railway file one line short of what its counts announce.
    // The boundaries are read before it, so this failure comes when much of the new map is already
    // built.
    std::vector<std::string> rail_cut = Arc_Lines(rail);
    rail_cut.pop_back();
    struct Case {
        const char* What;
        // Prepare runs after the request and the files are put back in order, so each case
        // describes just its own damage. The lambdas capture by reference and act on the fixture
        // directly.
        std::function<void()> Prepare;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"no prefecture", [&] { request.Boundary_Files.clear(); }, "都道府県を最低一つは選択してください。"},
        {"no name option", [&] { request.Naming = {}; }, "オブジェクト名を設定してください。"},
        {"missing file", [&] { request.Boundary_Files = {"N03-11M-12.txt"}; }, "N03-11M-12.txtを開けません。"},
        {"cut in the attributes", [&] { Write("N03-11M-13.txt", {good[0]}); }, "途中で終わって"},
        {"cut in the point lines", [&] { Write("N03-11M-13.txt", std::vector<std::string>(good.begin(), good.begin() + 5)); },
         "途中で終わって"},
        {"too many points", [&] { Write("N03-11M-13.txt", huge); }, "件数が残りの行数を超えています"},
        {"too many references", [&] { Write("N03-11M-13.txt", refs); }, "件数が残りの行数を超えています"},
        {"railway file cut after the boundaries were built",
         [&] {
             Write("N02-05.txt", rail_cut);
             request.Railways = {false, true, false};
         },
         "件数が残りの行数を超えています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The reset has to come before Prepare, or it would undo the damage. Tokyo rewrites the
        // boundary file and the file list, and the options and the railway file of an earlier case
        // are cleared; remove does nothing when the file is not there.
        Tokyo();
        request.Naming = {false, true, false, false};
        request.Railways = {};
        std::filesystem::remove(dir / "N02-05.txt");
        c.Prepare();
        EXPECT_FALSE(Run());
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_EQ(Map_Bytes(map), before);
    }
}

TEST_F(Kokudo_Test, AMapInTheEditorGetsTheImportMergedIn) {
    Tokyo();
    ASSERT_TRUE(Run()) << message;
    ASSERT_TRUE(Run()) << message;
    // Two wards from each run make four objects: the second import is added to the first and does
    // not replace objects of the same name.
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 4);
}

// ---- the datasets that join the boundaries ---------------------------------------

namespace {

// Arcs of n points from cell corner (i, j) eastward, inside the grid.
Line East_Arc(const std::string& key, int i, int j, int n, int step = 100) {
    // Coordinates are in tenths of a second of arc, 36000 to the degree, so a cell is 3600 units
    // wide. With the default step, six points run from 200 to 700 units and stay well inside one
    // cell.
    Line l{key, {}};
    for (int k = 0; k < n; ++k) l.Points.push_back({Grid_X(i) + 200 + k * step, Grid_Y(j) + 200});
    return l;
}
// Half of a cell's 3600 units, which is 0.05 degree in from the corner each way.
Raw_Point Middle(int i, int j) { return {Grid_X(i) + 1800, Grid_Y(j) + 1800}; }

}  // namespace

// Arcs are tested against the surrounding box and stations against the outline of the wards. The
// two wards touch only at a corner, so the box holds places that belong to neither, and the two
// tests give different results there.
TEST_F(Kokudo_Test, RailwaysTakeTheirKindsArcsInTheBoxAndStationsInTheOutline) {
    // 千代田区 and a ward diagonal to it: the box holds the empty cell (0, 1).
    Write("N03-11M-13.txt", Grid_N03({Chiyoda, {1, 1, 13103, "東京都", "", "港区"}}));
    request.Boundary_Files = {"N03-11M-13.txt"};
    Arc_File f;
    // The first point is 200 units into cell (1, 0), an empty cell of the box; the second is
    // already 30200 units in, far beyond the cell's 3600. One point in the box is enough to keep
    // the arc.
    Line partly = East_Arc("AR0002KEY002", 1, 0, 7, 30000);  // one point inside, the others east of the box
    f.Arcs = {East_Arc("AR0001KEY001", 0, 0, 6), partly, East_Arc("AR0003KEY003", 10, 10, 3)};
    // The first section keeps two of its three arcs. The second has only the arc outside the box
    // and the third has none, so 消えた線, which belongs to the second, gives no object.
    f.Areas = {{"0000000001", {"AR0001KEY001", "AR0002KEY002", "AR0003KEY003"}},
               {"0000000002", {"AR0003KEY003"}},
               {"0000000003", {}}};
    f.Nodes = {{Middle(0, 0), true, "E000000001"},
               {Middle(0, 1), true, "E000000002"},   // in the box, outside the wards
               {Middle(5, 5), true, "E000000003"},   // outside the box
               {Middle(1, 1), false, "E000000004"}}; // not a station
    f.Points = {Station_Record("E000000001", "東京"), Station_Record("E000000002", "有楽町"),
                Station_Record("E000000003", "遠く"), Station_Record("E000000004", "分岐")};
    // The second argument is the kind of line: 1 goes to 新幹線, 2 to ＪＲ線 and 4 to 公営・私鉄線. The kinds
    // are mixed on purpose, so a section's records must be filtered one by one.
    f.Attributes = {Rail_Record("0000000001", 2, "山手線"), Rail_Record("0000000001", 1, "東海道新幹線"),
                    Rail_Record("0000000002", 2, "消えた線"), Rail_Record("0000000001", 2, "京浜東北線"),
                    Rail_Record("0000000001", 4, "都営線")};
    Write("N02-05.txt", Arc_Lines(f));
    struct Case {
        std::array<bool, 3> Boxes;
        bool Suffix;
        std::vector<std::string> Groups;  // the railway groups made
        std::vector<std::string> Objects; // of the last one
        const char* Station;
    };
    for (const Case& c : std::vector<Case>{{{false, true, false}, true, {"ＪＲ線"}, {"山手線", "京浜東北線"}, "東京駅"},
                                           {{false, false, true}, false, {"公営・私鉄線"}, {"都営線"}, "東京"}}) {
        map = Empty_Map();
        request.Railways = c.Boxes;
        request.Stations = true;
        request.Station_Suffix = c.Suffix;
        ASSERT_TRUE(Run()) << message;
        // A group must exist exactly when its box was ticked and must not be created empty for the
        // others.
        for (const char* g : {"新幹線", "ＪＲ線", "公営・私鉄線"})
            EXPECT_EQ(Get_ObjGroup_Index(map, g) >= 0, std::find(c.Groups.begin(), c.Groups.end(), g) != c.Groups.end()) << g;
        EXPECT_EQ(Names(c.Groups[0]), c.Objects);
        // Both kept arcs, the partly inside one whole; not joined (apart).
        const Map_Object& o = Object(c.Objects[0]);
        // The second arc keeps all 7 points although six lie outside the box: arcs are taken or
        // left as a whole and are not clipped.
        ASSERT_EQ(o.Element_Num, 2);
        EXPECT_EQ(map.Line_Data[std::size_t(o.Element[0].Number)].Point_Num, 6);
        EXPECT_EQ(map.Line_Data[std::size_t(o.Element[1].Number)].Point_Num, 7);
        const int32_t kind = map.Line_Data[std::size_t(o.Element[0].Number)].Kind[0].Kind;
        EXPECT_EQ(map.LineKind_Data[std::size_t(kind)].Name, c.Groups[0]);
        // Only the first node passes every test: it is a station and it lies in a ward. The suffix
        // option adds 駅 to its name in the first case.
        EXPECT_EQ(Names("駅"), (std::vector<std::string>{c.Station}));
        EXPECT_NE(map.Current_Map_Info.Comment.find("鉄道／\\N02-05.txt/2006年\r\n"), std::string::npos);
    }
    // Without a point section the first railway record is still read.
    Arc_File bare = f;
    bare.Points.clear();
    bare.Nodes.clear();
    Write("N02-05.txt", Arc_Lines(bare));
    map = Empty_Map();
    request.Railways = {false, true, false};
    request.Stations = false;
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Names("ＪＲ線"), (std::vector<std::string>{"山手線", "京浜東北線"}));
}

TEST_F(Kokudo_Test, RiversGatherTheirSectionsUnderTheRegisterNames) {
    Tokyo();
    Arc_File f;
    f.Arcs = {East_Arc("RV0001KEY001", 0, 0, 3), East_Arc("RV0002KEY002", 1, 0, 4), East_Arc("RV0003KEY003", 0, 0, 2, 900)};
    f.Areas = {{"S000000001", {"RV0001KEY001"}}, {"S000000002", {"RV0002KEY002"}}, {"S000000003", {"RV0003KEY003"}}};
    f.Points = {"point section line"};
    // The last argument is the class of the section. The first tick accepts classes 1, 2 and 5
    // here but not 3. The refused class 3 record must not mark S000000002 as used, since the next
    // record for that section is the one that counts.
    f.Attributes = {River_Record("S000000001", "860001", 1),  // 多摩川
                    River_Record("S000000001", "860002", 1),  // the same section again: passed over
                    River_Record("S000000002", "860001", 3),  // a class not ticked
                    River_Record("S000000002", "860001", 5),  // handled: 多摩川's second section
                    River_Record("S000000003", "860003", 2)}; // the last record, no register name
    Write("W15-05.txt", Arc_Lines(f));
    // The register gives the name for a river code. The name of 860003 is blank, so that river is
    // called by its code and its second name stays empty, while 多摩川 has its code as second name.
    Write("W13-05.txt", {Header("2004"), Rec{}.C(6, "860001").C(13, "多摩川"), Rec{}.C(6, "860003").C(13, "   ")});
    request.River_Classes = {true, false, false};
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Names("河川"), (std::vector<std::string>{"多摩川", "860003"}));
    EXPECT_EQ(Names("河川", 2), (std::vector<std::string>{"860001", ""}));
    EXPECT_EQ(Object("多摩川").Element_Num, 2);
    EXPECT_NE(map.Current_Map_Info.Comment.find("河川／\\W15-05.txt/2006年\r\n河川台帳／\\W13-05.txt/2004年\r\n"),
              std::string::npos);
}

TEST_F(Kokudo_Test, FacilitiesOfTheTickedClassesAndTownHallsAsRepresentativePoints) {
    Tokyo();
    const Raw_Point hall = Middle(0, 0);
    // Only the 区役所 record gives a town hall; the branch office of 港区 does not count. The last
    // university lies at cell (7, 7), outside both wards, and the 専修学校 belongs to a class that is
    // not ticked.
    Write("P02-11M-13.txt", {Header("2006"), Facility_Record(hall, 13101, "区役所", "千代田区役所", "千代田区"),
                             Facility_Record(Middle(1, 0), 13103, "区役所出張所", "港区出張所", "港区"),
                             Facility_Record(Middle(0, 0), 13101, "大学", "国立○○大学", "国"),
                             Facility_Record(Middle(1, 0), 13103, "短期大学", "私立□□短期大学", ""),
                             Facility_Record(Middle(1, 0), 13103, "高等専門校", "都立△△高専", "東京都"),
                             Facility_Record(Middle(1, 0), 13103, "専修学校", "◇◇専門学校", ""),
                             Facility_Record(Middle(7, 7), 13103, "大学", "遠い大学", "")});
    // A file of the other datum's edition lies in the same folder, and its university must not
    // appear in the result.
    Write("P02-11M-2K-13.txt", {Header("2006"), Facility_Record(Middle(0, 0), 13101, "大学", "別版大学", "")});
    // The fifth flag covers 大学, 短期大学 and 高等専門校 together and collects them in one group.
    request.Facilities = {false, false, false, false, true};
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Names("高専・短大・大学"), (std::vector<std::string>{"○○大学", "□□短期大学", "東京都立△△高専"}));
    // 千代田区 stands at its town hall; 港区 has none and is listed.
    const Point_Data p = Proj_Sanson({{(hall.first) / 36000.0, hall.second / 36000.0}},
                                     map.Current_Map_Info.Coordinate.Center.X)[0];
    EXPECT_NEAR(Object("東京都千代田区").Center[0].X, p.X, 2e-3);
    EXPECT_NEAR(Object("東京都千代田区").Center[0].Y, p.Y, 2e-3);
    const std::string& comment = map.Current_Map_Info.Comment;
    EXPECT_EQ(comment.rfind("使用データファイル:国土数値情報\r\n役所位置／\\P02-11M-13.txt/2006年\r\n", 0), 0u) << comment;
    EXPECT_NE(comment.find("次のオブジェクトは重心位置に代表点が設定されました。\r\n原因としては公共施設データと行政界データの年次が違うことが考えられます。\r\n\r\n東京都港区\r\n"),
              std::string::npos)
        << comment;
    // The hall is in the middle of a square ward, close to where the centroid falls, so the
    // coordinates above would fit either. That the ward is missing from the list is what shows its
    // town hall was used.
    EXPECT_EQ(comment.find("東京都千代田区\r\n"), std::string::npos);
}

TEST(Kokudo_Names, FacilityNamesFollowTheAdministratorRules) {
    struct Case {
        const char *Name, *Admin, *Result;
    };
    // 都立 is replaced by the administrator's name and 立, 国立 and 私立 are dropped, and a name that
    // already starts with its administrator stays as it is. Any other administrator is put in
    // front, except the bare 宗教法人, which names nobody in particular.
    for (const Case& c : std::vector<Case>{{"都立西高等学校", "東京都", "東京都立西高等学校"},
                                           {"国立○○大学", "国", "○○大学"},
                                           {"横浜市立△△小学校", "横浜市", "横浜市立△△小学校"},
                                           {"○○学園高等学校", "学校法人○○学園", "学校法人○○学園○○学園高等学校"},
                                           {"私立□□幼稚園", "", "□□幼稚園"},
                                           {"聖○○教会幼稚園", "宗教法人", "聖○○教会幼稚園"}})
        EXPECT_EQ(Facility_Object_Name(c.Name, c.Admin), c.Result) << c.Name;
}

TEST(Kokudo_Names, ReclaimedLandAttributesSpellTheKindAndUse) {
    struct Case {
        const char *Kind, *Use, *Text;
    };
    // The two digits of the kind have to be read together: 18 is a waste disposal site but 28 is
    // drainage in progress. A blank kind reads as decade 00, and a use that is blank or 7 leaves
    // its text empty while the tab before it remains.
    for (const Case& c : std::vector<Case>{{"13", "2", "昭和30年代に埋立が完了した区域\t工業用地・発電所用地等"},
                                           {"24", "1", "昭和40年代に干拓が完了した区域\t農地"},
                                           {"27", "9", "年代不明の干拓地\t不明"},
                                           {"18", "6", "廃棄物埋立処分地\tその他"},
                                           {"19", "4", "埋立計画区域\t住宅・都市用地"},
                                           {"28", "3", "現在干拓中の区域（廃棄物埋立処分地を除く)\t道路・鉄道・倉庫等の運輸流通施設"},
                                           {"  ", " ", "昭和00年代に埋立が完了した区域\t"},
                                           {"10", "7", "年代不明の埋立地\t"}}) {
        // The two numbers before the kind are three characters wide and are copied with their
        // leading spaces, hence the blanks in the expected text.
        const std::string rec = Rec{}.C(1, "U").C(4, "1310100001").C(22, "  2").C(25, " 11").C(28, c.Kind).C(32, c.Use);
        EXPECT_EQ(Umetate_Attribute(rec), std::string("  2\t 11\t") + c.Text) << c.Kind;
    }
}

TEST_F(Kokudo_Test, ReclaimedLandAreasKeepTheirNamesAndAttributes) {
    Tokyo();
    Arc_File f;
    f.Arcs = {East_Arc("UM0001KEY001", 0, 0, 4), East_Arc("UM0002KEY002", 1, 0, 3)};
    f.Areas = {{"1310100001", {"UM0001KEY001"}}, {"1310300001", {"UM0002KEY002"}}};
    auto rec = [](const char* code, const char* kind) {
        return std::string(Rec{}.C(1, "U").C(4, code).C(22, "  2").C(25, "  1").C(28, kind).C(32, "2"));
    };
    // Four records lead to three objects. The first two are identical, while the last names the
    // first area again but with another kind.
    f.Attributes = {rec("1310100001", "13"), rec("1310100001", "13"), rec("1310300001", "24"), rec("1310100001", "18")};
    Write("C26-59L.txt", Arc_Lines(f));
    request.Reclaimed = true;
    ASSERT_TRUE(Run()) << message;
    // Two areas share their last five characters, and keep the same name.
    EXPECT_EQ(Names("埋立・干拓区域"), (std::vector<std::string>{"埋立干拓00001", "埋立干拓00001", "埋立干拓00001"}));
    const int32_t g = Get_ObjGroup_Index(map, "埋立・干拓区域");
    EXPECT_EQ(map.ObjectKind_Data[std::size_t(g)].DefAttr_Num, 4);
    // All three objects have the same name and Object returns the first, so these are the
    // attributes of the first record.
    EXPECT_EQ(Object("埋立干拓00001").DefAttr_Data, "  2\t  1\t昭和30年代に埋立が完了した区域\t工業用地・発電所用地等");
    EXPECT_NE(map.Current_Map_Info.Comment.find("埋立・干拓区域／\\C26-59L.txt\r\n"), std::string::npos);
}

TEST_F(Kokudo_Test, RoadsMergeTouchingSegmentsAndDropRepeatedLines) {
    Tokyo();
    auto road = [](long long code, std::vector<Raw_Point> pts) {
        std::vector<std::string> out{Rec{}.C(1, "L").C(36, R(code, 10)).C(46, R(long(pts.size()), 6))};
        Add_Point_Lines(out, pts);
        return out;
    };
    const int x = Grid_X(0) + 100, y = Grid_Y(0) + 100;
    std::vector<std::string> lines{Header("2003"), Rec{}.C(1, "SIZE").C(9, R(1, 8)).C(17, R(10, 8)), "node"};
    // Road 1001 has two segments that meet at x + 100 and a third that starts 700 units further
    // on. Road 2002 has the same segment twice, and road 3003 is of a class that is not ticked.
    for (const auto& r : {road(1001, {{x, y}, {x + 100, y}}), road(1001, {{x + 100, y}, {x + 200, y}}),
                          road(1001, {{x + 900, y}, {x + 1000, y}}), road(2002, {{x, y + 500}, {x + 300, y + 500}}),
                          road(2002, {{x, y + 500}, {x + 300, y + 500}}), road(3003, {{x, y + 900}, {x + 50, y + 900}})})
        lines.insert(lines.end(), r.begin(), r.end());
    Write("N01-11M-13.txt", lines);
    // The ledger links a road code to its class and name; the road file itself carries only the
    // code.
    auto ledger = [](long long code, int cls, const char* name) {
        return std::string(Rec{}.C(1, "D").C(4, R(code, 10)).C(17, R(cls, 2)).B(19, name).B(43, ""));
    };
    Write("N01-11M-台帳.txt", {Header("2003"), Rec{}.C(1, "COUNT").C(41, R(3, 8)), ledger(1001, 2, "国道１号"),
                               ledger(2002, 2, "国道２号"), ledger(3003, 1, "首都高速")});
    request.Road_Classes = {false, true, false};
    request.TownHall_Points = false;
    Progress_Recorder steps;
    progress = &steps;
    ASSERT_TRUE(Run()) << message;
    // steps is local to this test, so the member pointer is cleared once it has served, and the
    // later run reports to nobody.
    progress = nullptr;
    // The roads are set and the lines converted under their captions.
    const auto roads = std::find(steps.calls.begin(), steps.calls.end(), "start 道路設定中 100");
    ASSERT_NE(roads, steps.calls.end());
    // The caption is started only after the display has been shown, so show must be the call
    // directly before it.
    EXPECT_EQ(*std::prev(roads), "show");
    // Only the start of the text is compared, because the number after the caption is not what is
    // tested here.
    const auto converted = std::find_if(steps.calls.begin(), steps.calls.end(),
                                        [](const std::string& c) { return c.rfind("start ラインデータ変換中 ", 0) == 0; });
    ASSERT_NE(converted, steps.calls.end());
    EXPECT_GT(converted, roads);
    // Only 一般国道: its group and line kind are the first after the boundaries.
    EXPECT_EQ(Get_ObjGroup_Index(map, "一般国道"), 1);
    EXPECT_EQ(Get_ObjGroup_Index(map, "高速道路"), -1);
    EXPECT_EQ(Names("一般国道"), (std::vector<std::string>{"国道１号", "国道２号"}));
    const Map_Object& one = Object("国道１号");
    // Three segments become two elements: the touching pair shares its middle point and has 2 + 2
    // - 1 = 3 points, and the distant one stays separate.
    ASSERT_EQ(one.Element_Num, 2);
    EXPECT_EQ(map.Line_Data[std::size_t(one.Element[0].Number)].Point_Num, 3);  // the touching pair merged
    EXPECT_EQ(Object("国道２号").Element_Num, 1);                                 // the repeat left out
    EXPECT_NE(map.Current_Map_Info.Comment.find("道路／\\N01-11M-13.txt/2003年\r\n道路台帳／\\N01-11M-台帳.txt/2003年\r\n"),
              std::string::npos);
    // Without the ledger the roads are not read, though still ticked.
    std::filesystem::remove(dir / "N01-11M-台帳.txt");
    // The class that the tick selects by stands in the ledger, so without it no road can be
    // chosen; the import still succeeds with the boundaries alone.
    map = Empty_Map();
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Get_ObjGroup_Index(map, "一般国道"), -1);
    EXPECT_EQ(map.Current_Map_Info.Comment.find("道路／"), std::string::npos);
}

TEST_F(Kokudo_Test, TwoFilesOfOnePrefectureStageTheirCommonLinesOnce) {
    Tokyo();
    ASSERT_TRUE(Run()) << message;
    const int32_t lines_of_one = map.Current_Map_Info.Line_Num;
    Write("N03-12M-13.txt", Grid_N03({Chiyoda, Minato}, "2007"));
    // Both editions are listed under code 13, so a prefecture code does not identify a single
    // file.
    EXPECT_EQ(Find_Kokudo_Text_Files(dir.Path.string(), Datum_Tokyo).Boundaries,
              (std::vector<std::pair<int32_t, std::string>>{{13, "N03-11M-13.txt"}, {13, "N03-12M-13.txt"}}));
    map = Empty_Map();
    request.Boundary_Files = {"N03-11M-13.txt", "N03-12M-13.txt"};
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(map.Current_Map_Info.Line_Num, lines_of_one);
    // Names that occur in both files are told apart by a number for the edition, -1 for the first
    // file chosen and -2 for the second.
    EXPECT_EQ(Names("市区町村"), (std::vector<std::string>{"東京都千代田区-1", "東京都港区-1", "東京都千代田区-2", "東京都港区-2"}));
    // Objects 0 and 2 are 千代田区 from each file. Using the same line numbers shows that the second
    // file's lines were recognised and not added again.
    EXPECT_EQ(Lines_of(map.Object_Data[0]), Lines_of(map.Object_Data[2]));
}

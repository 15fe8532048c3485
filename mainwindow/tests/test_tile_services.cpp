// The tile-service tables: every row's addresses and cache file names for a
// given zoom and tile, the TMS rows, the legacy index map, safe file names
// and the endpoint configuration.
#include <gtest/gtest.h>

#include <set>

#include "common/text_encoding.h"
#include "mainwindow/tests/settings_fixture.h"
#include "mainwindow/tile_services.h"

using namespace settings_test;

namespace {

// Endpoints shared by the table tests. The final "/" after gsi and the blanks around the osm "="
// are deliberate: both must vanish without a reported problem, or the addresses expected below
// would not match.
Tile_Endpoint_Config Test_Endpoints() {
    std::string problems;
    Tile_Endpoint_Config c = Parse_Tile_Endpoint_Config(
        "gsi=https://gsi.test/\n"
        "osm = https://osm.test\n"
        "agriculture=http://agri.test/tiles\n"
        "oldmap=https://old.test/maps\n"
        "oldmap_set=kanto,2man,首都圏,1896～1909年,16\n"
        "oldmap_set=chukyo,5man,中京圏,1888～1898年,15\n",
        &problems);
    EXPECT_EQ(problems, "");
    return c;
}

}  // namespace

TEST(TileServices, EveryNationalServiceRow) {
    const Tile_Service_Tables t = Build_Tile_Services(Test_Endpoints());
    ASSERT_EQ(t.Tile_Service_List.size(), 16u);
    const struct {
        const char* path;
        int min, max;
        const char* ext;
    } rows[16] = {{"std", 2, 17, ".png"},        {"pale", 12, 17, ".png"},      {"blank", 5, 14, ".png"},
                  {"english", 5, 11, ".png"},    {"relief", 5, 15, ".png"},     {"ort", 13, 18, ".jpg"},
                  {"ort_USA10", 15, 17, ".png"}, {"ort_old10", 15, 17, ".png"}, {"gazo1", 10, 17, ".jpg"},
                  {"gazo2", 15, 17, ".jpg"},     {"gazo3", 15, 17, ".jpg"},     {"gazo4", 15, 17, ".jpg"},
                  {"toho1", 15, 17, ".jpg"},     {"toho2", 15, 18, ".jpg"},     {"toho3", 15, 18, ".jpg"},
                  {"toho4", 15, 18, ".jpg"}};
    // Collects the menu names; a repeated one would leave the set smaller than 16.
    std::set<std::string> names;
    for (int i = 0; i < 16; ++i) {
        const Tile_Service& s = t.Tile_Service_List[i];
        SCOPED_TRACE(s.Menu_Name);
        EXPECT_EQ(s.TMS, 0);
        EXPECT_EQ(s.Min_Zoom, rows[i].min);
        EXPECT_EQ(s.Max_Zoom, rows[i].max);
        EXPECT_EQ(s.Extension, rows[i].ext);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(s.Menu_Name.rfind("国土地理院：", 0), 0u);
        EXPECT_EQ(s.Reserved, "");
        // Zoom 15 is outside the range of some rows, such as "english" with 5 to 11, and an
        // address is still expected. Tile_Address therefore does not apply Min_Zoom and Max_Zoom;
        // a caller has to respect them.
        EXPECT_EQ(Tile_Address(s, 15, 29105, 12903),
                  "https://gsi.test/xyz/" + std::string(rows[i].path) + "/15/29105/12903" + rows[i].ext);
        EXPECT_EQ(Tile_Cache_File_Name(s, 15, 29105, 12903), s.Menu_Name + "-15-29105-12903" + rows[i].ext);
        names.insert(s.Menu_Name);
        EXPECT_NE(s.Credit.find("\r\n"), std::string::npos);
    }
    EXPECT_EQ(names.size(), 16u);  // distinct: they keep the cache files apart
    EXPECT_EQ(t.Tile_Service_List[0].Credit, "国土地理院\r\n地理院地図(標準地図)");
    EXPECT_EQ(t.Tile_Service_List[4].Credit,
              "国土地理院：地理院地図（色別標高図）\r\n 海域部は海上保安庁海洋情報部の資料を使用して作成");
    EXPECT_EQ(t.Tile_Service_List[6].Credit, "国土地理院\r\n空中写真（1945～1950年））");
}

TEST(TileServices, SingleServicesAndTheHistoricalCatalogue) {
    const Tile_Service_Tables t = Build_Tile_Services(Test_Endpoints());
    EXPECT_EQ(Tile_Address(t.Tile_Service_OSM, 2, 3, 1), "https://osm.test/2/3/1.png");
    EXPECT_EQ(t.Tile_Service_OSM.Credit, "(C)OpenStreetMap contributors");
    EXPECT_EQ(t.Tile_Service_OSM.Menu_Name, "オープンストリートマップ");
    EXPECT_EQ(Tile_Address(t.Tile_Service_Kanto, 10, 909, 403),
              "http://agri.test/tiles/ws/tmc/1.0.0/Kanto_Rapid-900913-L/10/909/403.jpg");
    EXPECT_EQ(t.Tile_Service_Kanto.Credit,
              "歴史的農業環境WMS配信サービス(関東平野)\r\n"
              "独立行政法人農業環境技術研究所/農業・食品産業技術研究機構");
    EXPECT_EQ(t.Tile_Service_Kanto.TMS, 0);  // these tile caches count rows from the north
    EXPECT_EQ(Tile_Address(t.Tile_Service_Kiban, 14, 14552, 6451),
              "http://agri.test/tiles/ws/tmc/1.0.0/KBN25000ANF-900913-L/14/14552/6451.png");
    EXPECT_EQ(t.Tile_Service_Kiban.Min_Zoom, 14);

    ASSERT_EQ(t.Tile_Service_OldMap_List.size(), 2u);
    const Tile_Service& o = t.Tile_Service_OldMap_List[0];
    EXPECT_EQ(o.Menu_Name, "Raveloマップ：首都圏（1896～1909年）");
    EXPECT_EQ(o.Credit, "Raveloマップ on the web\r\n首都圏（1896～1909年）");
    // The value -1 selects rows counted from the south; the other services carry 0.
    EXPECT_EQ(o.TMS, -1);
    EXPECT_EQ(o.Min_Zoom, 8);
    EXPECT_EQ(t.Tile_Service_OldMap_List[1].Max_Zoom, 15);
    // Rows counted from the south: row 2^z - 1 - y in the address and the file name.
    EXPECT_EQ(Tile_Address(o, 12, 3638, 1612), "https://old.test/maps/kanto/2man/12/3638/2483.png");
    // At zoom 12 there are 4096 rows, so 4096 - 1 - 1612 = 2483. The cache name uses the flipped
    // row like the address does.
    EXPECT_EQ(Tile_Cache_File_Name(o, 12, 3638, 1612), o.Menu_Name + "-12-3638-2483.png");
    // Zoom 0 has one row, which flips onto itself: 1 - 1 - 0 = 0. It is also below the row's
    // Min_Zoom of 8.
    EXPECT_EQ(Tile_Address(o, 0, 0, 0), "https://old.test/maps/kanto/2man/0/0/0.png");

    // Build_Tile_Services does not assign this array, so the values are the defaults of the tables
    // type. Old indices 5 to 9 all lead to 10, hence the map cannot be reversed.
    EXPECT_EQ(t.Old_Tile_Index_Map, (std::array<int32_t, 11>{5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 11}));
}

TEST(TileServices, NoServerNoAddress) {
    // With empty endpoints the fixed rows are still listed, so menu positions do not shift, but
    // they have no address. The old map list is empty because its rows come from the configuration
    // alone.
    const Tile_Service_Tables t = Build_Tile_Services(Tile_Endpoint_Config{});
    EXPECT_EQ(t.Tile_Service_List.size(), 16u);
    EXPECT_TRUE(t.Tile_Service_OldMap_List.empty());
    EXPECT_EQ(Tile_Address(t.Tile_Service_List[0], 5, 1, 1), "");
    // Here the server is set, so the empty result comes from zoom 31 itself.
    EXPECT_EQ(Tile_Address(Build_Tile_Services(Test_Endpoints()).Tile_Service_OSM, 31, 0, 0), "");
}

TEST(TileServices, SafeFileNames) {
    // A run of dots becomes one "_", as does a separator or control character: "../../etc" turns
    // into four "_" and "etc". A single dot survives only inside the name, and an empty name
    // becomes "_".
    const struct {
        std::string in, out;
    } cases[] = {
        {"a/b\\c", "a_b_c"},
        {"..", "_"},
        {"../../etc", "____etc"},
        {".hidden", "_hidden"},
        {"a.b", "a.b"},
        {"a..b", "a_b"},
        {"end.", "end_"},
        {"", "_"},
        {"tab\there", "tab_here"},
        {"地図：（1）", "地図：（1）"},
    };
    for (const auto& c : cases) EXPECT_EQ(Safe_File_Name(c.in), c.out) << c.in;
    // Cut at a character boundary to the byte limit.
    std::string long_name;
    for (int i = 0; i < 200; ++i) long_name += "図";  // 600 bytes
    // The character takes three bytes in UTF-8, so 85 of them fill the limit of 255 exactly. With
    // a limit of 10 only three fit, giving 9 bytes.
    const std::string cut = Safe_File_Name(long_name);
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_TRUE(Is_Valid_Utf8(cut));
    EXPECT_EQ(Safe_File_Name(long_name, 10).size(), 9u);

    Tile_Service s;
    s.Menu_Name = "../" + long_name;
    s.Extension = ".png";
    // The largest column and row at zoom 30 are 2^30 - 1 = 1073741823, which gives the longest
    // tail tested: 29 bytes with the extension.
    const std::string file = Tile_Cache_File_Name(s, 30, 1073741823, 1073741823);
    EXPECT_LE(file.size(), 255u);
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_EQ(file.find(".."), std::string::npos);
    EXPECT_TRUE(Is_Valid_Utf8(file));
    // The cut must fall on the menu name and spare the tail, otherwise different tiles of one
    // service would share a cache file.
    EXPECT_EQ(file.substr(file.size() - 29), "-30-1073741823-1073741823.png");
}

TEST(TileServices, EndpointConfiguration) {
    std::string problems;
    // Of these ten lines only the comment and the oldmap line are accepted. The three oldmap_set
    // lines fail for different reasons: an id with "../", a zoom of 99 and an empty edition name.
    const Tile_Endpoint_Config c = Parse_Tile_Endpoint_Config(
        "# comment\r\n"
        "gsi=ftp://gsi.test\r\n"
        "osm=https://osm.test/a b\r\n"
        "agriculture=javascript:alert(1)\r\n"
        "oldmap=https://old.test\r\n"
        "oldmap_set=../x,2man,名前,1900年,16\r\n"
        "oldmap_set=a,b,名前,1900年,99\r\n"
        "oldmap_set=a,b,,1900年,16\r\n"
        "colour=red\r\n"
        "no equals sign\r\n",
        &problems);
    EXPECT_EQ(c.GSI, "");
    EXPECT_EQ(c.OSM, "");
    EXPECT_EQ(c.Agriculture, "");
    EXPECT_EQ(c.OldMap, "https://old.test");
    EXPECT_TRUE(c.OldMap_Sets.empty());
    int lines = 0;
    // Every problem ends in CR LF, so counting those pairs counts the refused lines; the step of 2
    // moves past the pair just found.
    for (size_t i = 0; (i = problems.find("\r\n", i)) != std::string::npos; i += 2) ++lines;
    EXPECT_EQ(lines, 8);
    // Comment lines are numbered too, so the first refused line is number 2.
    EXPECT_NE(problems.find("2行目"), std::string::npos);
}

TEST(TileServices, BundledConfiguration) {
    Tile_Endpoint_Config c;
    std::string problems;
    ASSERT_TRUE(Read_Tile_Endpoint_Config(std::string(ZV_SOURCE_DIR) + "/data/tile_services.ini", c, &problems));
    EXPECT_EQ(problems, "");
    EXPECT_EQ(c.OSM, "https://tile.openstreetmap.org");
    EXPECT_EQ(c.GSI.rfind("https://", 0), 0u);
    const Tile_Service_Tables t = Build_Tile_Services(c);
    EXPECT_EQ(Tile_Address(t.Tile_Service_OSM, 18, 232836, 103222),
              "https://tile.openstreetmap.org/18/232836/103222.png");
    // Built from the configured endpoint, so the expectation holds when the bundled server address
    // changes.
    EXPECT_EQ(Tile_Address(t.Tile_Service_List[0], 2, 3, 1), c.GSI + "/xyz/std/2/3/1.png");
    Tile_Endpoint_Config none;
    EXPECT_FALSE(Read_Tile_Endpoint_Config("/nonexistent/tile_services.ini", none, &problems));
}

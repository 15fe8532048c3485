// The tile pyramid: its file set equal to gdal2tiles --xyz on the same
// extent, the count, upper tiles as 2 x 2 averages of their children, the
// stop and folder failures, and the Leaflet sample page in Chromium.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

#include "browser.h"
#include "draw/image_io.h"
#include "web_fixture.h"
#include "webexport/tile_pyramid.h"
#include "webexport/webmap_script.h"

using namespace web_test;

namespace {

// Every pixel of the world at a level tells where it is.
QRgb World_Pixel(int64_t X, int64_t Y) {
    // Red and green give the place inside a tile and blue mixes the tile's column and row, so a
    // shifted, swapped or misplaced tile shows in the colours. X = 300, Y = 10 gives red 44, green
    // 10 and blue 37.
    return qRgb(int(X % 256), int(Y % 256), int(((X / 256) * 37 + (Y / 256) * 91) % 256));
}

// The block is 3 x 3 tiles, with bx and by the column and row of its upper left tile. The level is
// ignored, so an upper tile rendered directly would not look like the average of its children, and
// the test can tell the two apart.
bool Test_Render(int32_t, int64_t bx, int64_t by, QImage& block) {
    block = QImage(768, 768, QImage::Format_RGB32);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 768; ++x) block.setPixel(x, y, World_Pixel(bx * 256 + x, by * 256 + y));
    return true;
}

// Paths are taken relative to the folder, so .../ours/8/227/100.png becomes 8/227/100.png and two
// pyramids in different folders can be compared. The set also removes the effect of the order in
// which the directory is walked.
std::set<std::string> Tile_Files(const std::string& folder, const char* ext) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ext) files.insert(fs::relative(e.path(), folder).string());
    return files;
}

struct Stop_After : Tile_Progress {
    int left;
    explicit Stop_After(int n) : left(n) {}
    void Start(const std::string&, int64_t) override {}
    void Set(int64_t) override {}
    // The first n queries answer no and each later one yes. With n = 1 the first query takes left
    // to 0 and goes on, the second takes it to -1 and stops.
    bool Stopped() override { return --left < 0; }
};

// Tokyo and its surroundings, corners away from tile edges.
const Tile_Area Tokyo{35.83, 139.52, 35.51, 139.93};

}  // namespace

TEST(Tile_Pyramid, FilesMatchGdal2tilesOnTheSameExtentAndUpperTilesAverageTheirChildren) {
    // A missing tool fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    if (!Have_Tool("gdal2tiles.py") || !Have_Tool("gdal_create")) GTEST_FAIL() << "gdal2tiles.py and gdal_create are needed";
    const std::string dir = Test_Folder("tiles");
    Tile_Pyramid_Request r;
    r.Folder = dir + "/ours";
    fs::create_directories(r.Folder);
    r.Min_Zoom = 8, r.Max_Zoom = 12;
    r.Area = Tokyo;
    const Tile_Pyramid_Result res = Make_Tile_Map(r, Test_Render, nullptr);
    ASSERT_TRUE(res.Ok) << res.Message;
    const std::set<std::string> ours = Tile_Files(r.Folder, ".png");
    // The count computed from the area alone, the files on disk and the number the export reports
    // must all agree.
    EXPECT_EQ(int64_t(ours.size()), Count_Tile_Files(r.Area, 8, 12));
    EXPECT_EQ(res.Files, int64_t(ours.size()));
    // gdal2tiles over a Web Mercator raster of the same box.
    const double R = 6378137, pi = 3.14159265358979323846;
    auto mx = [&](double lon) { return R * lon * pi / 180; };
    // The factor pi / 360 turns degrees into half the latitude in radians, as the Mercator formula
    // ln(tan(pi/4 + lat/2)) needs. At latitude 0 the tangent is 1 and the result 0.
    auto my = [&](double lat) { return R * std::log(std::tan(pi / 4 + lat * pi / 360)); };
    char cmd[1024];
    // The option -a_ullr takes the upper left corner and then the lower right, hence west, north,
    // east, south. The raster's content does not matter, since only file names are compared. The
    // tools' own output is discarded and echo prints the exit status of the && chain, so a failure
    // in either step gives something other than 0.
    std::snprintf(cmd, sizeof cmd,
                  "cd '%s' && gdal_create -of GTiff -outsize 64 64 -bands 3 -burn 200 -ot Byte -a_srs EPSG:3857 "
                  "-a_ullr %.6f %.6f %.6f %.6f box.tif >/dev/null 2>&1 && gdal2tiles.py --xyz -p mercator -z 8-12 -q "
                  "-w none box.tif peer >/dev/null 2>&1; echo $?",
                  dir.c_str(), mx(Tokyo.West), my(Tokyo.North), mx(Tokyo.East), my(Tokyo.South));
    ASSERT_EQ(Run_Command(cmd), "0\n");
    EXPECT_EQ(ours, Tile_Files(dir + "/peer", ".png"));
    // An upper tile is the 2 x 2 average of its four children (PNG: exactly).
    const Tile_Range t = Get_Tile_Range(11, r.Area);
    // Both ends of a tile range belong to it, so the loops run up to and including X2 and Y2.
    for (int64_t x = t.X1; x <= t.X2; ++x)
        for (int64_t y = t.Y1; y <= t.Y2; ++y) {
            QImage up, four(512, 512, QImage::Format_RGB32);
            // Along the edge of the range some children lie outside the area and have no file.
            // Their quarter stays white here, and the upper tile is expected to have averaged
            // white there too.
            four.fill(Qt::white);
            ASSERT_TRUE(Load_PNG(r.Folder + "/11/" + std::to_string(x) + "/" + std::to_string(y) + ".png", up).Ok());
            ASSERT_EQ(up.size(), QSize(256, 256));
            QPainter p(&four);
            for (int qx = 0; qx < 2; ++qx)
                for (int qy = 0; qy < 2; ++qy) {
                    QImage c;
                    const std::string child = r.Folder + "/12/" + std::to_string(2 * x + qx) + "/" +
                                              std::to_string(2 * y + qy) + ".png";
                    // A child that does not load is passed over without an error. Rows grow
                    // southwards, so qy = 1 is the lower half, matching the drawing position.
                    if (Load_PNG(child, c).Ok()) p.drawImage(256 * qx, 256 * qy, c);
                }
            // Painting has to be finished before the pixels of the canvas are read below.
            p.end();
            int worst = 0;
            for (int py = 0; py < 256; ++py)
                for (int px = 0; px < 256; ++px) {
                    int s[3] = {0, 0, 0};
                    for (int k = 0; k < 4; ++k) {
                        // k walks the 2 x 2 group: k % 2 is the column and k / 2 the row, so 0 to
                        // 3 visit (0,0), (1,0), (0,1) and (1,1).
                        const QRgb q = four.pixel(2 * px + k % 2, 2 * py + k / 2);
                        s[0] += qRed(q), s[1] += qGreen(q), s[2] += qBlue(q);
                    }
                    const QRgb u = up.pixel(px, py);
                    // The division by 4 cuts off the fraction, while an export may round. Reds 0,
                    // 1, 0, 1 sum to 2 and give 0 here but 1 when rounded half up, which is why a
                    // difference of 1 is accepted below.
                    worst = std::max({worst, std::abs(qRed(u) - s[0] / 4), std::abs(qGreen(u) - s[1] / 4),
                                      std::abs(qBlue(u) - s[2] / 4)});
                }
            EXPECT_LE(worst, 1) << x << "," << y;
        }
    // A tile of the maximum level holds the block's pixels at its place.
    const Tile_Range m = Get_Tile_Range(12, r.Area);
    QImage tile;
    ASSERT_TRUE(Load_PNG(r.Folder + "/12/" + std::to_string(m.X2) + "/" + std::to_string(m.Y2) + ".png", tile).Ok());
    // The mask drops the alpha byte, leaving only the colour to compare. The place (17, 200) is
    // off the diagonal, so exchanged axes would be noticed: red must be 17 and green 200.
    EXPECT_EQ(tile.pixel(17, 200) & 0xffffff, World_Pixel(m.X2 * 256 + 17, m.Y2 * 256 + 200) & 0xffffff);
    fs::remove_all(dir);
}

TEST(Tile_Pyramid, RangesAreHeldWithinTheWorldAndFailuresStop) {
    // A box past 85.05 degrees north and up to 180 degrees east.
    const Tile_Range t = Get_Tile_Range(3, Tile_Area{89, 170, 80, 180});
    // Level 3 has 8 x 8 tiles, numbered 0 to 7. Latitude 89 is beyond the projection's limit and
    // must be held to row 0. Longitude 180 works out as 360 / 360 * 8 = 8, one past the end, and
    // must be held to 7.
    EXPECT_EQ(t.Y1, 0);
    EXPECT_EQ(t.X2, 7);
    EXPECT_EQ(Count_Tile_Files(Tokyo, 15, 15), Get_Tile_Range(15, Tokyo).Count());
    int64_t cx = 0, cy = 0;
    // Longitude comes before latitude here, while Tile_Area lists north, west, south, east. The
    // column is (139.76 + 180) / 360 * 32768 = 29105.27, cut to 29105.
    IdoKedo_to_TileXY(15, 139.76, 35.68, cx, cy);
    EXPECT_EQ(cx, 29105);
    EXPECT_EQ(cy, 12903);
    const std::string dir = Test_Folder("tiles_fail");
    Tile_Pyramid_Request r;
    r.Area = Tokyo;
    r.Min_Zoom = 9, r.Max_Zoom = 11;
    // The parent folder is missing as well, and the check that "no" does not exist afterwards
    // shows that the failed export leaves no part of the path behind.
    r.Folder = dir + "/no/such";
    Tile_Pyramid_Result res = Make_Tile_Map(r, Test_Render, nullptr);
    EXPECT_FALSE(res.Ok);
    // Only the beginning of the message is compared, so whatever follows it may vary.
    EXPECT_EQ(res.Message.substr(0, std::string("フォルダを作成できませんでした").size()), "フォルダを作成できませんでした");
    EXPECT_FALSE(fs::exists(dir + "/no"));
    r.Folder = dir;
    // One query is let through before the stop, so that some tiles are already written when the
    // export ends.
    Stop_After stop(1);
    res = Make_Tile_Map(r, Test_Render, &stop);
    EXPECT_FALSE(res.Ok);
    EXPECT_TRUE(res.Stopped);
    EXPECT_GT(res.Files, 0);  // what was written stays
    // A tile that cannot be saved makes the export fail, not succeed.
    r.Max_Zoom = r.Min_Zoom = 9;
    const Tile_Range one = Get_Tile_Range(9, Tokyo);
    // A folder bearing the tile's own file name blocks the saving of just that tile. With a single
    // level in the request, the expected message counts exactly one failure.
    fs::create_directories(dir + "/9/" + std::to_string(one.X1) + "/" + std::to_string(one.Y1) + ".png");
    res = Make_Tile_Map(r, Test_Render, nullptr);
    EXPECT_FALSE(res.Ok);
    EXPECT_EQ(res.Message, "1個のタイル画像を保存できませんでした。");
    fs::remove_all(dir);
}

// A map that cannot be cut into tiles is refused with the editor's
// commands that make one that can, in the order to run them.
TEST(Tile_Pyramid, TheRefusalNamesTheEditorCommandsThatMakeAMercatorMap) {
    // The expected refusals are put together from these pieces: the common head, the opening
    // phrase, one or two commands joined by "、", and the tail.
    const std::string head =
        "タイルマップを作れるのは、世界測地系の緯度経度座標系でメルカトル図法の地図ファイルを使用している場合に限られ"
        "ます。\r\n";
    const std::string projection = "「設定」→「投影法変換」でメルカトル図法";
    const std::string datum = "「設定」→「座標変換」→「緯度経度座標系の測地系変換」→「日本測地系→世界測地系」";
    const std::string plane = "「設定」→「座標変換」→「平面直角座標系を緯度経度座標に変換」";
    const std::string open = "マップエディタで地図ファイルを読み込み、";
    const std::string tail = "に変換して保存した地図ファイルを使用してください。";
    struct Case {
        Coord_System system;
        Geodetic_Datum datum;
        Map_Projection projection;
        std::string refusal;
    };
    // An empty refusal means the map is accepted. A wrong projection or datum alone names one
    // command. Where both are needed, the datum or plane conversion is named before the
    // projection. Without any coordinate system no command is offered, only the statement that
    // none is set.
    const Case cases[] = {
        {System_LatLong, Datum_JGD2000, Map_Projection::Mercator, ""},
        {System_LatLong, Datum_JGD2000, Map_Projection::Miller,
         head + open + projection + tail},  // an import's Miller projection
        {System_LatLong, Datum_Tokyo, Map_Projection::Mercator, head + open + datum + tail},
        {System_LatLong, Datum_Tokyo, Map_Projection::Sanson, head + open + datum + "、" + projection + tail},
        {System_Plane, Datum_JGD2000, Map_Projection::Sanson, head + open + plane + "、" + projection + tail},
        {System_None, Datum_None, Map_Projection::None,
         head + "この地図ファイルには座標系・測地系が設定されていません。"},
    };
    for (const Case& c : cases) {
        Coordinate_Info info;
        info.System = c.system;
        info.Datum = c.datum;
        info.Projection = c.projection;
        // The three numbers streamed after a mismatch tell which row of the table failed, as the
        // loop itself gives no name.
        EXPECT_EQ(Tile_Map_Refusal(info), c.refusal)
            << Stored_Number(c.system) << " " << Stored_Number(c.datum) << " " << Stored_Number(c.projection);
    }
    EXPECT_EQ(Tile_Files_Question(9013767), "9,013,767ファイルが生成されます。\r\n時間がかかりますが、出力しますか？");
    // Counts read with their digits grouped by threes.
    const std::vector<std::pair<int64_t, std::string>> counts = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {9018515, "9,018,515"}, {1234567890123, "1,234,567,890,123"}};
    // The counts sit around the grouping's edges: 999 takes no comma, 1000 takes the first, and
    // the 13-digit one does not fit in 32 bits.
    for (const auto& [files, shown] : counts) EXPECT_EQ(Tile_Files_Text(files), shown + "ファイルが生成されます。");
}

// A viewer that cannot be copied beside the sample pages is told in
// Japanese: the folder and why.
TEST(Tile_Pyramid, AViewerThatCannotBeCopiedIsToldInJapanese) {
    const std::string dir = Test_Folder("tiles_no_viewer");
    Tile_Pyramid_Request r;
    r.Folder = dir;
    r.Min_Zoom = 10, r.Max_Zoom = 11;
    r.Area = Tokyo;
    std::string message;
    // No tiles are made first, as the page writer is tested by itself. The message must name the
    // folder the viewer was to be copied into, not the missing source folder.
    EXPECT_FALSE(Write_TileMap_Sample_Pages(r, dir + "/no_viewer", Tile_Sample_Addresses{}, message));
    EXPECT_EQ(message, dir + "/" + WebMap_Viewer_Subfolder + "\r\nファイルが見つかりません。");
    fs::remove_all(dir);
}

TEST(Tile_Pyramid, TheLeafletSamplePageShowsTheTilesWithTheLocalLeaflet) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    const std::string dir = Test_Folder("tiles_page");
    Tile_Pyramid_Request r;
    r.Folder = dir;
    r.Min_Zoom = 10, r.Max_Zoom = 11;
    r.Area = Tokyo;
    // The tiles have to be on disk before the page is opened, because the first browser step waits
    // for a loaded .png tile.
    ASSERT_TRUE(Make_Tile_Map(r, Test_Render, nullptr).Ok);
    std::string message;
    ASSERT_TRUE(Write_TileMap_Sample_Pages(r, WebMap_Viewer_Folder(), Tile_Sample_Addresses{}, message)) << message;
    const std::string google = Read_Text(dir + "/google_maps_api_sample.html");
    // The page starts at the lowest level, centred on the middle of the area: (35.83 + 35.51) / 2
    // = 35.67 and (139.52 + 139.93) / 2 = 139.725.
    EXPECT_NE(google.find("          zoom:10,\r\n          center: new google.maps.LatLng(35.67,139.725)"), std::string::npos);
    // Each step yields one entry in "results", the wait included, so the tile list is entry 1 and
    // the attribution entry 2. The filter keeps relative addresses of the form
    // level/column/row.png and so leaves out the background's tiles. Its backslashes are doubled
    // twice, once for C++ and once for JSON.
    const std::string out = Run_Page(dir + "/leaflet_sample.html",
                                     "[{\"wait\": \"img.leaflet-tile-loaded[src$='.png']\"},"
                                     " {\"eval\": \"Array.from(document.querySelectorAll('img.leaflet-tile')).map(i => "
                                     "i.getAttribute('src')).filter(s => /^\\\\d+\\\\/\\\\d+\\\\/\\\\d+\\\\.png$/.test(s)).join(' ')\"},"
                                     " {\"eval\": \"document.querySelector('.leaflet-control-attribution').innerText\"}]",
                                     dir);
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    // Output that is not a JSON object parses to an empty one, so this catches a failed browser
    // run and prints what it wrote.
    ASSERT_FALSE(j.isEmpty()) << out;
    EXPECT_TRUE(j["errors"].toArray().isEmpty()) << out;
    const std::string tiles = j["results"].toArray()[1].toString().toStdString();
    const Tile_Range t = Get_Tile_Range(10, Tokyo);
    // The north-west corner tile of the range at the starting level must be among the images the
    // page asked for.
    EXPECT_NE(tiles.find("10/" + std::to_string(t.X1) + "/" + std::to_string(t.Y1) + ".png"), std::string::npos) << out;
    EXPECT_NE(j["results"].toArray()[2].toString().toStdString().find("OpenStreetMap"), std::string::npos);
    // Tiles outside the exported range are missing files, nothing else.
    for (const auto& u : j["failed"].toArray())
        EXPECT_TRUE(std::regex_search(u.toString().toStdString(), std::regex("/\\d+/\\d+/\\d+\\.png$"))) << out;
    // Only the background's tiles went out, and they were answered here.
    for (const auto& u : j["outside"].toArray())
        EXPECT_EQ(u.toString().toStdString().rfind("https://tile.openstreetmap.org/", 0), 0u) << out;
    fs::remove_all(dir);
}

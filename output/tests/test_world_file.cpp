// The world file and coordinate system beside a saved PNG: hand-computed
// lines for an equirectangular map with the geotransform GDAL reads, every
// kind of map read back through gdaltransform against the latitude and
// longitude the program gives each pixel centre, and the maps no world file
// can place; a save killed at any moment never leaves a picture placed by
// the world file of another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/tests/test_support.h"
#include "mapdata/datum.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"
#include "output/world_file.h"
#include "styles/style_presets.h"
#include "tests/support/gdal_batch.h"

namespace {

namespace fs = std::filesystem;
constexpr double R = 6370, Pi = 3.141592;

// A view with X1, Y1 at the canvas origin and s pixels per map unit.
Draw_Context View(float x1, float y1, float s) {
    Draw_Context c{Program_Style_Presets};
    Reset_View(c, s, 100);
    c.Map_View.View_Rect = {x1, y1, x1 + 1000, y1 + 1000};
    return c;
}

Map_Info Map(Coord_System system, Geodetic_Datum datum, int16_t zone, Map_Projection projection, float centre_lon) {
    Map_Info m;
    m.Coordinate.System = system;
    m.Coordinate.Datum = datum;
    m.Coordinate.Zone = zone;
    m.Coordinate.Projection = projection;
    m.Coordinate.Center = {centre_lon, 0};
    return m;
}

std::vector<double> Lines(const std::string& text) {
    std::vector<double> v;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        v.push_back(std::stod(line));
    }
    return v;
}

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class WorldFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(Temp_Dir()) / ("zv_world_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& n) const { return (dir_ / n).string(); }
    fs::path dir_;
};

TEST_F(WorldFile, EquirectangularLinesAndGdalGeotransform) {
    const int W = 400, H = 300;
    const float x1 = -150, y1 = -3900, s = 0.8f;  // 1.25 km per pixel; top edge near 35 N
    const Draw_Context ctx = View(x1, y1, s);
    const Map_Info map = Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, 135);
    const std::string text = World_File_Text(Make_World_File(ctx, map, W, H));
    const std::vector<double> l = Lines(text);
    ASSERT_EQ(l.size(), 6u);
    const double deg_per_km = 180 / (R * Pi);
    EXPECT_NEAR(l[0], 1.25 * deg_per_km, 1e-9);
    EXPECT_EQ(l[1], 0);
    EXPECT_EQ(l[2], 0);
    EXPECT_NEAR(l[3], -1.25 * deg_per_km, 1e-9);  // negative: north up
    // Lines 5 and 6: the centre of the upper-left pixel, half a pixel in.
    EXPECT_NEAR(l[4], 135 + (x1 + 0.5 * 1.25) * deg_per_km, 1e-9);
    EXPECT_NEAR(l[5], -(y1 + 0.5 * 1.25) * deg_per_km, 1e-9);
    EXPECT_EQ(text.substr(text.find('\n') + 1, 6), "0\r\n0\r\n");

    QImage canvas = White_Image(W, H);
    const World_File_Save saved = Save_PNG_With_World_File(canvas, ctx, map, Path("map.png"));
    ASSERT_TRUE(saved.Ok()) << saved.Image_Error << saved.World_Error;
    EXPECT_EQ(Read(Path("map.pngw")), text);

    const QJsonObject info =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(Run_Command("gdalinfo -json " + Path("map.png") + " 2>/dev/null")))
            .object();
    const QJsonArray gt = info["geoTransform"].toArray();
    ASSERT_EQ(gt.size(), 6) << "gdalinfo read no world file (gdal-bin: scripts/deps.sh)";
    // GDAL's origin is the picture's corner: the canvas point (0, 0).
    EXPECT_NEAR(gt[0].toDouble(), 135 + x1 * deg_per_km, 1e-9);
    EXPECT_NEAR(gt[1].toDouble(), l[0], 1e-12);
    EXPECT_EQ(gt[2].toDouble(), 0);
    EXPECT_NEAR(gt[3].toDouble(), -y1 * deg_per_km, 1e-9);
    EXPECT_EQ(gt[4].toDouble(), 0);
    EXPECT_NEAR(gt[5].toDouble(), l[3], 1e-12);
    // The coordinate system beside it is the map's datum.
    EXPECT_NE(info["coordinateSystem"].toObject()["wkt"].toString().indexOf("JGD2000"), -1)
        << Read(Path("map.png.aux.xml"));
}

// Each kind of map: GDAL reads the PNG with its world file and coordinate
// system and finds every probed pixel centre at the latitude and longitude
// the program gives it, to a hundredth of a pixel.
TEST_F(WorldFile, EveryPixelCentreWhereGdalPutsIt) {
    struct Case {
        const char* name;
        Map_Info map;
        float x1, y1, s;         // view: canvas origin and pixels per map unit
        const char* geographic;  // gdaltransform's target: the latitude/longitude of the map
    };
    const char* sphere = "'+proj=longlat +R=6370000 +no_defs'";
    const Case cases[] = {
        {"equirectangular", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, 135), -150, -3900,
         0.8f, "EPSG:4612"},
        {"equirectangular_tokyo", Map(System_LatLong, Datum_Tokyo, 0, Map_Projection::Equirectangular, 139.5f), -100,
         -4000, 2, "EPSG:4301"},
        // The shapefile import's default: Miller on a view of Kanto.
        {"miller", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Miller, 135), -150, -4300, 0.8f, sphere},
        {"mercator", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Mercator, 137), -800, -4600, 0.25f, sphere},
        {"mercator_fine", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Mercator, 139.7f), 5, -4550, 1000,
         sphere},  // a metre a pixel
        {"sanson", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, 135), -300, -4400, 0.5f, sphere},
        {"lambert", Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Lambert, 135), -200, -3800, 1, sphere},
        {"plane_zone9_jgd2000", Map(System_Plane, Datum_JGD2000, 9, Map_Projection::Equirectangular, 0), -20000, -10000,
         0.01f, "EPSG:4612"},
        {"plane_zone2_tokyo", Map(System_Plane, Datum_Tokyo, 2, Map_Projection::Equirectangular, 0), -5000, -40000,
         0.05f, "EPSG:4301"},
    };
    const int W = 400, H = 300;
    // The program's latitude and longitude of a canvas point (the view's
    // conversion kept in double: in Single a map of kilometres carries half
    // a metre).
    auto program = [](const Draw_Context& ctx, const Map_Info& map, double sx, double sy) {
        double lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, ScrX_to_MapX_Exact(ctx, sx), ScrY_to_MapY_Exact(ctx, sy), map);
        if (map.Coordinate.System == System_Plane) {
            const double e = lon, n = lat;
            EXPECT_EQ(
                Heimen_to_IdoKedo(map.Coordinate.Datum == Datum_Tokyo ? 1 : 2, map.Coordinate.Zone, n, e, lat, lon),
                Coord_Status::OK);
        }
        return std::pair{lon, lat};
    };
    const int probes[][2] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, H / 2}, {37, 251}, {389, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Draw_Context ctx = View(c.x1, c.y1, c.s);
        ASSERT_EQ(World_File_Refusal(ctx, c.map), "");
        const std::string png = Path(std::string(c.name) + ".png");
        const World_File_Save saved = Save_PNG_With_World_File(White_Image(W, H), ctx, c.map, png);
        ASSERT_TRUE(saved.Ok()) << saved.Image_Error << saved.World_Error;
        ASSERT_TRUE(fs::exists(png + "w"));
        ASSERT_TRUE(fs::exists(png + ".aux.xml"));
        std::string input;
        for (const auto& p : probes) input += std::to_string(p[0] + 0.5) + " " + std::to_string(p[1] + 0.5) + "\n";
        std::ofstream(Path("probes.txt")) << input;
        std::istringstream out(Run_Command("gdaltransform -output_xy -t_srs " + std::string(c.geographic) + " " + png +
                                           " < " + Path("probes.txt") + " 2>&1"));
        for (const auto& p : probes) {
            double lon = 0, lat = 0;
            ASSERT_TRUE(out >> lon >> lat) << "gdaltransform read no coordinates (gdal-bin: scripts/deps.sh)";
            const double sx = p[0] + 0.5, sy = p[1] + 0.5;
            const auto [lon0, lat0] = program(ctx, c.map, sx, sy);
            const auto [lon_e, lat_e] = program(ctx, c.map, sx + 1, sy);  // a pixel east
            const auto [lon_s, lat_s] = program(ctx, c.map, sx, sy + 1);  // a pixel south
            // The difference in pixels through the local steps.
            const double a = lon_e - lon0, b = lon_s - lon0, d = lat_e - lat0, e = lat_s - lat0;
            const double det = a * e - b * d, dl = lon - lon0, dp = lat - lat0;
            const double cols = (e * dl - b * dp) / det, rows = (a * dp - d * dl) / det;
            EXPECT_LT(std::hypot(cols, rows), 0.01) << "pixel " << p[0] << "," << p[1] << ": GDAL " << lon << " " << lat
                                                    << ", program " << lon0 << " " << lat0;
        }
    }
}

// What no world file can place is refused with the reason, and nothing is
// written.
TEST_F(WorldFile, RefusedMapsSayWhyAndWriteNothing) {
    Draw_Context three_d = View(0, -4000, 1);
    three_d.View_3D.On = -1;
    const struct {
        Map_Info map;
        Draw_Context ctx{Program_Style_Presets};
        const char* reason;
    } cases[] = {
        {Map(System_None, Datum_JGD2000, 0, Map_Projection::Equirectangular, 135), View(0, -4000, 1),
         "座標系が設定されていない地図は"},
        {Map(System_LatLong, Datum_JGD2000, 0, Stored_Map_Projection(7), 135), View(0, -4000, 1), "この地図の図法は"},
        {Map(System_Plane, Datum_None, 9, Map_Projection::Equirectangular, 0), View(0, 0, 1),
         "測地系が設定されていない"},
        {Map(System_Plane, Datum_JGD2000, 0, Map_Projection::Equirectangular, 0), View(0, 0, 1), "系番号が1～19でない"},
        {Map(System_Plane, Datum_JGD2000, 20, Map_Projection::Equirectangular, 0), View(0, 0, 1),
         "系番号が1～19でない"},
        {Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Miller, 135), three_d, "3D表示"},
    };
    for (const auto& c : cases) {
        const std::string why = World_File_Refusal(c.ctx, c.map);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        const World_File_Save saved = Save_PNG_With_World_File(White_Image(10, 10), c.ctx, c.map, Path("no.png"));
        EXPECT_EQ(saved.Image_Error, why);
        EXPECT_FALSE(fs::exists(Path("no.png")));
        EXPECT_FALSE(fs::exists(Path("no.pngw")));
    }
}

TEST_F(WorldFile, NoWorldFileBesideAPngThatFailed) {
    const Draw_Context ctx = View(0, -4000, 1);
    const Map_Info map = Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, 135);
    const std::string path = Path("missing/map.png");  // its folder does not exist
    const World_File_Save saved = Save_PNG_With_World_File(White_Image(10, 10), ctx, map, path);
    EXPECT_FALSE(saved.Image_Error.empty());
    EXPECT_FALSE(fs::exists(World_File_Path(path)));
    EXPECT_FALSE(fs::exists(World_File_Aux_Path(path)));
    EXPECT_EQ(World_File_Path("/x/map.png"), "/x/map.pngw");
    EXPECT_EQ(World_File_Aux_Path("/x/map.png"), "/x/map.png.aux.xml");
}

// A save over an earlier one, killed at moments spread over its length,
// leaves the old picture placed as before, the new one placed as it should
// be, or a picture GDAL does not place; never the new 1600 x 1200 picture
// with the world file of the 800 x 600 Miller map it replaced (or the
// reverse).
TEST_F(WorldFile, KilledSaveNeverPlacesAPictureByAnotherWorldFile) {
    struct Save {
        Draw_Context ctx{Program_Style_Presets};
        Map_Info map;
        int W, H;
    };
    const Save saves[2] = {
        {View(-150, -4300, 0.8f), Map(System_LatLong, Datum_JGD2000, 0, Map_Projection::Miller, 135), 800, 600},
        {View(-100, -4000, 2), Map(System_LatLong, Datum_Tokyo, 0, Map_Projection::Equirectangular, 139.5f), 1600,
         1200}};
    const QImage canvases[2] = {White_Image(saves[0].W, saves[0].H), White_Image(saves[1].W, saves[1].H)};
    const std::string png = Path("k.png");
    auto save = [&](int e) { return Save_PNG_With_World_File(canvases[e], saves[e].ctx, saves[e].map, png); };
    // What GDAL reads: the size and the geotransform (empty when unplaced),
    // gdalinfo -json by one process after each save or kill.
    Gdal_Session gdal("tests/support/raster_batch.py");
    auto read = [&] {
        const QJsonObject info =
            QJsonDocument::fromJson(QByteArray::fromStdString(gdal.Ask({"info", png, "json"}).Text)).object();
        const QJsonArray size = info["size"].toArray();
        std::vector<double> gt;
        for (const auto& v : info["geoTransform"].toArray()) gt.push_back(v.toDouble());
        return std::tuple{size.size() == 2 ? size[0].toInt() : 0, gt};
    };
    // A save in a child process, killed after `delay` microseconds (never
    // with a negative one).
    auto killed = [&](int e, int64_t delay) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) ::_exit(save(e).Ok() ? 0 : 1);
        if (delay >= 0) {
            ::usleep(useconds_t(delay));
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    };
    std::vector<double> placed[2];
    auto now = [] { return std::chrono::steady_clock::now(); };
    int64_t span = 1;  // the length of a whole save in a child, its start included
    for (int e = 0; e < 2; ++e) {
        const auto t0 = now();
        killed(e, -1);
        span = std::max<int64_t>(span, std::chrono::duration_cast<std::chrono::microseconds>(now() - t0).count());
        const auto [w, gt] = read();
        ASSERT_EQ(w, saves[e].W);
        ASSERT_EQ(gt.size(), 6u) << "gdalinfo read no world file (gdal-bin: scripts/deps.sh)";
        placed[e] = gt;
    }
    ASSERT_NE(placed[0], placed[1]);
    int on_disk = 1, unplaced = 0, changed = 0;
    for (int k = 0; k < 60; ++k) {
        killed(1 - on_disk, span * (k % 20) / 16);
        const auto [w, gt] = read();
        const int e = w == saves[0].W ? 0 : 1;
        ASSERT_EQ(w, saves[e].W) << "kill " << k << " left no picture GDAL reads";
        changed += e != on_disk;
        on_disk = e;
        if (gt.empty()) {
            ++unplaced;
            continue;
        }
        EXPECT_EQ(gt, placed[e]) << "kill " << k << " left the " << w
                                 << " pixel wide picture placed by another world file";
    }
    std::printf("60 kills: %d replaced the picture, %d left it unplaced\n", changed, unplaced);
}

}  // namespace

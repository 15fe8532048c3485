// The world file beside a saved PNG: hand-computed lines for an
// equirectangular map, the geotransform GDAL reads from it, and the corner
// degrees of a Mercator map against PROJ's cs2cs.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/tests/test_support.h"
#include "mapdata/map_data.h"
#include "output/world_file.h"

namespace {

namespace fs = std::filesystem;
constexpr double R = 6370, Pi = 3.141592;

// A view with X1, Y1 at the canvas origin and s pixels per kilometre.
Draw_Context View(float x1, float y1, float s) {
    Draw_Context c;
    Reset_View(c, s, 100);
    c.Map_View.View_Rect = {x1, y1, x1 + 1000, y1 + 1000};
    return c;
}

Map_Info LatLong(int32_t projection, float centre_lon) {
    Map_Info m;
    m.Coordinate.System = 0;
    m.Coordinate.Datum = 1;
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

class WorldFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(Temp_Dir()) / ("zv_world_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* n) const { return (dir_ / n).string(); }
    fs::path dir_;
};

TEST_F(WorldFile, EquirectangularLinesAndGdalGeotransform) {
    const int W = 400, H = 300;
    const float x1 = -150, y1 = -3900, s = 0.8f;  // 1.25 km per pixel; top edge near 35 N
    const Draw_Context ctx = View(x1, y1, s);
    const Map_Info map = LatLong(1, 135);
    const std::string text = World_File_Text(Make_World_File(ctx, map, W, H));
    const std::vector<double> l = Lines(text);
    ASSERT_EQ(l.size(), 6u);
    const double deg_per_km = 180 / (R * Pi);
    // Map points and degrees are single precision: a longitude near 135
    // carries 1e-5 degrees, spread over the 401 pixels.
    EXPECT_NEAR(l[0], 1.25 * deg_per_km, 1e-7);
    EXPECT_EQ(l[1], 0);
    EXPECT_EQ(l[2], 0);
    EXPECT_NEAR(l[3], -1.25 * deg_per_km, 1e-7);  // negative: north up
    EXPECT_NEAR(l[4], 135 + x1 * deg_per_km, 1e-4);
    EXPECT_NEAR(l[5], -y1 * deg_per_km, 1e-4);
    EXPECT_EQ(text.substr(text.find('\n') + 1, 6), "0\r\n0\r\n");

    QImage canvas = White_Image(W, H);
    const World_File_Save saved = Save_PNG_With_World_File(canvas, ctx, map, Path("map.png"));
    ASSERT_TRUE(saved.Ok()) << saved.Image_Error << saved.World_Error;
    ASSERT_TRUE(fs::exists(Path("map.pngw")));
    std::ifstream f(Path("map.pngw"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), text);

    const QJsonObject info =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(Run_Command("gdalinfo -json " + Path("map.png") + " 2>/dev/null")))
            .object();
    const QJsonArray gt = info["geoTransform"].toArray();
    ASSERT_EQ(gt.size(), 6) << "gdalinfo read no world file (gdal-bin: scripts/deps.sh)";
    // GDAL takes lines 5 and 6 as the centre of the first pixel.
    EXPECT_NEAR(gt[0].toDouble(), l[4] - l[0] / 2, 1e-9);
    EXPECT_NEAR(gt[1].toDouble(), l[0], 1e-12);
    EXPECT_EQ(gt[2].toDouble(), 0);
    EXPECT_NEAR(gt[3].toDouble(), l[5] - l[3] / 2, 1e-9);
    EXPECT_EQ(gt[4].toDouble(), 0);
    EXPECT_NEAR(gt[5].toDouble(), l[3], 1e-12);
}

TEST_F(WorldFile, MercatorCornersAgreeWithCs2cs) {
    const int W = 500, H = 400;
    const float x1 = -800, y1 = -4600, s = 0.25f;
    const Draw_Context ctx = View(x1, y1, s);
    const Map_Info map = LatLong(2, 137);
    const std::vector<double> l = Lines(World_File_Text(Make_World_File(ctx, map, W, H)));
    ASSERT_EQ(l.size(), 6u);
    // Map kilometres with Y negated are PROJ's Mercator easting and northing.
    // The program takes pi as 3.141592, which moves a Mercator latitude (the
    // arc tangent of about 128 degrees less 90) by up to 3e-5 degrees, about
    // 3 metres; longitudes agree closer.
    auto proj = [](double x, double y) {
        std::istringstream out(Run_Command("echo '" + std::to_string(x) + " " + std::to_string(y) +
                                           "' | cs2cs -f %.9f +proj=merc +R=6370000 +units=km +lon_0=137 +to "
                                           "+proj=longlat +R=6370000 2>&1"));
        double lon = 0, lat = 0;
        out >> lon >> lat;
        return std::pair{lon, lat};
    };
    const auto [lon0, lat0] = proj(x1, -y1);
    EXPECT_NEAR(l[4], lon0, 1e-5);
    EXPECT_NEAR(l[5], lat0, 5e-5);
    const auto [lon_right, lat_top] = proj(x1 + (W + 1) / s, -y1);
    EXPECT_NEAR(l[0], (lon_right - lon0) / (W + 1), 1e-7);
    const auto [lon_bottom, lat_bottom] = proj(x1, -(y1 + (H + 1) / s));
    EXPECT_NEAR(l[3], (lat_bottom - lat0) / (H + 1), 1e-7);
    EXPECT_NEAR(l[5] + l[3] * (H + 1), lat_bottom, 5e-5);
    (void)lat_top;
    (void)lon_bottom;
}

TEST_F(WorldFile, NoWorldFileBesideAPngThatFailed) {
    const Draw_Context ctx = View(0, -4000, 1);
    const Map_Info map = LatLong(1, 135);
    const std::string path = Path("missing/map.png");  // its folder does not exist
    const World_File_Save saved = Save_PNG_With_World_File(White_Image(10, 10), ctx, map, path);
    EXPECT_FALSE(saved.Image_Error.empty());
    EXPECT_FALSE(fs::exists(World_File_Path(path)));
    EXPECT_EQ(World_File_Path("/x/map.png"), "/x/map.pngw");
}

}  // namespace

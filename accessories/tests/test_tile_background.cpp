// Tile backgrounds end to end, without any outside network: a GeoTIFF made
// here is cut into XYZ tiles by gdal2tiles, served from 127.0.0.1, fetched
// ahead of the drawing into the run's cache and drawn; the picture agrees
// with gdalwarp of the same GeoTIFF into the map's projection and view.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>

#include "accessories/background_image.h"
#include "accessories/background_tiles.h"
#include "background_fixture.h"

using namespace bg_test;

namespace {

// The picture of the GeoTIFF: blocks of colour on grey.
constexpr double West = 139.60, East = 139.90, North = 35.80, South = 35.55;

QImage Source_Picture() {
    QImage img(600, 500, QImage::Format_RGB888);
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    p.fillRect(60, 40, 150, 120, QColor(255, 0, 0));
    p.fillRect(330, 70, 200, 90, QColor(0, 0, 255));
    p.fillRect(100, 260, 110, 190, QColor(0, 200, 0));
    p.fillRect(300, 330, 250, 40, QColor(255, 255, 0));
    return img;
}

const std::array<QRgb, 6> Palette = {qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(255, 0, 0),
                                     qRgb(0, 0, 255),     qRgb(0, 200, 0),     qRgb(255, 255, 0)};

int Class_Of(QRgb c) {
    int best = 0, best_d = INT32_MAX;
    for (int k = 0; k < int(Palette.size()); ++k) {
        const int dr = qRed(c) - qRed(Palette[k]), dg = qGreen(c) - qGreen(Palette[k]),
                  db = qBlue(c) - qBlue(Palette[k]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_d) best = k, best_d = d;
    }
    return best;
}

struct Edge {
    double Position;
    int From, To;
};

// The changes of colour class along a line of pixels, runs of under three
// pixels (blended edge pixels) left out; an edge lies between two runs.
std::vector<Edge> Edges(const std::vector<QRgb>& line) {
    struct Run {
        int Start, End, Cls;
    };
    std::vector<Run> runs;
    for (int i = 0; i < int(line.size()); ++i) {
        const int c = Class_Of(line[i]);
        if (!runs.empty() && runs.back().Cls == c && runs.back().End == i)
            runs.back().End = i + 1;
        else
            runs.push_back({i, i + 1, c});
    }
    std::vector<Run> kept;
    for (const Run& r : runs)
        if (r.End - r.Start >= 3) {
            if (!kept.empty() && kept.back().Cls == r.Cls)
                kept.back().End = r.End;
            else
                kept.push_back(r);
        }
    std::vector<Edge> edges;
    for (size_t k = 1; k < kept.size(); ++k)
        edges.push_back({(kept[k - 1].End + kept[k].Start) / 2.0, kept[k - 1].Cls, kept[k].Cls});
    return edges;
}

std::vector<QRgb> Row(const QImage& img, int y) {
    std::vector<QRgb> v;
    for (int x = 0; x < img.width(); ++x) v.push_back(img.pixel(x, y));
    return v;
}
std::vector<QRgb> Column(const QImage& img, int x) {
    std::vector<QRgb> v;
    for (int y = 0; y < img.height(); ++y) v.push_back(img.pixel(x, y));
    return v;
}

QImage On_White(const QImage& img) {
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, img);
    return out;
}

void Keep(const QImage& img, const char* name) {
    if (const char* k = std::getenv("ZV_KEEP")) img.save(QString(k) + "/" + name + ".png");
}

}  // namespace

TEST(TileBackground, DrawnTilesAgreeWithGdalwarpOfTheSameImage) {
    for (const char* tool : {"gdal_translate", "gdal2tiles.py", "gdalwarp"})
        ASSERT_TRUE(Have_Tool(tool)) << tool << " is missing (gdal-bin, python3-gdal: scripts/deps.sh)";
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    ASSERT_TRUE(Source_Picture().save(QString::fromStdString(d + "/src.png")));
    char ullr[128];
    std::snprintf(ullr, sizeof ullr, "%.6f %.6f %.6f %.6f", West, North, East, South);
    Shell("gdal_translate -q -of GTiff -a_srs EPSG:4326 -a_ullr " + std::string(ullr) + " " + d + "/src.png " + d +
          "/src.tif");
    Shell("gdal2tiles.py --xyz -z 10-11 -q -w none --processes=1 " + d + "/src.tif " + d + "/tiles");
    ASSERT_TRUE(QDir(QString::fromStdString(d + "/tiles/11")).exists()) << "gdal2tiles made no tiles";

    Loopback_Server server;
    server.Serve_Folder(d + "/tiles");
    Tile_Service_Tables tables;
    tables.Tile_Service_OSM = {"試験タイル", "試験", server.Base(), "", 0, 10, 11, ".png"};

    // A Mercator map a little larger than the image, shown on 600 x 520 pixels.
    Lat_Lon_View v(West - 0.04, South - 0.03, East + 0.05, North + 0.04, 600, 520);
    v.style.Back_Image.Kind = Back_Kind_OSM;
    Tile_Cache cache(d + "/cache");
    const Background_Sources sources{&tables, &cache, nullptr, 3};

    // Nothing in the cache yet: the drawing leaves the background out.
    const QImage before = v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, sources); });
    EXPECT_EQ(before.pixel(300, 260), qRgb(255, 255, 255));

    Background_Prefetch prefetch;
    const Download_Plan plan = Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, sources);
    ASSERT_FALSE(plan.Items.empty());
    ASSERT_EQ(prefetch.Request(plan), int(plan.Items.size()));
    const Finish_Count f = Wait_For(prefetch);
    EXPECT_GT(f.Fetched, 0);
    EXPECT_EQ(f.Fetched + f.Failed, int(plan.Items.size()));  // tiles off the image answer 404
    EXPECT_TRUE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, sources).Items.size() ==
                size_t(f.Failed));

    const QImage ours = On_White(v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, sources); }));
    Keep(ours, "tiles_ours");

    // The same image warped by GDAL into the map's projection (Mercator on a
    // sphere of 6370 km, Y growing south) and the visible rectangle.
    const Rect_Data& r = v.ctx.Map_View.Visible_Rect;
    char te[256];
    std::snprintf(te, sizeof te, "-te %.3f %.3f %.3f %.3f -ts %d %d", r.X1 * 1000.0, -r.Y2 * 1000.0, r.X2 * 1000.0,
                  -r.Y1 * 1000.0, v.w, v.h);
    Shell("gdalwarp -q -overwrite -r bilinear -dstalpha -t_srs '+proj=merc +R=6370000 +lon_0=0 +units=m' " +
          std::string(te) + " " + d + "/src.tif " + d + "/ref.tif");
    Shell("gdal_translate -q -of PNG " + d + "/ref.tif " + d + "/ref.png");
    const QImage ref = On_White(QImage(QString::fromStdString(d + "/ref.png")));
    ASSERT_EQ(ref.size(), ours.size()) << "gdalwarp gave no image";
    Keep(ref, "tiles_gdalwarp");

    double sum = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
            sum +=
                (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))) / 3.0;
        }
    const double mean = sum / (ref.width() * ref.height());
    EXPECT_LT(mean, 6.0) << "mean difference per pixel and channel";

    int matched = 0;
    double worst = 0;
    auto compare = [&](const std::vector<Edge>& want, const std::vector<Edge>& got, const std::string& where) {
        ASSERT_EQ(want.size(), got.size()) << where;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(want[k].From, got[k].From) << where;
            EXPECT_EQ(want[k].To, got[k].To) << where;
            EXPECT_LE(std::fabs(want[k].Position - got[k].Position), 2.0) << where << " edge " << k;
            worst = std::max(worst, std::fabs(want[k].Position - got[k].Position));
            ++matched;
        }
    };
    for (int y = 10; y < ref.height(); y += 23)
        compare(Edges(Row(ref, y)), Edges(Row(ours, y)), "row " + std::to_string(y));
    for (int x = 10; x < ref.width(); x += 23)
        compare(Edges(Column(ref, x)), Edges(Column(ours, x)), "column " + std::to_string(x));
    EXPECT_GT(matched, 100);
    std::printf("mean difference %.2f, %d edges, worst edge offset %.1f px\n", mean, matched, worst);

    // The tiles came from the run's folder in the cache folder, which goes
    // with the cache.
    const QString run = QString::fromStdString(cache.Folder());
    EXPECT_TRUE(run.startsWith(QString::fromStdString(d + "/cache/tiles-")));
    EXPECT_FALSE(QDir(run).entryList(QDir::Files).isEmpty());
}

TEST(TileBackground, TooWideAViewIsRefusedWithItsMessage) {
    QTemporaryDir dir;
    Tile_Service_Tables tables;
    tables.Tile_Service_List.assign(1, {"試験", "", "http://127.0.0.1:9/", "", 0, 12, 17, ".png"});
    Lat_Lon_View v(128, 30, 146, 45, 400, 400);
    v.style.Back_Image.Kind = Back_Kind_GSI;
    Tile_Cache cache(dir.path().toStdString());
    const Background_Sources sources{&tables, &cache, nullptr, 3};
    EXPECT_TRUE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, sources).Items.empty());
    std::vector<Draw_Message> messages;
    v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, sources); }, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "背景画像を表示するにはさらに拡大してください。");
}

TEST(TileBackground, TheRunFolderGoesWithTheCacheAndBadEntriesAreDropped) {
    QTemporaryDir dir;
    std::string run;
    {
        Tile_Cache cache(dir.path().toStdString() + "/new/cache");
        run = cache.Folder();
        ASSERT_FALSE(run.empty());
        EXPECT_EQ(QFileInfo(QString::fromStdString(run)).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        // A tile that no longer decodes is removed when it is drawn, so it is
        // fetched again.
        Tile_Service_Tables tables;
        tables.Tile_Service_OSM = {"試験", "", "http://127.0.0.1:9/", "", 0, 5, 5, ".png"};
        Lat_Lon_View v(139, 35, 140, 36, 100, 100);
        v.style.Back_Image.Kind = Back_Kind_OSM;
        const Background_Sources sources{&tables, &cache, nullptr, 3};
        const Download_Plan plan =
            Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, sources);
        ASSERT_EQ(plan.Items.size(), 1u);
        ASSERT_TRUE(Replace_File(plan.Items[0].Path, "not an image"));
        v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, sources); });
        EXPECT_FALSE(File_Exist(plan.Items[0].Path));
    }
    EXPECT_FALSE(QDir(QString::fromStdString(run)).exists());
    EXPECT_TRUE(QDir(dir.path() + "/new/cache").exists());
}

// A program that ends without tearing its windows down removes every cache's
// folder first; a cache asked again later makes a new one, and a cache that
// goes is no longer among them.
TEST(TileBackground, RemovingTheFoldersOfEveryCache) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = dir.path().toStdString();
    Tile_Cache first(base + "/a");
    Tile_Cache unused(base + "/b");
    std::string gone_folder;
    {
        Tile_Cache gone(base + "/c");
        gone_folder = gone.Folder();
    }
    const std::string folder = first.Folder();
    ASSERT_FALSE(folder.empty());
    {
        QFile tile(QString::fromStdString(first.Path("t.png")));
        ASSERT_TRUE(tile.open(QIODevice::WriteOnly));
        tile.write("x");
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(gone_folder)));
    Remove_Tile_Cache_Folders();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
    EXPECT_TRUE(QDir(QString::fromStdString(base + "/b")).isEmpty());
    const std::string again = first.Folder();
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again, folder);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(again)).isDir());
    Remove_Tile_Cache_Folders();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(again)));
}

// The background dispatcher: older kinds, the service of a kind, the plan
// of a hidden or 3-D view, and the placement of one picture (transparency,
// mirroring, a box far larger than the canvas).
#include <gtest/gtest.h>

#include "accessories/background_image.h"
#include "accessories/background_tiles.h"
#include "background_fixture.h"

using namespace bg_test;

TEST(BackgroundImage, OlderKindsAreDrawnAsTheirTileSets) {
    Tile_Service_Tables t;
    t.Tile_Service_List.resize(16);
    struct Case {
        int32_t kind, set, want_kind, want_set;
    };
    // Each row holds a kind and set, then the pair wanted. Kind 1 moves set 0 to 5 and 4 to 9,
    // puts both 5 and 9 on 10 and turns 10 into 11, while 11 and -1 fall back to 0. The rows of
    // kinds 3, 5 and 8 must come back unchanged.
    const Case cases[] = {{0, 5, 7, 0},  {1, 0, 7, 5},  {1, 4, 7, 9},  {1, 5, 7, 10}, {1, 9, 7, 10}, {1, 10, 7, 11},
                          {1, 11, 7, 0}, {1, -1, 7, 0}, {6, 3, 7, 10}, {3, 4, 3, 4},  {8, 2, 8, 2},  {5, 0, 5, 0}};
    for (const Case& c : cases) {
        BackImage_Setting b;
        b.Kind = c.kind, b.Tile_Set = c.set;
        Convert_Legacy_Back_Image(b, t);
        EXPECT_EQ(b.Kind, c.want_kind) << c.kind << "/" << c.set;
        EXPECT_EQ(b.Tile_Set, c.want_set) << c.kind << "/" << c.set;
    }
}

TEST(BackgroundImage, EachTileKindHasItsService) {
    Tile_Service_Tables t;
    // These sizes make 15 and 2 the last valid indexes, so the cases below can test both sides of
    // a list's end.
    t.Tile_Service_List.resize(16);
    t.Tile_Service_OldMap_List.resize(3);
    BackImage_Setting b;
    // Both fields are written anew for each call, so a conversion made in b cannot carry over into
    // the next case.
    auto service = [&](int32_t kind, int32_t set) {
        b.Kind = kind, b.Tile_Set = set;
        return Background_Tile_Service(b, t);
    };
    EXPECT_EQ(service(3, 0), &t.Tile_Service_Kiban);
    EXPECT_EQ(service(4, 0), &t.Tile_Service_Kanto);
    EXPECT_EQ(service(9, 0), &t.Tile_Service_OSM);
    EXPECT_EQ(service(7, 15), &t.Tile_Service_List[15]);
    // An older kind resolves by the mapping of the table above: 1/10 stands for 7/11, hence entry
    // 11.
    EXPECT_EQ(service(1, 10), &t.Tile_Service_List[11]);
    EXPECT_EQ(service(8, 2), &t.Tile_Service_OldMap_List[2]);
    EXPECT_EQ(service(8, 3), nullptr);  // a tile set the catalogue lacks (a data file's index)
    EXPECT_EQ(service(7, -1), nullptr);
    EXPECT_EQ(service(2, 0), nullptr);
    EXPECT_EQ(service(5, 0), nullptr);
    EXPECT_EQ(service(11, 0), nullptr);
}

TEST(BackgroundImage, AlphaOfTheTransparency) {
    // The fraction is cut off, not rounded: 255 * 90 / 100 is 229.5 and gives 229. Values outside
    // 0 to 100 count as the nearer limit.
    EXPECT_EQ(Background_Alpha(10), 229);
    EXPECT_EQ(Background_Alpha(100), 0);
    EXPECT_EQ(Background_Alpha(0), 255);
    EXPECT_EQ(Background_Alpha(50), 127);
    EXPECT_EQ(Background_Alpha(-20), 255);
    EXPECT_EQ(Background_Alpha(180), 0);
}

TEST(BackgroundImage, NoPlanForAHiddenBackgroundOrThe3DView) {
    QTemporaryDir dir;
    Tile_Service_Tables t;
    // All 16 entries are alike, so the one the conversion picks can yield a plan whatever its
    // index.
    t.Tile_Service_List.assign(16, {"試験", "", "http://127.0.0.1:9/", "", 0, 2, 17, ".png"});
    // The folder is new and empty, so no tile of the view can be in it yet. It is declared before
    // the cache and therefore outlives it.
    Tile_Cache cache(dir.path().toStdString());
    const Background_Sources s{&t, &cache, nullptr, 3};
    Lat_Lon_View v(139.7, 35.6, 139.8, 35.7, 200, 200);
    const Map_Info& map = v.map.Current_Map_Info;
    v.style.Back_Image.Kind = 1;  // an older kind: converted in the setting itself
    v.style.Back_Image.Tile_Set = 10;
    // This visible, flat case must have items; otherwise the empty plans below would prove nothing
    // about the two switches.
    EXPECT_FALSE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, map, s).Items.empty());
    EXPECT_EQ(v.style.Back_Image.Kind, 7);
    EXPECT_EQ(v.style.Back_Image.Tile_Set, 11);
    v.ctx.View_3D.On = -1;
    EXPECT_TRUE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, map, s).Items.empty());
    // The 3-D switch goes back off so that the last check depends on Show alone.
    v.ctx.View_3D.On = 0;
    v.style.Back_Image.Show = 0;
    EXPECT_TRUE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, map, s).Items.empty());
}

namespace {

// Red on the west half, blue on the east half.
QImage Halves(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The painter is a temporary that ends with this statement, before the image is returned. The
    // width w - w / 2 gives an odd column to blue: of 5 columns, 2 stay red and 3 turn blue.
    QPainter(&img).fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    return img;
}

// Goes through map coordinates to the screen, as a projection may need both longitude and latitude
// to give x.
int Device_X(const Lat_Lon_View& v, double lon, double lat) {
    float x, y;
    IdoKedo_to_Zahyo(x, y, float(lon), float(lat), v.map.Current_Map_Info);
    return MapX_to_ScrX(v.ctx, x);
}
int Device_Y(const Lat_Lon_View& v, double lon, double lat) {
    float x, y;
    IdoKedo_to_Zahyo(x, y, float(lon), float(lat), v.map.Current_Map_Info);
    return MapY_to_ScrY(v.ctx, y);
}

}  // namespace

// Both placements: stretched between the edges, and resampled by rows.
using Place_Picture = void (*)(Map_Draw_Pass&, const QImage&, double, double, double, double);
const Place_Picture Placements[] = {Draw_Background_Picture, Draw_Background_Picture_By_Rows};

TEST(BackgroundImage, APictureLiesOnItsEdgesBlendedByItsTransparency) {
    for (Place_Picture place : Placements) {
        SCOPED_TRACE(place == Draw_Background_Picture ? "stretched" : "by rows");
        Lat_Lon_View v(139.0, 35.0, 140.0, 36.0, 300, 300);
        const double n = 35.8, w = 139.2, s = 35.3, e = 139.6;
        const int x1 = Device_X(v, w, n), y1 = Device_Y(v, w, n), x2 = Device_X(v, e, s), y2 = Device_Y(v, e, s);
        // A box of more than 50 pixels each way keeps the probes 2 or 3 pixels from a corner well
        // inside one colour half.
        ASSERT_GT(x2 - x1, 50);
        ASSERT_GT(y2 - y1, 50);
        const QImage picture = Halves(40, 20);
        // The edges go in as north, west, south, east. The view is captured by reference, so a
        // transparency set later takes effect in the next drawing.
        auto draw = [&](double pn, double pw, double ps, double pe) {
            return v.Render([&](Map_Draw_Pass& p) { place(p, picture, pn, pw, ps, pe); });
        };
        QImage img = draw(n, w, s, e);
        EXPECT_EQ(img.pixel(x1, y1), qRgb(255, 0, 0));
        // The box is half open: x2 - 1 and y2 - 1 are its last painted column and row, while x2
        // and y2 already show the white ground.
        EXPECT_EQ(img.pixel(x2 - 1, y2 - 1), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(x1 - 1, y1), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(x2, y2 - 1), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(x1, y2), qRgb(255, 255, 255));

        // A box turned round (east west of west, south north of north) shows
        // the picture mirrored, as a stretched copy with negative sizes does.
        img = draw(s, e, n, w);
        EXPECT_EQ(img.pixel(x1 + 2, y1 + 2), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(x2 - 3, y1 + 2), qRgb(255, 0, 0));

        v.style.Back_Image.Transparency = 50;  // alpha 127 over white
        img = draw(n, w, s, e);
        EXPECT_EQ(qRed(img.pixel(x1 + 2, y1 + 2)), 255);
        // Red has no green, so only the white below adds any: 255 * (255 - 127) / 255 is 128. The
        // red channel stays 255 because both colours have it in full. The tolerance covers
        // rounding in the blend.
        EXPECT_NEAR(qGreen(img.pixel(x1 + 2, y1 + 2)), 255 - 127, 2);
        v.style.Back_Image.Transparency = 100;
        img = draw(n, w, s, e);
        EXPECT_EQ(img.pixel(x1 + 2, y1 + 2), qRgb(255, 255, 255));
    }
}

TEST(BackgroundImage, AHugeBoxStretchesOnlyWhatShows) {
    for (Place_Picture place : Placements) {
        SCOPED_TRACE(place == Draw_Background_Picture ? "stretched" : "by rows");
        // Two kilometres of the map on the canvas: the picture's box is some
        // 9000 pixels wide, its dividing line still falls in place.
        Lat_Lon_View v(139.0, 35.0, 140.0, 36.0, 200, 100);
        float x, y;
        IdoKedo_to_Zahyo(x, y, 139.5f, 35.5f, v.map.Current_Map_Info);
        // Two map units over 200 pixels and one over 100 give the same 100 pixels per unit in both
        // directions.
        v.Set_View({x - 1, y - 0.5f, x + 1, y + 0.5f}, 200, 100);
        const QImage img = v.Render([&](Map_Draw_Pass& p) { place(p, Halves(1000, 1000), 36.0, 139.0, 35.0, 140.0); });
        const int middle = MapX_to_ScrX(v.ctx, x);
        ASSERT_GT(middle, 80);
        ASSERT_LT(middle, 120);
        // A source pixel is about 9 pixels wide here (9000 / 1000). The probes are 12 apart, so
        // even smooth blending between two neighbouring source pixels lies between them.
        const int sharp = std::abs(qRed(img.pixel(middle - 6, 50)) - qRed(img.pixel(middle + 6, 50)));
        EXPECT_GT(sharp, 200) << "the line is blurred over more than a source pixel";
        EXPECT_EQ(img.pixel(middle - 15, 50), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(middle + 15, 50), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(199, 99), qRgb(0, 0, 255));
    }
}

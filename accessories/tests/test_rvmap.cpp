// The historical map image sets: reading a folder, the captions of the
// periods, which images cover a rectangle, refused names, and fetching and
// drawing the images (with their masks) from a server on 127.0.0.1.
#include <gtest/gtest.h>
#include <fstream>
#include <filesystem>

#include <QDir>

#include "accessories/background_image.h"
#include "accessories/rvmap.h"
#include "background_fixture.h"
#include "common/text_encoding.h"
#include "mapdata/datum.h"

using namespace bg_test;

namespace {

void Write(const std::string& path, const std::string& utf8) {
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis(utf8, sjis).ok) << path;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/')))));
    ASSERT_TRUE(Replace_File(path, sjis));
}

// Two data sets: "kanto", a grid of 4 x 3 sheets of 2 x 2 images from
// 139.5 E, 36 N with eight periods, and "wide", 700 sheets across.
struct Image_Set_Folder {
    QTemporaryDir dir;
    std::string d = dir.path().toStdString();
    Image_Set_Folder() {
        Write(d + "/dataset.txt", "2\r\n\"関東\",\"kanto\"\r\n\"広域\",\"wide\"\r\n");
        Write(d + "/kanto/mapinfo.txt",
              "タイトル=関東平野\r\n画像幅=400\r\n画像高さ=300\r\n横方向地形図数=4\r\n縦方向地形図数=3\r\n"
              "地形図１枚あたり横方向画像数=2\r\n地形図１枚あたり縦方向画像数=2\r\n旧図郭=1,2\r\n"
              "日本測地系図郭=3,4\r\n西端経度=139.5\r\n北端緯度=36.0\r\nオルソ化空中写真=1234\r\n"
              "迅速測図=1\r\n正式二万=1\r\n未知の鍵=1\r\n説明だけの行\r\n");
        Write(d + "/kanto/map_tikeizu_info.txt",
              "3\r\n\"T1927\",0,1927,1937,0,0,0,\"png\"\r\n\"T1896\",1,1896,1909,0,0,1,\"png\"\r\n"
              "\"../T1950\",2,1950,1950,0,0,1,\"png\"\r\n");
        // Sheet history: per sheet row, columns c = 0 .. 3, per sheet column
        // two fields.  Column 1 (period T1927): only sheets (0, 0) and (1, 2).
        std::string h;
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c <= 3; ++c) {
                for (int col = 0; col < 4; ++col) {
                    const bool on = c != 1 || (row == 0 && col == 0) || (row == 1 && col == 2);
                    h += std::string(col ? "," : "") + (on ? "\"有\",\"\"" : "\"\",\"\"");
                }
                h += "\r\n";
            }
        Write(d + "/kanto/図歴.csv", h);
        Write(d + "/kanto/map_watizu_info.txt", "2\r\n\"W2000\",2000,2005,\"x\"\r\n\"W2015\",2015,2015,\"x\"\r\n");
        Write(d + "/kanto/map_densikokudo_ortho_info.txt", "1\r\n\"D2012\",2012,2012,\"x\"\r\n");
        Write(d + "/kanto/map_ortho_info.txt", "2\r\n\"O4\",4\r\n\"O1\",1\r\n");
        Write(d + "/kanto/map_Jinnsoku_info.txt", "1\r\n");
        Write(d + "/kanto/map_2man_info.txt",
              "1880,1886,3,1\r\nファイル名,西,東,北,南\r\n\"a.png\",139.5,139.6,36.0,35.9\r\n"
              "\"/etc/b.png\",139.5,139.6,36.0,35.9\r\n\"c.png\",140.0,140.1,35.8,35.7\r\n"
              "その他の一覧\r\n1,2,3,4,\"x\",\"y\"\r\n");
        Write(d + "/wide/mapinfo.txt",
              "タイトル=広域\r\n横方向地形図数=700\r\n縦方向地形図数=1\r\n地形図１枚あたり横方向画像数=2\r\n"
              "地形図１枚あたり縦方向画像数=1\r\n西端経度=50\r\n北端緯度=40\r\n");
        Write(d + "/wide/map_tikeizu_info.txt", "0\r\n");
        Write(d + "/wide/map_ortho_info.txt", "1\r\n\"O2\",2\r\n");
    }
};

int32_t Period_Of(const RVMap& rv, int32_t ds, const std::string& name) {
    const auto& ps = rv.DataSets()[size_t(ds)].Periods;
    for (size_t k = 0; k < ps.size(); ++k)
        if (ps[k].Name == name) return int32_t(k);
    return -1;
}

}  // namespace

TEST(RVMap, FolderDataSetsAndTheCaptionsOfTheirPeriods) {
    Image_Set_Folder f;
    RVMap rv;
    ASSERT_TRUE(rv.GetRVMapData(f.d));
    EXPECT_TRUE(rv.Enabled());
    ASSERT_EQ(rv.DataSetNum(), 2);
    EXPECT_EQ(rv.DataSetName(0), "関東平野");
    const RVMap_DataSet& k = rv.DataSets()[0];
    EXPECT_EQ(k.Identifier, "kanto");
    EXPECT_EQ(k.Images_Across, 8);
    EXPECT_EQ(k.Images_Down, 6);
    EXPECT_FLOAT_EQ(k.East, 140.0f);
    EXPECT_FLOAT_EQ(k.South, 35.75f);
    EXPECT_EQ(k.Old_Frame, (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(k.Ortho_Code, "001234");
    // Oldest first; the period named "../T1950" is left out.
    const std::vector<std::string> titles = {"1880-85年（迅速測図）",
                                             "1880-86年（1/2万）",
                                             "1896-1909年",
                                             "1927-37年",
                                             "1979-83年（空中写真）",
                                             "2000-05年（ウォッちず）",
                                             "2011年（3～4月上旬東日本大震災後）",
                                             "2012年（空中写真）",
                                             "2015年（電子国土基本図）"};
    ASSERT_EQ(rv.DataSetTimeNum(0), int32_t(titles.size()));
    for (size_t p = 0; p < titles.size(); ++p) EXPECT_EQ(rv.DataSetTimeTitle(0, int32_t(p)), titles[p]) << p;
    EXPECT_EQ(rv.DataSetTimeTitle(0, 99), "");
    EXPECT_EQ(rv.DataSetTimeNum(5), 0);

    struct Title {
        int32_t type, first, last, series;
        const char* want;
    };
    for (const Title& t :
         {Title{0, 1927, 1937, 0, "1927-37年"}, Title{0, 1896, 1909, 0, "1896-1909年"},
          Title{0, 1880, 1880, 0, "1880年"}, Title{1, 2010, 2010, 0, "2010年（ウォッちず）"},
          Title{1, 2011, 2012, 0, "2011-12年（電子国土基本図）"},
          Title{2, 2011, 2011, 5, "2011年（5～6月東日本大震災後）"}, Title{2, 1984, 1986, 2, "1984-86年（空中写真）"},
          Title{4, 1880, 1886, 0, "1880-86年（1/2万）"}}) {
        RVMap_Period p;
        p.Type = t.type, p.First_Year = t.first, p.Last_Year = t.last, p.Photo_Series = t.series;
        EXPECT_EQ(RVMap_Period_Title(p), t.want);
    }
}

TEST(RVMap, FoldersThatCannotBeUsed) {
    RVMap rv;
    QTemporaryDir empty;
    EXPECT_FALSE(rv.GetRVMapData(empty.path().toStdString()));
    EXPECT_FALSE(rv.Enabled());
    {
        Image_Set_Folder f;  // a data set without its mapinfo.txt
        ASSERT_TRUE(QFile::remove(QString::fromStdString(f.d + "/wide/mapinfo.txt")));
        EXPECT_FALSE(rv.GetRVMapData(f.d));
    }
    {
        Image_Set_Folder f;  // nor without its topographic period file
        ASSERT_TRUE(QFile::remove(QString::fromStdString(f.d + "/wide/map_tikeizu_info.txt")));
        EXPECT_FALSE(rv.GetRVMapData(f.d));
    }
    for (const char* id : {"../kanto", "/tmp", "a\\\\b", ".."}) {
        Image_Set_Folder f;  // an identifier that leads out of the folder
        Write(f.d + "/dataset.txt", std::string("1\r\n\"x\",\"") + id + "\"\r\n");
        EXPECT_FALSE(rv.GetRVMapData(f.d)) << id;
    }
    {
        Image_Set_Folder f;  // a damaged grid size asks for nothing
        Write(f.d + "/wide/mapinfo.txt", "横方向地形図数=100000000\r\n縦方向地形図数=100000000\r\n");
        EXPECT_FALSE(rv.GetRVMapData(f.d));
    }
    Image_Set_Folder f;
    EXPECT_TRUE(rv.GetRVMapData(f.d));
}

TEST(RVMap, SheetGridImagesCoverTheirPartOfTheSheets) {
    Image_Set_Folder f;
    RVMap rv;
    ASSERT_TRUE(rv.GetRVMapData(f.d));
    // Image column 3 with two images per sheet across covers grid west
    // + 0.1875 .. + 0.25 degrees, image row 1 36 - 2.5' .. 36 - 5'.
    const int32_t w2000 = Period_Of(rv, 0, "W2000");
    std::vector<RVMap_Gazo> g = rv.Get_GazoFile_by_Rect(0, w2000, 35.95f, 139.70f, 35.94f, 139.72f);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].Path, f.d + "/kanto/W2000/003_001.png");
    EXPECT_FLOAT_EQ(g[0].West, 139.6875f);
    EXPECT_FLOAT_EQ(g[0].East, 139.75f);
    EXPECT_FLOAT_EQ(g[0].North, float(36.0 - 2.5 / 60));
    EXPECT_FLOAT_EQ(g[0].South, float(36.0 - 5.0 / 60));
    EXPECT_TRUE(g[0].Masked);
    EXPECT_EQ(g[0].Mask_Path, f.d + "/kanto/W2000/M_003_001.png");
    EXPECT_FALSE(g[0].Image_Exists);
    EXPECT_TRUE(g[0].Url.empty());  // no server set

    // A rectangle that only touches an image's edge still lists it.
    g = rv.Get_GazoFile_by_Rect(0, w2000, 35.95f, 139.75f, 35.94f, 139.75f);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].Path, f.d + "/kanto/W2000/003_001.png");
    EXPECT_EQ(g[1].Path, f.d + "/kanto/W2000/004_001.png");

    // The old sheet frame: 10.4 seconds further east, then from the Tokyo
    // datum to world geodetic coordinates.
    const int32_t t1927 = Period_Of(rv, 0, "T1927");
    g = rv.Get_GazoFile_by_Rect(0, t1927, 36.1f, 139.4f, 35.93f, 139.8f);
    double lat, lon;
    ASSERT_EQ(Tokyo_to_JGD(36.0, 139.5f + 10.4f / 3600, lat, lon), Coord_Status::OK);
    // Only sheet (0, 0) of this period exists in the sheet history: images 0..1 x 0..1.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].Path, f.d + "/kanto/T1927/000_000.png");
    EXPECT_EQ(g[3].Path, f.d + "/kanto/T1927/001_001.png");
    EXPECT_NEAR(g[0].West, lon, 1e-5);
    EXPECT_NEAR(g[0].North, lat, 1e-5);
    EXPECT_FALSE(g[0].Masked);
    // A sheet the history leaves empty has no images in that period; other
    // periods have them.
    EXPECT_TRUE(rv.Get_GazoFile_by_Rect(0, t1927, 35.90f, 139.60f, 35.89f, 139.61f).empty());
    EXPECT_EQ(rv.Get_GazoFile_by_Rect(0, Period_Of(rv, 0, "T1896"), 35.90f, 139.60f, 35.89f, 139.61f).size(), 1u);

    // Image column 1234 is named by its last three digits.
    const std::vector<RVMap_Gazo> wide = rv.Get_GazoFile_by_Rect(1, 0, 39.99f, 127.13f, 39.98f, 127.14f);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].Path, f.d + "/wide/O2/234_000.jpg");
    // Outside every image, or with indexes out of range: nothing.
    EXPECT_TRUE(rv.Get_GazoFile_by_Rect(0, w2000, 10.0f, 10.0f, 9.0f, 11.0f).empty());
    EXPECT_TRUE(rv.Get_GazoFile_by_Rect(2, 0, 36.0f, 139.5f, 35.9f, 139.6f).empty());
    EXPECT_TRUE(rv.Get_GazoFile_by_Rect(0, -1, 36.0f, 139.5f, 35.9f, 139.6f).empty());
}

TEST(RVMap, ListedImagesAndRefusedNames) {
    Image_Set_Folder f;
    RVMap rv;
    ASSERT_TRUE(rv.GetRVMapData(f.d));
    const int32_t p = Period_Of(rv, 0, "2man");
    ASSERT_GE(p, 0);
    const RVMap_Period& period = rv.DataSets()[0].Periods[size_t(p)];
    ASSERT_EQ(period.Images.size(), 2u);  // "/etc/b.png" is left out
    EXPECT_EQ(period.Images[1].File_Name, "c.png");
    const std::vector<RVMap_Gazo> g = rv.Get_GazoFile_by_Rect(0, p, 36.5f, 139.0f, 35.0f, 141.0f);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].Path, f.d + "/kanto/2man/a.png");
    double lat, lon;
    ASSERT_EQ(Tokyo_to_JGD(36.0, 139.5, lat, lon), Coord_Status::OK);  // listed in the Tokyo datum
    EXPECT_NEAR(g[0].North, lat, 1e-5);
    EXPECT_NEAR(g[0].West, lon, 1e-5);
    for (const RVMap_Gazo& x : g) EXPECT_EQ(x.Path.rfind(f.d + "/kanto/2man/", 0), 0u) << x.Path;
    // A listed image is there only as a file inside the folder: a link out
    // of the folder counts as missing.
    QTemporaryDir elsewhere;
    const std::string outside = elsewhere.path().toStdString() + "/a.png";
    std::ofstream(outside) << "png";
    std::filesystem::create_directories(f.d + "/kanto/2man");
    std::filesystem::create_symlink(outside, f.d + "/kanto/2man/a.png");
    std::ofstream(f.d + "/kanto/2man/c.png") << "png";
    const std::vector<RVMap_Gazo> linked = rv.Get_GazoFile_by_Rect(0, p, 36.5f, 139.0f, 35.0f, 141.0f);
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_FALSE(linked[0].Image_Exists);
    EXPECT_TRUE(linked[1].Image_Exists);
}

TEST(RVMap, MissingImagesAreFetchedIntoTheFolderAndDrawnWithTheirMasks) {
    Image_Set_Folder f;
    Loopback_Server server;
    RVMap rv;
    ASSERT_TRUE(rv.GetRVMapData(f.d));
    rv.Set_Server(server.Base() + "rvmap");
    const int32_t w2000 = Period_Of(rv, 0, "W2000");
    // Image 003_001 red, its mask white on the east half: the east half
    // shows white.  Image 004_001 blue, its mask missing: drawn unmasked.
    QImage red = Solid(40, 40, Qt::red), mask = Solid(40, 40, Qt::black);
    QPainter(&mask).fillRect(20, 0, 20, 40, Qt::white);
    server.Answer("/rvmap/kanto/W2000/003_001.png", {200, Png_Bytes(red)});
    server.Answer("/rvmap/kanto/W2000/M_003_001.png", {200, Png_Bytes(mask)});
    server.Answer("/rvmap/kanto/W2000/004_001.png", {200, Png_Bytes(Solid(40, 40, Qt::blue))});
    server.Answer("/rvmap/servercheck.txt", {200, "ok", "text/plain"});

    // The view shows images 3 and 4 of image row 1 of the map.
    Lat_Lon_View v(139.69, 35.92, 139.81, 35.955, 300, 100);
    v.style.Back_Image.Kind = Back_Kind_Image_Set;
    v.style.Back_Image.Image_Period = w2000;
    const Background_Sources s{&Program_Tile_Services, nullptr, &rv, 3};
    const Download_Plan plan = Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, s);
    EXPECT_EQ(plan.Probe_Url, server.Base() + "rvmap/servercheck.txt");
    ASSERT_EQ(plan.Items.size(), 4u);
    EXPECT_EQ(plan.Items[0].Url, server.Base() + "rvmap/kanto/W2000/003_001.png");
    EXPECT_EQ(plan.Items[1].Url, server.Base() + "rvmap/kanto/W2000/M_003_001.png");
    Background_Prefetch prefetch;
    ASSERT_EQ(prefetch.Request(plan), 4);
    const Finish_Count done = Wait_For(prefetch);
    EXPECT_EQ(done.Fetched, 3);
    EXPECT_EQ(done.Failed, 1);
    EXPECT_TRUE(File_Exist(f.d + "/kanto/W2000/M_003_001.png"));
    EXPECT_FALSE(File_Exist(f.d + "/kanto/W2000/M_004_001.png"));

    const QImage img = v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, s); });
    if (const char* k = std::getenv("ZV_KEEP")) img.save(QString(k) + "/rvmap.png");
    auto at = [&](double lon) {
        float x, y;
        IdoKedo_to_Zahyo(x, y, float(lon), 35.9375f, v.map.Current_Map_Info);
        return img.pixel(MapX_to_ScrX(v.ctx, x), MapY_to_ScrY(v.ctx, y));
    };
    EXPECT_EQ(at(139.70), qRgb(255, 0, 0));
    EXPECT_EQ(at(139.74), qRgb(255, 255, 255));  // masked
    EXPECT_EQ(at(139.78), qRgb(0, 0, 255));
    // Once everything that can come is there, the plan asks only for the
    // missing mask, and not at all without a server.
    EXPECT_EQ(Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, s).Items.size(), 1u);
    rv.Set_Server("");
    EXPECT_TRUE(Plan_Background_Downloads(v.style.Back_Image, v.ctx, v.map.Current_Map_Info, s).Items.empty());
}

// The user's background images: the position list, world files against
// gdalinfo, the list made from world files, and the drawing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "accessories/background_image.h"
#include "accessories/standard_drawer.h"
#include "accessories/user_background.h"
#include "background_fixture.h"
#include "common/text_encoding.h"
#include "common/text_file.h"

using namespace bg_test;

namespace {

void Write_Sjis_Text(const std::string& path, const std::string& utf8_text) {
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis(utf8_text, sjis).ok);
    ASSERT_TRUE(Replace_File(path, sjis));
}

std::string World_File(double a, double e, double x, double y) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%.10g\r\n0\r\n0\r\n%.10g\r\n%.10g\r\n%.10g\r\n", a, e, x, y);
    return buf;
}

}  // namespace

TEST(UserBackground, PositionListLinesAndRefusedNames) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    std::string text = "西端経度,東端経度,北端緯度,南端緯度\r\n";
    for (int k = 0; k < 250; ++k) text += "画像" + std::to_string(k) + ".png,139.5,139.6,35.8,35.7\r\n";
    text += "\"quoted, name.png\",  139.25 , 139.5 ,36, 35.5\r\n";
    text += "short.png,139.5,139.6,35.8\r\n";  // too few fields
    text += "bad.png,139.5,東,35.8,35.7\r\n";  // not a number
    text += "../outside.png,139.5,139.6,35.8,35.7\r\n";
    text += "/etc/outside.png,139.5,139.6,35.8,35.7\r\n";
    text += "sub/inner.png,139.5,139.6,35.8,35.7\r\n";
    text += "C:\\maps\\a.png,139.5,139.6,35.8,35.7\r\n";
    text += "..,139.5,139.6,35.8,35.7\r\n";
    text += "last.jpg,-1.5e1,+2,3,4\r\n";
    Write_Sjis_Text(d + "/position.csv", text);
    std::vector<User_Image_Entry> e;
    ASSERT_TRUE(Read_Position_List(d, e));
    ASSERT_EQ(e.size(), 252u);
    EXPECT_EQ(e[249].File_Name, "画像249.png");
    EXPECT_EQ(e[250].File_Name, "quoted, name.png");
    EXPECT_EQ(e[250].West, 139.25f);
    EXPECT_EQ(e[250].East, 139.5f);
    EXPECT_EQ(e[250].North, 36.0f);
    EXPECT_EQ(e[250].South, 35.5f);
    EXPECT_EQ(e[251].File_Name, "last.jpg");
    EXPECT_EQ(e[251].West, -15.0f);

    Write_Sjis_Text(d + "/position.csv", "西端経度,東端経度,北端緯度,南端緯度\r\n");
    ASSERT_TRUE(Read_Position_List(d, e));
    EXPECT_TRUE(e.empty());
    std::string message;
    EXPECT_FALSE(Read_Position_List(d + "/none", e, &message));
    EXPECT_FALSE(message.empty());
}

TEST(UserBackground, WorldFiles) {
    QTemporaryDir dir;
    const std::string p = Temp_Path(dir, "a.pgw");
    ASSERT_TRUE(Replace_File(p, World_File(0.0025, -0.002, 139.5, 35.75)));
    double y = 0, x = 0, a = 0, e = 0;
    ASSERT_TRUE(Read_World_File(p, y, x, a, e));
    EXPECT_EQ(a, 0.0025);
    EXPECT_EQ(e, -0.002);
    EXPECT_EQ(x, 139.5);
    EXPECT_EQ(y, 35.75);
    ASSERT_TRUE(Replace_File(p, "0.0025\n0\n0\n-0.002\n139.5\n"));  // five lines
    EXPECT_FALSE(Read_World_File(p, y, x, a, e));
    EXPECT_EQ(x, 139.5);  // untouched
    EXPECT_FALSE(Read_World_File(Temp_Path(dir, "none.pgw"), y, x, a, e));
}

TEST(UserBackground, PositionListFromWorldFilesAgreesWithGdalinfo) {
    ASSERT_TRUE(Have_Tool("gdalinfo")) << "gdalinfo is missing (gdal-bin: scripts/deps.sh)";
    Ensure_App();
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    struct Image {
        const char* name;
        const char* world;
        int w, h;
        double a, e, x, y;
    };
    const Image images[] = {
        {"a.png", "a.pgw", 40, 30, 0.0025, -0.0025, 139.5, 35.75},
        {"B.JPG", "B.jgw", 64, 48, 0.001, -0.00125, 140.125, 36.5},
        {"d.bmp", "d.bpw", 20, 10, 0.01, -0.02, 138.0, 35.0},
        {"e.png", "e.pngw", 16, 16, 0.5, 0.25, 10.0, 20.0},  // north-down: the south edge lies north
    };
    for (const Image& im : images) {
        ASSERT_TRUE(Solid(im.w, im.h, Qt::darkCyan).save(QString::fromStdString(d + "/" + im.name)));
        ASSERT_TRUE(Replace_File(d + "/" + im.world, World_File(im.a, im.e, im.x, im.y)));
    }
    ASSERT_TRUE(Replace_File(d + "/B.jpgw", World_File(0.001, -0.00125, 140.125, 36.5)));  // a second one
    ASSERT_TRUE(Solid(5, 5, Qt::red).save(QString::fromStdString(d + "/c.png")));          // none
    ASSERT_TRUE(Replace_File(d + "/notes.txt", "x"));

    std::vector<std::string> progress;
    struct Recorder : ProgressLabel {
        std::vector<std::string>* log;
        void Start(const std::string& caption, int64_t maximum) override {
            log->push_back(caption + " " + std::to_string(maximum));
        }
        void Set_Value(int64_t) override {}
        void Set_Visible(bool v) override { log->push_back(v ? "show" : "hide"); }
    } recorder;
    recorder.log = &progress;
    ASSERT_EQ(Make_Position_List(d, &recorder), 5);
    EXPECT_EQ(progress, (std::vector<std::string>{"position.csv作成中 5", "show", "hide"}));

    File_Bytes bytes;
    ASSERT_TRUE(Read_File_Bytes(d + "/position.csv", bytes));
    std::string text;
    ASSERT_TRUE(Sjis_to_Utf8(bytes.View(), text).ok);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "西端経度,東端経度,北端緯度,南端緯度");
    EXPECT_NE(text.find("\r\na.png, 139.4987 , 139.5988 , 35.75125 , 35.67625 \r\n"), std::string::npos) << text;

    std::vector<User_Image_Entry> entries;
    ASSERT_TRUE(Read_Position_List(d, entries));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].File_Name, "B.JPG");  // listed by name
    EXPECT_EQ(entries[1].File_Name, "B.JPG");
    // The edges are those GDAL reads (the world file's origin is the centre
    // of the first pixel), to the list's seven digits.
    for (const User_Image_Entry& e : entries) {
        const QJsonObject info =
            QJsonDocument::fromJson(QByteArray::fromStdString(Shell("gdalinfo -json " + d + "/" + e.File_Name)))
                .object();
        const QJsonObject corners = info["cornerCoordinates"].toObject();
        ASSERT_FALSE(corners.isEmpty()) << e.File_Name;
        const QJsonArray ul = corners["upperLeft"].toArray(), lr = corners["lowerRight"].toArray();
        EXPECT_NEAR(e.West, ul[0].toDouble(), 1e-4) << e.File_Name;
        EXPECT_NEAR(e.North, ul[1].toDouble(), 1e-4) << e.File_Name;
        EXPECT_NEAR(e.East, lr[0].toDouble(), 1e-4) << e.File_Name;
        EXPECT_NEAR(e.South, lr[1].toDouble(), 1e-4) << e.File_Name;
    }
    EXPECT_GT(entries[4].South, entries[4].North);

    // An empty folder gets the header alone.
    QTemporaryDir empty;
    EXPECT_EQ(Make_Position_List(empty.path().toStdString()), 0);
    ASSERT_TRUE(Read_File_Bytes(empty.path().toStdString() + "/position.csv", bytes));
    EXPECT_EQ(Sjis_to_Utf8_Lenient(bytes.View()), "西端経度,東端経度,北端緯度,南端緯度\r\n");
    // A folder that cannot be written: nothing, with the reason.
    std::string message;
    EXPECT_EQ(Make_Position_List(d + "/missing", nullptr, &message), 0);
    EXPECT_FALSE(message.empty());
}

// The list made from world files is read while drawing, where no question
// can be asked: a name with no Shift_JIS form is written in UTF-8 after a
// byte order mark, and a list Shift_JIS holds stays Shift_JIS.
TEST(UserBackground, MadeListKeepsEveryImageName) {
    struct Case {
        std::string Name;
        bool Utf8;
    };
    for (const Case& c : {Case{"café.png", true}, Case{"\xF0\xA9\xB8\xBD.png", true}, Case{"赤.png", false}}) {
        QTemporaryDir dir;
        const std::string d = dir.path().toStdString();
        ASSERT_TRUE(Solid(4, 4, Qt::red).save(QString::fromStdString(d + "/" + c.Name), "PNG")) << c.Name;
        ASSERT_TRUE(Replace_File(d + "/" + c.Name.substr(0, c.Name.size() - 4) + ".pgw",
                                 World_File(0.25, -0.25, 139.125, 35.875)));
        ASSERT_EQ(Make_Position_List(d), 1) << c.Name;
        File_Bytes bytes;
        ASSERT_TRUE(Read_File_Bytes(d + "/position.csv", bytes));
        EXPECT_EQ(bytes.View().substr(0, 3) == "\xEF\xBB\xBF", c.Utf8) << c.Name;
        std::string sjis;
        if (!c.Utf8) {
            EXPECT_TRUE(Sjis_to_Utf8(bytes.View(), sjis).ok) << c.Name;
        }
        std::vector<User_Image_Entry> entries;
        ASSERT_TRUE(Read_Position_List(d, entries));
        ASSERT_EQ(entries.size(), 1u) << c.Name;
        EXPECT_EQ(entries[0].File_Name, c.Name);
    }
}

TEST(UserBackground, ListedImagesAreDrawnWhereTheListPutsThem) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString() + "/user";
    ASSERT_TRUE(Make_Folder(d));
    Lat_Lon_View v(139.0, 35.0, 140.0, 36.0, 200, 200);
    v.style.Back_Image.Kind = Back_Kind_User;
    v.style.Back_Image.User_Folder = d;
    const Background_Sources s;
    auto draw = [&](std::vector<Draw_Message>* m = nullptr) {
        return v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, s); }, m);
    };
    std::vector<Draw_Message> messages;
    draw(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "ユーザー画像位置定義ファイル「position.csv」が指定のフォルダ内に見つかりません。");

    ASSERT_TRUE(Solid(10, 10, Qt::red).save(QString::fromStdString(d + "/赤.PNG")));
    ASSERT_TRUE(Solid(10, 10, Qt::blue).save(QString::fromStdString(d + "/青.jpg"), "JPEG"));
    ASSERT_TRUE(Solid(10, 10, Qt::green).save(dir.path() + "/secret.png"));
    Write_Sjis_Text(d + "/position.csv",
          "西端経度,東端経度,北端緯度,南端緯度\r\n"
          "赤.PNG,139.1,139.4,35.9,35.6\r\n"
          "青.jpg,139.6,139.9,35.4,35.1\r\n"
          "../secret.png,139.1,139.9,35.5,35.4\r\n"
          "無い.png,139.1,139.9,35.9,35.1\r\n");
    messages.clear();
    const QImage img = draw(&messages);
    EXPECT_TRUE(messages.empty());
    auto at = [&](double lon, double lat) {
        float x, y;
        IdoKedo_to_Zahyo(x, y, float(lon), float(lat), v.map.Current_Map_Info);
        return img.pixel(MapX_to_ScrX(v.ctx, x), MapY_to_ScrY(v.ctx, y));
    };
    EXPECT_EQ(at(139.25, 35.75), qRgb(255, 0, 0));
    EXPECT_GT(qBlue(at(139.75, 35.25)), 240);
    EXPECT_LT(qRed(at(139.75, 35.25)), 16);
    EXPECT_EQ(at(139.5, 35.45), qRgb(255, 255, 255));  // the image outside the folder is not read
    EXPECT_EQ(at(139.5, 35.5), qRgb(255, 255, 255));

    // The program's accessory drawer draws the same from the sources it is
    // given, and nothing without them.
    Standard_Accessory_Drawer drawer;
    auto through_drawer = [&] { return v.Render([&](Map_Draw_Pass& p) { drawer.Draw_Background_Image(p); }); };
    const QImage none = through_drawer();
    float x, y;
    IdoKedo_to_Zahyo(x, y, 139.25f, 35.75f, v.map.Current_Map_Info);
    EXPECT_EQ(none.pixel(MapX_to_ScrX(v.ctx, x), MapY_to_ScrY(v.ctx, y)), qRgb(255, 255, 255));
    drawer.Background = &s;
    EXPECT_TRUE(through_drawer() == img);
}

// An image placed by its world file in degrees, drawn on maps of each
// projection: its lines of latitude and its meridian land within half a
// pixel of where the map puts the latitudes and longitudes GDAL reads for
// them from the image and its world file.  Stretched linearly between its
// edges, a Miller map puts the middle rows some pixels north of their place.
TEST(UserBackground, ImagesAreResampledOntoTheProjection) {
    ASSERT_TRUE(Have_Tool("gdaltransform")) << "gdaltransform is missing (gdal-bin: scripts/deps.sh)";
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    // 75 x 200 pixels of 0.04 degrees from 138 E, 39 N: red rows, a blue column.
    const int iw = 75, ih = 200;
    const double step = 0.04;
    const int red_rows[] = {10, 60, 100, 140, 190}, blue_column = 50;
    QImage picture(iw, ih, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int r : red_rows)
        for (int x = 0; x < iw; ++x) picture.setPixel(x, r, qRgb(255, 0, 0));
    for (int y = 0; y < ih; ++y)
        if (std::find(std::begin(red_rows), std::end(red_rows), y) == std::end(red_rows))
            picture.setPixel(blue_column, y, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(d + "/kanto.png")));
    ASSERT_TRUE(Replace_File(d + "/kanto.pgw", World_File(step, -step, 138 + step / 2, 39 - step / 2)));
    ASSERT_EQ(Make_Position_List(d), 1);

    // GDAL's latitudes of the red rows and longitude of the blue column.
    std::string input;
    for (int r : red_rows) input += std::to_string(blue_column + 0.5) + " " + std::to_string(r + 0.5) + "\n";
    ASSERT_TRUE(Replace_File(d + "/probes.txt", input));
    std::istringstream out(Shell("gdaltransform -output_xy " + d + "/kanto.png < " + d + "/probes.txt"));
    std::vector<std::pair<double, double>> features;  // longitude, latitude
    for (size_t i = 0; i < std::size(red_rows); ++i) {
        double lon = 0, lat = 0;
        ASSERT_TRUE(out >> lon >> lat);
        features.emplace_back(lon, lat);
    }

    const struct {
        const char* name;
        Map_Projection projection;
        float centre;
    } maps[] = {{"miller", Map_Projection::Miller, 135},
                {"mercator", Map_Projection::Mercator, 135},
                {"sanson", Map_Projection::Sanson, 128},
                {"equirectangular", Map_Projection::Equirectangular, 135}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.name);
        Lat_Lon_View v(137.5, 30.5, 141.5, 39.5, 300, 700, m.projection, m.centre);
        v.style.Back_Image.Kind = Back_Kind_User;
        v.style.Back_Image.User_Folder = d;
        const Background_Sources s;
        const QImage img = v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, s); });
        const Map_Info& map = v.map.Current_Map_Info;
        for (const auto& [lon, lat] : features) {
            double mx = 0, my = 0;
            IdoKedo_to_Zahyo(mx, my, lon, lat, map);
            // The feature's place in pixels (pixel i's centre is device i + 0.5).
            const double px = MapX_to_ScrX_Exact(v.ctx, mx) - 0.5, py = MapY_to_ScrY_Exact(v.ctx, my) - 0.5;
            // The red row's middle, a few columns beside the blue one.
            const int col = int(std::lround(px)) + 6;
            double sum = 0, weight = 0;
            for (int y = int(py) - 8; y <= int(py) + 8; ++y) {
                const QRgb c = img.pixel(col, y);
                const double red = std::max(0, qRed(c) - qGreen(c));
                sum += red * y, weight += red;
            }
            ASSERT_GT(weight, 0) << "no red row near " << lat;
            EXPECT_NEAR(sum / weight, py, 0.5) << "latitude " << lat;
            // The blue column's middle, a few rows off the red one.
            const int row = int(std::lround(py)) + 5;
            sum = weight = 0;
            for (int x = int(px) - 8; x <= int(px) + 8; ++x) {
                const QRgb c = img.pixel(x, row);
                const double blue = std::max(0, qBlue(c) - qGreen(c));
                sum += blue * x, weight += blue;
            }
            ASSERT_GT(weight, 0) << "no blue column near " << lon;
            // Five rows south of the red one, where the meridian lies on a Sanson map.
            double bx = 0, by = 0;
            IdoKedo_to_Zahyo(bx, by, lon, lat, map);
            const double row_y = ScrY_to_MapY_Exact(v.ctx, row + 0.5);
            double blon = 0, blat = 0;
            Zahyo_to_IdoKedo(blon, blat, bx, row_y, map);
            IdoKedo_to_Zahyo(bx, by, lon, blat, map);
            EXPECT_NEAR(sum / weight, MapX_to_ScrX_Exact(v.ctx, bx) - 0.5, 0.5) << "longitude " << lon;
        }
    }
}

// World files whose numbers are no degrees, made by GDAL (gdal_translate
// writes the world file and the .aux.xml naming the system): metres of UTM
// zone 54N, small metres of it that look like degrees, and a world file in
// the range of degrees beside a .prj of a projection.  Each is left out of
// the list with a message naming it; the image in degrees beside them is
// listed at the corners gdalinfo reads.
TEST(UserBackground, WorldFilesThatAreNoDegreesAreRefused) {
    ASSERT_TRUE(Have_Tool("gdal_translate")) << "gdal_translate is missing (gdal-bin: scripts/deps.sh)";
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    ASSERT_TRUE(Solid(20, 10, Qt::darkCyan).save(QString::fromStdString(d + "/source.png")));
    struct Image {
        const char* Name;
        const char* Srs;
        const char* Corners;  // -a_ullr
        bool Keep_Aux;
        bool Listed;
    };
    const Image images[] = {
        {"metres", "EPSG:32654", "500000 3900000 502000 3899000", false, false},
        {"small_metres", "EPSG:32654", "100 50 120 40", true, false},
        {"prj_beside", "EPSG:4326", "139 36 140 35.5", false, false},
        {"degrees", "EPSG:4326", "139 36 140 35.5", true, true},
    };
    for (const Image& im : images) {
        const std::string base = d + "/" + im.Name;
        Shell("gdal_translate -q -of PNG -co WORLDFILE=YES -a_srs " + std::string(im.Srs) + " -a_ullr " + im.Corners +
              " " + d + "/source.png " + base + ".png 2>&1");
        ASSERT_TRUE(std::filesystem::exists(base + ".wld")) << im.Name;
        std::filesystem::rename(base + ".wld", base + ".pgw");
        if (!im.Keep_Aux) std::filesystem::remove(base + ".png.aux.xml");
        // GDAL reads the image as placed in that system.
        const std::string wkt = Shell("gdalsrsinfo -o wkt1 " + base + ".png 2>/dev/null");
        EXPECT_EQ(wkt.find("PROJCS[") != std::string::npos, im.Keep_Aux && std::string(im.Srs) != "EPSG:4326")
            << im.Name << "\n"
            << wkt;
    }
    ASSERT_TRUE(Replace_File(d + "/prj_beside.prj", Shell("gdalsrsinfo -o wkt_esri EPSG:6691 2>/dev/null")));
    std::filesystem::remove(d + "/source.png");

    std::string message;
    ASSERT_EQ(Make_Position_List(d, nullptr, &message), 1) << message;
    EXPECT_EQ(message.rfind(World_Files_Not_Degrees, 0), 0u) << message;
    for (const Image& im : images)
        EXPECT_EQ(message.find(std::string(im.Name) + ".pgw") != std::string::npos, !im.Listed) << im.Name << "\n"
                                                                                                << message;
    std::vector<User_Image_Entry> entries;
    ASSERT_TRUE(Read_Position_List(d, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].File_Name, "degrees.png");
    const QJsonObject corners =
        QJsonDocument::fromJson(QByteArray::fromStdString(Shell("gdalinfo -json " + d + "/degrees.png")))
            .object()["cornerCoordinates"]
            .toObject();
    const QJsonArray ul = corners["upperLeft"].toArray(), lr = corners["lowerRight"].toArray();
    EXPECT_NEAR(entries[0].West, ul[0].toDouble(), 1e-4);
    EXPECT_NEAR(entries[0].North, ul[1].toDouble(), 1e-4);
    EXPECT_NEAR(entries[0].East, lr[0].toDouble(), 1e-4);
    EXPECT_NEAR(entries[0].South, lr[1].toDouble(), 1e-4);
}

// A position list written by hand with metres in it: the line is not drawn
// over the map but named under its heading; the line in degrees is drawn.
TEST(UserBackground, ListLinesThatAreNoDegreesAreNotDrawn) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    Lat_Lon_View v(139.0, 35.0, 140.0, 36.0, 200, 200);
    v.style.Back_Image.Kind = Back_Kind_User;
    v.style.Back_Image.User_Folder = d;
    ASSERT_TRUE(Solid(10, 10, Qt::red).save(QString::fromStdString(d + "/red.png")));
    ASSERT_TRUE(Solid(10, 10, Qt::blue).save(QString::fromStdString(d + "/metres.png")));
    Write_Sjis_Text(d + "/position.csv",
                    "西端経度,東端経度,北端緯度,南端緯度\r\n"
                    "metres.png,-170000,500000,3900000,-3800000\r\n"
                    "red.png,139.1,139.4,35.9,35.6\r\n"
                    "metres.png,139.5,400,35.9,35.6\r\n");
    const Background_Sources s;
    std::vector<Draw_Message> messages;
    const QImage img = v.Render([&](Map_Draw_Pass& p) { Draw_Background_Image(p, s); }, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, Position_List_Not_Degrees);
    EXPECT_NE(messages[0].Text.find("2行目 metres.png"), std::string::npos) << messages[0].Text;
    EXPECT_NE(messages[0].Text.find("4行目 metres.png"), std::string::npos) << messages[0].Text;
    auto at = [&](double lon, double lat) {
        float x, y;
        IdoKedo_to_Zahyo(x, y, float(lon), float(lat), v.map.Current_Map_Info);
        return img.pixel(MapX_to_ScrX(v.ctx, x), MapY_to_ScrY(v.ctx, y));
    };
    EXPECT_EQ(at(139.25, 35.75), qRgb(255, 0, 0));
    EXPECT_EQ(at(139.75, 35.25), qRgb(255, 255, 255));
    EXPECT_EQ(at(139.75, 35.75), qRgb(255, 255, 255));
}

// The KML document, read back by GDAL's KML driver and checked by xmllint:
// one layer per folder, the map's coordinates, the styles' colours and
// widths, the missing class, symbols and the texts that need escaping; a
// killed export never leaves a document beside another export's legend.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <regex>
#include <sstream>

#include "common/file_util.h"
#include "draw/image_io.h"
#include "mapdata/map_geometry.h"
#include "mapdata/tests/geometry_tool.h"
#include "web_fixture.h"
#include "webexport/kml_document.h"

using namespace web_test;

namespace {

struct Ogr_Feature {
    std::string Name, Description, Geometry;
    std::vector<std::vector<double>> Rings;  // lon, lat pairs flattened per ring
};
using Ogr_Layers = std::vector<std::pair<std::string, std::vector<Ogr_Feature>>>;

// ogrinfo's reading of a file: layers in order with their features.
Ogr_Layers Read_With_Ogr(const std::string& path) {
    Ogr_Layers layers;
    std::istringstream in(Run_Command("ogrinfo -ro -al -q '" + path + "' 2>&1"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Layer name: ", 0) == 0) {
            layers.push_back({line.substr(12), {}});
        } else if (line.rfind("OGRFeature(", 0) == 0 && !layers.empty()) {
            layers.back().second.push_back({});
        } else if (!layers.empty() && !layers.back().second.empty()) {
            Ogr_Feature& f = layers.back().second.back();
            if (line.rfind("  Name (String) = ", 0) == 0) f.Name = line.substr(18);
            else if (line.rfind("  description (String) = ", 0) == 0) f.Description = line.substr(25);
            else if (std::regex_search(line, std::regex("^  (MULTI)?(POLYGON|LINESTRING|POINT)"))) {
                f.Geometry = line.substr(2, line.find(' ', 2) - 2);
                // Rings and lines are the innermost parenthesised runs.
                std::regex run("\\(([^()]*)\\)");
                for (auto it = std::sregex_iterator(line.begin(), line.end(), run); it != std::sregex_iterator(); ++it) {
                    std::vector<double> v;
                    std::istringstream nums(std::regex_replace((*it)[1].str(), std::regex(","), " "));
                    double d;
                    while (nums >> d) v.push_back(d);
                    f.Rings.push_back(v);
                }
            }
        }
    }
    return layers;
}

struct Kml_Test : ::testing::Test {
    Web_Data d;
    std::string dir = Test_Folder("kml");
    std::string path = dir + "/map.kml";
    KML_Options o;
    void TearDown() override { fs::remove_all(dir); }
    bool Write(int32_t layer) {
        std::string message;
        const bool ok = KML_Map(
            d.Source(layer), o, path,
            [](const std::string&, std::string& png) {
                png = "png";
                return true;
            },
            message);
        EXPECT_TRUE(ok) << message;
        return ok;
    }
    // The map's own vertices of an area object in world degrees, ring by ring.
    std::vector<Point_Data> World_Ring(int32_t line) const {
        std::vector<Point_Data> pts;
        Get_Line_Points(d.map, line, 2, 1, pts);
        return pts;
    }
};

bool Xml_Valid(const std::string& path) { return Run_Command("xmllint --noout '" + path + "' 2>&1; echo $?") == "0\n"; }

// Each ring read back holds the map's vertices (any start, either way round)
// within 1e-6 degree.
void Expect_Same_Ring(const std::vector<double>& got, std::vector<Point_Data> want) {
    ASSERT_EQ(got.size(), want.size() * 2);
    want.pop_back();
    const std::size_t n = want.size();
    bool found = false;
    for (int dir = 0; dir < 2 && !found; ++dir)
        for (std::size_t start = 0; start < n && !found; ++start) {
            bool all = true;
            for (std::size_t k = 0; k < n && all; ++k) {
                const Point_Data& w = want[(dir == 0 ? start + k : start + n - k) % n];
                all = std::abs(got[2 * k] - w.X) <= 1e-6 && std::abs(got[2 * k + 1] - w.Y) <= 1e-6;
            }
            found = all;
        }
    EXPECT_TRUE(found);
}

// GDAL's reading of the area layer's two folders: by the first character
// of each placemark's name, whether GEOS finds it valid and its area in
// square degrees times 1e6; `out` receives ogrinfo's output.
std::map<std::string, std::pair<int, double>> Validity_And_Area(const std::string& path, std::string& out) {
    for (const char* layer : {"a]]>", "b"})
        out += Run_Command("ogrinfo -ro -q '" + path +
                           "' -dialect sqlite -sql 'SELECT substr(name, 1, 1) AS n, ST_IsValid(geometry) AS v, "
                           "ST_Area(geometry) * 1e6 AS a FROM \"" +
                           layer + "\"' 2>&1");
    std::map<std::string, std::pair<int, double>> got;
    const std::regex row("n \\(String\\) = (\\S+)\\s+v \\(Integer\\) = (\\d)\\s+a \\(Real\\) = ([0-9.]+)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator(); ++it)
        got[(*it)[1].str()] = {std::stoi((*it)[2].str()), std::stod((*it)[3].str())};
    return got;
}

// Validity_And_Area of each of the files, read by GDAL and GEOS in one
// run; `out` receives each file's lines ("港 1 0.0036").
std::vector<std::map<std::string, std::pair<int, double>>> Validity_And_Areas(const std::vector<std::string>& paths,
                                                                              std::vector<std::string>& out) {
    std::vector<std::map<std::string, std::pair<int, double>>> got;
    out.clear();
    for (const std::vector<std::string>& lines : geometry_test::Ogr_Areas(paths, "a]]>,b", "named")) {
        got.emplace_back();
        out.emplace_back();
        for (const std::string& line : lines) {
            out.back() += line + "\n";
            std::istringstream in(line);
            std::string n;
            int v = 0;
            double a = 0;
            // A placemark without a geometry has neither validity nor area.
            if (in >> n >> v >> a) got.back()[n] = {v, a * 1e6};
        }
    }
    return got;
}

}  // namespace

TEST_F(Kml_Test, PaintedAreasReadBackOneLayerPerFolderWithTheMapsCoordinates) {
    if (!Have_Tool("ogrinfo") || !Have_Tool("xmllint")) GTEST_FAIL() << "ogrinfo and xmllint are needed";
    o.Name_Items = {d.num};
    ASSERT_TRUE(Write(d.area));
    const std::string text = Read_Text(path);
    EXPECT_EQ(text.substr(0, 3), Utf8_Bom);
    EXPECT_NE(text.find("<color>C8FFFFFF</color>\r\n<width>1</width>"), std::string::npos);
    EXPECT_TRUE(Xml_Valid(path));
    const Ogr_Layers layers = Read_With_Ogr(path);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].first, "a]]>");
    EXPECT_EQ(layers[1].first, "b");
    EXPECT_EQ(layers[2].first, "オブジェクト名");
    ASSERT_EQ(layers[0].second.size(), 2u);
    ASSERT_EQ(layers[1].second.size(), 1u);
    // Names with quotes, markup and a line break come back as they were.
    EXPECT_EQ(layers[0].second[0].Name, Cell_Names[0]);
    EXPECT_EQ(layers[0].second[1].Name, Cell_Names[2]);
    EXPECT_EQ(layers[1].second[0].Name.substr(0, 10), "新宿\\区");
    EXPECT_EQ(layers[0].second[0].Description, "区分: a]]><br>");
    // One ring; a ring with its hole; two separate parts.
    EXPECT_EQ(layers[0].second[0].Geometry, "POLYGON");
    EXPECT_EQ(layers[1].second[0].Geometry, "POLYGON");
    EXPECT_EQ(layers[0].second[1].Geometry, "MULTIPOLYGON");
    ASSERT_EQ(layers[0].second[0].Rings.size(), 1u);
    Expect_Same_Ring(layers[0].second[0].Rings[0], World_Ring(0));
    ASSERT_EQ(layers[1].second[0].Rings.size(), 2u);
    Expect_Same_Ring(layers[1].second[0].Rings[0], World_Ring(1));
    Expect_Same_Ring(layers[1].second[0].Rings[1], World_Ring(2));
    ASSERT_EQ(layers[0].second[1].Rings.size(), 2u);
    Expect_Same_Ring(layers[0].second[1].Rings[0], World_Ring(3));
    Expect_Same_Ring(layers[0].second[1].Rings[1], World_Ring(4));
    // The placed degrees survive the map's single-precision coordinates.
    EXPECT_NEAR(layers[0].second[0].Rings[0][0], 139.70, 2e-5);
    // Name labels: points at the symbol positions, with the chosen item.
    ASSERT_EQ(layers[2].second.size(), 3u);
    EXPECT_EQ(layers[2].second[0].Geometry, "POINT");
    EXPECT_NEAR(layers[2].second[0].Rings[0][0], 139.73, 2e-5);
    EXPECT_NEAR(layers[2].second[0].Rings[0][1], 35.63, 2e-5);
    EXPECT_EQ(layers[2].second[1].Description, "区分: b<br><br>人口: 不明(人)<BR>");
}

TEST_F(Kml_Test, RoadsAreLineStringsAndStationsSymbolOutlines) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    o.Object_Name = false;
    ASSERT_TRUE(Write(d.road));
    EXPECT_TRUE(Xml_Valid(path));
    Ogr_Layers layers = Read_With_Ogr(path);
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(layers[0].second.size(), 1u);
    EXPECT_EQ(layers[0].second[0].Geometry, "LINESTRING");
    ASSERT_EQ(layers[0].second[0].Rings.size(), 1u);
    const std::vector<Point_Data> line = World_Ring(5);
    ASSERT_EQ(layers[0].second[0].Rings[0].size(), line.size() * 2);
    for (std::size_t k = 0; k < line.size(); ++k) {
        EXPECT_NEAR(layers[0].second[0].Rings[0][2 * k], line[k].X, 1e-6);
        EXPECT_NEAR(layers[0].second[0].Rings[0][2 * k + 1], line[k].Y, 1e-6);
    }
    EXPECT_NE(Read_Text(path).find("<Style id=\"LineCol0\">"), std::string::npos);

    // Stations: one outline per shape around the station, of the mark's size.
    for (int shape = 0; shape < 5; ++shape) {
        o.Symbol_Shape = shape;
        ASSERT_TRUE(Write(d.station));
        EXPECT_TRUE(Xml_Valid(path));
        layers = Read_With_Ogr(path);
        ASSERT_EQ(layers.size(), 2u) << shape;
        ASSERT_EQ(layers[0].second.size(), 2u) << shape;
        const std::vector<double>& ring = layers[0].second[0].Rings.at(0);
        double w = 1e9, e = -1e9, s = 1e9, n = -1e9;
        for (std::size_t k = 0; k < ring.size(); k += 2)
            w = std::min(w, ring[k]), e = std::max(e, ring[k]), s = std::min(s, ring[k + 1]), n = std::max(n, ring[k + 1]);
        EXPECT_NEAR((w + e) / 2, 139.7671, 2e-5) << shape;
        EXPECT_NEAR((s + n) / 2, 35.6812, 2e-5) << shape;
        EXPECT_GT(e - w, 1e-4) << shape;
        EXPECT_EQ(ring.size(), shape == 0 ? 2u * 33 : shape <= 2 ? 10u : 8u) << shape;
    }
}

TEST_F(Kml_Test, StylesFollowTheOpacityAndOutlineChoices) {
    struct Case {
        int32_t alpha, width;
        const char *line, *poly, *outline;
    } cases[] = {{0, 0, "<color>00FFFFFF</color>\r\n<width>0</width>", "<color>00", "<outline>0</outline>"},
                 {255, 3, "<color>FFFFFFFF</color>\r\n<width>3</width>", "<color>FF", "<outline>1</outline>"},
                 {200, 1, "<color>C8FFFFFF</color>\r\n<width>1</width>", "<color>C8", "<outline>1</outline>"}};
    for (const Case& c : cases) {
        o.Alpha = c.alpha;
        o.Outline_Width = c.width;
        o.Legend = true;
        ASSERT_TRUE(Write(d.area));
        const std::string text = Read_Text(path);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.alpha;
        EXPECT_NE(text.find(std::string("<PolyStyle>\r\n") + c.poly), std::string::npos) << c.alpha;
        EXPECT_NE(text.find(c.outline), std::string::npos) << c.alpha;
        char legend[64];
        std::snprintf(legend, sizeof legend, "<color>%02XFFFFFF</color>", c.alpha);
        EXPECT_NE(text.find(std::string("<href>map_legend.png</href>\r\n</Icon>\r\n") + legend), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(dir + "/map_legend.png"));
}

TEST_F(Kml_Test, MissingValuesGetAnOutlinedClassOfTheirOwnWhenShown) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    d.ad.Layers[d.area].Current_Item = d.num;
    for (int16_t show : {int16_t(0), int16_t(-1)}) {
        d.style.Missing_Legend.Show = show;
        ASSERT_TRUE(Write(d.area));
        const Ogr_Layers layers = Read_With_Ogr(path);
        const std::string text = Read_Text(path);
        const int32_t classes = Get_Data_ClassCount(d.ad, d.num, d.area);
        if (show == -1) {
            ASSERT_EQ(int32_t(layers.size()), classes + 2);
            EXPECT_EQ(layers[std::size_t(classes)].first, "欠損値");
            ASSERT_EQ(layers[std::size_t(classes)].second.size(), 1u);
            EXPECT_EQ(layers[std::size_t(classes)].second[0].Description, "人口: 不明(人)<br>");
            EXPECT_NE(text.find("<color>C8000000</color>\r\n<fill>0</fill>"), std::string::npos);
            EXPECT_EQ(layers.back().second.size(), 3u);  // the name labels take it too
        } else {
            ASSERT_EQ(int32_t(layers.size()), classes + 1);
            EXPECT_EQ(layers.back().second.size(), 2u);
            EXPECT_EQ(text.find("<fill>0</fill>"), std::string::npos);
        }
    }
}

TEST_F(Kml_Test, SymbolSizesFollowTheValuesAndZeroHasNoOutline) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    d.ad.Layers[d.area].Current_Item = d.size;
    o.Object_Name = false;
    o.Altitude_Mode = 1;
    o.Height_Item = d.num;
    ASSERT_TRUE(Write(d.area));
    EXPECT_TRUE(Xml_Valid(path));
    const std::string text = Read_Text(path);
    EXPECT_NE(text.find("<Style id=\"PolyColPlus\">"), std::string::npos);
    EXPECT_NE(text.find("<Style id=\"PolyColMinus\">"), std::string::npos);
    EXPECT_NE(text.find("<altitudeMode>relativeToGround</altitudeMode>"), std::string::npos);
    // The largest height is 120: the first object stands at Max_Height.
    EXPECT_NE(text.find(",50000\r\n"), std::string::npos);
    const Ogr_Layers layers = Read_With_Ogr(path);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].first, "記号の大きさ");
    ASSERT_EQ(layers[0].second.size(), 3u);
    // Radii grow with the square root of the value: 30 against |-12|.
    auto width = [&](int k) {
        const std::vector<double>& r = layers[0].second[std::size_t(k)].Rings.at(0);
        double lo = 1e9, hi = -1e9;
        for (std::size_t i = 0; i < r.size(); i += 3) lo = std::min(lo, r[i]), hi = std::max(hi, r[i]);
        return hi - lo;
    };
    EXPECT_NEAR(width(0) / width(1), std::sqrt(30.0 / 12.0), 0.02);
    EXPECT_TRUE(layers[0].second[2].Rings.empty());  // value 0: no geometry
    EXPECT_NE(text.find("<styleUrl>#PolyColMinus</styleUrl>"), std::string::npos);
    // Without negative values there is no minus style, and 0 takes the plus style.
    Get_Item_Ref(d.ad, d.size, d.area).Min_Value = 0;
    ASSERT_TRUE(Write(d.area));
    EXPECT_EQ(Read_Text(path).find("PolyColMinus\">"), std::string::npos);
}

// Painted areas stand at their heights as lines and symbols do: every
// vertex of an object's rings, outer and inner, at the object's altitude.
TEST_F(Kml_Test, PaintedAreasStandAtTheirHeights) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    o.Object_Name = false;
    o.Altitude_Mode = 1;
    o.Height_Item = d.num;
    ASSERT_TRUE(Write(d.area));
    EXPECT_TRUE(Xml_Valid(path));
    const Ogr_Layers layers = Read_With_Ogr(path);
    ASSERT_EQ(layers.size(), 2u);
    // The first class holds objects 0 (120, the largest: 50000 m) and 2
    // (80.5: 80.5 / 120 of it); the second object 1 with its hole.
    ASSERT_EQ(layers[0].second.size(), 2u);
    ASSERT_EQ(layers[1].second.size(), 1u);
    struct Want {
        const Ogr_Feature& f;
        double z;
        std::size_t rings;
    } wants[] = {
        {layers[0].second[0], 50000, 1}, {layers[0].second[1], 80.5 / 120 * 50000, 2}, {layers[1].second[0], 0, 2}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.f.Name);
        ASSERT_EQ(w.f.Rings.size(), w.rings);
        for (const std::vector<double>& ring : w.f.Rings) {
            ASSERT_EQ(ring.size() % 3, 0u);
            ASSERT_FALSE(ring.empty());
            for (std::size_t k = 2; k < ring.size(); k += 3) EXPECT_NEAR(ring[k], w.z, 0.01);
        }
    }
}

TEST_F(Kml_Test, ZoomingInLeavesOutObjectsOutOfViewAndAFailedWriteLeavesNoFile) {
    const Point_Data nw = To_Map(d.map, {139.695, 35.67}), se = To_Map(d.map, {139.80, 35.57});
    d.ctx.Map_View.Visible_Rect = {nw.X, nw.Y, se.X, se.Y};
    ASSERT_TRUE(Write(d.area));
    const std::string text = Read_Text(path);
    EXPECT_NE(text.find(Xml_Escape(Cell_Names[0])), std::string::npos);
    EXPECT_EQ(text.find("渋谷"), std::string::npos);
    EXPECT_NE(text.find("<Folder>\r\n<name>b</name>\r\n"), std::string::npos);  // empty folders stay
    std::string message;
    EXPECT_FALSE(KML_Map(d.Source(d.area), o, dir + "/no/such/map.kml", {}, message));
    EXPECT_NE(message.find(dir + "/no/such/map.kml"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/no"));
}

// A ring that single precision made pass a point twice (a spike out and
// back, a notch whose tip came down onto a corner) and repeats a vertex
// goes out as rings GEOS takes as valid, with the same area.
TEST_F(Kml_Test, RingsThatPassAPointTwiceGoOutValid) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    Map_Line& l = d.map.Line_Data[0];
    const Point_Data p0 = l.Points[0], p1 = l.Points[2], p2 = l.Points[3], p3 = l.Points[4];
    auto at = [](Point_Data a, Point_Data b, float t) { return Point_Data{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t}; };
    const Point_Data s = at(at(p0, p1, 0.1f), at(p3, p2, 0.1f), 0.1f);
    l.Points = {p0, p1, s, p1, p1, p2, at(p2, p3, 1.0f / 3), p1, at(p2, p3, 2.0f / 3), p3, p0};
    l.Point_Num = int32_t(l.Points.size());
    Set_Line_Rect(d.map, 0);
    ASSERT_TRUE(Write(d.area));
    const std::string sql = " -dialect sqlite -sql 'SELECT ST_IsValid(geometry) AS v, ST_NumGeometries(geometry) AS g, "
                            "ST_Area(geometry) * 1e6 AS a FROM \"a]]>\"' 2>&1";
    const std::string out = Run_Command("ogrinfo -ro -q '" + path + "'" + sql);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("v \\(Integer\\) = (\\d)\\s+g \\(Integer\\) = (\\d)\\s+a \\(Real\\) = ([0-9.]+)")))
        << out;
    EXPECT_EQ(m[1].str(), "1") << out;
    EXPECT_EQ(m[2].str(), "2") << out;  // the corner's triangle and the rest, touching at the corner
    // The box less the notch: 0.06 x 0.06 degrees, the notch a third of the top times the height, halved.
    EXPECT_NEAR(std::stod(m[3].str()), 3600 - 0.02 * 0.06 / 2 * 1e6, 2);
    // The other object with two parts is still valid.
    EXPECT_NE(out.find("v (Integer) = 1", m.position(0) + m.length(0)), std::string::npos) << out;
}

// Areas with 0, 1 and 3 holes, read back by both of GDAL's KML readers:
// every hole comes back as a hole of its polygon, and the area (in square
// degrees, as GEOS measures it) is the outer rings' less the holes'.
TEST_F(Kml_Test, EveryHoleReadsBackAsAHoleOfItsPolygon) {
    if (!Have_Tool("ogrinfo") || !Have_Tool("xmllint")) GTEST_FAIL() << "ogrinfo and xmllint are needed";
    // The first area keeps no hole; two more make three in the second; the
    // third, of two parts, takes one in its first part.
    const std::vector<std::pair<int, std::vector<Deg>>> added = {{1, Box(139.63, 35.67, 139.64, 35.68)},
                                                                 {1, Box(139.68, 35.69, 139.69, 35.71)},
                                                                 {2, Box(139.63, 35.61, 139.64, 35.62)}};
    for (const auto& [object, ring] : added) {
        Map_Object& ob = d.map.Object_Data[std::size_t(object)];
        ob.Element.push_back(Always(Add_Line(d.map, Ring(d.map, ring), 0)));
        ob.Element_Num = int32_t(ob.Element.size());
        Set_Line_Rect(d.map, d.map.Current_Map_Info.Line_Num - 1);
        d.area_rings[std::size_t(object)].push_back(ring);
    }
    Set_All_Object_Rect(d.map);
    o.Object_Name = false;
    ASSERT_TRUE(Write(d.area));
    EXPECT_TRUE(Xml_Valid(path));

    auto shoelace = [](const std::vector<Deg>& r) {
        double a = 0;
        for (std::size_t k = 0; k < r.size(); ++k) {
            const Deg &p = r[k], &q = r[(k + 1) % r.size()];
            a += p.lon * q.lat - q.lon * p.lat;
        }
        return std::abs(a) / 2;
    };
    // Per object (by the first character of its name): holes and area.
    const int parts[3] = {1, 1, 2};
    std::map<std::string, std::pair<int, double>> want;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& rings = d.area_rings[k];
        double area = 0;
        for (std::size_t r = 0; r < rings.size(); ++r) area += (int(r) < parts[k] ? 1 : -1) * shoelace(rings[r]);
        want[Cell_Names[k].substr(0, 3)] = {int(rings.size()) - parts[k], area};
    }
    EXPECT_EQ(want["港"].first, 0);
    EXPECT_EQ(want["新"].first, 3);
    EXPECT_EQ(want["渋"].first, 1);
    // Each reader alone: the other one skipped.
    for (const auto& [driver, other] : {std::pair{"KML", "LIBKML"}, std::pair{"LIBKML", "KML"}}) {
        SCOPED_TRACE(driver);
        std::map<std::string, std::pair<int, double>> got;
        std::string outs;
        for (const char* layer : {"a]]>", "b"}) {
            const std::string out =
                Run_Command(std::string("ogrinfo --config GDAL_SKIP ") + other + " -ro -q '" + path +
                            "' -dialect sqlite -sql 'SELECT name AS n, ST_Area(geometry) AS a, "
                            "ST_AsText(geometry) AS w FROM \"" +
                            layer + "\"' 2>&1");
            outs += out;
            std::istringstream in(out);
            std::string line, name;
            double area = 0;
            while (std::getline(in, line)) {
                if (line.rfind("  n (String) = ", 0) == 0) name = line.substr(15, 3);
                if (line.rfind("  a (Real) = ", 0) == 0) area = std::stod(line.substr(13));
                if (line.rfind("  w (String) = ", 0) != 0) continue;
                // Polygons open at the first level of parentheses (the second
                // in a multipolygon), their rings one level deeper.
                const std::string w = line.substr(15);
                const int top = w.rfind("MULTIPOLYGON", 0) == 0 ? 2 : 1;
                int depth = 0, polygons = 0, rings = 0;
                for (char c : w) {
                    if (c == '(') {
                        ++depth;
                        polygons += depth == top;
                        rings += depth == top + 1;
                    } else if (c == ')') {
                        --depth;
                    }
                }
                got[name] = {rings - polygons, area};
            }
        }
        ASSERT_EQ(got.size(), 3u) << outs;
        for (const auto& [name, w] : want) {
            EXPECT_EQ(got[name].first, w.first) << name;
            EXPECT_NEAR(got[name].second, w.second, w.second * 1e-3) << name;
        }
    }
}

// A hole that meets its outer ring at one point of the ring's south side,
// and an island inside a hole: GEOS reads valid polygons whose area is
// the outer rings' less the holes' plus the islands'.
TEST_F(Kml_Test, TouchingHolesAndIslandsInHolesKeepTheirPlace) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    const std::vector<std::pair<int, std::vector<Deg>>> added = {
        {1, Box(139.655, 35.685, 139.665, 35.695)},                 // in the hole of 新宿
        {2, {{139.64, 35.60}, {139.65, 35.62}, {139.63, 35.62}}}};  // on the south side of 渋谷
    for (const auto& [object, ring] : added) {
        Map_Object& ob = d.map.Object_Data[std::size_t(object)];
        ob.Element.push_back(Always(Add_Line(d.map, Ring(d.map, ring), 0)));
        ob.Element_Num = int32_t(ob.Element.size());
        Set_Line_Rect(d.map, d.map.Current_Map_Info.Line_Num - 1);
    }
    Set_All_Object_Rect(d.map);
    o.Object_Name = false;
    ASSERT_TRUE(Write(d.area));
    std::string out;
    auto got = Validity_And_Area(path, out);
    ASSERT_EQ(got.size(), 3u) << out;
    // In square degrees times 1e6: 0.08 x 0.06 less 0.02 x 0.02 plus 0.01 x
    // 0.01; 0.04 x 0.04 less a triangle 0.02 wide and 0.02 high plus 0.02 x 0.04.
    const std::pair<const char*, double> want[] = {{"新", 4800 - 400 + 100}, {"渋", 1600 - 200 + 800}};
    for (const auto& [name, area] : want) {
        EXPECT_EQ(got[name].first, 1) << name << "\n" << out;
        EXPECT_NEAR(got[name].second, area, 1) << name << "\n" << out;
    }
}

// A bow tie lying on the edges of a notched square (its loops of opposite
// turn, their signed areas cancelling) is two holes of the square, as the
// map fills them: GDAL reads the one triangle left between them.
TEST_F(Kml_Test, ABowTieOnTheEdgesOfANotchedRingIsTwoHolesOfIt) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    // The first square of 渋谷, its corners where single precision halves
    // their sums exactly: the bow tie crosses itself at the notch's tip.
    auto corner = [&](Deg g) {
        const Point_Data p = To_Map(d.map, g);
        const float step = std::ldexp(1.0f, std::ilogb(std::max(std::fabs(p.X), std::fabs(p.Y))) - 16);
        return Point_Data{std::round(p.X / step) * step, std::round(p.Y / step) * step};
    };
    const Point_Data sw = corner({139.62, 35.60}), se = corner({139.66, 35.60}), ne = corner({139.66, 35.64}),
                     nw = corner({139.62, 35.64}), tip{(sw.X + ne.X) / 2, (sw.Y + ne.Y) / 2};
    ASSERT_EQ(tip.X, (se.X + nw.X) / 2);
    ASSERT_EQ(tip.Y, (se.Y + nw.Y) / 2);
    Map_Object& ob = d.map.Object_Data[2];
    ob.Element = {Always(Add_Line(d.map, {sw, tip, se, ne, nw, sw}, 0)),
                  Always(Add_Line(d.map, {sw, ne, se, nw, sw}, 0))};
    ob.Element_Num = 2;
    for (int32_t l = d.map.Current_Map_Info.Line_Num - 2; l < d.map.Current_Map_Info.Line_Num; ++l)
        Set_Line_Rect(d.map, l);
    Set_All_Object_Rect(d.map);
    o.Object_Name = false;
    ASSERT_TRUE(Write(d.area));
    std::string out;
    auto got = Validity_And_Area(path, out);
    ASSERT_EQ(got.count("渋"), 1u) << out;
    // The triangle north-west, north-east, tip in degrees.
    double x[3], y[3];
    const Point_Data left[3] = {nw, ne, tip};
    for (int k = 0; k < 3; ++k) Zahyo_to_IdoKedo(x[k], y[k], left[k].X, left[k].Y, d.map.Current_Map_Info);
    const double area = std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) / 2 * 1e6;
    EXPECT_NEAR(got["渋"].second, area, 1e-3 * area) << out;
}

// Two rings of an object that coincide (once each way round) cancel in the
// map's even-odd fill: neither goes out, and GDAL reads the object valid
// with the area it has without them.
TEST_F(Kml_Test, CoincidingRingsOfAnObjectGoOutAsNothing) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    o.Object_Name = false;
    ASSERT_TRUE(Write(d.area));
    std::string before_out;
    auto before = Validity_And_Area(path, before_out);
    ASSERT_EQ(before.count("港"), 1u) << before_out;
    ASSERT_EQ(before["港"].first, 1) << before_out;
    d.Add_Rings(0, Coinciding_Pair());
    ASSERT_TRUE(Write(d.area));
    std::string out;
    auto got = Validity_And_Area(path, out);
    ASSERT_EQ(got.count("港"), 1u) << out;
    EXPECT_EQ(got["港"].first, 1) << out;
    EXPECT_NEAR(got["港"].second, before["港"].second, 1e-6 * before["港"].second) << out;
}

// The rings of one object whose pieces share edges (a bow tie on the
// corners of a square, on a notch, touching it outside, on an hourglass),
// pieces alike only once a bow tie is cut, a square with a hole and rings
// touching on every side: GDAL reads the object's placemark as a geometry
// GEOS takes as valid, with the area of the rings' even-odd fill (none
// where the fill is empty).
TEST_F(Kml_Test, EveryObjectGoesOutValidWithTheAreaOfItsFill) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    o.Object_Name = false;
    // Every case's document first, then each outside tool once over all.
    const auto cases = geometry_test::Object_Ring_Cases();
    std::vector<std::string> groups, paths;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        d = Web_Data();
        for (const auto& r : d.Set_Unit_Rings(0, cases[k].Rings)) {
            std::string coords;
            for (const Point_Data& p : r) {
                double lon = 0, lat = 0;
                Zahyo_to_IdoKedo(lon, lat, double(p.X), double(p.Y), d.map.Current_Map_Info);
                coords += (coords.empty() ? "" : " ") + geometry_test::Wkt_Num(lon) + " " + geometry_test::Wkt_Num(lat);
            }
            groups.push_back("R " + coords);
        }
        groups.push_back("--");
        path = dir + "/case" + std::to_string(k) + ".kml";
        paths.push_back(path);
        ASSERT_TRUE(Write(d.area));
    }
    const std::vector<std::string> fill = geometry_test::Run_Shapely("fill", groups);
    ASSERT_EQ(fill.size(), cases.size());
    std::vector<std::string> filled;
    for (const std::string& f : fill)
        if (f != "EMPTY") filled.push_back(f);
    const std::vector<std::string> areas = geometry_test::Run_Shapely("area", filled);
    ASSERT_EQ(areas.size(), filled.size());
    std::vector<std::string> outs;
    auto got = Validity_And_Areas(paths, outs);
    ASSERT_EQ(got.size(), cases.size()) << std::accumulate(outs.begin(), outs.end(), std::string());
    for (std::size_t k = 0, a = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        const std::string& out = outs[k];
        if (fill[k] == "EMPTY") {
            EXPECT_EQ(got[k].count("港"), 0u) << out;
            continue;
        }
        const double area = std::stod(areas[a++]) * 1e6;
        ASSERT_EQ(got[k].count("港"), 1u) << out;
        EXPECT_EQ(got[k]["港"].first, 1) << out;
        EXPECT_NEAR(got[k]["港"].second, area, 1e-3 * area) << out;
    }
}

// An export over an earlier one, killed at moments spread over its length,
// leaves the old pair, a legend without its document, or the new pair:
// never a document (as xmllint reads it) beside the other export's legend
// (a 40 pixel legend with the named document, or the reverse, as
// ImageMagick reads it).
TEST_F(Kml_Test, KilledExportNeverPairsADocumentWithAnotherLegend) {
    if (!Have_Tool("identify") || !Have_Tool("xmllint")) GTEST_FAIL() << "ImageMagick and xmllint are needed";
    const std::string legend = KML_Legend_Path(path);
    const int widths[2] = {40, 60};
    auto write = [&](int e) {
        KML_Options k = o;
        k.Legend = true;
        k.Object_Name = e == 1;
        std::string message;
        return KML_Map(
            d.Source(d.area), k, path,
            [&](const std::string& p, std::string& png) {
                QImage image(widths[e], 30, QImage::Format_RGB32);
                image.fill(Qt::white);
                return Encode_PNG(image, p, png).Ok();
            },
            message);
    };
    std::vector<std::string> documents;
    auto on_disk = [&](int k) {
        const std::string w = Run_Command("identify -format %w '" + legend + "' 2>/dev/null");
        EXPECT_TRUE(w == "40" || w == "60") << "kill " << k << " left no legend";
        if (k < 0) documents.push_back(Read_Text(path));
        if (!fs::exists(path)) return -1;
        EXPECT_TRUE(Xml_Valid(path)) << "kill " << k;
        const std::string text = Read_Text(path);
        const auto at = std::find(documents.begin(), documents.end(), text);
        EXPECT_NE(at, documents.end()) << "kill " << k << " left a document of neither export";
        if (at == documents.end()) return -1;
        const int e = int(at - documents.begin());
        EXPECT_EQ(w, std::to_string(widths[e])) << "kill " << k << " paired a document with another legend";
        return e;
    };
    const int cut = Kill_Exports(write, on_disk);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_NE(documents[0], documents[1]);
    std::printf("40 kills: %d left a legend without its document\n", cut);
}

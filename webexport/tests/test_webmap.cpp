// The web map page: the encoded paths against the published algorithm and
// @mapbox/polyline, the data script evaluated in node, and the page with
// its viewer in headless Chromium (classes painted, legends, pop-ups).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <sstream>

#include "attrdata/layer_names.h"
#include "browser.h"
#include "mapdata/map_geometry.h"
#include "mapdata/polygon.h"
#include "mapdata/tests/geometry_tool.h"
#include "web_fixture.h"
#include "webexport/encoded_paths.h"
#include "webexport/webmap_script.h"

using namespace web_test;

TEST(Encoded_Paths, ValuesEncodeAsThePublishedAlgorithm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{38.5f, "_p~iF"},  {-120.2f, "~ps|U"}, {0, "?"}, {-0.000004f, "?"}, {2.2f, "_ulL"},
                 {-0.00015f, "\\\\"}, {0.00001f, "A"},   {-0.00001f, "@"}};
    for (const auto& c : cases) EXPECT_EQ(Encode_Polyline_Value(c.value), c.text) << c.value;
    const struct {
        double x;
        int32_t n;
    } rounding[] = {{2.5, 2}, {-3.5, -4}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.4999, 1}};
    for (const auto& r : rounding) EXPECT_EQ(Round_Half_Even(r.x), r.n) << r.x;
    // The published example's path, latitude first.
    EXPECT_EQ(Encode_Path({{-120.2f, 38.5f}, {-120.95f, 40.7f}, {-126.453f, 43.252f}}), "_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    // A long line of small steps stays within 1e-5 degree of its vertices.
    std::vector<Point_Data> line;
    for (int k = 0; k < 2000; ++k) line.push_back({139.0f + k * 0.0000137f, 35.0f + k * 0.0000093f});
    const std::string text = Encode_Path(line);
    double lat = 0, lon = 0;
    std::size_t at = 0, k = 0;
    auto next = [&]() {
        int32_t result = 0, shift = 0, b;
        do {
            b = text[at++] - 63;
            result |= (b & 0x1f) << shift;
            shift += 5;
        } while (b >= 0x20);
        return (result & 1) ? ~(result >> 1) : (result >> 1);
    };
    while (at < text.size()) {
        lat += next(), lon += next();
        EXPECT_NEAR(lat / 1e5, line[k].Y, 0.5000001e-5) << k;
        EXPECT_NEAR(lon / 1e5, line[k].X, 0.5000001e-5) << k;
        ++k;
    }
    EXPECT_EQ(k, line.size());
}

namespace {

struct WebMap_Test : ::testing::Test {
    Web_Data d;
    std::string dir = Test_Folder("webmap");
    std::string path = dir + "/pop.html";
    WebMap_Settings s = Default_WebMap_Settings(d.ad);
    void TearDown() override { fs::remove_all(dir); }
    void SetUp() override {
        s.Layers[std::size_t(d.area)].Paint[std::size_t(d.cat)] = true;
        s.Layers[std::size_t(d.area)].Paint[std::size_t(d.num)] = true;
        s.Layers[std::size_t(d.area)].Mark[std::size_t(d.size)] = true;
        s.Layers[std::size_t(d.area)].Click[std::size_t(d.num)] = true;
        s.Layers[std::size_t(d.area)].Click[std::size_t(d.cat)] = true;
        s.Layers[std::size_t(d.road)].Paint[0] = true;
        s.Layers[std::size_t(d.station)].Paint[0] = true;
        s.Layers[std::size_t(d.station)].Outline_Color = RGB_Color(255, 0, 0);
        s.Order = {d.area, d.road, d.station};
        s.Title = "人口<地図>";
    }
    void Write() {
        std::string message;
        ASSERT_TRUE(Google_Map(d.Source(d.area), s, path, WebMap_Viewer_Folder(), message)) << message;
    }
    // The area layer of the data script written, as node evaluates it.
    QJsonObject Written_Area_Layer() {
        Write();
        return Area_Layers({dir + "/pop_data.js"})[0];
    }
    // The area layers of the data scripts, as one node run evaluates them.
    static std::vector<QJsonObject> Area_Layers(const std::vector<std::string>& scripts) {
        std::string files;
        for (const std::string& f : scripts) files += " '" + f + "'";
        const std::string out = Run_Node(std::string(ZV_NPM_PACKAGE) + "/eval_data.js" + files);
        std::vector<QJsonObject> layers;
        std::istringstream lines(out);
        std::string line;
        for (std::size_t k = 0; k < scripts.size(); ++k) {
            std::getline(lines, line);
            const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            EXPECT_FALSE(j.isEmpty()) << scripts[k] << ":\n" << out;
            layers.push_back(j["layIniData"].toArray()[0].toObject());
        }
        return layers;
    }
};

// The map's own vertices of a ring or line, in world degrees.
std::vector<Point_Data> World_Line(const Map_Data& map, int32_t line) {
    std::vector<Point_Data> pts;
    Get_Line_Points(map, line, 2, 1, pts);
    return pts;
}

}  // namespace

// A viewer that cannot be copied beside the page is told in Japanese: the
// folder and why.
TEST_F(WebMap_Test, AViewerThatCannotBeCopiedIsToldInJapanese) {
    std::string message;
    EXPECT_FALSE(Google_Map(d.Source(d.area), s, path, dir + "/no_viewer", message));
    EXPECT_EQ(message, dir + "/" + WebMap_Viewer_Subfolder + "\r\nファイルが見つかりません。");
}

TEST_F(WebMap_Test, TheDataScriptEvaluatesAndItsPathsDecodeToTheMap) {
    if (!Have_Tool("node")) GTEST_FAIL() << "node is needed";
    Write();
    const std::string data = dir + "/pop_data.js";
    ASSERT_TRUE(fs::exists(data));
    EXPECT_TRUE(fs::exists(dir + "/zorvela_web/leaflet/leaflet.js"));
    EXPECT_TRUE(fs::exists(dir + "/zorvela_web/leaflet/LICENSE"));
    EXPECT_EQ(Run_Command("node --check '" + data + "' 2>&1; echo $?"), "0\n");
    const std::string out = Run_Node(std::string(ZV_NPM_PACKAGE) + "/eval_data.js '" + data + "'");
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    ASSERT_FALSE(j.isEmpty()) << out;
    const QJsonObject om = j["overMap"].toObject();
    EXPECT_EQ(om["layerNum"].toInt(), 3);
    EXPECT_EQ(om["maxZoom"].toInt(), -1);
    EXPECT_EQ(om["mapWidth"].toInt(), 650);
    EXPECT_EQ(om["screenMissingValueStrings"].toString().toStdString(), "不明");
    const QJsonArray layers = j["layIniData"].toArray();
    ASSERT_EQ(layers.size(), 3);
    for (int z = 0; z < 3; ++z) EXPECT_EQ(layers[z].toObject()["zindex"].toInt(), z);
    const QJsonObject area = layers[0].toObject();
    EXPECT_DOUBLE_EQ(area["opacity"].toDouble(), 0.8);
    EXPECT_EQ(area["shape"].toString(), "polygon");
    EXPECT_EQ(area["obj_Num"].toInt(), 3);
    const QJsonArray sel = area["selectedMappingData"].toArray();
    ASSERT_EQ(sel.size(), 3);
    EXPECT_EQ(sel[0].toString().toStdString(), "区分\tCAT\tpaint");
    EXPECT_EQ(sel[1].toString().toStdString(), "人口\t(人)\tpaint");
    EXPECT_EQ(sel[2].toString().toStdString(), "増減\t\tmark");
    // Rows: name, first path, path count, position (a mark item), the
    // mapping values (missing as a line feed), the click items.
    const QJsonArray rows = area["objData"].toArray();
    ASSERT_EQ(rows.size(), 3);
    const std::string row0 = rows[0].toString().toStdString();
    EXPECT_EQ(row0.substr(0, Cell_Names[0].size() + 5), Cell_Names[0] + "\t0\t1\t");
    EXPECT_EQ(rows[1].toString().toStdString().substr(0, Cell_Names[1].size()), Cell_Names[1]);
    EXPECT_NE(rows[1].toString().toStdString().find("\t\n\t"), std::string::npos);
    EXPECT_NE(rows[0].toString().toStdString().find("\ta]]>"), std::string::npos);
    // Paths: each object's rings decode to its lines within 1e-5 degree, and
    // the hole winds against its outer ring.
    const QJsonArray decoded = area["decoded"].toArray();
    ASSERT_EQ(decoded.size(), 5);
    auto ring_area = [](const QJsonArray& r) {
        double a = 0;
        for (int i = 0, j2 = r.size() - 1; i < r.size(); j2 = i++) {
            const QJsonArray p = r[i].toArray(), q = r[j2].toArray();
            a += (q[1].toDouble() - p[1].toDouble()) * (q[0].toDouble() + p[0].toDouble());
        }
        return a;
    };
    for (int k = 0; k < 5; ++k) {
        const QJsonArray ring = decoded[k].toArray();
        std::vector<Point_Data> want = World_Line(d.map, k);
        ASSERT_EQ(ring.size(), int(want.size())) << k;
        if ((ring_area(ring) > 0) != (Get_Loop_Direction(int32_t(want.size()), want) == 1))
            std::reverse(want.begin(), want.end());
        for (int i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(ring[i].toArray()[0].toDouble(), want[std::size_t(i)].Y, 1e-5) << k << " " << i;
            EXPECT_NEAR(ring[i].toArray()[1].toDouble(), want[std::size_t(i)].X, 1e-5) << k << " " << i;
        }
    }
    EXPECT_GT(ring_area(decoded[1].toArray()) * ring_area(decoded[2].toArray()), -1e300);
    EXPECT_LT(ring_area(decoded[1].toArray()) * ring_area(decoded[2].toArray()), 0);  // outer and hole
    EXPECT_GT(ring_area(decoded[3].toArray()) * ring_area(decoded[4].toArray()), 0);  // two outer parts
    // Roads: one path per line; stations: no paths, positions in the rows.
    const QJsonObject road = layers[1].toObject();
    ASSERT_EQ(road["decoded"].toArray().size(), 2);
    EXPECT_EQ(road["lineColor"].toString(), "#000000");
    const QJsonObject station = layers[2].toObject();
    EXPECT_FALSE(station.contains("encodedPoints"));
    EXPECT_EQ(station["lineColor"].toString(), "#FF0000");
    EXPECT_EQ(station["objData"].toArray()[0].toString().toStdString(), "東京駅\t139.7671\t35.6812\t0");
    // The page escapes its title.
    const std::string page = Read_Text(path);
    EXPECT_NE(page.find("<title>人口&lt;地図&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<script type='text/javascript' src='pop_data.js'></script>"), std::string::npos);
}

TEST_F(WebMap_Test, InChromiumThePageShowsTheClassesLegendsAndPopups) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    Write();
    const std::string shot = dir + "/page.png";
    const std::string out = Run_Page(
        path,
        "[{\"wait\": \"#zv-legend table\"},"
        " {\"eval\": \"Array.from(document.querySelectorAll('#mapcanvas path.leaflet-interactive')).map(p => "
        "p.getAttribute('fill')).join(',')\"},"
        " {\"eval\": \"document.getElementById('zv-legend').innerText\"},"
        " {\"eval\": \"document.querySelector('.leaflet-control-attribution').innerText\"},"
        " {\"eval\": \"(function(){var m = zvViewer.map, p = m.latLngToContainerPoint([35.65, 139.74]), r = "
        "document.getElementById('mapcanvas').getBoundingClientRect(); return [Math.round(r.left + p.x), "
        "Math.round(r.top + p.y)];})()\"},"
        " {\"shot\": \"" + shot + "\"}]",
        dir);
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    ASSERT_FALSE(j.isEmpty()) << out;
    EXPECT_TRUE(j["errors"].toArray().isEmpty()) << out;
    const QJsonArray r = j["results"].toArray();
    ASSERT_EQ(r.size(), 6) << out;
    const std::string fills = r[1].toString().toStdString();
    const std::string a = Color_to_Html(Class_Colours[0]), b = Color_to_Html(Class_Colours[1]);
    EXPECT_NE(fills.find(a), std::string::npos) << fills;
    EXPECT_NE(fills.find(b), std::string::npos) << fills;
    const std::string legend = r[2].toString().toStdString();
    for (const char* caption : {"区", "区分", "a]]>", "b", "道路", "国道", "駅", "JR"})
        EXPECT_NE(legend.find(caption), std::string::npos) << caption << " in " << legend;
    EXPECT_NE(r[3].toString().toStdString().find("OpenStreetMap"), std::string::npos);
    if (const char* keep = std::getenv("ZV_SHOT")) fs::copy_file(shot, std::string(keep) + "/webmap.png", fs::copy_options::overwrite_existing);
    const QJsonArray at = r[4].toArray();
    const std::string click = Run_Page(path,
                                       "[{\"wait\": \"#zv-legend table\"}, {\"click\": [" +
                                           std::to_string(at[0].toInt()) + ", " + std::to_string(at[1].toInt()) +
                                           "]}, {\"eval\": \"document.querySelector('.leaflet-popup-content').innerText\"}]",
                                       dir);
    const QJsonObject c = QJsonDocument::fromJson(QByteArray::fromStdString(click)).object();
    EXPECT_TRUE(c["errors"].toArray().isEmpty()) << click;
    const std::string popup = c["results"].toArray()[2].toString().toStdString();
    EXPECT_NE(popup.find(Cell_Names[0]), std::string::npos) << click;
    EXPECT_NE(popup.find("人口: 120(人)"), std::string::npos) << click;
}

// A layer without a name (text data of one layer) is listed in the
// viewer's layer list by the data item it shows first.
TEST_F(WebMap_Test, InChromiumALayerWithoutANameIsListedByItsStandInName) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    d.ad.Layers[std::size_t(d.area)].Name.clear();
    Write();
    const std::string out = Run_Page(path,
                                     "[{\"wait\": \"#zv-legend table\"},"
                                     " {\"eval\": \"Array.from(document.querySelectorAll('#leftside .zv-layer')).map(e => "
                                     "e.firstChild.textContent).join('|')\"}]",
                                     dir);
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    ASSERT_FALSE(j.isEmpty()) << out;
    EXPECT_TRUE(j["errors"].toArray().isEmpty()) << out;
    const QJsonArray r = j["results"].toArray();
    ASSERT_EQ(r.size(), 2) << out;
    // Listed from the top layer down.
    // The unnamed layer by the name the windows show it by, not by an item.
    EXPECT_EQ(r[1].toString().toStdString(),
              "レイヤ: 駅|レイヤ: 道路|レイヤ: " + Get_Layer_Shown_Name(d.ad, d.area));
    EXPECT_EQ(Get_Layer_Shown_Name(d.ad, d.area), "レイヤ" + std::to_string(d.area + 1));
}

// An export over an earlier one, killed at moments spread over its length,
// leaves the old pair, a data script without its page, or the new pair:
// never a page beside the other export's data script.  Every data script
// left is whole as node parses it.
TEST_F(WebMap_Test, KilledExportNeverPairsAPageWithAnotherDataScript) {
    if (!Have_Tool("node")) GTEST_FAIL() << "node is needed";
    const std::string data = WebMap_Data_Path(path);
    auto write = [&](int e) {
        WebMap_Settings k = s;
        k.Title = e == 0 ? "人口" : "増減";
        k.Layers[std::size_t(d.area)].Paint[std::size_t(d.num)] = e == 0;
        std::string message;
        return Google_Map(d.Source(d.area), k, path, WebMap_Viewer_Folder(), message);
    };
    std::vector<std::string> pages, datas;
    auto on_disk = [&](int k) {
        EXPECT_EQ(Run_Command("node --check '" + data + "' 2>&1; echo $?"), "0\n") << "kill " << k;
        if (k < 0) pages.push_back(Read_Text(path)), datas.push_back(Read_Text(data));
        const auto d_at = std::find(datas.begin(), datas.end(), Read_Text(data));
        EXPECT_NE(d_at, datas.end()) << "kill " << k << " left a data script of neither export";
        if (!fs::exists(path) || d_at == datas.end()) return -1;
        const auto p_at = std::find(pages.begin(), pages.end(), Read_Text(path));
        EXPECT_EQ(p_at - pages.begin(), d_at - datas.begin()) << "kill " << k << " paired a page with other data";
        return int(d_at - datas.begin());
    };
    const int cut = Kill_Exports(write, on_disk);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_NE(datas[0], datas[1]);
    std::printf("40 kills: %d left a data script without its page\n", cut);
}

// A ring that crosses itself (a bow tie) goes out as the areas the map
// fills: simple rings GEOS takes as valid, together the area GEOS gives the
// ring made valid.  Two rings of the object that coincide cancel in the fill
// and go out as nothing.
TEST_F(WebMap_Test, ARingCrossingItselfGoesOutAsTheAreasTheMapFills) {
    if (!Have_Tool("node") || !Have_Tool("ogrinfo")) GTEST_FAIL() << "node and ogrinfo are needed";
    struct Case {
        const char* Name;
        std::vector<Deg> Ring;               // the first object's ring
        std::vector<std::vector<Deg>> More;  // rings added to it
        int Paths;
        const char* Fill;  // the area of GEOS's even-odd fill, square degrees
    };
    const Case cases[] = {
        {"bow tie", {{139.70, 35.60}, {139.76, 35.66}, {139.76, 35.60}, {139.70, 35.66}}, {}, 2, "1 0.001800\n"},
        {"coinciding pair", Box(139.70, 35.60, 139.76, 35.66), Coinciding_Pair(), 1, "1 0.003600\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Map_Line& l = d.map.Line_Data[0];
        l.Points = Ring(d.map, c.Ring);
        l.Point_Num = int32_t(l.Points.size());
        Set_Line_Rect(d.map, 0);
        d.Add_Rings(0, c.More);
        const QJsonObject area = Written_Area_Layer();
        ASSERT_FALSE(area.isEmpty());
        // The first object's row: its first path and how many.
        const QStringList row = area["objData"].toArray()[0].toString().split('\t');
        ASSERT_GE(row.size(), 3);
        EXPECT_EQ(row[1], "0");
        ASSERT_EQ(row[2].toStdString(), std::to_string(c.Paths));
        const QJsonArray decoded = area["decoded"].toArray();
        std::string csv = "WKT,N\n";
        for (int k = 0; k < c.Paths; ++k) {
            std::string wkt = "\"POLYGON ((";
            const QJsonArray ring = decoded[k].toArray();
            for (int i = 0; i < ring.size(); ++i)
                wkt += (i ? "," : "") + std::to_string(ring[i].toArray()[1].toDouble()) + " " +
                       std::to_string(ring[i].toArray()[0].toDouble());
            csv += wkt + "))\"," + std::to_string(k) + "\n";
        }
        std::vector<std::vector<Deg>> rings = c.More;
        rings.insert(rings.begin(), c.Ring);
        std::string source = "\"POLYGON (";
        for (std::size_t r = 0; r < rings.size(); ++r) {
            source += r ? ",(" : "(";
            rings[r].push_back(rings[r].front());
            for (std::size_t i = 0; i < rings[r].size(); ++i)
                source += (i ? "," : "") + std::to_string(rings[r][i].lon) + " " + std::to_string(rings[r][i].lat);
            source += ")";
        }
        csv += source + ")\",source\n";
        {
            std::ofstream f(dir + "/rings.csv", std::ios::binary);
            f << csv;
        }
        const std::string areas =
            Run_Command("/usr/bin/python3 '" + std::string(ZV_SOURCE_DIR) + "/exchange/tests/ogr_areas.py' '" + dir +
                        "/rings.csv' rings xor 2>/dev/null");
        std::stringstream as_sent(Run_Command("/usr/bin/python3 '" + std::string(ZV_SOURCE_DIR) +
                                              "/exchange/tests/ogr_areas.py' '" + dir +
                                              "/rings.csv' rings 2>/dev/null"));
        // Each path sent a valid ring; together the source's fill.
        double sum = 0;
        for (int k = 0; k < c.Paths; ++k) {
            int valid = 0;
            double a = 0;
            ASSERT_TRUE(as_sent >> valid >> a) << csv;
            EXPECT_EQ(valid, 1) << k << ":\n" << csv;
            sum += a;
        }
        const std::string fill = areas.substr(areas.rfind('\n', areas.size() - 2) + 1);
        EXPECT_EQ(fill, c.Fill) << areas;
        EXPECT_NEAR(sum, std::stod(fill.substr(2)), 1e-6) << csv;
    }
}

// The rings of one object whose pieces share edges (a bow tie on the
// corners of a square, on a notch, touching it outside, on an hourglass),
// pieces alike only once a bow tie is cut, a square with a hole and rings
// touching on every side: every path decodes to a ring GEOS takes as
// valid, and the even-odd fill of the object's paths is the area of the
// even-odd fill of its rings (no path where that is empty).
TEST_F(WebMap_Test, EveryObjectGoesOutAsValidPathsOfItsFill) {
    if (!Have_Tool("node") || !Have_Tool("ogrinfo")) GTEST_FAIL() << "node and ogrinfo are needed";
    auto polygon = [](const std::vector<std::vector<std::pair<double, double>>>& rings) {
        std::string w = "\"POLYGON (";
        for (std::size_t r = 0; r < rings.size(); ++r) {
            w += r ? ",(" : "(";
            for (std::size_t i = 0; i < rings[r].size(); ++i)
                w += (i ? "," : "") + geometry_test::Wkt_Num(rings[r][i].first) + " " +
                     geometry_test::Wkt_Num(rings[r][i].second);
            w += ")";
        }
        return w + ")\"";
    };
    // Every case's page first, then each outside tool once over all.
    const auto cases = geometry_test::Object_Ring_Cases();
    std::vector<std::vector<std::vector<std::pair<double, double>>>> sources;
    std::vector<std::string> scripts, tables, csvs;
    std::vector<int> paths;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        d = Web_Data();
        auto& source = sources.emplace_back();
        for (const auto& r : d.Set_Unit_Rings(0, cases[k].Rings)) {
            source.emplace_back();
            for (const Point_Data& p : r) {
                double lon = 0, lat = 0;
                Zahyo_to_IdoKedo(lon, lat, double(p.X), double(p.Y), d.map.Current_Map_Info);
                source.back().emplace_back(lon, lat);
            }
        }
        path = dir + "/case" + std::to_string(k) + ".html";
        scripts.push_back(dir + "/case" + std::to_string(k) + "_data.js");
        Write();
    }
    const std::vector<QJsonObject> layers = Area_Layers(scripts);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        const QJsonObject& area = layers[k];
        ASSERT_FALSE(area.isEmpty());
        const QStringList row = area["objData"].toArray()[0].toString().split('\t');
        ASSERT_GE(row.size(), 3);
        paths.push_back(row[2].toInt());
        const QJsonArray decoded = area["decoded"].toArray();
        ASSERT_GE(decoded.size(), paths[k]);
        std::string csv = "WKT,N\n";
        std::vector<std::vector<std::pair<double, double>>> all;
        for (int p = 0; p < paths[k]; ++p) {
            const QJsonArray ring = decoded[p].toArray();
            all.emplace_back();
            for (int i = 0; i < ring.size(); ++i)
                all.back().emplace_back(ring[i].toArray()[1].toDouble(), ring[i].toArray()[0].toDouble());
            csv += polygon({all.back()}) + "," + std::to_string(p) + "\n";
        }
        if (paths[k] > 0) csv += polygon(all) + ",paths\n";
        csv += polygon(sources[k]) + ",source\n";
        tables.push_back(dir + "/rings" + std::to_string(k) + ".csv");
        std::ofstream(tables.back(), std::ios::binary) << csv;
        csvs.push_back(csv);
    }
    const auto as_sent = geometry_test::Ogr_Areas(tables, "", "");
    const auto filled = geometry_test::Ogr_Areas(tables, "", "xor");
    ASSERT_EQ(as_sent.size(), cases.size());
    ASSERT_EQ(filled.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        const std::string& csv = csvs[k];
        const std::vector<std::pair<int, double>> sent = geometry_test::Valid_Areas(as_sent[k]),
                                                  fill = geometry_test::Valid_Areas(filled[k]);
        ASSERT_EQ(sent.size(), std::size_t(paths[k]) + (paths[k] > 0 ? 2 : 1)) << csv;
        ASSERT_EQ(fill.size(), sent.size()) << csv;
        for (int p = 0; p < paths[k]; ++p) EXPECT_EQ(sent[std::size_t(p)].first, 1) << p << ":\n" << csv;
        const double want = fill.back().second;
        if (paths[k] == 0) {
            EXPECT_EQ(want, 0) << csv;
            continue;
        }
        EXPECT_GT(want, 0) << csv;
        // The areas are printed to 1e-6 square degrees, the paths' points
        // to 1e-5 degrees.
        EXPECT_NEAR(fill[std::size_t(paths[k])].second, want, 2e-3 * want + 1e-6) << csv;
    }
}

// The clickable HTML map: the page's script arrays, its Shift_JIS text, and
// in headless Chromium the image map's areas at the objects' inner points,
// the data boxes and the table of all objects; names that would break the
// page unescaped stay names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "browser.h"
#include "common/text_encoding.h"
#include "mapdata/tests/geometry_tool.h"
#include "web_fixture.h"
#include "webexport/clickable_map.h"

using namespace web_test;

namespace {

struct Clickable_Test : ::testing::Test {
    Web_Data d;
    std::string dir = Test_Folder("html");
    std::string path = dir + "/page.html";
    Clickable_Options o;
    std::vector<std::string> questions, warnings;
    bool answer = true;
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(int32_t layer) {
        std::string message;
        QImage canvas(800, 800, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        const bool ok = Clickable_Map(
            d.Source(layer), o, canvas, path,
            [this](const std::string& q) {
                questions.push_back(q);
                return answer;
            },
            [this](const std::string& w) { warnings.push_back(w); }, message);
        EXPECT_TRUE(ok) << message;
        std::string utf8;
        EXPECT_TRUE(Sjis_to_Utf8(Read_Text(path), utf8).ok);
        return utf8;
    }
    Device_Point Pixel(Deg g) const {
        const Point_Data p = To_Map(d.map, g);
        return MapPoint_to_ScrPoint(d.ctx, p.X, p.Y);
    }
    // A case of Expect_Valid_Areas: the page's polygon areas and the
    // source rings last as a table of WKT, whether each area is the first
    // object's, and how many of them it should have.
    struct Area_Table {
        std::string Name, Csv;
        std::vector<bool> Of_Object;
        std::size_t Areas = 0;
    };
    std::vector<Area_Table> tables;
    // The page written for the map as it is now, its areas and the `source`
    // rings (in pixels) kept in the next table.
    void Add_Area_Table(const std::string& name, const std::vector<std::vector<std::pair<int, int>>>& source,
                        std::size_t areas) {
        const std::string page = Write(d.area);
        // Every polygon area as WKT, and the source rings in pixels last.
        auto wkt = [](const std::vector<std::vector<std::pair<int, int>>>& rings) {
            std::string w = "\"POLYGON (";
            for (std::size_t r = 0; r < rings.size(); ++r) {
                w += r ? ",(" : "(";
                for (std::size_t i = 0; i < rings[r].size(); ++i)
                    w += (i ? "," : "") + std::to_string(rings[r][i].first) + " " + std::to_string(rings[r][i].second);
                w += ")";
            }
            return w + ")\"";
        };
        Area_Table& t = tables.emplace_back();
        t.Name = name;
        t.Areas = areas;
        t.Csv = "WKT,N\n";
        for (std::size_t at = 0; (at = page.find("<AREA ", at)) != std::string::npos; ++at) {
            const std::size_t end = page.find('\n', at);
            const std::string area = page.substr(at, end - at);
            const std::size_t from = area.find("SHAPE=polygon COORDS=");
            if (from == std::string::npos) continue;
            std::stringstream in(area.substr(from + 21, area.find_first_of(" >", from + 21) - from - 21));
            std::vector<std::pair<int, int>> pts;
            std::string x, y;
            while (std::getline(in, x, ',') && std::getline(in, y, ',')) pts.emplace_back(std::stoi(x), std::stoi(y));
            t.Csv += wkt({pts}) + "," + std::to_string(t.Of_Object.size()) + "\n";
            t.Of_Object.push_back(area.find("Msg(event,0)") != std::string::npos);
        }
        t.Csv += wkt(source) + ",source\n";
    }
    // Of each page of the tables, read by GDAL and GEOS once over all: every
    // polygon area is a ring GEOS takes as valid, the first object has its
    // `Areas` of them, and together they have the area of the even-odd fill
    // of the source rings.
    void Expect_Valid_Areas() {
        std::vector<std::string> files;
        for (std::size_t k = 0; k < tables.size(); ++k) {
            files.push_back(dir + "/areas" + std::to_string(k) + ".csv");
            std::ofstream(files.back(), std::ios::binary) << tables[k].Csv;
        }
        const auto as_sent = geometry_test::Ogr_Areas(files, "", "");
        const auto made_valid = geometry_test::Ogr_Areas(files, "", "xor");
        ASSERT_EQ(as_sent.size(), tables.size());
        ASSERT_EQ(made_valid.size(), tables.size());
        for (std::size_t c = 0; c < tables.size(); ++c) {
            const Area_Table& t = tables[c];
            SCOPED_TRACE(t.Name);
            ASSERT_FALSE(made_valid[c].empty()) << t.Csv;
            std::istringstream last(made_valid[c].back());
            int valid = 0;
            double whole = 0;
            ASSERT_TRUE(last >> valid >> whole) << t.Csv;
            double sum = 0;
            std::size_t mine = 0;
            for (std::size_t k = 0; k < t.Of_Object.size(); ++k) {
                std::istringstream in(k < as_sent[c].size() ? as_sent[c][k] : "");
                double area = 0;
                ASSERT_TRUE(in >> valid >> area) << t.Csv;
                EXPECT_EQ(valid, 1) << "area " << k << " of\n" << t.Csv;
                if (t.Of_Object[k]) sum += area, ++mine;
            }
            EXPECT_EQ(mine, t.Areas) << t.Csv;
            EXPECT_NEAR(sum, whole, 0.01 * whole) << t.Csv;
        }
    }
    QJsonObject Browse(const std::string& steps) {
        const std::string out = Run_Page(path, steps, dir);
        const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
        EXPECT_FALSE(j.isEmpty()) << out;
        EXPECT_TRUE(j["errors"].toArray().isEmpty()) << out;
        EXPECT_TRUE(j["outside"].toArray().isEmpty()) << out;  // nothing leaves the machine
        EXPECT_TRUE(j["failed"].toArray().isEmpty()) << out;
        return j;
    }
};

std::string Hover_Box(Device_Point p) {
    return "{\"hover\": [" + std::to_string(p.X + 8) + ", " + std::to_string(p.Y + 8) +
           "]}, {\"eval\": \"document.getElementById('box').innerText\"}";
}

}  // namespace

TEST_F(Clickable_Test, TheScriptArraysCountEveryObjectAndEscapeTheirNames) {
    o.Items = {d.cat, d.num};
    o.Table_Out_F = false;
    const std::string page = Write(d.area);
    EXPECT_TRUE(fs::exists(dir + "/page_map.png"));
    EXPECT_NE(page.find("var DTNum =  2 ;\r\nvar ObJNum =  3 ;\r\nvar LinkNum = -1 ;\r\n"), std::string::npos);
    EXPECT_NE(page.find("objName[0]=\"港&quot;区&#39;&lt;b&gt;&amp;amp;\";"), std::string::npos);
    EXPECT_NE(page.find("objName[1]=\"新宿\\\\区\\r\\n二行目\";"), std::string::npos);
    EXPECT_NE(page.find("objData[0][1]=\" 120 \";"), std::string::npos);
    EXPECT_NE(page.find("objData[1][1]=\"不明\";"), std::string::npos);
    EXPECT_NE(page.find("DataUnit[1]=\"(人)\";"), std::string::npos);
    EXPECT_NE(page.find("<IMG SRC=\"page_map.png\" USEMAP=\"#mapdata\" > "), std::string::npos);
    EXPECT_EQ(page.find("データ一覧表示"), std::string::npos);
    // Two separate parts give two areas, each after its own comment; a hole none.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = page.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    EXPECT_EQ(count("<!--渋谷]]&gt;区-->\r\n<AREA "), 2u);
    std::size_t areas = 0;
    for (std::size_t at = 0; (at = page.find("<AREA ", at)) != std::string::npos; ++at) ++areas;
    EXPECT_EQ(areas, 4u);
    // With the click option only, a TITLE with the escaped name and no mouse-over.
    o.Cursor_f = false;
    const std::string click = Write(d.area);
    EXPECT_NE(click.find("<AREA  onClick=\"Msg2(event,0)\" SHAPE=polygon COORDS="), std::string::npos);
    EXPECT_NE(click.find(" TITLE=\"港&quot;区&#39;&lt;b&gt;&amp;amp;\">"), std::string::npos);
    EXPECT_EQ(click.find("onMouseOver"), std::string::npos);
}

// An island inside a hole is an area of its object again: it gets an AREA
// of its own; the hole none.
TEST_F(Clickable_Test, AnIslandInAHoleIsAnAreaOfItsOwn) {
    Map_Object& ob = d.map.Object_Data[1];
    ob.Element.push_back(Always(Add_Line(d.map, Ring(d.map, Box(139.655, 35.685, 139.665, 35.695)), 0)));
    ob.Element_Num = int32_t(ob.Element.size());
    Set_Line_Rect(d.map, d.map.Current_Map_Info.Line_Num - 1);
    Set_All_Object_Rect(d.map);
    const std::string page = Write(d.area);
    std::size_t areas = 0;
    for (std::size_t at = 0; (at = page.find("<AREA ", at)) != std::string::npos; ++at) ++areas;
    EXPECT_EQ(areas, 5u) << page;  // four as before and the island
}

// At a scale where the rings shrink to a few pixels, a ring left with
// fewer than three different pixels (a point, or a stroke there and back)
// makes no area; rings that keep three or more still do.
TEST_F(Clickable_Test, AnAreaOfFewerThanThreeDistinctPixelsIsLeftOut) {
    o.Items = {d.cat};
    auto polygons = [](const std::string& page) {
        std::vector<std::string> coords;
        for (std::size_t at = 0; (at = page.find("SHAPE=polygon COORDS=", at)) != std::string::npos; ++at) {
            const std::size_t from = at + 21;
            coords.push_back(page.substr(from, page.find_first_of(" >", from) - from));
        }
        return coords;
    };
    auto distinct = [](const std::string& coords) {
        std::vector<std::pair<int, int>> pts;
        std::stringstream in(coords);
        std::string x, y;
        while (std::getline(in, x, ',') && std::getline(in, y, ',')) pts.emplace_back(std::stoi(x), std::stoi(y));
        std::sort(pts.begin(), pts.end());
        return std::size_t(std::unique(pts.begin(), pts.end()) - pts.begin());
    };
    const Rect_Data& e = d.map.Current_Map_Info.Extent;
    const float w = e.X2 - e.X1, h = e.Y2 - e.Y1;
    struct Case {
        float pixels;  // the extent's longer side on the page
        std::size_t min_areas, max_areas;
    };
    for (const Case c : {Case{800, 4, 4}, Case{12, 1, 4}, Case{1, 0, 0}}) {
        const float scale = c.pixels / std::max(w, h);
        Reset_View(d.ctx, scale, std::sqrt(w * h));
        d.ctx.Map_View.View_Rect = d.ctx.Map_View.Visible_Rect = d.ctx.Map_View.Map_Extent = e;
        d.ctx.Map_View.Offset_X = d.ctx.Map_View.Offset_Y = 0;
        d.ctx.Map_View.Device_Rect = {0, 0, int32_t(w * scale) + 1, int32_t(h * scale) + 1};
        const std::vector<std::string> areas = polygons(Write(d.area));
        EXPECT_GE(areas.size(), c.min_areas) << c.pixels;
        EXPECT_LE(areas.size(), c.max_areas) << c.pixels;
        for (const std::string& a : areas) EXPECT_GE(distinct(a), 3u) << c.pixels << ": " << a;
    }
}

// A browser tests each area of an image map alone, so a ring that crosses
// itself (a bow tie) or passes a point twice (a figure of eight) goes out as
// the simple rings its fill makes: every area of the written page is a ring
// GEOS takes as valid, and the object's areas together cover what GEOS
// gives its ring, in the page's pixels, made valid.  Two rings of the object
// that coincide show nothing and make no area.
TEST_F(Clickable_Test, EveryAreaIsARingGeosTakesAsValid) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    // The ring of the first object (its only ring) replaced.
    struct Case {
        const char* Name;
        std::vector<Deg> Ring;
        std::vector<std::vector<Deg>> More;  // rings added to the object
        std::size_t Areas;                   // of the object
    };
    const Case cases[] = {
        {"bow tie", {{139.70, 35.60}, {139.76, 35.66}, {139.76, 35.60}, {139.70, 35.66}}, {}, 2},
        {"figure of eight",
         {{139.70, 35.60}, {139.73, 35.63}, {139.76, 35.60}, {139.76, 35.66}, {139.73, 35.63}, {139.70, 35.66}},
         {},
         2},
        {"coinciding pair", Box(139.70, 35.60, 139.76, 35.66), Coinciding_Pair(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        d = Web_Data();
        Map_Line& l = d.map.Line_Data[0];
        l.Points = Ring(d.map, c.Ring);
        l.Point_Num = int32_t(l.Points.size());
        Set_Line_Rect(d.map, 0);
        Set_All_Object_Rect(d.map);
        d.Add_Rings(0, c.More);
        std::vector<std::vector<std::pair<int, int>>> source;
        std::vector<std::vector<Deg>> rings = c.More;
        rings.insert(rings.begin(), c.Ring);
        for (const std::vector<Deg>& r : rings) {
            source.emplace_back();
            for (Deg g : r) source.back().emplace_back(Pixel(g).X, Pixel(g).Y);
            source.back().push_back(source.back().front());
        }
        Add_Area_Table(c.Name, source, c.Areas);
    }
    Expect_Valid_Areas();
}

// Rings of one object whose pieces share edges (a bow tie on the corners
// of a square, on a notch, touching it outside, on an hourglass) and
// pieces alike only once a bow tie is cut: the areas are the rings of the
// object's even-odd fill, each valid for GEOS, together its area.
TEST_F(Clickable_Test, RingsSharingEdgesMakeTheAreasOfTheirFill) {
    if (!Have_Tool("ogrinfo")) GTEST_FAIL() << "ogrinfo is needed";
    const std::pair<const char*, std::size_t> counts[] = {
        {"out and back along two sides", 1},
        {"bow tie with its tips on the corners", 2},
        {"bow tie on the edges of a notched ring", 1},
        {"bow tie on a notched ring, walked back", 1},
        {"bow tie outside, touching a side", 2},
        {"bow tie on an hourglass, outside it", 1},
        {"bow tie and a ring alike its loop x < 5", 1},
    };
    const auto cases = geometry_test::Object_Ring_Cases();
    for (const auto& [name, areas] : counts) {
        SCOPED_TRACE(name);
        const auto c =
            std::find_if(cases.begin(), cases.end(), [&, wanted = name](const auto& k) { return k.Name == wanted; });
        ASSERT_NE(c, cases.end());
        d = Web_Data();
        std::vector<std::vector<std::pair<int, int>>> source;
        for (const auto& r : d.Set_Unit_Rings(0, c->Rings)) {
            source.emplace_back();
            for (const Point_Data& p : r) {
                const Device_Point px = MapPoint_to_ScrPoint(d.ctx, p.X, p.Y);
                source.back().emplace_back(px.X, px.Y);
            }
        }
        Add_Area_Table(name, source, areas);
    }
    // Every case's page first, then each outside tool once over all.
    Expect_Valid_Areas();
}

TEST_F(Clickable_Test, InChromiumTheAreasHitTheirObjectsAndTheBoxesShowTheirData) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    o.Items = {d.cat};
    const std::string page = Write(d.area);
    const Device_Point p0 = Pixel({139.74, 35.65}), p1 = Pixel({139.64, 35.67}), p2 = Pixel({139.68, 35.62});
    const QJsonObject j = Browse("[" + Hover_Box(p0) + ", " + Hover_Box(p1) + ", " + Hover_Box(p2) +
                                 ", {\"click\": [" + std::to_string(p0.X + 8) + ", " + std::to_string(p0.Y + 8) +
                                 "]}, {\"eval\": \"document.getElementById('box2').innerText\"},"
                                 " {\"eval\": \"CenterOpen(); new1.document.body.innerText\"}]");
    const QJsonArray r = j["results"].toArray();
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[1].toString().toStdString(), Cell_Names[0] + "\n区分： a]]>\n");
    EXPECT_EQ(r[3].toString().toStdString(), "新宿\\区 二行目\n区分： b\n");  // the line break shows as a space
    EXPECT_EQ(r[5].toString().toStdString(), "渋谷]]>区\n区分： a]]>\n");
    EXPECT_NE(r[7].toString().toStdString().find("閉じる"), std::string::npos);
    EXPECT_NE(r[7].toString().toStdString().find(Cell_Names[0]), std::string::npos);
    const std::string table = r[8].toString().toStdString();
    for (const std::string& name : {Cell_Names[0], std::string("渋谷]]>区"), std::string("区分")})
        EXPECT_NE(table.find(name), std::string::npos) << table;
}

// A title Shift_JIS cannot hold (a simplified character, an emoji) is kept:
// the page is then written in UTF-8 and its meta tag says so, and Chromium
// shows the title in the data box as it was.
TEST_F(Clickable_Test, TextsBeyondShiftJisAreKeptInUtf8) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    o.Items = {d.cat};
    Get_Item_Ref(d.ad, d.cat, d.area).Title = "区分东莞😀";
    std::string message;
    QImage canvas(800, 800, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    ASSERT_TRUE(Clickable_Map(d.Source(d.area), o, canvas, path, {}, {}, message)) << message;
    const std::string bytes = Read_Text(path);
    EXPECT_TRUE(Is_Valid_Utf8(bytes));
    EXPECT_NE(bytes.find("charset=UTF-8"), std::string::npos);
    EXPECT_EQ(bytes.find("charset=shift_jis"), std::string::npos);
    EXPECT_EQ(bytes.find("charset=x-sjis"), std::string::npos);
    const QJsonObject j = Browse("[" + Hover_Box(Pixel({139.74, 35.65})) + "]");
    const QJsonArray r = j["results"].toArray();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].toString().toStdString(), Cell_Names[0] + "\n区分东莞😀： a]]>\n");
}

// An export over an earlier one, killed at moments spread over its length,
// leaves the old pair, a picture without a page, or the new pair: never a
// page whose areas lie over the other export's picture (an 800 pixel page
// with a 640 pixel picture, or the reverse, as ImageMagick reads it).
TEST_F(Clickable_Test, KilledExportNeverPairsAPageWithAnotherPicture) {
    const int sizes[2] = {800, 640};
    const std::vector<int32_t> items[2] = {{d.cat}, {d.cat, d.num}};
    auto write = [&](int e) {
        Clickable_Options k = o;
        k.Items = items[e];
        QImage canvas(sizes[e], sizes[e], QImage::Format_RGB32);
        canvas.fill(Qt::white);
        std::string message;
        return Clickable_Map(d.Source(d.area), k, canvas, path, {}, {}, message);
    };
    const std::string picture = Clickable_Picture_Path(path);
    std::vector<std::string> pages;
    auto on_disk = [&](int k) {
        const std::string w = Run_Command("identify -format %w '" + picture + "' 2>/dev/null");
        EXPECT_TRUE(w == "800" || w == "640") << "kill " << k << " left no picture";
        if (k < 0) pages.push_back(Read_Text(path));
        if (!fs::exists(path)) return -1;
        const auto at = std::find(pages.begin(), pages.end(), Read_Text(path));
        EXPECT_NE(at, pages.end()) << "kill " << k;
        if (at == pages.end()) return -1;
        const int e = int(at - pages.begin());
        EXPECT_EQ(w, std::to_string(sizes[e])) << "kill " << k << " paired a page with another picture";
        return e;
    };
    const int without_page = Kill_Exports(write, on_disk);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_NE(pages[0], pages[1]);
    std::printf("40 kills: %d left a picture without its page\n", without_page);
}

// A linked file that cannot be copied beside the page is told in
// Japanese, and the page goes on without its address; the question before
// a replaced file goes to its own answer when one is given.
TEST_F(Clickable_Test, ALinkedFileThatCannotBeCopiedIsToldInJapanese) {
    const std::string links = Test_Folder("html_links_failing");
    std::ofstream(links + "/案内.txt") << "guide";
    std::ofstream(links + "/地図.txt") << "map";
    fs::create_directories(dir + "/案内.txt");  // a folder where the copy goes
    std::ofstream(dir + "/地図.txt") << "kept";
    Layer_Object& tokyo = d.ad.Layer_Objects[std::size_t(d.ad.Layers[d.station].First_Object)];
    tokyo.URL_Name = "案内\t地図";
    tokyo.URL_Address = links + "/案内.txt\t" + links + "/地図.txt";
    o.Items = {1};
    o.Links = true;
    std::vector<std::string> replaced;
    std::string message;
    QImage canvas(800, 800, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    ASSERT_TRUE(Clickable_Map(
        d.Source(d.station), o, canvas, path,
        [this](const std::string& q) {
            questions.push_back(q);
            return true;
        },
        [this](const std::string& w) { warnings.push_back(w); }, message,
        [&replaced](const std::string& q) {
            replaced.push_back(q);
            return false;
        }))
        << message;
    EXPECT_EQ(questions.size(), 1u);  // whether to copy, once
    EXPECT_EQ(replaced, (std::vector<std::string>{dir + "/地図.txtは存在します。上書きしますか？"}));
    EXPECT_EQ(Read_Text(dir + "/地図.txt"), "kept");
    EXPECT_EQ(warnings, (std::vector<std::string>{dir + "/案内.txt\r\nファイルではなくフォルダです。"}));
    fs::remove_all(links);
}

TEST_F(Clickable_Test, StationsAreCirclesAndLinksAreCopiedOnlyWhenAllowed) {
    if (!Have_Tool("chromium") || !Have_Tool("node")) GTEST_FAIL() << "chromium and node are needed";
    const std::string local = Test_Folder("html_links") + "/案内.txt";
    std::ofstream(local) << "guide";
    Layer_Object& tokyo = d.ad.Layer_Objects[std::size_t(d.ad.Layers[d.station].First_Object)];
    tokyo.URL_Name = "案内\t危険\tサイト";
    tokyo.URL_Address = local + "\tjavascript:alert(1)\thttps://example.org/a?b=1&c='2'";
    o.Items = {1};
    o.Links = true;
    answer = false;
    std::string page = Write(d.station);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(fs::exists(dir + "/案内.txt"));
    EXPECT_NE(page.find("objLinkAddress[0][0]=\"" + Js_Double(local) + "\";"), std::string::npos);
    EXPECT_NE(page.find("objLinkAddress[0][1]=\"\";"), std::string::npos);
    EXPECT_NE(page.find("var LinkNum =  3 ;"), std::string::npos);
    answer = true;
    page = Write(d.station);
    EXPECT_EQ(Read_Text(dir + "/案内.txt"), "guide");
    EXPECT_NE(page.find("objLinkAddress[0][0]=\"案内.txt\";"), std::string::npos);
    EXPECT_NE(page.find("SHAPE=circle COORDS="), std::string::npos);
    const Device_Point p = Pixel(d.station_points[0]);
    const QJsonObject j = Browse("[{\"hover\": [" + std::to_string(p.X + 8) + ", " + std::to_string(p.Y + 8) +
                                 "]}, {\"eval\": \"document.getElementById('box').innerHTML\"}]");
    const std::string box = j["results"].toArray()[1].toString().toStdString();
    EXPECT_NE(box.find("東京駅"), std::string::npos) << box;
    EXPECT_NE(box.find("href=\"案内.txt\""), std::string::npos) << box;
    EXPECT_NE(box.find("href=\"https://example.org/a?b=1&amp;c='2'\""), std::string::npos) << box;
    EXPECT_EQ(box.find("javascript"), std::string::npos) << box;
    fs::remove_all(fs::path(local).parent_path());
}

// The JPGIS line reader's rules, each on a small file written here: what
// starts an element, point references of curves, orientable curves,
// record blocks, prefixes, the data rectangle and curve lines.
#include <gtest/gtest.h>

#include "importers/jpgis.h"
#include "importers/tests/land_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// Points a (35.5, 139.25), b (35.6, 139.3), c (34.82, 139.4), d (34.83, 139.5);
// curve c1 a -> (35.55, 139.27) -> b with a stray middle reference; surface
// s1 of o1 (c1 reversed) and c2; the feature f1 of s1 whose record r1 has
// the eleven blocks a record may hold.
Jpgis_Lines Rule_Lines() {
    Jpgis_Lines j("UTF-8");
    j.L.push_back("<jps:Record.attributes>");  // at top level: no record
    j.L.push_back("<AttributeName>迷子</AttributeName>");
    j.L.push_back("</jps:Record.attributes>");
    j.Point("a", 35.5, 139.25);
    j.Point("b", 35.6, 139.3);
    j.Point("c", 34.82, 139.4);
    j.Point("d", 34.83, 139.5);
    j.L.push_back("<jps:GM_Curve id=\"c1\">");
    j.L.push_back("<GM_PointRef.point idref=\"a\"/>");
    j.L.push_back(Jpgis_Position(35.55, 139.27));
    j.L.push_back("<GM_PointRef.point idref=\"c\"/>");
    j.L.push_back("<GM_PointRef.point idref=\"b\"/>");
    j.L.push_back("</jps:GM_Curve>");
    j.Curve("c2", "b", {}, "a");
    j.Curve("c3", "c", {}, "d");
    j.Orientable("o1", "c1");
    j.Surface("s1", {"o1", "c2"});
    std::vector<std::pair<std::string, std::string>> blocks = {{"大分類", "1"}, {"中分類", "02"}};
    for (int k = 2; k < 11; ++k) blocks.push_back({"項目" + std::to_string(k), std::to_string(k)});
    j.Record("r1", blocks);
    j.Valued_Surface("t:Area", "f1", "s1", "r1");
    // A line feature whose definition has no reference tag.
    j.L.push_back("<t:Line>");  // no id
    j.L.push_back("<t:Line.edge idref=\"c3\"/>");
    j.L.push_back("<jps:CV_GeometryValuePair.value idref=\"r1\"/>");
    j.L.push_back("<t:Line.name>線</t:Line.name>");
    j.L.push_back("</t:Line>");
    return j;
}

const std::vector<JPGIS_Feature_Def> Rule_Defs = {
    {2, "<t:Area", "jps:CV_GeometryValuePair.geometry", "jps:CV_GeometryValuePair.value", {}},
    {1, "<t:Line", "t:Line.edge", "", {"t:Line.name", "jps:CV_GeometryValuePair.value"}},
};

}  // namespace

TEST(JPGISLines, TheReadersRulesOnOneFile) {
    Temp_Folder dir;
    Write_File(dir / "rules.xml", Rule_Lines().Text());
    JPGIS_Data data;
    std::string message;
    ASSERT_TRUE(Read_JPGIS_File(dir / "rules.xml", "", Rule_Defs, data, "", nullptr, message)) << message;
    ASSERT_EQ(data.Points.size(), 4u);
    EXPECT_FLOAT_EQ(data.Points[0].X, 139.25f);  // latitude first, then longitude
    EXPECT_FLOAT_EQ(data.Points[0].Y, 35.5f);
    // The first point reference starts a curve, the last one ends it.
    ASSERT_EQ(data.Curves.size(), 3u);
    EXPECT_EQ(data.Curves[0].StartPoint, 0);
    EXPECT_EQ(data.Curves[0].EndPoint, 1);
    EXPECT_EQ(data.Curves[0].CoordinateCount, 1);
    // The orientable curve is its curve, not reversed.
    ASSERT_EQ(data.Surfaces.size(), 1u);
    EXPECT_EQ(data.Surface_Curves[std::size_t(data.Surfaces[0].FirstCurve)], 0);
    EXPECT_EQ(data.Surface_Curves[std::size_t(data.Surfaces[0].FirstCurve + 1)], 1);
    // Record blocks: name, Tab, value, Tab.
    ASSERT_EQ(data.Features.size(), 2u);
    const JPGIS_Feature& f1 = data.Features[0];
    EXPECT_EQ(f1.Name, "t:Area");
    EXPECT_EQ(f1.Attribute[0], "大分類\t1\t");
    EXPECT_EQ(f1.Attribute[1], "中分類\t02\t");
    EXPECT_EQ(f1.Attribute[10], "項目10\t10\t");
    // Without a reference tag the record line is an attribute line of its own.
    const JPGIS_Feature& f2 = data.Features[1];
    EXPECT_EQ(f2.Attribute[0], "線");
    EXPECT_EQ(f2.Attribute[1], "");
    EXPECT_EQ(f2.Geometry, 2);
    EXPECT_EQ(f2.ID, "");

    struct Rect_Case {
        bool All;
        Rect_Data Want;
    };
    // With all false only the points at or north of 34.83 count: c (34.82) not, d (34.83) yes.
    for (const Rect_Case& c : {Rect_Case{true, {139.25f, 34.82f, 139.5f, 35.6f}}, Rect_Case{false, {139.25f, 34.83f, 139.5f, 35.6f}}}) {
        Rect_Data r;
        ASSERT_TRUE(Get_JPGIS_Data_Rect(c.All, data, r));
        EXPECT_FLOAT_EQ(r.X1, c.Want.X1);
        EXPECT_FLOAT_EQ(r.Y1, c.Want.Y1);
        EXPECT_FLOAT_EQ(r.X2, c.Want.X2);
        EXPECT_FLOAT_EQ(r.Y2, c.Want.Y2);
    }

    // A curve becomes a line when its start or end lies in the rectangle (edges in).
    struct Line_Case {
        const char* What;
        Rect_Data Rect;
        bool Made;
    };
    const Line_Case lines[] = {{"start inside", {139.2f, 35.4f, 139.26f, 35.51f}, true},
                               {"only the end inside", {139.29f, 35.59f, 139.31f, 35.61f}, true},
                               {"the end on the edge", {139.3f, 35.6f, 139.4f, 35.7f}, true},
                               {"neither end inside", {139.26f, 35.52f, 139.28f, 35.58f}, false}};
    for (const Line_Case& c : lines) {
        Map_Data map = Empty_Map();
        map.Current_Map_Info.Coordinate.System = System_None;
        JPGIS_Data copy = data;
        EXPECT_EQ(Set_JPGIS_Curve_Line(map, copy, 0, 0, c.Rect), c.Made) << c.What;
        EXPECT_EQ(map.Current_Map_Info.Line_Num, c.Made ? 1 : 0) << c.What;
        EXPECT_EQ(copy.Curves[0].LineNumber, c.Made ? 0 : -1) << c.What;
        if (c.Made) {
            ASSERT_EQ(map.Line_Data[0].Point_Num, 3);
            EXPECT_FLOAT_EQ(map.Line_Data[0].Points[1].X, 139.27f);
            EXPECT_FLOAT_EQ(map.Line_Data[0].Points[2].Y, 35.6f);
        }
    }

    // A second file of the same ids: apart with a prefix, and with none
    // still resolved against itself.
    for (const std::string prefix : {"I1_", ""}) {
        JPGIS_Data two = data;
        ASSERT_TRUE(Read_JPGIS_File(dir / "rules.xml", prefix, Rule_Defs, two, "", nullptr, message)) << message;
        EXPECT_EQ(two.Curves[3].StartPoint, 4);
        EXPECT_EQ(two.Surface_Curves[2], 3);
        EXPECT_EQ(two.Features[2].ID, prefix + "f1");
        EXPECT_EQ(two.Features[2].Geometry, 1);
    }
    // A twelfth block is refused, the data as they were.
    Write_File(dir / "twelve.xml", Replace_First(Rule_Lines().Text(), "</jps:Record>",
                                                  "<jps:Record.attributes>\r\n<Any>12</Any>\r\n</jps:Record.attributes>\r\n</jps:Record>"));
    JPGIS_Data before = data;
    EXPECT_FALSE(Read_JPGIS_File(dir / "twelve.xml", "", Rule_Defs, data, "", nullptr, message));
    EXPECT_NE(message.find("レコードの属性が11組を超えているため読み込めません。"), std::string::npos) << message;
    EXPECT_EQ(data.Features.size(), before.Features.size());
}

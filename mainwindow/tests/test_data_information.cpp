// The data information text, the areas and perimeters as new items, and
// the object-name swap.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

#include "attrdata/accessors.h"
#include "main_data_fixture.h"
#include "mainwindow/data_information.h"
#include "tests/support/outside_tool.h"

using namespace main_data_test;

namespace {

// Checks the text that describes the loaded data, the measuring of areas and perimeters into new
// items, and the swap of object names. Info_Fixture gives each test its own map and a data set on
// it, with Redim_HAIRETU_Majar called before the layers are added. Rows are addressed by the order
// given here: in layer 0 the holed area, the one that does not close and the plain one, then two
// points in layer 1. Ogr_Area_Perimeter measures the holed area with an outside tool, so the
// figures are compared with an independent result.
struct Info_Fixture {
    Test_Map t;
    Attribute_Data ad;
    explicit Info_Fixture(Coord_System system) : t(Make_Test_Map(system)) {
        Redim_HAIRETU_Majar(ad, false);
        Add_Test_Layer(ad, t.map, "区域", Layer_Area, {t.holed, t.open, t.plain});
        Add_Test_Layer(ad, t.map, "地点", Layer_Point, {t.point_a, t.point_b}, Make_Date(2000, 4, 1));
        ad.Data_Info.Map_File = "テスト地図";
        ad.Data_Source_State = Source_Clipboard;
    }
};

// The counts part of the text, from the data's own totals.
std::string Counts(const Data_Totals& c) {
    // The numbers come from the data set's own totals, so the comparison tests the labels, their
    // order and the line ends, not whether the totals are right.
    auto n = [](int32_t v) { return std::to_string(v); };
    return "全オブジェクト数：" + n(c.LayerObject_Num) + "\r\n全データ項目数：" + n(c.DataItem_Num) +
           "\r\nByteセル数：" + n(c.Byte_Cell_Num) + "\r\nIntegerセル数：" + n(c.Integer_Cell_Num) +
           "\r\nLongセル数：" + n(c.Long_Cell_Num) + "\r\nSingleセル数：" + n(c.Single_Cell_Num) +
           "\r\nDoubleセル数：" + n(c.Double_Cell_Num) + "\r\n全文字データセル数：" + n(c.String_Cell_Num) +
           "\r\n階級区分スタック：" + n(c.Class_Num) + "\r\n重ね合わせデータセットスタック：" + n(c.OverLay_Entry_Num) +
           "\r\n連続表示データセットスタック：" + n(c.Series_Entry_Num) + "\r\nグラフ表示モードデータセット数：" +
           n(c.Graph_DataSet_Num) + "\r\nラベル表示モードデータセット数：" + n(c.Label_DataSet_Num) +
           "\r\n移動表示モードデータセット数：" + n(c.Trip_DataSet_Num) + "\r\n合成オブジェクト数：" +
           n(c.Synthetic_Num) + "\r\n線モード曲線スタック：" + n(c.Curve_Num) + "\r\n欠損値スタック：" +
           n(c.Missing_Num) + "\r\n";
}

// The same for the three coordinate systems. The first layer was added without a date and reads
// 指定なし.
const std::string Layers_Text =
    "レイヤ:区域\r\n　時期:指定なし\r\n　オブジェクト数：3\r\n　ダミー：0\r\n　データ項目数：1\r\n　形状：面\r\n\r\n"
    "レイヤ:地点\r\n　時期:"
    "2000年4月1日\r\n　オブジェクト数：2\r\n　ダミー：0\r\n　データ項目数：1\r\n　形状：点\r\n\r\n";

}  // namespace

TEST(DataInformation, GoldenTextsByCoordinateSystem) {
    // Without a coordinate system the block gives the scale and ends with an empty line; the other
    // two name the projection or zone and the datum, and the layers follow at once.
    struct Case {
        Coord_System system;
        std::string map_lines;
    } cases[] = {
        {System_None, "　スケール単位：km\r\n　スケール値：1\r\n\r\n"},
        {System_LatLong, "　緯度経度投影法：正距円筒図法\r\n　測地系:世界測地系\r\n"},
        {System_Plane, "　平面直角座標系:9\r\n　測地系:世界測地系\r\n"},
    };
    for (const Case& c : cases) {
        Info_Fixture f(c.system);
        const std::string expected =
            "データの元：クリップボード\r\n\r\nファイル名：ClipBoard\r\n\r\n"
            "地図ファイル：テスト地図\r\n　属性データファイルとは別に存在\r\n" +
            c.map_lines + Layers_Text + Counts(f.ad.Data_Count);
        EXPECT_EQ(Make_Data_Information_Text(f.ad, f.t.map, "ClipBoard"), expected)
            << "system " << Stored_Number(c.system);
    }
}

TEST(DataInformation, SourcesAttachedMapAndMovementLayer) {
    Info_Fixture f(System_None);
    f.ad.Data_Source_State = Source_Data_File_Map;
    f.ad.Data_Info.Map_Attached = true;
    // A movement layer has no shape name in the text, so its line ends right after the colon.
    f.ad.Layers[1].Shape = Layer_Trip_Data;
    const std::string text = Make_Data_Information_Text(f.ad, f.t.map, "/d/x.ZVLM");
    // rfind from position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(text.rfind("データの元：ZVLMファイル\r\n\r\nファイル名：/d/x.ZVLM\r\n", 0), 0u);
    EXPECT_NE(text.find("　属性データファイル中に付属\r\n"), std::string::npos);
    EXPECT_NE(text.find("　データ項目数：1\r\n　形状：\r\n"), std::string::npos);
}

namespace {

// Area and perimeter of the area with the hole by SpatiaLite through
// ogrinfo, in the same plane units.
bool Ogr_Area_Perimeter(double& area, double& perimeter) {
    QTemporaryDir dir;
    // The collection has no name of its own, so OGR calls the layer after the file; the query's
    // FROM holed depends on this name.
    const QString file = dir.filePath("holed.geojson");
    auto ring = [](const std::vector<Point_Data>& pts) {
        std::string s = "[";
        for (size_t i = 0; i < pts.size(); ++i)
            s += (i ? "," : "") + std::string("[") + std::to_string(pts[i].X) + "," + std::to_string(pts[i].Y) + "]";
        return s + "]";
    };
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ogrinfo opens it.
    std::ofstream(file.toStdString())
        << "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{},"
           "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":["
        << ring(Outer_Ring()) << "," << ring(Hole_Ring()) << "]}}]}";
    QProcess p;
    p.start("ogrinfo", {"-q", "-dialect", "SQLite", "-sql",
                        "SELECT ST_Area(geometry) AS a, ST_Perimeter(geometry) AS p FROM holed", file});
    // waitForFinished also returns false for a tool that cannot be started or takes longer than 30
    // seconds; the caller then skips the test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return false;
    const std::string out = p.readAllStandardOutput().toStdString();
    const auto a = out.find("a (Real) = "), q = out.find("p (Real) = ");
    if (a == std::string::npos || q == std::string::npos) return false;
    // 11 is the length of the text searched for, so in a (Real) = 84.5 the reading begins at the
    // 8.
    area = std::stod(out.substr(a + 11));
    perimeter = std::stod(out.substr(q + 11));
    return true;
}

}  // namespace

TEST(DataInformation, AreasAndPerimetersAgainstOgr) {
    double area = 0, perimeter = 0;
    if (!Ogr_Area_Perimeter(area, perimeter)) ZV_SKIP_WITHOUT_TOOL("ogrinfo with the SQLite dialect is not available");
    Info_Fixture f(System_None);
    Attribute_Env env{&f.t.map, &Program_Style_Presets, 1};
    const Measure_Outcome a = Measure_Object_Areas(f.ad, f.t.map, env);
    ASSERT_TRUE(a.Added);
    EXPECT_FALSE(a.Refused_With_Icon);
    EXPECT_EQ(a.Messages.at(0),
              "オブジェクトの面積を取得しました（データ項目名 ｢計測面積｣ ）。\r\n"
              "面積の精度は地図データに依存しています。");
    const Measure_Outcome p = Measure_Object_Perimeters(f.ad, f.t.map, env);
    ASSERT_TRUE(p.Added);
    // The layer starts with one item, so the areas become item 1 and the perimeters item 2.
    ASSERT_EQ(f.ad.Layers[0].Item_Num, 3);
    EXPECT_EQ(Get_Data_Title(f.ad, 1, 0), "計測面積");
    EXPECT_EQ(Get_Data_Unit(f.ad, 1, 0), "km^2");
    EXPECT_EQ(Get_Data_Title(f.ad, 2, 0), "計測周長");
    EXPECT_EQ(Get_Data_Unit(f.ad, 2, 0), "km");
    EXPECT_NEAR(Get_Data_Value(f.ad, 1, 0, 0), area, area * 1e-6);
    EXPECT_NEAR(Get_Data_Value(f.ad, 2, 0, 0), perimeter, perimeter * 1e-6);
    EXPECT_EQ(Get_Data_Value(f.ad, 1, 1, 0), -1);  // an outline that does not close
    // The plain area agrees with a square of side 10: 10 times 10 is 100, and 4 times 10 is 40.
    EXPECT_EQ(Get_Data_Value(f.ad, 1, 2, 0), 100);
    EXPECT_EQ(Get_Data_Value(f.ad, 2, 2, 0), 40);
}

TEST(DataInformation, MeasuringTwiceAddsTwoItemsAndRefusals) {
    Info_Fixture f(System_None);
    Attribute_Env env{&f.t.map, &Program_Style_Presets, 1};
    Measure_Object_Areas(f.ad, f.t.map, env);
    // A second run appends another item of the same title instead of replacing the first: 1 + 2 =
    // 3.
    Measure_Object_Areas(f.ad, f.t.map, env);
    ASSERT_EQ(f.ad.Layers[0].Item_Num, 3);
    EXPECT_EQ(Get_Data_Title(f.ad, 2, 0), "計測面積");

    f.ad.Data_Info.Current_Layer = 1;  // the point layer
    const int32_t items = f.ad.Layers[1].Item_Num;
    const Measure_Outcome a = Measure_Object_Areas(f.ad, f.t.map, env);
    EXPECT_FALSE(a.Added);
    EXPECT_TRUE(a.Refused_With_Icon);
    EXPECT_EQ(a.Messages.at(0), "このレイヤのオブジェクトの形状は面ではありません。");
    EXPECT_EQ(Measure_Object_Perimeters(f.ad, f.t.map, env).Messages.at(0),
              "このレイヤのオブジェクトは点オブジェクトです。");
    EXPECT_EQ(f.ad.Layers[1].Item_Num, items);

    // Back on the area layer, so that the refusal comes from the scale and not from the shape.
    f.ad.Data_Info.Current_Layer = 0;
    f.t.map.Current_Map_Info.Scale_Value = 0;
    const Measure_Outcome none = Measure_Object_Areas(f.ad, f.t.map, env);
    EXPECT_FALSE(none.Added);
    EXPECT_EQ(none.Messages.at(0), "地図ファイルのスケールが設定されていないため、実行できません。");
}

TEST(DataInformation, NameSwapTwiceIsTheIdentity) {
    Info_Fixture f(System_None);
    // A synthetic row keeps its name.
    f.ad.Layer_Objects[static_cast<size_t>(f.ad.Layers[0].First_Object + 2)].Kind = Layer_Object_Kind::Synthetic_Object;
    f.ad.Layer_Objects[static_cast<size_t>(f.ad.Layers[0].First_Object + 2)].Object_Number = 0;
    std::vector<std::string> before;
    for (int32_t r = 0; r < f.ad.Data_Count.LayerObject_Num; ++r) before.push_back(f.ad.Layer_Objects[r].Name);
    const Name_Match_Rules rules;
    EXPECT_EQ(Swap_Object_Names(f.ad, f.t.map, rules), 2);  // 穴あき and 地点A have second names
    EXPECT_EQ(f.ad.Layer_Objects[0].Name, "Holed");
    EXPECT_EQ(f.ad.Layer_Objects[1].Name, "開いた");
    EXPECT_EQ(f.ad.Layer_Objects[2].Name, "四角");
    // The swap must also work from the second names, as Holed has to turn back into the first one;
    // the loop compares the rows of both layers.
    Swap_Object_Names(f.ad, f.t.map, rules);
    for (int32_t r = 0; r < f.ad.Data_Count.LayerObject_Num; ++r) EXPECT_EQ(f.ad.Layer_Objects[r].Name, before[r]);
}

// The position commands of the tools menu on maps of each coordinate kind,
// and the time-series summing of layers of two dates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/tests/attr_fixture.h"
#include "mainwindow/position_commands.h"
#include "mainwindow/tests/main_data_fixture.h"
#include "mainwindow/time_series_sum.h"
#include "mapdata/dates.h"
#include "output/view_values.h"

using namespace main_data_test;

namespace {

// The area layer is added first, then the point layer, and both share the one Layer_Objects list.
// Rows 0 to 2 are the holed, open and plain areas; rows 3 and 4 are the two points.
struct Position_Data {
    Test_Map t;
    Attribute_Data ad;
    Attribute_Env env;
    int32_t L = -1;
    explicit Position_Data(Coord_System system) : t(Make_Test_Map(system)), env{&t.map, &Program_Style_Presets, 1} {
        if (system == System_LatLong) {
            // Degrees on an equirectangular map near Japan.
            for (int32_t k = 0; k < t.map.Current_Map_Info.Object_Num; ++k) {
                Map_Object& o = t.map.Object_Data[static_cast<size_t>(k)];
                // Shrinks the map units to tenths of a degree: an X of 45 becomes 139.5, and a Y
                // of 5 becomes -35.5. Latitude is negated because the map's Y grows southwards.
                o.Center[0].X = 135 + o.Center[0].X / 10;
                o.Center[0].Y = -(35 + o.Center[0].Y / 10);
            }
        }
        L = Add_Test_Layer(ad, t.map, "区域", Layer_Area, {t.holed, t.open, t.plain});
        Add_Test_Layer(ad, t.map, "地点", Layer_Point, {t.point_a, t.point_b});
    }
    Point_Data Symbol(int32_t r) const { return ad.Layer_Objects[static_cast<size_t>(r)].Symbol_Point; }
};

}  // namespace

TEST(PositionCommands, GetThenSetGivesThePositionsBack) {
    struct Row {
        Coord_System system;
        const char* first;
        const char* second;
    };
    // Each row gives the titles in item order, which is east-west first in all three systems. On a
    // plane map the east-west axis is called Y and the north-south one X, hence the swapped titles
    // there.
    const Row rows[] = {{System_None, "代表点Ｘ", "代表点Ｙ"},
                        {System_LatLong, "代表点経度", "代表点緯度"},
                        {System_Plane, "代表点Ｙ", "代表点Ｘ"}};
    for (const Row& r : rows) {
        Position_Data d(r.system);
        std::vector<Point_Data> rep;
        // Remembers the points before any command runs; they are the reference for everything set
        // back later.
        for (int32_t k = 0; k < 3; ++k) {
            float x = 0, y = 0;
            ASSERT_TRUE(Get_LayerObject_Point(d.ad, d.t.map, x, y, k, d.L));
            rep.push_back({x, y});
        }
        EXPECT_EQ(Get_Positions_As_Data(d.ad, d.env, d.t.map, d.L, Row_Point::Representative),
                  "代表点を取得しました。");
        // Item 0 is already there, so the two new items are numbers 1 and 2.
        ASSERT_EQ(d.ad.Layers[0].Item_Num, 3);
        EXPECT_EQ(Get_Data_Title(d.ad, 1, d.L), r.first);
        EXPECT_EQ(Get_Data_Title(d.ad, 2, d.L), r.second);
        if (r.system == System_Plane) {
            // East-west first, north-south second with north positive.
            EXPECT_FLOAT_EQ(static_cast<float>(Get_Data_Value(d.ad, 1, 2, d.L)), rep[2].X);
            // The item holds north as positive while the map's Y grows southwards, so the sign
            // turns.
            EXPECT_FLOAT_EQ(static_cast<float>(Get_Data_Value(d.ad, 2, 2, d.L)), -rep[2].Y);
        }
        if (r.system == System_LatLong) {
            // Longitudes first: they grow eastwards, as the map's X does.
            EXPECT_GT(Get_Data_Value(d.ad, 1, 2, d.L), Get_Data_Value(d.ad, 1, 0, d.L));
        }
        for (Row_Point which : {Row_Point::Symbol, Row_Point::Label}) {
            // Wipes the target points first, so a command that did nothing could not pass on old
            // values.
            for (int32_t k = 0; k < 3; ++k) {
                Layer_Object& o = d.ad.Layer_Objects[static_cast<size_t>(k)];
                (which == Row_Point::Symbol ? o.Symbol_Point : o.Label_Point) = {0, 0};
            }
            // The fourth argument picks the target, 0 for symbols and 1 for labels. The last two
            // are the item numbers, in the order the get command made them.
            Set_Positions_From_Items(d.ad, d.t.map, d.L, which == Row_Point::Label ? 1 : 0, 1, 2);
            for (int32_t k = 0; k < 3; ++k) {
                const Layer_Object& o = d.ad.Layer_Objects[static_cast<size_t>(k)];
                const Point_Data p = which == Row_Point::Symbol ? o.Symbol_Point : o.Label_Point;
                // Compared with a tolerance, since the floats have gone out to data items and come
                // back.
                EXPECT_NEAR(p.X, rep[static_cast<size_t>(k)].X, 1e-3) << Stored_Number(r.system) << " row " << k;
                EXPECT_NEAR(p.Y, rep[static_cast<size_t>(k)].Y, 1e-3) << Stored_Number(r.system) << " row " << k;
            }
        }
        // The symbol positions as data, then back.
        Get_Positions_As_Data(d.ad, d.env, d.t.map, d.L, Row_Point::Symbol);
        // Nine bytes are the three characters 代表点 in UTF-8. Only this prefix changes; the axis
        // part of the title stays.
        EXPECT_EQ(Get_Data_Title(d.ad, 3, d.L), std::string(r.first).replace(0, 9, "記号表示位置"));
        // Any value away from the real points will do. The expected result is still rep, because
        // the loop above had set the symbol points to it.
        for (int32_t k = 0; k < 3; ++k) d.ad.Layer_Objects[static_cast<size_t>(k)].Symbol_Point = {7, 7};
        Set_Positions_From_Items(d.ad, d.t.map, d.L, 0, 3, 4);
        for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(d.Symbol(k).X, rep[static_cast<size_t>(k)].X, 1e-3);
        // Twice adds two more items with the same titles.
        Get_Positions_As_Data(d.ad, d.env, d.t.map, d.L, Row_Point::Symbol);
        EXPECT_EQ(Get_Data_Title(d.ad, 5, d.L), Get_Data_Title(d.ad, 3, d.L));
    }
}

TEST(PositionCommands, InnerPointsRepresentativePointsAndLabelsBelow) {
    Position_Data d(System_None);
    EXPECT_FALSE(Inner_Points_To_Positions(d.ad, d.t.map, 1, Row_Point::Symbol));  // a point layer
    // Row 3 is the first row of the point layer; the refused command must leave it untouched.
    EXPECT_EQ(d.ad.Layer_Objects[3].Symbol_Point.X, 0);
    ASSERT_TRUE(Inner_Points_To_Positions(d.ad, d.t.map, d.L, Row_Point::Symbol));
    // The square's inner point is its centre; the holed area's lies off the hole.
    EXPECT_NEAR(d.Symbol(2).X, 45, 1e-3);
    EXPECT_NEAR(d.Symbol(2).Y, 5, 1e-3);
    const Point_Data h = d.Symbol(0);
    // The bounds are those of the hole, X 4 to 8 and Y 3 to 6.
    EXPECT_FALSE(h.X > 4 && h.X < 8 && h.Y > 3 && h.Y < 6);
    Representative_Points_To_Positions(d.ad, d.t.map, d.L, Row_Point::Symbol);
    EXPECT_EQ(d.Symbol(2).X, 45);
    // Row 0 now has its representative point in place of the inner point found before.
    EXPECT_EQ(d.Symbol(0).X, 2);
    // Extent 100 x 100: 10 % puts every label 10 units below its symbol.
    d.t.map.Current_Map_Info.Extent = {0, 0, 100, 100};
    // The shift is a share of the map extent: 10 % of 100 is 10, so a symbol at Y 5 gets its label
    // at Y 15. Larger Y lies further down the map.
    Symbol_To_Label_Positions(d.ad, d.t.map, d.L, 10);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(d.ad.Layer_Objects[static_cast<size_t>(k)].Label_Point.X, d.Symbol(k).X);
        EXPECT_FLOAT_EQ(d.ad.Layer_Objects[static_cast<size_t>(k)].Label_Point.Y, d.Symbol(k).Y + 10);
    }
}

namespace {

// A and B of 2000 merge into C in 2005; D lasts; E of 2000 ends in 2003
// and F follows it in 2003 but ends in 2004 (never reaching 2010); G
// follows D's neighbour H in 2020, outside the period.
struct Time_Data : attr_test::Fixture {
    // Dates are plain integers, and -1 in an object's period stands for an open start or end.
    int32_t y2000 = Make_Date(2000, 1, 1), y2005 = Make_Date(2005, 1, 1), y2010 = Make_Date(2010, 1, 1);
    int32_t L0 = -1, L1 = -1;
    Time_Data() {
        // Replaces the contents of the base fixture's map but not the map itself, so its address
        // stays the same.
        map = Map_Data{};
        map.ObjectKind_Data.push_back(Object_Kind{});
        // Makes an object with one name and one centre, both valid for the same period, and
        // returns its index for use in successions and layers.
        auto obj = [&](const std::string& name, int32_t start, int32_t end, float x) {
            Map_Object o;
            o.Name_Num = 1;
            o.Names.push_back({name, "", start, end});
            o.Center_Num = 1;
            o.Center.push_back({x, 1, start, end});
            // Two units wide around x, so A covers 0 to 2, B 2 to 4 and C 4 to 6. Joined, they
            // give the 0 to 6 box checked for the merged object.
            o.Rect = {x - 1, 0, x + 1, 2};
            map.Object_Data.push_back(o);
            return static_cast<int32_t>(map.Object_Data.size()) - 1;
        };
        // End dates are inclusive: A and B last through the day before C begins.
        const int32_t last = Make_Date(2004, 12, 31);
        const int32_t A = obj("A", -1, last, 1), B = obj("B", -1, last, 3), C = obj("C", y2005, -1, 5);
        const int32_t D = obj("D", -1, -1, 9);
        const int32_t E = obj("E", -1, Make_Date(2002, 12, 31), 11);
        const int32_t F = obj("F", Make_Date(2003, 1, 1), Make_Date(2003, 12, 31), 12);
        for (int32_t o : {A, B}) {
            map.Object_Data[static_cast<size_t>(o)].Succession.push_back({C, y2005});
            map.Object_Data[static_cast<size_t>(o)].Succession_Num = 1;
        }
        map.Object_Data[static_cast<size_t>(E)].Succession.push_back({F, Make_Date(2003, 1, 1)});
        map.Object_Data[static_cast<size_t>(E)].Succession_Num = 1;
        // D's succession lies after the 2010 layer, so it must not draw D into a merge; D stays an
        // ordinary object.
        map.Object_Data[static_cast<size_t>(D)].Succession.push_back({F, Make_Date(2020, 1, 1)});
        map.Object_Data[static_cast<size_t>(D)].Succession_Num = 1;
        map.Current_Map_Info.ObjectKind_Num = 1;
        map.Current_Map_Info.Object_Num = static_cast<int32_t>(map.Object_Data.size());
        map.Current_Map_Info.Time_Mode = true;
        L0 = Layer("市町村2000", Layer_Area, {A, B, D, E});
        ad.Layers[static_cast<size_t>(L0)].Date = y2000;
        // Values follow the layer's object order: A 10, B 20, D 5, E 7.
        Item(L0, "人口", "人", {"10", "20", "5", "7"});
        Item(L0, "名称", "STR", {"a", "b", "d", "e"});
        L1 = Layer("市町村2010", Layer_Area, {C, D});
        ad.Layers[static_cast<size_t>(L1)].Date = y2010;
        // The empty text leaves D without a 2010 value, which the sum must carry over as missing.
        Item(L1, "人口", "人", {"33", ""});
    }
};

}  // namespace

// The summed items of an unnamed layer carry the layer's shown name.
TEST(TimeSeriesSum, AnUnnamedLayersItemsCarryItsShownName) {
    Time_Data d;
    d.ad.Layers[static_cast<size_t>(d.L0)].Name.clear();
    Time_Sum_Choice c;
    c.Layers = {d.L0, d.L1};
    // Items runs parallel to Layers: each inner list names the items taken from the layer at the
    // same place.
    c.Items = {{0}, {0}};
    c.New_Layer_Name = New_Layer_Name(d.ad);
    const Time_Sum_Result r = Sum_Time_Series(d.ad, d.env, d.map, c);
    ASSERT_TRUE(r.Warning.empty()) << r.Warning;
    // A cleared name is shown as レイヤ and the layer's number counted from 1.
    EXPECT_EQ(Get_Data_Title(d.ad, 1, r.New_Layer), "人口【レイヤ1】");
    EXPECT_EQ(Get_Data_Title(d.ad, 2, r.New_Layer), "人口【市町村2010】");
}

TEST(TimeSeriesSum, MergedObjectsBecomeOneSyntheticObject) {
    Time_Data d;
    EXPECT_EQ(Time_Series_Layer_Entry(d.ad, d.L0), "市町村2000【2000/1/1】");
    EXPECT_EQ(New_Layer_Name(d.ad), "新しいレイヤ1");
    Time_Sum_Choice c;
    c.Layers = {d.L0};
    c.Items = {{0}};
    EXPECT_EQ(Sum_Time_Series(d.ad, d.env, d.map, c).Warning, "レイヤは二つ以上選択してください。");
    c.Layers = {d.L0, d.L1};
    c.Items = {{}, {}};
    EXPECT_EQ(Sum_Time_Series(d.ad, d.env, d.map, c).Warning, "集計するデータを指定して下さい。");
    // Both refused calls leave the data set as it was, with no half-made layer behind.
    EXPECT_EQ(d.ad.Data_Info.Layer_Num, 2);

    c.Items = {{0}, {0}};
    c.New_Layer_Name = New_Layer_Name(d.ad);
    const Time_Sum_Result r = Sum_Time_Series(d.ad, d.env, d.map, c);
    ASSERT_TRUE(r.Warning.empty());
    EXPECT_EQ(r.Synthetic_Made, 1);
    // E's successor F cannot be found in either layer, so E is reported by name and gets no row.
    EXPECT_EQ(r.Problems, "E\r\n");  // F lies in no chosen layer
    const int32_t N = r.New_Layer;
    const Layer_Data& ly = d.ad.Layers[static_cast<size_t>(N)];
    EXPECT_EQ(ly.Name, "新しいレイヤ1");
    // The new layer takes the later of the two dates.
    EXPECT_EQ(ly.Date, d.y2010);
    EXPECT_EQ(ly.Synthetic_Num, 1);
    ASSERT_EQ(ly.Object_Num, 2);  // the merged object and D; E and F left out
    // The category item 0, then one item for each chosen layer item.
    ASSERT_EQ(ly.Item_Num, 3);
    EXPECT_EQ(Get_Data_Title(d.ad, 1, N), "人口【市町村2000】");
    EXPECT_EQ(Get_Data_Unit(d.ad, 1, N), "人");
    const Layer_Object& s = d.ad.Layer_Objects[static_cast<size_t>(ly.First_Object)];
    EXPECT_EQ(s.Kind, Layer_Object_Kind::Synthetic_Object);
    EXPECT_EQ(s.Name, "合成/A/B/C");
    EXPECT_EQ(Get_Data_CategoryName(d.ad, 0, 0, N), "合成オブジェクト");
    // 10 and 20 are added because both rows lead to C; the next item holds C's own 33.
    EXPECT_EQ(Get_Data_Value(d.ad, 1, 0, N), 30);  // A + B
    EXPECT_EQ(Get_Data_Value(d.ad, 2, 0, N), 33);  // C
    const SyntheticObject& so = d.ad.Synthetic_Objects[static_cast<size_t>(s.Object_Number)];
    EXPECT_EQ(so.Member_Num, 3);
    // A, B and C lie at X 1, 3 and 5, so an average over all members would give 3 instead.
    EXPECT_FLOAT_EQ(so.X, 5);  // C's point: the only member at the latest date
    // Members stand in the order A, B, C, and Present marks those existing at the new layer's
    // date.
    EXPECT_TRUE(so.Members[2].Present);
    EXPECT_FALSE(so.Members[0].Present);
    EXPECT_EQ(so.Box.X1, 0);
    EXPECT_EQ(so.Box.X2, 6);
    // D: its own values; its missing 2010 value stays missing.
    EXPECT_EQ(Get_Data_CategoryName(d.ad, 0, 1, N), "通常のオブジェクト");
    EXPECT_EQ(Get_Data_Value(d.ad, 1, 1, N), 5);
    EXPECT_TRUE(Check_Missing_Value(d.ad, 2, 1, N));
    // A summed layer cannot be picked for another sum, and its list entry starts with an asterisk.
    EXPECT_FALSE(Time_Series_Layer_Selectable(d.ad, N));
    EXPECT_EQ(Time_Series_Layer_Entry(d.ad, N)[0], '*');
    // Run last, so it covers the tables after the new layer, items and synthetic object were
    // added.
    d.Expect_Consistent();
}

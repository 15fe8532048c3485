/*
 * Checks what the row, class, curve and view functions return on small data sets built in memory,
 * where each expected value can be worked out by hand. A Fixture holds the attribute data and the
 * map; a test adds layers and items through it, then patches single fields before the call under
 * test. The layer must come first, because a row is found at its layer's First_Object plus the row
 * number. Geometry tests swap in a map from Two_Squares or Distance_Fixture, whose object and line
 * numbers follow the order of creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "attr_fixture.h"
#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "mapdata/distance.h"
#include "mapdata/map_build.h"

using attr_test::Fixture;
using attr_test::Texts;

namespace {

// Sets the item's classes to the given lower bounds (first class highest).
void Set_Classes(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<double>& bounds) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    // The run starts where the classes in use end, so First_Class has to be taken before the total
    // grows below. With 4 classes in use and three bounds the run is 4 to 6 and the total becomes
    // 7.
    it.First_Class = ad.Data_Count.Class_Num;
    it.Class_Num = static_cast<int32_t>(bounds.size());
    ad.Classes.resize(it.First_Class + bounds.size() + 1);
    for (size_t i = 0; i < bounds.size(); ++i) ad.Classes[it.First_Class + i].Lower_Value = bounds[i];
    ad.Data_Count.Class_Num += it.Class_Num;
}

// Two unit squares side by side sharing the edge x = 1, as objects 0 and 1
// of a fresh map, each made of the shared edge and its own three sides.
Map_Data Two_Squares() {
    Map_Data m;
    Clear_MapData(m);
    Add_ObjectKind(m, "area", Shape_Polygon, -1);
    auto add_line = [&](std::vector<Point_Data> pts) {
        const int32_t n = m.Current_Map_Info.Line_Num;
        Redim_Line_Data(m, n);
        Init_Line(m.Line_Data[n]);
        m.Line_Data[n].Points = pts;
        m.Line_Data[n].Point_Num = static_cast<int32_t>(pts.size());
        m.Line_Data[n].Rect = Get_Points_Rect(pts, 0, static_cast<int32_t>(pts.size()));
        m.Current_Map_Info.Line_Num = n + 1;
        return n;
    };
    const int32_t shared = add_line({{1, 0}, {1, 1}});
    const int32_t left = add_line({{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    const int32_t right = add_line({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    for (int32_t own : {left, right}) {
        Add_PointObject(m, 0, own == left ? "L" : "R", "", 0, 0);
        Map_Object& o = m.Object_Data[m.Current_Map_Info.Object_Num - 1];
        o.Shape = Shape_Polygon;
        o.Element = {{shared, 0, {}}, {own, 0, {}}};
        o.Element_Num = 2;
    }
    return m;
}

}  // namespace

TEST(LayerRows, ClassCaptions) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Area, {0, 1, 2, 3});
    const int32_t item = f.Item(L, "人口", "人", Texts({"120", "60", "", "10"}));
    Set_Classes(f.ad, item, L, {100, 50, 0});
    // The lowest class is worded by the bound above it, 50, so its own lower value 0 does not
    // show, and it alone carries the unit. The empty third value adds the caption for missing
    // data.
    EXPECT_EQ(Get_Class_Captions(f.ad, item, L, 0),
              (std::vector<std::string>{"100≦ x", "50≦ x ＜100", "x ＜50人", "欠損値"}));
    EXPECT_EQ(Get_Class_Captions(f.ad, item, L, -1),
              (std::vector<std::string>{"x ＜50人", "50≦ x ＜100", "100≦ x", "欠損値"}));
    int32_t classes = 0;
    EXPECT_EQ(Get_Legend_ClassCount(f.ad, classes, item, L), 4);
    EXPECT_EQ(classes, 3);

    const int32_t one = f.Item(L, "one", "", Texts({"1", "2", "3", "4"}));
    Set_Classes(f.ad, one, L, {2.5});
    // A lone class has no bound above it and is worded by its own lower value; with no value
    // missing, nothing follows it.
    EXPECT_EQ(Get_Class_Captions(f.ad, one, L, 0), (std::vector<std::string>{"2.5≦ x"}));

    const int32_t five = f.Item(L, "five", "", Texts({"1", "", "3", "4"}));
    Set_Classes(f.ad, five, L, {4, 3, 2, 1, 0});
    EXPECT_EQ(Get_Legend_ClassCount(f.ad, classes, five, L), 6);
    EXPECT_EQ(classes, 5);

    const int32_t cat = f.Item(L, "種別", "CAT", Texts({"b", "a", "b", "c"}));
    // The categories come out sorted, not in order of appearance, which would have put b first.
    EXPECT_EQ(Get_Class_Captions(f.ad, cat, L, 0), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(LayerRows, ValueTexts) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Area, {0, 1});
    const int32_t num = f.Item(L, "人口", "人", Texts({"1.5", ""}));
    const int32_t str = f.Item(L, "名", "STR", Texts({"x", "y"}));
    // The odd starting text shows that the call sets the unit itself; further down, the missing
    // row has to clear it again.
    std::string unit = "?";
    EXPECT_EQ(std::get<double>(Get_Data_Value_Unit(f.ad, 0, num, L, unit)), 1.5);
    EXPECT_EQ(unit, "人");
    EXPECT_EQ(std::get<std::string>(Get_Data_Value_Text(f.ad, 1, num, L, "－", unit)), "－");
    EXPECT_EQ(unit, "");
    EXPECT_EQ(std::get<std::string>(Get_Data_Value_Unit(f.ad, 1, str, L, unit)), "y");
    EXPECT_EQ(Get_Data_Item_Strings(f.ad, num, L, "欠"), (std::vector<std::string>{"1.5", "欠"}));
}

TEST(LayerRows, MovementNames) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Trip_Data, {0, 0}, {"subject\tplace", "plain"});
    EXPECT_EQ(Get_Object_MainName(f.ad, 0, L), "subject");
    EXPECT_EQ(Get_Object_SubName(f.ad, 0, L), "place");
    EXPECT_EQ(Get_Object_SubName(f.ad, 1, L), "plain");
    // On a movement layer this gives only the part before the tab; the area layer below keeps the
    // whole name, tab included.
    EXPECT_EQ(Get_Object_Name_Variant(f.ad, 0, L), "subject");
    const int32_t A = f.Layer("", Layer_Area, {0}, {"a\tb"});
    EXPECT_EQ(Get_Object_Name_Variant(f.ad, 0, A), "a\tb");
    EXPECT_EQ(Get_TripDefinition_Layer(f.ad), -1);
    f.Layer("def", Layer_Trip_Definition, {0});
    EXPECT_EQ(Get_TripDefinition_Layer(f.ad), 2);
}

TEST(LayerRows, Lookups) {
    Fixture f;
    for (int i = 0; i < 3; ++i) f.Layer("L" + std::to_string(i), Layer_Area, {0});
    f.ad.Layers[0].Synthetic_Num = 1;
    f.ad.Layers[2].Synthetic_Num = 2;
    // The argument is a layer, and the result is where its synthetic objects start: 1 + 0 in the
    // layers before it makes 1. Layer 1 has none and gives -1.
    EXPECT_EQ(Get_SyntheticObject_LayerIndex(f.ad, 2), 1);
    EXPECT_EQ(Get_SyntheticObject_LayerIndex(f.ad, 1), -1);

    // A search has to match the first three numbers together. The empty third entry lies beyond
    // Curve_Num and is not in use.
    f.ad.Curve_Stack = {{0, 1, 2, 0, 0}, {1, 1, 2, 0, 0}, {}};
    f.ad.Data_Count.Curve_Num = 2;
    EXPECT_EQ(Search_OD_Line(f.ad, 1, 1, 2), 1);
    EXPECT_EQ(Search_OD_Line(f.ad, 2, 1, 2), -1);
    Delete_OD_Line(f.ad, 1);
    EXPECT_EQ(f.ad.Data_Count.Curve_Num, 1);
    EXPECT_EQ(Search_OD_Line(f.ad, 0, 1, 2), 0);

    EXPECT_FALSE(Check_Layer_DummyGroup(f.ad, 0));
    f.ad.Layers[0].Dummy_Group[1] = true;
    EXPECT_TRUE(Check_Layer_DummyGroup(f.ad, 0));

    f.ad.OverLay_Sets[0] = {"set", 2, 0, false};
    f.ad.OverLay_Stack = {{2, 0, 0, Solo_Mode::Paint, false}, {0, 0, 0, Solo_Mode::Paint, false}};
    // Layers 2 and 0 are flagged whatever the order of the entries, and the result has one flag
    // more than the three layers.
    EXPECT_EQ(Get_OverLay_Layer_Flags(f.ad, 0), (std::vector<bool>{true, false, true, false}));
}

TEST(LayerRows, PointInView) {
    Screen_View v;
    v.Visible_Rect = {0, 0, 10, 5};
    v.Device_Rect = {0, 0, 100, 50};
    EXPECT_TRUE(Check_Point_in_View(v, 10, 5, 0));  // on the edge
    EXPECT_FALSE(Check_Point_in_View(v, 10.01f, 5, 0));
    EXPECT_TRUE(Check_Point_in_View(v, 100, 50, 1));
    // The point lies inside both rectangles, so only the unknown coordinate code 2 can make this
    // false.
    EXPECT_FALSE(Check_Point_in_View(v, 1, 1, 2));

    Fixture f;
    const int32_t L = f.Layer("", Layer_Area, {0, 1, 2});
    f.map.Object_Data[0].Rect = {1, 1, 2, 2};    // inside
    f.map.Object_Data[1].Rect = {9, 4, 20, 20};  // overlapping
    f.map.Object_Data[2].Rect = {11, 0, 12, 1};  // outside
    EXPECT_TRUE(Check_LayerObject_in_View(f.ad, f.map, v, 0, L));
    EXPECT_TRUE(Check_LayerObject_in_View(f.ad, f.map, v, 1, L));
    EXPECT_FALSE(Check_LayerObject_in_View(f.ad, f.map, v, 2, L));
    EXPECT_FALSE(Check_Object_in_View(f.map, v, 2));
    // Row 0 was in view a moment ago and its rectangle is unchanged, so the refusal can come only
    // from the kind.
    f.ad.Layer_Objects[f.ad.Layers[L].First_Object].Kind =
        Stored_Layer_Object_Kind(7);  // neither map nor synthetic object
    EXPECT_FALSE(Check_LayerObject_in_View(f.ad, f.map, v, 0, L));
}

TEST(LayerRows, SyntheticObjectGeometry) {
    Fixture f;
    f.map = Two_Squares();
    for (int16_t kind : {Layer_Area, Layer_Line}) {
        const int32_t L = f.Layer("s", kind, {0});
        Layer_Object& lo = f.ad.Layer_Objects[f.ad.Layers[L].First_Object];
        lo.Kind = Layer_Object_Kind::Synthetic_Object;
        lo.Object_Number = 0;
        SyntheticObject s;
        s.Name = "both";
        s.Shape = 2;
        s.Box = {0, 0, 2, 1};
        // Besides the two squares there is a member without a map object (-1) and a second entry
        // for L that is not present. Neither may change the lines or the area, which stays 1 + 1 =
        // 2.
        s.Members = {{0, "L", true}, {1, "R", true}, {-1, "", true}, {0, "L", false}};
        s.Member_Num = 4;
        f.ad.Synthetic_Objects[0] = s;
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_LayerObject_Lines(f.ad, f.map, lines, 0, L);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < n; ++i) got.push_back(lines[i].Line);
        std::sort(got.begin(), got.end());
        if (kind == Layer_Area) {
            EXPECT_EQ(got, (std::vector<int32_t>{1, 2}));  // the shared edge disappears
            EXPECT_NEAR(Get_LayerObject_Area(f.ad, f.map, 0, L), 2.0, 1e-5);
            EXPECT_TRUE(Check_Point_in_LayerObject(f.ad, f.map, 0, L, 1.5f, 0.5f));
            EXPECT_FALSE(Check_Point_in_LayerObject(f.ad, f.map, 0, L, 2.5f, 0.5f));
        } else {
            EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2}));  // each line once
        }
        std::string name, name2, full;
        EXPECT_TRUE(Get_LayerObject_Name(f.ad, f.map, name, name2, full, 0, L));
        EXPECT_EQ(name, "both");
        EXPECT_EQ(Get_LayerObject_Rect(f.ad, f.map, 0, L).X2, 2);
    }
}

TEST(LayerRows, Length) {
    Fixture f;
    f.map = Two_Squares();
    const int32_t L = f.Layer("", Layer_Area, {0});
    // No scale: the plane length stays in map units instead of dividing by 0.
    f.map.Current_Map_Info.Coordinate.System = System_None;
    f.map.Current_Map_Info.Scale_Value = 0;
    // The left square's outline is the shared edge, 1, plus its own three sides, 3; with scale 2
    // this becomes 4 / 2.
    EXPECT_NEAR(Get_LayerObject_Length(f.ad, f.map, 0, L), 4.0, 1e-6);
    f.map.Current_Map_Info.Scale_Value = 2;
    EXPECT_NEAR(Get_LayerObject_Length(f.ad, f.map, 0, L), 2.0, 1e-6);
    f.ad.Layer_Objects[f.ad.Layers[L].First_Object].Kind = Stored_Layer_Object_Kind(5);
    EXPECT_EQ(Get_LayerObject_Length(f.ad, f.map, 0, L), -1);
}

namespace {

// Points A (0, 0), B (3, 4); line objects L1 along y = 10 and L2 along
// y = 20, both from x = 0 to 10, with representative points (50, 10) and
// (5, 20); all in one layer, rows in that order.
struct Distance_Fixture : Fixture {
    int32_t L = 0;
    Distance_Fixture() {
        Map_Data m;
        Clear_MapData(m);
        Add_ObjectKind(m, "pt", Shape_Point, -1);
        Add_ObjectKind(m, "ln", Shape_Line, -1);
        Add_PointObject(m, 0, "A", "", 0, 0);
        Add_PointObject(m, 0, "B", "", 3, 4);
        // L1's representative point, x = 50, is far off its own line, which ends at x = 10. A
        // distance measured from the point therefore differs clearly from one measured from the
        // line.
        const float ys[2] = {10, 20};
        const float cx[2] = {50, 5};
        for (int k = 0; k < 2; ++k) {
            const int32_t n = m.Current_Map_Info.Line_Num;
            Redim_Line_Data(m, n);
            Init_Line(m.Line_Data[n]);
            m.Line_Data[n].Points = {{0, ys[k]}, {10, ys[k]}};
            m.Line_Data[n].Point_Num = 2;
            m.Line_Data[n].Rect = Get_Points_Rect(m.Line_Data[n].Points, 0, 2);
            m.Current_Map_Info.Line_Num = n + 1;
            Add_PointObject(m, 1, k == 0 ? "L1" : "L2", "", cx[k], ys[k]);
            Map_Object& o = m.Object_Data[m.Current_Map_Info.Object_Num - 1];
            o.Shape = Shape_Line;
            o.Element = {{n, 0, {}}};
            o.Element_Num = 1;
        }
        m.Current_Map_Info.Coordinate.System = System_Plane;
        m.Current_Map_Info.Scale_Value = 2;
        // The map has to be in place before the layer is made, since the rows name its objects by
        // number.
        map = m;
        L = Layer("", Layer_Point, {0, 1, 2, 3});
    }
};

}  // namespace

TEST(LayerRows, DistancesBetweenRows) {
    Distance_Fixture f;
    struct Case {
        int32_t r1, r2;
        double expected;
        const char* what;
    };
    // Each expected value is the map distance divided by the scale 2. Two line objects do not give
    // the same distance both ways: from (50, 10) the nearest point of L2 is its end (10, 20), 40
    // across and 10 down, while (5, 20) lies straight below L1, 10 away.
    const Case cases[] = {
        {0, 1, 5.0 / 2, "point to point"},
        {1, 2, 6.0 / 2, "point to line"},
        {2, 1, 6.0 / 2, "line to point, measured from the point"},
        {2, 3, std::sqrt(40.0 * 40 + 10 * 10) / 2, "L1's point to L2's lines after the exchange"},
        {3, 2, 10.0 / 2, "L2's point to L1's lines"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Get_LayerObject_Distance(f.ad, f.map, c.r1, c.r2, f.L, f.L), c.expected, 1e-5) << c.what;

    // Beyond the end of the line the nearest point is that end, (10, 10), so the result is 2 / 2.
    EXPECT_NEAR(Get_Point_Line_Distance(f.ad, f.map, 2, f.L, 12, 10), 1.0, 1e-6);
    f.map.Current_Map_Info.Scale_Value = 0;  // no scale: map units as they are
    EXPECT_NEAR(Get_LayerObject_Distance(f.ad, f.map, 0, 1, f.L, f.L), 5.0, 1e-6);

    f.map.Current_Map_Info.Coordinate.System = System_LatLong;  // latitude/longitude: great-circle km
    EXPECT_NEAR(Get_LayerObject_Distance(f.ad, f.map, 0, 1, f.L, f.L),
                Get_Distance_IdoKedo(0, 0, 3, 4, f.map.Current_Map_Info), 1e-3);
}

TEST(LayerRows, ShapeOfRowObject) {
    Distance_Fixture f;
    EXPECT_EQ(Get_LayerObject_Shape(f.ad, f.map, 0, f.L), Shape_Point);
    EXPECT_EQ(Get_LayerObject_Shape(f.ad, f.map, 2, f.L), Shape_Line);
    SyntheticObject s;
    s.Shape = Shape_Polygon;
    f.ad.Synthetic_Objects = {s};
    Layer_Object& lo = f.ad.Layer_Objects[f.ad.Layers[f.L].First_Object + 1];
    lo.Kind = Layer_Object_Kind::Synthetic_Object;
    // Map object 0 is a point, so the polygon expected next can come only from synthetic object 0.
    lo.Object_Number = 0;
    EXPECT_EQ(Get_LayerObject_Shape(f.ad, f.map, 1, f.L), Shape_Polygon);
    lo.Kind = Stored_Layer_Object_Kind(2);
    EXPECT_EQ(Get_LayerObject_Shape(f.ad, f.map, 1, f.L), 0);
}

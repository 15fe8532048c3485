// The per-load indexes: one spatial index per layer and the table of the
// object-group patterns of line kinds.
#include <gtest/gtest.h>

#include "attrdata/layer_indexes.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

// Lines 0..4 from (i, 0) to (i, 1); lines 0..3 of kind 1, line 4 of kind 0.
// Kind 1 has pattern 1 for group 0 and pattern 2 for group 1 within a layer.
// Object 0 (group 0) has lines 0, 1, 4; object 4 (group 1) lines 1, 2;
// object 5 (group 1) line 3.  Objects 8 and 9 (group 2) are points.
void Add_Lines(Map_Data& m) {
    for (int i = 0; i < 5; ++i) {
        Map_Line l;
        l.Point_Num = 2;
        l.Points = {{float(i), 0}, {float(i), 1}};
        l.Kind_Num = 1;
        l.Kind = {{i < 4 ? 1 : 0, -1, -1}};
        m.Line_Data.push_back(l);
    }
    Line_Kind plain;
    plain.Pattern_Num = 1;
    plain.Pattern.resize(1);
    plain.Pattern_Link.resize(1);
    Line_Kind grouped;
    grouped.Pattern_Num = 3;
    grouped.Pattern.resize(3);
    grouped.Pattern_Link = {{0, false}, {0, false}, {1, true}};
    m.LineKind_Data = {plain, grouped};
    auto elements = [&](int object, std::vector<int> lines) {
        Map_Object& o = m.Object_Data[object];
        for (int l : lines) o.Element.push_back({l, 0, {}});
        o.Element_Num = int32_t(lines.size());
        o.Shape = 1;
    };
    elements(0, {0, 1, 4});
    elements(4, {1, 2});
    elements(5, {3});
    for (int o : {8, 9}) {
        m.Object_Data[o].Center = {{float(10 + o), 20.0f, -1, -1}};
        m.Object_Data[o].Center_Num = 1;
    }
    m.Current_Map_Info.Line_Num = 5;
    m.Current_Map_Info.LineKind_Num = 2;
}

}  // namespace

TEST(LineKindTable, LowestPatternThatClaimsTheLineWins) {
    Fixture f;
    Add_Lines(f.map);
    const int32_t A = f.Layer("A", Layer_Line, {0, 4});
    const int32_t B = f.Layer("B", Layer_Line, {0, 4});
    const int32_t C = f.Layer("C", Layer_Line, {5});
    for (int32_t L : {A, B, C}) f.ad.Layers[L].Date = -1;
    f.ad.Layers[B].Dummy_Group.assign(3, false);
    f.ad.Layers[B].Dummy_Group[1] = true;  // the group's own objects count, whether in the layer or not
    Layer_Indexes ix;
    Make_LineKind_ObjGroup_Table(ix, f.ad, f.map);
    auto row = [&](int32_t L) {
        std::vector<int32_t> r;
        for (int l = 0; l < 5; ++l) r.push_back(ix.LineKind_Pattern(L, l));
        return r;
    };
    // Pattern 1 is not limited to the layer: group 0's lines everywhere.
    EXPECT_EQ(row(A), (std::vector<int32_t>{1, 1, 2, 0, 0}));  // line 1 shared: the lower pattern
    EXPECT_EQ(row(B), (std::vector<int32_t>{1, 1, 2, 2, 0}));
    EXPECT_EQ(row(C), (std::vector<int32_t>{1, 1, 0, 2, 0}));

    // Line kinds of one pattern leave the whole table at 0.
    f.map.LineKind_Data[1].Pattern_Num = 1;
    Make_LineKind_ObjGroup_Table(ix, f.ad, f.map);
    EXPECT_EQ(ix.Layer_LineKind_Table, std::vector<int32_t>(15, 0));
}

TEST(LayerSpatialIndex, OneIndexPerLayerByKind) {
    Fixture f;
    Add_Lines(f.map);
    const int32_t P = f.Layer("P", Layer_Point, {8, 9});
    const int32_t L = f.Layer("L", Layer_Line, {5, 4});
    const int32_t T = f.Layer("T", Layer_Trip_Data, {});
    const int32_t E = f.Layer("E", Layer_Point, {});
    for (int32_t k : {P, L, T, E}) f.ad.Layers[k].Date = -1;
    Layer_Indexes ix;
    Make_Layer_SpatialIndex(ix, f.ad, f.map, {0, 0, 100, 100});
    ASSERT_EQ(ix.Layer_SpatialIndex.size(), 4u);

    clsSpatialIndexSearch& p = ix.Layer_SpatialIndex[P];
    EXPECT_EQ(p.ObjType(), clsSpatialIndexSearch::Kind_Point);
    EXPECT_EQ(p.Extent().X1, -5);  // the full extent grown by a twentieth of its width
    EXPECT_EQ(p.Object_Count(), 2);
    std::vector<int32_t> objects, points, tags;
    ASSERT_EQ(p.GetNearestPointNumber(19.2f, 20.0f, 5, objects, points, tags), 1);
    EXPECT_EQ(tags[0], 1);  // the data row, not the map object

    clsSpatialIndexSearch& l = ix.Layer_SpatialIndex[L];
    EXPECT_EQ(l.Object_Count(), 3);  // row 1 has two lines under one tag
    int32_t point = 0, tag = -1;
    float d = 0, nx = 0, ny = 0;
    ASSERT_NE(l.GetNearestLineNumber(2.1f, 0.5f, 1, point, tag, d, nx, ny), -1);
    EXPECT_EQ(tag, 1);
    ASSERT_NE(l.GetNearestLineNumber(3.05f, 0.5f, 1, point, tag, d, nx, ny), -1);
    EXPECT_EQ(tag, 0);

    EXPECT_EQ(ix.Layer_SpatialIndex[T].Object_Count(), 0);  // movement layers keep their place, empty
    EXPECT_FALSE(ix.Layer_SpatialIndex[T].Built());
    EXPECT_EQ(ix.Layer_SpatialIndex[E].Object_Count(), 0);
    EXPECT_EQ(ix.Layer_SpatialIndex[E].ObjType(), clsSpatialIndexSearch::Kind_Point);  // initialised, empty
    EXPECT_EQ(ix.Layer_SpatialIndex[E].GetNearestPointNumber(1, 1, 5, objects, points, tags), 0);
}

TEST(LayerSpatialIndex, AreaRowsByTheirBoxes) {
    Fixture f;
    Add_Lines(f.map);
    f.map.Object_Data[4].Rect = {1, 0, 2, 1};
    f.map.Object_Data[0].Rect = {0, 0, 4, 1};
    const int32_t A = f.Layer("A", Layer_Area, {0, 4});
    f.ad.Layers[A].Date = -1;
    Layer_Indexes ix;
    Make_Layer_SpatialIndex(ix, f.ad, f.map, {0, 0, 10, 10});
    std::vector<int32_t> objects, tags;
    EXPECT_EQ(ix.Layer_SpatialIndex[A].GetRectIn(1.5f, 0.5f, objects, tags), 2);
    EXPECT_EQ(ix.Layer_SpatialIndex[A].GetRectIn(3.5f, 0.5f, objects, tags), 1);
    EXPECT_EQ(tags[0], 0);
}

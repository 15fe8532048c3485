// The line working copy and the line page: new lines, register, delete and
// cancel with the end states of touching lines, the vertex actions,
// split-and-node against GEOS, the properties against geod, the coordinate
// table against cs2cs, the mouse on the working line, and a random sequence
// of commands after each of which the map stays consistent.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <random>

#include "editpanel/panel_mouse.h"
#include "mapdata/line_joining.h"
#include "mapdata/projection.h"
#include "mapdata/tests/coords_tool.h"
#include "session_fixture.h"

namespace {

using Lines = Session_Test;

// Copies the first Point_Num entries of Points, so that entries past the count do not take part in
// a comparison. A test that replaces Points with another number of vertices has to set Point_Num
// as well.
std::vector<Point_Data> Points(const Map_Line& l) { return {l.Points.begin(), l.Points.begin() + l.Point_Num}; }

// The sizes are compared first, which keeps b[i] in range in the loop; after that the vertices
// must agree in order, so a reversed line counts as different.
bool Same(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same_Point(a[i], b[i])) return false;
    return true;
}

// The visible rectangle (0, 0)-(50, 20) has its centre at (25, 10); the three vertices lie on it
// and 5 to either side. The kind is remembered as an index, so it has to be checked against the
// number of kinds when it is used again.
TEST_F(Lines, NewLineIsCentredAndTakesTheLastKind) {
    Grid_Map();
    host.visible = {0, 0, 50, 20};
    Add_LineKind(m, "k2", Test_Pattern(0), -1);
    Add_LineKind(m, "k3", Test_Pattern(0), -1);
    Add_LineKind(m, "k4", Test_Pattern(0), -1);
    // Index 4 is k4: the grid brings kinds 0 and 1, and the three added above are 2, 3 and 4.
    s.Line.Last_Kind = 4;
    ASSERT_TRUE(s.New_Obj_Line(true));
    // A line not stored yet carries the number one past the last stored line, the place it would
    // take when registered.
    EXPECT_EQ(s.Line.Number, m.Current_Map_Info.Line_Num);
    EXPECT_TRUE(Same(Points(m.Edit_Line), {{20, 10}, {25, 10}, {30, 10}}));
    EXPECT_EQ(m.Edit_Line.Kind[0].Kind, 4);
    EXPECT_FALSE(s.Line.Delete_Enabled);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Line);
    s.Cancel_Working_Line();
    // With four kinds the valid indexes are 0 to 3, so the remembered 4 falls just outside and the
    // new line takes kind 0.
    m.Current_Map_Info.LineKind_Num = 4;  // fewer kinds now
    ASSERT_TRUE(s.New_Obj_Line(true));
    EXPECT_EQ(m.Edit_Line.Kind[0].Kind, 0);
}

// The vertex actions, one row each: the line before, the picked vertex or
// segment, the action, the line after.
TEST_F(Lines, VertexActions) {
    // point and segment are the picks the action works from, -1 for none. act receives the whole
    // session, so a row can call more than one action, as the double reverse does.
    struct Case {
        const char* what;
        std::vector<Point_Data> before;
        int32_t point, segment;
        std::function<void(Edit_Session&)> act;
        std::vector<Point_Data> after;
    };
    const std::vector<Point_Data> four = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // Inserting 3 cuts the segment into four equal parts: (4, 8) / 4 gives steps of (1, 2).
    // Make_Loop moves the picked end onto the other one; on a line already closed it moves the
    // first vertex to the middle of the first segment instead, (0, 0)-(2, 2) giving (1, 1), even
    // with the last vertex picked. Nearest_Vertex moves the picked vertex (1, 0) onto the inner
    // vertex (1.5, 0), 0.5 away; with three vertices there is no other inner one.
    const Case cases[] = {
        {"insert 3", {{0, 0}, {4, 8}}, -1, 0, [](Edit_Session& e) { e.Line.Insert_LinePoint(3); },
         {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}},
        {"insert 1 in the second segment", four, -1, 1, [](Edit_Session& e) { e.Line.Insert_LinePoint(1); },
         {{0, 0}, {1, 0}, {1.5f, 0}, {2, 0}, {3, 0}}},
        {"delete vertex 1", four, 1, -1, [](Edit_Session& e) { e.Line.Delete_Line_Point(); }, {{0, 0}, {2, 0}, {3, 0}}},
        {"an end vertex is never deleted", four, 0, -1, [](Edit_Session& e) { e.Line.Delete_Line_Point(); }, four},
        {"reverse", four, -1, -1, [](Edit_Session& e) { e.Line.Reverse_Line(); }, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {"reverse twice", four, -1, -1, [](Edit_Session& e) { e.Line.Reverse_Line(), e.Line.Reverse_Line(); }, four},
        {"loop from the start", {{0, 0}, {1, 1}, {2, 0}}, 0, -1, [](Edit_Session& e) { e.Line.Make_Loop(); },
         {{2, 0}, {1, 1}, {2, 0}}},
        {"loop from the end", {{0, 0}, {1, 1}, {2, 0}}, 2, -1, [](Edit_Session& e) { e.Line.Make_Loop(); },
         {{0, 0}, {1, 1}, {0, 0}}},
        {"unloop", {{0, 0}, {2, 2}, {4, 0}, {0, 0}}, 3, -1, [](Edit_Session& e) { e.Line.Make_Loop(); },
         {{1, 1}, {2, 2}, {4, 0}, {0, 0}}},
        {"two vertices never loop", {{0, 0}, {2, 2}}, 0, -1, [](Edit_Session& e) { e.Line.Make_Loop(); }, {{0, 0}, {2, 2}}},
        {"nearest inner vertex", {{0, 0}, {1, 0}, {5, 0}, {1.5f, 0}, {9, 0}}, 1, -1,
         [](Edit_Session& e) { e.Line.Nearest_Vertex(); }, {{0, 0}, {1.5f, 0}, {5, 0}, {1.5f, 0}, {9, 0}}},
        {"three vertices: no candidate", {{0, 0}, {1, 0}, {2, 0}}, 1, -1, [](Edit_Session& e) { e.Line.Nearest_Vertex(); },
         {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh map and a reset session, so that no pick or line of the row
        // before can affect it. The index is made after the line is in the map, and the selection
        // follows.
        m = Empty_Map();
        Add_LineKind(m, "k", Test_Pattern(0), -1);
        Add_Test_Line(m, c.before);
        Settle(m);
        s.Init();
        s.Picking.Make_Line_Index();
        s.Line_Select(0);
        // The picks are set directly in place of a mouse press, after Line_Select has loaded the
        // working copy.
        s.Line.Selected_Point = c.point;
        s.Line.Selected_Segment = c.segment;
        c.act(s);
        EXPECT_TRUE(Same(Points(m.Edit_Line), c.after)) << c.what;
        EXPECT_TRUE(Same(Points(m.Line_Data[0]), c.before)) << c.what << ": only the working copy changes";
    }
}

// The three parts use the same map with different picks and view sizes. The visible rectangle
// governs how far the search for an end reaches, so it is set before each kind of search rather
// than left to the fixture.
TEST_F(Lines, EndNodeTakesTheNearestEndAndTheLaterOnATie) {
    m = Empty_Map();
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    Add_Test_Line(m, {{0, 0}, {10, 0}});    // 0: edited
    Add_Test_Line(m, {{12, 1}, {20, 1}});   // 1: start at distance sqrt 5
    Add_Test_Line(m, {{30, 0}, {11, 2}});   // 2: last vertex at the same distance
    Add_Test_Line(m, {{100, 0}, {101, 0}}); // 3: out of range
    Settle(m);
    host.visible = {0, 0, 50, 50};
    s.Picking.Make_Line_Index();
    s.Line_Select(0);
    s.Line.Selected_Point = 1;
    s.Line.Node_Picked_End();
    EXPECT_TRUE(Same(Points(m.Edit_Line), {{0, 0}, {11, 2}}));
    // A closed line moves both ends.
    m.Line_Data[0].Points = {{0, 0}, {5, 5}, {10, 0}, {0, 0}};
    // The count goes with the four new vertices; with the old count of 2 the line would end at (5,
    // 5) and not be closed.
    m.Line_Data[0].Point_Num = 4;
    s.Line_Select(0);
    s.Line.Selected_Point = 0;
    s.Line.Node_Picked_End();
    // No tie here: from (0, 0) the end (11, 2) is sqrt(125), about 11.2, away and (12, 1) is
    // sqrt(145), about 12.0. The first and last vertex move together, so the line stays closed.
    EXPECT_TRUE(Same(Points(m.Edit_Line), {{11, 2}, {5, 5}, {10, 0}, {11, 2}}));
    // Nothing in range.
    host.visible = {0, 0, 0.5f, 0.5f};
    // The line and vertex are those of the part before; only the view has shrunk, which puts the
    // end 11.2 away out of reach. Selecting again reloads the stored vertices, as the earlier move
    // was never registered.
    s.Line_Select(0);
    s.Line.Selected_Point = 0;
    EXPECT_FALSE(s.Line.Make_End_Node());
    EXPECT_EQ(port.Texts().back(), "付近に結節点がありません。");
}

TEST_F(Lines, SplitStoresBothPartsAndTheObjectsUseBoth) {
    Grid_Map();
    // Line 0 gets five vertices.
    m.Line_Data[0].Points = {{0, 0}, {2, 0}, {5, 0}, {7, 0}, {10, 0}};
    m.Line_Data[0].Point_Num = 5;
    Settle(m);
    s.Picking.Make_Line_Index();
    s.Line_Select(0);
    s.Line.Selected_Point = 2;
    // One refusal is queued: the first Split_Line uses it up and must leave the map alone, the
    // second finds no queued answer and goes ahead.
    port.answers = {Panel_Answer::No};
    s.Line.Split_Line();
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12);
    s.Line.Split_Line();
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 13);
    // The vertex picked, (5, 0), is kept in both parts, as the end of one and the start of the
    // other. The first part keeps number 0, so existing references stay valid; the second is
    // appended as number 12.
    EXPECT_TRUE(Same(Points(m.Line_Data[0]), {{0, 0}, {2, 0}, {5, 0}}));
    EXPECT_TRUE(Same(Points(m.Line_Data[12]), {{5, 0}, {7, 0}, {10, 0}}));
    EXPECT_TRUE(Same(Points(m.Edit_Line), Points(m.Line_Data[0])));
    const Map_Object& o = m.Object_Data[0];
    // The square had four lines and now names the second part too. Without the fifth element its
    // ring would be open between (5, 0) and (10, 0) and the shape would no longer be a polygon.
    EXPECT_EQ(o.Element_Num, 5);
    EXPECT_EQ(o.Element[4].Number, 12);
    EXPECT_EQ(o.Shape, Shape_Polygon);
    // The point (8, 0.1) is beside the second part, which covers x from 5 to 10, so the index must
    // already know the line just added.
    EXPECT_EQ(s.Picking.Near_Line(8, 0.1f, 0.5f, false), 12);
    // A cancel keeps the split.
    s.Cancel_Working_Line();
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 13);
    EXPECT_INVARIANTS(m);
}

TEST_F(Lines, SplitAfterMovingAnEndUpdatesTheLinesThatMetIt) {
    Grid_Map();
    m.Line_Data[0].Points = {{0, 0}, {5, 0}, {10, 0}};
    m.Line_Data[0].Point_Num = 3;
    Settle(m);
    s.Picking.Make_Line_Index();
    s.Line_Select(0);
    m.Edit_Line.Points[2] = {10, -2};  // off the node with lines 1 and 8
    s.Line.Selected_Point = 1;
    s.Line.Split_Line();
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 13);
    EXPECT_TRUE(Same_Point(m.Line_Data[12].Points[1], {10, -2}));
    // The grid starts at y = 0, so the lower bound of -2 comes from the moved end, now part of the
    // second half.
    EXPECT_EQ(m.Current_Map_Info.Extent.Y1, -2);
    EXPECT_INVARIANTS(m);
}

// Registering a line has effects beyond its own record: the end states of lines at its old and new
// ends, the shapes of objects using it, the extent and the search indexes. The test moves an end
// away and back, adds a line, and then changes which lines are edit targets.
TEST_F(Lines, RegisterKeepsTouchingLinesObjectsIndexesAndExtent) {
    Grid_Map();
    // Move the right end of line 0 (bottom of the lower left square) off
    // the node at (10, 0): line 1 and line 8 lose an end node there, the
    // object no longer closes.
    s.Line_Select(0);
    m.Edit_Line.Points[1] = {9, -1};
    ASSERT_TRUE(s.Register_Working_Line());
    EXPECT_EQ(m.Line_Data[0].End_Connect, 1);
    EXPECT_EQ(m.Line_Data[1].End_Connect, 2);  // still meets line 8 at (10, 0)
    EXPECT_EQ(m.Object_Data[0].Shape, Shape_Line);
    EXPECT_INVARIANTS(m);
    // Back onto the node: closed again.
    s.Line_Select(0);
    m.Edit_Line.Points[1] = {10, 0};
    ASSERT_TRUE(s.Register_Working_Line());
    // The shape is worked out again on each registration, so the object becomes a polygon once
    // more without having been edited itself.
    EXPECT_EQ(m.Object_Data[0].Shape, Shape_Polygon);
    EXPECT_INVARIANTS(m);

    // A new line beyond the extent widens it and makes the ends it meets nodes.
    const Point_Data far{40, 20};
    ASSERT_TRUE(s.New_Obj_Line(true));
    // Three vertices replace the three a new line starts with, so Point_Num can stay as it is.
    m.Edit_Line.Points = {{20, 20}, {30, 20}, far};
    ASSERT_TRUE(s.Register_Working_Line());
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 13);
    EXPECT_EQ(m.Current_Map_Info.Extent.X2, 40);
    EXPECT_EQ(m.Line_Data[5].End_Connect, 2);
    EXPECT_EQ(s.Picking.Near_Line(35, 20.1f, 0.5f, false), 12);
    EXPECT_INVARIANTS(m);

    // A line that stops being an edit target moves to the other index.
    host.state.Targets.LineEnd_F[1] = 0;  // lines with one end node are no targets
    // Set before the index is made, since the lines that are not edit targets are searched for
    // further down.
    s.Picking.Show_Other_Lines = true;
    s.Picking.Make_Line_Index();
    s.Line_Select(12);
    m.Edit_Line.Points.back() = {40, 25};
    m.Edit_Line.Points[1] = {30, 25};
    ASSERT_TRUE(s.Register_Working_Line());
    EXPECT_FALSE(m.Line_Data[12].Edit_Target);
    // The last argument chooses the index: false looks among the edit targets, true among the
    // other lines. The line must be in exactly one of them; a leftover entry in the first would
    // still be found here.
    EXPECT_EQ(s.Picking.Near_Line(35, 25, 0.5f, false), -1);
    EXPECT_EQ(s.Picking.Near_Line(35, 25, 0.5f, true), 12);
    // Outside time-space mode one kind entry is kept.
    EXPECT_EQ(m.Line_Data[12].Kind_Num, 1);
}

TEST_F(Lines, DeleteRenumbersAndUpdatesTheNeighbours) {
    Grid_Map();
    s.Line_Select(5);
    // The refusal comes first, to show that the count and the edit mode survive it and that the
    // same working line can then be deleted.
    port.answers = {Panel_Answer::No};
    EXPECT_FALSE(s.Delete_Working_Line());
    EXPECT_EQ(port.boxes.back().Text, "5番のラインを削除します。\r\nよろしいですか？");
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Line);
    std::vector<std::vector<Point_Data>> later;
    for (int32_t i = 6; i < 12; ++i) later.push_back(Points(m.Line_Data[size_t(i)]));
    ASSERT_TRUE(s.Delete_Working_Line());
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 11);
    for (int32_t i = 5; i < 11; ++i) EXPECT_TRUE(Same(Points(m.Line_Data[size_t(i)]), later[size_t(i - 5)]));
    // Object 0 named 6 and 8: now 5 and 7.
    EXPECT_EQ(m.Object_Data[0].Element[2].Number, 5);
    EXPECT_EQ(m.Object_Data[0].Element[3].Number, 7);
    EXPECT_EQ(s.Picking.Near_Line(20, 15, 0.5f, false), 10);
    EXPECT_INVARIANTS(m);
}

TEST_F(Lines, PropertiesAndLengthsAgainstGeod) {
    Grid_Map();
    m.Current_Map_Info.Scale_Value = 2;
    m.Current_Map_Info.Scale_Unit = "km";
    s.Line_Select(2);
    EXPECT_EQ(s.Line.Property_Text(),
              "ライン番号：2\r\nポイント数：2\r\n使用回数：1\r\n　オブジェクト番号0：左下\r\n長さ：5km\r\n両端部：両結節点\r\n\r\n");
    // With this precision setting the length entry is left out of the text altogether.
    m.Map_Precision.Distance_Precision = 1;
    EXPECT_EQ(s.Line.Property_Text().find("長さ"), std::string::npos);

    // A latitude/longitude map: the sum of great-circle segments against geod.
    m = Empty_Map();
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    m.Current_Map_Info.Coordinate.System = System_LatLong;
    m.Current_Map_Info.Coordinate.Projection = Map_Projection::Equirectangular;  // equirectangular
    m.Current_Map_Info.Coordinate.Center = {135, 0};
    m.Current_Map_Info.Scale_Value = 1;
    m.Current_Map_Info.Scale_Unit = "km";
    const std::vector<std::pair<float, float>> lonlat = {{139.7f, 35.7f}, {135.5f, 34.7f}, {130.4f, 33.6f}, {141.3f, 43.1f}};
    std::vector<Point_Data> pts;
    for (auto [lon, lat] : lonlat) {
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, lon, lat, m.Current_Map_Info);
        pts.push_back({x, y});
    }
    Add_Test_Line(m, pts);
    Settle(m);
    s.Picking.Make_Line_Index();
    s.Line_Select(0);
    std::vector<std::string> lines;
    // Four vertices give three segments. The degrees are taken back from the stored float
    // coordinates instead of the list above, so that geod measures the same rounded vertices as
    // the program.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float a = 0, b = 0, c = 0, d = 0;
        Zahyo_to_IdoKedo(a, b, pts[i].X, pts[i].Y, m.Current_Map_Info);
        Zahyo_to_IdoKedo(c, d, pts[i + 1].X, pts[i + 1].Y, m.Current_Map_Info);
        using coords_test::K;
        using coords_test::Num;
        // geod reads latitude before longitude, hence b before a and d before c.
        lines.push_back(Num(K * b) + " " + Num(K * a) + " " + Num(K * d) + " " + Num(K * c));
    }
    // With -I geod solves the inverse problem and prints two azimuths and then the distance, which
    // is why the third field of each row is summed. es=0 makes the body a sphere, on which the
    // geodesics are great circles.
    const auto rows = coords_test::Run_Tool("geod +a=6370000 +es=0 -I +units=km -f %.12f -F %.12f", lines);
    ASSERT_EQ(rows.size(), 3u);
    double want = 0;
    for (const auto& r : rows) want += r.at(2);
    const std::string text = s.Line.Property_Text();
    const size_t at = text.find("長さ：");
    ASSERT_NE(at, std::string::npos);
    // stod stops at the first character that is not part of the number, so the unit behind the
    // length does no harm.
    const double got = std::stod(text.substr(at + std::string("長さ：").size()));
    EXPECT_NEAR(got, want, want * 1e-5);  // five digits are shown
}

TEST_F(Lines, CoordinateTables) {
    Grid_Map();
    s.Line_Select(1);
    EXPECT_EQ(s.Line_Point_Table(Line_Points_Of::Working_Line), "Ｘ\tＹ\r\n10\t0\r\n20\t0\r\n");
    // The blocks follow the order of the selection, 3 before 0, and are not sorted by number.
    s.Selection.Lines = {3, 0};
    EXPECT_EQ(s.Line_Point_Table(Line_Points_Of::Selected_Lines),
              "Ｘ\tＹ\r\n\r\nライン番号\t3\r\n10\t10\r\n20\t10\r\n\r\nライン番号\t0\r\n0\t0\r\n10\t0\r\n");
    m.Current_Map_Info.Coordinate.System = System_Plane;
    // On a plane map the first column, headed Ｙ, holds the stored X, and the second, headed Ｘ, the
    // stored Y with its sign turned. The large value checks the rounding to a whole number, the
    // small one the fraction and the sign.
    m.Line_Data[0].Points[1] = {1234567.8f, 0.125f};
    // rfind with start position 0 can match nowhere but at the beginning, so this checks the
    // heading as a prefix.
    EXPECT_EQ(s.Line_Point_Table(Line_Points_Of::Selected_Lines).rfind("Ｙ\tＸ\r\n", 0), 0u);
    EXPECT_NE(s.Line_Point_Table(Line_Points_Of::Selected_Lines).find("1234568\t-0.125\r\n"), std::string::npos);
    s.Copy_Line_Points(Line_Points_Of::Working_Line);
    EXPECT_EQ(port.clipboard, s.Line_Point_Table(Line_Points_Of::Working_Line));
    EXPECT_EQ(port.Texts().back(), "ラインの座標をクリップボードにコピーしました。");

    // Longitude and latitude through the map's projection, against cs2cs.
    m.Current_Map_Info.Coordinate = {System_LatLong, Datum_JGD2000, 9, Map_Projection::Sanson, {135, 0}};  // Sanson
    std::vector<Point_Data> pts;
    for (auto [lon, lat] : std::vector<std::pair<float, float>>{{139.75f, 35.68f}, {127.7f, 26.2f}, {141.35f, 43.06f}}) {
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, lon, lat, m.Current_Map_Info);
        pts.push_back({x, y});
    }
    m.Edit_Line.Points = pts;
    // The working line was selected with two vertices; without the new count the third point would
    // not reach the table.
    m.Edit_Line.Point_Num = 3;
    const std::string table = s.Line_Point_Table(Line_Points_Of::Working_Line);
    std::vector<std::string> in;
    // The map keeps kilometres with y growing southwards, cs2cs expects metres with north
    // positive: hence the factor 1000 and the minus sign.
    for (const Point_Data& p : pts) in.push_back(coords_test::Num(p.X * 1000.0) + " " + coords_test::Num(-p.Y * 1000.0));
    // +over keeps cs2cs from wrapping longitudes into the range of -180 to 180 degrees. Both sides
    // use the same sphere, so no datum shift enters.
    const auto rows = coords_test::Run_Tool(
        "cs2cs -f %.12f +proj=sinu +R=6370000 +over +lon_0=135 +to +proj=longlat +R=6370000 +over", in);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> got;
    Split_Text_Lines(table, false, got, Delimiter_Tab);
    // One heading and three points; the heading takes index 0, so point i is found in row i + 1.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "経度\t緯度");
    for (size_t i = 0; i < 3; ++i) {
        std::vector<std::string> f;
        Split_Line_Data(got[i + 1], Delimiter_Tab, f);
        ASSERT_EQ(f.size(), 2u);
        // The division applies to the offset from the central meridian 135, not to the longitude
        // itself; latitudes count from 0 and are divided directly.
        const double want_lon = 135 + (rows[i][0] - 135) / coords_test::K, want_lat = rows[i][1] / coords_test::K;
        EXPECT_NEAR(std::stod(f[0]), want_lon, std::fabs(want_lon) * 2e-6) << got[i + 1];
        EXPECT_NEAR(std::stod(f[1]), want_lat, std::fabs(want_lat) * 2e-6) << got[i + 1];
    }
}

// ---- split-and-node against GEOS -------------------------------------------------

struct Geos {
    // The context belongs to this struct and ends with it, so geometries made through it have to
    // be destroyed while it is alive.
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }
    // The line string takes over the coordinate sequence, so just the returned geometry is left
    // for the caller to destroy.
    GEOSGeometry* Line(const std::vector<Point_Data>& p) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(p.size()), 2);
        for (unsigned i = 0; i < p.size(); ++i) GEOSCoordSeq_setXY_r(h, s, i, p[i].X, p[i].Y);
        return GEOSGeom_createLineString_r(h, s);
    }
    // The point of the line nearest p, and its distance along the line.
    Point_Data Nearest(const std::vector<Point_Data>& line, Point_Data p, double& along) {
        GEOSGeometry* l = Line(line);
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, s, 0, p.X, p.Y);
        GEOSGeometry* pt = GEOSGeom_createPoint_r(h, s);
        // The result holds one point on each geometry in argument order, so index 0 is the point
        // on the line and index 1 would be p itself. The sequence belongs to the caller and is
        // freed once read.
        GEOSCoordSequence* n = GEOSNearestPoints_r(h, l, pt);
        double x = 0, y = 0;
        GEOSCoordSeq_getXY_r(h, n, 0, &x, &y);
        GEOSCoordSeq_destroy_r(h, n);
        // A second sequence is needed because the first went to the point made from it. Projecting
        // the foot gives its distance from the start of the line, measured along the line.
        GEOSCoordSequence* s2 = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, s2, 0, x, y);
        GEOSGeometry* foot = GEOSGeom_createPoint_r(h, s2);
        along = GEOSProject_r(h, l, foot);
        GEOSGeom_destroy_r(h, foot);
        GEOSGeom_destroy_r(h, pt);
        GEOSGeom_destroy_r(h, l);
        return {float(x), float(y)};
    }
    double Length(const std::vector<Point_Data>& line) {
        GEOSGeometry* l = Line(line);
        double len = 0;
        GEOSLength_r(h, l, &len);
        GEOSGeom_destroy_r(h, l);
        return len;
    }
};

// Adds up the stored vertices without GEOS, so that the comparison with GEOS lengths has two
// independent sides. Fewer than two vertices give 0.
double Polyline_Length(const std::vector<Point_Data>& p) {
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) s += std::hypot(double(p[i + 1].X - p[i].X), double(p[i + 1].Y - p[i].Y));
    return s;
}

// The cases turn on where the foot of the edited start falls. (5.3, 2) has its foot at (5.3, 0)
// inside a segment, so the target is cut there; (5, 1) falls on the inner vertex (5, 0) and cuts
// at it. (10.5, 1) is nearest to the end (10, 0), where a node needs no cut. (5, 3) is 3 away,
// beyond the reach. (5, 2) is within reach, but its foot lies past the next vertex (5, 0.5).
TEST_F(Lines, SplitAndNodeTable) {
    struct Case {
        const char* what;
        std::vector<Point_Data> target;  // line 0
        std::vector<Point_Data> edited;  // line 1, its start processed
        // 3 when the target is cut in two, 2 when it stays whole; a case can still move the start
        // with 2, at an end vertex.
        int32_t lines_after;
        bool moved;
    };
    // Std_Dis 0.5: the search reaches 2.5.
    const Case cases[] = {
        {"mid-segment, 2 away", {{0, 0}, {10, 0}}, {{5.3f, 2}, {5.3f, 8}, {6, 12}}, 3, true},
        {"oblique segment", {{0, 0}, {10, 4}, {20, 0}}, {{3, 3}, {2, 6}, {2, 12}}, 3, true},
        {"near an inner vertex", {{0, 0}, {5, 0}, {10, 0}}, {{5, 1}, {5, 6}, {6, 12}}, 3, true},
        {"near an end vertex", {{0, 0}, {10, 0}}, {{10.5f, 1}, {11, 6}, {12, 12}}, 2, true},
        {"too far", {{0, 0}, {10, 0}}, {{5, 3}, {5, 8}, {6, 12}}, 2, false},
        // The end would fold back over the line's own next segment.
        {"turning back", {{0, 0}, {10, 0}}, {{5, 2}, {5, 0.5f}, {5, 6}}, 2, false},
    };
    Geos geos;
    for (const Case& c : cases) {
        m = Empty_Map();
        Add_LineKind(m, "k", Test_Pattern(0), -1);
        Add_ObjectKind(m, "g", Shape_Line, -1);
        m.ObjectKind_Data[0].Use_LineKind = {true};
        Add_Test_Line(m, c.target);
        Add_Test_Line(m, c.edited);
        // The object uses the target line alone, so that a cut shows in its element count.
        Add_Test_Object(m, 0, "川", {0}, -1, -1, Shape_Line);
        m.Current_Map_Info.Extent = {-5, -5, 30, 30};
        host.state.Std_Dis = 0.5f;
        Settle(m);
        s.Init();
        s.Picking.Make_Line_Index();
        s.Line_Select(1);
        // Only the start: the other end is far from everything.
        s.Divide_and_Node_Working_Line();
        EXPECT_EQ(m.Current_Map_Info.Line_Num, c.lines_after) << c.what;
        const Point_Data start = m.Line_Data[1].Points[0];
        double along = 0;
        // The foot is worked out from the vertices of the case, since the target in the map may
        // have been cut by now.
        const Point_Data foot = geos.Nearest(c.target, c.edited[0], along);
        if (!c.moved) {
            EXPECT_TRUE(Same_Point(start, c.edited[0])) << c.what;
            continue;
        }
        EXPECT_NEAR(start.X, foot.X, 1e-5) << c.what;
        EXPECT_NEAR(start.Y, foot.Y, 1e-5) << c.what;
        if (c.lines_after == 3) {
            // The target is cut at the foot: its first part is as long as
            // GEOS projects the foot, both parts add up, the object uses both.
            EXPECT_NEAR(Polyline_Length(Points(m.Line_Data[0])), along, 1e-4) << c.what;
            // The second part is appended after the two lines of the case, hence number 2.
            EXPECT_NEAR(Polyline_Length(Points(m.Line_Data[0])) + Polyline_Length(Points(m.Line_Data[2])),
                        geos.Length(c.target), 1e-4)
                << c.what;
            // Being close to the foot is not enough: the cut and the moved end must pass as the
            // same point, or the two lines would not form a node.
            EXPECT_TRUE(Same_Point(m.Line_Data[0].Points.back(), start));
            EXPECT_EQ(m.Object_Data[0].Element_Num, 2);
            // The start now meets the target; the far end of the edited line is still free.
            EXPECT_EQ(m.Line_Data[1].End_Connect, 1);
        }
        EXPECT_INVARIANTS(m);
    }
}

TEST_F(Lines, SplitAndNodeLeavesClosedLinesAndNodesAndStoresANewLine) {
    Grid_Map();
    // A closed line near line 0 is untouched.
    Add_Test_Line(m, {{5, -1}, {6, -3}, {4, -3}, {5, -1}});
    Settle(m);
    s.Picking.Make_Line_Index();
    // A copy of the whole map, as the command may change stored lines directly and not just the
    // working copy.
    const Map_Data before = m;
    s.Line_Select(12);
    s.Divide_and_Node_Working_Line();
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12 + 1);
    EXPECT_TRUE(Same(Points(m.Line_Data[12]), Points(before.Line_Data[12])));
    s.Cancel_Working_Line();
    // A new line is stored at once and its free end snaps onto line 4.
    ASSERT_TRUE(s.New_Obj_Line(true));
    m.Edit_Line.Points = {{5, 21}, {5, 25}, {5, 30}};
    s.Divide_and_Node_Working_Line();
    EXPECT_EQ(s.Line.Number, 13);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 15);
    EXPECT_TRUE(Same_Point(m.Line_Data[13].Points[0], {5, 20}));
    EXPECT_TRUE(s.Line.Delete_Enabled);
    s.Cancel_Working_Line();
    // Cancelling gives up the working copy only; the line and the cut were stored by the command
    // and stay.
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 15);
    m.Current_Map_Info.Extent = {0, -5, 20, 30};
    EXPECT_INVARIANTS(m);
}

// ---- the mouse on the working line -----------------------------------------------

TEST_F(Lines, MouseDragsAVertexAndAClickLeavesIt) {
    Grid_Map();
    Panel_Mouse mouse(s);
    s.Line_Select(0);
    // A click on the node at (10, 0) without a move: nothing changes.
    EXPECT_EQ(mouse.Down(10.2f, 0.1f, false), Panel_Popup::None);
    EXPECT_TRUE(mouse.Dragging());
    // A press takes hold of the vertex at once, but Up reports a change only after a move, so an
    // inexact click does not shift the vertex to the pointer.
    EXPECT_FALSE(mouse.Up(10.2f, 0.1f));
    EXPECT_TRUE(Same_Point(m.Edit_Line.Points[1], {10, 0}));
    // A drag keeps the grab offset.
    mouse.Down(10.2f, 0.1f, false);
    // The press was (0.2, 0.1) off the vertex, and that offset is taken from each later position:
    // 11 - 0.2 gives 10.8. The release uses its own position, not that of the last move: (12.2,
    // 3.1) gives (12, 3).
    mouse.Move(11, 1);
    EXPECT_NEAR(mouse.Drag_Point().X, 10.8f, 1e-6);
    EXPECT_TRUE(mouse.Up(12.2f, 3.1f));
    EXPECT_NEAR(m.Edit_Line.Points[1].X, 12, 1e-5);
    EXPECT_NEAR(m.Edit_Line.Points[1].Y, 3, 1e-5);
    // The page follows the working copy before anything is registered: the dragged end has left
    // its node and the other one remains on (0, 0).
    EXPECT_EQ(s.Line.Page_Info.Connect_Type, 1);
    // Right presses: a vertex, a segment, nothing.
    EXPECT_EQ(mouse.Down(0.1f, 0, true), Panel_Popup::Line_Menu);
    EXPECT_EQ(s.Line.Selected_Point, 0);
    EXPECT_EQ(s.Line.Menu_Enabled(), (std::array<bool, 7>{false, false, true, true, false, false, false}));
    // After the drag the line runs from (0, 0) to (12, 3), so (6, 1.5) is the middle of its single
    // segment and far from both vertices.
    EXPECT_EQ(mouse.Down(6, 1.5f, true), Panel_Popup::Line_Menu);
    EXPECT_EQ(s.Line.Selected_Point, -1);
    EXPECT_EQ(s.Line.Selected_Segment, 0);
    EXPECT_EQ(s.Line.Menu_Enabled(), (std::array<bool, 7>{false, false, false, false, true, true, false}));
    EXPECT_EQ(mouse.Down(5, 9, true), Panel_Popup::Line_Command);
}

// ---- selected lines -------------------------------------------------------------

TEST_F(Lines, SelectedLinesKindChangeAndDelete) {
    Grid_Map();
    // Three periods with different kinds, so that a change reaching just the first entry would
    // show.
    m.Line_Data[4].Kind = {{0, -1, 20001231}, {0, 20010101, -1}, {1, -1, -1}};
    m.Line_Data[4].Kind_Num = 3;
    s.Selection.Lines = {4, 5};
    s.Page = Page_Multi_Line;
    port.choices = {1};
    s.Change_Selected_Line_Kind();
    EXPECT_EQ(port.choice_titles.back(), "線種選択");
    EXPECT_EQ(port.Texts()[0], "選択したラインを道路に線種を変更します。\r\nよろしいですか？");
    for (const auto& k : m.Line_Data[4].Kind) EXPECT_EQ(k.Kind, 1);
    EXPECT_EQ(m.Line_Data[5].Kind[0].Kind, 1);
    EXPECT_EQ(host.checked_redraws, 1);
    EXPECT_EQ(s.Page, Page_Hidden);
    // A mesh kind blocks the change.
    m.LineKind_Data[1].Mesh = 3;
    port.boxes.clear();
    s.Change_Selected_Line_Kind();
    EXPECT_EQ(port.Texts(), std::vector<std::string>{"メッシュの線種が入っているので変更できません。"});
    m.LineKind_Data[1].Mesh = -1;

    // Deleting lines 0 and 6 (two sides of object 0): the neighbours' end
    // states follow.
    s.Selection.Lines = {0, 6};
    s.Delete_Selected_Lines();
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 10);
    EXPECT_EQ(port.Texts().back(), "指定したラインを削除しました。");
    EXPECT_EQ(s.Selected_Line_Number_Text(), "");
    EXPECT_INVARIANTS(m);
    s.Selection.Lines = {0, 1};
    EXPECT_EQ(s.Selected_Line_Number_Text(), "ライン番号:0／ポイント数:2\r\nライン番号:1／ポイント数:2\r\n");
}

// ---- a random sequence ------------------------------------------------------------

TEST_F(Lines, RandomCommandsKeepTheMapConsistent) {
    // Fixed seeds make a failing run repeatable with the same standard library; the message below
    // names the seed and the step to go back to.
    for (uint32_t seed : {1u, 2u, 3u}) {
        Grid_Map();
        // Wider than the coordinates drawn below, -8 to 28, so random vertices stay inside it.
        m.Current_Map_Info.Extent = {-10, -10, 30, 30};
        Settle(m);
        s.Picking.Make_Line_Index();
        s.Picking.Make_Point_Index();
        std::mt19937 rng(seed);
        auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
        // Whole numbers let random vertices fall on grid nodes and on each other now and then,
        // which fractions would hardly ever do.
        auto coord = [&] { return float(pick(-8, 28)); };
        for (int step = 0; step < 60; ++step) {
            const int32_t lines = m.Current_Map_Info.Line_Num;
            // 6 has no branch of its own and makes a new line, as do 1 and 5 when their extra
            // condition fails. Deleting needs more than four lines, so the picks from 0 to lines -
            // 1 keep a valid range.
            const int what = pick(0, 6);
            std::string done;
            if (what == 0) {  // move a vertex and register
                s.Line_Select(pick(0, lines - 1));
                const int32_t v = pick(0, m.Edit_Line.Point_Num - 1);
                m.Edit_Line.Points[size_t(v)] = {coord(), coord()};
                s.Register_Working_Line();
                done = "register";
            } else if (what == 1 && lines > 4) {
                s.Line_Select(pick(0, lines - 1));
                s.Delete_Working_Line();
                done = "delete";
            } else if (what == 2) {  // insert, then split at the new vertex
                s.Line_Select(pick(0, lines - 1));
                // Segment 0 exists in a line of two vertices too, and the vertex inserted into it
                // becomes number 1, an inner one where the line can be split.
                s.Line.Selected_Segment = 0;
                s.Line.Insert_LinePoint(1);
                s.Register_Working_Line();
                s.Line_Select(s.Line.Number);
                s.Line.Selected_Point = 1;
                s.Line.Split_Line();
                s.Cancel_Working_Line();
                done = "split";
            } else if (what == 3) {
                s.Line_Select(pick(0, lines - 1));
                s.Divide_and_Node_Working_Line();
                // Both ways out are tried, because the command has already stored its changes and
                // the map must be consistent whichever follows.
                pick(0, 1) == 0 ? s.Register_Working_Line() : s.Cancel_Working_Line();
                done = "split-and-node";
            } else if (what == 4) {
                s.Line_Select(pick(0, lines - 1));
                s.Node_Both_Ends();
                s.Register_Working_Line();
                done = "node";
            } else if (what == 5 && m.Current_Map_Info.Object_Num > 0) {  // an object takes other lines
                s.Object_Select(pick(0, m.Current_Map_Info.Object_Num - 1));
                // The two lines may be the same one or not touch, so registering can be refused;
                // the cancel below then brings the session back to idle.
                m.Edit_Object.Element = {{pick(0, lines - 1), 0, {}}, {pick(0, lines - 1), 0, {}}};
                m.Edit_Object.Element_Num = 2;
                s.Obj.Name_Box = {"名" + std::to_string(step), ""};
                if (!s.Register_Working_Object()) s.Cancel_Working_Object();
                done = "object";
            } else {
                ASSERT_TRUE(s.New_Obj_Line(true));
                // Braces evaluate their entries from left to right, so the random numbers are
                // drawn in a fixed order. The count has to be lowered to 2, as a new line starts
                // with three vertices.
                m.Edit_Line.Points = {{coord(), coord()}, {coord(), coord()}};
                m.Edit_Line.Point_Num = 2;
                s.Register_Working_Line();
                done = "new line";
            }
            // The extent may only grow; lines stay inside it.
            const std::vector<std::string> p = Invariant_Problems(m);
            // The message is built only when the assertion fails, so p[0] is not read from an
            // empty list.
            ASSERT_TRUE(p.empty()) << "seed " << seed << " step " << step << " " << done << ": " << p[0];
            // Each command has to end idle, or the next step would select a line or object in the
            // middle of another edit.
            ASSERT_EQ(host.state.Mouse_Mode, Mode_Idle);
        }
    }
}

}  // namespace

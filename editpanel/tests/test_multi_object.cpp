// The multi-object page's commands on a 2 x 2 grid of squares and a far
// square: the dispatcher's refusals, combining, automatic boundary and the
// deletions checked against GEOS on WKT dumps of the objects' lines, the
// group change, the representative points, the names and the aggregated
// object built from the selection.
#include <gtest/gtest.h>
#include <geos_c.h>

#include <algorithm>
#include <sstream>

#include "mapdata/dates.h"
#include "editpanel/multi_object.h"
#include "editpanel/tests/session_fixture.h"
#include "mapdata/map_ops.h"
#include "mapdata/time_query.h"

namespace {

// The lines of a list as a WKT multi-line string.
std::string Lines_WKT(const Map_Data& m, const std::vector<int32_t>& lines) {
    // A line through (40, 40) and (50, 40) becomes the part "(40 40,50 40)", and the separators
    // are written from the second item on. The stream's default of six significant digits is
    // enough for the short coordinates used here.
    std::ostringstream o;
    o << "MULTILINESTRING(";
    for (size_t i = 0; i < lines.size(); ++i) {
        const Map_Line& l = m.Line_Data[size_t(lines[i])];
        o << (i ? "," : "") << "(";
        for (int32_t k = 0; k < l.Point_Num; ++k) o << (k ? "," : "") << l.Points[size_t(k)].X << " " << l.Points[size_t(k)].Y;
        o << ")";
    }
    o << ")";
    return o.str();
}

// The same field holds line numbers for an ordinary object and member object numbers for an
// aggregated one, so the result may go to Lines_WKT only for ordinary objects.
std::vector<int32_t> Element_Lines(const Map_Object& o) {
    std::vector<int32_t> out;
    for (int32_t e = 0; e < o.Element_Num; ++e) out.push_back(o.Element[size_t(e)].Number);
    return out;
}

// GEOS on WKT: the area the lines enclose (polygonized, unioned).
struct Geos_Oracle {
    // The handle must stay declared before the reader, because members are initialised in
    // declaration order and the reader is created from it.
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
    // Geometries passed through Keep belong to this list. Tests hold plain pointers to them, which
    // stay valid until the oracle is destroyed and must not be freed by hand.
    std::vector<GEOSGeometry*> owned;
    ~Geos_Oracle() {
        // Geometries and the reader go first, because destroying them still needs the context that
        // the last call ends.
        for (GEOSGeometry* g : owned) GEOSGeom_destroy_r(h, g);
        GEOSWKTReader_destroy_r(h, reader);
        GEOS_finish_r(h);
    }
    GEOSGeometry* Keep(GEOSGeometry* g) {
        owned.push_back(g);
        return g;
    }
    GEOSGeometry* Read(const std::string& wkt) { return Keep(GEOSWKTReader_read_r(h, reader, wkt.c_str())); }
    // Polygonizing gives one face per closed loop, and the union melts adjoining faces into one
    // area. Lines that close no loop add nothing, so an object with a gap in its boundary would
    // not match its expected area.
    GEOSGeometry* Area(const std::string& lines_wkt) {
        const GEOSGeometry* in = Read(lines_wkt);
        // GEOS expects an array of geometries, so the address of the single pointer serves as an
        // array of one. The input is not taken over and stays owned by the list.
        GEOSGeometry* faces = Keep(GEOSPolygonize_r(h, &in, 1));
        return Keep(GEOSUnaryUnion_r(h, faces));
    }
    GEOSGeometry* Union(GEOSGeometry* a, GEOSGeometry* b) { return Keep(GEOSUnion_r(h, a, b)); }
    // The comparison is of the point sets, so the order and direction of the lines do not matter.
    // GEOS returns 2 on an error, and testing for 1 makes an error count as not equal.
    bool Equal(const GEOSGeometry* a, const GEOSGeometry* b) { return GEOSEquals_r(h, a, b) == 1; }
    // Shapes that merely touch along an edge or at a corner count as intersecting, which decides
    // the outcome for neighbouring squares.
    bool Intersects(const GEOSGeometry* a, const GEOSGeometry* b) { return GEOSIntersects_r(h, a, b) == 1; }
    // The face of the polygonized lines that contains the point.
    GEOSGeometry* Face_At(const std::string& lines_wkt, float x, float y) {
        const GEOSGeometry* in = Read(lines_wkt);
        // The faces are left separate here, unlike in Area, because a union would lose the inner
        // boundaries that tell one square from the next.
        GEOSGeometry* faces = Keep(GEOSPolygonize_r(h, &in, 1));
        GEOSGeometry* p = Read("POINT(" + std::to_string(x) + " " + std::to_string(y) + ")");
        for (int i = 0; i < GEOSGetNumGeometries_r(h, faces); ++i) {
            const GEOSGeometry* f = GEOSGetGeometryN_r(h, faces, i);
            // A face taken from the collection still belongs to it, so a clone goes into the list;
            // keeping the face itself would free it twice. A point exactly on a boundary is
            // contained in no face.
            if (GEOSContains_r(h, f, p) == 1) return Keep(GEOSGeom_clone_r(h, f));
        }
        // No loop surrounds the point. Callers must check for this before comparing areas.
        return nullptr;
    }
};

struct Multi_Test : Session_Test {
    Multi_Object_Page page{s, host, port};
    // Objects 0..3 the squares (lower left, lower right, upper left, upper
    // right), 4 a square far away with its own lines 12..15, 5 a point.
    void SetUp() override {
        Grid_Map();
        Add_Test_Object(m, 0, "右下", {1, 3, 8, 10});
        Add_Test_Object(m, 0, "左上", {2, 4, 7, 9});
        Add_Test_Object(m, 0, "右上", {3, 5, 9, 11});
        const int32_t a = Add_Test_Line(m, {{40, 40}, {50, 40}});
        const int32_t b = Add_Test_Line(m, {{50, 40}, {50, 50}});
        const int32_t c = Add_Test_Line(m, {{50, 50}, {40, 50}});
        const int32_t d = Add_Test_Line(m, {{40, 50}, {40, 40}});
        Add_Test_Object(m, 0, "飛地", {a, b, c, d});
        Add_Test_Object(m, 1, "駅", {}, -1, -1, Shape_Point);
        // The sixth point, (12, 12), belongs to the point object and lies inside the upper right
        // square, outside the lower left one.
        const float centres[][2] = {{5, 5}, {15, 5}, {5, 15}, {15, 15}, {45, 45}, {12, 12}};
        for (int i = 0; i < 6; ++i) m.Object_Data[size_t(i)].Center[0] = {centres[i][0], centres[i][1], -1, -1};
        m.Current_Map_Info.Extent = {0, 0, 50, 50};
        // The map is complete before it is settled, then the session starts on it and the page
        // last. Tests that alter elements or add objects directly mostly call Settle again for the
        // same reason.
        Settle(m);
        s.Init();
        page.Start();
    }
};

}  // namespace

// Each row sets up one obstacle, runs one command by its position and expects a single message
// with the page staying open.
TEST_F(Multi_Test, DispatcherRefusesWhatTheMapOrTheModeDoesNotAllow) {
    struct Case {
        const char* what;
        std::function<void()> set;
        int32_t position;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"time-space header, boundary", [&] { m.Current_Map_Info.Time_Mode = true; }, 3,
         "指定の処理は時空間モードでは利用できません。"},
        {"time-space header, centroid", [&] { m.Current_Map_Info.Time_Mode = true; }, 4,
         "指定の処理は時空間モードでは利用できません。"},
        {"plane coordinates, meshes", [&] { m.Current_Map_Info.Coordinate.System = System_Plane; }, 9,
         "座標系の設定していない地図ファイルでは利用できません。"},
        {"aggregated editing, boundary", [&] { s.Obj.Set_Group_Type(ObjGroup_Aggregated); }, 3,
         "集成オブジェクトでは境界線自動設定機能は使えません。"},
        {"aggregated editing, outside", [&] { s.Obj.Set_Group_Type(ObjGroup_Aggregated); }, 8,
         "集成オブジェクトでは「外側オブジェクト削除」の機能は使えません。"},
        {"nothing selected, delete", [] {}, 6, "オブジェクトが選択されていません。"},
        {"one selected, combine", [&] { page.Select({0}); }, 2, "複数のオブジェクトを選択してください。"},
        {"different shapes, combine", [&] { page.Select({0, 5}); }, 2, "異なる形状のオブジェクトが含まれています。"},
    };
    for (const Case& c : cases) {
        // The rows change the shared fixture, so the map and the editing state are saved here and
        // put back after the command. Otherwise the time-space flag of the first row would still
        // be set in the later ones.
        const Map_Data before = m;
        const Edit_Object_State obj = s.Obj.State();
        c.set();
        port.boxes.clear();
        EXPECT_EQ(page.Execute(c.position), Multi_Result::Stay) << c.what;
        EXPECT_EQ(port.Texts(), std::vector<std::string>{c.text}) << c.what;
        m = before;
        s.Obj = obj;
        page.Start();
    }
    port.boxes.clear();
    // A position of -1 stands for no command: nothing runs and no message appears.
    EXPECT_EQ(page.Execute(-1), Multi_Result::Stay);
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(Multi_Test, CombinedSquaresAreTheUnionOfTheirSources) {
    Geos_Oracle g;
    for (const std::vector<int32_t>& sel : {std::vector<int32_t>{0, 1}, {0, 1, 2}, {0, 1, 2, 3}}) {
        page.Start();
        page.Select(sel);
        // The counter runs on through the rounds, so the check is for growth over this value and
        // not for a fixed number.
        const int off = host.enable_off;
        ASSERT_EQ(page.Execute(2), Multi_Result::Object_Edit);
        const std::vector<int32_t> lines = Element_Lines(m.Edit_Object);
        // The sources are read after the command, which works because combining builds a working
        // copy and leaves the registered squares in the map.
        GEOSGeometry* expected = g.Area(Lines_WKT(m, Element_Lines(m.Object_Data[size_t(sel[0])])));
        for (size_t i = 1; i < sel.size(); ++i)
            expected = g.Union(expected, g.Area(Lines_WKT(m, Element_Lines(m.Object_Data[size_t(sel[i])]))));
        EXPECT_TRUE(g.Equal(g.Area(Lines_WKT(m, lines)), expected)) << sel.size();
        // Shared boundaries are dropped; the new object is still being edited.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), 8), 0);
        // With six objects numbered 0 to 5, the working object has number 6, one past the last,
        // which marks it as not yet registered.
        EXPECT_EQ(s.Obj.Edit_Object_Number, m.Current_Map_Info.Object_Num);
        EXPECT_GT(host.enable_off, off);
        // Dropping the working object lets the next round start from the same six objects.
        s.Cancel_Working_Object();
    }
}

TEST_F(Multi_Test, AutomaticBoundaryTakesTheFaceAroundThePoint) {
    Geos_Oracle g;
    // The upper right square loses its lines, and a point object is made a
    // polygon without lines; a third object sits outside every loop.
    m.Object_Data[3].Element.clear();
    // The count is kept apart from the list, and loops run to the count, so both must be reset
    // together.
    m.Object_Data[3].Element_Num = 0;
    m.Object_Data[3].Center[0] = {17, 13, -1, -1};
    const int32_t lost = Add_Test_Object(m, 0, "迷子", {});
    // The grid ends at 20 and the far square begins at 40, so no loop surrounds (30, 30) and this
    // object's boundary cannot be found.
    m.Object_Data[size_t(lost)].Center[0] = {30, 30, -1, -1};
    Settle(m);
    page.Select({3, lost});
    // One failure does not hold back the others: object 3 gets its boundary, the lost object is
    // reported, and the page is still left.
    EXPECT_EQ(page.Execute(3), Multi_Result::Mode_Left);
    // GEOS gets all the lines of the map, not just those of one object, so its face is found
    // without knowing which lines the command picked.
    std::vector<int32_t> all;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) all.push_back(i);
    GEOSGeometry* face = g.Face_At(Lines_WKT(m, all), 17, 13);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(g.Equal(g.Area(Lines_WKT(m, Element_Lines(m.Object_Data[3]))), face));
    EXPECT_EQ(m.Line_Data[11].Use_Num, 1);
    EXPECT_TRUE(std::find(port.Texts().begin(), port.Texts().end(), "1個のオブジェクトの境界線が確定できませんでした。") !=
                port.Texts().end());
    ASSERT_EQ(port.captions, std::vector<std::string>{"境界線未確定オブジェクト一覧"});
    // In this list a line break comes before the name, while the list of selected names puts one
    // after each name.
    EXPECT_EQ(port.texts[0], "\r\n迷子");
}

TEST_F(Multi_Test, DeletionsKeepSharedLinesAndOutsideDeletionAgreesWithIntersects) {
    {
        // "8": the lower left square goes with its own lines, not the shared ones.
        Map_Data keep = m;
        page.Select({0});
        port.boxes.clear();
        EXPECT_EQ(page.Execute(7), Multi_Result::Mode_Left);
        EXPECT_EQ(port.Texts().front(),
                  "選択したオブジェクトを削除し、使用するラインが他のオブジェクトと共有されていなければ同時に削除します。");
        EXPECT_EQ(m.Current_Map_Info.Object_Num, 5);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, 14);  // lines 0 and 6 went
        EXPECT_INVARIANTS(m);
        // The map is replaced behind the page's back, so the page is started again before the next
        // selection.
        m = keep;
        page.Start();
        // "7": the lines stay, unused.
        page.Select({0});
        EXPECT_EQ(page.Execute(6), Multi_Result::Mode_Left);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, 16);
        EXPECT_EQ(m.Line_Data[0].Use_Num, 0);
        m = keep;
        page.Start();
    }
    Geos_Oracle g;
    const std::vector<int32_t> selection = {0};
    GEOSGeometry* area = g.Area(Lines_WKT(m, Element_Lines(m.Object_Data[0])));
    // Names are collected instead of numbers, because deleting objects can move the numbers of
    // those that remain.
    std::vector<std::string> expected_gone;
    for (int32_t i = 1; i < m.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        // An object without elements has no outline, so its representative point stands in for its
        // shape.
        GEOSGeometry* shape = o.Element_Num ? g.Read(Lines_WKT(m, Element_Lines(o)))
                                            : g.Read("POINT(" + std::to_string(o.Center[0].X) + " " +
                                                     std::to_string(o.Center[0].Y) + ")");
        // The upper right square meets the selected one just at the corner (10, 10), and that is
        // enough to keep it. The point at (12, 12) and the far square do not touch it.
        if (!g.Intersects(shape, area)) expected_gone.push_back(o.Names[0].Name1);
    }
    EXPECT_EQ(expected_gone, (std::vector<std::string>{"飛地", "駅"}));
    page.Select(selection);
    EXPECT_EQ(page.Execute(8), Multi_Result::Stay);
    std::vector<std::string> left;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) left.push_back(m.Object_Data[size_t(i)].Names[0].Name1);
    EXPECT_EQ(left, (std::vector<std::string>{"左下", "右下", "左上", "右上"}));
    EXPECT_EQ(page.Selected(), std::vector<int32_t>{0});
    // The point object has no lines, so the two deleted objects account for four lines.
    EXPECT_EQ(port.Texts().back(), "範囲外側のオブジェクト2とその使用ライン4本を削除しました。");  // the far square's
    EXPECT_INVARIANTS(m);
}

TEST_F(Multi_Test, GroupChangeCentroidAndNames) {
    Add_ObjectKind(m, "町", Shape_Polygon, -1);  // 2
    page.Select({0, 1});
    port.choices = {1};  // 地点: another shape
    EXPECT_EQ(page.Execute(5), Multi_Result::Stay);
    EXPECT_EQ(port.Texts().back(), "オブジェクトグループの形状が異なります。");
    // The refused change kept the selection, so the command can run again with another answer. The
    // answer 2 is the number of the group added above.
    port.choices = {2};
    page.Execute(5);
    EXPECT_EQ(port.choice_titles.back(), "オブジェクトグループ選択");
    EXPECT_EQ(m.Object_Data[0].Kind, 2);
    EXPECT_EQ(m.Object_Data[1].Kind, 2);
    EXPECT_EQ(m.Object_Data[2].Kind, 0);
    EXPECT_EQ(port.Texts().back(), "オブジェクトグループを変更しました");

    // The point is moved off centre so that the command has something to correct; the centroid of
    // the lower left square is (5, 5).
    m.Object_Data[0].Center[0] = {1, 1, -1, -1};
    page.Execute(4);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].X, 5);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].Y, 5);

    page.Execute(12);
    ASSERT_EQ(port.captions.back(), "選択オフジェクト");
    EXPECT_EQ(port.texts.back(), "左下\r\n右下\r\n");
}

TEST_F(Multi_Test, AggregatedObjectFromTheSelection) {
    const int32_t region = Add_ObjectKind(m, "地方", Shape_Polygon, -1);
    Make_Aggregated(m, region);
    // The flags are indexed by object group: this group may hold members of group 0, but not of
    // the point group 1 or of itself.
    m.ObjectKind_Data[size_t(region)].Use_ObjGroup = {true, false, false};
    page.Select({0, 3});
    std::vector<int32_t> offered;
    page.Dialogs.Aggregated_Object = [&](const std::vector<int32_t>& groups) {
        offered = groups;
        AggrObj_Answer a;
        a.Confirmed = true;
        a.Existing = false;
        a.Group = region;
        a.Name = "東部";
        return a;
    };
    ASSERT_EQ(page.Execute(11), Multi_Result::Object_Edit);
    EXPECT_EQ(offered, std::vector<int32_t>{region});
    const Map_Object& made = m.Object_Data[size_t(m.Current_Map_Info.Object_Num - 1)];
    EXPECT_EQ(made.Names[0].Name1, "東部");
    // For an aggregated object the elements are the numbers of the selected objects, not of lines.
    EXPECT_EQ(Element_Lines(made), (std::vector<int32_t>{0, 3}));
    // The two squares are of equal size with centres (5, 5) and (15, 15), so the centroid lies
    // midway at (10, 10), where they touch.
    EXPECT_FLOAT_EQ(made.Center[0].X, 10);
    EXPECT_FLOAT_EQ(made.Center[0].Y, 10);
    EXPECT_EQ(s.Obj.Group_Type(), ObjGroup_Aggregated);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Aggregated);
    // A second round adds only the members it does not have yet.
    s.Cancel_Working_Object();
    // The command switched to aggregated editing. Ordinary squares are selected next, so the
    // normal group type is set again first.
    s.Obj.Set_Group_Type(ObjGroup_Normal);
    page.Start();
    page.Select({0, 1});
    const int32_t existing = m.Current_Map_Info.Object_Num - 1;
    page.Dialogs.Aggregated_Object = [&](const std::vector<int32_t>&) {
        AggrObj_Answer a;
        a.Confirmed = true;
        a.Object = existing;
        return a;
    };
    page.Execute(11);
    // Object 0 is already a member and is skipped, while 1 is appended, so {0, 3} with the
    // selection {0, 1} becomes {0, 3, 1}.
    EXPECT_EQ(Element_Lines(m.Object_Data[size_t(existing)]), (std::vector<int32_t>{0, 3, 1}));
}

TEST_F(Multi_Test, CentroidButtonMovesTheWorkingCopysPoint) {
    s.Object_Select(0);
    m.Edit_Object.Center[0] = {1, 2, -1, -1};
    // A scale of 0 makes the command refuse with a message and return false; the same call
    // succeeds once the scale is 1.
    m.Current_Map_Info.Scale_Value = 0;
    EXPECT_FALSE(page.Edit_CorePoint_to_Centroid());
    EXPECT_EQ(port.Texts().back(), "スケールを設定してください。");
    m.Current_Map_Info.Scale_Value = 1;
    EXPECT_TRUE(page.Edit_CorePoint_to_Centroid());
    EXPECT_FLOAT_EQ(m.Edit_Object.Center[0].X, 5);
    EXPECT_FLOAT_EQ(m.Edit_Object.Center[0].Y, 5);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].X, 5) << "the map changes only when registered";
}

TEST_F(Multi_Test, AnAggregatedObjectNeverBecomesItsOwnMember) {
    // Two aggregated groups that may hold each other (as an old file may
    // have them): a1 holds the lower left square, b1 holds a1.
    const int32_t A = Add_ObjectKind(m, "上位A", Shape_Polygon, -1);
    const int32_t B = Add_ObjectKind(m, "上位B", Shape_Polygon, -1);
    Make_Aggregated(m, A);
    Make_Aggregated(m, B);
    // A is group 2 and B is group 3, so the last flag lets A hold members of B, and the third flag
    // of the next line lets B hold members of A.
    m.ObjectKind_Data[size_t(A)].Use_ObjGroup = {true, false, false, true};
    m.ObjectKind_Data[size_t(B)].Use_ObjGroup = {false, false, true, false};
    // a1 must be made first, since b1 takes its number as an element.
    const int32_t a1 = Add_Test_Object(m, A, "a1", {0});
    const int32_t b1 = Add_Test_Object(m, B, "b1", {a1});
    Settle(m);
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    page.Start();
    page.Select({b1});
    page.Dialogs.Aggregated_Object = [&](const std::vector<int32_t>& groups) {
        // The selected b1 is in group B, and A is the one group whose flags admit B, so it is the
        // only one offered.
        EXPECT_EQ(groups, std::vector<int32_t>{A});
        AggrObj_Answer a;
        a.Confirmed = true;
        a.Object = a1;
        return a;
    };
    page.Execute(11);
    // Adding b1 to a1 would close a circle, as b1 already holds a1. The members of a1 must be as
    // before.
    EXPECT_EQ(Element_Lines(m.Object_Data[size_t(a1)]), std::vector<int32_t>{0});
    EXPECT_EQ(port.Texts().front(), "集成オブジェクトを、それを含むオブジェクトの構成要素にはできません。");
}

TEST_F(Multi_Test, LineKindChangeOfAggregatedObjectsTakesTheirOutline) {
    const int32_t region = Add_ObjectKind(m, "地方", Shape_Polygon, -1);
    Make_Aggregated(m, region);
    const int32_t south = Add_Test_Object(m, region, "南部", {0, 1});  // the two lower squares
    Settle(m);
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    page.Start();
    page.Select({south});
    page.Dialogs.LineKind_Change = [](const std::vector<int32_t>&, std::vector<LineKind_Change_Row>& rows,
                                      bool& shared) {
        // The dialog's answer is one row that turns kind 0 into kind 1.
        rows = {{0, 1}};
        shared = false;
        return true;
    };
    EXPECT_EQ(page.Execute(10), Multi_Result::Mode_Left);
    EXPECT_EQ(port.Texts().back(), "線種を変更しました");
    for (int32_t l : {0, 1, 2, 3, 6, 10}) EXPECT_EQ(m.Line_Data[size_t(l)].Kind[0].Kind, 1) << l;
    EXPECT_EQ(m.Line_Data[8].Kind[0].Kind, 0) << "the boundary between the members stays";
}

TEST_F(Multi_Test, MeshObjectsInsideTheSelectedPolygons) {
    // The command refuses maps in plane coordinates, so another system is set before it can be
    // tried.
    m.Current_Map_Info.Coordinate.System = System_LatLong;
    page.Select({0, 5});
    std::vector<int32_t> given;
    page.Dialogs.Make_Mesh = [&](const Rect_Data&, const std::vector<int32_t>& polygons) {
        given = polygons;
        return true;
    };
    EXPECT_EQ(page.Execute(9), Multi_Result::Mode_Left);
    EXPECT_EQ(given, std::vector<int32_t>{0});  // the point object is not a polygon
    EXPECT_EQ(port.Texts().back(), "メッシュオブジェクトを作成しました。");
    page.Start();
    page.Select({5});
    EXPECT_EQ(page.Execute(9), Multi_Result::Stay);
    EXPECT_EQ(port.Texts().back(), "面オブジェクトが選択されていません。");
    // The point object is still the selection, yet the message is now about the missing time, so
    // the time is checked before the shapes.
    host.state.TimeSpaceMode_Flag = true;
    host.state.Targets.Time = -1;
    EXPECT_EQ(page.Execute(9), Multi_Result::Stay);
    EXPECT_EQ(port.Texts().back(), "「編集対象選択」ボタンで、時期を指定して下さい。");
}

TEST_F(Multi_Test, CombiningInTimeSpaceModeRegistersTheResultAtOnce) {
    host.state.TimeSpaceMode_Flag = true;
    m.Current_Map_Info.Time_Mode = true;
    page.Select({0, 1});
    // A cancelled dialog changes nothing.
    std::vector<std::vector<int32_t>> asked;
    page.Dialogs.Time_Combine = [&](const std::vector<int32_t>& objects, Combine_Objects_Setting&) {
        asked.push_back(objects);
        // Returning false stands for Cancel. The count taken below must not change, and the same
        // two objects are selected again afterwards.
        return false;
    };
    const int32_t objects = m.Current_Map_Info.Object_Num;
    EXPECT_EQ(page.Execute(2), Multi_Result::Stay);
    EXPECT_EQ(asked, (std::vector<std::vector<int32_t>>{{0, 1}}));
    EXPECT_EQ(m.Current_Map_Info.Object_Num, objects);
    // A new object from 1 April 2001 named 新市; the two end the day before.
    page.Dialogs.Time_Combine = [](const std::vector<int32_t>&, Combine_Objects_Setting& setting) {
        setting.Date = Make_Date(2001, 4, 1);
        setting.Keep_Mode = 0;
        setting.End_Names = true;
        setting.Add_Successions = true;
        setting.Use_Given_Names = true;
        setting.Name1 = "新市";
        return true;
    };
    page.Select({0, 1});
    ASSERT_EQ(page.Execute(2), Multi_Result::Object_Edit);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, objects + 1);
    const Map_Object& made = m.Object_Data[size_t(objects)];
    EXPECT_EQ(made.Names[0].Name1, "新市");
    EXPECT_EQ(made.Names[0].Start, Make_Date(2001, 4, 1));
    for (int32_t o : {0, 1}) {
        const Map_Object& src = m.Object_Data[size_t(o)];
        // End dates are inclusive: the new name starts on 1 April, so the last name period of each
        // source ends on 31 March, leaving neither a gap nor an overlap.
        EXPECT_EQ(src.Names[size_t(src.Name_Num - 1)].End, Make_Date(2001, 3, 31)) << o;
        ASSERT_GE(src.Succession_Num, 1) << o;
    }
    // The registered result is the object being edited.
    EXPECT_EQ(s.Obj.Edit_Object_Number, objects);
}

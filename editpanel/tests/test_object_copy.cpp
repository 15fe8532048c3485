// The object working copy: taking, starting, registering (with its checks
// and the line use counts), cancelling and deleting; the picking indexes;
// the property text; the names from a clipboard list.
#include <gtest/gtest.h>

#include "mapdata/dates.h"
#include "mapdata/time_query.h"
#include "session_fixture.h"

namespace {

using Objects = Session_Test;

TEST_F(Objects, RegisterMovesUseCountsAndKeepsOrAppendsTheNumber) {
    Grid_Map();
    // Object 0 uses 0, 2, 6, 8; swap line 6 for line 9 and register.
    s.Object_Select(0);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Object);
    EXPECT_EQ(s.Page, Page_Object);
    EXPECT_EQ(host.enable_off, 1);
    m.Edit_Object.Element[2].Number = 9;
    // The counts are read after the selection and after the swap, but before registering, so the
    // differences below come from the registration alone.
    const int32_t before6 = m.Line_Data[6].Use_Num, before9 = m.Line_Data[9].Use_Num, before0 = m.Line_Data[0].Use_Num;
    ASSERT_TRUE(s.Register_Working_Object());
    EXPECT_EQ(m.Line_Data[6].Use_Num, before6 - 1);
    EXPECT_EQ(m.Line_Data[9].Use_Num, before9 + 1);
    EXPECT_EQ(m.Line_Data[0].Use_Num, before0);
    // Object 0 already had a number, so registering writes it back in place and the object count
    // stays at 1.
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 1);
    // -1 means that no working object is open.
    EXPECT_EQ(s.Obj.Edit_Object_Number, -1);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(s.Page, Page_Hidden);
    EXPECT_EQ(host.enable_on, 1);

    // A new object appends with number = old count and enters the point index.
    ASSERT_TRUE(s.New_Obj_Line(false));
    // The new object's number is the current object count, 1. The map itself still holds one
    // object until registration.
    EXPECT_EQ(s.Obj.Edit_Object_Number, 1);
    EXPECT_FALSE(s.Obj.Delete_Enabled);
    EXPECT_FLOAT_EQ(m.Edit_Object.Center[0].X, 10);  // the view centre
    m.Edit_Object.Center[0].X = 15;
    m.Edit_Object.Center[0].Y = 15;
    // These four lines close a ring around (15, 15), which is why registration gives the object a
    // polygon shape below. Element and Element_Num are separate, so a test that replaces the list
    // must set the count too.
    m.Edit_Object.Element = {{3, 0, {}}, {5, 0, {}}, {9, 0, {}}, {11, 0, {}}};
    m.Edit_Object.Element_Num = 4;
    s.Obj.Name_Box = {"右上", ""};
    ASSERT_TRUE(s.Register_Working_Object());
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(m.Object_Data[1].Names[0].Name1, "右上");
    EXPECT_EQ(m.Object_Data[1].Shape, Shape_Polygon);
    // The query lies 0.2 from the new point at (15, 15) and within the 1.5 range. No index is
    // rebuilt here by hand, so this hit proves that registering did it.
    EXPECT_EQ(s.NearCore(15.2f, 15, 1.5f, true, true), 1);
    EXPECT_INVARIANTS(m);
}

TEST_F(Objects, RepeatedLinesAreMergedAndAggregatedObjectsLeaveUseCounts) {
    Grid_Map();
    s.Object_Select(0);
    m.Edit_Object.Element.push_back({2, 0, {}});
    m.Edit_Object.Element_Num = 5;
    ASSERT_TRUE(s.Register_Working_Object());
    EXPECT_EQ(port.Texts().back(), "重複して使用していたラインはまとめました。");
    EXPECT_EQ(m.Object_Data[0].Element_Num, 4);
    EXPECT_EQ(m.Line_Data[2].Use_Num, 1);
    EXPECT_INVARIANTS(m);

    // An aggregated group: its member object moves no line count.
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Make_Aggregated(m, 2);
    // The group type and the last group are set before New_Obj_Line, which takes the new object's
    // kind of editing from them; Mode_Edit_Aggregated below depends on it.
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    s.Obj.Last_ObjGroup = 2;
    ASSERT_TRUE(s.New_Obj_Line(false));
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Aggregated);
    m.Edit_Object.Element = {{0, 0, {}}};
    m.Edit_Object.Element_Num = 1;
    s.Obj.Name_Box = {"まとめ", ""};
    // The use count of each line is noted before registering, so a change to any line shows, not
    // just to the one whose number equals the member's.
    std::vector<int32_t> uses;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) uses.push_back(m.Line_Data[size_t(i)].Use_Num);
    ASSERT_TRUE(s.Register_Working_Object());
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) EXPECT_EQ(m.Line_Data[size_t(i)].Use_Num, uses[size_t(i)]);
    EXPECT_INVARIANTS(m);
}

// Name periods against the spans of the representative points.
TEST(Object_Periods, NamesMustLieInThePointSpans) {
    struct Case {
        std::vector<CenterPoint_Time> points;
        std::vector<Object_Name_Time> names;
        bool ok;
    };
    // Dates are the year followed by a four-digit day of the year. 2000 is a leap year, so day 91
    // is 31 March and day 366 is 31 December. The day after 20000366 is 20010001, so neighbouring
    // spans cannot be found by adding 1 to the number.
    const int32_t d0331 = 20000091, d0401 = 20000092, y2000e = 20000366, y2001s = 20010001;
    // Touching point spans count as one: day 91 followed by day 92 covers a name from day 50 to
    // day 200, while a second span from day 93 leaves day 92 open. In the last case the first name
    // fits but the second ends on day 100, after the points' day 91, so one bad name fails the
    // whole check.
    const Case cases[] = {
        {{{0, 0, -1, -1}}, {{"a", "", -1, -1}}, true},
        {{{0, 0, 20000001, y2000e}}, {{"a", "", 20000001, 20010100}}, false},  // name ends after the points
        {{{0, 0, 20000001, y2000e}}, {{"a", "", 20000050, -1}}, true},         // open end, start inside
        {{{0, 0, 20000001, y2000e}, {1, 1, y2001s, -1}}, {{"a", "", 20000100, 20010100}}, true},  // one span
        {{{0, 0, 20000001, d0331}, {1, 1, d0401 + 1, -1}}, {{"a", "", 20000050, 20000200}}, false},  // a gap
        {{{0, 0, 20000001, d0331}, {1, 1, d0401, -1}}, {{"a", "", 20000050, 20000200}}, true},
        {{{0, 0, 20000001, d0331}}, {{"a", "", 20000001, 20000050}, {"b", "", 20000060, 20000100}}, false},
    };
    // Each case gets its own host, port and session, so no message or working state carries over
    // from the case before.
    for (const Case& c : cases) {
        Fake_Host host;
        Scripted_Port port;
        Edit_Session s(host, port);
        host.map = Empty_Map();
        host.map.Edit_Object.Center = c.points;
        host.map.Edit_Object.Center_Num = int32_t(c.points.size());
        host.map.Edit_Object.Names = c.names;
        host.map.Edit_Object.Name_Num = int32_t(c.names.size());
        EXPECT_EQ(s.Obj.Check_Name_CorePoint_Periods(), c.ok) << c.names[0].Start << " " << c.names[0].End;
    }
}

TEST_F(Objects, RegistrationChecksTakeTheNameBoxesAndAsk) {
    Grid_Map();
    // These become objects 1 and 2. Their names are what the duplicate cases collide with when
    // object 0 is renamed.
    Add_Test_Object(m, 1, "駅", {});
    Add_Test_Object(m, 1, "港", {});
    Settle(m);
    s.Picking.Make_Point_Index();
    struct Case {
        std::string box0, box1;
        std::vector<Panel_Answer> answers;
        bool registered;
        std::string name1, name2;
        std::vector<std::string> texts;
        std::vector<bool> at_cursor;
    };
    const std::string dup = "が他のオブジェクトでも使用されています。\r\nこのままオブジェクトを登録しますか？";
    // With both boxes empty, registration is refused and the working copy keeps its old name. A
    // name in the second box alone moves to the first, and equal names collapse into one. Two
    // names in use bring two questions, the first at the cursor and the second not; a No to the
    // first ends the check before the second is asked.
    const Case cases[] = {
        {"", "", {}, false, "左下", "", {"オブジェクト名が設定されていません"}, {true}},
        {"", "北", {}, true, "北", "", {}, {}},
        {"同じ", "同じ", {}, true, "同じ", "", {}, {}},
        {"駅", "港", {Panel_Answer::Yes, Panel_Answer::Yes}, true, "駅", "港", {"駅" + dup, "港" + dup}, {true, false}},
        {"駅", "港", {Panel_Answer::No}, false, "駅", "港", {"駅" + dup}, {true}},
    };
    for (const Case& c : cases) {
        // Registering changes the map, so each case works from the same saved state, which is put
        // back at the end of the loop.
        Map_Data saved = m;
        port.boxes.clear();
        port.answers.assign(c.answers.begin(), c.answers.end());
        s.Object_Select(0);
        s.Obj.Name_Box = {c.box0, c.box1};
        EXPECT_EQ(s.Register_Working_Object(), c.registered) << c.box0 << "/" << c.box1;
        std::vector<std::string> texts;
        std::vector<bool> cursors;
        for (const auto& b : port.boxes) texts.push_back(b.Text), cursors.push_back(b.At_Cursor);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(cursors, c.at_cursor);
        // After a refusal the names taken from the boxes are found in the working copy only, so
        // that is the object to inspect.
        const Map_Object& o = c.registered ? m.Object_Data[0] : m.Edit_Object;
        EXPECT_EQ(o.Names[0].Name1, c.name1);
        EXPECT_EQ(o.Names[0].Name2, c.name2);
        if (!c.registered) {
            EXPECT_EQ(s.Obj.Edit_Object_Number, 0);  // the edit stays open
            s.Cancel_Working_Object();
        }
        m = saved;
    }
}

TEST_F(Objects, DisallowedLineKindsAreListedOnePerLine) {
    Grid_Map();
    m.Line_Data[2].Kind[0].Kind = 1;
    m.Line_Data[8].Kind[0].Kind = 1;
    s.Object_Select(0);
    port.answers = {Panel_Answer::No};
    EXPECT_FALSE(s.Register_Working_Object());
    EXPECT_EQ(port.Texts().back(),
              "オブジェクトグループ「市町村」で使用しない線種が含まれています。\r\n線種に問題のあるライン番号\r\n2\r\n8\r\n\r\n"
              "このままオブジェクトを登録しますか？");
    EXPECT_EQ(s.Obj.Edit_Object_Number, 0);
}

TEST_F(Objects, DeleteRenumbersLaterObjectsAndDropsSuccessions) {
    Grid_Map();
    Add_Test_Object(m, 1, "一", {});
    Add_Test_Object(m, 1, "二", {});
    // Object 2 names object 1 as its successor. Deleting object 1 must drop this entry, or after
    // the renumbering it would point at object 2's own new number.
    m.Object_Data[2].Succession = {{1, 20000001}};
    m.Object_Data[2].Succession_Num = 1;
    Settle(m);
    s.Picking.Make_Point_Index();
    s.Object_Select(1);
    port.answers = {Panel_Answer::No};
    EXPECT_FALSE(s.Delete_Working_Object());
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(port.boxes.back().Text, "一を削除します。\r\nよろしいですか？");
    EXPECT_TRUE(port.boxes.back().At_Cursor);
    // The single scripted No was used up by the first call, so this second call goes through.
    ASSERT_TRUE(s.Delete_Working_Object());
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 2);
    // The former object 2 has moved down to number 1.
    EXPECT_EQ(m.Object_Data[1].Names[0].Name1, "二");
    EXPECT_EQ(m.Object_Data[1].Succession_Num, 0);
    EXPECT_EQ(s.Obj.Edit_Object_Number, -1);
    EXPECT_INVARIANTS(m);
}

// Edits go to the working copy and the name boxes, so cancelling has nothing to undo in the stored
// object.
TEST_F(Objects, CancelLeavesTheMapAsItWas) {
    Grid_Map();
    const Map_Data before = m;
    s.Object_Select(0);
    m.Edit_Object.Element_Num = 1;
    s.Obj.Name_Box = {"別名", ""};
    s.Cancel_Working_Object();
    EXPECT_EQ(m.Object_Data[0].Element_Num, before.Object_Data[0].Element_Num);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "左下");
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Idle);
}

// The groups in play are 0, the point group 1, the polygon group 2 with one default item, and the
// aggregated group 3. Changes within the same type may be confirmed by a question; a change to the
// other type is refused with messages.
TEST_F(Objects, GroupChangeRules) {
    Grid_Map();
    Add_ObjectKind(m, "面2", Shape_Polygon, -1);
    Add_DefAttr_Item(m, 2, "人口", "人");
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Make_Aggregated(m, 3);
    s.Object_Select(0);
    m.Edit_Object.DefAttr_Data = "";
    // Same group: nothing asked.
    EXPECT_TRUE(s.Change_Object_Group(0));
    EXPECT_TRUE(port.boxes.empty());
    // Other shape, answered No: stays.
    port.answers = {Panel_Answer::No};
    EXPECT_FALSE(s.Change_Object_Group(1));
    EXPECT_EQ(m.Edit_Object.Kind, 0);
    EXPECT_EQ(port.Texts().back(), "オブジェクトグループの形状が異なります。\r\nよろしいですか？");
    // Other count of default items, answered Yes: emptied for the new group.
    EXPECT_TRUE(s.Change_Object_Group(2));
    EXPECT_EQ(m.Edit_Object.Kind, 2);
    EXPECT_EQ(port.Texts().back(), "初期属性数が異なるオブジェクトグループが選択されています。\r\nよろしいですか？");
    // The other type never succeeds: two messages.
    port.boxes.clear();
    // The refusal leaves the working copy in group 2, the group of the last accepted change.
    EXPECT_FALSE(s.Change_Object_Group(3));
    EXPECT_EQ(port.Texts(), (std::vector<std::string>{"オブジェクトグループタイプが異なります。",
                                                      "「編集対象選択」で「オブジェクトのタイプ」を変更してください。"}));
    EXPECT_EQ(m.Edit_Object.Kind, 2);
}

// The type is set to aggregated although no group of the map has been made aggregated. Starting
// must fail before a number or a mouse mode is set, with one message.
TEST_F(Objects, NewObjectWithoutAGroupOfTheTypeIsRefused) {
    Grid_Map();
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    EXPECT_FALSE(s.New_Obj_Line(false));
    EXPECT_EQ(s.Obj.Edit_Object_Number, -1);
    EXPECT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(host.state.Mouse_Mode, Mode_Edit_Aggregated);
}

TEST_F(Objects, BoundaryAroundThePointTakesTheSmallestLoop) {
    Grid_Map();
    ASSERT_TRUE(s.New_Obj_Line(false));
    m.Edit_Object.Center[0].X = 15;
    m.Edit_Object.Center[0].Y = 5;
    s.Set_Boundary_Lines();
    std::vector<int32_t> got;
    for (int32_t i = 0; i < m.Edit_Object.Element_Num; ++i) got.push_back(m.Edit_Object.Element[size_t(i)].Number);
    // The search may deliver the lines in any order, so they are sorted before the comparison.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{1, 3, 8, 10}));
    EXPECT_EQ(m.Edit_Object.Shape, Shape_Polygon);
    // Outside every loop: refused, the working copy unchanged.
    m.Edit_Object.Center[0].X = 50;
    s.Set_Boundary_Lines();
    EXPECT_EQ(port.Texts().back(), "境界線を確定できませんでした。");
    EXPECT_EQ(m.Edit_Object.Element_Num, 4);
}

// ---- picking -------------------------------------------------------------------

TEST_F(Objects, PickingTable) {
    Grid_Map();
    // Line 12 lies 1 above line 4 (y = 21), not an edit target.
    Add_Test_Line(m, {{0, 21}, {10, 21}});
    Settle(m);
    m.Line_Data[12].Edit_Target = false;
    m.Current_Map_Info.Extent = {0, 0, 20, 22};
    s.Picking.Show_Other_Lines = true;
    s.Picking.Make_Line_Index();
    // Halfway between line 4 (edit target) and line 12: the edit target wins.
    EXPECT_EQ(s.Picking.Near_Line(5, 20.5f, 1, true), 4);
    EXPECT_EQ(s.Picking.Near_Line(5, 20.9f, 1, true), 12);
    EXPECT_EQ(s.Picking.Near_Line(5, 20.9f, 1, false), 4);
    EXPECT_EQ(s.Picking.Near_Line(5, 21.0f, 0.5f, false), -1);
    s.Picking.Show_Other_Lines = false;
    s.Picking.Make_Line_Index();
    EXPECT_EQ(s.Picking.Near_Line(5, 21.0f, 0.5f, true), -1);

    // Two objects at one point: the choice list, its cancel, no list.
    Add_Test_Object(m, 1, "駅", {});
    Add_Test_Object(m, 1, "港", {});
    m.Object_Data[1].Center[0] = {5, 5, -1, -1};
    m.Object_Data[2].Center[0] = {15, 15, -1, -1};
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Make_Aggregated(m, 2);
    Add_Test_Object(m, 2, "まとめ", {1});
    m.Object_Data[3].Center[0] = {15, 15, -1, -1};
    Settle(m);
    s.Picking.Make_Point_Index();
    port.choices = {1};
    EXPECT_EQ(s.NearCore(5, 5.2f, 1.5f, true, true), 1);
    EXPECT_EQ(port.choice_titles.back(), "重複オブジェクト選択");
    EXPECT_EQ(port.choice_items.back(), (std::vector<std::string>{"0:左下", "1:駅"}));
    port.choices = {-1};
    EXPECT_EQ(s.NearCore(5, 5, 1.5f, true, true), -1);
    // Without the list, the lower number of the two objects at this point is returned.
    EXPECT_EQ(s.NearCore(5, 5, 1.5f, true, false), 0);
    // The aggregated point over a normal one is not seen while normal objects are edited.
    const size_t asked = port.choice_titles.size();
    EXPECT_EQ(s.NearCore(15, 15, 1.5f, true, true), 2);
    EXPECT_EQ(port.choice_titles.size(), asked);
    EXPECT_EQ(s.NearCore(30, 30, 1.5f, true, true), -1);
    // An object that is not an edit target cannot be picked.
    m.Object_Data[2].Edit_Target = false;
    s.Picking.Make_Point_Index();
    EXPECT_EQ(s.NearCore(15, 15, 1.5f, true, true), -1);
}

// ---- the property text ---------------------------------------------------------------

TEST_F(Objects, PropertyTexts) {
    Grid_Map();
    Add_DefAttr_Item(m, 0, "人口", "人");
    Add_DefAttr_Item(m, 0, "区分", "cat");
    Add_DefAttr_Item(m, 0, "面積", "");
    s.Object_Select(0);
    // A fifth line that does not belong to the ring makes the shape text read as a line instead of
    // a polygon.
    m.Edit_Object.Element.push_back({3, 0, {}});
    m.Edit_Object.Element_Num = 5;
    // Values are separated by tabs and matched to the items in order. Only two are given for three
    // items, so the third prints an empty value. In the expected text line numbers stand four to a
    // row.
    m.Edit_Object.DefAttr_Data = "120\tA";
    EXPECT_EQ(s.Obj.Property_Text(),
              "オブジェクト番号：0\r\nオブジェクト名：左下\r\nオブジェクトタイプ：通常のオブジェクト\r\n\r\n"
              "形状：線\r\n\r\n初期属性データ\r\n　人口：120(人)\r\n　区分：A\r\n　面積：\r\n\r\n\r\n"
              "使用ライン数：5\r\n使用ライン番号:\r\n0 2 6 8\r\n3 \r\n\r\n");
    s.Cancel_Working_Object();
    // A new object: the object count, no default items of a point group.
    s.Obj.Last_ObjGroup = 1;
    ASSERT_TRUE(s.New_Obj_Line(false));
    EXPECT_EQ(s.Obj.Property_Text(),
              "オブジェクト番号：1\r\nオブジェクト名：\r\nオブジェクトタイプ：通常のオブジェクト\r\n\r\n"
              "形状：点\r\n\r\n初期属性データ：なし\r\n\r\n\r\n\r\n");
}

TEST_F(Objects, PropertyTextInTimeSpaceMode) {
    Grid_Map();
    host.state.TimeSpaceMode_Flag = true;
    // Day 365 of 2005 is that year's last day and 20060001 the next one, so object 0 ends just
    // where its successor begins.
    m.Object_Data[0].Names[0] = {"左下", "", 20000001, 20050365};
    m.Object_Data[0].Succession = {{1, 20060001}};
    m.Object_Data[0].Succession_Num = 1;
    Add_Test_Object(m, 1, "右", {}, 20060001, -1);
    Add_Test_Object(m, 1, "北", {}, 19900001, 20050365);
    // Object 2 names object 0 as successor. Seen from object 0 this is an incorporation, so the
    // text must gather it from the other objects' lists.
    m.Object_Data[2].Succession = {{0, 20060001}};
    m.Object_Data[2].Succession_Num = 1;
    Settle(m);
    s.Object_Select(0);
    EXPECT_EQ(s.Obj.Page_Info.Name_Times, std::vector<std::string>{Get_ObjectNameTime_String(m.Edit_Object.Names[0])});
    const std::string date = Get_Date_String(20060001);
    EXPECT_EQ(s.Obj.Property_Text(),
              "オブジェクト番号：0\r\nオブジェクトタイプ：通常のオブジェクト\r\n\r\n形状：面\r\n\r\n"
              "初期属性データ：なし\r\n\r\n"
              "オブジェクト名の設定数：1\r\n" + Get_ObjectNameTime_String(m.Edit_Object.Names[0]) + "\r\n\r\n" +
              "代表点の設定数：1\r\n" + Get_CenterPointTime_String(m.Edit_Object.Center[0], 0) + "\r\n\r\n" +
              "オブジェクトの継承先:1\r\n" + date + "　右へ継承\r\n\r\n" +
              "オブジェクトの編入:\r\n" + date + "　北を編入\r\n\r\n" +
              "\r\n使用ライン数：4\r\n使用ライン番号:\r\n0 2 6 8\r\n\r\n\r\n");
    // The line page lists the kind entries.
    s.Cancel_Working_Object();
    s.Line_Select(0);
    EXPECT_EQ(s.Line.Page_Info.Kind_Times, std::vector<std::string>{Get_LineKindTime_String(m, m.Edit_Line.Kind[0])});
}

// ---- names ---------------------------------------------------------------------

TEST(Name_List, ClipboardRows) {
    // The blank row is dropped, the spaces around C and the quotes around D are removed, and a
    // third column is ignored.
    const auto rows = Parse_Name_List("A\tB\r\n\r\n C \r\n\"D\"\tE\tF\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::array<std::string, 2>{"A", "B"}));
    EXPECT_EQ(rows[1], (std::array<std::string, 2>{"C", ""}));
    EXPECT_EQ(rows[2], (std::array<std::string, 2>{"D", "E"}));
    EXPECT_FALSE(Name_Needs_IME("Tokyo 1"));
    EXPECT_FALSE(Name_Needs_IME("Äé"));  // below U+0100
    EXPECT_TRUE(Name_Needs_IME("ひらがな"));
    EXPECT_TRUE(Name_Needs_IME("Ａ"));
}

TEST_F(Objects, NamesFromTheClipboardGoToClickedObjects) {
    Grid_Map();
    Add_Test_Object(m, 1, "駅", {});
    m.Object_Data[1].Center[0] = {15, 15, -1, -1};
    Settle(m);
    s.Picking.Make_Point_Index();
    port.clipboard = "";
    EXPECT_FALSE(s.Set_Object_Name_from_Clipboard());
    EXPECT_EQ(port.Texts().back(), "クリップボードにデータがありません。");
    port.clipboard = "北\tきた\r\n南\r\n";
    ASSERT_TRUE(s.Set_Object_Name_from_Clipboard());
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Names_From_Clipboard);
    EXPECT_EQ(s.Page, Page_Object_Name);
    port.boxes.clear();
    // No row of the list is chosen yet, so the click on the map only asks for a choice.
    s.Set_Object_Name(15, 15);
    EXPECT_EQ(port.Texts(), std::vector<std::string>{"オブジェクト名を選択して下さい。"});
    s.Name_List_Index = 1;
    // Row 1 is the last of two, so after the name is given the index wraps to 0.
    s.Set_Object_Name(15, 15);
    EXPECT_EQ(m.Object_Data[1].Names[0].Name1, "南");
    EXPECT_EQ(s.Name_List_Index, 0);  // after the last row, the first
    // Confirm, answered No: names kept, the list stays.
    s.Confirm_Name_Change = true;
    port.answers = {Panel_Answer::No};
    s.Set_Object_Name(5, 5);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "左下");
    EXPECT_EQ(port.Texts().back(), "左下 → 北/きた");
    EXPECT_EQ(s.Name_List_Index, 0);
    // A name in use asks first.
    s.Confirm_Name_Change = false;
    s.Name_List_Index = 1;
    port.boxes.clear();
    // The name of row 1 was given to object 1 above, so using it for object 0 brings the question
    // even with confirmation switched off.
    s.Set_Object_Name(5, 5);
    EXPECT_EQ(port.Texts(), std::vector<std::string>{"南 は既に使用されています。\r\n\r\nよろしいですか？"});
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "南");
    s.End_Name_Mode();
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Idle);
}

TEST(Panel_Place, BesideTheExtentInsideTheScreen) {
    struct Case {
        int32_t e1, e2, left;
    };
    // Panel 200 wide on a screen 1000 wide.
    const Case cases[] = {
        {100, 300, 320},   // left of the middle: right of the extent, a tenth of the panel away
        {600, 800, 380},   // right of it: 1.1 panel widths left of the extent
        {500, 520, 280},   // on the middle: left of the extent
        {100, 779, 799},   // just inside the screen's right edge
        {100, 950, 800},   // would leave the screen on the right
        {-300, -100, 0},   // would leave it on the left
    };
    for (const Case& c : cases) EXPECT_EQ(Panel_Left_beside_Extent(c.e1, c.e2, 200, 1000), c.left) << c.e1 << " " << c.e2;
}

TEST_F(Objects, NameBoxesAreTrimmed) {
    Grid_Map();
    s.Object_Select(0);
    // Leaving a box removes the outer spaces and the inner tab, and writes the result to both the
    // box and the working copy.
    s.Name_Box_Left(0, "  新\t名 ");
    EXPECT_EQ(s.Obj.Name_Box[0], "新名");
    EXPECT_EQ(m.Edit_Object.Names[0].Name1, "新名");
}

}  // namespace

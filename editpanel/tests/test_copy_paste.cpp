// Copy and paste of lines and objects on the 2 x 2 grid: shared borders
// copied once, names marked, the paste centred on the press, the kind
// pasted following the edit kind, and numbers that went stale skipped.
#include "session_fixture.h"

namespace {

struct Paste_Test : Session_Test {
    void SetUp() override {
        Grid_Map();
        // Object 1: the lower right square, sharing line 8 with object 0.
        Add_Test_Object(m, 0, "右下", {1, 3, 8, 10});
        m.Object_Data[1].Center[0] = {15, 5, -1, -1};
        m.Object_Data[0].Names[0].Name2 = "";
        m.Object_Data[1].Names[0].Name2 = "別名";
        Settle(m);
        s.Picking.Make_Line_Index();
        s.Picking.Make_Point_Index();
    }
    void Press_At(float x, float y) {
        host.state.MouseDown_X = x;
        host.state.MouseDown_Y = y;
    }
};

bool Near(Point_Data a, Point_Data b) { return std::abs(a.X - b.X) < 1e-4f && std::abs(a.Y - b.Y) < 1e-4f; }

}  // namespace

TEST_F(Paste_Test, SeveralObjectsShareOneNewBorder) {
    ASSERT_TRUE(s.Select_Objects_in_Range({0, 0, 20, 20}));
    s.Copy_Selected_Objects();
    host.state.Mouse_Mode = Mode_Idle;
    Press_At(10, 40);  // the points' centre (10, 5) goes here
    s.Past_Object_Line(false);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 4);
    // Seven distinct lines, the shared one copied once and used twice.
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 19);
    const Map_Object& a = m.Object_Data[2];
    const Map_Object& b = m.Object_Data[3];
    EXPECT_TRUE(Near({a.Center[0].X, a.Center[0].Y}, {5, 40}));
    EXPECT_TRUE(Near({b.Center[0].X, b.Center[0].Y}, {15, 40}));
    int32_t shared = -1;
    for (const Object_Element& e : a.Element)
        for (const Object_Element& f : b.Element)
            if (e.Number == f.Number) shared = e.Number;
    ASSERT_GE(shared, 12);
    EXPECT_EQ(m.Line_Data[size_t(shared)].Use_Num, 2);
    EXPECT_TRUE(Near(m.Line_Data[size_t(shared)].Points[0], {10, 35}));
    EXPECT_EQ(a.Names[0].Name1, "左下(2)");
    EXPECT_EQ(a.Names[0].Name2, "");
    EXPECT_EQ(b.Names[0].Name2, "別名(2)");
    EXPECT_EQ(Get_Object_Shape_AllTime(m, 2), Shape_Polygon);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Multi_Object);
    EXPECT_EQ(s.Selection.Objects, (std::vector<bool>{false, false, true, true}));
    EXPECT_INVARIANTS(m);
}

TEST_F(Paste_Test, OneObjectIsStoredWithItsOwnLines) {
    s.Object_Select(1);
    m.Edit_Object.Element.push_back({8, 0, {}});  // line 8 twice
    m.Edit_Object.Element_Num = 5;
    m.Edit_Object.Names[0].Name1 = "";
    s.Copy_Working_Object();
    s.Cancel_Working_Object();
    Press_At(30, 30);
    s.Past_Object_Line(false);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12 + 5);
    const Map_Object& o = m.Object_Data[2];
    EXPECT_TRUE(Near({o.Center[0].X, o.Center[0].Y}, {30, 30}));
    EXPECT_NE(o.Element[2].Number, o.Element[4].Number);
    EXPECT_EQ(o.Names[0].Name1, "(2)");
    EXPECT_EQ(o.Names[0].Name2, "別名");
    EXPECT_EQ(s.Obj.Name_Box[0], "(2)");
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Object);
    EXPECT_EQ(s.Obj.Edit_Object_Number, 2);
    for (int32_t i = 12; i < 17; ++i) EXPECT_EQ(m.Line_Data[size_t(i)].Use_Num, 1);
}

TEST_F(Paste_Test, LinesPasteAsTheyAreThenOrAsCopied) {
    // Several lines by number: a move after the copy is pasted.
    s.Selection.Lines = {0, 1};
    s.Copy_Selected_Lines();
    m.Line_Data[1].Points[1] = {22, 0};
    Set_Line_Rect(m, 1);
    Press_At(11, 30);  // the joint rectangle's centre (11, 0) goes here
    s.Past_Object_Line(true);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 14);
    EXPECT_TRUE(Near(m.Line_Data[13].Points[1], {22, 30}));
    EXPECT_EQ(s.Selection.Lines, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(m.Line_Data[12].Use_Num, 0);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Multi_Line);
    EXPECT_GE(m.Current_Map_Info.Extent.Y2, 30);
    // The working line: the state at copy time, centred by its ends.
    s.End_Line_Selection();
    s.Line_Select(2);
    s.Copy_Working_Line();
    m.Edit_Line.Points[0] = {-3, -3};
    s.Cancel_Working_Line();
    Press_At(5, -10);
    s.Past_Object_Line(true);
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Edit_Line);
    EXPECT_EQ(s.Line.Number, 14);
    EXPECT_FALSE(s.Line.Delete_Enabled);
    EXPECT_TRUE(Near(m.Edit_Line.Points[0], {0, -10}));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 14);  // stored only when registered
    s.Cancel_Working_Line();
    EXPECT_INVARIANTS(m);
}

TEST_F(Paste_Test, TheEditKindDecidesAndStaleNumbersAreSkipped) {
    s.Selection.Lines = {0};
    s.Copy_Selected_Lines();
    // Object editing with no object copied pastes nothing.
    s.Past_Object_Line(false);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 2);
    // A copied number that no longer names a line is left out.
    s.Selection.Lines = {11, 3};
    s.Copy_Selected_Lines();
    m.Current_Map_Info.Line_Num = 11;
    m.Line_Data.resize(11);
    s.Past_Object_Line(true);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 12);
    EXPECT_EQ(s.Selection.Lines, std::vector<int32_t>{11});
    // An aggregated working object is not copied.
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    s.Copy_Working_Object();
    EXPECT_EQ(s.Copy.Object_Mode, -1);
}

TEST_F(Paste_Test, DeletingRenumbersAndForgetsTheCopiesByNumber) {
    s.Selection.Lines = {4, 5};
    s.Copy_Selected_Lines();
    s.Line_Select(2);
    s.Copy_Working_Line();
    ASSERT_TRUE(s.Select_Objects_in_Range({0, 0, 20, 20}));
    s.Copy_Selected_Objects();
    s.End_Line_Selection();
    // A line deleted: the line numbers and the objects' lines copied by
    // number are gone, the copied line record stays.
    s.Line_Select(11);
    ASSERT_TRUE(s.Delete_Working_Line());
    EXPECT_EQ(s.Copy.Line_Mode, 0);
    EXPECT_EQ(s.Copy.Object_Mode, -1);
    // An object deleted: a copy of the selection by number is gone.
    ASSERT_TRUE(s.Select_Objects_in_Range({0, 0, 20, 20}));
    s.Copy_Selected_Objects();
    s.End_Line_Selection();
    s.Object_Select(1);
    ASSERT_TRUE(s.Delete_Working_Object());
    EXPECT_EQ(s.Copy.Object_Mode, -1);
    s.Past_Object_Line(false);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 1);
}

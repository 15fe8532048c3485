// The mouse engine as a state machine: one table per editing mode, each row
// a script of presses, moves and releases on the 2 x 2 grid with the
// expected gesture state, the popups opened and what changed; a bounded
// fuzz run over random scripts; the multi selections from ranges.
#include <algorithm>
#include <deque>
#include <functional>
#include <random>

#include "editpanel/panel_mouse.h"
#include "session_fixture.h"

namespace {

struct Scripted_Mouse_Port : Mouse_Port {
    double now = 0;
    std::vector<Panel_Popup> popups;
    std::vector<bool> flags;
    std::deque<std::string> tags;
    std::vector<int32_t> period_elements, period_members;
    std::string Popup(Panel_Popup p, bool flag) override {
        popups.push_back(p);
        flags.push_back(flag);
        if (tags.empty()) return {};
        std::string t = tags.front();
        tags.pop_front();
        return t;
    }
    void Element_Periods(int32_t e) override { period_elements.push_back(e); }
    void Member_Periods(int32_t e) override { period_members.push_back(e); }
    double Now() override { return now; }
};

// One event of a script: 'd' press, 'm' move with the left button held, 'u'
// release; `t` the clock at the event.
struct Ev {
    // Run treats any kind other than 'd' and 'm' as a release.
    char kind;
    float x, y;
    // Counts for presses and releases; a move is sent with the left button held whatever this
    // says. A right release after a left press is how the scripts abandon a drag.
    bool right = false;
    // Left at 0 where timing does not matter. Holding is judged by the difference between events,
    // so scripts that drag by a long press space the press and the next move at least 0.6 apart.
    double t = 0;
};

struct Mouse_Row {
    const char* name;
    // May be null. It receives the base fixture, so a row that needs mp, mouse or held has to
    // capture them with [&].
    std::function<void(Session_Test&)> setup;
    // A script may stop without its release. The expected gesture is then the one in force while
    // the button is still down, such as Held_Press or Consumed.
    std::vector<Ev> script;
    Panel_Gesture gesture;            // after the script
    std::vector<Panel_Popup> popups;  // opened, in order
    std::function<void(Session_Test&)> check;
};

using P = Panel_Popup;

struct Mouse_Test : Session_Test {
    // Declared before mouse, which holds a pointer to it, so it is destroyed later. Table resets
    // it by assignment rather than replacement, which keeps that pointer valid.
    Scripted_Mouse_Port mp;
    Panel_Mouse mouse{s};
    // A member rather than a local of Run, because the random test sends one event per call and a
    // release must still find the press of an earlier call.
    bool held = false;  // a press waits for its release (a popup takes it)
    void SetUp() override {
        Grid_Map();
        mouse.Set_Port(&mp);
    }
    void Run(const std::vector<Ev>& script) {
        for (const Ev& e : script) {
            // The clock has to be set before the event is delivered, since the engine reads the
            // time through the port while handling it.
            mp.now = e.t;
            if (e.kind == 'd') {
                // Only a press that returned no popup leaves a release to come. After a popup the
                // matching 'u' in the script is skipped, as is a 'u' without any press before it.
                held = mouse.Down(e.x, e.y, e.right) == Panel_Popup::None;
            } else if (e.kind == 'm') {
                mouse.Move(e.x, e.y, true);
            } else if (held) {
                mouse.Up(e.x, e.y, e.right);
                held = false;
            }
        }
    }
    // Rows are independent: map, gesture, flags and port are all put back before each one, so rows
    // can be reordered or added freely. A failure in one row does not stop the next, and the trace
    // names the row it came from.
    void Table(const std::vector<Mouse_Row>& rows) {
        for (const Mouse_Row& r : rows) {
            SCOPED_TRACE(r.name);
            Grid_Map();
            // Setting the mode it already has is enough to drop a pending gesture.
            s.Set_Mode(host.state.Mouse_Mode);  // no gesture goes on from the row before
            held = false;
            host.state.TimeSpaceMode_Flag = false;
            // Clears recorded popups, queued answers and the clock. It must come before setup,
            // because some setups queue the answer that the popup will return.
            mp = {};
            mouse.Drag_Option = true;
            if (r.setup) r.setup(*this);
            Run(r.script);
            EXPECT_EQ(mouse.Gesture(), r.gesture);
            EXPECT_EQ(mp.popups, r.popups);
            if (r.check) r.check(*this);
        }
    }
};

bool Near_Point(Point_Data a, Point_Data b) { return std::abs(a.X - b.X) < 1e-4f && std::abs(a.Y - b.Y) < 1e-4f; }
Point_Data Pt(const Map_Line& l, size_t i) { return l.Points[i]; }
Point_Data Core(const Map_Object& o, size_t i) { return {o.Center[i].X, o.Center[i].Y}; }
// Reads Element_Num entries rather than the size of the vector, so the count field decides what
// belongs to the object. Order is kept, which lets tests check where a new element was put.
std::vector<int32_t> Elements(const Map_Object& o) {
    std::vector<int32_t> e;
    for (int32_t i = 0; i < o.Element_Num; ++i) e.push_back(o.Element[size_t(i)].Number);
    return e;
}

void Edit_Line0(Session_Test& t) { t.s.Line_Select(0); }
void Edit_Object0(Session_Test& t) { t.s.Object_Select(0); }

}  // namespace

// Line editing (mode 6) on line 0, (0, 0) - (10, 0).
TEST_F(Mouse_Test, LineEditingRows) {
    auto closed = [](Session_Test& t) {
        // A failed ASSERT leaves only this lambda; the row's script would still run.
        ASSERT_TRUE(t.s.New_Obj_Line(true));
        t.m.Edit_Line.Points = {{0, 30}, {10, 30}, {10, 40}, {0, 30}};
        // The count is stored beside the vector and has to be set with it. The first and last of
        // the four points coincide, which makes the line closed with its joint at (0, 30).
        t.m.Edit_Line.Point_Num = 4;
    };
    // A dragged vertex follows the pointer less the offset at the press: grabbed at (0.1, 0.1) and
    // released at (1.1, 2.1), the vertex from (0, 0) ends at (1, 2). A press beside a segment
    // inserts the vertex on the segment, so (5, 0.2) gives (5, 0), and a release at (5, 3.2)
    // leaves it at (5, 3). A whole line moves by the distance from the press itself, not from the
    // move that started the drag: (5, 5) to (6, 7) shifts it by (1, 2).
    Table({
        {"a vertex dragged keeps the grab offset", Edit_Line0,
         {{'d', 0.1f, 0.1f}, {'m', 1, 1}, {'u', 1.1f, 2.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {1, 2})); }},
        {"a click on a vertex leaves it", Edit_Line0, {{'d', 0.1f, 0.1f}, {'u', 0.1f, 0.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {0, 0})); }},
        {"a drag released with the right button moves nothing", Edit_Line0,
         {{'d', 0.1f, 0}, {'m', 3, 3}, {'u', 3, 3, true}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {0, 0})); }},
        {"a press on a segment inserts a vertex and drags it", Edit_Line0,
         {{'d', 5, 0.2f}, {'m', 5, 2}, {'u', 5, 3.2f}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             // Asserted rather than expected, because the next check reads index 1 and relies on
             // the insertion having happened.
             ASSERT_EQ(t.m.Edit_Line.Point_Num, 3);
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 1), {5, 3}));
             EXPECT_EQ(t.s.Line.Selected_Point, 1);
         }},
        {"the inserted vertex stays when the drag is cancelled", Edit_Line0,
         {{'d', 5, 0.2f}, {'m', 5, 2}, {'u', 5, 2, true}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             // Cancelling undoes the drag only: the vertex returns to where it was inserted, at
             // (5, 0), and the line keeps three points.
             ASSERT_EQ(int(t.m.Edit_Line.Points.size()), 3);
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 1), {5, 0}));
         }},
        {"the joint of a closed line moves both ends", closed,
         {{'d', 0.1f, 30.1f}, {'m', 1, 31}, {'u', 2.1f, 32.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             // Points 0 and 3 are the same joint. If only one followed the pointer, the line would
             // open.
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {2, 32}));
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 3), {2, 32}));
         }},
        {"right press on a vertex: the vertex popup", Edit_Line0,
         {{'d', 10, 0.1f, true}}, Panel_Gesture::Consumed, {P::Line_Menu},
         [&](Session_Test& t) {
             EXPECT_EQ(t.s.Line.Selected_Point, 1);
             // The popup has taken the press, so Run will not send a release for it.
             EXPECT_FALSE(held);
             EXPECT_EQ(t.s.Line.Menu_Enabled(), (std::array<bool, 7>{false, false, true, true, false, false, false}));
         }},
        {"right press on a segment: the insert items", Edit_Line0,
         {{'d', 4, -0.3f, true}}, Panel_Gesture::Consumed, {P::Line_Menu},
         [](Session_Test& t) {
             // The press at (4, -0.3) is near the segment but near neither end, so a segment is
             // selected and no vertex. The enabled menu items follow from which of the two is set.
             EXPECT_EQ(t.s.Line.Selected_Point, -1);
             EXPECT_EQ(t.s.Line.Selected_Segment, 0);
             EXPECT_EQ(t.s.Line.Menu_Enabled(), (std::array<bool, 7>{false, false, false, false, true, true, false}));
         }},
        {"right press away from the line: the command popup", Edit_Line0,
         {{'d', 5, 5, true}}, Panel_Gesture::Consumed, {P::Line_Command},
         nullptr},
        {"a short press on empty map moves nothing", Edit_Line0, {{'d', 5, 5}, {'m', 6, 6, false, 0.3}, {'u', 6, 6, false, 0.4}},
         Panel_Gesture::None, {}, [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {0, 0})); }},
        {"a held press drags the whole line", Edit_Line0,
         {{'d', 5, 5}, {'m', 5.5f, 5, false, 0.6}, {'m', 6, 6, false, 0.7}, {'u', 6, 7, false, 0.8}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 0), {1, 2}));
             EXPECT_TRUE(Near_Point(Pt(t.m.Edit_Line, 1), {11, 2}));
             EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[0], 0), {0, 0}));  // only the working copy
         }},
        {"with the option off no drag starts",
         [&](Session_Test& t) {
             t.s.Line_Select(0);
             // Table switches the option on again before the next row. With it off, even a move 5
             // seconds after the press leaves the gesture at Held_Press.
             mouse.Drag_Option = false;
         },
         {{'d', 5, 5}, {'m', 6, 6, false, 5}}, Panel_Gesture::Held_Press, {}, nullptr},
    });
}

// Object editing (mode 5) on object 0, the lower left square with its
// point at (5, 5).
TEST_F(Mouse_Test, ObjectEditingRows) {
    auto time_space = [](Session_Test& t) {
        // Table clears this flag before each row's setup, so a row that wants time-space mode has
        // to turn it on here.
        t.host.state.TimeSpaceMode_Flag = true;
        t.s.Object_Select(0);
    };
    Table({
        {"the representative point is dragged", Edit_Object0,
         {{'d', 5.1f, 5}, {'m', 6, 6}, {'u', 7.1f, 8}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Core(t.m.Edit_Object, 0), {7, 8})); }},
        {"a point drag released with the right button is cancelled", Edit_Object0,
         {{'d', 5.1f, 5}, {'m', 6, 6}, {'u', 7, 8, true}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Core(t.m.Edit_Object, 0), {5, 5})); }},
        {"a line is added, the name boxes kept",
         [](Session_Test& t) {
             t.s.Object_Select(0);
             // The boxes hold names not yet in the working object. Adding a line has to carry them
             // over, or the typed text would be lost.
             t.s.Obj.Name_Box = {"新名", "別名"};
         },
         {{'d', 15, 0.1f}, {'u', 15, 0.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             // The new line goes to the end of the list; the elements are not sorted by number.
             EXPECT_EQ(Elements(t.m.Edit_Object), (std::vector<int32_t>{0, 2, 6, 8, 1}));
             EXPECT_EQ(t.m.Edit_Object.Names[0].Name1, "新名");
             EXPECT_EQ(t.m.Edit_Object.Names[0].Name2, "別名");
         }},
        {"a line clicked twice is taken away again", Edit_Object0,
         {{'d', 15, 0.1f}, {'u', 15, 0.1f}, {'d', 15, 0.1f}, {'u', 15, 0.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_EQ(Elements(t.m.Edit_Object), (std::vector<int32_t>{0, 2, 6, 8})); }},
        {"a line of a kind the group does not use is refused",
         [](Session_Test& t) {
             t.m.Line_Data[1].Kind[0].Kind = 1;
             t.s.Object_Select(0);
         },
         {{'d', 15, 0.1f}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             EXPECT_EQ(Elements(t.m.Edit_Object).size(), 4u);
             EXPECT_EQ(t.port.Texts().back(),
                       "指定したラインの線種は、オブジェクトグループの使用する線種に含まれていません。");
         }},
        {"a line with any usable kind period is accepted",
         [](Session_Test& t) {
             // Two periods, of which only the second has a kind the group uses. One usable period
             // is enough, so the line is accepted although its first kind alone was refused in the
             // row before.
             t.m.Line_Data[1].Kind = {{1, -1, 20001231}, {0, 20010101, -1}};
             t.m.Line_Data[1].Kind_Num = 2;
             t.s.Object_Select(0);
         },
         {{'d', 15, 0.1f}}, Panel_Gesture::Consumed, {},
         [](Session_Test& t) { EXPECT_EQ(Elements(t.m.Edit_Object).size(), 5u); }},
        {"time-space: a dismissed element popup keeps the line", time_space, {{'d', 5, 0.1f}}, Panel_Gesture::Consumed,
         {P::Object_Line_Select}, [](Session_Test& t) { EXPECT_EQ(Elements(t.m.Edit_Object).size(), 4u); }},
        {"time-space: REMOVE takes the line away",
         [&](Session_Test& t) {
             time_space(t);
             // Queued for the one popup that the press will open; the port hands each tag out
             // once.
             mp.tags = {"REMOVE"};
         },
         {{'d', 5, 0.1f}}, Panel_Gesture::Consumed, {P::Object_Line_Select},
         [](Session_Test& t) { EXPECT_EQ(Elements(t.m.Edit_Object), (std::vector<int32_t>{2, 6, 8})); }},
        {"time-space: TIMESET opens the element's periods",
         [&](Session_Test& t) {
             time_space(t);
             mp.tags = {"TIMESET"};
         },
         {{'d', 10.1f, 5}}, Panel_Gesture::Consumed, {P::Object_Line_Select},
         [&](Session_Test& t) {
             EXPECT_EQ(mp.period_elements, std::vector<int32_t>{3});
             EXPECT_EQ(Elements(t.m.Edit_Object).size(), 4u);
         }},
        {"right press: the command popup with copy on", Edit_Object0,
         {{'d', 15, 15, true}}, Panel_Gesture::Consumed, {P::Object_Command},
         [&](Session_Test&) { EXPECT_EQ(mp.flags, std::vector<bool>{true}); }},
        {"a held press drags the object, its lines and its stored point", Edit_Object0,
         {{'d', 15, 15}, {'m', 15, 15, false, 0.6}, {'u', 16, 17, false, 0.7}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             // Pressed at (15, 15) and released at (16, 17), so everything shifts by (1, 2). The
             // checks read Line_Data and Object_Data: unlike a line being edited, this drag writes
             // to the stored map, and the line's rectangle must move along with its points.
             EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[0], 0), {1, 2}));
             EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[8], 1), {11, 12}));
             EXPECT_TRUE(Near_Point(Core(t.m.Object_Data[0], 0), {6, 7}));
             EXPECT_TRUE(t.s.Obj.Moved);
             EXPECT_TRUE(Near_Point({t.m.Line_Data[0].Rect.X1, t.m.Line_Data[0].Rect.Y1}, {1, 2}));
             // Line 1 no longer meets line 0.
             EXPECT_EQ(t.m.Line_Data[1].End_Connect, 1);
         }},
        {"an object sharing a line with another object is not dragged",
         [](Session_Test& t) {
             Add_Test_Object(t.m, 0, "右下", {1, 3, 8, 10});
             Settle(t.m);
             t.s.Object_Select(0);
         },
         {{'d', 15, 15}, {'m', 15, 15, false, 0.6}, {'m', 16, 17, false, 0.9}}, Panel_Gesture::Held_Press, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[0], 0), {0, 0})); }},
        {"a new object is not dragged", [](Session_Test& t) { ASSERT_TRUE(t.s.New_Obj_Line(false)); },
         {{'d', 15, 15}, {'m', 16, 16, false, 0.6}}, Panel_Gesture::Held_Press, {}, nullptr},
    });
}

// Aggregated objects (mode 10): a new object of group 2, which may use
// group 0.
TEST_F(Mouse_Test, MemberEditingRows) {
    auto aggr = [](Session_Test& t) { t.New_Aggregated_Object(); };
    // The new object has its point at (1, 18), and a press on another object toggles it as a
    // member. Two things differ from object editing: a right release drops the dragged point where
    // it is instead of restoring it, and a press on empty map arms no long-press drag, so the
    // gesture stays None even after a second.
    Table({
        {"a member is added", aggr, {{'d', 5, 5}, {'u', 5, 5}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_EQ(Elements(t.m.Edit_Object), std::vector<int32_t>{0}); }},
        {"a member clicked twice leaves an empty list", aggr,
         {{'d', 5, 5}, {'u', 5, 5}, {'d', 5, 5}, {'u', 5, 5}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_EQ(t.m.Edit_Object.Element_Num, 0); }},
        {"an object of a group not used is refused", aggr, {{'d', 15, 15}}, Panel_Gesture::None, {},
         [](Session_Test& t) {
             EXPECT_EQ(t.m.Edit_Object.Element_Num, 0);
             EXPECT_EQ(t.port.Texts().back(), "使用するオブジェクトグループに入っていません。");
         }},
        {"a member no longer permitted goes after Yes",
         [&](Session_Test& t) {
             aggr(t);
             // Put in by hand, because a press at (15, 15) would refuse this object as a new
             // member. The row shows that one already in the list can still be taken out.
             t.m.Edit_Object.Element = {{1, 0, {}}};
             t.m.Edit_Object.Element_Num = 1;
         },
         {{'d', 15, 15}}, Panel_Gesture::None, {}, [](Session_Test& t) { EXPECT_EQ(t.m.Edit_Object.Element_Num, 0); }},
        {"a right press leaves the state and turns copy off",
         [&](Session_Test& t) {
             aggr(t);
             t.s.Set_Mode(t.host.state.Mouse_Mode);
         },
         {{'d', 5, 5, true}}, Panel_Gesture::None, {P::Object_Command},
         [&](Session_Test&) { EXPECT_EQ(mp.flags, std::vector<bool>{false}); }},
        {"the point is dragged", aggr, {{'d', 1, 18}, {'m', 2, 18}, {'u', 3, 19}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Core(t.m.Edit_Object, 0), {3, 19})); }},
        {"a point drag released with the right button drops the point too", aggr,
         {{'d', 1, 18}, {'m', 2, 18}, {'u', 3, 19, true}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Core(t.m.Edit_Object, 0), {3, 19})); }},
        {"a press on nothing arms no drag", aggr, {{'d', 12, 3}, {'m', 13, 3, false, 1}}, Panel_Gesture::None, {}, nullptr},
    });
}

// In time-space mode a member's "期間の設定" opens the member's periods,
// not a line's.
TEST_F(Mouse_Test, AMembersTimeSetOpensItsPeriods) {
    auto member = [&](Session_Test& t) {
        t.New_Aggregated_Object();
        t.host.state.TimeSpaceMode_Flag = true;
        t.m.Edit_Object.Element = {{0, 0, {}}};
        t.m.Edit_Object.Element_Num = 1;
        // The same tag as for a line element; the type of the edited object decides which of the
        // port's two period calls is made.
        mp.tags = {"TIMESET"};
    };
    Table({{"a member", member, {{'d', 5, 5}}, Panel_Gesture::None, {P::Aggr_Object_Use}, [&](Session_Test& t) {
                EXPECT_EQ(mp.period_members, std::vector<int32_t>{0});
                EXPECT_TRUE(mp.period_elements.empty());
                EXPECT_EQ(t.m.Edit_Object.Element_Num, 1);
            }}});
}

// An aggregated object that holds the edited one, directly or through
// another, is refused as a member: the walk would never end.
TEST_F(Mouse_Test, MembershipCyclesAreRefused) {
    Add_ObjectKind(m, "県", Shape_Polygon, -1);
    m.ObjectKind_Data[2].Type = ObjGroup_Aggregated;
    // Lets aggregated objects take each other as members. Without this the group check would
    // refuse them first and the cycle check would never be reached.
    for (Object_Kind& k : m.ObjectKind_Data) k.Use_ObjGroup = {true, false, true};
    // Builds a chain in which c holds b, b holds a and a holds object 0.
    const int32_t a = Add_Test_Object(m, 2, "甲", {0});
    const int32_t b = Add_Test_Object(m, 2, "乙", {a});
    const int32_t c = Add_Test_Object(m, 2, "丙", {b});
    // Spread out so that each press below can mean only one object. The point index is rebuilt
    // afterwards, because picking goes through it.
    m.Object_Data[size_t(a)].Center[0] = {2, 15, -1, -1};
    m.Object_Data[size_t(b)].Center[0] = {8, 15, -1, -1};
    m.Object_Data[size_t(c)].Center[0] = {15, 15, -1, -1};
    Settle(m);
    s.Picking.Make_Point_Index();
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    s.Object_Select(a);
    ASSERT_EQ(host.state.Mouse_Mode, Mode_Edit_Aggregated);
    // While a is edited, the first press tries c, which holds a through b, and the second tries b,
    // which holds it directly. Both are refused with the same message, and a keeps its single
    // member.
    Run({{'d', 15, 15}, {'u', 15, 15}, {'d', 8, 15}, {'u', 8, 15}});
    EXPECT_EQ(Elements(m.Edit_Object), std::vector<int32_t>{0});
    EXPECT_EQ(port.Texts(), std::vector<std::string>(2, "編集中のオブジェクトを含むオブジェクトは構成要素にできません。"));
    // Editing c, a is a member's member and may be added.
    s.Cancel_Working_Object();
    s.Object_Select(c);
    Run({{'d', 2, 15}, {'u', 2, 15}});
    // Holding a both directly and through b is no cycle, so it is appended.
    EXPECT_EQ(Elements(m.Edit_Object), (std::vector<int32_t>{b, a}));
}

// Multi selection (modes 7 and 8) and the idle mode's press.
TEST_F(Mouse_Test, SelectionRows) {
    auto objects = [](Session_Test& t) {
        Add_Test_Object(t.m, 0, "右下", {1, 3, 8, 10});
        t.m.Object_Data[1].Center[0] = {15, 5, -1, -1};
        Settle(t.m);
        t.s.Picking.Make_Point_Index();
        ASSERT_TRUE(t.s.Start_Multi_Selection(false));
    };
    // In line selection a right press on a line toggles it just like a left one and opens no
    // popup; the popup comes only when no line is under the pointer.
    auto lines = [](Session_Test& t) { ASSERT_TRUE(t.s.Start_Multi_Selection(true)); };
    // Drag rows first click the selection together at time 0, then press an empty spot at time 1
    // and move at time 2, long enough to count as held. The move is required: a release without
    // one in between changes nothing, however late it comes.
    Table({
        {"an object clicked twice is out again", objects, {{'d', 5, 5}, {'u', 5, 5}, {'d', 5, 5}}, Panel_Gesture::Consumed, {},
         [](Session_Test& t) { EXPECT_EQ(t.s.Selection.Object_Count(), 0); }},
        {"right press: the selection popup", objects, {{'d', 5, 5, true}}, Panel_Gesture::Consumed, {P::Multi_Object}, nullptr},
        {"two objects sharing a line are dragged together and the line moves once", objects,
         {{'d', 5, 5}, {'u', 5, 5}, {'d', 15, 5}, {'u', 15, 5}, {'d', 10, 18, false, 1}, {'m', 10, 18, false, 2},
          {'u', 11, 18, false, 2}},
         Panel_Gesture::None, {},
         [](Session_Test& t) {
             // The pointer travels by (1, 0), so x goes from 10 to 11. Moving the line once for
             // each of its two objects would give 12.
             EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[8], 0), {11, 0}));
             EXPECT_TRUE(Near_Point(Core(t.m.Object_Data[1], 0), {16, 5}));
             EXPECT_TRUE(Near_Point({t.m.Object_Data[0].Rect.X1, t.m.Object_Data[0].Rect.X2}, {1, 11}));
         }},
        {"one object sharing a line with an unselected one is not dragged", objects,
         {{'d', 5, 5}, {'u', 5, 5}, {'d', 10, 18, false, 1}, {'m', 11, 18, false, 2}, {'u', 11, 18, false, 2}},
         Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[8], 0), {10, 0})); }},
        {"lines are toggled in selection order", lines,
         {{'d', 5, 0.1f}, {'u', 5, 0}, {'d', 5, 10}, {'u', 5, 10}, {'d', 0, 5}, {'u', 0, 5}, {'d', 5, 0, true}}, Panel_Gesture::Consumed, {},
         [](Session_Test& t) { EXPECT_EQ(t.s.Selection.Lines, (std::vector<int32_t>{2, 6})); }},
        {"right press on nothing: the line selection popup", lines, {{'d', 5, 5, true}}, Panel_Gesture::Consumed, {P::Multi_Line}, nullptr},
        {"selected lines dragged; an object using them changes shape", lines,
         {{'d', 5, 0.1f}, {'u', 5, 0}, {'d', 5, 5, false, 1}, {'m', 5, 5, false, 2}, {'m', 5, 4, false, 2.1},
          {'u', 5, 3, false, 2.2}},
         Panel_Gesture::None, {},
         [](Session_Test& t) {
             EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[0], 0), {0, -2}));
             EXPECT_EQ(t.m.Object_Data[0].Shape, Shape_Line);
         }},
        {"a line drag released before it was shown moves nothing", lines,
         {{'d', 5, 0.1f}, {'u', 5, 0}, {'d', 5, 5, false, 1}, {'u', 5, 3, false, 2.2}}, Panel_Gesture::None, {},
         [](Session_Test& t) { EXPECT_TRUE(Near_Point(Pt(t.m.Line_Data[0], 0), {0, 0})); }},
        {"idle, right on nothing: paste off with nothing copied", nullptr,
         {{'d', 5, 5, true}}, Panel_Gesture::None, {P::First_Menu},
         [&](Session_Test&) { EXPECT_EQ(mp.flags, std::vector<bool>{false}); }},
        {"idle, right on nothing: paste on after a line copy", [](Session_Test& t) { t.s.Copy.Line_Mode = 0; },
         {{'d', 5, 5, true}}, Panel_Gesture::None, {P::First_Menu},
         [&](Session_Test&) { EXPECT_EQ(mp.flags, std::vector<bool>{true}); }},
        {"idle, left on nothing: the range band starts", nullptr, {{'d', 5, 5}}, Panel_Gesture::Range_Rectangle, {},
         [&](Session_Test& t) {
             EXPECT_TRUE(Near_Point(mouse.Range_Start(), {5, 5}));
         }},
        {"idle, on a line: the release picks it", nullptr, {{'d', 5, 0.1f}}, Panel_Gesture::None, {}, nullptr},
    });
}

TEST_F(Mouse_Test, RangesAndSearchesSelect) {
    // A line whose rectangle touches the range from inside is taken, one
    // crossing it is not.
    EXPECT_TRUE(s.Select_Lines_in_Range({0, 0, 10, 10}));
    // These four lines lie on the border of the range and still count as inside.
    EXPECT_EQ(s.Selection.Lines, (std::vector<int32_t>{0, 2, 6, 8}));
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Multi_Line);
    EXPECT_EQ(s.Page, Page_Multi_Line);
    // Put back by hand so the next check can show that a search finding nothing leaves the mode
    // alone.
    host.state.Mouse_Mode = Mode_Idle;
    EXPECT_FALSE(s.Select_Lines_in_Range({1, 1, 9, 9}));
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Idle);
    // Objects: by any representative point; the other group type is left.
    Add_Test_Object(m, 1, "地点", {});
    // Only the second point, (6, 6), lies in the range searched below; object 0 with (5, 5) lies
    // just outside it.
    m.Object_Data[1].Center = {{30, 30, -1, 19991231}, {6, 6, 20000101, -1}};
    m.Object_Data[1].Center_Num = 2;
    Settle(m);
    EXPECT_TRUE(s.Select_Objects_in_Range({5.5f, 5.5f, 7, 7}));
    EXPECT_EQ(s.Selection.Objects, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.state.Mouse_Mode, Mode_Multi_Object);
    s.Obj.Set_Group_Type(ObjGroup_Aggregated);
    // The range covers points of both objects, yet neither is of the aggregated type now set, so
    // nothing is selected.
    EXPECT_FALSE(s.Select_Objects_in_Range({0, 0, 20, 20}));
    // The search selects whatever group type.
    EXPECT_TRUE(s.Multi_Object_Select({0, 1, 7}));
    // Object 7 does not exist and is passed over without failing the call.
    EXPECT_EQ(s.Selection.Object_Count(), 2);
    // An empty map of objects: the user is told.
    s.Obj.Set_Group_Type(ObjGroup_Normal);
    m.Current_Map_Info.Object_Num = 0;
    EXPECT_FALSE(s.Start_Multi_Selection(false));
    EXPECT_EQ(port.Texts().back(), "オブジェクトが作成されていません。");
}

TEST_F(Mouse_Test, AllLinesSelectTwiceAddsNothingNew) {
    m.Line_Data[3].Kind[0].Kind = 1;
    s.Object_Select(0);
    s.AllLineObjectSelect();
    std::vector<int32_t> e = Elements(m.Edit_Object);
    // The four lines already held keep their places, and the others follow in number order.
    EXPECT_EQ(e, (std::vector<int32_t>{0, 2, 6, 8, 1, 4, 5, 7, 9, 10, 11}));
    s.AllLineObjectSelect();
    EXPECT_EQ(Elements(m.Edit_Object), e);
}

// Random scripts on the grid in every editing mode: nothing crashes, the
// gesture state stays in range, the working line keeps its vertices and
// every element and selection names a real line or object.  ZV_MOUSE_FUZZ
// sets a longer run by hand.
TEST_F(Mouse_Test, RandomScriptsKeepTheStateSound) {
    const char* env = std::getenv("ZV_MOUSE_FUZZ");
    // Text that is not a number gives 0 from atoi, which is raised to one round so the test still
    // does something.
    const int rounds = env ? std::max(1, std::atoi(env)) : 60;
    // A fixed seed makes a failing round repeatable on the same standard library.
    std::mt19937 rng(43);
    // The grid spans 0 to 20, so some events fall up to 2 outside it.
    std::uniform_real_distribution<float> coord(-2, 22);
    for (int round = 0; round < rounds; ++round) {
        Grid_Map();
        Add_Test_Object(m, 0, "右下", {1, 3, 8, 10});
        m.Object_Data[1].Center[0] = {15, 5, -1, -1};
        Settle(m);
        s.Picking.Make_Point_Index();
        mouse.Drag_Option = true;
        // Cycles by 3 while the mode below cycles by 4, so twelve rounds cover each pairing of the
        // two; the default 60 rounds go through them five times.
        host.state.TimeSpaceMode_Flag = round % 3 == 0;
        switch (round % 4) {
            case 0: s.Line_Select(int32_t(rng() % 12)); break;
            case 1: s.Object_Select(int32_t(rng() % 2)); break;
            case 2: s.Start_Multi_Selection(true); break;
            default: s.Start_Multi_Selection(false); break;
        }
        const int32_t mode = host.state.Mouse_Mode;
        double t = 0;
        for (int step = 0; step < 300; ++step) {
            // Adds under 0.4 per step, so the clock never runs back and a press becomes a long one
            // only if enough steps pass before its release.
            t += double(rng() % 400) / 1000;
            const int k = int(rng() % 3);
            // Replaced at each step, so an unused answer does not pile up for a later popup.
            mp.tags = {std::vector<std::string>{"", "REMOVE", "TIMESET"}[rng() % 3]};
            // A braced list is evaluated from left to right, which fixes the order of the random
            // draws; in a plain function call that order would be open. Moves are also sent with
            // no press before them, which the engine has to tolerate.
            Run({{k == 0 ? 'd' : k == 1 ? 'm' : 'u', coord(rng), coord(rng), rng() % 4 == 0, t}});
            // No press, drag or popup answer in these scripts may leave the editing mode that the
            // round started in.
            ASSERT_EQ(host.state.Mouse_Mode, mode);
            ASSERT_GE(int(mouse.Gesture()), int(Panel_Gesture::None));
            ASSERT_LE(int(mouse.Gesture()), int(Panel_Gesture::Range_Rectangle));
            if (mode == Mode_Edit_Line) {
                ASSERT_GE(Line_Vertex_Count(m.Edit_Line), 2);
            }
            for (int32_t e : Elements(m.Edit_Object)) ASSERT_TRUE(e >= 0 && e < m.Current_Map_Info.Line_Num);
            for (int32_t l : s.Selection.Lines) ASSERT_TRUE(l >= 0 && l < m.Current_Map_Info.Line_Num);
            // Objects holds one flag per object, so bounding its size is enough to keep each
            // selected index valid.
            ASSERT_LE(int32_t(s.Selection.Objects.size()), m.Current_Map_Info.Object_Num);
        }
        const std::vector<std::string> problems = Validate_MapData(m);
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list.
        ASSERT_TRUE(problems.empty()) << problems.front();
    }
}

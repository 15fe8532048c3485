// The edit session's tests: a fake editor window, a scripted user and a
// small map of lines and objects whose use counts and end states are right.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "editor/editor_state.h"
#include "editpanel/edit_session.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"

struct Fake_Host : Map_Editor_Host {
    Map_Data map;
    Map_Editor_State state;
    std::string path;
    Rect_Data visible{0, 0, 100, 100};
    int enable_off = 0, enable_on = 0, redraws = 0, checked_redraws = 0;
    std::vector<Point_Data> shown_points;
    Map_Data& Edited_Map() override { return map; }
    Map_Editor_State& Editor_State() override { return state; }
    Program_Settings* Editor_Settings() override { return nullptr; }
    const Name_Match_Rules& Name_Rules() override { return rules; }
    Name_Match_Rules rules;
    std::string& Edited_Map_Path() override { return path; }
    const Style_Presets& Styles() const override { return Program_Style_Presets; }
    void EditMapping(bool check) override {
        ++redraws;
        if (check) ++checked_redraws;
    }
    void MapEdit_Start() override {}
    void EnableOff() override { ++enable_off; }
    void EnableOn() override { ++enable_on; }
    QWidget* Editor_Window() override { return nullptr; }
    Rect_Data Visible_Map_Rect() override { return visible; }
    void Show_Map_Point(Point_Data p) override { shown_points.push_back(p); }
};

// Records every box and answers from queues (OK, then Yes, when empty).
struct Scripted_Port : Panel_Port {
    std::vector<Panel_Box> boxes;
    std::deque<Panel_Answer> answers;
    std::deque<int32_t> choices;
    std::vector<std::string> choice_titles;
    std::vector<std::vector<std::string>> choice_items;
    std::string clipboard;
    std::vector<std::string> texts, captions;
    Panel_Answer Ask(const Panel_Box& box) override {
        boxes.push_back(box);
        if (box.Buttons == Panel_Buttons::OK) return Panel_Answer::OK;
        if (answers.empty()) return Panel_Answer::Yes;
        const Panel_Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    int32_t Choose(const std::string& title, const std::vector<std::string>& items, int32_t preselect) override {
        choice_titles.push_back(title);
        choice_items.push_back(items);
        if (choices.empty()) return preselect;
        const int32_t c = choices.front();
        choices.pop_front();
        return c;
    }
    std::optional<std::string> Clipboard_Text() override { return clipboard; }
    void Set_Clipboard_Text(const std::string& t) override { clipboard = t; }
    void Show_Text(const std::string& t, const std::string& c) override {
        texts.push_back(t);
        captions.push_back(c);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.Text);
        return t;
    }
};

// Every line and object an edit target, the end states and use counts
// worked out, the extent set.
inline void Settle(Map_Data& m) {
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        Set_Line_Rect(m, i);
        m.Line_Data[size_t(i)].Edit_Target = true;
    }
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
        m.Object_Data[size_t(i)].Edit_Target = true;
        m.Object_Data[size_t(i)].Shape = int16_t(Get_Object_Shape_AllTime(m, i));
    }
    Set_All_Object_Rect(m);
    Check_Line_Connection(m, nullptr);
    Count_Line_Use(m);
}

// The problems of a map whose derived fields must be right: what
// Validate_MapData finds, plus use counts, end states, object references
// and the extent against a recount.
inline std::vector<std::string> Invariant_Problems(const Map_Data& map) {
    std::vector<std::string> p = Validate_MapData(map);
    Map_Data c = map;
    Count_Line_Use(c);
    Check_Line_Connection(c, nullptr);
    const Rect_Data& e = map.Current_Map_Info.Extent;
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[size_t(i)];
        if (l.Use_Num != c.Line_Data[size_t(i)].Use_Num)
            p.push_back("use count of line " + std::to_string(i) + ": " + std::to_string(l.Use_Num) + " not " +
                        std::to_string(c.Line_Data[size_t(i)].Use_Num));
        if (l.End_Connect != c.Line_Data[size_t(i)].End_Connect)
            p.push_back("end state of line " + std::to_string(i) + ": " + std::to_string(l.End_Connect) + " not " +
                        std::to_string(c.Line_Data[size_t(i)].End_Connect));
        for (int32_t k = 0; k < l.Point_Num; ++k) {
            const Point_Data& q = l.Points[size_t(k)];
            if (q.X < e.X1 || q.X > e.X2 || q.Y < e.Y1 || q.Y > e.Y2)
                p.push_back("line " + std::to_string(i) + " leaves the extent");
        }
    }
    return p;
}

#define EXPECT_INVARIANTS(map)                                   \
    do {                                                         \
        std::vector<std::string> problems_ = Invariant_Problems(map); \
        std::string joined_;                                     \
        for (const auto& p_ : problems_) joined_ += p_ + "\n";   \
        EXPECT_TRUE(problems_.empty()) << joined_;               \
    } while (0)

struct Session_Test : ::testing::Test {
    Fake_Host host;
    Scripted_Port port;
    Edit_Session s{host, port};
    Map_Data& m = host.map;

    // A 2 x 2 grid of squares of side 10 from (0, 0): horizontal lines 0..5
    // (rows y = 0, 10, 20, each cut at x = 10), vertical lines 6..11; group
    // 0 areas (lines of kind 0), group 1 points; object 0 the lower left
    // square.
    void Grid_Map() {
        m = Empty_Map();
        Add_LineKind(m, "境界", Test_Pattern(0), -1);
        Add_LineKind(m, "道路", Test_Pattern(0), -1);
        Add_ObjectKind(m, "市町村", Shape_Polygon, -1);
        Add_ObjectKind(m, "地点", Shape_Point, -1);
        m.ObjectKind_Data[0].Use_LineKind = {true, false};
        m.ObjectKind_Data[1].Use_LineKind = {false, false};
        for (float y : {0.f, 10.f, 20.f})
            for (float x : {0.f, 10.f}) Add_Test_Line(m, {{x, y}, {x + 10, y}});
        for (float x : {0.f, 10.f, 20.f})
            for (float y : {0.f, 10.f}) Add_Test_Line(m, {{x, y}, {x, y + 10}});
        // lower left square: bottom 0, top 2, left 6, right 8
        const int32_t o = Add_Test_Object(m, 0, "左下", {0, 2, 6, 8});
        m.Object_Data[size_t(o)].Center[0] = {5, 5, -1, -1};
        m.Current_Map_Info.Extent = {0, 0, 20, 20};
        host.visible = {-5, -5, 25, 25};
        host.state.Std_Dis = 0.5f;
        host.state.Mouse_Mode = Mode_Idle;
        Settle(m);
        s.Init();
        s.Picking.Make_Line_Index();
        s.Picking.Make_Point_Index();
    }

    // On the grid: object 1 of group 1 at (15, 15), and a new object of an
    // aggregated group 2 that may use group 0 taken into editing, its
    // representative point at (1, 18).
    void New_Aggregated_Object() {
        Add_ObjectKind(m, "県", Shape_Polygon, -1);
        m.ObjectKind_Data[2].Type = ObjGroup_Aggregated;
        m.ObjectKind_Data[2].Use_ObjGroup = {true, false, false};
        for (Object_Kind& k : m.ObjectKind_Data) k.Use_ObjGroup.resize(3, false);
        Add_Test_Object(m, 1, "地点", {});
        m.Object_Data[1].Center[0] = {15, 15, -1, -1};
        Settle(m);
        s.Init();
        s.Picking.Make_Point_Index();
        s.Obj.Set_Group_Type(ObjGroup_Aggregated);
        s.Obj.Last_ObjGroup = 2;
        ASSERT_TRUE(s.New_Obj_Line(false));
        ASSERT_EQ(host.state.Mouse_Mode, Mode_Edit_Aggregated);
        m.Edit_Object.Center[0] = {1, 18, -1, -1};
    }
};

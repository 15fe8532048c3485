// Small helpers shared by the map tests: building maps in a few calls and
// asserting that a map is consistent.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/binary_io.h"
#include "common/run_stop.h"
#include "common/text_file.h"  // ProgressLabel
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_file.h"
#include "styles/style_presets.h"

// Fails the current test with every problem Validate_MapData finds.
#define EXPECT_MAP_VALID(map)                                       \
    do {                                                            \
        std::vector<std::string> problems_ = Validate_MapData(map); \
        std::string joined_;                                        \
        for (const auto& p_ : problems_) joined_ += p_ + "\n";      \
        EXPECT_TRUE(problems_.empty()) << joined_;                  \
    } while (0)

// The map as the map file writer stores it: the tests compare these bytes
// to show that a refused or cancelled command left a map exactly as it was.
inline std::string Map_Bytes(const Map_Data& map) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(map, w)) << w.Error();
    return w.Bytes();
}

// The tests' own style presets for reading maps (the defaults built with no
// base font, as the program's are before its options are read).
inline const Style_Presets& Test_Style_Presets() {
    static const Style_Presets presets = Build_Style_Presets(std::string());
    return presets;
}

inline Map_Data Empty_Map() {
    Map_Data m;
    Clear_MapData(m);
    return m;
}

// Appends a line of the given vertices and kind entries (open periods when
// no entries are given).  Returns its number.
inline int32_t Add_Test_Line(Map_Data& map, const std::vector<Point_Data>& pts,
                             const std::vector<LineKind_Time>& kinds = {{0, -1, -1}}) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Line_Num;
    Redim_Line_Data(map, n);
    Map_Line& l = map.Line_Data[n];
    Init_Line(l);
    l.Point_Num = static_cast<int32_t>(pts.size());
    if (!pts.empty()) l.Points = pts;
    l.Kind = kinds;
    l.Kind_Num = static_cast<int32_t>(kinds.size());
    info.Line_Num = n + 1;
    return n;
}

// Appends an object of a group with one name entry and the given elements
// (line numbers or member objects, each in use at every date).
inline int32_t Add_Test_Object(Map_Data& map, int32_t group, const std::string& name,
                               const std::vector<int32_t>& elements, int32_t start = -1, int32_t end = -1,
                               int16_t shape = Shape_Polygon) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t n = info.Object_Num;
    Redim_Object_Data(map, n);
    Map_Object& o = map.Object_Data[n];
    Init_Object(o);
    o.Kind = group;
    o.Shape = shape;
    o.Names[0].Name1 = name;
    o.Names[0].Start = start;
    o.Names[0].End = end;
    o.Element.clear();
    for (int32_t e : elements) o.Element.push_back(Object_Element{e, 0, {}});
    o.Element_Num = static_cast<int32_t>(elements.size());
    info.Object_Num = n + 1;
    return n;
}

// Makes group g an aggregated group (flags for every group).
inline void Make_Aggregated(Map_Data& map, int32_t g) {
    Object_Kind& k = map.ObjectKind_Data[g];
    k.Type = ObjGroup_Aggregated;
    k.Use_ObjGroup.assign(static_cast<std::size_t>(map.Current_Map_Info.ObjectKind_Num), true);
}

inline Line_Pattern Test_Pattern(int32_t color, float width = 1.0f) {
    Line_Pattern p;
    p.Main.Style = 0;
    p.Main.Color = color;
    p.Main.Width = width;
    return p;
}

// A random but consistent map: Japanese and ASCII names, periods, spare
// array slots beyond the counts, unsized arrays, an aggregated group whose
// members are objects of normal groups.
inline Map_Data Random_Map(uint32_t seed, int32_t objects = 40, int32_t lines = 60) {
    std::mt19937 rng(seed);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    auto coord = [&] { return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng); };
    static const char* const words[] = {"東京都", "千代田区", "島田", "ヶ丘", "①番", "㈱", "髙橋", "Road", "", "～"};
    auto word = [&] { return std::string(words[pick(0, 9)]) + std::to_string(pick(0, 99)); };
    auto date = [&] { return pick(0, 3) == 0 ? -1 : pick(1900, 2030) * 10000 + pick(1, 365); };

    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.North_Angle = 3.5f;
    h.Scale_Value = 1000;
    h.Scale_Unit = "km";
    h.Comment = "試験用の地図\r\n2行目";
    h.Time_Mode = true;
    h.Extent = {-1000, -1000, 1000, 1000};
    h.Coordinate = {System_LatLong, Datum_JGD2000, 9, Map_Projection::Mercator, {139.5f, 35.25f}};
    m.Map_Precision = {1, 0};
    m.Map_Compass.Visible = true;
    m.Map_Compass.X = 10;
    m.Map_Compass.Direction_Text = {"北", "南", "西", "東"};
    m.Map_Compass.Mark.Word = "N";
    m.Map_Compass.Font.Face = "ＭＳ ゴシック";

    const int32_t kinds = pick(1, 4);
    for (int32_t k = 0; k < kinds; ++k) {
        Line_Pattern p;
        p.Main.Color = pick(0, 0xFFFFFF);
        p.Cross.Part[1].Mark.Word = word();
        Add_LineKind(m, "線種" + std::to_string(k), p, pick(-1, 3));
    }
    const int32_t normal_groups = pick(1, 3);
    for (int32_t g = 0; g < normal_groups; ++g) {
        Add_ObjectKind(m, "グループ" + std::to_string(g), static_cast<int16_t>(pick(-1, 2)), -1);
        for (int32_t k = 0; k < kinds; ++k) m.ObjectKind_Data[g].Use_LineKind[k] = pick(0, 1) == 1;
        if (pick(0, 1)) Add_DefAttr_Item(m, g, "人口", "人");
    }
    const int32_t agg = Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Make_Aggregated(m, agg);
    // A kind with a pattern tied to a group.
    Line_Kind& lk = m.LineKind_Data[0];
    lk.Pattern_Num = 2;
    lk.Pattern.push_back(Test_Pattern(7));
    lk.Pattern_Link = {{0, false}, {agg, true}};

    for (int32_t i = 0; i < lines; ++i) {
        std::vector<Point_Data> pts(static_cast<std::size_t>(pick(0, 6)));
        for (auto& p : pts) p = {coord(), coord()};
        std::vector<LineKind_Time> kt;
        for (int32_t e = 0, n = pick(1, 3); e < n; ++e) kt.push_back({pick(0, kinds - 1), date(), date()});
        const int32_t l = Add_Test_Line(m, pts, kt);
        Map_Line& line = m.Line_Data[l];
        if (pick(0, 3) == 0) line.Points.push_back({1, 2});   // spare vertex slot
        if (pick(0, 3) == 0) line.Kind.push_back({0, 5, 6});  // spare kind slot
        line.End_Connect = static_cast<int16_t>(pick(0, 3));
        line.Use_Num = pick(0, 4);
        line.Rect = {coord(), coord(), coord(), coord()};
        line.Edit_Target = pick(0, 1);
        line.Work_Flag = pick(0, 1);
    }
    for (int32_t i = 0; i < objects; ++i) {
        const bool aggregated = i > 2 && pick(0, 4) == 0;
        std::vector<int32_t> el;
        for (int32_t e = 0, n = pick(0, 4); e < n; ++e) el.push_back(aggregated ? pick(0, 2) : pick(0, lines - 1));
        const int32_t o = Add_Test_Object(m, aggregated ? agg : pick(0, normal_groups - 1), word(), el, date(), date(),
                                          static_cast<int16_t>(pick(0, 2)));
        Map_Object& ob = m.Object_Data[o];
        if (aggregated) ob.Kind = agg;
        ob.Names[0].Name2 = pick(0, 1) ? word() : "";
        for (int32_t n = 0, extra = pick(0, 2); n < extra; ++n) ob.Names.push_back({word(), "", date(), date()});
        ob.Name_Num = static_cast<int32_t>(ob.Names.size()) - (pick(0, 3) == 0 && ob.Names.size() > 1 ? 1 : 0);
        ob.Center[0] = {coord(), coord(), date(), date()};
        if (pick(0, 2) == 0) {
            ob.Center.push_back({coord(), coord(), date(), -1});
            ob.Center_Num = 2;
        }
        for (Object_Element& e : ob.Element)
            if (pick(0, 2) == 0) {
                e.Span = {{date(), date()}, {date(), -1}};
                e.Span_Num = pick(1, 2);
            }
        if (pick(0, 3) == 0) ob.Element.push_back({0, 0, {}});  // spare element slot
        if (pick(0, 3) == 0) {
            ob.Succession = {{pick(-1, i), date()}};
            ob.Succession_Num = 1;
        }
        ob.Rect = {coord(), coord(), coord(), coord()};
        ob.DefAttr_Data = pick(0, 1) ? "1200\t南" : "";
        ob.Edit_Target = pick(0, 1);
    }
    return m;
}

// A progress label that writes down what it is told.
struct Progress_Recorder : ProgressLabel {
    std::vector<std::string> calls;
    void Start(const std::string& caption, int64_t maximum) override {
        calls.push_back("start " + caption + " " + std::to_string(maximum));
    }
    void Set_Value(int64_t v) override { calls.push_back("value " + std::to_string(v)); }
    void Set_Visible(bool v) override { calls.push_back(v ? "show" : "hide"); }
};

// A progress whose window offers a stop, pressed at its `Stop_At`th
// question (0: never); it counts the questions and keeps its visibility.
struct Scripted_Stop : ProgressLabel, Run_Stop {
    int Stop_At = 0;
    mutable int Asked = 0;
    bool Visible = false;
    void Start(const std::string&, int64_t) override {}
    void Set_Value(int64_t) override {}
    void Set_Visible(bool visible) override { Visible = visible; }
    bool Stop_Asked() const override { return ++Asked >= Stop_At && Stop_At > 0; }
};

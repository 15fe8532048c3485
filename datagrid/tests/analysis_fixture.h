// A small map for the analysis tools: an area group whose objects are one
// closed line each and a point group, on a plane map of 1 map unit per km
// (or a latitude/longitude map), with layers of named rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "datagrid/analysis.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"

namespace analysis_test {

struct Map_Fixture {
    Map_Data map;
    Attribute_Data ad;
    Attribute_Env env{&map, nullptr, 1};

    Map_Fixture() {
        Clear_MapData(map);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        Add_ObjectKind(map, "面", Shape_Polygon, -1);
        Add_ObjectKind(map, "点", Shape_Point, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        map.Current_Map_Info.Scale_Value = 1;
        map.Current_Map_Info.Scale_Unit = "km";
        map.Current_Map_Info.Coordinate.System = System_None;
    }
    // A polygon object of one closed line through the points.
    int32_t Polygon(const std::string& name, std::vector<Point_Data> ring, Point_Data center) {
        ring.push_back(ring.front());
        const int32_t l = map.Current_Map_Info.Line_Num++;
        map.Line_Data.resize(static_cast<size_t>(l + 1));
        Init_Line(map.Line_Data[static_cast<size_t>(l)]);
        map.Line_Data[static_cast<size_t>(l)].Points = ring;
        map.Line_Data[static_cast<size_t>(l)].Point_Num = static_cast<int32_t>(ring.size());
        Set_Line_Rect(map, l);
        const int32_t n = map.Current_Map_Info.Object_Num++;
        map.Object_Data.resize(static_cast<size_t>(n + 1));
        Map_Object& o = map.Object_Data[static_cast<size_t>(n)];
        Init_Object(o);
        o.Kind = 0;
        o.Shape = Shape_Polygon;
        o.Names[0].Name1 = name;
        o.Center[0] = {center.X, center.Y};
        o.Element.push_back(Object_Element{l, 0, {}});
        o.Element_Num = 1;
        Set_Object_Rect(map, n);
        return n;
    }
    int32_t Point(const std::string& name, float x, float y) {
        Add_PointObject(map, 1, name, "", x, y);
        const int32_t n = map.Current_Map_Info.Object_Num - 1;
        map.Object_Data[static_cast<size_t>(n)].Shape = Shape_Point;
        Set_Object_Rect(map, n);
        return n;
    }
    // A layer whose rows are the objects, named as the map names them.
    int32_t Layer(const std::string& name, int16_t kind, const std::vector<int32_t>& objects, int32_t date = -1) {
        const int32_t L = ad.Data_Info.Layer_Num;
        Add_Layer(ad, env, name, kind, date, static_cast<int32_t>(objects.size()), 0);
        for (size_t r = 0; r < objects.size(); ++r) {
            Layer_Object& lo = ad.Layer_Objects[static_cast<size_t>(ad.Layers[static_cast<size_t>(L)].First_Object) + r];
            lo.Object_Number = objects[r];
            lo.Kind = Layer_Object_Kind::Map_Object;
            lo.Name = map.Object_Data[static_cast<size_t>(objects[r])].Names[0].Name1;
        }
        return L;
    }
    int32_t Item(int32_t layer, const std::string& title, const std::string& unit, const std::vector<std::string>& texts) {
        const int32_t i = ad.Layers[static_cast<size_t>(layer)].Item_Num;
        EXPECT_TRUE(Add_DataItem(ad, env, layer, title, unit, texts, true));
        return i;
    }
};

// Records the progress and stops after `stop_at` steps (-1 never).
struct Progress_Script : Analysis_Progress {
    int64_t stop_at = -1, steps = 0, maximum = 0;
    std::string caption;
    bool finished = false;
    void Start(const std::string& c, int64_t m) override {
        caption = c;
        maximum = m;
    }
    bool Step(int64_t) override { return stop_at < 0 || steps++ < stop_at; }
    void Finish() override { finished = true; }
};

}  // namespace analysis_test

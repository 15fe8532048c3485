/*
 * Collects the areas that confine a layer's drawing, has them merged into one polygon and sets
 * that as the clip. Set_Dummy_Area_Clip fills the Clip_State that Release_Clip_Region later needs,
 * so a release belongs only after a call that returned true.
 */
#include "draw/area_clip.h"

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "mapdata/time_query.h"

namespace {

bool Is_Area_Object(const Map_Data& map, int32_t object) {
    return object >= 0 && object < map.Current_Map_Info.Object_Num &&
           static_cast<size_t>(object) < map.Object_Data.size() && map.Object_Data[object].Shape == Shape_Polygon;
}

}  // namespace

int32_t Get_Dummy_Area_Polygons(Map_Draw_Pass& pass, int32_t layer, bool own_areas, bool dummy_areas,
                                Screen_Polygon& polygon) {
    polygon.Clear();
    const Layer_Data& ly = pass.Attr.Layers[layer];
    const Map_Data& map = pass.Map;
    // Holds row numbers of the layer or object numbers of the map, never both; `rows` records
    // which, and Make_Union_Polygon is told through !rows. Own areas therefore exclude the dummy
    // ones, even when both are asked for.
    std::vector<int32_t> areas;
    bool rows = false;
    if (ly.Shape == Layer_Area && own_areas) {
        rows = true;
        for (int32_t r = 0; r < ly.Object_Num; ++r)
            if (Check_LayerObject_in_View(pass.Attr, map, pass.View(), r, layer)) areas.push_back(r);
    } else if (dummy_areas) {
        for (int32_t i = 0; i < ly.Dummy_Num && static_cast<size_t>(i) < ly.Dummy_Objects.size(); ++i) {
            const int32_t o = ly.Dummy_Objects[i].Object_Number;
            if (Is_Area_Object(map, o) && Check_Object_in_View(map, pass.View(), o)) areas.push_back(o);
        }
        if (Check_Layer_DummyGroup(pass.Attr, layer)) {
            for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
                const int32_t g = map.Object_Data[o].Kind;
                // Dummy_Group is indexed by the object's Kind, and kinds without an entry are
                // passed over.
                if (g < 0 || static_cast<size_t>(g) >= ly.Dummy_Group.size() || !ly.Dummy_Group[g]) continue;
                // Group members are chosen by existence at the layer's date, whereas listed
                // dummies must pass the view check.
                if (Is_Area_Object(map, o) && Check_Object_Exist_at_Time(map, o, ly.Date)) areas.push_back(o);
            }
        }
    }
    if (areas.empty()) return 0;
    return Make_Union_Polygon(pass, areas, layer, !rows, polygon);
}

bool Set_Dummy_Area_Clip(Map_Draw_Pass& pass, int32_t layer, bool own_areas, bool dummy_areas, Clip_State& state) {
    Screen_Polygon poly;
    if (Get_Dummy_Area_Polygons(pass, layer, own_areas, dummy_areas, poly) == 0) return false;
    Set_Clip_PolyPolygon(poly.Part_Count(), poly.Points.data(), poly.Parts.data(), state, pass.DC);
    return true;
}

void Release_Clip_Region(Map_Draw_Pass& pass, Clip_State& state) { Restore_Clip(state, pass.DC); }

// Confining a layer's drawing to areas: its area-shaped dummy objects and
// the area objects of its dummy groups (the layer's clip flag), or its own
// area rows (the isoline option "ポリゴン内部のみ描画").  The union of the
// areas becomes a clip of the canvas, intersected with any clip in force;
// clips nest and are released in reverse order.
#pragma once

#include <cstdint>

#include "draw/line_points.h"
#include "draw/primitives.h"

// The union polygon of the areas; returns its part count (0: no area).
int32_t Get_Dummy_Area_Polygons(Map_Draw_Pass& pass, int32_t layer, bool own_areas, bool dummy_areas,
                                Screen_Polygon& polygon);
// True when a clip was set (state then restores it); false when there are
// no areas and the canvas was left alone.
bool Set_Dummy_Area_Clip(Map_Draw_Pass& pass, int32_t layer, bool own_areas, bool dummy_areas, Clip_State& state);
void Release_Clip_Region(Map_Draw_Pass& pass, Clip_State& state);

/*
 * Brackets an import: the header functions describe a new map's units and coordinate system before
 * it is filled, and the finishing function completes it afterwards. Finishing runs in two passes
 * whose flags complement each other, so no flagged step is repeated. Representative points and
 * links are set between them.
 */
#include "importers/import_finish.h"

#include "common/program_settings.h"
#include "common/text_file.h"
#include "mapops/import_session.h"
#include "mapdata/area.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"

void Finish_With_Representative_Points(Map_Data& map, const std::string& link_text, const Map_Import_Env& env,
                                       ProgressLabel* progress,
                                       const std::function<bool(const Map_Object&)>& recompute) {
    // Settings may be null and then gives default options; Styles is dereferenced unchecked, so it
    // must be set.
    const Program_Option_Info options = env.Settings ? env.Settings->Program_Option : Program_Option_Info{};
    Finish_Imported_Map(map, {true, true, false, false}, options, *env.Styles, progress);
    const int32_t n = map.Current_Map_Info.Object_Num;
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("代表点設定中", n);
    }
    for (int32_t i = 0; i < n; ++i) {
        if (progress && i % 10 == 0) progress->Set_Value(i);
        Map_Object& o = map.Object_Data[std::size_t(i)];
        // Skipping here leaves Center as the reader stored it.
        if (recompute && !recompute(o)) continue;
        // Starting from the present centre means an object neither line nor polygon gets its own
        // values written back.
        float x = o.Center[0].X, y = o.Center[0].Y;
        if (o.Shape == Shape_Line)
            Get_Object_LinePoint(map, i, x, y);
        else if (o.Shape == Shape_Polygon)
            Get_Object_InnerPoint(map, i, x, y, 0);
        o.Center[0].X = x;
        o.Center[0].Y = y;
    }
    if (progress) progress->Set_Visible(false);
    if (!link_text.empty()) Set_ObjectGroup_LineKind_Link(map, link_text);
    Finish_Imported_Map(map, {false, false, true, true}, options, *env.Styles, progress);
}

void Set_LatLong_Header(Map_Info& info, const std::string& comment, Geodetic_Datum datum, Point_Data center) {
    info.Scale_Unit = "km";
    info.Scale_Value = 1;
    info.Comment = comment;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = datum;
    info.Coordinate.Projection = Map_Projection::Sanson;
    info.Coordinate.Center = center;
}

// Projection and centre stay as they were, since only the zone is set here.
void Set_Plane_Header(Map_Info& info, const std::string& comment, Geodetic_Datum datum, int32_t zone) {
    info.Scale_Unit = "km";
    info.Scale_Value = 1000;
    info.Comment = comment;
    info.Coordinate.System = System_Plane;
    info.Coordinate.Datum = datum;
    info.Coordinate.Zone = int16_t(zone);
}

/*
 * Conversion runs in two passes over one fixed sequence of points, line vertices first and object
 * representative points after them. The first pass takes each point back to longitude and latitude
 * under the current header and forward under a changed copy, collecting the results in one flat
 * vector. The second pass writes them back by position alone. Only then does the header change,
 * and the rectangles, extent and compass are renewed from the new coordinates. The central
 * longitude is chosen by a separate function and passed in.
 */
#include "geominput/projection_convert.h"

#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "common/program_settings.h"
#include "mapdata/map_compass.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// Map coordinates farther from the centre than the earth's circumference
// (km) are no map any more: a point near a pole in Mercator or Miller.
constexpr double Coordinate_Limit = 40000;

}  // namespace

bool Get_Convert_Center(const Map_Data& map, int32_t choice, const std::string& text, float& center,
                        std::string& message) {
    const Map_Info& info = map.Current_Map_Info;
    if (choice == 0) {
        center = info.Coordinate.Center.X;
    } else if (choice == 1) {
        // Extent is in map coordinates, so it is turned into degrees under the current header
        // first; a west edge of 135 and an east edge of 145 give 140.
        const Rect_Data r = Get_IdoKedo_Rect(info.Extent, info);
        center = (r.X1 + r.X2) / 2;
    } else {
        if (text.empty()) {
            message = "中央経線の経度を指定してください。";
            return false;
        }
        const float x = float(Lenient_Number_Value(text));
        // Written as a negated range so that NaN, which fails both comparisons, is refused too;
        // -180 and 180 themselves pass.
        if (!(x >= -180 && x <= 180)) {
            message = "中央経線の指定値は-180～180の間です。";
            return false;
        }
        center = x;
    }
    return true;
}

bool Convert_Map_Projection(Map_Data& map, Map_Projection projection, float center, const Program_Option_Info& program,
                            const Style_Presets& presets, std::string& message) {
    Map_Info& info = map.Current_Map_Info;
    // The header itself must keep the old projection and centre until the last point is read,
    // because the inverse step depends on them.
    Map_Info target = info;
    target.Coordinate.Projection = projection;
    target.Coordinate.Center.X = center;
    // Every new point first, so that a point the new projection cannot hold
    // refuses the whole conversion before anything changes.
    std::vector<Point_Data> converted;
    auto convert = [&](float x, float y) {
        float lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, x, y, info);
        Point_Data p{x, y};
        IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, target);
        const bool ok = std::isfinite(p.X) && std::isfinite(p.Y) && std::abs(p.X) < Coordinate_Limit &&
                        std::abs(p.Y) < Coordinate_Limit;
        converted.push_back(p);
        return ok;
    };
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[std::size_t(i)];
        for (int32_t j = 0; j < l.Point_Num; ++j)
            if (!convert(l.Points[std::size_t(j)].X, l.Points[std::size_t(j)].Y)) {
                message = "変換後の投影法では表せない点（緯度が±90度に近い点）があるため変換できません。";
                return false;
            }
    }
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[std::size_t(i)];
        for (int32_t j = 0; j < o.Center_Num; ++j)
            if (!convert(o.Center[std::size_t(j)].X, o.Center[std::size_t(j)].Y)) {
                message = "変換後の投影法では表せない点（緯度が±90度に近い点）があるため変換できません。";
                return false;
            }
    }
    // k follows the order in which the first pass filled the vector. Both loops must visit the
    // same points in the same order, or every later point receives another one's coordinates.
    std::size_t k = 0;
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[std::size_t(i)];
        for (int32_t j = 0; j < l.Point_Num; ++j) l.Points[std::size_t(j)] = converted[k++];
    }
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[std::size_t(i)];
        for (int32_t j = 0; j < o.Center_Num; ++j) {
            // Only X and Y are replaced; whatever else the entry carries stays.
            o.Center[std::size_t(j)].X = converted[k].X;
            o.Center[std::size_t(j)].Y = converted[k].Y;
            ++k;
        }
    }
    info.Coordinate.Projection = projection;
    info.Coordinate.Center.X = center;
    for (int32_t i = 0; i < info.Line_Num; ++i) Set_Line_Rect(map, i);
    Set_All_Object_Rect(map);
    Rect_Data extent;
    // When no rectangle can be obtained, the former extent is kept.
    if (Get_Map_Rect(map, extent)) info.Extent = extent;
    Init_Compass_Setting(map, presets.Default_Mark_Info, presets.Default_Font_Info, program.Compass_Shape,
                         program.Compass_Size);
    return true;
}

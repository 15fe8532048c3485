/*
 * Matches pasted rows of names and coordinates to map objects, then moves those objects'
 * representative points. Reading builds one name index for the whole table and leaves the map
 * unchanged; Apply_CenterPoints converts and writes the rows marked usable. Rows carry object
 * numbers, so the objects must keep their numbering between the two calls.
 */
#include "editordialogs/center_points.h"

#include <cmath>

#include "common/numbers.h"
#include "editordialogs/clip_table.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

CenterPoint_Reading Read_CenterPoint_Table(const Map_Data& map, const Name_Match_Rules& rules,
                                           const std::string& text, bool longitude_first, int32_t date) {
    CenterPoint_Reading r;
    String_Table table;
    std::vector<int32_t> kept;
    if (!Read_Clip_Rows(text, 3, "データがありません。", table, kept, r.Message)) return r;
    ObjectName_Index_Info index;
    Make_ObjectName_Index(map, rules, index);
    const Object_Name_Normalizer normalizer(rules);
    for (int32_t i : kept) {
        CenterPoint_Row row;
        row.Line = i + 1;
        row.Name = table.Cell(i, 0);
        row.Usable = true;
        row.Object = row.Name.empty() ? -1 : Get_ObjectNumber_by_Name(index, normalizer, row.Name, date);
        if (row.Object == -1) {
            row.Status = "該当オブジェクト名なし";
            row.Usable = false;
        }
        // Coordinates are examined even when the name failed, and a fault found here replaces the
        // earlier status. A row with both faults reports only the coordinate one.
        const std::string& a = table.Cell(i, 1);
        const std::string& b = table.Cell(i, 2);
        if (!a.empty() && !b.empty()) {
            const float va = float(Lenient_Number_Value(a)), vb = float(Lenient_Number_Value(b));
            row.Latitude = longitude_first ? vb : va;
            row.Longitude = longitude_first ? va : vb;
            row.Has_Coordinates = true;
            // The negated comparison also catches a latitude that is not a number, since NaN <= 90
            // is false. Longitude only has to be finite.
            if (!(std::fabs(row.Latitude) <= 90) || !std::isfinite(row.Longitude)) {
                row.Status = "緯度不適切";
                row.Usable = false;
            }
        } else {
            row.Status = "緯度経度未設定";
            row.Usable = false;
        }
        if (row.Usable) {
            row.Status = "OK";
            ++r.Usable;
        } else {
            r.Failures += std::to_string(row.Line) + "行目\t" + row.Name + "\t" + row.Status + "\r\n";
        }
        r.Rows.push_back(std::move(row));
    }
    r.Read = true;
    if (r.Usable == 0) r.Message = "有効なオブジェクトがありません。";
    return r;
}

int32_t Apply_CenterPoints(Map_Data& map, const std::vector<CenterPoint_Row>& rows) {
    int32_t written = 0;
    for (const CenterPoint_Row& row : rows) {
        // Numbers are checked again because the rows come from the caller and may not fit this
        // map.
        if (!row.Usable || row.Object < 0 || row.Object >= map.Current_Map_Info.Object_Num) continue;
        Map_Object& o = map.Object_Data[size_t(row.Object)];
        if (o.Center.empty()) continue;
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, row.Longitude, row.Latitude, map.Current_Map_Info);
        o.Center[0].X = x;
        o.Center[0].Y = y;
        ++written;
    }
    if (written > 0) {
        Set_All_Object_Rect(map);
        Rect_Data extent;
        // The old extent stays unless Get_Map_Rect reports success.
        if (Get_Map_Rect(map, extent)) map.Current_Map_Info.Extent = extent;
    }
    return written;
}

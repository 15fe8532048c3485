/*
 * Import has two stages: a Read function fills a table or returns a message, and an Add function
 * writes that table into the map without checking it again. Both Add functions turn text pairs
 * into map points through Row_Point and widen the extent through Grow_Extent, sharing a flag taken
 * before anything is added. Lines are assembled in the map's own Edit_Line and stored one at a
 * time. Their end connections are worked out after the last one is stored.
 */
#include "geominput/table_import.h"

#include <cmath>

#include "common/geometry.h"
#include "common/numbers.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

// The map point of a row's north and east texts.
Point_Data Row_Point(const Map_Info& info, const std::string& first, const std::string& second, int32_t sort) {
    // The sort value must be the one the table was read with: with sort 1, "139.75" and "35.68"
    // become east 139.75 and north 35.68, while sort 0 would swap them.
    const float a = float(Lenient_Number_Value(first)), b = float(Lenient_Number_Value(second));
    const float north = sort == 0 ? a : b, east = sort == 0 ? b : a;
    Point_Data p;
    IdoKedo_to_Zahyo(p.X, p.Y, east, north, info);
    return p;
}

// Grows the extent by the rectangle; a map that held nothing before takes it.
void Grow_Extent(Map_Info& info, const Rect_Data& r, bool& first) {
    // Joining with the extent of an empty map would keep an area where nothing lies, so the first
    // rectangle replaces it.
    if (first) {
        info.Extent = r;
        first = false;
    } else {
        Extend_Rect_by_Rect(r, info.Extent);
    }
}

}  // namespace

bool Read_PointObject_Table(const PointLine_Source& source, String_Table& table, std::string& message) {
    // The shared reader without its latitude check (field 0 is the name here).
    PointLine_Source s = source;
    s.Coordinate_Kind = int16_t(Stored_Number(System_None));
    String_Table raw;
    if (!Read_PointLine_Data(s, raw, message)) return false;
    // The width is tested before the loop below, which reads fields 0 to 2 of each row.
    if (raw.Dim2 < 3) {
        message = "横方向のデータが足りません。";
        return false;
    }
    table = {};
    table.Resize(0, 3);
    for (int32_t i = 0; i < raw.Dim1; ++i) {
        // A row with only some of its fields empty is kept here, so that the later checks can
        // refuse it with a message.
        if (raw.Cell(i, 0).empty() && raw.Cell(i, 1).empty() && raw.Cell(i, 2).empty()) continue;
        const int32_t row = table.Dim1;
        table.Resize(row + 1, 3);
        for (int32_t j = 0; j < 3; ++j) table.Cell(row, j) = raw.Cell(i, j);
    }
    if (table.Dim1 == 0) {
        message = "データがありません。";
        return false;
    }
    // The kind is taken from the caller's source because the copy had its own cleared. Latitude
    // sits in field 1 for sort 0, otherwise in field 2, and exactly 90 passes.
    if (source.Coordinate_Kind == Stored_Number(System_LatLong)) {
        const int32_t lat = source.Sort == 0 ? 1 : 2;
        for (int32_t i = 0; i < table.Dim1; ++i)
            if (!(std::abs(float(Lenient_Number_Value(table.Cell(i, lat)))) <= 90)) {
                message = "緯度が90度を超えています。（" + table.Cell(i, 0) + "）";
                return false;
            }
    }
    for (int32_t i = 0; i < table.Dim1; ++i) {
        if (table.Cell(i, 0).empty()) {
            message = "オブジェクト名が入っていない箇所があります。（" + std::to_string(i + 1) + "行目）";
            return false;
        }
        if (table.Cell(i, 1).empty() || table.Cell(i, 2).empty()) {
            message = "数値が入っていない箇所があります。（" + table.Cell(i, 0) + "）";
            return false;
        }
    }
    return true;
}

int32_t Add_PointObjects_from_Table(Map_Data& map, const String_Table& table, int32_t sort, int32_t group) {
    Map_Info& info = map.Current_Map_Info;
    // This has to be asked before the first object is appended, since afterwards the map is no
    // longer empty.
    bool first = !Check_MapData_Exists(map);
    for (int32_t i = 0; i < table.Dim1; ++i) {
        const Point_Data p = Row_Point(info, table.Cell(i, 1), table.Cell(i, 2), sort);
        Add_PointObject(map, group, table.Cell(i, 0), "", p.X, p.Y);
        Grow_Extent(info, Rect_Data{p.X, p.Y, p.X, p.Y}, first);
    }
    return table.Dim1;
}

bool Read_Line_Table(const PointLine_Source& source, String_Table& table, std::string& message) {
    return Read_PointLine_Data(source, table, message);
}

int32_t Add_Lines_from_Table(Map_Data& map, const String_Table& table, int32_t sort, int32_t line_kind) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t before = info.Line_Num;
    bool first = !Check_MapData_Exists(map);
    Map_Line& line = map.Edit_Line;
    auto start = [&] {
        Init_Line(line);
        line.Edit_Target = true;
        line.Use_Num = 0;
        line.Kind_Num = 1;
        line.Kind.assign(1, LineKind_Time{line_kind, -1, -1});
        line.Point_Num = 0;
        line.Points.clear();
        line.Points.reserve(std::size_t(table.Dim1));
    };
    auto finish = [&] {
        line.Points.resize(std::size_t(line.Point_Num));
        // Line_Num is one past the last index, so the buffer is appended as a new line, found at
        // Line_Num - 1 from then on.
        Set_Line_from_Buffer(map, info.Line_Num);
        Set_Line_Rect(map, info.Line_Num - 1);
        Grow_Extent(info, map.Line_Data[std::size_t(info.Line_Num - 1)].Rect, first);
    };
    start();
    for (int32_t i = 0; i < table.Dim1; ++i) {
        if (table.Cell(i, 0).empty()) {
            // Leading or repeated separators find no points and make no line: rows A, B, empty,
            // empty, C give two lines, the second with one point.
            if (line.Point_Num > 0) {
                finish();
                start();
            }
            continue;
        }
        line.Points.push_back(Row_Point(info, table.Cell(i, 0), table.Cell(i, 1), sort));
        ++line.Point_Num;
    }
    // The table need not end with a separator, so a line still in the buffer is stored here.
    if (line.Point_Num > 0) finish();
    // Done last because a line may meet one that stands later in the table.
    for (int32_t l = before; l < info.Line_Num; ++l)
        map.Line_Data[std::size_t(l)].End_Connect = int16_t(Get_Line_Connect_Type(map, l, 0));
    return info.Line_Num - before;
}

std::string Table_Column_Title(int32_t column, int32_t sort, int16_t coordinate_kind) {
    // Column 0 with sort 0 and column 1 with sort 1 are both north; the mixed pairs are east.
    const bool north = (column == 0) == (sort == 0);
    if (coordinate_kind == Stored_Number(System_LatLong)) return north ? "緯度\"" : "経度";
    if (coordinate_kind == Stored_Number(System_Plane)) return north ? "Ｘ" : "Ｙ";
    return {};
}

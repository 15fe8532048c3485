/*
 * Writes table rows as Tab-separated lines, turns such lines into map points, and supplies the
 * labels for choosing the coordinate order. A sort of 0 means latitude first, and
 * PointLine_Map_Points and PointLine_Column_Title must get the same sort for the titles to match
 * the points.
 */
#include "output/figure_import.h"

#include <cmath>

#include "common/numbers.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

std::string PointLine_Text(const String_Table& table) {
    std::string out;
    for (int32_t i = 0; i < table.Dim1; ++i) out += table.Cell(i, 0) + "\t" + table.Cell(i, 1) + "\r\n";
    return out;
}

std::vector<Point_Data> PointLine_Map_Points(const std::string& text, int32_t sort, const Map_Info& map) {
    String_Table t;
    Split_Text_Lines(text, t, 2);
    std::vector<Point_Data> out;
    // The test on Dim2 keeps the read of the second column in range.
    for (int32_t i = 0; i < t.Dim1 && t.Dim2 >= 2; ++i) {
        if (t.Cell(i, 0).empty()) continue;
        const float a = float(Lenient_Number_Value(t.Cell(i, 0))), b = float(Lenient_Number_Value(t.Cell(i, 1)));
        const float lat = sort == 0 ? a : b, lon = sort == 0 ? b : a;
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, map);
        out.push_back(p);
    }
    return out;
}

std::string PointLine_Sort_Caption(int32_t index, int16_t coordinate_kind) {
    return Table_Sort_Caption(index, coordinate_kind, false);
}

std::string PointLine_Datum_Label(Geodetic_Datum datum) {
    const char* name = datum == Datum_Tokyo ? "日本測地系" : datum == Datum_JGD2000 ? "世界測地系" : "指定なし";
    return std::string("※地図ファイルの測地系／") + name;
}

std::string PointLine_Column_Title(int32_t column, int32_t sort, int16_t coordinate_kind) {
    // True for the column with the first coordinate: column 0 when sort is 0, column 1 otherwise.
    const bool first = (column == 0) == (sort == 0);
    if (coordinate_kind == Stored_Number(System_LatLong)) return first ? "緯度" : "経度";
    if (coordinate_kind == Stored_Number(System_Plane)) return first ? "Ｘ" : "Ｙ";
    return {};
}

#include "output/figure_import.h"

#include <cmath>

#include "common/numbers.h"
#include "common/text_file.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

bool Read_PointLine_Data(const PointLine_Source& source, String_Table& table, std::string& message) {
    table = {};
    if (source.Method == 0) {
        if (source.File_Path.empty()) {
            message = "ファイルを指定してください。";
            return false;
        }
        std::string error;
        if (Read_Text_File(source.File_Path, table, &error) < 0) {
            message = error.empty() ? source.File_Path + "を読み込めませんでした。" : error;
            return false;
        }
    } else {
        Split_Text_Lines(source.Clipboard_Text, table, 2);
        for (std::string& cell : table.Cells) {
            const std::size_t a = cell.find_first_not_of(" \t"), b = cell.find_last_not_of(" \t");
            cell = a == std::string::npos ? std::string() : cell.substr(a, b - a + 1);
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
        }
    }
    if (table.Dim1 == 0) {
        message = "データがありません。";
        return false;
    }
    if (table.Dim2 < 2) {
        message = "横方向のデータが足りません。";
        return false;
    }
    if (source.Coordinate_Kind == 0) {
        const int32_t lat = source.Sort == 0 ? 0 : 1;
        for (int32_t i = 0; i < table.Dim1; ++i)
            if (std::abs(Lenient_Number_Value(table.Cell(i, lat))) > 90) {
                message = "緯度が90度を超えています。";
                return false;
            }
    }
    return true;
}

std::string PointLine_Text(const String_Table& table) {
    std::string out;
    for (int32_t i = 0; i < table.Dim1; ++i) out += table.Cell(i, 0) + "\t" + table.Cell(i, 1) + "\r\n";
    return out;
}

std::vector<Point_Data> PointLine_Map_Points(const std::string& text, int32_t sort, const Map_Info& map) {
    String_Table t;
    Split_Text_Lines(text, t, 2);
    std::vector<Point_Data> out;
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
    if (coordinate_kind == 1) return index == 0 ? "Ｘ－Ｙ" : "Ｙ－Ｘ";
    return index == 0 ? "緯度－経度" : "経度－緯度";
}

std::string PointLine_Datum_Label(int16_t datum) {
    const char* name = datum == 0 ? "日本測地系" : datum == 1 ? "世界測地系" : "指定なし";
    return std::string("※地図ファイルの測地系／") + name;
}

std::string PointLine_Column_Title(int32_t column, int32_t sort, int16_t coordinate_kind) {
    const bool first = (column == 0) == (sort == 0);
    if (coordinate_kind == 0) return first ? "緯度" : "経度";
    if (coordinate_kind == 1) return first ? "Ｘ" : "Ｙ";
    return {};
}

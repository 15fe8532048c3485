/*
 * Brings coordinate rows from either source into one String_Table and then puts both through the
 * same checks. The checks run from cheapest to most specific: some rows, two columns, then the
 * latitude range. A false result leaves the reason in message, or an empty message when the user
 * stopped the reading.
 */
#include "common/coordinate_table.h"

#include <cmath>

#include "common/numbers.h"
#include "common/text_file.h"

bool Read_PointLine_Data(const PointLine_Source& source, String_Table& table, std::string& message) {
    table = {};
    if (source.Method == 0) {
        if (source.File_Path.empty()) {
            message = "ファイルを指定してください。";
            return false;
        }
        std::string error;
        bool stopped = false;
        if (Read_Text_File(source.File_Path, table, source.Ask_Code_Page, stopped, &error) < 0) {
            message = stopped ? "" : error.empty() ? source.File_Path + "を読み込めませんでした。" : error;
            return false;
        }
    } else {
        if (source.Clipboard_Stopped) {
            message.clear();
            return false;
        }
        Split_Text_Lines(source.Clipboard_Text, table, 2);
        for (std::string& cell : table.Cells) {
            // A blank-only cell gives npos for both positions and must become empty here, since
            // substr from npos would throw.
            const std::size_t a = cell.find_first_not_of(" \t"), b = cell.find_last_not_of(" \t");
            cell = a == std::string::npos ? std::string() : cell.substr(a, b - a + 1);
            // Quotes go after the outer blanks, so blanks inside them stay; a lone quote is too
            // short to be a pair and is kept.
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
        // The latitude is column 0 for Sort 0 and column 1 otherwise. Exactly 90 or -90 passes,
        // and longitudes are not checked.
        const int32_t lat = source.Sort == 0 ? 0 : 1;
        for (int32_t i = 0; i < table.Dim1; ++i)
            if (std::abs(Lenient_Number_Value(table.Cell(i, lat))) > 90) {
                message = "緯度が90度を超えています。";
                return false;
            }
    }
    return true;
}

std::string Table_Sort_Caption(int32_t index, int16_t coordinate_kind, bool with_name) {
    const bool plane = coordinate_kind == 1;
    const char* first = plane ? "Ｘ" : "緯度";
    const char* second = plane ? "Ｙ" : "経度";
    std::string text = with_name ? "オブジェクト名－" : "";
    text += index == 0 ? first : second;
    text += "－";
    text += index == 0 ? second : first;
    return text;
}

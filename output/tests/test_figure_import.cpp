// Figure point and line import: the checks, the text handed on, and the
// CSV quote rule compared with Python's csv module.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/text_encoding.h"
#include "draw/tests/test_support.h"
#include "mapdata/map_data.h"
#include "output/figure_import.h"
#include "tests/support/outside_tool.h"

namespace {

// Binary mode keeps the CR LF pairs and CP932 bytes as given. The unnamed stream is destroyed at
// the end of its statement, which closes the file before the path is handed to a reader.
std::string Write_Temp(const std::string& name, const std::string& bytes) {
    const std::string path = Process_Temp_Folder() + "/figimport_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(FigureImport, CheckTable) {
    struct Case {
        int32_t method;
        std::string text;  // clipboard text, or CSV file bytes (UTF-8 here, CP932 on disk)
        int32_t sort;
        int16_t kind;
        std::string message;  // "" accepted
        int32_t rows;
    };
    const Case table[] = {
        {1, "35.5\t139.7\r\n", 0, 0, "", 1},
        {1, "139.7\t35.5\r\n", 0, 0, "緯度が90度を超えています。", 0},
        {1, "139.7\t35.5\r\n", 1, 0, "", 1},
        {1, "1\r\n2\r\n3\r\n4\r\n", 0, 0, "横方向のデータが足りません。", 0},
        {1, "", 0, 0, "データがありません。", 0},
        {1, "12000.5\t-35000\r\n", 0, 1, "", 1},  // plane rectangular: no value check
        {1, "abc\t139\r\n", 0, 0, "", 1},         // not a number reads as 0 and passes
        {1, "\t5\r\n1\t2\n", 0, -1, "", 2},       // an empty first field is handed on
        {0, "\"35,5\",139\r\n36,140\r\n", 0, -1, "", 2},
        {0, "", 0, 0, "データがありません。", 0},
    };
    int n = 0;
    for (const Case& k : table) {
        PointLine_Source s;
        s.Method = k.method;
        s.Sort = k.sort;
        s.Coordinate_Kind = k.kind;
        // Method 0 reads the file and Method 1 the clipboard text, so one source is filled per
        // case. n counts the clipboard cases too, so the two CSV cases become case8.csv and
        // case9.csv.
        if (k.method == 0)
            s.File_Path = Write_Temp("case" + std::to_string(n) + ".csv", Utf8_to_Sjis_Lenient(k.text));
        else
            s.Clipboard_Text = k.text;
        ++n;
        String_Table t;
        std::string message;
        // Success and an empty message must go together: a refusal without a text fails on the
        // next check.
        EXPECT_EQ(Read_PointLine_Data(s, t, message), k.message.empty()) << k.text;
        EXPECT_EQ(message, k.message) << k.text;
        if (k.message.empty()) {
            EXPECT_EQ(t.Dim1, k.rows) << k.text;
        }
    }
    // An empty path has its own fixed text, while for a path that cannot be opened just some text
    // is required.
    PointLine_Source none;
    none.Method = 0;
    String_Table t;
    std::string message;
    EXPECT_FALSE(Read_PointLine_Data(none, t, message));
    EXPECT_EQ(message, "ファイルを指定してください。");
    none.File_Path = "/nonexistent/points.csv";
    EXPECT_FALSE(Read_PointLine_Data(none, t, message));
    EXPECT_FALSE(message.empty());
}

TEST(FigureImport, TextHandedOnAndMapPoints) {
    PointLine_Source s;
    // The input holds a quoted field, a third column and an empty first field. In the text handed
    // on the quotes and the 9 are gone, but the second row keeps its leading Tab, so 4 stays in
    // the second column.
    s.Clipboard_Text = "\"1\"\t2\t9\r\n\t4\r\n5\t6\r\n";
    String_Table t;
    std::string message;
    ASSERT_TRUE(Read_PointLine_Data(s, t, message));
    const std::string text = PointLine_Text(t);
    EXPECT_EQ(text, "1\t2\r\n\t4\r\n5\t6\r\n");
    Map_Info plane;
    plane.Coordinate.System = System_Plane;
    plane.Coordinate.Zone = 9;
    const auto p = PointLine_Map_Points(text, 0, plane);
    ASSERT_EQ(p.size(), 2u);  // the row with an empty first field is skipped
    EXPECT_EQ(PointLine_Sort_Caption(0, Stored_Number(System_Plane)), "Ｘ－Ｙ");
    EXPECT_EQ(PointLine_Sort_Caption(1, Stored_Number(System_LatLong)), "経度－緯度");
    EXPECT_EQ(PointLine_Sort_Caption(1, Stored_Number(System_None)), "経度－緯度");
    EXPECT_EQ(PointLine_Datum_Label(Datum_JGD2000), "※地図ファイルの測地系／世界測地系");
    EXPECT_EQ(PointLine_Datum_Label(Datum_None), "※地図ファイルの測地系／指定なし");
    EXPECT_EQ(PointLine_Column_Title(0, 1, Stored_Number(System_LatLong)), "経度");
    EXPECT_EQ(PointLine_Column_Title(1, 0, Stored_Number(System_Plane)), "Ｙ");
    EXPECT_EQ(PointLine_Column_Title(0, 0, Stored_Number(System_None)), "");
}

TEST(FigureImport, CsvQuotesAsPythonsCsvModule) {
    // The shell prints ok only after python3 has imported csv, so a missing interpreter and a
    // failed import both end in the macro.
    if (Run_Command("/usr/bin/python3 -c 'import csv' && echo ok").find("ok") == std::string::npos)
        ZV_SKIP_WITHOUT_TOOL("python3 missing");
    const std::string csv =
        "\"139.7,1\",35.5\r\n"
        "\"東京, 駅\",\"35\"\r\n"
        "  36.1 , 140.2 \r\n"
        "\"a\",\"\"\r\n"
        "1,2,3\r\n"
        ",\r\n";
    const std::string path = Write_Temp("quotes.csv", Utf8_to_Sjis_Lenient(csv));
    PointLine_Source s;
    s.Method = 0;
    s.File_Path = path;
    String_Table t;
    std::string message;
    ASSERT_TRUE(Read_PointLine_Data(s, t, message)) << message;
    // Python: rows of fields, trimmed like ours, one line each, Tab-joined.
    const std::string py =
        "import csv,sys\n"
        "for r in csv.reader(open(sys.argv[1], encoding='cp932', newline='')):\n"
        "    print('\\t'.join(f.strip() for f in r))\n";
    const std::string script = Write_Temp("csv.py", py);
    std::istringstream out(Run_Command("/usr/bin/python3 " + script + " " + path));
    std::string line;
    int32_t i = 0;
    while (std::getline(out, line)) {
        // Stops before t.Cell is asked for a row past the table when Python yields more rows; the
        // count after the loop catches the opposite case.
        ASSERT_LT(i, t.Dim1);
        std::string ours;
        for (int32_t j = 0; j < t.Dim2; ++j) {
            // Python rows vary in length while the table is Dim2 wide throughout. The Tab before
            // the second column is unconditional, so "," gives a lone Tab as in Python. Later
            // columns add a Tab only when filled: "1,2,3" keeps both Tabs and a two-field row gets
            // no trailing one.
            if (j > 0 && (j < 2 || !t.Cell(i, j).empty())) ours += "\t";
            ours += t.Cell(i, j);
        }
        EXPECT_EQ(ours, line) << "row " << i;
        ++i;
    }
    EXPECT_EQ(i, t.Dim1);
}

}  // namespace

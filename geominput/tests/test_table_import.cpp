// Point objects and lines from tables: the coordinate systems, the checks
// that refuse a table before anything changes, separator rows, and CSV
// quoting read as Python's csv module reads it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "common/binary_io.h"
#include "geominput/table_import.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "tests/support/shell.h"

namespace {

// Text from the clipboard or a file is read into a String_Table, checked, and then turned into
// point objects or lines. The Read functions get no map, so the coordinate system is given twice:
// in the source for the latitude check, and in the map for placing the points. The sort order also
// goes to both steps and has to agree, or a value checked as a latitude would be placed as a
// longitude. The object or line kind is added before the Add functions run, since they take its
// index.
Map_Data Map_of(Coord_System system) {
    Map_Data m = Empty_Map();
    m.Current_Map_Info.Coordinate.System = system;
    m.Current_Map_Info.Coordinate.Projection = system == System_LatLong ? Map_Projection::Sanson : Map_Projection::None;
    m.Current_Map_Info.Coordinate.Center.X = 135;
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Zone = 9;
    return m;
}

// Method 1 takes the text given here, while 0 takes File_Path. Sort 0 has latitude, or the plane
// X, in the first coordinate field, and 1 swaps the two fields.
PointLine_Source Clip(const std::string& text, Coord_System system, int32_t sort = 0) {
    PointLine_Source s;
    s.Method = 1;
    s.Clipboard_Text = text;
    s.Sort = sort;
    s.Coordinate_Kind = int16_t(system);
    return s;
}

}  // namespace

TEST(PointTable, RowsBecomePointsByTheMapsSystem) {
    struct Case {
        Coord_System system;
        int32_t sort;
        const char* text;
        float x, y;
    } cases[] = {
        {System_Plane, 0, "A\t100\t200\r\n", 200, -100},  // plane: north X, east Y
        {System_Plane, 1, "A\t200\t100\r\n", 200, -100},
        {System_None, 0, "A\t35\t139\r\n", 139, 35},  // no system: taken unchanged
        {System_None, 0, "A\t９\t1e1\r\n", 10, 0},    // full-width digits read 0
        {System_None, 0, "A\tabc\t-2.5x\r\n", -2.5f, 0},
    };
    // Map Y grows southwards, so on a plane map 100 north and 200 east land at (200, -100) in
    // either field order. Without a system the second field becomes x and the first y, with no
    // change of sign. The leading part of a field is read as the number: 1e1 gives 10, -2.5x gives
    // -2.5 and abc gives 0.
    for (const Case& c : cases) {
        Map_Data m = Map_of(c.system);
        String_Table t;
        std::string msg;
        ASSERT_TRUE(Read_PointObject_Table(Clip(c.text, c.system, c.sort), t, msg)) << c.text << msg;
        const int32_t g = Add_ObjectKind(m, "点", Shape_Point, -1);
        EXPECT_EQ(Add_PointObjects_from_Table(m, t, c.sort, g), 1);
        const Map_Object& o = m.Object_Data[0];
        EXPECT_EQ(o.Names[0].Name1, "A");
        EXPECT_EQ(o.Names[0].Name2, "");
        EXPECT_FLOAT_EQ(o.Center[0].X, c.x) << c.text;
        EXPECT_FLOAT_EQ(o.Center[0].Y, c.y) << c.text;
        // The first data of an empty map is its extent.
        EXPECT_FLOAT_EQ(m.Current_Map_Info.Extent.X1, c.x);
        EXPECT_MAP_VALID(m);
    }
}

TEST(PointTable, LatitudeLongitudePointsAndTheExtent) {
    Map_Data m = Map_of(System_LatLong);
    String_Table t;
    std::string msg;
    ASSERT_TRUE(Read_PointObject_Table(
        Clip("東京\t35.68\t139.76\r\n札幌\t43.06\t141.35\r\n東京\t35.68\t139.76\r\n", System_LatLong), t, msg));
    const int32_t g = Add_ObjectKind(m, "都市", Shape_Point, -1);
    EXPECT_EQ(Add_PointObjects_from_Table(m, t, 0, g), 3);  // two rows of one name: two objects
    float x = 0, y = 0;
    IdoKedo_to_Zahyo(x, y, 141.35f, 43.06f, m.Current_Map_Info);
    EXPECT_FLOAT_EQ(m.Object_Data[1].Center[0].X, x);
    EXPECT_FLOAT_EQ(m.Object_Data[1].Center[0].Y, y);
    const Rect_Data& e = m.Current_Map_Info.Extent;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(e.X1, m.Object_Data[size_t(i)].Center[0].X);
        EXPECT_GE(e.X2, m.Object_Data[size_t(i)].Center[0].X);
        EXPECT_LE(e.Y1, m.Object_Data[size_t(i)].Center[0].Y);
        EXPECT_GE(e.Y2, m.Object_Data[size_t(i)].Center[0].Y);
    }
}

TEST(PointTable, RefusedTablesAndTheirMessages) {
    struct Case {
        Coord_System system;
        int32_t sort;
        const char* text;
        const char* message;  // "" accepted
    } cases[] = {
        {System_LatLong, 0, "", "データがありません。"},
        {System_LatLong, 0, "A\t1\r\n", "横方向のデータが足りません。"},
        {System_LatLong, 0, "\t\t\r\n\t\t\r\n", "データがありません。"},
        {System_LatLong, 0, "A\t90\t139\r\nB\t-90\t139\r\n", ""},
        {System_LatLong, 0, "A\t35\t139\r\nB\t90.0001\t139\r\n", "緯度が90度を超えています。（B）"},
        {System_LatLong, 1, "A\t139\t-91\r\n", "緯度が90度を超えています。（A）"},
        {System_LatLong, 1, "A\t91\t35\r\n", ""},      // longitude first: 91 is a longitude
        {System_None, 0, "A\t135\t500\r\n", ""},       // no latitude check without a system
        {System_Plane, 0, "A\t-100000\t500\r\n", ""},  // nor on plane maps
        {System_LatLong, 0, "A\t35\t139\r\n\t\t\r\n\t35\t139\r\n",
         "オブジェクト名が入っていない箇所があります。（2行目）"},
        {System_LatLong, 0, "A\t35\t\r\n", "数値が入っていない箇所があります。（A）"},
        {System_LatLong, 0, "A\t35\t139\t余り\t更に\r\n", ""},  // extra fields ignored
    };
    // Latitude is accepted up to and including 90 on either side, and the sort order decides which
    // field holds it. A refusal over a value names the object, or gives the row number when the
    // name itself is missing. An empty number is refused, unlike unreadable text, which counts as
    // 0.
    for (const Case& c : cases) {
        String_Table t;
        std::string msg;
        const bool ok = Read_PointObject_Table(Clip(c.text, c.system, c.sort), t, msg);
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.text;
        if (!ok) {
            EXPECT_EQ(msg, c.message) << c.text;
        }
    }
    String_Table t;
    std::string msg;
    PointLine_Source file;
    file.Method = 0;
    EXPECT_FALSE(Read_PointObject_Table(file, t, msg));
    EXPECT_EQ(msg, "ファイルを指定してください。");
}

TEST(PointTable, CsvQuotingReadsAsPythonsCsvModule) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/points.csv";
    {
        // Binary mode keeps the CRLF line ends as written, and the enclosing block closes the file
        // before Python and the reader open it. The rows cover quoted commas, a quoted number, a
        // surplus field and blank lines in the middle and at the end.
        std::ofstream out(path, std::ios::binary);
        out << "\"Smith, John\",35.5,139.25\r\n"
               "\"東京, 千代田\",\"36\",140\r\n"
               "plain,37,141,extra\r\n"
               "\r\n"
               "last,38,142\r\n"
               "\r\n\r\n";
    }
    // Python prints the first field of each row and an empty line for an empty row. The newline=''
    // argument hands the line ends to the csv module untranslated.
    const std::string py = Run_Command(
        "python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline='')):\n  "
        "print(r[0] if r else '')\" " +
        path);
    ASSERT_FALSE(py.empty()) << "python3 is needed";
    std::vector<std::string> expected;
    std::istringstream lines(py);
    // Empty output lines stand for blank rows and are dropped, which leaves four names to compare.
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) expected.push_back(l);
    PointLine_Source s;
    s.Method = 0;
    s.File_Path = path;
    s.Coordinate_Kind = 0;
    String_Table t;
    std::string msg;
    ASSERT_TRUE(Read_PointObject_Table(s, t, msg)) << msg;
    ASSERT_EQ(t.Dim1, int32_t(expected.size()));  // the empty lines make no objects
    for (int32_t i = 0; i < t.Dim1; ++i) EXPECT_EQ(t.Cell(i, 0), expected[size_t(i)]);
    EXPECT_EQ(t.Cell(0, 1), "35.5");
}

TEST(LineTable, SeparatorRowsCutTheLines) {
    struct Case {
        const char* text;
        std::vector<int32_t> vertices;  // per line added
    } cases[] = {
        {"1\t2\r\n3\t4\r\n\t\r\n5\t6\r\n7\t8\r\n", {2, 2}},
        {"\t\r\n\t\r\n1\t2\r\n3\t4\r\n\t\r\n\t\r\n\t9\r\n5\t6\r\n\t\r\n", {2, 1}},
        {"1\t2\r\n", {1}},
        {"1\t2\r\n\t99\r\n3\t4\r\n", {1, 1}},  // a number in the second field does not keep a separator
        {"1\t2\t3\r\n4\t5\t6\r\n", {2}},
    };
    // A row whose first field is empty ends the current line. In the second case the two leading
    // separators make nothing, 1,2 and 3,4 form a line of two vertices, the three separators after
    // them act as one cut, and 5,6 stands as a line of one vertex.
    for (const Case& c : cases) {
        Map_Data m = Map_of(System_None);
        String_Table t;
        std::string msg;
        ASSERT_TRUE(Read_Line_Table(Clip(c.text, System_None), t, msg)) << c.text;
        const int32_t k = Add_LineKind(m, "線", Line_Pattern{}, -1);
        EXPECT_EQ(Add_Lines_from_Table(m, t, 0, k), int32_t(c.vertices.size())) << c.text;
        // A wrong line count is reported above without ending the test, so the loop is also
        // bounded by Line_Num to keep from indexing past the lines that exist.
        for (size_t i = 0; i < c.vertices.size() && i < size_t(m.Current_Map_Info.Line_Num); ++i) {
            const Map_Line& l = m.Line_Data[i];
            EXPECT_EQ(l.Point_Num, c.vertices[i]) << c.text;
            EXPECT_EQ(l.Kind[0].Kind, k);
            EXPECT_EQ(l.Kind[0].Start, -1);
            EXPECT_EQ(l.Use_Num, 0);
        }
        EXPECT_MAP_VALID(m);
    }
}

TEST(LineTable, PlaneVerticesExtentAndEndConnections) {
    Map_Data m = Map_of(System_Plane);
    String_Table t;
    std::string msg;
    // A line, a line joining its end, and a closed ring far away.
    const char* const text =
        "100\t200\r\n300\t400\r\n\r\n300\t400\r\n500\t100\r\n\t\r\n-10\t-10\r\n-10\t-20\r\n-20\t-20\r\n-10\t-10\r\n";
    ASSERT_TRUE(Read_Line_Table(Clip(text, System_Plane), t, msg));
    const int32_t k = Add_LineKind(m, "線", Line_Pattern{}, -1);
    ASSERT_EQ(Add_Lines_from_Table(m, t, 0, k), 3);
    EXPECT_FLOAT_EQ(m.Line_Data[0].Points[0].X, 200);
    EXPECT_FLOAT_EQ(m.Line_Data[0].Points[0].Y, -100);
    // The first two lines meet at (400, -300), so each has one connected end and gets 1; the ring
    // repeats its first vertex as its last and gets 3.
    EXPECT_EQ(m.Line_Data[0].End_Connect, 1);
    EXPECT_EQ(m.Line_Data[1].End_Connect, 1);
    EXPECT_EQ(m.Line_Data[2].End_Connect, 3);
    const Rect_Data& e = m.Current_Map_Info.Extent;  // every line, not only the last
    // The ring supplies the west and south limits, -20 and 20, and the open lines the east and
    // north ones, 400 and -500. Y is the negated northing, so Y1 is the northern edge.
    EXPECT_FLOAT_EQ(e.X1, -20);
    EXPECT_FLOAT_EQ(e.X2, 400);
    EXPECT_FLOAT_EQ(e.Y1, -500);
    EXPECT_FLOAT_EQ(e.Y2, 20);
    EXPECT_EQ(m.Edit_Line.Point_Num, 4);  // the last line built stays in the working line
}

TEST(LineTable, RefusalsLeaveTheMapAsItWas) {
    Map_Data m = Map_of(System_LatLong);
    Add_Test_Line(m, {{1, 1}, {2, 2}});
    const std::string before = Map_Bytes(m);
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "データがありません。"},
        {"35\r\n36\r\n", "横方向のデータが足りません。"},
        {"35\t139\r\n90.5\t139\r\n", "緯度が90度を超えています。"},
    };
    // Line rows carry no name, so two fields are enough, and the latitude message, unlike the one
    // for point objects, names nothing.
    for (const Case& c : cases) {
        String_Table t;
        std::string msg;
        EXPECT_FALSE(Read_Line_Table(Clip(c.text, System_LatLong), t, msg));
        EXPECT_EQ(msg, c.message);
    }
    EXPECT_EQ(Map_Bytes(m), before);
}

// The captions take the sort order, the system as its stored number, and whether a name column
// comes first. In the titles the two coordinate fields count from 0, so 1, 1 means the second
// field in swapped order, which on a plane map is X. Without a system the caption still speaks of
// longitude and latitude, but the title is empty.
TEST(TableCaptions, OrderOptionsAndPreviewTitles) {
    EXPECT_EQ(Table_Sort_Caption(0, Stored_Number(System_LatLong), true), "オブジェクト名－緯度－経度");
    EXPECT_EQ(Table_Sort_Caption(1, Stored_Number(System_Plane), true), "オブジェクト名－Ｙ－Ｘ");
    EXPECT_EQ(Table_Sort_Caption(1, Stored_Number(System_None), false), "経度－緯度");
    EXPECT_EQ(Table_Sort_Caption(0, Stored_Number(System_Plane), false), "Ｘ－Ｙ");
    EXPECT_EQ(Table_Column_Title(0, 0, Stored_Number(System_LatLong)), "緯度\"");
    EXPECT_EQ(Table_Column_Title(0, 1, Stored_Number(System_LatLong)), "経度");
    EXPECT_EQ(Table_Column_Title(1, 1, Stored_Number(System_Plane)), "Ｘ");
    EXPECT_EQ(Table_Column_Title(0, 0, Stored_Number(System_None)), "");
}

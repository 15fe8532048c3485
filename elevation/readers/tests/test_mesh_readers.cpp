// The Japanese mesh readers: the 50 m mesh file against GDAL's JDEM driver,
// unflagged rows, truncated and foreign files refused, the DEM GML lists,
// the folder rules of the modes and the missing-file lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_settings.h"
#include "contour/mesh_contour.h"
#include "contour/tests/gdal_contour_oracle.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/elevation_import.h"
#include "elevation/readers/mesh_readers.h"
#include "elevation_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"
#include "tests/support/memory_limit.h"
#include "tests/support/xml_layouts.h"

using namespace elevation_test;
using contour_test::Run;
using contour_test::Temp_Folder;

namespace {

struct XYZ {
    double x, y, z;
};

// Has gdal_translate write its XYZ text beside the input and reads triples until the stream fails.
// If the command fails, the check is only recorded and the list may come back empty, so a caller
// has to compare sizes before it indexes.
std::vector<XYZ> Gdal_XYZ(const std::string& path, const std::string& extra = "") {
    const std::string out = path + ".xyz";
    int rc = 0;
    const std::string log = Run("gdal_translate -q -of XYZ " + extra + " '" + path + "' '" + out + "'", &rc);
    EXPECT_EQ(rc, 0) << log;
    std::vector<XYZ> v;
    std::ifstream in(out);
    XYZ p;
    while (in >> p.x >> p.y >> p.z) v.push_back(p);
    return v;
}

// The point 139.69, 35.71 lies inside mesh 533945, which spans 139.625 to 139.75 east and about
// 35.667 to 35.75 north, so the files made for that mesh have relief to compare.
const Height Ground = Hill(139.69, 35.71, 0.03);

}  // namespace

TEST(MeshRecordFile, ValuesEqualGdalsJdemReading) {
    Temp_Folder dir;
    const std::string path = dir / "5339/533945.mem";
    ASSERT_TRUE(Write_File(path, Mem_Bytes(533945, Ground)));
    std::vector<float> ours;
    std::string message;
    ASSERT_TRUE(Read_Mesh_Record_File(path, 200, 200, ours, message)) << message;
    const std::vector<XYZ> gdal = Gdal_XYZ(path);
    ASSERT_EQ(gdal.size(), ours.size());
    // GDAL's cell centres are our nodes.
    const Rect_Data r = Mesh_Elevation_Rect(533945, 2);
    // Mismatches are counted and checked once after the loop, so a wrong reading of the 40,000
    // cells gives one failure with its extent and not a flood of messages.
    size_t differ = 0;
    for (size_t i = 0; i < gdal.size(); ++i) {
        // Index i runs along a row first, and rows go from north to south: i = 201 is column 1 of
        // row 1. The half steps lead to the cell's centre, and 200 steps of 2.25 and 1.5 seconds
        // fill the mesh's 7.5 by 5 minutes.
        const double x = r.X1 + (double(i % 200) + 0.5) * 2.25 / 3600, y = r.Y2 - (double(i / 200) + 0.5) * 1.5 / 3600;
        if (std::abs(gdal[i].z - ours[i]) > 1e-3 || std::abs(gdal[i].x - x) > 1e-6 || std::abs(gdal[i].y - y) > 1e-6)
            ++differ;
    }
    EXPECT_EQ(differ, 0u);
    // Guards the comparison itself: two readings that agreed on flat or empty data would pass it,
    // but would not show a height above 300.
    EXPECT_GT(*std::max_element(ours.begin(), ours.end()), 300.f);
}

TEST(MeshRecordFile, UnflaggedRowsAndBadFiles) {
    Temp_Folder dir;
    const std::string path = dir / "a.mem";
    // The rows left without a flag are one in the middle and the very last, so both a gap between
    // records and a missing end are covered.
    const std::vector<int> rows{5, 199};
    const std::string bytes = Mem_Bytes(533945, Ground, rows);
    ASSERT_TRUE(Write_File(path, bytes));
    std::vector<float> v;
    std::string message;
    ASSERT_TRUE(Read_Mesh_Record_File(path, 200, 200, v, message)) << message;
    // A row without a flag has no record in the file; its 200 cells are filled with -99999.
    EXPECT_EQ(v[5 * 200 + 17], -99999.f);
    EXPECT_EQ(v[199 * 200], -99999.f);
    std::vector<float> full;
    ASSERT_TRUE(Write_File(path + "2", Mem_Bytes(533945, Ground)));
    ASSERT_TRUE(Read_Mesh_Record_File(path + "2", 200, 200, full, message));
    // Rows 0 to 4 use the first five records, so the sixth record belongs to row 6. A reader that
    // took one record per row regardless of the flags would put it in row 5 and shift all that
    // follows.
    EXPECT_EQ(v[6 * 200 + 17], full[6 * 200 + 17]) << "the next record belongs to the next flagged row";

    // The second cut ends exactly behind a line break, so every line left is whole and only the
    // number of records still owed shows the loss. It therefore has its own message, apart from
    // the cut inside a record.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut in a record", bytes.substr(0, bytes.size() / 2 + 7), "短すぎ"},
        {"cut after a record", bytes.substr(0, bytes.find("\r\n", 5000) + 2), "途中で切れて"},
        {"no header", "", "ヘッダ"},
        {"a short header", std::string(300, ' '), "ヘッダ"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Write_File(path, c.bytes));
        // Two values are put in beforehand to show that a refused file leaves the caller's vector
        // as it was, with no partial result.
        std::vector<float> kept{1, 2};
        message.clear();
        EXPECT_FALSE(Read_Mesh_Record_File(path, 200, 200, kept, message)) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(kept.size(), 2u) << c.what;
    }
}

// Zeros in a file of 3 GB (sparse), alone or after a valid header: refused
// at the first line longer than a record, without the file in memory.
TEST(MeshRecordFile, ZerosAreRefusedAtTheirFirstLine) {
    Temp_Folder dir;
    const std::string bytes = Mem_Bytes(533945, Ground);
    const struct {
        const char* what;
        std::string start;
        const char* says;
    } cases[] = {
        {"zeros", "", "1行目が長すぎます"},
        {"zeros after the header", bytes.substr(0, bytes.find("\r\n") + 2), "2行目が長すぎます"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "z.mem";
        ASSERT_TRUE(Write_File(path, c.start));
        // Growing the file fills the added 3 GB with zeros without writing them, so the test needs
        // little disk space where the file system supports holes.
        std::filesystem::resize_file(path, c.start.size() + (uint64_t(3) << 30));
        // The reading runs under a limit so that taking in the whole file shows up as a failed
        // run. Exited tells running out of memory or time apart from a wrong answer, which
        // Work_Said reports.
        const Limited_Run r = Run_With_Memory_Limit(1024, 120, [&] {
            std::vector<float> v;
            std::string message;
            return !Read_Mesh_Record_File(path, 200, 200, v, message) && message.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(r.Exited) << c.what << ": ran out of memory or time";
        EXPECT_TRUE(r.Work_Said) << c.what;
        EXPECT_LT(r.Peak_Growth_MB, 200) << c.what;
    }
}

TEST(GmlTupleList, StartPointAndBadLists) {
    Temp_Folder dir;
    const std::string path = dir / "FG-GML-5339-45-DEM10B-20161001.xml";
    // Each cell gets a value that tells its position: in 6 columns and 4 rows no two are equal, so
    // a list shifted by one cell cannot pass.
    auto value = [](int x, int y) { return 10.0 + x + 100.0 * y; };
    ASSERT_TRUE(Write_File(path, GML_Bytes(6, 4, 3, 2, value)));
    std::vector<float> v;
    std::string message;
    ASSERT_TRUE(Read_GML_TupleList(path, 6, 4, v, message)) << message;
    // The list starts at column 3 of row 2, which is index 15; index 14 is the last cell it skips.
    // Skipped cells hold 0, unlike the -99999 of a missing row in the 50 m mesh file.
    EXPECT_EQ(v[2 * 6 + 2], 0.f) << "before the start cell";
    // The first value of the list: 10 + 3 + 100 * 2 = 213. The last cell, column 5 of row 3, gives
    // 10 + 5 + 300 = 315.
    EXPECT_FLOAT_EQ(v[2 * 6 + 3], 213);
    EXPECT_FLOAT_EQ(v[3 * 6 + 5], 315);

    const std::string good = GML_Bytes(6, 4, 0, 0, value);
    // The grid has 24 cells. Five rows bring 30 values, too many for any start. The third case
    // keeps 24 values but starts at column 1, which leaves room for 23; its start point stands
    // behind the list, so the check cannot be finished while the values are being read.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"no closing line", good.substr(0, good.find("</gml:tupleList>")), "途中で切れて"},
        {"more values than cells", GML_Bytes(6, 5, 0, 0, value), "多くあります"},
        {"more values than after the start",
         good.substr(0, good.rfind("</Dataset>")) + "<gml:startPoint>1 0</gml:startPoint>\r\n</Dataset>\r\n", "開始位置"},
        {"no list", "<Dataset/>", "tupleList"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Write_File(path, c.bytes));
        message.clear();
        EXPECT_FALSE(Read_GML_TupleList(path, 6, 4, v, message)) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

TEST(DemFiles, NamesCodesAndTheFirstOfTwoEditions) {
    Temp_Folder dir;
    // The files hold only an "x", so the listing has to work from the names alone. Letter case
    // does not matter, but a wrong extension or a letter among the code's digits leaves a file
    // out.
    for (const char* n : {"FG-GML-5339-45-DEM10B-20161001.xml", "FG-GML-5339-45-DEM10A-20090101.xml",
                          "fg-gml-5339-46-dem10b-x.XML", "FG-GML-5339-45-00-DEM5A-20130702.xml",
                          "FG-GML-5339-45-DEM10B.txt", "FG-GML-53x9-45-DEM10B-1.xml", "readme.xml"})
        ASSERT_TRUE(Write_File(dir / n, "x"));
    const std::vector<DEM_File> ten = List_DEM_Files(dir.path, DEM10_Source);
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_EQ(ten[0].Code, 533945);
    // DEM10A sorts before DEM10B, so the file dated 2009 wins over the one of 2016: the name order
    // decides, not the date.
    EXPECT_EQ(ten[0].Name, "FG-GML-5339-45-DEM10A-20090101.xml") << "the first in name order";
    EXPECT_EQ(ten[1].Code, 533946);
    const std::vector<DEM_File> five = List_DEM_Files(dir.path, DEM5_Source);
    ASSERT_EQ(five.size(), 1u);
    // The 5 m files carry two more digits, so 5339-45-00 becomes the eight-digit code 53394500
    // where a 10 m file has six digits.
    EXPECT_EQ(five[0].Code, 53394500);
}

namespace {

struct Read_Result {
    bool ok = false;
    std::string missing, message;
    Map_Data map;
};

// Reads the given meshes into a fresh map with levels 100 and 200. The builder is set up before
// the reading because the lines go into the objects and line kinds it makes: kinds 0 and 1 are the
// levels, kind 2 the border.
Read_Result Read(const Mesh_Source& source, const std::string& folder, const std::vector<std::string>& codes) {
    Read_Result r;
    Clear_MapData(r.map);
    r.map.Current_Map_Info.Coordinate.System = System_LatLong;
    r.map.Current_Map_Info.Coordinate.Center = Point_Data{139.7f, 35.4f};
    Contour_Map_Builder b(r.map, Program_Style_Presets, {100, 200});
    b.Init_Contour_Map();
    clsMeshContour grid;
    std::vector<Mesh_Sheet> meshes;
    for (const std::string& c : codes) meshes.push_back({c, ""});
    r.ok = Read_Mesh_Elevation(source, folder, meshes, grid, b, nullptr, nullptr, r.missing, r.message);
    return r;
}

// Counts the lines whose first kind matches; each comparison adds 0 or 1. It is a number of lines,
// not a length.
int32_t Lines_of_Kind(const Map_Data& m, int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) n += m.Line_Data[size_t(i)].Kind[0].Kind == kind;
    return n;
}

}  // namespace

TEST(MeshElevation, FoldersMissingListsAndFrameSides) {
    Temp_Folder dir;
    ASSERT_TRUE(Write_File(dir / "5339/533945.mem", Mem_Bytes(533945, Ground)));
    ASSERT_TRUE(Write_File(dir / "5339/533946.mem", Mem_Bytes(533946, Ground)));

    const Read_Result one = Read(Mesh50_Source, dir.path, {"533945", "533947"});
    ASSERT_TRUE(one.ok) << one.message;
    // A mesh without a file does not stop the reading. It is listed by the path that was looked
    // for, with a line break behind it.
    EXPECT_EQ(one.missing, dir / "5339/533947.mem" + "\r\n");
    EXPECT_GT(Lines_of_Kind(one.map, 0), 0) << "100 m lines";
    const int32_t border_one = Lines_of_Kind(one.map, 2);

    // Two meshes side by side: no frame along the edge they share.
    const Read_Result two = Read(Mesh50_Source, dir.path, {"533945", "533946"});
    ASSERT_TRUE(two.ok) << two.message;
    EXPECT_TRUE(two.missing.empty());
    const int32_t border_two = Lines_of_Kind(two.map, 2);
    // Framed one by one, the two meshes would each bring the shared edge. Without it the count
    // stays under twice that of one mesh, yet above it, since the joint outline is longer.
    EXPECT_LT(border_two, 2 * border_one);
    EXPECT_GT(border_two, border_one);

    // A broken file stops the reading with its message.
    ASSERT_TRUE(Write_File(dir / "5339/533946.mem", "cut"));
    // The first mesh is sound and only the second is broken, so this shows that one bad file fails
    // the whole reading, unlike a missing one.
    const Read_Result bad = Read(Mesh50_Source, dir.path, {"533945", "533946"});
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find("533946.mem"), std::string::npos) << bad.message;
}

TEST(MeshElevation, DemFiveListsASecondaryMeshOnlyWhenAllItsFilesAreMissing) {
    Temp_Folder dir;
    // At 150 everywhere the surface lies between the levels 100 and 200 and crosses neither.
    // Border lines are then the only lines to expect.
    auto flat = [](int, int) { return 150.0; };
    ASSERT_TRUE(Write_File(dir / "FG-GML-5339-45-00-DEM5A-20130702.xml", GML_Bytes(225, 150, 0, 0, flat)));
    ASSERT_TRUE(Write_File(dir / "FG-GML-5339-45-01-DEM5A-20130702.xml", GML_Bytes(225, 150, 0, 0, flat)));
    const Read_Result r = Read(DEM5_Source, dir.path, {"533945", "533946"});
    ASSERT_TRUE(r.ok) << r.message;
    // Mesh 533945 has just two of its 100 tertiary files and still counts as present; 533946 has
    // none. The entry is the bare mesh code, not a path as for the 50 m files.
    EXPECT_EQ(r.missing, "533946\r\n");
    // Two tertiary meshes of 150 m: the frame of both, in the band above 100 m.
    EXPECT_GT(Lines_of_Kind(r.map, 2), 0);
    EXPECT_EQ(Lines_of_Kind(r.map, 0), 0);

    // The folder holds 5 m files only, and they do not stand in for the 10 m source.
    const Read_Result ten = Read(DEM10_Source, dir.path, {"533945"});
    EXPECT_EQ(ten.missing, "533945\r\n");
}

TEST(MeshElevation, ConversionOfAFiftyMetreMeshOnTheTokyoDatum) {
    Temp_Folder dir;
    ASSERT_TRUE(Write_File(dir / "5339/533945.mem", Mem_Bytes(533945, Ground)));
    Map_Data m;
    Clear_MapData(m);
    Elevation_Request r;
    r.Source = Elevation_Mesh50;
    r.Folder = dir.path;
    r.Levels = {100, 200};
    r.Meshes = {{"533945", ""}, {"533946", ""}};
    clsMeshContour g;
    const Elevation_Outcome out =
        Convert_Elevation(m, r, Program_Option_Info{}, Stamped_Style_Presets(), g, nullptr, nullptr);
    ASSERT_TRUE(out.Made) << out.Message;
    EXPECT_EQ(out.Missing, dir / "5339/533946.mem" + "\r\n");
    const Map_Info& info = m.Current_Map_Info;
    EXPECT_EQ(info.Comment, "数値地図50mメッシュ（標高）より作成");
    EXPECT_EQ(info.Coordinate.Datum, Datum_Tokyo) << "Tokyo datum";
    EXPECT_EQ(info.Coordinate.Projection, Map_Projection::Sanson) << "Sanson";
    // The centre of the two meshes' rectangle.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, float(139.625 + 7.5 / 60));
    // The centre covers both requested meshes although 533946 has no file: 139.75 is the border
    // between them, and 428.5 / 12 is about 35.708, the middle of their row.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.Y, float((53 * 8 + 4.5) / 8 / 1.5));
    // The line kinds (one per level and the border's) take the default line
    // of the presets the conversion is given, not the program's.
    const std::vector<std::string> names{"100m等高線", "200m等高線", "等高線領域枠線"};
    // At least three kinds are required, not exactly three. The check has to stop the test here
    // because the loop indexes LineKind_Data by position.
    ASSERT_GE(info.LineKind_Num, int32_t(names.size()));
    for (size_t k = 0; k < names.size(); ++k) {
        const Line_Kind& kind = m.LineKind_Data[k];
        EXPECT_EQ(kind.Name, names[k]);
        ASSERT_FALSE(kind.Pattern.empty()) << names[k];
        // The stamped presets carry a marker in the miter limit, so this value shows which preset
        // set the line came from.
        EXPECT_EQ(kind.Pattern[0].Edge.Miter_Limit, Stamp_Default_Line) << names[k];
    }
}

// A DEM file laid out otherwise gives the same values; one cut anywhere
// before its root element closes is refused; zeros after a valid header
// (3 GB, sparse) are refused at once in bounded memory.
TEST(GmlTupleList, EveryLayoutTheSameEveryCutAndZerosRefused) {
    Temp_Folder dir;
    const std::string path = dir / "FG-GML-5339-45-DEM10B-20161001.xml";
    auto value = [](int x, int y) { return 10.0 + x + 100.0 * y; };
    const std::string good = GML_Bytes(6, 4, 1, 0, value);
    // Bound to a namespace, as the product's files are.
    ASSERT_TRUE(Write_File(path, good.substr(0, good.find("<Dataset>")) +
                                     "<Dataset xmlns:gml=\"http://www.opengis.net/gml/3.2\">" +
                                     good.substr(good.find("<Dataset>") + 9)));
    // Turns the outcome, values or refusal, into one text, so that layouts can be compared by
    // plain equality and a refusal shows its reason.
    auto values = [&] {
        std::vector<float> v;
        std::string message;
        if (!Read_GML_TupleList(path, 6, 4, v, message)) return "refused: " + message;
        std::string text;
        for (float f : v) text += std::to_string(f) + " ";
        return text;
    };
    xml_layouts::Expect_Same_In_Every_Layout({path}, values);
    // An empty text means the cut file was accepted; otherwise the reader's message is handed
    // back. A cut inside the list has its own wording, which is mapped to one common text.
    xml_layouts::Expect_Every_Cut_Refused(path, [&] {
        std::vector<float> v;
        std::string message;
        if (Read_GML_TupleList(path, 6, 4, v, message)) return std::string();
        // Cut inside the list it says so its own way.
        return message.find("途中で切れて") != std::string::npos ? "途中までしかありません" : message;
    });
    // The zeros begin inside an open tupleList, where a reader that gathers text until the closing
    // tag would go through all 3 GB.
    ASSERT_TRUE(memory_limit::Sparse_File(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset>\r\n<gml:tupleList>\r\n",
                                          uint64_t(3) << 30));
    // The bound is 64 MiB, far below the file's size. The message must also be the one for
    // unreadable XML, so zeros are not taken for a list that was cut short.
    EXPECT_TRUE(memory_limit::Within(uint64_t(64) << 20, [&] {
        std::vector<float> v;
        std::string message;
        return !Read_GML_TupleList(path, 6, 4, v, message) && message.find("XMLとして読めません") != std::string::npos;
    }));
}

// The national land text importer on boundary files cut anywhere, on a large
// file of zeros after a valid start, and on two editions of one prefecture
// chosen together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/program_settings.h"
#include "importers/national_land_text.h"
#include "importers/tests/national_land_text_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/memory_limit.h"

using namespace nlt;

namespace {

const Cell Cut_Chiyoda{0, 0, 13101, "東京都", "", "千代田区"};
const Cell Cut_Minato{1, 0, 13103, "東京都", "", "港区"};

// Run takes the map as a parameter so that each cut can start from an empty one, and it clears
// message first, so a text left by an earlier failure cannot pass for the result of this run. The
// islands question is answered with yes and warnings are dropped.
struct Kokudo_Cut_Test : ::testing::Test {
    Temp_Folder dir;
    Program_Settings settings;
    Kokudo_Text_Request request;
    std::string message;
    void SetUp() override {
        request.Folder = dir.Path.string();
        request.Naming = {false, true, false, false};
    }
    bool Run(Map_Data& map) {
        Kokudo_Text_Questions q{[] { return true; }, [](const std::string&) {}};
        message.clear();
        return Import_Kokudo_Text({&map, &settings, &Program_Style_Presets}, request, q, nullptr, message);
    }
};

std::string Kokudo_File_Bytes(const std::string& path) {
    // Binary mode keeps the CR LF pairs as they are on any platform, so an index into the string
    // is a true byte position in the file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(Kokudo_Cut_Test, EveryCutOfABoundaryFileIsRefusedAndTheWholeLeavesNoMessage) {
    Write_Sjis_File(dir / "N03-11M-13.txt", Crlf(Grid_N03({Cut_Chiyoda, Cut_Minato})));
    const std::string whole = Kokudo_File_Bytes(dir / "N03-11M-13.txt");
    request.Boundary_Files = {"N03-11M-13.txt"};
    Map_Data edited = Empty_Map();
    // The whole file has to import first; otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_TRUE(Run(edited)) << message;
    EXPECT_EQ(message, "") << "no text of a cut file after a read that succeeded";
    const std::string imported = Map_Bytes(edited);
    // The cuts run from the empty file to the one that lacks only its last byte, the line feed, so
    // even a complete last record is refused when its line end is incomplete.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Write_File(dir / "N03-11M-13.txt", whole.substr(0, n));
        Map_Data map = Empty_Map();
        EXPECT_FALSE(Run(map)) << "cut at byte " << n << " of " << whole.size();
        EXPECT_NE(message.find("途中までしかありません"), std::string::npos) << "cut at byte " << n << ": " << message;
        // A refused file leaves the map as it was given, here an empty one, with nothing of the
        // records read before the cut.
        EXPECT_EQ(Map_Bytes(map), Map_Bytes(Empty_Map())) << "cut at byte " << n;
    }
    // The old editors' end-of-file mark after the last record is no cut.
    Write_File(dir / "N03-11M-13.txt", whole + "\x1a");
    Map_Data map = Empty_Map();
    ASSERT_TRUE(Run(map)) << message;
    EXPECT_EQ(Map_Bytes(map), imported);
}

// The boundary file stays whole and only the railway file is cut, so each refusal comes from the
// railway part. An empty railway file is refused as well and not treated as if there were none.
TEST_F(Kokudo_Cut_Test, EveryCutOfARailwayFileIsRefused) {
    Write_Sjis_File(dir / "N03-11M-13.txt", Crlf(Grid_N03({Cut_Chiyoda, Cut_Minato})));
    request.Boundary_Files = {"N03-11M-13.txt"};
    request.Railways = {false, true, false};
    Arc_File rail;
    const auto arc = [](const std::string& key, int j) {
        return Line{key, {{Grid_X(0) + 100, Grid_Y(j) + 100}, {Grid_X(0) + 900, Grid_Y(j) + 100}, {Grid_X(0) + 1700, Grid_Y(j) + 900}}};
    };
    rail.Arcs = {arc("AR0001KEY001", 0), arc("AR0002KEY002", 0)};
    rail.Areas = {{"0000000001", {"AR0001KEY001", "AR0002KEY002"}}};
    rail.Attributes = {Rail_Record("0000000001", 2, "山手線"), Rail_Record("0000000001", 2, "京浜東北線")};
    Write_Sjis_File(dir / "N02-05.txt", Crlf(Arc_Lines(rail)));
    const std::string whole = Kokudo_File_Bytes(dir / "N02-05.txt");
    Map_Data all = Empty_Map();
    ASSERT_TRUE(Run(all)) << message;
    // Shows that the railway file was really read in the whole run, since an import that ignored
    // it would also succeed.
    ASSERT_EQ(Get_ObjGroup_Index(all, "ＪＲ線") >= 0, true);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Write_File(dir / "N02-05.txt", whole.substr(0, n));
        Map_Data map = Empty_Map();
        EXPECT_FALSE(Run(map)) << "cut at byte " << n << " of " << whole.size();
        EXPECT_NE(message.find("途中までしかありません"), std::string::npos) << "cut at byte " << n << ": " << message;
    }
}

TEST_F(Kokudo_Cut_Test, ZerosAfterAValidStartAreRefusedAtOnceWithoutReadingThemIntoMemory) {
    const std::vector<std::string> lines = Grid_N03({Cut_Chiyoda});
    const std::string path = dir / "N03-11M-13.txt";
    Write_Sjis_File(path, Crlf({lines[0], lines[1]}));
    // The cast is needed because 3 << 30 is 3221225472, which does not fit a 32-bit int. The added
    // zeros contain no line end, so the third line seems to go on for 3 GiB.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (uint64_t(3) << 30));  // sparse
    request.Boundary_Files = {"N03-11M-13.txt"};
    const Limited_Run r = Run_With_Memory_Limit(1024, 120, [&] {
        Map_Data map = Empty_Map();
        return !Run(map) && message.find("3行目が長すぎます") != std::string::npos;
    });
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    // Reading the whole line would take about 3072 MB, so growth below 200 shows that the reader
    // gave up on the line early.
    EXPECT_LT(r.Peak_Growth_MB, 200);
}

TEST_F(Kokudo_Cut_Test, TwoEditionsOfOnePrefectureGiveEachMunicipalityOncePerEditionWithItsLinesOnce) {
    Write_Sjis_File(dir / "N03-07M-13.txt", Crlf(Grid_N03({Cut_Chiyoda, Cut_Minato}, "2007")));
    Write_Sjis_File(dir / "N03-11M-13.txt", Crlf(Grid_N03({Cut_Chiyoda, Cut_Minato}, "2011")));
    request.Boundary_Files = {"N03-07M-13.txt"};
    Map_Data one = Empty_Map();
    ASSERT_TRUE(Run(one)) << message;
    ASSERT_EQ(one.Current_Map_Info.Object_Num, 2);
    request.Boundary_Files = {"N03-07M-13.txt", "N03-11M-13.txt"};
    Map_Data map = Empty_Map();
    ASSERT_TRUE(Run(map)) << message;
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 4);
    // The outlines are the same in both editions, so the second file adds objects but no lines.
    EXPECT_EQ(map.Current_Map_Info.Line_Num, one.Current_Map_Info.Line_Num);
    for (int32_t o = 0; o < 4; ++o) {
        const Map_Object& object = map.Object_Data[std::size_t(o)];
        // Objects 0 and 1 come from the first file and 2 and 3 from the second, so o % 2 finds the
        // same ward in the single import: object 3 is compared with object 1.
        const Map_Object& alone = one.Object_Data[std::size_t(o % 2)];
        EXPECT_EQ(object.Element_Num, alone.Element_Num) << object.Names[0].Name1 << ": its lines once, as from one file";
        std::set<int32_t> lines;
        for (const Object_Element& e : object.Element) lines.insert(e.Number);
        // The set drops repeats, so equal sizes mean that no line is listed twice in the object.
        EXPECT_EQ(int32_t(lines.size()), object.Element_Num) << object.Names[0].Name1;
    }
}

// Layer files of the 1:5,000,000 general map and boundary mesh files cut at
// every byte: each cut is refused with a message, or is the whole file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "importers/boundary_mesh.h"
#include "importers/small_scale_map.h"
#include "importers/tests/importer_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "tests/support/memory_limit.h"

namespace {

std::string Cut_Test_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CutFiles, EveryCutOfALayerFileIsRefusedUntilItsRootElementCloses) {
    Temp_Folder dir;
    const std::string whole = Layer(Join({Line_Element("境界", "_B1", "国界", "", {"35.5 139.25", "35.6 139.35"}),
                                          {"<都市 id=\"_A1\">", "<名称>東京</名称>", "<coordinate>35.68 139.76</coordinate>", "</都市>"},
                                          Line_Element("境界", "_B2", "県界", "", {"35.7 139.25", "35.8 139.35"})}));
    const std::string path = dir / "500BL.xml";
    Write_File(path, whole);
    Layer_Staging all;
    std::string message;
    ASSERT_TRUE(Read_Layer_File(path, all, nullptr, message)) << message;
    ASSERT_EQ(all.Features.size(), 3u);
    const std::size_t root_end = whole.find("</GI>") + 5;
    int with_cut_text = 0;
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Write_File(path, whole.substr(0, n));
        Layer_Staging s;
        message.clear();
        const bool read = Read_Layer_File(path, s, nullptr, message);
        if (n < root_end) {
            EXPECT_FALSE(read) << "cut at byte " << n << " of " << whole.size();
            EXPECT_FALSE(message.empty()) << "cut at byte " << n;
            with_cut_text += message.find("途中までしかありません") != std::string::npos;
        } else {
            ASSERT_TRUE(read) << "cut at byte " << n << ": " << message;
            EXPECT_EQ(s.Features.size(), all.Features.size());
            EXPECT_EQ(s.Points.size(), all.Points.size());
        }
    }
    // Only a cut inside a character says it cannot be read as UTF-8 instead.
    EXPECT_GE(with_cut_text, int(root_end) - 60);
}

TEST(CutFiles, EveryCutOfABoundaryMeshFileIsRefusedAndAnEmptyFileToo) {
    Temp_Folder dir;
    const std::string path = dir / "5339.mby";
    Write_Sjis_File(path, Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}, {3, 4, {Square_Section("13102", "中央区")}}})));
    const std::string whole = Cut_Test_Bytes(path);
    Map_Data all = Mesh_Map();
    Boundary_Mesh_Reading reading;
    reading.Name_Mode = {1, -1};
    std::string message;
    ASSERT_TRUE(Read_Boundary_Mesh_File(all, path, "5339", reading, message)) << message;
    ASSERT_EQ(all.Current_Map_Info.Object_Num, 2);
    // The second block starts after the line end of the first one's last line.
    const std::size_t second_block = whole.find("\r\n      34") + 2;
    ASSERT_NE(second_block, std::string::npos + 2);
    for (std::size_t n = 0; n + 1 < whole.size(); ++n) {
        // The first block whole, to its last line end: a file of one block,
        // which nothing in the format tells from a cut one.
        if (n == second_block || n + 1 == second_block) continue;
        Write_File(path, whole.substr(0, n));
        Map_Data m = Mesh_Map();
        Boundary_Mesh_Reading r;
        r.Name_Mode = {1, -1};
        message.clear();
        EXPECT_FALSE(Read_Boundary_Mesh_File(m, path, "5339", r, message)) << "cut at byte " << n << " of " << whole.size();
        EXPECT_FALSE(message.empty()) << "cut at byte " << n;
    }
    Write_File(path, "");
    Map_Data m = Mesh_Map();
    Boundary_Mesh_Reading r;
    EXPECT_FALSE(Read_Boundary_Mesh_File(m, path, "5339", r, message));
    EXPECT_NE(message.find("には区画のデータがありません。ファイルが壊れているか、途中までしかありません。"), std::string::npos)
        << message;
}

// Zeros after a valid start, in files of 3 GB (sparse): refused at once (the
// mesh file at the first line longer than any of the format), without the
// file in memory.
TEST(CutFiles, ZerosAfterAValidStartOfALayerOrMeshFileAreRefusedAtOnce) {
    Temp_Folder dir;
    const std::vector<std::string> mesh = Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}});
    const struct {
        const char* What;
        std::string Name, Start;
        const char* Message;  // the XML reader refuses the first zero byte
    } cases[] = {
        {"layer", "500BL.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GI>\r\n", "XMLとして読めません"},
        {"mesh", "5339.mby", mesh[0] + "\r\n", "行目が長すぎます。"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.Name;
        Write_File(path, c.Start);
        std::filesystem::resize_file(path, c.Start.size() + (uint64_t(3) << 30));
        const Limited_Run r = Run_With_Memory_Limit(1024, 120, [&] {
            std::string message;
            bool read = false;
            if (c.Name == "5339.mby") {
                Map_Data m = Mesh_Map();
                Boundary_Mesh_Reading reading;
                read = Read_Boundary_Mesh_File(m, path, "5339", reading, message);
            } else {
                Layer_Staging s;
                read = Read_Layer_File(path, s, nullptr, message);
            }
            return !read && message.find(c.Message) != std::string::npos;
        });
        EXPECT_TRUE(r.Exited) << c.What << ": ran out of memory or time";
        EXPECT_TRUE(r.Work_Said) << c.What;
        EXPECT_LT(r.Peak_Growth_MB, 200) << c.What;
    }
}

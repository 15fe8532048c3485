// The XML readers under a memory bound: a file of zeros after a valid
// header (3 GB, sparse) is refused at once, and a file of many elements
// that make nothing is read in memory that stays with the chunk at hand.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "importers/fgd.h"
#include "importers/jpgis.h"
#include "importers/spatial_data_25000.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/xml2500.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"
#include "tests/support/memory_limit.h"

namespace {

// One feature type, found by the start of its tag, with its line reference and a single attribute.
// That attribute is Attribute[0] of the feature read in the second test.
const std::vector<JPGIS_Feature_Def> Memory_Test_Defs = {{1, "<行政界 ", "<線", "", {"データ項目"}}};

// 64 MiB, or 67,108,864 bytes.
constexpr uint64_t Memory_Margin = uint64_t(64) << 20;

}  // namespace

TEST(XmlReadersMemory, ZerosAfterAValidHeaderAreRefusedAtOnce) {
    // The bound bites: holding twice the margin fails in the child.
    if (memory_limit::Limits_Apply) {
        EXPECT_FALSE(memory_limit::Within(Memory_Margin, [] {
            // The vector is filled with ones so that its 128 MiB are really written to, and one
            // element is read back so that the buffer is used.
            std::vector<char> held(2 * Memory_Margin, 1);
            return held[Memory_Margin] == 1;
        }));
    }
    Temp_Folder dir;
    // The name is part of the case, because the FG-GML reader first checks it. Read returns true
    // where the file was not refused, which counts as a failure below.
    struct Case {
        const char* What;
        std::string Name, Header;
        std::function<bool(const std::string& path, std::string& message)> Read;
    };
    const Case cases[] = {
        {"JPGIS", "AC_13.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset xmlns:jps=\"urn:test:jps\">\r\n",
         [](const std::string& path, std::string& message) {
             JPGIS_Data data;
             return Read_JPGIS_File(path, "", Memory_Test_Defs, data, "", nullptr, message);
         }},
        {"FG-GML", "FG-GML-533945-BldA-20160101-0001.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataset xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\">\n",
         [](const std::string& path, std::string& message) {
             Kiban_File_Info info;
             std::string warning;
             // A name that is not recognised is reported as success, so that it cannot pass for
             // the refusal of the zeros.
             if (!Check_Kiban_File_Name(path, info, warning)) return true;
             Map_Data map = Empty_Map();
             int64_t skipped = 0;
             return Read_Kiban_File(map, info, Program_Style_Presets, skipped, message);
         }},
        {"2500 XML", "13AD.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GI>\r\n<dataset>\r\n",
         [](const std::string& path, std::string& message) {
             Xml2500_Staging s;
             return Read_2500XML_File(path, "", s, nullptr, message);
         }},
        {"25000 XML", "13101.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<dataset>\r\n",
         [](const std::string& path, std::string& message) {
             Spatial_Staging s;
             return Read_25000_XML(path, s, nullptr, message);
         }},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.Name;
        // 3 GiB is 3,221,225,472 bytes, too much for a 32-bit int, so the cast must come before
        // the shift.
        ASSERT_TRUE(memory_limit::Sparse_File(path, c.Header, uint64_t(3) << 30)) << c.What;
        EXPECT_TRUE(memory_limit::Within(Memory_Margin, [&] {
            std::string message;
            // Refusal alone is not enough: the message must say that the XML cannot be read, or
            // running out of memory could look the same.
            return !c.Read(path, message) && message.find("XMLとして読めません") != std::string::npos;
        })) << c.What;
        // Each case removes its file before the next one writes another of the same size.
        std::filesystem::remove(path);
    }
}

TEST(XmlReadersMemory, ElementsThatMakeNothingAreReadInBoundedMemory) {
    Temp_Folder dir;
    const std::string path = dir / "AC_13.xml";
    {
        // Binary mode keeps each \r\n as written. The block around the stream closes it, so the
        // file is complete before it is read.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset xmlns:jps=\"urn:test:jps\">\r\n";
        std::string pad;
        for (int i = 0; i < 20000; ++i) pad += "<jps:Pad id=\"x\"><note>余白</note></jps:Pad>\r\n";
        // One block is 20,000 elements of 47 bytes, 940,000 bytes in all. It is written 143 times
        // to pass 128 MiB, twice the margin, so a reader that held the whole file would fail.
        for (std::size_t written = 0; written < (std::size_t(128) << 20); written += pad.size()) out << pad;
        // The one real feature follows the padding, so the reader has to go through to the end. It
        // refers to the curve, and the curve to the point.
        out << "<jps:GM_Point id=\"a\"><DirectPosition.coordinate>35 139</DirectPosition.coordinate></jps:GM_Point>\r\n"
               "<jps:GM_Curve id=\"c\"><GM_PointRef.point idref=\"a\"/></jps:GM_Curve>\r\n"
               "<行政界 id=\"f\"><線 idref=\"c\"/><データ項目>4</データ項目></行政界>\r\n</Dataset>\r\n";
    }
    EXPECT_TRUE(memory_limit::Within(Memory_Margin, [&] {
        JPGIS_Data data;
        std::string message;
        return Read_JPGIS_File(path, "", Memory_Test_Defs, data, "", nullptr, message) && data.Features.size() == 1 &&
               data.Features[0].Attribute[0] == "4";
    }));
}

// The SRTM30 division: a whole source tile against GDAL's EHdr reading of
// it (gdal_translate -srcwin of every sampled square), the names and count
// of the divided files, foreign names, short sources and unwritable output
// folders; the first divided file a division would write over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "elevation/readers/srtm30_divide.h"
#include "elevation/readers/tile_names.h"
#include "contour/tests/gdal_contour_oracle.h"
#include "elevation_fixture.h"

using namespace elevation_test;
using contour_test::Temp_Folder;

namespace {

// Reads a whole file as bytes. A file that cannot be opened gives an empty string, which the size
// checks in the tests then catch.
std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares only the last extension, so a name such as N39E100.srtm30zvl.raw is not counted as a
// tile.
int Count_Files(const std::string& folder, const std::string& ext) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.path().extension() == ext;
    return n;
}

}  // namespace

TEST(SRTM30Divide, SourceTileEqualsGdalWindowsSquareBySquare) {
    Temp_Folder in, out;
    ASSERT_TRUE(Write_File(in / "e100n40.dem", SRTM30_Source_Bytes(4800, 6000)));
    // GDAL's header names the centre of the first cell, not its corner: half of the 1/120 degree
    // step is about 0.0041667, which is added to 100 east and taken from 40 north.
    std::ofstream(in / "e100n40.hdr") << "BYTEORDER M\nLAYOUT BIL\nNROWS 6000\nNCOLS 4800\nNBANDS 1\nNBITS 16\n"
                                         "PIXELTYPE SIGNEDINT\nULXMAP 100.00416666667\nULYMAP 39.99583333333\n"
                                         "XDIM 0.00833333333333\nYDIM 0.00833333333333\n";
    ASSERT_TRUE(Write_File(in / "W180S60.srtm", "plus files are skipped"));
    ASSERT_TRUE(Write_File(in / "readme.dem", "a name without a corner is left alone"));
    const SRTM30_Divide_Outcome r = Divide_SRTM30_Folder(in.path, "DEM", out.path, nullptr, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Sources, 1);
    // The file has the right extension but no corner in its name. Beside a good source it is only
    // reported, in Skipped and in the message, and the division still succeeds.
    EXPECT_EQ(r.Skipped, (std::vector<std::string>{"readme.dem"}));
    EXPECT_NE(r.Message.find("readme.dem"), std::string::npos) << r.Message;
    // One degree is 120 samples, so 4800 by 6000 samples make 40 columns and 50 rows of squares,
    // 2000 files.
    EXPECT_EQ(r.Written, 2000);
    EXPECT_EQ(Count_Files(out.path, ".srtm30zvl"), 2000);
    EXPECT_EQ(Count_Files(out.path, ".zvtmp"), 0);
    // Squares i rows below the north edge and d columns east: GDAL's window.
    for (auto [i, d] : std::vector<std::pair<int, int>>{{0, 0}, {0, 39}, {49, 0}, {49, 39}, {17, 23}}) {
        // A tile is named by its south-west corner, hence the extra 1 taken from the latitude. Row
        // 17, column 23 gives 40 - 17 - 1 = 22 and 100 + 23 = 123, so N22E123.
        const std::string name = Get_IdoKedo_Strings_NSWE(40 - i - 1, 100 + d) + ".srtm30zvl";
        const std::string tile = Read(out / name);
        // 120 * 120 samples of two bytes. The size must be checked before the loop below indexes
        // the bytes.
        ASSERT_EQ(tile.size(), 28800u) << name;
        const std::string win = out / (name + ".raw");
        int rc = 0;
        const std::string log = contour_test::Run("gdal_translate -q -of ENVI -srcwin " + std::to_string(120 * d) + " " +
                                                      std::to_string(120 * i) + " 120 120 '" + in / "e100n40.dem" +
                                                      "' '" + win + "'",
                                                  &rc);
        ASSERT_EQ(rc, 0) << log;
        // ENVI writes the machine's order; the tile is big-endian.
        const std::string raw = Read(win);
        ASSERT_EQ(raw.size(), 28800u);
        for (size_t k = 0; k < 28800; k += 2)
            ASSERT_TRUE(raw[k] == tile[k + 1] && raw[k + 1] == tile[k]) << name << " sample " << k / 2;
    }
    // The two opposite corners of the source: row 0, column 0, and row 49, column 39, where 40 -
    // 49 - 1 crosses the equator to -10.
    EXPECT_TRUE(std::filesystem::exists(out / "N39E100.srtm30zvl"));
    EXPECT_TRUE(std::filesystem::exists(out / "S10E139.srtm30zvl"));
}

TEST(SRTM30Divide, SouthRowAndCrossingGreenwich) {
    Temp_Folder in, out;
    ASSERT_TRUE(Write_File(in / "W180S60.srtm", SRTM30_Source_Bytes(7200, 3600)));
    SRTM30_Divide_Outcome r = Divide_SRTM30_Folder(in.path, "srtm", out.path, nullptr, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message;
    // The southern sources have another shape: 7200 by 3600 samples are 60 columns and 30 rows,
    // 1800 files from S61W180 to S90W121.
    EXPECT_EQ(r.Written, 1800);
    EXPECT_TRUE(std::filesystem::exists(out / "S61W180.srtm30zvl"));
    EXPECT_TRUE(std::filesystem::exists(out / "S90W121.srtm30zvl"));
    const std::string t = Read(out / "S90W121.srtm30zvl");
    // Joins two big-endian bytes. The casts to uint8_t matter where char is signed: a low byte of
    // 0x80 or more would otherwise be sign-extended and overwrite the high byte.
    const int16_t last = int16_t(uint8_t(t[28798]) << 8 | uint8_t(t[28799]));
    EXPECT_EQ(last, Source_Sample(3599, 7199));

    // Forty columns from 20 west reach 19 east. Column 19 is W001 and column 20 is E000, so the
    // letter changes without a gap or a repeat at zero.
    Temp_Folder in2, out2;
    ASSERT_TRUE(Write_File(in2 / "W020N40.DEM", SRTM30_Source_Bytes(4800, 6000)));
    r = Divide_SRTM30_Folder(in2.path, "dem", out2.path, nullptr, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_TRUE(std::filesystem::exists(out2 / "N39W001.srtm30zvl"));
    EXPECT_TRUE(std::filesystem::exists(out2 / "N39E000.srtm30zvl"));
    EXPECT_TRUE(std::filesystem::exists(out2 / "N39E019.srtm30zvl"));
}

TEST(SRTM30Divide, RefusesForeignNamesShortSourcesAndUnwritableFolders) {
    Temp_Folder in, out;
    SRTM30_Divide_Outcome r = Divide_SRTM30_Folder(in.path, "srtm", out.path, nullptr, nullptr);
    EXPECT_FALSE(r.Ok) << "no matching file";

    ASSERT_TRUE(Write_File(in / "topo30.srtm", SRTM30_Source_Bytes(48, 60)));
    r = Divide_SRTM30_Folder(in.path, "srtm", out.path, nullptr, nullptr);
    // Here the file without a corner is the only one, so nothing is left to divide and the run
    // fails, unlike a skip beside a good source.
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("topo30.srtm"), std::string::npos) << r.Message;
    EXPECT_EQ(r.Written, 0) << "nothing written over N00E000";
    // Taken away so that the next refusals can come only from the E100N40 file.
    std::filesystem::remove(in / "topo30.srtm");

    // A whole source of this name needs 4800 * 6000 * 2 = 57,600,000 bytes, so 1000 bytes do not
    // even fill the first row. No tile may be left behind.
    ASSERT_TRUE(Write_File(in / "E100N40.srtm", std::string(1000, '\0')));
    r = Divide_SRTM30_Folder(in.path, "srtm", out.path, nullptr, nullptr);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("足りません"), std::string::npos) << r.Message;
    EXPECT_EQ(Count_Files(out.path, ".srtm30zvl"), 0);

    ASSERT_TRUE(Write_File(in / "E100N40.srtm", SRTM30_Source_Bytes(4800, 6000)));
    r = Divide_SRTM30_Folder(in.path, "srtm", out / "no such folder", nullptr, nullptr);
    EXPECT_FALSE(r.Ok);
    // A missing output folder is not created; the message names the first tile that could not be
    // written.
    EXPECT_NE(r.Message.find("N39E100.srtm30zvl"), std::string::npos) << r.Message;
}

TEST(SRTM30Divide, NamesTheFirstDividedFileItWouldReplace) {
    struct Case {
        const char* Source;    // the one file of the input folder
        const char* Existing;  // the one file of the output folder, or none
        const char* Replaced;  // what the division would write over first
    };
    const Case cases[] = {
        {"W180S60.srtm", nullptr, nullptr},
        {"W180S60.srtm", "S61W180.srtm30zvl", "S61W180.srtm30zvl"},  // the first it writes
        {"w180s60.srtm", "S90W121.srtm30zvl", "S90W121.srtm30zvl"},  // the last it writes
        {"W180S60.srtm", "N39E100.srtm30zvl", nullptr},              // of another tile
        {"W180S60.DEM", "S61W180.srtm30zvl", nullptr},               // the other product's file
        {"topo30.srtm", "N00E000.srtm30zvl", nullptr},               // no corner: never divided
    };
    for (const Case& c : cases) {
        Temp_Folder in, out;
        // One byte is enough as a source here: the answer comes from the names, without a division
        // or valid data.
        ASSERT_TRUE(Write_File(in / c.Source, "x"));
        if (c.Existing) {
            ASSERT_TRUE(Write_File(out / c.Existing, "old"));
        }
        // No file to replace is told by an empty string; otherwise the answer is the full path in
        // the output folder.
        const std::string want = c.Replaced ? out / c.Replaced : std::string();
        EXPECT_EQ(SRTM30_Divide_Replaced(in.path, "srtm", out.path), want)
            << c.Source << " " << (c.Existing ? c.Existing : "");
    }
}

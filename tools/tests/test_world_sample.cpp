// The bundled world sample is what the generator makes from the npm
// packages: regenerated here when node and the packages are at hand
// (tools/sample/node_modules, or the folder ZV_SAMPLE_NODE_MODULES names),
// and compared byte for byte with the committed files.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "tests/support/outside_tool.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF and other bytes as they are for the comparison. A file that cannot be
// opened gives an empty string, not an error, so callers check for emptiness themselves.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must hold no
// single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

// Runs the whole chain: the node script writes the intermediate text, the map builder turns it
// into the two files, and these are compared with the samples folder.
TEST(WorldSample, RegeneratedFilesEqualTheCommittedOnes) {
    const fs::path source = ZV_SOURCE_DIR;
    const char* env = std::getenv("ZV_SAMPLE_NODE_MODULES");
    const fs::path modules = env ? fs::path(env) : source / "tools/sample/node_modules";
    // Checked before anything is made: the macro returns from the test, so a skipped run leaves no
    // folder behind.
    for (const char* p : {"world-atlas/countries-110m.json", "i18n-iso-countries/langs/ja.json",
                          "country-json/src/country-by-population.json"})
        if (!fs::exists(modules / p)) ZV_SKIP_WITHOUT_TOOL("npm packages not installed in " + modules.string());
    // The shell gives a nonzero status when it cannot find node, so this covers a missing program
    // too.
    if (std::system("node --version > /dev/null 2>&1") != 0) ZV_SKIP_WITHOUT_TOOL("node is not installed");

    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zv_world_sample_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path text = dir / "world.txt";
    // ASSERT and not EXPECT, as the later steps need this output.
    ASSERT_EQ(std::system(("node " + Quote(source / "tools/sample/make_world_sample.js") + " " + Quote(modules) + " " +
                           Quote(text))
                              .c_str()),
              0);
    ASSERT_EQ(std::system((Quote(ZV_MAKE_WORLD_MAP) + " " + Quote(text) + " " + Quote(dir)).c_str()), 0);
    for (const char* name : {"world.mpf", "world_countries.csv"}) {
        const std::string made = Read(dir / name), committed = Read(source / "samples" / name);
        // Checked on its own, because two unreadable files would both read as empty and compare
        // equal.
        EXPECT_FALSE(made.empty()) << name;
        // Compared inside EXPECT_TRUE so that a difference reports the two sizes and does not
        // print whole files.
        EXPECT_TRUE(made == committed) << name << " differs from the committed sample (" << made.size() << " vs "
                                       << committed.size() << " bytes): regenerate with tools/sample/README";
    }
    fs::remove_all(dir);
}

// The same chain for the grid-square and world coast indexes, compared with the data folder.
TEST(IndexMaps, RegeneratedFilesEqualTheCommittedOnes) {
    const fs::path source = ZV_SOURCE_DIR;
    const char* env = std::getenv("ZV_SAMPLE_NODE_MODULES");
    const fs::path modules = env ? fs::path(env) : source / "tools/sample/node_modules";
    for (const char* p : {"world-atlas/land-10m.json", "world-atlas/land-110m.json"})
        if (!fs::exists(modules / p)) ZV_SKIP_WITHOUT_TOOL("npm packages not installed in " + modules.string());
    if (std::system("node --version > /dev/null 2>&1") != 0) ZV_SKIP_WITHOUT_TOOL("node is not installed");

    const fs::path dir = fs::temp_directory_path() / ("zv_index_maps_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path text = dir / "index.txt";
    ASSERT_EQ(std::system(("node " + Quote(source / "tools/sample/make_index_maps_text.js") + " " + Quote(modules) +
                           " " + Quote(text))
                              .c_str()),
              0);
    // This builder prints a summary of its counts on success, which is thrown away; its errors
    // still show.
    ASSERT_EQ(std::system((Quote(ZV_MAKE_INDEX_MAPS) + " " + Quote(text) + " " + Quote(dir) + " > /dev/null").c_str()),
              0);
    for (const char* name : {"mesh.dat", "worldmesh.dat"}) {
        const std::string made = Read(dir / name), committed = Read(source / "data" / name);
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == committed) << name << " differs from the committed file (" << made.size() << " vs "
                                       << committed.size() << " bytes): regenerate as data/index_maps_licence.txt says";
    }
    fs::remove_all(dir);
}

// The generator cannot ask: a name Shift_JIS cannot hold stops it with the
// name said, and nothing is written (no map with "?" in place of it).
TEST(WorldSample, ANameOutsideShiftJisStopsTheGenerator) {
    const fs::path dir = fs::temp_directory_path() / ("zv_world_unencodable_" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        bool made;
    };
    // The two names look alike, but the first character of the second lies outside Shift_JIS. The
    // first case shows that the rest of the input is good, so the second can fail for its name
    // alone.
    for (const Case& c : {Case{"吉野家", true}, Case{"𠮷野家", false}}) {
        // Emptied for each case, or the map made by the first would still be there when the second
        // checks that none exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path text = dir / "world.txt";
        // One closed arc, number 0, and one country of ten fields using it, the last four being
        // the statistics. The stream is a temporary, so the file is closed at the end of the
        // statement, before the builder reads it.
        std::ofstream(text, std::ios::binary) << "ARC\t0,0 1,0 1,1 0,0\n"
                                              << "COUNTRY\t" << c.name << "\tYoshinoya\t0.5\t0.5\t0\t1\t2\t3\t4\n";
        const fs::path said = dir / "said.txt";
        // Only standard error goes to the file, so a successful run must leave it empty.
        const int status = std::system(
            (Quote(ZV_MAKE_WORLD_MAP) + " " + Quote(text) + " " + Quote(dir) + " 2> " + Quote(said)).c_str());
        EXPECT_EQ(status == 0, c.made) << c.name;
        EXPECT_EQ(fs::exists(dir / "world.mpf"), c.made) << c.name;
        const std::string message = Read(said);
        if (c.made) {
            EXPECT_EQ(message, "") << c.name;
        } else {
            EXPECT_NE(message.find("次の文字列にはShift_JISで表せない文字があるため、保存しませんでした。"),
                      std::string::npos)
                << message;
            // The message has to name the text at fault, not just say that there is one.
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
        }
    }
    fs::remove_all(dir);
}

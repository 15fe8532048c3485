// Finding, loading and saving map files, and the object-name index.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "map_fixtures.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/tests/map_fixtures.h"
#include "tests/support/memory_limit.h"

namespace fs = std::filesystem;

namespace {

// Saves, finds and reads map files in a folder tree built anew for each MapLoad test, and looks up
// object names in the index made from a map. Put stores a map through Save_MapFile; the tests then
// pass a path and folders_ to Read_MapFile, which may rewrite both: the path becomes the file
// found, and the map folder may follow it. Whole maps are compared through the bytes that Bytes_Of
// writes. What the user would be told arrives in a message list, which the tests empty between
// steps when they count its entries. Limits on file size or memory are set in child processes, so
// the test process keeps its own.
std::string Read_File(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Two maps count as equal when they are written as the same bytes, so a member that is not stored
// in the file is not compared. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
std::string Bytes_Of(const Map_Data& m) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(m, w));
    return w.Take_Bytes();
}

class MapLoad : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name give each test its own tree, also when several run at
        // once.
        root_ = testing::TempDir() + "map_load_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was broken off may have left a tree under the same name.
        fs::remove_all(root_);
        fs::create_directories(root_ + "/maps/sub/deeper");
        fs::create_directories(root_ + "/elsewhere");
        fs::create_directories(root_ + "/prog/MAP");
        folders_.MapFile_Folder = root_ + "/maps";
        // With 1 the search also covers the MAP folder under the program folder; with 0 it does
        // not, as ReadFindsWindowsPathsAndMovesTheFolder shows.
        folders_.MapFolder = 1;
        folders_.Program_Folder = root_ + "/prog";
    }
    void TearDown() override {
        // With an error code the calls below report trouble without throwing, so the cleanup
        // cannot itself end the test with an exception.
        std::error_code ec;
        // The owner's rights come back first, since a folder without them could not be emptied.
        fs::permissions(root_ + "/maps", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    // A failed ASSERT leaves only Put, not the test that called it; the test is marked as failed
    // but runs on.
    void Put(const std::string& path, const Map_Data& m) {
        Map_Message_List msgs;
        ASSERT_TRUE(Save_MapFile(path, m, msgs));
    }
    std::string root_;
    // Reading a file can change MapFile_Folder in here, so a test that reads several files sets it
    // again where the next step depends on it.
    MapFile_Folders folders_;
};

TEST_F(MapLoad, FindIgnoresCaseAndLooksBelowTheFolder) {
    Put(root_ + "/maps/Japan.MPF", Random_Map(1, 3, 3));
    Put(root_ + "/maps/sub/deeper/Moved.mpf", Random_Map(2, 3, 3));
    struct Case {
        std::string asked;
        std::string found;  // empty: not found
    } cases[] = {
        {"japan", root_ + "/maps/Japan.MPF"},
        {"JAPAN.mpf", root_ + "/maps/Japan.MPF"},
        {"japan.mpf.mpf", ""},
        {"moved", root_ + "/maps/sub/deeper/Moved.mpf"},
        {"none", ""},
    };
    for (const Case& c : cases) {
        // Find_MapFile writes its result into the name, so each case works on a copy and c.asked
        // stays as it was for the failure message.
        std::string name = c.asked;
        EXPECT_EQ(Find_MapFile(name, folders_), !c.found.empty()) << c.asked;
        if (!c.found.empty()) {
            EXPECT_EQ(name, c.found);
        }
    }
    std::string name = "none";
    Find_MapFile(name, folders_);
    EXPECT_EQ(name, "none.mpf");  // the extension stays
}

// One ending is recognised and removed, and its dot is part of it: "japan.mpf.mpf" leaves
// "japan.mpf", ".mpf" leaves nothing, and "japanmpf" stays whole.
TEST(MapFileName, ExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool has;
        const char* without;
    } cases[] = {
        {"japan.MPF", true, "japan"},    {"japan.mpf", true, "japan"}, {"C:\\map\\Japan.Mpf", true, "C:\\map\\Japan"},
        {"japan", false, "japan"},       {".mpf", true, ""},           {"japan.mpf.mpf", true, "japan.mpf"},
        {"japanmpf", false, "japanmpf"}, {"mpf", false, "mpf"},        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Has_MapFile_Extension(c.name), c.has) << c.name;
        EXPECT_EQ(Remove_MapFile_Extension(c.name), c.without) << c.name;
    }
}

TEST_F(MapLoad, ReadFindsWindowsPathsAndMovesTheFolder) {
    const Map_Data source = Random_Map(3, 10, 10);
    Put(root_ + "/elsewhere/Kanto.mpf", source);
    Put(root_ + "/maps/sub/Tohoku.mpf", source);
    Put(root_ + "/prog/MAP/Kyushu.mpf", source);

    // A stored Windows path with other letter case.
    std::string path = root_ + "\\elsewhere\\KANTO.MPF";
    Map_Data m = Empty_Map();
    Map_Message_List msgs;
    ASSERT_TRUE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    // The path comes back as the file is named on disk, with forward slashes and the disk's letter
    // case, not as it was asked for.
    EXPECT_EQ(path, root_ + "/elsewhere/Kanto.mpf");
    EXPECT_EQ(folders_.MapFile_Folder, root_ + "/elsewhere");  // outside: the folder follows
    EXPECT_EQ(Bytes_Of(m), Bytes_Of(source));

    // Inside the map folder: unchanged.
    folders_.MapFile_Folder = root_ + "/maps";
    // This folder does not exist here, so the file can only be found by its name, in a folder
    // below the map folder.
    path = "C:\\old\\place\\tohoku.mpf";
    ASSERT_TRUE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    EXPECT_EQ(path, root_ + "/maps/sub/Tohoku.mpf");
    EXPECT_EQ(folders_.MapFile_Folder, root_ + "/maps");

    // From the program's MAP folder: unchanged.
    path = "kyushu.mpf";
    ASSERT_TRUE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    EXPECT_EQ(folders_.MapFile_Folder, root_ + "/maps");
    // The three reads share one list, so this covers all of them.
    EXPECT_TRUE(msgs.empty());

    // The same name was found a moment ago; only the switch for the program's MAP folder has
    // changed.
    folders_.MapFolder = 0;
    path = "kyushu.mpf";
    EXPECT_FALSE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].Text, "地図ファイルkyushu.mpfが\r\n" + root_ + "/mapsフォルダに見つかりません。");
}

// A folder beside the map folder whose name begins with the map folder's
// name ("maps2" beside "maps") lies outside it: the map folder follows the
// file there.  A file below the folder leaves it, also when the folder's
// text ends in "/".
TEST_F(MapLoad, AFolderBesideTheMapFolderWithALongerNameIsOutsideIt) {
    const Map_Data source = Random_Map(4, 6, 6);
    fs::create_directories(root_ + "/maps2");
    Put(root_ + "/maps2/Chubu.mpf", source);
    Put(root_ + "/maps/sub/Tohoku.mpf", source);
    Map_Data m = Empty_Map();
    Map_Message_List msgs;
    std::string path = root_ + "/maps2/Chubu.mpf";
    ASSERT_TRUE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    // Compared as plain text, the path of "maps2" does begin with that of "maps"; the comparison
    // has to end at a folder boundary.
    EXPECT_EQ(folders_.MapFile_Folder, root_ + "/maps2");

    // Simply adding a "/" to this text before comparing would give "maps//", which no path below
    // the folder begins with.
    folders_.MapFile_Folder = root_ + "/maps/";
    path = root_ + "/maps/sub/Tohoku.mpf";
    ASSERT_TRUE(Read_MapFile(path, 0, m, folders_, msgs, Test_Style_Presets()));
    EXPECT_EQ(folders_.MapFile_Folder, root_ + "/maps/");
    EXPECT_TRUE(msgs.empty());
}

TEST_F(MapLoad, DamagedFileLeavesTheMap) {
    const std::string path = root_ + "/maps/broken.mpf";
    Put(path, Random_Map(4, 10, 10));
    const std::string bytes = Read_File(path);
    { std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2); }
    // The map in memory starts with content from another seed, so a read that clears or partly
    // fills it shows up in the byte comparison.
    Map_Data m = Random_Map(5, 4, 4);
    const std::string before = Bytes_Of(m);
    // Read_MapFile may rewrite the path it is given; the copy keeps the original for the expected
    // messages.
    std::string p = path;
    Map_Message_List msgs;
    EXPECT_FALSE(Read_MapFile(p, 0, m, folders_, msgs, Test_Style_Presets()));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].Icon, Map_Message_Icon::Exclamation);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with these lines. Further detail may follow them.
    EXPECT_EQ(msgs[0].Text.rfind(path + "を読み込めませんでした。\r\n地図ファイルが壊れているか、不完全です。", 0), 0u)
        << msgs[0].Text;
    EXPECT_EQ(Bytes_Of(m), before);

    // Another kind of file under the map's name.
    { std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n"; }
    msgs.clear();
    EXPECT_FALSE(Read_MapFile(p, 0, m, folders_, msgs, Test_Style_Presets()));
    ASSERT_EQ(msgs.size(), 1u);
    // Here the whole message is compared, so nothing may follow the reason.
    EXPECT_EQ(msgs[0].Text, path + "を読み込めませんでした。\r\n" + Not_MapFile_Message);
    EXPECT_EQ(Bytes_Of(m), before);

    // A newer format: the refusal, then the failure.
    std::string newer = bytes;
    // The fixtures go up to version 11, so 12 is the next one. It replaces the float in the first
    // four bytes, and the rest of the file is intact.
    const float v = 12;
    std::memcpy(&newer[0], &v, 4);
    { std::ofstream(path, std::ios::binary) << newer; }
    msgs.clear();
    EXPECT_FALSE(Read_MapFile(p, 0, m, folders_, msgs, Test_Style_Presets()));
    // The order matters as well: the reason comes first, then the line that names the file.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].Text, MapFile_Too_New_Message);
    EXPECT_EQ(msgs[1].Text, path + "を読み込めませんでした。");
}

TEST_F(MapLoad, SaveReplacesTheFileWhole) {
    const std::string path = root_ + "/maps/a.mpf";
    Put(path, Random_Map(6, 40, 40));
    const Map_Data small = Random_Map(7, 2, 2);
    Put(path, small);
    EXPECT_EQ(Read_File(path), Bytes_Of(small));  // no tail of the longer old file
    // No temporary file is left behind.
    int files = 0;
    // Each regular file adds 1; the folder "sub" adds nothing.
    for (auto& e : fs::directory_iterator(root_ + "/maps")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(MapLoad, ReadOnlyTargetIsRefused) {
    const std::string path = root_ + "/maps/ro.mpf";
    Put(path, Random_Map(8, 3, 3));
    const std::string before = Read_File(path);
    ::chmod(path.c_str(), 0444);
    Map_Message_List msgs;
    // Only the file is read-only. Its folder can still be written, so replacing the file by
    // renaming another over it would succeed; the refusal has to come from the file's own mode.
    EXPECT_FALSE(Save_MapFile(path, Random_Map(9, 3, 3), msgs));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].Text, "上書きできません。");
    EXPECT_EQ(Read_File(path), before);
}

TEST_F(MapLoad, FailedWriteKeepsTheOldFile) {
    const std::string path = root_ + "/maps/full.mpf";
    Put(path, Random_Map(10, 3, 3));
    const std::string before = Read_File(path);
    // A child process whose files may not grow past 4 KB stands for a full disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // By default, the signal for a file that grows too large ends the process. Ignored, it turns
    // into a failed write that Save_MapFile can report.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        Map_Message_List msgs;
        // This map has to need more than 4096 bytes, or the save would succeed and the child would
        // report an error.
        const bool ok = Save_MapFile(path, Random_Map(11, 200, 200), msgs);
        // The child can answer only through its exit status: 0 if the save failed with exactly
        // this message. It leaves through _exit, so it never reaches TearDown, which would delete
        // the folder the parent still checks.
        const bool told =
            !msgs.empty() && msgs[0].Text == "ファイルが大きすぎます。\r\n" + path + "を保存できませんでした。";
        ::_exit(!ok && told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read_File(path), before);
    int files = 0;
    for (auto& e : fs::directory_iterator(root_ + "/maps")) files += e.is_regular_file();
    // The part written before the limit was reached must be gone too.
    EXPECT_EQ(files, 1);
}

TEST_F(MapLoad, SaveMessages) {
    Map_Data m = Random_Map(12, 3, 3);
    m.Object_Data[1].Names[0].Name1 = "서울";
    Map_Message_List msgs;
    // The save goes through and still leaves a message: a warning that quotes the name, not a
    // refusal.
    ASSERT_TRUE(Save_MapFile(root_ + "/maps/k.mpf", m, msgs));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_NE(msgs[0].Text.find("서울"), std::string::npos);

    // A scale unit of 33000 characters does stop the save, and the message says which field is at
    // fault.
    m.Current_Map_Info.Scale_Unit = std::string(33000, 'k');
    msgs.clear();
    EXPECT_FALSE(Save_MapFile(root_ + "/maps/k.mpf", m, msgs));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_NE(msgs[0].Text.find("地図の縮尺単位"), std::string::npos);

    // A folder that does not exist: the real result comes back through "save as".
    std::string chosen, title;
    msgs.clear();
    // The callback stands in for the file dialog: it sets the path and returns true when one was
    // chosen.
    EXPECT_FALSE(Save_MapFile_As(
        Random_Map(1, 2, 2),
        [&](std::string& p) {
            p = root_ + "/no/such/x.mpf";
            return true;
        },
        chosen, title, msgs));
    // The chosen path and its last part, the title, are handed back even though the save failed.
    EXPECT_EQ(chosen, root_ + "/no/such/x.mpf");
    EXPECT_EQ(title, "x.mpf");
    EXPECT_FALSE(msgs.empty());
    EXPECT_TRUE(Save_MapFile_As(
        Random_Map(1, 2, 2),
        [&](std::string& p) {
            p = root_ + "/maps/y.mpf";
            return true;
        },
        chosen, title, msgs));
    // A callback that returns false means no file was chosen, and nothing is saved.
    EXPECT_FALSE(Save_MapFile_As(
        Random_Map(1, 2, 2), [](std::string&) { return false; }, chosen, title, msgs));
}

TEST_F(MapLoad, ReadForDataBuildsTheIndexAndCompass) {
    Map_Data file = Random_Map(13, 5, 5);
    // A value set by hand shows that the compass handed back below is the one from the file.
    file.Map_Compass.X = 77;
    Put(root_ + "/maps/d.mpf", file);
    Map_Data m = Empty_Map();
    ObjectName_Index_Info index;
    Compass_Setting print;
    Map_Message_List msgs;
    std::string path = "d";
    // Find_MapFile turns "d" into the full path of the file, and the read below is given that
    // path.
    ASSERT_TRUE(Find_MapFile(path, folders_));
    ASSERT_TRUE(Read_MapFile_for_Data(path, 0, m, folders_, Name_Match_Rules{}, index, print, msgs, Test_Style_Presets()));
    EXPECT_EQ(print.X, 77);
    // The names are random, so only the presence of entries can be checked.
    EXPECT_GT(index.ObjectName_Index.NumofData(), 0);
}

TEST(ObjectNameIndex, LooksUpNormalisedNamesAtDates) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_PointObject(m, 0, "嶋田", "", 0, 0);  // 0: until 1999
    // The two spans meet without overlapping: this one ends at 19990365, and that of object 1
    // begins at 20000001.
    m.Object_Data[0].Names[0].End = 19990365;
    Add_PointObject(m, 0, "島田", "しまだ", 0, 0);  // 1: from 2000
    m.Object_Data[1].Names[0].Start = 20000001;
    Add_PointObject(m, 0, "國分寺", "", 0, 0);  // 2
    Add_PointObject(m, 0, "", "", 0, 0);        // 3: no name
    const Name_Match_Rules rules;
    ObjectName_Index_Info index;
    Make_ObjectName_Index(m, rules, index);
    // One entry per non-empty name: 嶋田, 島田, しまだ, 國分寺.
    EXPECT_EQ(index.ObjectName_Table.size(), 4u * 3u);
    // The index counts the names; the table above holds three values for each, 12 in all.
    EXPECT_EQ(index.ObjectName_Index.NumofData(), 4);
    struct Case {
        const char* name;
        int32_t date;
        int32_t object;
    } cases[] = {
        {"島田", 19980001, 0}, {"嶋田", 20010001, 1}, {"島田", -1, 0},  {"しまだ", 19980001, -1},
        {"国分寺", -1, 2},     {"", -1, -1},          {"不明", -1, -1},
    };
    // Old and new character forms match each other, so 島田 in 1998 finds object 0, stored as 嶋田,
    // and 嶋田 in 2001 finds object 1. With date -1 the spans do not count, and of the two the first
    // object, 0, is returned. しまだ belongs to object 1 alone, so 1998 gives -1.
    for (const Case& c : cases) EXPECT_EQ(Get_ObjectNumber_by_Name(index, rules, c.name, c.date), c.object) << c.name;

    Map_Data none = Empty_Map();
    // The index still holds the four names from before. Building it again must drop them, or the
    // lookup below would still find object 0.
    Make_ObjectName_Index(none, rules, index);
    EXPECT_TRUE(index.ObjectName_Table.empty());
    EXPECT_EQ(Get_ObjectNumber_by_Name(index, rules, "島田", -1), -1);
}

}  // namespace

// A map file is read a window at a time: one of several megabytes reads as
// written, and a file of 3 GB (sparse: the map, or its first half, then
// zeros) is refused, read in a child whose address space is limited,
// without the file in memory, the map as it was.
TEST_F(MapLoad, FilesAreReadAWindowAtATime) {
    const std::string path = root_ + "/maps/large.mpf";
    const Map_Data large = Random_Map(21, 12000, 12000);
    Put(path, large);
    const std::string bytes = Read_File(path);
    // 3 << 20 is 3145728 bytes; a smaller random map would not show that the windows join up
    // correctly.
    ASSERT_GT(bytes.size(), std::size_t(3) << 20);
    {
        Map_Data m = Random_Map(5, 4, 4);
        std::string p = path;
        Map_Message_List msgs;
        ASSERT_TRUE(Read_MapFile(p, 0, m, folders_, msgs, Test_Style_Presets())) << (msgs.empty() ? "" : msgs[0].Text);
        EXPECT_EQ(Bytes_Of(m), bytes);
    }
    for (const std::size_t kept : {bytes.size(), bytes.size() / 2}) {
        // The size is 3221225472 bytes, too large for a signed 32-bit int, hence the 64-bit type
        // before the shift.
        ASSERT_TRUE(memory_limit::Sparse_File(path, bytes.substr(0, kept), uint64_t(3) << 30));
        const Map_Data before = Random_Map(5, 4, 4);
        const std::string before_bytes = Bytes_Of(before);
        // 256 MB is a twelfth of the file's 3 GB, so reading it into memory as a whole would fail
        // here.
        EXPECT_TRUE(memory_limit::Within(uint64_t(256) << 20, [&] {
            Map_Data m = before;
            std::string p = path;
            Map_Message_List msgs;
            const bool read = Read_MapFile(p, 0, m, folders_, msgs, Test_Style_Presets());
            // The whole map then zeros: the zeros are named.  Half of it: the
            // records cut by the zeros may be found out first, wherever the
            // cut falls in the random map.
            const std::string said = msgs.empty() ? std::string() : msgs[0].Text;
            const bool named = said.find(kept == bytes.size() ? "地図のデータの後に値0のバイトが続いています"
                                                                : "地図ファイルが壊れているか、不完全です。") !=
                               std::string::npos;
            // An EXPECT failing in the child would not be counted in the parent, so all conditions
            // are joined into the one result that comes back.
            return !read && msgs.size() == 1 && named && Bytes_Of(m) == before_bytes;
        })) << kept;
    }
}

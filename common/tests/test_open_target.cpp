/*
 * Runs the target check against a table of web addresses and real files, comparing both the
 * verdict and the Japanese message, then tries the version and help helpers on fixed inputs. The
 * verdict on a file depends on the disk, so the files, the link and the folder are made before the
 * first check.
 */
#include "common/open_target.h"
#include "common/version_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Owns its folder: the destructor removes it with everything inside, also when an expectation has
// failed.
struct Temp_Folder {
    fs::path path;
    Temp_Folder() {
        // This object's address is part of the name, so two folders alive at once in one process
        // get different paths.
        path = fs::temp_directory_path() /
               ("zv_open_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~Temp_Folder() { fs::remove_all(path); }
    std::string File(const std::string& name) {
        // The temporary stream closes at the end of this statement, so the byte is written before
        // the path is returned.
        std::ofstream(path / name) << "x";
        return (path / name).string();
    }
};

TEST(OpenTarget, OnlyWebAddressesAndDocuments) {
    Temp_Folder t;
    const std::string page = t.File("map.html");
    const std::string pdf = t.File("manual.PDF");
    const std::string script = t.File("run.sh");
    const std::string desktop = t.File("evil.desktop");
    fs::create_symlink(script, t.path / "link.html");  // a document name that is no regular document
    fs::create_directory(t.path / "folder.html");

    struct Case {
        std::string target;
        bool allowed;
        const char* message;
    };
    // Scheme and extension match in either case. A missing file and a missing parent folder give
    // different messages: "no" is never created, so its case reports the path.
    const Case cases[] = {
        {"https://example.org/zorvela/", true, ""},
        {"HTTP://example.org", true, ""},
        {"http://", false, "ファイルを開けません。"},
        {"https:///path", false, "ファイルを開けません。"},
        {"http://a b", false, "ファイルを開けません。"},
        {"file:///etc/passwd", false, "ファイルを開けません。"},
        {"javascript:alert(1)", false, "ファイルが見つかりません。"},
        {page, true, ""},
        {pdf, true, ""},
        {script, false, "関連付けが指定されていません。"},
        {desktop, false, "関連付けが指定されていません。"},
        {(t.path / "folder.html").string(), false, "ファイルを開けません。"},
        {(t.path / "missing.pdf").string(), false, "ファイルが見つかりません。"},
        {(t.path / "no" / "missing.pdf").string(), false, "パスが見つかりません。"},
        {"", false, "ファイルを開けません。"},
    };
    for (const Case& c : cases) {
        Open_Target_Check r = Check_Open_Target(c.target);
        EXPECT_EQ(r.Allowed, c.allowed) << c.target;
        EXPECT_EQ(r.Message, c.message) << c.target;
    }
    // A link is judged by the file it points to: the script's contents
    // under a page's name still open as a page (the desktop reads it as
    // one), a link to a folder is refused.
    EXPECT_TRUE(Check_Open_Target((t.path / "link.html").string()).Allowed);
    EXPECT_TRUE(Check_Open_Target("https://example.org").Web);
    EXPECT_FALSE(Check_Open_Target(page).Web);
}

TEST(OpenTarget, VersionAndHelp) {
    EXPECT_FLOAT_EQ(Parse_Version_Text("9.5"), 9.5f);
    EXPECT_FLOAT_EQ(Parse_Version_Text("  \r\n2.35\r\n"), 2.35f);
    EXPECT_EQ(Parse_Version_Text("<html><body>404</body></html>"), 0);
    EXPECT_EQ(Parse_Version_Text("\x01\xff garbage"), 0);
    EXPECT_EQ(Parse_Version_Text(""), 0);
    // A negative number counts as unreadable and gives 0, like text without a number.
    EXPECT_EQ(Parse_Version_Text("-3"), 0);
    // The parts land in units, tenths and hundredths: 2 + 0.3 + 0.05 = 2.35.
    EXPECT_FLOAT_EQ(Program_Version_Number(2, 3, 5), 2.35f);
    EXPECT_EQ(Help_Topic_Anchor(122), "topic-122");
}

}  // namespace

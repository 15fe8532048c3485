#include "common/file_util.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Started with ZV_REPLACE_TARGET set, the test program replaces that file
// once and ends before any test runs (ReplacementSyncsTheFolderAfterTheRename
// watches it so under strace).
[[maybe_unused]] const bool replace_once_and_exit = [] {
    if (const char* target = std::getenv("ZV_REPLACE_TARGET")) ::_exit(Replace_File(target, "new") ? 0 : 1);
    return false;
}();

// A fresh folder per test, removed afterwards.
class FileUtil : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zv_file_util_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& content = "x") const {
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    fs::path dir_;
};

std::set<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST(PathTexts, Examples) {
    struct Case {
        std::string (*fn)(const std::string&);
        const char* fn_name;
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {Get_File_Name, "Get_File_Name", "C:\\data\\a.csv", "a.csv"},
        {Get_File_Name, "Get_File_Name", "a.csv", "a.csv"},
        {Get_File_Name, "Get_File_Name", "/home/u/a.csv", "a.csv"},
        {Get_File_Name, "Get_File_Name", "C:\\data\\", ""},
        {Get_Folder_Name, "Get_Folder_Name", "C:\\data\\a.csv", "C:\\data"},
        {Get_Folder_Name, "Get_Folder_Name", "a.csv", "a.csv"},
        {Get_Folder_Name, "Get_Folder_Name", "C:\\a.csv", "C:"},
        {Get_Folder_Name, "Get_Folder_Name", "/home/u/a.csv", "/home/u"},
        {Get_FileName, "Get_FileName", "C:\\data\\a.csv", "a.csv"},
        {Get_FileName, "Get_FileName", "a.csv", ""},
        {Get_FileName, "Get_FileName", "C:data.txt", "data.txt"},
        {Get_FileName, "Get_FileName", "/tmp/地図.mpf", "地図.mpf"},
        {Remove_Extension, "Remove_Extension", "C:\\data\\map.old.mpf", "C:\\data\\map.old"},
        {Remove_Extension, "Remove_Extension", "C:\\data.d\\readme", ""},
        {Remove_Extension, "Remove_Extension", "/data.d/readme", ""},
        {Remove_Extension, "Remove_Extension", "白地図.mpf", "白地図"},
        {Get_Extension, "Get_Extension", "C:\\data\\map.old.mpf", "MPF"},
        {Get_Extension, "Get_Extension", "C:\\data.d\\readme", ""},
        {Get_Extension, "Get_Extension", "a.zvl", "ZVL"},
        {Get_Extension, "Get_Extension", "a.", ""},
        {Get_Extension, "Get_Extension", "地図.ｍｐｆ", "ＭＰＦ"},
        {Get_Extension, "Get_Extension", "地図.Csv", "CSV"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.want) << c.fn_name << "(" << c.in << ")";
}

TEST_F(FileUtil, ExistenceTests) {
    Write("a.csv");
    fs::create_directory(Path("sub"));
    EXPECT_TRUE(File_Exist(Path("a.csv")));
    EXPECT_FALSE(File_Exist(Path("missing.csv")));
    EXPECT_FALSE(File_Exist(Path("sub")));  // a folder is not a file
    EXPECT_FALSE(File_Exist(""));
    EXPECT_TRUE(Folder_Exist(Path("sub")));
    EXPECT_FALSE(Folder_Exist(Path("a.csv")));  // a file is not a folder
    EXPECT_FALSE(Folder_Exist(Path("missing")));

    EXPECT_TRUE(Make_Folder(Path("new")));
    EXPECT_TRUE(Folder_Exist(Path("new")));
    EXPECT_FALSE(Make_Folder(Path("new")));             // already there
    EXPECT_FALSE(Make_Folder(Path("no/such/parent")));  // parents are not made
}

// Paths stored with "\\" separators must still be found.
TEST_F(FileUtil, BackslashPathsAreFound) {
    fs::create_directories(Path("map/sub"));
    Write("map/sub/a.mpf");
    const std::string windows_path = dir_.string() + "\\map\\sub\\a.mpf";
    EXPECT_TRUE(File_Exist(windows_path));
    EXPECT_TRUE(Folder_Exist(dir_.string() + "\\map\\sub"));
    std::vector<std::string> names;
    EXPECT_EQ(Get_File_List(dir_.string() + "\\map\\sub\\", names, false), 1);
    EXPECT_EQ(Local_Path(windows_path), Path("map/sub/a.mpf"));
    EXPECT_TRUE(Delete_File(windows_path));
    EXPECT_FALSE(fs::exists(Path("map/sub/a.mpf")));
    // A name that exists as written is used as written.
    Write("back\\slash.txt");
    EXPECT_EQ(Local_Path(Path("back\\slash.txt")), Path("back\\slash.txt"));
    EXPECT_TRUE(File_Exist(Path("back\\slash.txt")));
}

TEST_F(FileUtil, FileList) {
    Write("b.txt");
    Write("a.csv");
    Write(".hidden");
    fs::create_directory(Path("sub"));
    fs::create_directory(Path(".hidden_dir"));
    std::vector<std::string> files, with_slash, with_backslash, all;
    EXPECT_EQ(Get_File_List(dir_.string(), files, false), 2);
    EXPECT_EQ(AsSet(files), (std::set<std::string>{"a.csv", "b.txt"}));
    EXPECT_EQ(Get_File_List(dir_.string() + "/", with_slash, false), 2);
    EXPECT_EQ(Get_File_List(dir_.string() + "\\", with_backslash, false), 2);
    EXPECT_EQ(AsSet(with_slash), AsSet(files));
    EXPECT_EQ(AsSet(with_backslash), AsSet(files));
    EXPECT_EQ(Get_File_List(dir_.string(), all, true), 5);
    EXPECT_EQ(AsSet(all), (std::set<std::string>{".", "..", "a.csv", "b.txt", "sub"}));

    std::vector<std::string> none = {"stale"};
    EXPECT_EQ(Get_File_List(Path("missing"), none, true), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Get_File_List(Path("a.csv"), none, false), 0);  // a file is no folder
}

TEST_F(FileUtil, CheckOverWrite) {
    int asked = 0;
    std::string question;
    auto answer = [&](bool yes) {
        return [&, yes](const std::string& q) {
            ++asked;
            question = q;
            return yes;
        };
    };
    EXPECT_TRUE(Check_OverWrite(Path("missing.csv"), answer(false)));
    EXPECT_EQ(asked, 0);  // nothing is asked for a missing file

    Write("a.csv");
    EXPECT_FALSE(Check_OverWrite(Path("a.csv"), answer(false)));
    EXPECT_EQ(question, Path("a.csv") + "は存在します。上書きしますか？");
    EXPECT_TRUE(Check_OverWrite(Path("a.csv"), answer(true)));
    EXPECT_EQ(asked, 2);
}

// A name with wildcard characters is one name: nothing else is deleted.
TEST_F(FileUtil, DeleteDeletesExactlyTheNamedFile) {
    Write("a*.csv");
    Write("ab.csv");
    Write("ac.csv");
    Write("a?.csv");
    EXPECT_TRUE(Delete_File(Path("a*.csv")));
    EXPECT_FALSE(fs::exists(Path("a*.csv")));
    EXPECT_TRUE(fs::exists(Path("ab.csv")));
    EXPECT_TRUE(fs::exists(Path("ac.csv")));
    EXPECT_TRUE(fs::exists(Path("a?.csv")));

    std::string message;
    EXPECT_FALSE(Delete_File(Path("*.csv"), &message));  // no file of that name
    EXPECT_EQ(message, "ファイルが見つかりません。");
    EXPECT_TRUE(fs::exists(Path("ab.csv")));
    EXPECT_TRUE(fs::exists(Path("ac.csv")));

    // A folder is not deleted.
    fs::create_directory(Path("sub"));
    message.clear();
    EXPECT_FALSE(Delete_File(Path("sub"), &message));
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(fs::is_directory(Path("sub")));

    // A link is deleted, not its target.
    fs::create_symlink(Path("ab.csv"), Path("link.csv"));
    EXPECT_TRUE(Delete_File(Path("link.csv")));
    EXPECT_TRUE(fs::exists(Path("ab.csv")));
}

TEST_F(FileUtil, DeleteFileExists) {
    std::string message = "untouched";
    EXPECT_TRUE(Delete_File_Exists(Path("missing.csv"), &message));
    EXPECT_EQ(message, "untouched");  // no message for a missing file
    EXPECT_FALSE(Delete_File(Path("missing.csv"), &message));
    EXPECT_EQ(message, "ファイルが見つかりません。");
    Write("a.csv");
    EXPECT_TRUE(Delete_File_Exists(Path("a.csv")));
    EXPECT_FALSE(fs::exists(Path("a.csv")));
}

TEST_F(FileUtil, TemporaryFiles) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    const std::string a = Get_Temp_FileName();
    const std::string b = Get_Temp_FileName();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(fs::path(p).parent_path(), dir_);
        EXPECT_EQ(Get_File_Name(p).substr(0, 3), "ZVL");
        EXPECT_EQ(Get_Extension(p), "TMP");
        struct stat st;
        ASSERT_EQ(::lstat(p.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));  // a new file, never a link
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);  // private to its owner
    }
    // Without a usable TMPDIR the system folder is used.
    ::setenv("TMPDIR", Path("missing").c_str(), 1);
    const std::string c = Get_Temp_FileName();
    EXPECT_EQ(fs::path(c).parent_path(), fs::path("/tmp"));
    fs::remove(c);
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

TEST_F(FileUtil, OpenBinary) {
    std::fstream f;
    ASSERT_TRUE(Open_Binary_Check(Path("new.shp"), f));  // a missing file is created
    f << "0123456789";
    f.close();
    EXPECT_EQ(fs::file_size(Path("new.shp")), 10u);

    // Writers get an emptied file, so a shorter content leaves no old tail.
    ASSERT_TRUE(Open_Binary_Check(Path("new.shp"), f));
    f << "abc";
    f.close();
    EXPECT_EQ(fs::file_size(Path("new.shp")), 3u);

    // Keeping the content: read and overwrite in place.
    ASSERT_TRUE(Open_Binary_Check(Path("new.shp"), f, nullptr, false));
    char c = 0;
    f.read(&c, 1);
    EXPECT_EQ(c, 'a');
    f.seekp(1);
    f << "Z";
    f.close();
    std::ifstream in(Path("new.shp"), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "aZc");

    std::string message;
    EXPECT_FALSE(Open_Binary_Check(Path("no/such/folder/x.shp"), f, &message));
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(message, "パスが見つかりません。");
    fs::create_directory(Path("sub"));
    EXPECT_FALSE(Open_Binary_Check(Path("sub"), f, &message));
    EXPECT_FALSE(f.is_open());

    if (::geteuid() != 0) {  // permissions do not bind the super-user
        Write("ro.shp", "keep");
        fs::permissions(Path("ro.shp"), fs::perms::owner_read);
        EXPECT_FALSE(Open_Binary_Check(Path("ro.shp"), f, &message));
        EXPECT_EQ(message, "書き込みできません。");
        EXPECT_EQ(fs::file_size(Path("ro.shp")), 4u);
    }
}

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

int Entries(const fs::path& dir) {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

TEST_F(FileUtil, ReadFileBytes) {
    Write("a.bin", "0123456789");
    File_Bytes b;
    ASSERT_TRUE(Read_File_Bytes(Path("a.bin"), b));
    EXPECT_EQ(b.View(), "0123456789");
    EXPECT_EQ(b.File_Size, 10);
    ASSERT_TRUE(Read_File_Bytes(Path("a.bin"), b, nullptr, 4));
    EXPECT_EQ(b.View(), "0123");
    EXPECT_EQ(b.File_Size, 10);
    std::string message;
    EXPECT_FALSE(Read_File_Bytes(Path("missing.bin"), b, &message));
    EXPECT_EQ(message, "ファイルが見つかりません。");
    fs::create_directory(Path("sub"));
    EXPECT_FALSE(Read_File_Bytes(Path("sub"), b, &message));
}

TEST_F(FileUtil, ReplaceKeepsPermissionsAndLinks) {
    Write("a.mpf", "old content");
    ::chmod(Path("a.mpf").c_str(), 0640);
    std::string message;
    ASSERT_TRUE(Replace_File(Path("a.mpf"), "new", &message)) << message;
    EXPECT_EQ(Content(Path("a.mpf")), "new");
    struct stat st;
    ASSERT_EQ(::stat(Path("a.mpf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the permissions the umask allows.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Replace_File(Path("b.mpf"), "b"));
    ::umask(mask);
    ASSERT_EQ(::stat(Path("b.mpf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // Through a link the target is replaced and the link stays.
    fs::create_symlink(Path("a.mpf"), Path("link.mpf"));
    ASSERT_TRUE(Replace_File(Path("link.mpf"), "through"));
    EXPECT_TRUE(fs::is_symlink(Path("link.mpf")));
    EXPECT_EQ(Content(Path("a.mpf")), "through");
    EXPECT_EQ(Entries(dir_), 3);  // no temporary file left
}

TEST_F(FileUtil, UnfinishedReplacementLeavesTheOldFile) {
    Write("a.txt", "old");
    {
        File_Replacer f;
        ASSERT_TRUE(f.Open(Path("a.txt")));
        ASSERT_TRUE(f.Write("part of the new"));
        EXPECT_EQ(Entries(dir_), 2);  // the temporary file beside the target
    }
    EXPECT_EQ(Content(Path("a.txt")), "old");
    EXPECT_EQ(Entries(dir_), 1);

    std::string message;
    EXPECT_FALSE(Replace_File(Path("no/such/a.txt"), "x", &message));
    EXPECT_EQ(message, "パスが見つかりません。");
}

// Runs `body` in a child process that is killed after ten seconds, so a
// call that waits for ever fails the test instead of stopping the suite.
// With `as_nobody` the child first drops root's rights.  The child's exit
// code (0 for what the body calls success), or -1 when it had to be killed.
int In_Child(const std::function<bool()>& body, bool as_nobody = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
        if (as_nobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every way a user-named file may fail to be read, and what the user reads.
TEST_F(FileUtil, ReadsSayWhyAFileCannotBeRead) {
    Write("a.csv", "data");
    fs::create_directory(Path("sub"));
    fs::create_symlink(Path("loop1"), Path("loop2"));
    fs::create_symlink(Path("loop2"), Path("loop1"));
    ASSERT_EQ(::mkfifo(Path("pipe.csv").c_str(), 0644), 0);
    Write("secret.csv", "data");
    ::chmod(Path("secret.csv").c_str(), 0);
    ::chmod(dir_.c_str(), 0755);
    struct Case {
        std::string path;
        std::string want;
    };
    const Case cases[] = {
        {Path("missing.csv"), "ファイルが見つかりません。"},
        {Path("no/such.csv"), "パスが見つかりません。"},
        {Path("a.csv/x"), "パスが見つかりません。"},
        {Path("sub"), "ファイルではなくフォルダです。"},
        {Path("loop1"), "シンボリックリンクが循環しています。"},
        {Path("pipe.csv"), "通常のファイルではありません。"},
        {"/dev/null", "通常のファイルではありません。"},
        {"", "ファイルが見つかりません。"},
        {Path(std::string(5000, 'n')), "パス名が長すぎます。"},
    };
    for (const Case& c : cases) {
        // In a child: a FIFO without a writer must not hold the reader.
        const int code = In_Child([&] {
            File_Bytes b;
            std::string message, stream_message;
            std::ifstream in;
            const bool refused = !Read_File_Bytes(c.path, b, &message) && !Open_Read_Stream(c.path, in, &stream_message);
            return refused && message == c.want && stream_message == c.want;
        });
        EXPECT_EQ(code, 0) << c.path.substr(0, 80) << " should give " << c.want;
    }
    // A file without read permission, tried without root's rights.
    EXPECT_EQ(In_Child(
                  [&] {
                      File_Bytes b;
                      std::string message;
                      return !Read_File_Bytes(Path("secret.csv"), b, &message) &&
                             message == "ファイルを読み込む権限がありません。";
                  },
                  ::geteuid() == 0),
              0);
    // The file itself still reads, through both ways.
    File_Bytes b;
    ASSERT_TRUE(Read_File_Bytes(Path("a.csv"), b));
    EXPECT_EQ(b.View(), "data");
    std::ifstream in;
    ASSERT_TRUE(Open_Read_Stream(Path("a.csv"), in));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "data");
}

// Temporary files a killed save left beside its target go at the next save
// of that file; other files stay, as does the file of a save still running.
TEST_F(FileUtil, LeftoversOfKilledSavesAreRemovedAtTheNextSave) {
    Write("a.txt", "old");
    const std::vector<std::string> leftovers = {".a.txt.Ab3dE9.zvtmp", ".a.txt.zzzzzz.zvtmp"};
    for (const std::string& name : leftovers) Write(name, "half");
    const std::vector<std::string> kept = {
        ".a.txt.Ab3dE.zvtmp", ".a.txt.Ab3dE9x.zvtmp", ".a.txt.Ab-dE9.zvtmp", "a.txt.Ab3dE9.zvtmp",
        ".b.txt.Ab3dE9.zvtmp", ".a.txt.Ab3dE9.zvtmpx", ".a.txt.Ab3dE9", ".a.txt.backup", ".a.txt.bak"};
    for (const std::string& name : kept) Write(name, "keep");
    fs::create_directory(Path(".a.txt.Folder.zvtmp"));
    fs::create_symlink(Path("a.txt"), Path(".a.txt.Linked.zvtmp"));

    // A save that is still writing: its file stays through another save.
    File_Replacer running;
    ASSERT_TRUE(running.Open(Path("a.txt")));
    ASSERT_TRUE(running.Write("running"));
    std::string message;
    ASSERT_TRUE(Replace_File(Path("a.txt"), "new", &message)) << message;
    EXPECT_EQ(Content(Path("a.txt")), "new");
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(Path(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(Content(Path(name)), "keep") << name;
    EXPECT_TRUE(fs::is_directory(Path(".a.txt.Folder.zvtmp")));
    EXPECT_TRUE(fs::is_symlink(Path(".a.txt.Linked.zvtmp")));
    ASSERT_TRUE(running.Commit(&message)) << message;
    EXPECT_EQ(Content(Path("a.txt")), "running");
    EXPECT_EQ(Entries(dir_), 1 + int(kept.size()) + 2);
}

// A save that is killed at any moment leaves the old or the new file, and
// nothing of it once the next save has run.
TEST_F(FileUtil, KilledSavesLeaveNothingAfterTheNextSave) {
    const std::string big(1 << 20, 'n');
    Write("a.txt", "old");
    for (int k = 0; k < 20; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) Replace_File(Path("a.txt"), big);
        }
        ::usleep(static_cast<useconds_t>(2000 + 1500 * k));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = Content(Path("a.txt"));
        EXPECT_TRUE(now == "old" || now == big) << now.size();
    }
    ASSERT_TRUE(Replace_File(Path("a.txt"), "last"));
    EXPECT_EQ(Entries(dir_), 1);
    EXPECT_EQ(Content(Path("a.txt")), "last");
}

// The folder is flushed after the rename, so the new name lasts a crash.
TEST_F(FileUtil, ReplacementSyncsTheFolderAfterTheRename) {
    Write("a.txt", "old");
    const std::string log = Path("trace.log");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "strace -f -qq -e trace=rename,renameat,renameat2,fsync,openat -o '" + log + "' '" +
                                self + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(("ZV_REPLACE_TARGET='" + Path("a.txt") + "' " + command).c_str()), 0);
    const std::string trace = Content(log);
    const size_t rename = trace.find("rename");
    ASSERT_NE(rename, std::string::npos) << trace;
    // After the rename: the folder opened as a folder, and an fsync.
    const size_t folder = trace.find("O_DIRECTORY", rename);
    ASSERT_NE(folder, std::string::npos) << trace.substr(rename);
    EXPECT_NE(trace.find("fsync(", folder), std::string::npos) << trace.substr(rename);
    EXPECT_EQ(Content(Path("a.txt")), "new");
}

}  // namespace

TEST(FileErrorText, ReadErrorsSayWhatHappened) {
    struct Case {
        int err;
        const char* want;
    };
    const Case cases[] = {
        {ENOENT, "ファイルが見つかりません。"},
        {ENOTDIR, "パスが見つかりません。"},
        {EACCES, "ファイルを読み込む権限がありません。"},
        {EPERM, "ファイルを読み込む権限がありません。"},
        {EISDIR, "ファイルではなくフォルダです。"},
        {ELOOP, "シンボリックリンクが循環しています。"},
        {ENXIO, "通常のファイルではありません。"},
        {ENODEV, "通常のファイルではありません。"},
        {EIO, "ファイルの読み込み中に入出力エラーが起きました。"},
        {EMFILE, "開いているファイルが多すぎます。"},
        {ENAMETOOLONG, "パス名が長すぎます。"},
        {EOVERFLOW, "ファイルが大きすぎて読み込めません。"},
    };
    for (const Case& c : cases) EXPECT_EQ(File_Read_Error_Text(c.err), c.want) << c.err;
    // Writes keep their own texts; a folder or a loop is told as such there too.
    EXPECT_EQ(File_Error_Text(EISDIR), "ファイルではなくフォルダです。");
    EXPECT_EQ(File_Error_Text(ELOOP), "シンボリックリンクが循環しています。");
}

TEST(FileErrorText, WriteErrorsAreJapanese) {
    EXPECT_EQ(File_Error_Text(ENOSPC), "ディスクの空き容量が不足しています。");
    EXPECT_EQ(File_Error_Text(EACCES), "書き込みできません。");
    EXPECT_EQ(File_Error_Text(EIO), "ディスクの読み書きに失敗しました。");
    EXPECT_EQ(File_Error_Text(EXDEV),
              "ファイルを読み書きできませんでした（エラー番号 " + std::to_string(EXDEV) + "）。");
}

// Every name the file system takes can be saved, up to its longest name
// (82 kanji + ".mpf" is 250 bytes): the temporary name beside it is cut to
// fit, and a second save still finds and removes what a killed one left.
TEST_F(FileUtil, LongestNamesCanBeReplaced) {
    std::string kanji;
    for (int i = 0; i < 85; ++i) kanji += "県";  // 3 bytes each
    struct Case {
        std::size_t bytes;  // of the whole name
    };
    for (const Case c : {Case{240}, Case{241}, Case{242}, Case{246}, Case{250}, Case{254}, Case{255}}) {
        // Kanji and ASCII digits so that every length can be reached.
        std::string name = kanji.substr(0, (c.bytes - 4) / 3 * 3);
        while (name.size() + 4 < c.bytes) name += "0";
        name += ".mpf";
        ASSERT_EQ(name.size(), c.bytes);
        std::string message;
        ASSERT_TRUE(Replace_File(Path(name), "old", &message)) << c.bytes << " " << message;
        // A killed save's file, named as a replacement of this target names it.
        File_Replacer killed;
        ASSERT_TRUE(killed.Open(Path(name), &message)) << message;
        ASSERT_TRUE(killed.Write("half", &message));
        std::string leftover;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().front() == '.') leftover = e.path().string();
        ASSERT_FALSE(leftover.empty());
        EXPECT_LE(fs::path(leftover).filename().string().size(), 255u);
        const std::string orphan = leftover.substr(0, leftover.size() - 12) + "Qq9zZ1.zvtmp";
        std::ofstream(orphan, std::ios::binary) << "killed";
        ASSERT_TRUE(Replace_File(Path(name), "new", &message)) << c.bytes << " " << message;
        EXPECT_EQ(Content(Path(name)), "new");
        EXPECT_FALSE(fs::exists(orphan)) << c.bytes;
        ASSERT_TRUE(killed.Commit(&message)) << message;
        EXPECT_EQ(Content(Path(name)), "half");
        EXPECT_EQ(Entries(dir_), 1) << c.bytes;
        fs::remove(Path(name));
    }
}

// A name read from file content reaches only a regular file inside its
// folder: links and ".." that lead out of it are refused, links that stay
// inside are followed.
TEST_F(FileUtil, FilesNamedInContentStayInsideTheirFolder) {
    fs::create_directory(Path("data"));
    fs::create_directory(Path("data/sub"));
    Write("data/a.txt", "inside");
    Write("data/sub/b.txt", "below");
    Write("outside.txt", "secret");
    fs::create_symlink(Path("outside.txt"), Path("data/out.txt"));
    fs::create_symlink("/etc/passwd", Path("data/passwd.txt"));
    fs::create_symlink(Path("data/sub/b.txt"), Path("data/in.txt"));
    fs::create_symlink(Path("."), Path("data/up"));
    fs::create_symlink(Path("data/missing.txt"), Path("data/dangling.txt"));
    struct Case {
        const char* Name;
        const char* Reads;  // the content read, or nullptr when refused
    };
    const Case cases[] = {
        {"a.txt", "inside"},         {"sub/b.txt", "below"},     {"in.txt", "below"},
        {"out.txt", nullptr},        {"passwd.txt", nullptr},    {"../outside.txt", nullptr},
        {"up/outside.txt", nullptr}, {"dangling.txt", nullptr},  {"sub", nullptr},
        {"missing.txt", nullptr},    {"sub/../a.txt", "inside"}, {"sub\\b.txt", "below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string message;
        const std::string file = File_Inside_Folder(Path("data"), Path("data") + "/" + c.Name, &message);
        if (c.Reads) {
            ASSERT_FALSE(file.empty()) << message;
            EXPECT_EQ(Content(file), c.Reads);
        } else {
            EXPECT_TRUE(file.empty()) << file;
            EXPECT_FALSE(message.empty());
        }
    }
}

// The checks before saving, each fixture asserting the exact messages and
// whether a file is written; the round trip open -> save as -> reopen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/save_check.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the dialogs and logs each call in order with a prefix, so a test can compare the
// whole conversation at once. Answers are used up from the front; once none are left the reply is
// Yes, so an unplanned question lets the save go on and shows only in the log.
struct Scripted_Questions : Editor_Questions {
    std::vector<std::string> log;
    std::deque<bool> answers;  // empty: Yes
    bool Yes_No(const std::string& text) override {
        log.push_back("? " + text);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Warning(const std::string& text) override { log.push_back("! " + text); }
    void Show_List(const std::string& text, const std::string& caption) override {
        log.push_back("list " + caption + "\n" + text);
    }
};

// A square of one line, used by a polygon object "A" of a group that may use
// the line kind, with a scale.
Map_Data Good_Map() {
    Map_Data m = Empty_Map();
    Add_LineKind(m, "境界", Test_Pattern(0), -1);
    const int32_t g = Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
    m.ObjectKind_Data[g].Use_LineKind.assign(1, true);
    Add_Test_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    Add_Test_Object(m, g, "A", {0});
    m.Current_Map_Info.Scale_Value = 1;
    m.Current_Map_Info.Scale_Unit = "km";
    // The rectangles are worked out from the points, so they come after line and object are in
    // place. A test that replaces the points has to call Set_Line_Rect again.
    Set_Line_Rect(m, 0);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    return m;
}

fs::path Temp_Dir() {
    // The process id keeps test programs running side by side out of each other's files. Tests
    // within one process share the directory, and those that use it remove it at their end.
    fs::path d = fs::temp_directory_path() / ("zv_editor_save_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

std::string Bytes(const fs::path& p) {
    // Binary mode keeps the comparison exact to the byte. A file that cannot be opened gives an
    // empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string CRLF = "\r\n";

// Saves under `path` (save, not save as) and returns the questions' log.
std::vector<std::string> Save(Map_Data& m, const fs::path& path, std::deque<bool> answers, bool& saved) {
    Scripted_Questions q;
    q.answers = std::move(answers);
    std::string p = path.string(), name;
    // The name callback refuses, so a save that asked for a file name would end as cancelled
    // rather than write somewhere else.
    saved = Save_Map_Command(m, p, name, false, q, Name_Match_Rules{}, nullptr, [](std::string&) { return false; });
    return q.log;
}

}  // namespace

TEST(SaveCheck, FixturesGiveTheirMessagesAndWriteOrNot) {
    const fs::path dir = Temp_Dir();
    // Each case changes a fresh good map and states the full log expected. change is a plain
    // function pointer, so its lambdas cannot capture anything.
    struct Case {
        const char* what;
        void (*change)(Map_Data&);
        std::deque<bool> answers;
        std::vector<std::string> log;
        bool written;
    };
    const std::string shape_warning = "オブジェクトグループの設定と異なる形状のオブジェクトが存在します。";
    const std::string kind_warning = "使用できない線種を使用しているオブジェクトがあります。";
    const std::vector<Case> cases = {
        {"a good map", [](Map_Data&) {}, {}, {}, true},
        {"no objects",
         [](Map_Data& m) { m.Current_Map_Info.Object_Num = 0; },
         {},
         {"! オブジェクトが作成してありません。"},
         false},
        {"no scale, No",
         [](Map_Data& m) { m.Current_Map_Info.Scale_Value = 0; },
         {false},
         {"? スケールが設定してありません。このままでは距離や面積の計測はできません。" + CRLF +
              "設定しないまま保存しますか？",
          "! ＜設定＞＜スケール設定＞でスケールを指定して下さい。"},
         false},
        {"a group of points holding a polygon, No",
         [](Map_Data& m) { m.ObjectKind_Data[0].Shape = Shape_Point; },
         {false},
         {"! " + shape_warning, "? 保存作業を続けますか？",
          "list " + shape_warning + "\n" + "以下のオブジェクトの形状は、オブジェクトグループの設定と異なります。" +
              CRLF + CRLF + "オブジェクト「A」" + CRLF},
         false},
        {"a group without shape is never listed",
         [](Map_Data& m) { m.ObjectKind_Data[0].Shape = Shape_Unspecified; },
         {},
         {},
         true},
        {"duplicate names, overlapping periods, No",
         [](Map_Data& m) {
             Add_Test_Object(m, 0, "A", {0});
             // Without time mode the message speaks only of the same name; the time map test below
             // expects the wording about overlapping periods.
             m.Current_Map_Info.Time_Mode = false;
         },
         {false},
         {"! 同一オブジェクト名が存在します。", "? 保存作業を続けますか？",
          "list 同一オブジェクト名が存在します。\n"
          "オブジェクト編集でオブジェクト名が重ならないように修正してください。" +
              CRLF + CRLF + "「A」" + CRLF},
         false},
        {"duplicate names, periods apart",
         [](Map_Data& m) {
             // The first A ends at 19500010 and the second starts at 19600010, so the two names
             // never hold at the same time and pass without a question.
             m.Object_Data[0].Names[0].Start = 19000010;
             m.Object_Data[0].Names[0].End = 19500010;
             Add_Test_Object(m, 0, "A", {0}, 19600010, 20000010);
         },
         {},
         {},
         true},
        {"the same object named twice",
         [](Map_Data& m) {
             Map_Object& o = m.Object_Data[0];
             // Duplicates count between objects, so one object carrying the same name twice, even
             // with the same period, is accepted.
             o.Names.push_back(o.Names[0]);
             o.Name_Num = 2;
         },
         {},
         {},
         true},
        {"a line kind the group may not use, No",
         [](Map_Data& m) { m.ObjectKind_Data[0].Use_LineKind[0] = false; },
         {false},
         {"! " + kind_warning, "? 保存作業を続けますか？",
          "list " + kind_warning + "\n" + CRLF + "線種に問題のあるライン番号" + CRLF + "0（A）" + CRLF},
         false},
        {"a line of two kinds, one allowed, no use periods",
         [](Map_Data& m) {
             // (Before 2000 the group may not use the line: the object's
             // shape then is a point, which the group allows.)
             m.ObjectKind_Data[0].Shape = Shape_Unspecified;
             Add_LineKind(m, "海岸", Test_Pattern(0), -1);
             // Each entry is a kind with its start and end: kind 1 up to 19990010, then kind 0,
             // the allowed one, from 20000010. The object uses the line without a period of its
             // own, so one allowed kind is enough.
             m.Line_Data[0].Kind = {{1, -1, 19990010}, {0, 20000010, -1}};
             m.Line_Data[0].Kind_Num = 2;
         },
         {},
         {},
         true},
        {"a line of two kinds, the allowed one outside the use period, No",
         [](Map_Data& m) {
             // (Before 2000 the group may not use the line: the object's
             // shape then is a point, which the group allows.)
             m.ObjectKind_Data[0].Shape = Shape_Unspecified;
             Add_LineKind(m, "海岸", Test_Pattern(0), -1);
             m.Line_Data[0].Kind = {{1, -1, 19990010}, {0, 20000010, -1}};
             m.Line_Data[0].Kind_Num = 2;
             Object_Element& e = m.Object_Data[0].Element[0];
             // The use period 19500010 to 19600010 lies wholly within the time of kind 1. The
             // allowed kind 0 starts only at 20000010, so unlike in the case above the line is
             // reported.
             e.Span = {{19500010, 19600010}};
             e.Span_Num = 1;
         },
         {false},
         {"! " + kind_warning, "? 保存作業を続けますか？",
          "list " + kind_warning + "\n" + CRLF + "線種に問題のあるライン番号" + CRLF + "0（A）" + CRLF},
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Map_Data m = Good_Map();
        c.change(m);
        // A file of its own for each case, or fs::exists below would find one written by an
        // earlier case.
        const fs::path path = dir / ("case" + std::to_string(n++) + ".mpf");
        bool saved = false;
        const std::vector<std::string> log = Save(m, path, c.answers, saved);
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(saved, c.written) << c.what;
        EXPECT_EQ(fs::exists(path), c.written) << c.what;
    }
    fs::remove_all(dir);
}

TEST(SaveCheck, OverlappingDuplicatesInATimeMapAndRepairsKept) {
    Map_Data m = Good_Map();
    // The blanks and the tab hide the duplicate until the names are trimmed. The periods then
    // overlap, since the second A starts at 19500010, before the first ends at 20000010.
    m.Object_Data[0].Names[0] = {"  A\t", "", 19000010, 20000010};
    Add_Test_Object(m, 0, "A", {0}, 19500010, -1);
    m.Current_Map_Info.Time_Mode = true;
    Scripted_Questions q;
    q.answers = {false};
    // Called without a save around it. The result is true although the answer is No, so true does
    // not mean that the map passed.
    EXPECT_TRUE(MapFile_Save_Check(m, q, Name_Match_Rules{}, nullptr));
    ASSERT_FALSE(q.log.empty());
    EXPECT_EQ(q.log[0], "! 有効期間の重複する同一オブジェクト名が存在します。");
    // The names were trimmed in memory although nothing is saved.
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "A");
}

TEST(SaveCheck, NoScaleAnsweredYesIsStoredAsNoScale) {
    const fs::path dir = Temp_Dir();
    Map_Data m = Good_Map();
    m.Current_Map_Info.Scale_Value = 0;
    bool saved = false;
    Save(m, dir / "noscale.mpf", {true}, saved);
    ASSERT_TRUE(saved);
    std::string path = (dir / "noscale.mpf").string();
    Map_Data back;
    MapFile_Folders folders;
    Map_Message_List messages;
    ASSERT_TRUE(Read_MapFile(path, 0, back, folders, messages, Test_Style_Presets()));
    // A missing scale does not come back as the 0 it had in memory but as 1 with an empty unit.
    EXPECT_EQ(back.Current_Map_Info.Scale_Value, 1);
    EXPECT_EQ(back.Current_Map_Info.Scale_Unit, "");
    EXPECT_EQ(back.Map_Precision.Distance_Precision, 2);
    EXPECT_EQ(back.Map_Precision.Direction_Precision, 1);
    fs::remove_all(dir);
}

// A name Shift_JIS cannot hold is named before the map is written: No
// leaves the file on disk as it was, Yes writes it with "?" and no warning
// follows the question.
TEST(SaveCheck, TextsShiftJisCannotHoldAreAskedAboutBeforeWriting) {
    const fs::path dir = Temp_Dir();
    const fs::path path = dir / "k.mpf";
    Map_Data good = Good_Map();
    bool saved = false;
    Save(good, path, {}, saved);
    ASSERT_TRUE(saved);
    const std::string before = Bytes(path);
    const std::string question =
        "? 次の文字列にはShift_JISで表せない文字があり、保存するとその文字は「?」に置き換わります。"
        "保存しますか？";
    // No has to come first: it is compared with the bytes of the good save, which the Yes round
    // then replaces.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Map_Data m = Good_Map();
        // 东 is a simplified character that Shift_JIS has no code for.
        m.Object_Data[0].Names[0].Name1 = "东莞市";
        const std::vector<std::string> log = Save(m, path, {yes}, saved);
        EXPECT_EQ(saved, yes);
        ASSERT_EQ(log.size(), 1u) << log.back();
        EXPECT_EQ(log[0].substr(0, question.size()), question);
        EXPECT_NE(log[0].find("\r\n"), std::string::npos);
        EXPECT_NE(log[0].find("东莞市"), std::string::npos) << log[0];
        EXPECT_EQ(Bytes(path) == before, !yes);
    }
    fs::remove_all(dir);
}

// An edit that changes only a character Shift_JIS cannot hold is an edit
// all the same: the editor asks before it drops it.
TEST(SaveCheck, AnEditOfACharacterShiftJisCannotHoldIsUnsaved) {
    Map_Data m = Good_Map();
    // Both first characters would turn into the same "?" in Shift_JIS. A fingerprint made from the
    // encoded text would see "?野家" before and after the edit and miss it.
    m.Object_Data[0].Names[0].Name1 = "𠮷野家";
    Editor_Map_Record record;
    record.Saved_Fingerprint = Map_Fingerprint(m);
    EXPECT_FALSE(Has_Unsaved_Map_Edits(m, record));
    m.Object_Data[0].Names[0].Name1 = "𩸽野家";
    EXPECT_TRUE(Has_Unsaved_Map_Edits(m, record));
}

TEST(SaveCheck, SaveAsCancelledWritesNothingAndANewMapAsksForAName) {
    Map_Data m = Good_Map();
    Scripted_Questions q;
    // The path is empty, so the name is asked for even though this is a plain save.
    std::string path, name;
    int asked = 0;
    EXPECT_FALSE(Save_Map_Command(m, path, name, false, q, Name_Match_Rules{}, nullptr, [&](std::string&) {
        ++asked;
        return false;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(path.empty());
}

TEST(SaveCheck, OpenSaveAsReopenIsIdenticalAndASecondSaveByteIdentical) {
    const fs::path dir = Temp_Dir();
    std::string sample = std::string(ZV_SOURCE_DIR) + "/samples/world.mpf";
    Map_Data first;
    MapFile_Folders folders;
    Map_Message_List messages;
    ASSERT_TRUE(Read_MapFile(sample, 0, first, folders, messages, Test_Style_Presets()));
    Map_Data m = first;
    Scripted_Questions q;
    // Starts at the sample's own path; the save-as flag forces the question, and the callback
    // moves the path to the copy so the sample is not overwritten.
    std::string path = sample, name;
    const fs::path target = dir / "copy.mpf";
    ASSERT_TRUE(Save_Map_Command(m, path, name, true, q, Name_Match_Rules{}, nullptr, [&](std::string& p) {
        p = target.string();
        return true;
    })) << (q.log.empty() ? "" : q.log[0]);
    EXPECT_EQ(path, target.string());
    EXPECT_EQ(name, "copy.mpf");
    const std::string bytes1 = Bytes(target);
    Map_Data back;
    std::string target_path = target.string();
    ASSERT_TRUE(Read_MapFile(target_path, 0, back, folders, messages, Test_Style_Presets()));
    // Compared with m, not with first, because the checks before saving may change the map in
    // memory, as when they trim names.
    EXPECT_EQ(back.Current_Map_Info.Object_Num, m.Current_Map_Info.Object_Num);
    EXPECT_EQ(back.Current_Map_Info.Line_Num, m.Current_Map_Info.Line_Num);
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        ASSERT_EQ(back.Line_Data[i].Points.size(), size_t(back.Line_Data[i].Point_Num));
        for (int32_t k = 0; k < back.Line_Data[i].Point_Num; ++k) {
            ASSERT_EQ(back.Line_Data[i].Points[k].X, m.Line_Data[i].Points[k].X);
            ASSERT_EQ(back.Line_Data[i].Points[k].Y, m.Line_Data[i].Points[k].Y);
        }
    }
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i)
        ASSERT_EQ(back.Object_Data[i].Names[0].Name1, m.Object_Data[i].Names[0].Name1);
    // Saved again under its name: the same bytes.
    std::string again = target.string();
    // No callback is passed: the path is known, so nothing may ask for a name.
    ASSERT_TRUE(Save_Map_Command(back, again, name, false, q, Name_Match_Rules{}, nullptr, nullptr));
    EXPECT_EQ(Bytes(target), bytes1);
    fs::remove_all(dir);
}

// A save killed at any moment (kill -9 of the saving process) leaves the
// old file whole or the new one complete, never a mix.
TEST(SaveCheck, ASaveKilledMidwayLeavesTheOldFileWhole) {
    const fs::path dir = Temp_Dir();
    const fs::path target = dir / "killed.mpf";
    Map_Data small = Good_Map();
    bool saved = false;
    Save(small, target, {}, saved);
    ASSERT_TRUE(saved);
    const std::string old_bytes = Bytes(target);
    // A large map takes long enough to write that the kill lands midway.
    Map_Data big = Good_Map();
    Map_Line& l = big.Line_Data[0];
    l.Points.clear();
    // The points run in rows of a thousand: i = 1234 gives (234, 1), and the last row has Y 399.
    for (int i = 0; i < 400000; ++i) l.Points.push_back({float(i % 1000), float(i / 1000)});
    l.Points.push_back(l.Points.front());
    l.Point_Num = int32_t(l.Points.size());
    Set_Line_Rect(big, 0);
    int old_seen = 0, new_seen = 0;
    // The delays spread the kill over the stages of a save, since the speed of the machine decides
    // which stage a given delay hits.
    for (int delay_us : {0, 2000, 5000, 10000, 20000, 40000, 80000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Map_Data m = big;
            bool ok = false;
            Save(m, target, {}, ok);
            // _exit ends the child here, so it runs neither the rest of the tests nor the exit
            // handlers copied from the parent.
            _exit(ok ? 0 : 1);
        }
        usleep(useconds_t(delay_us));
        kill(child, SIGKILL);
        int status = 0;
        // Makes sure the child is gone before the file is read. Its process id stays reserved
        // until this call, so the kill above cannot hit another process even if the child had
        // already finished.
        waitpid(child, &status, 0);
        const std::string now = Bytes(target);
        if (now == old_bytes) {
            ++old_seen;
            continue;
        }
        ++new_seen;
        std::string path = target.string();
        Map_Data back;
        MapFile_Folders folders;
        Map_Message_List messages;
        // Bytes that differ from the old file have to be the complete new one: it must load and
        // hold all 400001 points.
        ASSERT_TRUE(Read_MapFile(path, 0, back, folders, messages, Test_Style_Presets())) << delay_us;
        EXPECT_EQ(back.Line_Data[0].Point_Num, l.Point_Num);
        // The next round starts from the small file again.
        Map_Data again = Good_Map();
        Save(again, target, {}, saved);
    }
    // Some kills landed before the rename, and the old file survived them.
    EXPECT_GT(old_seen, 0);
    // How many kills come too late depends on the machine, so new_seen is recorded but not
    // asserted.
    RecordProperty("kept_old", old_seen);
    RecordProperty("complete_new", new_seen);
    fs::remove_all(dir);
}

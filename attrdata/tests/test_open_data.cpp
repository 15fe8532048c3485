#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/data_file_peek.h"
#include "attrdata/open_data.h"
#include "child_peak.h"
#include "common/code_page.h"
#include "common/text_encoding.h"
#include "mapdata/map_load.h"
#include "tagged_fixture.h"
#include "test_data_file_fixture.h"
#include "tests/support/file_opens.h"
#include "tests/support/memory_limit.h"
#include "tests/support/sanitizer_share.h"

using namespace tagged_test;

namespace {

const std::string Good_Text = "MAP,japan\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n";
const std::string Tag_Advice = "一列目にMAP（地図ファイル名）、TITLE（データ項目名）、UNIT（単位）の行を置いてください。";

struct Load_Run {
    Scripted_Host host;
    Attribute_Data ad;
    Map_Data map;
    Data_Load_Outcome outcome;

    bool Clip(const std::string& text) {
        Data_Load_Source s;
        s.From_Clipboard = true;
        s.Clipboard_Text = text;
        return Load_Data_Dispatch(s, ad, map, host.Host, outcome);
    }
    bool File(const std::string& path) {
        Data_Load_Source s;
        s.File_Name = path;
        return Load_Data_Dispatch(s, ad, map, host.Host, outcome);
    }
};

void Write_Open_File(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

TEST(OpenData, ReaderByExtension) {
    struct Case {
        const char* name;
        bool binary;
    };
    const Case cases[] = {{"data.zvlm", true}, {"DATA.ZVL", true},  {"d/data.Zvl", true},   {"data.csv", false},
                          {"data.txt", false}, {"data.prn", false}, {"a.zvl/x.csv", false}, {"zvl", false}};
    for (const Case& c : cases) EXPECT_EQ(Is_Binary_Data_File(c.name), c.binary) << c.name;
}

TEST(OpenData, DialogTexts) {
    EXPECT_EQ(Data_File_Dialog_Title(true), "Zorvela用データファイル挿入");
    EXPECT_EQ(Data_File_Dialog_Title(false), "Zorvela用データファイル読み込み");
    EXPECT_EQ(Data_File_Dialog_Filter(false).substr(0, std::string("全ての形式\t*.ZVL;*.ZVLM;").size()),
              "全ての形式\t*.ZVL;*.ZVLM;");
    EXPECT_EQ(Data_File_Dialog_Filter(true).find("ZVLM"), std::string::npos);
}

TEST(OpenData, ClipboardText) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;  // none when the text may be data
    };
    const std::vector<Case> cases = {
        {"empty", "", "クリップボードは空です。"},
        {"one line without a line break", "MAP,japan", "Zorvelaデータではありません。"},
        {"CR LF lines", "a\r\nb\r\n", nullptr},
        {"LF lines", "a\nb", nullptr},
        {"CR alone is no line feed", "a\rb\r", "Zorvelaデータではありません。"},
    };
    for (const Case& c : cases) {
        Scripted_Host h;
        EXPECT_EQ(Check_Clipboard_Text(c.text, h.Host), c.warning == nullptr) << c.name;
        EXPECT_EQ(h.All_Warnings(), c.warning ? "[" + std::string(c.warning) + "]\n" : std::string()) << c.name;
    }
}

TEST(OpenData, ClipboardLoad) {
    for (const std::string& text : {Good_Text, std::string("MAP\tjapan\nTITLE\tv\nA0\t1\nA1\t2\n"),
                                    std::string("MAP,japan\rTITLE,v\rA0,1\rA1,2")}) {
        Load_Run run;
        ASSERT_TRUE(run.Clip(text)) << run.host.All_Warnings();
        EXPECT_EQ(run.ad.Data_Source_State, Source_Clipboard);
        EXPECT_EQ(run.ad.Layers[0].Object_Num, 2);
        EXPECT_EQ(run.map.Current_Map_Info.Object_Num, 15);
        EXPECT_TRUE(run.outcome.Dummy_Extent_On);
        EXPECT_TRUE(run.outcome.Name_Index_Built);
        EXPECT_EQ(Get_ObjectNumber_by_Name(run.outcome.Name_Index, run.host.Host.Name_Rules, "A1", -1), 1);
    }
}

TEST(OpenData, FailedLoadKeepsTheLoadedData) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no separator anywhere", "\r\nMAP\r\nEND\r\n", "Zorvelaデータではありません。"},
        {"DUMMY without END", Good_Text + "DUMMY,A3\r\n", "Zorvelaデータとして読み込めませんでした。"},
        {"rows only", "A0,1\r\nA1,2\r\n",
         "Zorvelaデータとして読み込めませんでした。\r\n\r\nデータにMAPの行がありません。" + Tag_Advice},
        {"map cannot be found", "MAP,nowhere\r\nA0,1\r\n",
         "Zorvelaデータとして読み込めませんでした。\r\n\r\n地図ファイル nowhere.MPF が見つかりません。"},
    };
    for (const Case& c : cases) {
        Load_Run run;
        ASSERT_TRUE(run.Clip(Good_Text));
        run.host.Maps["JAPAN"].Object_Data[0].Names[0].Name1 = "changed";
        const std::string before = run.map.Object_Data[0].Names[0].Name1;
        run.host.Warnings.clear();
        EXPECT_FALSE(run.Clip(c.text)) << c.name;
        EXPECT_TRUE(run.host.Has_Warning(c.message)) << c.name << run.host.All_Warnings();
        EXPECT_EQ(run.ad.Data_Source_State, Source_Clipboard) << c.name;
        EXPECT_EQ(run.ad.Data_Info.Layer_Num, 1) << c.name;
        EXPECT_EQ(Get_Data_Value(run.ad, 0, 1, 0), 2) << c.name;
        EXPECT_EQ(run.map.Object_Data[0].Names[0].Name1, before) << c.name;
        EXPECT_TRUE(Check_Attribute_Data(run.ad).empty()) << c.name;
    }
}

TEST(OpenData, ProblemsGoToTheMessageWindow) {
    Load_Run run;
    ASSERT_TRUE(run.Clip(Good_Text + "ZZ,3\r\n"));
    ASSERT_EQ(run.host.Messages.size(), 1u);
    EXPECT_EQ(run.host.Messages[0].first, "データに問題があります");
    EXPECT_NE(run.host.Messages[0].second.find("ZZ\r\n"), std::string::npos);
}

TEST(OpenData, TextFileWithARealMapFile) {
    const df_test::Temp_Dir own;
    const std::filesystem::path dir = std::filesystem::path(own.path) / "tagged_open_data";
    std::filesystem::create_directories(dir / "sub");
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile((dir / "sub" / "Japan.mpf").string(), Make_Test_Map(), messages));

    Load_Run run;
    MapFile_Folders folders;
    folders.MapFile_Folder = dir.string();
    folders.MapFolder = 0;
    run.host.Host.MapFile_Folder = dir.string();
    run.host.Host.Read_Map = [&](std::string& path, Map_Data& map, int32_t user_points) {
        Map_Message_List m;
        return Read_MapFile(path, user_points, map, folders, m, Program_Style_Presets);
    };
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("MAP,japan\r\nTITLE,人口\r\nUNIT,人\r\nA0,10\r\nA1,20\r\n", sjis).ok);
    const std::string csv = (dir / "data.csv").string();
    Write_Open_File(csv, sjis);
    ASSERT_TRUE(run.File(csv)) << run.host.All_Warnings();
    EXPECT_EQ(run.ad.Data_Source_State, Source_Text_File);
    EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), "人口");
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 1, 0), 20);
    EXPECT_EQ(run.outcome.Map_Path, (dir / "sub" / "Japan.mpf").string());

    // The same text as UTF-8 with LF line ends.
    const std::string txt = (dir / "data.txt").string();
    Write_Open_File(txt, "MAP\tjapan\nTITLE\t人口\nA0\t10\nA1\t20\n");
    Load_Run utf8;
    utf8.host.Host.Read_Map = run.host.Host.Read_Map;
    ASSERT_TRUE(utf8.File(txt)) << utf8.host.All_Warnings();
    EXPECT_EQ(Get_Data_Title(utf8.ad, 0, 0), "人口");

    // A spreadsheet's Unicode text: UTF-16 little-endian with its byte order mark.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("MAP\tjapan\r\nTITLE\t")) utf16 += c, utf16 += '\0';
    utf16 += std::string("\xBA\x4E\xE3\x53", 4);  // 人口
    for (char c : std::string("\r\nA0\t10\r\nA1\t20\r\n")) utf16 += c, utf16 += '\0';
    Write_Open_File(txt, utf16);
    Load_Run wide;
    wide.host.Host.Read_Map = run.host.Host.Read_Map;
    ASSERT_TRUE(wide.File(txt)) << wide.host.All_Warnings();
    EXPECT_EQ(Get_Data_Title(wide.ad, 0, 0), "人口");
    EXPECT_EQ(Get_Data_Value(wide.ad, 0, 1, 0), 20);
    Write_Open_File(txt, utf16.substr(0, utf16.size() - 1));  // the last character cut in half
    Load_Run cut;
    EXPECT_FALSE(cut.File(txt));
    EXPECT_TRUE(cut.host.All_Warnings().find("UTF-16のファイルですが") != std::string::npos) << cut.host.All_Warnings();

    Load_Run missing;
    EXPECT_FALSE(missing.File((dir / "none.csv").string()));
    std::filesystem::remove_all(dir);
}

// A large text file without any separator at its start is no data and is
// not read further: 512 MB of zeros (a sparse file) read in a child process,
// whose peak resident size shows how much was read.
TEST(OpenData, LargeFileWithoutSeparatorsIsRefusedFromItsStart) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_zeros_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "zeros.csv").string();
    Write_Open_File(path, "");
    ASSERT_EQ(::truncate(path.c_str(), off_t(512) << 20), 0);
    const child_peak::Outcome out = child_peak::Run([&] {
        Load_Run run;
        if (run.File(path)) return 1;
        return run.host.All_Warnings().find("Zorvelaデータではありません。") == std::string::npos ? 2 : 0;
    });
    ASSERT_TRUE(out.Exited);
    EXPECT_EQ(out.Code, 0) << "1 accepted, 2 another message";
    EXPECT_GE(out.Grown_KB, 0);
    EXPECT_LT(out.Grown_KB, 64 * 1024) << "kB: the file was read into memory";
    std::filesystem::remove_all(dir);
}

// A text file larger than the part looked at first still loads whole.
TEST(OpenData, LongTextFileLoadsWhole) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_long_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "long.csv").string();
    std::string text = "MAP,japan\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n";
    for (int k = 0; k < 20000; ++k) text += "COMMENT," + std::string(20, 'x') + "\r\n";
    text += "A2,7\r\n";
    ASSERT_GT(text.size(), std::size_t(1) << 17);
    Write_Open_File(path, text);
    Load_Run run;
    ASSERT_TRUE(run.File(path)) << run.host.All_Warnings();
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 2, 0), 7);
    std::filesystem::remove_all(dir);
}

TEST(OpenData, BinaryRoad) {
    Load_Run run;
    std::string asked;
    run.host.Host.Read_DataFile = [&](const std::string& path, Attribute_Data& ad, Map_Data&, std::string&) {
        asked = path;
        ad.Data_Info.Map_Attached = true;
        return true;
    };
    ASSERT_TRUE(run.File("/data/x.ZVLM"));
    EXPECT_EQ(asked, "/data/x.ZVLM");
    EXPECT_EQ(run.ad.Data_Source_State, Source_Data_File_Map);
    EXPECT_FALSE(run.outcome.Dummy_Extent_On);  // the data file's own option stays

    Load_Run none;
    EXPECT_FALSE(none.File("/data/x.zvl"));  // no binary reader given
    EXPECT_TRUE(none.host.Has_Warning("Zorvelaデータとして読み込めませんでした。"));
}

TEST(OpenData, ShapefileDataAreSavedWithTheirMap) {
    Load_Run run;
    ASSERT_TRUE(run.Clip(Good_Text));
    Attribute_Env env{&run.map, nullptr, 1};
    Finish_Shape_Data(run.ad, env);
    EXPECT_EQ(run.ad.Data_Source_State, Source_Shapefile);
    EXPECT_EQ(run.ad.Data_Info.Map_File, "ShapeFile");
    EXPECT_TRUE(run.ad.Data_Info.Map_Attached);
}

// Reads a file padded with zeros in a child under an address-space limit of
// `limit_mb`: whether the reading refused it, naming the byte where the
// zeros begin.
static Limited_Run Refused_At_Its_Zeros(const std::string& path, uint64_t at, int64_t limit_mb) {
    return Run_With_Memory_Limit(limit_mb, 120, [&] {
        Load_Run run;
        return !run.File(path) && run.host.All_Warnings().find("は文字のファイルではありません（" + std::to_string(at) +
                                                               "バイト目に値0のバイトがあります）。") != std::string::npos;
    });
}

// Zeros after a valid start (a sparse file of 3 GB) are refused at the
// first one, without the file in memory.
TEST(OpenData, ZerosAfterAValidStartAreRefusedAtOnce) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_valid_zeros_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "zeros.csv").string();
    Write_Open_File(path, Good_Text);
    std::filesystem::resize_file(path, Good_Text.size() + (uint64_t(3) << 30));
    const Limited_Run r = Refused_At_Its_Zeros(path, Good_Text.size(), 1024);
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    EXPECT_LT(r.Peak_Growth_MB, 200);
    std::filesystem::remove_all(dir);
}

// Read and decoded a piece at a time, a text reads as it does whole: Shift_JIS
// and UTF-8 over several pieces, and the first byte that neither encoding
// reads named as the whole text's decoding names it.
TEST(OpenData, TextReadInPiecesDecodesAsTheWholeText) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_pieces_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string utf8 = "MAP,japan\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n";
    while (utf8.size() < (std::size_t(5) << 20)) utf8 += "COMMENT,東京都千代田区丸の内一丁目\r\n";
    utf8 += "A2,7\r\n";
    for (const bool sjis : {true, false}) {
        const std::string path = (dir / (sjis ? "sjis.csv" : "utf8.csv")).string();
        Write_Open_File(path, sjis ? Utf8_to_Sjis_Lenient(utf8) : utf8);
        Load_Run run;
        ASSERT_TRUE(run.File(path)) << run.host.All_Warnings();
        EXPECT_EQ(Get_Data_Value(run.ad, 0, 2, 0), 7) << sjis;
    }
    const std::string sjis = Utf8_to_Sjis_Lenient(utf8);
    struct Case {
        const char* What;
        std::string Bytes;
    };
    const Case cases[] = {
        {"a byte neither reads, late", sjis.substr(0, sjis.size() - 6) + "\x80" + "\r\nA2,7\r\n"},
        {"a lead byte before a line end, late", sjis.substr(0, sjis.size() - 6) + "\x81\r\nA2,7\r\n"},
        {"UTF-8 marked, broken late", "\xEF\xBB\xBF" + utf8 + "\xC3\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "bad.csv").string();
        Write_Open_File(path, c.Bytes);
        std::string text, expected;
        ASSERT_FALSE(Decode_Text_File_Bytes(std::string_view(c.Bytes), text, &expected)) << c.What;
        Load_Run run;
        EXPECT_FALSE(run.File(path)) << c.What;
        EXPECT_TRUE(run.host.Has_Warning(expected)) << c.What << ": " << expected << " / " << run.host.All_Warnings();
    }
    std::filesystem::remove_all(dir);
}

// A text file without a byte order mark that reads as Shift_JIS and as
// UTF-8 alike ("café" is 63 61 66 C3 A9 both ways, two-byte UTF-8
// characters only) is asked about, with its lines in both readings: Yes
// reads Shift_JIS, No UTF-8, Cancel stops the load without a word and the
// data stay as they were.  Texts that read one way, or hold a character of
// three bytes anywhere, or carry the mark, or come from the clipboard, are
// not asked about.
TEST(OpenData, TextThatReadsBothWaysIsAskedAbout) {
    const df_test::Temp_Dir own;
    const std::string both = "MAP,japan\r\nTITLE,café\r\nUNIT,Zoë\r\nA0,1\r\nA1,2\r\n";
    const std::string path = own.path + "/both.csv";
    Write_Open_File(path, both);
    const std::string title_sjis = Sjis_to_Utf8_Lenient("caf\xC3\xA9");
    ASSERT_NE(title_sjis, "café");
    struct Case {
        const char* Name;
        std::optional<Code_Page> Answer;
        const char* Title;  // null: the load stops
    };
    const Case cases[] = {
        {"Yes: Shift_JIS", Code_Page::Shift_JIS, title_sjis.c_str()},
        {"No: UTF-8", Code_Page::UTF8, "café"},
        {"Cancel", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load_Run run;
        ASSERT_TRUE(run.Clip(Good_Text));
        run.host.Warnings.clear();
        std::vector<Code_Page_Sample> asked;
        run.host.Host.Ask_Code_Page = [&](const Code_Page_Sample& s) {
            asked.push_back(s);
            return c.Answer;
        };
        const bool ok = run.File(path);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Path, path);
        EXPECT_EQ(asked[0].From, Code_Page_Sample::Source::Text);
        EXPECT_EQ(asked[0].UTF8, (std::vector<std::string>{"TITLE,café", "UNIT,Zoë"}));
        EXPECT_EQ(asked[0].Shift_JIS, (std::vector<std::string>{Sjis_to_Utf8_Lenient("TITLE,caf\xC3\xA9"),
                                                                Sjis_to_Utf8_Lenient("UNIT,Zo\xC3\xAB")}));
        const std::string text = Code_Page_Question_Text(asked[0]);
        EXPECT_NE(text.find(path + "\nこのテキストファイルの文字コードはBOMで示されておらず、Shift_JISとしても"
                                   "UTF-8としても読めます。"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("UTF-8として読むと：「TITLE,café」「UNIT,Zoë」"), std::string::npos) << text;
        EXPECT_NE(text.find("「キャンセル」で読み込みを中止します。"), std::string::npos) << text;
        if (!c.Title) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(run.host.All_Warnings(), "");
            EXPECT_EQ(run.ad.Data_Source_State, Source_Clipboard);
            EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), "v");
            EXPECT_EQ(Get_Data_Value(run.ad, 0, 1, 0), 2);
            continue;
        }
        ASSERT_TRUE(ok) << run.host.All_Warnings();
        EXPECT_EQ(run.ad.Data_Source_State, Source_Text_File);
        EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), std::string(c.Title));
        EXPECT_EQ(Get_Data_Value(run.ad, 0, 1, 0), 2);
    }

    // Read one way only: no question.
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("MAP,japan\r\nTITLE,人口\r\nA0,1\r\nA1,2\r\n", sjis).ok);
    std::string late = "MAP,japan\r\nTITLE,café\r\nA0,1\r\nA1,2\r\n";
    while (late.size() < (std::size_t(3) << 20)) late += "COMMENT,crème brûlée\r\n";
    late += "COMMENT,東京\r\n";
    struct Clear {
        const char* Name;
        std::string Bytes;
        const char* Title;
    };
    const Clear clear[] = {
        {"UTF-8 with three-byte characters", "MAP,japan\r\nTITLE,café 人口\r\nA0,1\r\nA1,2\r\n", "café 人口"},
        {"UTF-8 whose three-byte character comes pieces later", late, "café"},
        {"Shift_JIS", sjis, "人口"},
        {"marked UTF-8", "\xEF\xBB\xBF" + both, "café"},
        {"ASCII", Good_Text, "v"},
    };
    for (const Clear& c : clear) {
        SCOPED_TRACE(c.Name);
        Write_Open_File(path, c.Bytes);
        Load_Run run;
        int asked = 0;
        run.host.Host.Ask_Code_Page = [&](const Code_Page_Sample&) { return ++asked, std::optional<Code_Page>(); };
        ASSERT_TRUE(run.File(path)) << run.host.All_Warnings();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), c.Title);
    }
    // Clipboard text is Unicode already.
    Load_Run clip;
    int asked = 0;
    clip.host.Host.Ask_Code_Page = [&](const Code_Page_Sample&) { return ++asked, std::optional<Code_Page>(); };
    ASSERT_TRUE(clip.Clip(both)) << clip.host.All_Warnings();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Get_Data_Title(clip.ad, 0, 0), "café");
}

// Before a data insertion the map a text file names is looked at; that look
// and the load read a file that reads as Shift_JIS and as UTF-8 alike one
// way: the question is asked once (Ask_Code_Page_Once), both take its
// answer, and the map name looked at is the map the load reads.  Cancel at
// the look stops before anything is loaded.
TEST(OpenData, TheLookAtTheMapNameAndTheLoadReadABothWaysFileOneWay) {
    const df_test::Temp_Dir own;
    const std::string path = own.path + "/both.csv";
    Write_Open_File(path, "MAP,caf\xC3\xA9\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n");
    const std::string sjis_name = Sjis_to_Utf8_Lenient("caf\xC3\xA9");
    struct Case {
        std::optional<Code_Page> Answer;
        std::string Map;  // empty: stopped
    };
    const Case cases[] = {{Code_Page::Shift_JIS, sjis_name}, {Code_Page::UTF8, "café"}, {std::nullopt, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Map);
        Load_Run run;
        run.host.Maps[Map_Key(sjis_name)] = Make_Test_Map();
        run.host.Maps[Map_Key("café")] = Make_Test_Map();
        int asked = 0;
        run.host.Host.Ask_Code_Page = Ask_Code_Page_Once([&](const Code_Page_Sample&) { return ++asked, c.Answer; });
        int16_t own_points = 7;
        bool stopped = false;
        const std::string peeked = Get_DataFile_MapName(path, "", own_points, run.host.Host.Ask_Code_Page, &stopped);
        EXPECT_EQ(stopped, c.Map.empty());
        EXPECT_EQ(peeked, c.Map);
        if (c.Map.empty()) {
            EXPECT_EQ(asked, 1);
            continue;
        }
        EXPECT_EQ(own_points, 0);
        ASSERT_TRUE(run.File(path)) << run.host.All_Warnings();
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(run.host.Map_Reads.size(), 1u);
        EXPECT_EQ(Map_Key(run.host.Map_Reads[0]), Map_Key(peeked));
    }
    // The lines the look read kept for the load: the file is opened and
    // asked about once, even without a question that keeps its answer, and
    // the load reads them in the reading taken.
    for (const Case& c : cases) {
        SCOPED_TRACE("kept " + c.Map);
        Load_Run run;
        run.host.Maps[Map_Key(sjis_name)] = Make_Test_Map();
        run.host.Maps[Map_Key("café")] = Make_Test_Map();
        int asked = 0;
        run.host.Host.Ask_Code_Page = [&](const Code_Page_Sample&) { return ++asked, c.Answer; };
        File_Open_Count opens(path);
        ASSERT_TRUE(opens.Watching());
        int16_t own_points = 7;
        bool stopped = false;
        Data_Load_Source source;
        source.File_Name = path;
        const std::string peeked =
            Get_DataFile_MapName(path, "", own_points, run.host.Host.Ask_Code_Page, &stopped, &source.File_Lines);
        EXPECT_EQ(stopped, c.Map.empty());
        EXPECT_EQ(peeked, c.Map);
        EXPECT_EQ(asked, 1);
        if (c.Map.empty()) {
            EXPECT_EQ(source.File_Lines, nullptr);
            continue;
        }
        ASSERT_NE(source.File_Lines, nullptr);
        ASSERT_TRUE(Load_Data_Dispatch(source, run.ad, run.map, run.host.Host, run.outcome)) << run.host.All_Warnings();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(opens.Opens(), 1);
        EXPECT_EQ(opens.Reads(), 1);
        ASSERT_EQ(run.host.Map_Reads.size(), 1u);
        EXPECT_EQ(Map_Key(run.host.Map_Reads[0]), Map_Key(peeked));
        EXPECT_EQ(run.ad.Layers[0].Object_Num, 2);
    }
    // A file that reads one way only is looked at without a question.
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("MAP,日本\r\nTITLE,v\r\nA0,1\r\n", sjis).ok);
    Write_Open_File(path, sjis);
    int16_t own_points = 7;
    int asked = 0;
    const Code_Page_Question count = [&](const Code_Page_Sample&) { return ++asked, std::optional<Code_Page>(); };
    EXPECT_EQ(Get_DataFile_MapName(path, "", own_points, count), "日本");
    EXPECT_EQ(asked, 0);
}

// A line of 70 MB after a valid start is no row of data: refused when it
// passes 64 MB, without the rest of the file in memory.
TEST(OpenData, AnEndlessLineIsRefused) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_endless_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "endless.csv").string();
    Write_Open_File(path, Good_Text + "A2," + std::string(std::size_t(70) << 20, '7'));
    const Limited_Run r = Run_With_Memory_Limit(1024, 120, [&] {
        Load_Run run;
        return !run.File(path) && run.host.All_Warnings().find("には64MBを超える長さの行があります。") != std::string::npos;
    });
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    EXPECT_LT(r.Peak_Growth_MB, 300);
    std::filesystem::remove_all(dir);
}

// A large text whose every row becomes data (many layers) is read in
// memory that grows with the data made and one layer's rows, not with the
// file: the same data written with long number texts ("0…01", a file ten
// times larger) takes no more than written short ("1").
TEST(OpenData, ALargeTextIsReadInMemoryOfItsData) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_large_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "large.csv").string();
    constexpr int layers = std::max(2, 60 / Sanitizer_Share), rows = 2000, columns = 20;
    struct Run_Peak {
        long File_KB, Grown_KB;
    };
    const auto run_peak = [&](const std::string& value) -> Run_Peak {
        {
            std::ofstream out(path, std::ios::binary);
            out << "MAP,japan\r\n";
            std::string title = "TITLE";
            for (int c = 0; c < columns; ++c) title += ",c" + std::to_string(c);
            for (int l = 0; l < layers; ++l) {
                out << "LAYER,L" << l << "\r\n" << title << "\r\n";
                for (int r = 0; r < rows; ++r) {
                    std::string line = "A" + std::to_string(r);
                    for (int c = 0; c < columns; ++c) line += "," + value;
                    out << line << "\r\n";
                }
            }
        }
        const child_peak::Outcome out = child_peak::Run([&] {
            Load_Run run;
            run.host.Maps["JAPAN"] = Make_Test_Map(rows);
            if (!run.File(path)) return 1;
            if (run.ad.Data_Info.Layer_Num != layers || run.ad.Layers[layers - 1].Object_Num != rows ||
                run.ad.Layers[layers - 1].Item_Num != columns)
                return 2;
            return Get_Data_Value(run.ad, columns - 1, rows - 1, layers - 1) == 1 ? 0 : 3;
        });
        EXPECT_TRUE(out.Exited) << value.size();
        EXPECT_EQ(out.Code, 0) << value.size() << ": 1 refused, 2 other layers, 3 another value";
        EXPECT_GE(out.Grown_KB, 0);
        return {static_cast<long>(std::filesystem::file_size(path) / 1024), out.Grown_KB};
    };
    const Run_Peak short_text = run_peak("1");
    const Run_Peak long_text = run_peak(std::string(39, '0') + "1");
    ASSERT_GT(long_text.File_KB, 10 * short_text.File_KB);
    ASSERT_GT(long_text.File_KB, 64 * 1024 / Sanitizer_Share);
    // Under ASan freed memory stays resident a while (its quarantine): the
    // peak then tells nothing of what was held.
    if (memory_limit::Limits_Apply) {
        EXPECT_LT(long_text.Grown_KB, short_text.Grown_KB + long_text.File_KB / 4)
            << "kB of a " << long_text.File_KB << " kB file (" << short_text.Grown_KB << " kB of a "
            << short_text.File_KB << " kB file): the text was held whole";
    }
    std::filesystem::remove_all(dir);
}

// A spreadsheet's Unicode text (UTF-16 with its byte order mark, as iconv
// writes it) is read a piece at a time: a text of several pieces, with a
// character of a surrogate pair, reads as its UTF-8 text does; zeros after
// its valid start (3 GB, sparse) are refused where they begin, without the
// file in memory.
TEST(OpenData, Utf16TextIsReadInPiecesAndItsZerosAreRefusedAtOnce) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_utf16_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string utf8 = "MAP\tjapan\r\nTITLE\t人口\r\nA0\t1\r\nA1\t2\r\n";
    while (utf8.size() < (std::size_t(5) << 20)) utf8 += "COMMENT\t東京都千代田区𠮷野\r\n";
    utf8 += "A2\t7\r\n";
    const std::string source = (dir / "utf8.txt").string(), path = (dir / "utf16.txt").string();
    Write_Open_File(source, utf8);
    ASSERT_EQ(std::system(("iconv -f UTF-8 -t UTF-16 '" + source + "' > '" + path + "'").c_str()), 0);
    Load_Run run;
    ASSERT_TRUE(run.File(path)) << run.host.All_Warnings();
    EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), "人口");
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 2, 0), 7);

    Write_Open_File(source, "MAP\tjapan\r\nTITLE\tv\r\nA0\t1\r\nA1\t2\r\n");
    ASSERT_EQ(std::system(("iconv -f UTF-8 -t UTF-16 '" + source + "' > '" + path + "'").c_str()), 0);
    const uint64_t start = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, start + (uint64_t(3) << 30));
    const Limited_Run r = Refused_At_Its_Zeros(path, start, 256);
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    EXPECT_LT(r.Peak_Growth_MB, 100);
    std::filesystem::remove_all(dir);
}

// A CSV whose 177 rows are repeated over and over (256 MB, in the sanitizer
// build 4 MB): the repeats make
// nothing (the first row of each object is taken, the others are counted
// as repeated), so they are not kept: the reading grows far less than the
// file, and the layer, the values and the counts are those of the rows.
TEST(OpenData, RepeatedRowsAreCountedNotKept) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("open_data_repeats_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "repeats.csv").string();
    constexpr int objects = 177;
    int64_t rounds = 0;
    {
        std::ofstream out(path, std::ios::binary);
        out << "MAP,japan\r\nTITLE,v,w\r\n";
        std::string round;
        for (int i = 0; i < objects; ++i) round += "A" + std::to_string(i) + "," + std::to_string(i) + ",1\r\n";
        round += "Z1,5,5\r\n";  // no such object
        out << round;
        std::string again;
        for (int i = 0; i < objects; ++i) again += "A" + std::to_string(i) + ",999,999\r\n";
        again += "Z1,5,5\r\n";
        const std::size_t size = (std::size_t(256) << 20) / Sanitizer_Share;
        for (std::size_t written = round.size(); written < size; written += again.size(), ++rounds)
            out << again;
    }
    const Limited_Run r = Run_With_Memory_Limit(384, 300, [&] {
        Load_Run run;
        run.host.Maps["JAPAN"] = Make_Test_Map(objects);
        if (!run.File(path) || run.ad.Data_Info.Layer_Num != 1 || run.ad.Layers[0].Object_Num != objects ||
            run.ad.Layers[0].Item_Num != 2) {
            std::fprintf(stderr, "layers %d: %s\n", run.ad.Data_Info.Layer_Num, run.host.All_Warnings().c_str());
            return false;
        }
        for (int i = 0; i < objects; i += 11)
            if (Get_Data_Value(run.ad, 0, i, 0) != i) return false;
        if (run.host.Messages.size() != 1) return false;
        const std::string& text = run.host.Messages[0].second;
        const int64_t duplicates = rounds * objects, missing = rounds + 1;
        return text.find("ほか" + std::to_string(duplicates - 50) + "オブジェクト") != std::string::npos &&
               text.find("ほか" + std::to_string(missing - 50) + "オブジェクト") != std::string::npos &&
               text.find("\r\n\r\nA0\r\nA1\r\n") != std::string::npos;
    });
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    EXPECT_LT(r.Peak_Growth_MB, 96) << "the repeated rows were held";
    std::filesystem::remove_all(dir);
}

// A first cell that misses a tag by a letter is read as an object row;
// the list of names not in the map says which tag it may be a slip of.
TEST(OpenData, NearMissesOfTagsAreToldBesideTheNamesNotInTheMap) {
    struct Case {
        const char* Cell;
        const char* Hint;  // "" none
    };
    const Case cases[] = {
        {"TITEL", "TITEL はタグ TITLE の誤りではありませんか"},
        {"UNTI", "UNTI はタグ UNIT の誤りではありませんか"},
        {"MISING", "MISING はタグ MISSING の誤りではありませんか"},
        {"titel", "titel はタグ TITLE の誤りではありませんか"},
        {"COMENT", "COMENT はタグ COMMENT の誤りではありませんか"},
        {"LAYERS", "LAYERS はタグ LAYER の誤りではありませんか"},
        {"TIMR", "TIMR はタグ TIME の誤りではありませんか"},
        {"ZZ", ""},
        {"TOTAL", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cell);
        Load_Run run;
        ASSERT_TRUE(run.Clip("MAP,japan\r\n" + std::string(c.Cell) + ",v\r\nA0,1\r\nA1,2\r\n"))
            << run.host.All_Warnings();
        ASSERT_EQ(run.host.Messages.size(), 1u);
        const std::string& text = run.host.Messages[0].second;
        const std::string line =
            std::string(c.Cell) + (*c.Hint ? std::string("（") + c.Hint + "）" : std::string()) + "\r\n";
        EXPECT_NE(text.find("以下のオブジェクトは地図ファイルに含まれていません。\r\n\r\n" + line), std::string::npos)
            << text;
    }
}

// An empty file says so, not that it is no data of ours.
TEST(OpenData, AnEmptyFileSaysItIsEmpty) {
    const df_test::Temp_Dir dir;
    const std::string path = dir.path + "/empty.csv";
    Write_Open_File(path, "");
    Load_Run run;
    EXPECT_FALSE(run.File(path));
    EXPECT_TRUE(run.host.Has_Warning("ファイル「" + path + "」は空です（0 バイト）。")) << run.host.All_Warnings();
    EXPECT_FALSE(run.host.Has_Warning("Zorvelaデータではありません。")) << run.host.All_Warnings();
}

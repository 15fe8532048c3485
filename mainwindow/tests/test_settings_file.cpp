// The settings file: the factory file byte for byte, write and read back,
// the reader's cases, damaged and cut files, and a write that fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "mainwindow/settings_file.h"
#include "mainwindow/tests/settings_fixture.h"

using namespace settings_test;

namespace {

// Map folder handed to the reader and the writer. It must equal the MapFile folder of
// Start_Settings(Fixed_Places()): those settings hold MapFolder 0, for which the reader puts this
// folder in the MapFile slot, so another value would break the write-and-read-back comparisons.
const std::string Map_Folder = "/home/u/.local/share/Zorvela/Map";

// CP932 bytes of UTF-8 lines joined by CR LF.
std::string Sjis_File(const std::vector<std::string>& lines) {
    // The last line gets its CR LF too, so results can be joined with raw bytes between them, as
    // the tests of unreadable lines do.
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::string out;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(Utf8_to_Sjis(text, out).ok);
    return out;
}

// Settings that differ from the start-up ones in each kind of record: folders, history, editor
// options, word groups and program options. Their texts all fit CP932, so the file is not turned
// to UTF-8, and several hold "=" or are empty to try the splitting of lines.
Program_Settings Changed_Settings() {
    Program_Settings s = Start_Settings(Fixed_Places());
    // Needed for the next line to survive reading: with MapFolder 0 the reader would replace the
    // MapFile folder by the program's own.
    s.Folder_Setting.MapFolder = 1;
    s.Folder_Setting.Folder[Folder_MapFile] = "/data/地図=最新";
    // In CP932 the character 表 is the bytes 95 5C, and 5C alone is a backslash. The row comes back
    // whole only if the text is handled as characters and not byte by byte.
    s.File_History[3] = {"表.csv", "/tmp/表.csv", -1, "", "", 0};
    s.File_History[9].Map_Flag = -1;
    s.MapEditor_Option.Drag_Drop = -1;
    s.MapEditor_Option.Scan_Black = {0, 1};
    s.MapEditor_Option.DefAttr_Color = 0x123456;
    // Rows that could be mistaken for something else: the empty group must still count as a row,
    // the comma must not split one, and "x=y" must not be taken for a key.
    s.WordCompatible = {"あア", "", "斉,齊", "x=y"};
    s.Program_Option.Reprint_Time_Limit = 0.5f;
    s.Program_Option.Base_Font = "IPAゴシック";
    s.Program_Option.Ido_Kedo_Print_Pattern = 1;
    s.Program_Option.Compass_Shape = 7;
    s.Program_Option.Compass_Size = -3;
    s.Program_Option.HEADER = "見出し=A";
    s.Program_Option.MinLineWidth = 4;
    s.Program_Option.BackImageSpeed = 5;
    return s;
}

}  // namespace

TEST(SettingsNumbers, PlainNumberForm) {
    // A number that is not negative has a blank in the place of its sign, and each number ends
    // with a blank. Numbers can therefore be joined without a separator: 100 and 101 give " 100
    // 101 ". A fraction below 1 has no zero before its point, and the exponent has a sign and two
    // digits.
    EXPECT_EQ(Settings_Number_Text(int32_t(0)), " 0 ");
    EXPECT_EQ(Settings_Number_Text(int32_t(-1)), "-1 ");
    EXPECT_EQ(Settings_Number_Text(int32_t(16777215)), " 16777215 ");
    EXPECT_EQ(Settings_Number_Text(0.5f), " .5 ");
    EXPECT_EQ(Settings_Number_Text(-0.5f), "-.5 ");
    EXPECT_EQ(Settings_Number_Text(1.0f), " 1 ");
    EXPECT_EQ(Settings_Number_Text(12.25f), " 12.25 ");
    EXPECT_EQ(Settings_Number_Text(1.5e-5), " 1.5E-05 ");
}

TEST(SettingsFile, FactoryFileByteForByte) {
    const Program_Places p = Fixed_Places();
    // Settings and map folder both come from the fixed places, so the bytes do not depend on the
    // user or the machine. A change of a factory value, the order of keys or the form of a number
    // shows up here.
    EXPECT_EQ(Format_Settings_File(Start_Settings(p), Program_Map_Folder(p)), Golden_Factory_File());
}

TEST(SettingsFile, FactoryFileIsCp932ForOutsideTools) {
    Temp_Places t;
    const std::string path = t.Root() + "/Zorvela.ini";
    ASSERT_TRUE(Write_Ini_File(path, Start_Settings(Fixed_Places()), Map_Folder));
    // iconv decodes it as code page 932 and finds CR LF ends.
    FILE* f = popen(("iconv -f CP932 -t UTF-8 '" + path + "'").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    // iconv ends with an error when it meets bytes it cannot decode, so a zero status shows that
    // the whole file is valid in the code page, beyond the two lines looked for below.
    ASSERT_EQ(pclose(f), 0);
    EXPECT_NE(text.find("Base_Font=ＭＳ ゴシック\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n祢禰\r\n"), std::string::npos);
}

TEST(SettingsFile, WriteThenReadGivesTheSameRecords) {
    // The start-up settings cover MapFolder 0 and the changed ones MapFolder 1, so both ways of
    // settling the MapFile folder are written and read back.
    for (const Program_Settings& written : {Start_Settings(Fixed_Places()), Changed_Settings()}) {
        Program_Settings read;  // differs from both before reading
        read.WordCompatible = {"z"};
        read.Folder_Setting.Folder.fill("?");
        // These two slots have no key in the settings file, so reading leaves them alone. Without
        // the copies they would stay "?" and the comparison at the end would fail.
        read.Folder_Setting.Folder[Folder_Output] = written.Folder_Setting.Folder[Folder_Output];
        read.Folder_Setting.Folder[Folder_MapFolder_Rule] = written.Folder_Setting.Folder[Folder_MapFolder_Rule];
        read.MapEditor_Option.Scan_Connect_Space = 99;
        read.Program_Option.HEADER = "old";
        const Ini_Read_Result r = Read_Settings_Text(Format_Settings_File(written, Map_Folder), read, Map_Folder);
        EXPECT_TRUE(r.Opened);
        EXPECT_EQ(r.Skipped_Lines, 0);
        // The file has 28 folder keys, of which four are read without being counted. The total is
        // the same for both settings because it depends on the keys present and not on their
        // values.
        EXPECT_EQ(r.Key_Count, 26);  // 24 counted folder keys and the two lists
        EXPECT_EQ(read, written);
    }
}

TEST(SettingsFile, TextsOutsideCp932AreWrittenInUtf8) {
    Program_Settings s = Start_Settings(Fixed_Places());
    s.File_History[0].Data_Path = "/home/u/Données/한국.csv";
    s.Program_Option.HEADER = "Ünïcode ✓";
    const std::string bytes = Format_Settings_File(s, Map_Folder);
    // The three bytes are the UTF-8 byte order mark. Characters such as 한 or ✓ have no CP932 form,
    // and they change the encoding of the whole file, not just of their own lines. The reading
    // below gets the texts back with no hint other than the bytes.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    Program_Settings back = Start_Settings(Fixed_Places());
    Read_Settings_Text(bytes, back, Map_Folder);
    EXPECT_EQ(back, s);
}

TEST(SettingsFile, LineBreaksInTextsDoNotBreakTheFile) {
    Program_Settings s = Start_Settings(Fixed_Places());
    s.Program_Option.HEADER = "一行目\r\n二行目\nMinLineWidth=0";
    Program_Settings back = Start_Settings(Fixed_Places());
    Read_Settings_Text(Format_Settings_File(s, Map_Folder), back, Map_Folder);
    // A CR LF pair becomes one blank and so does a lone LF. The text after the second break looks
    // like a key line on purpose: written as it stands it would set MinLineWidth to 0, while the
    // check below finds the start-up value 2.
    EXPECT_EQ(back.Program_Option.HEADER, "一行目 二行目 MinLineWidth=0");
    EXPECT_EQ(back.Program_Option.MinLineWidth, 2);
}

TEST(SettingsReader, Cases) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Gets the settings after reading and the reader's own report. The checks that capture by
        // reference compare with the start values, to show that a field was left alone.
        std::function<void(const Program_Settings&, const Ini_Read_Result&)> check;
    };
    // Each case reads into its own copy of these settings, so no case sees what another one set.
    const Program_Settings start = Start_Settings(Fixed_Places());
    const std::vector<Case> cases = {
        {"a data folder alone counts one key: first use",
         {"[Directory]", "DataFile=/srv/データ"},
         [](const Program_Settings& s, const Ini_Read_Result& r) {
             EXPECT_EQ(s.Folder_Setting.Folder[Folder_DataFile], "/srv/データ");
             EXPECT_EQ(r.Key_Count, 1);
         }},
        {"lower-case keys are the same keys",
         {"datafile=/a", "base_font=IPAexゴシック", "minlinewidth= 4 "},
         [](const Program_Settings& s, const Ini_Read_Result& r) {
             // Letter case is ignored in the key only; the value keeps the letters it was written
             // with.
             EXPECT_EQ(s.Folder_Setting.Folder[Folder_DataFile], "/a");
             EXPECT_EQ(s.Program_Option.Base_Font, "IPAexゴシック");
             EXPECT_EQ(s.Program_Option.MinLineWidth, 4);
         }},
        {"a blank before = makes another key; the value is not trimmed",
         {"DataFile =/a", "HEADER= 見出し "},
         [&](const Program_Settings& s, const Ini_Read_Result& r) {
             // "DataFile " with its blank matches no key, so the folder keeps its start value and
             // nothing is counted. HEADER is read, but it is not one of the counted keys, hence
             // the 0 below.
             EXPECT_EQ(s.Folder_Setting.Folder[Folder_DataFile], start.Folder_Setting.Folder[Folder_DataFile]);
             EXPECT_EQ(s.Program_Option.HEADER, " 見出し ");
             EXPECT_EQ(r.Key_Count, 0);
         }},
        {"a value holding = stays whole",
         {"HEADER=a=b=c"},
         [](const Program_Settings& s, const Ini_Read_Result&) { EXPECT_EQ(s.Program_Option.HEADER, "a=b=c"); }},
        {"an empty FileCareer reads five rows of three lines",
         {"FileCareer=", "/p0", "n0", "True", "/p1", "n1", "False", "/p2", "n2", "True", "/p3", "n3", "True", "/p4",
          "n4", "True", "HEADER=after"},
         [&](const Program_Settings& s, const Ini_Read_Result& r) {
             EXPECT_EQ(s.File_History[1].Data_Path, "/p1");
             EXPECT_EQ(s.File_History[1].Data_Flag, 0);
             EXPECT_EQ(s.File_History[4].Data_Name, "n4");
             // Five rows of three lines take 15 lines, so the sixth row keeps its start value.
             // HEADER stands directly after them and is read as a key again; one line too many or
             // too few taken by the list would upset this.
             EXPECT_EQ(s.File_History[5], start.File_History[5]);
             EXPECT_EQ(s.Program_Option.HEADER, "after");
             EXPECT_EQ(r.Key_Count, 1);
         }},
        {"more than ten rows: the surplus is read and dropped",
         {"MapFileCareer=12",
          "/m0",
          "m0",
          "True",
          "/m1",
          "m1",
          "True",
          "/m2",
          "m2",
          "True",
          "/m3",
          "m3",
          "True",
          "/m4",
          "m4",
          "True",
          "/m5",
          "m5",
          "True",
          "/m6",
          "m6",
          "True",
          "/m7",
          "m7",
          "True",
          "/m8",
          "m8",
          "True",
          "/m9",
          "m9",
          "True",
          "/m10",
          "m10",
          "True",
          "/m11",
          "m11",
          "True",
          "MinLineWidth=1"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // The table has ten rows, so /m9 is the last one stored. All 12 rows, 36 lines, are
             // still consumed, or the surplus would be read as key lines; MinLineWidth after them
             // shows that the reader stopped at the right line.
             EXPECT_EQ(s.File_History[9].Map_Path, "/m9");
             EXPECT_EQ(s.Program_Option.MinLineWidth, 1);
         }},
        {"a list cut by the end of the file keeps the rows it had",
         {"FileCareer=3", "/x", "x"},
         [&](const Program_Settings& s, const Ini_Read_Result&) { EXPECT_EQ(s.File_History, start.File_History); }},
        {"WordCompatible=18 reads nineteen groups, whole lines with commas and blanks",
         {"WordCompatible= 18 ",
          "a",
          "b",
          "c,d",
          " e ",
          "f",
          "g",
          "h",
          "i",
          "j",
          "k",
          "l",
          "m",
          "n",
          "o",
          "p",
          "q",
          "r",
          "s",
          "t",
          "HEADER=h"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // Fatal, since the lines below index the vector up to 18. The number on the key line
             // is the last index and not the count: 18 gives the groups 0 to 18.
             ASSERT_EQ(s.WordCompatible.size(), 19u);
             EXPECT_EQ(s.WordCompatible[2], "c,d");
             EXPECT_EQ(s.WordCompatible[3], " e ");
             EXPECT_EQ(s.WordCompatible[18], "t");
             EXPECT_EQ(s.Program_Option.HEADER, "h");
         }},
        {"a negative group bound gives no groups and takes no lines",
         {"WordCompatible=-1", "HEADER=h"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // By the same rule a bound of -1 gives -1 + 1 = 0 groups. The old groups are cleared
             // all the same, unlike the history rows, which stay when their count is negative.
             EXPECT_TRUE(s.WordCompatible.empty());
             EXPECT_EQ(s.Program_Option.HEADER, "h");
         }},
        {"negative history counts read no rows",
         {"FileCareer=-4", "HEADER=h"},
         [&](const Program_Settings& s, const Ini_Read_Result&) {
             EXPECT_EQ(s.File_History, start.File_History);
             EXPECT_EQ(s.Program_Option.HEADER, "h");
         }},
        {"MapFolder 0 puts the program's map folder in place of any MapFile",
         {"MapFile=/elsewhere", "MapFolder= 0 "},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             EXPECT_EQ(s.Folder_Setting.Folder[Folder_MapFile], Map_Folder);
         }},
        {"MapFolder 1 keeps MapFile",
         {"MapFolder= 1 ", "MapFile=/elsewhere"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // Here MapFolder comes before MapFile, the reverse of the case above.
             EXPECT_EQ(s.Folder_Setting.MapFolder, 1);
             EXPECT_EQ(s.Folder_Setting.Folder[Folder_MapFile], "/elsewhere");
         }},
        {"a negative redraw limit is 0",
         {"REPRINT_TIME_LIMIT=-3"},
         [](const Program_Settings& s, const Ini_Read_Result&) { EXPECT_EQ(s.Program_Option.Reprint_Time_Limit, 0); }},
        {"numbers are rounded with halves to even",
         {"MinLineWidth=2.5", "BackImageSpeed=3.5", "SinKyuCharacter=0.5 ", "AutoModeDistinction=x"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding halves upward would give 3, 4
             // and 1, so the first and the last value tell the two rules apart.
             EXPECT_EQ(s.Program_Option.MinLineWidth, 2);
             EXPECT_EQ(s.Program_Option.BackImageSpeed, 4);
             EXPECT_EQ(s.Program_Option.SinKyuCharacter, 0);
             EXPECT_EQ(s.Program_Option.AutoModeDistinction, 0);  // no number reads 0
         }},
        {"a number too large for its field keeps the value",
         {"MinLineWidth=70000", "MapFolder=1e12"},
         [&](const Program_Settings& s, const Ini_Read_Result&) {
             // 70000 would fit 32 bits, so the limit tried here is the field's own, narrower one.
             // The value is neither cut down nor wrapped round: the start values 2 and 0 stay.
             EXPECT_EQ(s.Program_Option.MinLineWidth, 2);
             EXPECT_EQ(s.Folder_Setting.MapFolder, 0);
         }},
        {"the compass line; a field that is not a whole number keeps its value",
         {"MAP_COMPASS= 9  x "},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // Fields are parted by runs of blanks, which the number form produces by itself. The
             // unreadable second field leaves the size at 10 and does not undo the shape already
             // read.
             EXPECT_EQ(s.Program_Option.Compass_Shape, 9);
             EXPECT_EQ(s.Program_Option.Compass_Size, 10);
         }},
        {"the older MapEditor key sets the first two fields",
         {"MapEditor=-1 0"},
         [](const Program_Settings& s, const Ini_Read_Result&) {
             // Both values differ from the start values, 0 and 1, so each of the two fields is
             // seen to be set.
             EXPECT_EQ(s.MapEditor_Option.Drag_Drop, -1);
             EXPECT_EQ(s.MapEditor_Option.Show_Object_Name, 0);
         }},
        {"unknown keys and section lines are ignored",
         {"[Other]", "Colour=red", "", "HEADER=h"},
         [](const Program_Settings& s, const Ini_Read_Result&) { EXPECT_EQ(s.Program_Option.HEADER, "h"); }},
        {"a repeated key: the later value wins",
         {"HEADER=a", "HEADER=b"},
         [](const Program_Settings& s, const Ini_Read_Result&) { EXPECT_EQ(s.Program_Option.HEADER, "b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program_Settings s = start;
        const Ini_Read_Result r = Read_Settings_Text(Sjis_File(c.lines), s, Map_Folder);
        c.check(s, r);
    }
}

TEST(SettingsReader, EditorOptionsByFieldCount) {
    // Field n holds 100 + n; each count reads exactly the groups it holds whole.
    const Program_Settings start = Start_Settings(Fixed_Places());
    // Builds a line of the given number of fields, " 100  101  102 " for three, and reads it over
    // fresh start settings. A result of 110 thus names field 10 as its source.
    auto read = [&](int count) {
        std::string line = "MapEditorOption=";
        for (int n = 0; n < count; ++n) line += Settings_Number_Text(int32_t(100 + n));
        Program_Settings s = start;
        Read_Settings_Text(Sjis_File({line}), s, Map_Folder);
        return s.MapEditor_Option;
    };
    const MapEditor_Option_Info f = start.MapEditor_Option;
    struct Row {
        int count;
        int32_t connect, cut, max_line, black0, show_other, name_size, defattr_color;
    };
    // After the first ten, fields are taken in groups: 10 and 11 together, 12 alone, 13 and 14
    // together, 15 alone, and the rest from 16 on. A group that is cut is not used: with 11 fields
    // the value 110 is present but the start value stays, and with 17 fields 116 is likewise
    // passed over.
    const Row rows[] = {
        {10, f.Scan_Connect_Space, f.Scan_Cut_Line_Length, f.Scan_Max_Object_Line_Length, f.Scan_Black[0],
         f.Show_Other_Lines, f.Object_Name_Size, f.DefAttr_Color},
        {11, f.Scan_Connect_Space, f.Scan_Cut_Line_Length, f.Scan_Max_Object_Line_Length, f.Scan_Black[0],
         f.Show_Other_Lines, f.Object_Name_Size, f.DefAttr_Color},
        {12, 110, 111, f.Scan_Max_Object_Line_Length, f.Scan_Black[0], f.Show_Other_Lines, f.Object_Name_Size,
         f.DefAttr_Color},
        {13, 110, 111, 112, f.Scan_Black[0], f.Show_Other_Lines, f.Object_Name_Size, f.DefAttr_Color},
        {15, 110, 111, 112, 113, f.Show_Other_Lines, f.Object_Name_Size, f.DefAttr_Color},
        {16, 110, 111, 112, 113, 115, f.Object_Name_Size, f.DefAttr_Color},
        {17, 110, 111, 112, 113, 115, f.Object_Name_Size, f.DefAttr_Color},
        {19, 110, 111, 112, 113, 115, 116, 118},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        const MapEditor_Option_Info m = read(r.count);
        EXPECT_EQ(m.Drag_Drop, 100);
        EXPECT_EQ(m.Editor_Back_Color, 102);
        // The line has the object name colour before the target line colour, so the numbers here
        // follow the file's order.
        EXPECT_EQ(m.Object_Name_Color, 103);
        EXPECT_EQ(m.Target_Line_Color, 104);
        EXPECT_EQ(m.Edit_Object_Period_Line_Color, 108);
        EXPECT_EQ(m.Max_Name_Count, 109);
        EXPECT_EQ(m.Scan_Connect_Space, r.connect);
        EXPECT_EQ(m.Scan_Cut_Line_Length, r.cut);
        EXPECT_EQ(m.Scan_Max_Object_Line_Length, r.max_line);
        EXPECT_EQ(m.Scan_Black[0], r.black0);
        EXPECT_EQ(m.Show_Other_Lines, r.show_other);
        EXPECT_EQ(m.Object_Name_Size, r.name_size);
        EXPECT_EQ(m.DefAttr_Color, r.defattr_color);
    }
    // Fewer than ten fields set the ones present; a field that is not a
    // whole number, or too large for its field, keeps its value.
    Program_Settings s = start;
    Read_Settings_Text(Sjis_File({"MapEditorOption= 1  x  70000  5 "}), s, Map_Folder);
    // A field that is refused still takes its place: "x" leaves Show_Object_Name at 1, and 70000
    // and 5 go to the third and fourth fields. Colours have a wider range, so 70000 is accepted
    // there.
    EXPECT_EQ(s.MapEditor_Option.Drag_Drop, 1);
    EXPECT_EQ(s.MapEditor_Option.Show_Object_Name, 1);
    EXPECT_EQ(s.MapEditor_Option.Editor_Back_Color, 70000);
    EXPECT_EQ(s.MapEditor_Option.Object_Name_Color, 5);
    // Starting afresh matters: the line above left Drag_Drop at 1, and the check below must find
    // the start value 0 kept when 70000 is refused.
    s = start;
    Read_Settings_Text(Sjis_File({"MapEditorOption= 70000 "}), s, Map_Folder);
    EXPECT_EQ(s.MapEditor_Option.Drag_Drop, 0);
}

TEST(SettingsReader, UnreadableLinesAreSkipped) {
    // A line of bytes that are not code page 932 between readable ones.
    std::string bytes = Sjis_File({"HEADER=前"}) + "MinLineWidth=\x81\x20\x85\r\n" + Sjis_File({"BackImageSpeed=5"});
    Program_Settings s = Start_Settings(Fixed_Places());
    const Ini_Read_Result r = Read_Settings_Text(bytes, s, Map_Folder);
    EXPECT_EQ(s.Program_Option.HEADER, "前");
    EXPECT_EQ(s.Program_Option.MinLineWidth, 2);
    // The bad line ends in 85, the first byte of a two-byte character, directly before CR LF. A
    // decoder that took the CR as the second half could miss the line end and lose this key.
    EXPECT_EQ(s.Program_Option.BackImageSpeed, 5);
    EXPECT_EQ(r.Skipped_Lines, 1);

    // Inside a list the unreadable line is consumed, so the rows stay in step.
    bytes = Sjis_File({"FileCareer=2", "/a"}) + "\x82\r\n" + Sjis_File({"True", "/b", "b", "False", "HEADER=x"});
    s = Start_Settings(Fixed_Places());
    Read_Settings_Text(bytes, s, Map_Folder);
    EXPECT_EQ(s.File_History[0].Data_Path, "/a");
    // The unreadable line stood for the name, so the name keeps its start value while the path of
    // the same row is set. Had the line been dropped instead of consumed, "True" would have become
    // the name and "/b" the flag.
    EXPECT_EQ(s.File_History[0].Data_Name, "sample.csv");
    EXPECT_EQ(s.File_History[1].Data_Path, "/b");
    EXPECT_EQ(s.Program_Option.HEADER, "x");
}

TEST(SettingsReader, EveryCutOfTheFileReadsWithoutHarm) {
    const std::string whole = Format_Settings_File(Changed_Settings(), Map_Folder);
    const Program_Settings start = Start_Settings(Fixed_Places());
    const Program_Settings end = Changed_Settings();
    // Goes from the empty text to the whole one, so the cuts also fall inside two-byte characters,
    // between CR and LF, and in the middle of lists.
    for (size_t n = 0; n <= whole.size(); ++n) {
        Program_Settings s = start;
        Read_Settings_Text(whole.substr(0, n), s, Map_Folder);
        // Every option is either still the start value or the file's value,
        // except the one whose line is being cut.
        int differing = 0;
        const Program_Option_Info &o = s.Program_Option, &a = start.Program_Option, &b = end.Program_Option;
        // Each comparison adds 1 when the option holds neither the start value nor the file's. A
        // header cut to "見出し=" is such a value. Only one line can be cut at a time, so a sum of 2
        // would mean that a cut reached another option.
        differing += o.Base_Font != a.Base_Font && o.Base_Font != b.Base_Font;
        differing += o.HEADER != a.HEADER && o.HEADER != b.HEADER;
        differing += o.Reprint_Time_Limit != a.Reprint_Time_Limit && o.Reprint_Time_Limit != b.Reprint_Time_Limit;
        differing += o.MinLineWidth != a.MinLineWidth && o.MinLineWidth != b.MinLineWidth;
        ASSERT_LE(differing, 1) << "cut at " << n;
        // A group cut after the first byte of a two-byte character must not leave half a character
        // in the settings.
        for (const std::string& g : s.WordCompatible) ASSERT_TRUE(Is_Valid_Utf8(g)) << "cut at " << n;
    }
    Program_Settings s = start;
    Read_Settings_Text(whole, s, Map_Folder);
    EXPECT_EQ(s, end);
}

TEST(SettingsReader, MissingFileLeavesTheSettings) {
    Program_Settings s = Start_Settings(Fixed_Places());
    const Ini_Read_Result r = Read_Ini_File("/nonexistent/Zorvela.ini", s, Map_Folder);
    // The settings look the same after a missing file as after one without known keys, so Opened
    // is what tells the caller that there was no file.
    EXPECT_FALSE(r.Opened);
    EXPECT_EQ(s, Start_Settings(Fixed_Places()));
}

TEST(SettingsWriter, MakesTheFolderAndReplacesTheFile) {
    Temp_Places t;
    const std::string path = t.Root() + "/new/folder/Zorvela.ini";
    // Neither new/ nor new/folder/ exists yet, so this write has to make both. The second one
    // finds a file with other contents and has to replace it.
    ASSERT_TRUE(Write_Ini_File(path, Start_Settings(Fixed_Places()), Map_Folder));
    ASSERT_TRUE(Write_Ini_File(path, Changed_Settings(), Map_Folder));
    EXPECT_EQ(Read_Bytes(path), Format_Settings_File(Changed_Settings(), Map_Folder));
    // Nothing but the file is left in the folder.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(t.Root() + "/new/folder")) ++entries, (void)e;
    EXPECT_EQ(entries, 1);
}

// A file already holding the bytes a write would give is left as it is (the
// same file, not a copy put in its place); one that differs in any way, by
// bytes more or less or changed, is replaced.
TEST(SettingsWriter, LeavesAFileHoldingTheSameBytes) {
    const std::string bytes = Format_Settings_File(Start_Settings(Fixed_Places()), Map_Folder);
    struct Case {
        const char* name;
        std::string before;
        // True when the file must still be the same one afterwards, judged by its inode number.
        bool kept;
    };
    const Case cases[] = {
        {"the same bytes", bytes, true},
        {"one byte more", bytes + "\n", false},
        {"one byte less", bytes.substr(0, bytes.size() - 1), false},
        {"one byte changed", "X" + bytes.substr(1), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Places t;
        const std::string path = t.Root() + "/Zorvela.ini";
        Write_Bytes(path, c.before);
        struct stat was {};
        ASSERT_EQ(::stat(path.c_str(), &was), 0);
        ASSERT_TRUE(Write_Ini_File(path, Start_Settings(Fixed_Places()), Map_Folder));
        // Holds in every case, kept or replaced: the inode alone would not show that the contents
        // are right.
        EXPECT_EQ(Read_Bytes(path), bytes);
        struct stat now {};
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        // A replacement is a different file and has another inode number. The cases of one byte
        // more and one byte less catch a comparison that stops at the end of the shorter contents.
        EXPECT_EQ(now.st_ino == was.st_ino, c.kept);
    }
}

TEST(SettingsWriter, AnInterruptedWriteKeepsTheOldFile) {
    Temp_Places t;
    const std::string path = t.Root() + "/Zorvela.ini";
    const std::string old_bytes = "HEADER=old\r\n";
    Write_Bytes(path, old_bytes);
    // The file system refuses every byte past the 200th, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the writer can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so a process without special rights
    // can raise the soft one again afterwards.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    // The result is kept and checked later, so that the limit and the signal handler are put back
    // before an assertion can fail and print. The limit goes first: with the handler back and the
    // limit still low, a long write would end the test program.
    const bool ok = Write_Ini_File(path, Start_Settings(Fixed_Places()), Map_Folder, &message);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("書き込めませんでした"), std::string::npos);
    // The old file must be untouched, neither emptied nor partly overwritten, so the new bytes
    // cannot have been written straight into it.
    EXPECT_EQ(Read_Bytes(path), old_bytes);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(t.Root())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

// The land condition, ASTER GDEM, ETOPO5 and census small-area folders are
// read into their slots but their lines do not count toward the used-before
// count; the other folder keys do.
TEST(SettingsReader, FoldersReadButNotCounted) {
    struct Case {
        const char* key;
        int32_t slot;
        // What the key adds to Key_Count. Each case reads a single line, so the count is either 0
        // or 1.
        int32_t counted;
    };
    const Case cases[] = {
        {"SuchiTizu25000TotiJoken", 13, 0},
        {"ASTERGDEM", 19, 0},
        {"ETOPO5", 20, 0},
        {"TOKEIGIS", 29, 0},
        {"SRTM3", 18, 1},
        {"SuchiTizu25000kukandatakiban", 12, 1},
        {"KIBANMESH", 21, 1},
        {"RVMAP", 27, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Program_Settings s = Start_Settings(Fixed_Places());
        const Ini_Read_Result r = Read_Settings_Text(Sjis_File({std::string(c.key) + "=/srv/フォルダ"}), s, Map_Folder);
        // Checked for the uncounted keys too: being left out of the count must not keep a folder
        // from its slot.
        EXPECT_EQ(s.Folder_Setting.Folder[c.slot], "/srv/フォルダ");
        EXPECT_EQ(r.Key_Count, c.counted);
    }
}

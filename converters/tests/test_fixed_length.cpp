// The fixed-length converter: cutting fields, the record conditions, the
// conversion (its cells against `LC_ALL=C cut -b` of the same lines), the
// equal-interval columns and the column layout file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "attrdata/tests/test_data_file_fixture.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "converters/converter_progress.h"
#include "converters/cut_layout_file.h"
#include "converters/fixed_length.h"
#include "tests/support/shell.h"

using df_test::Read_File;
using df_test::Write_File;

namespace {

Cut_Layout Columns(std::initializer_list<Cut_Column> cols) {
    Cut_Layout l;
    l.Cut_Columns = cols;
    return l;
}

std::string Sjis(const std::string& utf8) { return Utf8_to_Sjis_Lenient(utf8); }

}  // namespace

TEST(FixedLength, TheExampleRecord) {
    df_test::Temp_Dir dir;
    Write_File(dir.path + "/in.txt", "0101  1234\r\n");
    const Cut_Layout l = Columns({{1, 4, "コード", ""}, {5, 6, "人口", "人"}});
    const Convert_Outcome r = Convert_Fixed_Length(dir.path + "/in.txt", dir.path + "/out.CSV", l, 1);
    ASSERT_TRUE(r.Done) << r.Message;
    EXPECT_EQ(r.Rows, 1);
    EXPECT_EQ(Read_File(dir.path + "/out.CSV"), Sjis("コード,人口\r\n,人\r\n0101,1234\r\n"));
}

TEST(FixedLength, CutFieldBytes) {
    struct Case {
        const char* record;
        int32_t start, width;
        const char* cell;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"},  {"abc", 5, 2, ""},        {"abcdef", 5, 9, "ef"}, {"  ab  ", 1, 6, "ab"},
        {"      ", 1, 6, ""},     {"abc", 0, 2, "a"},       {"abc", -3, 2, ""},     {"abc", 2, 0, ""},
        {"abc", 2, -1, ""},       {"\t a \t", 1, 5, "\t a \t"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cut_Field(c.record, c.start, c.width), c.cell) << c.record << " " << c.start;
    // A full-width space at the field's edge stays.
    const std::string wide = Sjis("　あ ");
    EXPECT_EQ(Cut_Field(wide, 1, 5), Sjis("　あ"));
}

TEST(FixedLength, CellsEqualCutOfTheSameLines) {
    // Random Shift_JIS records (half- and full-width, blanks) cut by random
    // columns, against GNU cut counting bytes.
    df_test::Temp_Dir dir;
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"a", "Z", "0", "9", " ", "  ", "ア", "漢", "字", "　", "ｶ", "-", "."};
    std::string ours, theirs;
    for (int line = 0; line < 300; ++line) {
        std::string text;
        for (int k = rng() % 30; k > 0; --k) text += pieces[rng() % pieces.size()];
        ours += Sjis(text) + "\r\n";
        theirs += Sjis(text) + "\n";
    }
    Write_File(dir.path + "/in.txt", ours);
    Write_File(dir.path + "/cut.txt", theirs);
    Cut_Layout l;
    l.Cut_Columns.clear();
    for (int k = 0; k < 8; ++k) l.Cut_Columns.push_back({int32_t(1 + rng() % 30), int32_t(1 + rng() % 12), "", ""});
    const Convert_Outcome r = Convert_Fixed_Length(dir.path + "/in.txt", dir.path + "/out.csv", l, 1);
    ASSERT_TRUE(r.Done) << r.Message;
    const std::string out = Read_File(dir.path + "/out.csv");

    std::vector<std::vector<std::string>> rows;  // our cells (none holds a comma)
    std::size_t pos = out.find("\r\n", out.find("\r\n") + 2) + 2;
    while (pos < out.size()) {
        const std::size_t end = out.find("\r\n", pos);
        std::vector<std::string>& cells = rows.emplace_back();
        std::string_view row(out.data() + pos, end - pos);
        for (std::size_t a = 0;;) {
            const std::size_t comma = row.find(',', a);
            cells.emplace_back(row.substr(a, comma == std::string_view::npos ? std::string_view::npos : comma - a));
            if (comma == std::string_view::npos) break;
            a = comma + 1;
        }
        pos = end + 2;
    }
    ASSERT_EQ(rows.size(), 300u);
    for (std::size_t c = 0; c < l.Cut_Columns.size(); ++c) {
        const Cut_Column& col = l.Cut_Columns[c];
        const std::string cut = Run_Command("LC_ALL=C cut -b " + std::to_string(col.Start) + "-" +
                                            std::to_string(col.Start + col.Width - 1) + " '" + dir.path + "/cut.txt'");
        std::size_t p = 0;
        for (std::size_t r2 = 0; r2 < rows.size(); ++r2) {
            const std::size_t nl = cut.find('\n', p);
            ASSERT_NE(nl, std::string::npos);
            std::string cell = cut.substr(p, nl - p);
            p = nl + 1;
            while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
            EXPECT_EQ(rows[r2][c], cell) << "line " << r2 << " column " << c;
        }
    }
}

TEST(FixedLength, RecordConditions) {
    struct Case {
        Comparison_Code kind;
        const char* field;
        const char* value;
        bool holds;
    } cases[] = {
        {Comparison_Code::Less, "9", "10", false},        {Comparison_Code::Less, "010", "10", true},
        {Comparison_Code::Less_Equal, "10", "10", true},  {Comparison_Code::Equal, " 10 ", "10", true},
        {Comparison_Code::Equal, "10", " 10", false},     {Comparison_Code::Greater_Equal, "10", "5", false},
        {Comparison_Code::Greater_Equal, "5", "5", true}, {Comparison_Code::Greater, "abc", "ab", true},
        {Comparison_Code::Greater, "ab", "abc", false},   {Comparison_Code::Not_Equal, "ab", "ab", false},
        {Comparison_Code::Not_Equal, "ab", "abc", true},  {Stored_Comparison_Code(6), "ab", "ab", false},
        {Comparison_Code::Equal, "あ", "あ", true},       {Comparison_Code::Less, "ア", "あ", false},
        {Comparison_Code::Equal, "A", "a", false},
    };
    for (const Case& c : cases) {
        Cut_Layout l;
        ASSERT_TRUE(Add_Limit_Condition(l, 0, {1, 4, Comparison_Code::Less, c.value}));
        l.Limit_Conditions[0][0].Kind = c.kind;
        std::string record = Sjis(c.field);
        record.resize(4, ' ');
        EXPECT_EQ(Check_Limitation(l, record), c.holds) << Stored_Number(c.kind) << " " << c.field << " " << c.value;
    }
    // Stages: an AND stage needs all, an OR stage one; stages join by AND.
    Cut_Layout l;
    EXPECT_TRUE(Check_Limitation(l, "x"));
    l.Limit_Stages[2].Mode = 1;  // OR without conditions lets nothing through
    EXPECT_FALSE(Check_Limitation(l, "x"));
    Add_Limit_Condition(l, 2, {1, 1, Comparison_Code::Equal, "a"});
    Add_Limit_Condition(l, 2, {1, 1, Comparison_Code::Equal, "b"});
    EXPECT_TRUE(Check_Limitation(l, "b"));
    EXPECT_FALSE(Check_Limitation(l, "c"));
    Add_Limit_Condition(l, 0, {2, 1, Comparison_Code::Equal, "1"});
    EXPECT_TRUE(Check_Limitation(l, "a1"));
    EXPECT_FALSE(Check_Limitation(l, "a2"));
    l.Limit_Stages[4].Count = 99;  // a count past the slots reads the ten slots
    EXPECT_FALSE(Check_Limitation(l, "a1"));
}

TEST(FixedLength, EditingConditions) {
    Cut_Layout l;
    // Incomplete conditions are refused and not counted.
    for (const Limit_Condition& bad :
         {Limit_Condition{0, 1, Comparison_Code::Equal, "a"}, Limit_Condition{1, 0, Comparison_Code::Equal, "a"},
          Limit_Condition{1, 1, Comparison_Code::Equal, ""}, Limit_Condition{1, 1, Stored_Comparison_Code(-1), "a"},
          Limit_Condition{1, 1, Stored_Comparison_Code(6), "a"}})  // a number no comparison has
        EXPECT_FALSE(Add_Limit_Condition(l, 1, bad));
    EXPECT_EQ(l.Limit_Stages[1].Count, 0);
    EXPECT_TRUE(Add_Limit_Condition(l, 1, {1, 1, Comparison_Code::Equal, " "}));  // blanks are a value
    for (int k = 1; k < 10; ++k)
        EXPECT_TRUE(Add_Limit_Condition(l, 1, {k, 1, Comparison_Code::Equal, std::to_string(k)}));
    EXPECT_FALSE(Add_Limit_Condition(l, 1, {1, 1, Comparison_Code::Equal, "eleventh"}));
    EXPECT_EQ(l.Limit_Stages[1].Count, 10);
    Delete_Limit_Condition(l, 1, 0);
    EXPECT_EQ(l.Limit_Stages[1].Count, 9);
    EXPECT_EQ(l.Limit_Conditions[1][0].Value, "1");
    EXPECT_EQ(l.Limit_Conditions[1][8].Value, "9");
    Delete_Limit_Condition(l, 1, 42);
    Delete_Limit_Condition(l, 7, 0);
    EXPECT_EQ(l.Limit_Stages[1].Count, 9);
}

TEST(FixedLength, ConversionEdges) {
    df_test::Temp_Dir dir;
    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    Write_File(in, "a1\r\nb2\rc,3\nx\r\n\"q\"\r\n");
    Cut_Layout l = Columns({{1, 1, "t,1", "u"}, {2, 9, "", ""}});
    // CR alone ends a record; a bare LF stays in it; commas are quoted.
    Convert_Outcome r = Convert_Fixed_Length(in, out, l, 0);
    ASSERT_TRUE(r.Done);
    EXPECT_EQ(Read_File(out), "\"t,1\",\r\nu,\r\na,1\r\nb,2\r\nc,\",3\nx\"\r\n\x81\x68,q\x81\x68\r\n");
    // From line 3 on.
    r = Convert_Fixed_Length(in, out, l, 3);
    EXPECT_EQ(r.Rows, 2);
    // An OR stage without conditions: only the header rows.
    l.Limit_Stages[0].Mode = 1;
    r = Convert_Fixed_Length(in, out, l, 1);
    EXPECT_EQ(r.Rows, 0);
    EXPECT_EQ(Read_File(out), "\"t,1\",\r\nu,\r\n");
    // An empty input, a first line past the end.
    Write_File(dir.path + "/empty.txt", "");
    l.Limit_Stages[0].Mode = 0;
    int64_t last = -1, total = -1;
    r = Convert_Fixed_Length(dir.path + "/empty.txt", out, l, 1, [&](int64_t p, int64_t t) { last = p, total = t; });
    EXPECT_TRUE(r.Done);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(Convert_Fixed_Length(in, out, l, 1e12).Rows, 0);
}

TEST(FixedLength, FailuresLeaveTheOutputAsItWas) {
    df_test::Temp_Dir dir;
    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    Write_File(in, "abc\r\n");
    Write_File(out, "old output");
    const Cut_Layout l;
    // The input named as the output is refused: the input stays.
    Convert_Outcome r = Convert_Fixed_Length(in, in, l, 1);
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message, "読み込むファイルと同じファイルには出力できません。");
    EXPECT_EQ(Read_File(in), "abc\r\n");
    // A missing input: the old output is not emptied.
    r = Convert_Fixed_Length(dir.path + "/none.txt", out, l, 1);
    EXPECT_FALSE(r.Done);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(Read_File(out), "old output");
    r = Convert_Fixed_Length(in, dir.path + "/no/such/folder.csv", l, 1);
    EXPECT_FALSE(r.Done);
    EXPECT_FALSE(r.Message.empty());
}

TEST(FixedLength, PreviewLines) {
    df_test::Temp_Dir dir;
    std::string text;
    for (int k = 1; k <= 25; ++k) text += "line" + std::to_string(k) + "\r\n";
    Write_File(dir.path + "/in.txt", text);
    std::vector<std::string> lines = Read_Preview_Lines(dir.path + "/in.txt", 1);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "line1");
    lines = Read_Preview_Lines(dir.path + "/in.txt", 20);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "line20");
    EXPECT_TRUE(Read_Preview_Lines(dir.path + "/in.txt", 99).empty());
    EXPECT_TRUE(Read_Preview_Lines(dir.path + "/none.txt", 1).empty());
    EXPECT_EQ(Read_Preview_Lines(dir.path + "/in.txt", -5)[0], "line1");
}

TEST(IntervalColumns, AppendsRunsAfterTheColumns) {
    Cut_Layout l;
    EXPECT_EQ(Append_Interval_Columns(l, 11, 5, 5, 3, "月", "", true), "");
    ASSERT_EQ(l.Cut_Columns.size(), 4u);
    EXPECT_EQ(l.Cut_Columns[1], (Cut_Column{11, 5, "月1", ""}));
    EXPECT_EQ(l.Cut_Columns[3], (Cut_Column{21, 5, "月3", ""}));
    // A fractional interval rounds half to even; numbering off shares the title.
    Cut_Layout f;
    Append_Interval_Columns(f, 1, 2, 2.5, 4, "x", "円", false);
    std::vector<int32_t> starts;
    for (const Cut_Column& c : f.Cut_Columns) starts.push_back(c.Start);
    EXPECT_EQ(starts, (std::vector<int32_t>{1, 1, 4, 6, 8}));
    EXPECT_EQ(f.Cut_Columns[4].Title, "x");
    EXPECT_EQ(f.Cut_Columns[4].Unit, "円");
    // A fractional count: as many columns as the rounded count.
    Cut_Layout g;
    Append_Interval_Columns(g, 1, 1, 1, 2.5, "", "", true);
    EXPECT_EQ(g.Cut_Columns.size(), 3u);
    EXPECT_EQ(g.Cut_Columns[2].Title, "2");
    // Values below 1: all messages in order, nothing appended.
    Cut_Layout e;
    EXPECT_EQ(Append_Interval_Columns(e, 0, 0, 0, 0, "", "", true),
              "回数を指定してください。開始位置を指定してください。１ブロックの長さを指定してください。抽出間隔を指定"
              "してください。");
    EXPECT_EQ(e.Cut_Columns.size(), 1u);
}

TEST(LayoutFile, RoundTrip) {
    df_test::Temp_Dir dir;
    Cut_Layout l = Columns({{5, 6, "人口", "人"}, {1, 4, "コード", ""}, {11, 2, "a,b", " lead"}});
    Add_Limit_Condition(l, 0, {1, 2, Comparison_Code::Greater_Equal, "10"});
    Add_Limit_Condition(l, 0, {3, 1, Comparison_Code::Not_Equal, "x,y"});
    l.Limit_Stages[3].Mode = 1;
    Add_Limit_Condition(l, 4, {2, 2, Comparison_Code::Less, "あい"});
    std::string message;
    ASSERT_TRUE(Save_Layout_File(dir.path + "/set.CSV", l, "3", message));
    const std::string bytes = Read_File(dir.path + "/set.CSV");
    const std::string head = Sjis("テキストファイル→CSVファイル変換データ\r\n 3 \r\n3\r\n人口,人, 5 , 6 \r\n");
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_NE(bytes.find(Sjis(" 2 , 0 \r\n 1 , 2 ,10, 3 \r\n")), std::string::npos);

    Cut_Layout back;
    std::string first;
    ASSERT_TRUE(Load_Layout_File(dir.path + "/set.CSV", back, first, message)) << message;
    EXPECT_EQ(back, l);
    EXPECT_EQ(first, "3");
}

// Titles Shift_JIS cannot hold: the layout file keeps them (in UTF-8 after
// a byte order mark, as every text read of the program takes it), and the
// conversion, whose records stay the input's Shift_JIS bytes, refuses them
// with a word and leaves the old output.
TEST(LayoutFile, TitlesBeyondShiftJisAreKeptOrRefused) {
    df_test::Temp_Dir dir;
    const Cut_Layout l = Columns({{1, 4, "东莞市", "人😀"}, {5, 2, "コード", ""}});
    std::string message;
    ASSERT_TRUE(Save_Layout_File(dir.path + "/set.CSV", l, "1", message)) << message;
    const std::string bytes = Read_File(dir.path + "/set.CSV");
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("东莞市,人😀"), std::string::npos);
    Cut_Layout back;
    std::string first;
    ASSERT_TRUE(Load_Layout_File(dir.path + "/set.CSV", back, first, message)) << message;
    EXPECT_EQ(back, l);

    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    Write_File(in, "abcdef\r\n");
    Write_File(out, "old output");
    const Convert_Outcome r = Convert_Fixed_Length(in, out, l, 1);
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message, "「东莞市」にはShift_JISで表せない文字があるため出力できません。");
    EXPECT_EQ(Read_File(out), "old output");
}

TEST(LayoutFile, BadFilesChangeNothing) {
    df_test::Temp_Dir dir;
    const std::string good_head = "x\r\n 2 \r\n1\r\na,b, 1 , 2 \r\nc,d, 3 , 4 \r\n";
    const std::string stages = " 0 , 0 \r\n 0 , 0 \r\n 0 , 0 \r\n 0 , 0 \r\n 0 , 0 \r\n";
    const char* bad[] = {
        "x\r\n 0 \r\n1\r\na,b, 1 , 2 \r\n",                              // count 0
        "x\r\nabc\r\n1\r\na,b, 1 , 2 \r\n",                              // no number
        "x\r\n 3 \r\n1\r\na,b, 1 , 2 \r\nc,d, 3 , 4 \r\n",               // a column line missing
        "x\r\n 1 \r\n1\r\na,b, one , 2 \r\n",                            // a number field without a number
        "x\r\n 1 \r\n1\r\na,b\r\n",                                      // fields missing
        "x\r\n 1 \r\n1\r\na,b, 1 , 2 \r\n 11 , 0 \r\n",                  // more than ten conditions
        "x\r\n 1 \r\n1\r\na,b, 1 , 2 \r\n 2 , 0 \r\n 1 , 1 ,v, 2 \r\n",  // a condition line missing
        "x\r\n 1 \r\n1\r\na,b, 1 , 2 \r\n 0 , 0 \r\n",                   // stage blocks missing
        "x\r\n",                                                         // cut after line 1
        "",
    };
    Cut_Layout l = Columns({{7, 7, "keep", "me"}});
    Add_Limit_Condition(l, 2, {1, 1, Comparison_Code::Equal, "kept"});
    const Cut_Layout before = l;
    for (const char* text : bad) {
        Write_File(dir.path + "/bad.CSV", text);
        std::string first = "9", message;
        EXPECT_FALSE(Load_Layout_File(dir.path + "/bad.CSV", l, first, message)) << text;
        EXPECT_EQ(message, "データが正しくありません。") << text;
        EXPECT_EQ(l, before) << text;
        EXPECT_EQ(first, "9");
    }
    std::string first, message;
    EXPECT_FALSE(Load_Layout_File(dir.path + "/none.CSV", l, first, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(l, before);

    // Ending after the column lines keeps the conditions; the first-line field
    // comes back up to its first comma.
    Write_File(dir.path + "/short.CSV", "anything\r\n 2 \r\n4,5\r\na,b, 1 , 2 \r\nc,d, 3 , 4 \r\n");
    ASSERT_TRUE(Load_Layout_File(dir.path + "/short.CSV", l, first, message));
    EXPECT_EQ(first, "4");
    EXPECT_EQ(l.Cut_Columns, (std::vector<Cut_Column>{{1, 2, "a", "b"}, {3, 4, "c", "d"}}));
    EXPECT_EQ(l.Limit_Stages[2].Count, 1);
    Write_File(dir.path + "/full.CSV", good_head + stages);
    ASSERT_TRUE(Load_Layout_File(dir.path + "/full.CSV", l, first, message));
    EXPECT_EQ(l.Limit_Stages[2].Count, 0);
    EXPECT_EQ(l.Limit_Conditions[2][0].Value, "kept");  // slots past the count keep what they held
}

TEST(ConverterProgress, TenStepsAtMost) {
    Progress_Display p;
    Show_Progress(p, 300000, "ファイル読み込み中");
    EXPECT_TRUE(p.State.Bar_Visible);
    EXPECT_TRUE(p.State.Caption_Visible);
    const int32_t shown = p.Updates;
    for (int64_t pos = 0; pos <= 300000; pos += 1000) Set_Progress_Value(p, pos);
    EXPECT_EQ(p.Updates - shown, 10);
    EXPECT_EQ(p.State.Value, 100);
    Set_Progress_Value(p, 900000);  // past the total: Max
    EXPECT_EQ(p.State.Value, 100);
    Hide_Progress(p);
    EXPECT_FALSE(p.State.Bar_Visible);
    EXPECT_FALSE(p.State.Caption_Visible);
    // A task of total 0 hides the bar, and positions do nothing.
    Show_Progress(p, 0, "x");
    EXPECT_FALSE(p.State.Bar_Visible);
    const int32_t before = p.Updates;
    Set_Progress_Value(p, 5);
    EXPECT_EQ(p.Updates, before);
}

// A file of zeros after a valid start is refused as every text reader
// refuses it, by the conversion and by its preview, and the old output
// stays; nothing with a byte 0 is written.
TEST(FixedLength, ZerosAfterAValidStartAreRefused) {
    df_test::Temp_Dir dir;
    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    const Cut_Layout l = Columns({{1, 4, "a", ""}, {6, 2, "b", ""}});
    struct Case {
        const char* What;
        std::string Text;
        std::size_t Zero_At;
    } cases[] = {
        {"zeros after four rows", std::string("0001,ab\r\n0002,cd\r\n0003,ef\r\n0004,gh\r\n") + std::string(4096, '\0'),
         36},
        {"a zero inside a row", std::string("0001,ab\r\n00") + '\0' + "2,cd\r\n", 11},
        {"zeros in the second megabyte", std::string((1 << 20) + 5, 'x') + std::string(10, '\0'), (1u << 20) + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Write_File(in, c.Text);
        Write_File(out, "old output");
        const Convert_Outcome r = Convert_Fixed_Length(in, out, l, 1);
        EXPECT_FALSE(r.Done);
        EXPECT_EQ(r.Message, Zero_Byte_Message(in, c.Zero_At));
        EXPECT_EQ(Read_File(out), "old output");
        // The preview refuses the file with the same message.
        std::string refused;
        EXPECT_TRUE(Read_Preview_Lines(in, 1, 10, &refused).empty());
        EXPECT_EQ(refused, r.Message);
        // The offset is where an outside reader finds the first zero.
        EXPECT_EQ(Run_Command("LC_ALL=C grep -obaP '\\x00' '" + in + "' | head -1 | cut -d: -f1"),
                  std::to_string(c.Zero_At) + "\n");
    }
}

// A line longer than the preview holds is one line of the preview, shown by
// its start and counted once, so that the preview from a line on and the
// CSV from the same line on begin with the same line.
TEST(FixedLength, PreviewCountsAnOverLongLineOnce) {
    df_test::Temp_Dir dir;
    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    for (const std::size_t length : {std::size_t(9) << 20, (std::size_t(4) << 20) + (1 << 16)}) {
        SCOPED_TRACE(length);
        std::string text = "line1\r\n" + std::string(length, 'L') + "\r\n";
        for (int k = 3; k <= 12; ++k) text += "line" + std::to_string(k) + "\r\n";
        Write_File(in, text);
        for (const int first : {1, 2, 3, 5}) {
            SCOPED_TRACE(first);
            const std::vector<std::string> lines = Read_Preview_Lines(in, first);
            ASSERT_EQ(lines.size(), std::size_t(std::min(10, 12 - first + 1)));
            const std::string oracle = Run_Command("LC_ALL=C awk 'BEGIN{RS=\"\\r\\n\"} NR==" + std::to_string(first) +
                                                   "{print substr($0,1,6)}' '" + in + "'");
            EXPECT_EQ(lines[0].substr(0, 6) + "\n", oracle);
            const Convert_Outcome r = Convert_Fixed_Length(in, out, Columns({{1, 6, "t", ""}}), first);
            ASSERT_TRUE(r.Done) << r.Message;
            EXPECT_EQ(r.Rows, 12 - first + 1);
            const std::string csv = Read_File(out);
            EXPECT_EQ(csv.substr(0, 5 + lines[0].substr(0, 6).size()), "t\r\n\r\n" + lines[0].substr(0, 6));
        }
        EXPECT_EQ(Read_Preview_Lines(in, 2)[1], "line3");
    }
}

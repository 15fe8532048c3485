#include "common/text_split.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using Fields = std::vector<std::string>;

struct Split_Case {
    const char* text;
    int16_t kind;
    int32_t count;
    Fields fields;
};

}  // namespace

TEST(TextSplit, SplitLineData) {
    const Split_Case cases[] = {
        // Comma, with double quotes (never escapes).
        {" a , b ", 1, 2, {"a", "b"}},
        {"\"a,b\",c", 1, 2, {"a,b", "c"}},
        {"x\"a\"b\"c\"", 1, 1, {"c"}},
        {"\"ab\" ,c", 1, 2, {"ab\"", "c"}},   // of " ," only the blank goes
        {"\"ab\"あ,c", 1, 2, {"ab\"", "c"}},  // the last character, not a byte
        {"\"abc,def", 1, 0, {""}},            // an unclosed quote swallows the rest
        {"a,\"b,c", 1, 1, {"a"}},
        {"\"\"", 1, 1, {""}},
        {"", 1, 0, {""}},
        {"a,,b,", 1, 4, {"a", "", "b", ""}},
        {"東京都, 千代田区 ,\"1,234\"", 1, 3, {"東京都", "千代田区", "1,234"}},
        {"\" sp \",x", 1, 2, {" sp ", "x"}},  // quoted blanks are kept
        // Blanks.
        {"  a   \"b c\"  d  ", 0, 3, {"a", "b c", "d"}},
        {"    ", 0, 0, {""}},
        {"a\tb c", 0, 2, {"a\tb", "c"}},  // a Tab is an ordinary character
        {"\"\" x", 0, 2, {"", "x"}},
        {"a \"b c", 0, 1, {"a"}},
        // Tab.
        {"a\t\tb", 2, 3, {"a", "", "b"}},
        {"a\tb\t", 2, 3, {"a", "b", ""}},
        {" a \t\"b\"", 2, 2, {"a", "\"b\""}},  // quotes mean nothing
        // Unknown kinds.
        {"a,b", 3, 0, {""}},
        {"a,b", -1, 0, {""}},
    };
    for (const Split_Case& c : cases) {
        Fields f{"old"};
        EXPECT_EQ(Split_Line_Data(c.text, c.kind, f), c.count) << c.text << " kind " << c.kind;
        EXPECT_EQ(f, c.fields) << c.text << " kind " << c.kind;
    }
    // Many fields (the list grows).
    std::string line;
    for (int i = 0; i < 500; ++i) line += std::to_string(i) + ",";
    Fields f;
    ASSERT_EQ(Split_Line_Data(line, 1, f), 501);
    EXPECT_EQ(f[499], "499");
    EXPECT_EQ(f[500], "");
}

TEST(TextSplit, TextLinesAndTables) {
    struct Case {
        const char* text;
        Fields lines;
    };
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},  // with CR-LF line ends a bare LF stays in its line
        {"a\rb", {"a\rb"}},
        {"a\nb\n", {"a", "b"}},  // LF-only text
        {"x", {"x"}},
    };
    for (const Case& c : cases) {
        Fields out;
        EXPECT_EQ(Split_Text_Lines(c.text, false, out, 1), int32_t(c.lines.size())) << c.text;
        EXPECT_EQ(out, c.lines) << c.text;
    }
    Fields untouched{"keep"};
    EXPECT_EQ(Split_Text_Lines("", false, untouched, 1), 0);
    EXPECT_EQ(untouched, Fields{"keep"});

    Fields flat;
    EXPECT_EQ(Split_Text_Lines("a,b\r\nc\r\n", true, flat, 1), 3);
    EXPECT_EQ(flat, (Fields{"a", "b", "c"}));

    String_Table t;
    EXPECT_EQ(Split_Text_Lines("1\t2\r\n1\t2\t3\t4\t5\r\n1\t2\t3\r\n", t, 2), 3);
    ASSERT_EQ(t.Dim1, 3);
    ASSERT_EQ(t.Dim2, 5);
    EXPECT_EQ(t.Cell(0, 1), "2");
    EXPECT_EQ(t.Cell(0, 2), "");
    EXPECT_EQ(t.Cell(1, 4), "5");
    EXPECT_EQ(t.Cell(2, 2), "3");
    EXPECT_EQ(t.Cell(2, 3), "");

    Fields lines{"a b", "c", "d e f", "ignored"};
    EXPECT_EQ(Split_Lines_to_Fields(lines, 3, flat, 0), 6);
    EXPECT_EQ(flat, (Fields{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(Split_Lines_to_Fields(lines, 3, t, 0), 3);
    EXPECT_EQ(t.Dim2, 3);
}

TEST(TextSplit, UniqueStrings) {
    Fields v{"a", "b", "a", "c", "b"};
    EXPECT_EQ(Unique_String_Array(5, v), 3);
    EXPECT_EQ(v, (Fields{"a", "b", "c", "", ""}));
    Fields w{"A", "a", "Ａ"};
    EXPECT_EQ(Unique_String_Array(3, w), 3);
    Fields e;
    EXPECT_EQ(Unique_String_Array(0, e), 0);
}

TEST(TextSplit, PointsAsTabText) {
    std::vector<Point_Data> p{{139.7f, 35.68f}, {-0.5f, 1e-5f}, {16777216.0f, 0}};
    std::string x, y;
    Points_to_TabText(x, y, 3, p);
    EXPECT_EQ(x, "139.7\t-0.5\t1.677722E+07");
    EXPECT_EQ(y, "35.68\t1E-05\t0");
    std::vector<Point_Data> back;
    ASSERT_EQ(TabText_to_Points(x, y, back), 3);
    EXPECT_EQ(back[0].X, 139.7f);
    EXPECT_EQ(back[1].Y, 1e-5f);
    EXPECT_EQ(back[2].X, 16777220.0f);  // seven digits

    ASSERT_EQ(TabText_to_Points(" 1x\t\t3", "4\t5\t6", back), 3);
    EXPECT_EQ(back[0].X, 1.0f);
    EXPECT_EQ(back[1].X, 0.0f);
    std::vector<Point_Data> keep{{9, 9}};
    EXPECT_EQ(TabText_to_Points("1\t2", "3", keep), -1);  // fewer Y values
    EXPECT_EQ(keep.size(), 1u);
    EXPECT_EQ(TabText_to_Points("", "", keep), 0);
}

TEST(TextSplit, CharacterTests) {
    EXPECT_EQ(Get_Delimiter_Kind("a,b\tc"), 2);
    EXPECT_EQ(Get_Delimiter_Kind("a b,c"), 1);
    EXPECT_EQ(Get_Delimiter_Kind("a b"), 0);
    EXPECT_EQ(Get_Delimiter_Kind("ab"), -1);

    struct DB {
        const char* text;
        bool expected;
    };
    const DB db[] = {
        {"abc", false}, {"ｱｲｳ", false}, {"あ", true}, {"abc東", true}, {"\U0001F600", false} /* not in Shift_JIS */,
        {"", false}};
    for (const DB& c : db) EXPECT_EQ(Check_DoubleByte(c.text), c.expected) << c.text;

    struct Num {
        const char* text;
        bool expected;
    };
    const Num num[] = {{"", true},      {"1.2.3", true}, {"--", true},    {"12", true},
                       {"1e+5", true},  {"1E-3", true},  {"abcE+", true}, {"1 2", false},
                       {"１２", false}, {"1e5", false},  {"+1", false}};
    for (const Num& c : num) EXPECT_EQ(Check_Numeric_Text(c.text), c.expected) << c.text;
}

TEST(TextSplit, ColumnTypes) {
    // Indexed (column, row).
    String_Table t;
    t.Resize(4, 300);
    t.Cell(0, 0) = "1";
    t.Cell(0, 2) = "2.5";
    t.Cell(1, 0) = "1E+5";
    t.Cell(1, 1) = "-";
    for (int r = 0; r < 300; ++r) {
        t.Cell(2, r) = "語" + std::to_string(r % 255);  // 255 distinct words, repeated
        t.Cell(3, r) = "語" + std::to_string(r % 256);  // 256 distinct
    }
    std::vector<std::string> types = Get_Column_DataType(4, 300, t);
    EXPECT_EQ(types, (std::vector<std::string>{"", "", "CAT", "STR"}));
}

TEST(TextSplit, ColumnTypesCountTextsByteForByte) {
    // A column of 1000 rows: `words` distinct words repeated, the last rows
    // replaced by `tail`.
    const struct {
        int words;
        std::vector<std::string> tail;
        int32_t rows;  // rows looked at
        const char* type;
    } cases[] = {
        {255, {}, 1000, "CAT"},
        {256, {}, 1000, "STR"},
        {255, {"語255"}, 1000, "STR"},                // the 256th text in the very last row
        {255, {"語255"}, 999, "CAT"},                 // ... beyond the rows looked at
        {255, {"語0 "}, 1000, "STR"},                 // a trailing blank makes another text
        {254, {"A", "a"}, 1000, "STR"},               // case counts
        {254, {"", std::string("\0", 1)}, 1000, "STR"},  // a NUL is no empty text
        {254, {"", ""}, 1000, "CAT"},
    };
    for (const auto& c : cases) {
        String_Table t;
        t.Resize(1, 1000);
        for (int r = 0; r < 1000; ++r) t.Cell(0, r) = "語" + std::to_string(r % c.words);
        for (std::size_t k = 0; k < c.tail.size(); ++k) t.Cell(0, int32_t(1000 - c.tail.size() + k)) = c.tail[k];
        EXPECT_EQ(Get_Column_DataType(1, c.rows, t), std::vector<std::string>{c.type}) << c.words << " " << c.rows;
    }
}

TEST(TextSplit, Utf8Helpers) {
    std::string s = "aé東\U00020BB7";
    EXPECT_EQ(Utf8_Char_Count(s), 4u);
    std::size_t len = 0;
    EXPECT_EQ(Utf8_Char_At(s, 3, &len), U'東');
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(Utf8_Char_At(s, 6, &len), U'\U00020BB7');
    std::string out;
    for (char32_t c : {U'a', U'é', U'東', U'\U00020BB7'}) Utf8_Append(out, c);
    EXPECT_EQ(out, s);
    EXPECT_EQ(Utf8_Char_At("\xFF", 0), char32_t(0xFFFD));
    // Only a-z change, whatever the locale: UTF-8 bytes and full-width letters stay.
    EXPECT_EQ(Upper_Ascii("map Trip_definition éｍ\xE9z"), "MAP TRIP_DEFINITION éｍ\xE9Z");
}

TEST(TextSplit, RandomLinesNeverBreakTheSplitter) {
    // Separators, quotes and pieces of multi-byte characters (also broken
    // ones) in random order.
    const char* pieces[] = {",", "\"", " ", "\t", "a", "東", "\xE6", "\x9D\xB1", "\xFF", "\r", "\n"};
    std::mt19937 rng(99);
    for (int k = 0; k < 20000; ++k) {
        std::string line;
        int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) line += pieces[rng() % std::size(pieces)];
        for (int16_t kind = -1; kind <= 3; ++kind) {
            std::vector<std::string> f;
            int32_t count = Split_Line_Data(line, kind, f);
            ASSERT_EQ(f.size(), std::size_t(count == 0 ? 1 : count)) << line;
            for (const std::string& s : f) ASSERT_LE(s.size(), line.size());
        }
    }
}

TEST(TextSplit, CommaLinesWithoutQuotesSplitAtEveryComma) {
    // Without quotes every comma ends a field, and each field loses its
    // blanks at both ends (an all-blank field is empty); lines of any
    // length, so that commas fall at every place of an eight-byte word.
    const char* pieces[] = {",", " ", "a", "東", "1", "\t", ",,", "  "};
    std::mt19937 rng(5);
    for (int k = 0; k < 20000; ++k) {
        std::string line;
        const int n = int(rng() % 30);
        for (int i = 0; i < n; ++i) line += pieces[rng() % std::size(pieces)];
        if (line.empty()) continue;
        std::vector<std::string> want;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != ',') continue;
            std::string f = line.substr(start, i - start);
            const std::size_t b = f.find_first_not_of(' ');
            want.push_back(b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') - b + 1));
            start = i + 1;
        }
        std::vector<std::string> got;
        ASSERT_EQ(Split_Line_Data(line, Delimiter_Comma, got), int32_t(want.size())) << line;
        ASSERT_EQ(got, want) << line;
    }
}

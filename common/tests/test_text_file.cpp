/*
 * Checks text decoding, line splitting and Shift_JIS conversion by writing small files byte by
 * byte and comparing what comes back with literals or with what iconv produces. The fixture gives
 * a test its own temporary folder, and its helpers write bytes there, read them back, run shell
 * pipelines and encode expected strings. Outputs are mostly filled with a marker such as "kept" or
 * 5 before a call, which shows whether a failed call left them alone or a successful one replaced
 * them. Later tests pass the same bytes through the file, clipboard and point-list readers, which
 * must agree. The shell commands iconv and sed have to be available.
 */
#include "common/text_file.h"

#include "common/coordinate_table.h"
#include "common/text_encoding.h"
#include "tests/support/memory_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Tests that touch files use this fixture; those that work on bytes in memory use plain TEST. A
// fresh folder per test lets tests reuse names such as dst.txt and count the files left behind.
class TextFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, which is why the path is held
        // in a writable string and copied to dir_ afterwards.
        std::string pattern = (fs::temp_directory_path() / "zv_text_file_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps CR, LF and zero bytes as given. The stream is a temporary that closes at
    // the end of its statement, so the bytes are on file before the path is handed to a reader.
    // Writing an existing name replaces its contents.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Output of a shell pipeline run on a file.
    static std::string Shell(const std::string& command) {
        FILE* p = popen(command.c_str(), "r");
        std::string out;
        char buf[65536];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // A pipeline's status is that of its last command, so in "sed ... | iconv ..." a failure
        // of iconv is what shows here.
        EXPECT_EQ(pclose(p), 0) << command;
        return out;
    }
    // Builds expected bytes with the library's own encoder. A character Shift_JIS lacks fails the
    // calling test, so expected replacements are written as a literal "?" between two calls.
    static std::string Sjis(const std::string& utf8) {
        std::string s;
        EXPECT_TRUE(Utf8_to_Sjis(utf8, s).ok);
        return s;
    }

    fs::path dir_;
};

// Records the order in which the progress display is shown, started and hidden. Of the values only
// the last is kept, because how many updates arrive depends on how the converter divides its work.
// The -1 defaults remain if a call is not made.
struct Recording_Progress : ProgressLabel {
    std::vector<std::string> events;
    int64_t maximum = -1, value = -1;
    void Start(const std::string& caption, int64_t max) override {
        events.push_back("start " + caption);
        maximum = max;
    }
    void Set_Value(int64_t v) override { value = v; }
    void Set_Visible(bool v) override { events.push_back(v ? "show" : "hide"); }
};

// A Japanese text of about `bytes` bytes with characters of every UTF-8
// length; it ends with a line end.
std::string Japanese_Text(std::size_t bytes, const char* line_end) {
    // ①, 髙 and 﨑 belong to CP932 but not to the basic JIS X 0208 set, so the expected bytes must
    // come from iconv's CP932 and not from a stricter Shift_JIS table.
    const char* words[] = {"東京都", "千代田区", "～", "①", "髙", "ﾊﾝｶｸ", "ABC", ",", "\t", "﨑", "×", "Ω"};
    // The fixed seed gives the same text on every run, so a mismatch can be reproduced.
    std::mt19937 rng(5);
    std::string s;
    // The size is tested before a word is added, so the result runs past the requested size by
    // part of a word and the line ends after it.
    while (s.size() < bytes) {
        s += words[rng() % std::size(words)];
        if (rng() % 9 == 0) s += line_end;
    }
    return s + line_end;
}

}  // namespace

// A body is written with CR-LF and rewritten with LF and with CR, then stored in both encodings:
// six files per case that must give the same lines.
TEST_F(TextFile, BothLineEndFormsReadTheSame) {
    struct Case {
        std::string body;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another: "a,b\r\nc\r\n" is two lines, not three.
    // Two line ends in a row enclose an empty line, and a lone "\r\n" is one empty line, whereas
    // no bytes at all are no lines.
    const Case cases[] = {
        {"", {}},  // an empty file has no lines
        {"a,b", {"a,b"}},
        {"a,b\r\nc\r\n", {"a,b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"東京,1\r\n大阪,2\r\n", {"東京,1", "大阪,2"}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        std::string lf = c.body;
        // Searching from the start again is enough, since a replacement removes one pair and
        // creates no new one: "\r\n\r\n" becomes "\n\r\n" and then "\n\n".
        for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.replace(p, 2, "\n");
        std::string cr = c.body;
        for (std::size_t p; (p = cr.find("\r\n")) != std::string::npos;) cr.replace(p, 2, "\r");
        for (const std::string& body : {c.body, lf, cr}) {
            for (bool utf8 : {false, true}) {
                std::string path = Write("t.csv", utf8 ? body : Sjis(body));
                // The stale entry must be gone afterwards, even for the empty file, where the
                // result is 0 and the list has to end up empty.
                std::vector<std::string> lines{"old"};
                std::string error;
                EXPECT_EQ(Read_Text_File(path, false, lines, &error), int32_t(c.lines.size())) << error;
                EXPECT_EQ(lines, c.lines) << (utf8 ? "UTF-8 " : "Shift_JIS ") << body;
            }
        }
    }
}

TEST_F(TextFile, EncodingsAndLineBreaksInsideCells) {
    std::vector<std::string> lines;
    // A byte order mark is dropped.
    ASSERT_EQ(Read_Text_File(Write("bom.txt", "\xEF\xBB\xBFID,名前\r\n"), false, lines), 1);
    EXPECT_EQ(lines[0], "ID,名前");
    // Plain ASCII and Shift_JIS half-width katakana stay Shift_JIS.
    ASSERT_EQ(Read_Text_File(Write("kana.txt", "\xB1\xB2\xB3\n"), false, lines), 1);
    // The bytes B1, B2 and B3 are half-width katakana of one byte in Shift_JIS. In UTF-8 they are
    // continuation bytes that cannot begin a character, so the text cannot be taken for UTF-8.
    EXPECT_EQ(lines[0], "ｱｲｳ");
    // With CR-LF line ends a bare LF belongs to its line.
    ASSERT_EQ(Read_Text_File(Write("cell.csv", "\"a\nb\",c\r\nd\r\n"), false, lines), 2);
    // A line break inside a quoted cell survives this way. Two lines come back, not three, because
    // the CR-LF elsewhere makes the LF after "a" ordinary content.
    EXPECT_EQ(lines[0], "\"a\nb\",c");

    EXPECT_EQ(Detect_Text_Encoding("abc"), Text_File_Encoding::Shift_JIS);
    EXPECT_EQ(Detect_Text_Encoding(Sjis("東京都千代田区")), Text_File_Encoding::Shift_JIS);
    EXPECT_EQ(Detect_Text_Encoding("東京都千代田区"), Text_File_Encoding::UTF8);
}

TEST(TextFileUtf16, ByteOrderMarkedTextIsRead) {
    // "a東\U00020BB7" (a surrogate pair) with CR LF, little- and big-endian.
    const std::string le(
        "\xFF\xFE"
        "a\0"
        "\x71\x67"
        "\x42\xD8\xB7\xDF"
        "\r\0\n\0",
        14);
    // The explicit length is needed because the text contains zero bytes, at which a plain C
    // string would end. The literals are split because a hex escape takes in following hex digits:
    // "\xFEa" would be one escape. The pair is U+20BB7 less 0x10000, or 0x10BB7: its upper ten
    // bits 0x42 give D842 and its lower ten 0x3B7 give DFB7.
    const std::string be(
        "\xFE\xFF"
        "\0a"
        "\x67\x71"
        "\xD8\x42\xDF\xB7"
        "\0\r\0\n",
        14);
    EXPECT_EQ(Detect_Text_Encoding(le), Text_File_Encoding::UTF16LE);
    EXPECT_EQ(Detect_Text_Encoding(be), Text_File_Encoding::UTF16BE);
    for (const std::string& bytes : {le, be}) {
        std::string text, error;
        ASSERT_TRUE(Decode_Text_File_Bytes(bytes, text, &error)) << error;
        // The byte order mark selects the byte order and does not appear in the text.
        EXPECT_EQ(text, "a東\U00020BB7\r\n");
    }
    // A lone surrogate, and a last byte without its partner.
    for (const std::string& bytes : {std::string("\xFF\xFE"
                                                 "a\0"
                                                 "\x42\xD8"
                                                 "b\0",
                                                 8),
                                     std::string("\xFF\xFE"
                                                 "a\0"
                                                 "b",
                                                 5)}) {
        std::string text = "kept", error;
        EXPECT_FALSE(Decode_Text_File_Bytes(bytes, text, &error));
        // A failed decode must not hand over the part that did decode, here the "a".
        EXPECT_EQ(text, "kept");
        // Positions count from 0 and include the mark: FF FE takes bytes 0 and 1, "a" takes 2 and
        // 3, so the surrogate in one input and the single byte in the other both begin at 4.
        EXPECT_EQ(error.find("UTF-16のファイルですが、4バイト目にUTF-16として読めない文字があります。"), 0u) << error;
    }
}

// Handing the bytes over decodes them as the view does, in every encoding
// and for bytes that do not decode.
TEST(TextFileDecode, TakenBytesDecodeAsTheirView) {
    // The list mixes text that decodes, including the empty string, with text that fails, because
    // the two overloads must agree on the message and on an untouched output as well as on the
    // result.
    const std::vector<std::string> inputs = {
        "",
        "MAP,japan\r\nA0,1\r\n",
        "\xEF\xBB\xBFMAP,\xE6\x9D\xB1\xE4\xBA\xAC\r\n",  // UTF-8 with its mark
        "MAP,\xE6\x9D\xB1\xE4\xBA\xAC\r\n",              // UTF-8
        "MAP,\x93\x8C\x8B\x9E\r\n",                      // Shift_JIS
        "\xEF\xBB\xBFMAP,\x93\x8C\r\n",                  // marked UTF-8 that is not
        std::string("\xFF\xFE"
                    "M\0A\0P\0,\0"
                    "\x71\x67",
                    12),  // UTF-16LE
        std::string("\xFF\xFE"
                    "a\0"
                    "b",
                    5),              // cut UTF-16
        std::string("a\0b\x81", 4),  // a lead byte at the end
    };
    for (const std::string& bytes : inputs) {
        std::string by_view = "kept", by_value = "kept", error_view, error_value;
        const bool ok_view = Decode_Text_File_Bytes(std::string_view(bytes), by_view, &error_view);
        std::string taken = bytes;
        // A copy is moved, not the input itself: the inputs are const, and the taken string must
        // not be looked at after the call.
        const bool ok_value = Decode_Text_File_Bytes(std::move(taken), by_value, &error_value);
        EXPECT_EQ(ok_value, ok_view) << bytes;
        EXPECT_EQ(by_value, by_view) << bytes;
        EXPECT_EQ(error_value, error_view) << bytes;
    }
}

TEST_F(TextFile, Utf16WithoutAByteOrderMarkIsRead) {
    // What iconv writes for UTF-16LE and UTF-16BE: no byte order mark.
    const std::string utf8 = "名前,人口\r\n千代田区,66680\r\n港区,260486\r\n";
    const std::string source = Write("utf8.csv", utf8);
    for (const char* order : {"UTF-16LE", "UTF-16BE"}) {
        const std::string path = (dir_ / (std::string(order) + ".csv")).string();
        Shell("iconv -f UTF-8 -t " + std::string(order) + " '" + source + "' > '" + path + "'");
        const std::string bytes = Read(path);
        ASSERT_EQ(bytes.size() % 2, 0u) << order;
        // Without a mark the byte order has to be told from the content. A comma, digit or line
        // end has a zero upper byte: "," is 2C 00 in UTF-16LE and 00 2C in UTF-16BE.
        EXPECT_EQ(Detect_Text_Encoding(bytes), order == std::string("UTF-16LE") ? Text_File_Encoding::UTF16LE
                                                                                 : Text_File_Encoding::UTF16BE);
        std::string text, error;
        ASSERT_TRUE(Decode_Text_File_Bytes(bytes, text, &error)) << order << ": " << error;
        EXPECT_EQ(text, utf8) << order;
        String_Table t;
        ASSERT_EQ(Read_Text_File(path, t, &error), 3) << order << ": " << error;
        EXPECT_EQ(t.Cell(1, 0), "千代田区") << order;
        EXPECT_EQ(t.Cell(2, 1), "260486") << order;
    }
    // NUL bytes on both sides of the units, or an odd length, are no UTF-16.
    struct Case {
        std::string bytes;
        Text_File_Encoding want;
    };
    // Zeros at offsets 1 and 3 mean little-endian and at 0 and 2 big-endian. "a\0\0b" has them at
    // 1 and 2, one on either side, and is refused as UTF-16. In the surrogate case the second unit
    // reads DC01 with no high half before it. What is rejected as UTF-16 here comes out as
    // Shift_JIS.
    const Case cases[] = {
        {std::string("a\0b\0", 4), Text_File_Encoding::UTF16LE},
        {std::string("\0a\0b", 4), Text_File_Encoding::UTF16BE},
        {std::string("a\0\0b", 4), Text_File_Encoding::Shift_JIS},
        {std::string("a\0b", 3), Text_File_Encoding::Shift_JIS},
        {std::string("a\0\x01\xDC", 4), Text_File_Encoding::Shift_JIS},  // a lone low surrogate
        {Sjis("東京都"), Text_File_Encoding::Shift_JIS},
    };
    for (const Case& c : cases) EXPECT_EQ(Detect_Text_Encoding(c.bytes), c.want) << testing::PrintToString(c.bytes);
}

TEST_F(TextFile, SplitIntoFieldsAndTables) {
    std::string path = Write("d.csv", Sjis("名前,人口\n\"千代田区\", 66680 \n港区\n"));
    std::vector<std::string> fields;
    // With true the fields of the rows go into one flat list, and the count is of fields: 2 + 2 +
    // 1 = 5. The quotes around 千代田区 and the blanks around 66680 are removed.
    EXPECT_EQ(Read_Text_File(path, true, fields), 5);
    EXPECT_EQ(fields, (std::vector<std::string>{"名前", "人口", "千代田区", "66680", "港区"}));
    String_Table t;
    EXPECT_EQ(Read_Text_File(path, t), 3);
    // The widest row sets the number of columns. The last row has one field, and its second cell
    // is filled with an empty string.
    EXPECT_EQ(t.Dim2, 2);
    EXPECT_EQ(t.Cell(1, 1), "66680");
    EXPECT_EQ(t.Cell(2, 1), "");
}

TEST_F(TextFile, UnreadableFilesLeaveTheOutputAlone) {
    std::vector<std::string> lines{"keep"};
    std::string error;
    EXPECT_EQ(Read_Text_File((dir_ / "missing.csv").string(), false, lines, &error), -1);
    EXPECT_NE(error.find("開けません"), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"keep"});
    error.clear();
    // On Linux a folder can be opened for reading and fails only when read, so it needs its own
    // check to give the same message as a missing file.
    EXPECT_EQ(Read_Text_File(dir_.string(), false, lines, &error), -1);  // a folder
    EXPECT_NE(error.find("開けません"), std::string::npos);
    int16_t converted = 5;
    EXPECT_EQ(Get_SJIS_XMLFile(dir_.string(), nullptr, converted, &error), "");
    EXPECT_FALSE(Convert_UTF8_to_SJIS_File(dir_.string(), (dir_ / "x").string(), nullptr, false, &error));
    // An empty code covers both a file without a line end and one that cannot be read; callers
    // cannot tell the two apart from this result.
    EXPECT_EQ(Get_LineEnd_Code(dir_.string()), "");
    error.clear();
    // A lead byte of a double-byte character cut off at the end.
    EXPECT_EQ(Read_Text_File(Write("bad.csv", "ab\r\n\x93\x8C\x8B"), false, lines, &error), -1);
    EXPECT_FALSE(error.empty());
    // The bytes 93 8C are 東 and 8B begins a character that lacks its second byte. The first line
    // was good, yet none of it reaches the caller.
    EXPECT_EQ(lines, std::vector<std::string>{"keep"});
}

TEST_F(TextFile, LineEndCode) {
    struct Case {
        const char* body;
        const char* code;
    };
    // The first line end found decides, so "\n\r\n" is LF. A CR counts when another byte follows,
    // as in "ab\rc"; as the last byte, in "ab\r", it gives no code.
    const Case cases[] = {
        {"ab\r\n", "\r\n"}, {"ab\n", "\n"}, {"ab\rc", "\r"}, {"ab", ""}, {"", ""}, {"ab\r", ""}, {"\n\r\n", "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get_LineEnd_Code(Write("e.txt", c.body)), c.code) << c.body;
    EXPECT_EQ(Get_LineEnd_Code((dir_ / "missing").string()), "");
}

TEST_F(TextFile, LineInputByCode) {
    struct Case {
        const char* body;
        const char* code;
        std::vector<std::string> lines;
    };
    // Only the given code ends a line, and other line-end bytes stay in it: split at LF, "b\r"
    // keeps its CR, and split at CR-LF, "a\nb" stays whole. An end code at the very end adds no
    // further line, while a last line without one is still returned.
    const Case cases[] = {
        {"a\nb\r\nc", "\n", {"a", "b\r", "c"}},
        {"a\nb\r\nc", "\r\n", {"a\nb", "c"}},
        {"x\ry\r", "\r", {"x", "y"}},
        {"x\n\n", "\n", {"x", ""}},
        {"", "\n", {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.body);
        std::vector<std::string> got;
        std::string line;
        while (Line_Input_byCode(in, c.code, line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.body;
    }
}

TEST_F(TextFile, Utf8ToShiftJisMatchesIconv) {
    // Several chunks, with characters of two, three and four bytes across
    // the chunk boundaries.
    std::string text =
        std::string(131071, 'a') + "東" + std::string(131070, 'b') + "×" + Japanese_Text(300000, "\n") + "末尾\r\n";
    // The text now ends in CR LF LF, which adds an empty line and tests the LF flag on an LF that
    // already follows a CR.
    text += "\n";
    std::string src = Write("src.xml", text);
    for (bool lf : {false, true}) {
        std::string dst = (dir_ / (lf ? "crlf.xml" : "plain.xml")).string();
        Recording_Progress progress;
        std::string error;
        // 99 shows that the count is written even when nothing was replaced.
        std::size_t replaced = 99;
        ASSERT_TRUE(Convert_UTF8_to_SJIS_File(src, dst, &progress, lf, &error, &replaced)) << error;
        EXPECT_EQ(replaced, 0u);
        // The flag puts a CR before every LF without looking at what precedes it, just as sed does
        // here: the CR LF after 末尾 becomes CR CR LF. The text has to end with LF, or sed would add
        // a CR to an unterminated last line.
        std::string expected = lf ? Shell("sed 's/$/\\r/' " + src + " | iconv -f UTF-8 -t CP932")
                                  : Shell("iconv -f UTF-8 -t CP932 " + src);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of more than half a
        // million bytes.
        EXPECT_TRUE(Read(dst) == expected) << "differs from iconv, LF flag " << lf;
        EXPECT_EQ(progress.events, (std::vector<std::string>{"show", "start ファイル読み込み中", "hide"}));
        EXPECT_EQ(progress.maximum, int64_t(text.size()));
        // Progress is measured in bytes of the source, not of the output, and has to reach the
        // maximum by the end.
        EXPECT_EQ(progress.value, int64_t(text.size()));
    }
    // No temporary files are left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    // The source and the two targets.
    EXPECT_EQ(files, 3);
}

TEST_F(TextFile, Utf8ToShiftJisEdgeCases) {
    std::string dst = Write("dst.txt", "old contents");
    std::size_t replaced = 0;
    ASSERT_TRUE(Convert_UTF8_to_SJIS_File(Write("bom.txt", "\xEF\xBB\xBF東\U0001F600京"), dst, nullptr, false, nullptr,
                                          &replaced));
    // The emoji has four bytes in UTF-8 but becomes one "?", and the count is of characters, not
    // bytes. Replacement is not a failure, so the call still returns true.
    EXPECT_EQ(Read(dst), Sjis("東") + "?" + Sjis("京"));  // the byte order mark is dropped
    EXPECT_EQ(replaced, 1u);

    // A character of four bytes across the first chunk boundary.
    ASSERT_TRUE(Convert_UTF8_to_SJIS_File(Write("four.txt", std::string(131070, 'a') + "\U00020B9F東"), dst, nullptr,
                                          false, nullptr, &replaced));
    // After 131070 letters the character occupies offsets 131070 to 131073 and so straddles
    // 131072. It must still be seen as one character and give one "?".
    EXPECT_TRUE(Read(dst) == std::string(131070, 'a') + "?" + Sjis("東"));
    EXPECT_EQ(replaced, 1u);

    ASSERT_TRUE(Convert_UTF8_to_SJIS_File(Write("empty.txt", ""), dst, nullptr, true));
    // An empty source succeeds and empties the old target; the LF flag adds no line end of its
    // own.
    EXPECT_EQ(Read(dst), "");

    // A source that is not UTF-8 leaves the old target as it was.
    Write("dst.txt", "old contents");
    std::string error;
    EXPECT_FALSE(Convert_UTF8_to_SJIS_File(Write("sjis.txt", Sjis("東京")), dst, nullptr, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(dst), "old contents");
    // E6 9D are the first two bytes of a three-byte character. The cut shows up only at the end of
    // the source, when "ab" has already been accepted, and the target must still be untouched.
    EXPECT_FALSE(Convert_UTF8_to_SJIS_File(Write("cut.txt", "ab\xE6\x9D"), dst, nullptr, false));
    EXPECT_EQ(Read(dst), "old contents");
    EXPECT_FALSE(Convert_UTF8_to_SJIS_File((dir_ / "none").string(), dst, nullptr, false, &error));
    EXPECT_NE(error.find("開けません"), std::string::npos);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    // The target and five sources: bom, four, empty, sjis and cut. The failed conversions must
    // leave no partial output beside them.
    EXPECT_EQ(files, 6);
}

TEST_F(TextFile, ShiftJisVersionOfAnXmlFile) {
    const std::string body = "<名前>東京</名前>\n<値>1</値>\n";
    {
        std::string path = Write("u.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body);
        // 5 is none of the results: -1 means a converted copy was made, 0 that the file can be
        // used as it is, and on failure the variable keeps its value.
        int16_t converted = 5;
        std::string error;
        std::string copy = Get_SJIS_XMLFile(path, nullptr, converted, &error);
        ASSERT_FALSE(copy.empty()) << error;
        EXPECT_EQ(converted, -1);
        EXPECT_EQ(fs::path(copy).filename().string().substr(0, 3), "ZVL");
        // LF line ends become CR-LF in the copy.
        EXPECT_EQ(Read(copy),
                  Sjis("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<名前>東京</名前>\r\n<値>1</値>\r\n"));
        // The copy belongs to the caller, who has to delete it.
        fs::remove(copy);
    }
    {
        // The first line ends in CR-LF while the body has bare LFs. The first line decides, so the
        // line ends are left as they are, mixed, and only the encoding changes.
        std::string path = Write("u2.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body);
        int16_t converted = 5;
        std::string copy = Get_SJIS_XMLFile(path, nullptr, converted);
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(Read(copy), Sjis("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body));  // no LF change
        fs::remove(copy);
    }
    {
        std::string path = Write("s.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n" + Sjis(body));
        int16_t converted = 5;
        // A file already declared as Shift_JIS is returned under its own path without a copy. A
        // caller that deletes the result must check the flag first, or it would delete the user's
        // file.
        EXPECT_EQ(Get_SJIS_XMLFile(path, nullptr, converted), path);
        EXPECT_EQ(converted, 0);
    }
    // Shift_JIS has to be declared in exactly that spelling, although utf-8 is accepted in both
    // cases above. A declaration without an encoding and an empty first line are refused too.
    for (const char* first : {"<?xml version=\"1.0\" encoding=\"shift_jis\"?>", "<?xml version=\"1.0\"?>", ""}) {
        std::string path = Write("r.xml", std::string(first) + "\r\n<a/>\r\n");
        int16_t converted = 5;
        std::string error;
        EXPECT_EQ(Get_SJIS_XMLFile(path, nullptr, converted, &error), "") << first;
        EXPECT_EQ(converted, 5);
        EXPECT_FALSE(error.empty());
    }
}

// Characters Shift_JIS cannot hold never become "?" unsaid: the copy of a
// UTF-8 XML file names the texts that changed, and a caller that does not
// take them gets the file refused with them listed.
TEST_F(TextFile, ShiftJisVersionOfAnXmlFileSaysWhichTextsChanged) {
    const std::string path = Write("cn.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<店 名=\"𠮷野家\">東京</店>\n"
                                   "<区>  湘桥区 </区>\n<区>東莞市</区>\n");
    {
        int16_t converted = 5;
        std::string error;
        std::vector<std::string> changed;
        // Passing the list is what accepts the replacements; the call further down without it is
        // refused.
        const std::string copy = Get_SJIS_XMLFile(path, nullptr, converted, &error, &changed);
        ASSERT_FALSE(copy.empty()) << error;
        EXPECT_EQ(converted, -1);
        // An attribute value and an element's text are both reported, in document order, in their
        // original characters and without surrounding blanks. 東莞市 converts fully and is not
        // listed.
        EXPECT_EQ(changed, (std::vector<std::string>{"𠮷野家", "湘桥区"}));
        // The blanks around 湘?区 remain in the copy; they are trimmed only in the report.
        EXPECT_EQ(Read(copy), Sjis("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<店 名=\"?野家\">東京</店>\r\n"
                                   "<区>  湘?区 </区>\r\n<区>東莞市</区>\r\n"));
        fs::remove(copy);
    }
    int16_t converted = 5;
    std::string error;
    EXPECT_EQ(Get_SJIS_XMLFile(path, nullptr, converted, &error), "");
    EXPECT_EQ(converted, 5);
    EXPECT_EQ(error, "ファイル「" + path +
                         "」の次の文字列にはShift_JISで表せない文字があるため読み込めません。\r\n𠮷野家\r\n湘桥区");
}

// Zeros after a valid start (a byte 0, a unit 0 in UTF-16) are refused
// where they begin, and a file longer than the bound at once; each file is
// read in a child whose address space is limited.  The table of points and
// lines reads through the same reader.
TEST_F(TextFile, ZerosAfterAValidStartAndHugeFilesAreRefusedEarly) {
    const std::string sjis = Sjis("名前,緯度,経度\r\n東京,35.68,139.76\r\n");
    const std::string utf16 = Shell("printf 'name,lat\\r\\nTokyo,35.68\\r\\n' | iconv -f UTF-8 -t UTF-16");
    // With the plain name UTF-16, iconv picks the byte order and writes a mark. The expectations
    // below need the little-endian form, so the test stops here if it gets another.
    ASSERT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    struct Case {
        const char* What;
        std::string Start;
        uint64_t Size;
        const char* Said;
        std::size_t Limit;
    };
    // The size check comes before the content is read, so a file above the bound is called too
    // large and its zeros go unnoticed. Raising the bound to 4 GB lets the 3 GB files past that
    // check and makes the zeros the reason for refusal.
    const Case cases[] = {
        {"Shift_JIS, 3 GB", sjis, uint64_t(3) << 30, "大きすぎます", Text_File_Limit},
        {"Shift_JIS, zeros past the first piece", sjis, uint64_t(5) << 20, "値0のバイト", Text_File_Limit},
        {"UTF-16, zeros", utf16, uint64_t(5) << 20, "値0のバイト", Text_File_Limit},
        {"UTF-16, 3 GB below the bound", utf16, uint64_t(3) << 30, "値0のバイト", std::size_t(4) << 30},
        {"Shift_JIS, 3 GB below the bound", sjis, uint64_t(3) << 30, "値0のバイト", std::size_t(4) << 30},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / "padded.csv").string();
        ASSERT_TRUE(memory_limit::Sparse_File(path, c.Start, c.Size)) << c.What;
        // With 64 MB of address space a 3 GB file cannot be loaded whole, so passing shows that
        // reading stops early. The result returns as a bool, and the message is printed, because
        // an EXPECT failing in the child would not count in the parent.
        EXPECT_TRUE(memory_limit::Within(uint64_t(64) << 20, [&] {
            String_Table t;
            std::string error;
            const bool refused = Read_Text_File(path, t, &error, c.Limit) == -1 && t.Dim1 == 0 &&
                                 error.find(c.Said) != std::string::npos;
            if (!refused) std::fprintf(stderr, "%s: %s\n", c.What, error.c_str());
            return refused;
        })) << c.What;
        if (std::string(c.Said) == "値0のバイト") {
            std::string error;
            std::vector<std::string> lines;
            ASSERT_EQ(Read_Text_File(path, false, lines, &error, c.Limit), -1) << c.What;
            // The position is the length of the valid start, counted from 0 and including a byte
            // order mark: 48 for the UTF-16 start, 2 bytes of mark and 23 units of 2 bytes.
            EXPECT_NE(error.find("（" + std::to_string(c.Start.size()) + "バイト目"), std::string::npos)
                << c.What << ": " << error;
        }
        // The table of points and lines from the same file.
        EXPECT_TRUE(memory_limit::Within(uint64_t(64) << 20, [&] {
            PointLine_Source source;
            source.Method = 0;
            source.File_Path = path;
            String_Table t;
            std::string message;
            // This reader is given no bound, so which of the two messages appears can differ from
            // the case above, and the test asks just for some message and an empty table.
            return !Read_PointLine_Data(source, t, message) && !message.empty() && t.Dim1 == 0;
        })) << c.What;
        fs::remove(path);
    }
    // The valid start alone reads, in both encodings.
    String_Table t;
    std::string error;
    // Control for the cases above: the same starts without zeros give two rows, so it was the
    // padding that was refused.
    ASSERT_EQ(Read_Text_File(Write("sjis.csv", sjis), t, &error), 2) << error;
    EXPECT_EQ(t.Cell(1, 0), "東京");
    ASSERT_EQ(Read_Text_File(Write("utf16.csv", utf16), t, &error), 2) << error;
    EXPECT_EQ(t.Cell(1, 1), "35.68");
}

// UTF-16 decoded in pieces cut at every place (inside units and inside
// surrogate pairs) gives the text iconv gives for the whole.
TEST_F(TextFile, Utf16InPiecesCutAnywhere) {
    const std::string utf8 = "名前,𠮷野家\r\nA𩸽,1\r\n";
    const std::string path = Write("u.txt", utf8);
    for (const char* order : {"UTF-16LE", "UTF-16BE"}) {
        const std::string bytes = Shell("iconv -f UTF-8 -t " + std::string(order) + " '" + path + "'");
        // Both ends are included, so the first or the second piece is empty once.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            Utf16_Stream_Decoder d(order == std::string("UTF-16BE"));
            // Both calls append to this string; the decoder keeps a split unit or half a pair
            // until the next piece completes it.
            std::string text;
            ASSERT_TRUE(d.Add(std::string_view(bytes).substr(0, cut), text)) << order << " " << cut;
            ASSERT_TRUE(d.Add(std::string_view(bytes).substr(cut), text)) << order << " " << cut;
            ASSERT_TRUE(d.Finish()) << order << " " << cut;
            EXPECT_EQ(text, utf8) << order << " " << cut;
        }
        // A pair or a unit cut off at the end, a lone low surrogate, a unit 0.
        Utf16_Stream_Decoder cut_pair(order == std::string("UTF-16BE"));
        std::string text;
        // 名, 前 and the comma fill bytes 0 to 5, and bytes 6 and 7 are the first half of the pair
        // for 𠮷. Add accepts them because the other half could still follow; Finish is what
        // reports the loss, at the start of the pair.
        EXPECT_TRUE(cut_pair.Add(std::string_view(bytes).substr(0, 8), text));
        EXPECT_FALSE(cut_pair.Finish());
        EXPECT_EQ(cut_pair.Bad(), 6u);
        Utf16_Stream_Decoder zero(false);
        EXPECT_FALSE(zero.Add(std::string("a\0\0\0", 4), text));
        // Zero tells a unit 0 apart from an undecodable one, which lets the caller word its
        // message differently. Both fail at once in Add, at byte 2, just after "a".
        EXPECT_TRUE(zero.Zero());
        EXPECT_EQ(zero.Bad(), 2u);
        Utf16_Stream_Decoder lone(false);
        EXPECT_FALSE(lone.Add(std::string("a\0\x01\xDC", 4), text));
        EXPECT_FALSE(lone.Zero());
        EXPECT_EQ(lone.Bad(), 2u);
    }
}

// A clipboard offer's bytes read in the character set its type names, or,
// naming none or another, told from the bytes as a file's are: Shift_JIS
// offered as plain text is not read as UTF-8.
TEST(TextFileDecode, ClipboardOffersReadInTheirCharacterSet) {
    const std::string sjis = "\x92\x6E\x93\x5F,1\r\n";  // 地点,1
    struct Case {
        const char* charset;
        std::string bytes;
        bool ok;
        std::string text;  // or the start of the message
    };
    // The set's name may be quoted and in any of the cases shown, and windows-31j and CP932 count
    // as Shift_JIS. An empty or unhandled name such as iso-8859-1 leaves the choice to the bytes.
    // A named utf-8 is binding: Shift_JIS bytes under it fail and are not tried again as
    // Shift_JIS.
    const Case cases[] = {
        {"shift_jis", sjis, true, "地点,1\r\n"},
        {"\"Shift_JIS\"", sjis, true, "地点,1\r\n"},
        {"windows-31j", sjis, true, "地点,1\r\n"},
        {"CP932", sjis, true, "地点,1\r\n"},
        {"", sjis, true, "地点,1\r\n"},
        {"iso-8859-1", sjis, true, "地点,1\r\n"},
        {"utf-8", "地点,1\r\n", true, "地点,1\r\n"},
        {"", "地点,1\r\n", true, "地点,1\r\n"},
        {"", "\xEF\xBB\xBF地点", true, "地点"},
        {"", std::string("\xFF\xFE\x30\x57\xB9\x70", 6), true, "地点"},
        {"utf-8", sjis, false, "UTF-8として読めない文字があります。"},
        {"shift_jis", "\x92\x6E\x93", false, "2バイト目にShift_JISとして読めない文字があります。"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(Decode_Clipboard_Bytes(c.charset, c.bytes, text, &error), c.ok) << c.charset << " " << c.text;
        // On failure the whole message is compared. In the last case 92 6E is 地 and the cut
        // character starts at byte 2.
        EXPECT_EQ(c.ok ? text : error, c.text) << c.charset;
    }
}

// Bytes without a byte order mark that read as Shift_JIS and as UTF-8 alike
// ("café" is 63 61 66 C3 A9 both ways: two-byte UTF-8 characters only) are
// asked about, whether they come from the clipboard without a character set
// or from a list file the user names (the point and line lists): Yes reads
// Shift_JIS, No UTF-8, Cancel stops without a message and leaves the table
// as it was.  Text that reads one way only, a three-byte character, a byte
// order mark, ASCII, and a named set ask nothing.
TEST_F(TextFile, TextThatReadsBothWaysIsAskedAboutFromTheClipboardAndFromAList) {
    const std::string both = "caf\xC3\xA9,1\r\nZo\xC3\xAB,2\r\n";
    const std::string sjis_reading = Sjis_to_Utf8_Lenient(both);
    // In Shift_JIS the bytes C3 and A9 are two half-width katakana. If both readings were equal,
    // the Yes and No answers below could not be told apart.
    ASSERT_NE(sjis_reading, both);
    const std::string path = Write("both.csv", both);
    struct Answer {
        const char* Name;
        std::optional<Code_Page> Given;
        std::optional<std::string> Text;  // none: stopped
    };
    const Answer answers[] = {
        {"Yes: Shift_JIS", Code_Page::Shift_JIS, sjis_reading},
        {"No: UTF-8", Code_Page::UTF8, both},
        {"Cancel", std::nullopt, std::nullopt},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.Name);
        std::vector<Code_Page_Sample> asked;
        // Stands in for the dialog: it records the sample it is shown and returns the prepared
        // answer, where no value means Cancel.
        const Code_Page_Question ask = [&](const Code_Page_Sample& s) {
            asked.push_back(s);
            return a.Given;
        };
        std::string text = "as it was", error;
        bool stopped = false;
        EXPECT_EQ(Decode_Clipboard_Bytes("", both, text, &error, ask, &stopped), a.Text.has_value());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].From, Code_Page_Sample::Source::Clipboard);
        // The sample holds the text already decoded and split into lines, which lets the user
        // compare the readings.
        EXPECT_EQ(asked[0].UTF8, (std::vector<std::string>{"café,1", "Zoë,2"}));
        const std::string question = Code_Page_Question_Text(asked[0]);
        EXPECT_EQ(question.rfind("クリップボードの文字列の文字コードは示されておらず、Shift_JISとしてもUTF-8としても"
                                 "読めます。",
                                 0),
                  0u)
            << question;
        EXPECT_NE(question.find("「キャンセル」で貼り付けを中止します。"), std::string::npos) << question;
        // Cancel and failure both return false. A caller tells them apart by this flag, and the
        // empty error keeps it from showing a message after the user has cancelled.
        EXPECT_EQ(stopped, !a.Text);
        EXPECT_EQ(error, "");
        EXPECT_EQ(a.Text ? text : "", a.Text.value_or(""));

        asked.clear();
        String_Table table;
        table.Resize(1, 1);
        // A successful read replaces this cell, and a cancelled one must leave it.
        table.Cell(0, 0) = "kept";
        stopped = false;
        EXPECT_EQ(Read_Text_File(path, table, ask, stopped, &error), a.Text ? 2 : -1);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Path, path);
        EXPECT_EQ(asked[0].From, Code_Page_Sample::Source::Text);
        EXPECT_EQ(stopped, !a.Text);
        EXPECT_EQ(error, "");
        // The first cell ends at the comma, so it is "caf" followed by the last character in the
        // reading that was chosen.
        const std::string first = !a.Text                      ? "kept"
                                  : a.Given == Code_Page::UTF8 ? "café"
                                                               : Sjis_to_Utf8_Lenient("caf\xC3\xA9");
        EXPECT_EQ(table.Cell(0, 0), first);

        // The point and line lists read from a file ask the same.
        asked.clear();
        PointLine_Source source;
        source.Method = 0;
        source.File_Path = Write("points.csv", "35.5,caf\xC3\xA9\r\n36.5,Zo\xC3\xAB\r\n");
        source.Ask_Code_Page = ask;
        std::string message = "none";
        EXPECT_EQ(Read_PointLine_Data(source, table, message), a.Text.has_value());
        EXPECT_EQ(asked.size(), 1u);
        if (!a.Text) {
            // The reader clears the earlier "none": an empty message with a false result is how
            // this interface reports Cancel.
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(table.Cell(0, 1), first);
        }
    }

    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("地点,1\r\n", sjis).ok);
    struct Clear {
        const char* Name;
        const char* Charset;
        std::string Bytes;
        std::string Text;
    };
    const Clear clear[] = {
        {"UTF-8 with a three-byte character", "", "café 地点,1\r\n", "café 地点,1\r\n"},
        {"Shift_JIS", "", sjis, "地点,1\r\n"},
        {"marked UTF-8", "", "\xEF\xBB\xBF" + both, both},
        {"ASCII", "", "a,1\r\n", "a,1\r\n"},
        {"UTF-8 named", "utf-8", both, both},
        {"Shift_JIS named", "shift_jis", both, sjis_reading},
    };
    for (const Clear& c : clear) {
        SCOPED_TRACE(c.Name);
        int asked = 0;
        // The question counts its calls and answers Cancel. If it were asked for a text that reads
        // one way, the decode would stop and the EXPECT_TRUE below would fail, which also covers
        // the named sets, whose count is not looked at.
        const Code_Page_Question ask = [&](const Code_Page_Sample&) { return ++asked, std::optional<Code_Page>(); };
        std::string text, error;
        // Starting from true shows that a successful read resets the flag.
        bool stopped = true;
        EXPECT_TRUE(Decode_Clipboard_Bytes(c.Charset, c.Bytes, text, &error, ask, &stopped)) << error;
        EXPECT_FALSE(stopped);
        EXPECT_EQ(text, c.Text);
        // A file carries no character set name, so the two named cases apply to the clipboard
        // alone.
        if (*c.Charset) continue;
        std::vector<std::string> lines;
        EXPECT_GT(Read_Text_File(Write("clear.csv", c.Bytes), false, lines, ask, stopped, &error), 0) << error;
        std::string joined;
        // These texts end in CR-LF, so putting one back after every line rebuilds the decoded text
        // for comparison.
        for (const std::string& line : lines) joined += line + "\r\n";
        EXPECT_EQ(joined, c.Text);
        EXPECT_EQ(asked, 0);
    }
}

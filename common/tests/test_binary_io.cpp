// Little-endian reading and writing with bounds checks and CP932 texts.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/binary_io.h"

namespace {

// Pins the written bytes at fixed offsets, then reads in the order of writing, since the bytes
// carry no type marks.
TEST(BinaryIo, NumbersAndTextsRoundTrip) {
    Binary_Writer w;
    w.Write_Byte(0xAB);
    w.Write_Int16(-2);
    w.Write_Int32(0x12345678);
    w.Write_Single(11.0f);
    w.Write_Double(-0.5);
    w.Write_Bool(true);
    w.Write_Bool(false);
    w.Write_String("東京～", "名前");
    w.Write_String("", "空");
    ASSERT_TRUE(w.ok());
    const std::string& b = w.Bytes();
    EXPECT_EQ(b.substr(1, 2), std::string("\xFE\xFF", 2));
    EXPECT_EQ(b.substr(3, 4), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(b.substr(7, 4), std::string("\x00\x00\x30\x41", 4));
    // The Double fills bytes 11 to 18; each Bool takes two bytes, true being FF FF (-1 as an
    // Int16).
    EXPECT_EQ(b.substr(19, 4), std::string("\xFF\xFF\x00\x00", 4));
    // Byte count 6 (CP932), then the bytes; "～" is 81 60 as in Windows.
    EXPECT_EQ(b.substr(23, 8), std::string("\x06\x00\x93\x8C\x8B\x9E\x81\x60", 8));

    Binary_Reader r(b);
    EXPECT_EQ(r.Read_Byte(), 0xAB);
    EXPECT_EQ(r.Read_Int16(), -2);
    EXPECT_EQ(r.Read_Int32(), 0x12345678);
    EXPECT_EQ(r.Read_Single(), 11.0f);
    EXPECT_EQ(r.Read_Double(), -0.5);
    EXPECT_TRUE(r.Read_Bool());
    EXPECT_FALSE(r.Read_Bool());
    EXPECT_EQ(r.Read_String(), "東京～");
    EXPECT_EQ(r.Read_String(), "");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryIo, ReadingPastTheEndFailsOnce) {
    const std::string b("\x01\x02\x03", 3);
    Binary_Reader r(b);
    EXPECT_EQ(r.Read_Int16(), 0x0201);
    EXPECT_EQ(r.Read_Int32(), 0);  // only one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Position(), 2u);
    EXPECT_NE(r.Error().find("2バイト目"), std::string::npos);
    // One byte is still left, so this 0 comes from the earlier failure, not from the end of the
    // data.
    EXPECT_EQ(r.Read_Byte(), 0);  // failed: nothing more is read
    EXPECT_EQ(r.Position(), 2u);
}

TEST(BinaryIo, BadTextsAndCounts) {
    struct Case {
        std::string bytes;
        const char* what;
    } cases[] = {
        {std::string("\xFF\xFF", 2), "negative length"},
        {std::string("\x05\x00"
                     "ab",
                     4),
         "length past the end"},
        {std::string("\x02\x00\x81\x20", 4), "not CP932"},
    };
    // FF FF is a count of -1; 05 00 promises five bytes where two follow; after the lead byte 81,
    // 20 is no valid second byte.
    for (const Case& c : cases) {
        Binary_Reader r(c.bytes);
        EXPECT_EQ(r.Read_String(), "") << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
    }
    Binary_Reader r(std::string(100, '\0'));
    // 12 items of 8 bytes need 96 of the 100 bytes and fit; 13 would need 104.
    EXPECT_TRUE(r.Check_Count(12, 8));
    EXPECT_FALSE(r.Check_Count(13, 8));
    Binary_Reader r2(std::string(100, '\0'));
    EXPECT_FALSE(r2.Check_Count(-1, 1));
    Binary_Reader r3(std::string(100, '\0'));
    EXPECT_FALSE(r3.Check_Count(INT64_C(0x7FFFFFFF), 1));
}

TEST(BinaryIo, WriterRefusesTooLongTextsAndListsUnencodable) {
    Binary_Writer w;
    // 32767 is the largest count a signed 16-bit number holds; 32768 would read back as negative.
    w.Write_String(std::string(32767, 'a'), "ok");
    EXPECT_TRUE(w.ok());
    w.Write_String(std::string(32768, 'a'), "コメント");
    EXPECT_FALSE(w.ok());
    EXPECT_NE(w.Error().find("コメント"), std::string::npos);

    Binary_Writer u;
    // Hangul has no CP932 code: it becomes one "?", so the count is 3, and the text is listed
    // under its label without failing the writer.
    u.Write_String("a한b", "名前");
    EXPECT_TRUE(u.ok());
    ASSERT_EQ(u.Unencodable_Texts().size(), 1u);
    EXPECT_EQ(u.Unencodable_Texts()[0], "名前: a한b");
    EXPECT_EQ(u.Bytes(), std::string("\x03\x00"
                                     "a?b",
                                     5));
}

TEST(BinaryIo, ArrayHeaders) {
    Binary_Writer w;
    Write_Array_Header(w, 0);
    Write_Array_Header(w, 3);
    // An empty array is just the dimension count 0; three items give dimension count 1, item count
    // 3 and lower bound 0, in 2 + 4 + 4 bytes.
    EXPECT_EQ(w.Bytes(), std::string("\x00\x00"
                                     "\x01\x00"
                                     "\x03\x00\x00\x00"
                                     "\x00\x00\x00\x00",
                                     12));
    // Six more bytes are just enough for three items of at least 2 bytes, so the count 3 is
    // accepted.
    std::string bytes = w.Bytes() + std::string(6, '\0');
    Binary_Reader r(bytes);
    EXPECT_EQ(Read_Array_Header(r, 2), 0);
    EXPECT_EQ(Read_Array_Header(r, 2), 3);
    EXPECT_TRUE(r.ok());

    // Both files keep one dimension from index 0 and nothing else.
    struct Case {
        std::string bytes;
        std::size_t min_item;
        const char* what;
    } cases[] = {
        {std::string("\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00", 10), 1, "次元数2"},
        {std::string("\x01\x00\x01\x00\x00\x00\x01\x00\x00\x00"
                     "xx",
                     12),
         1, "下限1"},
        {std::string("\x01\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 10), 1, "個数が不正"},
        {std::string("\x01\x00\x02\x00\x00\x00\x00\x00\x00\x00"
                     "abc",
                     13),
         2, "多すぎます"},
        {std::string("\x01\x00\x02\x00", 4), 1, "途中で終わって"},
    };
    // The headers hold two dimensions, lower bound 1, count -1, two 2-byte items with 3 bytes
    // left, and a count cut short. A refused header returns 0 like an empty array, so only the
    // error tells them apart.
    for (const Case& c : cases) {
        Binary_Reader in(c.bytes);
        EXPECT_EQ(Read_Array_Header(in, c.min_item), 0) << c.what;
        EXPECT_NE(in.Error().find(c.what), std::string::npos) << in.Error();
    }
}

TEST(BinaryIo, AgreesWithIconv) {
    const std::string text = "①㈱髙～ｱ";
    Binary_Writer w;
    w.Write_String(text, "x");
    std::string expected;
    // Single quotes and the %s keep the shell and printf from changing the text, which must itself
    // hold no single quote.
    FILE* p = popen(("printf '%s' '" + text + "' | iconv -f UTF-8 -t CP932").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[64];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) expected.append(buf, n);
    pclose(p);
    // Skips the two-byte count, which iconv does not write. Without iconv the expected text stays
    // empty and the test fails here, as popen only starts the shell.
    EXPECT_EQ(w.Bytes().substr(2), expected);
}

}  // namespace

#include "common/text_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::string Run_Iconv(const std::string& utf8) {
    char in_path[] = "/tmp/zvl_iconv_XXXXXX";
    int fd = mkstemp(in_path);
    EXPECT_GE(fd, 0);
    FILE* f = fdopen(fd, "wb");
    fwrite(utf8.data(), 1, utf8.size(), f);
    fclose(f);
    std::string cmd = std::string("iconv -f UTF-8 -t CP932 ") + in_path;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    std::remove(in_path);
    return out;
}

// A Japanese text that takes in the characters where CP932 and strict
// Shift_JIS part ways.
std::string Sample_Text() {
    static const char* words[] = {"東京都", "千代田区", "～",           "①", "㈱", "髙島屋", "ﾊﾝｶｸ", "ABC", "－", "∥",
                                  "￢",     "～の",     "北海道札幌市", ",", "\t", "\r\n",   "ー",   "㍻",  "Ⅹ"};
    std::mt19937 rng(42);
    std::string s;
    for (int i = 0; i < 5000; ++i) s += words[rng() % (sizeof words / sizeof *words)];
    return s;
}

}  // namespace

TEST(TextEncoding, MatchesSystemIconvOnJapaneseText) {
    std::string text = Sample_Text();
    std::string ours;
    ASSERT_TRUE(Utf8_to_Sjis(text, ours).ok);
    EXPECT_EQ(ours, Run_Iconv(text));
    std::string back;
    ASSERT_TRUE(Sjis_to_Utf8(ours, back).ok);
    EXPECT_EQ(Sjis_ByteLength(text), ours.size());
}

TEST(TextEncoding, WindowsCodePageMappings) {
    struct Case {
        const char* sjis;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x81\x60", "\xEF\xBD\x9E"},  // ～ U+FF5E, not U+301C
        {"\x87\x40", "①"},
        {"\x87\x8A", "㈱"},
        {"\xFB\xFC", "髙"},
        {"\x81\x7C", "\xEF\xBC\x8D"},  // － U+FF0D
        {"\xB1", "ｱ"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(Sjis_to_Utf8(c.sjis, out).ok) << c.utf8;
        EXPECT_EQ(out, c.utf8);
        std::string again;
        EXPECT_TRUE(Utf8_to_Sjis(c.utf8, again).ok);
        EXPECT_EQ(again, c.sjis);
    }
}

TEST(TextEncoding, BadBytesReportTheirOffset) {
    std::string out;
    auto r = Sjis_to_Utf8(std::string("ab\x81\x20", 4), out);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error_offset, 2u);
    EXPECT_EQ(out, "ab");
    EXPECT_NE(Text_Convert_Error_Message(r, true).find("2バイト目"), std::string::npos);

    r = Sjis_to_Utf8(std::string("ab\x82", 3), out);  // cut-off lead byte
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error_offset, 2u);

    r = Utf8_to_Sjis("x\xF0\x9F\x98\x80y", out);  // emoji has no CP932 form
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error_offset, 1u);
    EXPECT_EQ(Utf8_to_Sjis_Lenient("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(Sjis_ByteLength("x\xF0\x9F\x98\x80y"), 3u);
    EXPECT_EQ(Sjis_to_Utf8_Lenient(std::string("a\x81\x20z", 4)), "a\xEF\xBF\xBD z");
}

TEST(TextEncoding, Utf8Validation) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"日本", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xE6\x97", false},          // cut off
        {"\x93\xFA\x96\x7B", false},  // 日本 in CP932
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Is_Valid_Utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_TRUE(Is_Valid_Sjis("\x93\xFA\x96\x7B"));
}

TEST(TextEncoding, UnencodableWarningListsFiftyTexts) {
    std::vector<std::string> texts;
    for (int i = 0; i < 52; ++i) texts.push_back("名" + std::to_string(i));
    const std::string w = Unencodable_Texts_Warning(texts);
    EXPECT_EQ(
        w.find("次の文字列にはShift_JISで表せない文字があるため、その文字を「?」に置き換えて保存しました。\r\n名0\r\n"),
        0u);
    EXPECT_NE(w.find("\r\n名49\r\nほか2件"), std::string::npos);
    EXPECT_EQ(w.find("名50"), std::string::npos);
}

TEST(TextEncoding, AsciiRunsConvertAsTheWholeText) {
    // Random CP932-like bytes (ASCII, lead and trail bytes, half-width kana,
    // stray bytes, a lead byte at the end) convert exactly as one iconv pass;
    // short texts, and every 50th one long (hundreds of bytes, so that pairs
    // lie across the pieces a long text is converted in).
    std::mt19937 rng(11);
    const unsigned char pool[] = {'a',  ',',  '\\', '~',  0x40, 0x7E, 0x81, 0x82, 0xA0, 0xB1,
                                  0x88, 0x9F, 0xE0, 0xEA, 0xFC, 0xFD, 0x80, 0x93, 0xFA, 0x00};
    const char* const characters[] = {"a", " ", "7", "\x82\xA0", "\x88\x9F", "\xB1", "\x93\xFA"};
    for (int k = 0; k < 20000; ++k) {
        std::string bytes;
        const bool long_text = k % 50 == 0;
        const int len = static_cast<int>(long_text ? 200 + rng() % 600 : rng() % 12);
        // Long texts mostly of characters that convert, so that they go far.
        while (bytes.size() < std::size_t(len)) {
            if (long_text && rng() % 128)
                bytes += characters[rng() % std::size(characters)];
            else
                bytes += static_cast<char>(pool[rng() % sizeof pool]);
        }
        std::string whole, runs;
        const Text_Convert_Result a = Sjis_to_Utf8(bytes, runs);
        // The reference: one iconv pass over the whole text, up to where it stops.
        iconv_t cd = iconv_open("UTF-8", "CP932");
        char* src = bytes.data();
        std::size_t left = bytes.size();
        std::string buf(4 * bytes.size() + 8, '\0');
        char* dst = buf.data();
        std::size_t room = buf.size();
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        iconv_close(cd);
        whole.assign(buf.data(), dst - buf.data());
        EXPECT_EQ(a.ok, rc != static_cast<std::size_t>(-1)) << k;
        if (!a.ok) {
            EXPECT_EQ(a.error_offset, static_cast<std::size_t>(src - bytes.data())) << k;
        }
        EXPECT_EQ(runs, whole) << k;
        // The same appended to a text kept, told without the text, and by
        // the quick path into a buffer of exactly three bytes a byte (it may
        // leave a text to the slower paths, never give another one).
        std::string appended = "前";
        const Text_Convert_Result b = Sjis_to_Utf8_Append(bytes, appended);
        EXPECT_EQ(b.ok, a.ok) << k;
        EXPECT_EQ(b.error_offset, a.error_offset) << k;
        EXPECT_EQ(appended, "前" + runs) << k;
        EXPECT_EQ(Is_Valid_Sjis(bytes), a.ok) << k;
        std::vector<char> buffer(3 * bytes.size());
        const std::size_t quick = Sjis_to_Utf8_Buffer(bytes, buffer.data());
        if (quick != std::string_view::npos) {
            EXPECT_EQ(std::string(buffer.data(), quick), whole) << k;
        }
    }
    // A text of characters the quick path knows is converted by it.
    const std::string known =
        "\x92\x6E\x93\x5F"
        "000001,12.5,\xB1";
    std::vector<char> buffer(3 * known.size());
    const std::size_t quick = Sjis_to_Utf8_Buffer(known, buffer.data());
    ASSERT_NE(quick, std::string_view::npos);
    EXPECT_EQ(std::string(buffer.data(), quick), "地点000001,12.5,ｱ");
}

TEST(TextEncoding, EveryTwoByteSequenceConvertsAsOneIconvPass) {
    // Each byte 80-FF before every byte, inside ASCII and beside a
    // half-width kana, at the end of a text, and the pairs in a row:
    // output, success and the place of a failure as one iconv pass over the
    // whole text gives them.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    auto reference = [&](std::string bytes, std::string& out, std::size_t& stop) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = bytes.data();
        std::size_t left = bytes.size();
        std::string buf(bytes.size() * 4 + 8, '\0');
        char* dst = buf.data();
        std::size_t room = buf.size();
        const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
        out.assign(buf.data(), dst - buf.data());
        stop = static_cast<std::size_t>(src - bytes.data());
        return ok;
    };
    std::string row;  // every valid double-byte character, one after the other
    int failures = 0;
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0; b < 0x100; ++b) {
            const std::string pair{char(a), char(b)};
            for (const std::string& bytes : {"x" + pair + "yz", "\xB1" + pair, "ab" + pair}) {
                std::string ours, theirs;
                std::size_t stop = 0;
                const bool ok = reference(bytes, theirs, stop);
                const Text_Convert_Result r = Sjis_to_Utf8(bytes, ours);
                ASSERT_EQ(r.ok, ok) << a << " " << b;
                ASSERT_EQ(ours, theirs) << a << " " << b;
                if (!ok) {
                    ASSERT_EQ(r.error_offset, stop) << a << " " << b;
                    ++failures;
                } else if (bytes[0] == 'x' && ((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xFC)) && b >= 0x40) {
                    row += pair;
                }
            }
        }
        std::string ours, theirs;
        std::size_t stop = 0;
        const std::string lone = "end" + std::string(1, char(a));
        const bool ok = reference(lone, theirs, stop);
        const Text_Convert_Result r = Sjis_to_Utf8(lone, ours);
        ASSERT_EQ(r.ok, ok) << a;
        ASSERT_EQ(ours, theirs) << a;
    }
    EXPECT_GT(failures, 1000);
    std::string ours, theirs;
    std::size_t stop = 0;
    ASSERT_TRUE(reference(row, theirs, stop));
    ASSERT_TRUE(Sjis_to_Utf8(row, ours).ok);
    EXPECT_EQ(ours, theirs);
    EXPECT_GT(row.size(), 2 * 7000u);
    iconv_close(cd);
}

TEST(TextEncoding, LenientReplacesEachRefusedByteAsAFreshConverterDoes) {
    // The reference opens a converter for the text alone and puts U+FFFD for
    // each byte it refuses; ours keeps one converter a thread, so a text
    // must not see what the one before left in it (a cut-off lead byte).
    auto reference = [](std::string bytes) {
        iconv_t cd = iconv_open("UTF-8", "CP932");
        std::string out;
        char* src = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            char buf[64];
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
            out.append(buf, dst - buf);
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            out += "\xEF\xBF\xBD";
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(cd);
        return out;
    };
    std::mt19937 rng(5);
    const unsigned char pool[] = {'a', ' ', 0x40, 0x7E, 0x81, 0x82, 0xA0, 0xB1, 0x88, 0x9F,
                                  0xE0, 0xEA, 0xFC, 0xFD, 0x80, 0x93, 0xFA, 0xFF, 0x00};
    int replaced = 0;
    for (int k = 0; k < 20000; ++k) {
        std::string bytes;
        const int len = static_cast<int>(rng() % 12);
        for (int i = 0; i < len; ++i) bytes += static_cast<char>(pool[rng() % sizeof pool]);
        const std::string ours = Sjis_to_Utf8_Lenient(bytes);
        ASSERT_EQ(ours, reference(bytes)) << k;
        replaced += ours.find("\xEF\xBF\xBD") != std::string::npos;
    }
    EXPECT_GT(replaced, 1000);
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"\x93\x8C\x81\x20\x8B\x9E", "東\xEF\xBF\xBD 京"},  // refused after a converted character
        {"ab\x82", "ab\xEF\xBF\xBD"},                        // a lead byte cut off at the end
        {"\xA0", "\xEF\xBF\xBD"},                            // the next text starts anew
        {"\x82\xA0", "あ"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sjis_to_Utf8_Lenient(c.bytes), c.utf8) << c.utf8;
}

TEST(TextEncoding, ConvertersKeptPerThreadGiveEveryThreadTheSameText) {
    const std::string sjis = "\x93\x8C\x8B\x9E\x81\x20x";
    const std::string utf8 = "東京\xEF\xBF\xBD x";
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (Sjis_to_Utf8_Lenient(sjis) != utf8) ++wrong;
                if (Utf8_to_Sjis_Lenient("東\xF0\x9F\x98\x80") != "\x93\x8C?") ++wrong;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

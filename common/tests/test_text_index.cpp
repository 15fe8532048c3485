#include "common/text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

// The index against std::unordered_map::emplace over texts that grow it
// many times over: ids, repeats (the first number stays), the empty text,
// texts that differ in their last byte or only in length, and texts that
// were never added.
TEST(TextIndex, FindsWhatAnUnorderedMapFinds) {
    std::vector<std::string> texts = {"", "a", "a\0"};
    texts[2].push_back('\0');
    for (int i = 0; i < 5000; ++i) {
        texts.push_back("p" + std::to_string(i) + "_0");
        texts.push_back("p" + std::to_string(i) + "_1");
        if (i % 7 == 0) texts.push_back("p" + std::to_string(i / 7) + "_0");  // a repeat
        if (i % 100 == 0) texts.push_back(std::string(std::size_t(i / 10), 'x'));
    }
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved);
        Text_Index index;
        if (reserved) index.reserve(texts.size());
        std::unordered_map<std::string, int32_t> oracle;
        for (std::size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(index.Emplace(texts[k], int32_t(k)), oracle.emplace(texts[k], int32_t(k)).first->second);
        EXPECT_EQ(index.size(), oracle.size());
        for (const auto& [text, number] : oracle) EXPECT_EQ(index.Find(text), number) << text;
        for (const std::string missing : {"p5000_0", "p1_2", "b", "p1_", "q0_0"}) {
            EXPECT_EQ(index.Find(missing), Text_Index::None) << missing;
            EXPECT_FALSE(index.Contains(missing));
        }
    }
    EXPECT_EQ(Text_Index().Find("a"), Text_Index::None);
}

// Short texts are hashed and compared as padded words: texts of every
// length around the word sizes (1 to 40 bytes) that differ in one byte at
// each place, end in zero bytes or are the same bytes one shorter all stay
// apart, and a moved index finds what it held.
TEST(TextIndex, TextsOfEveryLengthDifferingInOneByte) {
    std::vector<std::string> texts;
    for (std::size_t n = 1; n <= 40; ++n) {
        const std::string base = std::string(n, 'k');
        texts.push_back(base);
        for (std::size_t at = 0; at < n; ++at) {
            std::string t = base;
            t[at] = 'j';
            texts.push_back(t);
            t[at] = '\0';
            texts.push_back(t);
        }
    }
    Text_Index index;
    std::unordered_map<std::string, int32_t> oracle;
    for (std::size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(index.Emplace(texts[k], int32_t(k)), oracle.emplace(texts[k], int32_t(k)).first->second) << k;
    EXPECT_EQ(index.size(), oracle.size());
    const Text_Index moved = std::move(index);
    for (const auto& [text, number] : oracle) EXPECT_EQ(moved.Find(text), number) << text.size();
    // Never added: other bytes, two bytes changed, a byte more.
    for (std::size_t n = 1; n <= 40; ++n) {
        EXPECT_FALSE(moved.Contains(std::string(n, 'm'))) << n;
        if (n >= 2) {
            EXPECT_FALSE(moved.Contains("jj" + std::string(n - 2, 'k'))) << n;
        }
        EXPECT_FALSE(moved.Contains(std::string(n + 40, 'k'))) << n;
    }
}

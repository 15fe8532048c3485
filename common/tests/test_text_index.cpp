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

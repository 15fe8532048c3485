/*
 * Checks that a text held in a single pointer acts like a std::string when it is built, copied,
 * moved, assigned and appended to. One test runs the same steps over a table of texts, the other
 * builds a single list piece by piece.
 */
#include "common/compact_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(CompactText, HoldsEveryTextAsAStringWouldInOnePointer) {
    static_assert(sizeof(Compact_Text) == sizeof(void*));
    const std::string long_text(1000, 'x');
    // The explicit length 3 keeps the NUL inside the text; built from the bare literal, the string
    // would end after "a" and prove nothing about embedded NULs.
    const std::string cases[] = {"", "a", "リンク", std::string("a\0b", 3), "123456789012345", "1234567890123456",
                                 long_text};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        Compact_Text t(text);
        EXPECT_EQ(t.empty(), text.empty());
        EXPECT_EQ(t.size(), text.size());
        EXPECT_EQ(t.view(), text);
        EXPECT_EQ(t.str(), text);
        EXPECT_EQ(t.c_str()[text.size()], '\0');

        Compact_Text copy = t;  // a copy has bytes of its own
        copy += "+";
        EXPECT_EQ(t.view(), text);
        EXPECT_EQ(copy.view(), text + "+");

        Compact_Text moved = std::move(copy);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
        EXPECT_EQ(moved.view(), text + "+");
        // The target still holds the longer text + "+", so assignment must drop the old bytes.
        moved = t;
        EXPECT_TRUE(moved == t);
        moved = "";
        EXPECT_TRUE(moved.empty());
        EXPECT_STREQ(moved.c_str(), "");
    }
}

TEST(CompactText, TabJoinedListsAreBuiltByAppending) {
    Compact_Text t;
    t += "名前1";
    t += '\t';
    t += "";  // an empty entry
    t += '\t';
    t += std::string("名前3");
    EXPECT_EQ(t.view(), "名前1\t\t名前3");
    const Compact_Text& same = t;
    t = same;  // assigned to itself, it keeps its text
    EXPECT_EQ(t.view(), "名前1\t\t名前3");
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.size(), 0u);
}

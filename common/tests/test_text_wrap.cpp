#include "common/text_wrap.h"

#include <gtest/gtest.h>

namespace {

// Fixed metrics: every character 10 pixels wide (a double-byte character
// 20), lines 12 pixels high.
class Fixed_Measurer : public Text_Measurer {
public:
    Text_Extent Measure(std::string_view text) const override {
        int32_t w = 0;
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            w += n == 1 ? 10 : 20;
            i += n;
        }
        return {w, 12};
    }
};

struct Wrapped {
    int32_t count, width, height;
    std::vector<std::string> lines;
};

Wrapped Wrap(const std::string& text, int32_t width, bool multi = true) {
    Fixed_Measurer m;
    Wrapped w{0, width, 0, {}};
    w.count = Divide_Text_by_Width(text, multi, w.width, w.height, w.lines, m);
    return w;
}

TEST(TextWrap, Table) {
    struct Case {
        const char* text;
        int32_t width;
        int32_t count, width_out;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ABC", 100, 1, 100, {"ABC"}},       // fits, no CR: the text itself
        {"ABC", 0, 1, 30, {"ABC"}},          // no limit: the text's width
        {"AB\r\nC", 0, 2, 20, {"AB", "C"}},  // no limit: the widest line
        {"ABCDE", 25, 3, 25, {"AB", "CD", "E"}},
        {"ABC", 5, 3, 5, {"A", "B", "C"}},                  // narrower than one character: no empty line
        {"AB\rXC", 0, 2, 20, {"AB", "XC"}},                 // a lone CR ends the line, nothing is lost
        {"AB\nC", 0, 2, 20, {"AB", "C"}},                   // so does a lone LF
        {"AB\r\n", 0, 2, 20, {"AB", ""}},                   // ends with an empty line
        {"東京都港区", 50, 3, 50, {"東京", "都港", "区"}},  // whole characters
        {"\r\n\r\n", 0, 3, 0, {"", "", ""}},
    };
    for (const Case& c : cases) {
        Wrapped w = Wrap(c.text, c.width);
        EXPECT_EQ(w.count, c.count) << c.text;
        EXPECT_EQ(w.width, c.width_out) << c.text;
        EXPECT_EQ(w.height, 12) << c.text;
        ASSERT_GE(w.lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(w.lines[i], c.lines[i]) << c.text << " " << i;
    }
}

TEST(TextWrap, SingleLineFlagAndListGrowth) {
    Wrapped w = Wrap("ABCDEF", 20, false);
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.lines[0], "AB");
    EXPECT_EQ(w.lines[2], "EF");  // the list still holds all three

    // The list starts with six elements and grows five past the next index.
    w = Wrap("ABCDEFGHIJ", 10);
    EXPECT_EQ(w.count, 10);
    EXPECT_GE(w.lines.size(), 10u);
    EXPECT_EQ(w.lines[9], "J");
    EXPECT_EQ(Wrap("AB", 10).lines.size(), 6u);
}

}  // namespace

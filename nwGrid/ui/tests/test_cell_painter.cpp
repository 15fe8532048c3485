// Where a cell's text goes: wrapping, centring, the kept end of a right-
// aligned text that is too wide, and the clip at the cell.
#include "nwGrid/ui/cell_painter.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

QFont Font() {
    App();
    QFont f("IPAGothic");
    f.setPointSize(11);
    return f;
}

TEST(CellPainter, TextThatFits) {
    QFontMetrics fm(Font());
    int tw = fm.horizontalAdvance("ab");
    auto left = Lay_Out_Cell_Text(fm, "ab", -1, 10, 20, 100, 30);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].X, 12);
    EXPECT_EQ(left[0].Y, 22);
    auto centre = Lay_Out_Cell_Text(fm, "ab", 0, 10, 20, 100, 30);
    EXPECT_EQ(centre[0].X, int(std::nearbyint(50 + 10 - tw / 2.0)));
    auto right = Lay_Out_Cell_Text(fm, "ab", 1, 10, 20, 100, 30);
    EXPECT_EQ(right[0].X, 10 + 100 - 2 - tw);
    EXPECT_TRUE(Lay_Out_Cell_Text(fm, "ab", 2, 10, 20, 100, 30).empty());
}

TEST(CellPainter, TooWideCentredTextWrapsFromTheLeft) {
    QFontMetrics fm(Font());
    QString text = "あいうえおかきくけこさしすせそ";
    const int width = 60, height = 200;
    auto lines = Lay_Out_Cell_Text(fm, text, 0, 0, 0, width, height);
    ASSERT_GT(lines.size(), 1u);
    QString joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].X, 2);
        EXPECT_EQ(lines[i].Y, 2 + int(i) * fm.height());
        EXPECT_LT(fm.horizontalAdvance(lines[i].Text), width - 4);
        joined += lines[i].Text;
    }
    EXPECT_EQ(joined, text);
    // Lines stop where the next would start below the cell.
    auto cut = Lay_Out_Cell_Text(fm, text, -1, 0, 0, width, fm.height() + 6);
    EXPECT_EQ(cut.size(), 2u);
    // A first character wider than the cell gives empty lines.
    auto none = Lay_Out_Cell_Text(fm, "あ", -1, 0, 0, 6, 3 * fm.height());
    ASSERT_FALSE(none.empty());
    for (const Text_Piece& p : none) EXPECT_TRUE(p.Text.isEmpty());
    // Line breaks end lines.
    auto two = Lay_Out_Cell_Text(fm, "a\r\nb", -1, 0, 0, 100, 100);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].Text, "b");
}

// A wrapped text that goes on below the cell ends its last line with "…"
// (when the mark fits at all), and the cell says it shows less than its
// text; one that ends inside the cell has no mark.
TEST(CellPainter, WrappedTextCutAtTheFootEndsWithAMark) {
    QFontMetrics fm(Font());
    const QString text = "あいうえおかきくけこさしすせそ";
    const int width = 60;
    struct Case {
        const char* what;
        QString text;
        int height;
        bool cut;
    };
    const Case cases[] = {
        {"one line of many", text, fm.height() + 4, true},
        {"a line break below the foot", "ab\r\ncd", fm.height() + 4, true},
        {"all lines inside", text, 20 * fm.height(), false},
        {"short", "ab", fm.height() + 4, false},
    };
    for (const Case& c : cases) {
        const std::vector<Text_Piece> lines = Lay_Out_Cell_Text(fm, c.text, -1, 0, 0, width, c.height);
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.back().Text.endsWith(QStringLiteral("…")), c.cut) << c.what;
        EXPECT_LT(fm.horizontalAdvance(lines.back().Text), width - 4) << c.what;
        EXPECT_EQ(Cell_Text_Cut(fm, c.text, -1, width, c.height), c.cut) << c.what;
    }
    EXPECT_TRUE(Cell_Text_Cut(fm, "1234567890123456789012345", 1, 60, 20));
    EXPECT_FALSE(Cell_Text_Cut(fm, "12", 1, 60, 20));
}

TEST(CellPainter, TooWideRightAlignedTextKeepsItsEnd) {
    QFontMetrics fm(Font());
    QString text = "1234567890123456789012345";
    auto p = Lay_Out_Cell_Text(fm, text, 1, 0, 0, 60, 20);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(text.endsWith(p[0].Text));
    EXPECT_GE(fm.horizontalAdvance(p[0].Text), 56);
    EXPECT_LT(fm.horizontalAdvance(p[0].Text.mid(1)), 56);
    EXPECT_EQ(p[0].X + fm.horizontalAdvance(p[0].Text), 58);
    EXPECT_LE(p[0].X, 2);
}

TEST(CellPainter, DrawsFillBorderAndClippedText) {
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(Font());
    Draw_Cell(p, p.fontMetrics(), "WWWWWWWWWWWWWWWW", -1, 10, 5, 20, 10, QColor(255, 0, 0), QColor(0, 255, 0));
    p.end();
    EXPECT_EQ(img.pixel(10, 5) & 0xFFFFFF, 0xFF0000u);   // border, left/top
    EXPECT_EQ(img.pixel(30, 15) & 0xFFFFFF, 0xFF0000u);  // border, right/bottom on the next cell's line
    EXPECT_EQ(img.pixel(11, 14) & 0xFFFFFF, 0x00FF00u);
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(img.pixel(31, y) & 0xFFFFFF, 0xFFFFFFu);  // nothing beyond the cell
        EXPECT_EQ(img.pixel(5, y) & 0xFFFFFF, 0xFFFFFFu);
    }
}

}  // namespace

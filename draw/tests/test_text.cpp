/*
 * Checks how stored font records become Qt fonts and how text is painted with them, by measuring
 * fonts and by reading pixels back from small images. The fixture gives each test a view at scale
 * 1 with base size 100, and font records copied from the presets. The size tests compare the
 * calibrated search with a slow reference that measures each candidate in a small window. The
 * drawing tests paint flat colours on white and then count or box the pixels of one exact colour,
 * so the results depend on the installed fonts.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <vector>

#include "draw/text_draw.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

class TextDrawing : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        // With scale 1 and base 100 a size in percent equals its size in pixels: 100 * 5 / 100 * 1
        // = 5.
        Reset_View(ctx, 1, 100);
        Build_Test_Defaults();
    }
    // Returns a changed copy of the preset, so a test can alter face, style or background without
    // touching the shared defaults.
    Font_Info Font(float px) {
        Font_Info f = Program_Style_Presets.Default_Font_Info;
        f.Size = px;
        return f;
    }
};

TEST_F(TextDrawing, WindowsFaceNamesMapToInstalledJapaneseFaces) {
    struct Case {
        const char* stored;
        const char* family;
    } cases[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
                 {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS UI Gothic", "IPAPGothic"},    {"no such face", "IPAGothic"},
                 {"IPAMincho", "IPAMincho"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Map_Font_Face(c.stored), QString::fromUtf8(c.family)) << c.stored;
        Font_Info f = Font(20);
        f.Face = c.stored;
        const QFont q = Make_Draw_Font(f, 20);
        // QFontInfo reports the family Qt really matched, not the one requested, so this fails
        // where the IPA fonts are not installed even if the mapping is right.
        EXPECT_EQ(QFontInfo(q).family(), QString::fromUtf8(c.family)) << c.stored;
        EXPECT_EQ(f.Face, c.stored);  // the record keeps the stored name
    }
}

TEST_F(TextDrawing, CellHeightIsAscentPlusDescent) {
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "Arial"})
        for (int h : {8, 12, 13, 20, 37, 50, 100}) {
            Font_Info f = Font(float(h));
            f.Face = face;
            const QFontMetrics fm(Make_Draw_Font(f, h));
            // Pixel sizes are whole numbers and the cell does not grow evenly with them, so some
            // heights cannot be hit exactly; one pixel of difference is accepted.
            EXPECT_LE(std::abs(fm.ascent() + fm.descent() - h), 1) << face << " " << h;
        }
}

// Every pixel size of the window measured afresh: the search the calibration
// must agree with.
int Pixel_Size_By_Every_Probe(const QFont& base, int cell) {
    auto cell_of = [&](int px) {
        QFont f(base);
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        return fm.ascent() + fm.descent();
    };
    // The sizes are clamped to 1 because setPixelSize needs a positive value, and c0 because it is
    // the divisor below.
    const int c0 = std::max(1, cell_of(std::max(cell, 1)));
    // Scales the wanted cell by the ratio measured at one size. If a 20 pixel font has a cell of
    // 24, the guess for cell 20 is 20 * 20 / 24 = 16.7, rounded to 17, and sizes 14 to 20 are
    // tried.
    const int guess = std::max(1, static_cast<int>(std::lround(double(cell) * cell / c0)));
    int best = guess, best_err = 1 << 30;
    for (int px = std::max(1, guess - 3); px <= guess + 3; ++px) {
        const int err = std::abs(cell_of(px) - cell);
        // On equal errors the smaller size wins: if sizes 16 and 17 measure 19 and 21 for a cell
        // of 20, 16 stays. The calibration must break ties the same way.
        if (err < best_err || (err == best_err && px < best)) best = px, best_err = err;
    }
    return best;
}

// The cell heights the calibration is checked at.
std::vector<int> Calibration_Cells() {
    std::vector<int> cells;
    // Small cells are covered without gaps because there a single pixel of rounding matters most;
    // larger ones are sampled.
    for (int h = 1; h <= 64; ++h) cells.push_back(h);
    for (int h : {71, 96, 100, 127, 150, 240, 333, 512}) cells.push_back(h);
    return cells;
}

TEST_F(TextDrawing, CalibratedPixelSizeAgreesWithMeasuringEverySize) {
    struct Case {
        const char* family;
        bool bold, italic;
    } cases[] = {{"IPAGothic", false, false}, {"IPAPGothic", true, false}, {"IPAMincho", false, true},
                 {"DejaVu Sans", false, false}, {"DejaVu Serif", true, true}, {"no such face", false, false}};
    const std::vector<int> cells = Calibration_Cells();
    for (const Case& c : cases) {
        QFont base{QString::fromUtf8(c.family)};
        base.setStyleStrategy(QFont::NoAntialias);
        // The same weights that Make_Draw_Font is expected to give for the bold flag set and
        // cleared.
        base.setWeight(c.bold ? QFont::ExtraBold : QFont::Normal);
        base.setItalic(c.italic);
        base.setKerning(false);
        for (int h : cells) {
            EXPECT_EQ(Calibrated_Pixel_Size(base, h), Pixel_Size_By_Every_Probe(base, h)) << c.family << " " << h;
            EXPECT_EQ(Calibrated_Pixel_Size(base, h), Calibrated_Pixel_Size(base, h));  // kept
        }
    }
}

// The cells the calibration keeps for the sizes it looked at are the cells a
// freshly made font of that size has, and a font made for a cell height
// draws the pixels of the face at the size found by measuring every size.
TEST_F(TextDrawing, CalibrationKeepsFreshCellsAndDrawsAsEveryProbeSize) {
    struct Case {
        const char* stored;
        bool bold, italic;
    } cases[] = {{"ＭＳ ゴシック", false, false}, {"ＭＳ Ｐゴシック", true, false}, {"ＭＳ 明朝", false, true},
                 {"DejaVu Sans", false, false}, {"DejaVu Serif", true, true},   {"no such face", false, false}};
    const std::vector<int> cells = Calibration_Cells();
    const QString text = QString::fromUtf8("地図Ag");
    auto drawn = [&](const QFont& f, int h) {
        // Room for four characters about h wide and a margin of 4 on each side; the baseline is
        // set so that the top of the cell lies at y = 4.
        QImage img(4 * h + 8, 2 * h + 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(4, 4 + QFontMetrics(f).ascent()), text);
        return img;
    };
    for (const Case& c : cases) {
        Font_Info fi = Font(10);
        fi.Face = c.stored;
        fi.Bold = c.bold ? 1 : 0;
        fi.Italic = c.italic ? 1 : 0;
        // Supplies face and style for the reference fonts; their pixel size is set explicitly on
        // copies below.
        const QFont base = Make_Draw_Font(fi, 0);
        for (int h : cells) {
            const QFont made = Make_Draw_Font(fi, h);
            const int expected = Pixel_Size_By_Every_Probe(base, h);
            // An assertion that ends the test, since the window and the pixel comparison below are
            // built on the expected size.
            ASSERT_EQ(made.pixelSize(), expected) << c.stored << " " << h;
            std::vector<int> looked_at{h};  // the cell's own size, then the search's window
            // The search looks 3 sizes either side of its guess and may settle at either end, so 6
            // either side of the result covers its whole window. With guess 17 and result 14,
            // sizes 8 to 20 include all of 14 to 20.
            for (int px = std::max(1, expected - 6); px <= expected + 6; ++px) looked_at.push_back(px);
            for (int px : looked_at) {
                QFont fresh(base);
                fresh.setPixelSize(px);
                const QFontMetrics fm(fresh);
                EXPECT_EQ(Font_Cell_At_Pixel_Size(base, px), fm.ascent() + fm.descent()) << c.stored << " " << px;
            }
            if (h > 150) continue;  // the pixels of the smaller sizes suffice
            QFont probe(base);
            probe.setPixelSize(expected);
            EXPECT_TRUE(drawn(made, h) == drawn(probe, h)) << c.stored << " " << h;
        }
    }
}

TEST_F(TextDrawing, StyleFlagsAndCharacterSets) {
    Font_Info f = Font(20);
    f.Bold = 1;  // any non-zero value is bold
    EXPECT_EQ(Make_Draw_Font(f, 20).weight(), QFont::ExtraBold);
    f.Bold = 0;
    EXPECT_EQ(Make_Draw_Font(f, 20).weight(), QFont::Normal);
    EXPECT_EQ(Get_Font_CharSet("Arial"), 0);
    EXPECT_EQ(Get_Font_CharSet(""), 0);
    EXPECT_EQ(Get_Font_CharSet("ＭＳ ゴシック"), 128);
    // The literal holds one backslash and no Japanese character, yet the backslash alone is enough
    // for 128.
    EXPECT_EQ(Get_Font_CharSet("a\\b"), 128);
    EXPECT_EQ(Font_Height_by_Mode(ctx, 3.5f, 2), 4);
    EXPECT_EQ(Font_Height_by_Mode(ctx, 10, 3), 0);
}

// The box the background covers: drawn with a solid background, measured.
QRect Background_Box(const Draw_Context& ctx, const std::string& text, double x, double y, int ha, int va, Font_Info f,
                     int outline = 0) {
    f.Background = Program_Style_Presets.Default_Tile_Pattern;
    f.Background.Kind = 8;
    f.Background.Line.Main.Color = 0x00ff00;
    // One step away from the background colour, so that glyph pixels are not counted as
    // background. The low byte is red, which makes the text (1, 255, 0) against (0, 255, 0).
    f.Color = 0x00ff01;
    QImage img = White_Image(300, 300);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Text(x, y, text, ha, va, f, dc, 2, outline, 0x00ff00);
    }
    QRect r;
    // The null rectangle is ignored by united(), so the first matching pixel starts the box; if
    // nothing was painted, the null rectangle is returned.
    for (int yy = 0; yy < 300; ++yy)
        for (int xx = 0; xx < 300; ++xx)
            if ((img.pixel(xx, yy) & 0xffffff) == 0x00ff00) r = r.united(QRect(xx, yy, 1, 1));
    return r;
}

TEST_F(TextDrawing, TwoCentredLinesOccupyTheirBoxPlusTheMargin) {
    const Font_Info f = Font(12);
    QImage probe = White_Image(10, 10);
    QPainter p(&probe);
    const QFontMetrics fm(Make_Draw_Font(f, 12), &probe);
    p.end();
    // The wider line sets the width of the box, while H is the height of one line.
    const int W = std::max(fm.horizontalAdvance("地図"), fm.horizontalAdvance("凡例の"));
    const int H = fm.ascent() + fm.descent();
    const QRect box = Background_Box(ctx, "地図\r\n凡例の", 100, 100, 1, 1, f);
    // Margin 1 without an outline; the right and bottom box edges excluded.
    EXPECT_EQ(box.left(), Round_Long(100 - W / 2.0 - 1)) << W << " " << H;
    // Two lines centred on 100 start at 100 - H. With H = 12 the box covers rows 87 to 111: the
    // margin adds a row above, and the excluded edge takes up the one below.
    EXPECT_EQ(box.top(), Round_Long(100 - H) - 1);
    EXPECT_EQ(box.bottom(), Round_Long(100 - H) + 2 * H - 1);
    EXPECT_EQ(box.right(), Round_Long(100 - W / 2.0 + W + 1 - 1) - 1);
}

TEST_F(TextDrawing, ItalicWidensTheBoxAndOutlinesWidenTheMargin) {
    Font_Info f = Font(50);
    const QRect plain = Background_Box(ctx, "ABC", 20, 20, 0, 0, f);
    f.Italic = -1;
    const QRect italic = Background_Box(ctx, "ABC", 20, 20, 0, 0, f);
    EXPECT_EQ(italic.width() - plain.width(), 10);  // a fifth of 50
    f.Italic = 0;
    const QRect thin = Background_Box(ctx, "ABC", 20, 20, 0, 0, f, 1);
    // With the text at 20 the background starts at column 19 without an outline and at 17 with
    // one.
    EXPECT_EQ(plain.left() - thin.left(), 3 - 1);  // margin max(50/20, 3) instead of 1
}

TEST_F(TextDrawing, JapaneseTextIsDrawnAndRotatedAboutItsCorner) {
    Font_Info f = Font(30);
    // Colours are stored with red in the low byte, so this is pure red and is counted as qRgb(255,
    // 0, 0).
    f.Color = 0x0000ff;
    auto draw = [&](int angle) {
        f.Angle = angle;
        QImage img = White_Image(200, 200);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        EXPECT_TRUE(Draw_Text(100, 100, "日本語", 1, 1, f, dc, 2, 0, 0));
        return img;
    };
    const QImage flat = draw(0);
    const int ink = Count_Colour(flat, qRgb(255, 0, 0));
    EXPECT_GT(ink, 100);
    const QImage turned = draw(90);
    // Turned by 90 degrees counter-clockwise the text runs upwards: taller than wide.
    QRect r;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (turned.pixel(x, y) == qRgb(255, 0, 0)) r = r.united(QRect(x, y, 1, 1));
    // Three characters in a row are about three times as long as high, so a factor of 2 tells
    // upright from flat text and leaves room for uneven glyphs.
    EXPECT_GT(r.height(), 2 * r.width());
    // The anchor is the centre of the text, and it must stay there after the turn. A flat 90 by 30
    // box has its corner at (55, 85); turning about that unmoved corner would put the centre at
    // (70, 40).
    EXPECT_NEAR(r.center().x(), 100, 4);
    EXPECT_NEAR(r.center().y(), 100, 4);
}

TEST_F(TextDrawing, OutlineHaloSurroundsTheText) {
    Font_Info f = Font(40);
    f.Color = 0x000000;
    QImage img = White_Image(200, 100);
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Text(10, 10, "地図", 0, 0, f, dc, 2, 2, 0x00ff00);
    }
    EXPECT_GT(Count_Colour(img, qRgb(0, 255, 0)), 100);
    EXPECT_GT(Count_Colour(img, qRgb(0, 0, 0)), 100);  // the text stays on top of its halo
}

TEST_F(TextDrawing, MapModeCullsTextOutsideTheView) {
    Font_Info f = Font(5);  // 5 percent at scale 1, base 100 = 5 pixels
    f.Background.Kind = 8;
    f.Background.Line.Main.Color = 0x00ff00;
    ctx.Map_View.Device_Rect = {0, 0, 100, 100};
    QImage img = White_Image(100, 100);
    QPainter p(&img);
    Draw_Canvas dc(p, ctx);
    // Mode 0 takes map coordinates and reports false for text outside Device_Rect; mode 2 at the
    // same point is not culled and reports true.
    EXPECT_FALSE(Draw_Text(500, 500, "外", 0, 0, f, dc, 0, 0, 0));
    EXPECT_TRUE(Draw_Text(500, 500, "外", 0, 0, f, dc, 2, 0, 0));
    EXPECT_TRUE(Draw_Text(10, 10, "内", 0, 0, f, dc, 0, 0, 0));
    EXPECT_EQ(Get_Text_Height("内", f, dc), 5);
    EXPECT_GT(Get_Text_Width("内内", f, dc), Get_Text_Width("内", f, dc));
}

}  // namespace

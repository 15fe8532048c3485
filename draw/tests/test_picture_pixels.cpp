/*
 * Checks copying an image to and from a flat array of colours, stretching one image onto another
 * with a raster operation, and wrapping text to a pixel width. The picture tests use images a few
 * pixels wide, so the expected colours can be worked out by hand. The wrapping test calls App
 * first, because Qt fonts need a running application.
 */
#include "draw/picture_pixels.h"
#include "draw/text_draw.h"
#include "draw/text_wrap_font.h"
#include "styles/style_presets.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

namespace {

// Built once and never deleted. Qt keeps references to argc and argv, so they are static. The
// platform must be set before the constructor reads it; one already set in the environment stays.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "draw_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

TEST(PicturePixels, ArrayOrderAndRasterOperations) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixel(0, 1, qRgb(10, 20, 30));
    std::vector<uint32_t> px;
    // Returns the number of pixels; pixel (x, y) lands at y * width + x, so (0, 1) is entry 3.
    ASSERT_EQ(Get_Picture_Pixels(img, px), 6);
    EXPECT_EQ(px[3], 30u + (20u << 8) + (10u << 16));  // the first pixel of the second row; blue lowest
    px[5] = 0x0000FF;                                  // blue
    EXPECT_FALSE(Set_Picture_Pixels(img, px));
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(Set_Picture_Pixels(img, std::vector<uint32_t>(5)));  // wrong size: failed
    QImage none;
    EXPECT_EQ(Get_Picture_Pixels(none, px), -1);

    QImage src(1, 1, QImage::Format_RGB32);
    src.fill(qRgb(0xF0, 0x0F, 0xFF));
    QImage dst(4, 4, QImage::Format_RGB32);
    dst.fill(qRgb(0x0F, 0xFF, 0x0F));
    {
        QPainter p(&dst);
        EXPECT_FALSE(Stretch_Picture_To_DC(src, 0, 0, 2, 2, 0x8800C6, p));  // AND
        EXPECT_FALSE(Stretch_Picture_To_DC(src, 2, 2, 2, 2, 0xCC0020, p));  // copy, stretched
        Set_Window_Extent(0, 0, 100, 100, p);
        Set_Viewport_Extent(0, 0, 4, 4, p);
        EXPECT_EQ(p.window(), QRect(0, 0, 100, 100));
        EXPECT_TRUE(Check_AlphaBlend_Capable(p));
    }
    // By channel: F0 & 0F = 00, 0F & FF = 0F, FF & 0F = 0F. Pixel (3, 0) below lies outside both 2
    // x 2 targets and keeps its colour.
    EXPECT_EQ(dst.pixel(1, 1) & 0xFFFFFF, 0x000F0Fu);
    EXPECT_EQ(dst.pixel(3, 3) & 0xFFFFFF, 0xF00FFFu);
    EXPECT_EQ(dst.pixel(3, 0) & 0xFFFFFF, 0x0FFF0Fu);
}

TEST(PicturePixels, WrappingInARecordsFont) {
    App();
    QImage canvas(200, 100, QImage::Format_RGB32);
    QPainter painter(&canvas);
    Draw_Context c{Program_Style_Presets};
    Draw_Canvas dc(painter, c);
    Font_Info font;
    font.Size = 12.5f;  // size mode 2: pixels, halves to even
    font.Face = "IPAGothic";
    EXPECT_EQ(Font_Height_by_Mode(c, font.Size, 2), 12);
    const QFontMetrics fm(Make_Draw_Font(font, 12), &canvas);
    // Exactly three characters wide, so the fourth must start a new line.
    int32_t width = fm.horizontalAdvance(QString::fromUtf8("東京都")), height = 0;
    std::vector<std::string> lines;
    EXPECT_EQ(Divide_Text_by_Width_Font("東京都港区", font, true, width, height, lines, dc, 2), 2);
    EXPECT_EQ(lines[0], "東京都");
    EXPECT_EQ(lines[1], "港区");
    EXPECT_EQ(height, fm.height());
}

}  // namespace

// Ellipses of one box size, fill and outline are drawn from one kept
// picture: the pixels must be those of the painter drawing each ellipse.
#include <gtest/gtest.h>

#include <QPainter>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/primitives.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

struct Circle {
    int32_t X, Y, R;
};

// The painter's own drawing of the boxes Draw_Point_Circles gives it.
void Painter_Circles(QPainter& p, const std::vector<Circle>& circles, std::optional<int32_t> fill,
                     const Device_Pen& pen) {
    p.setRenderHint(QPainter::Antialiasing, false);
    // Without an outline (style 5) the box starts one pixel further left and up. For centre 10 and
    // radius 3 it runs from 6 with width 8; with an outline it runs from 7 with width 7.
    const int32_t d = pen.Style == 5 ? 1 : 0;
    // Each ellipse is filled and outlined before the next one, so a later fill covers an earlier
    // outline where they overlap. Drawing all fills first would give other pixels.
    for (const Circle& c : circles) {
        const int32_t l = c.X - c.R - d, t = c.Y - c.R - d, w = c.X + c.R + 1 - l, h = c.Y + c.R + 1 - t;
        if (fill) {
            p.setPen(Qt::NoPen);
            p.setBrush(Rgb_to_QColor(*fill));
            p.drawEllipse(QRectF(l, t, w, h).adjusted(-0.01, -0.01, 0.01, 0.01));
        }
        if (pen.Style != 5) {
            p.setPen(To_QPen(pen));
            p.setBrush(Qt::NoBrush);
            // A pen adds a pixel on the right and at the bottom of a QRect, so the size is one
            // less: width 7 from 7 is passed as 6 and still covers 7 to 13.
            p.drawEllipse(QRect(l, t, w - 1, h - 1));
        }
    }
}

// One symbol style to compare. Cases without an Outline carry style 5, the value that both
// drawings take as no pen.
struct Stamp_Case {
    int Radius;
    std::optional<int32_t> Fill;
    std::optional<int32_t> Outline;
    int Width;
    int Style;
    QImage::Format Format;
    bool Clip;  // a clip rectangle pushed first
};

TEST(EllipseStamp, SymbolsOfOneClassHaveThePaintersPixels) {
    Ensure_Gui_App();
    const int32_t red = RGB_Value(230, 20, 10), navy = RGB_Value(0, 0, 128), grey = RGB_Value(128, 128, 128);
    const QImage::Format rgb = QImage::Format_RGB32, argb = QImage::Format_ARGB32,
                         pre = QImage::Format_ARGB32_Premultiplied, r16 = QImage::Format_RGB16;
    const std::vector<Stamp_Case> cases = {
        {0, red, std::nullopt, 0, 5, rgb, false},  {1, red, std::nullopt, 0, 5, rgb, false},
        {2, red, navy, 0, 0, rgb, false},          {3, navy, red, 1, 0, argb, false},
        {4, grey, navy, 2, 0, pre, false},         {5, red, navy, 3, 0, rgb, true},
        {6, std::nullopt, navy, 1, 0, rgb, false}, {7, red, std::nullopt, 0, 5, pre, true},
        {9, red, navy, 1, 1, rgb, false},          {10, navy, red, 1, 2, argb, false},
        {12, red, navy, 4, 0, pre, false},         {15, red, navy, 0, 0, rgb, true},
        {20, grey, red, 2, 3, rgb, false},         {33, red, navy, 1, 0, pre, false},
        {64, navy, red, 2, 0, rgb, false},         {140, red, navy, 1, 0, rgb, false},
        {4, red, navy, 1, 0, r16, false},          {8, red, std::nullopt, 0, 5, r16, true},
    };
    // The fixed seed repeats the same centres on every run. The generator is shared by all cases,
    // so adding or moving a case changes the centres of those after it.
    std::mt19937 rng(3);
    for (const Stamp_Case& k : cases) {
        const std::string name = "radius " + std::to_string(k.Radius) + ", format " + std::to_string(int(k.Format)) +
                                 ", width " + std::to_string(k.Width) + ", style " + std::to_string(k.Style) +
                                 (k.Clip ? ", clipped" : "");
        // Centres over the image and past its edges, many overlapping.
        std::uniform_int_distribution<int32_t> x(-k.Radius - 5, 300 + k.Radius + 5), y(-k.Radius - 5, 200 + k.Radius + 5);
        std::vector<Circle> circles;
        for (int i = 0; i < 400; ++i) circles.push_back({x(rng), y(rng), k.Radius});
        const int32_t outline = k.Outline.value_or(0);
        Device_Pen pen = Device_Pen::None();
        if (k.Outline && k.Style != 5) pen = Device_Pen::Solid(*k.Outline, k.Width), pen.Style = k.Style;

        QImage want(300, 200, k.Format), got(300, 200, k.Format);
        // A new QImage has undefined contents, so both must start from the same white before they
        // can be compared.
        want.fill(Qt::white), got.fill(Qt::white);
        {
            QPainter p(&want);
            if (k.Clip) p.setClipRect(QRect(40, 30, 200, 120));
            Painter_Circles(p, circles, k.Fill, pen);
        }
        {
            QPainter p(&got);
            const Draw_Context ctx{Program_Style_Presets};
            Draw_Canvas dc(p, ctx);
            // The same clip as above, written differently: QRect takes width and height, this call
            // the right and bottom edges, 40 + 200 = 240 and 30 + 120 = 150.
            if (k.Clip) dc.Push_Clip_Rect(40, 30, 240, 150);
            std::vector<Device_Point> points;
            for (const Circle& c : circles) points.push_back({c.X, c.Y});
            // All 400 centres go into one call, which lets the kept picture be used again, while
            // the reference is painted one ellipse at a time.
            Draw_Point_Circles(int32_t(points.size()), points.data(), k.Radius, k.Fill,
                               k.Outline ? std::optional<int32_t>(outline) : std::nullopt, k.Width, k.Style, dc);
        }
        int differ = 0;
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 300; ++px) differ += want.pixel(px, py) != got.pixel(px, py);
        EXPECT_EQ(differ, 0) << name;
        // Two blank images would also agree, so the result must hold at least one pixel that is
        // not white.
        EXPECT_NE(Count_Colour(got, qRgb(255, 255, 255)), 300 * 200) << name;  // something was drawn
    }
}

}  // namespace

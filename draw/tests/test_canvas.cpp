#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <random>
#include <vector>

#include "draw/canvas.h"
#include "draw/primitives.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

constexpr int32_t kRed = 0x0000ff, kBlue = 0xff0000;
const QRgb kRedRgb = qRgb(255, 0, 0), kBlueRgb = qRgb(0, 0, 255);

QRect Painted_Box(const QImage& img, QRgb c) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (c & 0xffffff)) r = r.united(QRect(x, y, 1, 1));
    return r;
}

template <typename F> QImage Draw(int w, int h, F&& f) {
    const Draw_Context ctx{Program_Style_Presets};
    QImage img = White_Image(w, h);
    QPainter p(&img);
    Draw_Canvas dc(p, ctx);
    f(dc);
    return img;
}

TEST(DrawCanvas, ColoursAreRedPlusGreenTimes256PlusBlueTimes65536) {
    EXPECT_EQ(Rgb_to_QColor(RGB_Value(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(RGB_Value(192, 192, 192), 0xc0c0c0);
}

TEST(DrawCanvas, SquaresExcludeTheirRightAndBottomEdge) {
    const Device_Point p{10, 10};
    const QImage img = Draw(30, 30, [&](Draw_Canvas& dc) { Draw_Point_Squares(1, &p, 2, kRed, kRed, 0, 5, dc); });
    EXPECT_EQ(Painted_Box(img, kRedRgb), QRect(QPoint(8, 8), QPoint(10, 10)));
    const QImage rect = Draw(30, 30, [&](Draw_Canvas& dc) { Draw_Rectangle(2, 3, 12, 8, kRed, kBlue, 0, 0, dc); });
    EXPECT_EQ(Painted_Box(rect, kBlueRgb), QRect(QPoint(2, 3), QPoint(11, 7)));  // outline on the box's last pixels
    EXPECT_EQ(Painted_Box(rect, kRedRgb), QRect(QPoint(3, 4), QPoint(10, 6)));
    const QImage none = Draw(30, 30, [&](Draw_Canvas& dc) { Draw_Point_Squares(0, &p, 2, kRed, kRed, 0, 0, dc); });
    EXPECT_EQ(Count_Colour(none, qRgb(255, 255, 255)), 900);
}

TEST(DrawCanvas, CircleWithoutOutlineIsOnePixelLargerLeftAndTop) {
    const QImage disk = Draw(40, 40, [](Draw_Canvas& dc) { Draw_Circle(20, 20, 5, kRed, std::nullopt, 0, 0, dc); });
    EXPECT_EQ(Painted_Box(disk, kRedRgb), QRect(QPoint(14, 14), QPoint(25, 25)));
    const QImage ring = Draw(40, 40, [](Draw_Canvas& dc) { Draw_Circle(20, 20, 5, std::nullopt, kBlue, 0, 0, dc); });
    EXPECT_EQ(Painted_Box(ring, kBlueRgb), QRect(QPoint(15, 15), QPoint(25, 25)));
    EXPECT_EQ(ring.pixel(20, 20) & 0xffffff, 0xffffffu);  // no fill
    const QImage styled = Draw(40, 40, [](Draw_Canvas& dc) { Draw_Circle(20, 20, 5, kRed, kBlue, 0, 5, dc); });
    EXPECT_EQ(Painted_Box(styled, kBlueRgb), QRect());
    const QImage nothing =
        Draw(40, 40, [](Draw_Canvas& dc) { Draw_Circle(20, 20, 5, std::nullopt, std::nullopt, 0, 0, dc); });
    EXPECT_EQ(Count_Colour(nothing, qRgb(255, 255, 255)), 1600);
}

TEST(DrawCanvas, FillRulesPerCall) {
    // Two overlapping squares as one polygon list: the overlap is a hole in
    // the alternate rule.
    const Device_Point pts[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const int32_t counts[] = {4, 4};
    const QImage alt = Draw(40, 40, [&](Draw_Canvas& dc) { Fill_PolyPolygon(pts, 2, counts, kRed, dc); });
    EXPECT_EQ(alt.pixel(15, 15) & 0xffffff, 0xffffffu);
    EXPECT_EQ(alt.pixel(5, 5), kRedRgb);
    // A doubly wound pentagram is filled in its centre by the winding rule.
    Device_Point star[5];
    for (int i = 0; i < 5; ++i) {
        const double a = i * 4 * M_PI / 5;
        star[i] = {Round_Long(50 + 40 * std::sin(a)), Round_Long(50 - 40 * std::cos(a))};
    }
    const QImage wind = Draw(100, 100, [&](Draw_Canvas& dc) { Draw_Polygon(star, 5, kRed, kRed, 0, 5, dc); });
    EXPECT_EQ(wind.pixel(50, 50), kRedRgb);
}

TEST(DrawCanvas, ClipsNestByIntersectionAndRestoreExactly) {
    const Device_Point sq[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const int32_t counts[] = {4, 4};
    const QImage img = Draw(40, 40, [&](Draw_Canvas& dc) {
        Clip_State c;
        Set_Clip_PolyPolygon(2, sq, counts, c, dc);
        dc.Rectangle(0, 0, 40, 40, kRed, Device_Pen::None());
        Restore_Clip(c, dc);
    });
    EXPECT_EQ(img.pixel(15, 15) & 0xffffff, 0xffffffu);  // overlap excluded
    EXPECT_EQ(img.pixel(5, 5), kRedRgb);
    EXPECT_EQ(img.pixel(35, 35) & 0xffffff, 0xffffffu);

    // Red through a triangle clip inside a box clip; the triangle clip is
    // taken off again, the box clip stays for the caller.
    auto red_in_triangle_in_box = [](Draw_Canvas& dc) {
        dc.Push_Clip_Rect(5, 5, 25, 25);
        const Device_Point tri[] = {{0, 0}, {40, 0}, {0, 40}};
        const int32_t n = 3;
        Clip_State c;
        Set_Clip_PolyPolygon(1, tri, &n, c, dc);
        dc.Rectangle(0, 0, 40, 40, kRed, Device_Pen::None());
        Restore_Clip(c, dc);
    };
    const QImage nested = Draw(40, 40, [&](Draw_Canvas& dc) {
        red_in_triangle_in_box(dc);
        dc.Rectangle(0, 0, 40, 40, kBlue, Device_Pen::None());  // only the rectangle clip again
        dc.Pop_Clip();
    });
    EXPECT_EQ(Painted_Box(nested, kBlueRgb), QRect(5, 5, 20, 20));
    EXPECT_EQ(Count_Colour(nested, kRedRgb), 0);
    const QImage first = Draw(40, 40, [&](Draw_Canvas& dc) {
        red_in_triangle_in_box(dc);
        dc.Pop_Clip();
        dc.Rectangle(30, 30, 40, 40, kBlue, Device_Pen::None());  // no clip left at all
    });
    EXPECT_EQ(Painted_Box(first, kRedRgb), QRect(QPoint(5, 5), QPoint(24, 24)) & QRect(0, 0, 40, 40));
    EXPECT_EQ(first.pixel(24, 24) & 0xffffff, 0xffffffu);  // outside the triangle
    EXPECT_EQ(Count_Colour(first, kBlueRgb), 100);
}

TEST(DrawCanvas, FarOffPointsAtExtremeZoomDoNotUpsetDrawing) {
    const QImage img = Draw(100, 100, [](Draw_Canvas& dc) {
        dc.Line(-2000000000, 50, 2000000000, 50, Device_Pen::Solid(kRed, 3));
        const Device_Point tri[] = {{-2000000000, -2000000000}, {2000000000, 60}, {-2000000000, 2000000000}};
        dc.Polygon(tri, 3, kBlue, Device_Pen::None(), Fill_Rule::Alternate);
        Draw_Circle(INT32_MAX - 5, 10, 1000000000, kRed, kRed, 0, 0, dc);
        Draw_Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, 5, kRed, kRed, 0, 0, dc);
    });
    EXPECT_EQ(img.pixel(0, 2), kRedRgb);  // the rectangle covers the top rows
    EXPECT_EQ(img.pixel(50, 80), kBlueRgb);
}

TEST(DrawCanvas, MiterLimitIsTheRatioOfMiterLengthToWidth) {
    // Two 10-pixel strokes meeting at 30 degrees: the miter is 1 / sin(15)
    // = 3.86 widths long.  A limit of 4 keeps the point, 3.5 bevels it.
    auto spike = [](float limit) {
        const QImage img = Draw(200, 120, [&](Draw_Canvas& dc) {
            Device_Pen pen = Device_Pen::Solid(kRed, 10);
            pen.Geometric = true;
            pen.Cap = 2;
            pen.Join = 2;
            pen.Miter_Limit = limit;
            const double a = 15 * M_PI / 180;
            const Device_Point pts[] = {{Round_Long(150 - 100 * std::cos(a)), Round_Long(60 - 100 * std::sin(a))},
                                        {150, 60},
                                        {Round_Long(150 - 100 * std::cos(a)), Round_Long(60 + 100 * std::sin(a))}};
            dc.Polyline(pts, 3, pen);
        });
        return Painted_Box(img, kRedRgb).right();
    };
    EXPECT_GT(spike(4.0f), 165);
    EXPECT_LT(spike(3.5f), 160);
}

}  // namespace

namespace {

TEST(DrawCanvas, MetafilePointsBackToCanvasPixels) {
    Draw_Context ctx{Program_Style_Presets};
    Reset_View(ctx);
    ctx.Map_View.Print_Zoom = 100;
    const Device_Point pts[] = {{250, -150}, {350, 149}, {1000049, -51}};
    const std::vector<Device_Point> px = Round_Points_To_Long(ctx, pts, 3);
    ASSERT_EQ(px.size(), 3u);
    EXPECT_EQ(px[0], (Device_Point{2, -2}));  // 2.5 and -1.5: halves to even
    EXPECT_EQ(px[1], (Device_Point{4, 1}));
    EXPECT_EQ(px[2], (Device_Point{10000, -1}));
    EXPECT_TRUE(Round_Points_To_Long(ctx, pts, 0).empty());
}


// A fill of several parts covers exactly the pixels Qt's own path fill of
// the parts as separate rings covers, under both rules, with and without a
// clip box: rings with holes, overlapping and touching parts, parts reaching
// over the image's edges, rings given closed and open, parts of one and two
// points, and empty parts between them.
TEST(DrawCanvas, MultiPartFillsCoverWhatAPathOfTheirRingsCovers) {
    uint32_t seed = 7;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    };
    int differing = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Device_Point> points;
        std::vector<int32_t> counts;
        const int parts = 1 + next(5);
        const int32_t spread = round % 4 == 3 ? 60 : 1;  // some rounds reach far beyond the image
        for (int k = 0; k < parts; ++k) {
            const int kind = next(6);
            if (kind == 0) {
                counts.push_back(0);
                continue;
            }
            const int n = kind == 1 ? 1 + next(2) : 3 + next(9);
            const int32_t cx = -30 + next(220), cy = -30 + next(180), r = 5 + next(40) * spread;
            for (int i = 0; i < n; ++i) {
                const double a = 6.2831853 * i / n + next(100) / 200.0;
                const double rr = r * (0.4 + next(60) / 100.0);
                // Every fifth vertex on a diagonal of its neighbour.
                Device_Point p{Round_Long(cx + rr * std::cos(a)), Round_Long(cy + rr * std::sin(a))};
                if (i > 0 && next(5) == 0) p = {points.back().X + 7, points.back().Y + 7};
                points.push_back(p);
            }
            int32_t count = n;
            if (kind == 2 && n >= 3) points.push_back(points[points.size() - static_cast<size_t>(n)]), ++count;
            counts.push_back(count);
        }
        const bool clipped = round % 3 == 1;
        for (const Fill_Rule rule : {Fill_Rule::Alternate, Fill_Rule::Winding}) {
            const QImage got = Draw(160, 120, [&](Draw_Canvas& dc) {
                if (clipped) dc.Push_Clip_Rect(10, 15, 130, 100);
                dc.Poly_Polygon(points.data(), counts.data(), parts, kRed, rule);
            });
            QImage want = White_Image(160, 120);
            {
                QPainter p(&want);
                if (clipped) p.setClipRect(QRect(10, 15, 120, 85));
                QPainterPath path;
                path.setFillRule(rule == Fill_Rule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
                size_t at = 0;
                for (const int32_t n : counts) {
                    QPolygonF ring;
                    for (int32_t i = 0; i < n; ++i, ++at) ring << QPointF(points[at].X, points[at].Y);
                    if (!ring.isEmpty()) path.addPolygon(ring), path.closeSubpath();
                }
                p.fillPath(path, QColor(255, 0, 0));
            }
            if (!(got == want) && ++differing <= 5)
                ADD_FAILURE() << "round " << round << (rule == Fill_Rule::Winding ? " winding" : " alternate")
                              << (clipped ? " clipped" : "");
        }
    }
    EXPECT_EQ(differing, 0);
}

// Device points at the very ends of the 32-bit range (where saturated far-off
// coordinates land) are cut to the guard box like any far-off point.
TEST(DrawCanvas, PointsAtTheEndsOfThe32BitRangeAreCut) {
    const QImage img = Draw(100, 100, [](Draw_Canvas& dc) {
        const Device_Point tri[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 90}, {INT32_MIN, INT32_MAX}};
        const int32_t count = 3;
        dc.Poly_Polygon(tri, &count, 1, kBlue, Fill_Rule::Alternate);
        const Device_Point line[] = {{INT32_MIN, 50}, {50, 50}, {50, INT32_MIN}, {INT32_MAX, INT32_MAX}, {80, 80}};
        dc.Polyline(line, 5, Device_Pen::Solid(kRed, 1));
    });
    EXPECT_EQ(img.pixel(20, 50), kRedRgb);
    EXPECT_EQ(img.pixel(50, 20), kRedRgb);
    EXPECT_EQ(img.pixel(5, 95), kBlueRgb);
}

// Lines and outlines drawn through the canvas give the pixels the painter
// gives for the same points and pen with no clip of its own (the canvas may
// set a clip of the whole image for speed), on every image format, for lines
// inside the image, across its edges and far beyond it.
struct Stroke_Case {
    const char* name;
    QImage::Format format;
    Device_Pen pen;
    bool outline;  // drawn as polygon outlines (no fill) instead of polylines
};

void PrintTo(const Stroke_Case& c, std::ostream* os) { *os << c.name; }

class StrokePixels : public ::testing::TestWithParam<Stroke_Case> {};

TEST_P(StrokePixels, SameAsThePainterUnclipped) {
    const Stroke_Case& c = GetParam();
    constexpr int w = 97, h = 61;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(-30, 130), step(-6, 6), len(2, 14);
    std::vector<std::vector<Device_Point>> lines;
    for (int i = 0; i < 400; ++i) {
        std::vector<Device_Point> l{{at(rng), at(rng) * 2 / 3}};
        for (int k = len(rng); k > 0; --k) l.push_back({l.back().X + step(rng), l.back().Y + step(rng)});
        lines.push_back(l);
    }
    // Long straight runs, repeats, and lines from far beyond the image.
    lines.push_back({{-5, 30}, {200, 31}, {200, 31}, {40, -50}});
    lines.push_back({{0, 0}, {96, 60}, {0, 60}, {96, 0}});
    lines.push_back({{-100000, 20}, {100000, 25}});
    lines.push_back({{48, -70000}, {50, 70000}, {52, 10}});
    const Draw_Context ctx{Program_Style_Presets};
    QImage ours(w, h, c.format), theirs(w, h, c.format);
    ours.fill(Qt::white);
    theirs.fill(Qt::white);
    int32_t colour = 0x2040c0;
    {
        QPainter p(&ours);
        Draw_Canvas dc(p, ctx);
        for (const auto& l : lines) {
            Device_Pen pen = c.pen;
            pen.Color = colour = (colour * 7 + 0x123457) & 0xffffff;
            if (c.outline)
                dc.Polygon(l.data(), int(l.size()), std::nullopt, pen, Fill_Rule::Alternate);
            else
                dc.Polyline(l.data(), int(l.size()), pen);
        }
    }
    colour = 0x2040c0;
    {
        QPainter p(&theirs);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& l : lines) {
            Device_Pen pen = c.pen;
            pen.Color = colour = (colour * 7 + 0x123457) & 0xffffff;
            p.setPen(To_QPen(pen));
            p.setBrush(Qt::NoBrush);
            std::vector<QPointF> q;
            for (const Device_Point& d : l) q.emplace_back(d.X, d.Y);
            if (c.outline)
                p.drawPolygon(q.data(), int(q.size()));
            else
                p.drawPolyline(q.data(), int(q.size()));
        }
    }
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += ours.pixel(x, y) != theirs.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

Device_Pen Styled(int style, int width) {
    Device_Pen p = Device_Pen::Solid(0, width);
    p.Style = style;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    DrawCanvas, StrokePixels,
    ::testing::Values(Stroke_Case{"Thin_RGB32", QImage::Format_RGB32, Device_Pen::Solid(0, 1), false},
                      Stroke_Case{"Hair_RGB32", QImage::Format_RGB32, Device_Pen::Solid(0, 0), false},
                      Stroke_Case{"Thin_Premultiplied", QImage::Format_ARGB32_Premultiplied, Device_Pen::Solid(0, 1), false},
                      Stroke_Case{"Thin_ARGB32", QImage::Format_ARGB32, Device_Pen::Solid(0, 1), false},
                      Stroke_Case{"Dashed_RGB32", QImage::Format_RGB32, Styled(1, 1), false},
                      Stroke_Case{"Dotted_Premultiplied", QImage::Format_ARGB32_Premultiplied, Styled(2, 1), false},
                      Stroke_Case{"Wide_Premultiplied", QImage::Format_ARGB32_Premultiplied, Device_Pen::Solid(0, 3), false},
                      Stroke_Case{"Outline_RGB32", QImage::Format_RGB32, Device_Pen::Solid(0, 1), true},
                      Stroke_Case{"Outline_Premultiplied", QImage::Format_ARGB32_Premultiplied, Device_Pen::Solid(0, 1), true}),
    [](const ::testing::TestParamInfo<Stroke_Case>& i) { return std::string(i.param.name); });

// The canvas hands the painter back with the clip it had: none, or the
// caller's own.
TEST(DrawCanvas, PainterKeepsItsClipAfterStrokes) {
    const Draw_Context ctx{Program_Style_Presets};
    const Device_Point l[] = {{1, 1}, {30, 20}};
    for (const bool clipped : {false, true}) {
        QImage img = White_Image(40, 30);
        QPainter p(&img);
        if (clipped) p.setClipRect(QRect(5, 5, 10, 10));
        {
            Draw_Canvas dc(p, ctx);
            dc.Polyline(l, 2, Device_Pen::Solid(kRed, 1));
        }
        EXPECT_EQ(p.hasClipping(), clipped);
        if (clipped) {
            EXPECT_EQ(p.clipBoundingRect(), QRectF(5, 5, 10, 10));
        }
    }
}

}  // namespace

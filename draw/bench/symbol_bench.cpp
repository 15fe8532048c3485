// A million circle symbols of one class (radius 4, filled, a one-pixel
// outline) drawn onto a 1920 x 1080 screen image as the symbol modes draw
// them (Draw_Circle on a canvas, one call per symbol), beside the painter
// drawing the same ellipses (QPainter::drawEllipse, fill then outline) in
// this process: "ratio" = painter time / ours.  A second peer is the best
// plain painter code for many equal symbols: the symbol drawn once into a
// transparent sprite, then the sprite stamped at every centre in one
// drawPixmapFragments call: "sprite_ratio" = sprite time / ours.  All three
// images must ink the same fill and outline pixels ("fill_px",
// "outline_px"), and every pixel must agree ("differ" = 0).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <random>
#include <vector>

#include "bench_app.h"
#include "common/bench/bench_ratio.h"
#include "draw/canvas.h"
#include "draw/primitives.h"
#include "styles/style_presets.h"

namespace {

constexpr int kW = 1920, kH = 1080, kSymbols = 1000000, kRadius = 4;

int Pixels_of(const QImage& img, int32_t colour) {
    const QRgb c = Rgb_to_QColor(colour).rgb() & 0xffffff;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) n += (row[x] & 0xffffff) == c;
    }
    return n;
}

void BM_Circle_Symbols_1000000(benchmark::State& state) {
    Start_Bench_App();
    std::mt19937 rng(4);
    std::uniform_int_distribution<int32_t> x(0, kW - 1), y(0, kH - 1);
    std::vector<Device_Point> centres(kSymbols);
    for (Device_Point& p : centres) p = {x(rng), y(rng)};
    const int32_t fill = RGB_Value(230, 60, 20), outline = RGB_Value(40, 40, 40);
    const Draw_Context ctx{Program_Style_Presets};
    QImage ours(kW, kH, QImage::Format_RGB32), peer(kW, kH, QImage::Format_RGB32);
    auto draw_ours = [&] {
        ours.fill(Qt::white);
        QPainter p(&ours);
        Draw_Canvas dc(p, ctx);
        for (const Device_Point& c : centres) Draw_Circle(c.X, c.Y, kRadius, fill, outline, 0, 0, dc);
    };
    auto draw_peer = [&] {
        peer.fill(Qt::white);
        QPainter p(&peer);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor f = Rgb_to_QColor(fill);
        const QPen pen(Rgb_to_QColor(outline), 0);
        for (const Device_Point& c : centres) {
            const QRect box(c.X - kRadius, c.Y - kRadius, 2 * kRadius + 1, 2 * kRadius + 1);
            p.setPen(Qt::NoPen);
            p.setBrush(f);
            p.drawEllipse(QRectF(box).adjusted(-0.01, -0.01, 0.01, 0.01));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(0, 0, -1, -1));
        }
    };
    // The sprite: one symbol on a transparent square, drawn as the peer draws
    // each ellipse, so that a stamp covers exactly the pixels one symbol inks.
    constexpr int kSide = 2 * kRadius + 1;
    QPixmap sprite_image(kSide, kSide);
    sprite_image.fill(Qt::transparent);
    {
        QPainter p(&sprite_image);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QRect box(0, 0, kSide, kSide);
        p.setPen(Qt::NoPen);
        p.setBrush(Rgb_to_QColor(fill));
        p.drawEllipse(QRectF(box).adjusted(-0.01, -0.01, 0.01, 0.01));
        p.setPen(QPen(Rgb_to_QColor(outline), 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(0, 0, -1, -1));
    }
    std::vector<QPainter::PixmapFragment> stamps;
    stamps.reserve(centres.size());
    for (const Device_Point& c : centres)
        stamps.push_back(QPainter::PixmapFragment::create(QPointF(c.X + 0.5, c.Y + 0.5), QRectF(0, 0, kSide, kSide)));
    QImage sprited(kW, kH, QImage::Format_RGB32);
    auto draw_sprite = [&] {
        sprited.fill(Qt::white);
        QPainter p(&sprited);
        p.drawPixmapFragments(stamps.data(), int(stamps.size()), sprite_image);
    };
    for (auto _ : state) draw_ours();
    zv_bench::Set_Ratio(state, draw_ours, draw_peer, "ratio", 3);
    zv_bench::Set_Ratio(state, draw_ours, draw_sprite, "sprite_ratio", 3);
    int differ = 0;
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
            differ += ours.pixel(px, py) != peer.pixel(px, py) || ours.pixel(px, py) != sprited.pixel(px, py);
    const int filled = Pixels_of(ours, fill), outlined = Pixels_of(ours, outline);
    if (filled == 0 || outlined == 0 || filled != Pixels_of(peer, fill) || outlined != Pixels_of(peer, outline) ||
        filled != Pixels_of(sprited, fill) || outlined != Pixels_of(sprited, outline) || differ != 0)
        state.SkipWithError("the symbols differ from the painter's");
    state.counters["fill_px"] = filled;
    state.counters["outline_px"] = outlined;
    state.counters["differ"] = differ;
    state.counters["symbols"] = kSymbols;
}
BENCHMARK(BM_Circle_Symbols_1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

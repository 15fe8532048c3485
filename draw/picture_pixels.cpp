/*
 * Moves pixels between a QImage and a plain array, and draws pictures and sets coordinate mappings
 * on a painter. Reading and writing go through 32-bit formats, so an array that was read can be
 * changed and written back to a picture of the same size.
 */
#include "draw/picture_pixels.h"

#include <QPaintEngine>

int32_t Get_Picture_Pixels(const QImage& picture, std::vector<uint32_t>& pixels) {
    if (picture.isNull()) return -1;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    pixels.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Format_RGB32 keeps 0xFF in the top byte, which the array holds as 0: pure red 0xFFFF0000
        // is stored as 0x00FF0000.
        for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = line[x] & 0x00FFFFFFu;
    }
    return w * h;
}

bool Set_Picture_Pixels(QImage& picture, const std::vector<uint32_t>& pixels) {
    if (picture.isNull() || pixels.size() != std::size_t(picture.width()) * picture.height()) return true;
    // Any other format is converted first, because the loop writes whole 32-bit values; the
    // caller's picture then stays RGB32.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32 &&
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Full alpha makes the pixel opaque, which also keeps it valid in the premultiplied
        // format.
        for (int x = 0; x < w; ++x) line[x] = 0xFF000000u | (pixels[std::size_t(y) * w + x] & 0x00FFFFFFu);
    }
    return false;
}

bool Stretch_Picture_To_DC(const QImage& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t raster_operation, QPainter& painter) {
    if (picture.isNull() || !painter.isActive()) return true;
    const QPainter::CompositionMode old = painter.compositionMode();
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (uint32_t(raster_operation)) {
    case 0x8800C6: mode = QPainter::RasterOp_SourceAndDestination; break;
    case 0xEE0086: mode = QPainter::RasterOp_SourceOrDestination; break;
    case 0x660046: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: break;
    }
    const QPaintEngine* engine = painter.paintEngine();
    // Without raster operations on the device the picture is copied plainly instead of being
    // combined.
    if (mode != QPainter::CompositionMode_Source && !(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        mode = QPainter::CompositionMode_Source;
    painter.setCompositionMode(mode);
    painter.drawImage(QRect(x, y, width, height), picture.convertToFormat(QImage::Format_RGB32));
    // The caller's composition mode is put back so that its later drawing is unaffected.
    painter.setCompositionMode(old);
    return false;
}

void Set_Window_Extent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& painter) {
    // Corners become origin and size: (10, 20) and (110, 70) give 100 by 50. A second corner left
    // of or above the first gives a negative size, which mirrors that axis.
    painter.setWindow(x1, y1, x2 - x1, y2 - y1);
}

void Set_Viewport_Extent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& painter) {
    painter.setViewport(x1, y1, x2 - x1, y2 - y1);
}

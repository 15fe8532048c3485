#include "draw/written_image.h"

#include <cstdlib>

#include "common/memory_pages.h"

QImage Make_Written_Image(QSize size, QImage::Format format) {
    const int width = size.width(), height = size.height();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth < 16 || width > (1 << 20) || height > (1 << 20)) return QImage(size, format);
    const size_t line = (static_cast<size_t>(width) * static_cast<size_t>(depth) + 31) / 32 * 4;
    const size_t bytes = line * static_cast<size_t>(height);
    if (bytes < Populate_Least_Bytes || line > size_t{1} << 30) return QImage(size, format);
    // Rounded up to whole large pages when that adds at most half again,
    // so that all of the image can sit in them; else whole small pages.
    const size_t large = (bytes + Large_Page_Bytes - 1) / Large_Page_Bytes * Large_Page_Bytes;
    const size_t room = large <= bytes + bytes / 2 ? large : (bytes + 4095) / 4096 * 4096;
    void* memory = nullptr;
    if (posix_memalign(&memory, Large_Page_Bytes, room) != 0 || !memory) return QImage(size, format);
    Populate_For_Writing(memory, room);
    QImage image(static_cast<uchar*>(memory), width, height, static_cast<qsizetype>(line), format, std::free, memory);
    if (image.isNull()) {
        std::free(memory);
        return QImage(size, format);
    }
    return image;
}

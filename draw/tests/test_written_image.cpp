// Images made to be written in full (Make_Written_Image) behave as plain
// images of the same size and format: the same layout, the same pixels
// after the same painting, copies apart from the original; and the kept
// copy of a large canvas being painted on is taken into one.
#include <gtest/gtest.h>

#include <QPainter>

#include "draw/accessory_pass.h"
#include "draw/map_pass.h"
#include "draw/written_image.h"

namespace {

void Paint(QImage& image) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 3));
    p.drawLine(0, 0, image.width() - 1, image.height() - 1);
    p.fillRect(QRect(image.width() / 3, image.height() / 3, image.width() / 4 + 1, image.height() / 5 + 1), Qt::red);
}

TEST(WrittenImage, LikeAPlainImageOfEverySizeAndFormat) {
    struct Case {
        int w, h;
        QImage::Format format;
    } cases[] = {
        {1, 1, QImage::Format_RGB32},          {120, 90, QImage::Format_RGB32},  // small: a plain image
        {720, 540, QImage::Format_RGB32},      // 1.5 MiB: in one large page
        {1100, 1000, QImage::Format_ARGB32_Premultiplied},  // 4.2 MiB: three large pages
        {5000, 40, QImage::Format_RGB888},     // lines padded to 4 bytes
        {333, 777, QImage::Format_RGB16},      {900, 900, QImage::Format_Grayscale8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " format " << int(c.format));
        QImage plain(c.w, c.h, c.format);
        QImage written = Make_Written_Image(QSize(c.w, c.h), c.format);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), plain.size());
        EXPECT_EQ(written.format(), plain.format());
        EXPECT_EQ(written.bytesPerLine(), plain.bytesPerLine());
        Paint(plain);
        Paint(written);
        EXPECT_EQ(written, plain);
        // A copy painted on leaves the original as it was.
        QImage copy = written;
        copy.setPixel(0, 0, 0xff00ff00u);
        EXPECT_EQ(written, plain);
        EXPECT_NE(copy, plain);
    }
    EXPECT_TRUE(Make_Written_Image(QSize(0, 10), QImage::Format_RGB32).isNull());
}

TEST(WrittenImage, TheKeptCopyOfALargeCanvasBeingPaintedOn) {
    QImage canvas = Make_Written_Image(QSize(800, 600), QImage::Format_RGB32);
    Paint(canvas);
    const QImage before = canvas.copy();
    Map_Draw_Record record;
    {
        QPainter p(&canvas);  // painting active: copied, not shared
        Save_Map_Bits(record, canvas, 0);
        p.fillRect(canvas.rect(), Qt::black);
    }
    ASSERT_EQ(record.Map_Bits.size(), 2u);
    EXPECT_EQ(record.Map_Bits[0], before);
    ASSERT_TRUE(Restore_Map_Bits(record, canvas, 0));
    EXPECT_EQ(canvas, before);
    // Saved again into the same memory.
    const uchar* kept = record.Map_Bits[0].constBits();
    {
        QPainter p(&canvas);
        p.fillRect(QRect(0, 0, 10, 10), Qt::green);
        Save_Map_Bits(record, canvas, 0);
    }
    EXPECT_EQ(record.Map_Bits[0].constBits(), kept);
    EXPECT_EQ(record.Map_Bits[0], canvas);
}

}  // namespace

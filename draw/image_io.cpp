/*
 * Reads and writes picture files through Qt's image reader and writer and turns every failure into
 * a message for the caller. The named loaders and savers only choose a format and quality for two
 * shared helpers, one for reading and one for writing. The legend export cuts a piece out of a
 * finished canvas image and passes it to the PNG path, either to a file or to bytes in memory, so
 * the canvas must be drawn first.
 */
#include "draw/image_io.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "common/file_util.h"
#include "draw/draw_context.h"
#include "draw/view_transform.h"

namespace {

Image_Result Failed(const char* what, const std::string& path, const QString& reason) {
    return {"画像ファイル「" + path + "」" + what + "（" + reason.toStdString() + "）"};
}

Image_Result Load(const std::string& path, QImage& box, const char* format) {
    QFile file;
    std::string reason;
    if (!Open_Image_File(path, file, reason)) return Failed("を読み込めません。", path, QString::fromStdString(reason));
    QImageReader reader(&file, format);
    // The reader goes by the format the caller passed, not by the file's content alone.
    reader.setDecideFormatFromContent(false);
    QImage img;
    if (!reader.read(&img) || img.isNull()) return Failed("を読み込めません。", path, reader.errorString());
    // Decoding went into a local image, so box changes only once the whole read has worked.
    box = img;
    return {};
}

Image_Result Save(const QImage& box, const std::string& path, const char* format, int quality) {
    if (box.isNull()) return {"画像ファイル「" + path + "」に書き込む画像がありません。"};
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return Failed("に書き込めません。", path, file.errorString());
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(box)) {
        // Cancelling drops the partly written data, so an existing file at path keeps its old
        // content.
        file.cancelWriting();
        return Failed("に書き込めません。", path, writer.errorString());
    }
    // Nothing appears under path until this commit; a failure while finishing the file shows up
    // here, so its result must be checked.
    if (!file.commit()) return Failed("に書き込めません。", path, file.errorString());
    return {};
}

}  // namespace

bool Open_Image_File(const std::string& path, QFile& file, std::string& reason) {
    const int fd = Open_Read_File(path, &reason);
    if (fd < 0) return false;
    // AutoCloseHandle makes the QFile own the descriptor once open succeeds; on failure it is
    // still ours and is closed below.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    reason = File_Read_Error_Text(0);
    return false;
}

Image_Result Get_Image_File_Size(const std::string& path, int32_t& width, int32_t& height) {
    QFile file;
    std::string reason;
    if (!Open_Image_File(path, file, reason)) return Failed("を読み込めません。", path, QString::fromStdString(reason));
    QImageReader reader(&file);
    const QByteArray fmt = reader.format().toLower();
    // An undetected format is empty and passes on purpose of this test: the read below then fails
    // and supplies the reason.
    if (!fmt.isEmpty() && fmt != "bmp" && fmt != "jpeg" && fmt != "jpg" && fmt != "png" && fmt != "gif")
        return {"画像ファイル「" + path + "」はBMP、JPEG、PNG、GIFのいずれでもありません。"};
    // The picture is decoded in full rather than only its header, so a file with a size but
    // unreadable pixels is refused.
    const QImage img = reader.read();
    if (img.isNull()) return Failed("を読み込めません。", path, reader.errorString());
    width = img.width();
    height = img.height();
    return {};
}

Image_Result Load_PNG(const std::string& path, QImage& box) { return Load(path, box, "png"); }
Image_Result Load_JPG(const std::string& path, QImage& box) { return Load(path, box, "jpeg"); }
Image_Result Save_PNG(const QImage& box, const std::string& path) { return Save(box, path, "PNG", -1); }
// Sets no quality, which matches the -1 (Qt's default) of Save_PNG; change both together or their
// bytes will differ.
Image_Result Encode_PNG(const QImage& box, const std::string& path, std::string& bytes) {
    if (box.isNull()) return {"画像ファイル「" + path + "」に書き込む画像がありません。"};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(box)) return Failed("に書き込めません。", path, writer.errorString());
    bytes.assign(data.constData(), std::size_t(data.size()));
    return {};
}
Image_Result Save_JPG(const QImage& box, const std::string& path, int quality) {
    // Without the clamp -1 would select Qt's default quality; here it becomes 0, and 120 becomes
    // 100.
    return Save(box, path, "JPEG", std::clamp(quality, 0, 100));
}

Image_Result Save_Legend_PNG(const QImage& canvas, double left, double top, double w, double h, const std::string& path,
                             double& out_width, double& out_height, std::string* png) {
    const int32_t iw = std::clamp(Round_Long(w), 0, 1 << 15), ih = std::clamp(Round_Long(h), 0, 1 << 15);
    // Both sizes are set before saving, so they are filled in even when the save fails. An area
    // 100 wide gives 120.
    out_width = iw + 20;
    out_height = ih + 20;
    QImage cover(iw + 20, ih + 20, QImage::Format_RGB32);
    cover.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&cover);
        p.drawImage(QPoint(10, 10), canvas, QRect(Round_Long(left), Round_Long(top), iw, ih));
    }
    return png ? Encode_PNG(cover, path, *png) : Save_PNG(cover, path);
}

Image_Result Save_Legend_PNG(const Draw_Context& c, const QImage& canvas, float position_x, float position_y,
                             bool follow_window, float box_width, float box_height, const std::string& path,
                             double& out_width, double& out_height, std::string* png) {
    double left, top;
    if (follow_window) {
        // Fractions of the canvas: 0.25 on a canvas 800 wide gives left = 200.
        left = double(canvas.width()) * position_x;
        top = double(canvas.height()) * position_y;
    } else {
        left = MapX_to_ScrX(c, position_x);
        top = MapY_to_ScrY(c, position_y);
    }
    const double scale = c.Map_View.View_Scale;
    // The box is in map units in both cases, so it is always scaled: 50 units at scale 2 give 100
    // pixels. The context must still hold the view the canvas was drawn with.
    return Save_Legend_PNG(canvas, left, top, scale * box_width, scale * box_height, path, out_width, out_height, png);
}

#include "draw/image_io.h"

#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "draw/draw_context.h"
#include "draw/view_transform.h"

namespace {

bool Load(const std::string& path, QImage& box, const char* format) {
    QImageReader reader(QString::fromStdString(path), format);
    reader.setDecideFormatFromContent(false);
    QImage img;
    if (!reader.read(&img) || img.isNull()) return false;
    box = img;
    return true;
}

bool Save(const QImage& box, const std::string& path, const char* format, int quality) {
    if (box.isNull()) return false;
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!box.save(&file, format, quality)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

bool Load_PNG(const std::string& path, QImage& box) { return Load(path, box, "png"); }
bool Load_JPG(const std::string& path, QImage& box) { return Load(path, box, "jpeg"); }
bool Save_PNG(const QImage& box, const std::string& path) { return Save(box, path, "PNG", -1); }
bool Save_JPG(const QImage& box, const std::string& path, int quality) {
    return Save(box, path, "JPEG", std::clamp(quality, 0, 100));
}

bool Save_Legend_PNG(const QImage& canvas, double left, double top, double w, double h, const std::string& path,
                     double& out_width, double& out_height) {
    const int32_t iw = std::clamp(Round_Long(w), 0, 1 << 15), ih = std::clamp(Round_Long(h), 0, 1 << 15);
    out_width = iw + 20;
    out_height = ih + 20;
    QImage cover(iw + 20, ih + 20, QImage::Format_RGB32);
    cover.fill(Qt::white);
    {
        QPainter p(&cover);
        p.drawImage(QPoint(10, 10), canvas, QRect(Round_Long(left), Round_Long(top), iw, ih));
    }
    return Save_PNG(cover, path);
}

bool Save_Legend_PNG(const Draw_Context& c, const QImage& canvas, float position_x, float position_y,
                     bool follow_window, float box_width, float box_height, const std::string& path,
                     double& out_width, double& out_height) {
    double left, top;
    if (follow_window) {
        left = double(canvas.width()) * position_x;
        top = double(canvas.height()) * position_y;
    } else {
        left = MapX_to_ScrX(c, position_x);
        top = MapY_to_ScrY(c, position_y);
    }
    const double w = double(c.Map_View.View_Scale) * box_width, h = double(c.Map_View.View_Scale) * box_height;
    return Save_Legend_PNG(canvas, left, top, w, h, path, out_width, out_height);
}

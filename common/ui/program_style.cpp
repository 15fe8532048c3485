#include "common/ui/program_style.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

const QString Style_Pictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// The picture as PNG, without asking the plug-ins; null when it is missing.
QImage Read_PNG(const QString& name) {
    QImageReader reader(name, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The margins of the group box's picture: its corners are drawn as they
// are, the rest stretched to the box.
constexpr int Group_Box_Margin = 6;
// Rows blended in one go, below the 96 at which the raster engine hands a
// blend to its thread pool.
constexpr int Rows_At_Once = 64;

QRgb Raw_Pixel(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

// True where `painter` draws on a raster image at whole pixels, one pixel
// to a device pixel, without antialiasing, opacity or another composition:
// there the frames below put down the style's own pixels.  (Smoothing
// stretched pictures changes nothing where what is stretched is uniform.)
bool Raster_At_Whole_Pixels(const QPainter* painter) {
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter->device()) return false;
    if (painter->device()->devicePixelRatio() != 1.0) return false;
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    return !painter->testRenderHint(QPainter::Antialiasing) && painter->opacity() == 1.0 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// True when the parts of `picture` that a border drawing stretches (the
// middle of each edge, the centre) repeat one pixel along the stretch:
// stretched by any amount, they are then the same as put together pixel by
// pixel.
bool Uniform_Between_Margins(const QImage& picture, int margin) {
    const int w = picture.width(), h = picture.height();
    if (w <= 2 * margin || h <= 2 * margin) return false;
    for (int y = 0; y < h; ++y)
        for (int x = margin + 1; x < w - margin; ++x)
            if (Raw_Pixel(picture, x, y) != Raw_Pixel(picture, margin, y)) return false;
    for (int y = margin + 1; y < h - margin; ++y)
        for (int x = 0; x < w; ++x)
            if (Raw_Pixel(picture, x, y) != Raw_Pixel(picture, x, margin)) return false;
    return true;
}

// The Fusion style's tab widget frame, in the colours it takes: the
// rectangle filled but for its last column and row; unless the tabs are
// at the bottom, a shadow along that last row and the frame one row
// shorter; the outline, and the inner line one pixel inside it, which the
// style draws translucent over the fill and is here the blend itself.
void Paint_Tab_Frame(QPainter& painter, const QRect& whole, bool south, QRgb fill, QRgb outline, QRgb inner,
                     QRgb shadow) {
    const QRect filled = whole.adjusted(0, 0, -1, -1);
    painter.fillRect(filled, QColor::fromRgba(fill));
    QRect frame = filled;
    if (!south) {
        frame.adjust(0, 0, 0, -1);
        painter.fillRect(QRect(whole.left(), whole.bottom(), whole.width(), 1),
                         QColor::fromRgba(qUnpremultiply(shadow)));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor::fromRgba(outline));
    painter.drawRect(frame);
    painter.setPen(QColor::fromRgba(inner));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
}

}  // namespace

Program_Style::Program_Style(QStyle* base) : QProxyStyle(base) {}

bool Program_Style::Fusion() const {
    return baseStyle() && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void Program_Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (element == PE_FrameGroupBox && option && painter && Fusion()) {
        Read_Group_Box_Frame();
        if (!group_box_frame_.isNull()) {
            // As the Fusion style frames a group box: below its title, or
            // nearly from the top when it has neither title nor check box.
            constexpr int top_gap = 3;
            int top = top_gap;
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            if (!box || box->isCheckable() || !box->title().isEmpty())
                top = std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                      top_gap;
            const QRect target = option->rect.adjusted(0, top, 0, 0);
            if (!Draw_Group_Box_Frame(painter, target))
                qDrawBorderPixmap(painter, target,
                                  QMargins(Group_Box_Margin, Group_Box_Margin, Group_Box_Margin, Group_Box_Margin),
                                  group_box_frame_);
            return;
        }
    }
    if (element == PE_FrameTabWidget && option && painter && Fusion() && Draw_Tab_Frame(option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void Program_Style::Read_Group_Box_Frame() const {
    if (group_box_frame_read_) return;
    group_box_frame_read_ = true;
    const QImage image = Read_PNG(Style_Pictures + QStringLiteral("fusion_groupbox.png"));
    if (image.isNull()) return;
    group_box_frame_ = QPixmap::fromImage(image);
    group_box_uniform_ = group_box_frame_.devicePixelRatio() == 1.0 &&
                         Uniform_Between_Margins(image.convertToFormat(QImage::Format_ARGB32), Group_Box_Margin);
}

bool Program_Style::Draw_Group_Box_Frame(QPainter* painter, const QRect& target) const {
    const int m = Group_Box_Margin, w = target.width(), h = target.height();
    if (!group_box_uniform_ || w <= 2 * m || h <= 2 * m || !Raster_At_Whole_Pixels(painter)) return false;
    const int pw = group_box_frame_.width(), ph = group_box_frame_.height();
    const QMargins sides(m, 0, m, 0);
    // One band of rows of the picture drawn over one band of the box, its
    // left and right margins as they are and the rest stretched: what the
    // whole drawing puts there, the stretched parts being uniform.
    auto band = [&](int top, int rows, int picture_top, int picture_rows) {
        qDrawBorderPixmap(painter, QRect(target.left(), top, w, rows), sides, group_box_frame_,
                          QRect(0, picture_top, pw, picture_rows), sides, QTileRules());
    };
    band(target.top(), m, 0, m);
    for (int top = target.top() + m, end = target.bottom() + 1 - m; top < end; top += Rows_At_Once)
        band(top, std::min(Rows_At_Once, end - top), m, ph - 2 * m);
    band(target.bottom() + 1 - m, m, ph - m, m);
    return true;
}

const Program_Style::Tab_Frame_Colours& Program_Style::Tab_Frame_Colours_For(const QStyleOptionTabWidgetFrame& option,
                                                                             bool south, const QWidget* widget) const {
    const qint64 key = option.palette.cacheKey();
    for (const Tab_Frame_Colours& c : tab_frame_colours_)
        if (c.Palette_Key == key && c.State == option.state && c.South == south) return c;
    if (tab_frame_colours_.size() >= 8) tab_frame_colours_.erase(tab_frame_colours_.begin());
    Tab_Frame_Colours c;
    c.Palette_Key = key;
    c.State = option.state;
    c.South = south;
    // The style draws a small frame (too few rows to reach the thread
    // pool); its colours are read off it, and the frame drawn here with
    // them must come out the same, pixel for pixel.
    constexpr int side = 10;
    QStyleOptionTabWidgetFrame small(option);
    small.rect = QRect(0, 0, side, side);
    QImage theirs(side, side, QImage::Format_ARGB32_Premultiplied);
    theirs.fill(Qt::transparent);
    {
        QPainter p(&theirs);
        baseStyle()->drawPrimitive(PE_FrameTabWidget, &small, &p, widget);
    }
    c.Fill = Raw_Pixel(theirs, 4, 4);
    c.Outline = Raw_Pixel(theirs, 0, 4);
    c.Inner = Raw_Pixel(theirs, 1, 4);
    c.Shadow = south ? 0 : Raw_Pixel(theirs, 4, side - 1);
    if (qAlpha(c.Fill) == 255 && qAlpha(c.Outline) == 255 && qAlpha(c.Inner) == 255) {
        QImage mine(side, side, QImage::Format_ARGB32_Premultiplied);
        mine.fill(Qt::transparent);
        {
            QPainter p(&mine);
            Paint_Tab_Frame(p, small.rect, south, c.Fill, c.Outline, c.Inner, c.Shadow);
        }
        c.Valid = mine == theirs;
    }
    tab_frame_colours_.push_back(c);
    return tab_frame_colours_.back();
}

bool Program_Style::Draw_Tab_Frame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    if (!frame || option->rect.width() < 4 || option->rect.height() < 4 || !Raster_At_Whole_Pixels(painter))
        return false;
    const bool south = frame->shape == QTabBar::RoundedSouth;
    const Tab_Frame_Colours& c = Tab_Frame_Colours_For(*frame, south, widget);
    if (!c.Valid) return false;
    painter->save();
    Paint_Tab_Frame(*painter, option->rect, south, c.Fill, c.Outline, c.Inner, c.Shadow);
    painter->restore();
    return true;
}

QIcon Program_Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    const bool right_to_left = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    if (icon == SP_ToolBarHorizontalExtensionButton && !right_to_left && Fusion()) {
        if (!menu_extension_read_) {
            menu_extension_read_ = true;
            QIcon made;
            for (int size : {8, 16, 32}) {
                const QImage image = Read_PNG(Style_Pictures + QStringLiteral("toolbar-ext-h-%1.png").arg(size));
                if (image.isNull()) {
                    made = QIcon();
                    break;
                }
                made.addPixmap(QPixmap::fromImage(image));
            }
            menu_extension_ = made;
        }
        if (!menu_extension_.isNull()) return menu_extension_;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void Install_Program_Style(QApplication& app) {
    // Over the style the application chose (the platform's, or the one
    // the user named with -style or QT_STYLE_OVERRIDE).
    QStyle* chosen = app.style();
    if (dynamic_cast<Program_Style*>(chosen)) return;
    QApplication::setStyle(new Program_Style(chosen));
}

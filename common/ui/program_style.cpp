#include "common/ui/program_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <qdrawutil.h>

namespace {

const QString Style_Pictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// The picture as PNG, without asking the plug-ins; null when it is missing.
QImage Read_PNG(const QString& name) {
    QImageReader reader(name, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

Program_Style::Program_Style(QStyle* base) : QProxyStyle(base) {}

bool Program_Style::Fusion() const {
    return baseStyle() && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void Program_Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (element == PE_FrameGroupBox && option && painter && Fusion()) {
        if (!group_box_frame_read_) {
            group_box_frame_read_ = true;
            const QImage image = Read_PNG(Style_Pictures + QStringLiteral("fusion_groupbox.png"));
            if (!image.isNull()) group_box_frame_ = QPixmap::fromImage(image);
        }
        if (!group_box_frame_.isNull()) {
            // As the Fusion style frames a group box: below its title, or
            // nearly from the top when it has neither title nor check box.
            constexpr int top_gap = 3;
            int top = top_gap;
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            if (!box || box->isCheckable() || !box->title().isEmpty())
                top = std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                      top_gap;
            qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), group_box_frame_);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon Program_Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    const bool right_to_left =
        option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    if (icon == SP_ToolBarHorizontalExtensionButton && !right_to_left && Fusion()) {
        if (!menu_extension_read_) {
            menu_extension_read_ = true;
            QIcon made;
            for (int size : {8, 16, 32}) {
                const QImage image =
                    Read_PNG(Style_Pictures + QStringLiteral("toolbar-ext-h-%1.png").arg(size));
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

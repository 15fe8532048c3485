/*
 * Edits the three rotation angles and the zoom of a 3-D view and shows a small wire sketch of the
 * result. Set3D_Form_Values ties the window to a drawing context and fills the controls from it.
 * Scroll bar and text box edits both end in Changed, which writes the value into that context and
 * redraws the sketch. The window keeps only a pointer to the context, so the context must outlive
 * its use here.
 */
#include "output/ui/set3d_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "output/view_values.h"

namespace {
const char* const Captions[4] = {"Ｘ軸回転： 　　　°", "Ｙ軸回転： 　　　°", "Ｚ軸回転： 　　　°",
                                 "拡大率　： 　　　％"};

// Maps a row number to its setting, in the same order as Captions, txtTurn and scrTurn. It returns
// a reference, so assigning to the result changes the view itself.
int16_t& Field(View_3D_Setting& v, int i) {
    return i == 0 ? v.Angle_X : i == 1 ? v.Angle_Y : i == 2 ? v.Angle_Z : v.Zoom;
}
}  // namespace

frmSet3D::frmSet3D(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSet3D");
    setWindowTitle(QString::fromUtf8("３Ｄ設定"));
    setModal(false);
    Size_Twips(this, 6300, 2400);
    setFixedSize(size());
    Frame1 = Put<QGroupBox>(this, "Frame1", "角度設定", 120, 60, 3300, 2160);
    for (int i = 0; i < 4; ++i) {
        auto* label = Put<QLabel>(Frame1, {}, QString::fromUtf8(Captions[i]), 120, 300 + i * 460, 1500, 260);
        txtTurn[size_t(i)] = Put<QLineEdit>(Frame1, Indexed("txtTurn", i), nullptr, 1000, 270, 500, 300);
        txtTurn[size_t(i)]->move(txtTurn[size_t(i)]->x(), label->y() - 2);
        txtTurn[size_t(i)]->installEventFilter(this);
        scrTurn[size_t(i)] = Put<QScrollBar>(Frame1, Indexed("scrTurn", i), nullptr, 1700, 300 + i * 460, 1450, 260);
        scrTurn[size_t(i)]->setOrientation(Qt::Horizontal);
        // One bar step stands for 5 units: -72 to 72 gives -360 to 360 degrees, and 0 to 60 gives
        // a zoom of 0 to 300 percent.
        scrTurn[size_t(i)]->setRange(i < 3 ? -72 : 0, i < 3 ? 72 : 60);
        scrTurn[size_t(i)]->setSingleStep(1);
        scrTurn[size_t(i)]->setPageStep(1);
        // Without tracking, valueChanged waits until the slider is released. While it is dragged,
        // sliderMoved updates only the text, and the view and the sketch follow at the release.
        scrTurn[size_t(i)]->setTracking(false);
        connect(scrTurn[size_t(i)], &QScrollBar::valueChanged, this, [this, i](int v) { Changed(i, v); });
        connect(scrTurn[size_t(i)], &QScrollBar::sliderMoved, this,
                [this, i](int v) { txtTurn[size_t(i)]->setText(QString::number(5 * v)); });
    }
    picSet3D = Put<QLabel>(this, "picSet3D", nullptr, 3540, 120, 2640, 2100);
}

void frmSet3D::Set3D_Form_Values(Draw_Context& ctx, int32_t canvas_width, int32_t canvas_height) {
    ctx_ = &ctx;
    canvas_w_ = canvas_width;
    canvas_h_ = canvas_height;
    if (ctx.View_3D.On != -1) {
        hide();
        return;
    }
    int32_t w = canvas_width, h = canvas_height;
    // w and h go in as the canvas size and come back as the picture size, fitted to the frame's
    // dimensions.
    View3D_Sample_Size(w, h, Frame1->width(), Frame1->height());
    // Centres the picture on the frame's height: a frame at y 10, 140 high, with a picture 100
    // high gives 10 + 70 - 50 = 30. The lower bound of 1 keeps the picture from being empty.
    picSet3D->setGeometry(picSet3D->x(), Frame1->y() + Frame1->height() / 2 - h / 2, std::max(w, 1), std::max(h, 1));
    // Opened beside the map it turns, never over it; moved by the user it stays.
    if (isHidden() && parentWidget()) Place_Beside_Window(this, parentWidget()->window());
    show();
    for (int i = 0; i < 4; ++i) {
        const int16_t v = Field(ctx.View_3D, i);
        txtTurn[size_t(i)]->setText(QString::number(v));
        // Rounds to the nearest bar step: 32 / 5.0 = 6.4 gives 6. If this moves the bar,
        // valueChanged runs Changed, which stores 30 in the view and the box.
        scrTurn[size_t(i)]->setValue(int(std::lround(v / 5.0)));
    }
    // Called directly because bars that already have the right value send no signal, while the
    // canvas size or the context may be new.
    prt3DSample();
}

// The one place where the controls write to the view. Before a context is set, only the text
// follows the bar.
void frmSet3D::Changed(int i, int value) {
    txtTurn[size_t(i)]->setText(QString::number(5 * value));
    if (!ctx_) return;
    Field(ctx_->View_3D, i) = int16_t(5 * value);
    prt3DSample();
}

void frmSet3D::prt3DSample() {
    // The canvas sizes are divisors in the scaling below, so zero must not get past here.
    if (!ctx_ || picSet3D->width() <= 0 || canvas_w_ <= 0 || canvas_h_ <= 0) return;
    QImage img(picSet3D->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    const std::array<Device_Point, 5> p = View3D_Sample_Points(*ctx_);
    QPainter g(&img);
    // The canvas's pixel coordinates drawn into the picture unchanged.
    g.scale(double(img.width()) / canvas_w_, double(img.height()) / canvas_h_);
    auto line = [&](int a, int b, QColor c, int width) {
        g.setPen(QPen(c, width));
        g.drawLine(p[size_t(a)].X, p[size_t(a)].Y, p[size_t(b)].X, p[size_t(b)].Y);
    };
    const QColor red(128, 0, 0), fore = palette().color(QPalette::WindowText);
    // Point 0 is joined to each of the other four in red. Points 1 to 4 form a closed outline in
    // the text colour, with the edges 1-2 and 4-1 drawn thicker.
    line(0, 1, red, 1);
    line(1, 2, fore, 2);
    line(2, 0, red, 1);
    line(2, 3, fore, 1);
    line(3, 0, red, 1);
    line(3, 4, fore, 1);
    line(4, 0, red, 1);
    line(4, 1, fore, 2);
    g.end();
    picSet3D->setPixmap(QPixmap::fromImage(img));
}

bool frmSet3D::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 4; ++i) {
        if (watched != txtTurn[size_t(i)]) continue;
        QLineEdit* box = txtTurn[size_t(i)];
        if (event->type() == QEvent::FocusIn) {
            box->setStyleSheet("background: rgb(255, 255, 0)");
            // The old text is kept before the box is cleared, because leaving the box passes it to
            // View3D_Text_Value along with what was typed. edit_box_ tells the arrow keys where
            // they start from.
            saved_text_ = box->text().toStdString();
            box->clear();
            edit_box_ = i;
        } else if (event->type() == QEvent::FocusOut) {
            box->setStyleSheet("background: rgb(255, 255, 255)");
            const int16_t v = View3D_Text_Value(i, box->text().toStdString(), saved_text_);
            box->setText(QString::number(v));
            // Integer division drops the remainder, so 47 sets the bar to 9. A bar that moves
            // passes the value on through Changed, as 45.
            scrTurn[size_t(i)]->setValue(v / 5);
        } else if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            // keyPressEvent accepts only the keys it handles. For others this returns false, and
            // the box receives them as ordinary typing.
            return event->isAccepted();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Moves between the boxes. Adding 3 modulo 4 steps back without going negative, so up from box 0
// leads to 3, and down from 3 leads to 0. Enter and Escape put the focus on the first bar, which
// makes the box finish its edit through FocusOut. The base class is not called, so Escape does not
// close the dialog from here.
void frmSet3D::keyPressEvent(QKeyEvent* e) {
    e->ignore();
    if (saved_text_ == "\r") return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: scrTurn[0]->setFocus(); break;
    case Qt::Key_Up: txtTurn[size_t((edit_box_ + 3) % 4)]->setFocus(); break;
    case Qt::Key_Down: txtTurn[size_t((edit_box_ + 1) % 4)]->setFocus(); break;
    default: return;
    }
    e->accept();
}

void frmSet3D::closeEvent(QCloseEvent* e) {
    // The close box switches the 3-D view off; the program only hides the window.
    e->ignore();
    // The window stays visible until the receiver acts; Set3D_Form_Values hides it when called
    // with View_3D.On other than -1.
    emit Closed_By_User();
}

/*
 * Runs a scrollable, zoomable map view whose content a derived window draws. Redraw fits the
 * shared view to the picture size, has Draw_Map paint into picture_ and asks the picture widget to
 * show it. Mouse events travel from that widget through its callbacks to the form, which handles
 * the zoom modes itself and passes the pick mode to the Map_ methods. A derived window has to call
 * Build_Map_View before Redraw or a mode change, since both use picMap.
 */
#include "elevation/ui/index_map_form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "draw/canvas.h"
#include "draw/draw_context.h"
#include "draw/view_fit.h"

namespace {

// A magnifier with a plus or a minus for the zoom modes.
QCursor Zoom_Cursor(bool in) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
    if (in) p.drawLine(QPointF(12, 7), QPointF(12, 17));
    p.end();
    // The hot spot is the centre of the lens, so a click zooms about the point seen there and not
    // the corner of the cursor.
    return QCursor(pm, 12, 12);
}

}  // namespace

// Keeps a reference to the form's picture_, so a new image assigned by Redraw is seen without
// telling the widget. The image must outlive it.
Index_Map_Picture::Index_Map_Picture(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    // Without tracking, moves would arrive only while a button is held, and windows could not
    // follow the bare pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Index_Map_Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An opaque widget gets no background from Qt, so the area the image does not cover has to be
    // filled here.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}
void Index_Map_Picture::mousePressEvent(QMouseEvent* e) {
    // Calling an empty std::function throws, so an event without a handler is dropped.
    if (Press) Press(e);
}
void Index_Map_Picture::mouseMoveEvent(QMouseEvent* e) {
    if (Move) Move(e);
}
void Index_Map_Picture::mouseReleaseEvent(QMouseEvent* e) {
    if (Release) Release(e);
}

// Only binds the view and does not use it: frmMeshIndexMap passes the view of a member that is
// constructed after this base.
Index_Map_Form::Index_Map_Form(Index_Map_View& view, const Style_Presets& styles, QWidget* parent)
    : QDialog(parent), view_(view), styles_(styles) {}

void Index_Map_Form::Build_Map_View(double left, double top, double width, double height, double buttons_left,
                                    double buttons_top) {
    picMapOuter = Put<QWidget>(this, "picMapOuter", nullptr, left, top, width, height);
    picMap = new Index_Map_Picture(picture_, picMapOuter);
    picMap->setObjectName("picMap");
    picHScroll = new QWidget(picMapOuter);
    picHScroll->setObjectName("picHScroll");
    picVScroll = new QWidget(picMapOuter);
    picVScroll->setObjectName("picVScroll");
    Put_Array<QPushButton>(cmdHScroll, picHScroll, "cmdHScroll", {"＜＜＜", "＜＜", "＜", "＞", "＞＞", "＞＞＞"}, 0, 0,
                           300, 300, 0, 0);
    Put_Array<QPushButton>(cmdVScroll, picVScroll, "cmdVScroll", {"∧∧∧", "∧∧", "∧", "∨", "∨∨", "∨∨∨"}, 0, 0, 300,
                           300, 0, 0);
    for (int i = 0; i < 6; ++i) {
        for (bool horizontal : {true, false}) {
            QPushButton* b = horizontal ? cmdHScroll[size_t(i)] : cmdVScroll[size_t(i)];
            // Keeps Enter in the dialog from pressing a scroll button; the tab-only policy below
            // keeps a click from giving it the focus.
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::TabFocus);
            connect(b, &QPushButton::clicked, this, [this, horizontal, i] {
                // i runs from the longest arrow towards the left or top (0) to the longest towards
                // the right or bottom (5), so the caption order must match what Scroll expects.
                view_.Scroll(horizontal, int16_t(i));
                (horizontal ? picHScroll : picVScroll)->setFocus();
                Redraw();
            });
        }
    }
    QFont small = cmdVScroll[0]->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    for (QPushButton* b : cmdVScroll) b->setFont(small);
    for (QPushButton* b : cmdHScroll) b->setFont(small);
    cmdPrintAll = Put_Button(picMapOuter, "cmdPrintAll", "◎", 0, 0, 300, 300);
    cmdPrintAll->setToolTip("全体を表示します");
    cmdLarge = Put_Button(this, "cmdLarge", "拡大", buttons_left, buttons_top, 1000, 400);
    cmdLarge->setToolTip("拡大したい部分をクリックします");
    cmdSmall = Put_Button(this, "cmdSmall", "縮小", buttons_left, buttons_top + 450, 1000, 400);
    cmdSmall->setToolTip("縮小したい部分をクリックします");
    connect(cmdPrintAll, &QPushButton::clicked, this, [this] {
        view_.Whole();
        Redraw();
    });
    connect(cmdLarge, &QPushButton::clicked, this, [this] { Set_Mode(Index_Mode_Zoom_In); });
    connect(cmdSmall, &QPushButton::clicked, this, [this] { Set_Mode(Index_Mode_Zoom_Out); });

    picMap->Press = [this](QMouseEvent* e) {
        if (e->button() == Qt::RightButton) {
            Set_Mode(Index_Mode_Pick);
            return;
        }
        if (view_.Mouse_Mode == Index_Mode_Pick) {
            Map_Down(e);
            return;
        }
        const QPoint p = e->position().toPoint();
        view_.Zoom_At(Map_X(p.x()), Map_Y(p.y()));
        Redraw();
    };
    picMap->Move = [this](QMouseEvent* e) { Map_Move(e); };
    picMap->Release = [this](QMouseEvent* e) {
        // A right press has already switched to the pick mode when its release arrives, so the
        // button is tested too or Map_Up would get a release without its Map_Down.
        if (view_.Mouse_Mode == Index_Mode_Pick && e->button() != Qt::RightButton) Map_Up(e);
    };
    Arrange();
}

void Index_Map_Form::Arrange() {
    // A resize can come before Build_Map_View has made the children.
    if (!picMapOuter) return;
    const int strip = 24, vstrip = 44;
    const MapView_Layout l = Arrange_MapView_Controls(picMapOuter->width(), picMapOuter->height(), strip, vstrip, 0);
    auto place = [](QWidget* w, const Control_Box& b) {
        w->setGeometry(int(b.Left), int(b.Top), int(b.Width), int(b.Height));
    };
    place(picMap, l.Map_Picture);
    place(picHScroll, l.Bottom_Strip);
    place(picVScroll, l.Right_Strip);
    place(cmdPrintAll, l.Corner_Button);
    for (size_t i = 0; i < 6; ++i) {
        // The buttons are children of their strips, so their place across the strip is 0 and only
        // the place along it comes from the layout.
        cmdHScroll[i]->setGeometry(int(l.Bottom_Buttons[i].Left), 0, int(l.Bottom_Buttons[i].Width), strip);
        cmdVScroll[i]->setGeometry(0, int(l.Right_Buttons[i].Top), vstrip, int(l.Right_Buttons[i].Height));
    }
}

void Index_Map_Form::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Arrange();
}

void Index_Map_Form::Set_Mode(int32_t mode) {
    view_.Mouse_Mode = mode;
    if (mode == Index_Mode_Pick)
        picMap->unsetCursor();
    else
        picMap->setCursor(Zoom_Cursor(mode == Index_Mode_Zoom_In));
}

// accept and reject both end up here, so the mode is reset on OK and Cancel alike.
void Index_Map_Form::done(int r) {
    // A zoom mode ends with the window.
    Set_Mode(Index_Mode_Pick);
    QDialog::done(r);
}

void Index_Map_Form::Redraw() {
    const int w = picMap->width(), h = picMap->height();
    if (picture_.size() != QSize(w, h)) picture_ = QImage(w, h, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    // When the view cannot be fitted, the picture stays plain white. The painter lives only in
    // this block, so it has let go of picture_ before a later Redraw can replace the image.
    if (view_.Fit(w, h)) {
        Draw_Context ctx{styles_};
        ctx.Map_View = view_.View;
        QPainter p(&picture_);
        Draw_Canvas dc(p, ctx);
        Draw_Map(dc);
    }
    picMap->update();
}

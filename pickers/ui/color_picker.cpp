/*
 * Lets the user pick one colour from a fixed palette or from the system dialog. Both routes end in
 * Choose, which stores Color before it closes the dialog, so Show_Color_Dialog can read it once
 * the modal run returns. Mouse movement drives a single highlight index: the event filter sets it
 * over a swatch, the dialog's own move handler clears it, and paintEvent draws the frame from it.
 */
#include "pickers/ui/color_picker.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/placement.h"
#include "pickers/ui/picker_widgets.h"
#include "styles/picker_rules.h"

frmColor::frmColor(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmColor", QString::fromUtf8("色の指定"), 3645, 2760);
    setMouseTracking(true);
    const double W = 375, H = 255;
    const auto colours = Color_Palette();
    for (int i = 0; i < 56; ++i) {
        // Swatches fill column by column: index 9 lands in column 1, row 2.
        const int c = i / 7, r = i % 7;
        auto* box = new Sample_Box(this, Indexed("picCol", i), W / 2 + 1.1 * W * c, W / 2 + 1.1 * H * r, W, H);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->Set_Color(colours[i]);
        // Without tracking, Qt reports moves only while a button is held, and hovering would not
        // highlight.
        box->setMouseTracking(true);
        box->installEventFilter(this);
        connect(box, &Sample_Box::clicked, this, [this, box] { Choose(box->Color()); });
        picCol[i] = box;
    }
    cmdDetailColor = Put_Button(this, "cmdDetailColor", "詳細", 1680, 2280, 735, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2640, 2280, 735, 375);
    connect(cmdDetailColor, &QPushButton::clicked, this, [this] {
        int32_t c = 0;
        if (Choose_Color(this, c)) Choose(c);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
}

void frmColor::Choose(int32_t colour) {
    Color = colour;
    done(Accepted);
}

void frmColor::Highlight(int index) {
    // Moves within one swatch stop here and cause no repaint.
    if (highlighted_ == index) return;
    if (highlighted_ >= 0) picCol[highlighted_]->setFrameStyle(QFrame::Box | QFrame::Plain);
    highlighted_ = index;
    if (index >= 0) picCol[index]->setFrameStyle(QFrame::NoFrame);
    update();
}

bool frmColor::eventFilter(QObject* watched, QEvent* event) {
    // A move over a swatch highlights it and goes no further: the window's
    // own move handler clears the highlight.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        for (int i = 0; i < 56; ++i)
            if (watched == picCol[i]) {
                Highlight(i);
                return event->type() == QEvent::MouseMove;
            }
    return QDialog::eventFilter(watched, event);
}

void frmColor::mouseMoveEvent(QMouseEvent* e) {
    Highlight(-1);
    QDialog::mouseMoveEvent(e);
}

void frmColor::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (highlighted_ < 0) return;
    // The highlighted swatch loses its own border and gets a black frame
    // one pixel outside it.
    QPainter p(this);
    p.setPen(Qt::black);
    // drawRect reaches one pixel past the rectangle's width: a swatch covering x 10 to 29 gets its
    // lines at 9 and 30.
    p.drawRect(picCol[highlighted_]->geometry().adjusted(-1, -1, 0, 0));
}

void frmColor::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

// Escape and closing the window act like the cancel button. Its handler calls done, since calling
// reject there would recurse.
void frmColor::reject() { cmdCancel->click(); }

bool Show_Color_Dialog(int32_t& colour, QWidget* owner) {
    frmColor d(owner);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    colour = d.Color;
    return true;
}

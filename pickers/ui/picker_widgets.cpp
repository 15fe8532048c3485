/*
 * Draws style samples into a blank image the size of a box's inside and shows them as its pixmap,
 * and runs the pickers' common window behaviour. Esc and the close box go through the Cancel
 * button when one is set, so leaving by them runs the same handler as a click on it.
 */
#include "pickers/ui/picker_widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/tile_pattern.h"

Sample_Box::Sample_Box(QWidget* parent, const QString& name, double left, double top, double width, double height)
    : QLabel(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    Place_Twips(this, left, top, width, height);
    Set_Color(0xFFFFFF);
}

// The low byte is red, then green, then blue: 255 is red and 0xFF0000 blue. The sample image is
// dropped too, as it would cover the new background.
void Sample_Box::Set_Color(int32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
    setPalette(p);
    image_ = QImage();
    setPixmap(QPixmap());
}

void Sample_Box::Show_Image(const QImage& image) {
    image_ = image;
    setPixmap(QPixmap::fromImage(image));
}

QImage Sample_Box::Blank() const {
    QImage img(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void Sample_Box::Show_Line_Sample(const Line_Pattern& pattern) {
    QImage img = Blank();
    Draw_LinePattern_Sample(img, pattern, Current_Draw_Context);
    Show_Image(img);
}

void Sample_Box::Show_Tile_Sample(const Tile_Pattern& tile) {
    QImage img = Blank();
    Draw_Tile_Sample(img, tile, Current_Draw_Context);
    Show_Image(img);
}

void Sample_Box::Show_Mark_Sample(const Mark_Info& mark) {
    QImage img = Blank();
    Draw_Mark_Sample(img, mark, Current_Draw_Context);
    Show_Image(img);
}

void Sample_Box::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Letting go outside the box gives no click, so a press can be taken back by dragging away.
    if (isEnabled() && rect().contains(e->position().toPoint())) emit clicked();
}

Picker_Dialog::Picker_Dialog(QWidget* parent, const char* name, const char* caption, double width, double height)
    : QDialog(parent) {
    Set_Form(this, name, QString::fromUtf8(caption), width, height);
}

void Picker_Dialog::Finish(bool chosen) { done(chosen ? Accepted : Rejected); }

void Picker_Dialog::setVisible(bool visible) {
    // Only the change from hidden to shown moves the window; showing it again while open leaves it
    // in place.
    if (visible && !isVisible()) Form_Position_at_Cursor(this, 0);
    QDialog::setVisible(visible);
}

void Picker_Dialog::closeEvent(QCloseEvent* e) {
    // The close is refused here because the button's handler closes the window itself.
    e->ignore();
    if (Cancel_Button)
        Cancel_Button->click();
    else
        Finish(false);
}

void Picker_Dialog::reject() {
    if (Cancel_Button)
        Cancel_Button->click();
    else
        Finish(false);
}

void Picker_Dialog::Enter_Moves_Focus_To(QPushButton* button) {
    enter_target_ = button;
    button->setDefault(true);
    // Reaches only the children that exist now, so call it after the controls are built.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool Picker_Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (enter_target_ && event->type() == QEvent::KeyPress && watched != enter_target_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter_target_->setFocus();
            // Swallowed, or the dialog would press its default button on the same key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Run_Picker(QDialog& dialog) { return Run_Modal(dialog) == QDialog::Accepted; }

/*
 * Asks for a new picture size and hands it back only when it passes the checks. The constructor
 * fills the boxes from the present size and wires the buttons. The event filter notes a box's
 * value on entry and calls Leave on exit, which settles the box and, through the ratio setting,
 * its partner. OK settles a box still in use, validates both values and stores them in the Chosen_
 * fields, which Show_Print_Size_Dialog copies out after acceptance.
 */
#include "output/ui/size_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "output/picture_size.h"

namespace {


}  // namespace

frmPrintSizeChange::frmPrintSizeChange(int32_t width, int32_t height, QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmPrintSizeChange", Qs("地図画面サイズ変更"), 4335, 2955);
    const char* names[2] = {"横方向", "縦方向"};
    for (int i = 0; i < 2; ++i) {
        Put<QLabel>(this, {}, names[i], 120, 180 + i * 420, 840, 270);
        txtSize[i] = Put<QLineEdit>(this, Indexed("txtSize", i), nullptr, 960, 135 + i * 420, 1080, 315);
        txtSize[i]->setAlignment(Qt::AlignRight);
        txtSize[i]->installEventFilter(this);
        Put<QLabel>(this, {}, "ピクセル", 2100, 180 + i * 420, 720, 270);
    }
    txtSize[0]->setText(QString::number(width));
    txtSize[1]->setText(QString::number(height));
    // Taken once from the opening size and not updated by edits, so pressing the presets in turn
    // works from the same area: 800 x 600 gives 480000 each time.
    picture_area_ = width * height;
    chkTateYoko = Put<QCheckBox>(this, "chkTateYoko", Qs("縦横比を固定"), 120, 1020, 1800, 285);
    chkTateYoko->setChecked(true);
    const char* a4[2] = {"A4横方向", "A4縦方向"};
    for (int i = 0; i < 2; ++i) {
        cmdA4[i] = Put<QPushButton>(this, Indexed("cmdA4", i), Qs(a4[i]), 2940, 120 + i * 450, 1275, 375);
        // Without auto-default, Enter typed in a size box cannot press this button.
        cmdA4[i]->setAutoDefault(false);
        connect(cmdA4[i], &QPushButton::clicked, this, [this, i] {
            int32_t w = Size_Box_Value(txtSize[0]->text().toStdString());
            int32_t h = Size_Box_Value(txtSize[1]->text().toStdString());
            // On failure both boxes keep their text.
            if (!A4_Picture_Size(i, w, h, picture_area_)) return;
            txtSize[0]->setText(QString::number(w));
            txtSize[1]->setText(QString::number(h));
        });
    }
    auto* frame = Put<QGroupBox>(this, "framPosition", Qs("位置"), 120, 1380, 2700, 1455);
    const char* places[3] = {"現状のまま", "センタリング", "左上に合わせる"};
    for (int i = 0; i < 3; ++i) {
        optPosition[i] =
            Put<QRadioButton>(frame, Indexed("optPosition", i), Qs(places[i]), 180, 270 + i * 360, 2400, 300);
    }
    optPosition[1]->setChecked(true);
    cmdOk = Put<QPushButton>(this, "cmdOk", "OK", 2940, 2040, 1275, 375);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", Qs("キャンセル"), 2940, 2460, 1275, 375);
    cmdCancel->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // A box still being edited is left first, so its value is checked.
        for (int i = 0; i < 2; ++i)
            if (txtSize[i]->hasFocus()) Leave(i);
        const int32_t w = Size_Box_Value(txtSize[0]->text().toStdString());
        const int32_t h = Size_Box_Value(txtSize[1]->text().toStdString());
        // A size below 1 keeps the dialog open without a message; a refusal from
        // Check_Picture_Size also keeps it open but shows its text.
        if (w < 1 || h < 1) return;
        const std::string refused = Check_Picture_Size(w, h);
        if (!refused.empty()) {
            Show_MsgBox(refused, 1);
            return;
        }
        Chosen_Width = w;
        Chosen_Height = h;
        // The radio buttons share one group box, so Qt keeps them exclusive and a single index is
        // stored.
        for (int i = 0; i < 3; ++i)
            if (optPosition[i]->isChecked()) Chosen_Position = i;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Settles box i after an edit; 1 - i is the other box. The partner is rewritten only when its
// number changes. Storing the settled value as the new starting point matters because OK can call
// this before the focus-out event does: the second call then sees no further edit.
void frmPrintSizeChange::Leave(int i) {
    const int32_t v = Size_Box_Value(txtSize[i]->text().toStdString());
    const int32_t other = Size_Box_Value(txtSize[1 - i]->text().toStdString());
    const Size_Leave_Result r = Leave_Size_Box(v, size_before_edit_, other, chkTateYoko->isChecked());
    txtSize[i]->setText(QString::number(r.Value));
    if (r.Other != other) txtSize[1 - i]->setText(QString::number(r.Other));
    size_before_edit_ = r.Value;
}

bool frmPrintSizeChange::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtSize[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            size_before_edit_ = Size_Box_Value(txtSize[i]->text().toStdString());
            // Deferred to the next event loop pass, because the box handles the focus and any
            // mouse click after this filter and would drop a selection made now.
            QTimer::singleShot(0, txtSize[i], &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            Leave(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}


void frmPrintSizeChange::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

bool Show_Print_Size_Dialog(QWidget* parent, int32_t width, int32_t height, int32_t& new_width, int32_t& new_height,
                            int32_t& position) {
    frmPrintSizeChange d(width, height, parent);
    // On any other result the caller's three output variables stay untouched.
    if (Run_Modal(d) != QDialog::Accepted) return false;
    new_width = d.Chosen_Width;
    new_height = d.Chosen_Height;
    position = d.Chosen_Position;
    return true;
}

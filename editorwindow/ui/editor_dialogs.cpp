/*
 * Holds two small modal dialogs: one takes a real distance and its unit as text, the other chooses
 * how precisely distance and direction are treated on a map. The scale dialog belongs to the
 * caller, and Show_Scale_Input fills it, runs it and copies the texts back only after OK. The
 * precision dialog is created for a single call and writes straight into the caller's structure
 * when OK is pressed. In both, cancelling leaves the caller's values as they were.
 */
#include "editorwindow/ui/editor_dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/numbers.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"

frmSclInput::frmSclInput(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmSclInput", QString::fromUtf8("スケール指定"), 5100, 2040);
    Label1 = Put<QLabel>(this, "Label1", " ２地点間の実際の距離とその単位を入力して下さい。", 120, 120, 4860, 300);
    Label2 = Put<QLabel>(this, "Label2", "距離", 240, 600, 600, 300);
    txtDistance = Put<QLineEdit>(this, "txtDistance", nullptr, 900, 560, 1800, 330);
    Label3 = Put<QLabel>(this, "Label3", "単位", 240, 1020, 600, 300);
    txtScaleUnit = Put<QLineEdit>(this, "txtScaleUnit", nullptr, 900, 980, 1800, 330);
    Command1 = Put_Button(this, "Command1", "OK", 3180, 540, 1560, 420);
    Command2 = Put_Button(this, "Command2", "ｷｬﾝｾﾙ", 3180, 1080, 1560, 420);
    txtDistance->setProperty("suji", true);
    // The filter watches the buttons too, because Enter is treated differently on them than in the
    // text boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDistance, txtScaleUnit, Command1, Command2})
        w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Cancel_Click(); });
}

// Makes Enter walk from distance to unit to OK, using step_ to remember which box last took focus,
// and normalises the distance when its box loses focus.
bool frmSclInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The buttons also set step_ to 0, which does no harm because Enter on a button returns
        // before step_ is read.
        step_ = watched == txtScaleUnit ? 1 : 0;
    } else if (event->type() == QEvent::FocusOut && watched == txtDistance) {
        txtDistance->setText(QString::fromStdString(To_Hankaku_Number(txtDistance->text().toStdString())));
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on a button is left to the normal handling, so Cancel is not turned into a
            // jump to OK.
            if (watched == Command1 || watched == Command2) return QDialog::eventFilter(watched, event);
            if (step_ == 0)
                txtScaleUnit->setFocus();
            else
                Command1->setFocus();
            // Returning true consumes the key; passed on, it could reach the dialog and press a
            // default button instead of just moving the focus.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSclInput::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    txtDistance->setFocus();
}

void frmSclInput::OK_Click() {
    // The conversion is repeated in case the box has not lost focus yet, so the checked text is
    // also the text handed back.
    txtDistance->setText(QString::fromStdString(To_Hankaku_Number(txtDistance->text().toStdString())));
    const double v = Lenient_Number_Value(txtDistance->text().toStdString());
    // A distance of 0 or below would give a scale of 0 or a negative one.
    if (!(v > 0)) {
        // The dialog stays open with the entry intact, so it can be corrected. Written as !(v >
        // 0), the test refuses NaN as well as 0 and -3.
        MsgBox("指定が不正です。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    accept();
}

void frmSclInput::Cancel_Click() {
    reject();
}

// Closing the window is turned into a cancel, so both ways out end in reject().
void frmSclInput::closeEvent(QCloseEvent* e) {
    e->ignore();
    Cancel_Click();
}

// Both strings serve as input and output. The unit is not checked and may come back empty.
bool Show_Scale_Input(frmSclInput& d, std::string& distance, std::string& unit) {
    d.txtDistance->setText(QString::fromStdString(distance));
    d.txtScaleUnit->setText(QString::fromStdString(unit));
    if (Run_Modal(d) != QDialog::Accepted) return false;
    distance = d.txtDistance->text().toStdString();
    unit = d.txtScaleUnit->text().toStdString();
    return true;
}

frmMapEditorOption::frmMapEditorOption(Map_Precision_Info& precision, QWidget* parent)
    : QDialog(parent), precision_(precision) {
    Set_Form(this, "frmMapEditorOption", QString::fromUtf8("地図の精度"), 4680, 2700);
    Frame1 = Put<QGroupBox>(this, "Frame1", "距離の精度", 120, 60, 2700, 1320);
    Put_Array<QRadioButton>(optMapDistance, Frame1, "optMapDistance",
                            {"距離測定可能", "スケールは表示する", "スケールも表示せず"}, 180, 300, 2400, 300, 0, 330);
    Frame2 = Put<QGroupBox>(this, "Frame2", "方位の精度", 120, 1440, 2700, 1000);
    Put_Array<QRadioButton>(optMapDirection, Frame2, "optMapDirection", {"方位を表示する", "方位を表示しない"}, 180,
                            300, 2400, 300, 0, 330);
    Command7 = Put_Button(this, "Command7", "ＯＫ", 3000, 180, 1500, 420);
    Command8 = Put_Button(this, "Command8", "ｷｬﾝｾﾙ", 3000, 720, 1500, 420);
    // Clamping keeps the index inside the array: a stored 5 selects button 2 and a stored -1
    // selects button 0. The stored value itself changes only on OK.
    optMapDistance[std::clamp(precision.Distance_Precision, 0, 2)]->setChecked(true);
    optMapDirection[std::clamp(precision.Direction_Precision, 0, 1)]->setChecked(true);
    connect(Command7, &QPushButton::clicked, this, [this] {
        // The button's index is the stored value. One button per frame is checked from the start
        // and radio buttons exclude each other, so each loop writes one value.
        for (int i = 0; i < 3; ++i)
            if (optMapDistance[i]->isChecked()) precision_.Distance_Precision = i;
        for (int i = 0; i < 2; ++i)
            if (optMapDirection[i]->isChecked()) precision_.Direction_Precision = i;
        accept();
    });
    connect(Command8, &QPushButton::clicked, this, [this] { reject(); });
}

bool Show_Map_Precision(Map_Precision_Info& precision, QWidget* parent) {
    frmMapEditorOption d(precision, parent);
    return Run_Modal(d) == QDialog::Accepted;
}

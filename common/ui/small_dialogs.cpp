/*
 * Builds two dialogs with controls at fixed twips positions and moves them to the cursor as they
 * are shown. The list dialog wires its buttons straight to accept and reject. The tolerance dialog
 * checks its two numbers before it accepts, and routes both Escape and the close box through its
 * Cancel button, so that they end in the same handler as a press.
 */
#include "common/ui/small_dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"

frmSelectList::frmSelectList(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmSelectList", QString::fromUtf8(Product_Name), 4500, 1680);
    lblTitle = Put<QLabel>(this, "lblTitle", nullptr, 120, 120, 4260, 300);
    cboList = Put<QComboBox>(this, "cboList", nullptr, 120, 480, 4260, 330);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 1920, 1080, 1155, 375);
    cmdOK->setDefault(true);
    cmdCencel = Put<QPushButton>(this, "cmdCencel", "ｷｬﾝｾﾙ", 3225, 1080, 1155, 375);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCencel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelectList::showEvent(QShowEvent* e) {
    // QDialog's own handler places a dialog that has not been moved yet, so this comes first.
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

frmSmootingLineIn::frmSmootingLineIn(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmSmootingLineIn", QString::fromUtf8("ポイント・小ループ間引き設定"), 4680, 2760);
    const char* captions[2] = {"ポイント取得間隔", "ループ最小取得サイズ"};
    // The boxes start 840 twips apart, at 120 and 960; with a height of 735 this leaves 105
    // between them. The index is part of the object names, as in "txtSize[1]".
    for (int i = 0; i < 2; ++i) {
        const QString index = QString("[%1]").arg(i);
        framSize[i] =
            Put<QGroupBox>(this, "framSize" + index, QString::fromUtf8(captions[i]), 120, 120 + i * 840, 4440, 735);
        txtSize[i] = Put<QLineEdit>(framSize[i], "txtSize" + index, nullptr, 240, 300, 2400, 330);
        txtSize[i]->setAlignment(Qt::AlignRight);
        txtSize[i]->installEventFilter(this);
        lblUnit[i] = Put<QLabel>(framSize[i], "lblUnit" + index, nullptr, 2760, 330, 1560, 270);
    }
    lblExplanation =
        Put<QLabel>(this, "lblExplanation", "※初期値は現状でのポイント間距離の中央値", 120, 1800, 4440, 270);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 840, 2220, 1155, 375);
    cmdOK->setDefault(true);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 2100, 2220, 1155, 375);
    cmdHelp = Put<QPushButton>(this, "cmdHelp", "ヘルプ", 3360, 2220, 1155, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    // This calls done() and not reject(), because the override of reject() clicks this very button
    // and the two would call each other without end.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 410); });
}

void frmSmootingLineIn::OK_Click() {
    const double a = Lenient_Number_Value(txtSize[0]->text().toStdString());
    const double b = Lenient_Number_Value(txtSize[1]->text().toStdString());
    // Zero is accepted for both. A negative number leaves the dialog open after the message, with
    // the texts as typed.
    if (a >= 0 && b >= 0) {
        accept();
    } else {
        Show_MsgBox("数値は0以上を指定してください。", 1);
    }
}

void frmSmootingLineIn::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

void frmSmootingLineIn::closeEvent(QCloseEvent* e) {
    // The close box acts as Cancel.
    e->ignore();
    cmdCancel->click();
}

// QDialog calls reject() for the Escape key.
void frmSmootingLineIn::reject() { cmdCancel->click(); }

bool frmSmootingLineIn::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the edit has handled the focus event. The zero-time timer selects the
    // text once that event, and a mouse press that caused it, are done; selecting now could be
    // undone by the press.
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* t : txtSize)
            if (watched == t) QTimer::singleShot(0, t, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

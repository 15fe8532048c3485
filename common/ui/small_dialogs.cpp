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
#include "common/ui/message_box.h"
#include "common/ui/placement.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

frmSelectList::frmSelectList(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSelectList");
    setWindowTitle(QString::fromUtf8(Product_Name));
    Size_Twips(this, 4500, 1680);
    setFixedSize(size());
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    Place_Twips(lblTitle, 120, 120, 4260, 300);
    cboList = new QComboBox(this);
    cboList->setObjectName("cboList");
    Place_Twips(cboList, 120, 480, 4260, 330);
    cmdOK = Button(this, "cmdOK", "OK");
    Place_Twips(cmdOK, 1920, 1080, 1155, 375);
    cmdOK->setDefault(true);
    cmdCencel = Button(this, "cmdCencel", "ｷｬﾝｾﾙ");
    Place_Twips(cmdCencel, 3225, 1080, 1155, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Dialog_Cancel = 0;
        accept();
    });
    connect(cmdCencel, &QPushButton::clicked, this, [this] {
        Dialog_Cancel = -1;
        QDialog::reject();
    });
}

void frmSelectList::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

void frmSelectList::closeEvent(QCloseEvent* e) {
    // The close box unloads the dialog without a word: the opener reads it
    // as cancelled.
    Dialog_Cancel = -1;
    QDialog::closeEvent(e);
}

frmSmootingLineIn::frmSmootingLineIn(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSmootingLineIn");
    setWindowTitle(QString::fromUtf8("ポイント・小ループ間引き設定"));
    Size_Twips(this, 4680, 2760);
    setFixedSize(size());
    const char* captions[2] = {"ポイント取得間隔", "ループ最小取得サイズ"};
    for (int i = 0; i < 2; ++i) {
        const QString index = QString("[%1]").arg(i);
        framSize[i] = new QGroupBox(QString::fromUtf8(captions[i]), this);
        framSize[i]->setObjectName("framSize" + index);
        Place_Twips(framSize[i], 120, 120 + i * 840, 4440, 735);
        txtSize[i] = new QLineEdit(framSize[i]);
        txtSize[i]->setObjectName("txtSize" + index);
        txtSize[i]->setAlignment(Qt::AlignRight);
        Place_Twips(txtSize[i], 240, 300, 2400, 330);
        txtSize[i]->installEventFilter(this);
        lblUnit[i] = new QLabel(framSize[i]);
        lblUnit[i]->setObjectName("lblUnit" + index);
        Place_Twips(lblUnit[i], 2760, 330, 1560, 270);
    }
    lblExplanation = new QLabel(QString::fromUtf8("※初期値は現状でのポイント間距離の中央値"), this);
    lblExplanation->setObjectName("lblExplanation");
    Place_Twips(lblExplanation, 120, 1800, 4440, 270);
    cmdOK = Button(this, "cmdOK", "OK");
    Place_Twips(cmdOK, 840, 2220, 1155, 375);
    cmdOK->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "ｷｬﾝｾﾙ");
    Place_Twips(cmdCancel, 2100, 2220, 1155, 375);
    cmdHelp = Button(this, "cmdHelp", "ヘルプ");
    Place_Twips(cmdHelp, 3360, 2220, 1155, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Dialog_Cancel = -1;
        hide();
        done(Rejected);
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 410); });
}

void frmSmootingLineIn::OK_Click() {
    const double a = Lenient_Number_Value(txtSize[0]->text().toStdString());
    const double b = Lenient_Number_Value(txtSize[1]->text().toStdString());
    if (a >= 0 && b >= 0) {
        Dialog_Cancel = 0;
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

void frmSmootingLineIn::reject() { cmdCancel->click(); }

bool frmSmootingLineIn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* t : txtSize)
            if (watched == t) QTimer::singleShot(0, t, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

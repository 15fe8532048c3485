/*
 * Builds a dialogue of seven radio buttons and a list of recent files, and turns the user's pick
 * into two numbers for the caller. OK, a double click on a list row and a double click on a button
 * other than index 2 lead to OK_Click, which stores the choice and the row before accept().
 * Leaving without a choice ends in QDialog::reject(), and 終了 is told apart by the caption that
 * End_Click sets first. List and buttons are kept in step both ways: selecting a row checks button
 * 2, and Option_Click selects or clears the row.
 */
#include "mainwindow/ui/start_dialogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "mainwindow/ui/about_window.h"

bool Start_Choice_Available(int) { return true; }

frmStartDialogue::frmStartDialogue(const std::array<File_History_Entry, File_History_Num>& history, const Web_Site& web,
                                   QWidget* parent)
    : QDialog(parent), web_(web) {
    Set_Form(this, "frmStartDialogue", QString::fromUtf8("地理情報分析支援システム Zorvela "), 6240, 5220);

    Frame1 = Put<QGroupBox>(this, "Frame1", "操作選択", 120, 60, 4440, 5040);
    const char* captions[7] = {"クリップボードのデータを読み込む",
                               "データファイルから読み込む",
                               "最近使ったファイルを読み込む",
                               "新しくデータを作成",
                               "白地図・初期属性データ表示",
                               "シェープファイル読み込み",
                               "マップエディタ(地図データの作成・編集)"};
    const int tops[7] = {300, 630, 960, 3390, 3720, 4050, 4380};
    for (int i = 0; i < 7; ++i) {
        optAttribute[i] = Put<QRadioButton>(Frame1, Indexed("optAttribute", i), QString::fromUtf8(captions[i]), 240,
                                            tops[i], 4080, 300);
        optAttribute[i]->setEnabled(Start_Choice_Available(i));
        // QRadioButton has no double-click signal, so the dialogue watches the buttons' events
        // itself.
        optAttribute[i]->installEventFilter(this);
        connect(optAttribute[i], &QRadioButton::clicked, this, [this, i] { Option_Click(i); });
    }
    lstLatestData = Put<QListWidget>(Frame1, "lstLatestData", nullptr, 480, 1290, 3840, 2040);
    for (const File_History_Entry& e : history) lstLatestData->addItem(QString::fromStdString(e.Data_Name));
    // A recent file chosen by a click, the keys or a drag chooses the recent files.
    On_Entry_Selection(lstLatestData, [this](QListWidgetItem*, bool selected) {
        // Losing a selection is ignored: Option_Click clears the list for the other choices, and
        // reacting to that would jump back to button 2.
        if (selected) optAttribute[2]->setChecked(true);
    });
    connect(lstLatestData, &QListWidget::itemDoubleClicked, this, [this] {
        optAttribute[2]->setChecked(true);
        OK_Click();
    });

    Put_Rows<QPushButton>(this, {{&cmdOK, "cmdOK", "OK", 4680, 180, 1440, 420},
                                 {&cmdCancel, "cmdCancel", "ｷｬﾝｾﾙ", 4680, 660, 1440, 420},
                                 {&cmdEnd, "cmdEnd", "終了", 4680, 1140, 1440, 420},
                                 {&cmdNew, "cmdNew", "バージョン情報", 4680, 3660, 1440, 420},
                                 {&cmdHelp, "cmdHelp", "ヘルプ", 4680, 4140, 1440, 420}});
    cmdOK->setDefault(true);
    cmdEnd->setToolTip(QString::fromUtf8("Zorvelaを終了します"));
    cmdNew->setToolTip(QString::fromUtf8("Zorvelaのホームページで最新バージョンをチェックします"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { End_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        frmAbout about(web_, this);
        Run_Modal(about);
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 16); });

    // Text on the clipboard offers it first, else the recent files.
    std::string offered, unreadable;
    // A false return also counts as an offer; only a successful call that yields no text falls to
    // the recent files.
    const bool clip = !Clipboard_Text(offered, unreadable, {}) || !offered.empty();
    optAttribute[clip ? 0 : 2]->setChecked(true);
    // setChecked() does not emit clicked, so the first row has to be selected by a direct call.
    if (!clip) Option_Click(2);
}

bool frmStartDialogue::Program_End() const { return cmdEnd->text() == "END"; }

void frmStartDialogue::Option_Click(int index) {
    if (index == 2) {
        // A row already picked is kept, and an empty list stays at -1.
        if (lstLatestData->currentRow() < 0 && lstLatestData->count() > 0) lstLatestData->setCurrentRow(0);
    } else {
        lstLatestData->clearSelection();
        lstLatestData->setCurrentRow(-1);
    }
}

bool frmStartDialogue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 7; ++i)
            if (watched == optAttribute[i] && i != 2 && optAttribute[i]->isEnabled()) {
                optAttribute[i]->setChecked(true);
                Option_Click(i);
                OK_Click();
                // Returning true keeps the event from the button. Index 2 never gets here, so a
                // double click on it does not confirm.
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmStartDialogue::OK_Click() {
    choice_ = -1;
    for (int i = 0; i < 7; ++i)
        if (optAttribute[i]->isChecked()) choice_ = i;
    // The row can be -1 with choice 2 as well, when the list is empty.
    row_ = choice_ == 2 ? lstLatestData->currentRow() : -1;
    accept();
}

void frmStartDialogue::Cancel_Click() {
    // The base class must be named: reject() is overridden to call Cancel_Click, so a plain call
    // would recurse without end.
    QDialog::reject();
}

void frmStartDialogue::End_Click() {
    cmdEnd->setText("END");
    QDialog::reject();
}

// QDialog calls reject() for the Escape key, which thus takes the same path as the button.
void frmStartDialogue::reject() { Cancel_Click(); }

void frmStartDialogue::closeEvent(QCloseEvent* e) {
    // The close box acts as ｷｬﾝｾﾙ.
    e->ignore();
    Cancel_Click();
}

void frmStartDialogue::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer moves the focus once control is back in the event loop, after the showing is
    // done. Having cmdOK as context drops the call if the button is destroyed first.
    QTimer::singleShot(0, cmdOK, [b = cmdOK] { b->setFocus(); });
}

/*
 * Builds the version window and runs its online check for a newer version. Check_Latest_Version
 * starts the read of the version file, and the number that comes back goes to
 * Answer_Latest_Version, which compares it with the program's own version and talks to the user.
 * The checking_ flag and the disabled cmdNew button cover the time between the two, so one read
 * runs at a time.
 */
#include "mainwindow/ui/about_window.h"

#include <QLabel>
#include <QPushButton>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/web_query.h"

frmAbout::frmAbout(const Web_Site& web, QWidget* parent) : QDialog(parent), web_(web) {
    Set_Form(this, "frmAbout", QString::fromUtf8("Zorvelaのﾊﾞｰｼﾞｮﾝ情報"), 5400, 3060);
    auto label = [this](QLabel*& l, const char* name, const QString& text, int top, int height) {
        l = Put<QLabel>(this, name, text, 240, top, 4920, height);
        l->setWordWrap(true);
    };
    label(lblTitle, "lblTitle", QString::fromUtf8("地理情報分析支援システム Zorvela"), 180, 360);
    // font() gives a copy, so the larger bold font takes effect on the title only through setFont
    // below.
    QFont big = lblTitle->font();
    big.setPointSize(12);
    big.setBold(true);
    lblTitle->setFont(big);
    label(Label1, "Label1", QString::fromUtf8("Debian GNU/Linux 版（Qt 6）"), 600, 270);
    label(lblVersion, "lblVersion", QString::fromStdString(Program_Version_Caption()), 900, 270);
    label(lblDescription, "lblDescription", QString::fromUtf8("統計データを地図に表す主題図作成のためのシステムです。"),
          1260, 600);
    cmdNew = Put<QPushButton>(this, "cmdNew", "最新バージョンチェック", 240, 2340, 2400, 420);
    cmdNew->setToolTip(QString::fromUtf8("Zorvelaのホームページで最新バージョンをチェックします"));
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 3840, 2340, 1320, 420);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { Check_Latest_Version(); });
}

void frmAbout::Check_Latest_Version() {
    if (checking_) return;
    // Without a site the network is skipped, and 0 takes the same way through Compare_Versions as
    // a number that was read.
    if (web_.Site.empty()) {
        Answer_Latest_Version(0);
        return;
    }
    // Both are set before the read starts, so a second call returns at the top until the callback
    // has run.
    checking_ = true;
    cmdNew->setEnabled(false);
    Get_Latest_Version(web_.Version_File(), this, [this](float latest) {
        // The state is put back before the answer, because the answer opens message boxes and the
        // button should already be usable when they close.
        checking_ = false;
        cmdNew->setEnabled(true);
        Answer_Latest_Version(latest);
    });
}

void frmAbout::Answer_Latest_Version(float latest) {
    switch (Compare_Versions(latest, Program_Version_Value())) {
    case Version_Check_Result::Unreadable:
        Show_MsgBox("最新情報をインターネット上から取得できませんでした。", 1);
        break;
    case Version_Check_Result::Current: Show_MsgBox("現在ご利用のZorvelaは最新のものです。", 0); break;
    case Version_Check_Result::Newer:
        MsgBox_Position_Set();
        if (MsgBox(Newer_Version_Question(latest), Box_Buttons::Yes_No) == Box_Answer::Yes) {
            // The download page opens in the browser; the program goes on.
            Open_by_Association(web_.Download_Page());
        } else {
            // Reached only after No to the download page. A second No opens nothing.
            MsgBox_Position_Set();
            if (MsgBox("Zorvelaのホームページを見ますか？", Box_Buttons::Yes_No) == Box_Answer::Yes)
                Open_by_Association(web_.Home_Page());
        }
        break;
    }
}

#include "geominput/ui/census_window.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

#include "accessories/ui/background_dialog.h"
#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "geominput/census_run.h"
#include "geominput/ui/bar_progress.h"

namespace {
// The settings file's folder slot "TOKEIGIS".
constexpr int Census_Folder_Slot = 29;
}  // namespace

frmMEDTokeiGIS::frmMEDTokeiGIS(Map_Import_Env env, QWidget* parent) : QDialog(parent), env_(env) {
    Set_Form(this, "frmMEDTokeiGIS", QString::fromUtf8("統計GIS国勢調査小地域統計データ読み込み"), 6000, 5160);
    FolderSelectBox = Put<Folder_Select_Box>(this, "FolderSelectBox", nullptr, 120, 120, 5760, 360);
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得市区町村", 120, 600, 3600, 3960);
    lstGyousei = Put<QListWidget>(Frame1, "lstGyousei", nullptr, 120, 300, 3360, 3000);
    lstGyousei->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdAllSelect = Put_Button(Frame1, "cmdAllSelect", "すべて選択", 120, 3420, 1560, 420);
    cmdAllNonSelect = Put_Button(Frame1, "cmdAllNonSelect", "選択クリア", 1920, 3420, 1560, 420);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 3960, 720, 1920, 480);
    cmdOK->setDefault(true);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 3960, 1320, 1920, 480);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3960, 1920, 1920, 480);
    lblProgress = Put<QLabel>(this, "lblProgress", nullptr, 120, 4680, 2400, 300);
    ProgressLabel = Put<QProgressBar>(this, "ProgressLabel", nullptr, 2640, 4680, 3240, 300);
    lblProgress->setVisible(false);
    ProgressLabel->setVisible(false);
    connect(FolderSelectBox, &Folder_Select_Box::Folder_Changed, this, [this] { Set_Census_File_List(); });
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstGyousei, true); });
    connect(cmdAllNonSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstGyousei, false); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 488); });
    // Form_Load
    FolderSelectBox->Set_Folder(Qs(env_.Settings ? env_.Settings->Folder_Setting.Folder[Census_Folder_Slot] : ""));
}

void frmMEDTokeiGIS::Set_Census_File_List() {
    lstGyousei->clear();
    for (const std::string& name : Find_Census_Files(Ss(FolderSelectBox->Folder()))) lstGyousei->addItem(Qs(name));
}

void frmMEDTokeiGIS::cmdOK_Click() {
    const std::string folder = Ss(FolderSelectBox->Folder());
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Census_Folder_Slot] = folder;
    std::vector<std::string> chosen;
    for (int i = 0; i < lstGyousei->count(); ++i)
        if (lstGyousei->item(i)->isSelected()) chosen.push_back(Ss(lstGyousei->item(i)->text()));
    // The window stays still while the import works.
    setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Bar_Progress progress(lblProgress, ProgressLabel, false);
    std::string message, warnings;
    const bool ok = Import_Census_Small_Areas(env_, folder, chosen, &progress, message, warnings);
    QGuiApplication::restoreOverrideCursor();
    setEnabled(true);
    progress.Set_Visible(false);
    if (!ok) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (!warnings.empty()) MsgBox(warnings, Box_Buttons::OK, Box_Icon::Exclamation);
    accept();
}

#include "importers/ui/land_condition_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "accessories/ui/background_dialog.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "common/ui/message_box.h"
#include "importers/land_condition.h"

namespace {
constexpr int Folder_SuchiTizu25000TotiJoken = 13;
}  // namespace

frmSuchiTochiJoken::frmSuchiTochiJoken(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTochiJoken", QString::fromUtf8("数値地図25000(土地条件)"), 8160, 5880);
    FolderSelectBox = Put<Folder_Select_Box>(this, "FolderSelectBox", nullptr, 120, 120, 7920, 360);
    framGyousei = Put<QGroupBox>(this, "framGyousei", "取得データ", 120, 600, 3300, 3720);
    lstFile = Put<QListWidget>(framGyousei, "lstFile", nullptr, 120, 300, 3060, 3300);
    lstFile->setSelectionMode(QAbstractItemView::MultiSelection);
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得項目", 3540, 600, 4500, 3720);
    lstItem = Put<QListWidget>(Frame1, "lstItem", nullptr, 120, 300, 4260, 2760);
    lstItem->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdAllPubSelect = Put_Button(Frame1, "cmdAllPubSelect", "すべて選択", 120, 3180, 2040, 420);
    cmdAllPubNonSelect = Put_Button(Frame1, "cmdAllPubNonSelect", "選択クリア", 2340, 3180, 2040, 420);
    chkContour[0] = Put<QCheckBox>(this, Indexed("chkContour", 0), "等地盤高線", 240, 4440, 2400, 300);
    chkContour[1] = Put<QCheckBox>(this, Indexed("chkContour", 1), "等地盤高補助曲線", 2760, 4440, 3000, 300);
    ProgressLabel = Put<Progress_Label_Box>(this, "ProgressLabel", nullptr, 120, 4860, 7920, 300);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 3540, 5280, 1440, 480);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 5070, 5280, 1440, 480);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 6600, 5280, 1440, 480);
    connect(FolderSelectBox, &Folder_Select_Box::Folder_Changed, this, [this] { Set_File_List(); });
    connect(cmdAllPubSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstItem, true); });
    connect(cmdAllPubNonSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstItem, false); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    Cancel_On(cmdCancel);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 468); });
    // Form_Load
    for (const TochiJoken_Class& c : TochiJoken_Classes()) lstItem->addItem(Qs(c.Name));
    const std::string* folder = Folder_Slot(env_, Folder_SuchiTizu25000TotiJoken);
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

void frmSuchiTochiJoken::Set_File_List() {
    lstFile->clear();
    for (const std::string& name : Find_TochiJoken_Files(Ss(FolderSelectBox->Folder()))) lstFile->addItem(Qs(name));
}

void frmSuchiTochiJoken::cmdOK_Click() {
    TochiJoken_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    for (int i = 0; i < lstFile->count(); ++i)
        if (lstFile->item(i)->isSelected()) request.Files.push_back({i, Ss(lstFile->item(i)->text())});
    for (int i = 0; i < TochiJoken_Class_Num && i < lstItem->count(); ++i)
        request.Classes[std::size_t(i)] = lstItem->item(i)->isSelected();
    for (int k = 0; k < 2; ++k) request.Contour[std::size_t(k)] = chkContour[std::size_t(k)]->isChecked();
    std::string message;
    if (!Check_TochiJoken_Request(request, message)) {
        Show_MsgBox(message, 1);
        return;
    }
    if (std::string* slot = Folder_Slot(env_, Folder_SuchiTizu25000TotiJoken)) *slot = request.Folder;
    std::vector<std::string> notes;
    if (!Run_Disabled(*this, ProgressLabel, [&](::ProgressLabel* progress, std::string& m) {
            return Import_TochiJoken(env_, request, progress, m, &notes);
        }).Done())
        return;
    Show_Notes(notes);
    accept();
}

/*
 * Gathers the choices of the land condition import dialog into one TochiJoken_Request and runs the
 * import with it. The constructor fills the class list once, while the file list is rebuilt from
 * the folder box through Set_File_List. On OK the request is checked, the folder is remembered,
 * and the dialog is accepted only when the import reports Done.
 */
#include "importers/ui/land_condition_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "importers/land_condition.h"

frmSuchiTochiJoken::frmSuchiTochiJoken(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTochiJoken", QString::fromUtf8("数値地図25000(土地条件)"), 8160, 5880);
    FolderSelectBox = Put_Folder_Box({120, 120, 7920, 360}, [this] { Set_File_List(); });
    framGyousei = Put<QGroupBox>(this, "framGyousei", "取得データ", 120, 600, 3300, 3720);
    lstFile = Put_Choice_List(framGyousei, "lstFile", {120, 300, 3060, 3300});
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得項目", 3540, 600, 4500, 3720);
    lstItem = Put_Choice_List(Frame1, "lstItem", {120, 300, 4260, 2760});
    const auto select = Put_Select_Buttons(Frame1, lstItem, "cmdAllPubSelect", {120, 3180, 2040, 420},
                                           "cmdAllPubNonSelect", {2340, 3180, 2040, 420});
    cmdAllPubSelect = select.All;
    cmdAllPubNonSelect = select.Clear;
    chkContour[0] = Put<QCheckBox>(this, Indexed("chkContour", 0), "等地盤高線", 240, 4440, 2400, 300);
    chkContour[1] = Put<QCheckBox>(this, Indexed("chkContour", 1), "等地盤高補助曲線", 2760, 4440, 3000, 300);
    ProgressLabel = Put_Progress({120, 4860, 7920, 300});
    const auto buttons =
        Put_Action_Buttons({{3540, 5280, 1440, 480}, {5070, 5280, 1440, 480}, {6600, 5280, 1440, 480}, false}, 468,
                           [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    // Form_Load
    for (const TochiJoken_Class& c : TochiJoken_Classes()) lstItem->addItem(Qs(c.Name));
    // The slot pointer may be null; the dialog then starts with an empty folder.
    const std::string* folder = Folder_Slot(env_, Folder_SuchiTizu25000TotiJoken);
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

void frmSuchiTochiJoken::Set_File_List() {
    // Emptied first, so files of the previous folder do not stay listed beside the new ones.
    lstFile->clear();
    for (const std::string& name : Find_TochiJoken_Files(Ss(FolderSelectBox->Folder()))) lstFile->addItem(Qs(name));
}

void frmSuchiTochiJoken::cmdOK_Click() {
    TochiJoken_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    for (int i = 0; i < lstFile->count(); ++i)
        if (lstFile->item(i)->isSelected()) request.Files.push_back({i, Ss(lstFile->item(i)->text())});
    // Row i stands for class i because the constructor added the rows in the order of
    // TochiJoken_Classes(). The two bounds keep both the request array and the list from being
    // overrun.
    for (int i = 0; i < TochiJoken_Class_Num && i < lstItem->count(); ++i)
        request.Classes[std::size_t(i)] = lstItem->item(i)->isSelected();
    for (int k = 0; k < 2; ++k) request.Contour[std::size_t(k)] = chkContour[std::size_t(k)]->isChecked();
    std::string message;
    // Checked before the folder is stored, so a refused request leaves the remembered folder as it
    // was and the dialog open for correction.
    if (!Check_TochiJoken_Request(request, message)) {
        Show_MsgBox(message, 1);
        return;
    }
    // Stored before the run, so the folder is remembered even when the import does not finish.
    if (std::string* slot = Folder_Slot(env_, Folder_SuchiTizu25000TotiJoken)) *slot = request.Folder;
    std::vector<std::string> notes;
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_TochiJoken(env_, request, progress, m, &notes);
        }).Done())
        return;
    Show_Notes(notes);
    accept();
}

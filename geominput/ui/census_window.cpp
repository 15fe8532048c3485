/*
 * Lets the user pick a folder and some of the census files found in it, then imports the chosen
 * ones into the map passed in through env_. The folder box calls back into the list filling, and
 * OK gathers the selected rows and hands them to Import_Census_Small_Areas inside Run_Stoppable.
 * The window accepts only when that run reports Done; otherwise it stays open with the selection
 * still there.
 */
#include "geominput/ui/census_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "common/program_settings.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "common/ui/run_frame.h"
#include "exchange/ui/export_common.h"
#include "geominput/census_run.h"
#include "importers/ui/import_windows.h"

frmMEDTokeiGIS::frmMEDTokeiGIS(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmMEDTokeiGIS", QString::fromUtf8("統計GIS国勢調査小地域統計データ読み込み"), 6000, 5160);
    FolderSelectBox = Put_Folder_Box({120, 120, 5760, 360}, [this] { Set_Census_File_List(); });
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得市区町村", 120, 600, 3600, 3960);
    lstGyousei = Put_Choice_List(Frame1, "lstGyousei", {120, 300, 3360, 3000});
    const auto select = Put_Select_Buttons(Frame1, lstGyousei, "cmdAllSelect", {120, 3420, 1560, 420},
                                           "cmdAllNonSelect", {1920, 3420, 1560, 420});
    cmdAllSelect = select.All;
    cmdAllNonSelect = select.Clear;
    const auto buttons = Put_Action_Buttons({{3960, 720, 1920, 480}, {3960, 1320, 1920, 480}, {3960, 1920, 1920, 480}},
                                            488, [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    lblProgress = Put<QLabel>(this, "lblProgress", nullptr, 120, 4680, 2400, 300);
    // Inside this class the member ProgressLabel hides the progress type of the same name, so the
    // lambda in cmdOK_Click has to write ::ProgressLabel.
    ProgressLabel = Put<QProgressBar>(this, "ProgressLabel", nullptr, 2640, 4680, 3240, 300);
    Progress =
        new Progress_Line(lblProgress, ProgressLabel, Progress_Line::Counting(Progress_Line::Pump::Without_Input), this);
    Progress->Set_Visible(false);
    // Form_Load
    FolderSelectBox->Set_Folder(Qs(env_.Settings ? env_.Settings->Folder_Setting.Folder[Folder_TokeiGIS] : ""));
}

// Rebuilds the list from nothing, so selections made for the previous folder are lost.
void frmMEDTokeiGIS::Set_Census_File_List() {
    lstGyousei->clear();
    for (const std::string& name : Find_Census_Files(Ss(FolderSelectBox->Folder()))) lstGyousei->addItem(Qs(name));
}

void frmMEDTokeiGIS::cmdOK_Click() {
    const std::string folder = Ss(FolderSelectBox->Folder());
    // Stored before the run starts, so the folder is remembered even when the import is stopped or
    // fails.
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_TokeiGIS] = folder;
    // The row texts serve as the file names, in list order, so they must stay exactly as
    // Find_Census_Files gave them.
    std::vector<std::string> chosen;
    for (int i = 0; i < lstGyousei->count(); ++i)
        if (lstGyousei->item(i)->isSelected()) chosen.push_back(Ss(lstGyousei->item(i)->text()));
    std::string warnings;
    Dbf_Questions questions = Dbf_Questions_By_Box();
    Run_Frame_Options options;
    options.Hide_Lines = true;
    // The run and the import's questions share this one stop state; questions and warnings are
    // locals used by reference and must outlive the run.
    options.Stopped = &questions.Stopped;
    // キャンセル, Escape and the close box stop the run while it works.
    if (!Run_Stoppable(
             cmdCancel, {Progress},
             [&](::ProgressLabel* progress, std::string& message) {
                 return Import_Census_Small_Areas(env_, folder, chosen, progress, message, warnings, &questions);
             },
             options)
             .Done())
        return;
    // Reached only after a finished run, so warnings do not keep the window from being accepted.
    if (!warnings.empty()) MsgBox(warnings, Box_Buttons::OK, Box_Icon::Exclamation);
    accept();
}

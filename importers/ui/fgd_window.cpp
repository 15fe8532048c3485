/*
 * Collects files whose names pass a check and hands them, with the chosen projection, to one
 * import run. The visible list and files_ are filled, shortened and emptied together, so that a
 * row number is also an index into files_. A successful run closes the window as accepted; a
 * failed one leaves it open with the list intact.
 */
#include "importers/ui/fgd_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"

frmKibanTizu::frmKibanTizu(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmKibanTizu", QString::fromUtf8("基盤地図情報読み込み"), 7200, 4560);
    Label1 = Put<QLabel>(this, "Label1", "読み込むGMLファイル", 120, 120, 3000, 300);
    lblKibanFile = Put<QLabel>(this, "lblKibanFile", "未設定", 3240, 120, 3840, 300);
    lstFile = Put<QListWidget>(this, "lstFile", nullptr, 120, 480, 5400, 2940);
    cmdAddFile = Put_Button(this, "cmdAddFile", "追加", 5640, 480, 1440, 420);
    Put_Array<QPushButton>(cmdErase, this, "cmdErase", {"取り消し", "全て取り消し"}, 5640, 1020, 1440, 420, 0, 540);
    ProgressLabel = Put_Progress({120, 3540, 6960, 300});
    const auto buttons =
        Put_Action_Buttons({{2760, 3960, 1380, 420}, {4230, 3960, 1380, 420}, {5700, 3960, 1380, 420}, false}, 482,
                           [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    connect(cmdAddFile, &QPushButton::clicked, this, [this] { cmdAddFile_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdErase[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdErase_Click(i); });
}

// A refused name brings up its warning and the loop goes on, so one bad file does not stop the
// rest. The list entry is made before info is moved away, since its name cannot be relied on
// afterwards.
void frmKibanTizu::Add_Files(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Kiban_File_Info info;
        std::string warning;
        if (!Check_Kiban_File_Name(path, info, warning)) {
            MsgBox(warning, Box_Buttons::OK, Box_Icon::Exclamation);
            continue;
        }
        lstFile->addItem(Qs(info.File_Name));
        files_.push_back(std::move(info));
    }
}

void frmKibanTizu::cmdAddFile_Click() {
    // Without settings the dialog starts with no folder and nothing is remembered. The slot is
    // written only once files were chosen, so a cancelled dialog keeps the old folder.
    std::string* slot = env_.Settings ? &env_.Settings->Folder_Setting.Folder[Folder_KibanTizu] : nullptr;
    std::string folder;
    std::vector<std::string> paths, names;
    if (Open_Files_Dialog(this, slot ? *slot : std::string(), "XMLファイル", "xml", folder, paths, names) <= 0) return;
    if (slot) *slot = folder;
    Add_Files(paths);
}

void frmKibanTizu::cmdErase_Click(int index) {
    if (index == 1) {
        lstFile->clear();
        files_.clear();
        return;
    }
    const int row = lstFile->currentRow();
    // In Qt the current row can exist without being selected, and it is -1 when there is none;
    // only a selected row is removed.
    if (row < 0 || !lstFile->item(row)->isSelected() || row >= int(files_.size())) return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete lstFile->takeItem(row);
    files_.erase(files_.begin() + row);
}

void frmKibanTizu::cmdOK_Click() {
    if (files_.empty()) {
        MsgBox(Kiban_No_File_Message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    const Kiban_Import_Request request{files_, Projection};
    std::vector<std::string> warnings;
    const bool ok = Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& message) {
        return Import_Kiban_Files(env_, request, progress, message, warnings);
    }).Done();
    // Warnings are shown after a failed run too, before the result decides whether the window
    // closes.
    Show_Notes(warnings);
    if (!ok) return;
    accept();
}

void frmKibanTizu::closeEvent(QCloseEvent* e) {
    // Closing (the close box; OK and Cancel only end the show) unloads the window: its
    // next showing starts empty.
    cmdErase_Click(1);
    Import_Dialog::closeEvent(e);
}

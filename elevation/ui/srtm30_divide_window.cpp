/*
 * Lets the user choose a data type, an input folder and an output folder, then has
 * Divide_SRTM30_Folder split the downloaded files into one-degree ones. Convert does the whole job
 * from one click: it asks about files that would be replaced, runs the division with both progress
 * lines and reports the outcome. The window closes itself only after success.
 */
#include "elevation/ui/srtm30_divide_window.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "elevation/readers/srtm30_divide.h"
#include "elevation/ui/elevation_widgets.h"

frmSRTM30Divide::frmSRTM30Divide(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmSRTM30Divide", "SRTM30/30Plusコンバータ", 7200, 5500);
    Label1 = Put<QLabel>(this, "Label1",
                         "SRTM30またはSRTM30Plusのダウンロードしたファイルを1度単位の小さなファイルに分割します。"
                         "分割後はZorvelaで読み込み、等高線を取得することができます。",
                         120, 120, 6960, 700);
    Label1->setWordWrap(true);
    Frame1 = Put<QGroupBox>(this, "Frame1", "変換データ", 120, 900, 6960, 650);
    optMesh[0] = Put<QRadioButton>(Frame1, "optMesh[0]", "SRTM30Plus", 200, 280, 2000, 300);
    optMesh[1] = Put<QRadioButton>(Frame1, "optMesh[1]", "SRTM30", 2400, 280, 2000, 300);
    optMesh[0]->setChecked(true);
    // Both folders start at the directory of the running program, so with no change the output
    // goes where the input is read.
    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    FolderSelectBox = Put_Elevation_Folder_Box(this, "FolderSelectBox", "SRTM30/30Plusフォルダ", 120, 1700, 6960);
    FolderSelectBox->Set_Folder(Qs(program));
    OutFolderSelectBox =
        Put_Elevation_Folder_Box(this, "OutFolderSelectBox", "変換ファイル出力フォルダ", 120, 2450, 6960);
    OutFolderSelectBox->Set_Folder(Qs(program));
    ProgressLabel = Put_Elevation_Progress(this, "ProgressLabel", 120, 3250, 6960);
    ProgressLabelsub = Put_Elevation_Progress(this, "ProgressLabelsub", 120, 3800, 6960);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 3600, 4700, 1650, 450);
    cmdOK->setToolTip("選択箇所をZorvela形式に変換します");
    cmdEnd = Put_Button(this, "cmdEnd", "キャンセル", 5400, 4700, 1650, 450);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSRTM30Divide::Convert() {
    // The radio button decides only this extension, which both the replacement check and the
    // division receive; they must get the same three values for the question to fit the files
    // written.
    const std::string extension = optMesh[0]->isChecked() ? "srtm" : "DEM";
    const std::string folder = Ss(FolderSelectBox->Folder()), out_folder = Ss(OutFolderSelectBox->Folder());
    // Divided files of an earlier run are replaced only when the user says so.
    if (const std::string replaced = SRTM30_Divide_Replaced(folder, extension, out_folder);
        !replaced.empty() && !Ask_Replace(replaced))
        return;
    const SRTM30_Divide_Outcome out =
        Divide_SRTM30_Folder(folder, extension, out_folder, ProgressLabel, ProgressLabelsub);
    if (out.Ok) {
        // A run can succeed and still have skipped something, so the warning comes before the
        // closing message.
        if (!out.Skipped.empty()) MsgBox(out.Message, Box_Buttons::OK, Box_Icon::Exclamation);
        MsgBox("変換が終了しました。");
        accept();
        return;
    }
    if (!out.Message.empty()) MsgBox(out.Message, Box_Buttons::OK, Box_Icon::Exclamation);
    // Without accept the window stays open, and the user can change the folders and try again.
    MsgBox("変換できませんでした。", Box_Buttons::OK, Box_Icon::Exclamation);
}

void Show_SRTM30_Divide(QWidget* owner) {
    // A new window each time, so no choice carries over; the dialog result is dropped because the
    // caller gets nothing back.
    frmSRTM30Divide w(owner);
    Run_Modal(w);
}

/*
 * Lets the user choose municipality files from a folder and the kinds of data to take from them,
 * then runs the import into the map editor's environment. Choosing a folder refills the file list,
 * and the OK handler turns the list and the boxes into one request, which is the import's whole
 * input besides env_. The dialog accepts itself once the import reports done; a refused or failed
 * run leaves it open with its choices. The folder is kept in the settings for the next time.
 */
#include "importers/ui/spatial_data_25000_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "importers/spatial_data_25000_import.h"

frmSuchi25000::frmSuchi25000(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchi25000", QString::fromUtf8("数値地図25000（空間データ基盤）読み込み"), 7320, 5840);
    // The callback uses lstMunicipality, which is created two statements further down, so no
    // folder may be set before then.
    FolderSelectBox = Put_Folder_Box({120, 120, 7080, 360}, [this] { Set_Municipality_List(); });
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得市区町コード", 120, 600, 3000, 4400);
    lstMunicipality = Put_Choice_List(Frame1, "lstMunicipality", {120, 300, 2760, 3440});
    const auto select = Put_Select_Buttons(Frame1, lstMunicipality, "cmdAllSelect", {120, 3860, 1320, 420},
                                           "cmdSelectClear", {1560, 3860, 1320, 420});
    cmdAllSelect = select.All;
    cmdSelectClear = select.Clear;
    Frame2 = Put<QGroupBox>(this, "Frame2", "取得データ", 3300, 600, 3900, 4400);
    Put_Rows<QCheckBox>(Frame2, {{&chkRail, "chkRail", "鉄道・駅", 240, 300, 1700, 300},
                                 {&chkWater, "chkWater", "河川・湖沼", 240, 660, 1700, 300},
                                 {&chkRoad, "chkRoad", "道路", 240, 1020, 1700, 300},
                                 {&chkKijyunten, "chkKijyunten", "基準点", 2040, 300, 1700, 300},
                                 {&chkKokyosisetu, "chkKokyosisetu", "公共施設", 2040, 660, 1700, 300},
                                 {&chkTimei, "chkTimei", "地名", 2040, 1020, 1700, 300},
                                 {&chkMeshHyoko, "chkMeshHyoko", "メッシュ標高", 240, 1440, 1700, 300}});
    chkRail->setChecked(true);
    chkRoad->setToolTip(QString::fromUtf8("名称の付いている道路を抽出"));
    // The mesh elevation's shape and size.
    Frame3 = Put<QGroupBox>(Frame2, "Frame3", "メッシュ標高", 240, 1780, 3420, 2520);
    framMeshShape = Put<QGroupBox>(Frame3, "framMeshShape", "取得形状", 120, 270, 3180, 900);
    Put_Array<QRadioButton>(optMeshShape, framMeshShape, "optMeshShape", {"点オブジェクトで設定", "面オブジェクトで設定"},
                            120, 270, 2940, 300, 0, 300);
    // The index decides the shape: [1] (面) becomes Mesh_Polygons = true in cmdOK_Click, so the
    // order of the captions must stay.
    optMeshShape[1]->setChecked(true);
    framMeshHyoko = Put<QGroupBox>(Frame3, "framMeshHyoko", "取得サイズ", 120, 1260, 3180, 1200);
    Put_Array<QRadioButton>(optMeshHyoko, framMeshHyoko, "optMeshHyoko", {"すべて取得", "1/4に圧縮", "1/9に圧縮"}, 120, 270,
                            2940, 300, 0, 300);
    optMeshHyoko[1]->setChecked(true);
    const auto buttons = Put_Action_Buttons({{3300, 5120, 1260, 480}, {4620, 5120, 1260, 480}, {5940, 5120, 1260, 480}},
                                            146, [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    ProgressLabel = Put_Progress({120, 5180, 3060, 300});
    // Form_Load
    const std::string folder = env_.Settings ? env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu25000_Kukan] : "";
    // Comes last because the folder callback fills the list. Without settings the folder is an
    // empty string.
    FolderSelectBox->Set_Folder(Qs(folder));
}

// Rebuilds the list from nothing, so a selection made for the former folder is lost and every file
// found starts selected.
void frmSuchi25000::Set_Municipality_List() {
    lstMunicipality->clear();
    for (const std::string& name : Find_Spatial_25000_Files(Ss(FolderSelectBox->Folder()))) lstMunicipality->addItem(Qs(name));
    List_Select_All(lstMunicipality, true);
}

void frmSuchi25000::cmdOK_Click() {
    Spatial_25000_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    // The item's text goes back to the import as the file name, so the list must show the names
    // just as Find_Spatial_25000_Files gave them.
    for (int i = 0; i < lstMunicipality->count(); ++i)
        if (lstMunicipality->item(i)->isSelected()) request.Files.push_back(Ss(lstMunicipality->item(i)->text()));
    if (request.Files.empty()) {
        MsgBox("取得市区町村を指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // Stored before the import runs, so the folder is remembered even when the import fails, but
    // not when the empty selection was refused above.
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu25000_Kukan] = request.Folder;
    request.Rail = chkRail->isChecked();
    request.Water = chkWater->isChecked();
    request.Road = chkRoad->isChecked();
    request.Control_Points = chkKijyunten->isChecked();
    request.Facilities = chkKokyosisetu->isChecked();
    request.Place_Names = chkTimei->isChecked();
    request.Mesh_Elevation = chkMeshHyoko->isChecked();
    request.Mesh_Polygons = optMeshShape[1]->isChecked();
    // The step counts along both directions of the mesh: 2 keeps one point in 2 x 2 = 4 (1/4), 3
    // keeps one in 9 (1/9), and 1 keeps all. With neither [0] nor [2] chosen it is 2, the preset.
    request.Mesh_Step = optMeshHyoko[0]->isChecked() ? 1 : optMeshHyoko[2]->isChecked() ? 3 : 2;
    std::string warnings;
    // The lambda holds request and warnings by reference, and both live until this method ends.
    // Anything but done returns here without accept(), and the warnings are then not shown.
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_Spatial_25000(env_, request, progress, m, warnings);
        }).Done())
        return;
    // Warnings list data that was left out of a finished import, so the window still closes as
    // accepted.
    if (!warnings.empty()) MsgBox("以下のデータは読み込めませんでした。\r\n" + warnings, Box_Buttons::OK, Box_Icon::Information);
    accept();
}

/*
 * Lays out the import form and turns its state into a request for Import_2500XML. Picking a folder
 * runs Set_Municipality_List, which stores the result in folder_ and fills the list from it. OK
 * reads the selected rows back through folder_, collects the check boxes and runs the import with
 * the controls disabled. Rows and folder_ therefore have to stay in step. The dialog is accepted
 * after a successful import and otherwise stays open with its choices.
 */
#include "importers/ui/xml2500_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"

frmSuchi2500XML::frmSuchi2500XML(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchi2500XML", QString::fromUtf8("数値地図2500（空間データ基盤）地理情報標準版読み込み"), 11600,
             5700);
    Close_Box_Unloads = true;  // OK and Cancel keep the choices, the close box does not
    Put<QLabel>(this, "lblFolder", "数値地図2500（空間データ基盤）地理情報標準版フォルダ", 120, 60, 11360, 300);
    FolderSelectBox = Put_Folder_Box({120, 360, 11360, 360}, [this] { Set_Municipality_List(); });
    FramMunicipality = Put<QGroupBox>(this, "FramMunicipality", "取得市区町村名", 120, 840, 3000, 4020);
    lstMunicipality = Put_Choice_List(FramMunicipality, "lstMunicipality", {120, 300, 2760, 3060});
    cmdAllSelect = Put_Button(FramMunicipality, "cmdAllSelect", "全て選択", 120, 3480, 1320, 420);
    cmdAllNonSelect = Put_Button(FramMunicipality, "cmdAllNonSelect", "全て非選択", 1560, 3480, 1320, 420);
    framGetData = Put<QGroupBox>(this, "framGetData", "取得データ", 3240, 840, 8240, 4020);
    // Two columns of boxes, an option indented under its layer.
    auto box = [&](const QString& name, const char* caption, int column, int row, bool option = false) {
        // An option moves right by 240 and loses 240 in width, so right edges line up. Column 1,
        // row 3 as an option gives x 4360, y 1200, width 3640, and ends at 8000 like the plain
        // boxes of that column.
        return Put<QCheckBox>(framGetData, name, caption, 120 + 4000 * column + (option ? 240 : 0), 300 + 300 * row,
                              3880 - (option ? 240 : 0), 300);
    };
    chkMunicipality[0] = box(Indexed("chkMunicipality", 0), "市区町村", 0, 0);
    chkMunicipality[1] = box(Indexed("chkMunicipality", 1), "大字・町丁", 0, 1);
    chkMunicipalityOption = box("chkMunicipalityOption", "市区町村名を付ける", 0, 2, true);
    chkMunicipalityOption->setToolTip(QString::fromUtf8("大字・丁目の前に市区長村名を付けます"));
    chkRail = box("chkRail", "鉄道線", 0, 4);
    chkStation = box("chkStation", "駅", 0, 5);
    chkEKI = box("chkEKI", "オブジェクト名に～「駅」をつける", 0, 6, true);
    chkWater = box("chkWater", "河川・湖沼", 0, 8);
    chkWaterOption[0] = box(Indexed("chkWaterOption", 0), "名称の無いものは取得しない", 0, 9, true);
    chkWaterOption[1] = box(Indexed("chkWaterOption", 1), "全て同一オブジェクト名にする", 0, 10, true);
    chkJyoti = box("chkJyoti", "場地", 1, 0);
    chkTatemono = box("chkTatemono", "公共建物", 1, 2);
    chkTetemonoOption[0] = box(Indexed("chkTetemonoOption", 0), "点データとして取得", 1, 3, true);
    chkTetemonoOption[1] = box(Indexed("chkTetemonoOption", 1), "オブジェクト名に「(建物)」をつける", 1, 4, true);
    chkGaiku = box("chkGaiku", "街区", 1, 6);
    chkRoad = box("chkRoad", "道路", 1, 8);
    chkRoad->setToolTip(QString::fromUtf8("名称の付いている道路を抽出"));
    chkRoadOption = box("chkRoadOption", "名称の無い道路は取得しない", 1, 9, true);
    chkRoadOption->setToolTip(QString::fromUtf8("抽出した道路を一つのオブジェクト名に"));
    // These starting checks agree with the defaults of Xml2500_Options; a change in one place
    // needs the same in the other.
    for (QCheckBox* b : {chkMunicipality[0], chkMunicipality[1], chkRail, chkStation, chkEKI, chkWaterOption[0],
                         chkTetemonoOption[0], chkTetemonoOption[1], chkRoadOption})
        b->setChecked(true);
    // The user cannot change this box, but cmdOK_Click still reads it, so station names get their
    // suffix.
    chkEKI->setEnabled(false);
    ProgressLabel = Put_Progress({120, 5040, 6500, 300});
    // 140 is the help topic that the Help button opens; the function is what OK runs.
    const auto buttons = Put_Action_Buttons({{6840, 5000, 1320, 480}, {8250, 5000, 1320, 480}, {9660, 5000, 1320, 480}},
                                            140, [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstMunicipality, true); });
    connect(cmdAllNonSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstMunicipality, false); });
    // Form_Load
    FramMunicipality->setEnabled(false);
    framGetData->setEnabled(false);
    // Comes last because setting the folder calls Set_Municipality_List, which uses the list, both
    // frames and the progress line. Without settings the window starts with no folder and both
    // frames disabled.
    if (env_.Settings) FolderSelectBox->Set_Folder(Qs(env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu2500XML]));
}

bool frmSuchi2500XML::Set_Municipality_List() {
    // The leading :: picks the free function, which the member of the same name hides. Its result
    // replaces folder_ as a whole, so nothing of an earlier folder remains.
    folder_ = ::Set_Municipality_List(Ss(FolderSelectBox->Folder()), ProgressLabel);
    FramMunicipality->setEnabled(folder_.Listed);
    framGetData->setEnabled(folder_.Listed);
    lstMunicipality->clear();
    // Rows are added in the order of folder_.Municipalities, and cmdOK_Click uses the row number
    // as index into it. Sorting or filtering the list alone would import the wrong municipalities.
    for (const Xml2500_Municipality& m : folder_.Municipalities)
        lstMunicipality->addItem(Qs(m.Name + "/" + std::to_string(m.Code)));
    // The message is set when an administrative file could not be read; a folder that merely has
    // none disables the frames without a box.
    if (!folder_.Message.empty()) MsgBox(folder_.Message, Box_Buttons::OK, Box_Icon::Exclamation);
    return folder_.Listed;
}

void frmSuchi2500XML::cmdOK_Click() {
    Xml2500_Request request;
    // Row i stands for Municipalities[i]. With rows 千代田区/13101 and 中央区/13102 and the second
    // selected, Codes becomes {13102}.
    for (int i = 0; i < lstMunicipality->count(); ++i)
        if (lstMunicipality->item(i)->isSelected())
            request.Codes.push_back(folder_.Municipalities[std::size_t(i)].Code);
    Xml2500_Options& o = request.Options;
    o.Municipality = {chkMunicipality[0]->isChecked(), chkMunicipality[1]->isChecked()};
    o.Municipality_Prefix = chkMunicipalityOption->isChecked();
    o.Rail = chkRail->isChecked();
    o.Station = chkStation->isChecked();
    o.Eki = chkEKI->isChecked();
    o.Water = chkWater->isChecked();
    o.Water_Skip_Unnamed = chkWaterOption[0]->isChecked();
    o.Jyoti = chkJyoti->isChecked();
    o.Tatemono = chkTatemono->isChecked();
    o.Tatemono_Point = chkTetemonoOption[0]->isChecked();
    o.Tatemono_Suffix = chkTetemonoOption[1]->isChecked();
    o.Gaiku = chkGaiku->isChecked();
    o.Road = chkRoad->isChecked();
    o.Road_Skip_Unnamed = chkRoadOption->isChecked();
    // Remembers the folder only for a request that has a municipality and an area kind. This
    // happens before the run, so the folder stays remembered even if the import then fails.
    if (!request.Codes.empty() && (o.Municipality[0] || o.Municipality[1]) && env_.Settings)
        env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu2500XML] = folder_.Folder;
    auto warn = [](const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); };
    // The class is written ::ProgressLabel because the member of that name hides it. A run that is
    // not Done returns before accept(), so the user can correct the choices and press OK again;
    // folder_ is passed as const and serves the next try unchanged.
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& message) {
            return Import_2500XML(env_, folder_, request, warn, progress, message);
        }).Done())
        return;
    accept();
}

/*
 * Offers the municipalities found below a folder together with the layers to take from them, and
 * hands both to the 1:2500 import. A change of folder reads the names again; the OK button
 * collects the selected names, the folder and the state of the boxes into one request. The window
 * closes as accepted when the import is done, and otherwise comes back to the front with its
 * choices intact. The constructor sets the stored folder only after the list and the progress line
 * exist, since reading the names uses both.
 */
#include "importers/ui/suchi2500_window.h"

#include <QCheckBox>
#include <QGroupBox>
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

frmSuchi2500::frmSuchi2500(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchi2500", QString::fromUtf8("数値地図2500（空間データ基盤）独自形式版読み込み"), 7800, 5760);
    Close_Box_Unloads = true;  // OK and Cancel keep the choices, the close box does not
    // The callback reaches for lstMunicipality and ProgressLabel, which do not exist yet at this
    // point.
    FolderSelectBox = Put_Folder_Box({120, 120, 7560, 360}, [this] { Read_Municipality_Names(); });
    FolderSelectBox->setToolTip(QString::fromUtf8("数値地図2500（空間データ基盤）独自形式版フォルダ"));
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得市区町村名", 120, 600, 3300, 3900);
    lstMunicipality = Put_Choice_List(Frame1, "lstMunicipality", {120, 300, 3060, 2940});
    cmdAllSelect = Put_Button(Frame1, "cmdAllSelect", "全て選択", 120, 3330, 1470, 420);
    cmdAllNonSelect = Put_Button(Frame1, "cmdAllNonSelect", "全て非選択", 1710, 3330, 1470, 420);
    framGetData = Put<QGroupBox>(this, "framGetData", "取得データ", 3540, 600, 4140, 3900);
    // Every box ends at 3900 whatever its indent: one at 240 is 3660 wide, one at 1920 is 1980
    // wide. A box at 240 therefore reaches under its neighbour at 1920 in the same row, and the
    // neighbour must be created later to lie on top and get its clicks.
    auto box = [&](const QString& name, const char* caption, double left, double top) {
        return Put<QCheckBox>(framGetData, name, caption, left, top, 3900 - left, 300);
    };
    // In tab order.
    chkMunicipality[0] = box(Indexed("chkMunicipality", 0), "市区町村", 240, 300);
    chkMunicipality[1] = box(Indexed("chkMunicipality", 1), "大字・町丁", 1920, 300);
    chkMunicipalityOption = box("chkMunicipalityOption", "市区町村名を付ける", 480, 600);
    chkMunicipalityOption->setToolTip(QString::fromUtf8("大字・丁目の前に市区長村名を付けます"));
    chkRail = box("chkRail", "鉄道線", 240, 900);
    chkStation = box("chkStation", "駅", 1920, 900);
    chkWater = box("chkWater", "河川・湖沼", 240, 1200);
    // Index and position differ here: [1] stands above [0], while the road options below run [0],
    // [1]. Options() copies by index, so the indexes carry the meaning and not the rows.
    chkWaterOption[1] = box(Indexed("chkWaterOption", 1), "全て同一オブジェクト名にする", 480, 1500);
    chkWaterOption[0] = box(Indexed("chkWaterOption", 0), "名称の無いものは取得しない", 480, 1800);
    chkRoad = box("chkRoad", "道路", 240, 2100);
    chkRoad->setToolTip(QString::fromUtf8("名称の付いている道路を抽出"));
    chkRoadOption[0] = box(Indexed("chkRoadOption", 0), "名称の無い道路は取得しない", 480, 2400);
    chkRoadOption[1] = box(Indexed("chkRoadOption", 1), "全て同一オブジェクト名にする", 480, 2700);
    for (QCheckBox* b : chkRoadOption) b->setToolTip(QString::fromUtf8("抽出した道路を一つのオブジェクト名に"));
    chkOthers = box("chkOthers", "公園・学校・寺社・墓地・公共施設等", 240, 3000);
    chkOthersOption = box("chkOthersOption", "点データとして取得", 480, 3300);
    // Water, road and others start unticked, yet some of their sub-options are preset and take
    // effect as soon as the user ticks the main box.
    for (QCheckBox* b : {chkMunicipality[0], chkMunicipality[1], chkRail, chkStation, chkWaterOption[0],
                         chkRoadOption[0], chkOthersOption})
        b->setChecked(true);
    const auto buttons = Put_Action_Buttons(
        {{3540, 4620, 1320, 480}, {4950, 4620, 1320, 480}, {6360, 4620, 1320, 480}, false, "Command1"}, 140,
        [this] { Command1_Click(); });
    Command1 = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    ProgressLabel = Put_Progress({120, 5220, 7560, 300});
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstMunicipality, true); });
    connect(cmdAllNonSelect, &QPushButton::clicked, this, [this] { List_Select_All(lstMunicipality, false); });
    // Form_Load
    if (env_.Settings) FolderSelectBox->Set_Folder(Qs(env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu2500]));
}

// The names are read before the old list is cleared. The message is shown after the list is
// filled, so names that came along with a message are still offered.
void frmSuchi2500::Read_Municipality_Names() {
    std::string message;
    const std::vector<std::string> names =
        Read_Municipality_Names_2500(Ss(FolderSelectBox->Folder()), ProgressLabel, message);
    lstMunicipality->clear();
    for (const std::string& n : names) lstMunicipality->addItem(Qs(n));
    if (!message.empty()) MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
}

// Sub-options are copied as they stand, even when their main box is off, so the import gets both
// and has to weigh them together. Each box's index must agree with the same index in
// Suchi2500_Options.
Suchi2500_Options frmSuchi2500::Options() const {
    Suchi2500_Options o;
    for (std::size_t i = 0; i < 2; ++i) {
        o.Municipality[i] = chkMunicipality[i]->isChecked();
        o.Water_Option[i] = chkWaterOption[i]->isChecked();
        o.Road_Option[i] = chkRoadOption[i]->isChecked();
    }
    o.Municipality_Option = chkMunicipalityOption->isChecked();
    o.Rail = chkRail->isChecked();
    o.Station = chkStation->isChecked();
    o.Water = chkWater->isChecked();
    o.Road = chkRoad->isChecked();
    o.Others = chkOthers->isChecked();
    // Any state but unticked asks for points, which for a two-state box equals isChecked().
    o.Others_Points = chkOthersOption->checkState() != Qt::Unchecked;
    return o;
}

void frmSuchi2500::Command1_Click() {
    Suchi2500_Request request;
    for (int i = 0; i < lstMunicipality->count(); ++i)
        if (lstMunicipality->item(i)->isSelected()) request.Names.push_back(Ss(lstMunicipality->item(i)->text()));
    // Checked before the settings are touched, so a refused click does not change the remembered
    // folder.
    if (request.Names.empty()) {
        Show_MsgBox("取得する市区町村を指定して下さい。", 1);
        return;
    }
    request.Root = Ss(FolderSelectBox->Folder());
    request.Options = Options();
    // Kept even if the run below fails, so the next window starts from the folder last tried.
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_SuchiTizu2500] = request.Root;
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& message) {
            return Import_Suchi2500(env_, request, progress, message);
        }).Done()) {
        // The run did not finish, so the window stays open and comes to the front for another try.
        activateWindow();
        return;
    }
    accept();
}

/*
 * Offers the datasets found in a folder of text-format national land data and imports the chosen
 * ones. Folder and datum feed Set_Kokudo_File_List, which lists the boundary files and enables the
 * boxes whose data exist. Ticks outlast a change of folder, so Command2_Click combines most of
 * them with the enabled state when it fills the request. The import puts its question and its
 * warning through callbacks supplied there.
 */
#include "importers/ui/national_land_text_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/prefecture_names.h"
#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "importers/admin_boundary_xml.h"
#include "importers/national_land_text.h"

namespace {

// Copies the boxes into out, counting a disabled box as unticked even if its mark is still
// visible, and returns whether at least one counted. The assignment sits on the right of |=, which
// does not short-circuit, so every element of out is written even after the first true.
template <std::size_t N> bool Ticked_Enabled(const std::array<QCheckBox*, N>& boxes, std::array<bool, N>& out) {
    bool any = false;
    for (std::size_t i = 0; i < N; ++i) any |= out[i] = boxes[i]->isEnabled() && boxes[i]->isChecked();
    return any;
}

}  // namespace

frmKOKUDO::frmKOKUDO(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmKOKUDO", QString::fromUtf8("国土数値情報(旧フォーマット)読み込み"), 10020, 6540);
    FolderSelectBox = Put_Folder_Box({120, 120, 9780, 360}, [this] { Set_Kokudo_File_List(); });
    framFolder = Put<QGroupBox>(this, "framFolder", "測地系", 120, 600, 3000, 660);
    Put_Array<QRadioButton>(optSokutikei, framFolder, "optSokutikei", {"日本測地系", "世界測地系"}, 120, 270, 1380, 300,
                            1440, 0);
    // Has to agree with the initial value of Sokutikei_Mode, because setChecked does not send
    // clicked and the handler connected below will not set the mode.
    optSokutikei[0]->setChecked(true);
    framGyousei = Put<QGroupBox>(this, "framGyousei", "取得都道府県", 120, 1380, 3000, 3540);
    lstGyousei = Put_Choice_List(framGyousei, "lstGyousei", {120, 300, 2760, 3120});
    framObName = Put<QGroupBox>(this, "framObName", "オブジェクト名設定", 3240, 600, 3420, 1560);
    Put_Naming_Boxes(framObName, chkObject_name, 3420);
    chkSymbol = Put<QCheckBox>(this, "chkSymbol", "代表点を役所所在地に", 3360, 2220, 3300, 300);
    chkSymbol->setChecked(true);
    framRoad = Put<QGroupBox>(this, "framRoad", "道路", 3240, 2580, 3420, 1260);
    Put_Array<QCheckBox>(chkRoadCode, framRoad, "chkRoadCode", {"高速道路", "一般国道", "主要地方道"}, 120, 270, 2760,
                         300, 0, 300);
    Frame1 = Put<QGroupBox>(this, "Frame1", "鉄道・駅", 3240, 3960, 3420, 1740);
    Put_Array<QCheckBox>(chkRail, Frame1, "chkRail", {"新幹線", "ＪＲ線", "公営・私鉄線", "駅"}, 120, 270, 2760, 300, 0,
                         300);
    chkEKI = Put<QCheckBox>(Frame1, "chkEKI", "オブジェクト名に～「駅」をつける", 120, 1470, 3240, 240);
    chkEKI->setChecked(true);
    // Stays off until the station box, chkRail[3], is ticked.
    chkEKI->setEnabled(false);
    framRiver = Put<QGroupBox>(this, "framRiver", "河川流路", 6780, 600, 3120, 1260);
    Put_Array<QCheckBox>(chkRiver, framRiver, "chkRiver", {"１級河川", "２級河川", "指定外河川"}, 120, 270, 2880, 300, 0,
                         300);
    Frame2 = Put<QGroupBox>(this, "Frame2", "公共施設", 6780, 1980, 3120, 1860);
    Put_Array<QCheckBox>(chkPublicFacilities, Frame2, "chkPublicFacilities",
                         {"幼稚園・保育所", "小学校", "中学校", "高等学校", "高専・短大・大学"}, 120, 270, 2880, 300, 0, 300);
    Frame4 = Put<QGroupBox>(this, "Frame4", "埋立・干拓区域", 6780, 3960, 3120, 660);
    chkUmetate = Put<QCheckBox>(Frame4, "chkUmetate", "埋立・干拓区域", 120, 270, 2880, 300);
    const auto buttons = Put_Action_Buttons(
        {{6780, 4800, 1500, 420}, {8400, 4800, 1500, 420}, {8400, 5280, 1500, 420}, true, "Command2"}, 134,
        [this] { Command2_Click(); });
    Command2 = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    ProgressLabel = Put_Progress({120, 5880, 9780, 300});
    for (int i = 0; i < 2; ++i)
        connect(optSokutikei[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // The mode must change before the list is rebuilt, since the file search takes it as
            // an argument.
            Sokutikei_Mode = Stored_Geodetic_Datum(i);
            Set_Kokudo_File_List();
        });
    // The toggled signal also reports changes made by code, so the suffix box follows the station
    // box however its tick changes.
    connect(chkRail[3], &QCheckBox::toggled, this, [this](bool on) { chkEKI->setEnabled(on); });
    // Form_Load
    const std::string folder = env_.Settings ? env_.Settings->Folder_Setting.Folder[Folder_Kokudo_Text] : std::string();
    FolderSelectBox->Set_Folder(Qs(folder));
    // Called directly so that the list and the enabled states match the folder before the dialog
    // is first used, even if that folder is empty.
    Set_Kokudo_File_List();
}

void frmKOKUDO::Set_Kokudo_File_List() {
    const Kokudo_Text_Files files = Find_Kokudo_Text_Files(Ss(FolderSelectBox->Folder()), Sokutikei_Mode);
    lstGyousei->clear();
    for (const auto& [code, name] : files.Boundaries) {
        // Giving the list as parent both appends the item and hands over its ownership. The code
        // indexes Prefecture_Name directly, so it must lie within that table.
        auto* item = new QListWidgetItem(Qs(std::string(Prefecture_Name[std::size_t(code)]) + ":" + name), lstGyousei);
        // The bare name is kept apart from the shown text, so Command2_Click need not strip the
        // prefecture prefix.
        item->setData(Qt::UserRole, Qs(name));
    }
    chkSymbol->setEnabled(files.Facilities);
    for (QCheckBox* b : chkPublicFacilities) b->setEnabled(files.Facilities);
    for (QCheckBox* b : chkRoadCode) b->setEnabled(files.Roads);
    chkUmetate->setEnabled(files.Reclaimed);
    for (QCheckBox* b : chkRail) b->setEnabled(files.Railways);
    // Needs both conditions: the station tick may remain from an earlier folder while this one
    // holds no railway data.
    chkEKI->setEnabled(files.Railways && chkRail[3]->isChecked());
    for (QCheckBox* b : chkRiver) b->setEnabled(files.Rivers);
}

void frmKOKUDO::Command2_Click() {
    Kokudo_Text_Request r;
    r.Folder = Ss(FolderSelectBox->Folder());
    // Remembered before the import runs, so it is kept whatever the outcome; without settings it
    // is simply not stored.
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_Kokudo_Text] = r.Folder;
    r.Datum = Sokutikei_Mode;
    for (int i = 0; i < lstGyousei->count(); ++i)
        if (lstGyousei->item(i)->isSelected()) r.Boundary_Files.push_back(Ss(lstGyousei->item(i)->data(Qt::UserRole).toString()));
    for (std::size_t i = 0; i < 4; ++i) r.Naming[i] = chkObject_name[i]->isChecked();
    r.TownHall_Points = chkSymbol->isEnabled() && chkSymbol->isChecked();
    Ticked_Enabled(chkRoadCode, r.Road_Classes);
    std::array<bool, 4> rail{};
    Ticked_Enabled(chkRail, rail);
    // The four boxes split into two fields: the first three are line classes, the last is the
    // stations. Ticks of {true, false, false, true} give Railways {true, false, false} and
    // Stations true.
    r.Railways = {rail[0], rail[1], rail[2]};
    r.Stations = rail[3];
    // Taken from the tick alone, so it can be true while Stations is false.
    r.Station_Suffix = chkEKI->isChecked();
    Ticked_Enabled(chkRiver, r.River_Classes);
    Ticked_Enabled(chkPublicFacilities, r.Facilities);
    r.Reclaimed = chkUmetate->isEnabled() && chkUmetate->isChecked();
    Kokudo_Text_Questions q;
    // Only Yes gives true; any other answer counts as no.
    q.Ask_Islands = [] {
        MsgBox_Position_Set();
        return MsgBox(Gyosei_Island_Question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
    };
    std::string warning;
    // Each call overwrites the text, so the last warning wins. It is held back until the import is
    // Done, and is not shown if the run fails.
    q.Warn = [&warning](const std::string& w) { warning = w; };
    if (!Run_Disabled(*this, {ProgressLabel},
                      [&](::ProgressLabel* progress, std::string& m) { return Import_Kokudo_Text(env_, r, q, progress, m); }).Done())
        return;
    if (!warning.empty()) MsgBox(warning, Box_Buttons::OK, Box_Icon::Exclamation);
    accept();
}

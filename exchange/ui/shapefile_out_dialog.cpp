/*
 * Offers the map's object groups and, in time-space mode, a date, then exports the chosen group on
 * OK. The date button and OK share Date, which starts at -1 for "not set" and goes both to the
 * building of the table and to the writing.
 */
#include "exchange/ui/shapefile_out_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "exchange/shapefile_writer.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/ui/time_dialogs.h"

frmShapefileOut::frmShapefileOut(const Map_Data& map, const std::string& folder)
    : Shapefile_Out_Dialog("frmShapefileOut", 3960, map, folder, 3780, 1260, 1860, 462) {
    Frame1 = Put<QGroupBox>(this, "Frame1", "出力オブジェクトグループ", 120, 120, 5160, 780);
    std::vector<std::string> groups;
    // Every group is listed in map order, so the combo index is also the group number that OK
    // passes to Make_Group_Export.
    for (int32_t i = 0; i < map.Current_Map_Info.ObjectKind_Num; ++i) groups.push_back(map.ObjectKind_Data[std::size_t(i)].Name);
    cboObjectGroup = Put_Combo(Frame1, "cboObjectGroup", false, groups, 120, 330, 4920, 330);
    if (!groups.empty()) cboObjectGroup->setCurrentIndex(0);
    framTime = Put<QGroupBox>(this, "framTime", "時期設定", 120, 1020, 3480, 720);
    cmdTimeSet = Put_Button(framTime, "cmdTimeSet", "設定", 120, 300, 900, 330);
    lblTimeSet = Put<QLabel>(framTime, "lblTimeSet", nullptr, 1140, 330, 2220, 300);
    lblTimeSet->setText(Qs(Get_Date_String(-1)));
    const bool time_mode = map.Current_Map_Info.Time_Mode;
    // Disabling the frame also disables its button, so Date stays -1 for a map without time mode.
    framTime->setEnabled(time_mode);
    lblTimeSet->setEnabled(time_mode);
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] { cmdTimeSet_Click(); });
}

void frmShapefileOut::cmdTimeSet_Click() {
    Set_Date_by_Dialog(Date);
    lblTimeSet->setText(Qs(Get_Date_String(Date)));
}

void frmShapefileOut::cmdOK_Click() {
    const std::string path = Checked_Path();
    if (path.empty()) return;
    // Only a time-space map needs a date; other maps go on with -1.
    if (map_.Current_Map_Info.Time_Mode && Date == -1) {
        MsgBox("時期を指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    Make_Group_Export(map_, cboObjectGroup->currentIndex(), Date, objects, table);
    // Asked once the path and date have passed, so a refusal returns with nothing exported.
    if (!FileSelect->May_Write()) return;
    Export_And_Report(map_, path, objects, Date, table, Y_Reverse(), lblCaption);
}

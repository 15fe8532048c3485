#include "exchange/ui/shapefile_out_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "exchange/shapefile_writer.h"
#include "exchange/ui/export_progress.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/ui/time_dialogs.h"
#include "webexport/ui/file_select.h"

frmShapefileOut::frmShapefileOut(const Map_Data& map, const std::string& folder, QWidget* parent)
    : QDialog(parent), map_(map) {
    Set_Form(this, "frmShapefileOut", QString::fromUtf8("シェープファイル出力"), 5400, 3960);
    Frame1 = Put<QGroupBox>(this, "Frame1", "出力オブジェクトグループ", 120, 120, 5160, 780);
    std::vector<std::string> groups;
    for (int32_t i = 0; i < map.Current_Map_Info.ObjectKind_Num; ++i) groups.push_back(map.ObjectKind_Data[std::size_t(i)].Name);
    cboObjectGroup = Put_Combo(Frame1, "cboObjectGroup", false, groups, 120, 330, 4920, 330);
    if (!groups.empty()) cboObjectGroup->setCurrentIndex(0);
    framTime = Put<QGroupBox>(this, "framTime", "時期設定", 120, 1020, 3480, 720);
    cmdTimeSet = Put_Button(framTime, "cmdTimeSet", "設定", 120, 300, 900, 330);
    lblTimeSet = Put<QLabel>(framTime, "lblTimeSet", nullptr, 1140, 330, 2220, 300);
    lblTimeSet->setText(Qs(Get_Date_String(-1)));
    chkY_Reverse = Put<QCheckBox>(this, "chkY_Reverse", "上下反転", 3780, 1260, 1500, 300);
    chkY_Reverse->setChecked(true);
    FileSelect = new File_Select(this, "出力シェープファイル", "shp", folder);
    Place_Twips(FileSelect, 120, 1860, 5160, 660);
    lblCaption = Put<QLabel>(this, "lblCaption", nullptr, 120, 2640, 5160, 300);
    cmdOK = Put_Button(this, "cmdOK", "OK", 1080, 3060, 1200, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2400, 3060, 1200, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3720, 3060, 1200, 420);
    const bool time_mode = map.Current_Map_Info.Time_Mode;
    framTime->setEnabled(time_mode);
    lblTimeSet->setEnabled(time_mode);
    chkY_Reverse->setEnabled(map.Current_Map_Info.Coordinate.System == -1);
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] { cmdTimeSet_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Dialog_Cancel = -1;
        reject();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 462); });
}

void frmShapefileOut::cmdTimeSet_Click() {
    Set_Date_by_Dialog(Date);
    lblTimeSet->setText(Qs(Get_Date_String(Date)));
}

void frmShapefileOut::cmdOK_Click() {
    const std::string path = FileSelect->Path();
    if (path.empty()) {
        MsgBox("出力ファイルを指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (map_.Current_Map_Info.Time_Mode && Date == -1) {
        MsgBox("時期を指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    Make_Group_Export(map_, cboObjectGroup->currentIndex(), Date, objects, table);
    const bool reverse = chkY_Reverse->isChecked() && map_.Current_Map_Info.Coordinate.System == -1;
    std::string message;
    Export_Progress progress(lblCaption);
    const bool ok = Save_ShapeFile(map_, path, objects, Date, table, &progress, message, reverse);
    QApplication::restoreOverrideCursor();
    if (ok)
        MsgBox(path + "に出力しました。");
    else
        MsgBox(message + "\n" + path + "は保存できませんでした。", Box_Buttons::OK, Box_Icon::Exclamation);
}

void frmShapefileOut::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

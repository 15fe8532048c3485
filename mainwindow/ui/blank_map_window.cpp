#include "mainwindow/ui/blank_map_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "attrdata/attribute_env.h"
#include "common/file_util.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mainwindow/program_startup.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"
#include "mapdata/ui/time_dialogs.h"
#include "styles/style_presets.h"

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmViewer::frmViewer(QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewer");
    setWindowTitle(T("白地図・初期属性データ表示"));
    Size_Twips(this, 7320, 5760);
    setFixedSize(size());

    Frame1 = new QGroupBox(T("地図ファイル"), this);
    Frame1->setObjectName("Frame1");
    Place_Twips(Frame1, 120, 60, 7080, 660);
    lblMapName = new QLabel(T("未設定"), Frame1);
    lblMapName->setObjectName("lblMapName");
    lblMapName->setFrameShape(QFrame::Panel);
    lblMapName->setFrameShadow(QFrame::Sunken);
    Place_Twips(lblMapName, 120, 270, 5640, 300);
    cmdMapReference = new QPushButton(T("参照"), Frame1);
    cmdMapReference->setObjectName("cmdMapReference");
    Place_Twips(cmdMapReference, 5880, 240, 1080, 360);

    FrameSet = new QGroupBox(T("レイヤごとの設定"), this);
    FrameSet->setObjectName("FrameSet");
    Place_Twips(FrameSet, 120, 840, 7080, 4260);
    auto* l1 = new QLabel(T("レイヤ"), FrameSet);
    Place_Twips(l1, 120, 270, 3000, 255);
    lstLayer = new QListWidget(FrameSet);
    lstLayer->setObjectName("lstLayer");
    Place_Twips(lstLayer, 120, 540, 3360, 2400);
    auto* l2 = new QLabel(T("表示するオブジェクトグループ"), FrameSet);
    Place_Twips(l2, 3600, 270, 3360, 255);
    lstObkData = new QListWidget(FrameSet);
    lstObkData->setObjectName("lstObkData");
    lstObkData->setSelectionMode(QAbstractItemView::MultiSelection);
    Place_Twips(lstObkData, 3600, 540, 3360, 3540);
    cmdADDLayer = new QPushButton(T("レイヤ追加"), FrameSet);
    cmdADDLayer->setObjectName("cmdADDLayer");
    Place_Twips(cmdADDLayer, 120, 3060, 1620, 375);
    cmdErase = new QPushButton(T("削除"), FrameSet);
    cmdErase->setObjectName("cmdErase");
    Place_Twips(cmdErase, 1860, 3060, 1620, 375);
    framTime = new QGroupBox(T("時期設定"), FrameSet);
    framTime->setObjectName("framTime");
    Place_Twips(framTime, 120, 3480, 3360, 660);
    lblTimeSet = new QLabel(T("未設定"), framTime);
    lblTimeSet->setObjectName("lblTimeSet");
    Place_Twips(lblTimeSet, 120, 300, 2160, 255);
    cmdTimeSet = new QPushButton(T("設定"), framTime);
    cmdTimeSet->setObjectName("cmdTimeSet");
    Place_Twips(cmdTimeSet, 2400, 240, 840, 360);

    auto button = [this](QPushButton*& b, const char* name, const char* caption, double left) {
        b = new QPushButton(T(caption), this);
        b->setObjectName(name);
        Place_Twips(b, left, 5220, 1320, 420);
    };
    button(cmdOK, "cmdOK", "OK", 3000);
    button(cmdCancel, "cmdCancel", "ｷｬﾝｾﾙ", 4440);
    button(cmdHelp, "cmdHelp", "ヘルプ", 5880);
    cmdOK->setDefault(true);

    Set_Layer_Controls(false);
    framTime->setEnabled(false);
    connect(cmdMapReference, &QPushButton::clicked, this, [this] {
        std::string path, name;
        if (!Open_File_Dialog(this, Current_Program_Settings.Folder_Setting.Folder[Folder_MapFile],
                              "使用する地図ファイル", "地図ファイル\t*.mpf\t", path, name))
            return;
        Load_Map(path);
    });
    connect(cmdADDLayer, &QPushButton::clicked, this, [this] { Add_Layer_Entry(); });
    connect(cmdErase, &QPushButton::clicked, this, [this] { Erase_Layer_Entry(); });
    connect(lstLayer, &QListWidget::currentRowChanged, this, [this] { Layer_Click(); });
    connect(lstObkData, &QListWidget::itemSelectionChanged, this, [this] { Groups_Changed(); });
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] { Time_Set(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 178); });
}

void frmViewer::Set_Layer_Controls(bool on) {
    FrameSet->setEnabled(on);
    lstLayer->setEnabled(on);
    cmdADDLayer->setEnabled(on);
}

bool frmViewer::Load_Map(const std::string& path) {
    if (Get_Extension(path) != "MPF") {
        Show_MsgBox("Zorvelaの地図ファイルでありません。", 1);
        return false;
    }
    const std::string file = Get_File_Name(path);
    lblMapName->setText(U(file.size() > 4 ? file.substr(0, file.size() - 4) : file));
    Set_Layer_Controls(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Map_Data map;
    std::string p = path;
    MapFile_Folders folders{Current_Program_Settings.Folder_Setting.Folder[Folder_MapFile], 0, ""};
    Map_Message_List messages;
    const bool ok = Read_MapFile(p, 0, map, folders, messages);
    QApplication::restoreOverrideCursor();
    for (const Map_Message& m : messages) MsgBox(m.Text, Box_Buttons::OK, Box_Icon::Exclamation);
    if (!ok) return false;
    map_ = std::move(map);
    map_path_ = p;
    map_file_name_ = Remove_MapFile_Extension(file);
    Set_Layer_Controls(true);
    framTime->setEnabled(map_.Current_Map_Info.Time_Mode);
    cmdTimeSet->setEnabled(map_.Current_Map_Info.Time_Mode);
    layers_.clear();
    filling_ = true;
    lstObkData->clear();
    for (int32_t g = 0; g < map_.Current_Map_Info.ObjectKind_Num; ++g) {
        const Object_Kind& k = map_.ObjectKind_Data[static_cast<size_t>(g)];
        const char* shape = k.Shape == Shape_Point         ? "(点)"
                            : k.Shape == Shape_Line        ? "(線)"
                            : k.Shape == Shape_Polygon     ? "(面)"
                            : k.Shape == Shape_Unspecified ? "(指定なし)"
                                                           : "";
        lstObkData->addItem(T(shape) + U(k.Name));
    }
    lstLayer->clear();
    filling_ = false;
    Add_Layer_Entry();
    return true;
}

void frmViewer::Add_Layer_Entry() {
    Blank_Map_Layer entry;
    entry.Groups.assign(static_cast<size_t>(map_.Current_Map_Info.ObjectKind_Num), false);
    layers_.push_back(entry);
    filling_ = true;
    lstLayer->addItem(T("レイヤ:"));
    lstLayer->setCurrentRow(lstLayer->count() - 1);
    lstObkData->clearSelection();
    filling_ = false;
    Layer_Click();
    Refresh_Layer_Caption();
}

void frmViewer::Erase_Layer_Entry() {
    const int row = lstLayer->currentRow();
    if (row < 0 || lstLayer->count() <= 1) return;
    filling_ = true;
    delete lstLayer->takeItem(row);
    layers_.erase(layers_.begin() + row);
    filling_ = false;
    Set_ListIndex_After_Delete(lstLayer, row);
    Layer_Click();
}

void frmViewer::Layer_Click() {
    const int row = lstLayer->currentRow();
    if (filling_ || row < 0 || row >= static_cast<int>(layers_.size())) return;
    filling_ = true;
    for (int g = 0; g < lstObkData->count(); ++g)
        lstObkData->item(g)->setSelected(layers_[static_cast<size_t>(row)].Groups[static_cast<size_t>(g)]);
    filling_ = false;
    lblTimeSet->setText(U(Get_Date_String(layers_[static_cast<size_t>(row)].Date)));
}

void frmViewer::Groups_Changed() {
    const int row = lstLayer->currentRow();
    if (filling_ || row < 0 || row >= static_cast<int>(layers_.size())) return;
    for (int g = 0; g < lstObkData->count(); ++g)
        layers_[static_cast<size_t>(row)].Groups[static_cast<size_t>(g)] = lstObkData->item(g)->isSelected();
    Refresh_Layer_Caption();
}

void frmViewer::Time_Set() {
    const int row = lstLayer->currentRow();
    if (row < 0 || row >= static_cast<int>(layers_.size())) return;
    int32_t date = layers_[static_cast<size_t>(row)].Date;
    if (Set_Date_by_Dialog(date) && date != layers_[static_cast<size_t>(row)].Date) {
        layers_[static_cast<size_t>(row)].Date = date;
        lblTimeSet->setText(U(Get_Date_String(date)));
    }
    Refresh_Layer_Caption();
}

void frmViewer::Refresh_Layer_Caption() {
    const int row = lstLayer->currentRow();
    if (row < 0 || row >= static_cast<int>(layers_.size())) return;
    lstLayer->item(row)->setText(U(Blank_Map_Layer_Caption(map_, layers_[static_cast<size_t>(row)])));
}

void frmViewer::OK_Click() {
    const std::string why = Check_Blank_Map_Layers(map_, map_file_name_, layers_);
    if (!why.empty()) {
        Show_MsgBox(why, 1);
        return;
    }
    Attribute_Env env{&map_, &Program_Style_Presets,
                      static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    Build_Blank_Map_Data(data_, env, map_, map_file_name_, layers_);
    built_ = true;
    Dialog_Cancel = 0;
    accept();
}

void frmViewer::reject() {
    Dialog_Cancel = -1;
    QDialog::reject();
}

void frmViewer::closeEvent(QCloseEvent* e) {
    Dialog_Cancel = -1;
    QDialog::closeEvent(e);
}

/*
 * Lets the user pick a map file and describe layers by object groups and a date, then builds
 * attribute data from them. Load_Map fills map_ and the group list and starts with one layer
 * entry; the handlers then edit layers_, whose order matches the rows of lstLayer. OK_Click checks
 * the entries and builds data_, after which the caller can take the map and the data out. filling_
 * is raised while code changes the lists, so that the lists' own signals don't write back into
 * layers_.
 */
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
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "mainwindow/program_startup.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"
#include "mapdata/ui/time_dialogs.h"
#include "styles/style_presets.h"

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

}  // namespace

frmViewer::frmViewer(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmViewer", T("白地図・初期属性データ表示"), 7320, 5760);

    Frame1 = Put<QGroupBox>(this, "Frame1", T("地図ファイル"), 120, 60, 7080, 660);
    lblMapName = Put<QLabel>(Frame1, "lblMapName", T("未設定"), 120, 270, 5640, 300);
    lblMapName->setFrameShape(QFrame::Panel);
    lblMapName->setFrameShadow(QFrame::Sunken);
    cmdMapReference = Put<QPushButton>(Frame1, "cmdMapReference", T("参照"), 5880, 240, 1080, 360);

    FrameSet = Put<QGroupBox>(this, "FrameSet", T("レイヤごとの設定"), 120, 840, 7080, 4260);
    Put<QLabel>(FrameSet, {}, T("レイヤ"), 120, 270, 3000, 255);
    lstLayer = Put<QListWidget>(FrameSet, "lstLayer", nullptr, 120, 540, 3360, 2400);
    Put<QLabel>(FrameSet, {}, T("表示するオブジェクトグループ"), 3600, 270, 3360, 255);
    lstObkData = Put<QListWidget>(FrameSet, "lstObkData", nullptr, 3600, 540, 3360, 3540);
    lstObkData->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdADDLayer = Put<QPushButton>(FrameSet, "cmdADDLayer", T("レイヤ追加"), 120, 3060, 1620, 375);
    cmdErase = Put<QPushButton>(FrameSet, "cmdErase", T("削除"), 1860, 3060, 1620, 375);
    framTime = Put<QGroupBox>(FrameSet, "framTime", T("時期設定"), 120, 3480, 3360, 660);
    lblTimeSet = Put<QLabel>(framTime, "lblTimeSet", T("未設定"), 120, 300, 2160, 255);
    cmdTimeSet = Put<QPushButton>(framTime, "cmdTimeSet", T("設定"), 2400, 240, 840, 360);

    Put_Rows<QPushButton>(this, {{&cmdOK, "cmdOK", "OK", 3000, 5220, 1320, 420},
                                 {&cmdCancel, "cmdCancel", "ｷｬﾝｾﾙ", 4440, 5220, 1320, 420},
                                 {&cmdHelp, "cmdHelp", "ヘルプ", 5880, 5220, 1320, 420}});
    cmdOK->setDefault(true);

    Set_Layer_Controls(false);
    // framTime is disabled on its own as well as through FrameSet, since enabling a parent in Qt
    // does not enable a child that was disabled explicitly. Load_Map turns it on just for maps
    // with Time_Mode.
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
    // The new row in the signal is ignored; Layer_Click asks the list for its current row, so it
    // can also be called directly after an add or an erase.
    connect(lstLayer, &QListWidget::currentRowChanged, this, [this] { Layer_Click(); });
    connect(lstObkData, &QListWidget::itemSelectionChanged, this, [this] { Groups_Changed(); });
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] { Time_Set(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 178); });
}

// cmdErase and lstObkData have no line here because they follow their parent FrameSet.
void frmViewer::Set_Layer_Controls(bool on) {
    FrameSet->setEnabled(on);
    lstLayer->setEnabled(on);
    cmdADDLayer->setEnabled(on);
}

// Returns true once the map is in place with its first layer entry. A wrong extension returns
// before anything in the window has changed.
bool frmViewer::Load_Map(const std::string& path) {
    if (Get_Extension(path) != "MPF") {
        Show_MsgBox("Zorvelaの地図ファイルでありません。", 1);
        return false;
    }
    const std::string file = Get_File_Name(path);
    // Cuts the four characters of the extension for display: "abc.mpf" has 7, so substr(0, 3)
    // leaves "abc". A name of four characters or fewer is shown whole.
    lblMapName->setText(Qs(file.size() > 4 ? file.substr(0, file.size() - 4) : file));
    Set_Layer_Controls(false);
    Wait_Cursor busy;
    // The read goes into a local map and is moved into map_ only on success, so a failed read
    // leaves the earlier map_ and layers_ as they were.
    Map_Data map;
    std::string p = path;
    MapFile_Folders folders{Current_Program_Settings.Folder_Setting.Folder[Folder_MapFile], 0, ""};
    Map_Message_List messages;
    const bool ok = Read_MapFile(p, 0, map, folders, messages, Program_Style_Presets);
    // The wait cursor ends before the message boxes, which need the user's click. The messages are
    // shown whether or not the read succeeded.
    busy.End();
    for (const Map_Message& m : messages) MsgBox(m.Text, Box_Buttons::OK, Box_Icon::Exclamation);
    if (!ok) return false;
    map_ = std::move(map);
    map_path_ = p;
    map_file_name_ = Remove_MapFile_Extension(file);
    Set_Layer_Controls(true);
    framTime->setEnabled(map_.Current_Map_Info.Time_Mode);
    cmdTimeSet->setEnabled(map_.Current_Map_Info.Time_Mode);
    // The old entries go first, since their Groups are sized for the former map's object groups
    // and must not be indexed with the new list.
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
        // One item for each object group in map order, so an item's row is the group number used
        // as the index into Groups.
        lstObkData->addItem(T(shape) + Qs(k.Name));
    }
    lstLayer->clear();
    filling_ = false;
    // Needs map_ already replaced, as the entry's Groups take their size from its ObjectKind_Num.
    Add_Layer_Entry();
    return true;
}

// Appends an entry with no group chosen and makes it current. Groups gets one flag per object
// group, the same count as the rows of lstObkData, which Layer_Click and Groups_Changed rely on
// when they index it.
void frmViewer::Add_Layer_Entry() {
    Blank_Map_Layer entry;
    entry.Groups.assign(static_cast<size_t>(map_.Current_Map_Info.ObjectKind_Num), false);
    layers_.push_back(entry);
    filling_ = true;
    lstLayer->addItem(T("レイヤ:"));
    lstLayer->setCurrentRow(lstLayer->count() - 1);
    lstObkData->clearSelection();
    filling_ = false;
    // The signals were ignored while filling_ was set, so the new entry is shown by hand; the
    // caption then replaces the placeholder text of the row.
    Layer_Click();
    Refresh_Layer_Caption();
}

// The last remaining layer cannot be erased, so a loaded map keeps at least one entry.
void frmViewer::Erase_Layer_Entry() {
    const int row = lstLayer->currentRow();
    if (row < 0 || lstLayer->count() <= 1) return;
    // Taking the item out can move the current row and signal it while layers_ still holds the
    // erased entry, and rows and entries would not match. The flag holds Layer_Click back until
    // both are shortened.
    filling_ = true;
    delete lstLayer->takeItem(row);
    layers_.erase(layers_.begin() + row);
    filling_ = false;
    Set_ListIndex_After_Delete(lstLayer, row);
    Layer_Click();
}

// Shows the current entry's groups and date. The row is checked against layers_ as well, so a
// missing selection (-1) or a list without entries does nothing.
void frmViewer::Layer_Click() {
    const int row = lstLayer->currentRow();
    if (filling_ || row < 0 || row >= static_cast<int>(layers_.size())) return;
    // Each setSelected may signal a change. Without the flag, going from selection {0,1,0} to an
    // entry {1,0,1} would have Groups_Changed store {1,1,0} after the first item, and the entry's
    // own choice would be lost.
    filling_ = true;
    for (int g = 0; g < lstObkData->count(); ++g)
        lstObkData->item(g)->setSelected(layers_[static_cast<size_t>(row)].Groups[static_cast<size_t>(g)]);
    filling_ = false;
    lblTimeSet->setText(Qs(Get_Date_String(layers_[static_cast<size_t>(row)].Date)));
}

// Copies the whole selection into the current entry, not just the item that changed, so the entry
// always equals what the list shows after a user's click.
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
    // The dialog works on a copy of the date; the entry changes only when the dialog reports true
    // and the date differs.
    if (Set_Date_by_Dialog(date) && date != layers_[static_cast<size_t>(row)].Date) {
        layers_[static_cast<size_t>(row)].Date = date;
        lblTimeSet->setText(Qs(Get_Date_String(date)));
    }
    Refresh_Layer_Caption();
}

// Rewrites the text of the current row only, so it has to be called while the changed entry is
// still the current one.
void frmViewer::Refresh_Layer_Caption() {
    const int row = lstLayer->currentRow();
    if (row < 0 || row >= static_cast<int>(layers_.size())) return;
    lstLayer->item(row)->setText(Qs(Blank_Map_Layer_Caption(map_, layers_[static_cast<size_t>(row)])));
}

void frmViewer::OK_Click() {
    // An empty string means the entries passed; otherwise it is the reason to show, and the window
    // stays open for corrections.
    const std::string why = Check_Blank_Map_Layers(map_, map_file_name_, layers_);
    if (!why.empty()) {
        Show_MsgBox(why, 1);
        return;
    }
    Attribute_Env env{&map_, &Program_Style_Presets,
                      static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    Build_Blank_Map_Data(data_, env, map_, map_file_name_, layers_);
    // Set before accept() closes the window, so Built() tells the caller that data_ is filled.
    // Take_Map and Take_Data move their contents out, so each is meant to be called once.
    built_ = true;
    accept();
}

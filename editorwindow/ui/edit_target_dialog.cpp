/*
 * Builds the edit-target dialog, fills it from the map and the editor's settings, and writes the
 * choices back on OK. The constructor creates the controls, loads them and only then connects the
 * buttons. List rows stand for kinds and groups by position, so loading and storing must use the
 * same order. Most choices wait in the controls until Command1_Click, but the date and a forced
 * return to normal objects go into the shared settings at once and survive a cancel.
 */
#include "editorwindow/ui/edit_target_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "mapdata/dates.h"
#include "mapdata/polygon.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// Check and Value are the two directions of one conversion: the settings keep flags as 0 or 1, and
// loading treats a nonzero flag as ticked.
Qt::CheckState Check(bool on) { return on ? Qt::Checked : Qt::Unchecked; }
int16_t Value(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

// With MultiSelection a click toggles one row and leaves the others as they are, so several kinds
// can be picked without holding a key.
QListWidget* Put_List(QWidget* parent, const char* name, double left, double top, double width, double height) {
    auto* l = Put<QListWidget>(parent, name, nullptr, left, top, width, height);
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

}  // namespace

// Map and settings are held by reference and edited in place, so both must outlive the dialog. A
// page of 0 opens the line page and any other value the object page.
frmLEdit::frmLEdit(Map_Data& map, Map_Editor_State& state, int page, QWidget* parent)
    : QDialog(parent), map_(map), state_(state) {
    Set_Form(this, "frmLEdit", QString::fromUtf8("編集対象の選択"), 7400, 5000);
    SSTab1 = Put<QTabWidget>(this, "SSTab1", nullptr, 120, 120, 7160, 4150);
    auto* line_page = new QWidget;
    auto* object_page = new QWidget;
    SSTab1->addTab(line_page, QString::fromUtf8("編集対象ラインの選択"));
    SSTab1->addTab(object_page, QString::fromUtf8("編集対象オブジェクトの選択"));

    // The line page.
    auto* kinds = Put<QGroupBox>(line_page, "Frame1", "線種", 120, 120, 2900, 3500);
    lstLineKind = Put_List(kinds, "lstLineKind", 120, 300, 2660, 2560);
    // In both button arrays index 1 belongs to the line list and index 0 to the object list, the
    // reverse of the tab order. The connections below depend on this.
    cmdAllSelect[1] = Put_Button(kinds, Indexed("cmdAllSelect", 1), "すべて選択", 120, 2980, 1280, 360);
    cmdSelectClear[1] = Put_Button(kinds, Indexed("cmdSelectClear", 1), "選択クリア", 1500, 2980, 1280, 360);
    auto* used = Put<QGroupBox>(line_page, "Frame2", "オブジェクト使用回数", 3140, 120, 3700, 1700);
    Put_Array<QCheckBox>(chkUsedNum, used, "chkUsedNum",
                         {"未使用ライン", "１回使用ライン", "２回使用ライン", "３回～使用ライン"}, 150, 300, 2300, 300,
                         0, 340);
    auto* connect_frame = Put<QGroupBox>(line_page, "Frame3", "結節関係", 3140, 1920, 3700, 1700);
    Put_Array<QCheckBox>(chkConnect, connect_frame, "chkConnect",
                         {"非結節点ライン", "方結節点ライン", "両結節点ライン", "ループ"}, 150, 300, 2300, 300, 0, 340);

    // The object page.
    auto* groups = Put<QGroupBox>(object_page, "Frame4", "グループ", 120, 120, 2900, 3500);
    lstObjectKind = Put_List(groups, "lstObjectKind", 120, 300, 2660, 2560);
    cmdAllSelect[0] = Put_Button(groups, Indexed("cmdAllSelect", 0), "すべて選択", 120, 2980, 1280, 360);
    cmdSelectClear[0] = Put_Button(groups, Indexed("cmdSelectClear", 0), "選択クリア", 1500, 2980, 1280, 360);
    auto* shape = Put<QGroupBox>(object_page, "Frame5", "形態", 3140, 120, 3700, 700);
    Put_Array<QCheckBox>(chkShape, shape, "chkShape", {"点", "線", "面"}, 150, 300, 780, 300, 800, 0);
    FramObjTime = Put<QGroupBox>(object_page, "FramObjTime", "有効期間", 3140, 900, 3700, 1700);
    chkObjectTime =
        Put<QCheckBox>(FramObjTime, "chkObjectTime", "特定の時期に有効なオブジェクトを編集", 120, 300, 3540, 300);
    cmdObjTimeSet = Put_Button(FramObjTime, "cmdObjTimeSet", "設定", 150, 700, 700, 360);
    lblObjTime = Put<QLabel>(FramObjTime, "lblObjTime", "未設定", 950, 740, 2600, 300);
    chkLineTime = Put<QCheckBox>(FramObjTime, "chkLineTime", "ラインも合わせる", 150, 1200, 3450, 300);
    auto* type = Put<QGroupBox>(object_page, "Frame6", "オブジェクトのタイプ", 3140, 2700, 3700, 920);
    Put_Array<QRadioButton>(optGroupType, type, "optGroupType", {"通常", "集成"}, 150, 360, 1000, 300, 1150, 0);

    Command1 = Put_Button(this, "Command1", "OK", 4460, 4420, 1300, 420);
    Command2 = Put_Button(this, "Command2", "キャンセル", 5900, 4420, 1300, 420);
    Command1->setDefault(true);

    // Form_Load.
    const Edit_Target_Settings& t = state_.Targets;
    // Row k is line kind k, and Command1_Click stores by the same index, so the list must not be
    // sorted or filtered. The row has to be added before item(k) can be selected.
    for (int32_t k = 0; k < map_.Current_Map_Info.LineKind_Num; ++k) {
        lstLineKind->addItem(Qs(map_.LineKind_Data[size_t(k)].Name));
        lstLineKind->item(k)->setSelected(map_.LineKind_Data[size_t(k)].Edit_Target);
    }
    for (int i = 0; i < 4; ++i) {
        chkConnect[size_t(i)]->setCheckState(Check(t.LineEnd_F[size_t(i)] != 0));
        chkUsedNum[size_t(i)]->setCheckState(Check(t.LineUse_F[size_t(i)] != 0));
    }
    for (int32_t g = 0; g < map_.Current_Map_Info.ObjectKind_Num; ++g) {
        lstObjectKind->addItem(Qs(map_.ObjectKind_Data[size_t(g)].Name));
        lstObjectKind->item(g)->setSelected(map_.ObjectKind_Data[size_t(g)].Edit_Target);
    }
    for (int i = 0; i < 3; ++i) chkShape[size_t(i)]->setCheckState(Check(t.Shape_F[size_t(i)] != 0));
    // The time controls are loaded only in time-space mode. Otherwise they stay hidden and
    // unfilled, which is why Command1_Click tests the same flag before reading them.
    if (state_.TimeSpaceMode_Flag) {
        FramObjTime->show();
        chkObjectTime->setChecked(t.Time_F);
        chkLineTime->setChecked(t.LineUse_Of_Targets);
        cmdObjTimeSet->setEnabled(t.Time_F);
        chkLineTime->setEnabled(t.Time_F);
        // Without the time condition a leftover date is dropped before Show_Date, so the label
        // starts as unset. -1 is the value for no date.
        if (!t.Time_F) state_.Targets.Time = -1;
        Show_Date();
    } else {
        FramObjTime->hide();
    }
    const bool aggregated = Check_AggrObjGroup_Exist(map_);
    optGroupType[1]->setEnabled(aggregated);
    // With no aggregated group in the map that choice is disabled, so a stored aggregated type is
    // reset first; otherwise the dialog would open with a disabled button selected.
    if (!aggregated) state_.Targets.ObjGroupType = ObjGroup_Normal;
    optGroupType[state_.Targets.ObjGroupType == ObjGroup_Aggregated ? 1 : 0]->setChecked(true);
    SSTab1->setCurrentIndex(page == 0 ? 0 : 1);

    // The clicked signal comes from the user's click and not from setChecked, so loading a state
    // from code does not run the handler that clears the date.
    connect(chkObjectTime, &QCheckBox::clicked, this, [this] { chkObjectTime_Click(); });
    connect(cmdObjTimeSet, &QPushButton::clicked, this, [this] { cmdObjTimeSet_Click(); });
    connect(cmdAllSelect[0], &QPushButton::clicked, this, [this] { List_Select_All(lstObjectKind, true); });
    connect(cmdSelectClear[0], &QPushButton::clicked, this, [this] { List_Select_All(lstObjectKind, false); });
    connect(cmdAllSelect[1], &QPushButton::clicked, this, [this] { List_Select_All(lstLineKind, true); });
    connect(cmdSelectClear[1], &QPushButton::clicked, this, [this] { List_Select_All(lstLineKind, false); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

void frmLEdit::Show_Date() {
    const int32_t d = state_.Targets.Time;
    lblObjTime->setText(d == -1 ? QString::fromUtf8("未設定") : Qs(Get_Date_String(d)));
}

// Unticking clears the date as well as disabling the controls; ticking again does not bring the
// old date back.
void frmLEdit::chkObjectTime_Click() {
    const bool on = chkObjectTime->isChecked();
    cmdObjTimeSet->setEnabled(on);
    chkLineTime->setEnabled(on);
    if (!on) {
        state_.Targets.Time = -1;
        Show_Date();
    }
}

// The label is refreshed from the setting after the dialog, whatever its outcome, and focus moves
// to OK so that Enter can confirm.
void frmLEdit::cmdObjTimeSet_Click() {
    Set_Date_by_Dialog(state_.Targets.Time);
    Show_Date();
    Command1->setFocus();
}

void frmLEdit::Command1_Click() {
    Edit_Target_Settings& t = state_.Targets;
    // Outside time-space mode the boxes hold no loaded values, and storing them would overwrite
    // the saved time settings with unticked ones.
    if (state_.TimeSpaceMode_Flag) {
        t.Time_F = chkObjectTime->isChecked();
        t.LineUse_Of_Targets = chkLineTime->isChecked();
    }
    {
        Wait_Cursor busy;
        // The loop is bounded by both the group count and the row count, so item(g) is not asked
        // for a row the list lacks.
        for (int32_t g = 0; g < map_.Current_Map_Info.ObjectKind_Num && g < lstObjectKind->count(); ++g)
            map_.ObjectKind_Data[size_t(g)].Edit_Target = lstObjectKind->item(g)->isSelected();
        for (int i = 0; i < 3; ++i) t.Shape_F[size_t(i)] = Value(chkShape[size_t(i)]);
        // The stored shape of each object is worked out afresh, including objects in groups that
        // are not edit targets. This grows with the number of objects, hence the wait cursor.
        for (int32_t o = 0; o < map_.Current_Map_Info.Object_Num; ++o)
            map_.Object_Data[size_t(o)].Shape = int16_t(Get_Object_Shape_AllTime(map_, o));
        busy.End();
    }
    for (int32_t k = 0; k < map_.Current_Map_Info.LineKind_Num && k < lstLineKind->count(); ++k)
        map_.LineKind_Data[size_t(k)].Edit_Target = lstLineKind->item(k)->isSelected();
    for (int i = 0; i < 4; ++i) {
        t.LineEnd_F[size_t(i)] = Value(chkConnect[size_t(i)]);
        t.LineUse_F[size_t(i)] = Value(chkUsedNum[size_t(i)]);
    }
    t.ObjGroupType = optGroupType[1]->isChecked() ? ObjGroup_Aggregated : ObjGroup_Normal;
    // Accepting comes last, so a caller that sees true from Show_Edit_Targets can rely on the
    // settings being complete.
    accept();
}

bool Show_Edit_Targets(Map_Data& map, Map_Editor_State& state, int page, QWidget* parent) {
    frmLEdit dialog(map, state, page, parent);
    const bool ok = Run_Modal(dialog) == QDialog::Accepted;
    return ok;
}

/*
 * Builds the object picker dialog, searches the map's object names by what its controls say, and
 * leaves the chosen object numbers in Selected_Code. Start readies the window for one use. A
 * search then fills rows_ and lstList together, so row i of one is item i of the other, and OK
 * turns the selected items into the result by that shared index. OK, Cancel and the close box all
 * empty both lists and end through done, while the other controls keep their state for the next
 * use.
 */
#include "editorwindow/ui/object_search_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/ui/time_dialogs.h"

frmSearch_Object::frmSearch_Object(const Map_Data& map, const Name_Match_Rules& rules, bool time_space_mode,
                                   QWidget* parent)
    : QDialog(parent), map_(map), rules_(rules) {
    Set_Form(this, "frmSearch_Object", QString::fromUtf8("オブジェクト検索"), 5220, 7080);
    Frame6 = Put<QGroupBox>(this, "Frame6", "オブジェクトのタイプ", 120, 60, 2460, 690);
    Put_Array<QRadioButton>(optGroupType, Frame6, "optGroupType", {"通常", "集成"}, 150, 300, 1000, 300, 1150, 0);
    optGroupType[0]->setChecked(true);
    Frame4 = Put<QGroupBox>(this, "Frame4", "グループ", 120, 810, 2460, 2640);
    lstObjectKind = Put<QListWidget>(Frame4, "lstObjectKind", nullptr, 120, 270, 2220, 2250);
    lstObjectKind->setSelectionMode(QAbstractItemView::MultiSelection);
    Frame5 = Put<QGroupBox>(this, "Frame5", "形態", 2700, 60, 2400, 690);
    Put_Array<QCheckBox>(chkShape, Frame5, "chkShape", {"点", "線", "面"}, 150, 300, 700, 300, 750, 0);
    FramObjTime = Put<QGroupBox>(this, "FramObjTime", "時期", 2700, 810, 2400, 900);
    cmdObjTimeSet = Put_Button(FramObjTime, "cmdObjTimeSet", "設定", 120, 330, 720, 390);
    lblObjTime = Put<QLabel>(FramObjTime, "lblObjTime", "", 900, 390, 1400, 270);
    Label1 = Put<QLabel>(this, "Label1", "検索するオブジェクト名を入力してください", 120, 3540, 4980, 270);
    txtName = Put<QLineEdit>(this, "txtName", nullptr, 120, 3840, 3600, 330);
    cmdSearch = Put_Button(this, "cmdSearch", "検索開始", 3840, 3810, 1260, 390);
    lstList = Put<QListWidget>(this, "lstList", nullptr, 120, 4320, 4980, 2040);
    lstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdOK = Put_Button(this, "cmdOK", "OK", 2580, 6480, 1200, 420);
    Command2 = Put_Button(this, "Command2", "キャンセル", 3900, 6480, 1200, 420);

    // Loading: every group chosen, every shape checked.
    const int32_t groups = std::min(map.Current_Map_Info.ObjectKind_Num, int32_t(map.ObjectKind_Data.size()));
    // The smaller of the stored count and the vector's size bounds the loop, so no index runs past
    // the data. Item g is group g, which Start and cmdSearch_Click both rely on.
    for (int32_t g = 0; g < groups; ++g) {
        auto* item = new QListWidgetItem(Qs(map.ObjectKind_Data[size_t(g)].Name), lstObjectKind);
        item->setSelected(true);
    }
    for (QCheckBox* c : chkShape) c->setChecked(true);
    FramObjTime->setVisible(time_space_mode);
    lblObjTime->setText(Qs(Get_Date_String(-1)));

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdObjTimeSet, &QPushButton::clicked, this, [this] { cmdObjTimeSet_Click(); });
    connect(lstList, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    connect(txtName, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    // Without the filter, eventFilter would not see the name box lose focus and the typed name
    // would stay untrimmed.
    txtName->installEventFilter(this);
}

// Leaves the date frame disabled, so a caller that wants the date free to set must enable the
// frame afterwards, as Start does.
void frmSearch_Object::Fix_Date(int32_t date) {
    S_time = date;
    FramObjTime->setEnabled(false);
    lblObjTime->setText(Qs(Get_Date_String(date)));
}

// Any t other than 1 counts as type 0. For t = 1, k is 1: button 1 is enabled and checked first,
// and only then is button 0 disabled.
void frmSearch_Object::Fix_Group_Type(int32_t t) {
    const int32_t k = t == 1 ? 1 : 0;
    optGroupType[k]->setEnabled(true);
    optGroupType[k]->setChecked(true);
    optGroupType[1 - k]->setEnabled(false);
}

void frmSearch_Object::Start(int32_t date, bool lock_date, int32_t t, bool multiple,
                             const std::vector<int32_t>& groups) {
    if (groups.empty()) {
        // With no saved choice the loop does not run and the present selection stays.
        for (int i = 0; i < lstObjectKind->count() && size_t(i) < users_groups_.size(); ++i)
            lstObjectKind->item(i)->setSelected(users_groups_[size_t(i)]);
        users_groups_.clear();
    } else {
        // The user's choice is saved only when none is held, so a second restricted use in a row
        // does not overwrite it with the first one's restriction.
        if (users_groups_.empty())
            for (int i = 0; i < lstObjectKind->count(); ++i)
                users_groups_.push_back(lstObjectKind->item(i)->isSelected());
        for (int i = 0; i < lstObjectKind->count(); ++i)
            lstObjectKind->item(i)->setSelected(std::find(groups.begin(), groups.end(), i) != groups.end());
    }
    Fix_Date(date);
    // Must follow Fix_Date, which disables the frame. Only an unlocked date of -1 enables it
    // again.
    FramObjTime->setEnabled(!lock_date && date == -1);
    Fix_Group_Type(t);
    MultiSelect_F = multiple ? -1 : 0;
    // Cancel does not touch this, so clearing it here keeps an earlier result from being read
    // after a cancelled use.
    Selected_Code.clear();
}

void frmSearch_Object::cmdSearch_Click() {
    const std::string name = Clean_Search_Name(Ss(txtName->text()));
    // The cleaned name goes back into the box, so the user sees what was searched for.
    txtName->setText(Qs(name));
    Object_Search_Filter f;
    f.Groups.assign(size_t(lstObjectKind->count()), false);
    for (int i = 0; i < lstObjectKind->count(); ++i) f.Groups[size_t(i)] = lstObjectKind->item(i)->isSelected();
    for (int i = 0; i < 3; ++i) f.Shapes[size_t(i)] = chkShape[i]->isChecked();
    f.Group_Type = optGroupType[1]->isChecked() && !optGroupType[0]->isChecked() ? 1 : 0;
    f.Date = S_time;
    lstList->clear();
    rows_ = Search_Object_Names(map_, rules_, name, f);
    for (const Object_Search_Row& r : rows_) lstList->addItem(Qs(r.Text));
    if (rows_.empty()) {
        MsgBox("検索条件に当てはまるオブジェクトは見つかりませんでした。", Box_Buttons::OK, Box_Icon::Exclamation);
    } else if (rows_.size() == 1) {
        // A single hit is taken as the answer. cmdOK_Click empties rows_ and ends the dialog, so
        // nothing after it may use the rows.
        lstList->item(0)->setSelected(true);
        cmdOK_Click();
    } else {
        cmdOK->setFocus();
    }
}

void frmSearch_Object::cmdOK_Click() {
    std::vector<bool> chosen(rows_.size(), false);
    for (int i = 0; i < lstList->count() && size_t(i) < rows_.size(); ++i) chosen[size_t(i)] = lstList->item(i)->isSelected();
    // When no code comes back, the dialog ends as rejected and Selected_Code stays as it was.
    const auto code = Selected_Objects_Code(rows_, chosen, MultiSelect_F != 0);
    if (code) Selected_Code = *code;
    lstList->clear();
    rows_.clear();
    done(code ? QDialog::Accepted : QDialog::Rejected);
}

void frmSearch_Object::Command2_Click() {
    lstList->clear();
    rows_.clear();
    done(QDialog::Rejected);
}

void frmSearch_Object::cmdObjTimeSet_Click() {
    Set_Date_by_Dialog(S_time);
    lblObjTime->setText(Qs(Get_Date_String(S_time)));
    // The search runs whatever the date dialog did, so a single hit closes this window too.
    cmdSearch_Click();
}

void frmSearch_Object::closeEvent(QCloseEvent* e) {
    // The event is refused because Command2_Click ends the dialog itself, with the lists emptied
    // first.
    e->ignore();
    Command2_Click();
}

void frmSearch_Object::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer sets the focus once control is back in the event loop, after the show has
    // been handled.
    QTimer::singleShot(0, txtName, [this] { txtName->setFocus(); });
}

bool frmSearch_Object::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtName && event->type() == QEvent::FocusOut) {
        std::string name = Ss(txtName->text());
        txtName->setText(Qs(Trim_Object_Name(name)));
    }
    // The event is passed on, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// frmCopyObjectName: the names of the map's objects, filtered and sorted,
// copied to the clipboard.
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// Builds the dialog that lists a map's object names under the chosen groups, shapes, target name,
// order, pattern and date, then copies the selected rows to the clipboard. The filter controls
// lead to Refresh, which reads their state into a Name_Copy_Filter, has Collect_Object_Names
// produce list_ and fills lstList_ from it. Copy pairs the row selection with list_.Rows by index,
// so the widget and list_ must be replaced together, as Refresh does. The constructor only places
// and connects controls; the first fill comes from showEvent. The functions at the end open the
// window with different dates and options.
class frmCopyObjectName : public QDialog {
public:
    frmCopyObjectName(const Map_Data& map, const Name_Match_Rules& rules, const Name_Copy_Opening& opening,
                      QWidget* parent)
        : QDialog(parent), map_(map), rules_(rules), date_(opening.Date) {
        Set_Form(this, "frmCopyObjectName", QString::fromUtf8("オブジェクト名コピー"), 7800, 6480);
        auto* groups = Put<QGroupBox>(this, "Frame_Group", "グループ", 120, 60, 3120, 2760);
        lstObjectKind_ = Put<QListWidget>(groups, "lstObjectKind", nullptr, 120, 270, 2880, 1980);
        lstObjectKind_->setSelectionMode(QAbstractItemView::MultiSelection);
        // Row g stands for ObjectKind_Data[g]. Refresh passes the selection as flags by row
        // number, so this list must keep the map's group order.
        for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
            lstObjectKind_->addItem(Qs(map.ObjectKind_Data[size_t(g)].Name));
        // Done before itemSelectionChanged is connected at the end of the constructor: a Refresh
        // here would use widgets that do not exist yet.
        lstObjectKind_->selectAll();
        const char* all_clear[] = {"すべて選択", "選択クリア"};
        for (int i = 0; i < 2; ++i) {
            auto* b = Put_Button(groups, Indexed("cmdSelectAllObjectGroup", i), all_clear[i], 120 + i * 1340, 2310, 1300,
                                 330);
            connect(b, &QPushButton::clicked, this, [this, i] {
                // While bulk_ is set, the itemSelectionChanged handler does nothing, so a click
                // rebuilds the names once, through the explicit Refresh below.
                bulk_ = true;
                if (i == 0)
                    lstObjectKind_->selectAll();
                else
                    lstObjectKind_->clearSelection();
                bulk_ = false;
                Refresh();
            });
        }
        auto* shape = Put<QGroupBox>(this, "Frame_Shape", "形態", 120, 2880, 3120, 600);
        const char* shapes[] = {"点", "線", "面"};
        for (int i = 0; i < 3; ++i) {
            chkShape_[i] = Put<QCheckBox>(shape, Indexed("chkShape", i), shapes[i], 120 + i * 900, 240, 800, 300);
            chkShape_[i]->setChecked(true);
            connect(chkShape_[i], &QCheckBox::clicked, this, [this] { Refresh(); });
        }
        // Radio buttons exclude one another within one parent widget. Target and order therefore
        // need a frame each; in a shared one, choosing an order would clear the chosen name.
        auto* target = Put<QGroupBox>(this, "Frame_Target", "対象", 120, 3540, 3120, 600);
        optOName_[0] = Put<QRadioButton>(target, "optOName[0]", "ｵﾌﾞｼﾞｪｸﾄ名1", 120, 240, 1340, 300);
        optOName_[1] = Put<QRadioButton>(target, "optOName[1]", "ｵﾌﾞｼﾞｪｸﾄ名2", 1460, 240, 1340, 300);
        optOName_[0]->setChecked(true);
        auto* order = Put<QGroupBox>(this, "Frame_Order", "並び順", 120, 4200, 3120, 600);
        optOrder_[0] = Put<QRadioButton>(order, "optOrder[0]", "昇順", 120, 240, 1200, 300);
        optOrder_[1] = Put<QRadioButton>(order, "optOrder[1]", "降順", 1460, 240, 1200, 300);
        optOrder_[0]->setChecked(true);
        for (QRadioButton* o : {optOName_[0], optOName_[1], optOrder_[0], optOrder_[1]})
            connect(o, &QRadioButton::clicked, this, [this] { Refresh(); });
        auto* name = Put<QGroupBox>(this, "Frame_Name", "オブジェクト名(「*」「?」使用可）", 120, 4860, 3120, 660);
        txtName_ = Put<QLineEdit>(name, "txtName", nullptr, 120, 250, 2880, 330);
        txtName_->setText("*");
        txtName_->setCursorPosition(1);
        txtName_->installEventFilter(this);
        FramObjTime_ = Put<QGroupBox>(this, "FramObjTime", "時期", 120, 5580, 3120, 660);
        lblObjTime_ = Put<QLabel>(FramObjTime_, "lblObjTime", nullptr, 120, 280, 1800, 270);
        auto* time = Put_Button(FramObjTime_, "cmdObjTimeSet", "設定", 2240, 240, 760, 330);
        FramObjTime_->setVisible(map.Current_Map_Info.Time_Mode);
        // Disabling the frame also disables the date button inside it, which keeps date_ at the
        // opener's value.
        FramObjTime_->setEnabled(opening.Date_Frame_Enabled);
        lblObjTime_->setText(Qs(Get_Date_String(date_)));
        connect(time, &QPushButton::clicked, this, [this] {
            Set_Date_by_Dialog(date_);
            lblObjTime_->setText(Qs(Get_Date_String(date_)));
            Refresh();
        });
        lstList_ = Put<QListWidget>(this, "lstList", nullptr, 3360, 120, 4320, 4200);
        lstList_->setSelectionMode(QAbstractItemView::MultiSelection);
        // Shares the lower part of the list's area: it spans 3780 to 4320, and the list as placed
        // also ends at 120 + 4200 = 4320. Refresh shortens the list whenever the label is shown.
        lblCaution_ = Put<QLabel>(this, "lblCaution", nullptr, 3360, 3780, 4320, 540);
        lblCaution_->setWordWrap(true);
        lblCaution_->hide();
        for (int i = 0; i < 2; ++i) {
            auto* b = Put_Button(this, Indexed("cmdSelectAll", i), all_clear[i], 3360 + i * 1340, 4380, 1300, 330);
            connect(b, &QPushButton::clicked, this, [this, i] {
                if (i == 0)
                    lstList_->selectAll();
                else
                    lstList_->clearSelection();
            });
        }
        const char* copies[] = {"オブジェクト名１をコピー", "オブジェクト名２をコピー", "オブジェクト名１・２をコピー"};
        for (int k = 0; k < 3; ++k) {
            auto* b = Put_Button(this, Indexed("cmdCopy", k), copies[k], 3360, 4800 + k * 420, 3000, 375);
            connect(b, &QPushButton::clicked, this, [this, k] { Copy(k); });
            // The first two buttons are always there; only the third, for both names, depends on
            // the opener.
            b->setVisible(k < 2 || opening.Both_Names);
        }
        auto* end = Put_Button(this, "cmdEnd", "終了", 6480, 5880, 1200, 375);
        connect(end, &QPushButton::clicked, this, &QDialog::reject);
        connect(lstObjectKind_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!bulk_) Refresh();
        });
        Form_Position_at_Cursor(this, 0);
    }

protected:
    // The list follows the map whenever the window is activated again.
    void changeEvent(QEvent* e) override {
        QDialog::changeEvent(e);
        // ActivationChange also arrives when the window loses activation, hence the isActiveWindow
        // test.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) Refresh();
    }
    // Qt already counts the dialog as visible when this event arrives, so the
    // lblCaution_->isVisible() test in Refresh gives the right list height from the first fill.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        Refresh();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == txtName_) {
            if (e->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    Refresh();
                    // Set before setFocus, because moving the focus sends txtName_ a FocusOut,
                    // which would run Refresh a second time for the same pattern. The FocusOut
                    // branch resets the flag, so a later departure from the field refreshes again.
                    skip_focus_out_ = true;
                    lstList_->setFocus();
                    // Consumes the key, so neither the line edit nor the dialog's own Enter
                    // handling sees it.
                    return true;
                }
            } else if (e->type() == QEvent::FocusOut) {
                if (!skip_focus_out_) Refresh();
                skip_focus_out_ = false;
            }
        }
        return QDialog::eventFilter(watched, e);
    }

private:
    // Rebuilds everything from the current controls. Clearing lstList_ drops the user's row
    // selection, so each rebuild, including one on reactivation, starts with no name selected.
    void Refresh() {
        Name_Copy_Filter f;
        f.Target = optOName_[1]->isChecked() ? 1 : 0;
        f.Descending = optOrder_[1]->isChecked();
        f.Pattern = Ss(txtName_->text());
        f.Date = date_;
        for (int i = 0; i < lstObjectKind_->count(); ++i) f.Groups.push_back(lstObjectKind_->item(i)->isSelected());
        for (int i = 0; i < 3; ++i) f.Shapes[size_t(i)] = chkShape_[i]->isChecked();
        // Kept as a member because Copy later takes the names from these rows, not from the
        // displayed text.
        list_ = Collect_Object_Names(map_, rules_, f);
        lstList_->clear();
        for (const Name_Copy_Row& r : list_.Rows) lstList_->addItem(Qs(Name_Copy_Display(r, f.Target)));
        lblCaution_->setText(Qs(list_.Caution));
        lblCaution_->setVisible(!list_.Caution.empty());
        // With a caution the list stops 4 pixels above the label. Without one it reaches the
        // label's bottom edge: in form units 3780 + 540 - 120 = 4200, the height it was created
        // with.
        lstList_->setFixedHeight(lblCaution_->isVisible() ? lblCaution_->y() - lstList_->y() - 4
                                                          : lblCaution_->y() + lblCaution_->height() - lstList_->y());
    }
    // k is the button's index and alone tells Name_Copy_Text which names to write; the target
    // radio buttons affect the filter and display, not this choice.
    void Copy(int k) {
        std::vector<bool> selected;
        // One flag per row, in the order Refresh added them, so selected[i] belongs to
        // list_.Rows[i].
        for (int i = 0; i < lstList_->count(); ++i) selected.push_back(lstList_->item(i)->isSelected());
        Dialog_Clipboard().Set_Text(Name_Copy_Text(list_.Rows, selected, k));
    }

    // Read again at each Refresh, so changes to the map show up while the window stays open.
    const Map_Data& map_;
    const Name_Match_Rules& rules_;
    int32_t date_;
    QListWidget *lstObjectKind_, *lstList_;
    QCheckBox* chkShape_[3];
    QRadioButton *optOName_[2], *optOrder_[2];
    QLineEdit* txtName_;
    QGroupBox* FramObjTime_;
    QLabel *lblObjTime_, *lblCaution_;
    Name_Copy_List list_;
    bool bulk_ = false;
    bool skip_focus_out_ = false;
};

}  // namespace

QDialog* Make_Object_Name_Copy(const Map_Data& map, const Name_Match_Rules& rules, const Name_Copy_Opening& opening,
                              QWidget* parent) {
    return new frmCopyObjectName(map, rules, opening, parent);
}

void Show_Fixed_Date_Name_Copy(const Map_Data& map, const Name_Match_Rules& rules, int32_t date, QWidget* parent) {
    Name_Copy_Opening opening;
    // Without time mode the date stays at the default -1 and the argument is ignored.
    if (map.Current_Map_Info.Time_Mode) opening.Date = date;
    opening.Date_Frame_Enabled = false;
    opening.Both_Names = false;
    // Deleting the panel here also detaches it from parent, so the parent does not delete it
    // again.
    std::unique_ptr<QDialog> panel(Make_Object_Name_Copy(map, rules, opening, parent));
    Run_Modal(*panel);
}

void Show_Object_Name_Copy(Map_Editor_Host& host) {
    const Map_Data& map = host.Edited_Map();
    const Map_Editor_State& st = host.Editor_State();
    // At the editor's date while its time-space mode is on.
    Name_Copy_Opening opening;
    // Both flags are needed: with Time_Mode on but TimeSpaceMode_Flag off the date is -1, yet the
    // date frame is shown and enabled, so the user can still set one.
    opening.Date = map.Current_Map_Info.Time_Mode && st.TimeSpaceMode_Flag ? st.Targets.Time : -1;
    std::unique_ptr<QDialog> d(Make_Object_Name_Copy(map, host.Name_Rules(), opening, host.Editor_Window()));
    Run_Modal(*d);
}

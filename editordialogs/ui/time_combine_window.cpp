// Combining objects in time-space mode: the form, the date, what becomes of
// the combined objects and the names of the result.  A cancelled dialog
// keeps its choices for the next opening while the editor stays open.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <map>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "editor/editor_host.h"
#include "editordialogs/time_combine.h"
#include "editordialogs/ui/time_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// The choices left by a cancelled dialog, kept with the editor window: they
// last until the editor closes (and is deleted), a later editor starts afresh.
Time_Combine_Choice& Kept_Time_Combine_Choice(QObject* editor) {
    static std::map<const QObject*, Time_Combine_Choice> kept;
    // The count is tested before kept[editor] creates the entry, so the destroyed handler is
    // connected once per editor. The erase matters because the key is a bare address: a later
    // editor allocated at the same place would otherwise find the old choices.
    if (editor && !kept.count(editor)) QObject::connect(editor, &QObject::destroyed, [editor] { kept.erase(editor); });
    return kept[editor];
}

// The widgets hold the state: Choice() reads them back, for the check behind OK and again for the
// caller once the dialog has closed. The date is the exception and lives in date_. The check boxes
// form a chain kept by their toggled handlers: no date means no ending of the source objects, and
// no ending means no succession.
class frmMED_TimeObjectCombine : public QDialog {
public:
    frmMED_TimeObjectCombine(Map_Editor_Host& host, const std::vector<int32_t>& objects, const Time_Combine_Choice& c)
        : QDialog(host.Editor_Window()), date_(c.Date) {
        Set_Form(this, "frmMED_TimeObjectCombine", QString::fromUtf8("時空間モードでオブジェクト結合"), 8880, 5400);
        auto* form = Put<QGroupBox>(this, "Frame4", "結合形態", 120, 60, 3960, 660);
        opt_[0] = Put<QRadioButton>(form, "optConnectForm[0]", "新設", 120, 270, 1500, 300);
        opt_[1] = Put<QRadioButton>(form, "optConnectForm[1]", "編入", 1800, 270, 1500, 300);
        framDest_ = Put<QGroupBox>(this, "framDest", "新設オブジェクトの代表点", 120, 840, 3960, 3780);
        lstObjects_ = Put<QListWidget>(framDest_, "lstObjects", nullptr, 120, 270, 3720, 3360);
        const Map_Data& map = host.Edited_Map();
        // Rows follow the order of objects, so the current row is an index into that list. An
        // object without names still gets an empty row, since skipping it would shift the rows
        // after it. With Name_Num 3 the text comes from Names[2].
        for (int32_t o : objects) {
            const Map_Object& m = map.Object_Data[size_t(o)];
            lstObjects_->addItem(
                Qs(m.Name_Num > 0 ? Get_ObjectName_String(m.Names[size_t(m.Name_Num - 1)].Name1,
                                                          m.Names[size_t(m.Name_Num - 1)].Name2)
                                  : std::string()));
        }
        auto* start = Put<QGroupBox>(this, "framStartTime", "結合時期", 4320, 60, 4440, 1020);
        chkDate_ = Put<QCheckBox>(start, "chkNewObjStartTime", "設定する", 120, 270, 1500, 300);
        cmdTime_ = Put_Button(start, "cmdObjTimeSet", "設定", 1740, 240, 900, 330);
        lblTime_ = Put<QLabel>(start, "lblObjTime", "未設定", 120, 660, 3600, 270);
        auto* end = Put<QGroupBox>(this, "Frame3", "結合元オブジェクトの処理", 4320, 1200, 4440, 1080);
        chkEnd_ = Put<QCheckBox>(end, "chkObjectEnd", "結合時期の前日で終了させる", 120, 270, 3720, 300);
        chkSuccess_ = Put<QCheckBox>(end, "chkObjSuccess", "結合後オブジェクトに継承させる", 120, 630, 3720, 300);
        auto* names = Put<QGroupBox>(this, "Frame2", "結合後のオブジェクト名", 4320, 2400, 4440, 1740);
        chkName_ = Put<QCheckBox>(names, "chkObjectNameChange", "新設オブジェクトの代表点オブジェクトと同じ", 120, 270,
                                  4200, 300);
        Put<QLabel>(names, "Label1", "オブジェクト名１", 120, 720, 1600, 270);
        txtName_[0] = Put<QLineEdit>(names, "txtName[0]", "", 1740, 690, 2580, 330);
        Put<QLabel>(names, "Label2", "オブジェクト名２", 120, 1140, 1600, 270);
        txtName_[1] = Put<QLineEdit>(names, "txtName[1]", "", 1740, 1110, 2580, 330);
        auto* ok = Put_Button(this, "cmdOK", "OK", 4800, 4860, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 6060, 4860, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 7320, 4860, 1155, 375);
        ok->setDefault(true);

        // One connection covers both radio buttons: they share a parent and exclude each other, so
        // choosing the second one toggles the first off and brings Form_Changed(false).
        connect(opt_[0], &QRadioButton::toggled, this, [this](bool on) { Form_Changed(on); });
        connect(chkDate_, &QCheckBox::toggled, this, [this](bool on) {
            cmdTime_->setEnabled(on);
            chkEnd_->setEnabled(on);
            if (!on) chkEnd_->setChecked(false);
        });
        connect(chkEnd_, &QCheckBox::toggled, this, [this](bool on) {
            chkSuccess_->setEnabled(on);
            if (!on) chkSuccess_->setChecked(false);
        });
        connect(chkName_, &QCheckBox::toggled, this, [this](bool on) {
            for (QLineEdit* t : txtName_) t->setEnabled(!on);
            // In the new-object form this box refers to the selected row, so one has to be
            // selected first. Unchecking here re-enters the handler with on false, which enables
            // the name boxes again.
            if (on && opt_[0]->isChecked() && lstObjects_->currentRow() < 0) {
                Show_MsgBox("新設オブジェクトの代表点を設定してください", 1);
                chkName_->setChecked(false);
            }
        });
        connect(cmdTime_, &QPushButton::clicked, this, [this, ok] {
            if (!Set_Date_by_Dialog(date_)) return;
            lblTime_->setText(Qs(Get_Date_String(date_)));
            if (opt_[0]->isChecked() && txtName_[0]->isEnabled()) txtName_[0]->setFocus();
            else if (!opt_[0]->isChecked()) ok->setFocus();
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            const std::string refusal = Check_Time_Combine(Choice());
            if (!refusal.empty()) {
                MsgBox(refusal, Box_Buttons::OK, Box_Icon::Exclamation);
                return;
            }
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 108); });

        // The choices as they were left (the initial ones at the first opening).
        opt_[c.New_Object ? 0 : 1]->setChecked(true);
        // Called directly because the signal may not come: with New_Object false the first button
        // was never checked, so checking the second one toggles nothing on it.
        Form_Changed(c.New_Object);
        // Set to the opposite first so that toggled is sure to fire and the handler sets the
        // dependent controls. In the new-object form with Has_Date false, a single
        // setChecked(false) on the unchecked box would emit nothing and leave cmdTime_ enabled;
        // going through true ends in the handler's off branch.
        chkDate_->setChecked(!c.Has_Date);
        chkDate_->setChecked(c.Has_Date);
        // The same two steps bring chkSuccess_ into line. That box is set after them because the
        // off branch of chkEnd_ clears it.
        chkEnd_->setChecked(!c.End_Objects);
        chkEnd_->setChecked(c.End_Objects);
        chkSuccess_->setChecked(c.Successions && c.End_Objects);
        txtName_[0]->setText(Qs(c.Name1));
        txtName_[1]->setText(Qs(c.Name2));
        lblTime_->setText(Qs(date_ == -1 ? std::string("未設定") : Get_Date_String(date_)));
    }

    Time_Combine_Choice Choice() const {
        Time_Combine_Choice c;
        c.Selected = lstObjects_->currentRow();
        c.New_Object = opt_[0]->isChecked();
        c.Keep_Name = chkName_->isChecked();
        c.Has_Date = chkDate_->isChecked();
        // Reported even while the date box is unchecked, so Has_Date has to be consulted before
        // Date.
        c.Date = date_;
        c.End_Objects = chkEnd_->isChecked();
        c.Successions = chkSuccess_->isChecked();
        c.Name1 = Ss(txtName_[0]->text());
        c.Name2 = Ss(txtName_[1]->text());
        return c;
    }

private:
    // The incorporating form forces both the name box and the date on and locks the date. Going
    // back to the new-object form clears the name box and frees the date box but leaves it
    // checked.
    void Form_Changed(bool new_object) {
        if (new_object) {
            chkName_->setChecked(false);
            chkName_->setText(QString::fromUtf8("新設オブジェクトの代表点オブジェクトと同じ"));
            chkDate_->setEnabled(true);
            framDest_->setTitle(QString::fromUtf8("新設オブジェクトの代表点"));
        } else {
            chkName_->setChecked(true);
            chkName_->setText(QString::fromUtf8("変更しない"));
            chkDate_->setChecked(true);
            chkDate_->setEnabled(false);
            framDest_->setTitle(QString::fromUtf8("編入先オブジェクト"));
        }
        // Set here as well as in the handler of chkName_, which does not run when the box already
        // had the wanted state.
        for (QLineEdit* t : txtName_) t->setEnabled(!chkName_->isChecked());
    }

    int32_t date_;
    QRadioButton* opt_[2];
    QGroupBox* framDest_;
    QListWidget* lstObjects_;
    QCheckBox *chkDate_, *chkEnd_, *chkSuccess_, *chkName_;
    QPushButton* cmdTime_;
    QLabel* lblTime_;
    std::array<QLineEdit*, 2> txtName_{};
};

}  // namespace

bool Show_Time_Object_Combine(Map_Editor_Host& host, const std::vector<int32_t>& objects, Time_Combine_Choice& choice) {
    Time_Combine_Choice& kept = Kept_Time_Combine_Choice(host.Editor_Window());
    frmMED_TimeObjectCombine d(host, objects, kept);
    Leave_Placement_To_System(d);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    // OK starts the next opening afresh; Cancel keeps what was chosen.
    kept = ok ? Time_Combine_Choice{} : d.Choice();
    // The row counts within this call's objects and would point at something else in another list.
    kept.Selected = -1;
    // The dialog object still exists after Run_Modal, so its widgets can be read. On Cancel choice
    // stays as the caller passed it.
    if (ok) choice = d.Choice();
    return ok;
}

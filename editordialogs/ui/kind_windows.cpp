// The object group and line kind settings, their merges and the find and
// replace in object names.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "editor/editor_host.h"
#include "editordialogs/kind_settings.h"
#include "editordialogs/ui/kind_dialogs.h"
#include "mapdata/map_ops.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/picker_widgets.h"
#include "styles/style_presets.h"

namespace {

void Kind_Warning(const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// Name n belongs to group n. The dialogs rely on this order and use a list row directly as the
// group number; Kd_Kind_Names does the same for line kinds.
std::vector<std::string> Kd_Group_Names(const Map_Data& m) {
    std::vector<std::string> out;
    for (int32_t g = 0; g < m.Current_Map_Info.ObjectKind_Num; ++g) out.push_back(m.ObjectKind_Data[size_t(g)].Name);
    return out;
}

std::vector<std::string> Kd_Kind_Names(const Map_Data& m) {
    std::vector<std::string> out;
    for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k) out.push_back(m.LineKind_Data[size_t(k)].Name);
    return out;
}

void Kd_Fill(QListWidget* list, const std::vector<std::string>& names) {
    list->clear();
    for (const std::string& n : names) list->addItem(Qs(n));
}

// A picture box whose background turns yellow while its pattern is edited.
bool Kd_Edit_Pattern(Sample_Box* box, Line_Pattern& pattern, QWidget* owner) {
    box->setStyleSheet("background: rgb(255,255,0)");
    // The pattern is passed by reference and edited in place, so the sample is drawn again below
    // whatever the dialog returned.
    const bool changed = Show_LinePattern_Dialog(pattern, owner);
    box->setStyleSheet("background: white");
    box->Show_Line_Sample(pattern);
    return changed;
}

// ---- frmMED_ObjectKind -------------------------------------------------------

class frmMED_ObjectKind : public QDialog {
public:
    // Builds the dialog over s_, which takes the changes as they are made. The lists are filled
    // before the first group is shown, and most handlers are connected after that.
    explicit frmMED_ObjectKind(Map_Editor_Host& host)
        : QDialog(host.Editor_Window()), map_(host.Edited_Map()), s_(host.Edited_Map()) {
        Set_Form(this, "frmMED_ObjectKind", QString::fromUtf8("オブジェクトグループ設定"), 8520, 6120);
        Put<QLabel>(this, "Label1", "編集するグループ", 120, 120, 2640, 270);
        lstObjectKind_ = Put<QListWidget>(this, "lstObjectKind", nullptr, 120, 420, 2640, 4560);
        Put_Array<QPushButton>(cmdArrow_, this, "cmdArrow", {"↑", "↓"}, 2820, 420, 420, 420, 0, 480);
        auto* add = Put_Button(this, "cmdAdd", "グループ追加", 120, 5100, 1260, 375);
        auto* erase = Put_Button(this, "cmdEraseObjectKind", "グループ削除", 1500, 5100, 1260, 375);
        framSet_ = Put<QGroupBox>(this, "framSet", nullptr, 3360, 60, 5040, 5400);
        Put<QLabel>(framSet_, "Label2", "オブジェクトグループの名称", 120, 300, 2400, 270);
        txtNewName_ = Put<QLineEdit>(framSet_, "txtNewName", nullptr, 120, 600, 3000, 330);
        Put<QLabel>(framSet_, "Label3", "マップエディタ上の代表点の色", 120, 1020, 2700, 270);
        picColor_ = new Sample_Box(framSet_, "picColor", 3000, 990, 480, 330);
        framObjShape_ = Put<QGroupBox>(framSet_, "framObjShape", "オブジェクトの形状", 120, 1440, 4800, 600);
        Put_Array<QRadioButton>(optShape_, framObjShape_, "optShape", {"指定なし", "点", "線", "面"}, 120, 240, 1100,
                                300, 1160, 0);
        auto* f2 = Put<QGroupBox>(framSet_, "Frame2", "オブジェクトのタイプ", 120, 2100, 4800, 600);
        Put_Array<QRadioButton>(optGroupType_, f2, "optGroupType", {"通常", "集成"}, 120, 240, 1100, 300, 1160, 0);
        framUseLine_ = Put<QGroupBox>(framSet_, "framUseLine", "使用する線種", 120, 2760, 4800, 2520);
        lstUseLineKind_ = Put<QListWidget>(framUseLine_, "lstUseLineKind", nullptr, 120, 270, 3300, 2100);
        auto* all = Put_Button(framUseLine_, "cmdAllSelect", "全て選択", 3540, 270, 1140, 375);
        auto* none = Put_Button(framUseLine_, "cmdAllClear", "全て解除", 3540, 720, 1140, 375);
        // Lies on the same spot as framUseLine_. Show_Flags makes one of the two visible,
        // depending on whether the group is aggregated.
        framUseObjectKind_ =
            Put<QGroupBox>(framSet_, "framUseObjectKind", "使用するオブジェクトグループ", 120, 2760, 4800, 2520);
        lstUseObjectKind_ = Put<QListWidget>(framUseObjectKind_, "lstUseObjectKind", nullptr, 120, 270, 4560, 2100);
        auto* ok = Put_Button(this, "cmdOK", "OK", 3360, 5580, 1200, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 4680, 5580, 1200, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 6000, 5580, 1200, 375);
        for (QListWidget* l : {lstUseLineKind_, lstUseObjectKind_}) l->setSelectionMode(QAbstractItemView::MultiSelection);

        Kd_Fill(lstUseLineKind_, Kd_Kind_Names(map_));
        Kd_Fill(lstObjectKind_, Kd_Group_Names(map_));
        Kd_Fill(lstUseObjectKind_, Kd_Group_Names(map_));
        // Connected before the first row is made current, so that this selection already fills the
        // right-hand side. The lists of kinds and groups must be filled by then, as showing a
        // group selects rows in them.
        connect(lstObjectKind_, &QListWidget::currentRowChanged, this, [this](int a) { Show_Group(a); });
        lstObjectKind_->setCurrentRow(0);

        // textEdited reports typing and not setText, so showing another group does not write its
        // name back. The name stands in two lists, and both are kept in step.
        connect(txtNewName_, &QLineEdit::textEdited, this, [this](const QString& t) {
            const int a = Current();
            if (a < 0) return;
            s_.Set_Name(a, Ss(t));
            lstObjectKind_->item(a)->setText(t);
            lstUseObjectKind_->item(a)->setText(t);
        });
        connect(picColor_, &Sample_Box::clicked, this, [this] {
            const int a = Current();
            int32_t c = s_.Group(a).Color;
            if (a < 0 || !Show_Color_Dialog(c, this)) return;
            s_.Set_Color(a, c);
            picColor_->Set_Color(c);
        });
        for (int i = 0; i < 4; ++i)
            connect(optShape_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
                // The buttons count from 0 but shapes start at -1 for no shape, so button 0 stores
                // -1 and button 3 stores 2.
                if (Current() >= 0) s_.Set_Shape(Current(), int16_t(i - 1));
            });
        for (int i = 0; i < 2; ++i)
            connect(optGroupType_[size_t(i)], &QRadioButton::clicked, this, [this, i] { Group_Type(i); });
        // Kinds and groups chosen by a click, the keys or a drag.
        On_Entry_Selection(lstUseLineKind_, [this](QListWidgetItem* item, bool selected) {
            // Rows are also selected by the program while a group is shown; showing_ tells that
            // apart from a choice of the user, which alone is to be stored.
            if (!showing_ && Current() >= 0) s_.Set_Use_LineKind(Current(), lstUseLineKind_->row(item), selected);
        });
        connect(all, &QPushButton::clicked, this, [this] { All_LineKinds(true); });
        connect(none, &QPushButton::clicked, this, [this] { All_LineKinds(false); });
        On_Entry_Selection(lstUseObjectKind_, [this](QListWidgetItem* item, bool selected) {
            if (!showing_) Use_Group(item, selected);
        });
        connect(cmdArrow_[0], &QPushButton::clicked, this, [this] { Move(true); });
        connect(cmdArrow_[1], &QPushButton::clicked, this, [this] { Move(false); });
        connect(add, &QPushButton::clicked, this, [this] { Add(); });
        connect(erase, &QPushButton::clicked, this, [this] { Erase(); });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 90); });
    }
    void reject() override {
        // The settings are put back before the dialog closes, whether by the button, Escape or the
        // close box.
        s_.Cancel();
        QDialog::reject();
    }
    // However the dialog closed without OK, the groups are as at load.
    void Restore() { s_.Cancel(); }

private:
    int Current() const { return lstObjectKind_->currentRow(); }
    void Show_Group(int a) {
        // Row -1 arrives when the list has no current entry; the fields then keep what they
        // showed.
        if (a < 0 || a >= s_.Count()) return;
        const Object_Kind& g = s_.Group(a);
        txtNewName_->setText(Qs(g.Name));
        framSet_->setTitle(Qs(g.Name));
        picColor_->Set_Color(g.Color);
        // Shapes -1 to 2 belong to buttons 0 to 3. A value outside that range leaves the buttons
        // unchanged instead of indexing past the array.
        if (g.Shape >= -1 && g.Shape <= 2) optShape_[size_t(g.Shape + 1)]->setChecked(true);
        // A group with a Mesh other than -1 has a fixed name and shape: both fields are locked
        // while it is shown.
        txtNewName_->setEnabled(g.Mesh == -1);
        framObjShape_->setEnabled(g.Mesh == -1);
        // The comparison gives the index: false is button 0 for a normal group, true is button 1
        // for an aggregated one.
        optGroupType_[size_t(g.Type == ObjGroup_Aggregated)]->setChecked(true);
        Show_Flags(a);
    }
    // Shows what the group uses: other groups for an aggregated one, line kinds otherwise. It is
    // called again when the type changes, as that swaps both the list and the flags.
    void Show_Flags(int a) {
        const Object_Kind& g = s_.Group(a);
        const bool aggregated = g.Type == ObjGroup_Aggregated;
        QListWidget* list = aggregated ? lstUseObjectKind_ : lstUseLineKind_;
        const std::vector<bool>& flags = aggregated ? g.Use_ObjGroup : g.Use_LineKind;
        // Stops the selection handlers from storing the rows set below, and falls back to the
        // former value when the method ends.
        const QScopedValueRollback showing(showing_, true);
        // A list longer than the flags counts the rest as unused: with 5 rows and 3 flags, rows 3
        // and 4 are deselected.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(size_t(i) < flags.size() && flags[size_t(i)]);
        framUseLine_->setVisible(!aggregated);
        framUseObjectKind_->setVisible(aggregated);
    }
    void Group_Type(int type) {
        const int a = Current();
        if (a < 0) return;
        std::string message;
        if (!s_.Set_Type(a, type, message)) {
            Kind_Warning(message);
            // The click has already moved the radio button, so after a refusal it is set back from
            // the type the settings still hold.
            optGroupType_[size_t(s_.Group(a).Type == ObjGroup_Aggregated)]->setChecked(true);
            return;
        }
        Show_Flags(a);
    }
    void All_LineKinds(bool on) {
        if (Current() < 0) return;
        // With the handler silenced the list changes as a whole, and the flags are stored by the
        // single call below rather than row by row.
        const QScopedValueRollback showing(showing_, true);
        List_Select_All(lstUseLineKind_, on);
        s_.Set_All_Use_LineKind(Current(), on);
    }
    void Use_Group(QListWidgetItem* item, bool selected) {
        const int a = Current(), t = lstUseObjectKind_->row(item);
        if (a < 0) return;
        std::string message, warning;
        // The settings decide whether the group may be used. A refusal takes the entry out of the
        // selection again; a message may be missing, and then nothing is said.
        if (!s_.Set_Use_ObjGroup(a, t, selected, message, warning)) {
            item->setSelected(false);
            if (!message.empty()) Kind_Warning(message);
            return;
        }
        // Unlike a refusal, a warning comes with a change that has been accepted, so the entry
        // stays selected.
        if (!warning.empty()) Kind_Warning(warning);
        // The shape is read back from the settings so that the buttons agree with the group after
        // the change.
        const int16_t shape = s_.Group(a).Shape;
        if (shape >= -1 && shape <= 2) optShape_[size_t(shape + 1)]->setChecked(true);
    }
    void Move(bool up) {
        const int a = Current();
        if (a < 0) return;
        // Returns the new position, or the old one when the group cannot move, in which case the
        // lists are left alone.
        const int b = s_.Move(a, up);
        if (b == a) return;
        {
            // Taking out a row disturbs the selection, which must not be stored as a change of
            // use.
            const QScopedValueRollback showing(showing_, true);
            // The row is taken out before it goes in at b. For A, B, C with a = 1, moving up gives
            // b = 0 and B, A, C; moving down gives b = 2 and A, C, B.
            for (QListWidget* l : {lstObjectKind_, lstUseObjectKind_}) l->insertItem(b, l->takeItem(a));
        }
        lstObjectKind_->setCurrentRow(b);
        // Called directly because setCurrentRow sends no signal when row b is already current
        // after the exchange.
        Show_Group(b);
    }
    void Add() {
        // The settings come first, as they give the new group its number and name. Both lists then
        // get their row before it is made current, because showing the group works on them.
        const int a = s_.Add();
        lstObjectKind_->addItem(Qs(s_.Group(a).Name));
        lstUseObjectKind_->addItem(Qs(s_.Group(a).Name));
        lstObjectKind_->setCurrentRow(a);
        txtNewName_->setFocus();
    }
    void Erase() {
        const int a = Current();
        if (a < 0) return;
        std::string message;
        // The settings may refuse; the rows are removed after they agree, so lists and groups keep
        // the same numbering.
        if (!s_.Erase(a, message)) {
            Show_MsgBox(message, 1);
            return;
        }
        {
            const QScopedValueRollback showing(showing_, true);
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete lstUseObjectKind_->takeItem(a);
        }
        {
            // Otherwise the list would report a new current row half-way through the removal. The
            // row is chosen and shown explicitly below.
            const QSignalBlocker block(lstObjectKind_);
            delete lstObjectKind_->takeItem(a);
        }
        Set_ListIndex_After_Delete(lstObjectKind_, a);
        // Once the last group is gone Current() is -1, and Show_Group returns without touching the
        // fields.
        Show_Group(Current());
    }
    void OK() {
        std::string message;
        // A refusal keeps the dialog open with the edits still in it, so the user can correct the
        // cause named in the message.
        if (!s_.OK(message)) {
            Kind_Warning(message);
            return;
        }
        accept();
    }

    Map_Data& map_;
    // Holds the groups being edited. Its numbering is that of the rows in lstObjectKind_ and
    // lstUseObjectKind_, so a change of order must be made in all three.
    ObjectKind_Settings s_;
    QListWidget *lstObjectKind_, *lstUseLineKind_, *lstUseObjectKind_;
    bool showing_ = false;  // the lists show the stored flags, nothing to store
    std::array<QPushButton*, 2> cmdArrow_{};
    QGroupBox *framSet_, *framObjShape_, *framUseLine_, *framUseObjectKind_;
    QLineEdit* txtNewName_;
    Sample_Box* picColor_;
    // Indexed by shape + 1.
    std::array<QRadioButton*, 4> optShape_{};
    std::array<QRadioButton*, 2> optGroupType_{};
};

// ---- frmMED_LineKind ---------------------------------------------------------

class frmMED_LineKind : public QDialog {
public:
    // Lays out the dialog, connects the list and then selects the first kind, which already sets
    // the dialog's width through Show_Type. Handlers connected after that point are not involved
    // in this first display.
    explicit frmMED_LineKind(Map_Editor_Host& host)
        : QDialog(host.Editor_Window()), map_(host.Edited_Map()), styles_(host.Styles()), s_(host.Edited_Map()) {
        Set_Form(this, "frmMED_LineKind", QString::fromUtf8("線種設定"), 8895, 5880);
        Put<QLabel>(this, "Label1", "編集する線種", 120, 120, 2280, 270);
        lstLineKind_ = Put<QListWidget>(this, "lstLineKind", nullptr, 120, 420, 2280, 3960);
        Put_Array<QPushButton>(cmdArrowLK_, this, "cmdArrowLK", {"↑", "↓"}, 2460, 420, 420, 420, 0, 480);
        auto* add = Put_Button(this, "cmdAdd", "線　種　追　加", 120, 4500, 1500, 375);
        auto* erase = Put_Button(this, "cmdEraseLineKind", "線種削除", 1680, 4500, 1100, 375);
        framSet_ = Put<QGroupBox>(this, "framSet", nullptr, 2940, 60, 5895, 4440);
        Put<QLabel>(framSet_, "Label2", "線種の名称", 120, 300, 2400, 270);
        txtNewName_ = Put<QLineEdit>(framSet_, "txtNewName", nullptr, 120, 600, 2880, 330);
        lblPattern_ = Put<QLabel>(framSet_, "lblPattern", "パターン", 120, 1020, 2400, 270);
        picLine_ = new Sample_Box(framSet_, "picLine", 120, 1320, 2880, 480);
        auto* framType = Put<QGroupBox>(framSet_, "framType", "タイプ", 120, 1920, 2880, 960);
        optType_[0] = Put<QRadioButton>(framType, "optType[0]", "通常", 120, 270, 2600, 300);
        optType_[1] = Put<QRadioButton>(framType, "optType[1]", "オブジェクトグループ連動", 120, 600, 2600, 300);
        framObjG_ = Put<QGroupBox>(framSet_, "framObjG", "オブジェクトグループ連動", 3120, 240, 2655, 4080);
        lstObjG_ = Put<QListWidget>(framObjG_, "lstObjG", nullptr, 120, 270, 1920, 1800);
        Put_Array<QPushButton>(cmdArrow_, framObjG_, "cmdArrow", {"↑", "↓"}, 2100, 270, 420, 420, 0, 480);
        auto* ladd = Put_Button(framObjG_, "cmdObjGAdd", "追加", 120, 2130, 900, 375);
        auto* ldel = Put_Button(framObjG_, "cmdObjGDelete", "削除", 1140, 2130, 900, 375);
        Put<QLabel>(framObjG_, "Label3", "パターン", 120, 2640, 1200, 270);
        picObjGLine_ = new Sample_Box(framObjG_, "picObjGLine", 120, 2940, 2400, 480);
        chkObjG_ = Put<QCheckBox>(framObjG_, "chkObjG", "レイヤ内での使用に限定", 120, 3540, 2400, 300);
        Put<QLabel>(this, "Label4", "※ここで設定したパターンは、マップエディタ上には反映されません", 120, 4980, 5900,
                    270);
        auto* ok = Put_Button(this, "cmdOK", "OK", 2940, 5340, 1000, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 4020, 5340, 1000, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 5100, 5340, 960, 375);

        Kd_Fill(lstLineKind_, Kd_Kind_Names(map_));
        connect(lstLineKind_, &QListWidget::currentRowChanged, this, [this](int a) { Show_Kind(a); });
        lstLineKind_->setCurrentRow(0);
        connect(txtNewName_, &QLineEdit::textEdited, this, [this](const QString& t) {
            const int a = Current();
            if (a < 0) return;
            s_.Set_Name(a, Ss(t));
            lstLineKind_->item(a)->setText(t);
        });
        connect(optType_[0], &QRadioButton::clicked, this, [this] { Type(false); });
        connect(optType_[1], &QRadioButton::clicked, this, [this] { Type(true); });
        connect(picLine_, &Sample_Box::clicked, this, [this] {
            // Pattern 0 is the basic pattern of the kind; the patterns linked to object groups
            // start at 1.
            if (Current() >= 0) Kd_Edit_Pattern(picLine_, s_.Kind(Current()).Pattern[0], this);
        });
        connect(picObjGLine_, &Sample_Box::clicked, this, [this] {
            // Row e of the link list stands for pattern e + 1, because pattern 0 is not in the
            // list. Without a selected row p is 0, and the click does nothing.
            const int p = lstObjG_->currentRow() + 1;
            if (Current() >= 0 && p >= 1) Kd_Edit_Pattern(picObjGLine_, s_.Kind(Current()).Pattern[size_t(p)], this);
        });
        connect(lstObjG_, &QListWidget::currentRowChanged, this, [this](int e) { Show_Link(e); });
        // `clicked` reports the user and not setChecked, so showing a link in Show_Link does not
        // write its flag back.
        connect(chkObjG_, &QCheckBox::clicked, this, [this](bool on) {
            const int p = lstObjG_->currentRow() + 1;
            if (Current() >= 0 && p >= 1) s_.Kind(Current()).Pattern_Link[size_t(p)].Layer_Only = on;
        });
        connect(ladd, &QPushButton::clicked, this, [this] { Add_Link(); });
        connect(ldel, &QPushButton::clicked, this, [this] {
            const int e = lstObjG_->currentRow();
            if (Current() < 0 || e < 0) return;
            // The settings count links by pattern number, hence e + 1. The refill then asks for
            // the same row, where the following link has moved up, or for the last one if there is
            // none.
            s_.Delete_Link(Current(), e + 1);
            Fill_Links(e);
            if (lstObjG_->currentRow() < 0) Set_ListIndex_After_Delete(lstObjG_, e);
        });
        for (int i = 0; i < 2; ++i) {
            connect(cmdArrow_[size_t(i)], &QPushButton::clicked, this, [this, i] {
                const int e = lstObjG_->currentRow();
                if (Current() < 0 || e < 0) return;
                // Converts in both directions: row 2 is pattern 3, and if moving it up returns 2,
                // row 1 is selected.
                Fill_Links(s_.Move_Link(Current(), e + 1, i == 0) - 1);
            });
            connect(cmdArrowLK_[size_t(i)], &QPushButton::clicked, this, [this, i] { Move(i == 0); });
        }
        connect(add, &QPushButton::clicked, this, [this] {
            // A new kind starts with the editor's default line pattern. Its row is appended and
            // made current, which shows it, and the cursor goes to the name.
            const int a = s_.Add(styles_.Default_Line_Pattern);
            lstLineKind_->addItem(Qs(s_.Kind(a).Name));
            lstLineKind_->setCurrentRow(a);
            txtNewName_->setFocus();
        });
        connect(erase, &QPushButton::clicked, this, [this] { Erase(); });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 86); });
    }
    void reject() override {
        QDialog::reject();
    }

private:
    int Current() const { return lstLineKind_->currentRow(); }
    void Show_Kind(int a) {
        if (a < 0 || a >= s_.Count()) return;
        const Line_Kind& k = s_.Kind(a);
        txtNewName_->setText(Qs(k.Name));
        framSet_->setTitle(Qs(k.Name));
        picLine_->Show_Line_Sample(k.Pattern[0]);
        // A kind with a Mesh other than -1 can neither be renamed nor switched to the linked type.
        txtNewName_->setEnabled(k.Mesh == -1);
        optType_[1]->setEnabled(k.Mesh == -1);
        // More than one pattern means that the kind is linked to object groups; there is no
        // separate flag read here.
        optType_[size_t(k.Pattern_Num > 1)]->setChecked(true);
        Show_Type(k.Pattern_Num > 1);
    }
    void Type(bool linked) {
        if (Current() < 0) return;
        // The settings change first, since Show_Type goes on to list the links they hold.
        s_.Set_Linked(Current(), linked);
        Show_Type(linked);
    }
    void Show_Type(bool linked) {
        lblPattern_->setText(QString::fromUtf8(linked ? "基本パターン" : "パターン"));
        framObjG_->setVisible(linked);
        Size_Twips(framSet_, linked ? 5895 : 3135, 4440);
        // setFixedSize below pins both limits, so they have to be opened first; otherwise the next
        // change of type could not alter the width.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The linked type needs room for the group frame at the right: 8895 twips wide instead of
        // 6180, with the height unchanged.
        Size_Twips(this, linked ? 8895 : 6180, 5880);
        setFixedSize(size());
        if (linked) Fill_Links(0);
    }
    void Fill_Links(int select) {
        const Line_Kind& k = s_.Kind(Current());
        // Clearing and refilling would send several row changes. They are blocked, and Show_Link
        // is called once at the end for the final row.
        const QSignalBlocker block(lstObjG_);
        lstObjG_->clear();
        // Starts at 1 to leave out the basic pattern, so a kind with Pattern_Num 3 lists the links
        // 1 and 2.
        for (int32_t p = 1; p < k.Pattern_Num; ++p) {
            const int32_t g = k.Pattern_Link[size_t(p)].ObjGroup;
            // A link to a group number outside the map is still listed, with its number and no
            // name, so that the rows keep matching the patterns.
            const std::string name = g >= 0 && g < map_.Current_Map_Info.ObjectKind_Num
                                         ? map_.ObjectKind_Data[size_t(g)].Name
                                         : std::string();
            lstObjG_->addItem(Qs(std::to_string(p) + ":" + name));
        }
        // Brings the wish into range: with 3 links, 5 selects row 2 and -1 selects row 0. An empty
        // list is left without a row.
        if (lstObjG_->count() > 0) lstObjG_->setCurrentRow(std::min(std::max(select, 0), lstObjG_->count() - 1));
        Show_Link(lstObjG_->currentRow());
    }
    void Show_Link(int e) {
        const Line_Kind& k = s_.Kind(Current());
        // With Pattern_Num 3 the rows 0 and 1 are valid. Any other row, such as -1 for an empty
        // list, blanks the sample and clears the check box.
        if (e < 0 || e + 1 >= k.Pattern_Num) {
            picObjGLine_->Show_Image(picObjGLine_->Blank());
            chkObjG_->setChecked(false);
            return;
        }
        chkObjG_->setChecked(k.Pattern_Link[size_t(e) + 1].Layer_Only);
        picObjGLine_->Show_Line_Sample(k.Pattern[size_t(e) + 1]);
    }
    void Add_Link() {
        if (Current() < 0) return;
        const int32_t g = Select_from_List(map_.Current_Map_Info.ObjectKind_Num, Kd_Group_Names(map_),
                                           "オブジェクトグループ", 0);
        // A negative number means that no group was chosen.
        if (g < 0) return;
        const int32_t d = s_.Add_Link(Current(), g);
        // The pattern number of the link is turned into its row for the selection; a result of 0
        // or less leaves the list as it is.
        if (d > 0) Fill_Links(d - 1);
    }
    void Move(bool up) {
        const int a = Current();
        if (a < 0) return;
        const int b = s_.Move(a, up);
        if (b == a) return;
        {
            // Blocked so that the kinds lying between the two steps are not shown; the moved kind
            // is selected and shown afterwards.
            const QSignalBlocker block(lstLineKind_);
            lstLineKind_->insertItem(b, lstLineKind_->takeItem(a));
        }
        lstLineKind_->setCurrentRow(b);
        Show_Kind(b);
    }
    void Erase() {
        const int a = Current();
        if (a < 0) return;
        std::string message;
        // The settings are asked before the row goes, so a refused kind keeps its row and number.
        if (!s_.Erase(a, message)) {
            Show_MsgBox(message, 1);
            return;
        }
        {
            const QSignalBlocker block(lstLineKind_);
            delete lstLineKind_->takeItem(a);
        }
        Set_ListIndex_After_Delete(lstLineKind_, a);
        Show_Kind(Current());
    }
    void OK() {
        std::string message;
        // Here the settings are given the map for the final step; on a refusal the dialog stays
        // open with its edits.
        if (!s_.OK(map_, message)) {
            Kind_Warning(message);
            return;
        }
        accept();
    }

    Map_Data& map_;
    const Style_Presets& styles_;
    LineKind_Settings s_;
    QListWidget *lstLineKind_, *lstObjG_;
    std::array<QPushButton*, 2> cmdArrowLK_{}, cmdArrow_{};
    QGroupBox *framSet_, *framObjG_;
    QLineEdit* txtNewName_;
    QLabel* lblPattern_;
    Sample_Box *picLine_, *picObjGLine_;
    std::array<QRadioButton*, 2> optType_{};
    QCheckBox* chkObjG_;
};

// ---- frmMED_ObjectKindCombine and frmMED_LineKindCombine -------------------

class Kind_Combine_Dialog : public QDialog {
public:
    // One dialog serves both merges, and `line_kinds` decides between them. For line kinds it also
    // has a pattern, which starts as the default and can be edited by a click on the sample.
    Kind_Combine_Dialog(Map_Editor_Host& host, bool line_kinds)
        : QDialog(host.Editor_Window()), map_(host.Edited_Map()), lines_(line_kinds) {
        Set_Form(this, line_kinds ? "frmMED_LineKindCombine" : "frmMED_ObjectKindCombine",
                 QString::fromUtf8(line_kinds ? "線種統合" : "オブジェクトグループ統合"), 4680, 5400);
        lstBase_ = Put<QListWidget>(this, "lstBase", nullptr, 120, 120, 2880, 4080);
        lstBase_->setSelectionMode(QAbstractItemView::MultiSelection);
        auto* all = Put_Button(this, "cmdAllSelect", "すべて選択", 3120, 120, 1440, 375);
        auto* none = Put_Button(this, "cmdAllNonSelect", "選択クリア", 3120, 600, 1440, 375);
        Put<QLabel>(this, "Label1", "統合後の名称", 120, 4320, 1500, 270);
        txtNewName_ = Put<QLineEdit>(this, "txtNewName", nullptr, 1620, 4290, 1380, 330);
        if (line_kinds) {
            picLinePat_ = new Sample_Box(this, "picLinePat", 3120, 1200, 1380, 480);
            pattern_ = host.Styles().Default_Line_Pattern;
            picLinePat_->Show_Line_Sample(pattern_);
            connect(picLinePat_, &Sample_Box::clicked, this, [this] { Kd_Edit_Pattern(picLinePat_, pattern_, this); });
        }
        auto* ok = Put_Button(this, "cmdOK", "統合", 120, 4800, 1380, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 1620, 4800, 1380, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 3120, 4800, 1440, 375);
        Kd_Fill(lstBase_, line_kinds ? Kd_Kind_Names(map_) : Kd_Group_Names(map_));
        // Choosing an entry by hand runs Chosen with its messages. During a change of the whole
        // list all_or_none_ holds this back, otherwise a box could appear for one entry after
        // another.
        On_Entry_Selection(lstBase_, [this](QListWidgetItem* item, bool selected) {
            if (!all_or_none_) Chosen(item, selected);
        });
        connect(all, &QPushButton::clicked, this, [this] { Select_All(); });
        connect(none, &QPushButton::clicked, this, [this] {
            const QScopedValueRollback busy(all_or_none_, true);
            List_Select_All(lstBase_, false);
        });
        connect(ok, &QPushButton::clicked, this, [this] { Merge(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, lines_ ? 88 : 92); });
    }
    void reject() override {
        QDialog::reject();
    }

private:
    // Tests one entry by itself. The chosen entries as a whole are tested later, in Merge.
    bool Mergeable(int a, std::string& message) const {
        return lines_ ? Check_LineKind_Mergeable(map_, a, message) : Check_ObjGroup_Mergeable(map_, a, message);
    }
    // An entry chosen or let go, by a click, the keys or a drag.
    void Chosen(QListWidgetItem* item, bool selected) {
        const int a = lstBase_->row(item);
        std::string message;
        // Null when groups are merged, so each use of k below depends on lines_ or on a test of k.
        const Line_Kind* k = lines_ ? &map_.LineKind_Data[size_t(a)] : nullptr;
        // A linked line kind is refused whether the change chose it or not.
        if ((selected || (k && k->Pattern_Num > 1 && k->Mesh == -1)) && !Mergeable(a, message)) {
            Kind_Warning(message);
            item->setSelected(false);
        }
        // The first change in the list proposes the entry's name for the merged one, if the field
        // is empty. After that proposed_ stays true, so a name the user typed or cleared is not
        // replaced.
        if (txtNewName_->text().isEmpty() && !proposed_) {
            txtNewName_->setText(lines_ ? Qs(k->Name) : Qs(map_.ObjectKind_Data[size_t(a)].Name));
            if (k) {
                // For line kinds the basic pattern of that first entry is proposed along with its
                // name, in place of the default pattern.
                pattern_ = k->Pattern[0];
                picLinePat_->Show_Line_Sample(pattern_);
            }
        }
        proposed_ = true;
    }
    // Every entry but those the list refuses.
    void Select_All() {
        const QScopedValueRollback busy(all_or_none_, true);
        std::string message;
        // Entries that cannot be merged are simply left unselected; the message is filled in but
        // not shown here.
        for (int i = 0; i < lstBase_->count(); ++i) lstBase_->item(i)->setSelected(Mergeable(i, message));
    }
    void Merge() {
        const std::vector<bool> chosen = Get_List_Selected(lstBase_);
        const std::string name = Ss(txtNewName_->text());
        std::string message;
        // The result is 0 when the merge may go on. 1 and 2 both stop it and differ in the box
        // that shows the reason.
        const int32_t refusal = lines_ ? Check_LineKind_Merge(map_, chosen, name, message)
                                       : Check_ObjGroup_Merge(map_, chosen, name, message);
        if (refusal == 1) {
            Show_MsgBox(message, 1);
            return;
        }
        if (refusal == 2) {
            // The answer to the box is not used: the merge is given up either way, and the dialog
            // stays open.
            if (lines_)
                MsgBox(message, Box_Buttons::OK_Cancel);
            else
                Kind_Warning(message);
            return;
        }
        // The last step before the map changes. The merge works directly on the map, so Cancel can
        // no longer take it back afterwards.
        if (MsgBox(Merge_Question(chosen), Box_Buttons::Yes_No) != Box_Answer::Yes) return;
        if (lines_)
            Combine_LineKinds(map_, chosen, name, pattern_);
        else
            Merge_ObjGroups(map_, chosen, name);
        if (!lines_) MsgBox("新しいオブジェクトグループの詳細を設定してください。");
        accept();
    }

    Map_Data& map_;
    bool lines_;
    bool proposed_ = false;
    // Raised while a button changes the whole list.
    bool all_or_none_ = false;  // 全て選択 / 全て解除 at work: they refuse on their own
    Line_Pattern pattern_;
    QListWidget* lstBase_;
    QLineEdit* txtNewName_;
    // Stays null when object groups are merged, as the sample is created for line kinds alone.
    Sample_Box* picLinePat_ = nullptr;
};

// ---- frmReplaceObjectName ----------------------------------------------------

class frmReplaceObjectName : public QDialog {
public:
    // Search collects the hits in r_ and lists them, and the two replace buttons work on those
    // hits. The map changes with each replacement, so closing the dialog does not undo anything.
    explicit frmReplaceObjectName(Map_Editor_Host& host) : QDialog(host.Editor_Window()), map_(host.Edited_Map()) {
        Set_Form(this, "frmReplaceObjectName", QString::fromUtf8("オブジェクト名の置換"), 6960, 5160);
        auto* f4 = Put<QGroupBox>(this, "Frame4", "検索対象グループ", 120, 60, 2520, 4920);
        lstObjectKind_ = Put<QListWidget>(f4, "lstObjectKind", nullptr, 120, 270, 2280, 4500);
        lstObjectKind_->setSelectionMode(QAbstractItemView::MultiSelection);
        Put<QLabel>(this, "Label1", "検索する文字列", 2760, 120, 2400, 270);
        txtSearchStrings_ = Put<QLineEdit>(this, "txtSearchStrings", nullptr, 2760, 420, 2700, 330);
        Put<QLabel>(this, "Label2", "置き換える文字列", 2760, 840, 2400, 270);
        txtReplaceStrings_ = Put<QLineEdit>(this, "txtReplaceStrings", nullptr, 2760, 1140, 2700, 330);
        auto* next = Put_Button(this, "cmeNext", "検索", 5580, 420, 1260, 375);
        lstObject_ = Put<QListWidget>(this, "lstObject", nullptr, 2760, 1620, 2700, 3360);
        lstObject_->setSelectionMode(QAbstractItemView::MultiSelection);
        auto* replace = Put_Button(this, "cmdReplace", "置換", 5580, 1620, 1260, 375);
        auto* all = Put_Button(this, "cmdReplaceAll", "すべて置換", 5580, 2100, 1260, 375);
        auto* close = Put_Button(this, "cmdCancel", "終了", 5580, 4600, 1260, 375);
        Kd_Fill(lstObjectKind_, Kd_Group_Names(map_));
        // The search covers the whole map until the user takes groups out of the selection.
        List_Select_All(lstObjectKind_, true);
        connect(next, &QPushButton::clicked, this, [this] { Search(); });
        connect(replace, &QPushButton::clicked, this, [this] { Replace(); });
        connect(all, &QPushButton::clicked, this, [this] { Replace_All(); });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    void Search() {
        std::string message;
        // A refused search returns before the list is cleared, so the earlier list stays on
        // display.
        if (!r_.Search(map_, Get_List_Selected(lstObjectKind_), Ss(txtSearchStrings_->text()), message)) {
            Show_MsgBox(message, 1);
            return;
        }
        lstObject_->clear();
        // The rows follow the order of the hits, so the selection flags read from this list can be
        // passed to r_ as flags of its hits.
        for (const Name_Hit& h : r_.Hits()) lstObject_->addItem(Qs(Object_Name_Replace::Hit_Name(map_, h)));
    }
    void Replace() {
        // With nothing listed there are no hits to replace.
        if (lstObject_->count() == 0) return;
        const std::vector<bool> chosen = Get_List_Selected(lstObject_);
        if (std::find(chosen.begin(), chosen.end(), true) == chosen.end()) {
            Kind_Warning("置換するオブジェクト名を選択してください。");
            return;
        }
        // The flags choose the hits by row; the last argument false limits the replacement to
        // them.
        r_.Replace(map_, chosen, Ss(txtReplaceStrings_->text()), false);
        Kind_Warning("選択したオブジェクト名を置換しました。");
        // The names have changed, so the hits are collected again. A name can stay listed:
        // replacing A by AB leaves a name that still contains A.
        Search();
    }
    void Replace_All() {
        if (lstObject_->count() == 0) return;
        // With the last argument true the selection does not matter, so an empty list of flags is
        // passed.
        r_.Replace(map_, {}, Ss(txtReplaceStrings_->text()), true);
        MsgBox("すべての文字を置換しました。");
        lstObject_->clear();
        // The hits go together with the rows that showed them. Pressing either replace button
        // again then does nothing until a new search.
        r_.Clear();
    }

    Map_Data& map_;
    // Keeps the hits from one button to the next; they match lstObject_ row by row.
    Object_Name_Replace r_;
    QListWidget *lstObjectKind_, *lstObject_;
    QLineEdit *txtSearchStrings_, *txtReplaceStrings_;
};

}  // namespace

bool Show_ObjectKind_Settings(Map_Editor_Host& host) {
    frmMED_ObjectKind d(host);
    Leave_Placement_To_System(d);
    if (Run_Modal(d) == QDialog::Accepted) return true;
    // Reached whenever the dialog ended without being accepted. reject has normally put the groups
    // back already, and this covers an end that did not pass through it.
    d.Restore();
    return false;
}

bool Show_LineKind_Settings(Map_Editor_Host& host) {
    frmMED_LineKind d(host);
    Leave_Placement_To_System(d);
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_ObjectKind_Combine(Map_Editor_Host& host) {
    Kind_Combine_Dialog d(host, false);
    Leave_Placement_To_System(d);
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_LineKind_Combine(Map_Editor_Host& host) {
    Kind_Combine_Dialog d(host, true);
    Leave_Placement_To_System(d);
    return Run_Modal(d) == QDialog::Accepted;
}

void Show_Replace_Object_Name(Map_Editor_Host& host) {
    frmReplaceObjectName d(host);
    Leave_Placement_To_System(d);
    // The result is not needed, as the names were already changed while the dialog was open.
    Run_Modal(d);
}

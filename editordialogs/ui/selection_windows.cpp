// The windows the editing panel opens for the object it edits or the
// objects it has selected: member use periods, the aggregated object to
// join and the line kind change.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editordialogs/member_periods.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// The period lists of the members window and the row that Set_Period rewrites take their text from
// here, so a span reads alike wherever it stands.
QString Span_Text(const Time_Span& t) { return Qs(Get_TimeSpan_String(t.Start, t.End)); }

// Edits the periods in its own copy of the model, m_. The buttons change m_ first and the list is
// then rebuilt or its row rewritten from it, so row i of lstLineList_ is m_.Periods[i]. Store,
// called by OK, is the one step here that is handed the map; leaving with Cancel drops the copy.
class frmMED_AggrObjUseTIme : public QDialog {
public:
    frmMED_AggrObjUseTIme(Map_Editor_Host& host, const Member_Periods& model)
        : QDialog(host.Editor_Window()), host_(host), m_(model) {
        Set_Form(this, "frmMED_AggrObjUseTIme", QString::fromUtf8("構成オブジェクトの構成期間設定"), 8160, 5040);
        lstLineList_ = Put<QListWidget>(this, "lstLineList", nullptr, 120, 120, 3840, 3000);
        auto* set = Put_Button(this, "cmdTimeSet", "期間設定", 120, 3240, 1200, 375);
        auto* add = Put_Button(this, "cmdAdd", "期間追加", 1440, 3240, 1200, 375);
        auto* erase = Put_Button(this, "cmdErase", "削除", 2760, 3240, 1200, 375);
        framRef_ = Put<QGroupBox>(this, "framRef", "期間参照", 4080, 60, 3960, 2040);
        lstTimeREF_ = Put<QListWidget>(framRef_, "lstTimeREF", nullptr, 120, 270, 3720, 1200);
        auto* set_ref = Put_Button(framRef_, "cmdSetRef", "設定する", 2640, 1560, 1200, 375);
        auto* frame = Put<QGroupBox>(this, "Frame1", "オブジェクトの有効期間参照", 4080, 2160, 3960, 2160);
        Put<QLabel>(frame, "lblLineNO", nullptr, 120, 270, 3720, 270)->setText(Qs(m_.Member_Name));
        lstLineRef_ = Put<QListWidget>(frame, "lstLineRef", nullptr, 120, 600, 3720, 1020);
        auto* set_name = Put_Button(frame, "cmdSetLineRefTime", "設定する", 2640, 1680, 1200, 375);
        cmdOk_ = Put_Button(this, "cmdOk", "OK", 4080, 4500, 1200, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5460, 4500, 1200, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 6840, 4500, 1200, 375);
        Refresh_List(-1);
        for (const Time_Span& t : m_.References) lstTimeREF_->addItem(Span_Text(t));
        // The last entry is preselected: three references give row 2, and an empty list gives -1,
        // which means no row.
        lstTimeREF_->setCurrentRow(lstTimeREF_->count() - 1);
        // Disabling the group box also disables the list and button inside it, so without
        // references cmdSetRef cannot be clicked.
        framRef_->setEnabled(!m_.References.empty());
        for (const Time_Span& t : m_.Name_Periods) lstLineRef_->addItem(Span_Text(t));
        lstLineRef_->setCurrentRow(lstLineRef_->count() - 1);
        connect(add, &QPushButton::clicked, this, [this] { Refresh_List(m_.Add()); });
        connect(erase, &QPushButton::clicked, this, [this] {
            // The row has to be read before Refresh_List clears the list; it is -1 when no period
            // is chosen.
            m_.Erase(lstLineList_->currentRow());
            Refresh_List(-1);
        });
        connect(set, &QPushButton::clicked, this, [this] { Set_Period(); });
        connect(set_ref, &QPushButton::clicked, this, [this] { Added(m_.Add_Reference(lstTimeREF_->currentRow())); });
        connect(set_name, &QPushButton::clicked, this,
                [this] { Added(m_.Add_Name_Period(lstLineRef_->currentRow())); });
        connect(cmdOk_, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 476); });
    }

private:
    // Rebuilds the whole list from m_.Periods. Clearing loses the current row, so it is set last;
    // -1 leaves no period chosen.
    void Refresh_List(int select) {
        lstLineList_->clear();
        for (const Time_Span& t : m_.Periods) lstLineList_->addItem(Span_Text(t));
        lstLineList_->setCurrentRow(select);
    }
    // Common end of the two buttons that copy a period from a reference list. A negative index
    // means that nothing was added, and then the list, its current row and the focus stay as they
    // were.
    void Added(int i) {
        if (i < 0) return;
        Refresh_List(i);
        cmdOk_->setFocus();
    }
    // With no periods yet, one is added and selected first, so the button also works on an empty
    // list. With periods but none chosen it does nothing.
    void Set_Period() {
        if (m_.Periods.empty()) Refresh_List(m_.Add());
        const int i = lstLineList_->currentRow();
        if (i < 0 || i >= int(m_.Periods.size())) return;
        // The dialog writes through this reference straight into m_.Periods, so no period may be
        // added or erased while it is held. Rewriting the one row afterwards, instead of
        // rebuilding the list, keeps it selected.
        Time_Span& t = m_.Periods[size_t(i)];
        Set_TimeSpan_by_Dialog(t.Start, t.End);
        lstLineList_->item(i)->setText(Span_Text(t));
        cmdOk_->setFocus();
    }
    void OK() {
        std::string message;
        const bool stored = m_.Store(host_.Edited_Map(), message);
        // Done before the result is looked at: after a refusal the window stays open and has to
        // show the periods as they stand after Store.
        Refresh_List(-1);
        if (!stored) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        accept();
    }

    Map_Editor_Host& host_;
    Member_Periods m_;
    QListWidget *lstLineList_, *lstTimeREF_, *lstLineRef_;
    QGroupBox* framRef_;
    QPushButton* cmdOk_;
};

// Collects an answer and checks it, but leaves acting on it to the caller. The user either picks
// an existing aggregated object or types the name of a new one. Combo row i stands for groups_[i],
// so the two must keep the same order.
class frmMED_AggrObjSet : public QDialog {
public:
    frmMED_AggrObjSet(Map_Editor_Host& host, const std::vector<int32_t>& groups)
        : QDialog(host.Editor_Window()), host_(host), groups_(groups) {
        Set_Form(this, "frmMED_AggrObjSet", QString::fromUtf8("集成オブジェクトに設定"), 4920, 3480);
        auto* f1 = Put<QGroupBox>(this, "Frame1", "上位オブジェクトグループ", 120, 60, 4680, 690);
        std::vector<std::string> names;
        const Map_Data& map = host.Edited_Map();
        // The group numbers index ObjectKind_Data unchecked here; Show_AggrObj_Set has already
        // dropped those out of range.
        for (int32_t g : groups) names.push_back(map.ObjectKind_Data[size_t(g)].Name);
        cbo_ = Put_Combo(f1, "cboUpperClassObjK", false, names, 120, 270, 4440, 330);
        auto* f3 = Put<QGroupBox>(this, "Frame3", "オブジェクト", 120, 840, 4680, 1920);
        opt_[0] = Put<QRadioButton>(f3, "optObject[0]", "既存オブジェクトに追加", 120, 270, 2400, 300);
        opt_[1] = Put<QRadioButton>(f3, "optObject[1]", "新規オブジェクト", 2640, 270, 1900, 300);
        Put<QLabel>(f3, "Label1", "オブジェクト名", 120, 720, 1500, 270);
        txtName_ = Put<QLineEdit>(f3, "txtName", nullptr, 1680, 690, 2880, 330);
        lblObjName_ = Put<QLabel>(f3, "lblObjName", "未設定", 1680, 1200, 1920, 270);
        cmdObjSelect_ = Put_Button(f3, "cmdObjSelect", "選択", 3660, 1140, 900, 375);
        auto* ok = Put_Button(this, "cmdOK", "OK", 1200, 2940, 1100, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "キャンセル", 2400, 2940, 1100, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 3600, 2940, 1100, 375);
        // Changing the group forgets the picked object, so that Answer does not pair it with a
        // group chosen later.
        connect(cbo_, &QComboBox::currentIndexChanged, this, [this] { Clear_Object(); });
        // Switching toggles both buttons, one off and one on, so Option runs twice; it only sets
        // states from the buttons, so the repeat does no harm.
        for (QRadioButton* o : opt_) connect(o, &QRadioButton::toggled, this, [this] { Option(); });
        connect(cmdObjSelect_, &QPushButton::clicked, this, [this] { Select_Object(); });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 478); });
        cbo_->setCurrentIndex(groups.empty() ? -1 : 0);
        opt_[0]->setChecked(true);
        Option();
    }
    // Reads the widgets, so it also works after the window has closed. Object and Name are both
    // filled whichever option is on, and Existing tells which one counts. With groups_ {2, 5} and
    // combo row 1, Group is 5; with no row it is -1.
    AggrObj_Answer Answer() const {
        AggrObj_Answer a;
        a.Existing = opt_[0]->isChecked();
        a.Object = object_;
        const int i = cbo_->currentIndex();
        a.Group = i >= 0 && i < int(groups_.size()) ? groups_[size_t(i)] : -1;
        a.Name = Ss(txtName_->text());
        return a;
    }

private:
    void Clear_Object() {
        object_ = -1;
        lblObjName_->setText(QString::fromUtf8("未設定"));
    }
    // Only enables and disables. A typed name or a picked object is kept while the other option is
    // on, and is there again on switching back.
    void Option() {
        cmdObjSelect_->setEnabled(opt_[0]->isChecked());
        txtName_->setEnabled(opt_[1]->isChecked());
    }
    // One aggregated object of the candidate groups, searched by name with
    // the editor's object search, at the editor's date when it restricts
    // editing to one.
    void Select_Object() {
        const Edit_Target_Settings& t = host_.Editor_State().Targets;
        std::vector<int32_t> found;
        if (!host_.Pick_Objects({t.Time_F ? t.Time : -1, ObjGroup_Aggregated, false, groups_, false}, found) ||
            found.empty())
            return;
        // Only the first object found is used. When the search is cancelled or finds nothing, the
        // return above keeps the earlier choice.
        object_ = found[0];
        const Map_Object& o = host_.Edited_Map().Object_Data[size_t(object_)];
        // An object may have no names; the label is then blank although object_ is set.
        lblObjName_->setText(Qs(o.Names.empty() ? std::string() : o.Names[0].Name1));
    }
    // The check decides whether the window may close. A refusal keeps it open, and so does any
    // reply but Yes to the question about a duplicate, so the user can correct the entry.
    void OK() {
        std::string message;
        switch (Check_AggrObj_Answer(host_.Edited_Map(), Answer(), message)) {
        case AggrObj_Check::Refused:
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        case AggrObj_Check::Ask_Duplicate:
            if (MsgBox(message, Box_Buttons::Yes_No) != Box_Answer::Yes) return;
            break;
        case AggrObj_Check::Ok:
            break;
        }
        accept();
    }

    Map_Editor_Host& host_;
    std::vector<int32_t> groups_;
    QComboBox* cbo_;
    QRadioButton* opt_[2];
    QLineEdit* txtName_;
    QLabel* lblObjName_;
    QPushButton* cmdObjSelect_;
    // Index into Object_Data, or -1 while no object is picked. Clear_Object resets it together
    // with the label.
    int32_t object_ = -1;
};

// A label of the kind after, which opens the list of line kinds when clicked.
class Kind_Label : public QLabel {
public:
    using QLabel::QLabel;
    // May be left empty: the handler tests it first, because calling an empty std::function
    // throws.
    std::function<void()> Clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && Clicked) Clicked();
    }
};

// Shows one row per line kind change and lets the user replace the kind after. rows_ and after_
// share the index k. The map is read here for names and checks, and the edited rows go back
// through Answer.
class frmMED_ChengeLineKind_in_Multiobject : public QDialog {
public:
    frmMED_ChengeLineKind_in_Multiobject(Map_Editor_Host& host, const LineKind_Change_Setup& setup)
        : QDialog(host.Editor_Window()), host_(host), rows_(setup.Rows) {
        Set_Form(this, "frmMED_ChengeLineKind_in_Multiobject", QString::fromUtf8("オブジェクトの使用線種変更"), 5760,
                 4680);
        Put<QLabel>(this, "Label2", "変更前の線種", 120, 120, 2640, 270);
        Put<QLabel>(this, "Label3", "変更後の線種", 2880, 120, 2640, 270);
        auto* frame = Put<QScrollArea>(this, "picFrame", nullptr, 120, 420, 5520, 2880);
        // The inner widget must keep the size given below, or the rows would be squeezed into the
        // frame instead of scrolling.
        frame->setWidgetResizable(false);
        auto* back = new QWidget;
        back->setObjectName("picBack");
        const Map_Data& map = host.Edited_Map();
        for (size_t k = 0; k < rows_.size(); ++k) {
            // Rows are 345 apart and 315 high, which leaves a gap of 30; row 8 starts at 2760.
            const double top = double(k) * 345;
            auto* before = Put<QLabel>(back, Indexed("lblBefore", int(k)), nullptr, 0, top, 2640, 315);
            before->setText(Qs(map.LineKind_Data[size_t(rows_[k].Before)].Name));
            before->setFrameShape(QFrame::Box);
            auto* after = Put<Kind_Label>(back, Indexed("lblAfter", int(k)), nullptr, 2760, top, 2640, 315);
            after->setFrameShape(QFrame::Box);
            after->setAutoFillBackground(true);
            // k and after are captured by value since both end with this pass of the loop, while
            // the label is clicked long after.
            after->Clicked = [this, k, after] { Choose(k, after); };
            // Must come before Show_Row, which reads after_[k].
            after_.push_back(after);
            Show_Row(k);
        }
        // Eight rows need 2760 and get the minimum of 2800, which fits the frame of 2880; nine
        // need 3105 and scroll.
        Size_Twips(back, 5400, std::max<double>(double(rows_.size()) * 345, 2800));
        // The scroll area takes ownership of back, which was created without a parent.
        frame->setWidget(back);
        chk_ = Put<QCheckBox>(this, "chkKyoyuLine", "共有ラインの線種も変更", 120, 3420, 3600, 300);
        chk_->setEnabled(setup.Shared_Lines);
        auto* ok = Put_Button(this, "cmdOk", "OK", 1920, 4020, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "キャンセル", 3180, 4020, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 4440, 4020, 1155, 375);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 474); });
    }
    // Returns all rows, including those whose kind was not changed.
    LineKind_Change_Answer Answer() const { return {rows_, chk_->isChecked()}; }

private:
    void Show_Row(size_t k) {
        after_[k]->setText(Qs(host_.Edited_Map().LineKind_Data[size_t(rows_[k].After)].Name));
    }
    // Replaces the kind after of row k by one from the list. The kind now in the row has to be
    // changeable, and then the chosen one has to be allowed as a target; if either check fails,
    // the message is shown and the row stays as it was.
    void Choose(size_t k, QLabel* label) {
        const Map_Data& map = host_.Edited_Map();
        std::string message;
        if (!Check_LineKind_Changeable(map, rows_[k].After, message)) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        // Kept to undo the white background that marks the row while the list is open. Each path
        // below this point reaches the restoring line at the end, whether the list was cancelled
        // or the choice refused.
        const QPalette kept = label->palette();
        QPalette white = kept;
        white.setColor(QPalette::Window, Qt::white);
        label->setPalette(white);
        std::vector<std::string> names;
        // Names go in by kind number, so the position that Select_from_List returns is itself a
        // line kind number.
        for (int32_t i = 0; i < map.Current_Map_Info.LineKind_Num; ++i) names.push_back(map.LineKind_Data[size_t(i)].Name);
        const int32_t n = Select_from_List(int32_t(names.size()), names, "線種選択", rows_[k].After);
        if (n >= 0) {
            if (Check_LineKind_Target(map, n, message)) {
                rows_[k].After = n;
                Show_Row(k);
            } else {
                MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            }
        }
        label->setPalette(kept);
    }

    Map_Editor_Host& host_;
    std::vector<LineKind_Change_Row> rows_;
    // The labels belong to the widget in the scroll area; these are plain pointers in the order of
    // rows_.
    std::vector<QLabel*> after_;
    QCheckBox* chk_;
};

}  // namespace

// Returns true only when the periods were stored. False covers both a model that would not load,
// in which case no window opens, and a cancelled window.
bool Show_Member_Periods(Map_Editor_Host& host, int32_t element) {
    Member_Periods model;
    if (!model.Load(host.Edited_Map(), element)) return false;
    frmMED_AggrObjUseTIme d(host, model);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

// Candidates outside the map's groups are dropped: with three groups, {2, 3, -1} leaves {2}. The
// other fields are filled after a cancel too, so the caller has to look at Confirmed first.
AggrObj_Answer Show_AggrObj_Set(Map_Editor_Host& host, const std::vector<int32_t>& candidate_groups) {
    const Map_Data& map = host.Edited_Map();
    std::vector<int32_t> groups;
    for (int32_t g : candidate_groups)
        if (g >= 0 && g < map.Current_Map_Info.ObjectKind_Num) groups.push_back(g);
    frmMED_AggrObjSet d(host, groups);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    AggrObj_Answer a = d.Answer();
    a.Confirmed = ok;
    return a;
}

// The caller's answer is written only after OK; on a cancel it keeps what it held.
bool Show_LineKind_Change(Map_Editor_Host& host, const std::vector<int32_t>& objects, LineKind_Change_Answer& answer) {
    const LineKind_Change_Setup setup = Prepare_LineKind_Change(host.Edited_Map(), objects);
    frmMED_ChengeLineKind_in_Multiobject d(host, setup);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    if (ok) answer = d.Answer();
    return ok;
}

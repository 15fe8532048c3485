// The period dialogs of the editing panel: the line kinds of a line (or of
// several lines) by period, the names and the representative points of the
// object being edited by period.  The list frame (rows, 期間追加, 削除, 期間設定) is one component over the
// period list rules of editordialogs/period_list.h.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/object_name.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editordialogs/time_periods.h"
#include "editordialogs/ui/time_dialogs.h"
#include "common/object_name.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// The list of a period dialog with its three row buttons.
struct Period_Frame {
    // Plain pointers, because the Qt parents own the widgets: the dialog owns Frame, and Frame
    // owns the rest. The buttons get no handlers here; each dialog connects them to its own period
    // list.
    QGroupBox* Frame;
    QListWidget* List;
    QPushButton *Add, *Erase, *Time_Set;

    // The buttons sit 480 above the lower edge and the list ends 1020 above it, which leaves a
    // strip between them for a dialog's own controls. Width 4320 and height 3300 give a list of
    // 4080 by 2040 ending at 2280, and buttons at 2820.
    Period_Frame(QWidget* parent, const char* list_name, double left, double top, double width, double height) {
        Frame = Put<QGroupBox>(parent, "Frame2", "設定", left, top, width, height);
        List = Put<QListWidget>(Frame, list_name, nullptr, 120, 240, width - 240, height - 1260);
        const double y = height - 480;
        Add = Put_Button(Frame, "cmdAdd", "期間追加", 120, y, 1300, 375);
        Erase = Put_Button(Frame, "cmdErase", "削除", 1500, y, 1000, 375);
        Time_Set = Put_Button(Frame, "cmdTimeSet", "期間設定", 2580, y, 1300, 375);
    }
    int32_t Selected() const { return List->currentRow(); }
    // Refills the list; `select` -1 leaves no row selected.
    template <class Rows, class Text> void Fill(const Rows& rows, Text text, int32_t select) {
        // Clearing and setting the current row can both send currentRowChanged to a connected
        // dialog, so its handler may run with -1 in the middle of a refill. Those handlers
        // therefore check the row before indexing.
        List->clear();
        for (const auto& r : rows) List->addItem(Qs(text(r)));
        List->setCurrentRow(select);
        if (select < 0) List->clearSelection();
    }
};

// names_ holds the rows being edited and the list shows them as text; the boxes write through to
// the selected row as the user types. Load takes the rows from Edit_Object and Store puts them
// back after the checks in OK(), so Cancel leaves without calling Store.
class frmMED_ObjectNameTimeSet : public QDialog {
public:
    explicit frmMED_ObjectNameTimeSet(Map_Editor_Host& host)
        : QDialog(host.Editor_Window()), host_(host), frame_(this, "lstList", 120, 60, 4320, 4020) {
        Set_Form(this, "frmMED_ObjectNameTimeSet", QString::fromUtf8("オブジェクト名の有効期間の設定"), 4560, 4800);
        QWidget* f = frame_.Frame;
        Put<QLabel>(f, "Label1", "オブジェクト名１", 120, 2060, 1700, 270);
        txtName_[0] = Put<QLineEdit>(f, "txtName[0]", "", 1860, 2020, 2300, 330);
        Put<QLabel>(f, "Label2", "オブジェクト名２", 120, 2460, 1700, 270);
        txtName_[1] = Put<QLineEdit>(f, "txtName[1]", "", 1860, 2420, 2300, 330);
        auto* copy = Put_Button(f, "cmdCopyName", "名称コピー", 1860, 2820, 1300, 330);
        copy->setToolTip(QString::fromUtf8("一つ上のオブジェクト名をコピーします"));
        auto* ok = Put_Button(this, "cmdOK", "OK", 480, 4200, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 1740, 4200, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 3000, 4200, 1155, 375);
        names_.Load(host.Edited_Map().Edit_Object);
        // Filled before the connection below exists, which is why Fill calls Show_Row itself
        // instead of relying on the signal.
        Fill(0);
        connect(frame_.List, &QListWidget::currentRowChanged, this, [this](int row) { Show_Row(row); });
        for (int i = 0; i < 2; ++i) {
            QLineEdit* box = txtName_[size_t(i)];
            // textEdited reports typing but not setText, so showing another row in the boxes does
            // not write into the rows.
            connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) { Write_Name(i, Ss(t)); });
            connect(box, &QLineEdit::editingFinished, this, [this, i, box] {
                std::string t = Ss(box->text());
                const std::string clean = Trim_Object_Name(t);
                if (Qs(clean) != box->text()) box->setText(Qs(clean));
                // Written explicitly, since the setText above sends no textEdited and the row
                // would keep the untrimmed name.
                Write_Name(i, clean);
            });
            box->installEventFilter(this);
        }
        connect(copy, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (!names_.Copy_Above(row)) return;
            Show_Row(row);
            Refresh_Row(row);
        });
        connect(frame_.Add, &QPushButton::clicked, this, [this] { Fill(names_.Add()); });
        connect(frame_.Erase, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            // Erase refuses when the last remaining period would go. After a successful one the
            // selection returns to the first row, which exists because the list keeps at least one
            // period.
            if (!names_.Erase(row)) {
                Show_MsgBox("期間設定は最低一つは必要です。", 1);
                return;
            }
            Fill(0);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this, ok] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            // The input mode of the first box is read before the period dialog opens and put on
            // both boxes afterwards, so the typing mode carries on across the dialog.
            const int32_t im = Get_IME_Mode(txtName_[0]);
            Object_Name_Time& r = names_.Rows[size_t(row)];
            // The dialog edits Start and End in place through a reference into Rows, so nothing
            // may add or erase rows until it returns.
            Set_TimeSpan_by_Dialog(r.Start, r.End);
            Refresh_Row(row);
            for (QLineEdit* b : txtName_) Set_IME_Mode(b, im);
            ok->setFocus();
        });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 114); });
    }

protected:
    // A box that gets the focus has its input method set from its text: 1 when the name needs it,
    // 2 when not, and for an empty box the last value kept by Name_Input_Method. The event is
    // passed on, so the box still handles the focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            for (int i = 0; i < 2; ++i)
                if (watched == txtName_[size_t(i)]) {
                    const std::string t = Ss(txtName_[size_t(i)]->text());
                    Set_IME_Mode(txtName_[size_t(i)], t.empty() ? Name_Input_Method(i) : (Name_Needs_IME(t) ? 1 : 2));
                }
        return QDialog::eventFilter(watched, event);
    }

private:
    void Fill(int32_t select) {
        frame_.Fill(names_.Rows, [](const Object_Name_Time& r) { return Get_ObjectNameTime_String(r); }, select);
        Show_Row(select);
    }
    // A row outside the list, such as -1 after a clear, empties both boxes.
    void Show_Row(int32_t row) {
        const bool has = row >= 0 && size_t(row) < names_.Rows.size();
        txtName_[0]->setText(has ? Qs(names_.Rows[size_t(row)].Name1) : QString());
        txtName_[1]->setText(has ? Qs(names_.Rows[size_t(row)].Name2) : QString());
    }
    // Changes the one line in place, so the selection and the text cursor survive while a name is
    // being typed; a refill would reset them. item() is null for a row outside the list, and then
    // names_ is not indexed.
    void Refresh_Row(int32_t row) {
        if (QListWidgetItem* item = frame_.List->item(row))
            item->setText(Qs(Get_ObjectNameTime_String(names_.Rows[size_t(row)])));
    }
    void Write_Name(int i, const std::string& text) {
        const int32_t row = frame_.Selected();
        if (row < 0 || size_t(row) >= names_.Rows.size()) return;
        (i == 0 ? names_.Rows[size_t(row)].Name1 : names_.Rows[size_t(row)].Name2) = text;
        Refresh_Row(row);
    }
    void OK() {
        std::string message;
        const Name_Periods::Check c = names_.Confirm(message);
        // The list is shown again whether the check passed or not, so it matches the rows as
        // Confirm left them.
        Fill(0);
        // Two outcomes refuse outright, a gap between periods is a question that Yes overrides,
        // and anything else goes straight to Store.
        if (c == Name_Periods::Check::No_Name || c == Name_Periods::Check::Period_Rules) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        if (c == Name_Periods::Check::Gap && MsgBox(message, Box_Buttons::Yes_No) != Box_Answer::Yes) return;
        names_.Store(host_.Edited_Map().Edit_Object);
        // Fill(0) has put the first row's names into the boxes, so the remembered method comes
        // from that row, not from the one edited last. An empty box leaves the remembered value
        // alone.
        for (int i = 0; i < 2; ++i) {
            const std::string t = Ss(txtName_[size_t(i)]->text());
            if (!t.empty()) Name_Input_Method(i) = Name_Needs_IME(t) ? 1 : 2;
        }
        accept();
    }

    Map_Editor_Host& host_;
    Period_Frame frame_;
    std::array<QLineEdit*, 2> txtName_{};
    Name_Periods names_;
};

// Edits kinds_.Rows: the combo box changes the kind of the selected row, the period dialog or a
// reference its span. Store writes them to Edit_Line once Confirm has passed.
class frmMED_LineKindTimeSet : public QDialog {
public:
    frmMED_LineKindTimeSet(Map_Editor_Host& host, int32_t edit_line_number, bool references)
        : QDialog(host.Editor_Window()), host_(host), frame_(this, "lstLineList", 120, 60, 4320, 3300) {
        Set_Form(this, "frmMED_LineKindTimeSet", QString::fromUtf8("ラインの線種と期間設定"), 4560,
                 references ? 6300 : 4080);
        const Map_Data& map = host.Edited_Map();
        QWidget* f = frame_.Frame;
        Put<QLabel>(f, "lblKind", "線種", 120, 2400, 600, 270);
        std::vector<std::string> kinds;
        // One entry per line kind in the map's order, so a combo index is the kind's number and
        // can be stored as Kind unchanged.
        for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k) kinds.push_back(map.LineKind_Data[size_t(k)].Name);
        cboLineKind_ = Put_Combo(f, "cboLineKind", false, kinds, 780, 2370, 3400, 330);
        framRef_ = Put<QGroupBox>(this, "framRef", "期間参照", 120, 3420, 4320, 2100);
        lstTimeREF_ = Put<QListWidget>(framRef_, "lstTimeREF", nullptr, 120, 240, 4080, 1300);
        auto* set_ref = Put_Button(framRef_, "cmdSetRef", "設定する", 2880, 1620, 1300, 375);
        // Without references the buttons move up to 3420, the place of the hidden reference frame,
        // and the form is 4080 high instead of 6300.
        const double y = references ? 5640 : 3420;
        auto* ok = Put_Button(this, "cmdOK", "OK", 480, y, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 1740, y, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 3000, y, 1155, 375);
        kinds_.Load(map, edit_line_number, references);
        framRef_->setVisible(references);
        for (const Time_Span& r : kinds_.References) lstTimeREF_->addItem(Qs(Get_TimeSpan_String(r.Start, r.End)));
        // Preselects the last reference; with none, count() - 1 is -1 and no row is current.
        lstTimeREF_->setCurrentRow(lstTimeREF_->count() - 1);
        Fill(0);
        connect(frame_.List, &QListWidget::currentRowChanged, this, [this](int row) { Show_Kind(row); });
        // activated comes from the user's choice, not from setCurrentIndex, so Show_Kind does not
        // write a kind back when another row is shown.
        connect(cboLineKind_, &QComboBox::activated, this, [this](int k) {
            const int32_t row = frame_.Selected();
            if (row < 0 || size_t(row) >= kinds_.Rows.size()) return;
            kinds_.Rows[size_t(row)].Kind = k;
            Refresh_Row(row);
        });
        connect(set_ref, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            // Either index can be -1 here; the line is redrawn when Take_Reference answers true.
            if (kinds_.Take_Reference(row, lstTimeREF_->currentRow())) Refresh_Row(row);
        });
        connect(frame_.Add, &QPushButton::clicked, this, [this] { Fill(kinds_.Add()); });
        connect(frame_.Erase, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            if (!kinds_.Erase(row)) return Show_MsgBox("期間設定は最低一つは必要です。", 1);
            Fill(0);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this, ok] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            Set_TimeSpan_by_Dialog(kinds_.Rows[size_t(row)].Start, kinds_.Rows[size_t(row)].End);
            Refresh_Row(row);
            ok->setFocus();
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            std::string message;
            const bool passed = kinds_.Confirm(message);
            Fill(0);
            if (!passed) {
                MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
                return;
            }
            kinds_.Store(host_.Edited_Map().Edit_Line);
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 120); });
    }

private:
    std::string Row_Text(const LineKind_Time& r) const { return Get_LineKindTime_String(host_.Edited_Map(), r); }
    void Fill(int32_t select) {
        frame_.Fill(kinds_.Rows, [this](const LineKind_Time& r) { return Row_Text(r); }, select);
        Show_Kind(select);
    }
    // With no valid row the combo box keeps its last entry, and the activated handler ignores
    // choices made then.
    void Show_Kind(int32_t row) {
        if (row >= 0 && size_t(row) < kinds_.Rows.size()) cboLineKind_->setCurrentIndex(kinds_.Rows[size_t(row)].Kind);
    }
    void Refresh_Row(int32_t row) {
        if (QListWidgetItem* item = frame_.List->item(row)) item->setText(Qs(Row_Text(kinds_.Rows[size_t(row)])));
    }

    Map_Editor_Host& host_;
    Period_Frame frame_;
    QComboBox* cboLineKind_;
    QGroupBox* framRef_;
    QListWidget* lstTimeREF_;
    LineKind_Periods kinds_;
};

// The rows have nothing to edit beyond their span, so no handler follows the selection as in the
// name and line kind dialogs. points_ is loaded from Edit_Object and stored back after Confirm.
class frmMED_ObjectCPTimeSet : public QDialog {
public:
    explicit frmMED_ObjectCPTimeSet(Map_Editor_Host& host)
        : QDialog(host.Editor_Window()), host_(host), frame_(this, "lstList", 120, 60, 4320, 3000) {
        Set_Form(this, "frmMED_ObjectCPTimeSet", QString::fromUtf8("代表点の期間設定"), 4560, 3780);
        frame_.Add->setText(QString::fromUtf8("代表点追加"));
        auto* ok = Put_Button(this, "cmdOK", "OK", 480, 3180, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 1740, 3180, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 3000, 3180, 1155, 375);
        points_.Load(host.Edited_Map().Edit_Object);
        Fill(0);
        connect(frame_.Add, &QPushButton::clicked, this, [this] { Fill(points_.Add()); });
        connect(frame_.Erase, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            if (!points_.Erase(row)) return Show_MsgBox("代表点は最低一つは必要です。", 1);
            Fill(0);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            Set_TimeSpan_by_Dialog(points_.Rows[size_t(row)].Start, points_.Rows[size_t(row)].End);
            Fill(row);
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            std::string message;
            const bool passed = points_.Confirm(message);
            Fill(0);
            if (!passed) {
                MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
                return;
            }
            points_.Store(host_.Edited_Map().Edit_Object);
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 116); });
    }

private:
    // The text depends on the row's position, which the frame's callback does not receive, so the
    // texts are built first and passed through as they are. This is also why changes refill the
    // whole list: after row 1 is erased, the former row 2 has to be built with index 1.
    void Fill(int32_t select) {
        std::vector<std::string> texts;
        for (size_t i = 0; i < points_.Rows.size(); ++i)
            texts.push_back(Get_CenterPointTime_String(points_.Rows[i], int32_t(i)));
        frame_.Fill(texts, [](const std::string& t) { return t; }, select);
    }

    Map_Editor_Host& host_;
    Period_Frame frame_;
    CenterPoint_Periods points_;
};

// An entry's date comes from the date dialog or the date references, its object from the editor's
// picker or the candidate list. Candidates and names are looked up for the entry's date, so an
// object can be set only once there is one; Dated_Row() guards both ways of doing so. list_
// reaches Edit_Object through Store after Confirm.
class frmMED_ObjectSuccession : public QDialog {
public:
    frmMED_ObjectSuccession(Map_Editor_Host& host, int32_t number)
        : QDialog(host.Editor_Window()), host_(host), number_(number), frame_(this, "lstList", 120, 60, 4320, 4020) {
        Set_Form(this, "frmMED_ObjectSuccession", QString::fromUtf8("オブジェクトの継承先の設定"), 9000, 4800);
        // The frame made the list 2760 high for its own height of 4020. At 1700 the list ends at
        // 1940, above the label at 2060.
        Place_Twips(frame_.List, 120, 240, 4080, 1700);
        QWidget* f = frame_.Frame;
        frame_.Add->setText(QString::fromUtf8("継承先追加"));
        frame_.Time_Set->setText(QString::fromUtf8("時期設定"));
        Put<QLabel>(f, "Label1", "継承先オブジェクト", 120, 2060, 1900, 270);
        lblObjName_ = Put<QLabel>(f, "lblObjName", "未設定", 2100, 2060, 2100, 270);
        auto* obj_set = Put_Button(f, "cmdObjSet", "オブジェクト設定", 2460, 2460, 1740, 375);
        auto* ref_frame = Put<QGroupBox>(this, "framRef", "時期参照", 4560, 60, 4320, 1500);
        lstTimeREF_ = Put<QListWidget>(ref_frame, "lstTimeREF", nullptr, 120, 240, 2700, 1140);
        auto* set_ref = Put_Button(ref_frame, "cmdSetRef", "設定する", 2940, 1005, 1260, 375);
        auto* obj_frame = Put<QGroupBox>(this, "Frame1", "オブジェクト参照", 4560, 1620, 4320, 2460);
        lstObjRef_ = Put<QListWidget>(obj_frame, "lstObjRef", nullptr, 120, 240, 2700, 2100);
        auto* set_obj = Put_Button(obj_frame, "cmdSetObjRef", "設定する", 2940, 1965, 1260, 375);
        auto* ok = Put_Button(this, "cmdOK", "OK", 4560, 4260, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5820, 4260, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 7080, 4260, 1155, 375);
        ok->setDefault(true);
        list_.Load(host.Edited_Map());
        for (int32_t d : list_.References) lstTimeREF_->addItem(Qs(Get_Date_String(d)));
        lstTimeREF_->setCurrentRow(lstTimeREF_->count() - 1);
        // Opens on the last entry; an empty list gives 0 - 1 = -1, no selection.
        Fill(int32_t(list_.Rows.size()) - 1);
        connect(frame_.List, &QListWidget::currentRowChanged, this, [this](int) { Row_Selected(); });
        connect(frame_.Add, &QPushButton::clicked, this, [this] { Fill(list_.Add()); });
        connect(frame_.Erase, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            list_.Erase(row);
            // Unlike the names and line kinds, successions may all be erased, and then no row is
            // selected.
            Fill(list_.Rows.empty() ? -1 : 0);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this] {
            // An empty list gets its first entry here, so a date can be set without pressing the
            // add button before.
            if (list_.Rows.empty()) Fill(list_.Add());
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            Set_Date_by_Dialog(list_.Rows[size_t(row)].Date);
            Fill(row);
        });
        connect(set_ref, &QPushButton::clicked, this, [this] {
            const int32_t ref = lstTimeREF_->currentRow();
            // Checked before an entry is added, so a press with no reference chosen leaves an
            // empty list empty.
            if (ref < 0) return;
            if (list_.Rows.empty()) Fill(list_.Add());
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            list_.Rows[size_t(row)].Date = list_.References[size_t(ref)];
            Fill(row);
        });
        connect(set_obj, &QPushButton::clicked, this, [this, ok] {
            const int32_t row = Dated_Row();
            const int32_t c = lstObjRef_->currentRow();
            if (row < 0 || c < 0 || size_t(c) >= candidates_.size()) return;
            // candidates_ runs parallel to lstObjRef_, so the list row is its index. The number is
            // taken before Fill, which rebuilds both.
            list_.Rows[size_t(row)].Number = candidates_[size_t(c)];
            Fill(row);
            ok->setFocus();
        });
        connect(obj_set, &QPushButton::clicked, this, [this] {
            const int32_t row = Dated_Row();
            if (row < 0) return;
            std::vector<int32_t> picked;
            // The picker gets the entry's date, and the first object it returns is used. A false
            // answer or an empty pick leaves the entry as it was.
            if (!host_.Pick_Objects({list_.Rows[size_t(row)].Date, ObjGroup_Normal, false, {}, true}, picked) ||
                picked.empty())
                return;
            list_.Rows[size_t(row)].Number = picked[0];
            Fill(row);
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            const std::string message = list_.Confirm(host_.Edited_Map());
            // An empty message means the list passed. The refill happens on refusal, since passing
            // closes the dialog.
            if (!message.empty()) {
                Fill(list_.Rows.empty() ? -1 : 0);
                Show_MsgBox(message, 1);
                return;
            }
            list_.Store(host_.Edited_Map().Edit_Object);
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 112); });
    }

private:
    // The selected entry when it has a date; -1 (after the message for an
    // entry without one) otherwise.
    int32_t Dated_Row() {
        const int32_t row = frame_.Selected();
        if (row < 0 || size_t(row) >= list_.Rows.size()) return -1;
        if (list_.Rows[size_t(row)].Date == -1) {
            Show_MsgBox("時期を先に設定してください。", 1);
            return -1;
        }
        return row;
    }
    void Fill(int32_t select) {
        const Map_Data& map = host_.Edited_Map();
        frame_.Fill(list_.Rows, [&map](const Object_Succession& r) { return Get_Succession_String(map, r); }, select);
        // Called directly: the first fill comes before the signal is connected, and the candidates
        // must be rebuilt also when the date changed but the row did not.
        Row_Selected();
    }
    std::string Name_at(int32_t object, int32_t date) const {
        std::string n1, n2, full;
        // A failed lookup gives an empty text. Row_Selected adds it as a row all the same, which
        // keeps the list and candidates_ aligned.
        if (!Get_Object_Name_at_Time(host_.Edited_Map(), object, date, n1, n2, full)) return {};
        return full;
    }
    void Row_Selected() {
        // List and candidates_ are cleared together before the early return, so no stale candidate
        // can be picked while no entry is selected.
        lstObjRef_->clear();
        candidates_.clear();
        const int32_t row = frame_.Selected();
        if (row < 0 || size_t(row) >= list_.Rows.size()) return;
        const Object_Succession& s = list_.Rows[size_t(row)];
        // A negative Number means that no object is set yet; a set one is shown with its name at
        // the entry's date.
        lblObjName_->setText(s.Number < 0 ? QString::fromUtf8("未設定") : Qs(Name_at(s.Number, s.Date)));
        candidates_ = list_.Candidates(host_.Edited_Map(), number_, s.Date);
        for (int32_t c : candidates_) lstObjRef_->addItem(Qs(Name_at(c, s.Date)));
    }

    Map_Editor_Host& host_;
    int32_t number_;
    Period_Frame frame_;
    QLabel* lblObjName_;
    QListWidget* lstTimeREF_;
    QListWidget* lstObjRef_;
    Succession_List list_;
    std::vector<int32_t> candidates_;
};

// The use periods of one line of the edited object. The list may be empty, and the dialog opens
// with no row selected. Each reference button adds a new period instead of changing the selected
// one; the three reference frames are built by one helper and served by one lambda, take.
class frmMED_LineCodeTime : public QDialog {
public:
    frmMED_LineCodeTime(Map_Editor_Host& host, int32_t number, int32_t element)
        : QDialog(host.Editor_Window()), host_(host), frame_(this, "lstLineList", 120, 420, 4320, 3600) {
        Set_Form(this, "frmMED_LineCodeTime", QString::fromUtf8("使用ラインの期間設定"), 9000, 4800);
        const Map_Data& map = host.Edited_Map();
        // loaded_ guards both the element access for the heading and the final Store. If Load
        // fails the dialog still opens, and OK closes it without storing.
        loaded_ = periods_.Load(map, number, element);
        auto* line_no = Put<QLabel>(this, "lblLineNO", "", 120, 90, 4200, 270);
        if (loaded_)
            line_no->setText(Qs("ライン番号：" + std::to_string(map.Edit_Object.Element[size_t(element)].Number)));
        frame_.Frame->setTitle(QString());
        struct Ref {
            QListWidget* List;
            QPushButton* Set;
        };
        // Builds one reference frame and returns the two widgets needed later. The last row is
        // preselected, or none when rows is empty. The widgets belong to the dialog, so the
        // pointers stay usable after the constructor.
        auto reference = [this](const char* frame, const char* title, const char* list, const char* button, double top,
                                const std::vector<std::string>& rows) {
            auto* f = Put<QGroupBox>(this, frame, title, 4560, top, 4320, 1380);
            auto* l = Put<QListWidget>(f, list, nullptr, 120, 240, 2800, 1020);
            auto* b = Put_Button(f, button, "設定する", 3000, 885, 1200, 375);
            for (const std::string& r : rows) l->addItem(Qs(r));
            l->setCurrentRow(l->count() - 1);
            return Ref{l, b};
        };
        std::vector<std::string> others, kinds;
        for (const Time_Span& t : periods_.Others) others.push_back(Get_TimeSpan_String(t.Start, t.End));
        for (const LineKind_Time& k : periods_.Line_Kinds) kinds.push_back(Get_LineKindTime_String(map, k));
        const Ref other = reference("framRef", "期間参照", "lstTimeREF", "cmdSetRef", 60, others);
        const Ref kind = reference("Frame1", "ラインの有効期間参照", "lstLineRef", "cmdSetLineRefTime", 1500, kinds);
        const Ref join = reference("Frame2", "オブジェクトの編入時期参照", "lstSucRef", "cmdSetSunRef", 2940, periods_.Join_Texts);
        // Undoes the helper's preselection, so the button does nothing until a join time is
        // chosen: take ignores a press at -1.
        join.List->setCurrentRow(-1);
        // The list's parent is its group box, so an empty reference greys out the whole frame,
        // button included.
        other.List->parentWidget()->setEnabled(!periods_.Others.empty());
        auto* ok = Put_Button(this, "cmdOK", "OK", 4560, 4380, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5820, 4380, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 7080, 4380, 1155, 375);
        Fill(-1);
        // span_of turns the list row into a span, and the row returned by Add becomes the selected
        // one. The handlers below hold copies of this lambda, and it captures this and ok by
        // value, so it stays valid after the constructor returns.
        auto take = [this, ok](QListWidget* list, auto span_of) {
            const int32_t r = list->currentRow();
            if (r < 0) return;
            Fill(periods_.Add(span_of(size_t(r))));
            ok->setFocus();
        };
        connect(other.Set, &QPushButton::clicked, this,
                [this, take, l = other.List] { take(l, [this](size_t r) { return periods_.Others[r]; }); });
        connect(kind.Set, &QPushButton::clicked, this, [this, take, l = kind.List] {
            take(l, [this](size_t r) { return Time_Span{periods_.Line_Kinds[r].Start, periods_.Line_Kinds[r].End}; });
        });
        // The rows show Join_Texts but the span comes from Joins, so both must run in the same
        // order.
        connect(join.Set, &QPushButton::clicked, this,
                [this, take, l = join.List] { take(l, [this](size_t r) { return periods_.Joins[r]; }); });
        connect(frame_.Add, &QPushButton::clicked, this, [this] { Fill(periods_.Add()); });
        connect(frame_.Erase, &QPushButton::clicked, this, [this] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            periods_.Erase(row);
            Fill(-1);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this, ok] {
            // With no period yet, one is added first and its span is then edited as the selected
            // row.
            if (periods_.Rows.empty()) Fill(periods_.Add());
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            Set_TimeSpan_by_Dialog(periods_.Rows[size_t(row)].Start, periods_.Rows[size_t(row)].End);
            Fill(row);
            ok->setFocus();
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            std::string message;
            const bool passed = periods_.Confirm(message);
            Fill(-1);
            if (!passed) {
                MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
                return;
            }
            if (loaded_) periods_.Store(host_.Edited_Map().Edit_Object);
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 448); });
    }

private:
    void Fill(int32_t select) {
        frame_.Fill(periods_.Rows, [](const Time_Span& t) { return Get_TimeSpan_String(t.Start, t.End); }, select);
    }

    Map_Editor_Host& host_;
    Period_Frame frame_;
    Line_Use_Periods periods_;
    bool loaded_ = false;
};

}  // namespace

// The reference points into storage that lives as long as the program, so what one opening of the
// name dialog stores is there for the next. Both values start at 1, and any i other than 0 gives
// the second.
int32_t& Name_Input_Method(int i) {
    static int32_t modes[2] = {1, 1};
    return modes[i == 0 ? 0 : 1];
}

bool Show_Object_Name_Time_Set(Map_Editor_Host& host) {
    frmMED_ObjectNameTimeSet d(host);
    Leave_Placement_To_System(d);
    // Accepted means that OK() has already stored the names in Edit_Object, so the caller has
    // nothing to fetch.
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

bool Show_LineKind_Time_Set(Map_Editor_Host& host, int32_t edit_line_number, bool references) {
    frmMED_LineKindTimeSet d(host, edit_line_number, references);
    Leave_Placement_To_System(d);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

bool Show_Object_CenterPoint_Time_Set(Map_Editor_Host& host) {
    frmMED_ObjectCPTimeSet d(host);
    Leave_Placement_To_System(d);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

bool Show_Object_Succession(Map_Editor_Host& host, int32_t number) {
    // The number goes to the candidate search; OK writes the entries to Edit_Object, not to the
    // object stored under that number.
    frmMED_ObjectSuccession d(host, number);
    Leave_Placement_To_System(d);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

bool Show_Line_Use_Time_Set(Map_Editor_Host& host, int32_t number, int32_t element) {
    // Tested before the dialog is built, because its constructor reads Element[element]. With
    // Element_Num 3 the valid elements are 0 to 2.
    if (element < 0 || element >= host.Edited_Map().Edit_Object.Element_Num) return false;
    frmMED_LineCodeTime d(host, number, element);
    Leave_Placement_To_System(d);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

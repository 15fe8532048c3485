// The period dialogs of the object being edited: its names by period.  The
// list frame (rows, 期間追加, 削除, 期間設定) is one component over the
// period list rules of editordialogs/period_list.h.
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
#include "editor/editor_host.h"
#include "editordialogs/time_periods.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/edit_session.h"  // Name_Needs_IME
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// The list of a period dialog with its three row buttons.
struct Period_Frame {
    QGroupBox* Frame;
    QListWidget* List;
    QPushButton *Add, *Erase, *Time_Set;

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
        List->clear();
        for (const auto& r : rows) List->addItem(Qs(text(r)));
        List->setCurrentRow(select);
        if (select < 0) List->clearSelection();
    }
};

// Switches the input method of a box on (1) or off (2).
void Set_Input_Method(QLineEdit* box, int32_t mode) { box->setAttribute(Qt::WA_InputMethodEnabled, mode == 1); }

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
        Fill(0);
        connect(frame_.List, &QListWidget::currentRowChanged, this, [this](int row) { Show_Row(row); });
        for (int i = 0; i < 2; ++i) {
            QLineEdit* box = txtName_[size_t(i)];
            connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) { Write_Name(i, Ss(t)); });
            connect(box, &QLineEdit::editingFinished, this, [this, i, box] {
                std::string t = Ss(box->text());
                const std::string clean = Trim_Object_Name(t);
                if (Qs(clean) != box->text()) box->setText(Qs(clean));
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
            if (!names_.Erase(row)) {
                Show_MsgBox("期間設定は最低一つは必要です。", 1);
                return;
            }
            Fill(0);
        });
        connect(frame_.Time_Set, &QPushButton::clicked, this, [this, ok] {
            const int32_t row = frame_.Selected();
            if (row < 0) return;
            const bool im = txtName_[0]->testAttribute(Qt::WA_InputMethodEnabled);
            Object_Name_Time& r = names_.Rows[size_t(row)];
            Set_TimeSpan_by_Dialog(r.Start, r.End);
            Refresh_Row(row);
            for (QLineEdit* b : txtName_) Set_Input_Method(b, im ? 1 : 2);
            ok->setFocus();
        });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 114); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            for (int i = 0; i < 2; ++i)
                if (watched == txtName_[size_t(i)]) {
                    const std::string t = Ss(txtName_[size_t(i)]->text());
                    Set_Input_Method(txtName_[size_t(i)],
                                     t.empty() ? Name_Input_Method(i) : (Name_Needs_IME(t) ? 1 : 2));
                }
        return QDialog::eventFilter(watched, event);
    }

private:
    void Fill(int32_t select) {
        frame_.Fill(names_.Rows, [](const Object_Name_Time& r) { return Get_ObjectNameTime_String(r); }, select);
        Show_Row(select);
    }
    void Show_Row(int32_t row) {
        const bool has = row >= 0 && size_t(row) < names_.Rows.size();
        txtName_[0]->setText(has ? Qs(names_.Rows[size_t(row)].Name1) : QString());
        txtName_[1]->setText(has ? Qs(names_.Rows[size_t(row)].Name2) : QString());
    }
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
        Fill(0);
        if (c == Name_Periods::Check::No_Name || c == Name_Periods::Check::Period_Rules) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        if (c == Name_Periods::Check::Gap && MsgBox(message, Box_Buttons::Yes_No) != Box_Answer::Yes) return;
        names_.Store(host_.Edited_Map().Edit_Object);
        for (int i = 0; i < 2; ++i) {
            const std::string t = Ss(txtName_[size_t(i)]->text());
            if (!t.empty()) Name_Input_Method(i) = Name_Needs_IME(t) ? 1 : 2;
        }
        Dialog_Cancel = 0;
        accept();
    }

    Map_Editor_Host& host_;
    Period_Frame frame_;
    std::array<QLineEdit*, 2> txtName_{};
    Name_Periods names_;
};

}  // namespace

int32_t& Name_Input_Method(int i) {
    static int32_t modes[2] = {1, 1};
    return modes[i == 0 ? 0 : 1];
}

bool Show_Object_Name_Time_Set(Map_Editor_Host& host) {
    frmMED_ObjectNameTimeSet d(host);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    Dialog_Cancel = ok ? 0 : -1;
    return ok;
}

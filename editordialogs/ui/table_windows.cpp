// The clipboard table windows: representative points and aggregated
// objects; and the clipboard the dialogs use.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/numbers.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editordialogs/center_points.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// The clipboard of the running program. The windows reach it through Dialog_Clipboard, which
// prefers an installed one.
class System_Clipboard : public Clipboard_Access {
public:
    std::optional<std::string> Text() override { return Clipboard_Text_Or_Say(); }
    void Set_Text(const std::string& text) override {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(Qs(text));
    }
};

// Holds the replacement clipboard, null until one is installed. It is handed out by reference so
// that Install_Dialog_Clipboard can swap its content, and as a local static it exists from the
// first call on, whatever the order of start-up.
std::unique_ptr<Clipboard_Access>& Installed_Clipboard() {
    static std::unique_ptr<Clipboard_Access> installed;
    return installed;
}

// A report list with its column titles.
QTreeWidget* Put_Report(QWidget* parent, const char* name, const QStringList& columns, double left, double top,
                        double width, double height) {
    auto* list = Put<QTreeWidget>(parent, name, nullptr, left, top, width, height);
    list->setRootIsDecorated(false);
    // The titles set the number of columns, so they come before the widths.
    list->setHeaderLabels(columns);
    list->header()->setStretchLastSection(true);
    // Equal shares to begin with: a list 460 wide with four columns gives each 115.
    for (int i = 0; i < columns.size(); ++i) list->setColumnWidth(i, int(list->width() / columns.size()));
    return list;
}

// Columns as wide as their widest text (never narrower than the title).
void Fit_Columns(QTreeWidget* list) {
    // The last column is left out because the header stretches it over the remaining width; of
    // four columns, 0 to 2 are fitted.
    for (int i = 0; i + 1 < list->columnCount(); ++i) list->resizeColumnToContents(i);
}

// Rows not taken, listed in the message window.
void Show_Bad_Rows(const std::string& rows) {
    if (!rows.empty())
        Show_Message("次の行は取得できません。表を直して取り込み直してください。\r\n" + rows, "以下は取得できません。",
                     false);
}

// Get reads the clipboard table into reading_ and lists it, and OK applies the rows of that
// reading to the map. A reading holds for one date and one column order, so changing either drops
// it and the table has to be read again.
class frmMED_CenterPointSet : public QDialog {
public:
    explicit frmMED_CenterPointSet(Map_Editor_Host& host) : QDialog(host.Editor_Window()), host_(host) {
        Set_Form(this, "frmMED_CenterPointSet", QString::fromUtf8("代表点設定"), 7200, 6120);
        framTimeSet_ = Put<QGroupBox>(this, "framTimeSet", "時期設定", 120, 60, 3360, 660);
        auto* time = Put_Button(framTimeSet_, "cmdTimeSet", "設定", 120, 240, 800, 330);
        lblTimeSet_ = Put<QLabel>(framTimeSet_, "lblTimeSet", nullptr, 1020, 270, 2200, 270);
        auto* frame = Put<QGroupBox>(this, "Frame2", "並び順", 120, 780, 3360, 960);
        optSort_[0] = Put<QRadioButton>(frame, "optSort[0]", "オブジェクト名－緯度－経度", 120, 240, 3120, 300);
        optSort_[1] = Put<QRadioButton>(frame, "optSort[1]", "オブジェクト名－経度－緯度", 120, 570, 3120, 300);
        auto* get = Put_Button(this, "cmdGet", "クリップボードから取込", 3720, 1320, 2400, 375);
        lstResult_ = Put_Report(this, "lstResult",
                                {QString::fromUtf8("オブジェクト名"), QString::fromUtf8("取得状況"),
                                 QString::fromUtf8("緯度"), QString::fromUtf8("経度")},
                                120, 1860, 6960, 3540);
        auto* ok = Put_Button(this, "cmdOK", "OK", 3360, 5550, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 4620, 5550, 1155, 375);
        Put_Button(this, "cmdHelp", "ヘルプ", 5880, 5550, 1155, 375);
        optSort_[0]->setChecked(true);
        // On a map without time mode the date cannot be set and stays -1; Get asks for a date in
        // time mode only.
        framTimeSet_->setVisible(host.Edited_Map().Current_Map_Info.Time_Mode);
        lblTimeSet_->setText(Qs(Get_Date_String(date_)));
        connect(time, &QPushButton::clicked, this, [this, get] {
            Set_Date_by_Dialog(date_);
            lblTimeSet_->setText(Qs(Get_Date_String(date_)));
            // Dropped whatever the date dialog did, even if the date is the same as before.
            Drop_List();
            get->setFocus();
        });
        // clicked runs once for each click, where toggled would run for both buttons. Clicking the
        // order already chosen drops the list as well.
        for (QRadioButton* o : optSort_) connect(o, &QRadioButton::clicked, this, [this] { Drop_List(); });
        connect(get, &QPushButton::clicked, this, [this] { Get(); });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }

private:
    // The list and the reading go together, so that OK cannot apply rows that are no longer shown.
    void Drop_List() {
        lstResult_->clear();
        reading_ = CenterPoint_Reading{};
    }
    // Reads into a local result first. If the table is refused as a whole, the message is shown
    // and the earlier list and reading stay usable.
    void Get() {
        const Map_Data& map = host_.Edited_Map();
        if (map.Current_Map_Info.Time_Mode && date_ == -1) {
            MsgBox("時期設定を行ってください。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        const std::optional<std::string> text = Dialog_Clipboard().Text();
        if (!text) return;  // not read, or stopped at its code page: said already
        CenterPoint_Reading r = Read_CenterPoint_Table(map, host_.Name_Rules(), *text, optSort_[1]->isChecked(), date_);
        if (!r.Read) {
            MsgBox(r.Message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        reading_ = std::move(r);
        lstResult_->clear();
        for (const CenterPoint_Row& row : reading_.Rows) {
            QStringList cells{Qs(row.Name), Qs(row.Status)};
            // A row without coordinates gets two cells, and its latitude and longitude columns
            // stay blank.
            if (row.Has_Coordinates)
                cells << Qs(General_Number_Text(row.Latitude)) << Qs(General_Number_Text(row.Longitude));
            lstResult_->addTopLevelItem(new QTreeWidgetItem(cells));
        }
        Fit_Columns(lstResult_);
        // The list is already filled at this point, so the status of each row can be seen behind
        // the message that none is usable.
        if (reading_.Usable == 0)
            MsgBox(reading_.Message, Box_Buttons::OK, Box_Icon::Exclamation);
        Show_Bad_Rows(reading_.Failures);
    }
    void OK() {
        if (!reading_.Ready()) {
            MsgBox("代表点リストを設定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        Apply_CenterPoints(host_.Edited_Map(), reading_.Rows);
        MsgBox("代表点を取得しました。", Box_Buttons::OK, Box_Icon::Exclamation);
        accept();
    }

    Map_Editor_Host& host_;
    QGroupBox* framTimeSet_;
    QLabel* lblTimeSet_;
    QRadioButton* optSort_[2];
    QTreeWidget* lstResult_;
    // -1 means that no date is set yet.
    int32_t date_ = -1;
    CenterPoint_Reading reading_;
};

// Get fills reading_ for the group in the combo, and OK creates objects from its entries in the
// same group. The two must not drift apart, so choosing in the combo empties the list and disables
// OK until the next successful Get.
class frmMED_AggrObjClipSet : public QDialog {
public:
    explicit frmMED_AggrObjClipSet(Map_Editor_Host& host) : QDialog(host.Editor_Window()), host_(host) {
        Set_Form(this, "frmMED_AggrObjClipSet", QString::fromUtf8("集成オブジェクトにまとめて設定"), 7200, 6000);
        auto* frame = Put<QGroupBox>(this, "Frame1", "設定オブジェクトグループ", 120, 60, 4200, 690);
        cbo_ = Put_Combo(frame, "cboUpperClassObjK", false, AggrClip_Group_List(host.Edited_Map()), 120, 270, 3960,
                         330);
        auto* get = Put_Button(this, "cmdGet", "クリップボードから取込", 4560, 300, 2400, 375);
        lstResult_ = Put_Report(this, "lstResult",
                                {QString::fromUtf8("元オブジェクト名"), QString::fromUtf8("集成オブジェクト名"),
                                 QString::fromUtf8("取得状況")},
                                120, 900, 6960, 4440);
        cmdOK_ = Put_Button(this, "cmdOK", "OK", 3360, 5460, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "キャンセル", 4620, 5460, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 5880, 5460, 1155, 375);
        cmdOK_->setEnabled(false);
        cbo_->setCurrentIndex(-1);
        // activated comes from the user's choice only, so the setCurrentIndex inside does not call
        // this again. Entries starting with an asterisk cannot be chosen and fall back to no
        // group.
        connect(cbo_, &QComboBox::activated, this, [this](int i) {
            if (cbo_->itemText(i).startsWith('*')) cbo_->setCurrentIndex(-1);
            lstResult_->clear();
            cmdOK_->setEnabled(false);
        });
        connect(get, &QPushButton::clicked, this, [this] { Get(); });
        connect(cmdOK_, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 484); });
    }

private:
    void Get() {
        const std::optional<std::string> text = Dialog_Clipboard().Text();
        if (!text) return;  // not read, or stopped at its code page: said already
        // The combo row is passed as it is, -1 when no group is chosen. A refused table leaves the
        // earlier list, and OK as it was for it.
        AggrClip_Reading r = Read_AggrClip_Table(host_.Edited_Map(), cbo_->currentIndex(), *text);
        if (!r.Read) {
            MsgBox(r.Message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        reading_ = std::move(r);
        lstResult_->clear();
        for (const AggrClip_Row& row : reading_.Rows)
            lstResult_->addTopLevelItem(new QTreeWidgetItem({Qs(row.Source), Qs(row.Aggregate), Qs(row.Status)}));
        Fit_Columns(lstResult_);
        // Set from the new reading each time, so a table that is not ready also disables an OK
        // left enabled by an earlier one.
        cmdOK_->setEnabled(reading_.Ready());
        if (reading_.Entries.empty()) MsgBox(reading_.Message, Box_Buttons::OK, Box_Icon::Exclamation);
        Show_Bad_Rows(reading_.Bad_Rows);
    }
    void OK() {
        if (!reading_.Ready()) return;
        // Works from Entries, not from the displayed Rows, and needs the combo row the table was
        // read with.
        const int32_t made = Create_AggrClip_Objects(host_.Edited_Map(), cbo_->currentIndex(), reading_.Entries);
        MsgBox(std::to_string(made) + "の集成オブジェクトを作成しました。");
        host_.EditMapping(true);
        accept();
    }

    Map_Editor_Host& host_;
    QComboBox* cbo_;
    QTreeWidget* lstResult_;
    QPushButton* cmdOK_;
    AggrClip_Reading reading_;
};

}  // namespace

// The choice is made at each call, so a window sees a clipboard installed after it opened. The
// reference should not be kept, since an installed clipboard can be replaced and destroyed.
Clipboard_Access& Dialog_Clipboard() {
    static System_Clipboard system;
    auto& installed = Installed_Clipboard();
    return installed ? *installed : system;
}

// Returns the clipboard installed before, now owned by the caller, who can pass it back later to
// restore it. Passing null returns the dialogs to the system clipboard.
std::unique_ptr<Clipboard_Access> Install_Dialog_Clipboard(std::unique_ptr<Clipboard_Access> clipboard) {
    std::swap(Installed_Clipboard(), clipboard);
    return clipboard;
}

// True means the points were applied to the map; the window accepts only after that.
bool Show_CenterPoint_Set(Map_Editor_Host& host) {
    frmMED_CenterPointSet d(host);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}

bool Show_AggrObj_Clip_Set(Map_Editor_Host& host) {
    frmMED_AggrObjClipSet d(host);
    return Run_Modal(d) == QDialog::Accepted;
}

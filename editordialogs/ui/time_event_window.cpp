// The bulk event table window: the clipboard table listed row by row with
// its checks; OK applies it all or nothing.
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "editor/editor_host.h"
#include "editordialogs/time_events.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/time_dialogs.h"

namespace {

// Reading and applying are separate steps: Get reads the clipboard into reading_ and lists it, OK
// hands reading_.Events to Apply_Time_Events. The OK button is disabled at the start and enabled
// when a reading is Ready().
class frmMED_AutoObjectTimeSet : public QDialog {
public:
    explicit frmMED_AutoObjectTimeSet(Map_Editor_Host& host) : QDialog(host.Editor_Window()), host_(host) {
        Set_Form(this, "frmMED_AutoObjectTimeSet", QString::fromUtf8("時間情報の一括設定"), 9600, 6600);
        auto* get = Put_Button(this, "cmdGet", "クリップボードから取込", 120, 120, 2400, 375);
        lstResult_ = Put<QTreeWidget>(this, "lstResult", nullptr, 120, 600, 9360, 5280);
        lstResult_->setRootIsDecorated(false);
        QStringList headers;
        for (const char* h : {"行", "時期", "変更種別", "パラメータ1", "パラメータ2", "パラメータ3", "チェック"})
            headers << QString::fromUtf8(h);
        lstResult_->setHeaderLabels(headers);
        lstResult_->header()->setStretchLastSection(true);
        cmdOK_ = Put_Button(this, "cmdOK", "OK", 5760, 6060, 1155, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 7020, 6060, 1155, 375);
        auto* help = Put_Button(this, "cmdHelp", "ヘルプ", 8280, 6060, 1155, 375);
        cmdOK_->setEnabled(false);
        connect(get, &QPushButton::clicked, this, [this] { Get(); });
        connect(cmdOK_, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 490); });
    }

private:
    void Get() {
        lstResult_->clear();
        const std::optional<std::string> text = Dialog_Clipboard().Text();
        if (!text) return;  // not read, or stopped at its code page: said already
        Time_Event_Reading r = Read_Time_Event_Table(host_.Edited_Map(), *text);
        if (!r.Read) {
            MsgBox(r.Refusal, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        // These boxes are shown before r is moved into reading_, as its contents must not be
        // relied on afterwards.
        for (const std::string& box : r.Date_Boxes) MsgBox(box, Box_Buttons::OK, Box_Icon::Exclamation);
        reading_ = std::move(r);
        // Each line is the row number, the cells and the mark. Of the seven headers the first and
        // the last are taken by the number and the mark, so five cells put the "!" under the last
        // one.
        for (const Time_Event_Row& row : reading_.Rows) {
            QStringList cells{QString::number(row.Row)};
            for (const std::string& c : row.Cells) cells << Qs(c);
            cells << (row.Problem ? "!" : "");
            // The tree takes ownership of the item, and clear() deletes it at the next reading.
            lstResult_->addTopLevelItem(new QTreeWidgetItem(cells));
        }
        // Stops before the last column, which the header stretches: with seven columns, 0 to 5 are
        // fitted.
        for (int i = 0; i + 1 < lstResult_->columnCount(); ++i) lstResult_->resizeColumnToContents(i);
        // A table with problems stays listed, so the marked rows can be compared with the message.
        if (!reading_.Ready()) {
            cmdOK_->setEnabled(false);
            Show_Message(reading_.Message, "データに問題があります。", true);
        } else {
            cmdOK_->setEnabled(true);
            cmdOK_->setFocus();
        }
    }
    void OK() {
        if (!reading_.Ready()) return;
        std::string errors;
        // On failure the collected errors are shown and the dialog stays open with the table still
        // listed. The caller gets true after accept() and not otherwise.
        if (!Apply_Time_Events(host_.Edited_Map(), reading_.Events, errors)) {
            Show_Message(errors, "エラーがあります。", true);
            return;
        }
        MsgBox("設定しました。");
        accept();
    }

    Map_Editor_Host& host_;
    QTreeWidget* lstResult_;
    QPushButton* cmdOK_;
    Time_Event_Reading reading_;
};

}  // namespace

bool Show_Auto_Object_Time_Set(Map_Editor_Host& host) {
    frmMED_AutoObjectTimeSet d(host);
    return Run_Modal(d) == QDialog::Accepted;
}

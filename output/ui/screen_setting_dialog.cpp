/*
 * Keeps a list of named view snapshots in step with a list box and hands the chosen row back to
 * the caller. Row i of the box stands for entry i of the list, so each add or delete changes both.
 * The snapshot itself comes from a callback, which keeps the dialog free of the output window's
 * state. Show_Screen_Setting supplies that callback, runs the dialog modally, and applies the
 * chosen snapshot before it has the map drawn again.
 */
#include "output/ui/screen_setting_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/canvas.h"
#include "output/ui/print_window.h"

namespace {
const char* const Not_Selected = "データセットが選択されていません。";
}  // namespace

frmScreenSetting::frmScreenSetting(Screen_Setting_List list,
                                   std::function<Screen_Setting_Info(const std::string&)> take, QWidget* parent)
    : QDialog(parent), list_(list), take_(std::move(take)) {
    Set_Form(this, "frmScreenSetting", QString::fromUtf8("画面設定保存・切り替え"), 4800, 4200);
    lstDataSet = Put<QListWidget>(this, "lstDataSet", nullptr, 120, 120, 3120, 2640);
    for (const std::string& line : list_.Lines()) lstDataSet->addItem(QString::fromStdString(line));
    Frame1 = Put<QGroupBox>(this, "Frame1", "現在の画面設定を追加", 120, 2880, 4560, 1140);
    Put<QLabel>(Frame1, "Label1", "名称：", 120, 330, 600, 270);
    txtSettingName = Put<QLineEdit>(Frame1, "txtSettingName", nullptr, 720, 300, 2400, 315);
    txtSettingName->installEventFilter(this);
    cmdAdd = Put_Button(Frame1, "cmdAdd", "追加", 3240, 270, 1095, 375);
    cmdDelete = Put_Button(this, "cmdDelete", "削除", 3360, 120, 1320, 420);
    cmdOK = Put_Button(this, "cmdOK", "OK", 3360, 1800, 1320, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 3360, 2340, 1320, 420);

    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        const std::string name = txtSettingName->text().toStdString();
        if (name.empty()) {
            Show_MsgBox("名称を指定してください。", 1);
            return;
        }
        // The snapshot is taken at the click, not when the dialog opened. The label below reads
        // list_.Num after the add: with Num at 3 and the name "abc" the row says "3:abc".
        list_.Add(take_(name));
        lstDataSet->addItem(QString::fromStdString(std::to_string(list_.Num) + ":" + name));
        lstDataSet->setCurrentRow(lstDataSet->count() - 1);
        txtSettingName->clear();
        cmdOK->setFocus();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        const int32_t i = lstDataSet->currentRow();
        // A list widget can have a current row with nothing selected, so both are tested before an
        // entry is deleted.
        if (i < 0 || lstDataSet->selectedItems().isEmpty()) {
            Show_MsgBox(Not_Selected, 1);
            return;
        }
        list_.Delete(i);
        // takeItem gives up the widget's ownership of the item, so it has to be deleted here.
        delete lstDataSet->takeItem(i);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const int32_t i = lstDataSet->currentRow();
        if (i < 0 || lstDataSet->selectedItems().isEmpty()) {
            Show_MsgBox(Not_Selected, 1);
            return;
        }
        Choose(i);
    });
    connect(lstDataSet, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Choose(lstDataSet->row(item)); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        hide();
        reject();
    });
}

// Ends the dialog with a choice. A row of -1 leaves it open, and SelectedSetting is set before
// accept() because the caller reads it as soon as the modal run returns.
void frmScreenSetting::Choose(int32_t row) {
    if (row < 0) return;
    SelectedSetting = row;
    accept();
}

// Enter in the name box only moves the focus to the add button. Returning true swallows the key,
// so it does not go on to the dialog, where it could press a default button.
bool frmScreenSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSettingName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdAdd->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The close box takes the same way out as the cancel button, so there is one path that rejects,
// and SelectedSetting keeps its -1.
void frmScreenSetting::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

void frmScreenSetting::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

void Show_Screen_Setting(frmPrint& w, std::vector<Screen_Setting_Info>& list, int32_t& count) {
    const Print_Window_Source& s = w.Source();
    if (!s.Style) return;
    // Stands in when the source has no legend positions. It is declared outside the callback
    // because both the callback and the final apply use it by reference.
    std::vector<Point_Data> none;
    std::vector<Point_Data>& positions = s.Legend_Positions ? *s.Legend_Positions : none;
    Screen_View& view = w.Context().Map_View;
    frmScreenSetting d(
        Screen_Setting_List{list, count},
        [&](const std::string& name) {
            // The window's place of this moment.
            const QRect g = w.geometry();
            view.Print_Window_Pos.Left = float(g.x() * Twips_Per_Pixel_X);
            view.Print_Window_Pos.Top = float(g.y() * Twips_Per_Pixel_Y);
            return Take_Screen_Setting(name, view, *s.Style, positions);
        },
        &w);
    // The index is checked against count after the run, since adds and deletes in the dialog may
    // have changed the list.
    if (Run_Modal(d) != QDialog::Accepted || d.SelectedSetting < 0 || d.SelectedSetting >= count) return;
    w.hide();
    // The snapshot must be in the view before Draw_Current_Data, which would otherwise draw the
    // old settings.
    Apply_Screen_Setting(list[std::size_t(d.SelectedSetting)], view, *s.Style, positions);
    w.Draw_Current_Data();
}

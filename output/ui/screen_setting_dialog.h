// The screen setting dialog frmScreenSetting ("画面設定保存・切り替え"): adds
// the current view as a named snapshot, deletes snapshots, and chooses the
// one the output window applies.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "output/screen_settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmScreenSetting : public QDialog {
    Q_OBJECT
public:
    // `take` makes the snapshot of the current view under a name.
    frmScreenSetting(Screen_Setting_List list, std::function<Screen_Setting_Info(const std::string&)> take,
                     QWidget* parent = nullptr);

    QListWidget* lstDataSet = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtSettingName = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    int32_t SelectedSetting = -1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose(int32_t row);
    Screen_Setting_List list_;
    std::function<Screen_Setting_Info(const std::string&)> take_;
};

class frmPrint;
// The output window's menu command: the dialog over the data set's
// snapshots; the chosen one is applied and the map drawn again in the
// snapshot's window place.
void Show_Screen_Setting(frmPrint& window, std::vector<Screen_Setting_Info>& list, int32_t& count);

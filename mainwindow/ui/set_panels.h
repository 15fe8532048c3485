// The pages "重ね合わせ表示" and "連続表示" of the main window: the overlay
// sets and the series sets with their entry lists.  Entries come from the
// per-layer page ("重ね合わせセット", "連続表示セット") and from the series
// bulk-add dialog; the pages change the sets through multi_sets.h.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "mainwindow/data_session.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class OverLay_Panel : public QWidget {
    Q_OBJECT
public:
    OverLay_Panel(Main_Data& main_data, QWidget* parent);
    std::function<void()> Update_Setting_Status;

    // Refills the set list and shows the current set.
    void Set_OverLay_Data();
    // "重ね合わせセット" of the per-layer page.
    void cmdOverLay_Set_Click();

    QComboBox* cboOverLayDataSet;
    QLineEdit* txtOverLayTitle;
    QCheckBox* chkAlwaysOver;
    QTreeWidget* ListViewOverLay;
    QCheckBox* chkOverLayLegend;
    QPushButton* cmdAddOverLayDataSet;
    QPushButton* cmdEraseOverLayDataSet;
    std::array<QPushButton*, 2> cmdOverLayDataItemMove{};
    QPushButton* cmdErase;
    QPushButton* Command1;
    QPushButton* cmdModeHelp;  // "ヘルプ" of the overlay page

    void cboOverLayDataSet_Click();
    void ListViewOverLay_ItemClick(int row);

private:
    void Show_OverLay_List();
    void Show_OverLay_Legend(int row);
    int32_t Set() const;
    Main_Data& d_;
    bool legend_off_ = false;  // Tag "OFF" of chkOverLayLegend
};

class Series_Panel : public QWidget {
    Q_OBJECT
public:
    Series_Panel(Main_Data& main_data, QWidget* parent);
    std::function<void()> Update_Setting_Status;

    void Set_Series_Data();
    // "連続表示セット" (both buttons).
    void cmdSeriesSet_Click();

    QComboBox* cboSeriesDataSet;
    QLineEdit* txtSeriesTitle;
    QTreeWidget* ListViewSeries;
    QPushButton* cmdAddSeriesDataSet;
    QPushButton* cmdEraseSeriesDataSet;
    QPushButton* cmdEraseOneSeries;
    QPushButton* cmdEraseAllSeries;
    QPushButton* cmdModeHelp;  // "ヘルプ" of the series page
    std::array<QPushButton*, 2> cmdArrow{};

    void cboSeriesDataSet_Click();

private:
    int32_t Set() const;
    Main_Data& d_;
};

// The settings check before an entry is added: false (with the errors in
// the message window titled "エラー") when it finds errors.
bool Check_Display_For_Set(Main_Data& d);

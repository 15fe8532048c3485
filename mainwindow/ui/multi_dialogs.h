// The dialogs around the panels of several data: the movement subjects a
// movement dataset draws, the series bulk-add dialog and the time-series
// summing window.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"
#include "mainwindow/data_session.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// frmTripSbjectsSelect ("移動主体表示設定").
class frmTripSbjectsSelect : public QDialog {
    Q_OBJECT
public:
    frmTripSbjectsSelect(Attribute_Data& ad, int32_t layer, int32_t dataset, QWidget* parent = nullptr);
    QListWidget* lstSubjects;
    std::array<QPushButton*, 2> cmdSelect{};
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();
    Attribute_Data& ad_;
    int32_t dataset_;
    std::vector<std::string> subjects_;
};
// Edits the subject filter of movement dataset `dataset` (its position in
// the list); false on Cancel.
bool Show_Trip_Subjects_Dialog(Attribute_Data& ad, int32_t layer, int32_t dataset, QWidget* owner);

// frmInnerData ("内部に表示するデータ").
class frmInnerData : public QDialog {
    Q_OBJECT
public:
    explicit frmInnerData(QWidget* parent = nullptr);
    QComboBox* cboData;
    class QCheckBox* chkInnerData;
    std::array<QRadioButton*, 2> optInnerMode{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void reject() override;
};
// "内部データ" of the current item: button 0 the symbol modes, 2 the class
// symbol mode.  False after Cancel (nothing stored); the setting's caption
// goes to `caption`.
bool Show_Inner_Data_Dialog(Attribute_Data& ad, int32_t layer, int32_t item, int32_t button, std::string& caption,
                            QWidget* owner);

// frmSeriesModeSet ("連続表示データセットに追加").
class frmSeriesModeSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSeriesModeSet(Attribute_Data& ad, QWidget* parent = nullptr);
    QTabWidget* tabData;
    std::array<QComboBox*, 4> cboLayer{};
    std::array<QGroupBox*, 4> framLayer{};  // "レイヤ"
    QGroupBox* Frame4;                      // "設定するデータ"
    QGroupBox* Frame3;                      // "表示モード"
    QGroupBox* Frame1;                      // "設定先連続表示データセット"
    std::array<QListWidget*, 5> lstData{};  // 0 items, 1 graph, 2 label, 3 movement, 4 overlay sets
    std::array<QRadioButton*, Solo_Mode_Count> optP_H_W{};
    std::array<QRadioButton*, 2> optDest{};
    QComboBox* cboDest;
    QLineEdit* txtDest;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cboLayer_Click(int i);
    void cmdOK_Click();

private:
    Attribute_Data& ad_;
};
// True when entries were added.
bool Show_Series_Add_Dialog(Attribute_Data& ad, QWidget* owner);

// frmTimeSeriesSummingUp ("時系列集計").
class frmTimeSeriesSummingUp : public QDialog {
    Q_OBJECT
public:
    frmTimeSeriesSummingUp(Main_Data& d, QWidget* parent = nullptr);
    QListWidget* lstLayer;
    QListWidget* lstData;
    QLineEdit* txtNewLayerName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    // The new layer after a run (-1 none).
    int32_t New_Layer = -1;

    void lstLayer_Click(int row);
    void lstData_Click(int row);
    void cmdOK_Click();

private:
    Main_Data& d_;
    int32_t clicked_layer_ = -1;
    bool filling_ = false;                   // lstData shows the layer's stored choice
    std::vector<std::vector<bool>> chosen_;  // per layer and item
};
// Why the command may not run ("" when it may): it needs a time-space map,
// more than one layer and two neighbouring layers of different dates.
std::string Time_Series_Refusal(const Attribute_Data& ad, const Map_Data& map);
// Runs the window; the new layer's number, or -1.
int32_t Show_Time_Series_Window(Main_Data& d, QWidget* owner);

// The pages "グラフ表示", "ラベル表示" and "移動表示" of the mode panel: the
// layer's datasets of the page's kind in a list with "データセット追加" and
// "現在のデータセット削除", and the chosen dataset's settings.  Every
// control writes into the dataset at once (multi_mode.h, multi_sets.h);
// the drawing uses the layer's current dataset of each kind.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "mainwindow/data_session.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

class Multi_Mode_Panel : public QWidget {
    Q_OBJECT
public:
    Multi_Mode_Panel(Main_Data& main_data, QWidget* parent);

    // Run after every change the settings check may see.
    std::function<void()> Update_Setting_Buttons;

    // Sets the pages up for the current layer and shows its current
    // dataset of every kind it offers.
    void MultiMode_Set();
    // The page of a display type (1 graph, 2 label, 3 movement).
    void Show_Page(int32_t display_type);

    // Positions in the global lists of the datasets the pages show.
    int32_t Shown_GraphSet = 0, Shown_TripSet = 0, Shown_LabelSet = 0;

    QStackedWidget* Pages;
    // [0] graph, [1] movement, [2] label (the order of the form's arrays).
    std::array<QComboBox*, 3> cboMultiDataset{};
    // "グラフデータセット", "移動データセット", "ラベルデータセット".
    std::array<QGroupBox*, 3> framGraphData{};
    // The graph settings' frames; each shows for the graph kinds of its
    // pattern (Graph_Frame_Kinds).
    std::array<QGroupBox*, 9> framMultiSet{};
    std::array<QPushButton*, 3> cmdAddDataSet{};
    std::array<QPushButton*, 3> cmdEraseDataSet{};
    std::array<QLineEdit*, 3> txtMultiTitle{};
    // graph
    std::array<QRadioButton*, 4> optMultiMode{};
    std::array<QLabel*, 12> lblMultiDataNumber{};
    std::array<QPushButton*, 12> lblMultiDataName{};
    std::array<QPushButton*, 12> picMultiDataColor{};
    QPushButton* cmdBouGraphHatch;
    std::array<QRadioButton*, 2> optMultiSize{};
    std::array<QRadioButton*, 2> optMultiMaxValue{};
    QLineEdit* txtMultiMaxValue;
    std::array<QLineEdit*, 3> txtMultiHanVal{};
    std::array<QSpinBox*, 4> txtCircleBlockMaxSize{};  // [2] pie and band size, [3] line and bar size
    std::array<QLineEdit*, 2> txtTanpen{};             // [0] band ratio, [1] line and bar proportion
    std::array<QRadioButton*, 2> optTateYoko{};
    std::array<QPushButton*, 2> picMultiBoaderColor{};  // [0] pie and band line, [1] line and bar line
    QPushButton* picWakuInColor;
    QPushButton* picWakuLineColor;
    // label
    QLineEdit* txtLabelWidth;
    QCheckBox* chkLabelMark;
    QPushButton* cmdLabelMark;
    std::array<QCheckBox*, 4> chkLabelPrint{};
    std::array<QCheckBox*, 2> chkTurnLabelData{};
    std::array<QCheckBox*, 3> chkLabelDummy{};
    std::array<QPushButton*, 4> cmdLabelFont{};
    QListWidget* lstLabelPrintData;
    QPushButton* cmdLabelDataAdd;
    QPushButton* cmdLabelDataErase;
    std::array<QPushButton*, 2> cmdLabelArrow{};
    QPushButton* picLabelWaku;
    std::array<QPushButton*, 2> picLabelBackColor{};
    QComboBox* cboFontFringeLine;
    QPushButton* picFontFringeColor;
    // movement
    std::array<QRadioButton*, Trip_Graphs.size()> optTripGraphMode{};
    QComboBox* cboTripDefinitionData;
    std::array<QRadioButton*, 2> optTripDefinitionMode{};
    std::array<QComboBox*, 2> cboTripData{};
    std::array<QRadioButton*, 2> optTripStayDataMode{};
    std::array<QRadioButton*, 2> optTripMoveDataMode{};
    QLabel* lblTripPrintStart;
    QLabel* lblTripPrintEnd;
    std::array<QPushButton*, 2> cmdTripPrintDuration{};
    QPushButton* cmdLimitSubjects;
    // The pages' help buttons by their mode-panel index: [3] graph, [2]
    // label, [7] movement (the other indexes are the single-item panel's).
    std::array<QPushButton*, 8> cmdModeHelp{};

    // The handlers (public for the tests and the main window).
    void cboMultiDataset_Click(int index);
    void cmdAddDataSet_Click(int index);
    void cmdEraseDataSet_Click(int index);
    void lblMultiDataName_Click(int slot);
    void optMultiMode_Click(int kind);
    void cmdBouGraphHatch_Click();
    void cmdLabelDataAdd_Click();
    void cmdLabelDataErase_Click();
    void cmdLabelArrow_Click(int index);
    void cmdTripPrintDuration_Click(int index);
    void cmdLimitSubjects_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The number boxes: the old text kept on focus in, the box checked on
    // focus out; Up and Down step through the graph legend boxes.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Build_Graph_Page(QWidget* page);
    void Build_Label_Page(QWidget* page);
    void Build_Trip_Page(QWidget* page);
    void Show_Graph();
    void Show_Label();
    void Show_Trip();
    void Show_Graph_Slots();
    void Show_Graph_Samples();
    void Show_Label_Samples();
    void Show_Label_Item_List(int select);
    void Show_Trip_Period();
    void Changed();
    // The frames of the graph kind (0 pie, 1 band, 2 line, 3 bar) shown.
    void Show_Graph_Frames(int kind);
    void Number_Box(QLineEdit* box);
    void Store_Number_Box(QLineEdit* box);
    int32_t Layer() const;
    GraphDataSet& Graph();
    // The graph kind of the graph dataset shown (0 without one).
    Graph_Type Graph_Kind_Shown() const;
    LabelDataSet& Label();
    TripDataSet& Trip();

    Main_Data& d_;
    QScrollArea* scroll_;   // the pages scroll when the panel is lower than they are
    bool filling_ = false;  // MultiMode_Set is filling the controls
    QLineEdit* edit_box_ = nullptr;
    std::string edit_old_text_;  // the box's text when it got the focus
};

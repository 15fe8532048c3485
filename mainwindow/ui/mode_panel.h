// The mapping-mode panel of one data item on the main window: the pages
// class display, symbols and isolines (tabSoloMode), the class rows with
// their colour, hatch, mark and line samples, bounds and category names,
// the class method and count, the style buttons and the number boxes.
// Every control writes into the current data item at once through the
// functions of solo_mode.h and panel_values.h; the panel only shows.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "mainwindow/data_session.h"
#include "mainwindow/panel_values.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

class Solo_Mode_Panel : public QWidget {
    Q_OBJECT
public:
    Solo_Mode_Panel(Main_Data& main_data, QWidget* parent);
    // The panel's width in twips, and how much wider than its design
    // (5220 twips) that is; the main window around it widens as much.
    static const double Width;
    static const double Extra_Width;

    // Run after every change that the settings check may see.
    std::function<void()> Update_Setting_Buttons;
    // Run after a data item was added to the current layer.
    std::function<void()> Data_Items_Changed;
    // The inner-data dialog of button 0 (symbol modes) or 2 (class symbol
    // mode), returning the button's new caption; the arrow of the
    // origin-destination lines; the origin-object frame shown or hidden.
    std::function<std::string(int)> Inner_Data_Clicked;
    std::function<void()> OD_Arrow_Clicked;
    std::function<void(bool)> OD_Object_Shown;
    // The class lines shown: the origin choice of the item refilled.
    std::function<void()> Class_Lines_Shown;

    // Fills the panel from the current layer's current data item.
    void SoloMode_Set();
    // The data-item chooser: the pages available, the page of the item's
    // mode, then SoloMode_Set.
    void Data_Item_Chosen(int32_t index);

    QTabWidget* tabSoloMode;
    // page 0: class display
    std::array<QRadioButton*, 4> optP_H_W{};
    QFrame* framDivNum;
    QComboBox* cboClassifyMethod;
    QComboBox* cboDivisionNumber;
    QGroupBox* framClassNum;
    QGroupBox* framCategoryName;
    std::array<QWidget*, 2> picValuCate{};
    std::vector<QLineEdit*> txtDiv_val, txtCategoryName;
    QScrollBar* scrClass_UpDown;
    QGroupBox* framPaintMode;
    QGroupBox* framHatchMode;
    QGroupBox* framWordMode;
    QGroupBox* framODMode;
    std::array<QWidget*, 4> picInnerContainer{};
    std::vector<QPushButton*> picPaintColor, picHatch, picClassMark, picODLine;
    std::array<QRadioButton*, 4> optColorSet{};
    std::array<QPushButton*, 4> cmdCopyPaint_Hatch{};
    QPushButton* cmdTileModeChangeAllColor;
    QPushButton* cmdSameMarkSet;
    std::array<QPushButton*, 3> cmdLineColor{};
    QPushButton* cmdFrequency;
    QPushButton* cmdCategorize;
    QPushButton* cmdCategorySort;
    QPushButton* cmdShowData;
    QPushButton* cmdShowStatistics;
    // the layer's point mark (point layers) and line objects (line layers)
    std::array<QGroupBox*, 2> framPointShapeMark{};
    std::array<QPushButton*, 2> picPoinsShape{};
    QGroupBox* FramePaintModeMaxSize;
    QLineEdit* txtLineObjectSize;
    // 0 "線端・中間点接合設定" (line objects), 1 "線端設定" (symbol lines)
    std::array<QPushButton*, 2> cmdLineShapeEdgePattern{};
    // help: 0 class display, 1 class division, 6 isolines (the other
    // indexes belong to the pages of several data items)
    std::array<QPushButton*, 8> cmdModeHelp{};
    // page 1: symbols
    std::array<QRadioButton*, 3> optMark_Block{};
    QGroupBox* framMark;
    QGroupBox* framBlock;
    QGroupBox* framTurn;
    QGroupBox* framMarkSet;
    QPushButton* picMark;
    QGroupBox* framMinusColor;
    QPushButton* picMinusColor;
    QPushButton* cmdStayMark;
    std::array<QPushButton*, 3> cmdInnerData{};  // 0 symbol modes, 2 class symbol mode
    QPushButton* cmdODArrowSet = nullptr;
    QGroupBox* framLineShape;
    QGroupBox* framLineShapeSet;
    QComboBox* cboLineShapeSize;
    QPushButton* picLineShapeColor;
    QGroupBox* framMinusColorLine;
    QPushButton* picMinusColorLine;
    std::array<QLineEdit*, 5> txtCircleModeHanVal{};
    std::array<QRadioButton*, 2> optCircleModeMaxValue{};
    QLineEdit* txtCircleModeMaxValue;
    QLineEdit* txtBlock_Value;
    std::array<QRadioButton*, 3> optBlockArrange{};
    std::array<QRadioButton*, 2> optBlockHasu{};
    QComboBox* cboBlockOverlap;
    std::array<QRadioButton*, 2> optTurnDirection{};
    QLineEdit* txtOneTurnValue;
    // page 2: isolines
    std::array<QRadioButton*, 4> optContorInterval{};
    QGroupBox* framRegular;
    QGroupBox* framIrregular;
    QGroupBox* framContourPaintHatch;
    std::array<QLineEdit*, 6> txtContourVal{};
    QLineEdit* txtEXContourval;
    std::array<QPushButton*, 4> picConLinePat{};
    std::array<QLineEdit*, 10> txtIrContourval{};
    std::array<QPushButton*, 10> picIrLine_Pat{};
    QPushButton* cmdGet_ClassValue;
    QCheckBox* chkContourSpline;
    QCheckBox* chkDraw_in_Polygon_F;
    QComboBox* cboContourDetail;

    // The gradation anchor of multiple gradation (-1 none).
    int16_t Gradation_Anchor = -1;

    // The handlers (public so that the main window's keys and tests reach them).
    void cboClassifyMethod_Click(int method);
    void cboDivisionNumber_Click(int index);
    void tabSoloMode_Click(int tab);
    void picPaintColor_Click(int i);
    void cmdCategorize_Click();
    // The category name box s dropped on box j.
    void txtCategoryName_DragDrop(int j, int s);
    void scrClass_UpDown_Change(int value);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Number_Box {
        QLineEdit* Box;
        Value_Box Kind;
        int32_t Index;
    };
    void Build_Class_Page(QWidget* page);
    void Build_Symbol_Page(QWidget* page);
    void Build_Isoline_Page(QWidget* page);
    QLineEdit* Number(QWidget* parent, Value_Box kind, int32_t index, double x, double y, double w);
    void Prepare_Class_Rows(int32_t n);
    void Show_Class_Rows(int32_t n);
    void Show_Class_Samples();
    void Show_Class_Paint_Boxes();
    void Show_Class_Hatch_Boxes();
    void Show_Class_Mark_Boxes();
    void Show_Class_Line_Boxes();
    void Show_Mode_Samples();
    void Show_Point_Marks();
    void Show_Symbol_Frames(int option);
    void Set_PaintBox_Pointers();
    void optP_H_W_Click(int index);
    void cmdInnerData_Click(int index);
    void Show_Inner_Data_Caption(int index);
    void optMark_Block_Click(int index);
    void optContorInterval_Click(int index);
    void optColorSet_Click(int index);
    void Apply_Class_Division();
    void Changed();
    bool Ready() const;
    int32_t Layer() const;
    int32_t Item() const;
    Data_Item& Current();
    std::vector<float> Row_Areas() const;

    Main_Data& d_;
    std::vector<Number_Box> numbers_;
    QLineEdit* edit_box_ = nullptr;
    std::string edit_old_text_;
    bool filling_ = false;      // SoloMode_Set is filling the controls
    bool color_guard_ = false;  // "SoloMode_Set" on the chosen optColorSet
    QPoint press_at_;           // where a category name box was pressed
    QLineEdit* pressed_name_ = nullptr;
};

// The figure panel frmPrintFigPanel ("図形編集パネル"): the tool window of the
// output window's figure mode.  It edits one figure at a time through the
// figure editor of the library: a grid of mode labels over the pages of the
// figure kinds, the layer and data choice above them, the commands below,
// and the property controls of each page.  While the output window is in
// figure mode (Print_Mode::Figure) its canvas's tool (Figure_Tool of
// output/ui/print_map_tools.h) hands the mouse to the editor and asks the
// panel to Sync; the edit view is drawn over the canvas's finished picture.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "output/figure_editor.h"
#include "output/ui/figure_edit_views.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class Sample_Box;
class frmPrint;

class frmPrintFigPanel : public QWidget, private Figure_Editor_View {
    Q_OBJECT
public:
    explicit frmPrintFigPanel(frmPrint& window);
    ~frmPrintFigPanel() override;

    Figure_Editor& Editor() { return *editor_; }

    // Selects a page without starting a figure and refreshes the layer and
    // data choices (Show_Fig_Tab).
    void Show_Fig_Tab(int32_t tab);
    // A click on a mode label: the page change that starts the page's figure.
    void lblFigMode_Click(int32_t tab);
    // A new text figure handed in by the output window's object commands.
    void new_wordinput(const std::string& text, float x, float y, int32_t layer, int32_t item);
    // Ends figure mode ("図形モード終了").
    void End_Figure_Mode();
    // The page and its controls from the edited figure after it was started
    // or loaded.
    void Sync();

    // Controls (objectNames as the form's control names).
    std::array<QLabel*, 8> lblFigMode{};
    QStackedWidget* tabFigure = nullptr;
    QGroupBox* framLayData = nullptr;
    QComboBox* cboLay = nullptr;
    QComboBox* cboData = nullptr;
    QGroupBox* framCommand = nullptr;
    QFrame* framBlind = nullptr;
    QPushButton* cmdTabFigure_ok = nullptr;
    QPushButton* cmdFigure_cancel = nullptr;
    QPushButton* cmdFigure_erase = nullptr;
    std::array<QPushButton*, 2> cmdTopBottom{};
    QPushButton* cmdFig_Obj_Select = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdMapDrag = nullptr;
    // text
    QPlainTextEdit* txtText = nullptr;
    QPushButton* cmdFont = nullptr;
    QCheckBox* chkWord_Individual = nullptr;
    QPushButton* cmdWordsArrange = nullptr;
    QComboBox* cboFontFringeLine = nullptr;
    Sample_Box* picFontFringeColor = nullptr;
    // free line
    QGroupBox* framLineFirst = nullptr;
    QGroupBox* framLineSecond = nullptr;
    std::array<QRadioButton*, 6> optLineMode{};
    QPushButton* cmdRect = nullptr;
    QPushButton* cmdArrowSet = nullptr;
    QPushButton* cmdLoop = nullptr;
    std::array<QCheckBox*, 2> chkSPLine{};
    QCheckBox* chkFill = nullptr;
    std::array<Sample_Box*, 3> picFillcolor{};
    QPushButton* fig_line_kind = nullptr;
    QLabel* lblLineDis = nullptr;
    std::array<QPushButton*, 2> cmdPointLineAdd{};
    // lines between objects
    QListWidget* lstLine_SourceObject = nullptr;
    QListWidget* lstLine_ConnectObject = nullptr;
    std::array<QPushButton*, 2> lblSend{};
    QPushButton* cmdFig_Obj_LineKind = nullptr;
    // circle
    QGroupBox* framCircleFirst = nullptr;
    QGroupBox* framCircleSecond = nullptr;
    std::array<QRadioButton*, 2> optCircleMode{};
    std::array<QLineEdit*, 4> txtRChange{};
    std::array<QCheckBox*, 2> chkCenter{};
    std::array<Sample_Box*, 3> picMarkset{};
    Sample_Box* picCircleLinePat = nullptr;
    QLabel* Label5_3 = nullptr;
    // circles on objects
    QListWidget* lstCircleObject = nullptr;
    QLineEdit* txtHankei = nullptr;
    QLabel* lblSCL = nullptr;
    QPushButton* cmdFig_Obj_Circle_kind = nullptr;
    // points
    std::array<QRadioButton*, 3> optPointMode{};
    QCheckBox* chkPointCaption = nullptr;
    QLineEdit* txtPointCaption = nullptr;
    QPushButton* cmdPointCaptionFont = nullptr;
    QLabel* Label5_4 = nullptr;
    // picture
    QGroupBox* framGazo = nullptr;
    QPushButton* cmdGetGazo = nullptr;
    QPushButton* cmdFigGazoPositioning = nullptr;
    QPushButton* cmdGazoPositioningIdoKedo = nullptr;
    QCheckBox* chkGazo_Back = nullptr;
    QCheckBox* chkGazoInnerCol = nullptr;
    Sample_Box* picGazoInner = nullptr;
    QPushButton* cmdFigGazoLine = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Figure_Editor_View
    void Redraw() override;
    void Restore_Picture() override;
    void Redraw_Figures() override;
    void Redraw_Map() override;
    void Set_Cursor(Fig_Cursor cursor) override;
    void Status(const std::string& text) override;
    bool Image_Points(int32_t picture, Point_Data& a, Point_Data& b) override;

    // What a number box holds goes into the edited figure (on leaving it
    // and on Enter), which is then drawn again.
    void Apply_Number_Box(QObject* box);
    void Build_Pages();
    void Build_Commands();
    void Connect_Properties();
    void Show_Page(int32_t tab);
    void Fill_Fig_Data_Combo();
    void Cmd_Register();
    void Import_Coordinates(bool line);
    void Choose_Picture();
    void Fit_By_Latitude();
    Edit_View_Input View_Input() const;
    int32_t Current_Layer() const;
    template <class Record, class F> void Edit(Record& record, F&& dialog, bool redraw = true);

    frmPrint& window_;
    std::unique_ptr<Figure_Text_Metrics> metrics_;
    std::unique_ptr<Figure_Editor> editor_;
    bool filling_ = false;  // the panel is setting its controls ("NO", "No", "STOP")
    bool data_stop_ = false;
    // The editor's object page start whose rows the object lists show.
    int32_t object_lists_at_ = -1;
};

// The panel of an output window (made on first use), or the one it has.
frmPrintFigPanel& Figure_Panel(frmPrint& window);
frmPrintFigPanel* Figure_Panel_If_Any(frmPrint& window);
// The output window's figure-mode command: the panel on the select page,
// the Figure mode, the menu item "図形モード終了", the main window disabled.
void Start_Figure_Mode(frmPrint& window);
// Around a figure that the output window adds itself (the standard-deviation
// ellipse): the pending edit is put back first, and the added circle is then
// opened for deforming in figure mode.
void Before_Figure_Added(frmPrint& window);
void Edit_Added_Circle(frmPrint& window, int32_t circle);

// The editing panel frmMapEditorPanel: the small window beside the map
// editor through which one object, one line, a selection of lines or the
// names from a list are edited.  Its six pages lie on one stacked widget
// that only the program turns (tab_select); the widgets are bound to the
// window-free Edit_Session, which does the work.  The panel reaches the
// editor only through Map_Editor_Host; its mouse handling on the editor's
// canvas is one map tool per editing mode (Tool_of_Mode).
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/text_file.h"
#include "draw/ui/map_tool.h"
#include "editpanel/edit_session.h"
#include "editpanel/edit_view.h"
#include "editpanel/multi_object.h"
#include "editpanel/point_capture.h"
#include "editpanel/panel_mouse.h"
#include "editpanel/ui/panel_tools.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class frmMapEditorPanel;
class Draw_Canvas;

// What the editor gives the panel for its tools: the canvas pixel of a map
// point, what a wheel turn does, and the canvas's repaint.
struct Panel_Canvas {
    std::function<QPointF(Point_Data)> To_Pixel;
    std::function<bool(const Map_Wheel_Event&)> Wheel_Fallback;
    std::function<void()> Update_Canvas;
};

class frmMapEditorPanel : public QWidget {
public:
    frmMapEditorPanel(Map_Editor_Host& host, QWidget* parent);
    ~frmMapEditorPanel() override;

    Edit_Session& Session() { return session_; }
    // The tool of an editing mode (Mode_Edit_Line ...), null for a mode
    // that is not the panel's.
    Map_Tool* Tool_of_Mode(int32_t mode);
    // A gesture of one of the panel's tools waits for its release.
    bool Gesture_Running() const;
    // Set by the editor for the tools.
    Panel_Canvas& Canvas() { return canvas_; }
    Panel_Mouse& Mouse() { return mouse_; }
    Map_Editor_Host& Host() { return host_; }

    // The editor's calls.
    void Init();
    void LineIndexMake();
    void PointIndexMake();
    // A click of the editor's normal mode: picks an object (object editing)
    // or a line and takes it into editing.
    void Pick(Point_Data p, bool right, bool objects);
    void New_Obj_Line(bool line_editing);
    // Refills the group and line kind combos from the map (after their
    // renumbering).
    void Fill_Combos();
    void Object_Select(int32_t n);
    void Line_Select(int32_t n);
    void tab_select(int32_t n);
    // Widgets from the session.
    void Sync();

    // Commands (buttons and the editor's popup items).
    void cmdObjectRegist_Click();
    void cmdObjectCancel_Click();
    void cmdObjectDelete_Click();
    // A command of the line page (Register_Working_Line, Delete_Working_Line,
    // Cancel_Working_Line); a gesture in progress is dropped first.
    void Line_Command(bool (Edit_Session::*command)());
    // A vertex action of the line popup, and the view renewed after it.
    void Vertex_Action(const std::function<void(Working_Line&)>& action);
    void Insert_LinePoint(int32_t count);
    void Set_Object_Name_from_Clipboard();
    // The popup of the editor's menu table, at the cursor; the tag of the
    // chosen item of the element popups ("REMOVE", "TIMESET").  `flag`
    // enables mnuPaste or mnuCopySoloObject.
    std::string Show_Popup(Panel_Popup popup, bool flag = false);
    // The editor's "複数選択" and its range popup's selections.
    void multiSelectButton(bool line_editing);
    void Range_Select(const Rect_Data& r, bool lines);
    void AllLineObjectSelect();
    void Multi_Object_Select(const std::vector<int32_t>& objects);
    // Set by the editor: the use periods dialog of an element of the edited
    // object (the element popups' "期間の設定"), a line of an object and a
    // member of an aggregated object.
    std::function<void(int32_t element)> Element_Periods_Dialog;
    std::function<void(int32_t member)> Member_Periods_Dialog;
    // The clock of the mouse engine's hold delay (seconds, monotonic): the
    // steady clock unless set (tests set a clock of their own).
    std::function<double()> Clock;
    void Past_Object_Line(bool line_editing);
    // The current page's cancel (Esc).
    void Cancel_Current();
    // The multi-object page's commands on the selected objects.
    Multi_Object_Page& Multi() { return *multi_; }
    void cmdMultiObjectExe_Click();
    // The point-object capture page: started from the clipboard's list of
    // named points (false when it holds fewer than two), a click on the map
    // places the chosen row, and the page's three buttons.
    bool Start_Point_Capture();
    void Point_Capture_Click(Point_Data p);
    Point_Capture_Page& Capture() { return *capture_; }
    void cmdPointObjectGet_Click();
    void cmdPointObjectReset_Click();
    void cmdPointObjectCancel_Click();
    // The placed reference points, in red with their names.
    void Paint_Point_Capture(QPainter& p);

    // The whole edit view on the editor's cleared picture through the
    // canvas over it; the picture without the edited object, the working
    // line and the selection is saved on the way.
    void EditMapping_Main(Draw_Canvas& dc, const QImage& picture);
    // Saved_EditScreen_Bits: the view as last saved, written back into the
    // picture (nothing when none was saved for its size).
    void Set_MapEditScreen_BitMap(QImage& picture) const;
    void Save_EditScreen_Bits(const QImage& picture) { saved_bits_ = picture.copy(); }
    const QImage& Saved_EditScreen_Bits() const { return saved_bits_; }
    Edit_View_Record& View_Record() { return view_record_; }

    QStackedWidget* TabSelecter;
    // page 0
    QComboBox* cboObjKind;
    QLabel* lblInform;
    QPushButton *cmdObjectRegist, *cmdObjectDelete, *cmdObjectCancel, *cmdObjectProperty, *cmdLineSapce;
    QGroupBox *framNonTimeObjectPanel, *framTimeObjectPanel;
    std::array<QLineEdit*, 2> txtName;
    QPushButton *cmdGSet, *cmdBoundarySolo;
    QListWidget* lstObjtNameTime;
    QPushButton *cmdObjNameTimeSet, *cmdCenterPSet, *cmdObjSuccession, *cmdTestObject;
    // page 1
    QGroupBox *framLinePanelButton, *framNonTimeLinePanel, *framTimeLinePanel;
    QPushButton *Command1, *cmdNode, *cmdLineProperty, *cmdLineTimekindSet;
    std::array<QPushButton*, 2> cmdLineDivide_and_Node;
    std::array<QPushButton*, 3> Command2;
    QLabel* lblLineEnd;
    QComboBox* cboLineKind;
    QListWidget* lstLineKindTIme;
    // page 2
    QLabel* lblNum2;
    QListWidget* lstMultiObjectCommand;
    QPushButton *cmdMultiObjectExe, *cmdMultiObjectEnd;
    QLabel* ProgressLabel_Caption;
    QProgressBar* ProgressLabel_Bar;
    // page 3
    QLabel* lblNum;
    std::array<QPushButton*, 3> Command3;
    QPushButton *cmdTimeMuliLineSet, *cmdSelectedLinenumber, *cmdPhaseStructureLine, *cmdCutLine_by_CrossPoint,
        *cmdNodalPointMake;
    // page 4
    QListWidget* lstObjectName;
    QCheckBox* chkObjectNameSet;
    QPushButton* Command5;
    // page 5
    QComboBox* cboPointObjectKind;
    QListWidget* lstPointObject;
    QPushButton *cmdPointObjectGet, *cmdPointObjectReset, *cmdPointObjectCancel;
    std::array<QPushButton*, 5> cmdPanelHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Refresh_View();
    void Build_Object_Page(QWidget* page);
    void Build_Line_Page(QWidget* page);
    void Build_Other_Pages(QWidget* multi_object, QWidget* multi_line, QWidget* names, QWidget* points);
    // Beside the item of the map rectangle, off the editor's tool strip and
    // wholly on the screen; where it is when that already holds.
    void Place_Panel_beside_Extent(const Rect_Data& r);
    void Panel_Position_LeftTop();
    void After_Map_Change();
    void Build_Multi_Object_Page();
    void After_Multi_Object_Command(Multi_Result result);

    Map_Editor_Host& host_;
    std::unique_ptr<Panel_Port> port_;
    Edit_Session session_;
    Panel_Mouse mouse_;
    std::unique_ptr<Mouse_Port> mouse_port_;
    Panel_Canvas canvas_;
    // The panel as its tools see it (declared before them).
    std::unique_ptr<Panel_Tool_Host> tool_host_;
    Line_Edit_Tool line_tool_{*tool_host_};
    Object_Edit_Tool object_tool_{*tool_host_};
    Aggregated_Edit_Tool aggr_tool_{*tool_host_};
    Line_Selection_Tool line_selection_tool_{*tool_host_};
    Object_Selection_Tool object_selection_tool_{*tool_host_};
    Name_Pick_Tool name_tool_{*tool_host_};
    Point_Capture_Tool capture_tool_{*tool_host_};
    std::unique_ptr<Multi_Object_Page> multi_;
    std::unique_ptr<ProgressLabel> multi_progress_;
    std::unique_ptr<Point_Capture_Page> capture_;
    bool syncing_ = false;
    Edit_View_Record view_record_;
    QImage saved_bits_;
};

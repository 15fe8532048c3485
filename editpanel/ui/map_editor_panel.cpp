/*
 * Builds the floating edit panel and links it to the editing session, the mouse engine and the map
 * canvas. Clicks, keys and map picks are turned into session commands; Sync then copies the
 * session's page, texts and enabled states back into the widgets and shows or hides the window.
 * Handlers that change the drawing also call Refresh_View. Adapter classes let the session, the
 * mouse engine and the canvas tools reach message boxes, popup menus and the canvas without
 * knowing the widgets. The flag syncing_ marks widget changes made by the panel itself, so that
 * handlers checking it do not take them for user input.
 */
#include "editpanel/ui/map_editor_panel.h"

#include <chrono>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include "common/program_settings.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "editor/editor_state.h"
#include "editpanel/aggr_outline.h"
#include "mapdata/line_topology.h"
#include "mapdata/time_query.h"

namespace {

// The panel's questions and texts through the program's boxes, list choice,
// message window and Qt's clipboard.
class Panel_Qt_Port : public Panel_Port {
public:
    Panel_Answer Ask(const Panel_Box& b) override {
        // This has to come before MsgBox, because the box is opened and answered within that call.
        if (b.At_Cursor) MsgBox_Position_Set();
        // Button sets other than the two yes/no forms become a plain OK box, and icons other than
        // the exclamation mark are shown as none.
        const Box_Buttons buttons = b.Buttons == Panel_Buttons::Yes_No          ? Box_Buttons::Yes_No
                                    : b.Buttons == Panel_Buttons::Yes_No_Cancel ? Box_Buttons::Yes_No_Cancel
                                                                                : Box_Buttons::OK;
        const Box_Answer a =
            MsgBox(b.Text, buttons, b.Icon == Panel_Icon::Exclamation ? Box_Icon::Exclamation : Box_Icon::None);
        // Any answer other than Yes, No or Cancel is reported as OK.
        switch (a) {
            case Box_Answer::Yes: return Panel_Answer::Yes;
            case Box_Answer::No: return Panel_Answer::No;
            case Box_Answer::Cancel: return Panel_Answer::Cancel;
            default: return Panel_Answer::OK;
        }
    }
    int32_t Choose(const std::string& title, const std::vector<std::string>& items, int32_t preselect) override {
        return Select_from_List(int32_t(items.size()), items, title, preselect);
    }
    std::optional<std::string> Clipboard_Text() override { return Clipboard_Text_Or_Say(); }
    void Set_Clipboard_Text(const std::string& text) override {
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }
    void Show_Text(const std::string& text, const std::string& caption) override { Show_Message(text, caption, false); }
};

QString U(const char* s) { return QString::fromUtf8(s); }

// The mouse engine's popups open the editor's menus at the cursor; the
// clock is the panel's Clock, or the steady clock.
class Panel_Mouse_Qt_Port : public Mouse_Port {
public:
    explicit Panel_Mouse_Qt_Port(frmMapEditorPanel& panel) : panel_(panel) {}
    std::string Popup(Panel_Popup popup, bool flag) override { return panel_.Show_Popup(popup, flag); }
    void Element_Periods(int32_t element) override { Periods(panel_.Element_Periods_Dialog, element); }
    void Member_Periods(int32_t member) override { Periods(panel_.Member_Periods_Dialog, member); }
    // The time is in seconds. The steady clock does not jump when the system time is changed, but
    // its zero is arbitrary, so only differences between two readings mean anything. Setting the
    // panel's Clock replaces it.
    double Now() override {
        if (panel_.Clock) return panel_.Clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    // The dialog is a callback that may be unset. Sync runs in either case, so the panel shows the
    // periods as they are after the dialog has closed.
    void Periods(const std::function<void(int32_t)>& dialog, int32_t element) {
        if (dialog) dialog(element);
        panel_.Sync();
    }
    // The panel owns this port through a unique_ptr, so the reference stays valid for as long as
    // the port exists.
    frmMapEditorPanel& panel_;
};

// The panel as its tools on the editor's canvas see it.
class Panel_Qt_Tool_Host : public Panel_Tool_Host {
public:
    explicit Panel_Qt_Tool_Host(frmMapEditorPanel& panel) : panel_(panel) {}
    Panel_Mouse& Mouse() override { return panel_.Mouse(); }
    Edit_Session& Session() override { return panel_.Session(); }
    // Without editor settings the option counts as off.
    bool Drag_Option() const override {
        const Program_Settings* set = panel_.Host().Editor_Settings();
        return set && set->MapEditor_Option.Drag_Drop != 0;
    }
    void Sync() override { panel_.Sync(); }
    // Redraw_View has the host draw the map again, while Update_Canvas only calls the canvas's own
    // update callback, if one is set.
    void Redraw_View() override { panel_.Host().EditMapping(false); }
    void Update_Canvas() override {
        if (panel_.Canvas().Update_Canvas) panel_.Canvas().Update_Canvas();
    }
    bool Has_View() const override { return bool(panel_.Canvas().To_Pixel); }
    // The callback is called without a check, and calling an empty std::function throws. Callers
    // have to ask Has_View first.
    QPointF To_Pixel(Point_Data p) const override { return panel_.Canvas().To_Pixel(p); }
    // False tells the caller that the wheel event was not used; that is also the result when no
    // fallback is set.
    bool Wheel(const Map_Wheel_Event& e) override {
        return panel_.Canvas().Wheel_Fallback && panel_.Canvas().Wheel_Fallback(e);
    }
    const QImage& Saved_View() const override { return panel_.Saved_EditScreen_Bits(); }
    void Cancel_Line() override { panel_.Line_Command(&Edit_Session::Cancel_Working_Line); }
    void Cancel_Object() override { panel_.cmdObjectCancel_Click(); }
    void Capture_Click(Point_Data p) override { panel_.Point_Capture_Click(p); }
    void Paint_Capture(QPainter& p) override { panel_.Paint_Point_Capture(p); }

private:
    frmMapEditorPanel& panel_;
};

// The help topic of each help button, and in time-space mode.
constexpr int Help_Topic[5][2] = {{42, 110}, {50, 50}, {46, 118}, {52, 52}, {76, 76}};

}  // namespace

// Asks the same seven tools that Tool_of_Mode hands out. A tool added there must be added here as
// well, or its running gesture would go unnoticed.
bool frmMapEditorPanel::Gesture_Running() const {
    const Panel_Tool* tools[] = {&line_tool_,           &object_tool_,           &aggr_tool_,
                                 &line_selection_tool_, &object_selection_tool_, &name_tool_,
                                 &capture_tool_};
    for (const Panel_Tool* t : tools)
        if (t->Gesture_Running()) return true;
    return false;
}

// The tools are members of the panel, so the caller gets a pointer it does not own. Modes without
// a panel tool give nullptr, which callers must expect.
Map_Tool* frmMapEditorPanel::Tool_of_Mode(int32_t mode) {
    switch (mode) {
        case Mode_Edit_Line: return &line_tool_;
        case Mode_Edit_Object: return &object_tool_;
        case Mode_Edit_Aggregated: return &aggr_tool_;
        case Mode_Multi_Object: return &object_selection_tool_;
        case Mode_Multi_Line: return &line_selection_tool_;
        case Mode_Names_From_Clipboard: return &name_tool_;
        case Mode_Place_Two_Points: return &capture_tool_;
        default: return nullptr;
    }
}

void frmMapEditorPanel::EditMapping_Main(Draw_Canvas& dc, const QImage& picture) {
    const Program_Settings* set = host_.Editor_Settings();
    // Without editor settings the view is drawn with the default options.
    const MapEditor_Option_Info options = set ? set->MapEditor_Option : MapEditor_Option_Info{};
    Edit_View view(dc, session_, view_record_, options);
    // The view calls back at a point of its own choosing during the drawing, and the picture is
    // saved as it stands at that moment.
    view.EditMapping_Main([&] { Save_EditScreen_Bits(picture); });
}

void frmMapEditorPanel::Set_MapEditScreen_BitMap(QImage& picture) const {
    // A saved picture of another size, for example from before a resize, would not fit, so the
    // caller's picture is left as it is.
    if (saved_bits_.size() != picture.size()) return;
    picture = saved_bits_.copy();
}

// ---- the panel ----------------------------------------------------------------------

frmMapEditorPanel::frmMapEditorPanel(Map_Editor_Host& host, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      host_(host),
      port_(std::make_unique<Panel_Qt_Port>()),
      session_(host, *port_),
      mouse_(session_),
      mouse_port_(std::make_unique<Panel_Mouse_Qt_Port>(*this)),
      tool_host_(std::make_unique<Panel_Qt_Tool_Host>(*this)) {
    // The session takes a reference to the message port, and the mouse engine one to the session,
    // so those members must be constructed in that order. The engine's own port refers back to
    // this panel and is attached here, before any input can arrive.
    mouse_.Set_Port(mouse_port_.get());
    Set_Form(this, "frmMapEditorPanel", U("編集パネル"), 3600, 5500);
    TabSelecter = Put<QStackedWidget>(this, "TabSelecter", nullptr, 0, 0, 3600, 5500);
    QWidget* pages[6];
    // tab_select uses the session's page number directly as the index into this stack, so the
    // pages must be added in the order of those numbers.
    for (int i = 0; i < 6; ++i) {
        pages[i] = new QWidget(TabSelecter);
        pages[i]->setObjectName(Indexed("TabSelecter", i));
        TabSelecter->addWidget(pages[i]);
    }
    Build_Object_Page(pages[0]);
    Build_Line_Page(pages[1]);
    Build_Other_Pages(pages[2], pages[3], pages[4], pages[5]);
    Build_Multi_Object_Page();
    // This runs after the pages are built because it needs all five help buttons. The mode is read
    // at the click, not here, so the topic follows a later change of the mode.
    for (int i = 0; i < 5; ++i)
        connect(cmdPanelHelp[size_t(i)], &QPushButton::clicked, this, [this, i] {
            Show_Help(this, Help_Topic[i][host_.Editor_State().TimeSpaceMode_Flag ? 1 : 0]);
        });
    // The panel's eventFilter needs the focus events of both name boxes to store what was typed.
    for (QLineEdit* t : txtName) t->installEventFilter(this);
}

// Defined here, where the types held by the unique_ptr members are complete, which destroying them
// requires.
frmMapEditorPanel::~frmMapEditorPanel() = default;

void frmMapEditorPanel::Build_Object_Page(QWidget* pg) {
    Put<QLabel>(pg, "lblMoji[1]", "グループ", 60, 90, 800, 270);
    cboObjKind = Put_Combo(pg, "cboObjKind", false, {}, 900, 60, 2550, 330);
    cboObjKind->setToolTip(U("オブジェクト種類を設定・選択する"));
    lblInform = Put<QLabel>(pg, "lblInform", "形状：", 60, 450, 3400, 270);
    framNonTimeObjectPanel = Put<QGroupBox>(pg, "framNonTimeObjectPanel", "", 60, 780, 3400, 1900);
    Put<QLabel>(framNonTimeObjectPanel, "Label2", "オブジェクト名：", 120, 240, 2000, 270);
    for (int i = 0; i < 2; ++i) {
        txtName[size_t(i)] = Put<QLineEdit>(framNonTimeObjectPanel, Indexed("txtName", i), "", 120, 540 + i * 390, 3150, 330);
        txtName[size_t(i)]->setToolTip(U("オブジェクト名を入力します"));
    }
    cmdGSet = Put_Button(framNonTimeObjectPanel, "cmdGSet", "重心", 120, 1380, 900, 380);
    cmdGSet->setToolTip(U("代表点を重心位置に移動"));
    cmdBoundarySolo = Put_Button(framNonTimeObjectPanel, "cmdBoundarySolo", "境界線自動設定", 1080, 1380, 2190, 380);
    cmdBoundarySolo->setToolTip(U("シンボル位置を囲むように境界線を自動設定"));
    // This frame covers the same area as framNonTimeObjectPanel. Sync shows one of the two,
    // depending on the time-space mode.
    framTimeObjectPanel = Put<QGroupBox>(pg, "framTimeObjectPanel", "", 60, 780, 3400, 1900);
    Put<QLabel>(framTimeObjectPanel, "Label7", "オブジェクト名と期間設定", 120, 200, 3000, 270);
    lstObjtNameTime = Put<QListWidget>(framTimeObjectPanel, "lstObjtNameTime", nullptr, 120, 480, 3150, 560);
    cmdObjNameTimeSet = Put_Button(framTimeObjectPanel, "cmdObjNameTimeSet", "オブジェクト名期間設定", 120, 1080, 3150, 360);
    cmdCenterPSet = Put_Button(framTimeObjectPanel, "cmdCenterPSet", "代表点期間設定", 120, 1470, 1550, 360);
    cmdObjSuccession = Put_Button(framTimeObjectPanel, "cmdObjSuccession", "継承設定", 1720, 1470, 760, 360);
    cmdTestObject = Put_Button(framTimeObjectPanel, "cmdTestObject", "時間変化", 2510, 1470, 760, 360);
    framTimeObjectPanel->hide();
    cmdObjectRegist = Put_Button(pg, "cmdObjectRegist", "登録", 60, 2800, 1100, 420);
    cmdObjectRegist->setToolTip(U("オブジェクトを登録する"));
    cmdObjectDelete = Put_Button(pg, "cmdObjectDelete", "削除", 1210, 2800, 1100, 420);
    cmdObjectDelete->setToolTip(U("オブジェクトを削除する"));
    cmdObjectCancel = Put_Button(pg, "cmdObjectCancel", "ｷｬﾝｾﾙ", 2360, 2800, 1100, 420);
    cmdObjectCancel->setToolTip(U("オブジェクトを登録しない"));
    cmdObjectProperty = Put_Button(pg, "cmdObjectProperty", "プロパティ", 60, 3300, 1650, 380);
    cmdObjectProperty->setToolTip(U("オブジェクトの面積などを表示します"));
    cmdLineSapce = Put_Button(pg, "cmdLineSapce", "すき間表示", 1810, 3300, 1650, 380);
    cmdLineSapce->setToolTip(U("ラインのつながっていない部分を示します"));
    cmdPanelHelp[0] = Put_Button(pg, "cmdPanelHelp[0]", "?", 3060, 3760, 400, 330);
    // Waiting for the centroid command.  The time-space buttons are bound
    // with the period dialogs (editorwindow/ui/commands_time.cpp).
    cmdGSet->setEnabled(false);

    connect(cboObjKind, &QComboBox::activated, this, [this](int i) {
        if (syncing_) return;
        // The change may be refused or answered with No. Sync runs regardless, so that the combo
        // box then goes back to the group the object still has.
        session_.Change_Object_Group(i);
        Sync();
    });
    connect(cmdObjectRegist, &QPushButton::clicked, this, [this] { cmdObjectRegist_Click(); });
    connect(cmdObjectCancel, &QPushButton::clicked, this, [this] { cmdObjectCancel_Click(); });
    connect(cmdObjectDelete, &QPushButton::clicked, this, [this] { cmdObjectDelete_Click(); });
    connect(cmdObjectProperty, &QPushButton::clicked, this,
            [this] { port_->Show_Text(session_.Obj.Property_Text(), "オブジェクトのプロパティ"); });
    connect(cmdLineSapce, &QPushButton::clicked, this, [this] {
        Point_Data g{};
        // Gap_Point fills g only when it reports a gap; without one the view stays where it is.
        if (session_.Obj.Gap_Point(g)) host_.Show_Map_Point(g);
    });
    connect(cmdBoundarySolo, &QPushButton::clicked, this, [this] {
        // Sync writes the session's name boxes back into the fields, so what has been typed is
        // stored first; otherwise the click could throw it away.
        for (int i = 0; i < 2; ++i) session_.Obj.Name_Box[size_t(i)] = txtName[size_t(i)]->text().toStdString();
        session_.Set_Boundary_Lines();
        Sync();
        Refresh_View();
    });
}

void frmMapEditorPanel::Build_Line_Page(QWidget* pg) {
    framLinePanelButton = Put<QGroupBox>(pg, "framLinePanelButton", "", 60, 60, 3400, 2500);
    Command1 = Put_Button(framLinePanelButton, "Command1", "始終点逆転", 120, 240, 1550, 380);
    cmdLineDivide_and_Node[0] =
        Put_Button(framLinePanelButton, "cmdLineDivide_and_Node[0]", "分割＆結節点", 1720, 240, 1550, 380);
    cmdNode = Put_Button(framLinePanelButton, "cmdNode", "結節点化", 120, 680, 1550, 380);
    cmdLineProperty = Put_Button(framLinePanelButton, "cmdLineProperty", "プロパティ", 1720, 680, 1550, 380);
    lblLineEnd = Put<QLabel>(framLinePanelButton, "lblLineEnd", "両端部：", 120, 1160, 3150, 270);
    static const char* const c2[] = {"登録", "削除", "ｷｬﾝｾﾙ"};
    for (int i = 0; i < 3; ++i)
        Command2[size_t(i)] = Put_Button(framLinePanelButton, Indexed("Command2", i), c2[i], 120 + i * 1060, 1560, 1000, 420);
    framNonTimeLinePanel = Put<QGroupBox>(pg, "framNonTimeLinePanel", "", 60, 2650, 3400, 800);
    Put<QLabel>(framNonTimeLinePanel, "Label6", "線種", 120, 330, 600, 270);
    cboLineKind = Put_Combo(framNonTimeLinePanel, "cboLineKind", false, {}, 760, 300, 2510, 330);
    cboLineKind->setMaxVisibleItems(25);
    // Starts at the same position as framNonTimeLinePanel; Sync shows the one that fits the mode.
    framTimeLinePanel = Put<QGroupBox>(pg, "framTimeLinePanel", "", 60, 2650, 3400, 1700);
    Put<QLabel>(framTimeLinePanel, "Label3", "線種と期間設定", 120, 200, 3000, 270);
    lstLineKindTIme = Put<QListWidget>(framTimeLinePanel, "lstLineKindTIme", nullptr, 120, 480, 3150, 700);
    cmdLineTimekindSet = Put_Button(framTimeLinePanel, "cmdLineTimekindSet", "線種・有効期間設定", 120, 1230, 3150, 380);
    framTimeLinePanel->hide();
    cmdPanelHelp[2] = Put_Button(pg, "cmdPanelHelp[2]", "?", 3060, 4450, 400, 330);

    connect(Command1, &QPushButton::clicked, this, [this] {
        session_.Line.Reverse_Line();
        Refresh_View();
    });
    connect(cmdLineDivide_and_Node[0], &QPushButton::clicked, this, [this] {
        Wait_Cursor busy;
        session_.Divide_and_Node_Working_Line();
        // The wait cursor is ended by hand before Sync and the redraw instead of at the end of the
        // scope.
        busy.End();
        Sync();
        Refresh_View();
    });
    connect(cmdNode, &QPushButton::clicked, this, [this] {
        session_.Node_Both_Ends();
        Sync();
        Refresh_View();
    });
    connect(cmdLineProperty, &QPushButton::clicked, this,
            [this] { port_->Show_Text(session_.Line.Property_Text(), "ラインのプロパティ"); });
    // Register, delete, cancel.
    static constexpr bool (Edit_Session::*line_commands[])() = {
        &Edit_Session::Register_Working_Line, &Edit_Session::Delete_Working_Line, &Edit_Session::Cancel_Working_Line};
    // The index links the captions in c2 to line_commands, so register, delete and cancel must
    // keep the same order in both. The table is static, which lets the lambda use it without
    // capturing it.
    for (size_t i = 0; i < 3; ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Line_Command(line_commands[i]); });
    connect(cboLineKind, &QComboBox::activated, this, [this](int i) {
        if (syncing_) return;
        // The choice is kept in the session, from which Sync sets the combo box again, and is also
        // written straight into the working line. Only the first kind entry is changed, and a line
        // without entries is left alone.
        session_.Line.Chosen_Kind = i;
        Map_Line& l = host_.Edited_Map().Edit_Line;
        if (!l.Kind.empty()) l.Kind[0].Kind = i;
    });
}

void frmMapEditorPanel::Build_Other_Pages(QWidget* p2, QWidget* p3, QWidget* p4, QWidget* p5) {
    // Page 2: the multi-object commands.
    Put<QLabel>(p2, "Label8", "複数オブジェクト選択モード", 60, 60, 3400, 270);
    Put<QLabel>(p2, "Label1", "選択オブジェクト数：", 60, 390, 2000, 270);
    lblNum2 = Put<QLabel>(p2, "lblNum2", "0", 2100, 390, 1000, 270);
    Put<QLabel>(p2, "Label14", "処理を選択して「実行」をクリック", 60, 720, 3400, 270);
    lstMultiObjectCommand = Put<QListWidget>(p2, "lstMultiObjectCommand", nullptr, 60, 1020, 3400, 2400);
    cmdMultiObjectExe = Put_Button(p2, "cmdMultiObjectExe", "実行", 60, 3500, 1100, 420);
    cmdMultiObjectEnd = Put_Button(p2, "cmdMultiObjectEnd", "終了", 1210, 3500, 1100, 420);
    ProgressLabel_Caption = Put<QLabel>(p2, "ProgressLabel", "", 60, 4000, 1700, 270);
    ProgressLabel_Bar = Put<QProgressBar>(p2, "ProgressBar", nullptr, 1800, 4030, 1660, 210);
    ProgressLabel_Bar->setTextVisible(false);
    ProgressLabel_Caption->hide();
    ProgressLabel_Bar->hide();
    cmdPanelHelp[1] = Put_Button(p2, "cmdPanelHelp[1]", "?", 3060, 4450, 400, 330);
    cmdMultiObjectExe->setEnabled(false);
    // "終了" leaves the selection as the line page's end does.
    connect(cmdMultiObjectEnd, &QPushButton::clicked, this, [this] {
        session_.End_Line_Selection();
        Sync();
    });

    // Page 3: the selected lines.
    Put<QLabel>(p3, "Label10", "複数ライン選択モード", 60, 60, 3400, 270);
    Put<QLabel>(p3, "Label12", "選択ライン数：", 60, 390, 1600, 270);
    lblNum = Put<QLabel>(p3, "lblNum", "0", 1700, 390, 1000, 270);
    static const char* const c3[] = {"線種変更", "削除", "終了"};
    static const char* const t3[] = {"選択したラインの線種を変更します", "選択したラインを削除します",
                                     "複数ライン選択モードから抜けます"};
    static constexpr void (Edit_Session::*c3_commands[])() = {
        &Edit_Session::Change_Selected_Line_Kind, &Edit_Session::Delete_Selected_Lines, &Edit_Session::End_Line_Selection};
    // Captions, tooltips and commands are three tables read with one index, so their orders must
    // agree.
    for (size_t i = 0; i < 3; ++i) {
        Command3[i] = Put_Button(p3, Indexed("Command3", int(i)), c3[i], 60 + int(i) * 1140, 720, 1080, 420);
        Command3[i]->setToolTip(U(t3[i]));
        connect(Command3[i], &QPushButton::clicked, this, [this, i] {
            (session_.*c3_commands[i])();
            Sync();
        });
    }
    cmdTimeMuliLineSet = Put_Button(p3, "cmdTimeMuliLineSet", "線種と期間設定", 60, 1220, 3400, 380);
    cmdSelectedLinenumber = Put_Button(p3, "cmdSelectedLinenumber", "選択ライン番号", 60, 1650, 3400, 380);
    cmdPhaseStructureLine = Put_Button(p3, "cmdPhaseStructureLine", "ラインの共有部分を別ラインに", 60, 2080, 3400, 380);
    cmdCutLine_by_CrossPoint = Put_Button(p3, "cmdCutLine_by_CrossPoint", "ラインを交点で切断", 60, 2510, 3400, 380);
    cmdLineDivide_and_Node[1] = Put_Button(p3, "cmdLineDivide_and_Node[1]", "分割＆結節点", 60, 2940, 3400, 380);
    cmdNodalPointMake = Put_Button(p3, "cmdNodalPointMake", "端点結合", 60, 3370, 3400, 380);
    cmdPanelHelp[3] = Put_Button(p3, "cmdPanelHelp[3]", "?", 3060, 4450, 400, 330);
    // Shared by the buttons that work through the selected lines. It is a local object, so each
    // connection captures its own copy; a reference would dangle once this method returns.
    auto whole_lines = [this](void (Edit_Session::*command)()) {
        Wait_Cursor busy;
        (session_.*command)();
        busy.End();
        Sync();
    };
    connect(cmdCutLine_by_CrossPoint, &QPushButton::clicked, this,
            [whole_lines] { whole_lines(&Edit_Session::Cut_Selected_Lines_at_Crossings); });
    connect(cmdPhaseStructureLine, &QPushButton::clicked, this,
            [whole_lines] { whole_lines(&Edit_Session::Shared_Stretches_as_Lines); });
    connect(cmdNodalPointMake, &QPushButton::clicked, this,
            [whole_lines] { whole_lines(&Edit_Session::Join_Free_Ends); });
    connect(cmdSelectedLinenumber, &QPushButton::clicked, this,
            [this] { port_->Show_Text(session_.Selected_Line_Number_Text(), "複数ライン選択"); });
    connect(cmdLineDivide_and_Node[1], &QPushButton::clicked, this, [this] {
        Wait_Cursor busy;
        session_.Divide_and_Node_Selected_Lines();
        busy.End();
        Sync();
    });

    // Page 4: names from a list.
    Put<QLabel>(p4, "Label9", "オブジェクト名設定", 60, 60, 3400, 270);
    lstObjectName = Put<QListWidget>(p4, "lstObjectName", nullptr, 60, 390, 3400, 3300);
    lstObjectName->setToolTip(U("オブジェクト名を選択した後、地図上のオブジェクトをクリック"));
    chkObjectNameSet = Put<QCheckBox>(p4, "chkObjectNameSet", "変更の確認をする", 60, 3800, 2400, 330);
    Command5 = Put_Button(p4, "Command5", "終了", 2460, 3760, 1000, 420);
    // Clearing and refilling the list in Sync also changes the current row, for instance to -1.
    // Without the check of syncing_ that would overwrite the session's index before Sync has
    // restored the row from it.
    connect(lstObjectName, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!syncing_) session_.Name_List_Index = r;
    });
    connect(chkObjectNameSet, &QCheckBox::toggled, this, [this](bool on) { session_.Confirm_Name_Change = on; });
    connect(Command5, &QPushButton::clicked, this, [this] {
        session_.End_Name_Mode();
        Sync();
    });

    // Page 5: point objects from a list.
    Put<QLabel>(p5, "Label4", "点オブジェクト取得", 60, 60, 3400, 270);
    auto* l5 = Put<QLabel>(p5, "Label5",
                           "下のリストから二つの点オブジェクトを選択し、それぞれの位置を地図上で指定してください。",
                           60, 360, 3400, 800);
    l5->setWordWrap(true);
    Put<QLabel>(p5, "lblMoji[2]", "オブジェクトグループ", 60, 1230, 3400, 270);
    cboPointObjectKind = Put_Combo(p5, "cboPointObjectKind", false, {}, 60, 1530, 3400, 330);
    lstPointObject = Put<QListWidget>(p5, "lstPointObject", nullptr, 60, 1920, 3400, 1800);
    cmdPointObjectGet = Put_Button(p5, "cmdPointObjectGet", "取り込み", 60, 3800, 1100, 420);
    cmdPointObjectReset = Put_Button(p5, "cmdPointObjectReset", "再設定", 1210, 3800, 1100, 420);
    cmdPointObjectCancel = Put_Button(p5, "cmdPointObjectCancel", "ｷｬﾝｾﾙ", 2360, 3800, 1100, 420);
    cmdPanelHelp[4] = Put_Button(p5, "cmdPanelHelp[4]", "?", 3060, 4450, 400, 330);
    // The buttons start disabled; nothing in this method connects them.
    for (QPushButton* b : {cmdPointObjectGet, cmdPointObjectReset, cmdPointObjectCancel}) b->setEnabled(false);
}

// Item i of each combo box is kind number i, so a chosen index can be used as a group or line kind
// without a lookup. The method sets syncing_ to false at its end, so it must not be called from
// within Sync, whose guard would end too early.
void frmMapEditorPanel::Fill_Combos() {
    const Map_Data& m = host_.Edited_Map();
    syncing_ = true;
    cboObjKind->clear();
    for (int32_t g = 0; g < m.Current_Map_Info.ObjectKind_Num; ++g)
        cboObjKind->addItem(QString::fromStdString(m.ObjectKind_Data[size_t(g)].Name));
    cboLineKind->clear();
    for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k)
        cboLineKind->addItem(QString::fromStdString(m.LineKind_Data[size_t(k)].Name));
    syncing_ = false;
}

// Fill_Combos has to run before Sync, because Sync selects an entry only if its index is below the
// number of items. Without settings the other lines are not shown.
void frmMapEditorPanel::Init() {
    session_.Init();
    mouse_.Cancel();
    const Program_Settings* set = host_.Editor_Settings();
    session_.Picking.Show_Other_Lines = set && set->MapEditor_Option.Show_Other_Lines == 1;
    Fill_Combos();
    Sync();
}

// The option is read again on each call and set before the index is built, since the index is what
// takes it into account.
void frmMapEditorPanel::LineIndexMake() {
    const Program_Settings* set = host_.Editor_Settings();
    session_.Picking.Show_Other_Lines = set && set->MapEditor_Option.Show_Other_Lines == 1;
    session_.Picking.Make_Line_Index();
}

void frmMapEditorPanel::PointIndexMake() { session_.Picking.Make_Point_Index(); }

void frmMapEditorPanel::Refresh_View() { host_.EditMapping(false); }

void frmMapEditorPanel::Pick(Point_Data p, bool right, bool objects) {
    const float std_dis = host_.Editor_State().Std_Dis;
    // Object points are searched within three times the distance used for lines: with Std_Dis at
    // 0.5, 1.5 against 0.5. For lines a right click may also hit ones that are not edit targets. A
    // choice list that is cancelled comes back as -1, just like finding nothing.
    const int32_t n =
        objects ? session_.NearCore(p.X, p.Y, 3 * std_dis, true, true) : session_.Picking.Near_Line(p.X, p.Y, std_dis, right);
    if (n < 0) {
        // A right click on nothing offers the paste.
        if (right) {
            // The engine is told first whether lines or objects are being edited, and then gets
            // the click that opens the menu.
            mouse_.Line_Editing = !objects;
            mouse_.Down(p.X, p.Y, true);
        }
        return;
    }
    if (objects)
        Object_Select(n);
    else
        Line_Select(n);
}

void frmMapEditorPanel::Object_Select(int32_t n) {
    const Map_Data& m = host_.Edited_Map();
    // Numbers outside the map are ignored, with no message and no change to the panel.
    if (n < 0 || n >= m.Current_Map_Info.Object_Num) return;
    // Groups may have been added or removed since the last fill. The refill comes before Sync,
    // which skips an index that the box does not hold.
    if (cboObjKind->count() != m.Current_Map_Info.ObjectKind_Num) Fill_Combos();
    session_.Object_Select(n);
    // The panel is moved before Sync shows it, so it does not appear in one place and jump to
    // another. The rectangle is the stored object's, not the working copy's.
    Place_Panel_beside_Extent(m.Object_Data[size_t(n)].Rect);
    Sync();
    Refresh_View();
}

// Goes the same way as Object_Select, with the line kinds and the stored line's rectangle.
void frmMapEditorPanel::Line_Select(int32_t n) {
    const Map_Data& m = host_.Edited_Map();
    if (n < 0 || n >= m.Current_Map_Info.Line_Num) return;
    if (cboLineKind->count() != m.Current_Map_Info.LineKind_Num) Fill_Combos();
    session_.Line_Select(n);
    Place_Panel_beside_Extent(m.Line_Data[size_t(n)].Rect);
    Sync();
    Refresh_View();
}

void frmMapEditorPanel::New_Obj_Line(bool line_editing) {
    Fill_Combos();
    // The view rectangle is read before the session starts the new item; if the session refuses,
    // neither the panel nor the view is touched.
    const Rect_Data v = host_.Visible_Map_Rect();
    if (!session_.New_Obj_Line(line_editing)) return;
    // The new item starts at the view's centre: the panel stands beside it.
    const Point_Data centre{(v.X1 + v.X2) / 2, (v.Y1 + v.Y2) / 2};
    // A new item has no extent yet, so a rectangle of zero size stands for it. A view from (0, 0)
    // to (20, 20) gives the single point (10, 10).
    Place_Panel_beside_Extent(Rect_Data{centre.X, centre.Y, centre.X, centre.Y});
    Sync();
    Refresh_View();
}

void frmMapEditorPanel::Place_Panel_beside_Extent(const Rect_Data& r) {
    QWidget* ed = host_.Editor_Window();
    // Without a canvas transform or an editor window there is no screen position to work out, and
    // the panel stays where it is.
    if (!canvas_.To_Pixel || !ed) return;
    // The item on the screen: the map canvas's pixels made global.
    const QWidget* canvas = ed->findChild<QWidget*>(QStringLiteral("picMap"));
    // The corners can change places on the way to pixels, for example when map Y grows upward and
    // screen Y downward. Taking the minimum and maximum of each coordinate restores the top left
    // and bottom right corners.
    const QPointF a = canvas_.To_Pixel({r.X1, r.Y1}), b = canvas_.To_Pixel({r.X2, r.Y2});
    const QPoint p1 = (canvas ? canvas : ed)->mapToGlobal(QPoint(int(std::min(a.x(), b.x())), int(std::min(a.y(), b.y()))));
    const QPoint p2 = (canvas ? canvas : ed)->mapToGlobal(QPoint(int(std::max(a.x(), b.x())), int(std::max(a.y(), b.y()))));
    Place_Panel_Beside_Item(this, QRect(p1, p2), ed->findChild<QWidget*>(QStringLiteral("picWork")));
}

void frmMapEditorPanel::Panel_Position_LeftTop() {
    QWidget* ed = host_.Editor_Window();
    if (!ed) return;
    // Near the editor's top-left corner, below its tool strip, on the screen.
    const QWidget* strip = ed->findChild<QWidget*>(QStringLiteral("picWork"));
    const int below = strip && strip->isVisible() ? strip->mapToGlobal(QPoint(0, strip->height())).y() + 8
                                                  : ed->y() + height() / 5;
    // The first guess is a fifth of the panel's width in from the editor's left edge: a panel 200
    // wide beside an editor at x = 100 goes to 140. Without a visible strip the height is a fifth
    // of the panel's height below the editor's top. The call below then adjusts this, with an
    // empty rectangle at the editor's corner as the item.
    move(width() / 5 + ed->x(), below);
    Place_Panel_Beside_Item(this, QRect(ed->mapToGlobal(QPoint(0, 0)), QSize(0, 0)), strip);
}

void frmMapEditorPanel::tab_select(int32_t n) {
    TabSelecter->setCurrentIndex(n);
    // Both marks are cleared first, so that at most the register button of the page being shown is
    // the default.
    for (QPushButton* b : {cmdObjectRegist, Command2[0]}) b->setDefault(false);
    QString caption = U("編集パネル");
    const Edit_Session& s = session_;
    if (n == Page_Object) {
        cmdObjectRegist->setDefault(true);
        caption = U("編集オブジェクト番号:") + QString::number(s.Obj.Edit_Object_Number);
    } else if (n == Page_Line) {
        Command2[0]->setDefault(true);
        caption = U("編集ライン番号:") + QString::number(s.Line.Number);
    }
    setWindowTitle(caption);
    // This is what makes a hidden panel appear, so anything that positions it should run before
    // tab_select.
    if (!isVisible()) show();
}

// Copies state one way, from the session to the widgets, and fills only the page that is current.
// Call it after each session command; text typed into the name boxes but not yet stored in the
// session is overwritten.
void frmMapEditorPanel::Sync() {
    syncing_ = true;
    Edit_Session& s = session_;
    const Map_Data& m = host_.Edited_Map();
    const bool ts = host_.Editor_State().TimeSpaceMode_Flag;
    framTimeObjectPanel->setVisible(ts);
    framNonTimeObjectPanel->setVisible(!ts);
    framTimeLinePanel->setVisible(ts);
    framNonTimeLinePanel->setVisible(!ts);
    if (s.Page == Page_Object) {
        const Object_Page_Info& p = s.Obj.Page_Info;
        // A group number outside the list leaves the combo box as it is. Selecting an invalid
        // index would blank it.
        if (p.Group >= 0 && p.Group < cboObjKind->count()) cboObjKind->setCurrentIndex(p.Group);
        cboObjKind->setEnabled(p.Group_Enabled);
        framTimeObjectPanel->setEnabled(p.Group_Enabled);
        lblInform->setText(QString::fromStdString(p.Shape_Text));
        cmdGSet->setEnabled(p.GSet_Enabled);
        cmdBoundarySolo->setEnabled(p.Boundary_Enabled);
        cmdLineSapce->setEnabled(p.Gap_Enabled);
        cmdObjectDelete->setEnabled(s.Obj.Delete_Enabled);
        for (int i = 0; i < 2; ++i) txtName[size_t(i)]->setText(QString::fromStdString(s.Obj.Name_Box[size_t(i)]));
        lstObjtNameTime->clear();
        QStringList tips;
        for (const std::string& t : p.Name_Times) {
            lstObjtNameTime->addItem(QString::fromStdString(t));
            tips << QString::fromStdString(t);
        }
        // The tooltip repeats all periods on lines of their own, since the list is only a few rows
        // high.
        lstObjtNameTime->setToolTip(tips.join("\r\n"));
    } else if (s.Page == Page_Line) {
        const Line_Page_Info_Data& p = s.Line.Page_Info;
        // As with the groups, a kind outside the list leaves the selection unchanged.
        if (s.Line.Chosen_Kind >= 0 && s.Line.Chosen_Kind < cboLineKind->count())
            cboLineKind->setCurrentIndex(s.Line.Chosen_Kind);
        cboLineKind->setEnabled(p.Kind_Enabled);
        cmdLineTimekindSet->setEnabled(p.Kind_Enabled);  // a mesh line keeps its line kind
        lblLineEnd->setText(QString::fromStdString(p.End_Text));
        cmdNode->setEnabled(p.Node_Enabled);
        cmdLineDivide_and_Node[0]->setEnabled(p.Divide_Enabled);
        Command2[1]->setEnabled(s.Line.Delete_Enabled);
        lstLineKindTIme->clear();
        for (const std::string& t : p.Kind_Times) lstLineKindTIme->addItem(QString::fromStdString(t));
        // The caption of this menu item depends on the working line, but the menu belongs to the
        // editor window, so the action is looked up there by its object name.
        if (QWidget* ed = host_.Editor_Window())
            for (QAction* a : ed->findChildren<QAction*>())
                if (a->objectName() == "mnuLineMenu4[3]") a->setText(QString::fromStdString(p.Loop_Caption));
    } else if (s.Page == Page_Multi_Line) {
        lblNum->setText(QString::number(s.Selection.Lines.size()));
    } else if (s.Page == Page_Multi_Object) {
        lblNum2->setText(QString::number(s.Selection.Object_Count()));
    } else if (s.Page == Page_Object_Name) {
        lstObjectName->clear();
        for (const auto& r : s.Name_List) lstObjectName->addItem(QString::fromStdString(Get_ObjectName_String(r[0], r[1])));
        // The row is set after the refill because clear() has dropped the old selection. syncing_
        // keeps this from being reported back as a user's choice.
        lstObjectName->setCurrentRow(s.Name_List_Index);
    }
    (void)m;
    if (s.Page == Page_Hidden) {
        hide();
    } else {
        // The names page gets its place only when the panel is about to appear, so a panel that
        // the user has moved is not pulled back on each Sync.
        if (s.Page == Page_Object_Name && !isVisible()) Panel_Position_LeftTop();
        tab_select(s.Page);
    }
    syncing_ = false;
}

void frmMapEditorPanel::cmdObjectRegist_Click() {
    // A name still being typed counts (Enter leaves the focus in the box).
    if (!host_.Editor_State().TimeSpaceMode_Flag)
        for (int i = 0; i < 2; ++i) session_.Name_Box_Left(i, txtName[size_t(i)]->text().toStdString());
    // The result is not needed here. After a refusal the session keeps the object open and its
    // page unchanged, so Sync simply shows the same page again.
    session_.Register_Working_Object();
    Sync();
}

void frmMapEditorPanel::cmdObjectCancel_Click() {
    session_.Cancel_Working_Object();
    Sync();
}

void frmMapEditorPanel::cmdObjectDelete_Click() {
    // If the user declines the deletion, the object stays open and Sync shows it again.
    session_.Delete_Working_Object();
    Sync();
}

void frmMapEditorPanel::Line_Command(bool (Edit_Session::*command)()) {
    // The mouse engine may be in the middle of an action on the working line. It is stopped first,
    // because the command can close that line.
    mouse_.Cancel();
    (session_.*command)();
    Sync();
}

// Runs any change on the session's working line at once, then brings both the panel and the map up
// to date. The caller supplies just the change itself.
void frmMapEditorPanel::Vertex_Action(const std::function<void(Working_Line&)>& action) {
    action(session_.Line);
    Sync();
    Refresh_View();
}

void frmMapEditorPanel::Insert_LinePoint(int32_t count) {
    session_.Line.Insert_LinePoint(count);
    Sync();
    Refresh_View();
}

void frmMapEditorPanel::Set_Object_Name_from_Clipboard() {
    if (!session_.Set_Object_Name_from_Clipboard()) return;
    // Sync positions the names page only when the panel is hidden. Placing it here also covers a
    // panel that is already visible.
    Panel_Position_LeftTop();
    Sync();
}

// Decides by the mouse mode. In modes other than line, object and aggregated editing it does
// nothing, so Escape does not end a multiple selection or the naming mode.
void frmMapEditorPanel::Cancel_Current() {
    const int32_t mode = host_.Editor_State().Mouse_Mode;
    if (mode == Mode_Edit_Line)
        Line_Command(&Edit_Session::Cancel_Working_Line);
    else if (mode == Mode_Edit_Object || mode == Mode_Edit_Aggregated)
        cmdObjectCancel_Click();
}

// Opens one of the editor's menus at the cursor and waits until it closes. Only the items for
// removing an element and for setting its periods are reported, as REMOVE and TIMESET; a closed
// menu, a missing menu and other items give an empty string.
std::string frmMapEditorPanel::Show_Popup(Panel_Popup popup, bool flag) {
    QWidget* ed = host_.Editor_Window();
    if (!ed) return {};
    // Object_Command has no case of its own and uses this name.
    const char* name = "mnuObjectCommand";
    switch (popup) {
        case Panel_Popup::Line_Menu: name = "mnuLineMenu"; break;
        case Panel_Popup::Line_Command: name = "mnuLineCommand"; break;
        case Panel_Popup::First_Menu: name = "mnuFirstMenu"; break;
        case Panel_Popup::Multi_Object: name = "mnuMultiObject"; break;
        case Panel_Popup::Multi_Line: name = "mnuMultiLine"; break;
        case Panel_Popup::Object_Line_Select: name = "mnuObjectLineSelect"; break;
        case Panel_Popup::Aggr_Object_Use: name = "mnuAggrObjectUse"; break;
        default: break;
    }
    QMenu* menu = ed->findChild<QMenu*>(name);
    if (!menu) return {};
    // An item whose zv_awaiting property is set stays disabled whatever the caller asks for.
    auto set_item = [ed](const char* item, bool on) {
        for (QAction* a : ed->findChildren<QAction*>())
            if (a->objectName() == item) a->setEnabled(on && !a->property("zv_awaiting").toBool());
    };
    // The meaning of flag depends on the popup: it enables pasting in the first menu and copying a
    // single object in the object menu. The other popups do not use it.
    if (popup == Panel_Popup::First_Menu) set_item("mnuPaste", flag);
    if (popup == Panel_Popup::Object_Command) {
        set_item("mnuCopySoloObject", flag);
        // The select-all item names what the group type edited selects.
        for (QAction* a : ed->findChildren<QAction*>())
            if (a->objectName() == "mnuAllLineObjectSelect")
                a->setText(QString::fromUtf8(All_Select_Caption(session_.Obj.Group_Type())));
    }
    if (popup == Panel_Popup::Line_Menu) {
        // Entry i of this array belongs to the menu action named mnuLineMenu4[i], so the seven
        // values and the menu's numbering must stay in step.
        const std::array<bool, 7> on = session_.Line.Menu_Enabled();
        for (QAction* a : ed->findChildren<QAction*>())
            for (int i = 0; i < 7; ++i)
                if (a->objectName() == Indexed("mnuLineMenu4", i))
                    a->setEnabled(on[size_t(i)] && !a->property("zv_awaiting").toBool());
    }
    // What the popup acts on is shown on the canvas while it is open.
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
    // exec returns after the menu has closed. The canvas is updated again right after it, so that
    // the marking shown for the open menu can go.
    const QAction* chosen = menu->exec(QCursor::pos());
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
    if (!chosen) return {};
    const QString n = chosen->objectName();
    if (n == "mnuObjectLineRemove" || n == "mnuAggrObjectUseRemove") return "REMOVE";
    if (n == "mnuObjectLineTimeSet" || n == "mnuAggrObjectUseTimeSet") return "TIMESET";
    return {};
}

void frmMapEditorPanel::multiSelectButton(bool line_editing) {
    // An action still running in the mouse engine is dropped before the session changes to the
    // selection mode.
    mouse_.Cancel();
    session_.Start_Multi_Selection(line_editing);
    Sync();
    Refresh_View();
}

void frmMapEditorPanel::Range_Select(const Rect_Data& r, bool lines) {
    // The session reports whether the selection took place; if not, panel and map need no update.
    if (lines ? session_.Select_Lines_in_Range(r) : session_.Select_Objects_in_Range(r)) {
        Sync();
        Refresh_View();
    }
}

void frmMapEditorPanel::Past_Object_Line(bool line_editing) {
    mouse_.Cancel();
    session_.Past_Object_Line(line_editing);
    if (host_.Editor_State().Mouse_Mode == Mode_Idle) return;  // nothing copied
    host_.EditMapping(true);
    Sync();
}

void frmMapEditorPanel::Multi_Object_Select(const std::vector<int32_t>& objects) {
    // Selecting several objects here would disturb the item on the page, so the request is ignored
    // while the panel shows one.
    if (session_.Page != Page_Hidden) return;  // an edit is running
    if (session_.Multi_Object_Select(objects)) {
        Sync();
        Refresh_View();
    }
}

void frmMapEditorPanel::AllLineObjectSelect() {
    const bool aggregated = session_.Obj.Group_Type() == ObjGroup_Aggregated;
    // An aggregated object takes the current edit targets as member objects, other objects take
    // them as lines, and the question says which. A No returns before the working copy is touched.
    if (!session_.Port().Yes(aggregated ? "現在編集対象のオブジェクトを構成要素として選択します。よろしいですか？"
                                        : "現在編集対象のラインを使用ラインとして選択します。よろしいですか？"))
        return;
    session_.AllLineObjectSelect();
    Sync();
}

bool frmMapEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* t = txtName[size_t(i)];
        // In time-space mode names are edited with their periods, not in these boxes, so the focus
        // events of the boxes are left alone.
        if (watched != t || session_.Page != Page_Object || host_.Editor_State().TimeSpaceMode_Flag) continue;
        if (event->type() == QEvent::FocusIn) {
            t->selectAll();
            // The input mode follows the text already in the box: 1 if it holds characters that
            // need the IME, 2 for plain ones such as "Tokyo 1". An empty box gives no hint, so the
            // mode stays as it is.
            if (!t->text().isEmpty()) Set_IME_Mode(t, Name_Needs_IME(t->text().toStdString()) ? 1 : 2);
        } else if (event->type() == QEvent::FocusOut) {
            session_.Name_Box_Left(i, t->text().toStdString());
            // The session trims the name, so its version is written back and the field shows
            // exactly what will be registered.
            t->setText(QString::fromStdString(session_.Obj.Name_Box[size_t(i)]));
        }
    }
    // The event is passed on, so the line edit still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void frmMapEditorPanel::keyPressEvent(QKeyEvent* e) {
    // Escape is used up here even when Cancel_Current finds nothing to cancel.
    if (e->key() == Qt::Key_Escape) {
        Cancel_Current();
        return;
    }
    // Enter registers the item being edited, whichever child has the focus, provided that child
    // lets the key through. In other modes the key goes to the base class.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const int32_t mode = host_.Editor_State().Mouse_Mode;
        if (mode == Mode_Edit_Line) return Line_Command(&Edit_Session::Register_Working_Line);
        if (mode == Mode_Edit_Object || mode == Mode_Edit_Aggregated) return cmdObjectRegist_Click();
    }
    QWidget::keyPressEvent(e);
}

// The editing panel's multi-object page (its command list and buttons over
// Multi_Object_Page, and the dialogs its commands open) and its point-object
// capture page over Point_Capture_Page.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "common/ui/progress_line.h"
#include "editordialogs/time_combine.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/time_dialogs.h"
#include "geominput/ui/geominput_windows.h"
#include "editpanel/ui/map_editor_panel.h"

// Runs once per panel: a second call would connect the buttons again, so one click would run a
// command twice, and would list the commands twice. The dialog callbacks and button slots reach
// the panel through `this`, so the panel has to outlive their use.
void frmMapEditorPanel::Build_Multi_Object_Page() {
    multi_ = std::make_unique<Multi_Object_Page>(session_, host_, *port_);
    multi_progress_ = std::make_unique<Progress_Line>(ProgressLabel_Caption, ProgressLabel_Bar,
                                                      Progress_Line::Counting(Progress_Line::Pump::Without_Input));
    // The page gets a bare pointer while the panel keeps ownership through multi_progress_, which
    // must therefore stay alive as long as the page may report progress.
    multi_->Progress = multi_progress_.get();
    Multi_Object_Dialogs& d = multi_->Dialogs;
    d.Default_Attributes = [this](int32_t group, const std::vector<int32_t>& objects) {
        Show_Multi_Object_DefAttr(host_, group, objects);
    };
    d.Aggregated_Object = [this](const std::vector<int32_t>& groups) { return Show_AggrObj_Set(host_, groups); };
    // The rows and the shared flag are copied out only after the dialog returns true; otherwise
    // the caller's variables keep what they held.
    d.LineKind_Change = [this](const std::vector<int32_t>& objects, std::vector<LineKind_Change_Row>& rows,
                               bool& shared) {
        LineKind_Change_Answer a;
        if (!Show_LineKind_Change(host_, objects, a)) return false;
        rows = a.Rows;
        shared = a.Shared;
        return true;
    };
    d.Make_Mesh = [this](const Rect_Data& latlon, const std::vector<int32_t>& polygons) {
        std::string list;
        // Joins the object numbers with tabs, the separator going before each number except the
        // first: 3, 7, 12 becomes "3\t7\t12", and no polygons give an empty string.
        for (int32_t o : polygons) list += (list.empty() ? "" : "\t") + std::to_string(o);
        // The dialog receives -1 as the time when Time_F is off. The clipboard is read only when
        // the dialog calls the function passed last, which ignores its argument.
        const Edit_Target_Settings& t = host_.Editor_State().Targets;
        return Show_MakeMesh_Dialog(host_.Editor_Window(), host_.Edited_Map(), host_.Styles(), latlon, list, false,
                                    t.Time_F ? t.Time : -1, [this](bool) { return port_->Clipboard_Text(); });
    };
    d.Time_Combine = [this](const std::vector<int32_t>& objects, Combine_Objects_Setting& setting) {
        Time_Combine_Choice choice;
        if (!Show_Time_Object_Combine(host_, objects, choice)) return false;
        setting = Time_Combine_Setting(host_.Edited_Map(), objects, choice);
        return true;
    };
    // cmdMultiObjectExe_Click passes the row number straight to Execute, so the order of these
    // names is also the command numbering; reordering them without changing Execute would run the
    // wrong command.
    for (const char* name : Multi_Object_Command_Names) lstMultiObjectCommand->addItem(QString::fromUtf8(name));
    // With no row chosen currentRow() is -1, and that is what Execute receives if the button is
    // pressed now.
    lstMultiObjectCommand->setCurrentRow(-1);
    cmdMultiObjectEnd->setToolTip(QString::fromUtf8("複数選択モードから抜けます"));
    cmdMultiObjectExe->setEnabled(true);
    connect(cmdMultiObjectExe, &QPushButton::clicked, this, [this] { cmdMultiObjectExe_Click(); });

    connect(cmdGSet, &QPushButton::clicked, this, [this] {
        if (multi_->Edit_CorePoint_to_Centroid()) {
            Sync();
            Refresh_View();
        }
    });

    capture_ = std::make_unique<Point_Capture_Page>(host_, *port_);
    // Editable, so a kind that is not in the list can be typed; cmdPointObjectGet_Click reads the
    // text, not the index.
    cboPointObjectKind->setEditable(true);
    cboPointObjectKind->setToolTip(QString::fromUtf8("オブジェクト種類を設定・選択する"));
    for (QPushButton* b : {cmdPointObjectGet, cmdPointObjectReset, cmdPointObjectCancel}) b->setEnabled(true);
    connect(cmdPointObjectGet, &QPushButton::clicked, this, [this] { cmdPointObjectGet_Click(); });
    connect(cmdPointObjectReset, &QPushButton::clicked, this, [this] { cmdPointObjectReset_Click(); });
    connect(cmdPointObjectCancel, &QPushButton::clicked, this, [this] { cmdPointObjectCancel_Click(); });
}

void frmMapEditorPanel::cmdMultiObjectExe_Click() {
    After_Multi_Object_Command(multi_->Execute(lstMultiObjectCommand->currentRow()));
}

// Brings the panel, the session and the view into line with how a command ended: staying in the
// mode, going on to edit one object, or leaving the mode altogether.
void frmMapEditorPanel::After_Multi_Object_Command(Multi_Result result) {
    switch (result) {
        case Multi_Result::Stay:
            Sync();
            host_.EditMapping(true);
            break;
        case Multi_Result::Object_Edit: {
            Sync();
            // The position comes from the rectangle of Edit_Object, so the command must have
            // filled that object before it returns Object_Edit.
            Place_Panel_beside_Extent(host_.Edited_Map().Edit_Object.Rect);
            tab_select(Page_Object);
            host_.EditMapping(true);
            break;
        }
        case Multi_Result::Mode_Left:
            hide();
            session_.Page = Page_Hidden;
            // -1 means no object is being edited; it is set before the mode changes and the view
            // is drawn again.
            session_.Obj.Edit_Object_Number = -1;
            host_.EnableOn();
            session_.Set_Mode(Mode_Idle);
            host_.EditMapping(true);
            break;
    }
}

// ---- point-object capture -----------------------------------------------------------

bool frmMapEditorPanel::Start_Point_Capture() {
    Map_Editor_State& st = host_.Editor_State();
    // Capture starts only from the idle mode. This test and the next come before any widget, page
    // or mode is touched, so a false return leaves the panel as it was.
    if (st.Mouse_Mode != Mode_Idle) return false;
    const std::optional<std::string> text = port_->Clipboard_Text();
    if (!text || !capture_->Start(*text)) return false;
    // Rows are added in the order of PointObject_List, so a row number is also the index of its
    // item; the rows of an earlier capture must go first.
    lstPointObject->clear();
    for (const PointObject_Item& item : capture_->PointObject_List)
        lstPointObject->addItem(QString::fromStdString(Point_Capture_Page::Row_Text(item)));
    const Map_Data& m = host_.Edited_Map();
    cboPointObjectKind->clear();
    for (int32_t g = 0; g < m.Current_Map_Info.ObjectKind_Num; ++g)
        cboPointObjectKind->addItem(QString::fromStdString(m.ObjectKind_Data[size_t(g)].Name));
    // Set after the items are added, because the first item put into an empty combo box becomes
    // current and would overwrite the text.
    cboPointObjectKind->setEditText(QString::fromStdString(capture_->Group_Text));
    Panel_Position_LeftTop();
    session_.Page = Page_Point_Object;
    tab_select(Page_Point_Object);
    // Stays in force until the Get or Cancel button calls EnableOn, so each way out of this page
    // has to call it.
    host_.EnableOff();
    session_.Set_Mode(Mode_Place_Two_Points);
    // The canvas callbacks may be unset, hence the test before the call here and in the other
    // handlers.
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
    return true;
}

// The current list row decides which point is placed; it is -1 when none is chosen, and Click gets
// that value unchanged. A canvas repaint is enough, since the markers are painted over the view
// and are not part of it.
void frmMapEditorPanel::Point_Capture_Click(Point_Data p) {
    capture_->Click(lstPointObject->currentRow(), p.X, p.Y);
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
}

void frmMapEditorPanel::cmdPointObjectGet_Click() {
    // Get takes no argument, so the kind typed or chosen has to be stored in the page before the
    // call.
    capture_->Group_Text = cboPointObjectKind->currentText().toStdString();
    // Counted before Get so that a kind added by it can be noticed: 3 before and 4 after means the
    // combo boxes are out of date and are filled again.
    const int32_t groups = host_.Edited_Map().Current_Map_Info.ObjectKind_Num;
    // On failure the page stays open in the same mode, with the list and the placed points still
    // there for another try.
    if (!capture_->Get()) return;
    if (host_.Edited_Map().Current_Map_Info.ObjectKind_Num != groups) Fill_Combos();
    hide();
    session_.Page = Page_Hidden;
    session_.Set_Mode(Mode_Idle);
    host_.EnableOn();
    lstPointObject->clear();
    // The view itself is drawn again here, while Cancel only repaints the canvas.
    host_.EditMapping(true);
}

// The page and the mode stay as they are, so placing can begin again at once.
void frmMapEditorPanel::cmdPointObjectReset_Click() {
    capture_->Reset();
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
}

void frmMapEditorPanel::cmdPointObjectCancel_Click() {
    hide();
    session_.Page = Page_Hidden;
    host_.EnableOn();
    // Reset comes before the repaint, so that the canvas no longer shows the placed points. The
    // list keeps its rows until the next Start_Point_Capture clears them.
    capture_->Reset();
    session_.Set_Mode(Mode_Idle);
    if (canvas_.Update_Canvas) canvas_.Update_Canvas();
}

void frmMapEditorPanel::Paint_Point_Capture(QPainter& p) {
    // To_Pixel is empty until the editor has given its view, and calling an empty function would
    // throw.
    if (!canvas_.To_Pixel) return;
    p.setPen(QPen(QColor(255, 0, 0), 2));
    for (const TwoPoint_RefPoint& r : capture_->Ref) {
        if (r.Index < 0) continue;
        const QPointF q = canvas_.To_Pixel({r.X, r.Y});
        // The offsets are in pixels, so the cross keeps its size at every zoom. A point at pixel
        // (100, 50) gets strokes from 95 to 105 across and 45 to 55 down, and its name starts at
        // (106, 46).
        p.drawLine(QPointF(q.x() - 5, q.y()), QPointF(q.x() + 5, q.y()));
        p.drawLine(QPointF(q.x(), q.y() - 5), QPointF(q.x(), q.y() + 5));
        p.drawText(q + QPointF(6, -4), QString::fromStdString(r.Name));
    }
}

/*
 * Runs the map editor's main window: it draws the map into picture_, hands mouse input to the tool
 * that fits the current mode, and carries out the menu, file, scale and coordinate commands.
 * Commands change the map, the view rectangle or the state and then call EditMapping to draw the
 * result. A map that was loaded, imported or given new coordinates goes through MapEdit_Start
 * first, which fits the view, the menus and the panel to it. State_.Mouse_Mode decides which tool
 * gets the mouse, and Mode_No_Map blocks both mouse input and saving. A record with the file path
 * and the saved fingerprint tells whether the map has unsaved edits.
 */
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/editor_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <fstream>

#include "accessories/ui/background_view.h"
#include "common/numbers.h"
#include "common/recent_files.h"
#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/kept_window.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"
#include "draw/canvas.h"
#include "draw/marks.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_fit.h"
#include "editor/editor_background.h"
#include "editor/editor_draw.h"
#include "editor/two_point.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/editor_dialogs.h"
#include "editorwindow/ui/editor_menus.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_compass.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/idokedo_dialogs.h"
#include "output/ui/compass_dialog.h"
#include "output/ui/navigator_window.h"
#include "styles/style_presets.h"

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

// The marker ObjCore: 100 twips at the screen's resolution.
float Marker_Pixels() { return float(std::max(1.0, std::round(100.0 / 15.0))); }

// The window's questions through the program's message boxes.
class Editor_Boxes : public Editor_Questions {
public:
    bool Yes_No(const std::string& text) override {
        MsgBox_Position_Set();
        return MsgBox(text, Box_Buttons::Yes_No) == Box_Answer::Yes;
    }
    void Warning(const std::string& text) override { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }
    void Show_List(const std::string& text, const std::string& caption) override { Show_Message(text, caption, false); }
};

}  // namespace

// The compass mark over the map: dragged with the left button in idle mode,
// its dialog with the right button.
class Compass_Picture : public QLabel {
public:
    Compass_Picture(frmMapEditor& w, QWidget* parent) : QLabel(parent), w_(w) {
        setObjectName("picCompass");
        setProperty("Tag", "Compass");
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Outside idle mode dragging_ is not set, so the moves and the release that follow do
        // nothing and the compass keeps its place while points are being set.
        if (w_.State_.Mouse_Mode != Mode_Idle) return;
        if (e->button() == Qt::RightButton) {
            // The dialog works on the map's own compass setting, so the mark is drawn again after
            // it whatever the answer was.
            Show_Compass_Dialog(&w_, w_.map_.Map_Compass, true, w_.map_);
            w_.CompassMark_Print();
            return;
        }
        grab_ = e->position().toPoint();
        start_ = pos();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        setCursor(w_.State_.Mouse_Mode == Mode_Idle ? Qt::SizeAllCursor : Qt::ArrowCursor);
        if (!dragging_) return;
        // The event position is relative to the mark itself. Grabbed at 5 and now at 9, the mark
        // moves by 4 pixels, which brings the grabbed spot back under the pointer.
        move(pos() + e->position().toPoint() - grab_);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!dragging_) return;
        dragging_ = false;
        // Dropped outside the map picture: the compass stays where it was.
        const QRect inside = parentWidget()->rect();
        if (!inside.contains(geometry().center())) {
            move(start_);
            return;
        }
        // Up to here just the widget has moved; this writes its new centre into the map.
        w_.Compass_Position_Set();
    }

private:
    frmMapEditor& w_;
    QPoint grab_, start_;
    bool dragging_ = false;
};

// Builds the window's parts in the order they need each other, then shows the map the environment
// already holds, if there is one. loading_ is cleared near the end, so a resize during the
// construction lays out the picture without drawing the map.
frmMapEditor::frmMapEditor(Map_Editor_Env env, QWidget* parent)
    : QMainWindow(parent),
      env_(std::move(env)),
      map_(*env_.Map),
      ctx_(*env_.Styles),
      zoom_tool_(*this),
      drag_tool_(*this),
      idle_tool_(*this),
      scale_tool_(*this),
      point_tool_(*this) {
    setObjectName("frmMapEditor");
    setProperty("Tag", "MapEditor");
    setWindowTitle(QString::fromUtf8("マップエディタ"));
    // The caller's drawing settings are copied whole, then the parts that belong to an output are
    // reset: the 3D view and the print and metafile flags. Styles is set after the copy, which
    // would otherwise bring its own pointer.
    if (env_.Draw) ctx_ = *env_.Draw;
    ctx_.Styles = env_.Styles;
    ctx_.View_3D = {};
    ctx_.Print_Flag = 0;
    ctx_.Metafile_Flag = 0;
    auto* central = new QWidget(this);
    setCentralWidget(central);
    panel_ = new frmMapEditorPanel(*this, this);
    background_ = std::make_unique<Background_View>(QDir::tempPath().toStdString(), [this] { EditMapping(false); });
    // The menus must exist before commands are bound: Bind_Menu_Command silently skips a name it
    // cannot find, so a command bound earlier would be lost.
    Build_Menus();
    Bind_Map_Commands(*this);
    Bind_Object_Dialog_Commands(*this);
    Bind_Panel_Commands(*this);
    Bind_Topology_Commands(*this);
    Bind_Elevation_Commands(*this);
    Bind_Importer_Commands(*this);
    Bind_Exchange_Commands(*this);
    Bind_GeomInput_Commands(*this);
    Bind_Time_Commands(*this);
    Bind_Multi_Object_Commands(*this);
    picWork = new QWidget(central);
    picWork->setObjectName("picWork");
    Build_Tool_Strip();
    picMap = new Map_Canvas_View(picture_, central);
    picMap->Set_Transform(&ctx_);
    // Refuses events while a drawing runs or no map is loaded. Otherwise the tool is chosen anew,
    // so a mode changed since the last event applies to this one.
    picMap->Before_Event = [this] {
        if (drawing_ || State_.Mouse_Mode == Mode_No_Map) return false;
        picMap->Set_Tool(Current_Tool());
        return true;
    };
    picCompass = new Compass_Picture(*this, picMap);
    // ctx_ is read at the time of the call, so the panel's marks follow the view after each pan or
    // zoom.
    panel_->Canvas().To_Pixel = [this](Point_Data p) {
        return QPointF(MapX_to_ScrX(ctx_, p.X), MapY_to_ScrY(ctx_, p.Y));
    };
    // Wheel turns that the panel passes on add up in the idle tool's remainder and zoom in the
    // same steps as in idle mode.
    panel_->Canvas().Wheel_Fallback = [this](const Map_Wheel_Event& e) { return idle_tool_.Wheel(e); };
    panel_->Canvas().Update_Canvas = [this] { picMap->update(); };
    // The progress of long commands: the bar turns busy without a maximum;
    // shown, the line lets the window repaint.
    Progress_Line::Style strip;
    strip.Events.Show = Progress_Line::Pump::Without_Input;
    progress_ = std::make_unique<Progress_Line>(ProgressLabel_Caption, ProgressLabel_Bar, strip);
    // The size is given in twips, 15 to a pixel: 800 by 600 pixels.
    resize(int(12000 / 15.0), int(9000 / 15.0));
    // Form_Load
    State_.Obj_Name_F = env_.Settings && env_.Settings->MapEditor_Option.Show_Object_Name != 0;
    // A reopened editor goes on with the map it had and its file.
    MapFile_Path = Record().Path;
    Reset_Editor_Screen();
    // Without a fingerprint the present content counts as saved. An existing one is kept, so edits
    // made before the editor was closed and reopened still count as unsaved. It runs after
    // Reset_Editor_Screen, which may itself adjust the map.
    if (!Record().Saved_Fingerprint) Mark_Map_Saved();
    Set_FileCareer_Menu();
    loading_ = false;
    State_.NodePrint_F = false;
}

frmMapEditor::~frmMapEditor() {
    Keep_Record();
    // The tools are members and are destroyed before the base class deletes the canvas, so the
    // canvas has to let go of its tool here.
    picMap->Set_Tool(nullptr);
}

bool frmMapEditor::Has_Unsaved_Edits() {
    Keep_Record();
    return Has_Unsaved_Map_Edits(map_, Record());
}

bool frmMapEditor::Settle_Unsaved_Edits() {
    Keep_Record();
    // False tells the caller to stop. Saving can give the map another path, for instance when it
    // had no file yet; the window then follows the record with its title and the list of recent
    // files.
    const bool go_on = Settle_Unsaved_Map_Edits(this, map_, Record(), env_.Rules, env_.Settings, progress_.get());
    if (MapFile_Path != Record().Path) {
        MapFile_Path = Record().Path;
        setWindowTitle(U(Map_Editor_Caption(MapFile_Path)));
        Set_FileCareer_Menu();
    }
    return go_on;
}

void frmMapEditor::Mark_Map_Saved() {
    Keep_Record();
    Record().Saved_Fingerprint = Map_Fingerprint(map_);
}

// Saves the map and brings its record up to date. path is a working copy, so a cancelled or failed
// save returns false with the record unchanged. It takes no editor window, just an owner for the
// dialogs, and settings may be null, in which case no recent file is noted.
bool Save_Edited_Map(QWidget* owner, Map_Data& map, Editor_Map_Record& record, bool save_as,
                     const Name_Match_Rules& rules, Program_Settings* settings, ProgressLabel* progress) {
    Wait_Cursor busy;
    Editor_Boxes boxes;
    std::string path = record.Path, name;
    auto ask = [owner](std::string& p) {
        std::string n;
        // The dialog opens in the folder of the current file; a map without a file gives it no
        // folder.
        const std::string folder = p.empty() ? "" : QFileInfo(U(p)).absolutePath().toStdString();
        return Save_File_Dialog(owner, folder, "名前を付けて地図ファイル保存", "地図ファイル\t*.mpf\t", "mpf", p, n);
    };
    if (!Save_Map_Command(map, path, name, save_as, boxes, rules, progress, ask)) return false;
    // Saving again under the same path leaves the list of recent files in its order.
    if (path != record.Path && settings) Add_FileCareer(settings->File_History, path, name, Recent_Map_File);
    record.Path = path;
    // Taken from the map after the save, so anything the save command changed in it is not counted
    // as an edit.
    record.Saved_Fingerprint = Map_Fingerprint(map);
    return true;
}

bool Settle_Unsaved_Map_Edits(QWidget* owner, Map_Data& map, Editor_Map_Record& record, const Name_Match_Rules& rules,
                              Program_Settings* settings, ProgressLabel* progress) {
    // Yes settles the edits only if the save succeeds. No lets the caller go on and give them up.
    // Other answers return false, and the caller must leave the map as it is.
    if (!Has_Unsaved_Map_Edits(map, record)) return true;
    MsgBox_Position_Set();
    switch (MsgBox(Unsaved_Map_Question, Box_Buttons::Yes_No_Cancel, Box_Icon::Question)) {
    case Box_Answer::Yes: return Save_Edited_Map(owner, map, record, false, rules, settings, progress);
    case Box_Answer::No: return true;
    default: return false;
    }
}

QWidget* frmMapEditor::Compass() const { return picCompass; }

frmSclInput& frmMapEditor::Scale_Dialog() {
    // Made at the first use and then kept, so later calls get the same dialog.
    if (!scale_dialog_) scale_dialog_ = std::make_unique<frmSclInput>(this);
    return *scale_dialog_;
}

// ---- menus and the tool strip ------------------------------------------------

void frmMapEditor::Build_Menus() {
    const std::vector<QMenu*> popups = Build_Editor_Menus(*this);
    for (QMenu* m : popups)
        if (m->objectName() == "mnuRangeMenu") mnuRangeMenu = m;
    Bind_Menu_Command("mnuNew", [this] { mnuNew_Click(); });
    Bind_Menu_Command("mnuReadMapFile", [this] { mnuReadMapFile_Click(); });
    for (int i = 0; i < 2; ++i) Bind_Menu_Command(Indexed("mnuSaveMapFile", i), [this, i] { mnuSaveMapFile_Click(i); });
    Bind_Menu_Command("mnuMapEditorEnd", [this] { close(); });
    QMenu* file = findChild<QMenu*>("mnuFile");
    // The entries start without text; Set_FileCareer_Menu fills them in later. The index captured
    // here is the one mnuFileCareer_Click uses in File_History, so both must keep the same order.
    for (int i = 0; i < File_History_Num; ++i) {
        QAction* r = file->addAction(QString());
        r->setObjectName(Indexed("mnuFileCareer", i));
        connect(r, &QAction::triggered, this, [this, i] { mnuFileCareer_Click(i); });
        mnuFileCareer.push_back(r);
    }
    Bind_Menu_Command("mnuTimeMode", [this] { mnuTimeMode_Click(); });
    Menu_Item("mnuTimeMode")->setCheckable(true);
    for (int i = 0; i < 2; ++i)
        Bind_Menu_Command(Indexed("mnuScaleIdokedoSet", i), [this, i] { mnuScaleIdokedoSet_Click(i); });
    Bind_Menu_Command("mnuMapDetail", [this] { mnuMapDetail_Click(); });
    Bind_Menu_Command("mnyHelp", [this] { Show_Help(this, 466); });
    // The options: after OK the map and the compass take the editor's
    // background colour with the map drawn again.
    if (env_.Show_Options)
        Bind_Menu_Command("mnuOption", [this] {
            if (!env_.Show_Options()) return;
            EditMapping(true);
        });
    for (int i = 0; i < 3; ++i) Bind_Menu_Command(Indexed("mnuMultiSelect", i), [this, i] { mnuMultiSelect_Click(i); });
    // Covers both ways the popup can close, by a choice and by a click elsewhere. The chosen
    // command works on range_map_ and not on the tool's rectangle, so hiding it first does no
    // harm.
    connect(mnuRangeMenu, &QMenu::aboutToHide, this, [this] { idle_tool_.Hide_Range(); });
}

// Searches the actions below the window by object name on each call. An unknown name gives
// nullptr, which Set_Item_Enabled and Bind_Menu_Command accept; Show_Range_Menu relies on its
// three items being there.
QAction* frmMapEditor::Menu_Item(const QString& name) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void frmMapEditor::Build_Tool_Strip() {
    // The running left edge in twips. The first button at 60 with a width of 600 puts the next one
    // at 60 + 600 + 30 = 690.
    int left = 60;
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* tip, double width) {
        b = Put_Button(picWork, name, caption, left, 45, width, 360);
        if (tip) b->setToolTip(QString::fromUtf8(tip));
        left += int(width) + 30;
        return b;
    };
    button(cmdBack, "cmdBack", "背景", "背景画像を表示します", 600);
    button(cmdPrintAll, "cmdPrintAll", "◎", "全体を表示します", 420);
    button(cmdMapDrag, "cmdMapDrag", "✥", "地図をドラッグして移動します", 420);
    button(cndExpand[0], "cndExpand[0]", "＋", "拡大表示", 420);
    button(cndExpand[1], "cndExpand[1]", "－", "縮小表示", 420);
    button(cmdN_A, "cmdN_A", "通常集成", "集成オブジェクトと通常オブシェクトとで編集対象を切り替えます", 1000);
    button(cmdNodePrint, "cmdNodePrint", "端点表示", "ラインの端点を表示／非表示にします", 1000);
    button(cmdPrintObjectName, "cmdPrintObjectName", "ｵﾌﾞｼﾞｪｸﾄ名表示", "オブジェクト名を表示／非表示にします",
           1900);
    button(cmdEditedSelect, "cmdEditedSelect", "編集対象選択", "編集対象とするライン、オブジェクトを指定します", 1300);
    button(cboMoveSphere, "cboMoveSphere", "表示位置", "表示位置を移動", 1000);
    button(cmdReDraw, "cmdReDraw", "再描画", nullptr, 800);
    for (int i = 0; i < 2; ++i) {
        optSelecter[i] = Put<QRadioButton>(picWork, Indexed("optSelecter", i), i == 0 ? "ライン編集" : "ｵﾌﾞｼﾞｪｸﾄ編集",
                                           left, 60, i == 0 ? 1300 : 1600, 330);
        // The radio buttons do not go through the lambda above, so the step is added here: their
        // width plus the same gap of 30.
        left += i == 0 ? 1330 : 1630;
        connect(optSelecter[i], &QRadioButton::clicked, this, [this, i] { optSelecter_Click(i); });
    }
    button(cmdNew, "cmdNew", "新規ｵﾌﾞｼﾞｪｸﾄ", "新規のラインまたはオブジェクトを作成", 1400);
    button(cmdSel, "cmdSel", "複数選択", "複数のラインまたはエブジェクトを選択", 1000);
    // The end of the button row is kept before the second row is placed. It becomes the minimum
    // width of the window, so the buttons are not cut off.
    const int strip = left;
    // The coordinates and the progress of long commands on a second row.
    lblMX = Put<QLabel>(picWork, "lblMX", "", 60, 480, 2400, 270);
    lblMY = Put<QLabel>(picWork, "lblMY", "", 2520, 480, 2400, 270);
    ProgressLabel_Caption = Put<QLabel>(picWork, "ProgressLabel", "", 5040, 480, 3000, 270);
    ProgressLabel_Bar = Put<QProgressBar>(picWork, "ProgressBar", nullptr, 8100, 510, 2400, 210);
    ProgressLabel_Bar->setTextVisible(false);
    ProgressLabel_Caption->hide();
    ProgressLabel_Bar->hide();
    // 780 twips are 52 pixels, enough for the second row, whose labels end at 480 + 270 = 750.
    picWork->setFixedHeight(int(std::round(780 / 15.0)));
    setMinimumWidth(int(std::round(strip / 15.0)));
    connect(cmdPrintAll, &QPushButton::clicked, this, [this] { cmdPrintAll_Click(); });
    connect(cmdMapDrag, &QPushButton::clicked, this, [this] { cmdMapDrag_Click(); });
    for (int i = 0; i < 2; ++i) connect(cndExpand[i], &QPushButton::clicked, this, [this, i] { cndExpand_Click(i); });
    connect(cmdN_A, &QPushButton::clicked, this, [this] { cmdN_A_Click(); });
    connect(cmdNodePrint, &QPushButton::clicked, this, [this] { cmdNodePrint_Click(); });
    connect(cmdPrintObjectName, &QPushButton::clicked, this, [this] { cmdPrintObjectName_Click(); });
    connect(cmdReDraw, &QPushButton::clicked, this, [this] { EditMapping(true); });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        // The other commands are locked before the panel takes over; EnableOn opens them again.
        EnableOff();
        panel_->New_Obj_Line(optSelecter[0]->isChecked());
    });
    connect(cmdEditedSelect, &QPushButton::clicked, this, [this] { Open_Edit_Targets(*this); });
    connect(cboMoveSphere, &QPushButton::clicked, this, [this] { cboMoveSphere_Click(); });
    connect(cmdSel, &QPushButton::clicked, this, [this] {
        EnableOff();
        panel_->multiSelectButton(optSelecter[0]->isChecked());
    });
    // These two need a map and stay off until MapEdit_Start calls EnableOn.
    for (QPushButton* b : {cmdNew, cmdSel}) b->setEnabled(false);
    Bind_Background_Commands(*this);
}

void frmMapEditor::Set_FileCareer_Menu() {
    if (!env_.Settings) return;
    ::Set_FileCareer_Menu(mnuFileCareer, Recent_File_Menu(env_.Settings->File_History, Recent_Map_File));
}

// An item that still carries zv_awaiting has no command bound to it and stays grey whatever is
// asked for. Bind_Menu_Command removes the mark, and from then on the item follows these calls.
void frmMapEditor::Set_Item_Enabled(const QString& name, bool on) {
    if (QAction* a = Menu_Item(name)) a->setEnabled(on && !a->property("zv_awaiting").toBool());
}

void frmMapEditor::Set_Save_Enabled(bool on) {
    for (const char* n : {"mnuSaveMapFile[0]", "mnuSaveMapFile[1]", "InsertMapFile", "mnuShapeFileOut", "mnuMapInfo"})
        Set_Item_Enabled(n, on);
}

// ---- states --------------------------------------------------------------------

bool frmMapEditor::Has_Map() const { return Check_MapData_Exists(map_); }

// Brings the window in line with what map_ holds, at the start and after New. EnableOff closes the
// menus, then the file and import menus open again, as they are the ways to get a map. With a map,
// MapEdit_Start opens the rest; without one the strip and the compass disappear and the mode
// becomes Mode_No_Map.
void frmMapEditor::Reset_Editor_Screen() {
    idle_tool_.Hide_Range();
    EnableOff();
    for (const char* n : {"mnuImportData", "mnuFile"}) Set_Item_Enabled(n, true);
    Set_Save_Enabled(false);
    setWindowTitle(QString::fromUtf8("マップエディタ"));
    cmdPrintObjectName->setText(QString::fromUtf8(State_.Obj_Name_F ? "オブジェクト名非表示" : "オブジェクト名表示"));
    cmdPrintAll->hide();
    picture_.fill(Qt::white);
    if (Has_Map()) {
        optSelecter[1]->setChecked(true);
        MapEdit_Start();
    } else {
        picWork->hide();
        picCompass->hide();
        State_.Mouse_Mode = Mode_No_Map;
        picMap->update();
    }
}

// Prepares the window for a map that has just been put in place or whose coordinates have changed.
// It expects the map data and MapFile_Path to be final, shows the whole extent, returns to object
// editing and ends with a full drawing.
void frmMapEditor::MapEdit_Start() {
    setWindowTitle(U(Map_Editor_Caption(MapFile_Path)));
    Screen_View& v = ctx_.Map_View;
    v.Map_Extent = map_.Current_Map_Info.Extent;
    v.View_Rect = v.Map_Extent;
    picWork->show();
    Set_Save_Enabled(true);
    const Rect_Data& e = v.Map_Extent;
    // The geometric mean of the two sides: an extent of 400 by 100 gives 200. The product is
    // formed in double, and fabs allows for sides that run backwards.
    ctx_.Base_Size = float(std::sqrt(std::fabs(double(e.X2 - e.X1) * double(e.Y2 - e.Y1))));
    // The strip was shown above, so its height is reserved here. The fit that follows needs the
    // picture size this call sets.
    Layout_Picture();
    Fit_Editor_View(v, float(picture_.width()), float(picture_.height()), Marker_Pixels(), State_.Std_Dis);
    // The scale of the whole map is kept here as the sample scale, before the user zooms.
    v.Sample_Scale = v.View_Scale;
    EnableOn();
    optSelecter[1]->setChecked(false);
    optSelecter[1]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    optSelecter_Click(1);
    Relocate_Compass(map_.Map_Compass, v.View_Rect);
    // Must come after optSelecter_Click, which sets the object name item by the time-space flag of
    // the previous map. This call sets both the flag and the item by the new one.
    Set_TimeSpaceMode(map_.Current_Map_Info.Time_Mode);
    Reset_Edit_Targets(map_, State_.Targets);
    panel_->Session().Set_Mode(Mode_Idle);  // no gesture of the panel's engine goes on
    expand_mode_ = 0;
    v.Size_Factor = 1;
    cmdN_A->setVisible(Check_AggrObjGroup_Exist(map_));
    State_.DefAttr_Visible = false;
    State_.DefAttr_Obk = 0;
    State_.DefAttr_AttrNum = 0;
    Reset_Editor_Background(background_->Setting());
    picCompass->setVisible(map_.Map_Precision.Direction_Precision == 0);
    panel_->Init();
    // Drawn last, once the view, the targets, the background and the panel are ready; true also
    // builds the picking indexes for the new map.
    EditMapping(true);
}

// Locks the window while the panel or a two-point command is at work. Of the two radio buttons the
// checked one stays enabled, so the kind of editing remains readable but cannot be switched.
void frmMapEditor::EnableOff() {
    for (const char* n : {"mnuEdit", "mnuFile", "mnuSet", "mnuEditMode", "mnuImportData"}) Set_Item_Enabled(n, false);
    cmdNew->setEnabled(false);
    cmdSel->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        if (!optSelecter[i]->isChecked()) optSelecter[i]->setEnabled(false);
}

void frmMapEditor::EnableOn() {
    for (const char* n : {"mnuEdit", "mnuFile", "mnuSet", "mnuEditMode", "mnuImportData"}) Set_Item_Enabled(n, true);
    cmdNew->setEnabled(true);
    cmdSel->setEnabled(true);
    for (QRadioButton* o : optSelecter) o->setEnabled(true);
}

// Index 0 is line editing and 1 is object editing. Only the texts and the menu items are set here;
// the code that acts on the kind reads the radio buttons itself.
void frmMapEditor::optSelecter_Click(int index) {
    cmdNew->setText(QString::fromUtf8(index == 0 ? "新規ライン" : "新規ｵﾌﾞｼﾞｪｸﾄ"));
    cmdNew->setToolTip(QString::fromUtf8(index == 0 ? New_Line_Tip : New_Object_Tip));
    const bool objects = index == 1;
    for (const char* n : {"mnuObjectName", "mnuGetPointObject", "mnuMakeMeshObjectBase"}) Set_Item_Enabled(n, objects);
    for (const char* n : {"mnuLine", "mnuGetLine"}) Set_Item_Enabled(n, !objects);
    if (objects) {
        // Line editing leaves these as they were.
        const Coord_System kind = map_.Current_Map_Info.Coordinate.System;
        Set_Item_Enabled("mnuSet_Object_Name", !State_.TimeSpaceMode_Flag);
        Set_Item_Enabled("mnuGetPointObject_TwoPoints", true);
        // The first item needs latitude and longitude, the second plane coordinates. A map with no
        // coordinate system gets neither.
        Set_Item_Enabled("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]", kind == System_LatLong);
        Set_Item_Enabled("mnuGetPointObject_IdoKeido_HeimenTyokkaku[1]", kind == System_Plane);
        // Narrows what the loop above has just allowed: the mesh also needs a map in latitude and
        // longitude.
        Set_Item_Enabled("mnuMakeMeshObjectBase", kind == System_LatLong);
    }
    cmdN_A->setEnabled(objects);
}

// Sets the time-space state in the menus and in State_ together, so that the two cannot differ.
// The flag here belongs to the window; the map's own Time_Mode is not written.
void frmMapEditor::Set_TimeSpaceMode(bool on) {
    if (QAction* a = Menu_Item("mnuTimeMode")) a->setChecked(on);
    for (const char* n : {"mnuSuccesionView", "mnuObjectNameChangeView"}) Set_Item_Enabled(n, on);
    // Names from the clipboard go to the first name entry only: not in
    // time-space mode, where an object's names carry periods.
    Set_Item_Enabled("mnuSet_Object_Name", !on);
    // The search window's date frame and group list follow the map and mode.
    Unload_Med_Window("frmSearch_Object");
    State_.TimeSpaceMode_Flag = on;
}

// ---- drawing -------------------------------------------------------------------

void frmMapEditor::Layout_Picture() {
    auto* central = centralWidget();
    // A child is not visible until its window is shown, while isHidden reports just an explicit
    // hide. The second test therefore reserves the strip's height during the constructor as well.
    const int top = picWork->isVisible() || !picWork->isHidden() ? picWork->height() : 0;
    picWork->setGeometry(0, 0, central->width(), picWork->height());
    // At least one pixel of height, because a QImage without an area is null and could not be
    // painted on.
    picMap->setGeometry(0, top, central->width(), std::max(1, central->height() - top));
    const QSize size = picMap->size();
    // A new image is made only when the size changes. It is white until the next EditMapping, so
    // callers that resize have to draw afterwards.
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    ctx_.Map_View.Device_Rect = {0, 0, size.width(), size.height()};
}

// Draws the whole picture anew from the map and View_Rect. With check set it first examines the
// edit targets and afterwards rebuilds the picking indexes, as a new map needs; panning and
// zooming pass false and skip that work.
void frmMapEditor::EditMapping(bool check) {
    // The progress line can let window events in during a drawing, so a call may arrive while
    // picture_ is being painted. Such a call is dropped, not queued.
    if (drawing_) return;
    drawing_ = true;
    Wait_Cursor busy;
    if (check) {
        ObjectEditTarget_Check(map_, State_.Targets);
        LineEditTarget_Check(map_, State_.Targets);
    }
    Screen_View& v = ctx_.Map_View;
    Fit_Editor_View(v, float(picture_.width()), float(picture_.height()), Marker_Pixels(), State_.Std_Dis);
    // The corners of the picture taken back to map coordinates. This needs the fit just made, and
    // CompassMark_Print and the range menu rely on the result.
    v.Visible_Rect = {ScrX_to_MapX(ctx_, 0), ScrY_to_MapY(ctx_, 0), ScrX_to_MapX(ctx_, float(picture_.width())),
                      ScrY_to_MapY(ctx_, float(picture_.height()))};
    const int32_t back = env_.Settings ? env_.Settings->MapEditor_Option.Editor_Back_Color : 0xFFFFFF;
    picture_.fill(Rgb_to_QColor(back));
    {
        QPainter p(&picture_);
        Draw_Canvas dc(p, ctx_);
        background_->Set_Speed(env_.Settings ? env_.Settings->Program_Option.BackImageSpeed : 3);
        // The order is the stacking: the background lies under the map, and its credit is drawn
        // over both.
        background_->Draw(dc, map_);
        panel_->EditMapping_Main(dc, picture_);
        background_->Draw_Credit(dc, map_);
        background_->Fetch_Missing(ctx_, map_.Current_Map_Info, progress_.get());
    }
    if (check) {
        // The picking indexes follow the edit targets and the pick tolerance.
        panel_->LineIndexMake();
        panel_->PointIndexMake();
    }
    CompassMark_Print();
    cmdPrintAll->show();
    drawing_ = false;
    // An edit that began or ended changes the mode: its tool shows at once.
    picMap->Set_Tool(Current_Tool());
    picMap->update();
}

// Centres the view on a point without changing its size and marks the point with a small ring.
void frmMapEditor::Show_Map_Point(Point_Data p) {
    Rect_Data& r = ctx_.Map_View.View_Rect;
    const float w = r.X2 - r.X1, h = r.Y2 - r.Y1;
    // A view 100 wide centred on X 30 runs from -20 to 80.
    r = {p.X - w / 2, p.Y - h / 2, p.X + w / 2, p.Y + h / 2};
    EditMapping(true);
    // The ring is painted straight into the finished picture and is not part of the map, so the
    // next EditMapping wipes it out.
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 255), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(MapX_to_ScrX(ctx_, p.X), MapY_to_ScrY(ctx_, p.Y)), 3, 3);
    painter.end();
    picMap->update();
}

// Draws the compass and puts it in its place for the current view. It can hide the widget but does
// not show it again; that is left to the callers.
void frmMapEditor::CompassMark_Print() {
    if (map_.Map_Precision.Direction_Precision == 1) {
        picCompass->hide();
        return;
    }
    const Compass_Setting& c = map_.Map_Compass;
    const Rect_Data& vis = ctx_.Map_View.Visible_Rect;
    // A twentieth of the width, but at least 8 pixels: a window 800 wide gives 40.
    const int side = std::max(8, int(std::lround(0.05 * centralWidget()->width())));
    picCompass->resize(side, side);
    // min and max make the test work whichever way the corners of the rectangle are ordered.
    const bool inside = c.X >= std::min(vis.X1, vis.X2) && c.X <= std::max(vis.X1, vis.X2) &&
                        c.Y >= std::min(vis.Y1, vis.Y2) && c.Y <= std::max(vis.Y1, vis.Y2);
    QImage box(side, side, QImage::Format_ARGB32);
    box.fill(Qt::transparent);
    if (inside) {
        // The sample is drawn with copies of the mark and of the context, so the drawing cannot
        // change the map's setting or the window's view.
        Mark_Info mark = c.Mark;
        Draw_Context sample = ctx_;
        Draw_Mark_Sample(box, mark, sample);
        picCompass->move(MapX_to_ScrX(ctx_, c.X) - side / 2, MapY_to_ScrY(ctx_, c.Y) - side / 2);
    } else {
        // Off the visible map, the mark is parked just below the canvas, where its parent clips
        // it. It is moved and not hidden, so a later view that contains it needs no show().
        picCompass->move(0, picMap->height());
    }
    picCompass->setPixmap(QPixmap::fromImage(box));
}

// The position is read from the widget first; in the other order the widget would be moved back to
// the stored place.
void frmMapEditor::Refresh_Compass() {
    Compass_Position_Set();
    CompassMark_Print();
}

// Stores the centre of the widget, matching CompassMark_Print, which places the widget by its
// centre.
void frmMapEditor::Compass_Position_Set() {
    const QRect g = picCompass->geometry();
    map_.Map_Compass.X = ScrX_to_MapX(ctx_, float(g.left() + g.width() / 2.0));
    map_.Map_Compass.Y = ScrY_to_MapY(ctx_, float(g.top() + g.height() / 2.0));
}

// ---- tools ---------------------------------------------------------------------

Map_Tool* frmMapEditor::Current_Tool() {
    // The order of the tests is the priority. A running drag comes first, so its release reaches
    // the tool that took the press whatever else has changed. Zoom and map drag come before the
    // modes, so the view can be moved in the middle of a two-point command or an edit. The idle
    // tool takes what is left.
    if (drag_tool_.Dragging()) return &drag_tool_;
    if (expand_mode_ != 0) return &zoom_tool_;
    if (map_drag_mode_) return &drag_tool_;
    if (State_.Mouse_Mode == Mode_Scale_Two_Points) return &scale_tool_;
    if (State_.Mouse_Mode == Mode_IdoKedo_Two_Points) return &point_tool_;
    if (Map_Tool* tool = panel_->Tool_of_Mode(State_.Mouse_Mode)) return tool;
    return &idle_tool_;
}

bool frmMapEditor::Gesture_Running() const {
    const Map_Tool* own[] = {&zoom_tool_, &drag_tool_, &idle_tool_, &scale_tool_, &point_tool_};
    for (const Map_Tool* t : own)
        if (t->Gesture_Running()) return true;
    return panel_ && panel_->Gesture_Running();
}

void frmMapEditor::Pick(const Map_Mouse_Event& e) {
    // Pick comes from a click without a range, which counts only in idle mode and with a map
    // loaded.
    if (State_.Mouse_Mode != Mode_Idle || !Has_Map()) return;
    panel_->Pick(e.Map, e.Button == Qt::RightButton, optSelecter[1]->isChecked());
}

Point_Data frmMapEditor::To_Map(QPoint pixel) const { return picMap->To_Map(pixel); }

void frmMapEditor::Update_Canvas() { picMap->update(); }

void frmMapEditor::Show_Coordinates(Point_Data p) {
    const Coord_System kind = map_.Current_Map_Info.Coordinate.System;
    auto num = [](float v) { return QString::number(double(v), 'g', 7); };
    // Plane coordinates name the axes the other way round, X to the north and Y to the east, and
    // the map's Y has the opposite sign. Map point (1200, -350) is shown as Y1200 and X350.
    if (kind == System_Plane) {
        lblMX->setText("Y" + num(p.X));
        lblMY->setText("X" + num(-p.Y));
    } else {
        lblMX->setText("x" + num(p.X));
        lblMY->setText("y" + num(p.Y));
    }
}

void frmMapEditor::Fit_Map_Extent(bool show_all) {
    // Takes over an extent that edits have changed. The view moves only with show_all, and drawing
    // is left to the caller.
    ctx_.Map_View.Map_Extent = map_.Current_Map_Info.Extent;
    if (show_all) ctx_.Map_View.View_Rect = ctx_.Map_View.Map_Extent;
}

void frmMapEditor::cmdPrintAll_Click() {
    ctx_.Map_View.View_Rect = ctx_.Map_View.Map_Extent;
    EditMapping(false);
}

void frmMapEditor::Zoom_Tool_Off() {
    unsetCursor();
    expand_mode_ = 0;
    cmdMapDrag->setEnabled(true);
}

// Either button ends a zoom that is on, so going from enlarging to reducing takes two clicks. The
// map drag button is locked meanwhile, and cmdMapDrag_Click locks these two in turn, to keep the
// two modes apart.
void frmMapEditor::cndExpand_Click(int index) {
    if (expand_mode_ != 0) return Zoom_Tool_Off();
    cmdMapDrag->setEnabled(false);
    expand_mode_ = index == 0 ? 1 : -1;
    setCursor(index == 0 ? Qt::CrossCursor : Qt::PointingHandCursor);
}

void frmMapEditor::Zoom_At(Point_Data p, int mode) {
    Zoom_View_at_Point(ctx_.Map_View, p.X, p.Y, int16_t(mode));
    EditMapping(false);
}

void frmMapEditor::cmdMapDrag_Click() {
    if (map_drag_mode_) {
        unsetCursor();
        map_drag_mode_ = false;
        for (QPushButton* b : cndExpand) b->setEnabled(true);
    } else {
        setCursor(Qt::OpenHandCursor);
        map_drag_mode_ = true;
        for (QPushButton* b : cndExpand) b->setEnabled(false);
    }
}

// Gives a press that another tool has turned down to the drag tool. Shift_Drag is set only if the
// drag mode was off, so the release restores the mode that was there before. The tool is changed
// before the press; from then on Dragging() makes Current_Tool stay with it.
void frmMapEditor::Begin_Shift_Drag(const Map_Mouse_Event& e) {
    if (!map_drag_mode_) {
        cmdMapDrag_Click();
        drag_tool_.Shift_Drag = true;
    }
    picMap->Set_Tool(&drag_tool_);
    drag_tool_.Press(e);
}

void frmMapEditor::m_CWheel_MouseWheel(int step, QPoint pixel) {
    if (State_.Mouse_Mode == Mode_No_Map || drawing_) return;
    const float f = Wheel_Factor(step);
    // The preview: the picture stretched around the pointer at once.
    {
        // The painter writes into picture_ while reading from the old picture, so the source has
        // to be an image of its own.
        const QImage old = picture_.copy();
        QPainter p(&picture_);
        p.fillRect(picture_.rect(), Qt::white);
        // The pixel under the pointer stays in place. With the pointer at 100 and a factor of 2
        // the picture starts at 100 - 200 = -100, and its pixel 100 lands on -100 + 200 = 100.
        p.drawImage(QRectF(pixel.x() - pixel.x() * f, pixel.y() - pixel.y() * f, picture_.width() * f,
                           picture_.height() * f),
                    old);
    }
    // repaint shows the preview at once. An update would be served only after EditMapping had
    // replaced it.
    picMap->repaint();
    // The map point under the pointer is read while the old view is still in force, then used as
    // the centre of the zoom.
    const Point_Data m = picMap->To_Map(pixel);
    bool refused = false;
    ctx_.Map_View.View_Rect = Wheel_Zoom_Rect(ctx_.Map_View.View_Rect, m.X, m.Y, step, ctx_.Map_View.Map_Extent, &refused);
    EditMapping(false);
}

void frmMapEditor::Show_Range_Menu(const QRect& r, QPoint at) {
    // The range is kept in map units for mnuMultiSelect_Click. left + width is used because
    // QRect::right() is one pixel less.
    range_map_ = {ScrX_to_MapX(ctx_, float(r.left())), ScrY_to_MapY(ctx_, float(r.top())),
                  ScrX_to_MapX(ctx_, float(r.left() + r.width())), ScrY_to_MapY(ctx_, float(r.top() + r.height()))};
    if (!Range_Opens_Menu(range_map_, ctx_.Map_View.Visible_Rect)) {
        // Without a popup no aboutToHide will come, so the rectangle has to be removed here.
        idle_tool_.Hide_Range();
        return;
    }
    const bool lines = optSelecter[0]->isChecked();
    Menu_Item("mnuMultiSelect[0]")->setEnabled(true);
    // Item 1 selects lines and item 2 selects objects; the kind being edited decides which of them
    // is open.
    Menu_Item("mnuMultiSelect[1]")->setEnabled(lines);
    Menu_Item("mnuMultiSelect[2]")->setEnabled(!lines);
    mnuRangeMenu->popup(picMap->mapToGlobal(at));
}

void frmMapEditor::mnuMultiSelect_Click(int index) {
    idle_tool_.Hide_Range();
    if (index == 0) {
        // The range becomes the requested view, and EditMapping fits it to the shape of the
        // picture.
        ctx_.Map_View.View_Rect = range_map_;
        EditMapping(false);
        return;
    }
    // Selecting several lines or objects is the editing panel's.
    const Rect_Data r{std::min(range_map_.X1, range_map_.X2), std::min(range_map_.Y1, range_map_.Y2),
                      std::max(range_map_.X1, range_map_.X2), std::max(range_map_.Y1, range_map_.Y2)};
    // Index 1 asks for lines and 2 for objects. The rectangle passed on is sorted, so its first
    // corner holds the smaller values.
    panel_->Range_Select(r, index == 1);
}

// ---- scale by two points -------------------------------------------------------

void frmMapEditor::mnuScaleIdokedoSet_Click(int index) {
    // Only the start of the command: index 0 sets a scale by a known distance, index 1 latitude
    // and longitude. After the questions the mode is set and the method returns. The clicks then
    // arrive in Scale_Line_Done or Reference_Click, which bring back idle mode and the menus.
    const Map_Info& info = map_.Current_Map_Info;
    if (info.Coordinate.System != System_None) {
        MsgBox_Position_Set();
        if (MsgBox("すでに座標が設定してありますが、設定を変更しますか？", Box_Buttons::Yes_No) != Box_Answer::Yes)
            return;
    } else if (info.Scale_Value > 0) {
        MsgBox_Position_Set();
        if (MsgBox("すでにスケールが設定してありますが、設定を変更しますか？", Box_Buttons::Yes_No) != Box_Answer::Yes)
            return;
    }
    if (index == 1) {
        // Degrees per map unit are worked out along the vertical and the horizontal, which fits
        // only a map with north at the top.
        if (info.North_Angle != 0) {
            MsgBox("北が上になるように地図を回転させてください。");
            return;
        }
        MsgBox("画面上で２地点を指定した後、その地点の緯度と経度を入力して下さい。");
        State_.Mouse_Mode = Mode_IdoKedo_Two_Points;
        next_reference_ = 0;
        EnableOff();
        RefPoints = {};
        setCursor(Qt::CrossCursor);
        return;
    }
    MsgBox("画面上で２地点を指定した後、その実際の距離を入力して下さい。");
    State_.Mouse_Mode = Mode_Scale_Two_Points;
    EnableOff();
    setCursor(Qt::CrossCursor);
}

void frmMapEditor::Scale_Line_Done(Point_Data a, Point_Data b, bool cancelled) {
    // Mode, cursor and menus are restored before anything else, so each early return below leaves
    // the editor ready for use.
    State_.Mouse_Mode = Mode_Idle;
    unsetCursor();
    EnableOn();
    if (cancelled) return;
    Map_Info& info = map_.Current_Map_Info;
    const double d = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
    // Written this way round, the test also stops a distance that is not a number.
    if (!(d > 0)) {
        MsgBox("２地点が同じ位置です。スケールは変更されません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // Scale_Value is map units per real unit: a line of 500 units at a scale of 20 offers 25 as
    // the distance. Without a scale the field starts empty.
    std::string distance = info.Scale_Value != 0 ? General_Number_Text(double(float(d / info.Scale_Value))) : "";
    std::string unit = info.Scale_Unit;
    if (!Show_Scale_Input(Scale_Dialog(), distance, unit)) return;
    float scale = 0;
    if (!Scale_From_Two_Points(d, Lenient_Number_Value(distance), scale)) return;
    // The map is first written here, after the last way out, so a cancelled or unusable entry
    // leaves it untouched. A scale entered by distance replaces a coordinate system set before.
    info.Coordinate.System = System_None;
    info.Scale_Unit = unit;
    info.Scale_Value = scale;
    map_.Map_Precision.Distance_Precision = 0;
    map_.Map_Precision.Direction_Precision = 0;
    Show_MsgBox("スケールを設定しました。\r\n　スケール値：" + General_Number_Text(scale) + "\r\n　スケール単位：" + unit,
                0);
}

void frmMapEditor::Paint_Reference_Points(QPainter& p) {
    p.save();
    const QColor red(255, 0, 0);  // light red of the 16-colour palette
    p.setPen(red);
    p.setBrush(red);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    for (const TwoPoint_RefPoint& r : RefPoints) {
        // An Index of -1 marks a place that holds no point.
        if (r.Index == -1) continue;
        const QPoint c = picMap->To_Pixel({r.X, r.Y});
        p.drawEllipse(c, 3, 3);
        const QString name = U(r.Name);
        const int w = p.fontMetrics().horizontalAdvance(name);
        // Half the pick distance in map units, turned into pixels by the view scale. The ascent is
        // added below because drawText takes the baseline and not the top of the text.
        const int below = int(std::lround(State_.Std_Dis / 2 * ctx_.Map_View.View_Scale));
        p.drawText(c.x() - w / 2, c.y() + below + p.fontMetrics().ascent(), name);
    }
    p.restore();
}

void frmMapEditor::Reference_Click(Point_Data m, Qt::MouseButton button) {
    if (State_.Mouse_Mode != Mode_IdoKedo_Two_Points) return;
    // Shared by both ways the command ends: the last point taken back, and both points placed.
    auto end_tool = [this] {
        State_.Mouse_Mode = Mode_Idle;
        next_reference_ = 0;
        RefPoints = {};
        unsetCursor();
        EnableOn();
        picMap->update();
    };
    if (button == Qt::RightButton) {
        // The right button takes back the point placed last. After A, next_reference_ is 1, so the
        // other is 0: A is emptied and is the next to be placed. If neither point is left, the
        // command ends.
        const int32_t other = 1 - next_reference_;
        next_reference_ = other;
        RefPoints[size_t(other)].Index = -1;
        if (RefPoints[0].Index == -1 && RefPoints[1].Index == -1) end_tool();
        return;
    }
    const int k = next_reference_;
    RefPoints[size_t(k)] = {k, k == 0 ? "A" : "B", m.X, m.Y};
    next_reference_ = 1 - k;
    // Painted at once, so the second point is on the screen while the coordinates are being asked
    // for.
    picMap->repaint();
    if (RefPoints[0].Index == -1 || RefPoints[1].Index == -1) return;
    unsetCursor();
    // Reads RefPoints, so it has to run before end_tool clears them. end_tool follows even if the
    // entry was cancelled.
    IdoKedo_Set_by_TwoPoints();
    end_tool();
}

void frmMapEditor::IdoKedo_Set_by_TwoPoints() {
    Map_Info& info = map_.Current_Map_Info;
    float latA = 0, lonA = 0, latB = 0, lonB = 0;
    // The datum offered is the map's own if that is Tokyo, otherwise JGD2000.
    Geodetic_Datum datum = info.Coordinate.Datum == Datum_Tokyo ? Datum_Tokyo : Datum_JGD2000;
    if (!Input_IdoKedo_Points(latA, lonA, latB, lonB, datum, true, "地点A", "地点B")) return;
    Rect_Data degrees;
    // Two points on one vertical or one horizontal give no degrees per map
    // unit: the map stays as it is.
    if (!IdoKedo_Rect_From_Two_Points(RefPoints[0], RefPoints[1], lonA, latA, lonB, latB, info.Extent, degrees)) {
        MsgBox("２地点の位置が縦または横に並んでいるため、緯度経度を設定できません。", Box_Buttons::OK,
               Box_Icon::Exclamation);
        return;
    }
    const Geodetic_Datum old_datum = info.Coordinate.Datum;
    // The datum is in place while the coordinates are set and is put back if that fails, so the
    // map does not end up with a new datum on old coordinates.
    info.Coordinate.Datum = datum;
    if (!Set_IdoKedo_by_Rect(map_, degrees, info.Extent)) {
        info.Coordinate.Datum = old_datum;
        return;
    }
    // The map's coordinates are new, so what is derived from them is made again: the rectangles of
    // the lines, the extent, the compass and the rectangles of the objects.
    for (int32_t i = 0; i < info.Line_Num; ++i) Set_Line_Rect(map_, i);
    info.North_Angle = 0;
    Rect_Data extent;
    if (Get_Map_Rect(map_, extent)) info.Extent = extent;
    // Without settings a default option block stands in; binding it to a const reference keeps it
    // alive to the end of the method.
    const Program_Option_Info& o = env_.Settings ? env_.Settings->Program_Option : Program_Option_Info{};
    Init_Compass_Setting(map_, Styles().Default_Mark_Info, Styles().Default_Font_Info,
                         o.Compass_Shape, o.Compass_Size);
    Set_All_Object_Rect(map_);
    // The extent and the coordinate system have changed, so the view and the menus that depend on
    // them are set up as for a newly read map.
    MapEdit_Start();
}

void frmMapEditor::mnuMapDetail_Click() {
    if (Show_Map_Precision(map_.Map_Precision, this)) {
        if (map_.Map_Precision.Direction_Precision == 0) {
            // CompassMark_Print does not show a hidden mark, so it is shown here first.
            picCompass->show();
            CompassMark_Print();
        } else {
            picCompass->hide();
        }
    }
}

// ---- time-space mode -----------------------------------------------------------

void frmMapEditor::mnuTimeMode_Click() {
    std::vector<std::string> warnings;
    const bool on = Switch_Time_Mode(map_, State_.TimeSpaceMode_Flag, warnings);
    for (const std::string& w : warnings) MsgBox(w, Box_Buttons::OK, Box_Icon::Exclamation);
    // Needed even if the mode did not change: Qt has already toggled the checkable menu item by
    // itself, and this sets it to the mode in force.
    Set_TimeSpaceMode(on);
}

// ---- file commands -------------------------------------------------------------

void frmMapEditor::mnuNew_Click() {
    if (Has_Map()) {
        MsgBox_Position_Set();
        if (MsgBox("現在の地図データは破棄されます。よろしいですか？", Box_Buttons::Yes_No) != Box_Answer::Yes) return;
    }
    MapFile_Path.clear();
    Clear_MapData(map_);
    panel_->Init();
    Reset_Editor_Screen();
    // The empty map becomes the saved state, so it does not count as edited afterwards. This
    // follows the reset, which puts the window into Mode_No_Map.
    Mark_Map_Saved();
}

void frmMapEditor::mnuReadMapFile_Click() {
    // Settled before the file dialog opens; a cancelled question or a failed save ends the command
    // with the map unchanged.
    if (!Settle_Unsaved_Edits()) return;
    std::string path, name;
    const std::string folder = env_.Folders ? env_.Folders->MapFile_Folder : "";
    if (!Open_File_Dialog(this, folder, "地図ファイル読み込み", "地図ファイル\t*.mpf\t", path, name)) return;
    MapFile_Read(path, name);
}

void frmMapEditor::mnuFileCareer_Click(int index) {
    if (!env_.Settings || index < 0 || index >= File_History_Num) return;
    // A copy and not a reference: settling the edits below may save under a new name and add to
    // this list, and the index could then point at another file.
    const File_History_Entry e = env_.Settings->File_History[size_t(index)];
    // The file is tried before the question about unsaved edits, so an entry whose file has gone
    // costs the user nothing.
    std::ifstream test(e.Map_Path, std::ios::binary);
    if (!test) {
        MsgBox("ファイルが開けません。\r\n" + e.Map_Path, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    test.close();
    if (!Settle_Unsaved_Edits()) return;
    MapFile_Read(e.Map_Path, e.Map_Name);
    Set_TimeSpaceMode(map_.Current_Map_Info.Time_Mode);
}

bool frmMapEditor::MapFile_Read(const std::string& path, const std::string& name) {
    return Read_Into_Editor(path, &name);
}

void frmMapEditor::Open_Command_Line_Map(const std::string& path) { Read_Into_Editor(path, nullptr); }

// Common to the dialog, the recent files and the command line. recent_name is null for the command
// line, whose map is then not added to the recent files. After a failed read the window goes to
// the no-map state.
bool frmMapEditor::Read_Into_Editor(const std::string& path_in, const std::string* recent_name) {
    Wait_Cursor busy;
    std::string path = path_in;
    MapFile_Folders scratch;
    Map_Message_List messages;
    // The reader fills a staging map: on failure the map in memory stays.
    const bool ok = Read_MapFile(path, 0, map_, env_.Folders ? *env_.Folders : scratch, messages, Styles());
    // Shown after a successful read too, since the reader can also leave warnings.
    for (const Map_Message& m : messages)
        MsgBox(m.Text, Box_Buttons::OK, m.Icon == Map_Message_Icon::Error ? Box_Icon::Critical : Box_Icon::Exclamation);
    if (ok) {
        MapFile_Path = path;
        if (env_.Settings && recent_name) {
            Add_FileCareer(env_.Settings->File_History, path, *recent_name, Recent_Map_File);
            Set_FileCareer_Menu();
        }
        MapEdit_Start();
        // Comes after MapEdit_Start, so what that sets in the map, such as the compass moved to
        // fit the view, is not taken for an edit.
        Mark_Map_Saved();
    } else {
        // The no-map state: nothing can be saved over a file until a map is
        // loaded again.
        picWork->hide();
        State_.Mouse_Mode = Mode_No_Map;
        Set_Save_Enabled(false);
        picture_.fill(Qt::white);
        picCompass->hide();
        picMap->update();
    }
    return ok;
}

void frmMapEditor::mnuSaveMapFile_Click(int index) {
    if (State_.Mouse_Mode == Mode_No_Map) return;
    Keep_Record();
    // Index 0 saves to the current file and 1 asks for a name. After a save under a new name the
    // window goes on with that file.
    const bool saved = Save_Edited_Map(this, map_, Record(), index == 1, env_.Rules, env_.Settings, progress_.get());
    if (saved && Record().Path != MapFile_Path) {
        MapFile_Path = Record().Path;
        setWindowTitle(U(Map_Editor_Caption(MapFile_Path)));
        Set_FileCareer_Menu();
    }
}

// ---- window events ------------------------------------------------------------

void frmMapEditor::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // A minimised window keeps its layout and picture; minimized_ remembers this for the resize
    // that brings it back.
    if (windowState() & Qt::WindowMinimized) {
        minimized_ = true;
        return;
    }
    // Keeps at least 50 pixels below the menu: a central area 30 high makes the window 20 higher.
    if (centralWidget()->height() < 50) resize(width(), height() + 50 - centralWidget()->height());
    Layout_Picture();
    if (minimized_) {
        minimized_ = false;
        return;
    }
    // Skipped while the constructor runs and without a map. false is enough, because a new size
    // changes the view and not the edit targets.
    if (!loading_ && State_.Mouse_Mode != Mode_No_Map && Has_Map()) EditMapping(false);
}

void frmMapEditor::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The state change is noted as well as the resize, so the flag does not depend on a resize
    // event arriving.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) minimized_ = true;
}

void frmMapEditor::closeEvent(QCloseEvent* e) {
    if (Has_Map()) {
        MsgBox_Position_Set();
        if (MsgBox("マップエディタを終了します。", Box_Buttons::Yes_No) != Box_Answer::Yes) {
            e->ignore();
            return;
        }
    }
    // Closed through their own close handling first; clearing med_windows_ then destroys the ones
    // kept here. The tag also reaches windows opened by other means.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->property("Tag").toString() == "MED") w->close();
    med_windows_.clear();
    Keep_Record();
    e->accept();
    // Called last, when the record is kept and the close is accepted, as the owner may react to it
    // at once.
    if (env_.Closed) env_.Closed();
}

// ---- the import menu and the editor's windows -----------------------------------

Map_Import_Env frmMapEditor::Import_Env() { return Map_Import_Env{&map_, env_.Settings, env_.Styles}; }

// The frame around an import. show runs the import itself and returns true once the map holds the
// result; false leaves the window as it was. check_addable first asks whether the present map can
// take more data.
bool frmMapEditor::Run_Import(const std::function<bool()>& show, bool check_addable) {
    std::string message;
    if (check_addable && !Check_Data_Addable(map_, message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    if (!show()) return false;
    // The result belongs to no file, so the former path is dropped and a plain save cannot write
    // over that file.
    MapFile_Path.clear();
    Unload_Med_Window("frmSearch_Object");
    MapEdit_Start();
    const std::string& comment = map_.Current_Map_Info.Comment;
    if (!comment.empty()) Show_Message(comment, "", false);
    return true;
}

// Connects a menu item to its command and opens it. An unknown name is ignored. Binding the same
// item twice would run both commands, since connect adds to the earlier connection and does not
// replace it.
void frmMapEditor::Bind_Menu_Command(const QString& name, std::function<void()> command) {
    QAction* a = Menu_Item(name);
    if (!a) return;
    connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
    a->setEnabled(true);
    a->setProperty("zv_awaiting", QVariant());
    bound_commands_.insert(name);
}

bool frmMapEditor::Is_Bound(const QString& name) const { return bound_commands_.count(name) > 0; }

void frmMapEditor::cboMoveSphere_Click() {
    // The editor's own navigator, kept between uses: the output window's
    // picture stays that of its data.
    auto* nav = static_cast<frmSphere*>(Med_Window("frmSphere", [] { return new frmSphere; }));
    // The navigator gets the present map and view on each use, because the kept window may date
    // from another map.
    nav->MapeditorWindow(map_, ctx_.Map_View);
    if (Show_Navigator(this, *nav, ctx_.Map_View)) EditMapping(false);
}

// Returns the window kept under the key and makes it when there is none. med_windows_ owns it, so
// a caller's pointer is good only until Unload_Med_Window or the closing of the editor. The tag
// lets closeEvent find it.
QWidget* frmMapEditor::Med_Window(const std::string& key, const std::function<QWidget*()>& make) {
    std::unique_ptr<QWidget>& w = med_windows_[key];
    if (w && Unload_Asked(w.get())) w.reset();  // its close box unloaded it: made afresh
    if (!w) {
        w.reset(make());
        w->setProperty("Tag", "MED");
    }
    return w.get();
}

void frmMapEditor::Unload_Med_Window(const std::string& key) { med_windows_.erase(key); }

std::string frmMapEditor::mnuFileCareer_Caption(int i) const {
    // An index outside the list gives an empty text.
    return i >= 0 && size_t(i) < mnuFileCareer.size() ? mnuFileCareer[size_t(i)]->text().toStdString() : "";
}

void frmMapEditor::cmdNodePrint_Click() {
    State_.NodePrint_F = !State_.NodePrint_F;
    // The caption names what the next press will do, not the present state.
    cmdNodePrint->setText(QString::fromUtf8(State_.NodePrint_F ? "端点非表示" : "端点表示"));
    EditMapping(false);
}

void frmMapEditor::cmdPrintObjectName_Click() {
    State_.Obj_Name_F = !State_.Obj_Name_F;
    cmdPrintObjectName->setText(QString::fromUtf8(State_.Obj_Name_F ? "オブジェクト名非表示" : "オブジェクト名表示"));
    EditMapping(false);
}

void frmMapEditor::cmdN_A_Click() {
    // Switches the editing target between normal and aggregated objects. MapEdit_Start shows the
    // button only for a map that has aggregated groups.
    State_.Targets.ObjGroupType = State_.Targets.ObjGroupType == ObjGroup_Normal ? ObjGroup_Aggregated : ObjGroup_Normal;
    EditMapping(false);
}

// The map editor window frmMapEditor: the map being edited drawn on the map
// canvas with the editor's own drawing context, the tool strip, the view
// tools (whole view, zoom tool, wheel, map drag), the range popup, the
// compass drag, the scale by two points, the map file commands with the
// checks before saving, the map precision and the time-space switch.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "common/program_settings.h"
#include "draw/draw_context.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "mapops/import_session.h"
#include "editor/save_check.h"
#include "editor/two_point.h"
#include "editorwindow/ui/map_editor_tools.h"
#include "mapdata/map_load.h"
#include "styles/style_presets.h"

class Map_Canvas_View;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QProgressBar;
class frmSclInput;
class Compass_Picture;
class frmMapEditorPanel;
class Background_View;

// What the editor works on, owned by the program.
// Saves the edited map as the editor's save commands do (save-as when
// asked or when it has no file yet), the file put at the top of the recent
// maps; true when it was written, the record then holds its file and state.
bool Save_Edited_Map(QWidget* owner, Map_Data& map, Editor_Map_Record& record, bool save_as,
                     const Name_Match_Rules& rules, Program_Settings* settings, ProgressLabel* progress);
// Before edits would be lost: asks whether to save them (Yes, No, Cancel)
// when there are any.  True when the caller may go on (nothing to lose,
// saved, or No); false on Cancel or when the save did not take place.
bool Settle_Unsaved_Map_Edits(QWidget* owner, Map_Data& map, Editor_Map_Record& record, const Name_Match_Rules& rules,
                              Program_Settings* settings, ProgressLabel* progress = nullptr);

struct Map_Editor_Env {
    Map_Data* Map = nullptr;  // the map being edited
    Program_Settings* Settings = nullptr;
    MapFile_Folders* Folders = nullptr;
    Name_Match_Rules Rules;
    const Draw_Context* Draw = nullptr;  // the program's context: mark shapes and fonts come from it
    // The program's style presets: the line presets that convert old map
    // files' line styles and the default mark and font of a new compass.
    const Style_Presets* Styles = nullptr;
    std::function<void()> Closed;        // the editor closed: the main window shows again
    // The program's options dialog; true when it closed with OK.
    std::function<bool()> Show_Options;
    // The program's record of the edited map; null: the editor keeps its own.
    Editor_Map_Record* Record = nullptr;
};

class frmMapEditor : public QMainWindow, public Map_Editor_Host, private Editor_Tool_Host {
public:
    explicit frmMapEditor(Map_Editor_Env env, QWidget* parent = nullptr);
    ~frmMapEditor() override;

    // The public variables shared with the editing panel and the dialogs.
    Map_Editor_State State_;
    std::string MapFile_Path;
    // The reference points A and B of the two-point tools.
    TwoPoint_RefPoints RefPoints;

    // Form_Load step 5: a map file named on the command line (no recent-file
    // entry).
    void Open_Command_Line_Map(const std::string& path);
    // Loads a map file (Part of the file commands): true when it was read.
    bool MapFile_Read(const std::string& path, const std::string& name);
    // Edits of the map not saved yet, and the question before they would
    // be lost (see Settle_Unsaved_Map_Edits).
    bool Has_Unsaved_Edits();
    bool Settle_Unsaved_Edits();
    // The map as it is counts as saved (read, saved, or left as it was).
    void Mark_Map_Saved();
    // Map_Editor_Host
    Map_Data& Edited_Map() override { return map_; }
    Map_Editor_State& Editor_State() override { return State_; }
    Program_Settings* Editor_Settings() override { return env_.Settings; }
    const Name_Match_Rules& Name_Rules() override { return env_.Rules; }
    std::string& Edited_Map_Path() override { return MapFile_Path; }
    void EditMapping(bool check_line_object_index) override;
    void MapEdit_Start() override;
    void EnableOff() override;
    void EnableOn() override;
    QWidget* Editor_Window() override { return this; }
    Rect_Data Visible_Map_Rect() override { return ctx_.Map_View.Visible_Rect; }
    void Show_Map_Point(Point_Data p) override;

    // Menu and button handlers.
    void mnuNew_Click();
    void mnuReadMapFile_Click();
    void mnuFileCareer_Click(int index);
    void mnuSaveMapFile_Click(int index);
    void mnuTimeMode_Click();
    void mnuMultiSelect_Click(int index);
    void mnuScaleIdokedoSet_Click(int index);
    void mnuMapDetail_Click();
    void cmdPrintAll_Click();
    void cndExpand_Click(int index);
    void cmdMapDrag_Click();
    void cmdNodePrint_Click();
    void cmdPrintObjectName_Click();
    void cmdN_A_Click();
    void optSelecter_Click(int index);
    // The display navigator over the edited map; after OK the view moves.
    void cboMoveSphere_Click();
    // One wheel step (-1 or +1) with the pointer at the picture pixel.
    void m_CWheel_MouseWheel(int step, QPoint pixel);

    // After data were added to the map: the view's full extent becomes the
    // map's extent, and with `show_all` the view shows all of it.
    void Fit_Map_Extent(bool show_all);
    // What the windows of the import menu work on.
    Map_Import_Env Import_Env();
    // An import from the import menu: unless check_addable is off,
    // Check_Data_Addable refuses with its message; then `show` runs the
    // import's window and returns true when it closed with OK (the map is
    // then the imported one, merged through Import_Session).  After OK the
    // file name is emptied, the "MED" window "frmSearch_Object" is closed,
    // editing restarts on the new map and its comment, when there is one,
    // goes to the message window.  Returns whether the import took place.
    bool Run_Import(const std::function<bool()>& show, bool check_addable = true);
    // Connects the menu item to its command and enables it.
    void Bind_Menu_Command(const QString& name, std::function<void()> command);
    // Whether a command was bound to the item.
    bool Is_Bound(const QString& name) const;
    // A window tagged "MED" of the editor: made by `make` on first use, kept
    // between uses, deleted when the editor closes, and made afresh after
    // its close box asked to be unloaded (common/ui/kept_window.h).
    QWidget* Med_Window(const std::string& key, const std::function<QWidget*()>& make);
    // Deletes the "MED" window of the key when it exists.
    void Unload_Med_Window(const std::string& key);

    // The view record (its requested rectangle is the editor's current view)
    // and the progress label of long commands.
    Screen_View& Editor_View() { return ctx_.Map_View; }
    ProgressLabel* Progress() { return progress_.get(); }
    const Map_Editor_Env& Env() const { return env_; }
    const Style_Presets& Styles() const override { return *env_.Styles; }
    // The compass position taken from the compass picture, and redrawn.
    void Refresh_Compass();
    // The object picker frmSearch_Object (the editor's "MED" window).
    bool Pick_Objects(const Object_Pick& pick, std::vector<int32_t>& objects) override;
    // What the editing panel does with a found object, several found objects
    // and a line found by its number; empty until the panel sets them.
    std::function<void(int32_t)> Object_Select;
    std::function<void(const std::vector<int32_t>&)> Multi_Object_Select;
    std::function<void(int32_t)> Line_Select;

    QAction* Menu_Item(const QString& name) const;
    std::string mnuFileCareer_Caption(int i) const;
    Map_Canvas_View* Canvas() const { return picMap; }
    // The editing panel (made with the window).
    frmMapEditorPanel* Panel() const { return panel_; }
    // A gesture of one of the canvas's tools (the window's or the panel's)
    // waits for its release.
    bool Gesture_Running() const;
    // The background image of the view (drawn under the map when shown).
    Background_View& Background() const { return *background_; }
    const QImage& Map_Picture() const { return picture_; }
    const Draw_Context& Context() const { return ctx_; }
    QMenu* Range_Menu() const { return mnuRangeMenu; }
    frmSclInput& Scale_Dialog();
    int Expand_Mode_Value() const { return expand_mode_; }
    bool Map_Drag_Mode() const { return map_drag_mode_; }
    QWidget* Compass() const;

    QWidget* picWork;
    Map_Canvas_View* picMap;
    QPushButton* cmdBack;
    QPushButton* cmdPrintAll;
    QPushButton* cmdMapDrag;
    QPushButton* cndExpand[2];
    QPushButton* cmdN_A;
    QPushButton* cmdNodePrint;
    QPushButton* cmdPrintObjectName;
    QPushButton* cmdEditedSelect;
    QPushButton* cboMoveSphere;
    QPushButton* cmdReDraw;
    QRadioButton* optSelecter[2];
    QPushButton* cmdNew;
    QPushButton* cmdSel;
    QLabel* lblMX;
    QLabel* lblMY;
    QLabel* ProgressLabel_Caption;
    QProgressBar* ProgressLabel_Bar;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class Compass_Picture;
    // Editor_Tool_Host
    Map_Editor_State& State() override { return State_; }
    Rect_Data& View_Rect() override { return ctx_.Map_View.View_Rect; }
    Point_Data To_Map(QPoint pixel) const override;
    const QImage& Picture() const override { return picture_; }
    void Redraw() override { EditMapping(false); }
    void Update_Canvas() override;
    void Show_Coordinates(Point_Data p) override;
    int Expand_Mode() const override { return expand_mode_; }
    void Zoom_Tool_Off() override;
    void Zoom_At(Point_Data p, int mode) override;
    void Press_Map_Drag() override { cmdMapDrag_Click(); }
    void Begin_Shift_Drag(const Map_Mouse_Event& e) override;
    void Show_Range_Menu(const QRect& range, QPoint at) override;
    void Pick(const Map_Mouse_Event& e) override;
    void Scale_Line_Done(Point_Data a, Point_Data b, bool cancelled) override;
    void Wheel_Step(int step, QPoint pixel) override { m_CWheel_MouseWheel(step, pixel); }
    void Reference_Click(Point_Data p, Qt::MouseButton button) override;
    void Paint_Reference_Points(QPainter& p) override;
    void IdoKedo_Set_by_TwoPoints();

    // Reads a map file; a recent-file entry is made when a name is given.
    bool Read_Into_Editor(const std::string& path, const std::string* recent_name);
    void Build_Menus();
    void Build_Tool_Strip();
    void Reset_Editor_Screen();
    void Set_TimeSpaceMode(bool on);
    void Set_FileCareer_Menu();
    void Set_Save_Enabled(bool on);
    // Enables or disables a menu item; one still waiting for its command stays disabled.
    void Set_Item_Enabled(const QString& name, bool on);
    void CompassMark_Print();
    void Compass_Position_Set();
    void Layout_Picture();
    Map_Tool* Current_Tool();
    bool Has_Map() const;

    Map_Editor_Env env_;
    Map_Data& map_;
    Draw_Context ctx_;  // the editor's view, drawing with env_.Styles
    QImage picture_;
    Editor_Zoom_Tool zoom_tool_;
    Editor_Drag_Tool drag_tool_;
    Editor_Idle_Tool idle_tool_;
    Editor_Scale_Tool scale_tool_;
    Editor_Point_Tool point_tool_;
    int32_t next_reference_ = 0;  // the reference point the next click of mode 9 places (0 A, 1 B)
    int expand_mode_ = 0;
    bool map_drag_mode_ = false;
    bool drawing_ = false;
    bool loading_ = true;
    bool minimized_ = false;
    Rect_Data range_map_;
    std::vector<QAction*> mnuFileCareer;
    QMenu* mnuRangeMenu = nullptr;
    Compass_Picture* picCompass = nullptr;
    std::unique_ptr<frmSclInput> scale_dialog_;
    std::unique_ptr<::ProgressLabel> progress_;
    std::map<std::string, std::unique_ptr<QWidget>> med_windows_;
    std::set<QString> bound_commands_;
    frmMapEditorPanel* panel_ = nullptr;  // a child window
    std::unique_ptr<Background_View> background_;
    Editor_Map_Record own_record_;
    Editor_Map_Record& Record() { return env_.Record ? *env_.Record : own_record_; }
    // The record takes the file name the editor has now.
    void Keep_Record() { Record().Path = MapFile_Path; }
};

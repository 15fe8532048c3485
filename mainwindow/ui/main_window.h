// The main window frmSettei: the program's start (its load sequence, the
// first activation with the command line or the start dialogue), the two
// data states, the menu tree and its wiring, drag and drop, minimising
// with the satellite windows, the close question and the orderly end that
// writes the settings.  The menu commands sit beside their subjects:
// mainwindow/ui/commands_file.cpp (data opened, inserted and saved, the
// blank map), commands_edit.cpp (attribute table, map editor, clipboard),
// commands_analysis.cpp, commands_tools.cpp and commands_help.cpp.
//
// The mode panel and the drawing start come with their own work; the
// window keeps their places: the display-kind tabs, the layer and data-item
// choosers and the draw button.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attrdata/open_data.h"
#include "editor/save_check.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/ui/draw_start.h"
#include "mainwindow/update_check.h"

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTabBar;
class frmPrint;
class frmGrid;
class Solo_Mode_Panel;
class Multi_Mode_Panel;
class OverLay_Panel;
class Series_Panel;

class frmMapEditor;

class frmSettei : public QMainWindow {
    Q_OBJECT
public:
    // Runs the load sequence: the settings, the start-up tables, the menus
    // in the no-data state.  `command_line` is acted on at the first
    // activation.
    frmSettei(const Program_Places& places, const std::string& command_line, QWidget* parent = nullptr);
    ~frmSettei() override;

    QTabBar* TabTotalMode;
    QFrame* framTopCargo;
    QGroupBox* FramLayer;
    QComboBox* cboLayer_Menu;
    QLabel* lblData_menu;
    QComboBox* cboData_menu;
    QTabBar* tabLayerMode;
    QGroupBox* FrameODObject;
    QLabel* lblODObject[2];
    QComboBox* cboODObject[2];
    QPushButton* cmdPrintGo;
    QPushButton* cmdMessage;
    QPushButton* cmdConditionInfo;
    QPushButton* cmdBlancMap;
    // The mapping-mode panel of one data item (display type 0).
    Solo_Mode_Panel* Mode_Panel = nullptr;
    // The pages of graph, label and movement datasets (display types 1 to
    // 3), the overlay and series pages of TabTotalMode and the buttons that
    // add the shown display to the current overlay or series set.
    // Null until a display type of them is first shown (Multi_Ready).
    Multi_Mode_Panel* Multi_Panel = nullptr;
    Multi_Mode_Panel& Multi_Ready();
    OverLay_Panel* OverLay_Page = nullptr;
    Series_Panel* Series_Page = nullptr;
    QPushButton* cmdOverLay_Set = nullptr;
    QPushButton* cmdSeriesSet[2] = {};
    // Shows the panel of the current layer's display type and the page of
    // the display kind.
    void Show_Display_Panels();
    // The origin of origin-destination lines of the current item (index 1
    // its layer, 0 its object), the lines' arrow, and the inner data of the
    // symbol modes (0) and the class symbol mode (2), whose button takes
    // the caption returned (empty after Cancel).
    void cboODObject_Click(int index);
    void cmdODArrowSet_Click();
    std::string cmdInnerData_Click(int index);
    // Refills those pages from the data (after a load and a layer change).
    void Refill_Multi_Panels();
    // The input box of the commands that ask for a number (empty: Cancel);
    // the program's asks with a Qt input dialog, tests answer themselves.
    std::function<std::optional<std::string>(const std::string& prompt)> Input_Box;
    // "描画開始" and "白地図".
    void cmdPrintGo_Click();
    void cmdBlancMap_Click();
    void Start_Drawing(bool blank);
    Draw_Start_State Draw_State;

    // The output window, made hidden when first needed (the first data set
    // loaded or the first command that uses it), null before; what it draws
    // from is set after every load.
    frmPrint* Print_Window = nullptr;
    frmPrint& Output_Window();

    // The menu item of that name ("mnuSaveDataFile[1]"), or null.
    QAction* Menu_Item(const std::string& name) const;
    std::vector<QAction*> mnuFileCareer;

    // ---- data states ----
    void Erase_Settei();
    void Init_Data_Panels();
    void Init_Settei_Menu();
    void Init_First_Menu();
    void FileCareer_Set(bool clip);
    // The output view for new data; `keep_view` for data files.
    void Init_Screen_Set(bool keep_view);
    // The indicator buttons beside the draw button.
    void Update_Setting_Buttons();
    // Sets every menu item from the window's state (as without data while
    // the window is in its no-data state).
    void Set_Menu_Enabled(bool no_data = false);

    // ---- the file flows ----
    // The data-opening road with the window's set-up; false when nothing
    // new was loaded.
    bool Open_Data(const Data_Load_Source& source);
    bool Open_Data_File(const std::string& path);
    // Reads the clipboard text as data.
    bool Get_Clipboard_Data();
    // The file menu's data insertion (mnuInsertData): 0 from a file, 1 from
    // the clipboard.
    bool Insert_Data(int index);
    // The open dialog, then the file.
    bool Select_And_Open_Data_File();
    // The data file dialog (for insertion or for reading) until a file that
    // can be read is chosen; false when the user cancels.
    bool Select_Data_File(bool insertion, std::string& path);
    // A file of the recent list (tested for reading first).
    bool Open_Recent_File(int32_t row);
    // True when the loaded data may be and have been discarded.
    bool Confirm_Data_Discard(bool visible_after);
    void Show_Blank_Map();
    // The shapefile menu (main_window_shapefile.cpp): sets read as the
    // data, and a layer written out.
    void Read_Shapefile_Data();
    void Shapefile_Layer_Out();
    // A map and data built apart become the loaded data (the blank map and
    // shapefile roads).
    void Take_Built_Data(Map_Data&& map, Attribute_Data&& ad, const std::string& map_path, int32_t source);
    // The map editor, created on first use; a map file named on the command
    // line or dropped is opened in it.  The main window hides while it runs.
    void Open_Map_Editor(const std::string& map_path = "");
    frmMapEditor* Map_Editor() const;
    void Save_Data_File(int32_t index);
    // The attribute table: 0 new data ("属性データ新規作成", after the
    // question when data are loaded), 1 editing, 2 viewing the loaded data.
    // False when nothing was opened.
    bool Open_Grid_Window(int mode);
    // The table while it is open (null otherwise).
    frmGrid* Grid_Window() const;

    // ---- the first activation ----
    // Done once per run: the command line, else the start dialogue.
    void First_Activation();
    bool First_Activation_Done() const { return first_focus_; }

    // Text (read as clipboard data) or one data file dropped on the window.
    void Drop_Data(const QMimeData& dropped);

    // Windows hidden while the main window is minimised.
    void Add_Satellite_Window(QWidget* w);

    // The program's end from its own code: with `ask` the close question
    // comes first (false when it was answered No).
    bool Unload_Main(bool ask);
    bool Shut_Down() const { return shut_down_; }

    Main_Data& Data() { return data_; }
    const Program_Places& Places() const { return places_; }
    std::string Command_Line;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The output window's dummy object window on the loaded data.
    void Change_Dummy_Objects();
    void Build_Menus();
    void Build_Panel();
    void Connect_Menus();
    void Form_Unload();
    void Run_Start_Dialogue();
    void Show_Version_Window();
    void Open_Web_Page(const std::string& address);
    Data_Load_Questions Questions();
    // The command line's data file read while the window is built
    // (Data_Read_Ahead); the first activation's opening of it takes the
    // data, and drops them otherwise.
    void Read_Ahead(const std::string& command_line);
    std::unique_ptr<Data_Read_Ahead> read_ahead_;
    bool Test_Open(const std::string& path, bool with_path);
    void Drop_Text(const QString& text);
    void Hide_Start_Dialogue();
    void Refill_Object_List();
    void Data_Information();
    void Data_Comment();
    void Measure(bool area);
    void Replace_Object_Name();
    void Copy_Data_To_Clipboard();
    // The analysis menu's buffer, distance, cross table and layer
    // combining dialogs.
    void Open_Analysis(const std::string& item);
    bool Show_Options();  // true when the options were changed (OK)
    void Start_AddIn(int32_t index);
    void Set_Output_Source();
    void Connect_Multi_Menus();
    void Build_Multi_Panels();
    void Place_Multi_Panel();
    double multi_panel_top_ = 1260;  // twips, below the display type tabs
    // The overlay and series pages, built when first needed.
    OverLay_Panel& OverLay_Ready();
    Series_Panel& Series_Ready();

    Program_Places places_;
    Web_Site web_;
    Main_Data& data_;
    std::map<std::string, QAction*> items_;
    std::vector<QPointer<QWidget>> satellites_;
    std::vector<bool> satellite_was_visible_;
    bool minimized_ = false;
    bool first_focus_ = false;
    bool first_scheduled_ = false;
    bool closing_asked_ = false;
    bool ask_on_close_ = false;  // Unload_Main's ask: the close is confirmed first
    bool shut_down_ = false;
    QPointer<QWidget> start_dialogue_;
    QPointer<frmGrid> grid_window_;
    QDialog* shapefile_dialog_ = nullptr;  // kept between uses (a child of the window), unloaded by its close box
    QPointer<frmMapEditor> map_editor_;
    MapFile_Folders editor_folders_;
    // The map editor's file and saved state of the map, kept while the
    // editor is closed; the map is this window's.
    Editor_Map_Record editor_record_;
    // Before the editor's unsaved edits would be lost (the program ends, other
    // data replace the map): asks whether to save them; false: stay.
    bool Settle_Map_Edits();
    void Grid_Committed(bool new_data, bool map_changed);
    std::string setting_message_;
};

// The program's main window while it runs (null before and after).
frmSettei* Main_Window();

// The folder of the running program (the add-in programs sit there).
std::string Program_Folder();

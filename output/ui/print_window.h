// The map output window frmPrint: the map canvas (an off-screen image the
// drawing engine draws on, shown by picMap with the mouse tools of
// Print_Tools), its menus, the buttons over the status bar, and the
// commands that put the map out: the clipboard, image and metafile files,
// the PNG with its world file, printing, the reference windows, the output
// size and the standard-deviation ellipse.
//
// The main window hands it what it draws from (Set_Source) and asks it to
// draw (Draw_Current_Data); every later redraw goes through Re_Mapping.
// Drawing runs on the window's thread without an event loop of its own: a
// redraw asked for while one runs is done once that one has finished,
// never inside it, and a drawing longer than a second shows its progress.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/spatial_index.h"
#include "draw/draw_map.h"
#include "draw/ui/map_canvas.h"
#include "output/metafile_output.h"
#include "output/output_rules.h"
#include "output/print_mode.h"
#include "common/program_settings.h"
#include "output/ui/view_style_dialog.h"
#include "viewrecords/tile_service.h"
#include "viewrecords/screen_setting_records.h"

class Background_View;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QStatusBar;
class RVMap;
class clsWheelMouse;
class ProgressLabel;
class Print_Tools;
struct Print_Session;
struct Web_Export_Window_Source;

// What the output window draws from: the main window's data set and
// settings.  Pointers stay owned by the caller and must outlive the window
// (or the next Set_Source).
struct Print_Window_Source {
    Attribute_Data* Attr = nullptr;
    Map_Data* Map = nullptr;
    Accessory_Setting* Style = nullptr;
    Figure_Lists* Figures = nullptr;
    std::vector<Point_Data>* Legend_Positions = nullptr;
    std::vector<bool>* Legend_Default_Places = nullptr;  // null: legends stay where they are stored
    const Layer_LineKind_Table* LineKind_Table = nullptr;
    Map_Accessory_Drawer* Drawer = nullptr;      // null: the program's accessory drawer
    Draw_Context* Context = nullptr;             // null: Current_Draw_Context
    const Line_Pattern* Default_Line = nullptr;  // for the display checks; null: the style default
    bool Blank_Map = false;
    int32_t* Series_Step = nullptr;  // the step shown in series display
    // The isoline grid of the data, kept between drawings by their owner;
    // null: one of the window's own, stale again with each new source.
    Isoline_Grid* Isoline = nullptr;
    Map_Draw_Options Options;
    float Reprint_Time_Limit = 1;          // seconds (the program's option)
    std::string* Output_Folder = nullptr;  // image output folder; null: one of the window's own
    QWidget* Main_Window = nullptr;        // disabled while a save dialog is open
    Print_Session* Printing = nullptr;     // null: Current_Print_Session
    // The mouse tools: one spatial index per layer (the data row under the
    // mouse), the latitude/longitude print pattern, and who hears of a data
    // item the window adds to a layer.
    std::vector<clsSpatialIndexSearch>* Indexes = nullptr;
    bool Decimal_Degrees = false;
    std::function<void(int32_t layer)> Item_Added;
    // The data set's screen setting snapshots (Attr's Screen_Setting_Num of them).
    std::vector<Screen_Setting_Info>* Screen_Settings = nullptr;
    // What the background image is drawn from and its dialog reads besides
    // the style: the program's folders (the image-set folder), the image
    // sets loaded from it and the tile services.  Null: ones of the
    // window's own (the services: the program's).
    Folder_Setting_Info* Folders = nullptr;
    RVMap* Image_Sets = nullptr;
    const Tile_Service_Tables* Tile_Services = nullptr;
    // The program's option of how many tiles a view may take; null: 3.
    const int16_t* Back_Image_Speed = nullptr;
    // "ダミーオブジェクト・グループ変更": the owner of the data opens the
    // dummy object window and redraws; empty leaves the item disabled.
    std::function<void()> Change_Dummy_Objects;
};

class frmPrint : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    void Set_Source(const Print_Window_Source& source);
    const Print_Window_Source& Source() const { return source_; }

    // The main window's draw command: resets the mouse state, sets the
    // menus, shows the window at its kept place and draws.
    void Draw_Current_Data();
    // The redraw entry of every later drawing.
    void Re_Mapping();
    // cmdInit: resets the mouse state.
    void Press_Init();
    // New data arrived (or the data went): the picture of the old ones is
    // wiped and marked stale, and the mouse tools rest until the next
    // drawing, so nothing reads the old map with the new view.
    void Clear_Picture();
    // Whether the canvas holds a drawing of the data the window shows.
    bool Has_Picture() const { return has_picture_; }
    // Menus that depend on the display settings.
    void Set_Print_Menu_Enabled();

    // The canvas and what its last drawing recorded.
    const QImage& Map_Canvas() const { return canvas_; }
    const Map_Draw_Record& Record() const { return record_; }
    Draw_Context& Context() const;
    int32_t Canvas_Width() const;
    int32_t Canvas_Height() const;
    bool Drawing() const { return drawing_; }
    int32_t Drawings_Made() const { return drawings_; }

    // Shared state of the output window.  The mouse mode is the one of the
    // canvas's current tool (Tools()); setting it makes that mode's tool the
    // current one, and the tool keeps what qualifies the mode.
    Print_Mode Mouse_Mode() const;
    void Set_Mouse_Mode(Print_Mode mode);
    int16_t Reprint_Flag = 0;      // -1 while the picture is older than the window or the settings
    double Last_Draw_Time = 0;     // seconds of the last drawing
    int16_t Position_Hint_F = -1;  // -1: the position commands show their hint first

    // The mouse tools and the view, accessory and tool menus.
    Print_Tools& Tools() const { return *tools_; }
    // The status bar shows the pointer's position again, as for new data.
    void Show_Pointer_Position();
    // What the view options dialog edits.
    View_Style_Data Style_Data();
    // Resizes the window so that the canvas is w x h pixels (position 0 in
    // place, 1 centred, 2 top left).
    void Resize_Canvas(int32_t w, int32_t h, int32_t position);

    // The menu commands and buttons.
    void mnuClip_Click();
    void mnuSaveMetaFile_Click();
    void mnuSaveAsWorldFile_Click();
    // The web exports over the current layer as the window shows it.
    void mnuSaveWeb_Click();
    void mnuSaveKML_Click();
    void mnuSaveGoogleMaps_Click();
    // The tile pyramid, drawn block by block through Render_Block.
    void mnuTileMapOut_Click();
    // The map of a rectangle edge to edge into the image (its size), without
    // scale bar, title, legend and compass; the window's view stays.
    bool Render_Block(const Rect_Data& rect, QImage& image);
    void mnuPrinter_Click();
    void mnuReprint_Click();
    // Figure mode on, unless the picture is stale or the figures are hidden.
    void mnuPointingFigure_Click();
    void mnuInstance_Click();
    void mnuViewSize_Click();
    void mnuDaen_Click();
    void cmdSeries_Click(int index);
    void cmdPrintAll_Click();
    void cmdBack_Click();
    // The background button's right click: the background image dialog, and
    // a redraw after OK.
    void cmdBack_Settings();
    // One wheel notch: +1 away from the user (zoom in), -1 towards.
    void Wheel_Zoom(int vector);

    // The folder of the window's image output.
    std::string& Image_Save_Folder() { return Output_Folder(); }
    // The map as the window shows it, drawn anew as a metafile of the canvas's size.
    Metafile_Output View_Metafile(Metafile_Kind kind);

    // Whether the window has data to show, and the accessory drawer it draws with.
    bool Ready() const;
    Map_Accessory_Drawer& Drawer() const;
    // The background image of the style (its sources, the downloads its
    // views need and its dialog); the program's drawer draws from it.
    Background_View& Background() const { return *background_; }

    // Figure mode.  The saved picture of a slot (0 without accessories, 1
    // finished) back on the canvas; the figures and accessories drawn again
    // over picture 0 and kept as picture 1; drawing over the canvas as it is
    // with a pass over the shown data.  Each shows the canvas afterwards.
    bool Restore_Map_Bits(int slot);
    void Redraw_Accessories();
    void Draw_Over(const std::function<void(Map_Draw_Pass& pass)>& draw);
    void Paint_Over(const std::function<void(QPainter& p)>& paint);
    // Called after every redraw while the figure panel edits (figure mode,
    // and the zoom and map drag within it): draws the edited figure again.
    std::function<void()> Redraw_Edit_View;

    // Controls (objectNames as the form's control names).
    Map_Canvas_View* picMap = nullptr;  // shows the canvas; its tool tells Mouse_Mode()
    QLabel* picCover = nullptr;
    QWidget* picSeries = nullptr;
    std::array<QPushButton*, 2> cmdSeries{};
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdInit = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 3> Status_Panels{};
    QLabel* ProgressLabel = nullptr;
    // Menus by name (mnuFile, mnuSaveMetaFile, mnuPlus[0], ...).
    QAction* Menu(const QString& name) const;
    // The reference windows opened by mnuInstance.
    std::vector<QPointer<QWidget>> Instances;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on the status bar shows or hides the pointer's position.
    void StatusBar_PanelClick();
    class Progress;
    Web_Export_Window_Source Web_Source();
    void Build_Menus();
    QAction* Add_Item(QMenu* menu, const char* name, const char* caption);
    void Arrange();
    void Refit_View();
    bool Draw_Now();
    Map_Draw_Data Draw_Data();
    bool Refused(Output_Command command);
    void Store_Position();
    void Place_Window(const Print_Window_Position& twips);
    std::string& Output_Folder();
    Print_Session& Session() const;
    void Show_Draw_Messages(const Map_Draw_Result& r);

    Print_Window_Source source_;
    QImage canvas_;
    Map_Draw_Record record_;
    std::vector<Point_Data> own_positions_{Point_Data{}};
    std::string own_output_folder_;
    Isoline_Grid own_isoline_;
    std::unique_ptr<Progress> progress_;
    std::unique_ptr<::ProgressLabel> download_progress_;
    std::unique_ptr<Background_View> background_;
    mutable std::unique_ptr<Map_Accessory_Drawer> own_drawer_;
    std::unique_ptr<clsWheelMouse> wheel_;
    std::vector<QAction*> actions_;
    bool tag_first_ = true;  // the window places itself or is loading
    bool drawing_ = false;
    bool has_picture_ = false;
    bool redraw_pending_ = false;
    int32_t drawings_ = 0;
    Print_Tools* tools_ = nullptr;  // a child of the window
};

// A reference window frmInstance: a fixed copy of the canvas.
QWidget* New_Instance_Window(const QImage& picture, const QString& caption, QWidget* owner);

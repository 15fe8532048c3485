// The grid control's form: its constituent controls (tab strip, grid
// frame, drawing surface, scroll bars, edit boxes, menus, timer) and the
// handlers that connect the user's mouse, keys and wheel to the grid's
// logic.  nwGrid is its public face.
#pragma once

#include "nwGrid/grid_editing.h"
#include "nwGrid/grid_settings.h"
#include "nwGrid/grid_sheets.h"
#include "nwGrid/grid_view.h"
#include "nwGrid/ui/nw_grid.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAction;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;
class QWidget;

// Buttons and answers of the control's message boxes.
using Box_Buttons = nwGrid::Box_Buttons;
using Box_Answer = nwGrid::Box_Answer;

class Grid_Control : public QObject {
public:
    explicit Grid_Control(nwGrid* owner);
    ~Grid_Control() override;

    // The host's message box (nwGrid::Set_Message_Box), empty for the built-in one.
    static nwGrid::Message_Box_Function Host_Message_Box;
    // The host's clipboard reader (nwGrid::Set_Clipboard_Text), empty for QClipboard::text().
    static nwGrid::Clipboard_Text_Function Host_Clipboard_Text;

    // The state of the control.
    Grid_Sheets Sheets;
    Grid_Settings Settings;
    Grid_Settings DefaultSettings;
    Undo_Record UndoRecord;
    int32_t EditX = 0, EditY = 0;  // cell of the last click release or key move
    bool ButtonDown = false;
    int32_t AutoScrollX = 0, AutoScrollY = 0;
    int32_t ResizeKind = Border_None;
    Border_Hit Resize;
    bool ResizeFirstMove = false;
    int64_t Cells_Drawn = 0;  // cells painted since the control was made

    // Message and input boxes; tests replace them with scripted answers.
    // The message box is the host's program-wide one when it installed one.
    nwGrid::Message_Box_Function Message_Box;
    std::function<std::optional<QString>(const QString& prompt, const QString& answer)> Input_Box;

    // Constituent controls, named as the form names them.
    QWidget* picTabCursor;
    QWidget* picTabIn;
    QTabBar* SSTab;
    QPushButton* cmdTabCursor[2];
    QLineEdit* txtLayerName;
    QWidget* picGridFrame;
    QWidget* picGrid;
    QScrollBar* VscrollGrid;
    QScrollBar* HScrollGrid;
    QLineEdit* txtTextBox;
    QTimer* TimerMouse;
    QMenu* mnuGridRightButton;
    QAction* mnuUndo;
    QAction* mnuBaseMenu[3];
    QAction* mnuRowColNumber[2];
    QMenu* mnuInsertRow;
    QAction* mnuGridRightMenuInsertRow[2];
    QMenu* mnuInsertCol;
    QAction* mnuGridRightMenuInsertCol[2];
    QAction* mnuRowHeight;
    QAction* mnuColWidth;
    QAction* mnuDeleteRow;
    QAction* mnuDeleteCol;
    QMenu* mnuTabRightButton;
    QAction* mnuTabRightMenu[4];
    QMenu* mnuTabRightMenuMoveMenu;
    QAction* mnuTabRightMenuMove[4];
    QMenu* mnuTabRightMenuInsertMenu;
    QAction* mnuTabRightMenuInsert[2];

    // The picture the surface shows; painting draws into it.
    QImage Picture;

    // Storage and lifecycle.
    void Clear();
    void InsertLayer(const QString& name, int32_t at, const Layer_Shape& shape);
    void Show();
    void Apply_Setting(std::string_view name, const QVariant& value);
    static QVariant Setting(const Grid_Settings& settings, std::string_view name);
    void Apply_Captions();
    void Structure_Changed(int32_t layer);

    // Layout and painting.
    void LayoutFrame();
    void LayoutGrid();
    void PaintGrid(int32_t mode);
    void SyncScrollBars();
    void ShowEditBox(int32_t x, int32_t y);
    int32_t Tab_Width() const;

    // Editing, clipboard, undo and commands.
    void CommitEdit();
    void End_Edit(bool commit);
    void Raise(const Event_List& events);
    void Set_Undo_Caption(const QString& caption);
    void ForgetUndo();
    void UpdateMenuStates();
    void CopySelection();
    void Paste_Clipboard();
    void Cut();
    void Grid_Clear();
    void UndoLastChange();
    void Insert_Bands_At_Selection(bool rows, int32_t position);
    void Delete_Selected_Bands(bool rows);
    void Band_Count_Command(bool rows);
    void Band_Size_Command(bool rows);

    // Tabs.
    void RebuildTabs();
    void Select_Tab(int32_t index);
    void SSTab_Click(int32_t index);
    void Switch_Work(int32_t index);
    void BeginLayerRename();
    void End_Rename();
    void Move_Layer_Command(int32_t index);
    void Delete_Layer_Command();
    void Scroll_Tabs(int32_t index);

    // Search.
    void Find(const QString& pattern, bool backward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Surface_Event(QEvent* event);
    bool Edit_Box_Key(QKeyEvent* event);
    void Mouse_Down(QMouseEvent* event);
    void Mouse_Move(QMouseEvent* event);
    void Mouse_Up(QMouseEvent* event);
    bool Key_Down(QKeyEvent* event);
    void Wheel(QWheelEvent* event);
    void Cell_Tooltip(QHelpEvent* event);
    void Auto_Scroll();
    void Drag_Resize_Line(int32_t x, int32_t y);
    void Build_Menus();
    int32_t Twips(int32_t twips) const;

    nwGrid* q;
    int32_t shown_tab_ = 0;     // the tab whose layer is shown
    bool tab_off_ = false;      // tab changes made by code do not switch layers
    bool ending_edit_ = false;  // the edit box is being closed
    int32_t rename_index_ = 0;  // layer whose name the rename box edits
    int32_t wheel_delta_ = 0;
    int32_t rubber_pos_ = 0;
    QImage grid_back_;  // the picture while a border is dragged
};

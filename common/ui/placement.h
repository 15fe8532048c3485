// Placing windows and handling the standard controls in one way everywhere:
// dialogs open next to the mouse cursor and stay on the screen, floating
// panels stay above others, combo boxes get drop-downs wide and tall enough,
// list and check-box groups read as Boolean arrays, a chosen file shows in a
// label.  Positions and sizes of the forms are designed in twips and placed
// through the screen's twips per pixel.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/window_placement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPixmap;
class QRect;
class QRadioButton;
class QTreeWidget;
class QWidget;

// Reads the primary screen's twips per pixel into Twips_Per_Pixel_X and _Y
// (once, at start-up).
void Init_Twips_Per_Pixel();

// Places a control by its design place in twips.
void Place_Twips(QWidget* w, double left, double top, double width, double height);
// Sets the client size of a form from twips.
void Size_Twips(QWidget* w, double width, double height);

// The available area (pixels) of the screen holding the point.
Screen_Area Available_Screen_Area(const QPoint& point);

// A form next to the mouse cursor: centred on it with centre -1, else just
// right of it; kept on the screen (common/window_placement.h).
void Form_Position_at_Cursor(QWidget* form, int16_t centre);
// A form centred on its screen.
void Form_Center(QWidget* form);

// Moves a top-level window so that its frame lies on the available area of
// the screen it is on (Keep_Frame_On_Screen).
void Keep_Window_On_Screen(QWidget* window);
// Puts a top-level window's frame (title bar included) at the point, on its
// screen, now and again once the window manager has framed it after it was
// shown: the frame counts once the manager has framed the window at this
// opening and as it reports it (on X11 its _NET_FRAME_EXTENTS on a mapped
// window; elsewhere the platform's frame of an exposed window), not as Qt
// first learnt it (a manager that places
// the window's inside at a point asked before the frame existed would shift
// it by the frame), so a window whose place is kept between runs neither
// creeps by its frame nor opens with its title bar off the screen.
void Place_Frame_Once_Framed(QWidget* window, QPoint frame_top_left);
// True from Place_Frame_Once_Framed until the window's frame is where it
// was asked for, the window hid, or the placer gave up (after its last
// move, or shown a minute without being framed there).
bool Frame_Placement_Pending(const QWidget* window);
// While a placement is pending: what its placer saw at its last look (not
// yet mapped, the frame where, wanted where) and how many looks, moves and
// polls it made; empty when none is pending.
std::string Frame_Placement_Report(const QWidget* window);
// From now on, at each opening the window's frame goes where it was when
// the window closed, or where the window was put since, on its screen,
// once the window manager has framed it (Place_Frame_Once_Framed): a
// window opened again neither creeps by its frame nor lets a dialog that
// Qt centres at each opening jump.  Once per window; more calls do nothing.
void Keep_Frame_Between_Openings(QWidget* window);

// Moves a top-level window beside another one's frame, on the screen
// (Frame_Place_Beside).
void Place_Beside_Window(QWidget* window, const QWidget* other);

// Moves a floating panel beside an item (a rectangle in global pixels),
// never over the widget `keep_clear` (a tool strip; may be null) and
// wholly on the screen, its title bar included (Panel_Place_Beside_Item).
// A panel not shown yet is taken with a frame like its owner's.
void Place_Panel_Beside_Item(QWidget* panel, const QRect& item, const QWidget* keep_clear);

// Mode 0 always on top, 1 no longer always on top, 2 raised to the top of
// the ordinary windows (and activated), 3 lowered to the bottom; any other
// mode acts as 2.
void Set_Window_ZOrder(QWidget* form, int32_t mode);

// The drop-down list as wide as the widest entry (plus 20 pixels when an
// entry is wider than the box).
void Set_Combo_DropWidth(QComboBox* combo);
// The drop-down list tall enough for `count` entries.
void Set_Combo_ListCount(QComboBox* combo, int32_t count);

// After the entry at `removed` was taken out: selects the entry now there,
// or the last one; nothing on an empty list.
void Set_ListIndex_After_Delete(QListWidget* list, int32_t removed);
// Every entry selected (or not); the list is hidden while it changes.
void List_Select_All(QListWidget* list, bool value);
// The input method mode of a text box: 1 on, 2 off.  Off asks for Latin
// input only as a preference: the box keeps taking input-method text, so
// the user can always switch the input method on in it.
void Set_IME_Mode(QWidget* box, int32_t mode);
int32_t Get_IME_Mode(const QWidget* box);
// One flag per entry; an empty list gives one false.
std::vector<bool> Get_List_Selected(const QListWidget* list);
// Calls `changed` for each entry whose selection turned on or off, however
// it turned: a click, the Space or arrow keys, a drag over the list or the
// program.  A change the handler makes itself (taking back a refused
// choice) is not reported again.
void On_Entry_Selection(QListWidget* list, std::function<void(QListWidgetItem* entry, bool selected)> changed);
// One flag per box: true only when ticked (greyed counts as not).
std::vector<bool> Get_CheckBox_Values(const std::vector<QCheckBox*>& boxes);
// The index of the first existing, selected option button; -1 when none.
int32_t Get_Option_Index(const std::vector<QRadioButton*>& options);
// True when the control exists (a control array may have gaps).
inline bool Check_Control_Exists(const QWidget* control) { return control != nullptr; }
// The position of the selected item, the last of several; -1 when none.
int32_t Get_ListView_Selected(const QTreeWidget* list);
// The drag cursor over the control: the icon given, or the system's drag
// cursor when there is none.
void Set_Drag_Cursor(QWidget* control, const QPixmap& icon);

// Lets the user choose one file of the extension (a save dialog with
// save_flag -1) and shows its name in the label, its full path in the
// label's "Tag" property; a typed name without any "." gets "." and the
// extension on its path.  False, the label unchanged, when cancelled.
bool Select_File_to_Label(QWidget* owner, QLabel* label, const std::string& extension, const std::string& folder,
                          const std::string& title, int16_t save_flag);

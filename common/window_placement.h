// Where windows go: message boxes and dialogs next to the mouse cursor,
// forms centred on the screen, kept on the screen's available area.  Pure
// arithmetic on rectangles, so that it is tested without a screen; the
// windows' library feeds it the cursor and the screen.
//
// All values of one call are in one unit (pixels or twips).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A screen's available area (without panels and docks).
struct Screen_Area {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

struct Window_Place {
    double Left = 0;
    double Top = 0;
};

// The top left corner of the next message box, in pixels: 5 pixels right of
// and below the cursor, but at least 260 pixels from the right edge and 150
// from the bottom edge of the screen, and never left of or above it.
Window_Place MsgBox_Place_at_Cursor(double cursor_x, double cursor_y, const Screen_Area& screen);

// A form next to the cursor (cursor, form size and screen in one unit):
// vertically centred on the cursor; horizontally centred on it with
// `centre` set, otherwise starting a tenth of its width right of it.  A form
// that would pass the right edge goes to the left of the cursor (its right
// edge a tenth of its width before it), one that would pass the bottom edge
// goes above the cursor; it is then kept inside the screen's left and top.
Window_Place Form_Place_at_Cursor(double cursor_x, double cursor_y, double form_width, double form_height, bool centre,
                                  const Screen_Area& screen);

// A form centred on the screen; nothing is clamped.
Window_Place Form_Place_Center(double form_width, double form_height, const Screen_Area& screen);

// A window's frame (its title bar included) at (left, top) moved as little
// as it takes to lie on the screen: right and bottom edges inside where the
// frame fits, and the top-left corner never left of or above the screen, so
// the title bar can always be reached.
Window_Place Keep_Frame_On_Screen(double left, double top, double width, double height, const Screen_Area& screen);

// A window's frame beside another window's frame `other` (a rectangle in
// the same unit): right of it, top edges level, when it fits on the screen
// there; else left of it; else below it, left edges level; else above it;
// else at the screen's right edge.  Kept on the screen
// (Keep_Frame_On_Screen).
Window_Place Frame_Place_Beside(const Screen_Area& other, double width, double height, const Screen_Area& screen);

// A floating panel's frame (width and height of the frame in `frame`, its
// title bar included) beside an item it edits (a rectangle on the screen):
// where it stands when that already keeps clear of the item and of
// `keep_clear` (the tool strip of the window it works for) and lies wholly
// on the screen, so it does not jump from item to item; else right of the
// item, else left of it, at its present height, else just below the strip,
// level with the item or at the screen's bottom; always wholly on the
// screen.  When no such place keeps clear of the item, the strip still is.
Window_Place Panel_Place_Beside_Item(const Screen_Area& frame, const Screen_Area& item, const Screen_Area& keep_clear,
                                     const Screen_Area& screen);

// The stacking a window is asked for: 0 always on top, 1 no longer always
// on top, 2 top of the ordinary windows, 3 bottom; any other mode acts as 2.
enum class Z_Order { Topmost = 0, Not_Topmost = 1, Top = 2, Bottom = 3 };
Z_Order Z_Order_from_Mode(int32_t mode);

// The width of a combo box's drop-down list in pixels: the box's own width,
// or, when an entry is wider, the widest entry plus 20 pixels.
int32_t Combo_Drop_Width(int32_t box_width, const std::vector<int32_t>& entry_widths);

// The entry to select after the entry at `removed` was taken out of a list
// that now holds `count` entries: the one now at that place, or the last
// one; -1 (select nothing) for an empty list.
int32_t ListIndex_After_Delete(int32_t removed, int32_t count);

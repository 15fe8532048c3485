// Message boxes: every box of the program goes through one interface, with
// its buttons, icon and default button, returning the button pressed.  The
// program installs the Qt implementation; tests install a scripted one
// (common/ui/testing) that records each text and answers from a queue.
//
// Boxes carry the product name as title.  A box opens next to the mouse
// cursor only when the caller armed that first (MsgBox_Position_Set); the
// arming lasts for the next box only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum class Box_Buttons { OK, OK_Cancel, Yes_No, Yes_No_Cancel, Retry_Cancel };
enum class Box_Icon { None, Exclamation, Critical, Question, Information };
enum class Box_Answer { OK, Cancel, Yes, No, Retry };

struct Box_Request {
    std::string Text;
    Box_Buttons Buttons = Box_Buttons::OK;
    Box_Icon Icon = Box_Icon::None;
    int32_t Default_Button = 0;  // 0 the first button, 1 the second, 2 the third
    bool At_Cursor = false;      // next to the mouse cursor, else where the system puts it
    std::string Title;           // the box's title; empty: the product name
};

class Message_Box {
public:
    virtual ~Message_Box() = default;
    virtual Box_Answer Show(const Box_Request& request) = 0;
};

// The product name, the title of every box.
extern const char* const Product_Name;

// The installed implementation (the Qt one until another is installed).
Message_Box& Current_Message_Box();
// Installs an implementation and returns the previous one (null for the
// built-in Qt one).
std::unique_ptr<Message_Box> Install_Message_Box(std::unique_ptr<Message_Box> box);

// Routes the message boxes of every grid control (nwGrid) through the
// installed implementation; the program calls it once at start.
void Install_Grid_Message_Box();

// The answer a box gives when its default button is taken.
Box_Answer Default_Answer(const Box_Request& request);

// Arms the placement of the next box at the mouse cursor.
void MsgBox_Position_Set();

// Shows a box through the installed implementation; it opens at the cursor
// when the placement was armed (which it consumes).
Box_Answer MsgBox(const std::string& text, Box_Buttons buttons = Box_Buttons::OK, Box_Icon icon = Box_Icon::None,
                  int32_t default_button = 0);

// The common one-button box at the cursor: kind 1 the exclamation icon, 2
// the stop icon, any other kind no icon.
void Show_MsgBox(const std::string& text, int32_t kind);

// The text of a failed file operation with the exclamation icon, at the
// system's place; an empty text (a dialog closed with Cancel) shows nothing.
void Error_Message(const std::string& text);

// The mouse cursor position in screen twips.
void Get_Cursor_Position(float& x, float& y);

class QMessageBox;
class QWidget;
// The room a box's title takes in its title bar, in pixels.
int Title_Room(const QWidget& box);
// Title, text, icon, buttons and default button of the request; the box is
// at least as wide as its title needs.
void Prepare_Message_Box(QMessageBox& box, const Box_Request& request);
// A text taller or wider than fits the screen (a list of hundreds of
// objects, texts or files) scrolls inside the box (`scrMessageText`), whose
// buttons then stay on the screen.
struct Screen_Area;
void Fit_Message_Text(QMessageBox& box, const Screen_Area& screen);

// The Qt implementation: QMessageBox, moved next to the cursor (kept 260
// pixels from the right and 150 from the bottom of the screen) when asked.
class Qt_Message_Box : public Message_Box {
public:
    Box_Answer Show(const Box_Request& request) override;
};

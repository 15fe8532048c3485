// What the edit session asks of the user and of the desktop: message boxes
// and questions, the list choice, the clipboard and the message window.
// The editing panel implements it with its boxes and Qt's clipboard; tests
// script it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Panel_Buttons { OK, Yes_No, Yes_No_Cancel };
enum class Panel_Icon { None, Exclamation };
enum class Panel_Answer { OK, Yes, No, Cancel };

struct Panel_Box {
    std::string Text;
    Panel_Buttons Buttons = Panel_Buttons::OK;
    Panel_Icon Icon = Panel_Icon::None;
    bool At_Cursor = false;  // next to the mouse cursor, else where the system puts it
};

class Panel_Port {
public:
    virtual ~Panel_Port() = default;
    virtual Panel_Answer Ask(const Panel_Box& box) = 0;
    // The list choice window: the chosen index, -1 when cancelled.
    virtual int32_t Choose(const std::string& title, const std::vector<std::string>& items, int32_t preselect) = 0;
    // The clipboard's text; nothing when it did not read (said already) or
    // the user stopped at its code page, which stops the paste silently.
    virtual std::optional<std::string> Clipboard_Text() = 0;
    virtual void Set_Clipboard_Text(const std::string& text) = 0;
    // The modeless message window with its caption.
    virtual void Show_Text(const std::string& text, const std::string& caption) = 0;

    // Shorthands.
    void Tell(const std::string& text, bool exclamation = false, bool at_cursor = false) {
        Ask({text, Panel_Buttons::OK, exclamation ? Panel_Icon::Exclamation : Panel_Icon::None, at_cursor});
    }
    bool Yes(const std::string& text, bool at_cursor = false) {
        return Ask({text, Panel_Buttons::Yes_No, Panel_Icon::None, at_cursor}) == Panel_Answer::Yes;
    }
};

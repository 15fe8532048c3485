/*
 * Turns Qt key codes into the virtual key codes of key_codes.h by searching a small table, then
 * passing letters and digits through unchanged.
 */
#include "nwGrid/ui/qt_keys.h"

#include "nwGrid/key_codes.h"

#include <Qt>

#include <utility>

int32_t Virtual_Key(int qt_key) {
    // Backtab shares the code of Tab, so a caller that must tell them apart also needs the Shift
    // state.
    static constexpr std::pair<int, int32_t> table[] = {
        {Qt::Key_Tab, Key_Tab},
        {Qt::Key_Backtab, Key_Tab},
        {Qt::Key_Return, Key_Enter},
        {Qt::Key_Enter, Key_Enter},
        {Qt::Key_Escape, Key_Escape},
        {Qt::Key_PageUp, Key_Page_Up},
        {Qt::Key_PageDown, Key_Page_Down},
        {Qt::Key_End, Key_End},
        {Qt::Key_Home, Key_Home},
        {Qt::Key_Left, Key_Left},
        {Qt::Key_Up, Key_Up},
        {Qt::Key_Right, Key_Right},
        {Qt::Key_Down, Key_Down},
        {Qt::Key_Delete, Key_Delete},
    };
    for (const auto& [qt, vk] : table)
        if (qt == qt_key) return vk;
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9))
        return int32_t(qt_key);  // Qt's codes of these are the character codes
    return 0;
}

// Key codes of the grid's keyboard handling (the platform's virtual key
// numbers, which the windows map their own keys to) and the control
// characters of the clipboard shortcuts.
#pragma once

#include <cstdint>

constexpr int32_t Key_Tab = 9;
constexpr int32_t Key_Enter = 13;
constexpr int32_t Key_Escape = 27;
constexpr int32_t Key_Page_Up = 33;
constexpr int32_t Key_Page_Down = 34;
constexpr int32_t Key_End = 35;
constexpr int32_t Key_Home = 36;
constexpr int32_t Key_Left = 37;
constexpr int32_t Key_Up = 38;
constexpr int32_t Key_Right = 39;
constexpr int32_t Key_Down = 40;
constexpr int32_t Key_Delete = 46;

// Character codes of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
constexpr int32_t Char_Copy = 3;
constexpr int32_t Char_Paste = 22;
constexpr int32_t Char_Cut = 24;
constexpr int32_t Char_Undo = 26;

// The one table from Qt's keys to the platform virtual key codes that the
// grid's keyboard handling is written in.
#pragma once

#include <cstdint>

// The virtual key code of a Qt::Key, or 0 for keys without one here.
// Letters and digits map to their upper-case character codes.
int32_t Virtual_Key(int qt_key);

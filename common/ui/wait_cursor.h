// The hourglass over every window of the program while a command works:
// shown when the guard is made, taken back by End() or when the guard goes
// out of scope (on an early return too).  Guards nest, as Qt's override
// cursors do.
#pragma once

#include <QGuiApplication>

class Wait_Cursor {
public:
    Wait_Cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wait_Cursor() { End(); }
    Wait_Cursor(const Wait_Cursor&) = delete;
    Wait_Cursor& operator=(const Wait_Cursor&) = delete;

    // The usual cursor again before the scope ends (once; later calls do nothing).
    void End() {
        if (!on_) return;
        on_ = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool on_ = true;
};

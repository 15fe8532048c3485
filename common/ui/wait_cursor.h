// A cursor over every window of the program for a while: the hourglass
// while a command works (its usual use), or the arrow over a question that
// comes in the middle of a busy run.  Shown when the guard is made, taken
// back by End() or when the guard goes out of scope (on an early return
// too).  Guards nest, as Qt's override cursors do.
#pragma once

#include <QGuiApplication>

class Override_Cursor {
public:
    explicit Override_Cursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~Override_Cursor() { End(); }
    Override_Cursor(const Override_Cursor&) = delete;
    Override_Cursor& operator=(const Override_Cursor&) = delete;

    // The cursor under it again before the scope ends (once; later calls do nothing).
    void End() {
        if (!on_) return;
        on_ = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool on_ = true;
};

// The hourglass guard, as most commands name it.
using Wait_Cursor = Override_Cursor;

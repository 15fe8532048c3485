// Mouse wheel and middle-button events of a window.  An instance attached
// to a window watches its wheel and middle-button input (an event filter;
// every event goes on to the window unchanged) and reports three signals:
// MouseWheel(+1 away from the user, -1 towards), MouseWheelButtonUp and
// MouseWheelButtonDown with the position in twips of the window's client
// area.  Wheel reports are gathered into whole notches first, so a touchpad
// swipe gives a step per notch and not one per tiny report.
//
// At most one instance serves a window; while a signal's handler runs,
// further input raises no signals.
#pragma once

#include <QObject>
#include <QPointer>

#include "common/wheel_steps.h"

class QWidget;

class clsWheelMouse : public QObject {
    Q_OBJECT
public:
    clsWheelMouse() = default;
    ~clsWheelMouse() override;

    QWidget* OwnerhWnd() const { return owner_; }

    // Attaches the instance to the window; false, nothing changed, when it
    // is attached already, the window is null or has an instance.
    bool Initialize(QWidget* window);
    // Detaches; nothing when not attached.
    void Terminate();

signals:
    void MouseWheel(int iniVector);
    void MouseWheelButtonUp(float insX, float insY);
    void MouseWheelButtonDown(float insX, float insY);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> owner_;
    bool subclassed_ = false;
    Wheel_Step_Accumulator steps_;
};

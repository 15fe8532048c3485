/*
 * Turns the raw input of one window into wheel steps and middle-button signals through an event
 * filter. A list of attached instances, common to the program, keeps a window from being served
 * twice. Initialize enters the instance there and Terminate takes it out, whether called by the
 * owner, the destructor or the window's own end.
 */
#include "common/ui/wheel_mouse.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "common/twips.h"

namespace {
std::vector<clsWheelMouse*>& Registry() {
    static std::vector<clsWheelMouse*> r;
    return r;
}
// One flag for all instances: input that arrives in a handler's nested event loop is neither
// signalled nor counted towards a notch.
bool busy = false;
}  // namespace

clsWheelMouse::~clsWheelMouse() { Terminate(); }

bool clsWheelMouse::Initialize(QWidget* window) {
    if (subclassed_ || !window) return false;
    for (const clsWheelMouse* other : Registry())
        if (other->owner_ == window) return false;
    owner_ = window;
    Registry().push_back(this);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this] { Terminate(); });
    subclassed_ = true;
    return true;
}

void clsWheelMouse::Terminate() {
    if (!subclassed_) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (owner_) {
        owner_->removeEventFilter(this);
        // Without this, the end of the old window would later detach the instance from a new one.
        disconnect(owner_, nullptr, this, nullptr);
    }
    owner_ = nullptr;
    subclassed_ = false;
    steps_.Reset();
}

bool clsWheelMouse::eventFilter(QObject* watched, QEvent* event) {
    if (busy || watched != owner_) return false;
    busy = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::MiddleButton) {
            const QPointF p = e->position();
            const float x = float(p.x() * Twips_Per_Pixel_X), y = float(p.y() * Twips_Per_Pixel_Y);
            if (event->type() == QEvent::MouseButtonPress)
                emit MouseWheelButtonDown(x, y);
            else
                emit MouseWheelButtonUp(x, y);
        }
        break;
    }
    case QEvent::Wheel: {
        // Two reports of 60 give 0 and then 1; a purely horizontal turn adds 0.
        const int32_t step = steps_.Add(static_cast<QWheelEvent*>(event)->angleDelta().y());
        if (step != 0) emit MouseWheel(step);
        break;
    }
    default: break;
    }
    busy = false;
    return false;
}

// A window kept hidden between uses (OK and Cancel only hide it, so it keeps
// its choices for the next opening) whose close box unloads it: the window
// calls Ask_Unload when its close box closes it, and its keeper makes it
// afresh at the next use when Unload_Asked says so.
#pragma once

#include <QVariant>
#include <QWidget>

// The dynamic property that carries the mark.
inline constexpr const char* Unload_Asked_Property = "zv_unload_asked";

inline void Ask_Unload(QWidget* window) {
    if (window) window->setProperty(Unload_Asked_Property, true);
}

inline bool Unload_Asked(const QWidget* window) { return window && window->property(Unload_Asked_Property).toBool(); }

// A new showing of the window: the mark of an earlier one is gone.
inline void Forget_Unload(QWidget* window) {
    if (window) window->setProperty(Unload_Asked_Property, QVariant());
}

// The GUI application object that fonts and images need, for tests and
// benchmarks that draw headless (offscreen unless QT_QPA_PLATFORM says
// otherwise).
#pragma once

#include <QGuiApplication>

// Makes the application once; the first caller's name stands.  It is kept to
// the end of the process as the program keeps its own: Qt's font caches are
// let go with the process, not in static destruction.
inline void Ensure_Gui_App(const char* name = "zorvela_test") {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[64] = {};
    for (size_t i = 0; i + 1 < sizeof arg0 && name[i]; ++i) arg0[i] = name[i];
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

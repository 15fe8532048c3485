// The set-up every drawing benchmark needs: a headless GUI application for
// fonts and images, and the start-up style defaults.
#pragma once

#include <QGuiApplication>

#include "styles/style_presets.h"

inline void Start_Bench_App() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
    Init_Style_Defaults("ＭＳ ゴシック");
}

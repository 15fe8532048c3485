// A bare Qt program, which searches for plug-ins where Qt does by default:
// the plug-in check's own check (scripts/qt_plugin_places.py).
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return 0;
}

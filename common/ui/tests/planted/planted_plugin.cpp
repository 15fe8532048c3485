// A Qt plug-in that another user could put where Qt looks for plug-ins: it
// offers the platform "zv-planted" and, once loaded, leaves the file
// <its own path>.loaded beside itself.  The plug-in check
// (scripts/qt_plugin_places.py) plants it and looks for that file.
#include <QObject>

#include <dlfcn.h>

#include <cstdio>
#include <string>

class Planted_Plugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "planted_plugin.json")
};

namespace {

__attribute__((constructor)) void Leave_Mark() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&Leave_Mark), &self) == 0 || !self.dli_fname) return;
    if (FILE* mark = std::fopen((std::string(self.dli_fname) + ".loaded").c_str(), "w")) std::fclose(mark);
}

}  // namespace

#include "planted_plugin.moc"

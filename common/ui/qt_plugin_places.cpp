#include "common/ui/qt_plugin_places.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <optional>

#include "common/program_module.h"

namespace {

// The environment variable's value, or none when it is not set.
std::optional<QByteArray> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
}

void Put_Back(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

std::optional<QByteArray>& Saved_Platform_Plugin_Path() {
    static std::optional<QByteArray> saved;
    return saved;
}

}  // namespace

void Keep_Qt_To_Its_Own_Plugins() {
    const QString own = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // A list set before the application object is made stays only in part:
    // the application object takes out of it what Qt had put in before the
    // list was set, and adds the program's folder unless Qt had it already.
    // So Qt first makes its list with the program's folder and the
    // variable's folders in it (through the variable it reads them from,
    // put back at once), and the list set then leaves them all out.
    const std::optional<QByteArray> plugin_path = Variable("QT_PLUGIN_PATH");
    QByteArray with_program = QFile::encodeName(QString::fromStdString(Running_Program_Folder()));
    if (plugin_path && !plugin_path->isEmpty()) with_program += ':' + *plugin_path;
    qputenv("QT_PLUGIN_PATH", with_program);
    QCoreApplication::libraryPaths();
    Put_Back("QT_PLUGIN_PATH", plugin_path);
    QCoreApplication::setLibraryPaths({own});
    // The platform plug-in's folder of the environment is searched while the
    // application object is made, before the routines it calls once it is
    // made (the variable is put back there).
    Saved_Platform_Plugin_Path() = Variable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (Saved_Platform_Plugin_Path()) {
        qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
        qAddPreRoutine([] { Put_Back("QT_QPA_PLATFORM_PLUGIN_PATH", Saved_Platform_Plugin_Path()); });
    }
}

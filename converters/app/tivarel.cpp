// Tivarel: land-price XML files of the national land numerical information
// to one CSV of the tagged attribute format.  No command line.
#include <QApplication>
#include <QStandardPaths>

#include "common/ui/launchers.h"
#include "common/ui/program_style.h"
#include "common/ui/qt_plugin_places.h"
#include "converters/ui/converter_window_parts.h"
#include "converters/ui/land_price_window.h"

int main(int argc, char** argv) {
    Keep_Qt_To_Its_Own_Plugins();
    QApplication app(argc, argv);
    Install_Program_Style(app);
    Apply_UI_Font(app);
    Install_Qt_Translation(app);
    Tivarel_Places places;
    places.Settings_Folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/Zorvela";
    frmKokudoLandPrice window(places);
    Show_Converter_Window(&window);
    return app.exec();
}

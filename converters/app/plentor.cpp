// Plentor: fixed-length text files to CSV by a column layout.  No command
// line, no settings kept between runs.
#include <QApplication>

#include "common/ui/launchers.h"
#include "common/ui/program_style.h"
#include "common/ui/qt_plugin_places.h"
#include "converters/ui/converter_window_parts.h"
#include "converters/ui/fixed_length_window.h"

int main(int argc, char** argv) {
    Keep_Qt_To_Its_Own_Plugins();
    QApplication app(argc, argv);
    Install_Program_Style(app);
    Apply_UI_Font(app);
    Install_Qt_Translation(app);
    frmTestCut window;
    Show_Converter_Window(&window);
    return app.exec();
}

// The program Zorvela: the main window on the user's places, with the first
// argument (a data file or a map file) opened at its first activation.
#include <QApplication>
#include <string>
#include <vector>

#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mainwindow/command_line.h"
#include "mainwindow/program_places.h"
#include "mainwindow/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zorvela");
    Apply_UI_Font(app);
    Install_Qt_Translation(app);
    Init_Twips_Per_Pixel();
    Install_Grid_Message_Box();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const Program_Places places = Default_Program_Places(QCoreApplication::applicationDirPath().toStdString());
    auto* window = new frmSettei(places, Command_Line_From_Arguments(arguments));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

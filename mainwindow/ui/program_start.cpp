#include "mainwindow/ui/program_start.h"

#include <string>
#include <vector>

#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mainwindow/command_line.h"
#include "mainwindow/program_places.h"
#include "mainwindow/ui/main_window.h"

frmSettei* Start_Main_Window(QApplication& app, int argc, char** argv) {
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
    return window;
}

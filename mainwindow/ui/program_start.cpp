/*
 * Brings the program up in two steps and lets it end without a full teardown. What must be settled
 * before Qt exists runs first; then the application is set up and the main window built and shown.
 * That window deletes itself on close, so the quit handler holds it through a guarded pointer.
 */
#include "mainwindow/ui/program_start.h"

#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "accessories/background_tiles.h"
#include "common/memory_pages.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/program_style.h"
#include "common/ui/qt_plugin_places.h"
#include "mainwindow/command_line.h"
#include "mainwindow/program_places.h"
#include "mainwindow/ui/main_window.h"

void Begin_Program_Start() {
    Keep_Qt_To_Its_Own_Plugins();
    // Before Qt and the windows take their memory.
    Prepare_Program_Heap(Program_Heap_Bytes);
    Read_Font_Configuration_Early();
}

frmSettei* Start_Main_Window(QApplication& app, int argc, char** argv) {
    QApplication::setApplicationName("Zorvela");
    Warm_Up_Fonts();
    Install_Program_Style(app);
    Apply_UI_Font(app);
    Install_Qt_Translation(app);
    Init_Twips_Per_Pixel();
    Install_Grid_Message_Box();
    Install_Grid_Clipboard_Text();
    std::vector<std::string> arguments;
    // Starts at 1, since argv[0] is the program and not an argument.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const Program_Places places = Default_Program_Places(QCoreApplication::applicationDirPath().toStdString());
    auto* window = new frmSettei(places, Command_Line_From_Arguments(arguments));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void End_At_Quit_After_Shut_Down(QApplication& app, frmSettei* window, int (*status)()) {
    // aboutToQuit comes before the windows closed at the quit are deleted.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [w = QPointer<frmSettei>(window), status] {
        // The pointer is null once the window is deleted; then, or when Shut_Down() gives false,
        // the ordinary end goes on.
        if (!w || !w->Shut_Down()) return;
        Remove_Tile_Cache_Folders();
        // _Exit flushes no C streams, so buffered output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(status());
    });
}

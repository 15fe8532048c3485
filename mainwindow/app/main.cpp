// The program Zorvela: the main window on the user's places, with the first
// argument (a data file or a map file) opened at its first activation.
#include <QApplication>

#include "common/memory_pages.h"
#include "common/ui/launchers.h"
#include "mainwindow/ui/program_start.h"

int main(int argc, char** argv) {
    // Before Qt and the windows take their memory.
    Prepare_Program_Heap(Program_Heap_Bytes);
    // The fonts' configuration is read beside the making of the application.
    Read_Font_Configuration_Early();
    QApplication app(argc, argv);
    End_At_Quit_After_Shut_Down(app, Start_Main_Window(app, argc, argv), [] { return 0; });
    return app.exec();
}

// The program Zorvela: the main window on the user's places, with the first
// argument (a data file or a map file) opened at its first activation.
#include <QApplication>

#include "mainwindow/ui/program_start.h"

int main(int argc, char** argv) {
    Begin_Program_Start();
    QApplication app(argc, argv);
    End_At_Quit_After_Shut_Down(app, Start_Main_Window(app, argc, argv), [] { return 0; });
    return app.exec();
}

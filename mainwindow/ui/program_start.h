// The start of the program Zorvela: the application's name, fonts and
// translation, the twips, the grid's message box, and the main window on
// the user's places with the arguments as its command line, shown.  The
// program and its start-up benchmark start the same way.
#pragma once

#include <QApplication>

class frmSettei;

frmSettei* Start_Main_Window(QApplication& app, int argc, char** argv);

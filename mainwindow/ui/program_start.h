// The start of the program Zorvela: the application's name, fonts and
// translation, the twips, the grid's message box, and the main window on
// the user's places with the arguments as its command line, shown.  The
// program and its start-up benchmark start the same way.
#pragma once

#include <QApplication>

class frmSettei;

// What main() does first, before the application object is made: Qt kept
// to its own plug-in folder (Keep_Qt_To_Its_Own_Plugins,
// common/ui/qt_plugin_places.h), the heap grown once for what the start allocates (Prepare_Program_Heap,
// common/memory_pages.h), then the fonts' configuration begun on a thread
// of its own beside the making of the application
// (Read_Font_Configuration_Early, common/ui/launchers.h).
void Begin_Program_Start();

frmSettei* Start_Main_Window(QApplication& app, int argc, char** argv);

// The program's end: once the application is about to quit after the main
// window has shut down (settings saved, the map editor's edits settled),
// the tile caches' folders are removed, the standard streams flushed, and
// the process ends with status() at once, without tearing the windows
// down one by one.  When the window has not shut down, the application
// ends as usual.  Only the program's own main() asks for it: tests and
// other hosts keep the normal teardown.
void End_At_Quit_After_Shut_Down(QApplication& app, frmSettei* window, int (*status)());

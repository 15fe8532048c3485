// The launchers of the small dialogs, the font-name check, the recent-file
// menus and the user-interface font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/recent_files.h"

class QAction;
class QApplication;

// The list choice: the entries 0 .. count - 1 under the title, the initial
// index chosen; the chosen index, or -1 after Cancel or the close box (or
// when nothing was chosen).
int32_t Select_from_List(int32_t count, const std::vector<std::string>& items, const std::string& title,
                         int32_t initial_index);

// The thinning tolerances: the point spacing (shown with at most five
// significant digits) and the smallest loop size, each field enabled by its
// flag, the explanation line shown with note_flag -1, the units labelled
// with the map's scale unit.  True after OK, and then only the enabled
// values are read back; false and both unchanged after Cancel.
bool Input_ThinningPoint_Distance(bool distance_flag, bool area_flag, float& distance, float& area, int16_t& note_flag,
                                  const std::string& scale_unit);

// The name itself when a font of that family is installed, else the base
// font of the options.
std::string Check_Font_Name(const std::string& name, const std::string& base_font);

// Applies Recent_File_Menu (common/recent_files.h) to the ten menu items;
// the items of unused rows keep their caption and are disabled, never hidden.
void Set_FileCareer_Menu(const std::vector<QAction*>& items, const std::vector<Recent_Menu_Item>& menu);

// The program's user-interface font: the Japanese Gothic face at 9 points.
void Apply_UI_Font(QApplication& app);

// The font database (the system's font configuration read and the fonts
// listed) set up on a worker thread, begun before the first window is
// built, so that it runs beside the building of the windows instead of on
// the user-interface thread when the first text is measured.  Qt's font
// database is thread-safe; a window that needs it first waits for it.  The
// worker keeps off the CPU the windows' thread runs on while it works
// (Keep_Off_CPU, common/thread_placement.h), so that it runs beside it.
// Once a process.  When the system's font configuration is being read
// early (Read_Font_Configuration_Early), the worker waits for that first.
// Nothing is begun where the process may run on one CPU only (the worker
// would only take turns with the windows' thread): the first text makes
// the database then.  True when the worker was begun.
bool Warm_Up_Fonts();

// The system's font configuration (its files and the fonts' caches: the
// larger part of the font database's making) begun on a thread of its own
// at the start of main(), before the application object is made, so that
// it is read beside the application's own start; Warm_Up_Fonts goes on
// from there.  The locale is set from the environment first, as the
// application object sets it, so that the configuration is read under the
// locale it is read under in any case.  Nothing is begun (and Qt reads the
// configuration itself, later) where the process may run on one CPU only
// (the thread would only take turns with the application's start), or
// where the application object may change what it is read with
// meanwhile: a locale whose characters are not UTF-8 (the application
// object changes it), a desktop's start-up notice in the environment
// (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN: the windowing system's
// platform takes it out of the environment), or a Wayland session
// (WAYLAND_DISPLAY: its platform and the desktop's theme may set the
// cursor's variables in the environment).  True when the reading was
// begun; once a process, a later call begins nothing more and tells the
// same.
bool Read_Font_Configuration_Early();

// Waits until the early reading (Read_Font_Configuration_Early) is done,
// when one was begun; returns at once otherwise.  For the thread that
// builds the windows, right before it first measures a text: Qt's font
// database, made for that text, would otherwise read the configuration a
// second time beside the first reading.
void Wait_For_Font_Configuration();

// Qt's own dialogs and buttons (file dialogs, Yes/No, Cancel, colours, page
// set-up) speak Japanese: installs Qt's translation "qtbase_ja" from Qt's
// translation folder.  False when it is not installed (the texts stay
// English).
bool Install_Qt_Translation(QApplication& app);

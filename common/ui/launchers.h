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
// Once a process.
void Warm_Up_Fonts();

// Qt's own dialogs and buttons (file dialogs, Yes/No, Cancel, colours, page
// set-up) speak Japanese: installs Qt's translation "qtbase_ja" from Qt's
// translation folder.  False when it is not installed (the texts stay
// English).
bool Install_Qt_Translation(QApplication& app);

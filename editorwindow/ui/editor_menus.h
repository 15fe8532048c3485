// The map editor's menu tree: the menu bar and its hidden popup menus as one
// table of captions, item names, shortcuts and nesting, and the builder that
// makes the window's menus from it.
#pragma once

#include <vector>

class QMainWindow;
class QMenu;
class QString;

// One row of the tree.  Depth 0 is a menu of the bar (or a popup), 1 its
// items, 2 the items of a submenu, and so on.  A caption "-" is a separator.
// An indexed item is written "name[i]".  The items of popups follow the
// popup's row with depth 1.
struct Editor_Menu_Row {
    int Depth;
    const char* Caption;
    const char* Name;
    const char* Shortcut = "";
};

// The menu bar, in order.
const std::vector<Editor_Menu_Row>& Editor_Menu_Bar();
// The popup menus shown at the cursor by the editor and the editing panel.
const std::vector<Editor_Menu_Row>& Editor_Popup_Menus();

// Makes the menu bar and the popups of the window from the tables.  Every
// item starts disabled and marked as waiting for its command (property
// "zv_awaiting"); frmMapEditor::Bind_Menu_Command connects an item and
// enables it.  The recent-file items are not made here.  Popups are
// children of the window named after their row and returned in order.
std::vector<QMenu*> Build_Editor_Menus(QMainWindow& window);

// The commands each subsystem binds to the map editor's menu items and
// popups, one function per subsystem, called once by the editor window
// after its menus are built.
#pragma once

class frmMapEditor;

// The editing panel's items: the line popups, the object command popup and
// the names from a clipboard list.
void Bind_Panel_Commands(frmMapEditor& editor);

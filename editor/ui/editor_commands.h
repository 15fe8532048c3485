// The menu commands other subsystems bind into the map editor, one function
// per subsystem, called from frmMapEditor's constructor after Build_Menus.
#pragma once

class frmMapEditor;

void Bind_Exchange_Commands(frmMapEditor& editor);

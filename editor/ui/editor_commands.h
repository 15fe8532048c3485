// The editor's commands bound to its menu items and buttons, one function
// per subsystem, called from frmMapEditor's constructor.
#pragma once

class frmMapEditor;

// The line topology commands of the line menu: cutting at crossings,
// shared stretches, node joining and line connection.
void Bind_Topology_Commands(frmMapEditor& editor);
// The edit-target dialog from the tool strip's button: the line page when
// lines are being edited; after OK the select-all item of the object popup
// follows the object type and the map is redrawn with the targets worked out.
void Open_Edit_Targets(frmMapEditor& editor);

// The commands each subsystem binds to the map editor's menu items, one
// function per subsystem, called by frmMapEditor's constructor after its
// menus are built.
#pragma once

class frmMapEditor;

// The importers of public map data (importers/ui).
void Bind_Importer_Commands(frmMapEditor& editor);

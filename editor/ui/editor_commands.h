// The commands other folders' windows add to the map editor's menus: one
// function per subsystem binds its menu items (frmMapEditor's constructor
// calls each after building the menus).
#pragma once

class frmMapEditor;

// The object dialogs: representative points, default attribute data and
// its display, aggregated objects from a table, the name copy and the
// object popup's default values.
void Bind_Object_Dialog_Commands(frmMapEditor& editor);

// The commands of the map editor's menus, bound by subsystem: each binds
// its items to frmMapEditor (Bind_Menu_Command) in one function called
// from the editor's constructor.
#pragma once

class frmMapEditor;

// The whole-map object commands, the datum and coordinate conversions, the
// shift, rotation and thinning, the map information and time lists, the
// object search and the map join.
void Bind_Map_Commands(frmMapEditor& editor);
// The object dialogs: representative points, default attribute data and
// its display, aggregated objects from a table, the name copy and the
// object popup's default values.
void Bind_Object_Dialog_Commands(frmMapEditor& editor);
// The editing panel's items: the line popups, the object command popup and
// the names from a clipboard list.
void Bind_Panel_Commands(frmMapEditor& editor);
// The object group and line kind settings and merges, the name replace and
// the objects the searches select for the multi-object page.
void Bind_Multi_Object_Commands(frmMapEditor& editor);

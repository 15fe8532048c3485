// The commands of the map editor's menus, bound by subsystem: each binds
// its items to frmMapEditor (Bind_Menu_Command) in one function called
// from the editor's constructor.
#pragma once

class frmMapEditor;

// The whole-map object commands, the datum and coordinate conversions, the
// shift, rotation and thinning, the map information and time lists, the
// object search and the map join.
void Bind_Map_Commands(frmMapEditor& editor);
// Elevation: "等高線取得(&C)" (the elevation import window) and
// "SRTM30ファイル分割(&S)" (the SRTM30 division window).
void Bind_Elevation_Commands(frmMapEditor& editor);

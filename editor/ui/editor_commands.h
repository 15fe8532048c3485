// The menu commands that each subsystem's windows bind into the map editor
// (frmMapEditor::Bind_Menu_Command), one function a subsystem, called from
// the editor's constructor right after its menus are built.
#pragma once

class frmMapEditor;

// Elevation: "等高線取得(&C)" (the elevation import window) and
// "SRTM30ファイル分割(&S)" (the SRTM30 division window).
void Bind_Elevation_Commands(frmMapEditor& editor);

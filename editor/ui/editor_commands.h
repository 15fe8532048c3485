// The commands that other folders' windows bring to the map editor's menus:
// one binding function per subsystem, called by frmMapEditor's constructor
// right after its menus are built.
#pragma once

class frmMapEditor;

// Point objects and lines from tables, the projection conversion, the
// grid-square mesh maker and the scanned-map digitiser.
void Bind_GeomInput_Commands(frmMapEditor& editor);

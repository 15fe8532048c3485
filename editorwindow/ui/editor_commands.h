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
// The line topology commands of the line menu: cutting at crossings,
// shared stretches, node joining and line connection.
void Bind_Topology_Commands(frmMapEditor& editor);
// The edit-target dialog from the tool strip's button: the line page when
// lines are being edited; after OK the select-all item of the object popup
// follows the object type and the map is redrawn with the targets worked out.
void Open_Edit_Targets(frmMapEditor& editor);
// Elevation: "等高線取得(&C)" (the elevation import window) and
// "SRTM30ファイル分割(&S)" (the SRTM30 division window).
void Bind_Elevation_Commands(frmMapEditor& editor);
// The importers of public map data (importers/ui).
void Bind_Importer_Commands(frmMapEditor& editor);
// The shapefile import and export and the E00 import.
void Bind_Exchange_Commands(frmMapEditor& editor);
// Point objects and lines from tables, the projection conversion, the
// grid-square mesh maker and the scanned-map digitiser.
void Bind_GeomInput_Commands(frmMapEditor& editor);
// The time-space dialogs: the bulk event table and the panel's period
// dialogs of the object being edited.
void Bind_Time_Commands(frmMapEditor& editor);
// The object group and line kind settings and merges, the name replace and
// the point objects placed by two points.
void Bind_Multi_Object_Commands(frmMapEditor& editor);
// The background image: the tool strip's button (on mouse-down, so the
// right button opens the settings too) and "背景画像設定(&B)".
void Bind_Background_Commands(frmMapEditor& editor);

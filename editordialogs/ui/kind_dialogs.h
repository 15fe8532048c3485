// The map editor's dialogs of object groups and line kinds (Qt Widgets):
// their settings, their merges and the find and replace in object names,
// each over its model in editordialogs/kind_settings.h.  Each opens modally
// over the editor and returns true after OK (or after a merge).
#pragma once

class Map_Editor_Host;

// frmMED_ObjectKind "オブジェクトグループ設定".
bool Show_ObjectKind_Settings(Map_Editor_Host& host);
// frmMED_LineKind "線種設定".
bool Show_LineKind_Settings(Map_Editor_Host& host);
// frmMED_ObjectKindCombine "オブジェクトグループ統合".
bool Show_ObjectKind_Combine(Map_Editor_Host& host);
// frmMED_LineKindCombine "線種統合".
bool Show_LineKind_Combine(Map_Editor_Host& host);
// frmReplaceObjectName "オブジェクト名の置換"; the names change as its
// buttons are pressed.
void Show_Replace_Object_Name(Map_Editor_Host& host);

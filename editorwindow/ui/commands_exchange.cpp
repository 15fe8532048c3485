// The map editor's shapefile import and export and its E00 import.
#include "common/ui/dialog_runner.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "exchange/ui/shape_file_dialog.h"
#include "exchange/ui/shapefile_out_dialog.h"

void Bind_Exchange_Commands(frmMapEditor& editor) {
    editor.Bind_Menu_Command("mnuShapeFile", [&editor] {
        editor.Run_Import([&editor] {
            auto* d = static_cast<frmShapeFile*>(
                editor.Med_Window("frmShapeFile", [&editor] { return new frmShapeFile(&editor); }));
            return Show_ShapeFile_Import(*d, editor.Import_Env());
        });
    });
    editor.Bind_Menu_Command("mnuE00", [&editor] {
        // The same dialog class serves E00 under its own key, so its kept state stays apart from
        // the shapefile window's.
        editor.Run_Import([&editor] {
            auto* d = static_cast<frmShapeFile*>(
                editor.Med_Window("frmE00", [&editor] { return new frmShapeFile(&editor); }));
            // The projection comes from the shapefile window, which is built here, without being
            // shown, when it has not been opened yet.
            auto* shapes = static_cast<frmShapeFile*>(
                editor.Med_Window("frmShapeFile", [&editor] { return new frmShapeFile(&editor); }));
            return Show_E00_Import(*d, shapes->Projection_Choice(), editor.Import_Env());
        });
    });
    editor.Bind_Menu_Command("mnuShapeFileOut", [&editor] {
        // Without settings the dialog starts with an empty folder. It lives on the stack, so
        // nothing chosen in it is kept for the next export.
        Program_Settings* s = editor.Editor_Settings();
        frmShapefileOut d(editor.Edited_Map(), s ? s->Folder_Setting.Folder[Folder_Shape] : std::string());
        Run_Modal(d);
    });
}

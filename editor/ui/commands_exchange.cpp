// The map editor's shapefile import.
#include "editor/ui/editor_commands.h"
#include "editor/ui/map_editor_window.h"
#include "exchange/ui/shape_file_dialog.h"

void Bind_Exchange_Commands(frmMapEditor& editor) {
    editor.Bind_Menu_Command("mnuShapeFile", [&editor] {
        editor.Run_Import([&editor] {
            // The cast is unchecked, so the factory passed under this window name must go on
            // returning a frmShapeFile; a different type here would be undefined behaviour.
            auto* d = static_cast<frmShapeFile*>(
                editor.Med_Window("frmShapeFile", [&editor] { return new frmShapeFile(&editor); }));
            return Show_ShapeFile_Import(*d, editor.Import_Env());
        });
    });
}

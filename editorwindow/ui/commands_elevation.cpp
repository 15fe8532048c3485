/*
 * Binds the two elevation menu items: the mesh import uses a window kept by the editor and goes
 * through its import run, while the SRTM30 item opens its window directly, outside any import run.
 */
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "elevation/ui/elevation_import_window.h"
#include "elevation/ui/srtm30_divide_window.h"

void Bind_Elevation_Commands(frmMapEditor& editor) {
    editor.Bind_Menu_Command("mnuMesh", [&editor] {
        auto* w = static_cast<frmSuchiTizuMesh*>(editor.Med_Window(
            "frmSuchiTizuMesh", [&editor] { return new frmSuchiTizuMesh(editor.Import_Env(), &editor); }));
        // The window opens without the addable test and does its own merge.
        editor.Run_Import([w] { return Show_Elevation_Import(*w); }, false);
    });
    editor.Bind_Menu_Command("mnuSRTM30Conv", [&editor] { Show_SRTM30_Divide(&editor); });
}

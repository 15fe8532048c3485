// The import menu's items of the public map data importers: each opens its
// window, kept between uses, through the editor's import run.

#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "exchange/ui/shape_file_dialog.h"
#include "importers/ui/fgd_window.h"
#include "importers/ui/import_windows.h"
#include "importers/ui/suchi2500_window.h"
#include "importers/ui/xml2500_window.h"
#include "importers/ui/spatial_data_25000_window.h"
#include "importers/ui/national_land_xml_window.h"
#include "importers/ui/national_land_text_window.h"
#include "importers/ui/land_condition_window.h"
#include "importers/ui/land_use_window.h"

namespace {

// Shows a kept import window (the close box unloads it).
bool Show_Kept_Import(frmMapEditor& editor, const char* key, Import_Dialog& w) {
    // The key must be the one the window was made under, as the editor finds the window to unload
    // by it. The result of Show_Import goes back to the import run.
    return editor.Show_Kept_Window(key, w, [&w] { return w.Show_Import(); });
}

// Binds one menu item to one window class. The window is built at the first click, not at binding,
// and found again by its key later. The cast is unchecked, so a key must always go with the same
// class W. The lambdas hold the bare key pointer, which is why callers pass string literals: those
// last as long as the program.
template <typename W> void Bind_Import_Window(frmMapEditor& editor, const char* item, const char* key) {
    editor.Bind_Menu_Command(item, [&editor, key] {
        editor.Run_Import([&editor, key] {
            auto* w = static_cast<W*>(editor.Med_Window(key, [&editor] { return new W(editor.Import_Env(), &editor); }));
            return Show_Kept_Import(editor, key, *w);
        });
    });
}

}  // namespace

void Bind_Importer_Commands(frmMapEditor& editor) {
    Bind_Import_Window<frmSuchi2500>(editor, "mnuSuchiTizuData[0]", "frmSuchi2500");
    Bind_Import_Window<frmSuchi2500XML>(editor, "mnuSuchiTizuData[1]", "frmSuchi2500XML");
    Bind_Import_Window<frmSuchi25000>(editor, "mnuSuchiTizuData[3]", "frmSuchi25000");
    Bind_Import_Window<frmSuchiTizuLandUse>(editor, "mnuSuchiTizuData[2]", "frmSuchiTizuLandUse");
    Bind_Import_Window<frmSuchiTochiJoken>(editor, "mnuSuchiTizuData[4]", "frmSuchiTochiJoken");
    Bind_Import_Window<frmSuchiTizu>(editor, "mnuSuchiTizuData[5]", "frmSuchiTizu");
    Bind_Import_Window<frmSuchi25000GyoseiXML>(editor, "mnuSuchiTizuData[6]", "frmSuchi25000GyoseiXML");
    Bind_Import_Window<frmSuchiTizu500MAN>(editor, "mnuSuchiTizuData[7]", "frmSuchiTizu500MAN");
    Bind_Import_Window<frmKokudoXML>(editor, "mnuKokudoData[1]", "frmKokudoXML");
    Bind_Import_Window<frmKOKUDO>(editor, "mnuKokudoData[0]", "frmKOKUDO");
    // The fundamental geospatial data convert with the projection the shapefile
    // dialog offers in its options.
    editor.Bind_Menu_Command("mnuKibanTizu", [&editor] {
        // Both windows are fetched inside the run, so the shapefile window is built unseen if the
        // user never opened it.
        editor.Run_Import([&editor] {
            auto* w = static_cast<frmKibanTizu*>(
                editor.Med_Window("frmKibanTizu", [&editor] { return new frmKibanTizu(editor.Import_Env(), &editor); }));
            auto* shapes = static_cast<frmShapeFile*>(
                editor.Med_Window("frmShapeFile", [&editor] { return new frmShapeFile(&editor); }));
            // Copied at each opening, not just when the window is built, so a projection changed
            // in the shapefile dialog since the last use takes effect here.
            w->Projection = shapes->Projection_Choice().Projection;
            return Show_Kept_Import(editor, "frmKibanTizu", *w);
        });
    });
}

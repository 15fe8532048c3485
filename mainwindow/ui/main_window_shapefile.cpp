// The main window's shapefile menu: shapefile sets read as the data (each
// dBase table a layer), and a layer written out as a shapefile set.
#include <QPushButton>

#include "attrdata/attribute_env.h"
#include "common/ui/dialog_runner.h"
#include "datagrid/ui/grid_window.h"
#include "exchange/ui/shape_file_dialog.h"
#include "exchange/ui/shapefile_layer_out_dialog.h"
#include "mainwindow/program_state.h"
#include "mainwindow/ui/main_window.h"
#include "styles/style_presets.h"

void frmSettei::Read_Shapefile_Data() {
    activateWindow();
    if (!shapefile_dialog_) shapefile_dialog_ = new frmShapeFile(this);
    Map_Data map;
    Attribute_Data ad;
    const Attribute_Env env{nullptr, data_.Styles,
                            static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    auto* d = static_cast<frmShapeFile*>(shapefile_dialog_);
    const bool done = Show_ShapeFile_Data_Import(*d, map, ad, env, &Current_Program_Settings);
    // The close box unloads the kept window: the next reading starts afresh.
    if (d->Closed_By_Box()) {
        delete shapefile_dialog_;
        shapefile_dialog_ = nullptr;
    }
    if (!done) return;
    if (grid_window_) grid_window_->Unload();
    Take_Built_Data(std::move(map), std::move(ad), "", Source_Shapefile);
    Init_Data_Panels();
    setWindowTitle("Zorvela");
    if (cmdPrintGo->isVisible() && cmdPrintGo->isEnabled()) cmdPrintGo->setFocus();
}

void frmSettei::Shapefile_Layer_Out() {
    frmShapeFileOut_Data d(data_.Attr, data_.Map, Current_Program_Settings.Folder_Setting.Folder[Folder_Shape]);
    Run_Modal(d);
}

/*
 * Lets the user pick a layer and, on OK, turns it into a list of objects and an attribute table
 * for the shared export step. An empty path or a refused overwrite ends the run before that step.
 */
#include "exchange/ui/shapefile_layer_out_dialog.h"

#include <QComboBox>
#include <QGroupBox>

#include "attrdata/attribute_data.h"
#include "attrdata/ui/pickers.h"
#include "common/ui/form_builder.h"
#include "exchange/layer_export.h"

frmShapeFileOut_Data::frmShapeFileOut_Data(const Attribute_Data& ad, const Map_Data& map, const std::string& folder)
    : Shapefile_Out_Dialog("frmShapeFileOut_Data", 3240, map, folder, 3840, 450, 1080, 464), ad_(ad) {
    FramLayer = Put<QGroupBox>(this, "FramLayer", "出力レイヤ", 120, 120, 3600, 780);
    cboLayer = Put_Combo(FramLayer, "cboLayer", false, {}, 120, 330, 3360, 330);
    Set_Layer_List(ad, cboLayer);
    cboLayer->setCurrentIndex(ad.Data_Info.Current_Layer);
    // With a single layer the frame is hidden, but OK still reads the index set above.
    FramLayer->setVisible(ad.Data_Info.Layer_Num != 1);
}

void frmShapeFileOut_Data::cmdOK_Click() {
    const std::string path = Checked_Path();
    if (path.empty()) return;
    const int32_t layer = cboLayer->currentIndex();
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    Make_Layer_Export(ad_, layer, objects, table);
    if (!FileSelect->May_Write()) return;
    // An invalid index, such as -1 from an empty list, gives date -1 instead of indexing Layers.
    const int32_t date = Valid_Layer(ad_, layer) ? ad_.Layers[std::size_t(layer)].Date : -1;
    Export_And_Report(map_, path, objects, date, table, Y_Reverse(), lblCaption);
}

// frmShapeFileOut_Data, "シェープファイル出力": one attribute layer of the
// loaded data written as a shapefile set, its data items as the table and
// the geometry from the data's map.  The dialog stays open after an export.
#pragma once

#include <string>

#include "exchange/ui/export_common.h"

class QComboBox;
class QGroupBox;
struct Attribute_Data;

class frmShapeFileOut_Data : public Shapefile_Out_Dialog {
public:
    frmShapeFileOut_Data(const Attribute_Data& ad, const Map_Data& map, const std::string& folder);

    QGroupBox* FramLayer;
    QComboBox* cboLayer;

    void cmdOK_Click() override;

private:
    const Attribute_Data& ad_;
};

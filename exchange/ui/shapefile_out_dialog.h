// frmShapefileOut, "シェープファイル出力": one object group of the map being
// edited, at a date in time-space mode, written as a shapefile set with the
// objects' names and default attributes as its table.  The dialog stays
// open after an export for another one.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/ui/export_common.h"

class QComboBox;
class QGroupBox;

class frmShapefileOut : public Shapefile_Out_Dialog {
public:
    // The map is read only; folder: where the file selector starts.
    frmShapefileOut(const Map_Data& map, const std::string& folder);

    QGroupBox* Frame1;
    QComboBox* cboObjectGroup;
    QGroupBox* framTime;
    QPushButton* cmdTimeSet;
    QLabel* lblTimeSet;
    int32_t Date = -1;

    void cmdTimeSet_Click();
    void cmdOK_Click() override;
};

// frmSuchi2500XML, the import window of the 2500 spatial data product in
// its XML edition, opened from the map editor's import menu and kept
// (hidden) between uses: the area's folder, its municipalities, the layers
// and the naming options.
#pragma once

#include <array>

#include "importers/ui/import_windows.h"
#include "importers/xml2500.h"

class frmSuchi2500XML : public Import_Dialog {
public:
    explicit frmSuchi2500XML(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox *FramMunicipality, *framGetData;
    QListWidget* lstMunicipality;
    QPushButton *cmdAllSelect, *cmdAllNonSelect;
    std::array<QCheckBox*, 2> chkMunicipality{};
    QCheckBox *chkMunicipalityOption, *chkRail, *chkStation, *chkEKI, *chkWater;
    std::array<QCheckBox*, 2> chkWaterOption{};
    QCheckBox *chkJyoti, *chkTatemono;
    std::array<QCheckBox*, 2> chkTetemonoOption{};
    QCheckBox *chkGaiku, *chkRoad, *chkRoadOption;
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    // Reads the folder's administrative file and lists its municipalities.
    bool Set_Municipality_List();
    void cmdOK_Click();
    // What the folder offers (its administrative staging included).
    const Xml2500_Folder& Folder() const { return folder_; }

private:
    Map_Import_Env env_;
    Xml2500_Folder folder_;
};

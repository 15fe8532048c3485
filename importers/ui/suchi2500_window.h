// frmSuchi2500: the import window of the 1:2500 maps in their own format
// (数値地図2500（空間データ基盤）独自形式版), opened from the map editor's
// import menu and kept (hidden) between uses.
#pragma once

#include <array>

#include "importers/suchi2500.h"
#include "importers/ui/import_windows.h"

class QListWidget;

class frmSuchi2500 : public Import_Dialog {
public:
    explicit frmSuchi2500(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox *Frame1, *framGetData;
    QListWidget* lstMunicipality;
    QPushButton *cmdAllSelect, *cmdAllNonSelect;
    std::array<QCheckBox*, 2> chkMunicipality{};
    QCheckBox *chkMunicipalityOption, *chkRail, *chkStation, *chkWater, *chkRoad, *chkOthers, *chkOthersOption;
    std::array<QCheckBox*, 2> chkWaterOption{}, chkRoadOption{};
    Progress_Line* ProgressLabel;
    QPushButton *Command1, *cmdCancel, *cmdHelp;

    // Fills the list with the municipality names below the folder.
    void Read_Municipality_Names();
    // The check boxes as the import run reads them.
    Suchi2500_Options Options() const;
    void Command1_Click();

private:
    Map_Import_Env env_;
};

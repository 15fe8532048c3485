// frmSuchi25000: the window of the 1:25,000 spatial data set in XML, opened
// from the map editor's import menu and kept (hidden) between uses.
#pragma once

#include <array>

#include "importers/ui/import_windows.h"

class frmSuchi25000 : public Import_Dialog {
public:
    explicit frmSuchi25000(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox* Frame1;
    QListWidget* lstMunicipality;
    QPushButton *cmdAllSelect, *cmdSelectClear;
    QGroupBox* Frame2;
    QCheckBox *chkRail, *chkWater, *chkRoad, *chkKijyunten, *chkKokyosisetu, *chkTimei, *chkMeshHyoko;
    QGroupBox* Frame3;  // "メッシュ標高" around the two frames below
    QGroupBox *framMeshShape, *framMeshHyoko;
    std::array<QRadioButton*, 2> optMeshShape{};
    std::array<QRadioButton*, 3> optMeshHyoko{};
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    // The municipality files of the folder, all selected.
    void Set_Municipality_List();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
};

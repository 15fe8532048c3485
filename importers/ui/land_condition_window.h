// frmSuchiTochiJoken: the land condition edition of the 1:25,000 digital
// map, opened from the map editor's import menu and kept between uses.
#pragma once

#include <array>

#include "importers/ui/import_windows.h"

class frmSuchiTochiJoken : public Import_Dialog {
public:
    explicit frmSuchiTochiJoken(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox *framGyousei, *Frame1;
    QListWidget *lstFile, *lstItem;
    QPushButton *cmdAllPubSelect, *cmdAllPubNonSelect;
    std::array<QCheckBox*, 2> chkContour{};
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    void Set_File_List();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
};

// The national land numerical information in its JPGIS 1.0 XML edition,
// opened from the map editor's national land menu and kept (hidden)
// between uses: the prefectures of the N03 files found in the chosen folder
// and the optional datasets found beside them.
#pragma once

#include <array>

#include "importers/national_land_xml.h"
#include "importers/ui/import_windows.h"

class frmKokudoXML : public Import_Dialog {
public:
    explicit frmKokudoXML(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox *framGyousei, *framObName, *FramLake, *FramRail, *Frame1, *framPubFacility;
    QListWidget *lstGyousei, *lstDID, *lstPubFacility;
    std::array<QCheckBox*, 4> chkObject_name{};
    QCheckBox *chkLake, *chkRiver, *chkRosen, *chkSchool;
    std::array<QCheckBox*, 4> chkRail{};
    std::array<QCheckBox*, 3> chkEKI{};
    QPushButton *cmdAllPubSelect, *cmdAllPubNonSelect, *cmdOK, *cmdHelp, *cmdCancel;
    Progress_Line* ProgressLabel;

    // The lists and boxes from the files of the folder.
    void Set_KokudoXML_File_List();
    void chkRail_Click(int index);
    void cmdOK_Click();

private:
    Map_Import_Env env_;
    Kokudo_XML_Files found_;
};

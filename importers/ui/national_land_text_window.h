// frmKOKUDO: the national land numerical information in its fixed-column
// text edition, opened from the map editor's import menu and kept (hidden)
// between uses.  The user picks the folder, the datum edition and the
// prefectures; the boxes of the datasets the folder holds are enabled.
#pragma once

#include <array>

#include "importers/ui/import_windows.h"
#include "mapdata/coordinate_codes.h"
#include "mapops/import_session.h"

class frmKOKUDO : public Import_Dialog {
public:
    explicit frmKOKUDO(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox *framFolder, *framGyousei, *framObName, *framRoad, *Frame1, *framRiver, *Frame2, *Frame4;
    std::array<QRadioButton*, 2> optSokutikei{};
    QListWidget* lstGyousei;
    std::array<QCheckBox*, 4> chkObject_name{};
    QCheckBox* chkSymbol;
    std::array<QCheckBox*, 3> chkRoadCode{};
    std::array<QCheckBox*, 4> chkRail{};
    QCheckBox* chkEKI;
    std::array<QCheckBox*, 3> chkRiver{};
    std::array<QCheckBox*, 5> chkPublicFacilities{};
    QCheckBox* chkUmetate;
    Progress_Line* ProgressLabel;
    QPushButton *Command2, *cmdCancel, *cmdHelp;

    Geodetic_Datum Sokutikei_Mode = Datum_Tokyo;  // optSokutikei i is datum code i
    void Set_Kokudo_File_List();
    void Command2_Click();

private:
    Map_Import_Env env_;
};

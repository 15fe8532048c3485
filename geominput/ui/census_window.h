// frmMEDTokeiGIS: the census small-area import window, opened by the map
// editor's command mnuCensusSmallArea.  It closes accepted once the new map
// is in place, rejected on Cancel or the close box; while an import works,
// Cancel, Escape and the close box stop it, the map as it was and the
// window open.
#pragma once

#include "importers/ui/import_windows.h"
#include "mapops/import_session.h"

class Folder_Box;
class Progress_Line;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class frmMEDTokeiGIS : public Import_Dialog {
public:
    explicit frmMEDTokeiGIS(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox* Frame1;
    QListWidget* lstGyousei;
    QPushButton *cmdAllSelect, *cmdAllNonSelect, *cmdOK, *cmdCancel, *cmdHelp;
    // The progress line: its caption beside its bar.
    QLabel* lblProgress;
    QProgressBar* ProgressLabel;
    Progress_Line* Progress;

    void Set_Census_File_List();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
};

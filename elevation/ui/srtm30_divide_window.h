// The SRTM30 division window frmSRTM30Divide ("SRTM30/30Plusコンバータ"):
// divides every SRTM30Plus (.srtm) or SRTM30 (.DEM) source tile of a folder
// into the one-degree files the elevation import reads.
#pragma once

#include <QDialog>
#include <array>

class Folder_Box;
class Progress_Line;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSRTM30Divide : public QDialog {
    Q_OBJECT
public:
    explicit frmSRTM30Divide(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optMesh{};
    Folder_Box* FolderSelectBox = nullptr;
    Folder_Box* OutFolderSelectBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEnd = nullptr;
    Progress_Line* ProgressLabel = nullptr;
    Progress_Line* ProgressLabelsub = nullptr;
    QLabel* Label1 = nullptr;

private:
    void Convert();
};

// Shows a fresh window modally.
void Show_SRTM30_Divide(QWidget* owner);

// The SRTM30 division window frmSRTM30Divide ("SRTM30/30Plusコンバータ"):
// divides every SRTM30Plus (.srtm) or SRTM30 (.DEM) source tile of a folder
// into the one-degree files the elevation import reads.
#pragma once

#include <QDialog>
#include <array>

class Elevation_Folder_Box;
class Elevation_Progress_Label;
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
    Elevation_Folder_Box* FolderSelectBox = nullptr;
    Elevation_Folder_Box* OutFolderSelectBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEnd = nullptr;
    Elevation_Progress_Label* ProgressLabel = nullptr;
    Elevation_Progress_Label* ProgressLabelsub = nullptr;
    QLabel* Label1 = nullptr;

private:
    void Convert();
};

// Shows a fresh window modally.
void Show_SRTM30_Divide(QWidget* owner);

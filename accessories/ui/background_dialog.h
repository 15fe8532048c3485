// frmWMSImage, the background image dialog: the source of the background
// (OpenStreetMap, the historical and the national mapping agency's tile
// services, the user's images, the two agricultural tile layers, a
// historical map image set), its transparency and drawing moment, and
// whether it is shown.  OK writes the choice into the setting; what the
// controls change is computed by accessories/background_settings.h.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>

#include "common/geometry.h"
#include "common/program_settings.h"
#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class Folder_Box;
class Progress_Line;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class RVMap;
struct Map_Info;

// What the dialog reads and writes.
struct Background_Dialog_Data {
    BackImage_Setting& Back_Image;
    Folder_Setting_Info& Folders;  // the image-set folder
    RVMap& Image_Sets;             // reloaded when another folder is chosen
    const Tile_Service_Tables& Tile_Services;
    const Map_Info& Map;
    Rect_Data Map_Extent;         // the extent of the view record
    bool Editor_Visible = false;  // the map editor draws the background first: no timing
};

// Opens the dialog modally; false after Cancel or the close box, true after
// OK.  A user folder or image-set
// folder chosen in the dialog is kept even after Cancel.
bool Show_Background_Dialog(Background_Dialog_Data& data, QWidget* owner = nullptr);

class frmWMSImage : public QDialog {
    Q_OBJECT
public:
    explicit frmWMSImage(Background_Dialog_Data& values, QWidget* parent = nullptr);

    QGroupBox* Frame2;
    QScrollBar* ScrAlpha;
    QLabel* Label38;
    QGroupBox* FramData;
    std::array<QRadioButton*, 10> optData{};  // 2, 3, 4, 5, 7, 8 and 9
    QComboBox* cboRVMapTileMap;
    QComboBox* cboGSITileMap;
    Folder_Box* FolderSelectUserGazo;
    Folder_Box* FolderSelect;
    QListWidget* lstRVMapDataset;
    QComboBox* cboRVMapTime;
    QGroupBox* framTiming;
    std::array<QRadioButton*, 2> optImageTiming{};
    QCheckBox* chkBackImage;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    Progress_Line* ProgressLabel;

protected:
    void reject() override;

private:
    void Load();
    void Fill_DataSet_List();
    void DataSet_Click(int row);
    void Image_Set_Folder_Changed(const QString& folder);
    void User_Folder_Changed(const QString& folder);
    void OK_Click();
    void Select_Option(int kind);

    Background_Dialog_Data& data_;
    bool loading_ = false;
};

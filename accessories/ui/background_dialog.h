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
#include "common/text_file.h"  // ProgressLabel
#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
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

// A folder box: the folder and a button that asks for another.  Every new
// folder, typed by code or chosen, is told by Folder_Changed; the owner
// reads Tag to tell a folder set by code (Tag not empty) from a choice.
class Folder_Select_Box : public QWidget {
    Q_OBJECT
public:
    explicit Folder_Select_Box(QWidget* parent = nullptr);
    QString Folder() const;
    void Set_Folder(const QString& folder);
    QString Tag;
    QLineEdit* txtFolder;
    QPushButton* cmdFolder;

signals:
    void Folder_Changed(const QString& folder);
};

// A progress display: the caption beside a bar.
class Progress_Label_Box : public QWidget, public ProgressLabel {
public:
    explicit Progress_Label_Box(QWidget* parent = nullptr);
    void Start(const std::string& caption, int64_t maximum) override;
    void Set_Value(int64_t value) override;
    void Set_Visible(bool visible) override { setVisible(visible); }

private:
    QLabel* caption_;
    QProgressBar* bar_;
};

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
    Folder_Select_Box* FolderSelectUserGazo;
    Folder_Select_Box* FolderSelect;
    QListWidget* lstRVMapDataset;
    QComboBox* cboRVMapTime;
    QGroupBox* framTiming;
    std::array<QRadioButton*, 2> optImageTiming{};
    QCheckBox* chkBackImage;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    Progress_Label_Box* ProgressLabel;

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

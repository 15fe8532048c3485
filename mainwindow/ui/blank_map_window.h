// The blank-map data window frmViewer ("白地図・初期属性データ表示"): a map
// file, one or more layers each taking the objects of chosen object groups
// (at a date on a time-space map); OK builds the attribute data from them.
// The window reads the map and builds the data aside; the main window takes
// both over after OK.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "mainwindow/blank_map_data.h"
#include "mapdata/map_data.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmViewer : public QDialog {
    Q_OBJECT
public:
    explicit frmViewer(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLabel* lblMapName;
    QPushButton* cmdMapReference;
    QGroupBox* FrameSet;
    QListWidget* lstLayer;
    QListWidget* lstObkData;
    QPushButton* cmdADDLayer;
    QPushButton* cmdErase;
    QGroupBox* framTime;
    QLabel* lblTimeSet;
    QPushButton* cmdTimeSet;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // Reads the map file (the reference button without its dialog).
    bool Load_Map(const std::string& path);

    bool Built() const { return built_; }
    Map_Data Take_Map() { return std::move(map_); }
    Attribute_Data Take_Data() { return std::move(data_); }
    std::string Map_Path() const { return map_path_; }
    const std::vector<Blank_Map_Layer>& Layer_Entries() const { return layers_; }

private:
    void Add_Layer_Entry();
    void Erase_Layer_Entry();
    void Layer_Click();
    void Groups_Changed();
    void Time_Set();
    void OK_Click();
    void Refresh_Layer_Caption();
    void Set_Layer_Controls(bool on);

    Map_Data map_;
    Attribute_Data data_;
    std::string map_file_name_;
    std::string map_path_;
    std::vector<Blank_Map_Layer> layers_;
    bool built_ = false;
    bool filling_ = false;
};

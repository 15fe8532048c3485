// The attribute table frmGrid: one sheet of the grid control per layer, in
// three modes (new data, editing, viewing).  Nothing reaches the loaded data
// before OK; OK checks the sheets, rebuilds the data aside and puts them in
// place only when every check passed (datagrid/grid_commit.h).  The window
// reaches the main window only through its host.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/object_name.h"
#include "datagrid/grid_commit.h"
#include "datagrid/sheet_book.h"
#include "mapdata/map_data.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QAction;
class QDialog;
class QMenu;
class QWidget;
class nwGrid;

enum class Grid_Mode { New_Data, Edit, View };

// What the window works on and tells its opener.
struct Grid_Window_Host {
    Attribute_Data* Attr = nullptr;
    Map_Data* Map = nullptr;
    Attribute_Env Env;
    Name_Match_Rules Rules;
    std::string* Map_Folder = nullptr;  // the map file folder of the folder settings
    // Reads the map file: the loaded map is replaced only when the read
    // succeeded (the reader shows its own messages).
    std::function<bool(const std::string& path)> Read_Map;
    // After a successful OK (the data are in place): the opener completes
    // the data's settings and panels.
    std::function<void(const Grid_Commit_Result& result, bool new_data, bool map_changed)> Committed;
    // A confirmed Cancel after a map change: the loaded data no longer fit
    // the map (the opener puts itself into its no-data state).
    std::function<void()> Map_Change_Cancelled;
    // The window has closed (the opener shows itself again).
    std::function<void()> Closed;
};

class frmGrid : public QMainWindow {
    Q_OBJECT
public:
    frmGrid(Grid_Window_Host host, Grid_Mode mode, QWidget* parent = nullptr);
    ~frmGrid() override;

    nwGrid* Grid;
    QGroupBox* Frame1;
    QLabel* lblMapName;
    QPushButton* cmdMapReference;
    QGroupBox* Frame3;
    QComboBox* cboMissingValue;
    QPushButton* cmdObjectNameCopy;
    QLabel* ProgressLabel;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QWidget* picTimeSet;
    QGroupBox* Frame6;
    QComboBox* cboLayerData;
    QLabel* lblLayerShape;
    QGroupBox* Frame4;
    QLabel* lblTimeSet;
    QPushButton* cmdTimeSet;
    QComboBox* cboDataKind;
    QMenu* mnuEdit;
    QMenu* mnuAddDefAtt;
    QAction* mnuObjectSearch;
    QAction* mnuNextSearch[2];
    QAction* mnuAddDefAtt2PresentLayer;
    QAction* mnuAddDefAttObjectGroup;

    bool Change_Enable = true;
    // The input box of the search (empty: Cancel); tests answer it.
    std::function<std::optional<std::string>(const std::string& prompt, const std::string& text)> Input_Box;

    // Builds the sheets (the first activation); later calls do nothing.
    void Activate();
    // The sheets as the grid holds them.
    Sheet_Book Read_Book() const;
    bool Data_Changed() const { return data_changed_; }
    bool Map_Changed() const { return map_changed_; }

    // Closes without asking (other data are being loaded).
    void Unload();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMapReference_Click();
    void cmdTimeSet_Click();
    void cboLayerData_Click(int index);
    void Add_Sheet(int insert_point);
    void Data_Kind_Chosen(const QString& text);
    void mnuAddDefAtt2PresentLayer_Click();
    void mnuAddDefAttObjectGroup_Click();
    void mnuObjectSearch_Click();
    void mnuNextSearch_Click(int index);
    // The object name copy panel beside the table; a second press closes it.
    void cmdObjectNameCopy_Click();
    QDialog* Name_Copy_Panel() const { return name_copy_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build();
    void Set_Enabled_By_Mode();
    void Put_Sheet(int32_t index, const Grid_Sheet& sheet, bool editable);
    void Refresh_Captions(int32_t sheet);
    void Show_Layer_Panel();
    void Arrange_Grid_Window();
    void Open_DataKind_Picker(int layer, int x, int y, const QString& value, float top, float left, float width);
    bool Have_Map_Or_Warn();
    void Finish(bool committed);

    Grid_Window_Host host_;
    Grid_Mode mode_;
    std::unique_ptr<QDialog> name_copy_;
    Attribute_Data snapshot_;
    bool activated_ = false;
    bool map_changed_ = false;
    bool data_changed_ = false;
    bool closing_ = false;
    int32_t picker_sheet_ = 0, picker_x_ = 0, picker_y_ = 0;
    std::string search_text_;
};

// The window's caption in each mode.
const char* Grid_Window_Caption(Grid_Mode mode);

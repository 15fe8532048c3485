// frmShapefileOut, "シェープファイル出力": one object group of the map being
// edited, at a date in time-space mode, written as a shapefile set with the
// objects' names and default attributes as its table.  The dialog stays
// open after an export for another one.
#pragma once

#include <QDialog>
#include <cstdint>

class File_Select;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
struct Map_Data;

class frmShapefileOut : public QDialog {
public:
    // The map is read only; folder: where the file selector starts.
    frmShapefileOut(const Map_Data& map, const std::string& folder, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QComboBox* cboObjectGroup;
    QGroupBox* framTime;
    QPushButton* cmdTimeSet;
    QLabel* lblTimeSet;
    QCheckBox* chkY_Reverse;
    File_Select* FileSelect;
    QLabel* lblCaption;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    int32_t Date = -1;

    void cmdTimeSet_Click();
    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    const Map_Data& map_;
};

// frmShapeFile, "シェープファイル読み込み": the shapefile sets to import and
// their datum and coordinate system.  Tag "DBFMAP" imports into the map
// editor's map (merging into a map that holds data).  The window keeps its
// list and options while hidden between uses.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "editor/import_session.h"  // Map_Import_Env
#include "exchange/shapefile_import.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmShapeFile : public QDialog {
public:
    explicit frmShapeFile(QWidget* parent = nullptr);

    QString Tag;  // "DBFMAP"
    Map_Import_Env Env;

    QLabel* Label1;
    QListWidget* lstFile;
    QListWidget* lstFile2;
    QPushButton* cmdKojiLandPriceFile;
    std::array<QPushButton*, 2> cmdErase{};
    QCheckBox* chkObjectNameFileName;
    QCheckBox* chkTopology;
    QGroupBox* framSokuti;
    std::array<QRadioButton*, 3> optSokutikei{};
    QGroupBox* FrameZahyo;
    std::array<QRadioButton*, 3> optZahyo{};
    QLabel* Label2;
    QComboBox* cboHeimenKei;
    QCheckBox* chkY_Reverse;
    QGroupBox* framProjection;
    QComboBox* cboProjection;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* Command1;
    QLabel* ProgressLabel;

    void cmdKojiLandPriceFile_Click();
    void Add_Files(const std::vector<std::string>& paths);
    void cmdErase_Click(int index);
    void cboHeimenKei_Click();
    void optZahyo_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    // The options as chosen now.
    Shapefile_Import_Options Options() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Set_Prj_Option(const std::string& prj_path);
};

// The map editor's shapefile import: Tag "DBFMAP", OK captioned
// "ファイル変換", the projection frame hidden when the map holds data.  True
// when the import ran (the map is then the imported or merged one).
bool Show_ShapeFile_Import(frmShapeFile& d, const Map_Import_Env& env);

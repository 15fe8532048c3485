// frmSuchiTizuLandUse: the 5000 land use edition, its mesh files chosen by
// clicking the area's index picture (LUIndex.jpg of the folder); opened
// from the map editor's import menu and kept between uses.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "importers/land_use.h"
#include "importers/ui/import_windows.h"

// The index picture, scaled to the box, with a red double frame on every
// chosen cell of the grid; a press of any button reports the cell under it.
class LandUse_Index_Picture : public QWidget {
public:
    explicit LandUse_Index_Picture(QWidget* parent = nullptr) : QWidget(parent) {}
    void Set_Picture(const QPixmap& picture);
    bool Has_Picture() const { return !picture_.isNull(); }
    void Set_Mesh(const LandUse_Mesh* mesh);
    // The cell (row, column) under a point of the box; false outside the grid.
    bool Cell_At(QPoint p, int& row, int& column) const;
    std::function<void(int row, int column)> Pressed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap picture_;
    const LandUse_Mesh* mesh_ = nullptr;
};

class frmSuchiTizuLandUse : public Import_Dialog {
public:
    explicit frmSuchiTizuLandUse(Map_Import_Env env, QWidget* parent = nullptr);

    QGroupBox *fraArea, *fraItem;
    std::array<QRadioButton*, 3> optArea{};
    QPushButton* cmdClear;
    LandUse_Index_Picture* picMap;
    QListWidget* lstItem;
    QPushButton *cmdAllPubSelect, *cmdAllPubNonSelect;
    Folder_Box* FolderSelectBox;
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdHelp, *cmdCancel;

    int LandUse_Area_Index = 0;
    const LandUse_Mesh& Mesh() const { return mesh_; }

    void Set_LandUse_Index();
    void picMap_MouseDown(int row, int column);
    void cmdClear_Click();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
    LandUse_Mesh mesh_;
};

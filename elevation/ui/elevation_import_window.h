// The elevation import window frmSuchiTizuMesh ("数値地図標高メッシュ読み込み")
// of the map editor: one of nine elevation sources, its folder, the area
// (grid-square meshes on the index map, or a range of whole degrees on the
// world range window) and the contour levels; "ファイル変換" builds the
// contour map into the editor's map through the import frame.  The editor
// keeps the window between uses (hidden by OK and Cancel), so the source,
// levels and area stay for the next time.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "mapops/import_session.h"
#include "elevation/readers/elevation_import.h"
#include "contour/mesh_contour.h"

class Folder_Box;
class Progress_Line;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmSuchiTizuMesh : public QDialog {
    Q_OBJECT
public:
    explicit frmSuchiTizuMesh(Map_Import_Env env, QWidget* parent = nullptr);

    // The world range of the range sources (Part of the window's public state).
    World_Range Range;
    // The index files of the area windows (the shipped ones when empty).
    std::string Mesh_Index_File, World_Index_File;

    int32_t Source() const { return source_; }
    void Select_Source(int32_t index);
    const Contour_Level_List& Level_List() const { return levels_; }
    // The range text of lblSRTMInfo.
    std::string Range_Text() const;

    std::array<QRadioButton*, 9> optMesh{};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* framSRTM = nullptr;
    QLabel* lblSRTMInfo = nullptr;
    Folder_Box* FolderSelectBox = nullptr;
    QPushButton* cmdSelectMesh = nullptr;
    QListWidget* lstMeshList = nullptr;
    QListWidget* LstContour = nullptr;
    QLineEdit* txtContour = nullptr;
    QPushButton* cmdAddContour = nullptr;
    std::array<QPushButton*, 2> cmdDelContour{};
    QPushButton* cmdClipAdd = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdHelp = nullptr;
    Progress_Line* ProgressLabelF = nullptr;
    Progress_Line* ProgressLabel = nullptr;

protected:
    // ファイル変換 and キャンセル only hide the window and it keeps its
    // choices; the close box unloads it and the next opening starts afresh.
    void closeEvent(QCloseEvent* e) override;

private:
    void Show_Levels();
    void Add_Contour();
    void Clip_Add();
    void Delete_Contour(int index);
    void Select_Area();
    void Convert();
    std::string& Source_Folder(int32_t source);

    Map_Import_Env env_;
    int32_t source_ = -1;
    Contour_Level_List levels_;
    std::vector<Mesh_Sheet> meshes_;  // the sheets picked on the index map
    clsMeshContour Mesh_Contour;
};

// Shows the window modally; true when it closed with a new map (OK).
bool Show_Elevation_Import(frmSuchiTizuMesh& window);

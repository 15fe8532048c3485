// The grid-square index map window frmMeshIndexMap ("メッシュ指定"): an index
// map of standard grid squares (map sheets) from mesh.dat in the program
// folder, on which the user picks the sheets of one kind to import.
//
//     Selected_Mesh_List.clear(); Selected_Mesh_Num = 0;   // when the source changes
//     if (Show_Mesh_Index_Map(owner, Mesh_Kind_Primary))
//         for (const Mesh_Sheet& s : Selected_Mesh_List) ... s.Code + "/" + s.Name ...
//
// The window opens on the caller's Selected_Mesh_List (its cells picked and
// the view around them) and its OK makes the list afresh from the picked
// cells; Cancel and the close box leave it as it was (Dialog_Cancel -1).
#pragma once

#include <string>

#include "elevation/maps/mesh_index.h"
#include "elevation/ui/index_map_form.h"

class QLabel;

// A data file the program is shipped with: beside the installed program
// (share/zorvela), else in the source tree's data folder.
std::string Elevation_Data_File(const std::string& name);
// The grid-square index file mesh.dat.
std::string Mesh_Index_File_Path();

class frmMeshIndexMap : public Index_Map_Form {
    Q_OBJECT
public:
    explicit frmMeshIndexMap(QWidget* parent = nullptr);

    // The cell kind shown and picked: Mesh_Kind_Secondary or Mesh_Kind_Primary.
    int32_t Mesh_Kind = Mesh_Kind_Primary;
    // The index file read at Load (Mesh_Index_File_Path when empty).
    std::string Index_File;

    // Reads the index file and takes the caller's list.  False, with the
    // reason in `message`, when the file cannot be read.
    bool Load(std::string& message);
    const Mesh_Index_Map& Index() const { return index_; }

    QPushButton* cmdAllSelect = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMesh = nullptr;

protected:
    void Draw_Map(Draw_Canvas& dc) override;
    void Map_Down(QMouseEvent* e) override;
    void Map_Move(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Mesh_Index_Map index_;
};

// Shows a fresh window modally for the kind (index file: Mesh_Index_File_Path
// unless named).  True after OK, with the picks in
// Selected_Mesh_List; false after Cancel, or with a warning when the index
// file cannot be read.  Sets Dialog_Cancel.
bool Show_Mesh_Index_Map(QWidget* owner, int32_t mesh_kind, const std::string& index_file = {});

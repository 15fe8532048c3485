// The grid-square index map window frmMeshIndexMap ("メッシュ指定"): an index
// map of standard grid squares (map sheets) from mesh.dat in the program
// folder, on which the user picks the sheets of one kind to import.
//
//     if (auto picked = Show_Mesh_Index_Map(owner, styles, Mesh_Kind_Primary, sheets_))
//         sheets_ = *picked;
//
// The window opens on the caller's sheets (their cells picked and the view
// around them); its OK offers the picked cells afresh as its result, Cancel
// and the close box offer none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "elevation/maps/mesh_index.h"
#include "elevation/ui/index_map_form.h"

class QLabel;

// A data file the program is shipped with (Program_Share_File,
// common/program_module.h).
std::string Elevation_Data_File(const std::string& name);
// The grid-square index file mesh.dat.
std::string Mesh_Index_File_Path();

class frmMeshIndexMap : public Index_Map_Form {
    Q_OBJECT
public:
    // Opens on the caller's sheets, picked when the index is loaded.
    frmMeshIndexMap(std::vector<Mesh_Sheet> current, const Style_Presets& styles, QWidget* parent = nullptr);

    // The cell kind shown and picked: Mesh_Kind_Secondary or Mesh_Kind_Primary.
    int32_t Mesh_Kind = Mesh_Kind_Primary;
    // The index file read at Load (Mesh_Index_File_Path when empty).
    std::string Index_File;

    // Reads the index file and picks the caller's sheets.  False, with the
    // reason in `message`, when the file cannot be read.
    bool Load(std::string& message);
    const Mesh_Index_Map& Index() const { return index_; }
    // The sheets picked at OK; none until then and after Cancel.
    const std::optional<std::vector<Mesh_Sheet>>& Result() const { return result_; }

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
    std::vector<Mesh_Sheet> current_;
    std::optional<std::vector<Mesh_Sheet>> result_;
};

// Shows a fresh window modally for the kind on the caller's sheets (index
// file: Mesh_Index_File_Path unless named).  The picks after OK; nothing
// after Cancel, or with a warning when the index file cannot be read.
std::optional<std::vector<Mesh_Sheet>> Show_Mesh_Index_Map(QWidget* owner, const Style_Presets& styles,
                                                           int32_t mesh_kind, const std::vector<Mesh_Sheet>& current,
                                                           const std::string& index_file = {});

// frmShapeFile, "シェープファイル読み込み": the shapefile sets to import and
// their datum and coordinate system.  Shape_File_Mode::Map imports into
// the map editor's map (merging into a map that holds data).  The window keeps its
// list and options while hidden between uses; the close box unloads it
// (Kept_Dialog).
#pragma once

#include <array>
#include <string>

#include "common/ui/kept_dialog.h"
#include "mapops/import_session.h"  // Map_Import_Env
#include "exchange/shapefile_import.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
struct Attribute_Data;
struct Attribute_Env;
struct Map_Data;

// What the shapefile window's choices give the other imports of the map
// editor: the projection of latitude/longitude data (cboProjection) and the
// upside-down choice for "その他" (chkY_Reverse).
struct Shapefile_Projection_Choice {
    Map_Projection Projection = Map_Projection::Miller;
    bool Y_Reverse = true;
};

// What the window imports; each mode is one row of the window's table
// (Shape_File_Modes in shape_file_dialog.cpp) and has its help topic.
enum class Shape_File_Mode : uint8_t {
    Map,   // shapefile sets into the map editor's map
    Data,  // shapefile sets as the main window's new map and data
    E00,   // E00 files into the map editor's map
};

class frmShapeFile : public Kept_Dialog {
public:
    explicit frmShapeFile(QWidget* parent = nullptr);

    Shape_File_Mode Mode = Shape_File_Mode::Map;
    Map_Import_Env Env;
    // Shape_File_Mode::Data: where the new map and data go, and the data's environment.
    Map_Data* Data_Map = nullptr;
    Attribute_Data* Data_Attr = nullptr;
    const Attribute_Env* Data_Env = nullptr;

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
    // The projection and upside-down choices as chosen now.
    Shapefile_Projection_Choice Projection_Choice() const;

private:
    void Set_Prj_Option(const std::string& prj_path);
    // The datum and coordinate system as the window first shows them, both
    // frames enabled.
    void Reset_Coordinate_Frames();
    // Files of different systems on the list: when the system chosen cannot
    // take them all, or is a zone and the list holds files of another
    // system, and latitude/longitude can take them (plane zones and both
    // datums convert to it), latitude/longitude is chosen.
    void Settle_Mixed_Systems();
};

// The map editor's shapefile import: Shape_File_Mode::Map, OK captioned
// "ファイル変換", the projection frame hidden when the map holds data.  True
// when the import ran (the map is then the imported or merged one).
bool Show_ShapeFile_Import(frmShapeFile& d, const Map_Import_Env& env);

// The map editor's E00 import, "Export(E00)形式読み込み": the same list and
// coordinate panel for e00 files; the projection of latitude/longitude data
// and the upside-down choice for "その他" are the shapefile window's
// `shapes` (its first choices when it was never shown).  True when the
// import ran.
bool Show_E00_Import(frmShapeFile& d, const Shapefile_Projection_Choice& shapes, const Map_Import_Env& env);

// The main window's shapefile reading: Shape_File_Mode::Data, OK captioned "読み込
// み", the topology box cleared and the projection frame shown.  True when
// `map` and `ad` were replaced by the sets read.
bool Show_ShapeFile_Data_Import(frmShapeFile& d, Map_Data& map, Attribute_Data& ad, const Attribute_Env& env,
                                Program_Settings* settings);

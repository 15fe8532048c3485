/*
 * Runs one window for three imports: shapefiles into a map, shapefiles as new map and data, and
 * E00 files. A Show function sets Mode and the targets, then runs the window. Added files go into
 * two parallel lists, and their .prj files may choose and lock the datum and coordinate system.
 * Options() turns the controls into the import options, which both the mixed-system check and
 * cmdOK_Click use. cmdOK_Click checks them, runs the import for the mode and accepts only when the
 * run is done; otherwise the window stays open with its choices.
 */
#include "exchange/ui/shape_file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/run_frame.h"
#include "exchange/e00_reader.h"
#include "exchange/shapefile_reader.h"
#include "exchange/ui/export_common.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

// The datum and system choices list the codes 0 and 1, then "other" (no
// code) as the third.
template <class Code> Code Option_Code(std::size_t index) {
    // The third button has no code of its own and gives -1, so indexes 0, 1, 2 become codes 0, 1,
    // -1.
    return static_cast<Code>(index < 2 ? static_cast<int32_t>(index) : -1);
}
// The reverse of Option_Code: a code other than 0 or 1, not just -1, lands on the third button, so
// the result is always a valid index into the three radio buttons.
template <class Code> std::size_t Option_Index(Code code) {
    const int32_t n = Stored_Number(code);
    return n == 0 || n == 1 ? std::size_t(n) : 2;
}

struct Shape_File_Mode_Row {
    Shape_File_Mode Mode;
    int32_t Folder;         // the remembered folder (Folder_Setting slot)
    const char* File_Kind;  // the file dialog's filter caption
    const char* Extension;  // and extension
    bool Prj;               // the sets' .prj files settle the datum and system
};

// Shapefiles and E00 files have their own folders and files.
constexpr std::array<Shape_File_Mode_Row, 3> Shape_File_Modes = {{
    {Shape_File_Mode::Map, Folder_Shape, "シェープファイル", "SHP", true},
    {Shape_File_Mode::Data, Folder_Shape, "シェープファイル", "SHP", true},
    {Shape_File_Mode::E00, Folder_E00, "e00ファイル", "E00", false},
}};
// Row_Of indexes the table by the enum's value, so the rows must stand in enum order; a row out of
// place stops the build here.
static_assert([] {
    for (std::size_t i = 0; i < Shape_File_Modes.size(); ++i)
        if (static_cast<std::size_t>(Shape_File_Modes[i].Mode) != i) return false;
    return true;
}());

const Shape_File_Mode_Row& Row_Of(Shape_File_Mode m) { return Shape_File_Modes[static_cast<std::size_t>(m)]; }

// Shapefiles and E00 files have their own help topics (a switch without a
// default, so that a new mode does not compile without its topic).
int32_t Help_Topic_Of(Shape_File_Mode m) {
    switch (m) {
    case Shape_File_Mode::Map:
    case Shape_File_Mode::Data: return 164;
    case Shape_File_Mode::E00: return 168;
    }
    return 164;
}

}  // namespace

frmShapeFile::frmShapeFile(QWidget* parent) : Kept_Dialog(parent) {
    Set_Form(this, "frmShapeFile", QString::fromUtf8("シェープファイル読み込み"), 7800, 5700);
    Label1 = Put<QLabel>(this, "Label1", "読み込むシェープファイル", 120, 120, 4800, 300);
    lstFile = Put<QListWidget>(this, "lstFile", nullptr, 120, 450, 5400, 2160);
    // lstFile shows bare file names, while the hidden lstFile2 holds the full paths the import
    // reads. Row n of one belongs to row n of the other, so whatever adds or removes a row must do
    // it in both.
    lstFile2 = Put<QListWidget>(this, "lstFile2", nullptr, 120, 450, 5400, 2160);
    lstFile2->hide();
    cmdKojiLandPriceFile = Put_Button(this, "cmdKojiLandPriceFile", "追加", 5640, 450, 1800, 420);
    cmdErase[0] = Put_Button(this, Indexed("cmdErase", 0), "取り消し", 5640, 960, 1800, 420);
    cmdErase[1] = Put_Button(this, Indexed("cmdErase", 1), "全て取り消し", 5640, 1470, 1800, 420);
    chkObjectNameFileName = Put<QCheckBox>(this, "chkObjectNameFileName", "オブジェクト名のヘッダにファイル名をつける",
                                           120, 2700, 6600, 300);
    chkTopology = Put<QCheckBox>(this, "chkTopology", "面形状ファイルを位相構造化する", 120, 3030, 6600, 300);
    chkObjectNameFileName->setChecked(true);
    chkTopology->setChecked(true);
    framSokuti = Put<QGroupBox>(this, "framSokuti", "測地系", 120, 3420, 2040, 1380);
    const char* datums[] = {"日本測地系", "世界測地系", "その他・不明"};
    for (int i = 0; i < 3; ++i)
        optSokutikei[std::size_t(i)] =
            Put<QRadioButton>(framSokuti, Indexed("optSokutikei", i), datums[i], 120, 300 + 330 * i, 1800, 300);
    FrameZahyo = Put<QGroupBox>(this, "FrameZahyo", "座標系", 2280, 3420, 2880, 1380);
    const char* systems[] = {"緯度経度", "平面直角", "その他"};
    for (int i = 0; i < 3; ++i)
        optZahyo[std::size_t(i)] = Put<QRadioButton>(FrameZahyo, Indexed("optZahyo", i), systems[i], 120, 300 + 330 * i, 1200, 300);
    Label2 = Put<QLabel>(FrameZahyo, "Label2", "系番号", 1350, 630, 700, 300);
    std::vector<std::string> zones;
    // Zones 1 to 19 sit at indexes 0 to 18, so a zone is its index plus one, and index -1 means
    // none is chosen.
    for (int z = 1; z <= 19; ++z) zones.push_back(std::to_string(z));
    cboHeimenKei = Put_Combo(FrameZahyo, "cboHeimenKei", false, zones, 2040, 600, 720, 330);
    cboHeimenKei->setMaxVisibleItems(19);
    chkY_Reverse = Put<QCheckBox>(FrameZahyo, "chkY_Reverse", "上下反転", 1350, 960, 1400, 300);
    chkY_Reverse->setChecked(true);
    framProjection = Put<QGroupBox>(this, "framProjection", "投影法", 5280, 3420, 2160, 780);
    cboProjection = Put_Combo(framProjection, "cboProjection", false, Get_Projection_Names(), 120, 330, 1920, 330);
    cboProjection->setCurrentIndex(Stored_Number(Map_Projection::Miller));
    // The drop-down list is widened to its longest projection name plus 24 pixels, because the
    // combo box itself is narrower than some names may need.
    cboProjection->view()->setMinimumWidth(cboProjection->view()->sizeHintForColumn(0) + 24);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 5280, 4320, 1260, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 6600, 4320, 1080, 420);
    Command1 = Put_Button(this, "Command1", "ヘルプ", 5280, 4860, 1080, 420);
    cmdOK->setDefault(true);
    ProgressLabel = Put<QLabel>(this, "ProgressLabel", nullptr, 120, 4920, 5040, 300);
    ProgressLabel->hide();
    // This comes after the controls are built because it touches both radio groups, the zone list,
    // chkY_Reverse and framProjection.
    Reset_Coordinate_Frames();

    connect(cmdKojiLandPriceFile, &QPushButton::clicked, this, [this] { cmdKojiLandPriceFile_Click(); });
    for (int i = 0; i < 2; ++i) connect(cmdErase[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdErase_Click(i); });
    // clicked is sent for the user's clicks but not for setChecked(), so code that picks a system
    // must call optZahyo_Click itself to bring the dependent controls in line.
    for (int i = 0; i < 3; ++i)
        connect(optZahyo[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optZahyo_Click(i); });
    // activated is sent only when the user picks an entry; setCurrentIndex() from code does not
    // come back here and switch the system to the plane one.
    connect(cboHeimenKei, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cboHeimenKei_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Show_Help(this, Help_Topic_Of(Mode)); });
}

void frmShapeFile::cmdKojiLandPriceFile_Click() {
    const Shape_File_Mode_Row& row = Row_Of(Mode);
    const int slot = row.Folder;
    std::string folder = Env.Settings ? Env.Settings->Folder_Setting.Folder[std::size_t(slot)] : std::string();
    std::string chosen;
    std::vector<std::string> paths, names;
    // When nothing is chosen the function leaves before the remembered folder is overwritten.
    if (Open_Files_Dialog(this, folder, row.File_Kind, row.Extension, chosen, paths, names) <= 0) return;
    if (Env.Settings) Env.Settings->Folder_Setting.Folder[std::size_t(slot)] = chosen;
    Add_Files(paths);
}

void frmShapeFile::Add_Files(const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        lstFile->addItem(Qs(Get_File_Name(paths[i])));
        lstFile2->addItem(Qs(paths[i]));
        // Only the first file of an add has its .prj read. Both frames are unlocked first, because
        // an earlier .prj may have locked them and this one may leave the datum or system open. In
        // E00 mode the path stays empty, so the frames remain open for a choice by hand.
        if (i == 0) {
            FrameZahyo->setEnabled(true);
            framSokuti->setEnabled(true);
            const std::string prj = Row_Of(Mode).Prj ? Shapefile_Companion(paths[i], ".prj") : std::string();
            if (!prj.empty()) Set_Prj_Option(prj);
        }
    }
    // The other files of the add, and those already listed, are compared here with the system now
    // chosen.
    if (Row_Of(Mode).Prj && !paths.empty()) Settle_Mixed_Systems();
}

void frmShapeFile::Settle_Mixed_Systems() {
    // A trial copy of the current choices: the window changes only once latitude/longitude has
    // passed the same check. For example, with a zone chosen and a latitude/longitude set added to
    // the list, the files count as mixed and the switch is tried.
    Shapefile_Import_Options o = Options();
    // A zone's list with files of another system is taken into
    // latitude/longitude, as a list in one add is.
    if (Check_Shapefile_Systems(o).empty() && !(o.System == System_Plane && Shapefile_Systems_Mixed(o.Files))) return;
    o.System = System_LatLong;
    if (!Check_Shapefile_Systems(o).empty()) return;  // the run names the files
    optZahyo[0]->setChecked(true);
    cboHeimenKei->setCurrentIndex(-1);
    optZahyo_Click(0);
    // Locked like a system settled by a .prj. The next add or an emptied list unlocks it.
    FrameZahyo->setEnabled(false);
}

void frmShapeFile::Set_Prj_Option(const std::string& prj_path) {
    Prj_Info p;
    if (!Get_Prj_File(prj_path, p)) return;
    // Nothing is chosen or locked for an unreadable system, so the user can still set both by hand
    // after the message.
    if (p.Unknown()) {
        MsgBox(prj_path + "\nの座標系はこのシステムでは判別できません。測地系と座標系を指定してください。", Box_Buttons::OK,
               Box_Icon::Exclamation);
        return;
    }
    // What the .prj leaves open stays as chosen.  A settled system is taken
    // whatever an earlier set chose.
    if (const std::optional<Geodetic_Datum> datum = p.Map_Datum()) {
        optSokutikei[Option_Index(*datum)]->setChecked(true);
        framSokuti->setEnabled(false);
    }
    if (const std::optional<Coord_System> system = p.Map_System()) {
        optZahyo[Option_Index(*system)]->setChecked(true);
        // The list starts at zone 1, so zone 9 is index 8.
        if (*system == System_Plane) cboHeimenKei->setCurrentIndex(p.Zone - 1);
        optZahyo_Click(int(Option_Index(*system)));
        FrameZahyo->setEnabled(false);
    }
}

// Sets the second datum and latitude/longitude with no zone. Used when the window is built and
// again whenever the list becomes empty, which also lifts the locks left by a .prj.
void frmShapeFile::Reset_Coordinate_Frames() {
    optSokutikei[1]->setChecked(true);
    optZahyo[0]->setChecked(true);
    cboHeimenKei->setCurrentIndex(-1);
    optZahyo_Click(0);
    FrameZahyo->setEnabled(true);
    framSokuti->setEnabled(true);
}

void frmShapeFile::cmdErase_Click(int index) {
    if (index == 0) {
        const int row = lstFile->currentRow();
        // A list can have a current row that is not selected; only a row the user sees highlighted
        // is removed.
        if (row < 0 || !lstFile->currentItem() || !lstFile->currentItem()->isSelected()) return;
        // takeItem() hands the item over to the caller, so it has to be deleted here. The same row
        // goes from both lists to keep names and paths paired.
        delete lstFile->takeItem(row);
        delete lstFile2->takeItem(row);
    } else {
        lstFile->clear();
        lstFile2->clear();
    }
    // An empty list holds nothing the choices were made for.
    if (lstFile2->count() == 0) Reset_Coordinate_Frames();
}

// Picking a zone implies the plane system, so its button is set as well.
void frmShapeFile::cboHeimenKei_Click() {
    optZahyo[1]->setChecked(true);
    optZahyo_Click(1);
}

// The index is not used; the states come from the buttons, so the call must follow setChecked().
// The flip applies to the third system only and the projection to latitude/longitude only.
// Disabling keeps their values, and Options() still reads them.
void frmShapeFile::optZahyo_Click(int) {
    chkY_Reverse->setEnabled(optZahyo[2]->isChecked());
    framProjection->setEnabled(optZahyo[0]->isChecked());
}

Shapefile_Import_Options frmShapeFile::Options() const {
    Shapefile_Import_Options o;
    for (int i = 0; i < lstFile2->count(); ++i) o.Files.push_back(Ss(lstFile2->item(i)->text()));
    o.File_Name_Header = chkObjectNameFileName->isChecked();
    o.Topology = chkTopology->isChecked();
    for (std::size_t i = 0; i < 3; ++i) {
        if (optSokutikei[i]->isChecked()) o.Datum = Option_Code<Geodetic_Datum>(i);
        if (optZahyo[i]->isChecked()) o.System = Option_Code<Coord_System>(i);
    }
    // Index 4 gives zone 5, and an empty choice (-1) gives zone 0. The zone is filled in whatever
    // system is chosen.
    o.Zone = cboHeimenKei->currentIndex() + 1;
    o.Projection = Map_Projection_At(cboProjection->currentIndex());
    o.Y_Reverse = chkY_Reverse->isChecked();
    return o;
}

void frmShapeFile::cmdOK_Click() {
    const Shapefile_Import_Options o = Options();
    const bool e00 = Mode == Shape_File_Mode::E00;
    // An empty message means the options can be run; otherwise it is shown and the window stays
    // open for correction.
    std::string message = e00 ? Check_E00_Import_Options(o) : Check_Shapefile_Import_Options(o);
    if (!message.empty()) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    const bool data_mode = Mode == Shape_File_Mode::Data;
    // Data mode writes through the three Data_ pointers and the other modes through Env.Map.
    // Without its targets the mode does nothing.
    if (data_mode ? !(Data_Map && Data_Attr && Data_Env) : !Env.Map) return;
    Progress_Line line(ProgressLabel, nullptr, Percent_Progress());
    // Static, so that the reference below has an object to refer to when the window was opened
    // without settings.
    static const Program_Option_Info defaults{};
    const Program_Option_Info& program = Env.Settings ? Env.Settings->Program_Option : defaults;
    // The warnings come before the reason of a failure, in one box.
    std::string all;
    // Must live until the run ends: the import asks its questions through it, and frame.Stopped
    // points at its Stopped member.
    Dbf_Questions questions = Dbf_Questions_By_Box();
    Run_Frame_Options frame;
    frame.Hide_Lines = true;
    frame.Stopped = &questions.Stopped;
    // キャンセル, Escape and the close box stop the run while it works.
    if (!Run_Stoppable(
             cmdCancel, {&line},
             [&](::ProgressLabel* progress, std::string& reason) {
                 std::vector<std::string> warnings;
                 // All three imports take the same options and report the same way: false with a
                 // reason on failure, and warnings in either case.
                 const bool ok = data_mode ? Run_Shapefile_Data_Import(o, program, *Data_Env, *Data_Map, *Data_Attr,
                                                                       progress, reason, warnings, &questions)
                                 : e00     ? Run_E00_Map_Import(*Env.Map, o, program, *Env.Styles, progress, reason,
                                                                warnings, &questions)
                                       : Run_Shapefile_Map_Import(*Env.Map, o, program, *Env.Styles, progress, reason,
                                                                  warnings, &questions);
                 // Warnings are gathered outside the lambda because a successful run shows them
                 // only after it has ended. A failed run carries them at the front of its reason
                 // instead, and the return below keeps them from being shown a second time.
                 for (const std::string& w : warnings) all += w + "\n";
                 if (!ok) reason = all + reason;
                 return ok;
             },
             frame)
             .Done())
        return;
    if (!all.empty()) MsgBox(all, Box_Buttons::OK, Box_Icon::Exclamation);
    // Reached only after a completed run, so Accepted tells the Show functions that the import
    // went through.
    accept();
}

void frmShapeFile::cmdCancel_Click() {
    reject();
}

bool Show_ShapeFile_Import(frmShapeFile& d, const Map_Import_Env& env) {
    d.Mode = Shape_File_Mode::Map;
    d.Env = env;
    d.cmdOK->setText(QString::fromUtf8("ファイル変換"));
    // Set on each showing, not just hidden when needed, because the window is kept and the map may
    // have been empty or filled last time.
    d.framProjection->setVisible(!(env.Map && Check_MapData_Exists(*env.Map)));
    return d.Run_Kept() == QDialog::Accepted;
}

bool Show_ShapeFile_Data_Import(frmShapeFile& d, Map_Data& map, Attribute_Data& ad, const Attribute_Env& env,
                                Program_Settings* settings) {
    d.Mode = Shape_File_Mode::Data;
    // The map pointer is null because this mode writes to Data_Map; only the settings are needed
    // from Env, for the remembered folder and the program options. The map, data and environment
    // are held by pointer, so they must outlive the run.
    d.Env = Map_Import_Env{nullptr, settings};
    d.Data_Map = &map;
    d.Data_Attr = &ad;
    d.Data_Env = &env;
    d.cmdOK->setText(QString::fromUtf8("読み込み"));
    d.chkTopology->setChecked(false);
    d.framProjection->setVisible(true);
    return d.Run_Kept() == QDialog::Accepted;
}

// Reads the controls whether or not they are enabled, so the choice is complete even when another
// system is selected.
Shapefile_Projection_Choice frmShapeFile::Projection_Choice() const {
    return {Map_Projection_At(cboProjection->currentIndex()), chkY_Reverse->isChecked()};
}

// The title, Label1 and most of the controls hidden here are not put back by the other Show
// functions, so d has to be a different window from the one used for shapefiles.
bool Show_E00_Import(frmShapeFile& d, const Shapefile_Projection_Choice& shapes, const Map_Import_Env& env) {
    d.Mode = Shape_File_Mode::E00;
    d.Env = env;
    d.setWindowTitle(QString::fromUtf8("Export(E00)形式読み込み"));
    d.Label1->setText(QString::fromUtf8("読み込むe00ファイル"));
    d.cmdOK->setText(QString::fromUtf8("ファイル変換"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.chkObjectNameFileName, d.chkTopology, d.framProjection, d.chkY_Reverse})
        w->hide();
    // Both controls are hidden but Options() still reads them, so setting them is how the
    // shapefile window's choices reach the E00 import.
    d.cboProjection->setCurrentIndex(Stored_Number(shapes.Projection));
    d.chkY_Reverse->setChecked(shapes.Y_Reverse);
    return d.Run_Kept() == QDialog::Accepted;
}

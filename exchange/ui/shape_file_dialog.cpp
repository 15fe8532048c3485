#include "exchange/ui/shape_file_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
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
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/run_frame.h"
#include "exchange/e00_reader.h"
#include "exchange/shapefile_reader.h"
#include "exchange/ui/export_common.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"

frmShapeFile::frmShapeFile(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmShapeFile", QString::fromUtf8("シェープファイル読み込み"), 7800, 5700);
    Label1 = Put<QLabel>(this, "Label1", "読み込むシェープファイル", 120, 120, 4800, 300);
    lstFile = Put<QListWidget>(this, "lstFile", nullptr, 120, 450, 5400, 2160);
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
    for (int z = 1; z <= 19; ++z) zones.push_back(std::to_string(z));
    cboHeimenKei = Put_Combo(FrameZahyo, "cboHeimenKei", false, zones, 2040, 600, 720, 330);
    cboHeimenKei->setMaxVisibleItems(19);
    chkY_Reverse = Put<QCheckBox>(FrameZahyo, "chkY_Reverse", "上下反転", 1350, 960, 1400, 300);
    chkY_Reverse->setChecked(true);
    framProjection = Put<QGroupBox>(this, "framProjection", "投影法", 5280, 3420, 2160, 780);
    cboProjection = Put_Combo(framProjection, "cboProjection", false,
                              {"サンソン図法", "正距円筒図法", "メルカトル図法", "ミラー図法", "ランベルト正積円筒図法"}, 120,
                              330, 1920, 330);
    cboProjection->setCurrentIndex(3);
    cboProjection->view()->setMinimumWidth(cboProjection->view()->sizeHintForColumn(0) + 24);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 5280, 4320, 1260, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 6600, 4320, 1080, 420);
    Command1 = Put_Button(this, "Command1", "ヘルプ", 5280, 4860, 1080, 420);
    cmdOK->setDefault(true);
    ProgressLabel = Put<QLabel>(this, "ProgressLabel", nullptr, 120, 4920, 5040, 300);
    ProgressLabel->hide();
    Reset_Coordinate_Frames();

    connect(cmdKojiLandPriceFile, &QPushButton::clicked, this, [this] { cmdKojiLandPriceFile_Click(); });
    for (int i = 0; i < 2; ++i) connect(cmdErase[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdErase_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(optZahyo[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optZahyo_Click(i); });
    connect(cboHeimenKei, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cboHeimenKei_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Shapefiles and E00 files have their own help topics.
    connect(Command1, &QPushButton::clicked, this, [this] { Show_Help(this, Tag == "E00" ? 168 : 164); });
}

void frmShapeFile::cmdKojiLandPriceFile_Click() {
    const bool e00 = Tag == "E00";
    const int slot = e00 ? Folder_E00 : Folder_Shape;
    std::string folder = Env.Settings ? Env.Settings->Folder_Setting.Folder[std::size_t(slot)] : std::string();
    std::string chosen;
    std::vector<std::string> paths, names;
    if (Open_Files_Dialog(this, folder, e00 ? "e00ファイル" : "シェープファイル", e00 ? "E00" : "SHP", chosen, paths, names) <= 0)
        return;
    if (Env.Settings) Env.Settings->Folder_Setting.Folder[std::size_t(slot)] = chosen;
    Add_Files(paths);
}

void frmShapeFile::Add_Files(const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        lstFile->addItem(Qs(Get_File_Name(paths[i])));
        lstFile2->addItem(Qs(paths[i]));
        if (i == 0) {
            FrameZahyo->setEnabled(true);
            framSokuti->setEnabled(true);
            const std::string prj = Tag == "E00" ? std::string() : Shapefile_Companion(paths[i], ".prj");
            if (!prj.empty()) Set_Prj_Option(prj);
        }
    }
    if (Tag != "E00" && !paths.empty()) Settle_Mixed_Systems();
}

void frmShapeFile::Settle_Mixed_Systems() {
    Shapefile_Import_Options o = Options();
    // A zone's list with files of another system is taken into
    // latitude/longitude, as a list in one add is.
    if (Check_Shapefile_Systems(o).empty() && !(o.System == 1 && Shapefile_Systems_Mixed(o.Files))) return;
    o.System = 0;
    if (!Check_Shapefile_Systems(o).empty()) return;  // the run names the files
    optZahyo[0]->setChecked(true);
    cboHeimenKei->setCurrentIndex(-1);
    optZahyo_Click(0);
    FrameZahyo->setEnabled(false);
}

void frmShapeFile::Set_Prj_Option(const std::string& prj_path) {
    Prj_Info p;
    if (!Get_Prj_File(prj_path, p)) return;
    if (p.Unknown()) {
        MsgBox(prj_path + "\nの座標系はこのシステムでは判別できません。測地系と座標系を指定してください。", Box_Buttons::OK,
               Box_Icon::Exclamation);
        return;
    }
    // The options are numbered as the datum and system codes; what the .prj
    // leaves open stays as chosen.  A settled system is taken whatever an
    // earlier set chose.
    if (const std::optional<int32_t> datum = p.Map_Datum()) {
        optSokutikei[std::size_t(*datum)]->setChecked(true);
        framSokuti->setEnabled(false);
    }
    if (const std::optional<int32_t> system = p.Map_System()) {
        optZahyo[std::size_t(*system)]->setChecked(true);
        if (*system == System_Plane) cboHeimenKei->setCurrentIndex(p.Zone - 1);
        optZahyo_Click(*system);
        FrameZahyo->setEnabled(false);
    }
}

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
        if (row < 0 || !lstFile->currentItem() || !lstFile->currentItem()->isSelected()) return;
        delete lstFile->takeItem(row);
        delete lstFile2->takeItem(row);
    } else {
        lstFile->clear();
        lstFile2->clear();
    }
    // An empty list holds nothing the choices were made for.
    if (lstFile2->count() == 0) Reset_Coordinate_Frames();
}

void frmShapeFile::cboHeimenKei_Click() {
    optZahyo[1]->setChecked(true);
    optZahyo_Click(1);
}

void frmShapeFile::optZahyo_Click(int) {
    chkY_Reverse->setEnabled(optZahyo[2]->isChecked());
    framProjection->setEnabled(optZahyo[0]->isChecked());
}

Shapefile_Import_Options frmShapeFile::Options() const {
    Shapefile_Import_Options o;
    for (int i = 0; i < lstFile2->count(); ++i) o.Files.push_back(Ss(lstFile2->item(i)->text()));
    o.File_Name_Header = chkObjectNameFileName->isChecked();
    o.Topology = chkTopology->isChecked();
    for (int i = 0; i < 3; ++i) {
        if (optSokutikei[std::size_t(i)]->isChecked()) o.Datum = i;
        if (optZahyo[std::size_t(i)]->isChecked()) o.System = i;
    }
    o.Zone = cboHeimenKei->currentIndex() + 1;
    o.Projection = cboProjection->currentIndex();
    o.Y_Reverse = chkY_Reverse->isChecked();
    return o;
}

void frmShapeFile::cmdOK_Click() {
    const Shapefile_Import_Options o = Options();
    const bool e00 = Tag == "E00";
    std::string message = e00 ? Check_E00_Import_Options(o) : Check_Shapefile_Import_Options(o);
    if (!message.empty()) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    const bool data_mode = Tag == "DBFDATA";
    if (data_mode ? !(Data_Map && Data_Attr && Data_Env) : !Env.Map) return;
    Progress_Line line(ProgressLabel, nullptr, Percent_Progress());
    static const Program_Option_Info defaults{};
    const Program_Option_Info& program = Env.Settings ? Env.Settings->Program_Option : defaults;
    // The warnings come before the reason of a failure, in one box.
    std::string all;
    Dbf_Questions questions = Dbf_Questions_By_Box();
    Run_Frame_Options frame;
    frame.Hide_Lines = true;
    frame.Stopped = &questions.Stopped;
    if (!Run_Disabled(*this, {&line}, [&](::ProgressLabel* progress, std::string& reason) {
            std::vector<std::string> warnings;
            const bool ok =
                data_mode ? Run_Shapefile_Data_Import(o, program, *Data_Env, *Data_Map, *Data_Attr, progress, reason,
                                                      warnings, &questions)
                : e00     ? Run_E00_Map_Import(*Env.Map, o, program, progress, reason, warnings)
                          : Run_Shapefile_Map_Import(*Env.Map, o, program, progress, reason, warnings, &questions);
            for (const std::string& w : warnings) all += w + "\n";
            if (!ok) reason = all + reason;
            return ok;
        }, frame).Done())
        return;
    if (!all.empty()) MsgBox(all, Box_Buttons::OK, Box_Icon::Exclamation);
    accept();
}

void frmShapeFile::cmdCancel_Click() {
    reject();
}

void frmShapeFile::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel_Click();
}

bool Show_ShapeFile_Import(frmShapeFile& d, const Map_Import_Env& env) {
    d.Tag = "DBFMAP";
    d.Env = env;
    d.cmdOK->setText(QString::fromUtf8("ファイル変換"));
    d.framProjection->setVisible(!(env.Map && Check_MapData_Exists(*env.Map)));
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_ShapeFile_Data_Import(frmShapeFile& d, Map_Data& map, Attribute_Data& ad, const Attribute_Env& env,
                                Program_Settings* settings) {
    d.Tag = "DBFDATA";
    d.Env = Map_Import_Env{nullptr, settings};
    d.Data_Map = &map;
    d.Data_Attr = &ad;
    d.Data_Env = &env;
    d.cmdOK->setText(QString::fromUtf8("読み込み"));
    d.chkTopology->setChecked(false);
    d.framProjection->setVisible(true);
    return Run_Modal(d) == QDialog::Accepted;
}

Shapefile_Projection_Choice frmShapeFile::Projection_Choice() const {
    return {int32_t(cboProjection->currentIndex()), chkY_Reverse->isChecked()};
}

bool Show_E00_Import(frmShapeFile& d, const Shapefile_Projection_Choice& shapes, const Map_Import_Env& env) {
    d.Tag = "E00";
    d.Env = env;
    d.setWindowTitle(QString::fromUtf8("Export(E00)形式読み込み"));
    d.Label1->setText(QString::fromUtf8("読み込むe00ファイル"));
    d.cmdOK->setText(QString::fromUtf8("ファイル変換"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.chkObjectNameFileName, d.chkTopology, d.framProjection, d.chkY_Reverse})
        w->hide();
    d.cboProjection->setCurrentIndex(shapes.Projection);
    d.chkY_Reverse->setChecked(shapes.Y_Reverse);
    return Run_Modal(d) == QDialog::Accepted;
}

/*
 * Collects a source, a folder, an area and contour levels in one dialog and hands them to
 * Convert_Elevation as a single request. Select_Source is the hub: it drops the picked sheets,
 * loads the folder from the settings and shows either the sheet list or the range frame.
 * Select_Area then fills meshes_ or Range, whichever the source uses, while the contour handlers
 * edit levels_ and Show_Levels copies it to the list. Convert reads this state, with the folder
 * taken from its box, and accepts only when the run reports that it is done.
 */
#include "elevation/ui/elevation_import_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cctype>

#include "common/program_settings.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/kept_window.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/run_frame.h"
#include "elevation/ui/elevation_widgets.h"
#include "elevation/ui/mesh_index_window.h"
#include "elevation/ui/world_range_window.h"
#include "mapdata/angle_text.h"

namespace {

void Warn(const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// Ignores case. The loop stops where the shorter key ends, so the last test holds only if both end
// together: "ab" matches "AB" but not "abc". Neither pointer may be null.
bool Same_Key(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

}  // namespace

frmSuchiTizuMesh::frmSuchiTizuMesh(Map_Import_Env env, QWidget* parent) : QDialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTizuMesh", "数値地図標高メッシュ読み込み", 9300, 6450);
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得メッシュデータ", 120, 120, 3000, 3400);
    for (size_t i = 0; i < optMesh.size(); ++i) {
        // i is both the button's place and its row in Elevation_Sources, so the table order fixes
        // the button order. The tops run from 300 to 3020 for i = 8, whose button ends at 3350,
        // inside the 3400 high frame.
        optMesh[i] = Put<QRadioButton>(Frame1, Indexed("optMesh", int(i)), Elevation_Sources[i].Caption, 150,
                                       300 + 340 * double(i), 2750, 330);
        // clicked comes from the user and not from setChecked, so Select_Source can check the
        // button itself without being called again.
        connect(optMesh[i], &QRadioButton::clicked, this, [this, i] { Select_Source(int32_t(i)); });
    }
    cmdSelectMesh = Put_Button(this, "cmdSelectMesh", "取得範囲設定", 3300, 180, 2500, 400);
    // The list and the range frame fill the same rectangle; Select_Source keeps one of them
    // visible.
    lstMeshList = Put<QListWidget>(this, "lstMeshList", nullptr, 3300, 650, 2500, 2870);
    framSRTM = Put<QGroupBox>(this, "framSRTM", "選択範囲", 3300, 650, 2500, 2870);
    lblSRTMInfo = Put<QLabel>(framSRTM, "lblSRTMInfo", "", 120, 300, 2260, 2400);
    lblSRTMInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSRTMInfo->setWordWrap(true);
    Frame2 = Put<QGroupBox>(this, "Frame2", "取得等高線(m)", 6000, 120, 3180, 3400);
    LstContour = Put<QListWidget>(Frame2, "LstContour", nullptr, 120, 300, 1300, 2500);
    txtContour = Put<QLineEdit>(Frame2, "txtContour", nullptr, 1550, 300, 1500, 330);
    cmdAddContour = Put_Button(Frame2, "cmdAddContour", "追加", 1550, 700, 1500, 400);
    cmdDelContour[0] = Put_Button(Frame2, "cmdDelContour[0]", "削除", 1550, 1200, 1500, 400);
    cmdDelContour[1] = Put_Button(Frame2, "cmdDelContour[1]", "すべて削除", 1550, 1650, 1500, 400);
    cmdClipAdd = Put_Button(Frame2, "cmdClipAdd", "クリップボードから追加", 120, 2900, 2930, 400);
    FolderSelectBox = Put_Elevation_Folder_Box(this, "FolderSelectBox", "標高メッシュフォルダ", 120, 3650, 9060);
    ProgressLabelF = Put_Elevation_Progress(this, "ProgressLabelF", 120, 4400, 9060);
    ProgressLabel = Put_Elevation_Progress(this, "ProgressLabel", 120, 4950, 9060);
    cmdOK = Put_Button(this, "cmdOK", "ファイル変換", 4000, 5700, 1650, 450);
    cmdOK->setToolTip("選択箇所をZorvela形式に変換します");
    cmdEnd = Put_Button(this, "cmdEnd", "キャンセル", 5800, 5700, 1650, 450);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 7600, 5700, 1580, 450);

    connect(cmdSelectMesh, &QPushButton::clicked, this, [this] { Select_Area(); });
    connect(cmdAddContour, &QPushButton::clicked, this, [this] { Add_Contour(); });
    connect(txtContour, &QLineEdit::returnPressed, this, [this] { Add_Contour(); });
    connect(cmdDelContour[0], &QPushButton::clicked, this, [this] { Delete_Contour(0); });
    connect(cmdDelContour[1], &QPushButton::clicked, this, [this] { Delete_Contour(1); });
    connect(cmdClipAdd, &QPushButton::clicked, this, [this] { Clip_Add(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdEnd, &QPushButton::clicked, this, &frmSuchiTizuMesh::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 160); });

    // Opening: no meshes, no levels typed, the first source, no range.
    Range.SRTM_SetF = false;
    optMesh[0]->setChecked(true);
    Select_Source(0);
}

// Finds the settings slot whose key matches the source's Folder_Key and returns a reference, so
// Convert can store a folder by assigning to the call. Sources with the same key share one folder.
// The index is not checked here; callers do that first.
std::string& frmSuchiTizuMesh::Source_Folder(int32_t source) {
    static std::string none;
    if (!env_.Settings) return none;
    for (const Folder_Key_Info& k : Folder_Keys)
        if (Same_Key(k.Key, Elevation_Sources[size_t(source)].Folder_Key))
            return env_.Settings->Folder_Setting.Folder[size_t(k.Slot)];
    return none;
}

void frmSuchiTizuMesh::Select_Source(int32_t index) {
    if (index < 0 || index >= int32_t(optMesh.size())) return;
    source_ = index;
    optMesh[size_t(index)]->setChecked(true);
    // The sheets were picked for one source's mesh kind, so each selection drops them, even a
    // click on the source already chosen. Range and levels_ are kept.
    meshes_.clear();
    lstMeshList->clear();
    FolderSelectBox->Set_Folder(Qs(Source_Folder(index)));
    const bool range = Elevation_Sources[size_t(index)].Range;
    lstMeshList->setVisible(!range);
    framSRTM->setVisible(range);
    lblSRTMInfo->setText(Qs(Range_Text()));
}

std::string frmSuchiTizuMesh::Range_Text() const {
    if (!Range.SRTM_SetF) return "範囲未設定";
    const bool decimal = env_.Settings && env_.Settings->Program_Option.Ido_Kedo_Print_Pattern != 0;
    auto text = [&](int32_t v, bool lat) { return Cut_Degree(Get_IdoKedo_String(float(v), lat, decimal, true)); };
    std::string s = "始点:" + text(Range.SRTM_SIdo, true) + "," + text(Range.SRTM_SKedo, false) + "\r\n" + "終点:" +
                    text(Range.SRTM_EIdo, true) + "," + text(Range.SRTM_EKedo, false) + "\r\n";
    // The file count of a range read a file per degree (the text stays as
    // it was for the mesh sources, whose window hides it).
    const Elevation_Source* row = source_ >= 0 ? &Elevation_Sources[size_t(source_)] : nullptr;
    // Only a range source without Tile_Files goes without the count. A width of 3 and a height of
    // 2 give 6; the product is taken in 64 bits so that it cannot overflow int32_t.
    if (!row || !row->Range || row->Tile_Files) {
        int32_t w = 0, h = 0;
        Get_SRTM_Range_Size(Range, w, h);
        s += "ファイル数:" + std::to_string(int64_t(w) * h);
    }
    return s;
}

// Rebuilds the whole list so that row n shows levels_.Items[n]; Delete_Contour relies on this when
// it uses the row as an index.
void frmSuchiTizuMesh::Show_Levels() {
    LstContour->clear();
    for (const std::string& s : levels_.Items) LstContour->addItem(Qs(s));
}

void frmSuchiTizuMesh::Add_Contour() {
    const std::string t = Ss(txtContour->text());
    if (t.empty()) return;
    if (levels_.Add({t}) == 1)
        txtContour->clear();
    else
        Warn("値が重複しています。");
    Show_Levels();
}

void frmSuchiTizuMesh::Clip_Add() {
    const std::optional<std::string> clip = Clipboard_Text_Or_Say();
    if (!clip) return;  // not read, or stopped at its code page: said already
    QString text = Qs(*clip);
    if (text.isEmpty()) {
        Warn("クリップボードにデータがありません。");
        return;
    }
    // Folding to \n before widening keeps an existing \r\n from becoming \r\r\n: "10\r\n20\n30"
    // turns into "10\n20\n30" and then "10\r\n20\r\n30".
    text.replace("\r\n", "\n").replace("\n", "\r\n");
    if (levels_.Add_Clipboard_Text(Ss(text)) == 0) Warn("追加できる等高線はありませんでした。");
    Show_Levels();
}

void frmSuchiTizuMesh::Delete_Contour(int index) {
    if (index == 1) {
        levels_.Items.clear();
    } else {
        const int row = LstContour->currentRow();
        // currentRow is -1 without a current item, and an item can be current without being
        // selected; neither case deletes.
        if (row < 0 || !LstContour->currentItem()->isSelected()) return;
        levels_.Items.erase(levels_.Items.begin() + row);
        Show_Levels();
        // The rebuild lost the current row: after deleting row 2 of four, row 0 becomes current,
        // while deleting row 0 sets none.
        if (row != 0 && LstContour->count() > 0) LstContour->setCurrentRow(0);
        return;
    }
    Show_Levels();
}

void frmSuchiTizuMesh::Select_Area() {
    if (source_ < 0) return;
    const Elevation_Source& s = Elevation_Sources[size_t(source_)];
    if (!s.Range) {
        auto picked = Show_Mesh_Index_Map(this, *env_.Styles, s.Mesh_Kind, meshes_, Mesh_Index_File);
        // No value means Cancel or an unreadable index file, and the earlier sheets stay; an OK
        // with nothing picked does replace them.
        if (!picked) return;
        meshes_ = std::move(*picked);
        lstMeshList->clear();
        for (const Mesh_Sheet& m : meshes_) lstMeshList->addItem(Qs(m.Code + "/" + m.Name));
        return;
    }
    Show_World_Range(this, *env_.Styles, Range, World_Index_File);
    // Both numbers name the same meridian; the end longitude is held as -180 from here on, in the
    // text and in the request.
    if (Range.SRTM_EKedo == 180) Range.SRTM_EKedo = -180;
    lblSRTMInfo->setText(Qs(Range_Text()));
}

void frmSuchiTizuMesh::Convert() {
    Elevation_Request r;
    r.Source = source_;
    r.Folder = Ss(FolderSelectBox->Folder());
    r.Levels = levels_.Levels();
    r.Meshes = meshes_;
    r.Range = Range;
    // The folder is remembered only for a request with levels and an area. The source_ >= 0 test
    // must stand before the table lookup, which uses it as an index.
    if (!r.Levels.empty() && source_ >= 0 && (Elevation_Sources[size_t(source_)].Range ? Range.SRTM_SetF : !r.Meshes.empty()))
        Source_Folder(source_) = r.Folder;
    if (Elevation_Sources[size_t(std::max(source_, 0))].Range && Range.SRTM_EIdo < Range.SRTM_SIdo)
        std::swap(Range.SRTM_EIdo, Range.SRTM_SIdo);
    const Program_Option_Info options = env_.Settings ? env_.Settings->Program_Option : Program_Option_Info{};
    Elevation_Outcome out;
    Run_Frame_Options frame;
    frame.No_Reason_Text = nullptr;  // nothing made without a warning: the missing files tell why
    frame.Hide_Lines = true;
    frame.Ended = [&out] {
        if (!out.Missing.empty())
            Show_Message("以下のファイルが見つかりませんでした。\r\n\r\n" + out.Missing, "エラー", false);
    };
    // The member ProgressLabel hides the type of that name inside the class, hence the :: in the
    // parameter. When the run is not done, the window stays open with its choices.
    if (!Run_Disabled(
             *this, {ProgressLabelF, ProgressLabel},
             [&](::ProgressLabel*, std::string& reason) {
                 out = Convert_Elevation(*env_.Map, r, options, *env_.Styles, Mesh_Contour, ProgressLabelF,
                                         ProgressLabel);
                 reason = out.Message;
                 return out.Made;
             },
             frame)
             .Done())
        return;
    accept();
}

void frmSuchiTizuMesh::closeEvent(QCloseEvent* e) {
    Ask_Unload(this);
    // The base call rejects the dialog, so Show_Elevation_Import returns false as it does after
    // Cancel.
    QDialog::closeEvent(e);
}

bool Show_Elevation_Import(frmSuchiTizuMesh& window) { return Run_Modal(window) == QDialog::Accepted; }

/*
 * Exports the map as a pyramid of image tiles with sample web pages. Request turns the controls
 * into zoom levels, folder, format and a latitude and longitude area; the count button and OK both
 * start from it. OK asks about a large count and about files to be replaced, has the tiles made
 * through a callback that draws a block of them, and writes the pages if that succeeded. The work
 * runs on the interface thread: the progress object pumps events, which lets the stop button set
 * the flag that the object reports.
 */
#include "webexport/ui/tile_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <optional>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "mapdata/projection.h"
#include "webexport/webmap_script.h"

namespace {

// Holds references to the window's label and stop flag, so it must not outlive the window;
// cmdOK_Click keeps it as a local.
class Label_Progress : public Tile_Progress {
public:
    Label_Progress(QLabel* label, bool& stop) : label_(label), stop_(stop) {}
    void Start(const std::string& caption, int64_t maximum) override {
        caption_ = caption;
        maximum_ = maximum;
        Set(0);
    }
    void Set(int64_t value) override {
        label_->setText(Qs(caption_) + QString(" %1/%2").arg(value).arg(maximum_));
        // Repaints the label and delivers a waiting click on the stop button, since the export
        // does not return to the event loop.
        QApplication::processEvents();
    }
    bool Stopped() override {
        // Events are handled before the flag is read, so a click made since the last call counts
        // at once.
        QApplication::processEvents();
        return stop_;
    }

private:
    QLabel* label_;
    bool& stop_;
    std::string caption_;
    int64_t maximum_ = 0;
};

// The settings a window hidden by ｷｬﾝｾﾙ or by a finished export leaves for
// the next opening; a window closed by its close box leaves none.
struct Tile_Window_Settings {
    QString Folder;
    int Min_Zoom = 0;
    int Max_Zoom = 0;
    int Range = 0;
    int Format = 0;
};

// The settings live as long as the program, across windows. An empty optional means that nothing
// was kept and the constructor's defaults stand.
std::optional<Tile_Window_Settings>& Kept_Settings() {
    static std::optional<Tile_Window_Settings> kept;
    return kept;
}

}  // namespace

frmTileMapOut::frmTileMapOut(const Web_Export_Window_Source& source, QWidget* parent) : QDialog(parent), s_(source) {
    Set_Form(this, "frmTileMapOut", QString::fromUtf8("タイルマップ作成"), 6000, 4080);
    QGroupBox* fb = Put<QGroupBox>(this, "FolderSelect", "タイルマップ保存フォルダ", 120, 60, 5760, 660);
    FolderSelectBox = Put<QLineEdit>(fb, "FolderSelectBox",
                                     Qs(Ss(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))), 120,
                                     270, 4800, 300);
    FolderSelect_Button = Put_Button(fb, "FolderSelect_Button", "...", 5000, 270, 640, 300);
    connect(FolderSelect_Button, &QPushButton::clicked, this, [this] {
        std::string chosen;
        if (Select_Folder_Dialog(this, Ss(FolderSelectBox->text()), "タイルマップ保存フォルダ", chosen))
            FolderSelectBox->setText(Qs(chosen));
    });
    Frame1 = Put<QGroupBox>(this, "Frame1", "", 120, 780, 5760, 2340);
    std::vector<std::string> levels;
    // Zoom levels start at 0, so a row number is also the zoom level, and Request uses it without
    // conversion.
    for (int z = 0; z <= 21; ++z) levels.push_back(std::to_string(z));
    Put<QLabel>(Frame1, "Label1", "最小ズームレベル", 120, 180, 1700, 270);
    cboMinZoomLevel = Put_Combo(Frame1, "cboMinZoomLevel", false, levels, 1860, 150, 900, 330);
    cboMinZoomLevel->setCurrentIndex(8);
    Put<QLabel>(Frame1, "Label2", "最大ズームレベル", 120, 600, 1700, 270);
    cboMaxZoomLevel = Put_Combo(Frame1, "cboMaxZoomLevel", false, levels, 1860, 570, 900, 330);
    cboMaxZoomLevel->setCurrentIndex(15);
    QGroupBox* fr = Put<QGroupBox>(Frame1, "Frame2", "出力範囲", 3000, 60, 2640, 900);
    Put_Array<QRadioButton>(optOutRange, fr, "optOutRange", {"現在の表示範囲", "地図全体"}, 120, 270, 2400, 300, 0, 300);
    optOutRange[1]->setChecked(true);
    QGroupBox* fi = Put<QGroupBox>(Frame1, "Frame3", "画像ファイル", 3000, 1020, 2640, 900);
    Put_Array<QRadioButton>(optImageFileExt, fi, "optImageFileExt", {"PNG形式", "JPEG形式"}, 120, 270, 2400, 300, 0,
                            300);
    optImageFileExt[0]->setChecked(true);
    cmdPreCount = Put_Button(Frame1, "cmdPreCount", "生成ファイル数カウント", 120, 1200, 2640, 420);
    connect(cmdPreCount, &QPushButton::clicked, this, &frmTileMapOut::cmdPreCount_Click);
    ProgressLabel = Put<QLabel>(this, "ProgressLabel", "", 120, 3240, 3000, 300);
    ProgressLabel->hide();
    cmdStop = Put_Button(this, "cmdStop", "中断", 3240, 3180, 1200, 420);
    cmdStop->hide();
    connect(cmdStop, &QPushButton::clicked, this, [this] { Stop_Flag = true; });
    cmdOK = Put_Button(this, "cmdOK", "OK", 1920, 3540, 1215, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3240, 3540, 1215, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4560, 3540, 1215, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmTileMapOut::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTileMapOut::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 494); });
    // Comes after the defaults so that kept settings override them. The stored numbers are row and
    // button indexes, so changing the order of the choices changes their meaning.
    if (const std::optional<Tile_Window_Settings>& k = Kept_Settings()) {
        FolderSelectBox->setText(k->Folder);
        cboMinZoomLevel->setCurrentIndex(k->Min_Zoom);
        cboMaxZoomLevel->setCurrentIndex(k->Max_Zoom);
        optOutRange[std::size_t(k->Range)]->setChecked(true);
        optImageFileExt[std::size_t(k->Format)]->setChecked(true);
    }
}

void frmTileMapOut::Keep_Settings() {
    Kept_Settings() = Tile_Window_Settings{FolderSelectBox->text(), cboMinZoomLevel->currentIndex(),
                                           cboMaxZoomLevel->currentIndex(), optOutRange[1]->isChecked() ? 1 : 0,
                                           optImageFileExt[1]->isChecked() ? 1 : 0};
}

void Forget_TileMap_Settings() { Kept_Settings().reset(); }

void frmTileMapOut::closeEvent(QCloseEvent* e) {
    Forget_TileMap_Settings();
    // QDialog::closeEvent calls reject() on a visible dialog. The flag tells that call not to
    // store again the settings just forgotten.
    closing_ = true;
    QDialog::closeEvent(e);
    closing_ = false;
}

void frmTileMapOut::reject() {
    if (!closing_) Keep_Settings();
    QDialog::reject();
}

bool frmTileMapOut::Request(Tile_Pyramid_Request& r) {
    r.Min_Zoom = cboMinZoomLevel->currentIndex();
    r.Max_Zoom = cboMaxZoomLevel->currentIndex();
    // Equal levels pass and give a pyramid of one level; a minimum of 10 with a maximum of 9 is
    // refused.
    if (r.Max_Zoom < r.Min_Zoom) {
        MsgBox("最大ズームレベルは最小ズームレベルよりも大きく設定して下さい。", Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    r.Jpeg = optImageFileExt[1]->isChecked();
    // Trailing slashes are dropped but a lone one stays, as it names the root: "/maps/out//"
    // becomes "/maps/out".
    r.Folder = Ss(FolderSelectBox->text().trimmed());
    while (r.Folder.size() > 1 && r.Folder.back() == '/') r.Folder.pop_back();
    const Screen_View& v = s_.Source.Ctx.Map_View;
    const Rect_Data rect = optOutRange[0]->isChecked() ? v.Visible_Rect : v.Map_Extent;
    const Map_Info& info = s_.Source.Map.Current_Map_Info;
    float west = 0, north = 0, east = 0, south = 0;
    // The first corner of the rectangle gives west and north, the second east and south. Tile_Area
    // takes them in another order: north, west, south, east.
    Zahyo_to_IdoKedo(west, north, rect.X1, rect.Y1, info);
    Zahyo_to_IdoKedo(east, south, rect.X2, rect.Y2, info);
    r.Area = Tile_Area{north, west, south, east};
    return true;
}

void frmTileMapOut::cmdPreCount_Click() {
    Tile_Pyramid_Request r;
    if (!Request(r)) return;
    MsgBox(Tile_Files_Text(Count_Tile_Files(r.Area, r.Min_Zoom, r.Max_Zoom)));
}

void frmTileMapOut::cmdOK_Click() {
    Tile_Pyramid_Request r;
    if (!Request(r)) return;
    // Counted before any tile is made, so the user can still turn down a large export at no cost.
    const int64_t files = Count_Tile_Files(r.Area, r.Min_Zoom, r.Max_Zoom);
    if (files > Files_Asked_Above &&
        MsgBox(Tile_Files_Question(files), Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes)
        return;
    // Tiles and pages of an earlier export in the folder are replaced only
    // when the user says so.
    if (const std::string replaced = Tile_Map_Replaced(r);
        !replaced.empty() && !Ask_Replace_Question(OverWrite_Question(replaced)))
        return;
    Wait_Cursor busy;
    // Clears a stop left from an earlier run in the same window, which would otherwise end this
    // one at its first check.
    Stop_Flag = false;
    // Events are handled during the export, so OK could be pressed again and start a second one
    // inside the first. The controls stay disabled until the work is over.
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(Frame1)})
        w->setEnabled(false);
    cmdStop->show();
    ProgressLabel->show();
    Label_Progress progress(ProgressLabel, Stop_Flag);
    const Map_Info& info = s_.Source.Map.Current_Map_Info;
    // Draws three by three tiles in one image: 768 pixels are three tiles of 256. For x = 10 and y
    // = 20 the block covers columns 10 to 12 and rows 20 to 22.
    const Tile_Block_Renderer render = [&](int32_t z, int64_t x, int64_t y, QImage& block) {
        double north = 0, west = 0, south = 0, east = 0, n2 = 0, w2 = 0;
        TileXY_to_IdoKedo(z, x, y, north, west, south, east);
        // The second call, for the tile two columns and rows further on, overwrites south and east
        // with the far edges of the block; its north and west go to n2 and w2 and are not used.
        TileXY_to_IdoKedo(z, x + 2, y + 2, n2, w2, south, east);
        Rect_Data rect;
        IdoKedo_to_Zahyo(rect.X1, rect.Y1, float(west), float(north), info);
        IdoKedo_to_Zahyo(rect.X2, rect.Y2, float(east), float(south), info);
        block = QImage(768, 768, QImage::Format_RGB32);
        // Without a Render_Block function the callback reports failure instead of calling an empty
        // one.
        return s_.Render_Block && s_.Render_Block(rect, block);
    };
    const Tile_Pyramid_Result res = Make_Tile_Map(r, render, &progress);
    std::string message = res.Message;
    bool ok = res.Ok;
    // The pages are written after complete tiles alone, and their failure makes the whole export
    // fail with its own message.
    if (ok) ok = Write_TileMap_Sample_Pages(r, WebMap_Viewer_Folder(), Tile_Sample_Addresses{}, message);
    ProgressLabel->hide();
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(Frame1)})
        w->setEnabled(true);
    cmdStop->hide();
    // Restores the cursor before the message boxes appear, without waiting for the end of the
    // method.
    busy.End();
    if (ok) {
        Exported = true;
        MsgBox("タイルマップを出力しました。");
        Open_Folder(r.Folder);
        // Needed here because accept() does not pass through reject(), where a cancelled window
        // keeps its settings.
        Keep_Settings();
        accept();
        return;
    }
    // A stop by the user is not explained as an error; just the general message below is shown.
    if (!res.Stopped && !message.empty()) MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
    MsgBox("タイルマップは出力できませんでした。");
}

bool Show_TileMap_Out(QWidget* owner, const Web_Export_Window_Source& source) {
    frmTileMapOut d(source, owner);
    Run_Modal(d);
    // The result is read from the flag, not from how the dialog ended, and the flag is set once
    // tiles and pages are both written.
    return d.Exported;
}

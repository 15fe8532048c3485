/*
 * Lets the user choose land use mesh files by clicking cells on an index picture, then imports
 * them for the ticked classes. Folder and area together determine mesh_, which Set_LandUse_Index
 * rebuilds and which the picture widget reads through a pointer. A mouse press travels from
 * Cell_At through the Pressed callback to picMap_MouseDown, which flips the cell's Chosen flag and
 * asks for a repaint. The OK handler puts the same mesh_ into the request.
 */
#include "importers/ui/land_use_window.h"

#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "common/file_util.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"

void LandUse_Index_Picture::Set_Picture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

// Only the pointer is kept, so the mesh must outlive its use here. Null turns off both the grid
// drawing and the hit test.
void LandUse_Index_Picture::Set_Mesh(const LandUse_Mesh* mesh) {
    mesh_ = mesh;
    update();
}

// Divides the point by the fractional cell size: with a width of 300 and 4 columns w is 75, so x =
// 160 gives column 2. Negative points are refused first because int() truncates toward zero and
// would place x = -5 in column 0. The row and column may already be written when the result is
// false, so callers must test the result before using them.
bool LandUse_Index_Picture::Cell_At(QPoint p, int& row, int& column) const {
    if (!mesh_ || mesh_->Rows <= 0 || mesh_->Columns <= 0 || p.x() < 0 || p.y() < 0) return false;
    const double w = double(width()) / mesh_->Columns, h = double(height()) / mesh_->Rows;
    column = int(p.x() / w);
    row = int(p.y() / h);
    return row < mesh_->Rows && column < mesh_->Columns;
}

void LandUse_Index_Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (!picture_.isNull()) p.drawPixmap(rect(), picture_);
    if (!mesh_ || mesh_->Rows <= 0 || mesh_->Columns <= 0) return;
    // The same cell size as in Cell_At, so a frame is drawn around the very cell that a press
    // selects.
    const double w = double(width()) / mesh_->Columns, h = double(height()) / mesh_->Rows;
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    for (int r = 0; r < mesh_->Rows; ++r)
        for (int c = 0; c < mesh_->Columns; ++c)
            if (mesh_->Cell(r, c).Chosen) {
                // Two outlines inside the cell, 1 and 2 pixels in.
                p.drawRect(QRectF(c * w + 1, r * h + 1, w - 3, h - 3));
                // With w = 75, column 2 spans 150 to 225; the outer frame runs from 151 to 223 and
                // this one from 152 to 222.
                p.drawRect(QRectF(c * w + 2, r * h + 2, w - 5, h - 5));
            }
}

void LandUse_Index_Picture::mousePressEvent(QMouseEvent* e) {
    int row = 0, column = 0;
    // Cell_At has to come first in the condition, since it fills row and column; a press with no
    // callback set is ignored.
    if (Cell_At(e->position().toPoint(), row, column) && Pressed) Pressed(row, column);
}

frmSuchiTizuLandUse::frmSuchiTizuLandUse(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTizuLandUse", QString::fromUtf8("数値地図5000（土地利用）読み込み"), 9000, 8220);
    fraArea = Put<QGroupBox>(this, "fraArea", "取得地域", 120, 60, 4800, 1080);
    for (int i = 0; i < 3; ++i) {
        optArea[std::size_t(i)] = Put<QRadioButton>(fraArea, Indexed("optArea", i), LandUse_Area[std::size_t(i)].Caption,
                                                    120 + 1500 * i, 300, 1380, 300);
        // The clicked signal is not sent by setChecked, so ticking area 0 further down does not
        // run this handler. The index i is captured by value because the loop variable is gone by
        // the time of a click.
        connect(optArea[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // Set before the rebuild, because Set_LandUse_Index reads it to make the mesh.
            LandUse_Area_Index = i;
            Set_LandUse_Index();
        });
    }
    cmdClear = Put_Button(fraArea, "cmdClear", "範囲選択解除", 120, 620, 2100, 360);
    picMap = Put<LandUse_Index_Picture>(this, "picMap", nullptr, 120, 1260, 4800, 6450);
    picMap->Pressed = [this](int row, int column) { picMap_MouseDown(row, column); };
    fraItem = Put<QGroupBox>(this, "fraItem", "取得項目", 5040, 60, 3840, 5160);
    lstItem = Put_Choice_List(fraItem, "lstItem", {120, 300, 3600, 4140});
    const auto select = Put_Select_Buttons(fraItem, lstItem, "cmdAllPubSelect", {120, 4560, 1740, 420},
                                           "cmdAllPubNonSelect", {1980, 4560, 1740, 420});
    cmdAllPubSelect = select.All;
    cmdAllPubNonSelect = select.Clear;
    FolderSelectBox = Put_Folder_Box({5040, 5400, 3840, 360}, [this] { Set_LandUse_Index(); });
    ProgressLabel = Put_Progress({5040, 5880, 3840, 300});
    const auto buttons =
        Put_Action_Buttons({{5040, 7230, 1200, 480}, {7680, 7230, 1200, 480}, {6360, 7230, 1200, 480}, false}, 470,
                           [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    setTabOrder(cmdHelp, cmdCancel);  // the buttons in their row's order
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    // Form_Load: every class chosen, area 0, the remembered folder.
    for (int c = 1; c <= 17; ++c) lstItem->addItem(Qs(LandUse_Class_Name[std::size_t(c)]));
    List_Select_All(lstItem, true);
    optArea[0]->setChecked(true);
    const std::string* folder = Folder_Slot(env_, Folder_SuchiTizu5000LandUse);
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

// Replaces the whole mesh, so cells clicked under the previous folder or area do not carry over.
void frmSuchiTizuLandUse::Set_LandUse_Index() {
    const std::string folder = Ss(FolderSelectBox->Folder());
    const std::string index = (std::filesystem::path(folder) / "LUIndex.jpg").string();
    QPixmap picture;
    // An empty folder would leave just the bare file name, looked up in the working directory,
    // hence the first test. Without a file the null pixmap still goes to picMap and removes the
    // old picture.
    if (!folder.empty() && File_Exist(index)) picture.load(Qs(index), "JPG");
    picMap->Set_Picture(picture);
    mesh_ = Make_LandUse_Mesh(LandUse_Area_Index, folder);
    picMap->Set_Mesh(&mesh_);
}

void frmSuchiTizuLandUse::picMap_MouseDown(int row, int column) {
    if (row < 0 || column < 0 || row >= mesh_.Rows || column >= mesh_.Columns) return;
    LandUse_Mesh_Cell& cell = mesh_.Cell(row, column);
    // Cells that are not Present cannot be chosen, so a press on one changes nothing.
    if (!cell.Present) return;
    cell.Chosen = !cell.Chosen;
    picMap->update();
}

void frmSuchiTizuLandUse::cmdClear_Click() {
    for (LandUse_Mesh_Cell& cell : mesh_.Cells) cell.Chosen = false;
    // The widget reads mesh_ through its pointer, so a repaint is enough to remove the frames.
    picMap->update();
}

void frmSuchiTizuLandUse::cmdOK_Click() {
    LandUse_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    request.Area = LandUse_Area_Index;
    request.Mesh = mesh_;
    // Classes are numbered from 1 while list rows start at 0: row 0 sets Classes[1] and row 16
    // sets Classes[17].
    for (int c = 1; c <= 17 && c <= lstItem->count(); ++c) request.Classes[std::size_t(c)] = lstItem->item(c - 1)->isSelected();
    if (std::string* slot = Folder_Slot(env_, Folder_SuchiTizu5000LandUse)) *slot = request.Folder;
    std::vector<std::string> notes;
    // Without Done the dialog stays open with its choices intact, and the notes are not shown.
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_LandUse(env_, request, progress, m, &notes);
        }).Done())
        return;
    Show_Notes(notes);
    accept();
}

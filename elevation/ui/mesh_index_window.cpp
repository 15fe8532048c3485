/*
 * Lets the user pick map sheets on an index map and returns them as a fresh list.
 * Show_Mesh_Index_Map sets the kind and the file, calls Load to fill index_ and mark the caller's
 * sheets, and only then runs the window. Clicks and the two selection buttons change index_ and
 * redraw; OK copies its selection into result_.
 */
#include "elevation/ui/mesh_index_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "common/file_util.h"
#include "common/program_module.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"

std::string Elevation_Data_File(const std::string& name) { return Program_Share_File(name); }

std::string Mesh_Index_File_Path() { return Elevation_Data_File("mesh.dat"); }

frmMeshIndexMap::frmMeshIndexMap(std::vector<Mesh_Sheet> current, const Style_Presets& styles, QWidget* parent)
    : Index_Map_Form(index_.View, styles, parent), current_(std::move(current)) {
    Set_Form(this, "frmMeshIndexMap", "メッシュ指定", 10200, 8100);
    Build_Map_View(120, 120, 8400, 7800, 8700, 120);
    cmdAllSelect = Put_Button(this, "cmdAllSelect", "すべて選択", 8700, 1200, 1380, 400);
    cmdClear = Put_Button(this, "cmdClear", "全てクリア", 8700, 1650, 1380, 400);
    lblMesh = Put<QLabel>(this, "lblMesh", "", 8700, 2400, 1440, 1200);
    lblMesh->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMesh->setWordWrap(true);
    cmdOK = Put_Button(this, "cmdOK", "OK", 8700, 6900, 1380, 450);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 8700, 7450, 1380, 450);
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] {
        index_.Select_All(true);
        Redraw();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        index_.Select_All(false);
        Redraw();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Stored before accept, so that the result is there once the modal run returns.
        result_ = index_.Selected_Sheets();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmMeshIndexMap::reject);
}

// Reads into a local file object first, so a failed read leaves index_ as it was. Mesh_Kind and
// Index_File must be set before the call.
bool frmMeshIndexMap::Load(std::string& message) {
    Mesh_Index_File file;
    if (!Read_Mesh_Index_File(Index_File.empty() ? Mesh_Index_File_Path() : Index_File, file, message)) return false;
    index_.Load(std::move(file), Mesh_Kind, current_);
    return true;
}

void frmMeshIndexMap::showEvent(QShowEvent* e) {
    Index_Map_Form::showEvent(e);
    // Draws the first picture, as nothing before the window is shown calls Redraw.
    Redraw();
}

void frmMeshIndexMap::Draw_Map(Draw_Canvas& dc) { index_.Draw(dc); }

void frmMeshIndexMap::Map_Down(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (index_.Toggle_at(Map_X(p.x()), Map_Y(p.y()))) Redraw();
}

void frmMeshIndexMap::Map_Move(QMouseEvent* e) {
    // Moves arrive in the zoom modes too; there the label keeps the last cell's caption.
    if (index_.View.Mouse_Mode != Index_Mode_Pick) return;
    const QPoint p = e->position().toPoint();
    lblMesh->setText(Qs(index_.Cell_Caption(index_.Get_Mesh_from_XY(Map_X(p.x()), Map_Y(p.y())))).replace("\r\n", "\n"));
}

std::optional<std::vector<Mesh_Sheet>> Show_Mesh_Index_Map(QWidget* owner, const Style_Presets& styles,
                                                           int32_t mesh_kind, const std::vector<Mesh_Sheet>& current,
                                                           const std::string& index_file) {
    frmMeshIndexMap w(current, styles, owner);
    w.Mesh_Kind = mesh_kind;
    w.Index_File = index_file;
    std::string message;
    if (!w.Load(message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return std::nullopt;
    }
    Form_Position_at_Cursor(&w, 0);
    if (Run_Modal(w) != QDialog::Accepted) return std::nullopt;
    // Copies the result out before the local window is destroyed.
    return w.Result();
}

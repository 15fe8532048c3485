/*
 * Lets the user choose a latitude/longitude range on a world map by dragging or by typing a
 * corner. Show_World_Range loads the outline and the caller's range, runs the window modally and
 * copies the range back on acceptance. The mouse handlers turn picture pixels into map units and
 * pass them to world_, which holds both the drag and the range; the labels and the picture are
 * refreshed from it. Load has to succeed before the window is run.
 */
#include "elevation/ui/world_range_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "draw/canvas.h"
#include "elevation/ui/mesh_index_window.h"
#include "mapdata/ui/idokedo_dialogs.h"

std::string World_Index_File_Path() { return Elevation_Data_File("worldmesh.dat"); }

frmSRTMRange::frmSRTMRange(const Style_Presets& styles, QWidget* parent) : Index_Map_Form(world_.View, styles, parent) {
    Set_Form(this, "frmSRTMRange", "SRTM範囲指定", 11400, 6900);
    Build_Map_View(120, 120, 8700, 6600, 9000, 120);
    framRange = Put<QGroupBox>(this, "framRange", "選択範囲", 9000, 1100, 2280, 3000);
    const char* heads[] = {"開始緯度", "開始経度", "終了緯度", "終了経度"};
    for (int i = 0; i < 2; ++i) {
        const double top = 280 + 1350 * i;
        Put<QLabel>(framRange, Indexed("Label1", i), heads[2 * i], 100, top, 1000, 300);
        lblIdo[size_t(i)] = Put<QLabel>(framRange, Indexed("lblIdo", i), "", 100, top + 300, 1300, 300);
        Put<QLabel>(framRange, Indexed("Label2", i), heads[2 * i + 1], 100, top + 620, 1000, 300);
        lblKedo[size_t(i)] = Put<QLabel>(framRange, Indexed("lblKedo", i), "", 100, top + 920, 1300, 300);
        cmdSet[size_t(i)] = Put_Button(framRange, Indexed("cmdSet", i), "入力", 1420, top + 300, 760, 380);
        // i is captured by value because the loop is over by the time the button is clicked.
        connect(cmdSet[size_t(i)], &QPushButton::clicked, this, [this, i] {
            const World_Range& r = world_.Range();
            float lat = float(i == 0 ? r.SRTM_SIdo : r.SRTM_EIdo), lon = float(i == 0 ? r.SRTM_SKedo : r.SRTM_EKedo);
            // lat and lon are local copies that the dialog edits, so leaving it without OK changes
            // nothing.
            if (!Input_IdoKedo(lat, lon, -1, true)) return;
            world_.Set_Corner(i, lat, lon);
            Show_Range_Text();
            Redraw();
        });
    }
    lblPosition = Put<QLabel>(this, "lblPosition", "", 9000, 4250, 2280, 700);
    lblPosition->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOK = Put_Button(this, "cmdOK", "OK", 9000, 5550, 2280, 450);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 9000, 6100, 2280, 450);
    connect(cmdOK, &QPushButton::clicked, this, &frmSRTMRange::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSRTMRange::reject);
}

bool frmSRTMRange::Load(const std::string& index_file, const World_Range& range, std::string& message) {
    World_Index_File file;
    // A failed read returns before world_ is touched, with message filled in for the caller to
    // show.
    if (!Read_World_Index_File(index_file.empty() ? World_Index_File_Path() : index_file, file, message)) return false;
    world_.Load(std::move(file), range);
    Show_Range_Text();
    return true;
}

void frmSRTMRange::showEvent(QShowEvent* e) {
    Index_Map_Form::showEvent(e);
    Redraw();
}

void frmSRTMRange::Show_Range_Text() {
    const World_Range& r = world_.Range();
    for (int i = 0; i < 2; ++i) {
        const int32_t lat = i == 0 ? r.SRTM_SIdo : r.SRTM_EIdo, lon = i == 0 ? r.SRTM_SKedo : r.SRTM_EKedo;
        // An unset range shows blank labels, so its leftover numbers are not taken for a choice.
        lblIdo[size_t(i)]->setText(r.SRTM_SetF ? Qs(Range_Degree_Text(lat, true, decimal_)) : QString());
        lblKedo[size_t(i)]->setText(r.SRTM_SetF ? Qs(Range_Degree_Text(lon, false, decimal_)) : QString());
    }
}

void frmSRTMRange::Draw_Map(Draw_Canvas& dc) {
    // The outline is drawn first so that the translucent range lies over it and the map still
    // shows through.
    world_.Draw_World(dc);
    world_.Draw_Range(dc, Translucent);
}

void frmSRTMRange::Map_Down(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (world_.Press(Map_X(p.x()), Map_Y(p.y()))) Redraw();
}

void frmSRTMRange::Map_Move(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The position text follows every move, but the picture is redrawn only during a drag. The
    // range labels wait for the release.
    const bool was = world_.Dragging();
    lblPosition->setText(Qs(world_.Move(Map_X(p.x()), Map_Y(p.y()), decimal_)).replace("\r\n", "\n"));
    if (was) Redraw();
}

void frmSRTMRange::Map_Up(QMouseEvent* e) {
    // A release whose press began no drag must not change the range.
    if (!world_.Dragging()) return;
    const QPoint p = e->position().toPoint();
    world_.Release(Map_X(p.x()), Map_Y(p.y()));
    Redraw();
    Show_Range_Text();
}

bool Show_World_Range(QWidget* owner, const Style_Presets& styles, World_Range& range, const std::string& index_file) {
    frmSRTMRange w(styles, owner);
    std::string message;
    if (!w.Load(index_file, range, message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    // The world range opens where the system puts it, not at the cursor.
    Leave_Placement_To_System(w);
    // Cancel and the close box both end here, with the caller's range as it was.
    if (Run_Modal(w) != QDialog::Accepted) return false;
    range = w.World().Range();
    return true;
}

/*
 * Runs the menu commands that add geometry from typed, pasted, scanned or census data, and the
 * projection change. Each command checks what it needs of the edited map, shows its dialog
 * modally, and stops without a message when the dialog is not accepted. The dialogs work on the
 * editor's own map or import environment, so afterwards the command only refits the extent,
 * redraws or restarts editing, and reports. Commands that may leave the kept object search window
 * out of date unload it.
 */
#include <QApplication>
#include <QClipboard>

#include "common/ui/clipboard_text.h"
#include "common/ui/csv_file_box.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "geominput/census_run.h"
#include "geominput/ui/census_window.h"
#include "geominput/ui/digitiser_windows.h"
#include "geominput/ui/geominput_windows.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

// The fallback is static because a reference is returned; it must outlive the call when the editor
// has no settings.
const Program_Option_Info& Options(frmMapEditor& w) {
    static const Program_Option_Info defaults;
    return w.Editor_Settings() ? w.Editor_Settings()->Program_Option : defaults;
}

void Point_Import(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    // Counted before the dialog adds to the map, so the message can give the difference: 120
    // objects before and 135 after report 15.
    const int32_t before = map.Current_Map_Info.Object_Num;
    frmPointObjectAdd d(map, System_Clipboard_Text, &w);
    if (Run_Modal(d) != QDialog::Accepted) return;
    // The kept search window was built without the new group; unloading it makes the next search
    // build a fresh one.
    if (d.New_Group) w.Unload_Med_Window("frmSearch_Object");
    w.Fit_Map_Extent(false);
    w.EditMapping(true);
    MsgBox(std::to_string(map.Current_Map_Info.Object_Num - before) + "ポイントのオブジェクトを読み込みました。");
}

void Line_Import(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    const int32_t before = map.Current_Map_Info.Line_Num;
    frmLineAdd d(map, w.Styles(), System_Clipboard_Text, &w);
    if (Run_Modal(d) != QDialog::Accepted) return;
    w.Fit_Map_Extent(true);
    w.EditMapping(true);
    MsgBox(std::to_string(map.Current_Map_Info.Line_Num - before) + "本のラインを読み込みました。");
}

void Projection_Convert(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    if (map.Current_Map_Info.Coordinate.System != System_LatLong) {
        MsgBox("緯度経度座標系でないと変換できません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    frmProjectionConvert d(map, Options(w), w.Styles(), &w);
    if (Run_Modal(d) != QDialog::Accepted) return;
    // Every coordinate may have changed, so editing starts afresh instead of just redrawing.
    w.MapEdit_Start();
    MsgBox("投影法を変換しました。");
}

void Make_Mesh(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    const Map_Editor_State& s = w.Editor_State();
    // In time-space mode the new squares need a date, and -1 means that none has been chosen.
    if (s.TimeSpaceMode_Flag && s.Targets.Time == -1) {
        MsgBox("「編集対象選択」ボタンで、時期を指定して下さい。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // Grid squares are latitude/longitude rectangles.
    if (map.Current_Map_Info.Coordinate.System != System_LatLong) {
        MsgBox("緯度経度座標系でないと実行できません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    std::string polygons;
    // Collects the numbers of the polygon objects under edit as tab-separated text: objects 3 and
    // 7 give "3", a tab, "7". With none the text stays empty and the dialog still opens.
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[size_t(i)];
        if (!o.Edit_Target || o.Shape != Shape_Polygon) continue;
        if (!polygons.empty()) polygons += '\t';
        polygons += std::to_string(i);
    }
    const Rect_Data rect = Get_IdoKedo_Rect(map.Current_Map_Info.Extent, map.Current_Map_Info);
    if (!Show_MakeMesh_Dialog(&w, map, w.Styles(), rect, polygons, true, s.Targets.Time, System_Clipboard_Text)) return;
    w.Fit_Map_Extent(true);
    w.EditMapping(true);
    MsgBox("メッシュオブジェクトを作成しました。");
}

void Map_Scan(frmMapEditor& w) {
    std::string message;
    // This command does not go through Run_Import, so it makes the addable test itself before the
    // window opens.
    if (!Check_Data_Addable(w.Edited_Map(), message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    frmMapScan d(w.Import_Env(), [] { return QApplication::clipboard()->image(); }, &w);
    if (Run_Modal(d) != QDialog::Accepted) return;
    // Lines merged into a map with data stay in that map's file.
    if (!d.Map_Had_Data()) w.Edited_Map_Path() = d.Result_Map_File_Name();
    w.Unload_Med_Window("frmSearch_Object");
    w.MapEdit_Start();
}

// The census small areas replace the edited map, after a question when it
// holds data.  The window is only hidden after a run and keeps its list
// until the editor closes; Cancel and the close box unload it, so the next
// opening starts with the remembered folder and nothing chosen.
void Census_Import(frmMapEditor& w) {
    if (Check_MapData_Exists(w.Edited_Map()) &&
        MsgBox(Census_Discard_Question, Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes)
        return;
    // The result tells the import run whether anything was imported. The closing false skips the
    // addable test, as the new areas replace the map instead of joining it.
    w.Run_Import(
        [&w] {
            auto* d = static_cast<frmMEDTokeiGIS*>(
                w.Med_Window("frmMEDTokeiGIS", [&w] { return new frmMEDTokeiGIS(w.Import_Env(), &w); }));
            const bool done = Run_Modal(*d) == QDialog::Accepted;
            if (!done) w.Unload_Med_Window("frmMEDTokeiGIS");
            return done;
        },
        false);
}

}  // namespace

void Bind_GeomInput_Commands(frmMapEditor& w) {
    for (int i = 0; i < 2; ++i)
        w.Bind_Menu_Command(QString("mnuGetPointObject_IdoKeido_HeimenTyokkaku[%1]").arg(i), [&w] { Point_Import(w); });
    w.Bind_Menu_Command("mnuGetLine", [&w] { Line_Import(w); });
    w.Bind_Menu_Command("mnuProjectionConvert", [&w] { Projection_Convert(w); });
    w.Bind_Menu_Command("mnuMakeMeshObjectBase", [&w] { Make_Mesh(w); });
    w.Bind_Menu_Command("mnuMapScan", [&w] { Map_Scan(w); });
    w.Bind_Menu_Command("mnuCensusSmallArea", [&w] { Census_Import(w); });
}

/*
 * Gives the shapefile dialogs their shared progress style and code page question, and the export
 * dialogs their common form. A derived dialog implements cmdOK_Click, which the OK button calls;
 * there it can take the path from Checked_Path and the flip from Y_Reverse, then pass both to
 * Export_And_Report with lblCaption as the progress label. Export_And_Report shows the result in a
 * box itself, so its caller needs only the returned bool.
 */
#include "exchange/ui/export_common.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "common/ui/code_page_box.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/wait_cursor.h"
#include "exchange/shapefile_writer.h"
#include "mapdata/map_data.h"
#include "webexport/ui/file_select.h"

Progress_Line::Style Percent_Progress() {
    Progress_Line::Style s;
    s.Shown = Progress_Line::Count::Percent;
    s.Events.Start = s.Events.Value = Progress_Line::Pump::Repaint;
    return s;
}

Dbf_Questions Dbf_Questions_By_Box() {
    Dbf_Questions q;
    q.Encoding = Ask_Code_Page_By_Box;
    return q;
}

bool Export_And_Report(const Map_Data& map, const std::string& path, const std::vector<int32_t>& objects, int32_t date,
                       const Shp_Attribute_Table& table, bool y_reverse, QLabel* caption) {
    Wait_Cursor busy;
    std::string message;
    Progress_Line progress(caption, nullptr, Percent_Progress());
    const bool ok = Save_ShapeFile(map, path, objects, date, table, &progress, message, y_reverse);
    // The wait cursor ends before any box opens, so it does not stay on while the user has to
    // answer one.
    busy.End();
    // Success with a non-empty message is a third outcome: the file was written, but the writer's
    // note has to be shown as a warning.
    if (ok && message.empty())
        MsgBox(path + "に出力しました。");
    else if (ok)
        MsgBox(path + "に出力しました。\n\n" + message, Box_Buttons::OK, Box_Icon::Exclamation);
    else
        MsgBox(message + "\n" + path + "は保存できませんでした。", Box_Buttons::OK, Box_Icon::Exclamation);
    return ok;
}

Shapefile_Out_Dialog::Shapefile_Out_Dialog(const char* name, double height, const Map_Data& map,
                                           const std::string& folder, double check_left, double check_top,
                                           double file_top, int32_t help_topic)
    : map_(map) {
    Set_Form(this, name, QString::fromUtf8("シェープファイル出力"), 5400, height);
    chkY_Reverse = Put<QCheckBox>(this, "chkY_Reverse", "上下反転", check_left, check_top, 1440, 300);
    chkY_Reverse->setChecked(true);
    chkY_Reverse->setEnabled(map.Current_Map_Info.Coordinate.System == System_None);
    FileSelect = new File_Select(this, "出力シェープファイル", "shp", folder);
    Place_Twips(FileSelect, 120, file_top, 5160, 660);
    lblCaption = Put<QLabel>(this, "lblCaption", nullptr, 120, file_top + 780, 5160, 300);
    cmdOK = Put_Button(this, "cmdOK", "OK", 1080, file_top + 1200, 1200, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2400, file_top + 1200, 1200, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3720, file_top + 1200, 1200, 420);
    // The virtual call is made inside the lambda at click time, when the derived dialog is
    // complete; calling it directly in this constructor would reach the pure virtual.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this, help_topic] { Show_Help(this, help_topic); });
}

std::string Shapefile_Out_Dialog::Checked_Path() {
    const std::string path = FileSelect->Path();
    if (path.empty()) MsgBox("出力ファイルを指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
    return path;
}

// The box starts checked and keeps its tick while disabled, so the tick alone is not enough: a map
// with a coordinate system gives false here even though the box shows a tick.
bool Shapefile_Out_Dialog::Y_Reverse() const {
    return chkY_Reverse->isChecked() && map_.Current_Map_Info.Coordinate.System == System_None;
}

void Shapefile_Out_Dialog::closeEvent(QCloseEvent* e) {
    // The event is refused and Cancel clicked instead, so the close box ends the dialog through
    // reject() like the button. A disabled cmdCancel ignores click(), and the window then stays
    // open.
    e->ignore();
    cmdCancel->click();
}

// The main window's tools menu: object names swapped, the options dialog
// and the add-in programs.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/wait_cursor.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mainwindow/data_information.h"
#include "mainwindow/menu_states.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/program_state.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/options_dialog.h"

void frmSettei::Replace_Object_Name() {
    MsgBox_Position_Set();
    if (MsgBox("現在のオブジェクト名を他方のオブジェクト名と入れ替えます。", Box_Buttons::Yes_No) != Box_Answer::Yes)
        return;
    Wait_Cursor busy;
    Swap_Object_Names(data_.Attr, data_.Map,
                      Name_Match_Rules{Current_Program_Settings.WordCompatible,
                                       Current_Program_Settings.Program_Option.SinKyuCharacter});
    Refill_Object_List();
    busy.End();
    Show_MsgBox("オブジェクト名を入れ替えました。", 0);
}

bool frmSettei::Show_Options() {
    frmCngValue dialog(places_, this);
    // On the map editor's page while the editor is open.
    if (map_editor_ && map_editor_->isVisible()) dialog.SSTab1->setCurrentIndex(1);
    if (Run_Modal(dialog) != QDialog::Accepted) return false;
    Apply_Options_To_Draw_Context(Current_Program_Settings.Program_Option, Current_Draw_Context);
    if (data_.Attr.Data_Source_State != Source_None) Set_Output_Source();
    return true;
}

void frmSettei::Start_AddIn(int32_t index) {
    if (index == 5) {
        MsgBox("住所－緯度経度変換ツールは提供を終了しました。「セロティア」サイトをご利用ください。", Box_Buttons::OK,
               Box_Icon::Exclamation);
        if (MsgBox("「セロティア」サイトを表示しますか？", Box_Buttons::Yes_No) == Box_Answer::Yes)
            Open_Web_Page(web_.Geocoding);
        return;
    }
    // By its absolute path in the program's folder, never looked up on PATH,
    // and only one that no other user could have put there.
    const std::string program = AddIn_Program_Path(Program_Folder(), static_cast<size_t>(index));
    if (!program.empty()) QProcess::startDetached(Qs(program), {});
}

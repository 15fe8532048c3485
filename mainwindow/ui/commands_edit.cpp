// The main window's edit menu: the attribute table window in its three
// modes, the map editor, and the data copied to the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <algorithm>

#include "attrdata/tagged_text_writer.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "datagrid/ui/grid_window.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mainwindow/grid_session.h"
#include "mainwindow/program_state.h"
#include "mainwindow/ui/main_window.h"
#include "output/ui/print_window.h"

frmMapEditor* frmSettei::Map_Editor() const { return map_editor_; }

void frmSettei::Open_Map_Editor(const std::string& map_path) {
    // The editor is built at the first opening and kept for later ones. Its env holds pointers
    // into this window's data, settings and records, so the editor works on data_.Map in place and
    // must not outlive the window.
    if (!map_editor_) {
        Program_Settings& s = Current_Program_Settings;
        editor_folders_.MapFile_Folder = s.Folder_Setting.Folder[Folder_MapFile];
        // The user's own map folder counts when it is named and MapFolder is not 0; otherwise the
        // program's map folder is used.
        if (editor_folders_.MapFile_Folder.empty() || s.Folder_Setting.MapFolder == 0)
            editor_folders_.MapFile_Folder = Program_Map_Folder(places_);
        editor_folders_.MapFolder = s.Folder_Setting.MapFolder;
        Map_Editor_Env env;
        env.Map = &data_.Map;
        env.Settings = &s;
        env.Folders = &editor_folders_;
        env.Rules = Rules_Of(s);
        env.Draw = &Current_Draw_Context;
        env.Styles = data_.Styles;
        env.Show_Options = [this] { return Show_Options(); };
        env.Record = &editor_record_;
        // Closing the editor brings this window back. deleteLater puts the deletion off until
        // control is back in the event loop, as the editor may still be running its own close when
        // it calls this.
        env.Closed = [this] {
            show();
            if (map_editor_) map_editor_->deleteLater();
        };
        map_editor_ = new frmMapEditor(std::move(env));
        // Off, so that Qt does not delete the editor on close as well; the Closed callback sees to
        // that.
        map_editor_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    hide();
    map_editor_->show();
    if (!map_path.empty()) map_editor_->Open_Command_Line_Map(map_path);
}

frmGrid* frmSettei::Grid_Window() const { return grid_window_.data(); }

bool frmSettei::Open_Grid_Window(int mode) {
    // There is one table window at a time: an open one is brought forward whatever mode was asked
    // for, and false tells that no new one was opened.
    if (grid_window_) {
        grid_window_->raise();
        grid_window_->activateWindow();
        return false;
    }
    Attribute_Data& ad = data_.Attr;
    // Mode 0 makes new data, 1 edits, and every other number only views.
    const Grid_Mode m = mode == 0 ? Grid_Mode::New_Data : mode == 1 ? Grid_Mode::Edit : Grid_Mode::View;
    if (m != Grid_Mode::New_Data && ad.Data_Source_State == Source_None) return false;
    // New data replace what is loaded, so Cancel as well as No stops here, before anything is
    // touched.
    if (m == Grid_Mode::New_Data && ad.Data_Source_State != Source_None) {
        MsgBox_Position_Set();
        if (MsgBox("現在の属性データは破棄されます。よろしいですか？", Box_Buttons::Yes_No_Cancel, Box_Icon::Question) !=
            Box_Answer::Yes)
            return false;
    }
    // Viewing leaves the output window as it is. New data also empty its source after the discard,
    // so that it no longer draws from what was loaded.
    if (m != Grid_Mode::View) {
        if (Print_Window) Print_Window->hide();
        if (m == Grid_Mode::New_Data) {
            Erase_Settei();
            Discard_Data(data_);
            if (Print_Window) Print_Window->Set_Source(Print_Window_Source{});
            setWindowTitle("Zorvela");
        }
    }
    Grid_Window_Host host;
    host.Attr = &ad;
    host.Map = &data_.Map;
    host.Env = Grid_Attribute_Env(data_, Current_Program_Settings);
    host.Rules = Rules_Of(Current_Program_Settings);
    host.Map_Folder = &Current_Program_Settings.Folder_Setting.Folder[Folder_MapFile];
    host.Read_Map = [this](const std::string& path) {
        // The map read replaces the edited one: its unsaved edits first.
        if (!Settle_Map_Edits()) return false;
        std::string message;
        const bool ok = Read_Grid_Map(data_, Current_Program_Settings, path, message);
        if (!message.empty()) MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        // A freshly read map has no editor edits to settle; after a failed read the old record
        // stays.
        if (ok) editor_record_ = Editor_Map_Record{};
        return ok;
    };
    host.Committed = [this](const Grid_Commit_Result& r, bool new_data, bool map_changed) {
        Complete_Grid_Commit(data_, Current_Program_Settings, r, new_data, map_changed);
        Grid_Committed(new_data, map_changed);
    };
    host.Map_Change_Cancelled = [this] {
        Erase_Settei();
        if (Print_Window) Print_Window->Set_Source(Print_Window_Source{});
    };
    host.Closed = [this] {
        show();
        if (grid_window_) grid_window_->deleteLater();
    };
    auto* w = new frmGrid(host, m, nullptr);
    grid_window_ = w;
    Add_Satellite_Window(w);
    if (m == Grid_Mode::View) {
        // With 1920 by 1040 available, a window designed 1000 by 700 becomes 1536 by 832; one
        // designed 1600 wide keeps its 1600.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Four fifths of the screen, but not less than the window's own
        // design where the screen has room for it.
        w->resize(std::min(screen.width(), std::max(int(screen.width() * 0.8), w->width())),
                  std::min(screen.height(), std::max(int(screen.height() * 0.8), w->height())));
        Form_Center(w);
        w->show();
    } else {
        hide();
        w->showMaximized();
    }
    return true;
}

// Data new to the table get a fresh view (keep_view false), while edited data keep the view they
// had.
void frmSettei::Grid_Committed(bool new_data, bool) {
    Init_Screen_Set(!new_data);
    Init_Data_Panels();
    setWindowTitle(Qs(Main_Window_Caption(data_)));
}

void frmSettei::Copy_Data_To_Clipboard() {
    std::vector<std::string> replaced;
    {
        // The block ends the wait cursor before the message boxes below come up.
        Wait_Cursor wait;
        QApplication::clipboard()->setText(Qs(Make_Tagged_Text(data_.Attr, data_.Map, &replaced)));
    }
    // Texts whose Tabs or line breaks became blanks are named first.
    if (!replaced.empty()) MsgBox(Tagged_Replaced_Warning(replaced), Box_Buttons::OK, Box_Icon::Exclamation);
    Show_MsgBox(Tagged_Copy_Message, 0);
}

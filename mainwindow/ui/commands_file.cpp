// The main window's file menu: data files, the clipboard and inserted data
// opened as the data, the recent files, the blank map, saving, and the
// data's information and comment.
#include <unistd.h>
#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include "attrdata/dataset_init.h"
#include "common/file_util.h"
#include "common/recent_files.h"
#include "common/twips.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/code_page_box.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/wait_cursor.h"
#include "datagrid/ui/grid_window.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mainwindow/blank_map_data.h"
#include "mainwindow/data_information.h"
#include "mainwindow/new_data_set.h"
#include "mainwindow/program_state.h"
#include "mainwindow/screen_set.h"
#include "mainwindow/ui/blank_map_window.h"
#include "mainwindow/ui/main_window.h"
#include "mapdata/map_load.h"
#include "output/ui/print_window.h"
#include "styles/style_presets.h"

// ---- opening data ----------------------------------------------------------------------

Data_Load_Questions frmSettei::Questions() {
    // The loader reaches the user through these callbacks; some hold this window, so the result
    // must not be used after the window is gone.
    Data_Load_Questions q;
    q.Warning = [](const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); };
    q.Show_Message = [](const std::string& title, const std::string& text) { Show_Message(text, title, false); };
    q.Select_Map_File = [this](std::string& path) {
        std::string name;
        // The dialog starts from the path the loader gives, or from the map folder of the settings
        // when that is empty.
        const std::string folder = path.empty() ? Current_Program_Settings.Folder_Setting.Folder[Folder_MapFile] : path;
        return Open_File_Dialog(this, folder, "使用する地図ファイル", "地図ファイル\t*.mpf\t", path, name);
    };
    q.Ask_Yes_No = [](const std::string& question) {
        MsgBox_Position_Set();
        return MsgBox(question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
    };
    q.Ask_Code_Page = Ask_Code_Page_By_Box;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Pixels become twips: at 15 twips per pixel, a screen 1920 wide gives 28800.
    q.Screen_Width_Twips = int32_t(screen.width() * Twips_Per_Pixel_X);
    q.Screen_Height_Twips = int32_t(screen.height() * Twips_Per_Pixel_Y);
    return q;
}

bool frmSettei::Settle_Map_Edits() {
    // While the editor exists it settles its own edits; otherwise the question goes by
    // editor_record_, which the editor was given and which outlives it. False means that the
    // caller must leave the map alone.
    if (map_editor_) return map_editor_->Settle_Unsaved_Edits();
    return Settle_Unsaved_Map_Edits(this, data_.Map, editor_record_, Rules_Of(Current_Program_Settings),
                                    &Current_Program_Settings);
}

// The order matters: the step that can refuse comes first, then the attribute table and the panels
// go, and then the load may replace data_. True comes back only when the source's data are in
// place and the panels show them.
bool frmSettei::Open_Data(const Data_Load_Source& source) {
    // Other data bring their own map: the editor's edits of this one first.
    if (!Settle_Map_Edits()) return false;
    // Loading other data closes the attribute table.
    if (grid_window_) grid_window_->Unload();
    Erase_Settei();
    Wait_Cursor busy;
    bool ok = true;
    // The data read ahead are taken for a file load into an empty program, and only while file
    // name and settings still fit; otherwise the loader reads the source anew.
    if (read_ahead_ && !source.From_Clipboard && data_.Attr.Data_Source_State == Source_None &&
        read_ahead_->Fits(source.File_Name, Current_Program_Settings)) {
        read_ahead_->Take(data_, Current_Program_Settings);
    } else {
        Data_Loader loader(data_, Current_Program_Settings, places_, Questions());
        // The :: picks the free function, since the member of the same name hides it here.
        ok = ::Open_Data(data_, source, loader, Current_Program_Settings);
    }
    // What was read ahead serves one opening at most, so it goes whether or not it was taken.
    read_ahead_.reset();
    busy.End();
    if (!ok) {
        // A failed load leaves the loaded data as they were: so does the window.
        if (data_.Attr.Data_Source_State != Source_None) Init_Data_Panels();
        return false;
    }
    editor_record_ = Editor_Map_Record{};
    const int32_t state = data_.Attr.Data_Source_State;
    // Data from these two sources keep their view; for other sources the view is set afresh.
    Init_Screen_Set(state == Source_Data_File || state == Source_Data_File_Map);
    Init_Data_Panels();
    FileCareer_Set(source.From_Clipboard);
    if (cmdPrintGo->isVisible() && cmdPrintGo->isEnabled()) cmdPrintGo->setFocus();
    return true;
}

bool frmSettei::Open_Data_File(const std::string& path) {
    Data_Load_Source s;
    s.File_Name = path;
    return Open_Data(s);
}

namespace {

// The clipboard's text for a load, checked as data; a text that cannot be
// read in its character set is refused with the reason.
bool Read_Clipboard_Data(std::string& text, Data_Load_Host& host) {
    std::string error;
    if (!Clipboard_Text(text, error, Ask_Code_Page_By_Box)) {
        if (error.empty()) return false;  // stopped at the question of its code page
        host.Warning(error);
        host.Warning("Zorvelaデータとして読み込めませんでした");
        return false;
    }
    return Check_Clipboard_Text(text, host);
}

}  // namespace

bool frmSettei::Get_Clipboard_Data() {
    activateWindow();
    Data_Load_Source s;
    s.From_Clipboard = true;
    Data_Load_Host warn;
    warn.Warning = [](const std::string& t) { MsgBox(t, Box_Buttons::OK, Box_Icon::Exclamation); };
    if (!Read_Clipboard_Data(s.Clipboard_Text, warn)) return false;
    return Open_Data(s);
}

// Merges a file (index 0) or the clipboard (any other index) into the loaded data. Without loaded
// data, or with user-defined points among them, it refuses.
bool frmSettei::Insert_Data(int index) {
    activateWindow();
    if (data_.Attr.Data_Source_State == Source_None) return false;
    auto warn = [](const std::string& t) { MsgBox(t, Box_Buttons::OK, Box_Icon::Exclamation); };
    if (data_.Attr.Data_Info.UserPoint_Num != 0) {
        warn("ユーザー定義点データを使用しているのでこの機能は使えません。");
        return false;
    }
    Data_Load_Source s;
    // The source is settled before the table and the panels close, so a cancelled dialog or a
    // refused text leaves them as they were.
    if (index == 0) {
        if (!Select_Data_File(true, s.File_Name)) return false;
    } else {
        s.From_Clipboard = true;
        Data_Load_Host host;
        host.Warning = warn;
        if (!Read_Clipboard_Data(s.Clipboard_Text, host)) return false;
    }
    if (grid_window_) grid_window_->Unload();
    Erase_Settei();
    Wait_Cursor busy;
    Data_Loader loader(data_, Current_Program_Settings, places_, Questions());
    std::string message;
    const bool ok = ::Insert_Data(data_, s, loader, message);
    busy.End();
    if (!message.empty()) warn(message);
    // The loaded data are there in either case (merged, or as they were).
    if (ok) Init_Screen_Set(true);
    // Erase_Settei hid the panels above, so they are filled and shown again after a failure too.
    Init_Data_Panels();
    return ok;
}

// Opens the file for reading and closes it at once. On failure the reason left in text is shown,
// with the path below it when with_path is set.
bool frmSettei::Test_Open(const std::string& path, bool with_path) {
    std::string text;
    const int fd = Open_Read_File(path, &text);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (with_path)
        MsgBox(text + "\r\n" + path, Box_Buttons::OK, Box_Icon::Exclamation);
    else
        Error_Message(text);
    return false;
}

bool frmSettei::Select_Data_File(bool insertion, std::string& path) {
    // A reference into the settings: the folder of the chosen file is stored there and is where
    // the next dialog starts, also on the next turn of this loop.
    std::string& folder = Current_Program_Settings.Folder_Setting.Folder[Folder_DataFile];
    for (;;) {
        std::string name;
        if (!Open_File_Dialog(this, folder, Data_File_Dialog_Title(insertion), Data_File_Dialog_Filter(insertion), path,
                              name))
            return false;
        folder = Get_Folder_Name(path);
        // A file that cannot be read is said so and the dialog comes again.
        if (Test_Open(path, false)) return true;
    }
}

bool frmSettei::Select_And_Open_Data_File() {
    std::string path;
    return Select_Data_File(false, path) && Open_Data_File(path);
}

bool frmSettei::Open_Recent_File(int32_t row) {
    if (row < 0 || row >= File_History_Num) return false;
    const File_History_Entry& e = Current_Program_Settings.File_History[static_cast<size_t>(row)];
    const std::string path = e.Data_Path;
    if (!Test_Open(path, true)) return false;
    return Open_Data_File(path);
}

// Without loaded data there is nothing to ask and the answer is yes at once. In both cases the
// satellite windows are hidden and the main window follows visible_after; any answer but Yes
// changes nothing.
bool frmSettei::Confirm_Data_Discard(bool visible_after) {
    if (data_.Attr.Data_Source_State != Source_None) {
        MsgBox_Position_Set();
        if (MsgBox("現在の属性データは消去されます。\r\nよろしいですか？", Box_Buttons::Yes_No, Box_Icon::Question) !=
            Box_Answer::Yes)
            return false;
        Erase_Settei();
        Discard_Data(data_);
        if (Print_Window) Print_Window->Set_Source(Print_Window_Source{});
        Set_Menu_Enabled();
        setWindowTitle("Zorvela");
    }
    for (QWidget* w : satellites_)
        if (w) w->hide();
    setVisible(visible_after);
    return true;
}

void frmSettei::Show_Blank_Map() {
    if (grid_window_) grid_window_->Unload();
    frmViewer viewer(this);
    // Both the dialog's acceptance and a built map are needed; otherwise the loaded data stay,
    // though the table has been closed.
    if (Run_Modal(viewer) != QDialog::Accepted || !viewer.Built()) return;
    // The map and the data are moved out of the dialog, which dies with this call.
    Take_Built_Data(viewer.Take_Map(), viewer.Take_Data(), viewer.Map_Path(), Source_Blank_Map);
    if (Finish_Blank_Map_Classes(data_.Attr, data_.Map)) {
        data_.Output.Map_Accessory.Legend_Style.Visible = 0;
        data_.Output.Map_Accessory.Title.Visible = 0;
    }
    Init_Data_Panels();
    setWindowTitle("Zorvela");
    if (cmdPrintGo->isVisible() && cmdPrintGo->isEnabled()) cmdPrintGo->setFocus();
}

// Puts a map and attributes built in the program in place of the loaded ones. The map goes in
// first, since the extent, the shape check and the later steps read data_.Map; env points to that
// same object, so it sees the new map.
void frmSettei::Take_Built_Data(Map_Data&& map, Attribute_Data&& ad, const std::string& map_path, int32_t source) {
    Attribute_Env env{&data_.Map, data_.Styles,
                      static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    data_.Map = std::move(map);
    editor_record_ = Editor_Map_Record{};
    data_.Attr = std::move(ad);
    data_.Data_MapFile_Path = map_path;
    // Set after the move, which replaced Attr as a whole.
    data_.Attr.Data_Source_State = source;
    data_.Output = Data_File_Output{};
    Set_All_Layer_Extent(data_.Attr, data_.Map, data_.Dummy_Extent_Flag, data_.Output.Map_View, data_.Output.Base_Size);
    std::vector<Shape_Mix_Report> reports;
    Check_Layer_Shape_Type(data_.Attr, data_.Map, reports);
    Init_New_Data_Set(data_.Attr, env);
    Finish_New_Data_Set(data_.Attr, data_.Map, data_.Output, data_.Indexes, data_.Pictures, *data_.Styles);
    Make_ObjectName_Index(data_.Map,
                          Name_Match_Rules{Current_Program_Settings.WordCompatible,
                                           Current_Program_Settings.Program_Option.SinKyuCharacter},
                          data_.Name_Index);
    // Built data come from no data file, so a path left from earlier data must not remain.
    data_.Data_File_Path.clear();
    data_.Data_File_Name.clear();
    Init_Screen_Set(false);
}

void frmSettei::Save_Data_File(int32_t index) {
    // index follows the save items of the file menu: 0 overwrites, 1 asks for a name, 2 saves the
    // map-file form. It is cast to Save_Kind below, so its range is settled here.
    if (data_.Attr.Data_Source_State == Source_None || index < 0 || index > 2) return;
    auto ask = [this](const DataFile_Save_Request& r, std::string& path, std::string& name) {
        return Save_File_Dialog(this, Current_Program_Settings.Folder_Setting.Folder[Folder_DataFile], r.Title,
                                r.Filter, r.Extension, path, name);
    };
    // The data file keeps the output window's view and place.
    Store_Screen_View(data_, Current_Draw_Context);
    const Print_Window_Position& kept = Current_Draw_Context.Map_View.Print_Window_Pos;
    // A visible output window gives its present place, for example x 100 at 15 twips per pixel as
    // 1500; a hidden or missing one falls back on the place kept in the draw context.
    const bool shown = Print_Window && Print_Window->isVisible();
    auto confirm = [](const std::string& question) {
        return MsgBox(question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
    };
    const Save_Outcome out = Save_Data(data_, Current_Program_Settings, static_cast<Save_Kind>(index), ask,
                                       shown ? float(Print_Window->x() * Twips_Per_Pixel_X) : kept.Left,
                                       shown ? float(Print_Window->y() * Twips_Per_Pixel_Y) : kept.Top, confirm);
    if (!out.Message.empty()) MsgBox(out.Message, Box_Buttons::OK, out.Saved ? Box_Icon::None : Box_Icon::Exclamation);
    if (out.Saved && out.Asked) FileCareer_Set(false);
    Set_Menu_Enabled();
}

// ---- data-wide commands ------------------------------------------------------------------

void frmSettei::Data_Information() {
    Show_Message(Make_Data_Information_Text(data_.Attr, data_.Map, data_.Data_File_Path), "", false);
}

void frmSettei::Data_Comment() {
    data_.Attr.Data_Info.Comment = Show_Message(data_.Attr.Data_Info.Comment, "属性データのコメント", true);
}

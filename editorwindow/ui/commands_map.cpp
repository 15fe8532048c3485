// The map editor's whole-map commands, conversions, shift, rotation and
// thinning, map information and time lists, object search and map join.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <cmath>
#include <memory>
#include <optional>

#include "common/numbers.h"
#include "common/text_split.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "editor/map_lists.h"
#include "editor/map_transform.h"
#include "editor/object_search.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_combine_window.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/object_search_window.h"
#include "mapdata/dates.h"
#include "mapdata/line_distance.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapops/whole_map.h"
#include "output/ui/compass_dialog.h"

namespace {

void Warn(const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// Any answer but Yes, closing the box included, counts as no. The position is set just before the
// box it is meant for.
bool Ask_Yes_No(const std::string& text, bool at_cursor = true) {
    if (at_cursor) MsgBox_Position_Set();
    return MsgBox(text, Box_Buttons::Yes_No) == Box_Answer::Yes;
}

// An input box with the program's title; nothing after Cancel.
std::optional<std::string> Input_Box(QWidget* owner, const std::string& prompt) {
    QInputDialog box(owner);
    box.setObjectName("InputBox");
    box.setWindowTitle(Qs(Product_Name));
    box.setLabelText(Qs(prompt));
    Form_Position_at_Cursor(&box, 0);
    // Cancel gives nullopt while OK on an empty box gives an empty string, so callers can tell the
    // two apart.
    if (Run_Modal(box) != QDialog::Accepted) return std::nullopt;
    return Ss(box.textValue());
}

// True when the text begins (after blanks) with something a number is read
// from.
bool Starts_With_Number(const std::string& t) {
    // Skips blanks, one sign and one point, then wants a digit: "  -.5" passes, while "-", "." and
    // "abc" fail. Only the ordinary space counts as a blank, and what follows the first digit is
    // not looked at.
    size_t i = t.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (t[i] == '+' || t[i] == '-') ++i;
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// The list window takes its contents from shared variables, so the header and the rows must both
// be set before it is shown. The rows are moved in, and the second column has no heading.
void Show_List(const std::string& caption, const char* heading, Message_List_Rows rows, bool modal) {
    Message_List_Header = {{heading, false, -1}, {"", false, -1}};
    Message_List_Data = std::move(rows);
    Show_Message_List(caption, modal);
}

// Returns the kept search window, building it on first use. The time mode is passed only at
// building, so a window already kept does not get a later value; commands that change objects or
// groups unload it to force a new one.
frmSearch_Object& Search_Window(frmMapEditor& e) {
    QWidget* w = e.Med_Window("frmSearch_Object", [&e]() -> QWidget* {
        return new frmSearch_Object(e.Edited_Map(), e.Env().Rules, e.Editor_State().TimeSpaceMode_Flag, &e);
    });
    return *static_cast<frmSearch_Object*>(w);
}

// Turns the search window's tab-separated selection into object numbers: "12", tab, "40", tab
// gives 12 and 40, because empty pieces are skipped.
std::vector<int32_t> Split_Code(const std::string& code) {
    std::vector<int32_t> out;
    std::vector<std::string> pieces;
    Split_Line_Data(code, Delimiter_Tab, pieces);
    for (const std::string& p : pieces)
        if (!p.empty()) out.push_back(int32_t(std::lround(Lenient_Number_Value(p))));
    return out;
}

// The handlers share one instance, held by the menu bindings. It keeps references to the editor
// and its map, not copies, so each click works on the map as it is at that moment, and both must
// outlive the bindings.
class Map_Commands {
public:
    explicit Map_Commands(frmMapEditor& e) : e_(e), map_(e.Edited_Map()) {}

    void InsertMapFile_Click();
    void mnuCombineSameNameObjecs_Click();
    void mnuChangeAllObjectName_Click();
    void mnuCompassset_Click();
    void mnuCopyBitMap_Click();
    void Convert_Click(int32_t mode);
    void mnuReplace_ITRF94_Tokyo97_Click();
    void mnuMapKaiten_Click();
    void mnuIdokedoMove_Click();
    void mnuThinningPoint_Click();
    void mnuMapInformation_Click();
    void mnuFMapComment_Click();
    void mnuSearch_Object_Click();
    void mnuSearch_Number_Click(bool line);
    void Show_Found_Object(int32_t n);
    void mnuMapCombine_Click();

private:
    frmMapEditor& e_;
    Map_Data& map_;
};

void Map_Commands::InsertMapFile_Click() {
    std::string path, name;
    MapFile_Folders* folders = e_.Env().Folders;
    if (!Open_File_Dialog(&e_, folders ? folders->MapFile_Folder : "", "地図ファイルの挿入", "地図ファイル\t*.mpf\t",
                          path, name))
        return;
    // Only the coordinate information is read at first, so a file that does not fit the map is
    // refused before any question is asked or the map is touched.
    Coordinate_Info inserted;
    std::string message;
    if (!Get_MapFile_Coordinate_Info(path, inserted, message)) {
        Warn(message);
        return;
    }
    if (!Check_Map_Insertable(map_.Current_Map_Info.Coordinate, inserted, message)) {
        Warn(message);
        return;
    }
    MsgBox_Position_Set();
    const Box_Answer join = MsgBox("オブジェクトグループ名・線種名が同じ場合はまとめますか？", Box_Buttons::Yes_No_Cancel);
    if (join == Box_Answer::Cancel) return;
    double dx = 0, dy = 0;
    // A shift is offered only for a file without a coordinate system. Cancel at this question ends
    // the command, but Cancel in one of the two number boxes just passes an empty text on as that
    // amount.
    if (inserted.System == System_None) {
        MsgBox_Position_Set();
        const Box_Answer shift = MsgBox("座標を平行移動しますか？", Box_Buttons::Yes_No_Cancel);
        if (shift == Box_Answer::Cancel) return;
        if (shift == Box_Answer::Yes) {
            dx = Lenient_Number_Value(Input_Box(&e_, "X座標の移動量を入力してください。").value_or(""));
            dy = Lenient_Number_Value(Input_Box(&e_, "Y座標の移動量を入力してください。").value_or(""));
        }
    }
    Wait_Cursor wait;
    // The session has to open before Read_MapFile, which reads straight into map_, and stays open
    // until Commit joins the result. The shift in between runs over every line and object of map_,
    // so it relies on map_ holding just the inserted file during that time.
    Import_Session session(map_);
    MapFile_Folders scratch;
    Map_Message_List messages;
    const bool read = Read_MapFile(path, 0, map_, folders ? *folders : scratch, messages, e_.Styles());
    // Messages are shown even when the read succeeded, as a file can be read and still have
    // something to report.
    for (const Map_Message& m : messages) Warn(m.Text);
    if (!read) return;
    if (dx != 0 || dy != 0) {
        // Only the two offsets are set; the other fields keep their defaults. Line points and
        // object centres must move by the same amounts, or the centres would no longer lie with
        // their outlines.
        Zahyo_Transform t;
        t.X1 = dx;
        t.Y1 = dy;
        for (int32_t l = 0; l < map_.Current_Map_Info.Line_Num; ++l)
            for (Point_Data& p : map_.Line_Data[size_t(l)].Points) Transform_Zahyo(p.X, p.Y, t);
        // An object can have several centres, one for each period, and all of them move.
        for (int32_t o = 0; o < map_.Current_Map_Info.Object_Num; ++o)
            for (CenterPoint_Time& c : map_.Object_Data[size_t(o)].Center) Transform_Zahyo(c.X, c.Y, t);
    }
    // The user's answer to the join question holds whatever the shift.
    if (!session.Commit(message, join == Box_Answer::Yes)) {
        Warn(message);
        return;
    }
    e_.Unload_Med_Window("frmSearch_Object");
    e_.MapEdit_Start();
    MsgBox(name + "を追加しました。");
}

void Map_Commands::mnuCombineSameNameObjecs_Click() {
    if (!Ask_Yes_No("同一のオブジェクト名のオブジェクトを結合して一つにします。")) return;
    std::string merged;
    int32_t n = 0;
    {
        // The block ends the wait cursor before a message box opens; the other commands here use
        // the same pattern.
        Wait_Cursor wait;
        n = CombineSameNameObjecs(map_, merged);
    }
    if (n == 0) {
        Warn("同一オブジェクトグループ内で、同じオブジェクト名のオブジェクトはありませんでした。");
        return;
    }
    Show_Message(merged, "以下のオブジェクトを結合しました。", false);
    e_.EditMapping(true);
}

void Map_Commands::mnuChangeAllObjectName_Click() {
    if (!Ask_Yes_No("クリップボードのデータをもとに一括してオブジェクト名を変換します。")) return;
    String_Table table;
    const std::optional<std::string> text = Clipboard_Text_Or_Say();
    if (!text) return;  // not read, or stopped at its code page: said already
    if (Split_Text_Lines(*text, table, Delimiter_Tab) <= 0 || table.Dim1 == 0) {
        Warn("クリップボードにデータがありません。");
        return;
    }
    // The text is split into rows (Dim1) and columns (Dim2). A renaming needs at least two
    // columns, so a plain list of names is refused.
    if (table.Dim2 < 2) {
        Warn("横方向のデータが足りません。");
        return;
    }
    std::vector<std::vector<std::string>> rows(size_t(table.Dim1));
    // Copies the table into one vector per line: three lines of two columns give three vectors of
    // two cells.
    for (int32_t i = 0; i < table.Dim1; ++i)
        for (int32_t j = 0; j < table.Dim2; ++j) rows[size_t(i)].push_back(table.Cell(i, j));
    std::string missing;
    {
        Wait_Cursor wait;
        missing = Change_All_Object_Name(map_, rows);
    }
    if (missing.empty())
        MsgBox("オブジェクト名を変換しました。");
    else
        Show_Message("次の名称は編集対象の地図データ中に見つかりませんでした。\r\n\r\n" + missing, "エラー", false);
    // Runs even when some names were not found, since the other rows may have changed objects.
    e_.EditMapping(false);
}

void Map_Commands::mnuCompassset_Click() {
    Show_Compass_Dialog(&e_, map_.Map_Compass, true, map_);
    e_.Refresh_Compass();
}

void Map_Commands::mnuCopyBitMap_Click() {
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setImage(e_.Map_Picture());
}

// Each branch first checks that the system and datum suit the conversion, then asks, and sets the
// closing message. The last branch takes every mode other than the first two; the menu binds it to
// Convert_JGD_to_Tokyo. A datum already at the target gets a plain notice, not a warning.
void Map_Commands::Convert_Click(int32_t mode) {
    // This refers to the map's live information, which the conversion may change, so the tests and
    // the choice of closing message come before it.
    const Coordinate_Info& c = map_.Current_Map_Info.Coordinate;
    std::string done;
    if (mode == Convert_Plane_to_IdoKedo) {
        if (c.System != System_Plane) return Warn("平面直角座標系でないと変換できません。");
        if (c.Datum == Datum_None) return Warn("測地系が設定してありません。");
        if (!Ask_Yes_No("平面直角座標系を緯度経度座標系に変換します。", false)) return;
        done = "緯度経度座標系に変換しました。";
    } else if (mode == Convert_Tokyo_to_JGD) {
        if (c.System != System_LatLong) return Warn("緯度経度座標系でないと変換できません。");
        if (c.Datum == Datum_JGD2000) return (void)MsgBox("既に世界測地系になっています。");
        if (c.Datum != Datum_Tokyo) return Warn("日本測地系からしか変換できません。");
        if (!Ask_Yes_No("日本測地系の緯度経度座標を世界測地系に変換します。", false)) return;
        done = "世界測地系に変換しました。";
    } else {
        if (c.System != System_LatLong) return Warn("緯度経度座標系でないと変換できません。");
        if (c.Datum == Datum_Tokyo) return (void)MsgBox("既に日本測地系になっています。");
        if (c.Datum != Datum_JGD2000) return Warn("世界測地系からしか変換できません。");
        if (!Ask_Yes_No("世界測地系の緯度経度座標を日本測地系に変換します。", false)) return;
        done = "日本測地系に変換しました。";
    }
    std::string message;
    bool ok = false;
    {
        Wait_Cursor wait;
        ok = Convert_Map_Datum(map_, mode, message);
    }
    if (!ok) return Warn(message);
    e_.MapEdit_Start();
    MsgBox(done);
}

void Map_Commands::mnuReplace_ITRF94_Tokyo97_Click() {
    // Changes the map's own setting through the reference and swaps just the label. No coordinate
    // moves, so nothing is redrawn; a map without a datum has nothing to swap.
    Geodetic_Datum& datum = map_.Current_Map_Info.Coordinate.Datum;
    if (datum == Datum_Tokyo) {
        datum = Datum_JGD2000;
        MsgBox("座標値はそのままで測地系を世界測地系に設定しました。");
    } else if (datum == Datum_JGD2000) {
        datum = Datum_Tokyo;
        MsgBox("座標値はそのままで測地系を日本測地系に設定しました。");
    } else {
        Show_MsgBox("測地系が設定してありません。", 1);
    }
}

void Map_Commands::mnuMapKaiten_Click() {
    if (map_.Current_Map_Info.North_Angle == 0) return Show_MsgBox("既に真上方向が北に設定してあります", 0);
    MsgBox_Position_Set();
    if (MsgBox("方位の角度を基準にして、地図の真上方向が真北になるように回転します", Box_Buttons::Yes_No_Cancel) !=
        Box_Answer::Yes)
        return;
    Screen_View& v = e_.Editor_View();
    const Rect_Data& r = v.View_Rect;
    // The map turns about the middle of the current view, which therefore stays in place on
    // screen: a view from 0 to 100 across and 0 to 60 down turns about (50, 30).
    Rotate_Map_North(map_, (r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2);
    // The whole view follows the turned map.
    v.Map_Extent = map_.Current_Map_Info.Extent;
    e_.EditMapping(true);
}

void Map_Commands::mnuIdokedoMove_Click() {
    if (map_.Current_Map_Info.Coordinate.System != System_LatLong) return Warn("緯度経度座標系ではありません。");
    // An empty box, Cancel or a text without a number ends the command.
    const auto lat_text = Input_Box(&e_, "緯度の移動量（度）を入力してください。");
    if (!lat_text || !Starts_With_Number(*lat_text)) return;
    const float dlat = float(Lenient_Number_Value(*lat_text));
    // The test is made on the float, after narrowing, so a figure too large for a float is caught
    // as not finite. Check_Between signals a value outside the range with -1.
    if (!std::isfinite(dlat) || Check_Between(dlat, -90, 90) == -1) return Warn("-90から90の値を入力してください。");
    const auto lon_text = Input_Box(&e_, "経度の移動量（度）を入力してください。");
    if (!lon_text || !Starts_With_Number(*lon_text)) return;
    const float dlon = float(Lenient_Number_Value(*lon_text));
    if (!std::isfinite(dlon)) return;
    if (MsgBox("緯度:" + General_Number_Text(dlat) + "度　経度:" + General_Number_Text(dlon) + "度移動します。",
               Box_Buttons::Yes_No_Cancel) != Box_Answer::Yes)
        return;
    {
        // Reached only after Yes; the question shows the float values, which are the ones applied.
        Wait_Cursor wait;
        Shift_Map_IdoKedo(map_, dlat, dlon);
    }
    e_.MapEdit_Start();
}

void Map_Commands::mnuThinningPoint_Click() {
    if (!Check_Thinning_Possible(map_))
        return Warn("緯度経度座標系でない、またはスケール値が設定されていない、または距離の精度が低く設定されている地図ファイルでは使えません。");
    // These line numbers are used for the suggested spacing and again for the thinning, so both
    // work on the same lines.
    const std::vector<int32_t> lines = Edit_Target_Lines(map_);
    if (lines.empty()) return Warn("編集対象のラインがありません。");
    float spacing = 0, area = 0;
    {
        Wait_Cursor wait;
        // Measures the point interval of the chosen lines so that the dialog opens with a spacing
        // that suits this map; the loop area starts at 0.
        spacing = Get_PointInterval(map_, int32_t(lines.size()), lines);
    }
    int16_t note = -1;
    if (!Input_ThinningPoint_Distance(true, true, spacing, area, note, map_.Current_Map_Info.Scale_Unit)) return;
    // The dialog writes its values back into spacing and area, and a value of 0 or less switches
    // that half off. Spacing 50 with area 0 thins points only, and the question and the report
    // name just that.
    const bool points = spacing > 0, loops = area > 0;
    if (!points && !loops) return Show_MsgBox("値が指定してありません。", 1);
    const std::string name = points && loops ? "ポイント・ループ間引き" : points ? "ポイント間引き" : "ループ間引き";
    if (!Ask_Yes_No("編集対象のラインに対して、" + name + "を行います。\r\n実行後は元に戻せません。よろしいですか？", false))
        return;
    Thinning_Result r;
    {
        Wait_Cursor wait;
        r = Thin_Map_Lines(map_, lines, points ? spacing : 0, loops ? area : 0, e_.Progress());
    }
    MsgBox(Thinning_Report(name, r, loops));
    e_.EditMapping(true);
}

void Map_Commands::mnuMapInformation_Click() {
    Show_List("地図情報", "地図データの情報", Map_Information_Rows(map_, e_.MapFile_Path), false);
}

void Map_Commands::mnuFMapComment_Click() {
    std::string& comment = map_.Current_Map_Info.Comment;
    // The text the window returns replaces the comment in the map directly.
    comment = Show_Message(comment, "地図ファイルのコメント", true);
}

void Map_Commands::mnuSearch_Object_Click() {
    frmSearch_Object& w = Search_Window(e_);
    Form_Position_at_Cursor(&w, 0);
    const Edit_Target_Settings& t = e_.Editor_State().Targets;
    // The time is passed only when the time setting is on; otherwise -1 stands for no date.
    w.Start(t.Time_F ? t.Time : -1, true, t.ObjGroupType, true, {});
    if (Run_Modal(w) != QDialog::Accepted) return;
    const std::vector<int32_t> found = Split_Code(w.Selected_Code);
    // Several objects go to the multiple selection and a single one is shown and selected; an
    // empty choice does nothing. The selection hooks may be unset, so each is tested before its
    // call.
    if (found.size() > 1) {
        if (e_.Multi_Object_Select) e_.Multi_Object_Select(found);
    } else if (found.size() == 1) {
        Show_Found_Object(found[0]);
    }
}

void Map_Commands::mnuSearch_Number_Click(bool line) {
    const auto text = Input_Box(&e_, line ? "ライン番号を指定してください。" : "オブジェクト番号を指定してください。");
    if (!text) return;
    // Numbers count from 0, so a map with 10 lines accepts 0 to 9. Text that is no number, a
    // negative number or one past the end ends the command silently. The bounds test also protects
    // Show_Found_Object, which indexes without checking.
    const std::optional<int32_t> n = Read_Search_Number(*text);
    if (!n || *n < 0) return;
    if (line) {
        if (*n < map_.Current_Map_Info.Line_Num && e_.Line_Select) e_.Line_Select(*n);
    } else if (*n < map_.Current_Map_Info.Object_Num) {
        Show_Found_Object(*n);
    }
}

// The caller must pass a valid object number. Objects outside the current edit targets are
// refused, because they cannot be selected.
void Map_Commands::Show_Found_Object(int32_t n) {
    const Map_Object& o = map_.Object_Data[size_t(n)];
    if (!o.Edit_Target) return Show_MsgBox("指定したオブジェクトは選択対象から外れています。", 1);
    Rect_Data& view = e_.Editor_View().View_Rect;
    // A view comes back only when the current one should change. The reference writes it into the
    // editor's view, and the redraw below comes before the selection so that the object is
    // selected in the new view.
    if (const auto r = Found_Object_View(view, o.Shape, o.Rect)) view = *r;
    e_.EditMapping(false);
    if (e_.Object_Select) e_.Object_Select(n);
}

void Map_Commands::mnuMapCombine_Click() {
    if (Check_MapData_Exists(map_)) {
        MsgBox_Position_Set();
        if (MsgBox("現在の地図データは破棄されます。よろしいですか？", Box_Buttons::Yes_No) != Box_Answer::Yes) return;
    }
    // The window is kept after either outcome, so it is not rebuilt at the next use; the folder
    // and styles are passed only at the first.
    auto* w = static_cast<frmMapCombine*>(e_.Med_Window("frmMapCombine", [this]() -> QWidget* {
        return new frmMapCombine(e_.Env().Folders ? e_.Env().Folders->MapFile_Folder : "", e_.Styles(), &e_);
    }));
    const bool joined = Run_Modal(*w) == QDialog::Accepted;
    if (!joined) return;
    // Assigns into the editor's own map object, so every reference to it stays valid and sees the
    // joined map.
    map_ = w->Joined_Map();
    // The joined map belongs to no file yet; keeping the old path would tie it to the file of the
    // discarded map.
    e_.MapFile_Path.clear();
    e_.MapEdit_Start();
}

}  // namespace

// Lets other parts of the editor pick objects through the same search window. Cancel leaves the
// caller's list as it was; accepting with nothing chosen empties it, and both return false.
bool frmMapEditor::Pick_Objects(const Object_Pick& pick, std::vector<int32_t>& objects) {
    frmSearch_Object& w = Search_Window(*this);
    Form_Position_at_Cursor(&w, 0);
    w.Start(pick.Date, false, pick.Group_Type, pick.Multiple, pick.Groups);
    const bool chosen = Run_Modal(w) == QDialog::Accepted;
    if (chosen) objects = Split_Code(w.Selected_Code);
    // Comes after the selection has been read, since w refers to the window being unloaded.
    if (pick.Unload_After) Unload_Med_Window("frmSearch_Object");
    return chosen && !objects.empty();
}

void Bind_Map_Commands(frmMapEditor& e) {
    // Each binding copies the shared pointer, so the command object lives as long as any menu item
    // can still call it.
    auto c = std::make_shared<Map_Commands>(e);
    // The helper serves handlers without arguments. It captures locals by reference and is used
    // only within this function, while the stored inner lambda copies the pointer and the method.
    // Handlers that need a mode or a flag get their own lambda below.
    auto bind = [&](const char* name, void (Map_Commands::*f)()) {
        e.Bind_Menu_Command(name, [c, f] { ((*c).*f)(); });
    };
    bind("InsertMapFile", &Map_Commands::InsertMapFile_Click);
    bind("mnuCombineSameNameObjecs", &Map_Commands::mnuCombineSameNameObjecs_Click);
    bind("mnuChangeAllObjectName", &Map_Commands::mnuChangeAllObjectName_Click);
    bind("mnuCompassset", &Map_Commands::mnuCompassset_Click);
    bind("mnuCopyBitMap", &Map_Commands::mnuCopyBitMap_Click);
    e.Bind_Menu_Command("mnuConvert_Tokyo97toITRF94", [c] { c->Convert_Click(Convert_Tokyo_to_JGD); });
    e.Bind_Menu_Command("mnuConvert_ITRF94toTokyo97", [c] { c->Convert_Click(Convert_JGD_to_Tokyo); });
    e.Bind_Menu_Command("mnuConvert_XY2IdoKedo", [c] { c->Convert_Click(Convert_Plane_to_IdoKedo); });
    bind("mnuReplace_ITRF94_Tokyo97", &Map_Commands::mnuReplace_ITRF94_Tokyo97_Click);
    bind("mnuMapKaiten", &Map_Commands::mnuMapKaiten_Click);
    bind("mnuIdokedoMove", &Map_Commands::mnuIdokedoMove_Click);
    bind("mnuThinningPoint", &Map_Commands::mnuThinningPoint_Click);
    bind("mnuMapInformation", &Map_Commands::mnuMapInformation_Click);
    bind("mnuFMapComment", &Map_Commands::mnuFMapComment_Click);
    // The rows are built at each click, so the list shows the map as it is then.
    e.Bind_Menu_Command("mnuObjectNameChangeView", [&e] {
        Show_List("オブジェクト名変更一覧", "日付", Name_Change_Rows(e.Edited_Map()), true);
    });
    e.Bind_Menu_Command("mnuSuccesionView",
                        [&e] { Show_List("継承関係一覧", "日付", Succession_Rows(e.Edited_Map()), true); });
    bind("mnuSearch_Object", &Map_Commands::mnuSearch_Object_Click);
    e.Bind_Menu_Command("mnuSearch_Object_by_Number", [c] { c->mnuSearch_Number_Click(false); });
    e.Bind_Menu_Command("mnuSearch_Line", [c] { c->mnuSearch_Number_Click(true); });
    bind("mnuMapCombine", &Map_Commands::mnuMapCombine_Click);
}

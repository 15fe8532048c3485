/*
 * Runs the map editor's dialogs that import points and lines from tables, convert the whole map's
 * projection and make mesh squares. Each constructor lays out the widgets and wires the buttons to
 * worker methods, which collect the choices, hand the work to functions outside the dialog and
 * show the message of a refusal. A refused request leaves the window open for another try. The two
 * table imports share a base that reads the table first, then asks the derived class for a target
 * and lets it add the rows. Closing a window by its frame goes through its cancel button.
 */
#include "geominput/ui/geominput_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/message_list.h"
#include "common/numbers.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "common/ui/code_page_box.h"
#include "common/ui/csv_file_box.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"
#include "geominput/mesh_maker.h"
#include "geominput/projection_convert.h"
#include "geominput/table_import.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

void Warn(const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// A datum other than the two tested here shows as 指定なし.
std::string Datum_Label(Geodetic_Datum datum) {
    const char* name = datum == Datum_Tokyo ? "日本測地系" : datum == Datum_JGD2000 ? "世界測地系" : "指定なし";
    return std::string("※地図ファイルの測地系／") + name;
}

}  // namespace

// ---- point and line import ------------------------------------------------------

Table_Import_Form::Table_Import_Form(Map_Data& map, Clipboard_Text_Source clipboard, bool points, QWidget* parent)
    : QDialog(parent), map_(map), clipboard_(std::move(clipboard)), points_(points) {
    const Map_Info& info = map.Current_Map_Info;
    // The captions of the two orders depend on the map's coordinate system, so the kind is worked
    // out before the widgets are made.
    const int16_t kind = int16_t(info.Coordinate.System);
    Set_Form(this, points ? "frmPointObjectAdd" : "frmLineAdd", points ? "点オブジェクト取り込み" : "ライン取り込み",
             5700, 5460);
    setFixedSize(size());
    auto* method = Put<QGroupBox>(this, "framMethod", "取り込み方法", 120, 60, 5460, 1320);
    optMethod[0] = Put<QRadioButton>(method, Indexed("optMethod", 0), "CSVファイルから", 120, 270, 2400, 300);
    optMethod[1] = Put<QRadioButton>(method, Indexed("optMethod", 1), "クリップボードから", 2640, 270, 2400, 300);
    Put<QLabel>(method, "lblFileSelect", "CSVファイル", 120, 650, 1200, 300);
    FileSelect = Put<QLineEdit>(method, "FileSelect", nullptr, 1320, 620, 3360, 330);
    FileSelect_Button = Put_Button(method, "FileSelect_Button", "...", 4740, 620, 600, 330);
    Connect_Csv_File_Box(FileSelect, FileSelect_Button, optMethod[0]);
    auto* sort = Put<QGroupBox>(this, "framSort", "並び順", 120, 1440, 5460, 960);
    for (int i = 0; i < 2; ++i)
        optSort[size_t(i)] = Put<QRadioButton>(sort, Indexed("optSort", i), Qs(Table_Sort_Caption(i, kind, points)),
                                               120, 270 + i * 330, 5200, 300);
    auto* group = Put<QGroupBox>(this, "framGroup", points ? "オブジェクトグループ" : "線種", 120, 2460, 5460, 1380);
    optGroup[0] = Put<QRadioButton>(group, Indexed("optGroup", 0), points ? "新規オブジェクトグループ" : "新規線種",
                                    120, 270, 2600, 300);
    optGroup[1] = Put<QRadioButton>(group, Indexed("optGroup", 1), points ? "既存オブジェクトグループ" : "既存線種",
                                    2820, 270, 2600, 300);
    Put<QLabel>(group, "lblGroupName", "名称", 120, 700, 600, 300);
    txtGroupName = Put<QLineEdit>(group, "txtGroupName", nullptr, 720, 660, 1980, 330);
    // The names go in by number, so the combo index is itself the number of the group or line
    // kind. Target returns that index unchanged; sorting or filtering this list would send the
    // import to the wrong one.
    std::vector<std::string> names;
    if (points)
        for (int32_t g = 0; g < info.ObjectKind_Num; ++g) names.push_back(map.ObjectKind_Data[size_t(g)].Name);
    else
        for (int32_t k = 0; k < info.LineKind_Num; ++k) names.push_back(map.LineKind_Data[size_t(k)].Name);
    cboGroup = Put_Combo(group, "cboGroup", false, names, 2820, 660, 2520, 330);
    if (!names.empty()) cboGroup->setCurrentIndex(0);
    // With no group or line kind in the map only a new one can be chosen, and the combo box has no
    // current entry.
    optGroup[1]->setEnabled(!names.empty());
    auto enable = [this] {
        txtGroupName->setEnabled(optGroup[0]->isChecked());
        cboGroup->setEnabled(optGroup[1]->isChecked());
    };
    // Both buttons sit in the same group box and exclude each other, so a change of either one
    // toggles the first, and one connection covers both.
    connect(optGroup[0], &QRadioButton::toggled, this, enable);
    lblZahyo = Put<QLabel>(this, "lblZahyo", Qs(Datum_Label(info.Coordinate.Datum)), 120, 3960, 5460, 300);
    cmdPreview = Put_Button(this, "cmdPreview", "プレビュー", 120, 4500, 1300, 420);
    cmdOk = Put_Button(this, "cmdOk", "取り込み", 1520, 4500, 1300, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2920, 4500, 1300, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4320, 4500, 1260, 420);
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    optGroup[0]->setChecked(true);
    enable();
    // The form opens on the first order. The source starts as the clipboard when that already
    // holds text, otherwise as the CSV file; a read that gives nothing counts as empty. The
    // constructor's parameter has been moved from by now, so the member is the one to ask.
    optSort[0]->setChecked(true);
    (clipboard_ && !clipboard_(false).value_or("").empty() ? optMethod[1] : optMethod[0])->setChecked(true);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { Preview(); });
    // The click comes after construction, when Import reaches the derived Target and Add. The
    // constructor must not call them itself, because they are still pure virtual at that point.
    connect(cmdOk, &QPushButton::clicked, this, [this] { Import(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, points_ ? 74 : 80); });
}

// Collects the present choices anew for each read, so a preview and a later import each take the
// clipboard as it is at that moment. An empty clipboard and a stopped read both give an empty
// text; Clipboard_Stopped is what tells them apart.
PointLine_Source Table_Import_Form::Source() const {
    PointLine_Source s;
    s.Method = optMethod[0]->isChecked() ? 0 : 1;
    if (s.Method == 1 && clipboard_) {
        const std::optional<std::string> text = clipboard_(true);
        s.Clipboard_Text = text.value_or("");
        s.Clipboard_Stopped = !text;
    }
    s.File_Path = Ss(FileSelect->text());
    s.Sort = Sort();
    s.Coordinate_Kind = int16_t(map_.Current_Map_Info.Coordinate.System);
    s.Ask_Code_Page = Ask_Code_Page_By_Box;
    return s;
}

// Gives 0 for the first order and 1 for the second. The value goes to the table readers, the
// column titles and the functions that add the rows, so these must agree on its meaning.
int32_t Table_Import_Form::Sort() const { return optSort[1]->isChecked() ? 1 : 0; }

// Goes through the same Read as Import, so a table that is refused there is refused here with the
// same message. It only fills the message list and adds nothing to the map.
void Table_Import_Form::Preview() {
    String_Table t;
    if (!Read(t)) return;
    const int16_t kind = int16_t(map_.Current_Map_Info.Coordinate.System);
    // The header and the data lists are not local to this method, so both are cleared before
    // filling; otherwise rows of an earlier list would stay in front.
    Message_List_Header.clear();
    if (points_) Message_List_Header.push_back({"オブジェクト名", false, -1});
    for (int32_t c = 0; c < 2; ++c) Message_List_Header.push_back({Table_Column_Title(c, Sort(), kind), false, -1});
    Message_List_Data.clear();
    // Point rows carry the object name in cell 0 and the coordinates in cells 1 and 2, while line
    // rows have the coordinates in cells 0 and 1. The header above must have the same number of
    // columns: three for points, two for lines.
    const int32_t first = points_ ? 1 : 0;
    for (int32_t i = 0; i < t.Dim1; ++i) {
        std::vector<std::string> row;
        if (points_) row.push_back(t.Cell(i, 0));
        row.push_back(t.Cell(i, first));
        row.push_back(t.Cell(i, first + 1));
        Message_List_Data.push_back(std::move(row));
    }
    Show_Message_List(points_ ? "点オブジェクト読み込み" : "ライン読み込み", true);
}

// Refuses the close itself and presses cancel instead, so both ways out end in the same reject().
// A disabled button ignores click(), and then the window stays.
void Table_Import_Form::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

// The inner block ends the wait cursor before a warning is shown. The message is local, so callers
// only learn that the read failed and must not report it again.
bool Table_Import_Form::Read(String_Table& table) const {
    std::string message;
    bool ok;
    {
        Wait_Cursor busy;
        ok = points_ ? Read_PointObject_Table(Source(), table, message) : Read_Line_Table(Source(), table, message);
    }
    if (!ok && !message.empty()) Warn(message);  // empty: stopped at the file's code page
    return ok;
}

// The table is read before Target is asked, because Target may add a new group or line kind to the
// map. In the other order a refused table would leave an empty one behind.
void Table_Import_Form::Import() {
    String_Table t;
    if (!Read(t)) return;
    const int32_t target = Target();
    // A negative target is a refusal: nothing is added and the form stays open with its entries.
    if (target < 0) return;
    Wait_Cursor busy;
    // Added is set before accept() so that the opener can read the count once the dialog has
    // closed.
    Added = Add(t, target);
    accept();
}

frmPointObjectAdd::frmPointObjectAdd(Map_Data& map, Clipboard_Text_Source clipboard, QWidget* parent)
    : Table_Import_Form(map, std::move(clipboard), true, parent) {}

// Chooses the group the points go into. A new group is made only after its name has passed the
// check, so a refusal here leaves the map as it was.
int32_t frmPointObjectAdd::Target() {
    if (optGroup[1]->isChecked()) {
        const int32_t group = cboGroup->currentIndex();
        if (group < 0) return -1;
        const Object_Kind& k = map_.ObjectKind_Data[size_t(group)];
        // A group of another shape is allowed, but only after an explicit Yes; No and Cancel both
        // go back to the form.
        if (k.Shape != Shape_Point &&
            MsgBox(k.Name + "は点形状ではありませんが、よろしいですか？", Box_Buttons::Yes_No_Cancel) != Box_Answer::Yes)
            return -1;
        return group;
    }
    const std::string name = Ss(txtGroupName->text());
    if (name.empty()) {
        Warn("オブジェクトグループ名を設定してください 。");
        return -1;
    }
    // Set on this path only, so an import into an existing group leaves the flag false.
    New_Group = true;
    return Add_ObjectKind(map_, name, Shape_Point, -1);
}

int32_t frmPointObjectAdd::Add(const String_Table& table, int32_t target) {
    return Add_PointObjects_from_Table(map_, table, Sort(), target);
}

frmLineAdd::frmLineAdd(Map_Data& map, const Style_Presets& styles, Clipboard_Text_Source clipboard, QWidget* parent)
    : Table_Import_Form(map, std::move(clipboard), false, parent), styles_(styles) {}

// The combo index is used directly as the line kind number. A new kind needs a name first, and is
// added only when one was typed.
int32_t frmLineAdd::Target() {
    if (optGroup[1]->isChecked()) return cboGroup->currentIndex();
    const std::string name = Ss(txtGroupName->text());
    if (name.empty()) {
        Warn("線種名を設定してください 。");
        return -1;
    }
    return Add_LineKind(map_, name, styles_.LinePattern_Preset[0], -1);
}

int32_t frmLineAdd::Add(const String_Table& table, int32_t target) {
    return Add_Lines_from_Table(map_, table, Sort(), target);
}

// ---- projection conversion -----------------------------------------------------------

frmProjectionConvert::frmProjectionConvert(Map_Data& map, const Program_Option_Info& program,
                                           const Style_Presets& styles, QWidget* parent)
    : QDialog(parent), map_(map), program_(program), styles_(styles) {
    Set_Form(this, "frmProjectionConvert", "投影法変換", 6120, 4020);
    setFixedSize(size());
    const Coordinate_Info& c = map.Current_Map_Info.Coordinate;
    auto* now = Put<QGroupBox>(this, "framGenzai", "現在の投影法", 120, 60, 2760, 660);
    // Shows the projection at the time of opening; the label is not refreshed afterwards, since a
    // successful conversion closes the window.
    lblGenzai = Put<QLabel>(now, "lblGenzai", Qs(Get_Projection_Name(c.Projection)), 120, 270, 2500, 300);
    auto* to = Put<QGroupBox>(this, "framProjection", "変換後の投影法", 120, 840, 2760, 2100);
    Put_Array<QRadioButton>(optProjection, to, "optProjection", {}, 120, 270, 2560, 300, 0, 360);
    // Button i stands for entry i of Map_Projections, and Convert turns the chosen button back
    // into a projection by the same position. The two orders must stay the same.
    for (std::size_t i = 0; i < optProjection.size(); ++i) optProjection[i]->setText(Qs(Map_Projections[i].Name));
    // A map whose projection is not one of the listed ones opens with no button checked, so the
    // user has to pick a target.
    if (Is_Map_Projection(c.Projection)) optProjection[std::size_t(Stored_Number(c.Projection))]->setChecked(true);
    auto* centre = Put<QGroupBox>(this, "framCenterX", "中央経線の設定", 3000, 60, 3000, 2880);
    Put_Array<QRadioButton>(optCenterX, centre, "optCenterX", {nullptr, "地図の中央", "指定"}, 120, 270, 2760, 300, 0,
                            420);
    // The first caption was left null in the list above because it holds the map's own central
    // longitude: a centre of 135 reads 変更なし(135度).
    optCenterX[0]->setText(Qs("変更なし(" + General_Number_Text(c.Center.X) + "度)"));
    optCenterX[0]->setChecked(true);
    txtCenterX = Put<QLineEdit>(centre, "txtCenterX", nullptr, 480, 1560, 1500, 330);
    Put<QLabel>(centre, "lblCenterXUnit", "度", 2040, 1590, 600, 300);
    cmdOK = Put_Button(this, "cmdOK", "OK", 1260, 3300, 1200, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 2580, 3300, 1200, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3900, 3300, 1200, 420);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 458); });
}

// Checks everything that can be checked cheaply before asking for confirmation, so the question
// appears only for a request that can be tried. The map is handed over for conversion only after a
// Yes.
void frmProjectionConvert::Convert() {
    std::vector<QRadioButton*> centre(optCenterX.begin(), optCenterX.end());
    std::vector<QRadioButton*> projection(optProjection.begin(), optProjection.end());
    const int32_t choice = Get_Option_Index(centre);
    const Map_Projection target = Map_Projection_At(Get_Option_Index(projection));
    std::string message;
    float x = 0;
    // The choice and the typed text go in together and the longitude comes back in x. A refusal
    // keeps the window open so that the text can be corrected.
    if (!Get_Convert_Center(map_, choice, Ss(txtCenterX->text()), x, message)) {
        Warn(message);
        return;
    }
    // The same projection is refused only with an unchanged centre. With choice 1 or 2 it goes on,
    // which is how the central longitude alone is changed.
    if (target == map_.Current_Map_Info.Coordinate.Projection && choice == 0) {
        Warn("現在の投影法と同じです。");
        return;
    }
    // Leaves quietly when no usable target has been chosen.
    if (target == Map_Projection::None) return;
    if (MsgBox("投影法を変換します。", Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes) return;
    {
        Wait_Cursor busy;
        if (!Convert_Map_Projection(map_, target, x, program_, styles_, message)) {
            Warn(message);
            return;
        }
    }
    accept();
}

void frmProjectionConvert::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

// ---- the mesh maker ------------------------------------------------------------------

frmMED_MakeMesh::frmMED_MakeMesh(Map_Data& map, const Style_Presets& styles, Clipboard_Text_Source clipboard,
                                 QWidget* parent)
    : QDialog(parent), map_(map), styles_(styles), clipboard_(std::move(clipboard)) {
    Set_Form(this, "frmMED_MakeMesh", "メッシュオブジェクト作成", 6360, 4920);
    setFixedSize(size());
    auto* level = Put<QGroupBox>(this, "framMesh", "メッシュの種類", 120, 60, 2400, 2880);
    Put_Array<QRadioButton>(optMesh, level, "optMesh",
                            {"１次メッシュ", "２次メッシュ", "３次メッシュ", "1/2メッシュ", "1/4メッシュ", "1/8メッシュ",
                             "1/10メッシュ"},
                            120, 270, 2160, 300, 0, 360);
    // One button of each array is checked from the start, so Make_in_Rect and Make_from_Clipboard
    // find a mesh level and a shape without asking.
    optMesh[1]->setChecked(true);
    auto* shape = Put<QGroupBox>(this, "framShape", "オブジェクトの形状", 2640, 60, 3600, 1380);
    Put_Array<QRadioButton>(optShape, shape, "optShape", {"面形状(位相構造)", "面形状(位相構造なし)", "点形状"}, 120,
                            270, 3360, 300, 0, 360);
    optShape[0]->setChecked(true);
    chkNuki = Put<QCheckBox>(this, "chkNuki", "編集対象の面オブジェクトの内部に作成", 2640, 1560, 3600, 300);
    cmdMakeMesh_From_ClipBoard =
        Put_Button(this, "cmdMakeMesh_From_ClipBoard", "クリップボードのデータから作成", 2640, 2040, 3600, 420);
    ProgressLabel_Caption = Put<QLabel>(this, "ProgressLabel", nullptr, 120, 3060, 3000, 300);
    auto* bar = Put<QProgressBar>(this, "ProgressLabel_Bar", nullptr, 3240, 3060, 3000, 300);
    // progress_ works on the label and bar, which belong to the dialog as child widgets. As a
    // member it is destroyed before the QDialog base deletes the children, so it does not outlive
    // them.
    progress_ = std::make_unique<Progress_Line>(ProgressLabel_Caption, bar,
                                                Progress_Line::Counting(Progress_Line::Pump::Without_Input));
    progress_->Set_Visible(false);
    cmdOK = Put_Button(this, "cmdOK", "作成", 1440, 3600, 1500, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 3060, 3600, 1500, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4680, 3600, 1500, 420);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Make_in_Rect(); });
    connect(cmdMakeMesh_From_ClipBoard, &QPushButton::clicked, this, [this] { Make_from_Clipboard(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 78); });
}

// Defined here and not in the header because the header only declares ProgressLabel, and the
// unique_ptr needs the complete type to delete it.
frmMED_MakeMesh::~frmMED_MakeMesh() = default;

// Makes the squares of the opener's rectangle, optionally limited by polygon objects. The
// positions of the checked buttons are passed on as level and shape, so the order of the captions
// in the constructor matters.
void frmMED_MakeMesh::Make_in_Rect() {
    const int32_t level = Get_Option_Index(std::vector<QRadioButton*>(optMesh.begin(), optMesh.end()));
    const int32_t shape = Get_Option_Index(std::vector<QRadioButton*>(optShape.begin(), optShape.end()));
    // The polygons the window was given stay for a later press: a refused
    // press leaves the window open, and the box may be ticked after it.
    const bool inside = chkNuki->isHidden() || chkNuki->isChecked();
    std::vector<int32_t> polygons;
    if (inside && !Check_Polygon_S.empty()) {
        std::vector<std::string> parts;
        Split_Line_Data(Check_Polygon_S, Delimiter_Tab, parts);
        for (const std::string& p : parts) {
            const double n = Lenient_Number_Value(p);
            // The range is checked on the double before the cast, so a huge number cannot overflow
            // the int. With 10 objects in the map, parts 3, 7 and 12 give polygons 3 and 7; 12 is
            // dropped.
            if (n >= 0 && n < map_.Current_Map_Info.Object_Num) polygons.push_back(int32_t(n));
        }
    }
    std::string message;
    int32_t added;
    {
        Wait_Cursor busy;
        // The disabled window keeps its buttons from starting a second run while this one works. A
        // close in that time has no effect either, because closeEvent ends at cmdCancel, whose
        // click() does nothing while disabled.
        setEnabled(false);
        added = Make_Mesh_in_Rect(map_, styles_, level, shape, Rect_Data{MLeft, Mtop, MRight, Mbottom}, polygons, Date,
                                  progress_.get(), message);
        setEnabled(true);
    }
    // A negative count is a refusal with a message, and the window stays open for other choices.
    // Zero means that nothing was made, and closes with reject(), so the opener sees no change
    // reported.
    if (added < 0) {
        Warn(message);
        return;
    }
    if (added == 0) {
        Warn("メッシュは作成されませんでした。");
        reject();
        return;
    }
    accept();
}

// Makes squares from a list of mesh codes. The level and shape buttons still apply, but the
// rectangle, the polygons, chkNuki and Date play no part.
void frmMED_MakeMesh::Make_from_Clipboard() {
    String_Table t;
    // Without a clipboard source the text is empty rather than missing, so the user gets the
    // no-data warning below instead of a silent return.
    const std::optional<std::string> text = clipboard_ ? clipboard_(true) : std::string();
    if (!text) return;  // not read, or stopped at its code page: said already
    if (Split_Text_Lines(*text, t, Delimiter_Tab) <= 0) {
        Warn("クリップボードにデータがありません。");
        return;
    }
    if (MsgBox("クリップボードのメッシュコードをもとにメッシュを作成します。", Box_Buttons::Yes_No, Box_Icon::Question) !=
        Box_Answer::Yes)
        return;
    const int32_t level = Get_Option_Index(std::vector<QRadioButton*>(optMesh.begin(), optMesh.end()));
    const int32_t shape = Get_Option_Index(std::vector<QRadioButton*>(optShape.begin(), optShape.end()));
    std::vector<std::string> codes;
    for (int32_t i = 0; i < t.Dim1; ++i) {
        // Only the first column is taken as the code, without the spaces around it: in " 5339 " a
        // is 1 and b is 4, so four characters from position 1 remain. A blank cell becomes an
        // empty code and keeps its place in the list.
        std::string c = t.Cell(i, 0);
        const std::size_t a = c.find_first_not_of(" "), b = c.find_last_not_of(" ");
        codes.push_back(a == std::string::npos ? std::string() : c.substr(a, b - a + 1));
    }
    int32_t added = 0;
    std::string message;
    bool ok;
    {
        Wait_Cursor busy;
        ok = Make_Mesh_from_Codes(map_, styles_, level, shape, codes, added, message);
    }
    if (!ok) {
        Warn(message);
        return;
    }
    accept();
}

// During a run in the rectangle cmdCancel is disabled along with the window, so a close is dropped
// instead of ending the dialog under the running work.
void frmMED_MakeMesh::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

bool Show_MakeMesh_Dialog(QWidget* parent, Map_Data& map, const Style_Presets& styles, const Rect_Data& rect,
                          const std::string& polygons, bool nuki_visible, int32_t date,
                          Clipboard_Text_Source clipboard) {
    frmMED_MakeMesh d(map, styles, std::move(clipboard), parent);
    // The fields must be filled before Run_Modal, because the buttons read them only when pressed
    // and the constructor leaves the rectangle at zero.
    d.MLeft = rect.X1;
    d.MRight = rect.X2;
    d.Mtop = rect.Y1;
    d.Mbottom = rect.Y2;
    d.Check_Polygon_S = polygons;
    d.Date = date;
    // Hiding the box also changes the result: Make_in_Rect then uses the polygons without a tick.
    d.chkNuki->setVisible(nuki_visible);
    return Run_Modal(d) == QDialog::Accepted;
}

/*
 * Builds the main window, keeps its controls in step with the loaded data, starts the map drawing
 * and ends the program. The constructor loads the settings, reads a command line's data ahead and
 * builds menus and panels; the first show event leads to opening that file or to the start
 * dialogue. Loads, drops and menu commands change data_, after which Init_Data_Panels refills the
 * controls from it. The output window draws from pointers into data_ and the settings, handed over
 * by Set_Output_Source. Closing settles the map's unsaved edits before the program is shut down.
 */
#include "mainwindow/ui/main_window.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

#include "attrdata/accessors.h"
#include "attrdata/layer_indexes.h"
#include "attrdata/layer_names.h"
#include "common/file_util.h"
#include "common/recent_files.h"
#include "common/twips.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/code_page_box.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "datagrid/ui/grid_window.h"
#include "datagrid/ui/restructure_windows.h"
#include "draw/predraw_check.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mainwindow/command_line.h"
#include "mainwindow/menu_states.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"
#include "mainwindow/ui/mode_panel.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mainwindow/ui/multi_panel.h"
#include "mainwindow/ui/set_panels.h"
#include "mainwindow/ui/start_dialogue.h"
#include "mapdata/map_load.h"
#include "output/ui/navigator_window.h"
#include "output/ui/print_window.h"
#include "pickers/ui/picture_dialogs.h"
#include "styles/edit_records.h"
#include "styles/style_presets.h"

namespace {

// Set by the constructor and cleared by the destructor; Main_Window() gives null outside that
// time.
frmSettei* the_main_window = nullptr;


// The menu tree: name, caption, parent ("" the menu bar), shortcut.  "-"
// names a separator.
struct Menu_Row {
    const char* Name;
    const char* Caption;
    const char* Parent;
    const char* Shortcut;
};
// A parent's row must stand above its children's, as Build_Menus looks the parent up in a single
// pass, and a menu's items appear in the order of their rows. Connect_Menus finds an item by its
// Name, so a row renamed here alone loses its handler.
const Menu_Row Menu_Rows[] = {
    {"mnuFile", "ファイル(&F)", "", ""},
    {"mnuFile_read", "データファイル読み込み(&O)", "mnuFile", ""},
    {"Get_clip", "クリップボードからデータの読み込み(&P)", "mnuFile", "Ctrl+V"},
    {"mnuMapViewer", "白地図・初期属性データ表示(&W)", "mnuFile", ""},
    {"mnuSepa6", "-", "mnuFile", ""},
    {"mnuSave", "Ｚｏｒｖｅｌａの形式でデータ・設定保存(&S)", "mnuFile", ""},
    {"mnuSaveDataFile[0]", "上書き保存(&S)", "mnuSave", "Ctrl+S"},
    {"mnuSaveDataFile[1]", "名前を付けて保存(&A)", "mnuSave", ""},
    {"mnuSaveDataFile[2]", "地図ファイル付属形式でデータ保存(&M)", "mnuSave", ""},
    {"mnuSepa5", "-", "mnuFile", ""},
    {"mnuInsertData_Info", "データ挿入(&B)", "mnuFile", ""},
    {"mnuInsertData[0]", "ファイルからデータ挿入(&F)", "mnuInsertData_Info", ""},
    {"mnuInsertData[1]", "クリップボードからデータ挿入(&C)", "mnuInsertData_Info", ""},
    {"mnuSepa7", "-", "mnuFile", ""},
    {"mnuShape", "シェープファイル(&H)", "mnuFile", ""},
    {"mnuShapeFileGet", "シェープファイル読み込み(&I)", "mnuShape", ""},
    {"mnuShapeFileOut", "シェープファイル出力(&E)", "mnuShape", ""},
    {"mnuFile_info", "情報表示(&I)", "mnuFile", ""},
    {"mnuInfo", "情報表示(&I)", "mnuFile_info", ""},
    {"mnuComment", "属性データのコメント(&C)", "mnuFile_info", ""},
    {"mnuCutB", "-", "mnuFile", ""},
    {"mnuZVL_END", "Ｚｏｒｖｅｌａの終了 (&X)", "mnuFile", ""},
    {"mnuSepa4", "-", "mnuFile", ""},
    {"mnuEdit", "編集(&E)", "", ""},
    {"mnuDataE", "属性データ編集(&D)", "mnuEdit", ""},
    {"mnuDataEditor", "属性データ編集(&E)", "mnuDataE", ""},
    {"mnuDataShow", "属性データ表示(&S)", "mnuDataE", ""},
    {"mnuNewDataEditor", "属性データ新規作成(&N)", "mnuDataE", ""},
    {"mnuMapEditor", "マップエディタ(&M)", "mnuEdit", ""},
    {"mnuClipOut", "クリップボードにデータのコピー(&C)", "mnuEdit", "Ctrl+C"},
    {"mnuAnalysis", "分析(&A)", "", ""},
    {"mnuBaffer", "バッファ(&B)", "mnuAnalysis", ""},
    {"mnuMesure_Distance", "距離測定(&D)", "mnuAnalysis", ""},
    {"mnuGetObjectSize", "面積・周長取得(&G)", "mnuAnalysis", ""},
    {"mnuGetMenseki", "オブジェクト面積取得(&S)", "mnuGetObjectSize", ""},
    {"mnuObjectLength", "オブジェクトの周囲の長さ取得(&L)", "mnuGetObjectSize", ""},
    {"mnuCross", "クロス集計(&C)", "mnuAnalysis", ""},
    {"mnuTimeSeries", "時系列集計(&T)", "mnuAnalysis", ""},
    {"mnuTimeSeries_Go", "集計する(&T)", "mnuTimeSeries", ""},
    {"mnuSyntheticObject", "合成オブジェクトを見る(&S)", "mnuTimeSeries", ""},
    {"mnuLayerObjectCombine", "レイヤ間オブジェクト集計(&L)", "mnuAnalysis", ""},
    {"mnuConditionSet", "属性検索設定(&S)", "mnuAnalysis", ""},
    {"mnuOpt", "ツール(&O)", "", ""},
    {"mnuLegendSetCopy", "凡例設定コピー(&L)", "mnuOpt", ""},
    {"mnuSetSeriesmode", "連続表示モードにまとめてデータ追加(&S)", "mnuOpt", ""},
    {"mnuReplaceObjectName", "オブジェクト名入れ替え(&O)", "mnuOpt", ""},
    {"mnuSymbol", "記号表示位置等関連操作(&S)", "mnuOpt", ""},
    {"mnuRepresentativePointGet", "代表点を属性データとして取得(&G)", "mnuSymbol", ""},
    {"mnuSymbolLocation", "記号表示位置操作(&S)", "mnuSymbol", ""},
    {"mnuSymbolLocationGet", "記号表示位置を属性データとして取得(&M)", "mnuSymbolLocation", ""},
    {"mnuSymbolLocationSet", "属性データを記号表示位置に設定(&S)", "mnuSymbolLocation", ""},
    {"mnuSetGPointToSumbolPosition", "重心を記号表示位置に設定(&G)", "mnuSymbolLocation", ""},
    {"mnuSetRepPoint", "記号表示位置を代表点に戻す(&R)", "mnuSymbolLocation", ""},
    {"mnuLabelLocation", "ラベル表示位置操作(&L)", "mnuSymbol", ""},
    {"mnuLabelLocationGet", "ラベル位置を属性データとして取得(&M)", "mnuLabelLocation", ""},
    {"mnuSetSymbolPosToLabelPos", "記号表示位置をラベル表示位置に設定(&T)", "mnuLabelLocation", ""},
    {"mnuLabelLocationSet", "属性データをラベル表示位置に設定(&S)", "mnuLabelLocation", ""},
    {"mnuSetGPointToLabelPos", "重心をラベル表示位置に設定(&G)", "mnuLabelLocation", ""},
    {"mnuSetRepPointToLabel", "ラベル表示位置を代表点に戻す(&R)", "mnuLabelLocation", ""},
    {"mnuAddIn", "アドイン(&A)", "mnuOpt", ""},
    {"mnuAddInSub[0]", "固定長テキスト→CSV変換プログラム(&K)", "mnuAddIn", ""},
    {"mnuAddInSub[1]", "Zorvelaファイルバージョンチェッカー(&F)", "mnuAddIn", ""},
    {"mnuAddInSub[2]", "国土数値情報JPGIS準拠メッシュ→CSV変換プログラム(&M)", "mnuAddIn", ""},
    {"mnuAddInSub[3]", "国土数値情報JPGIS準拠地価データ→CSV変換プログラム(&L)", "mnuAddIn", ""},
    {"mnuAddInSub[4]", "2000年合衆国センサスデータ抽出ツール(&U)", "mnuAddIn", ""},
    {"mnuAddInSub[5]", "住所－緯度経度変換ツール(&G)", "mnuAddIn", ""},
    {"mnuOption", "オプション(&O)", "mnuOpt", ""},
    {"mnuHelp", "ヘルプ(&H)", "", ""},
    {"mnuHelpSelecter[1]", "目次(&C)", "mnuHelp", ""},
    {"mnuHelpSelecter[2]", "キーワードで検索(&S)", "mnuHelp", ""},
    {"sepa9", "-", "mnuHelp", ""},
    {"mnuNewestZorvela", "最新Zorvela情報(&I)", "mnuHelp", ""},
    {"mnuHomePage[0]", "Zorvelaホームページ(&H)", "mnuNewestZorvela", ""},
    {"mnuHomePage[1]", "エラー情報(&E)", "mnuNewestZorvela", ""},
    {"mnuHomePage[2]", "更新情報(&R)", "mnuNewestZorvela", ""},
    {"mnuHomePage[4]", "開発元ホームページ(&L)", "mnuNewestZorvela", ""},
    {"mnuManualDownload", "マニュアル表示(&M)", "mnuHelp", ""},
    {"sepa10", "-", "mnuHelp", ""},
    {"mnuVersion", "バージョン情報(&A)", "mnuHelp", ""},
};

}  // namespace

std::string Program_Folder() { return QCoreApplication::applicationDirPath().toStdString(); }

frmSettei* Main_Window() { return the_main_window; }

// Nothing is opened here: the command line's data are at most read ahead, and First_Activation
// opens them once the window is shown. Start_Program must come before the steps that follow it, as
// they use the settings and tables it loads.
frmSettei::frmSettei(const Program_Places& places, const std::string& command_line, QWidget* parent)
    : QMainWindow(parent), places_(places), data_(Program_Data()) {
    the_main_window = this;
    setObjectName("frmSettei");
    setWindowTitle("Zorvela");
    setAcceptDrops(true);
    // Load sequence: top-left of the screen, the menus with ten recent-file
    // items, the settings and tables, the no-data state.
    Place_Frame_Once_Framed(this, QPoint(0, 0));
    Keep_Frame_Between_Openings(this);
    // The settings, the tables and the command line's data come first: the
    // font database is being made on a worker thread meanwhile
    // (Warm_Up_Fonts), and the first part of the window that measures a
    // text waits for it.  The base font is checked when the fonts are known.
    const Program_Start_Result start = Start_Program(places_);
    Read_Ahead(command_line);
    Build_Menus();
    Wait_For_Font_Configuration();  // the panel's tabs are the first texts measured
    Build_Panel();
    Check_Program_Base_Font([](const std::string& face) { return QFontDatabase::families().contains(Qs(face)); },
                            "IPAGothic");
    Help_File_Path = Data_File_Path(places_, "help/index.html");
    Mark_Shape_Names = Program_Mark_Shapes.Mark_Shape_Name;
    Picture_File_Folder = &Current_Program_Settings.Folder_Setting.Folder[Folder_MapGazoFile];
    web_ = Read_Web_Site(places_);
    // The start's message waits until here, since a box measures text and needs the fonts to be
    // known.
    if (!start.Message.empty()) MsgBox(start.Message, Box_Buttons::OK, Box_Icon::Exclamation);
    Connect_Menus();
    Set_FileCareer_Menu(mnuFileCareer, Recent_File_Menu(Current_Program_Settings.File_History, Recent_Data_File));
    Erase_Settei();
    Command_Line = command_line;
}

frmPrint& frmSettei::Output_Window() {
    // Made at the first need; as a satellite it hides and returns with the main window.
    if (!Print_Window) {
        Print_Window = new frmPrint;
        Add_Satellite_Window(Print_Window);
    }
    return *Print_Window;
}

frmSettei::~frmSettei() {
    // The editor works on this window's map.
    delete map_editor_.data();
    // It was made without a parent, so Qt would not delete it with this window.
    delete Print_Window;
    // A newer main window may have taken the pointer over; then it stays.
    if (the_main_window == this) the_main_window = nullptr;
}

// Null for a name with no item; Connect_Menus and Set_Menu_Enabled pass over null, so they can
// name rows that are not there.
QAction* frmSettei::Menu_Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void frmSettei::Build_Menus() {
    std::map<std::string, QMenu*> menus;
    for (const Menu_Row& r : Menu_Rows) {
        const std::string parent = r.Parent;
        const std::string name = r.Name;
        // A row becomes a submenu when some row names it as parent: mnuSave is one because
        // mnuSaveDataFile[0] does, while mnuMapViewer stays a plain item.
        const bool is_menu = std::any_of(std::begin(Menu_Rows), std::end(Menu_Rows),
                                         [&](const Menu_Row& c) { return c.Parent == name; });
        if (std::string(r.Caption) == "-") {
            menus[parent]->addSeparator()->setObjectName(Qs(name));
            continue;
        }
        QAction* action = nullptr;
        if (is_menu) {
            QMenu* m = parent.empty() ? menuBar()->addMenu(Qs(r.Caption)) : menus[parent]->addMenu(Qs(r.Caption));
            m->setObjectName(Qs(name));
            menus[name] = m;
            // The menu's own action goes into items_, so a whole submenu can be greyed by its
            // name.
            action = m->menuAction();
        } else {
            action = menus[parent]->addAction(Qs(r.Caption));
            if (*r.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(r.Shortcut)));
        }
        action->setObjectName(Qs(name));
        items_[name] = action;
    }
    // The recent files follow mnuSepa4, the last row of the file menu; their texts are empty until
    // Set_FileCareer_Menu fills them.
    for (int i = 0; i < File_History_Num; ++i) {
        QAction* a = menus["mnuFile"]->addAction(QString());
        a->setObjectName(QString("mnuFileCareer[%1]").arg(i));
        items_[a->objectName().toStdString()] = a;
        mnuFileCareer.push_back(a);
        connect(a, &QAction::triggered, this, [this, i] { Open_Recent_File(i); });
    }
}

// Places and sizes are in twips. The whole panel has a fixed size; Init_Settei_Menu later moves
// the choosers and the mode panel inside it to suit the number of layers.
void frmSettei::Build_Panel() {
    auto* central = new QWidget(this);
    central->setObjectName("Form");
    setCentralWidget(central);
    Size_Twips(central, 5700 + Solo_Mode_Panel::Extra_Width, 8520);
    central->setFixedSize(central->size());

    TabTotalMode = Put<QTabBar>(central, "TabTotalMode", nullptr, 120, 120, 5460 + Solo_Mode_Panel::Extra_Width, 360);
    for (const char* t : {"データ表示", "重ね合わせ表示", "連続表示"}) TabTotalMode->addTab(QString::fromUtf8(t));

    framTopCargo = Put<QFrame>(central, "framTopCargo", nullptr, 120, 480, 5460 + Solo_Mode_Panel::Extra_Width, 7200);
    framTopCargo->setFrameShape(QFrame::StyledPanel);

    FramLayer = Put<QGroupBox>(framTopCargo, "FramLayer", "レイヤ", 120, 60, Solo_Mode_Panel::Width, 720);
    cboLayer_Menu = Put<QComboBox>(FramLayer, "cboLayer_Menu", nullptr, 120, 270, 4980 + Solo_Mode_Panel::Extra_Width, 330);

    lblData_menu = Put<QLabel>(framTopCargo, "lblData_menu", "データ項目", 120, 840, 1800, 255);
    cboData_menu = Put<QComboBox>(framTopCargo, "cboData_menu", nullptr, 120, 1080, Solo_Mode_Panel::Width, 330);
    for (QComboBox* c : {cboLayer_Menu, cboData_menu}) Set_Combo_ListCount(c, 16);

    tabLayerMode = Put<QTabBar>(framTopCargo, "tabLayerMode", nullptr, 120, 1560, Solo_Mode_Panel::Width, 360);
    for (const char* t : {"単独表示", "グラフ表示", "ラベル表示", "移動表示"})
        tabLayerMode->addTab(QString::fromUtf8(t));

    // The origin-object choosers of the line mode, in the panel's line
    // frame below its buttons; shown by the panel for point and area layers.
    FrameODObject = new QGroupBox(QString::fromUtf8("起点オブジェクト"), framTopCargo);
    FrameODObject->setObjectName("FrameODObject");
    FrameODObject->hide();
    // The frame is narrow: the two choosers fill its width and carry their
    // captions as tool tips; the caption labels are kept but not shown.
    const char* od_labels[2] = {"オブジェクト", "オブジェクトのレイヤ"};
    for (int i = 0; i < 2; ++i) {
        lblODObject[i] = new QLabel(QString::fromUtf8(od_labels[i]), FrameODObject);
        lblODObject[i]->setObjectName(QString("lblODObject[%1]").arg(i));
        lblODObject[i]->hide();
        cboODObject[i] = new QComboBox(FrameODObject);
        cboODObject[i]->setObjectName(QString("cboODObject[%1]").arg(i));
        cboODObject[i]->setToolTip(QString::fromUtf8(od_labels[i]));
    }
    Set_Combo_ListCount(cboODObject[0], 16);

    cmdPrintGo = Put<QPushButton>(central, "cmdPrintGo", "描画開始", 120, 7800, 2400, 540);
    cmdMessage = Put<QPushButton>(central, "cmdMessage", "!", 2640, 7800, 540, 540);
    cmdMessage->hide();
    cmdConditionInfo = Put<QPushButton>(central, "cmdConditionInfo", "検", 3300, 7800, 540, 540);
    cmdConditionInfo->hide();
    cmdBlancMap = Put<QPushButton>(central, "cmdBlancMap", "白地図", 3960 + Solo_Mode_Panel::Extra_Width, 7800, 1620, 540);
    Mode_Panel = new Solo_Mode_Panel(data_, framTopCargo);
    // These callbacks carry the panel's changes back to the window, which owns the choosers and
    // buttons that must follow.
    Mode_Panel->Update_Setting_Buttons = [this] { Update_Setting_Buttons(); };
    Mode_Panel->Data_Items_Changed = [this] { Init_Settei_Menu(); };
    Mode_Panel->Inner_Data_Clicked = [this](int index) { return cmdInnerData_Click(index); };
    Mode_Panel->OD_Arrow_Clicked = [this] { cmdODArrowSet_Click(); };
    // The frame was made on framTopCargo because framODMode exists only once Mode_Panel does.
    // setParent hides a widget, and OD_Object_Shown below shows it when it applies.
    FrameODObject->setParent(Mode_Panel->framODMode);
    Place_Twips(FrameODObject, 840, 1530, 2340 + Solo_Mode_Panel::Extra_Width, 870);
    Mode_Panel->OD_Object_Shown = [this](bool shown) { FrameODObject->setVisible(shown); };
    Mode_Panel->Class_Lines_Shown = [this] { Refill_Object_List(); };
    Build_Multi_Panels();
    connect(cmdPrintGo, &QPushButton::clicked, this, &frmSettei::cmdPrintGo_Click);
    connect(cmdBlancMap, &QPushButton::clicked, this, &frmSettei::cmdBlancMap_Click);
    // tabBarClicked comes from the user's clicks alone, so Init_Settei_Menu can set the tab
    // without running this. A click beside the tabs gives -1.
    connect(tabLayerMode, &QTabBar::tabBarClicked, this, [this](int index) {
        const int32_t L = data_.Attr.Data_Info.Current_Layer;
        if (index < 0 || !Valid_Layer(data_.Attr, L)) return;
        data_.Attr.Layers[static_cast<size_t>(L)].Layer_Display_Type = index;
        Show_Display_Panels();
        Update_Setting_Buttons();
    });

    // activated likewise answers the user and not setCurrentIndex, so refilling the list does not
    // come back here.
    connect(cboLayer_Menu, &QComboBox::activated, this, [this](int index) {
        // Choosing the current layer again refills nothing.
        if (!Valid_Layer(data_.Attr, index) || index == data_.Attr.Data_Info.Current_Layer) return;
        data_.Attr.Data_Info.Current_Layer = index;
        Init_Settei_Menu();
        Set_Menu_Enabled();
        Update_Setting_Buttons();
    });
    connect(cboData_menu, &QComboBox::activated, this, [this](int index) {
        const int32_t L = data_.Attr.Data_Info.Current_Layer;
        // The choice is stored with its layer, so coming back to a layer shows the item last
        // chosen there.
        if (Valid_Item(data_.Attr, index, L)) data_.Attr.Layers[static_cast<size_t>(L)].Current_Item = index;
        Mode_Panel->Data_Item_Chosen(index);
        Update_Setting_Buttons();
    });
    connect(TabTotalMode, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) data_.Attr.Data_Info.Total_Mode = Stored_Total_Display(index);  // the tabs in code order
        Show_Display_Panels();
        Update_Setting_Buttons();
    });
    connect(cmdMessage, &QPushButton::clicked, this, [this] {
        // Checked again at the click, so the text and the tool tip used as its title belong to the
        // present settings; if nothing is left to say, no window comes.
        Update_Setting_Buttons();
        if (!setting_message_.empty()) Show_Message(setting_message_, cmdMessage->toolTip().toStdString(), false);
    });
    connect(cmdConditionInfo, &QPushButton::clicked, this,
            [this] { Show_Message(Condition_Info_Text(data_.Attr), "属性検索条件", false); });
}

void frmSettei::Connect_Menus() {
    auto on = [this](const std::string& name, auto f) {
        if (QAction* a = Menu_Item(name)) connect(a, &QAction::triggered, this, f);
    };
    on("mnuFile_read", [this] {
        activateWindow();
        Select_And_Open_Data_File();
    });
    on("Get_clip", [this] { Get_Clipboard_Data(); });
    for (int i = 0; i < 2; ++i) on("mnuInsertData[" + std::to_string(i) + "]", [this, i] { Insert_Data(i); });
    // A blank map or shapefile data replace the map: the editor's unsaved
    // edits of it first (Cancel leaves data and map as they are).
    on("mnuShapeFileGet", [this] {
        // && keeps the order: the editor's edits are settled before the question about the data,
        // and either refusal stops the command.
        if (Settle_Map_Edits() && Confirm_Data_Discard(true)) {
            show();
            Read_Shapefile_Data();
        }
    });
    on("mnuShapeFileOut", [this] { Shapefile_Layer_Out(); });
    on("mnuMapEditor", [this] {
        if (Confirm_Data_Discard(false)) Open_Map_Editor();
    });
    on("mnuMapViewer", [this] {
        activateWindow();
        if (Settle_Map_Edits() && Confirm_Data_Discard(false)) {
            show();
            Show_Blank_Map();
        }
    });
    for (int i = 0; i < 3; ++i) on("mnuSaveDataFile[" + std::to_string(i) + "]", [this, i] { Save_Data_File(i); });
    on("mnuDataEditor", [this] { Open_Grid_Window(1); });
    on("mnuDataShow", [this] { Open_Grid_Window(2); });
    on("mnuNewDataEditor", [this] { Open_Grid_Window(0); });
    on("mnuConditionSet", [this] {
        Show_Condition_Sets(this, data_.Attr);
        Update_Setting_Buttons();
    });
    on("mnuInfo", [this] { Data_Information(); });
    on("mnuComment", [this] { Data_Comment(); });
    on("mnuZVL_END", [this] { Unload_Main(true); });
    on("mnuClipOut", [this] { Copy_Data_To_Clipboard(); });
    on("mnuGetMenseki", [this] { Measure(true); });
    on("mnuObjectLength", [this] { Measure(false); });
    on("mnuReplaceObjectName", [this] { Replace_Object_Name(); });
    for (const char* item : {"mnuBaffer", "mnuMesure_Distance", "mnuCross", "mnuLayerObjectCombine"})
        on(item, [this, item] { Open_Analysis(item); });
    for (int i = 0; i < 6; ++i) on("mnuAddInSub[" + std::to_string(i) + "]", [this, i] { Start_AddIn(i); });
    on("mnuOption", [this] { Show_Options(); });
    on("mnuHelpSelecter[1]", [this] { Show_Help(this, 0); });
    on("mnuHelpSelecter[2]", [this] { Show_Help(this, 0); });
    on("mnuHomePage[0]", [this] { Open_Web_Page(web_.Home_Page()); });
    on("mnuHomePage[1]", [this] { Open_Web_Page(web_.Error_Page()); });
    on("mnuHomePage[2]", [this] { Open_Web_Page(web_.Update_Page()); });
    on("mnuHomePage[4]", [this] { Open_Web_Page(web_.Maker); });
    on("mnuManualDownload", [this] { Open_by_Association(Data_File_Path(places_, "Zorvela_Manual.pdf")); });
    on("mnuVersion", [this] { Show_Version_Window(); });
    Connect_Multi_Menus();
}

// ---- data states ---------------------------------------------------------------------

void frmSettei::Set_Menu_Enabled(bool no_data) {
    Main_Menu_Inputs in;
    // no_data sets the menus as for an empty program although the data may still be there;
    // Erase_Settei uses this while a load runs.
    in.Data_Source_State = no_data ? Source_None : data_.Attr.Data_Source_State;
    const int32_t L = data_.Attr.Data_Info.Current_Layer;
    if (in.Data_Source_State != Source_None && L >= 0 && L < static_cast<int32_t>(data_.Attr.Layers.size()))
        in.Current_Layer_Shape = data_.Attr.Layers[static_cast<size_t>(L)].Shape;
    // Presence is looked up on each call, so an add-in or manual added while the program runs
    // becomes available the next time the menus are set.
    for (size_t i = 0; i < AddIn_Program_Files.size(); ++i)
        in.AddIn_Present[i] = !AddIn_Program_Path(Program_Folder(), i).empty();
    in.Manual_Present = QFileInfo::exists(Qs(Data_File_Path(places_, "Zorvela_Manual.pdf")));
    for (const auto& [name, enabled] : Main_Menu_Enabling(in))
        if (QAction* a = Menu_Item(name)) a->setEnabled(enabled);
}

// Puts the window into its no-data look without touching the data: a load calls it first, and
// Init_Data_Panels brings everything back afterwards, also when the load failed and the old data
// remain.
void frmSettei::Erase_Settei() {
    TabTotalMode->hide();
    framTopCargo->hide();
    if (OverLay_Page) OverLay_Page->hide();
    if (Series_Page) Series_Page->hide();
    Set_Menu_Enabled(true);
}

// Fills the choosers from the current layer and arranges them for one or for several layers. Data
// must be loaded, as the layer is indexed without a check. The data item is chosen near the end,
// when its list and the panels below are ready.
void frmSettei::Init_Settei_Menu() {
    Attribute_Data& ad = data_.Attr;
    TabTotalMode->setEnabled(true);
    TabTotalMode->setCurrentIndex(Stored_Number(ad.Data_Info.Total_Mode));
    const int32_t L = ad.Data_Info.Current_Layer;
    const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
    tabLayerMode->setCurrentIndex(layer.Layer_Display_Type);
    cboData_menu->clear();
    // Items are stored from 0 and shown from 1: item 0 with the title Population reads
    // 1:Population.
    for (int32_t i = 0; i < layer.Item_Num; ++i)
        cboData_menu->addItem(QString("%1:").arg(i + 1) + Qs(Get_Data_Title(ad, i, L)));
    cboLayer_Menu->clear();
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i)
        cboLayer_Menu->addItem(Qs(Get_Layer_Shown_Name(ad, i)));
    const bool several = ad.Data_Info.Layer_Num >= 2;
    if (several) cboLayer_Menu->setCurrentIndex(L);
    FramLayer->setVisible(several);
    // The origin's layer chooser only with several layers; the object
    // chooser then goes below it.
    cboODObject[1]->setVisible(several);
    Place_Twips(cboODObject[1], 60, 250, 2220, 300);
    Place_Twips(cboODObject[0], 60, several ? 550 : 250, 2220, 300);
    // With one layer the data-item chooser takes the layer chooser's place.
    // Below the layer frame its label stands beside it, so that the mode
    // panel keeps the height its pages need.
    const double label_w = several ? 1140 : 0;
    Place_Twips(lblData_menu, 120, several ? 880 : 120, several ? label_w - 60 : 1800, 255);
    // With several layers the label runs from 120 for 1080 twips and ends at 1200, and the chooser
    // begins at 120 + 1140 = 1260. With one layer label_w is 0 and the chooser goes below its
    // label, at 360.
    Place_Twips(cboData_menu, 120 + label_w, several ? 840 : 360, Solo_Mode_Panel::Width - label_w, 330);
    const double tabs = several ? 1260 : 840;
    Place_Twips(tabLayerMode, 120, tabs, Solo_Mode_Panel::Width, 360);
    // The panel's lower edge stays at 6660: with several layers it starts at 1260 + 420 = 1680 and
    // is 4980 high, with one layer it starts at 840 + 420 = 1260 and is 5400 high.
    Place_Twips(Mode_Panel, 120, tabs + 420, Solo_Mode_Panel::Width, 6660 - tabs - 420);
    multi_panel_top_ = tabs + 420;
    Place_Multi_Panel();
    Refill_Multi_Panels();
    cboData_menu->setCurrentIndex(layer.Current_Item);
    Mode_Panel->Data_Item_Chosen(layer.Current_Item);
    Refill_Object_List();
}

void frmSettei::Refill_Object_List() {
    // The origin choice of the current item: every layer, the stored
    // origin layer chosen (its handler lists that layer's objects), then
    // the stored origin object.
    const Attribute_Data& ad = data_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    // Without a valid current item there is no line setting to show, and the two choosers keep
    // what they held.
    if (!Valid_Current_Item(ad, L)) return;
    const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
    const LineShape_Setting& s = Get_Item_Ref(ad, layer.Current_Item, L).Settings.Line_Settings;
    // Copied first: s refers to the live setting, and cboODObject_Click runs before the value is
    // used.
    const int32_t origin_object = s.Origin_Object;
    cboODObject[1]->clear();
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) cboODObject[1]->addItem(Qs(Get_Layer_Shown_Name(ad, i)));
    cboODObject[0]->clear();
    if (!Valid_Layer(ad, s.Origin_Layer)) return;
    cboODObject[1]->setCurrentIndex(s.Origin_Layer);
    // Called by hand, since the objects must be listed before the stored one can be chosen.
    cboODObject_Click(1);
    Set_Combo_DropWidth(cboODObject[1]);
    // An object number outside the refilled list is passed over, and the choice left by the
    // handler stands.
    if (origin_object >= 0 && origin_object < cboODObject[0]->count()) cboODObject[0]->setCurrentIndex(origin_object);
}

// Undoes Erase_Settei: the panels show again and the menus go by the data's real state.
void frmSettei::Init_First_Menu() {
    framTopCargo->show();
    Show_Display_Panels();
    Set_Menu_Enabled();
    TabTotalMode->show();
}

// The controls are filled before they are shown, and the settings are checked last, when layer and
// item are settled. Data must be loaded, as Init_Settei_Menu needs a current layer.
void frmSettei::Init_Data_Panels() {
    Init_Settei_Menu();
    Init_First_Menu();
    Update_Setting_Buttons();
}

// Condition 0 hides the message button, 2 shows it plain for remarks, and any other value shows it
// red for errors. The text is kept in setting_message_ for the button's click.
void frmSettei::Update_Setting_Buttons() {
    const Setting_Buttons_State s = Check_Setting_Buttons(data_.Attr, data_.Styles->Default_Line_Pattern);
    setting_message_ = s.Message;
    cmdMessage->setVisible(s.Condition != 0);
    if (s.Condition == 2) {
        cmdMessage->setStyleSheet(QString());
        cmdMessage->setToolTip(QString::fromUtf8("注意事項あり"));
    } else if (s.Condition != 0) {
        cmdMessage->setStyleSheet("background-color: rgb(255, 0, 0)");
        cmdMessage->setToolTip(QString::fromUtf8("設定エラーあり"));
    }
    cmdConditionInfo->setVisible(s.Search_Active);
}

// Prepares the view for the data now loaded: the free function is given the screen and window
// sizes in twips, and the output window then gets the new source and loses the old picture.
// keep_view is false where a fresh view is wanted, as for built data.
void frmSettei::Init_Screen_Set(bool keep_view) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Output_Window_Metrics m;
    m.Screen_Width = float(screen.width() * Twips_Per_Pixel_X);
    m.Screen_Height = float(screen.height() * Twips_Per_Pixel_Y);
    frmPrint& out = Output_Window();
    m.Vertical_Chrome = float(out.menuBar()->sizeHint().height() * Twips_Per_Pixel_Y);
    m.StatusBar_Height = float(out.StatusBar->sizeHint().height() * Twips_Per_Pixel_Y);
    ::Init_Screen_Set(data_, Current_Draw_Context, keep_view, m, Twips_Per_Pixel_X, Twips_Per_Pixel_Y);
    Set_Output_Source();
    out.Clear_Picture();  // the old map is not the new data's
    // New data show the pointer's position again (a status bar click hides it).
    out.Show_Pointer_Position();
    // Nor is the navigator's picture; it is drawn when the navigator opens.
    Navigator_Window().Forget_Picture();
}

// Many entries point into data_ or the settings, so the output window sees later changes there by
// itself. Others, such as Blank_Map and Decimal_Degrees, are worked out at this moment, which is
// why this runs again before a drawing and after the options change.
void frmSettei::Set_Output_Source() {
    Print_Window_Source s;
    s.Attr = &data_.Attr;
    s.Map = &data_.Map;
    s.Style = &data_.Output.Map_Accessory;
    s.Figures = &data_.Output.Figures;
    s.Legend_Positions = &data_.Output.Legend_Positions;
    s.Legend_Default_Places = &data_.Output.Legend_Default_Places;
    s.LineKind_Table = &data_.LineKind_Table;
    // The map is blank when the data are a blank map, or when the last successful Prepare_Drawing
    // was for the blank-map button.
    s.Blank_Map = data_.Attr.Data_Source_State == Source_Blank_Map || Draw_State.BlankMap_Flag == -1;
    s.Drawer = Draw_State.Drawer;
    s.Series_Step = &Draw_State.Series_Step;
    s.Options.Header_Text = Current_Program_Settings.Program_Option.HEADER;
    s.Reprint_Time_Limit = Current_Program_Settings.Program_Option.Reprint_Time_Limit;
    s.Output_Folder = &Current_Program_Settings.Folder_Setting.Folder[Folder_Output];
    s.Main_Window = this;
    s.Indexes = &data_.Indexes.Layer_SpatialIndex;
    s.Decimal_Degrees = Current_Program_Settings.Program_Option.Ido_Kedo_Print_Pattern == 1;
    s.Item_Added = [this](int32_t) {
        Init_Settei_Menu();
        Update_Setting_Buttons();
    };
    s.Screen_Settings = &data_.Output.Screen_Setting_List;
    s.Folders = &Current_Program_Settings.Folder_Setting;
    s.Back_Image_Speed = &Current_Program_Settings.Program_Option.BackImageSpeed;
    s.Isoline = &data_.Isoline;
    s.Change_Dummy_Objects = [this] { Change_Dummy_Objects(); };
    Output_Window().Set_Source(s);
}

// Prepare_Drawing may refuse, and then the output window stays as it was. It also sets the
// blank-map flag, so the source is made after it. A drawing without data leaves the setting
// buttons alone.
void frmSettei::Start_Drawing(bool blank) {
    if (!Prepare_Drawing(data_, Draw_State, blank)) return;
    Set_Output_Source();
    Show_Drawing(Output_Window());
    if (!blank) Update_Setting_Buttons();
}

void frmSettei::cmdPrintGo_Click() { Start_Drawing(false); }

void frmSettei::cmdBlancMap_Click() { Start_Drawing(true); }

void frmSettei::FileCareer_Set(bool clip) {
    // Clipboard data have no file: the path gets a fixed mark and the recent-file menu stays. The
    // caption is made from data_, so it comes last.
    if (clip) {
        data_.Data_File_Path = Clipboard_Data_Path;
    } else {
        Set_FileCareer_Menu(mnuFileCareer, Recent_File_Menu(Current_Program_Settings.File_History, Recent_Data_File));
    }
    setWindowTitle(Qs(Main_Window_Caption(data_)));
}

// ---- start and first activation ------------------------------------------------------

void frmSettei::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Later showings, as after the map editor closes, must not start again. The timer of 0 ms lets
    // control return to the event loop before a dialog or a load begins.
    if (!first_scheduled_) {
        first_scheduled_ = true;
        QTimer::singleShot(0, this, [this] { First_Activation(); });
    }
}

namespace {

// The file a command line names: as written, and absolute as it is
// opened; false when it names none.
bool Command_Line_File(const std::string& line, std::string& written, std::string& absolute) {
    std::string name;
    CMDLine_Analysis(line, written, name);
    // Both parts must be there. A written data/a.csv, with /home/work as the current folder, gives
    // /home/work/data/a.csv.
    if (written.empty() || name.empty()) return false;
    absolute = QFileInfo(Qs(written)).absoluteFilePath().toStdString();
    return true;
}

}  // namespace

void frmSettei::Read_Ahead(const std::string& command_line) {
    // Reads the command line's data file before the panels are built, so that Open_Data can take
    // the result later. A file for the map editor is left out, and a failed read keeps read_ahead_
    // empty, so the normal load runs and can tell the reason.
    std::string written, path;
    if (!Command_Line_File(command_line, written, path) || Command_Line_Kind(path) != Command_Line_Target::Data)
        return;
    // The screen's size as the window's loads take it; the read asks nothing.
    const Data_Load_Questions window = Questions();
    auto ahead = std::make_unique<Data_Read_Ahead>(*data_.Styles);
    if (ahead->Read(path, Current_Program_Settings, places_, window.Screen_Width_Twips, window.Screen_Height_Twips))
        read_ahead_ = std::move(ahead);
}

void frmSettei::First_Activation() {
    if (first_focus_) return;
    first_focus_ = true;
    // Only the command line's opening below may take the data read ahead.
    struct Drop_Read_Ahead {
        std::unique_ptr<Data_Read_Ahead>& Ahead;
        // Runs at every return below, after Open_Data_File has had its chance to take the data.
        ~Drop_Read_Ahead() { Ahead.reset(); }
    } drop{read_ahead_};
    if (!Command_Line.empty()) {
        std::string written, path;
        if (Command_Line_File(Command_Line, written, path)) {
            if (!Test_Open(written, false)) {
                Command_Line.clear();
                return;
            }
            switch (Command_Line_Kind(path)) {
            case Command_Line_Target::Map_Editor:
                // Cleared before opening, so the line counts as used up while the opening shows
                // its own dialogs.
                Command_Line.clear();
                Open_Map_Editor(path);
                break;
            case Command_Line_Target::Data:
                Command_Line.clear();
                Open_Data_File(path);
                break;
            case Command_Line_Target::Nothing: break;
            }
        }
        // A command line that names no file to open ends the start here, without the start
        // dialogue.
        Command_Line.clear();
        return;
    }
    Run_Start_Dialogue();
}

void frmSettei::Run_Start_Dialogue() {
    // Made on the heap and kept in start_dialogue_, so that a file or text dropped meanwhile can
    // reach and close it through Hide_Start_Dialogue.
    auto* d = new frmStartDialogue(Current_Program_Settings.File_History, web_, this);
    start_dialogue_ = d;
    const bool chosen = Run_Modal(*d) == QDialog::Accepted;
    const int32_t choice = d->Choice();
    const int32_t row = d->Recent_Row();
    const bool end = d->Program_End();
    start_dialogue_ = nullptr;
    d->deleteLater();
    // Not accepted means either the end of the program, without the closing question, or a dialog
    // closed by hand or by a drop, after which the main window stays.
    if (!chosen) {
        if (end) Unload_Main(false);
        return;
    }
    switch (choice) {
    case 0: Get_Clipboard_Data(); break;
    case 1: Select_And_Open_Data_File(); break;
    case 2:
        if (row >= 0)
            Open_Recent_File(row);
        else
            Test_Open("", true);
        break;
    case 3: Open_Grid_Window(0); break;
    case 4:
        if (Settle_Map_Edits()) Show_Blank_Map();
        break;
    case 5:
        if (Settle_Map_Edits()) Read_Shapefile_Data();
        break;
    case 6:
        if (Confirm_Data_Discard(false)) Open_Map_Editor();
        break;
    default: break;
    }
}

void frmSettei::Hide_Start_Dialogue() {
    // The cast gives null when no dialogue is open. reject ends the modal run as not accepted, so
    // Run_Start_Dialogue carries out no choice of its own.
    if (auto* d = qobject_cast<QDialog*>(start_dialogue_.data()); d && d->isVisible()) {
        d->reject();
    }
}

// ---- window events -------------------------------------------------------------------------

void frmSettei::Add_Satellite_Window(QWidget* w) {
    // The two lists share their index and must grow together; changeEvent relies on it.
    satellites_.push_back(w);
    satellite_was_visible_.push_back(false);
}

void frmSettei::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // Restoring comes first: should another state change arrive while the window is still
    // minimized, the satellites get their visibility back before it is recorded anew. Otherwise
    // all of them would be noted as hidden and would stay so.
    if (minimized_) {
        for (size_t i = 0; i < satellites_.size(); ++i)
            if (satellites_[i]) satellites_[i]->setVisible(satellite_was_visible_[i]);
        minimized_ = false;
    }
    if (windowState() & Qt::WindowMinimized) {
        for (size_t i = 0; i < satellites_.size(); ++i) {
            satellite_was_visible_[i] = satellites_[i] && satellites_[i]->isVisible();
            if (satellites_[i]) satellites_[i]->hide();
        }
        minimized_ = true;
    }
}

void frmSettei::keyPressEvent(QKeyEvent* e) {
    // These keys end here, also when the button cannot take the focus; they move the focus to it
    // and start no drawing by themselves.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        if (cmdPrintGo->isVisible() && cmdPrintGo->isEnabled()) cmdPrintGo->setFocus();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void frmSettei::dragEnterEvent(QDragEnterEvent* e) {
    // Text or addresses are let in; Drop_Data decides later whether they can be used.
    if (e->mimeData()->hasText() || e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void frmSettei::Drop_Text(const QString& text) {
    // The text replaces the clipboard's contents and is loaded from there, so dropped and pasted
    // data go through the same checks.
    Hide_Start_Dialogue();
    // As UTF-8 named, so that the clipboard's reading takes it as it is.
    auto* offer = new QMimeData;
    offer->setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    QApplication::clipboard()->setMimeData(offer);
    Get_Clipboard_Data();
}

void frmSettei::dropEvent(QDropEvent* e) {
    Drop_Data(*e->mimeData());
    e->acceptProposedAction();
}

void frmSettei::Drop_Data(const QMimeData& dropped) {
    const QMimeData* m = &dropped;
    // Addresses come before text, as a dragged file often offers its name as text too.
    if (m->hasUrls()) {
        const QList<QUrl> urls = m->urls();
        if (urls.size() >= 2) {
            MsgBox("ドラッグ&ドロップできるファイルは1つだけです。", Box_Buttons::OK, Box_Icon::Exclamation);
        } else if (urls.size() == 1 && urls.front().isLocalFile()) {
            const std::string path = urls.front().toLocalFile().toStdString();
            // The extension decides: a data file goes to the loader, a map file to the map editor
            // after the data are given up, and any other file is ignored without a message.
            if (Is_Data_File_Extension(path)) {
                Hide_Start_Dialogue();
                Open_Data_File(path);
            } else if (Command_Line_Kind(path) == Command_Line_Target::Map_Editor) {
                Hide_Start_Dialogue();
                if (Confirm_Data_Discard(false)) Open_Map_Editor(path);
            }
        }
    } else if (m->hasText()) {
        // Read as the clipboard's text is: in the set its offer names, or
        // asked about when it reads as Shift_JIS and as UTF-8 alike.
        std::string text, error;
        if (!Offered_Text(m, text, error, Ask_Code_Page_By_Box)) {
            // An empty error means that the user stopped at the question of the character set,
            // which needs no message.
            if (!error.empty()) MsgBox(error, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        Drop_Text(Qs(text));
    }
}

bool frmSettei::Unload_Main(bool ask) {
    // The two flags tell closeEvent whether this close asks: ask true gives closing_asked_ false
    // and ask_on_close_ true, so the question comes; ask false gives the reverse. They are reset
    // after close(), so a refused end leaves no trace for the next one.
    closing_asked_ = !ask;
    ask_on_close_ = ask;
    const bool closed = close();
    closing_asked_ = false;
    ask_on_close_ = false;
    return closed;
}

void frmSettei::closeEvent(QCloseEvent* e) {
    // Form_Unload has already run; a further close must not ask or save again.
    if (shut_down_) {
        e->accept();
        return;
    }
    // spontaneous() is true for a close from the window system, which asks. A close() called by
    // the program asks only under Unload_Main(true); one with both flags false goes straight on to
    // the map's edits.
    const bool user_close = e->spontaneous();
    if (user_close || (!closing_asked_ && ask_on_close_)) {
        if (MsgBox("Ｚｏｒｖｅｌａを終了します。", Box_Buttons::Yes_No) != Box_Answer::Yes) {
            e->ignore();
            return;
        }
    }
    // The map editor's unsaved edits are saved, dropped or keep the program.
    if (!Settle_Map_Edits()) {
        e->ignore();
        return;
    }
    // Past this point nothing here refuses the close: the settings are written and the other
    // windows are closed before the event is accepted.
    Form_Unload();
    e->accept();
}

void frmSettei::Form_Unload() {
    // Set first, so a close event that reaches this window during the steps below is accepted at
    // once.
    shut_down_ = true;
    // The settings file; a folder that cannot be written keeps its old file
    // and the program ends without a word.
    QDir().mkpath(Qs(places_.Config_Folder));
    End_Program(places_);
    // The output window and other parentless windows could outlast this one and keep the program
    // running.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
}

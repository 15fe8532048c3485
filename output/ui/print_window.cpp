/*
 * Runs the map output window: it draws the map into an image, shows it on the canvas, and copies,
 * saves, exports or prints what is shown. Set_Source supplies the data and Draw_Current_Data shows
 * the window. Redraws of the whole map go through Re_Mapping, which checks the data and calls
 * Draw_Now; that fills canvas_ and record_, which the output commands and the partial redraws then
 * work from. Reprint_Flag ties the parts together: 0 after a drawing, -1 when the picture no
 * longer fits the data or the view. Mouse modes and measuring belong to Print_Tools.
 */
#include "output/ui/print_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <tuple>

#include "accessories/legend_image.h"
#include "accessories/standard_drawer.h"
#include "accessories/ui/background_view.h"
#include "attrdata/accessors.h"
#include "common/file_util.h"
#include "common/monotonic_clock.h"
#include "common/text_file.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"
#include "common/ui/wheel_mouse.h"
#include "draw/image_io.h"
#include "draw/predraw_check.h"
#include "draw/view_fit.h"
#include "draw/written_image.h"
#include "output/metafile_output.h"
#include "output/sd_ellipse.h"
#include "output/ui/figure_panel.h"
#include "output/ui/print_dialog.h"
#include "output/ui/print_tools.h"
#include "output/ui/screen_setting_dialog.h"
#include "output/ui/series_fileout_dialog.h"
#include "output/ui/size_dialog.h"
#include "output/world_file.h"
#include "styles/style_presets.h"
#include "webexport/tile_pyramid.h"
#include "webexport/ui/export_windows.h"
#include "webexport/ui/tile_window.h"
#include "webexport/ui/webmap_window.h"

namespace {


const char* const Save_Failed = "保存できませんでした。";


// The failure of a save with the reason the writer gave.
void Save_Failed_Box(const std::string& reason) {
    // A writer that gives no reason leaves the general sentence alone in the box; otherwise the
    // reason follows it on a line of its own.
    Show_MsgBox(reason.empty() ? std::string(Save_Failed) : std::string(Save_Failed) + "\r\n" + reason, 2);
}

}  // namespace

// The progress of a drawing in ProgressLabel, shown once the drawing has
// taken a second; the label repaints itself, no events are processed.
class frmPrint::Progress : public Draw_Progress {
public:
    explicit Progress(QLabel* label) : label_(label) {}
    // Starts the clock for a whole drawing. Start() leaves the clock alone, so the one-second
    // delay counts from here across all steps of the drawing and not anew for each.
    void Begin() {
        started_ = Monotonic_Nanoseconds();
        caption_ = "描画中";
        maximum_ = value_ = 0;
    }
    // One step of the drawing: an empty caption falls back to the general one, and a maximum of 0
    // shows the caption without a percentage.
    void Start(const std::string& caption, int32_t maximum) override {
        caption_ = caption.empty() ? "描画中" : caption;
        maximum_ = maximum;
        value_ = 0;
        Update();
    }
    void Set(int32_t value) override {
        value_ = value;
        Update();
    }
    void Hide() override { label_->hide(); }

private:
    void Update() {
        // Quick drawings leave the label hidden. The time is looked at only when the drawing
        // reports something, so a step that reports nothing shows nothing either.
        if (Monotonic_Nanoseconds() - started_ < 1'000'000'000) return;
        QString text = Qs(caption_);
        // Whole percent, rounded down and held to 0 to 100: value 3 of maximum 8 gives 300 / 8 =
        // 37.
        if (maximum_ > 0) text += QString(" %1%").arg(std::clamp(value_ * 100 / std::max(maximum_, 1), 0, 100));
        if (label_->text() != text) label_->setText(text);
        if (!label_->isVisible()) {
            label_->adjustSize();
            label_->show();
            // The label shares its parent with the canvas and with picCover, which Re_Mapping
            // raises over the old picture; without this it would stay hidden behind them.
            label_->raise();
        }
        label_->repaint();
    }
    QLabel* label_;
    int64_t started_ = 0;
    std::string caption_;
    int32_t maximum_ = 0, value_ = 0;
};

// Builds the child widgets, then the menus, then the tools. Print_Tools comes last because it is
// given the finished window; until then tools_ is null and Mouse_Mode() answers Pointer.
frmPrint::frmPrint(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmPrint");
    Keep_Frame_Between_Openings(this);
    auto* inner = new QWidget(this);
    inner->setObjectName("Client");
    setCentralWidget(inner);
    // The view shows canvas_ itself and not a copy, so whatever is painted into canvas_ appears
    // with the next update of picMap.
    picMap = new Map_Canvas_View(canvas_, inner);
    picMap->Set_Transform(&Context());
    picCover = new QLabel(inner);
    picCover->setObjectName("picCover");
    picCover->hide();
    StatusBar = new QStatusBar(inner);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        Status_Panels[i] = new QLabel(StatusBar);
        Status_Panels[i]->setObjectName(QString("StatusBar.Panels[%1]").arg(i + 1));
        // The third panel takes the width the first two leave over.
        StatusBar->addWidget(Status_Panels[i], i == 2 ? 1 : 0);
    }
    // A press on a panel reaches the bar too.
    StatusBar->installEventFilter(this);
    picSeries = new QWidget(inner);
    picSeries->setObjectName("picSeries");
    const char* arrows[2] = {"←", "→"};
    const char* tips[2] = {"前のデータへ", "次のデータへ"};
    for (int i = 0; i < 2; ++i) {
        cmdSeries[i] = new QPushButton(Qs(arrows[i]), picSeries);
        cmdSeries[i]->setObjectName(QString("cmdSeries[%1]").arg(i));
        cmdSeries[i]->setToolTip(Qs(tips[i]));
        // The two arrows stand side by side: at 15 twips to the pixel each is 22 pixels wide, the
        // second starting at x = 22, and picSeries is 44 wide to hold both.
        cmdSeries[i]->setGeometry(i * TwipsX(330), 0, TwipsX(330), TwipsY(300));
        connect(cmdSeries[i], &QPushButton::clicked, this, [this, i] { cmdSeries_Click(i); });
    }
    picSeries->resize(TwipsX(660), TwipsY(300));
    picSeries->hide();
    cmdPrintAll = new QPushButton(Qs("◎"), inner);
    cmdPrintAll->setObjectName("cmdPrintAll");
    cmdPrintAll->setToolTip(Qs("全体を表示します"));
    cmdPrintAll->resize(TwipsX(330), TwipsY(300));
    connect(cmdPrintAll, &QPushButton::clicked, this, &frmPrint::cmdPrintAll_Click);
    cmdBack = new QPushButton("B", inner);
    cmdBack->setObjectName("cmdBack");
    cmdBack->setToolTip(Qs("背景画像を表示します"));
    cmdBack->resize(TwipsX(330), TwipsY(300));
    connect(cmdBack, &QPushButton::clicked, this, &frmPrint::cmdBack_Click);
    cmdBack->setContextMenuPolicy(Qt::CustomContextMenu);  // the right button opens the settings
    connect(cmdBack, &QPushButton::customContextMenuRequested, this, [this] {
        // cmdBack_Settings does not check the source itself, so its callers must.
        if (Ready()) cmdBack_Settings();
    });
    cmdInit = new QPushButton(Qs("初期化"), inner);
    cmdInit->setObjectName("cmdInit");
    cmdInit->hide();  // pressed by code only
    connect(cmdInit, &QPushButton::clicked, this, &frmPrint::Press_Init);
    ProgressLabel = new QLabel(inner);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressLabel->setAutoFillBackground(true);
    ProgressLabel->hide();
    progress_ = std::make_unique<Progress>(ProgressLabel);
    // The background downloads: the caption and the files done of the files asked for.
    Progress_Line::Style downloads;
    downloads.Shown = Progress_Line::Count::Of_Total;
    download_progress_ = std::make_unique<Progress_Line>(ProgressLabel, nullptr, downloads);
    // The tiles that arrive after a drawing bring a redraw of their own,
    // unless the window was closed or its picture went with its data.
    background_ = std::make_unique<Background_View>(QDir::tempPath().toStdString(), [this] {
        if (isVisible() && has_picture_) Re_Mapping();
    });
    Build_Menus();
    wheel_ = std::make_unique<clsWheelMouse>();
    wheel_->Initialize(this);
    connect(wheel_.get(), &clsWheelMouse::MouseWheel, this, &frmPrint::Wheel_Zoom);
    resize(TwipsX(9000), TwipsY(7200));
    tools_ = new Print_Tools(*this);
}

frmPrint::~frmPrint() {
    delete tools_;  // before the canvas goes, which holds its tools
    own_drawer_.reset();  // it draws from the background
    background_.reset();
}

// Makes a menu item and enters it in actions_, where Menu() finds it by name. Items whose result
// is not connected in Build_Menus have no handler from there; they are reached through their
// names.
QAction* frmPrint::Add_Item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(Qs(caption));
    a->setObjectName(name);
    actions_.push_back(a);
    return a;
}

// Finds an item by its object name, the first match winning, and gives null for an unknown name.
// Many callers use the result unchecked, so a name changed in Build_Menus must be changed in them
// too.
QAction* frmPrint::Menu(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

void frmPrint::Build_Menus() {
    QMenuBar* bar = menuBar();
    auto top = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(Qs(caption));
        m->setObjectName(name);
        // The menu's action carries the same name as the menu and is entered in actions_, so that
        // a whole menu such as mnuAnalysis can be enabled or disabled like a single item.
        m->menuAction()->setObjectName(name);
        actions_.push_back(m->menuAction());
        return m;
    };
    QMenu* file = top("mnuFile", "ファイル(&F)");
    connect(Add_Item(file, "mnuSaveMetaFile", "画像の保存(&S)"), &QAction::triggered, this,
            &frmPrint::mnuSaveMetaFile_Click);
    connect(Add_Item(file, "mnuSaveAsWorldFile", "ワールドファイル付きで画像保存(&D)"), &QAction::triggered, this,
            &frmPrint::mnuSaveAsWorldFile_Click);
    connect(Add_Item(file, "mnuSaveWeb", "Webページとして保存(&W)"), &QAction::triggered, this,
            &frmPrint::mnuSaveWeb_Click);
    connect(Add_Item(file, "mnuSaveKML", "KML形式で保存(&K)"), &QAction::triggered, this,
            &frmPrint::mnuSaveKML_Click);
    connect(Add_Item(file, "mnuSaveGoogleMaps", "Googleマップに出力(&G)"), &QAction::triggered, this,
            &frmPrint::mnuSaveGoogleMaps_Click);
    connect(Add_Item(file, "mnuTileMapOut", "タイルマップ作成(&T)"), &QAction::triggered, this,
            &frmPrint::mnuTileMapOut_Click);
    connect(Add_Item(file, "mnuSeries_Fileout", "連続表示モードのファイル出力(&C)"), &QAction::triggered, this,
            [this] { Show_Series_Fileout(*this); });

    QMenu* edit = top("mnuEdit", "編集(&E)");
    QAction* clip = Add_Item(edit, "mnuClip", "コピー(&C)");
    clip->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(clip, &QAction::triggered, this, &frmPrint::mnuClip_Click);
    connect(Add_Item(edit, "mnuInstance", "参照ウインドウにコピー(&R)"), &QAction::triggered, this,
            &frmPrint::mnuInstance_Click);
    Add_Item(edit, "mnuSearchObject", "オブジェクト検索(&O)");

    QMenu* analysis = top("mnuAnalysis", "分析(&A)");
    QMenu* distance = analysis->addMenu(Qs("距離測定(&L)"));
    distance->menuAction()->setObjectName("mnuDistanceMenu");
    actions_.push_back(distance->menuAction());
    Add_Item(distance, "mnuDistance[0]", "複数地点を指定して距離測定(&L)");
    Add_Item(distance, "mnuDistance[1]", "１地点とオブジェクト間の距離測定(&O)");
    Add_Item(analysis, "mnuArea", "面積測定(&S)");
    connect(Add_Item(analysis, "mnuDaen", "標準偏差楕円(&D)"), &QAction::triggered, this, &frmPrint::mnuDaen_Click);

    QMenu* view = top("mnuView", "表示(&V)");
    connect(Add_Item(view, "mnuReprint", "再描画(&P)"), &QAction::triggered, this, &frmPrint::mnuReprint_Click);
    connect(Add_Item(view, "mnuViewSize", "地図画面サイズ変更(&R)"), &QAction::triggered, this,
            &frmPrint::mnuViewSize_Click);
    Add_Item(view, "mnuRange", "表示範囲指定(&A)");
    Add_Item(view, "mnuMoveSphere", "表示位置移動(&M)");
    Add_Item(view, "mnuPlus[0]", "拡大(&E)");
    Add_Item(view, "mnuPlus[1]", "縮小(&S)");
    connect(Add_Item(view, "mnuScreen_Setting", "画面設定保存・切り替え(&C)"), &QAction::triggered, this, [this] {
        if (source_.Screen_Settings && source_.Attr)
            Show_Screen_Setting(*this, *source_.Screen_Settings, source_.Attr->Data_Count.Screen_Setting_Num);
    });
    Add_Item(view, "mnuChangeDummyObjectGroup", "ダミーオブジェクト・グループ変更(&D)");
    Add_Item(view, "mnuWMSBackImage", "背景画像設定(&B)");
    Add_Item(view, "mnuSet3D", "3D表示ON(&3)");

    QMenu* option = top("mnuOption", "オプション(&O)");
    Add_Item(option, "mnuVectorLinePat", "線種ラインパターン設定(&L)");
    Add_Item(option, "mnuPictureViwer", "画像設定(&P)");
    Add_Item(option, "mnuSetAccesary", "オプション(&O)");

    // Menu-bar items without submenus.
    auto bar_item = [&](const char* name, const char* caption) {
        QAction* a = bar->addAction(Qs(caption));
        a->setObjectName(name);
        actions_.push_back(a);
        return a;
    };
    connect(bar_item("mnuPointingFigure", "図形モード(&F)"), &QAction::triggered, this, [this] {
        // Also from the zoom click of figure mode (the map drag disables it).
        if (Figure_Editing_Mode(Mouse_Mode()))
            Figure_Panel(*this).End_Figure_Mode();
        else
            mnuPointingFigure_Click();
    });
    connect(bar_item("mnuPrinter", "印刷(&P)"), &QAction::triggered, this, &frmPrint::mnuPrinter_Click);
    connect(bar_item("mnuHelp", "ヘルプ(&H)"), &QAction::triggered, this, [this] { Show_Help(this, 456); });
}

// Takes over a new set of data, services and options. The pointers in it are used long after this
// call, so what they point to must live until the next Set_Source. Nothing is drawn here; a source
// without data, map or style blanks the picture instead.
void frmPrint::Set_Source(const Print_Window_Source& source) {
    source_ = source;
    // Without a style there is no background setting to follow, so the binding is taken off and
    // does not stay on the style of the previous source.
    background_->Bind_Setting(source_.Style ? &source_.Style->Back_Image : nullptr);
    background_->Set_Tile_Services(source_.Tile_Services);
    background_->Set_Image_Sets(source_.Image_Sets);
    own_drawer_.reset();  // made again with the credits of these services
    Mark_Isoline_Grid_Stale(own_isoline_);  // built again from the new data
    if (QAction* a = Menu("mnuChangeDummyObjectGroup")) a->setEnabled(bool(source_.Change_Dummy_Objects));
    // The new source may bring another draw context, so the canvas view is pointed at the one now
    // in use.
    picMap->Set_Transform(&Context());
    if (!Ready()) Clear_Picture();
}

// Blanks the window when its data has gone. The canvas keeps its size, the record of the last
// drawing is emptied, and has_picture_ going false keeps background tiles that arrive late from
// starting a redraw.
void frmPrint::Clear_Picture() {
    if (!canvas_.isNull()) canvas_.fill(Qt::white);
    record_ = Map_Draw_Record{};
    has_picture_ = false;
    // -1 marks the picture as out of date; the output commands hand this flag to Refused.
    Reprint_Flag = -1;
    for (QLabel* l : Status_Panels) l->clear();
    picMap->update();
}

// The source's own context where it has one, else the program-wide one. The view changes made in
// this window go straight into that object.
Draw_Context& frmPrint::Context() const { return source_.Context ? *source_.Context : Current_Draw_Context; }
int32_t frmPrint::Canvas_Width() const { return picMap->width(); }
int32_t frmPrint::Canvas_Height() const { return picMap->height(); }
// Until the constructor has made the tools there is no current tool to ask, so the mode counts as
// Pointer.
Print_Mode frmPrint::Mouse_Mode() const { return tools_ ? tools_->Mode() : Print_Mode::Pointer; }
void frmPrint::Set_Mouse_Mode(Print_Mode mode) {
    if (tools_) tools_->Set_Mode(mode);
}
// The precondition of nearly every command: Draw_Data and the functions built on it dereference
// these three pointers without a check.
bool frmPrint::Ready() const { return source_.Attr && source_.Map && source_.Style; }
Print_Session& frmPrint::Session() const { return source_.Printing ? *source_.Printing : Current_Print_Session(); }
// A reference, so that a save command can write the chosen folder back and the next dialog starts
// there, in the source's variable or in the window's own.
std::string& frmPrint::Output_Folder() { return source_.Output_Folder ? *source_.Output_Folder : own_output_folder_; }

// The source's drawer if it has one, else one made on first use and kept until Set_Source drops
// it. The speed is set before that choice, so that it reaches the background in both cases;
// without an option it is 3.
Map_Accessory_Drawer& frmPrint::Drawer() const {
    background_->Set_Speed(source_.Back_Image_Speed ? *source_.Back_Image_Speed : 3);  // as the option is now
    if (source_.Drawer) return *source_.Drawer;
    if (!own_drawer_) {
        auto drawer = std::make_unique<Standard_Accessory_Drawer>(
            source_.Tile_Services ? *source_.Tile_Services : Program_Tile_Services);
        // The drawer draws from the sources held by background_, which therefore has to outlive
        // it.
        drawer->Background = background_->Sources();
        own_drawer_ = std::move(drawer);
    }
    return *own_drawer_;
}

// Gathers what one drawing needs, with the window's own legend positions and isoline grid standing
// in where the source has none. Ready() must hold. It is called afresh for each drawing, so that
// changed options and the current series step take effect.
Map_Draw_Data frmPrint::Draw_Data() {
    Map_Draw_Data d{*source_.Attr, *source_.Map, *source_.Style};
    d.Figures = source_.Figures;
    d.Legend_Positions = source_.Legend_Positions ? source_.Legend_Positions : &own_positions_;
    // The default places belong to the source's list of legend positions; with the window's own
    // list in use they are left out, so the two cannot get mixed.
    d.Legend_Default_Places = source_.Legend_Positions ? source_.Legend_Default_Places : nullptr;
    d.LineKind_Table = source_.LineKind_Table;
    d.Blank_Map = source_.Blank_Map;
    d.Series_Step = source_.Series_Step ? *source_.Series_Step : 0;
    d.Options = source_.Options;
    d.Isoline = source_.Isoline ? source_.Isoline : &own_isoline_;
    return d;
}

// ---- layout and the redraw-time rule ------------------------------------------

void frmPrint::Arrange() {
    QWidget* inner = centralWidget();
    const int status_h = StatusBar->sizeHint().height();
    const Print_Window_Layout l = Arrange_Print_Window(inner->width(), inner->height(), status_h, cmdPrintAll->width(),
                                                       cmdPrintAll->height(), cmdBack->width(), picSeries->width());
    picMap->setGeometry(int(l.Map_Picture.Left), int(l.Map_Picture.Top), int(l.Map_Picture.Width),
                        std::max(0, int(l.Map_Picture.Height)));
    StatusBar->setGeometry(0, inner->height() - status_h, inner->width(), status_h);
    cmdPrintAll->move(int(l.Print_All.Left), int(l.Print_All.Top));
    cmdBack->move(int(l.Back.Left), int(l.Back.Top));
    picSeries->move(int(l.Series.Left), int(l.Series.Top));
    ProgressLabel->move(int(l.Progress.Left), int(l.Progress.Top));
    // The buttons lie beside the canvas under the same parent, so they are raised to stay visible
    // and clickable where they overlap it.
    for (QWidget* w : {static_cast<QWidget*>(cmdPrintAll), static_cast<QWidget*>(cmdBack), picSeries}) w->raise();
    // The preview is rebuilt; a session not made yet starts so (and is not
    // made here, which would ask the system for its printers).
    Print_Session* s = source_.Printing ? source_.Printing : Current_Print_Session_If_Made();
    if (s) s->Paper_Changed = -1;
}

// Fits the view to the canvas size without drawing. A canvas with no width or height is left out,
// as there is nothing to fit to.
void frmPrint::Refit_View() {
    if (!Ready() || picMap->width() <= 0 || picMap->height() <= 0) return;
    Fit_Map_to_Screen(float(picMap->width()), float(picMap->height()), Context().Map_View);
}

// Lays out the window first and then lets Print_Window_Resize decide from the window's state and
// the time of the last drawing: ignore, grow the window, only refit the view, or redraw.
void frmPrint::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Arrange();
    Resize_Input in;
    in.Minimized = isMinimized();
    in.Visible = isVisible();
    // While the window is being placed or shown tag_first_ is true, which tells the decision that
    // this size change is not yet one to react to.
    in.Tag_First = tag_first_;
    in.Client_Height = centralWidget()->height();
    in.Last_Draw_Time = Last_Draw_Time;
    in.Reprint_Time_Limit = source_.Reprint_Time_Limit;
    in.Mouse_Mode = Mouse_Mode();
    const Resize_Decision d = Print_Window_Resize(in);
    if (d.Action == Resize_Action::Ignore) return;
    if (d.Grow_Height > 0) {
        resize(width(), height() + d.Grow_Height);  // the next resize goes on from there
        // The resize above brings a resize event of its own, which does the rest; going on here
        // would work with the old height.
        return;
    }
    if (d.Store_Position) Store_Position();
    if (!Ready()) return;
    // The view is fitted to the new size but the picture stays as it was, so it is marked out of
    // date until the next full drawing.
    if (d.Action == Resize_Action::Relayout_Stale) {
        Refit_View();
        Reprint_Flag = -1;
        return;
    }
    // A burst of resizes makes one redraw, once it has passed; a size the
    // picture already has needs none.
    if (canvas_.size() == picMap->size() && Reprint_Flag == 0) return;
    // The timer runs after the events already waiting. Each resize of a burst may queue one, but
    // the test is made again inside: the first redraw brings the canvas to the final size and the
    // others find nothing to do. With this as context, a destroyed window cancels them.
    QTimer::singleShot(0, this, [this] {
        if (canvas_.size() != picMap->size() || Reprint_Flag != 0) Re_Mapping();
    });
}

void frmPrint::paintEvent(QPaintEvent* e) {
    tag_first_ = false;  // reacts to size changes from its first paint on
    QMainWindow::paintEvent(e);
}

void frmPrint::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The offscreen platform never paints a window nobody looks at.
    QTimer::singleShot(0, this, [this] { tag_first_ = false; });
}

void frmPrint::Store_Position() {
    // The place is the frame's top-left corner (pos() and move() both mean
    // it), the size the window's own: a window manager's frame around it
    // neither moves nor grows the window from one opening to the next.
    Print_Window_Position& p = Context().Map_View.Print_Window_Pos;
    // Kept in twips: at 15 twips to the pixel a left edge at 100 pixels is stored as 1500.
    // Place_Window converts back.
    p.Left = float(pos().x() * Twips_Per_Pixel_X);
    p.Top = float(pos().y() * Twips_Per_Pixel_Y);
    p.Width = float(width() * Twips_Per_Pixel_X);
    p.Height = float(height() * Twips_Per_Pixel_Y);
}

// Gives the window a stored place and size, in twips. tag_first_ is up while the size changes, so
// that the resize does not set off a redraw or store a half-finished position; the caller redraws
// afterwards.
void frmPrint::Place_Window(const Print_Window_Position& p) {
    tag_first_ = true;
    // A stored size that comes to 0 pixels is raised to 1.
    resize(std::max(1, TwipsX(p.Width)), std::max(1, TwipsY(p.Height)));
    Place_Frame_Once_Framed(this, QPoint(TwipsX(p.Left), TwipsY(p.Top)));
    Arrange();
    tag_first_ = false;
}

// Figure mode has to be ended before the window can close. Otherwise the position is stored and
// the picture copies are closed along with the window.
void frmPrint::closeEvent(QCloseEvent* e) {
    if (Figure_Editing_Mode(Mouse_Mode())) {
        MsgBox_Position_Set();
        Show_MsgBox("図形モード中は閉じられません。", 1);
        e->ignore();
        return;
    }
    // A minimized window has no position worth restoring, so the one stored last is kept.
    if (!isMinimized()) Store_Position();
    // The copies delete themselves when closed; the guarded pointers of those the user has already
    // closed are null and are passed over.
    for (QPointer<QWidget>& w : Instances)
        if (w) w->close();
    QMainWindow::closeEvent(e);
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    // The click is only noticed here; the event still goes on to the bar and the base class.
    if (watched == StatusBar && event->type() == QEvent::MouseButtonPress) StatusBar_PanelClick();
    return QMainWindow::eventFilter(watched, event);
}

void frmPrint::Show_Pointer_Position() { Tools().Pointer().Show_Position_Flag = true; }

// Each click on the status bar switches the display of the pointer's position on or off. A map
// without a coordinate system has no position to show, so the click does nothing.
void frmPrint::StatusBar_PanelClick() {
    const Map_Data* map = Source().Map;
    if (!map || map->Current_Map_Info.Coordinate.System == System_None) return;
    bool& shown = Tools().Pointer().Show_Position_Flag;
    shown = !shown;
    // Takes away the last position shown, which would otherwise stay in the panel after switching
    // off.
    Status_Panels[0]->clear();
}

// ---- drawing -------------------------------------------------------------------

bool frmPrint::Draw_Now() {
    // A call from within a running drawing must not paint into the same canvas. It leaves a
    // request for the loop below, however many such calls there are, and its false means not drawn
    // yet.
    if (drawing_) {
        redraw_pending_ = true;  // done once the running drawing has finished
        return false;
    }
    drawing_ = true;
    Wait_Cursor busy;
    Map_Draw_Result result;
    do {
        // Cleared before the drawing and not after it, so that a request made during this round is
        // still seen by the loop's condition.
        redraw_pending_ = false;
        const QSize size = picMap->size();
        if (canvas_.size() != size) {
            // The drawing clears the whole canvas first: its pages are taken at once.
            canvas_ = Make_Written_Image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        }
        // Built inside the loop, so that a repeated round takes the series step and options as
        // they are by then.
        Map_Draw_Data d = Draw_Data();
        progress_->Begin();
        result =
            Draw_Output_Map(Context(), Map_Draw_Target{Map_Target::Screen, &canvas_, canvas_.width(), canvas_.height()},
                            d, record_, Drawer(), progress_.get(), source_.Attr);
        progress_->Hide();
        ++drawings_;
        Last_Draw_Time = record_.Last_Draw_Time;
        // Only a finished drawing makes the picture current; after a failed one the flag keeps its
        // earlier value.
        if (result.Drawn) Reprint_Flag = 0;
        has_picture_ = result.Drawn;
    } while (redraw_pending_);
    busy.End();
    // Cleared before the downloads and messages below. A redraw asked for from there would
    // otherwise only set redraw_pending_, which no loop is left to read.
    drawing_ = false;
    setWindowTitle(Qs(record_.Caption));
    picMap->update();
    // The background files this view lacks; their arrival redraws.
    if (result.Drawn) background_->Fetch_Missing(Context(), source_.Map->Current_Map_Info, download_progress_.get());
    Show_Draw_Messages(result);
    return result.Drawn;
}

// Joins the messages of one drawing into one text, so that the user gets a single window; with no
// messages none opens.
void frmPrint::Show_Draw_Messages(const Map_Draw_Result& r) {
    std::string text;
    for (const Draw_Message& m : r.Messages) text += m.Caption + "\r\n" + m.Text;
    if (!text.empty()) Show_Message(text, "描画", false);
}

// The full redraw that commands call after changing the view, the data or the settings. It can be
// called at any time: without data it does nothing, and during a drawing it only asks for another
// round.
void frmPrint::Re_Mapping() {
    if (!Ready()) return;
    // Comes before the check of the data, so that no message box opens in the middle of a running
    // drawing.
    if (drawing_) {
        redraw_pending_ = true;
        return;
    }
    std::string message;
    const Line_Pattern& line =
        source_.Default_Line ? *source_.Default_Line : Context_Styles(Context()).Default_Line_Pattern;
    // Only the result 1 stops the redraw; the old picture then stays, along with its Reprint_Flag.
    if (Check_Mapping_Condition(*source_.Attr, line, message) == 1) {
        Show_MsgBox(message, 1);
        return;
    }
    if (isVisible() && !isMinimized()) Store_Position();
    // Cover_MapScreen: the old map stays on screen while the new one is drawn.
    picCover->setGeometry(picMap->geometry());
    // A copy of the old picture. Draw_Now writes into the very image picMap shows, so any repaint
    // during the drawing would otherwise show a half-drawn map.
    picCover->setPixmap(QPixmap::fromImage(canvas_));
    picCover->show();
    picCover->raise();
    Draw_Now();
    // The drawing has replaced the whole canvas, and with it whatever figure editing had painted
    // over the map, so the edit view is painted again while the cover is still up.
    if (Redraw_Edit_View && Figure_Editing_Mode(Mouse_Mode())) Redraw_Edit_View();
    picCover->hide();
}

// Puts a kept state of the picture back into the canvas. As Redraw_Accessories uses the slots, 0
// is the map before its accessories and 1 the picture with them. False means that the slot could
// not be restored.
bool frmPrint::Restore_Map_Bits(int slot) {
    const bool ok = ::Restore_Map_Bits(record_, canvas_, slot);
    picMap->update();
    return ok;
}

// Redraws only what lies over the map, for changes to accessories or figures that leave the map
// itself alone: kept map back, accessories drawn on it, result kept again.
void frmPrint::Redraw_Accessories() {
    if (!Ready()) return;
    if (!::Restore_Map_Bits(record_, canvas_, 0)) {  // no kept map (the canvas changed size): draw it all
        Re_Mapping();
        return;
    }
    Draw_Over([this](Map_Draw_Pass& pass) { Draw_Accessories(pass, Drawer(), false); });
    // Without this, slot 1 would still hold the accessories as they were, and restoring it later
    // would bring them back.
    Save_Map_Bits(record_, canvas_, 1);
}

// Lets a caller draw into the canvas with the same settings as a full drawing. What is drawn stays
// in canvas_ until a kept state is restored or the map is drawn again.
void frmPrint::Draw_Over(const std::function<void(Map_Draw_Pass& pass)>& draw) {
    if (!Ready()) return;
    {
        // The inner block ends the painter before the canvas is shown or painted on by anyone
        // else.
        QPainter painter(&canvas_);
        Draw_Canvas dc(painter, Context());
        const Rect_Long_Data& r = Context().Map_View.Device_Rect;
        // Keeps the drawing within the map's device rectangle, so that it does not run into the
        // margins.
        dc.Push_Clip_Rect(r.Left, r.Top, r.Right, r.Bottom);
        Map_Draw_Data d = Draw_Data();
        Map_Draw_Pass pass(dc, *source_.Attr, *source_.Map, *source_.Style, record_);
        // The optional settings are handed over one by one. A setting newly added to Map_Draw_Data
        // needs its line here too, or partial redraws will differ from full ones.
        pass.LineKind_Table = d.LineKind_Table;
        pass.Blank_Map = d.Blank_Map;
        pass.Figures = d.Figures;
        pass.Legend_Positions = d.Legend_Positions;
        pass.Legend_Default_Places = d.Legend_Default_Places;
        pass.Accessory_Places = source_.Style;
        pass.Options = d.Options;
        pass.Series_Step = d.Series_Step;
        pass.Isoline = d.Isoline;
        draw(pass);
    }
    picMap->update();
}

// Plain painting in canvas pixels, without the clipping and map settings of Draw_Over. It does not
// look at Ready(), so the canvas must already exist.
void frmPrint::Paint_Over(const std::function<void(QPainter& p)>& paint) {
    {
        QPainter painter(&canvas_);
        paint(painter);
    }
    picMap->update();
}

// Shows the window with the current data: mode and menus are reset, the window is placed and
// shown, and the map is drawn last, when the canvas has its final size.
void frmPrint::Draw_Current_Data() {
    Press_Init();
    if (Ready() && source_.Attr->Data_Info.Total_Mode != Total_Display::Series) Position_Hint_F = -1;
    Set_Print_Menu_Enabled();
    Print_Window_Position& p = Context().Map_View.Print_Window_Pos;
    if (isVisible()) {
        // Where the user has put the window is where it stays.
        if (!isMinimized()) {
            // Only the place is taken here. Re_Mapping stores the size along with it once the data
            // has passed its check.
            p.Left = float(pos().x() * Twips_Per_Pixel_X);
            p.Top = float(pos().y() * Twips_Per_Pixel_Y);
        }
    } else if (p.Width > 0 && p.Height > 0) {
        // A hidden window returns to its stored place; a stored size of 0 means there is none yet,
        // and the window keeps the size it has.
        Place_Window(p);
    }
    // Showing the window brings size changes of its own. With the flag up they do not start a
    // drawing, which Re_Mapping below would only repeat.
    tag_first_ = true;
    show();
    raise();
    Arrange();
    tag_first_ = false;
    Re_Mapping();
}

// Brings the window back to its neutral state: pointer mode, empty status panels, and the option
// and 3-D menus usable again. It draws nothing.
void frmPrint::Press_Init() {
    Set_Mouse_Mode(Print_Mode::Pointer);
    if (QAction* a = Menu("mnuPointingFigure")) a->setText(Qs("図形モード"));
    picMap->unsetCursor();
    for (QLabel* l : Status_Panels) l->clear();
    Menu("mnuOption")->setEnabled(true);
    Menu("mnuSet3D")->setEnabled(true);
    // The background button is for maps in latitude and longitude; for others, or without a map,
    // it is hidden.
    cmdBack->setVisible(source_.Map && source_.Map->Current_Map_Info.Coordinate.System == System_LatLong);
}

// Sets the commands to suit the kind of display now shown, so it has to run again when that kind
// or the 3-D view changes. Without data the menus stay as they are.
void frmPrint::Set_Print_Menu_Enabled() {
    if (!Ready()) return;
    const Print_Menu_State m = Print_Menu_Enabled(
        Current_Display_Settings(*source_.Attr, *source_.Map, source_.Blank_Map, Context().View_3D.On == -1));
    Menu("mnuSaveAsWorldFile")->setEnabled(m.Save_As_World_File);
    Menu("mnuSaveWeb")->setEnabled(m.Save_Web);
    Menu("mnuSaveKML")->setEnabled(m.Save_KML);
    Menu("mnuSaveGoogleMaps")->setEnabled(m.Save_Google_Maps);
    Menu("mnuTileMapOut")->setEnabled(m.Tile_Map_Out);
    Menu("mnuSeries_Fileout")->setEnabled(m.Series_Fileout);
    picSeries->setVisible(m.Series_Visible);
    Menu("mnuAnalysis")->setEnabled(m.Analysis);
    Menu("mnuPointingFigure")->setEnabled(m.Pointing_Figure);
    Menu("mnuDaen")->setEnabled(m.Daen);
    Menu("mnuSet3D")->setText(Qs(m.Set3D_Caption));
}

// ---- output commands ------------------------------------------------------------

bool frmPrint::Refused(Output_Command command) {
    const std::string text = Stale_Picture_Refusal(command, Reprint_Flag);
    if (text.empty()) return false;
    MsgBox_Position_Set();
    Show_MsgBox(text, 1);
    return true;
}

// What the export windows work from: the data, the canvas, the output folder and two ways to have
// more drawn. The callbacks hold this window, so the result must not outlive it.
Web_Export_Window_Source frmPrint::Web_Source() {
    Web_Export_Window_Source w{Web_Export_Source{*source_.Attr, *source_.Map, Context(), *source_.Style,
                                                 source_.Attr->Data_Info.Current_Layer},
                               canvas_, {}, &Output_Folder(), {}};
    w.Render_Block = [this](const Rect_Data& rect, QImage& image) { return Render_Block(rect, image); };
    w.Legend_PNG = [this](const std::string& path, std::string& png) {
        // Static, so that a source without legend positions still has an empty list to refer to.
        static const std::vector<Point_Data> none;
        // The call reports the legend's size here; only the PNG and the success are passed on.
        double width = 0, height = 0;
        return Save_Legend_PNG(Context(), canvas_, *source_.Style, record_.Legend_Settings,
                               source_.Legend_Positions ? *source_.Legend_Positions : none, path, width, height, &png)
            .Ok();
    };
    return w;
}

void frmPrint::mnuSaveWeb_Click() {
    if (!Ready() || Refused(Output_Command::Save_Web)) return;
    const Attribute_Data& ad = *source_.Attr;
    if (ad.Layers[std::size_t(ad.Data_Info.Current_Layer)].Shape == Layer_Line) {
        Show_MsgBox("線形状のレイヤはWeb形式で保存できません。", 1);
        return;
    }
    Show_Html_FileOut(this, Web_Source());
}

void frmPrint::mnuSaveKML_Click() {
    if (!Ready() || Refused(Output_Command::Save_KML)) return;
    Show_KML_FileOut(this, Web_Source());
}

void frmPrint::mnuSaveGoogleMaps_Click() {
    if (!Ready() || Refused(Output_Command::Save_Google_Maps)) return;
    Show_GoogleMaps_FileOut(this, Web_Source());
}

void frmPrint::mnuTileMapOut_Click() {
    if (!Ready()) return;
    // A map whose coordinates cannot be tiled is refused before the age of the picture is looked
    // at, as drawing it again would not help.
    const std::string refusal = Tile_Map_Refusal(source_.Map->Current_Map_Info.Coordinate);
    if (!refusal.empty()) {
        Show_MsgBox(refusal, 1);
        return;
    }
    if (Refused(Output_Command::Tile_Map)) return;
    if (Show_TileMap_Out(this, Web_Source())) Re_Mapping();
}

// Draws one map rectangle into the given image, filling its size, without title, scale bar,
// compass or legend. The real view and style are altered for the time of the drawing, so there
// must be no return between the changes and their restoring.
bool frmPrint::Render_Block(const Rect_Data& rect, QImage& image) {
    // A copy of the view and of the accessories' flags: the window's own
    // drawing stays as it is.
    Draw_Context& ctx = Context();
    const Screen_View saved = ctx.Map_View;
    Accessory_Setting& style = *source_.Style;
    const auto flags = std::make_tuple(style.Scale_Bar.Visible, style.Title.Visible, style.Compass.Visible,
                                       style.Legend_Style.Visible);
    style.Scale_Bar.Visible = style.Title.Visible = style.Legend_Style.Visible = 0;
    style.Compass.Visible = false;
    Screen_View& v = ctx.Map_View;
    // Without margins the image holds nothing but map, so that neighbouring blocks can join at
    // their edges.
    v.Margin_Left = v.Margin_Top = v.Margin_Right = v.Margin_Bottom = 0;
    v.View_Rect = rect;
    Fit_Map_to_Screen(float(image.width()), float(image.height()), v);
    image.fill(Qt::white);
    Map_Draw_Data d = Draw_Data();
    // A record of its own, since record_ holds the kept picture and legend settings of the
    // window's map.
    Map_Draw_Record record;
    const Map_Draw_Result result = Draw_Output_Map(
        ctx, Map_Draw_Target{Map_Target::Screen, &image, image.width(), image.height()}, d, record, Drawer(), nullptr,
        source_.Attr);
    // Put back before the result is looked at, so that a failed drawing restores the view and
    // flags too.
    ctx.Map_View = saved;
    std::tie(style.Scale_Bar.Visible, style.Title.Visible, style.Compass.Visible, style.Legend_Style.Visible) = flags;
    return result.Drawn;
}

// Puts the map on the clipboard as a bitmap, EMF and SVG together, and the receiving program
// picks. A vector form that fails is left out and the others still go.
void frmPrint::mnuClip_Click() {
    if (!Ready() || Refused(Output_Command::Copy)) return;
    // The image of the canvas as it is, and the map drawn again as vectors.
    const double dpi = 1440.0 / Twips_Per_Pixel_X;
    auto* mime = new QMimeData;
    mime->setImageData(canvas_);
    Map_Draw_Data d = Draw_Data();
    const Metafile_Output emf = Draw_Map_Metafile(Metafile_Kind::EMF, Context(), d, record_, Drawer(), canvas_.width(),
                                                  canvas_.height(), dpi, nullptr, source_.Attr);
    if (emf.Ok()) {
        // Stored under both names, so that a program asking for just one of them finds it.
        mime->setData("image/x-emf", emf.Bytes);
        mime->setData("image/emf", emf.Bytes);
    }
    Map_Draw_Data d2 = Draw_Data();
    const Metafile_Output svg = Draw_Map_Metafile(Metafile_Kind::SVG, Context(), d2, record_, Drawer(), canvas_.width(),
                                                  canvas_.height(), dpi, nullptr, source_.Attr);
    if (svg.Ok()) mime->setData("image/svg+xml", svg.Bytes);
    // The clipboard takes ownership of mime, which must not be deleted or changed after this.
    QGuiApplication::clipboard()->setMimeData(mime);  // a refusing clipboard is not reported
}

// The extension of the chosen path decides the form: EMF and SVG are drawn anew as vectors, while
// BMP, PNG and JPG save the canvas as it stands.
void frmPrint::mnuSaveMetaFile_Click() {
    if (!Ready() || Refused(Output_Command::Save_Image)) return;
    // The main window is locked while the dialog and the save run. Every path must reach the end,
    // where it is enabled again, so failures below show a box and do not return.
    if (source_.Main_Window) source_.Main_Window->setEnabled(false);
    std::string path, name;
    const bool chosen = Save_File_Dialog(this, Output_Folder(), "画像保存",
                                         "拡張メタファイル\t*.emf\tビットマップ\t*.bmp\tpngファイル\t*.png\t"
                                         "jpgファイル\t*.jpg\tSVGファイル\t*.svg\t",
                                         "", path, name);
    if (chosen) {
        // Remembered before saving, so that the next dialog opens here even when this save fails.
        Output_Folder() = Get_Folder_Name(path);
        const std::string ext = Get_Extension(path);
        bool ok = false;
        if (ext == "EMF" || ext == "SVG") {
            Map_Draw_Data d = Draw_Data();
            const Metafile_Output m = Draw_Map_Metafile(
                ext == "EMF" ? Metafile_Kind::EMF : Metafile_Kind::SVG, Context(), d, record_, Drawer(),
                canvas_.width(), canvas_.height(), 1440.0 / Twips_Per_Pixel_X, nullptr, source_.Attr);
            std::string error = m.Error;
            // Only a successful drawing is written; otherwise error keeps the reason the drawing
            // gave.
            ok = m.Ok() && Write_Output_File(path, m.Bytes, error);
            if (!ok) Save_Failed_Box(error);
        } else if (ext == "BMP") {
            std::string error;
            ok = Save_BMP(canvas_, path, error);
            if (!ok) Error_Message(error);
        } else if (ext == "PNG" || ext == "JPG" || ext == "JPEG") {
            const Image_Result r = ext == "PNG" ? Save_PNG(canvas_, path) : Save_JPG(canvas_, path, 80);
            ok = r.Ok();
            if (!ok) Save_Failed_Box(r.Error);
        } else {
            Save_Failed_Box("拡張子「" + ext + "」の画像形式には保存できません。");
        }
        if (ok) Show_MsgBox(path + "を保存しました。", 0);
    }
    if (source_.Main_Window) source_.Main_Window->setEnabled(true);
}

// The present view as vectors for a caller that wants the bytes and no file. It uses the canvas
// size and resolution of the save command; Ready() must hold.
Metafile_Output frmPrint::View_Metafile(Metafile_Kind kind) {
    Map_Draw_Data d = Draw_Data();
    return Draw_Map_Metafile(kind, Context(), d, record_, Drawer(), canvas_.width(), canvas_.height(),
                             1440.0 / Twips_Per_Pixel_X, nullptr, source_.Attr);
}

// Saves the canvas as PNG with the file that places it on the earth. Maps or views for which that
// cannot be done are refused before the dialog opens.
void frmPrint::mnuSaveAsWorldFile_Click() {
    if (!Ready() || Refused(Output_Command::Save_World_File)) return;
    if (const std::string why = World_File_Refusal(Context(), source_.Map->Current_Map_Info); !why.empty()) {
        Show_MsgBox(why, 1);
        return;
    }
    if (source_.Main_Window) source_.Main_Window->setEnabled(false);
    std::string path, name;
    if (Save_File_Dialog(this, Output_Folder(), "画像保存", "pngファイル\t*.png\t", "png", path, name)) {
        Output_Folder() = Get_Folder_Name(path);
        // Image and world file can fail separately; an image error is reported first, and success
        // only when neither is set.
        const World_File_Save s = Save_PNG_With_World_File(canvas_, Context(), source_.Map->Current_Map_Info, path);
        if (!s.Image_Error.empty())
            Save_Failed_Box(s.Image_Error);
        else if (!s.World_Error.empty())
            Error_Message(s.World_Error);
        else
            Show_MsgBox(path + "を保存しました。", 0);
    }
    if (source_.Main_Window) source_.Main_Window->setEnabled(true);
}

// Prints one page at a time from the dialog, or all steps of a series in one go. The data passes
// the same check as in Re_Mapping, since each page is a new drawing.
void frmPrint::mnuPrinter_Click() {
    if (!Ready() || Refused(Output_Command::Print)) return;
    std::string message;
    const Line_Pattern& line =
        source_.Default_Line ? *source_.Default_Line : Context_Styles(Context()).Default_Line_Pattern;
    if (Check_Mapping_Condition(*source_.Attr, line, message) == 1) {
        Show_MsgBox(message, 1);
        return;
    }
    Print_Session& s = Session();
    Draw_Context& ctx = Context();
    // One page: the map at the dialog's zoom and offsets; the screen's view
    // comes back afterwards.
    // Every page printed to the PDF file asks for the file, offering the
    // last one, and asks before an existing file is replaced; false when the
    // file was not given.
    auto print_page = [&]() {
        if (s.Is_Pdf()) {
            std::string path = s.Pdf_Path, name;
            if (!Save_File_Dialog(this, Output_Folder(), "印刷", "PDFファイル\t*.pdf\t", "pdf", path, name,
                                  Replace_Question::Own_Box))
                return false;
            s.Pdf_Path = path;
            s.Printer->Set_Output_File(Qs(s.Pdf_Path));
        }
        const Screen_View kept = ctx.Map_View;
        // The page is drawn with a copy of the record, so that the screen's record and its kept
        // picture stay those of the canvas.
        Map_Draw_Record scratch = record_;
        Map_Draw_Data d = Draw_Data();
        const Map_Draw_Result r = Draw_Output_Map(
            ctx, Map_Draw_Target{Map_Target::Printer, &s.Printer->Device(), canvas_.width(), canvas_.height()}, d, scratch,
            Drawer(), progress_.get(), source_.Attr);
        progress_->Hide();
        ctx.Map_View = kept;
        if (!r.Drawn) Show_MsgBox("印刷できませんでした。", 1);
        return true;
    };
    const Data_Header& h = source_.Attr->Data_Info;
    if (h.Total_Mode == Total_Display::Series) {
        if (MsgBox("連続印刷を行います。", Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes) return;
        if (!Show_Print_Dialog(this, s, canvas_, ctx.Map_View)) return;
        // A negative set number counts as set 0, and one beyond the list has 0 steps, so that no
        // page is printed.
        const size_t set = size_t(std::max(0, h.Current_Series_Set));
        const int32_t steps = set < source_.Attr->Series_Sets.size() ? source_.Attr->Series_Sets[set].Num : 0;
        int32_t step = 0;
        // The drawing reads the step through this pointer. A source without one borrows the local
        // variable, and the pointer is taken back below before that variable goes.
        if (!source_.Series_Step) source_.Series_Step = &step;
        // A file not given ends the series.
        bool all = true;
        for (int32_t i = 0; i < steps && all; ++i) {
            *source_.Series_Step = i;
            all = print_page();
        }
        if (source_.Series_Step == &step) source_.Series_Step = nullptr;
        // Not shown when the user broke off the series by giving no file.
        if (all) MsgBox("連続印刷終了しました。", Box_Buttons::OK);
        return;
    }
    while (Show_Print_Dialog(this, s, canvas_, ctx.Map_View)) print_page();  // no file given: the dialog again
}

void frmPrint::mnuReprint_Click() {
    // The redraw command computes an isoline display's value grid anew;
    // zooming, moving and resizing redraw from the grid as it is.
    Mark_Isoline_Grid_Stale(source_.Isoline ? *source_.Isoline : own_isoline_);
    Re_Mapping();
}

void frmPrint::mnuPointingFigure_Click() {
    if (!Ready() || Refused(Output_Command::Figure_Mode)) return;
    // -1 means shown. Figures that are hidden could not be seen while being edited, so the mode
    // does not start.
    if (source_.Style->Fig_Counts.Fig_Visible != -1) {
        MsgBox_Position_Set();
        Show_MsgBox("図形が非表示になっています。\r\n［オプション］＞［オプション］＞［飾り設定］で図形を表示にチェックしてください。",
                    0);
        return;
    }
    Start_Figure_Mode(*this);
}

// Opens a picture in a window of its own for comparison. It holds a copy, so later drawings do not
// change it. The window deletes itself on closing, so the returned pointer should be kept only in
// a guarded form, as Instances does.
QWidget* New_Instance_Window(const QImage& picture, const QString& caption, QWidget* owner) {
    auto* w = new QLabel(owner, Qt::Window);
    w->setObjectName("frmInstance");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    w->setPixmap(QPixmap::fromImage(picture));
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w->resize(picture.size());
    w->show();
    return w;
}

void frmPrint::mnuInstance_Click() { Instances.push_back(New_Instance_Window(canvas_, windowTitle(), this)); }

// Asks for a new canvas size, resizes the window to suit and redraws. Cancelling leaves size and
// picture as they were.
void frmPrint::mnuViewSize_Click() {
    int32_t w = 0, h = 0, position = 1;
    const bool ok = Show_Print_Size_Dialog(this, canvas_.width(), canvas_.height(), w, h, position);
    show();
    if (!ok) return;
    Resize_Canvas(w, h, position);
    Re_Mapping();
}

// Sizes the window so that the canvas becomes w by h pixels. Only the window changes here; the
// caller draws the map again.
void frmPrint::Resize_Canvas(int32_t w, int32_t h, int32_t position) {
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const Print_Window_Position current{float(x() * Twips_Per_Pixel_X), float(y() * Twips_Per_Pixel_Y),
                                        float(width() * Twips_Per_Pixel_X), float(height() * Twips_Per_Pixel_Y)};
    // The differences between window and client are what the menu bar takes: 480 pixels against a
    // client of 458 leave 22, or 330 twips at 15 to the pixel. Together with the status bar this
    // is added room beside the picture.
    const Print_Window_Position p = Set_Print_Picture_Size(
        w, h, position, Twips_Per_Pixel_X, Twips_Per_Pixel_Y, 0, 0,
        (width() - centralWidget()->width()) * Twips_Per_Pixel_X,
        (height() - centralWidget()->height()) * Twips_Per_Pixel_Y, StatusBar->sizeHint().height() * Twips_Per_Pixel_Y,
        screen.width() * Twips_Per_Pixel_X, screen.height() * Twips_Per_Pixel_Y, current);
    Place_Window(p);
}

// What the style dialogs work on, with a callback that redraws the accessories over the kept map.
// The callback holds this window, so the result must not outlive it; Ready() must hold.
View_Style_Data frmPrint::Style_Data() {
    return View_Style_Data{*source_.Style,
                           Context(),
                           *source_.Map,
                           *source_.Attr,
                           source_.Legend_Positions ? *source_.Legend_Positions : own_positions_,
                           canvas_.width(),
                           canvas_.height(),
                           source_.Legend_Positions ? source_.Legend_Default_Places : nullptr,
                           [this] { Redraw_Accessories(); }};
}

// Adds the standard deviation ellipse of the shown item to the figures, drawn and with its
// statistics in a window. The tests come first, so that a refusal leaves the figures untouched.
void frmPrint::mnuDaen_Click() {
    if (!Ready()) return;
    const Attribute_Data& ad = *source_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    // The layer number is tested against the list before it is used as an index.
    const bool single = ad.Data_Info.Total_Mode == Total_Display::Per_Layer && L >= 0 && size_t(L) < ad.Layers.size() &&
                        ad.Layers[size_t(L)].Layer_Display_Type == Display_Single_Item;
    if (!single) {
        Show_MsgBox("標準偏差楕円は単独表示モードで使用します。", 1);
        return;
    }
    const int32_t item = ad.Layers[size_t(L)].Current_Item;
    const int32_t kind = Get_Data_Kind(ad, item, L);
    if (kind == Data_String) {
        Show_MsgBox("標準偏差楕円は文字データには使用できません。", 1);
        return;
    }
    // For category data this is a notice and not a refusal: the calculation goes on with each
    // object counting as 1.
    if (kind == Data_Category)
        Show_MsgBox("カテゴリーデータの場合は、すべてのオブジェクトの重み付けを1として計算します。", 1);
    else if (Get_Data_Min(ad, item, L) < 0) {
        Show_MsgBox("標準偏差楕円は負のデータがある場合は使用できません。", 1);
        return;
    }
    const std::optional<SD_Ellipse> e = Layer_SD_Ellipse(ad, *source_.Map, L, item);
    // No ellipse comes back when the weights add up to 0, as there is then no centre to compute.
    if (!e) {
        Show_MsgBox("重みの合計が0のため、標準偏差楕円を計算できません。", 1);
        return;
    }
    const Map_Info& info = source_.Map->Current_Map_Info;
    if (!source_.Figures) return;
    // Must come before the figure list changes, so that other holders of the list can prepare for
    // the new entry.
    Before_Figure_Added(*this);
    const Style_Presets& p = Context_Styles(Context());
    const int32_t circle =
        Add_SD_Ellipse_Figure(*source_.Figures, source_.Style->Fig_Counts, *e, info.Scale_Value, L, item,
                              p.Default_Line_Pattern, p.Default_Mark_Info, p.Default_Font_Info, p.Default_Tile_Pattern);
    // The map under the figure is unchanged, so drawing over the kept map is enough.
    Redraw_Accessories();
    Show_Message(SD_Ellipse_Text(Get_Data_Title(ad, item, L), *e, info.Scale_Unit), "標準偏差楕円統計量", false);
    // The new ellipse is opened for editing only while figures are shown; circle tells which one
    // it is.
    if (source_.Style->Fig_Counts.Fig_Visible == -1) Edit_Added_Circle(*this, circle);
}

// Button 0 goes to the previous step of the series and 1 to the next. The step lives in the
// source, so without it there is nothing to move; a set beyond the list counts as having 0 steps.
void frmPrint::cmdSeries_Click(int index) {
    if (!Ready() || !source_.Series_Step) return;
    const Attribute_Data& ad = *source_.Attr;
    const size_t set = size_t(std::max(0, ad.Data_Info.Current_Series_Set));
    const int32_t steps = set < ad.Series_Sets.size() ? ad.Series_Sets[set].Num : 0;
    *source_.Series_Step = Series_Step_After(*source_.Series_Step, steps, index);
    Re_Mapping();
}

void frmPrint::cmdPrintAll_Click() {
    if (!Ready()) return;
    Screen_View& v = Context().Map_View;
    // The view becomes the whole extent of the map, undoing any zoom or move.
    v.View_Rect = v.Map_Extent;
    picMap->setFocus();
    Re_Mapping();
}

void frmPrint::cmdBack_Click() {
    if (!Ready()) return;
    BackImage_Setting& back = source_.Style->Back_Image;
    // A shown background is switched off; a hidden one opens its settings.
    if (back.Show == -1) {
        back.Show = 0;
        Re_Mapping();
    } else {
        cmdBack_Settings();
    }
    // The click has put the focus on the button; the canvas gets it back.
    picMap->setFocus();
}

// Redraws only after OK in the dialog. The dialog works on the window's style, so callers must
// have tested Ready().
void frmPrint::cmdBack_Settings() {
    if (tools_->Background_Dialog()) Re_Mapping();
}

// Zooms about the centre of the canvas: the old picture is stretched at once as a preview, then
// the map is drawn properly for the new view. Turns of the wheel during a drawing are dropped and
// not saved up.
void frmPrint::Wheel_Zoom(int vector) {
    if (!Ready() || drawing_ || canvas_.isNull()) return;
    Draw_Context& ctx = Context();
    Draw_Context screen = ctx;
    // Set on a copy, so that the conversion below uses screen coordinates while the real context
    // keeps its flag.
    screen.Print_Flag = 0;
    const int32_t W = canvas_.width(), H = canvas_.height();
    const float cx = ScrX_to_MapX(screen, W / 2.0f), cy = ScrY_to_MapY(screen, H / 2.0f);
    const Wheel_Zoom_Result r = Wheel_Zoom_View(ctx.Map_View.View_Rect, cx, cy, W, H, vector);
    {  // the instant preview: the picture stretched onto itself
        // A deep copy, because the picture cannot be read and painted over in the same image.
        const QImage old = canvas_.copy();
        QPainter p(&canvas_);
        // With W = 800 and Dx = 40 the picture is drawn from -40 with a width of 880, so it grows
        // about its centre; Dx = -40 gives 40 and 720, and it shrinks.
        p.drawImage(QRect(-r.Dx, -r.Dy, W + 2 * r.Dx, H + 2 * r.Dy), old);
    }
    // Painted at once, as a mere update would wait until after the drawing. Re_Mapping then copies
    // this preview to its cover, so it stays on screen until the new map is ready.
    picMap->repaint();
    ctx.Map_View.View_Rect = r.View_Rect;
    Re_Mapping();
}

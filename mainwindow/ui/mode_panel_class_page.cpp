// The class page of the single-item mode panel: the division method and
// count, the class rows with their values, names and samples, and the
// paint, hatch, class-mark and line modes.
#include "mainwindow/ui/mode_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "common/message_list.h"
#include "common/numbers.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/predraw_check.h"
#include "draw/tile_pattern.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel_parts.h"
#include "styles/style_presets.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"

using namespace solo_panel;

namespace {
// The buttons beside the class samples of the mode frames.
constexpr double Button_Width = 2370 + Extra_Width;
}  // namespace

// Creates the fixed controls of the page once, placed in twips, and ties them to the handlers. The
// class rows are not made here, because their number depends on the data item: Prepare_Class_Rows
// adds them to picInnerContainer and picValuCate later. The slots look up the current layer and
// item when they run, after Ready() has agreed, so nothing about a particular item may be captured
// here.
void Solo_Mode_Panel::Build_Class_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    // The caption comes from the same Class_Option_Mode mapping that optP_H_W_Click uses to store
    // the mode, so label and stored mode cannot drift apart.
    for (int i = 0; i < 4; ++i)
        optP_H_W[i] =
            Radio(p, g, Indexed("optP_H_W", i), Solo_Mode_Of(Class_Option_Mode(i)).Caption, i, 60 + i * 1200, 60, 1150);
    // idToggled fires for the button going off as well as for the one going on, hence the test of
    // on. It also fires when code checks a button, so the handler runs then too.
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optP_H_W_Click(id);
    });

    framDivNum = Put<QFrame>(p, "framDivNum", nullptr, 60, 390, 5040 + Extra_Width, 390);
    cboClassifyMethod = Put<QComboBox>(framDivNum, "cboClassifyMethod", nullptr, 0, 30, 1600, 330);
    // The order of these entries is part of the data format: the entry's index is handed to
    // Change_Class_Method as the method, and Class_Method is used as the index when a refused
    // choice is put back. New entries may not be slipped in between.
    for (const char* m : {"自由設定", "分位数", "面積分位数", "標準偏差", "等間隔"}) cboClassifyMethod->addItem(U8(m));
    Put<QLabel>(framDivNum, {}, "階級数", 1720, 70, 700, 255);
    cboDivisionNumber = Put<QComboBox>(framDivNum, "cboDivisionNumber", nullptr, 2400, 30, 900, 330);
    // activated is sent only for a choice by the user, not for setCurrentIndex. Code that sets one
    // of these two combos and wants the effect must call the handler itself, as
    // Apply_Class_Division does.
    connect(cboClassifyMethod, &QComboBox::activated, this, &Solo_Mode_Panel::cboClassifyMethod_Click);
    connect(cboDivisionNumber, &QComboBox::activated, this, &Solo_Mode_Panel::cboDivisionNumber_Click);

    const double top = 840, rows_h = Visible_Rows * Row_Twips + 60;
    // Bounds and category names take the same rectangle, so only one of the two frames can
    // usefully be visible at a time.
    framClassNum = Put<QGroupBox>(p, "framClassNum", "", 60, top - 60, 1500, rows_h + 60);
    framCategoryName = Put<QGroupBox>(p, "framCategoryName", "", 60, top - 60, 1500, rows_h + 60);
    QGroupBox* value_frames[2] = {framClassNum, framCategoryName};
    for (int k = 0; k < 2; ++k) {
        // The view is a fixed window that clips its child; picValuCate inside it grows with the
        // class count and is moved up and down by scrClass_UpDown_Change. Rows must therefore go
        // into the inner widget, not the view.
        auto* view = Put<QWidget>(value_frames[k], Indexed("picValuCateView", k), nullptr, 30, 60, 1440, rows_h - 30);
        picValuCate[k] = Put<QWidget>(view, Indexed("picValuCate", k), nullptr, 0, 0, 1440, 720);
    }
    scrClass_UpDown = Put<QScrollBar>(p, "scrClass_UpDown", nullptr, 1580, top, 240, rows_h - 60);
    scrClass_UpDown->setOrientation(Qt::Vertical);
    scrClass_UpDown->hide();
    connect(scrClass_UpDown, &QScrollBar::valueChanged, this, &Solo_Mode_Panel::scrClass_UpDown_Change);
    // A scroll by the user leaves the focus on the drawing button.
    connect(scrClass_UpDown, &QScrollBar::actionTriggered, this, [this] {
        // actionTriggered is not sent by setValue, so the reset to the top in Show_Class_Rows
        // leaves the focus alone. The button belongs to the surrounding window and is searched by
        // name; when it is absent, disabled or hidden the focus stays where it is.
        auto* go = window()->findChild<QPushButton*>("cmdPrintGo");
        if (go && go->isEnabled() && go->isVisible()) go->setFocus();
    });

    framPaintMode = Put<QGroupBox>(p, "framPaintMode", "", 1860, top - 60, 3240 + Extra_Width, rows_h + 60);
    framHatchMode = Put<QGroupBox>(p, "framHatchMode", "", 1860, top - 60, 3240 + Extra_Width, rows_h + 60);
    framWordMode = Put<QGroupBox>(p, "framWordMode", "", 1860, top - 60, 3240 + Extra_Width, rows_h + 60);
    framODMode = Put<QGroupBox>(p, "framODMode", "", 1860, top - 60, 3240 + Extra_Width, rows_h + 60);
    // This order is a contract: optP_H_W_Click shows frame k for option k, and Prepare_Class_Rows
    // puts paint, hatch, mark and line boxes into picInnerContainer 0 to 3.
    QGroupBox* mode_frames[4] = {framPaintMode, framHatchMode, framWordMode, framODMode};
    for (int k = 0; k < 4; ++k) {
        auto* view =
            Put<QWidget>(mode_frames[k], Indexed("picInnerContainerView", k), nullptr, 30, 60, 720, rows_h - 30);
        picInnerContainer[k] = Put<QWidget>(view, Indexed("picInnerContainer", k), nullptr, 0, 0, 720, 720);
        // All four frames share one rectangle and start hidden; optP_H_W_Click brings up the one
        // that belongs to the mode.
        mode_frames[k]->hide();
    }
    auto* cs = new QButtonGroup(framPaintMode);
    const char* sets[4] = {"２色グラデーション", "３色グラデーション", "単独設定", "複数グラデーション"};
    for (int i = 0; i < 4; ++i)
        optColorSet[i] = Radio(framPaintMode, cs, Indexed("optColorSet", i), sets[i], i, 840, 120 + i * 330, 2340 + Extra_Width);
    connect(cs, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optColorSet_Click(id);
    });
    const char* hatch[4] = {"ペイントモードの色をコピー", "すべてベタ塗りにする", "ペイントモードの色を内部色に設定",
                            "既定パターン"};
    for (int i = 0; i < 4; ++i) {
        QWidget* owner = i == 2 ? framWordMode : framHatchMode;
        // Button 2 stands alone in the mark frame, so it takes row 0 there and button 3 moves up
        // to row 2 of the hatch frame. The hatch buttons thus lie at 120, 510 and 900 twips, and
        // cmdTileModeChangeAllColor follows in row 3 at 1290.
        const int row = i == 2 ? 0 : (i == 3 ? 2 : i);
        cmdCopyPaint_Hatch[i] =
            Put<QPushButton>(owner, Indexed("cmdCopyPaint_Hatch", i), hatch[i], 840, 120 + row * 390, Button_Width, 330);
    }
    cmdTileModeChangeAllColor =
        Put<QPushButton>(framHatchMode, "cmdTileModeChangeAllColor", "全色変更", 840, 120 + 3 * 390, Button_Width, 330);
    cmdSameMarkSet = Put<QPushButton>(framWordMode, "cmdSameMarkSet", "同一記号に設定", 840, 120 + 390, Button_Width, 330);
    const char* lines[3] = {"全色変更", "ペイントモードの色をコピー", "線幅自動設定"};
    // Below the line buttons the main window's origin-object frame shows
    // when lines start from an object.
    for (int i = 0; i < 3; ++i)
        cmdLineColor[i] =
            Put<QPushButton>(framODMode, Indexed("cmdLineColor", i), lines[i], 840, 120 + i * 360, Button_Width, 330);
    // Continues the column of the three line buttons at 120, 480 and 840, which puts it at 1200.
    // optP_H_W_Click hides it for layers that are neither point nor area.
    cmdODArrowSet = Put<QPushButton>(framODMode, "cmdODArrowSet", "矢印設定", 840, 120 + 3 * 360, Button_Width, 330);
    connect(cmdODArrowSet, &QPushButton::clicked, this, [this] {
        if (Ready() && OD_Arrow_Clicked) OD_Arrow_Clicked();
    });
    cmdInnerData[2] =
        Put<QPushButton>(framWordMode, "cmdInnerData[2]", "内部データ（設定なし）", 840, 120 + 2 * 390, Button_Width, 330);
    connect(cmdInnerData[2], &QPushButton::clicked, this, [this] { cmdInnerData_Click(2); });
    cmdInnerData[2]->setToolTip(U("記号内に他のデータ項目を示します"));

    // The layer's point mark (point layers) in the paint and hatch frames.
    QGroupBox* mark_owners[2] = {framPaintMode, framHatchMode};
    // In the hatch frame the last button ends at 1290 + 330 = 1620 twips, so the mark box starts
    // just below at 1640. Adding a button row there means moving this value as well.
    const double mark_top[2] = {1480, 1640};
    for (int k = 0; k < 2; ++k) {
        framPointShapeMark[k] =
            Put<QGroupBox>(mark_owners[k], Indexed("framPointShapeMark", k), nullptr, 840, mark_top[k], 2340 + Extra_Width, 500);
        framPointShapeMark[k]->setTitle(U8("表示記号設定"));
        picPoinsShape[k] = Put<QPushButton>(framPointShapeMark[k], Indexed("picPoinsShape", k), "", 120, 180, 900, 300);
        connect(picPoinsShape[k], &QPushButton::clicked, this, [this] {
            if (!Ready()) return;
            // The dialog edits the layer's own Object_Mark, not a class record, so the change
            // holds for the whole layer. The sample is redrawn only when the dialog reports a
            // change.
            if (Show_Mark_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark, this)) Show_Point_Marks();
        });
    }
    // The width and line ends of the line objects (line layers).
    FramePaintModeMaxSize =
        Put<QGroupBox>(framPaintMode, "FramePaintModeMaxSize", "線オブジェクトサイズ", 840, 1440, 2340 + Extra_Width, 700);
    txtLineObjectSize = Number(FramePaintModeMaxSize, Value_Box::Line_Object_Size, 0, 120, 240, 700);
    txtLineObjectSize->setObjectName("txtLineObjectSize");
    Put<QLabel>(FramePaintModeMaxSize, {}, "％", 840, 280, 240, 255);
    cmdLineShapeEdgePattern[0] = Put<QPushButton>(FramePaintModeMaxSize, Indexed("cmdLineShapeEdgePattern", 0),
                                                  "線端・中間点接合設定", 1080, 240, 1200, 330);
    connect(cmdLineShapeEdgePattern[0], &QPushButton::clicked, this, [this] {
        if (Ready()) Show_Line_Edge_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark.Frame, this);
    });
    // In the paint frame the mark box (from 1480) and the line-object box (from 1440) overlap, so
    // they must not be visible together. All three stay hidden until the layer's shape is known.
    for (QWidget* w : {static_cast<QWidget*>(framPointShapeMark[0]), static_cast<QWidget*>(framPointShapeMark[1]),
                       static_cast<QWidget*>(FramePaintModeMaxSize)})
        w->hide();

    cmdModeHelp[0] = Put<QPushButton>(p, Indexed("cmdModeHelp", 0), "ヘルプ", 4320 + Extra_Width, 420, 780, 330);
    cmdModeHelp[1] = Put<QPushButton>(framDivNum, Indexed("cmdModeHelp", 1), "ヘルプ", 3420, 30, 780, 330);
    connect(cmdModeHelp[0], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(0)); });
    connect(cmdModeHelp[1], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(1)); });

    const double b = 2100;
    cmdFrequency =
        Put<QPushButton>(framPaintMode->parentWidget(), "cmdFrequency", "度数分布表", 2700 + Extra_Width, top + b + 240, 2400, 300);
    // Shares its place with cmdCategorySort: both lie at top + 2670 twips. Only one of them should
    // be visible for a given data item.
    cmdCategorize = Put<QPushButton>(p, "cmdCategorize", "カテゴリーデータ化", 2700 + Extra_Width, top + b + 570, 2400, 300);
    cmdCategorySort = Put<QPushButton>(p, "cmdCategorySort", "並べ替え", 2700 + Extra_Width, top + b + 570, 2400, 300);
    cmdShowData = Put<QPushButton>(p, "cmdShowData", "データ値表示", 2700 + Extra_Width, top + b + 900, 2400, 300);
    cmdShowStatistics = Put<QPushButton>(p, "cmdShowStatistics", "統計値表示", 2700 + Extra_Width, top + b + 1230, 2400, 300);
    cmdShowStatistics->setToolTip(U8("データ項目の合計値などを表示します"));
    for (QWidget* w : {static_cast<QWidget*>(cmdFrequency), static_cast<QWidget*>(cmdCategorize),
                       static_cast<QWidget*>(cmdCategorySort), static_cast<QWidget*>(cmdShowData),
                       static_cast<QWidget*>(cmdShowStatistics)})
        w->raise();

    // The style buttons.
    auto each = [this](auto f) {
        // Wraps an action into a slot: nothing happens without a usable item, and the samples of
        // the current mode are redrawn afterwards. The redraw also follows a cancelled dialog
        // inside f, where it simply shows the unchanged data. f is copied into the slot because
        // the slot outlives this function.
        return [this, f] {
            if (!Ready()) return;
            f();
            Show_Class_Samples();
        };
    };
    connect(cmdCopyPaint_Hatch[0], &QPushButton::clicked, this,
            each([this] { Copy_Paint_To_Hatch(d_.Attr, Layer(), Item()); }));
    connect(cmdCopyPaint_Hatch[1], &QPushButton::clicked, this,
            each([this] { Set_Hatch_Solid(d_.Attr, Layer(), Item()); }));
    connect(cmdCopyPaint_Hatch[2], &QPushButton::clicked, this,
            each([this] { Copy_Paint_To_Mark(d_.Attr, Layer(), Item()); }));
    connect(cmdCopyPaint_Hatch[3], &QPushButton::clicked, this,
            each([this] { Set_Default_Hatches(d_.Attr, *d_.Styles, Layer(), Item()); }));
    connect(cmdTileModeChangeAllColor, &QPushButton::clicked, this, each([this] {
                int32_t c = 0;
                if (Show_Color_Dialog(c, this)) Set_Hatch_Color(d_.Attr, Layer(), Item(), c);
            }));
    connect(cmdSameMarkSet, &QPushButton::clicked, this, each([this] {
                // The first class's mark serves as the dialog's starting value. It is a copy, so
                // cancelling leaves that class as it was; only Set_Same_Mark writes to the item.
                Mark_Info m = d_.Attr.Classes[static_cast<size_t>(Current().First_Class)].Mark;
                if (Show_Mark_Dialog(m, this)) Set_Same_Mark(d_.Attr, Layer(), Item(), m);
            }));
    connect(cmdLineColor[0], &QPushButton::clicked, this, each([this] {
                int32_t c = 0;
                if (Show_Color_Dialog(c, this)) Set_Line_Color(d_.Attr, Layer(), Item(), c);
            }));
    connect(cmdLineColor[1], &QPushButton::clicked, this,
            each([this] { Copy_Paint_To_Lines(d_.Attr, Layer(), Item()); }));
    connect(cmdLineColor[2], &QPushButton::clicked, this, each([this] { Set_Line_Widths(d_.Attr, Layer(), Item()); }));

    connect(cmdFrequency, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        // The header and data lists are shared with cmdShowData below, so each button fills them
        // directly before Show_Message_List displays them.
        Frequency_Table(d_.Attr, Layer(), Item(), Message_List_Header, Message_List_Data);
        Show_Message_List("度数分布表", false);
    });
    connect(cmdShowData, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Data_Value_List(d_.Attr, Layer(), Item(), Message_List_Header, Message_List_Data);
        Show_Message_List(Get_Data_Title(d_.Attr, Item(), Layer()), false);
    });
    connect(cmdShowStatistics, &QPushButton::clicked, this, [this] {
        if (Ready()) Show_Message(Statistics_Text(d_.Attr, Layer(), Item()), "統計値", false);
    });
    connect(cmdCategorySort, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        const std::vector<std::string> names(Category_Sort_Names.begin(), Category_Sort_Names.end());
        // The answer is the position in Category_Sort_Names, which Sort_Categories takes as its
        // order code; a negative answer means nothing was chosen. Sorting can change every row, so
        // the whole panel is filled again rather than only the samples.
        const int32_t order = Select_from_List(6, names, "カテゴリーの並べ替え", 0);
        if (order < 0) return;
        Sort_Categories(d_.Attr, Layer(), Item(), order);
        SoloMode_Set();
    });
    connect(cmdCategorize, &QPushButton::clicked, this, &Solo_Mode_Panel::cmdCategorize_Click);
}

void Solo_Mode_Panel::Prepare_Class_Rows(int32_t n) {
    // Rows are only ever added, never deleted: with 5 rows present, n = 8 creates rows 5, 6 and 7,
    // and n = 4 creates none. Show_Class_Rows hides the surplus. The loop measures picPaintColor
    // alone, so all six row lists must grow together and keep the same length.
    for (int32_t i = static_cast<int32_t>(picPaintColor.size()); i < n; ++i) {
        const double y = 30 + i * Row_Twips;
        auto row_button = [this, i, y](int k, const char* base, std::vector<QPushButton*>& list, auto handler) {
            auto* b = Put<QPushButton>(picInnerContainer[k], Indexed(base, i), nullptr, 60, y, 600, 330);
            b->setFlat(true);
            // Qt leaves a child hidden when it is added to a parent that is already on screen, so
            // rows created later need an explicit show.
            b->show();
            list.push_back(b);
            connect(b, &QPushButton::clicked, this, [this, i, handler] { (this->*handler)(i); });
        };
        using H = void (Solo_Mode_Panel::*)(int);
        row_button(0, "picPaintColor", picPaintColor, static_cast<H>(&Solo_Mode_Panel::picPaintColor_Click));
        // The mark and line boxes turn yellow while their dialog is open.
        auto style_click = [this](int row, auto edit, QPushButton* marked = nullptr) {
            // The row is checked against the current item because boxes of an earlier item with
            // more classes still exist. The classes of an item lie in one run of the shared array
            // starting at First_Class: with First_Class 12, row 3 is Classes[15]. edit gets a
            // reference to that record, so what it writes is in the data at once.
            if (!Ready() || row >= Current().Class_Num) return;
            Class_Data& c = d_.Attr.Classes[static_cast<size_t>(Current().First_Class + row)];
            if (marked) marked->setStyleSheet("background-color: rgb(255,255,0)");
            edit(c);
            if (marked) marked->setStyleSheet(QString());
            Show_Class_Samples();
        };
        auto* h = Put<QPushButton>(picInnerContainer[1], Indexed("picHatch", i), nullptr, 60, y, 600, 330);
        auto* m = Put<QPushButton>(picInnerContainer[2], Indexed("picClassMark", i), nullptr, 60, y, 600, 330);
        auto* l = Put<QPushButton>(picInnerContainer[3], Indexed("picODLine", i), nullptr, 60, y, 600, 330);
        picHatch.push_back(h);
        picClassMark.push_back(m);
        picODLine.push_back(l);
        connect(h, &QPushButton::clicked, this,
                [this, i, style_click] { style_click(i, [this](Class_Data& c) { Show_Hatch_Dialog(c.Tile, this); }); });
        connect(m, &QPushButton::clicked, this, [this, i, m, style_click] {
            style_click(
                i,
                [this](Class_Data& c) {
                    // The dialog works on a copy, and only an accepted mark reaches the class.
                    Mark_Info copy = c.Mark;
                    if (!Show_Mark_Dialog(copy, this)) return;
                    c.Mark = copy;
                    Inner_Data_Setting& in = Current().Settings.ClassMark_Settings;
                    // An inner display mode of 1 is not kept together with a mark whose Kind is
                    // other than 0, so it falls back to 0. The setting belongs to the item, not to
                    // this class, which means one row's mark changes it for all rows. The user is
                    // told only when inner data is switched on.
                    if (copy.Kind != 0 && in.Inner_Mode == 1) {
                        in.Inner_Mode = 0;
                        if (in.Flag) Show_MsgBox("内部データの表示方法をペイントにしました。", 1);
                    }
                },
                m);
        });
        connect(l, &QPushButton::clicked, this, [this, i, l, style_click] {
            style_click(
                i, [this](Class_Data& c) { Show_LinePattern_Dialog(c.Line, this); }, l);
        });
        for (QPushButton* b : {h, m, l}) b->show();

        auto text_row = [this, i, y](int k, const char* base, std::vector<QLineEdit*>& list) {
            // Unlike the buttons, these boxes get no show() here: which bounds are visible depends
            // on class count and data type, and cboDivisionNumber_Click decides it. The panel
            // itself filters the events of every box, and the row number travels with the box as a
            // property.
            auto* e = Put<QLineEdit>(picValuCate[k], Indexed(base, i), nullptr, 0, y, 1400, 330);
            e->installEventFilter(this);
            e->setProperty("row", i);
            list.push_back(e);
            return e;
        };
        text_row(0, "txtDiv_val", txtDiv_val);
        text_row(1, "txtCategoryName", txtCategoryName)->setToolTip(U8("ドラッグして順序を入れ替えることができます。"));
    }
    // Runs even when no row was added, so the containers also shrink with a smaller n. The extra
    // 720 twips leave room below the last row, which a container that is too short would cut off.
    const int h = static_cast<int>(TwipsY(n * Row_Twips + 720));
    for (QWidget* c : picInnerContainer) c->resize(c->width(), h);
    for (QWidget* c : picValuCate) c->resize(c->width(), h);
}

void Solo_Mode_Panel::Show_Class_Rows(int32_t n) {
    // Creates nothing: Prepare_Class_Rows must have run for n first. One index serves the four
    // button lists because they have equal length. The bound and name boxes are left to the
    // callers.
    for (size_t i = 0; i < picPaintColor.size(); ++i) {
        const bool on = static_cast<int32_t>(i) < n;
        for (auto* list : {&picPaintColor, &picHatch, &picClassMark, &picODLine}) (*list)[i]->setVisible(on);
    }
    if (n > Visible_Rows) {
        // One scroll step is one row, so a class count three above Visible_Rows gives positions 0
        // to 3, and the last one brings the final row into view. setValue(0) moves the containers
        // back to the top through valueChanged.
        scrClass_UpDown->setMaximum(n - Visible_Rows);
        scrClass_UpDown->setValue(0);
        scrClass_UpDown->show();
    } else {
        scrClass_UpDown->hide();
        // Needed although the bar is hidden: without it, rows scrolled up under a longer list
        // would stay shifted out of sight with no bar to bring them back.
        scrClass_UpDown->setValue(0);
    }
    Show_Class_Samples();
}

void Solo_Mode_Panel::scrClass_UpDown_Change(int value) {
    // The offset is worked out from the whole value and converted to pixels once, so rounding
    // errors do not add up from step to step. All six containers move by the same amount, which
    // keeps samples, bounds and names on one line.
    const int y = -static_cast<int>(TwipsY(value * Row_Twips));
    for (QWidget* c : picInnerContainer) c->move(0, y);
    for (QWidget* c : picValuCate) c->move(0, y);
}

void Solo_Mode_Panel::Show_Class_Samples() {
    if (!Ready()) return;
    // Redraws only the boxes of the stored mode. The other columns may be out of date meanwhile;
    // they are refreshed when optP_H_W_Click switches to them, which is why that handler stores
    // the mode before calling here.
    switch (Current().Mapping_Mode) {
    case Solo_Mode::Paint:
        Show_Class_Paint_Boxes();
        Set_PaintBox_Pointers();
        break;
    case Solo_Mode::Hatch: Show_Class_Hatch_Boxes(); break;
    case Solo_Mode::Class_Symbol: Show_Class_Mark_Boxes(); break;
    case Solo_Mode::Line: Show_Class_Line_Boxes(); break;
    default: break;
    }
}

void Solo_Mode_Panel::Show_Class_Paint_Boxes() {
    const Data_Item& it = Current();
    // Limited by the class count and by the boxes built so far, since the data can have more
    // classes than the panel has rows at this moment. The other sample loops follow the same rule.
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picPaintColor.size()); ++i) {
        QPushButton* b = picPaintColor[static_cast<size_t>(i)];
        // Removes an icon left from the time the colour dialog was open, so that only the
        // background colour shows.
        b->setIcon(QIcon());
        Set_Back_Color(b, d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Color);
    }
}

namespace {

// Each class's record of one kind drawn into its box by the drawing engine.
template <class Record> void Show_Class_Boxes(const Attribute_Data& ad, const Data_Item& it,
                                              const std::vector<QPushButton*>& boxes, Record Class_Data::*field,
                                              void (*draw)(QImage&, const Record&, const Draw_Context&)) {
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(boxes.size()); ++i) {
        const Record& r = ad.Classes[static_cast<size_t>(it.First_Class + i)].*field;
        Show_Sample(boxes[static_cast<size_t>(i)], [&r, draw](QImage& img) { draw(img, r, Current_Draw_Context); });
    }
}

}  // namespace

void Solo_Mode_Panel::Show_Class_Hatch_Boxes() {
    // The member pointer selects the record and the function draws it. Both must name the same
    // record type, otherwise the template does not compile, so a wrong pairing cannot slip
    // through.
    Show_Class_Boxes(d_.Attr, Current(), picHatch, &Class_Data::Tile, Draw_Tile_Sample);
}

void Solo_Mode_Panel::Show_Class_Mark_Boxes() {
    Show_Class_Boxes(d_.Attr, Current(), picClassMark, &Class_Data::Mark, Draw_Mark_Sample);
}

void Solo_Mode_Panel::Show_Class_Line_Boxes() {
    Show_Class_Boxes(d_.Attr, Current(), picODLine, &Class_Data::Line, Draw_LinePattern_Sample);
    const int16_t shape = d_.Attr.Layers[static_cast<size_t>(Layer())].Shape;
    // Runs at every redraw of the line boxes, not just on entering the mode. The callback must
    // bear repetition and must not lead back to Show_Class_Samples in line mode, as that would
    // recurse without end.
    if (Class_Lines_Shown && (shape == Layer_Point || shape == Layer_Area)) Class_Lines_Shown();
}

void Solo_Mode_Panel::Set_PaintBox_Pointers() {
    if (!Ready()) return;
    const Data_Item& it = Current();
    const int16_t m = it.Settings.Paint_Settings.Color_Set;
    if (m < 0 || m > 3) return;
    // Uses the same test as picPaintColor_Click, so the cross cursor appears exactly on the boxes
    // whose click is accepted. An unknown colour set leaves the cursors as they are.
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picPaintColor.size()); ++i)
        picPaintColor[static_cast<size_t>(i)]->setCursor(Paint_Box_Settable(m, i, it.Class_Num) ? Qt::CrossCursor
                                                                                                : Qt::ArrowCursor);
}

void Solo_Mode_Panel::optP_H_W_Click(int index) {
    if (!Ready()) return;
    // Has to come before Show_Class_Samples, which picks the boxes to draw from the stored mode.
    Current().Mapping_Mode = Class_Option_Mode(index);
    QGroupBox* frames[4] = {framPaintMode, framHatchMode, framWordMode, framODMode};
    for (int k = 0; k < 4; ++k) frames[k]->setVisible(k == index);
    // Lines from an origin object: point and area layers only.
    const int16_t shape = d_.Attr.Layers[static_cast<size_t>(Layer())].Shape;
    const bool od = index == 3 && (shape == Layer_Point || shape == Layer_Area);
    cmdODArrowSet->setVisible(od);
    // Reported for true and false alike, so that the origin-object frame also disappears on
    // leaving the line mode or on a line layer.
    if (OD_Object_Shown) OD_Object_Shown(od);
    Show_Class_Samples();
    Changed();
}

void Solo_Mode_Panel::picPaintColor_Click(int i) {
    if (!Ready()) return;
    const Data_Item& it = Current();
    if (!Paint_Box_Settable(it.Settings.Paint_Settings.Color_Set, i, it.Class_Num)) return;
    // A copy for the dialog; the class keeps its colour until Set_Paint_Color runs. Cancelling
    // therefore only has to take the marking off the box.
    int32_t c = d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Color;
    QPushButton* box = picPaintColor[static_cast<size_t>(i)];
    Mark_Paint_Box(box, c);
    if (!Show_Color_Dialog(c, this)) {
        box->setIcon(QIcon());
        return;
    }
    Set_Paint_Color(d_.Attr, Layer(), Item(), i, c, Gradation_Anchor);
    // All boxes are repainted, not just box i, because in a gradation one chosen colour can alter
    // those of other classes.
    Show_Class_Paint_Boxes();
}

void Solo_Mode_Panel::cmdCategorize_Click() {
    if (!Ready()) return;
    std::string problems;
    // Any result other than 0 stops the action before the user is asked to confirm. The text in
    // problems is not shown; the box gives one general message.
    if (Check_Mapping_Condition(d_.Attr, d_.Styles->Default_Line_Pattern, problems) != 0) {
        MsgBox("階級区分が不正です。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (MsgBox("現在の階級区分により区分したカテゴリーデータをデータ項目に追加します。", Box_Buttons::Yes_No) !=
        Box_Answer::Yes)
        return;
    const Attribute_Env env{&d_.Map, d_.Styles,
                            static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    // Kept in a local because the callback below may change what is current, while the closing
    // message must still speak of the layer that received the item.
    const int32_t L = Layer();
    const int32_t made = Make_Category_Item(d_.Attr, env, L, Item());
    // A negative index means no item was made, so neither the callback nor the message follows.
    if (made < 0) return;
    if (Data_Items_Changed) Data_Items_Changed();
    MsgBox(Category_Item_Added_Text(d_.Attr, L, made));
}

void Solo_Mode_Panel::txtCategoryName_DragDrop(int j, int source) {
    if (!Ready() || Current().Data_Type != Data_Category) return;
    Move_Category(d_.Attr, Layer(), Item(), source, j);
    const Data_Item& it = Current();
    // Moving one category can shift all those between the two places, so every name is written
    // anew from the data instead of swapping two texts.
    for (int32_t k = 0; k < it.Class_Num && k < static_cast<int32_t>(txtCategoryName.size()); ++k)
        txtCategoryName[static_cast<size_t>(k)]->setText(
            U(d_.Attr.Classes[static_cast<size_t>(it.First_Class + k)].Name));
    Show_Class_Samples();
}

void Solo_Mode_Panel::cboClassifyMethod_Click(int method) {
    if (filling_ || !Ready()) return;
    // Standard deviation locks the count combo. It is opened for the newly chosen method, and
    // Apply_Class_Division locks it again if that method is standard deviation.
    cboDivisionNumber->setEnabled(true);
    if (!Change_Class_Method(d_.Attr, Layer(), Item(), method, Row_Areas())) {
        Show_MsgBox("点・線形状レイヤでは面積分位数は使えません。", 1);
        // A refused method is not left standing in the combo: the stored one is put back, with
        // filling_ set so that the handlers ignore the step.
        filling_ = true;
        cboClassifyMethod->setCurrentIndex(Current().Class_Method);
        filling_ = false;
        return;
    }
    Apply_Class_Division();
    Changed();
}

void Solo_Mode_Panel::Apply_Class_Division() {
    const Data_Item& it = Current();
    if (it.Class_Method == Class_Std_Dev) {
        // Six classes: the count combo shows "6" and runs the count change.
        cboDivisionNumber->setCurrentIndex(4);
        // Called by hand because setCurrentIndex sends no activated. Index 4 gives 4 + 2 = 6
        // classes. The call ends in Changed, so choosing this method runs Changed twice.
        cboDivisionNumber_Click(4);
        cboDivisionNumber->setEnabled(false);
    }
    const Data_Item& now = Current();
    // n classes have n - 1 bounds: six classes fill boxes 0 to 4. Only the free method lets the
    // user type bounds; the others show calculated values.
    for (int32_t i = 0; i + 1 < now.Class_Num && i < static_cast<int32_t>(txtDiv_val.size()); ++i) {
        txtDiv_val[static_cast<size_t>(i)]->setEnabled(now.Class_Method == Class_Free);
        txtDiv_val[static_cast<size_t>(i)]->setText(
            U(Value_Box_Text(d_.Attr, Layer(), Item(), Value_Box::Class_Bound, i)));
    }
}

void Solo_Mode_Panel::cboDivisionNumber_Click(int index) {
    if (filling_ || !Ready() || index < 0) return;
    // The list starts at two classes, so index 0 means 2. The rows are prepared before the data
    // changes, so that Show_Class_Rows finds enough boxes.
    const int32_t n = index + 2;
    Prepare_Class_Rows(n);
    if (Current().Data_Type == Data_Numeric) {
        Change_Class_Number(d_.Attr, *d_.Styles, Layer(), Item(), n, Row_Areas());
        if (Current().Settings.Paint_Settings.Color_Set != 2) Gradation_Anchor = -1;
    }
    // Read back from the item instead of using n: an item that is not numeric keeps its own class
    // count, whatever the combo says.
    const int32_t count = Current().Class_Num;
    Show_Class_Rows(count);
    for (size_t i = 0; i < txtDiv_val.size(); ++i) {
        // The last bound is count - 2, so 5 classes show boxes 0 to 3. The comparison is signed on
        // purpose: a single class gives -1 and shows none, where an unsigned value would wrap
        // round and show them all. Category items have no bounds.
        const bool used = static_cast<int32_t>(i) <= count - 2 && Current().Data_Type == Data_Numeric;
        txtDiv_val[i]->setVisible(used);
        if (used) {
            txtDiv_val[i]->setText(
                U(Value_Box_Text(d_.Attr, Layer(), Item(), Value_Box::Class_Bound, static_cast<int32_t>(i))));
            txtDiv_val[i]->setEnabled(Current().Class_Method == Class_Free);
        }
    }
    Changed();
}

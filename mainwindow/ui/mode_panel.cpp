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
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "styles/style_presets.h"

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }
QString U8(const char* s) { return QString::fromUtf8(s); }
QString Name(const char* base, int i) { return QString("%1[%2]").arg(base).arg(i); }

constexpr int Row_Twips = 360;
constexpr int Visible_Rows = 10;

QColor Rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

template <class T> T* Make(QWidget* parent, const QString& name, double x, double y, double w, double h) {
    T* t = new T(parent);
    t->setObjectName(name);
    Place_Twips(t, x, y, w, h);
    return t;
}

QRadioButton* Radio(QWidget* parent, QButtonGroup* g, const QString& name, const char* caption, int id, double x,
                    double y, double w) {
    auto* r = Make<QRadioButton>(parent, name, x, y, w, 270);
    r->setText(U8(caption));
    g->addButton(r, id);
    return r;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, double x, double y, double w, double h) {
    auto* g = Make<QGroupBox>(parent, name, x, y, w, h);
    g->setTitle(U8(caption));
    return g;
}

QPushButton* Button(QWidget* parent, const QString& name, const char* caption, double x, double y, double w,
                    double h = 330) {
    auto* b = Make<QPushButton>(parent, name, x, y, w, h);
    b->setText(U8(caption));
    return b;
}

QLabel* Label(QWidget* parent, const char* caption, double x, double y, double w) {
    auto* l = new QLabel(U8(caption), parent);
    Place_Twips(l, x, y, w, 255);
    return l;
}

// Unchecks every button of an exclusive group.
void Clear_Group(const std::vector<QRadioButton*>& buttons) {
    for (QRadioButton* b : buttons) {
        QButtonGroup* g = b->group();
        if (g) g->setExclusive(false);
        b->setChecked(false);
        if (g) g->setExclusive(true);
    }
}
template <size_t N> void Clear_Group(const std::array<QRadioButton*, N>& a) {
    Clear_Group(std::vector<QRadioButton*>(a.begin(), a.end()));
}

// A sample drawn into a button's face.
void Show_Sample(QPushButton* b, const std::function<void(QImage&)>& draw) {
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    draw(img);
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

void Set_Back_Color(QWidget* w, int32_t c) {
    w->setStyleSheet(QString("background-color: %1; border: 1px solid gray").arg(Rgb(c).name()));
}

// The mark of the paint box being set: a light grey circle drawn with the
// exclusive-or pen over the box's colour, a third of its height in radius.
void Mark_Paint_Box(QPushButton* b, int32_t colour) {
    QImage img(b->size(), QImage::Format_RGB32);
    img.fill(Rgb(colour));
    QPainter p(&img);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(192, 192, 192), 2));
    const double r = img.height() / 3.0;
    p.drawEllipse(QPointF(img.width() / 2.0, img.height() / 2.0), r, r);
    p.end();
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

// The drag of a category name box carries its row.
const char* const Category_Row_Format = "application/x-zorvela-category-row";

}  // namespace

Solo_Mode_Panel::Solo_Mode_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("SoloModePanel");
    tabSoloMode = new QTabWidget(this);
    tabSoloMode->setObjectName("tabSoloMode");
    Place_Twips(tabSoloMode, 0, 0, 5220, 5100);
    const char* pages[3] = {"階級区分", "記号", "等値線"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(Name("tabSoloModePage", i));
        tabSoloMode->addTab(page, U8(pages[i]));
    }
    Build_Class_Page(tabSoloMode->widget(0));
    Build_Symbol_Page(tabSoloMode->widget(1));
    Build_Isoline_Page(tabSoloMode->widget(2));
    connect(tabSoloMode->tabBar(), &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab != tabSoloMode->currentIndex()) tabSoloMode_Click(tab);
    });
    connect(tabSoloMode, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!filling_ && Ready()) tabSoloMode_Click(tab);
    });
}

// ---- building ----------------------------------------------------------------------------

void Solo_Mode_Panel::Build_Class_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    const char* modes[4] = {"ペイント", "ハッチ", "階級記号", "線"};
    for (int i = 0; i < 4; ++i) optP_H_W[i] = Radio(p, g, Name("optP_H_W", i), modes[i], i, 60 + i * 1200, 60, 1150);
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optP_H_W_Click(id);
    });

    framDivNum = Make<QFrame>(p, "framDivNum", 60, 390, 5040, 390);
    cboClassifyMethod = Make<QComboBox>(framDivNum, "cboClassifyMethod", 0, 30, 1600, 330);
    for (const char* m : {"自由設定", "分位数", "面積分位数", "標準偏差", "等間隔"}) cboClassifyMethod->addItem(U8(m));
    Label(framDivNum, "階級数", 1720, 70, 700);
    cboDivisionNumber = Make<QComboBox>(framDivNum, "cboDivisionNumber", 2400, 30, 900, 330);
    connect(cboClassifyMethod, &QComboBox::activated, this, &Solo_Mode_Panel::cboClassifyMethod_Click);
    connect(cboDivisionNumber, &QComboBox::activated, this, &Solo_Mode_Panel::cboDivisionNumber_Click);

    const double top = 840, rows_h = Visible_Rows * Row_Twips + 60;
    framClassNum = Group(p, "framClassNum", "", 60, top - 60, 1500, rows_h + 60);
    framCategoryName = Group(p, "framCategoryName", "", 60, top - 60, 1500, rows_h + 60);
    QGroupBox* value_frames[2] = {framClassNum, framCategoryName};
    for (int k = 0; k < 2; ++k) {
        auto* view = Make<QWidget>(value_frames[k], Name("picValuCateView", k), 30, 60, 1440, rows_h - 30);
        picValuCate[k] = Make<QWidget>(view, Name("picValuCate", k), 0, 0, 1440, 720);
    }
    scrClass_UpDown = Make<QScrollBar>(p, "scrClass_UpDown", 1580, top, 240, rows_h - 60);
    scrClass_UpDown->setOrientation(Qt::Vertical);
    scrClass_UpDown->hide();
    connect(scrClass_UpDown, &QScrollBar::valueChanged, this, &Solo_Mode_Panel::scrClass_UpDown_Change);
    // A scroll by the user leaves the focus on the drawing button.
    connect(scrClass_UpDown, &QScrollBar::actionTriggered, this, [this] {
        auto* go = window()->findChild<QPushButton*>("cmdPrintGo");
        if (go && go->isEnabled() && go->isVisible()) go->setFocus();
    });

    framPaintMode = Group(p, "framPaintMode", "", 1860, top - 60, 3240, rows_h + 60);
    framHatchMode = Group(p, "framHatchMode", "", 1860, top - 60, 3240, rows_h + 60);
    framWordMode = Group(p, "framWordMode", "", 1860, top - 60, 3240, rows_h + 60);
    framODMode = Group(p, "framODMode", "", 1860, top - 60, 3240, rows_h + 60);
    QGroupBox* mode_frames[4] = {framPaintMode, framHatchMode, framWordMode, framODMode};
    for (int k = 0; k < 4; ++k) {
        auto* view = Make<QWidget>(mode_frames[k], Name("picInnerContainerView", k), 30, 60, 720, rows_h - 30);
        picInnerContainer[k] = Make<QWidget>(view, Name("picInnerContainer", k), 0, 0, 720, 720);
        mode_frames[k]->hide();
    }
    auto* cs = new QButtonGroup(framPaintMode);
    const char* sets[4] = {"２色グラデーション", "３色グラデーション", "単独設定", "複数グラデーション"};
    for (int i = 0; i < 4; ++i)
        optColorSet[i] = Radio(framPaintMode, cs, Name("optColorSet", i), sets[i], i, 840, 120 + i * 330, 2340);
    connect(cs, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optColorSet_Click(id);
    });
    const char* hatch[4] = {"ペイントモードの色をコピー", "すべてベタ塗りにする", "ペイントモードの色を内部色に設定",
                            "既定パターン"};
    for (int i = 0; i < 4; ++i) {
        QWidget* owner = i == 2 ? framWordMode : framHatchMode;
        const int row = i == 2 ? 0 : (i == 3 ? 2 : i);
        cmdCopyPaint_Hatch[i] = Button(owner, Name("cmdCopyPaint_Hatch", i), hatch[i], 840, 120 + row * 390, 2340);
    }
    cmdTileModeChangeAllColor =
        Button(framHatchMode, "cmdTileModeChangeAllColor", "全色変更", 840, 120 + 3 * 390, 2340);
    cmdSameMarkSet = Button(framWordMode, "cmdSameMarkSet", "同一記号に設定", 840, 120 + 390, 2340);
    const char* lines[3] = {"全色変更", "ペイントモードの色をコピー", "線幅自動設定"};
    // Below the line buttons the main window's origin-object frame shows
    // when lines start from an object.
    for (int i = 0; i < 3; ++i)
        cmdLineColor[i] = Button(framODMode, Name("cmdLineColor", i), lines[i], 840, 120 + i * 360, 2340);
    cmdODArrowSet = Button(framODMode, "cmdODArrowSet", "矢印設定", 840, 120 + 3 * 360, 2340);
    connect(cmdODArrowSet, &QPushButton::clicked, this, [this] {
        if (Ready() && OD_Arrow_Clicked) OD_Arrow_Clicked();
    });
    cmdInnerData[2] = Button(framWordMode, "cmdInnerData[2]", "内部データ（設定なし）", 840, 120 + 2 * 390, 2340);
    connect(cmdInnerData[2], &QPushButton::clicked, this, [this] { cmdInnerData_Click(2); });

    // The layer's point mark (point layers) in the paint and hatch frames.
    QGroupBox* mark_owners[2] = {framPaintMode, framHatchMode};
    const double mark_top[2] = {1480, 1640};
    for (int k = 0; k < 2; ++k) {
        framPointShapeMark[k] =
            Make<QGroupBox>(mark_owners[k], Name("framPointShapeMark", k), 840, mark_top[k], 2340, 500);
        framPointShapeMark[k]->setTitle(U8("表示記号設定"));
        picPoinsShape[k] = Button(framPointShapeMark[k], Name("picPoinsShape", k), "", 120, 180, 900, 300);
        connect(picPoinsShape[k], &QPushButton::clicked, this, [this] {
            if (!Ready()) return;
            if (Show_Mark_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark, this)) Show_Point_Marks();
        });
    }
    // The width and line ends of the line objects (line layers).
    FramePaintModeMaxSize = Group(framPaintMode, "FramePaintModeMaxSize", "線オブジェクトサイズ", 840, 1440, 2340, 700);
    txtLineObjectSize = Number(FramePaintModeMaxSize, Value_Box::Line_Object_Size, 0, 120, 240, 700);
    txtLineObjectSize->setObjectName("txtLineObjectSize");
    Label(FramePaintModeMaxSize, "％", 840, 280, 240);
    cmdLineShapeEdgePattern[0] =
        Button(FramePaintModeMaxSize, Name("cmdLineShapeEdgePattern", 0), "線端・中間点接合設定", 1080, 240, 1200);
    connect(cmdLineShapeEdgePattern[0], &QPushButton::clicked, this, [this] {
        if (Ready()) Show_Line_Edge_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark.Frame, this);
    });
    for (QWidget* w : {static_cast<QWidget*>(framPointShapeMark[0]), static_cast<QWidget*>(framPointShapeMark[1]),
                       static_cast<QWidget*>(FramePaintModeMaxSize)})
        w->hide();

    cmdModeHelp[0] = Button(p, Name("cmdModeHelp", 0), "ヘルプ", 4320, 420, 780);
    cmdModeHelp[1] = Button(framDivNum, Name("cmdModeHelp", 1), "ヘルプ", 3420, 30, 780);
    for (int i : {0, 1})
        connect(cmdModeHelp[i], &QPushButton::clicked, this, [this, i] { Show_Help(window(), Mode_Help_Topic(i)); });

    const double b = 2100;
    cmdFrequency = Button(framPaintMode->parentWidget(), "cmdFrequency", "度数分布表", 2700, top + b + 240, 2400, 300);
    cmdCategorize = Button(p, "cmdCategorize", "カテゴリーデータ化", 2700, top + b + 570, 2400, 300);
    cmdCategorySort = Button(p, "cmdCategorySort", "並べ替え", 2700, top + b + 570, 2400, 300);
    cmdShowData = Button(p, "cmdShowData", "データ値表示", 2700, top + b + 900, 2400, 300);
    cmdShowStatistics = Button(p, "cmdShowStatistics", "統計値表示", 2700, top + b + 1230, 2400, 300);
    cmdShowStatistics->setToolTip(U8("データ項目の合計値などを表示します"));
    for (QWidget* w : {static_cast<QWidget*>(cmdFrequency), static_cast<QWidget*>(cmdCategorize),
                       static_cast<QWidget*>(cmdCategorySort), static_cast<QWidget*>(cmdShowData),
                       static_cast<QWidget*>(cmdShowStatistics)})
        w->raise();

    // The style buttons.
    auto each = [this](auto f) {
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
            each([this] { Set_Default_Hatches(d_.Attr, Program_Style_Presets, Layer(), Item()); }));
    connect(cmdTileModeChangeAllColor, &QPushButton::clicked, this, each([this] {
                int32_t c = 0;
                if (Show_Color_Dialog(c, this)) Set_Hatch_Color(d_.Attr, Layer(), Item(), c);
            }));
    connect(cmdSameMarkSet, &QPushButton::clicked, this, each([this] {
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
        const int32_t order = Select_from_List(6, names, "カテゴリーの並べ替え", 0);
        if (order < 0) return;
        Sort_Categories(d_.Attr, Layer(), Item(), order);
        SoloMode_Set();
    });
    connect(cmdCategorize, &QPushButton::clicked, this, &Solo_Mode_Panel::cmdCategorize_Click);
}

void Solo_Mode_Panel::Build_Symbol_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    const char* modes[3] = {"記号の大きさ", "記号の数", "記号の回転"};
    for (int i = 0; i < 3; ++i)
        optMark_Block[i] = Radio(p, g, Name("optMark_Block", i), modes[i], i, 60 + i * 1700, 60, 1650);
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optMark_Block_Click(id);
    });
    framMarkSet = Group(p, "framMarkSet", "", 60, 330, 5040, 1020);
    picMark = Button(framMarkSet, "picMark", "", 840, 60, 900, 900);
    connect(picMark, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Data_Item& it = Current();
        const int32_t mode = it.Mapping_Mode;
        if (!Show_Mark_Dialog(Symbol_Mark(it, mode), this)) return;
        Symbol_Mark_Chosen(it, mode, !framMinusColor->isHidden());
        Show_Mode_Samples();
    });
    framMinusColor = Group(framMarkSet, "framMinusColor", "負の値の内部色", 1260, 60, 1500, 900);
    picMinusColor = Button(framMinusColor, "picMinusColor", "", 300, 300, 900, 480);
    connect(picMinusColor, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Data_Item& it = Current();
        Tile_Pattern* fill = Negative_Fill(it, it.Mapping_Mode);
        if (!fill) return;
        if (Negative_Fill_By_Colour(it, it.Mapping_Mode)) {
            int32_t c = fill->Line.Main.Color;
            if (Show_Color_Dialog(c, this)) Set_Negative_Colour(*fill, c);
        } else {
            Show_Hatch_Dialog(*fill, this);
        }
        Show_Mode_Samples();
    });
    cmdStayMark = Button(framMarkSet, "cmdStayMark", "非3Dモード時の記号設定", 2880, 360, 2100);
    cmdInnerData[0] = Button(framMarkSet, "cmdInnerData[0]", "内部データ（設定なし）", 2880, 660, 2100);
    connect(cmdInnerData[0], &QPushButton::clicked, this, [this] { cmdInnerData_Click(0); });
    connect(cmdStayMark, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        if (Show_Mark_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark, this)) Show_Point_Marks();
    });

    // Symbol sizes of line layers are line widths.
    framLineShape = Group(p, "framLineShape", "", 60, 330, 5040, 1020);
    framLineShapeSet = Group(framLineShape, "framLineShapeSet", "", 600, 60, 2880, 900);
    Label(framLineShapeSet, "最大線幅", 120, 120, 1000);
    cboLineShapeSize = Make<QComboBox>(framLineShapeSet, "cboLineShapeSize", 120, 420, 780, 330);
    cboLineShapeSize->setEditable(true);
    for (const std::string& t : Line_Shape_Size_Items()) cboLineShapeSize->addItem(U(t));
    cboLineShapeSize->installEventFilter(this);
    connect(cboLineShapeSize, &QComboBox::activated, this, [this] {
        if (Ready()) Set_Line_Shape_Size(Current(), cboLineShapeSize->currentText().toStdString());
    });
    Label(framLineShapeSet, "％", 930, 460, 240);
    picLineShapeColor = Button(framLineShapeSet, "picLineShapeColor", "", 1200, 420, 540);
    connect(picLineShapeColor, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        int32_t c = Current().Settings.Size_Settings.Mark.Fill.Line.Main.Color;
        if (!Show_Color_Dialog(c, this)) return;
        Set_Line_Shape_Colour(Current(), c);
        Set_Back_Color(picLineShapeColor, c);
    });
    cmdLineShapeEdgePattern[1] =
        Button(framLineShapeSet, Name("cmdLineShapeEdgePattern", 1), "線端設定", 1860, 420, 900);
    connect(cmdLineShapeEdgePattern[1], &QPushButton::clicked, this, [this] {
        if (Ready()) Show_Line_Edge_Dialog(Current().Settings.Size_Settings.Mark.Frame, this);
    });
    framMinusColorLine = Group(framLineShape, "framMinusColorLine", "負の値の線色", 3120, 60, 1800, 900);
    picMinusColorLine = Button(framMinusColorLine, "picMinusColorLine", "", 300, 420, 900);
    connect(picMinusColorLine, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        int32_t c = Current().Settings.Size_Settings.Negative_Tile.Line.Main.Color;
        if (!Show_Color_Dialog(c, this)) return;
        Set_Negative_Line_Colour(Current(), c);
        Set_Back_Color(picMinusColorLine, c);
    });
    framLineShape->hide();

    framMark = Group(p, "framMark", "", 60, 1380, 5040, 3300);
    for (int i = 0; i < 5; ++i) {
        const std::string caption = "凡例値" +
                                    std::string(i == 0   ? "１"
                                                : i == 1 ? "２"
                                                : i == 2 ? "３"
                                                : i == 3 ? "４"
                                                         : "５") +
                                    "：";
        auto* l = new QLabel(U(caption), framMark);
        Place_Twips(l, 120, 300 + i * 390, 1000, 255);
        txtCircleModeHanVal[i] = Number(framMark, Value_Box::Size_Legend, i, 1140, 260 + i * 390, 1500);
        txtCircleModeHanVal[i]->setObjectName(Name("txtCircleModeHanVal", i));
    }
    auto* mg = new QButtonGroup(framMark);
    optCircleModeMaxValue[0] =
        Radio(framMark, mg, Name("optCircleModeMaxValue", 0), "データ項目の最大値", 0, 2800, 300, 2100);
    optCircleModeMaxValue[1] = Radio(framMark, mg, Name("optCircleModeMaxValue", 1), "ユーザ設定", 1, 2800, 630, 2100);
    txtCircleModeMaxValue = Number(framMark, Value_Box::Size_Max, 0, 2800, 960, 2000);
    txtCircleModeMaxValue->setObjectName("txtCircleModeMaxValue");
    connect(mg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on || !Ready()) return;
        Change_Size_Max_Mode(Current(), static_cast<int16_t>(id));
        txtCircleModeMaxValue->setEnabled(id == 1);
        txtCircleModeMaxValue->setStyleSheet(id == 1 ? "color: black" : "color: rgb(128,128,128)");
        txtCircleModeMaxValue->setText(U(General_Number_Text(Current().Settings.Size_Settings.Max_Value)));
    });

    framBlock = Group(p, "framBlock", "", 60, 1380, 5040, 3300);
    Label(framBlock, "１記号当たりの値", 120, 300, 1800);
    txtBlock_Value = Number(framBlock, Value_Box::Block_Value, 0, 1980, 260, 1800);
    txtBlock_Value->setObjectName("txtBlock_Value");
    auto* ag = new QButtonGroup(framBlock);
    const char* arr[3] = {"ブロック", "縦", "横"};
    for (int i = 0; i < 3; ++i)
        optBlockArrange[i] = Radio(framBlock, ag, Name("optBlockArrange", i), arr[i], i, 120 + i * 1300, 700, 1250);
    auto* hg = new QButtonGroup(framBlock);
    const char* has[2] = {"非表示", "表示"};
    for (int i = 0; i < 2; ++i)
        optBlockHasu[i] = Radio(framBlock, hg, Name("optBlockHasu", i), has[i], i, 120 + i * 1300, 1060, 1250);
    cboBlockOverlap = Make<QComboBox>(framBlock, "cboBlockOverlap", 120, 1420, 2000, 330);
    for (const char* o : {"少し離す", "ぴったり", "1/4重ねる", "1/2重ねる", "3/4重ねる"})
        cboBlockOverlap->addItem(U8(o));
    connect(ag, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Count_Settings.Arrangement = static_cast<int16_t>(id);
    });
    connect(hg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Count_Settings.Remainder = static_cast<int16_t>(id);
    });
    connect(cboBlockOverlap, &QComboBox::activated, this, [this](int i) {
        if (Ready()) Current().Settings.Count_Settings.Overlap = i;
    });

    framTurn = Group(p, "framTurn", "", 60, 1380, 5040, 3300);
    auto* tg = new QButtonGroup(framTurn);
    optTurnDirection[0] = Radio(framTurn, tg, Name("optTurnDirection", 0), "反時計回り", 0, 120, 300, 1800);
    optTurnDirection[1] = Radio(framTurn, tg, Name("optTurnDirection", 1), "時計回り", 1, 2000, 300, 1800);
    Label(framTurn, "一周の値：", 120, 700, 1200);
    txtOneTurnValue = Number(framTurn, Value_Box::Turn_Value, 0, 1380, 660, 1800);
    txtOneTurnValue->setObjectName("txtOneTurnValue");
    connect(tg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Turn_Settings.Direction = id;
    });
}

void Solo_Mode_Panel::Build_Isoline_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    const char* kinds[4] = {"等間隔", "一つずつ入力", "ペイントモードで塗分け", "ハッチモードで塗分け"};
    for (int i = 0; i < 4; ++i)
        optContorInterval[i] =
            Radio(p, g, Name("optContorInterval", i), kinds[i], i, 60 + (i % 2) * 2250, 60 + (i / 2) * 300, 2200);
    cmdModeHelp[6] = Button(p, Name("cmdModeHelp", 6), "ヘルプ", 4560, 60, 540);
    connect(cmdModeHelp[6], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(6)); });
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optContorInterval_Click(id);
    });
    chkDraw_in_Polygon_F = Make<QCheckBox>(p, "chkDraw_in_Polygon_F", 60, 700, 2500, 270);
    chkDraw_in_Polygon_F->setText(U8("ポリゴン内部のみ"));
    chkContourSpline = Make<QCheckBox>(p, "chkContourSpline", 2560, 700, 1400, 270);
    chkContourSpline->setText(U8("スプライン"));
    cboContourDetail = Make<QComboBox>(p, "cboContourDetail", 3960, 670, 1140, 330);
    for (const char* l : {"最も細かい", "細かい", "標準", "粗い", "最も粗い"}) cboContourDetail->addItem(U8(l));
    connect(chkDraw_in_Polygon_F, &QCheckBox::clicked, this, [this](bool on) {
        if (Ready()) Current().Settings.Contour_Settings.Inside_Only = on;
    });
    connect(chkContourSpline, &QCheckBox::clicked, this, [this](bool on) {
        if (Ready()) Current().Settings.Contour_Settings.Spline = on;
    });
    connect(cboContourDetail, &QComboBox::activated, this, [this](int i) {
        if (Ready()) Current().Settings.Contour_Settings.Density = i - 1;
    });

    auto line_box = [this](QWidget* parent, QPushButton*& box, const QString& name, double x, double y,
                           std::function<Line_Pattern&()> pattern) {
        box = Button(parent, name, "", x, y, 1200, 300);
        connect(box, &QPushButton::clicked, this, [this, box, pattern] {
            if (!Ready()) return;
            box->setStyleSheet("background-color: rgb(255,255,0)");
            Show_LinePattern_Dialog(pattern(), this);
            box->setStyleSheet(QString());
            Show_Mode_Samples();
            Changed();
        });
    };
    framRegular = Group(p, "framRegular", "", 60, 1080, 5040, 3300);
    const char* heads[2] = {"通常の等値線", "上のうち強調する等値線"};
    for (int k = 0; k < 2; ++k) {
        Label(framRegular, heads[k], 120, 120 + k * 1000, 2600);
        const char* parts[3] = {"下限値", "上限値", "間隔"};
        for (int j = 0; j < 3; ++j) {
            Label(framRegular, parts[j], 120 + j * 1300, 420 + k * 1000, 1200);
            const int idx = k * 3 + j;
            txtContourVal[idx] =
                Number(framRegular, Value_Box::Contour_Value, idx, 120 + j * 1300, 680 + k * 1000, 1200);
            txtContourVal[idx]->setObjectName(Name("txtContourVal", idx));
        }
    }
    auto lines = [this]() -> Contour_Line_Set& { return Current().Settings.Contour_Settings.Lines; };
    line_box(framRegular, picConLinePat[0], Name("picConLinePat", 0), 3800, 680,
             [this, lines]() -> Line_Pattern& { return lines().Line; });
    line_box(framRegular, picConLinePat[1], Name("picConLinePat", 1), 3800, 1680,
             [this, lines]() -> Line_Pattern& { return lines().Emphasis_Line; });
    Label(framRegular, "上のうち一本だけさらに強調する", 120, 2120, 3600);
    txtEXContourval = Number(framRegular, Value_Box::Strong_Contour, 0, 120, 2400, 1500);
    txtEXContourval->setObjectName("txtEXContourval");
    line_box(framRegular, picConLinePat[2], Name("picConLinePat", 2), 3800, 2400,
             [this, lines]() -> Line_Pattern& { return lines().Strong_Line; });

    framIrregular = Group(p, "framIrregular", "", 60, 1080, 5040, 3300);
    for (int i = 0; i < 10; ++i) {
        const double x = 120 + (i / 5) * 2500, y = 120 + (i % 5) * 390;
        txtIrContourval[i] = Number(framIrregular, Value_Box::Single_Contour, i, x, y, 1100);
        txtIrContourval[i]->setObjectName(Name("txtIrContourval", i));
        line_box(framIrregular, picIrLine_Pat[i], Name("picIrLine_Pat", i), x + 1160, y, [this, i]() -> Line_Pattern& {
            return Current().Settings.Contour_Settings.Single_Line[static_cast<size_t>(i)];
        });
    }
    cmdGet_ClassValue = Button(framIrregular, "cmdGet_ClassValue", "階級区分の値を取得", 120, 2200, 2600);
    connect(cmdGet_ClassValue, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Class_Bounds_To_Isolines(d_.Attr, Layer(), Item());
        for (int i = 0; i < 10; ++i)
            txtIrContourval[i]->setText(U(Value_Box_Text(d_.Attr, Layer(), Item(), Value_Box::Single_Contour, i)));
        Changed();
    });

    framContourPaintHatch = Group(p, "framContourPaintHatch", "", 60, 1080, 5040, 3300);
    Label(framContourPaintHatch, "通常の等値線", 120, 120, 2600);
    line_box(framContourPaintHatch, picConLinePat[3], Name("picConLinePat", 3), 120, 420,
             [this, lines]() -> Line_Pattern& { return lines().Line; });
    for (QWidget* w : {static_cast<QWidget*>(framRegular), static_cast<QWidget*>(framIrregular),
                       static_cast<QWidget*>(framContourPaintHatch)})
        w->hide();
}

QLineEdit* Solo_Mode_Panel::Number(QWidget* parent, Value_Box kind, int32_t index, double x, double y, double w) {
    auto* e = new QLineEdit(parent);
    Place_Twips(e, x, y, w, 330);
    e->installEventFilter(this);
    numbers_.push_back({e, kind, index});
    return e;
}

// ---- state --------------------------------------------------------------------------------

bool Solo_Mode_Panel::Ready() const {
    const Attribute_Data& ad = d_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    if (ad.Data_Source_State == Source_None || L < 0 || L >= ad.Data_Info.Layer_Num) return false;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    return ly.Current_Item >= 0 && ly.Current_Item < ly.Item_Num;
}
int32_t Solo_Mode_Panel::Layer() const { return d_.Attr.Data_Info.Current_Layer; }
int32_t Solo_Mode_Panel::Item() const { return d_.Attr.Layers[static_cast<size_t>(Layer())].Current_Item; }
Data_Item& Solo_Mode_Panel::Current() { return Get_Item_Ref(d_.Attr, Item(), Layer()); }

std::vector<float> Solo_Mode_Panel::Row_Areas() const {
    const Layer_Data& ly = d_.Attr.Layers[static_cast<size_t>(Layer())];
    std::vector<float> a;
    if (ly.Shape != Layer_Area) return a;
    a.reserve(static_cast<size_t>(ly.Object_Num));
    for (int32_t r = 0; r < ly.Object_Num; ++r) a.push_back(Get_LayerObject_Area(d_.Attr, d_.Map, r, Layer()));
    return a;
}

void Solo_Mode_Panel::Changed() {
    if (Update_Setting_Buttons) Update_Setting_Buttons();
}

// ---- filling --------------------------------------------------------------------------------

void Solo_Mode_Panel::Data_Item_Chosen(int32_t index) {
    if (!Ready()) return;
    Layer_Data& ly = d_.Attr.Layers[static_cast<size_t>(Layer())];
    if (index >= 0 && index < ly.Item_Num) ly.Current_Item = index;
    const Data_Item& it = Current();
    const std::array<bool, 3> pages = Solo_Pages_Available(it.Mode_Enable);
    for (int i = 0; i < 3; ++i) tabSoloMode->setTabEnabled(i, pages[static_cast<size_t>(i)]);
    if (pages[1])
        for (int i = 0; i < 3; ++i) optMark_Block[i]->setEnabled(Mode_Allowed(it.Mode_Enable, Symbol_Option_Mode(i)));
    filling_ = true;
    tabSoloMode->setCurrentIndex(Solo_Page_Of_Mode(it.Mapping_Mode));
    filling_ = false;
    Changed();
    SoloMode_Set();
}

void Solo_Mode_Panel::SoloMode_Set() {
    if (!Ready()) return;
    const Data_Item it = Current();
    if (it.Data_Type == Data_String) {
        tabSoloMode->hide();
        return;
    }
    tabSoloMode->show();
    if (it.Valid_Num == 0) return;
    const int32_t L = Layer(), I = Item();
    const int32_t n = it.Class_Num;
    const bool category = it.Data_Type == Data_Category;
    Prepare_Class_Rows(n);
    framDivNum->setVisible(!category);
    framCategoryName->setVisible(category);
    cmdCategorySort->setVisible(category);
    cmdCategorize->setVisible(!category);
    framClassNum->setVisible(!category);
    for (QWidget* c : picInnerContainer) c->move(0, 0);
    for (QWidget* c : picValuCate) c->move(0, 0);
    for (size_t i = 0; i < txtDiv_val.size(); ++i) {
        const bool used = !category && static_cast<int32_t>(i) <= n - 2;
        txtDiv_val[i]->setVisible(used);
        if (used) {
            txtDiv_val[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Class_Bound, static_cast<int32_t>(i))));
            txtDiv_val[i]->setEnabled(it.Class_Method == Class_Free);
        }
        const bool named = category && static_cast<int32_t>(i) < n;
        txtCategoryName[i]->setVisible(named);
        if (named)
            txtCategoryName[i]->setText(
                U(d_.Attr.Classes[static_cast<size_t>(it.First_Class + static_cast<int32_t>(i))].Name));
    }
    cboDivisionNumber->setEnabled(it.Class_Method != Class_Std_Dev);
    filling_ = true;
    cboDivisionNumber->clear();
    const int32_t top = category ? n : 20;
    for (int32_t k = 2; k <= top; ++k) cboDivisionNumber->addItem(QString::number(k));
    if (!category) Set_Combo_ListCount(cboDivisionNumber, 19);
    cboDivisionNumber->setCurrentIndex(n >= 2 ? n - 2 : -1);
    cboClassifyMethod->setCurrentIndex(it.Class_Method);
    Show_Class_Rows(n);
    filling_ = false;

    Clear_Group(optP_H_W);
    optP_H_W[1]->setEnabled(Mode_Allowed(it.Mode_Enable, 4));
    optP_H_W[2]->setEnabled(Mode_Allowed(it.Mode_Enable, 5));
    optP_H_W[3]->setEnabled(Mode_Allowed(it.Mode_Enable, 6));
    if (const int32_t o = Class_Option_Of_Mode(it.Mapping_Mode); o >= 0) optP_H_W[o]->setChecked(true);

    Clear_Group(optColorSet);
    const int16_t cs = it.Settings.Paint_Settings.Color_Set;
    if (cs >= 0 && cs < 4) {
        color_guard_ = true;
        optColorSet[cs]->setChecked(true);
        color_guard_ = false;
    }
    Gradation_Anchor = -1;
    Set_PaintBox_Pointers();

    const int16_t shape = d_.Attr.Layers[static_cast<size_t>(L)].Shape;
    for (QGroupBox* f : framPointShapeMark) f->setVisible(shape == Layer_Point);
    FramePaintModeMaxSize->setVisible(shape == Layer_Line);
    cmdStayMark->setVisible(shape == Layer_Point);
    if (shape == Layer_Point) Show_Point_Marks();
    if (shape == Layer_Line)
        txtLineObjectSize->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Line_Object_Size, 0)));

    if (Mode_Allowed(it.Mode_Enable, 5)) Show_Inner_Data_Caption(2);
    Clear_Group(optMark_Block);
    if (Mode_Allowed(it.Mode_Enable, 1)) {
        for (int i = 0; i < 5; ++i)
            txtCircleModeHanVal[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Size_Legend, i)));
        Clear_Group(optCircleModeMaxValue);
        optCircleModeMaxValue[it.Settings.Size_Settings.Max_Value_Mode == 1 ? 1 : 0]->setChecked(true);
    }
    if (Mode_Allowed(it.Mode_Enable, 2)) {
        const MarkBlock_Setting& b = it.Settings.Count_Settings;
        txtBlock_Value->setText(U(General_Number_Text(b.Value)));
        if (b.Arrangement >= 0 && b.Arrangement < 3) optBlockArrange[b.Arrangement]->setChecked(true);
        optBlockHasu[b.Remainder != 0 ? 1 : 0]->setChecked(true);
        cboBlockOverlap->setCurrentIndex(b.Overlap);
    }
    if (Mode_Allowed(it.Mode_Enable, 7)) {
        optTurnDirection[it.Settings.Turn_Settings.Direction == 1 ? 1 : 0]->setChecked(true);
        txtOneTurnValue->setText(U(General_Number_Text(it.Settings.Turn_Settings.Turn_Value)));
    }
    if (const int32_t o = Symbol_Option_Of_Mode(it.Mapping_Mode); o >= 0) optMark_Block[o]->setChecked(true);

    if (Mode_Allowed(it.Mode_Enable, 3)) {
        const Contour_Setting& c = it.Settings.Contour_Settings;
        Clear_Group(optContorInterval);
        if (c.Kind >= 0 && c.Kind < 4) optContorInterval[c.Kind]->setChecked(true);
        chkDraw_in_Polygon_F->setChecked(c.Inside_Only);
        chkContourSpline->setChecked(c.Spline);
        cboContourDetail->setCurrentIndex(c.Density + 1);
        for (int i = 0; i < 6; ++i)
            txtContourVal[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Contour_Value, i)));
        txtEXContourval->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Strong_Contour, 0)));
        for (int i = 0; i < 10; ++i)
            txtIrContourval[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Single_Contour, i)));
    }
    Show_Mode_Samples();
}

// ---- class rows -----------------------------------------------------------------------------

void Solo_Mode_Panel::Prepare_Class_Rows(int32_t n) {
    for (int32_t i = static_cast<int32_t>(picPaintColor.size()); i < n; ++i) {
        const double y = 30 + i * Row_Twips;
        auto row_button = [this, i, y](int k, const char* base, std::vector<QPushButton*>& list, auto handler) {
            auto* b = Make<QPushButton>(picInnerContainer[k], Name(base, i), 60, y, 600, 330);
            b->setFlat(true);
            b->show();
            list.push_back(b);
            connect(b, &QPushButton::clicked, this, [this, i, handler] { (this->*handler)(i); });
        };
        using H = void (Solo_Mode_Panel::*)(int);
        row_button(0, "picPaintColor", picPaintColor, static_cast<H>(&Solo_Mode_Panel::picPaintColor_Click));
        // The mark and line boxes turn yellow while their dialog is open.
        auto style_click = [this](int row, auto edit, QPushButton* marked = nullptr) {
            if (!Ready() || row >= Current().Class_Num) return;
            Class_Data& c = d_.Attr.Classes[static_cast<size_t>(Current().First_Class + row)];
            if (marked) marked->setStyleSheet("background-color: rgb(255,255,0)");
            edit(c);
            if (marked) marked->setStyleSheet(QString());
            Show_Class_Samples();
        };
        auto* h = Make<QPushButton>(picInnerContainer[1], Name("picHatch", i), 60, y, 600, 330);
        auto* m = Make<QPushButton>(picInnerContainer[2], Name("picClassMark", i), 60, y, 600, 330);
        auto* l = Make<QPushButton>(picInnerContainer[3], Name("picODLine", i), 60, y, 600, 330);
        picHatch.push_back(h);
        picClassMark.push_back(m);
        picODLine.push_back(l);
        connect(h, &QPushButton::clicked, this,
                [this, i, style_click] { style_click(i, [this](Class_Data& c) { Show_Hatch_Dialog(c.Tile, this); }); });
        connect(m, &QPushButton::clicked, this, [this, i, m, style_click] {
            style_click(
                i,
                [this](Class_Data& c) {
                    Mark_Info copy = c.Mark;
                    if (!Show_Mark_Dialog(copy, this)) return;
                    c.Mark = copy;
                    Inner_Data_Setting& in = Current().Settings.ClassMark_Settings;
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
            auto* e = Make<QLineEdit>(picValuCate[k], Name(base, i), 0, y, 1400, 330);
            e->installEventFilter(this);
            e->setProperty("row", i);
            list.push_back(e);
            return e;
        };
        text_row(0, "txtDiv_val", txtDiv_val);
        text_row(1, "txtCategoryName", txtCategoryName)->setToolTip(U8("ドラッグして順序を入れ替えることができます。"));
    }
    const int h = static_cast<int>(TwipsY(n * Row_Twips + 720));
    for (QWidget* c : picInnerContainer) c->resize(c->width(), h);
    for (QWidget* c : picValuCate) c->resize(c->width(), h);
}

void Solo_Mode_Panel::Show_Class_Rows(int32_t n) {
    for (size_t i = 0; i < picPaintColor.size(); ++i) {
        const bool on = static_cast<int32_t>(i) < n;
        for (auto* list : {&picPaintColor, &picHatch, &picClassMark, &picODLine}) (*list)[i]->setVisible(on);
    }
    if (n > Visible_Rows) {
        scrClass_UpDown->setMaximum(n - Visible_Rows);
        scrClass_UpDown->setValue(0);
        scrClass_UpDown->show();
    } else {
        scrClass_UpDown->hide();
        scrClass_UpDown->setValue(0);
    }
    Show_Class_Samples();
}

void Solo_Mode_Panel::scrClass_UpDown_Change(int value) {
    const int y = -static_cast<int>(TwipsY(value * Row_Twips));
    for (QWidget* c : picInnerContainer) c->move(0, y);
    for (QWidget* c : picValuCate) c->move(0, y);
}

void Solo_Mode_Panel::Show_Class_Samples() {
    if (!Ready()) return;
    switch (Current().Mapping_Mode) {
    case 0:
        Show_Class_Paint_Boxes();
        Set_PaintBox_Pointers();
        break;
    case 4: Show_Class_Hatch_Boxes(); break;
    case 5: Show_Class_Mark_Boxes(); break;
    case 6: Show_Class_Line_Boxes(); break;
    default: break;
    }
}

void Solo_Mode_Panel::Show_Class_Paint_Boxes() {
    const Data_Item& it = Current();
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picPaintColor.size()); ++i) {
        QPushButton* b = picPaintColor[static_cast<size_t>(i)];
        b->setIcon(QIcon());
        Set_Back_Color(b, d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Color);
    }
}

void Solo_Mode_Panel::Show_Class_Hatch_Boxes() {
    const Data_Item& it = Current();
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picHatch.size()); ++i) {
        const Tile_Pattern& t = d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Tile;
        Show_Sample(picHatch[static_cast<size_t>(i)],
                    [&t](QImage& img) { Draw_Tile_Sample(img, t, Current_Draw_Context); });
    }
}

void Solo_Mode_Panel::Show_Class_Mark_Boxes() {
    const Data_Item& it = Current();
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picClassMark.size()); ++i) {
        const Mark_Info& m = d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Mark;
        Show_Sample(picClassMark[static_cast<size_t>(i)],
                    [&m](QImage& img) { Draw_Mark_Sample(img, m, Current_Draw_Context); });
    }
}

void Solo_Mode_Panel::Show_Class_Line_Boxes() {
    const Data_Item& it = Current();
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picODLine.size()); ++i) {
        const Line_Pattern& l = d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Line;
        Show_Sample(picODLine[static_cast<size_t>(i)],
                    [&l](QImage& img) { Draw_LinePattern_Sample(img, l, Current_Draw_Context); });
    }
}

void Solo_Mode_Panel::Show_Mode_Samples() {
    if (!Ready()) return;
    const Mode_Settings& m = Current().Settings;
    const int32_t mode = Current().Mapping_Mode;
    const Mark_Info& mark = Symbol_Mark(Current(), mode);
    Show_Sample(picMark, [&mark](QImage& img) { Draw_Mark_Sample(img, mark, Current_Draw_Context); });
    if (const Tile_Pattern* fill = Negative_Fill(Current(), mode))
        Show_Sample(picMinusColor, [fill](QImage& img) { Draw_Tile_Sample(img, *fill, Current_Draw_Context); });
    const Contour_Setting& c = m.Contour_Settings;
    const Line_Pattern* con[4] = {&c.Lines.Line, &c.Lines.Emphasis_Line, &c.Lines.Strong_Line, &c.Lines.Line};
    for (int i = 0; i < 4; ++i)
        Show_Sample(picConLinePat[i],
                    [p = con[i]](QImage& img) { Draw_LinePattern_Sample(img, *p, Current_Draw_Context); });
    for (int i = 0; i < 10; ++i)
        Show_Sample(picIrLine_Pat[i], [p = &c.Single_Line[static_cast<size_t>(i)]](QImage& img) {
            Draw_LinePattern_Sample(img, *p, Current_Draw_Context);
        });
}

void Solo_Mode_Panel::Show_Point_Marks() {
    const Mark_Info& m = d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark;
    for (QPushButton* b : picPoinsShape)
        Show_Sample(b, [&m](QImage& img) { Draw_Mark_Sample(img, m, Current_Draw_Context); });
}

void Solo_Mode_Panel::Set_PaintBox_Pointers() {
    if (!Ready()) return;
    const Data_Item& it = Current();
    const int16_t m = it.Settings.Paint_Settings.Color_Set;
    if (m < 0 || m > 3) return;
    for (int32_t i = 0; i < it.Class_Num && i < static_cast<int32_t>(picPaintColor.size()); ++i)
        picPaintColor[static_cast<size_t>(i)]->setCursor(Paint_Box_Settable(m, i, it.Class_Num) ? Qt::CrossCursor
                                                                                                : Qt::ArrowCursor);
}

// ---- handlers -------------------------------------------------------------------------------

void Solo_Mode_Panel::tabSoloMode_Click(int tab) {
    if (!Ready()) return;
    Clear_Group(optP_H_W);
    Clear_Group(optMark_Block);
    const Solo_Tab_Choice c = Solo_Tab_Mode(tab, Current().Mapping_Mode);
    Current().Mapping_Mode = c.Mode;
    if (c.Option >= 0) (tab == 1 ? optMark_Block[c.Option] : optP_H_W[c.Option])->setChecked(true);
    Changed();
}

void Solo_Mode_Panel::optP_H_W_Click(int index) {
    if (!Ready()) return;
    Current().Mapping_Mode = Class_Option_Mode(index);
    QGroupBox* frames[4] = {framPaintMode, framHatchMode, framWordMode, framODMode};
    for (int k = 0; k < 4; ++k) frames[k]->setVisible(k == index);
    // Lines from an origin object: point and area layers only.
    const int16_t shape = d_.Attr.Layers[static_cast<size_t>(Layer())].Shape;
    const bool od = index == 3 && (shape == Layer_Point || shape == Layer_Area);
    cmdODArrowSet->setVisible(od);
    if (OD_Object_Shown) OD_Object_Shown(od);
    Show_Class_Samples();
    Changed();
}

void Solo_Mode_Panel::cmdInnerData_Click(int index) {
    if (!Ready() || !Inner_Data_Clicked) return;
    const std::string caption = Inner_Data_Clicked(index);
    if (!caption.empty()) cmdInnerData[static_cast<size_t>(index)]->setText(U(caption));
}

void Solo_Mode_Panel::Show_Inner_Data_Caption(int index) {
    const Inner_Data_Setting* s = Inner_Setting(Current(), index);
    cmdInnerData[static_cast<size_t>(index)]->setText(U(std::string(Inner_Data_Caption(s && s->Flag))));
}

void Solo_Mode_Panel::optMark_Block_Click(int index) {
    if (!Ready()) return;
    Current().Mapping_Mode = Symbol_Option_Mode(index);
    framMark->setVisible(index == 0);
    framBlock->setVisible(index == 1);
    framTurn->setVisible(index == 2);
    Show_Symbol_Frames(index);
    Show_Inner_Data_Caption(0);
    Show_Mode_Samples();
    Changed();
}

void Solo_Mode_Panel::Show_Symbol_Frames(int option) {
    const Data_Item& it = Current();
    const bool line = d_.Attr.Layers[static_cast<size_t>(Layer())].Shape == Layer_Line;
    const bool line_widths = line && option == 0;
    framMarkSet->setVisible(!line_widths);
    framLineShape->setVisible(line_widths);
    if (line_widths) {
        const MarkSize_Setting& z = it.Settings.Size_Settings;
        cboLineShapeSize->setCurrentText(U(Line_Shape_Size_Text(it)));
        Set_Back_Color(picLineShapeColor, z.Mark.Fill.Line.Main.Color);
        const bool negative = it.Min_Value < 0;
        framMinusColorLine->setVisible(negative);
        Place_Twips(framLineShapeSet, negative ? 120 : 600, 60, 2880, 900);
        if (negative) Set_Back_Color(picMinusColorLine, z.Negative_Tile.Line.Main.Color);
        return;
    }
    const bool negative = Negative_Fill_Shown(it, Symbol_Option_Mode(option));
    framMinusColor->setVisible(negative);
    Place_Twips(picMark, negative ? 240 : 840, 60, 900, 900);
}

void Solo_Mode_Panel::optContorInterval_Click(int index) {
    if (!Ready()) return;
    framRegular->setVisible(index == 0);
    framIrregular->setVisible(index == 1);
    framContourPaintHatch->setVisible(index >= 2);
    Current().Settings.Contour_Settings.Kind = index;
    Changed();
}

void Solo_Mode_Panel::optColorSet_Click(int index) {
    if (!Ready()) return;
    if (!color_guard_) {
        Gradation_Anchor = -1;
        Change_Color_Set(d_.Attr, Layer(), Item(), static_cast<int16_t>(index));
        if (index != 2) Show_Class_Paint_Boxes();
    }
    Set_PaintBox_Pointers();
}

void Solo_Mode_Panel::picPaintColor_Click(int i) {
    if (!Ready()) return;
    const Data_Item& it = Current();
    if (!Paint_Box_Settable(it.Settings.Paint_Settings.Color_Set, i, it.Class_Num)) return;
    int32_t c = d_.Attr.Classes[static_cast<size_t>(it.First_Class + i)].Color;
    QPushButton* box = picPaintColor[static_cast<size_t>(i)];
    Mark_Paint_Box(box, c);
    if (!Show_Color_Dialog(c, this)) {
        box->setIcon(QIcon());
        return;
    }
    Set_Paint_Color(d_.Attr, Layer(), Item(), i, c, Gradation_Anchor);
    Show_Class_Paint_Boxes();
}

void Solo_Mode_Panel::cmdCategorize_Click() {
    if (!Ready()) return;
    std::string problems;
    if (Check_Mapping_Condition(d_.Attr, Default_Line_Pattern, problems) != 0) {
        MsgBox("階級区分が不正です。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (MsgBox("現在の階級区分により区分したカテゴリーデータをデータ項目に追加します。", Box_Buttons::Yes_No) !=
        Box_Answer::Yes)
        return;
    const Attribute_Env env{&d_.Map, &Program_Style_Presets,
                            static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    const int32_t L = Layer();
    const int32_t made = Make_Category_Item(d_.Attr, env, L, Item());
    if (made < 0) return;
    if (Data_Items_Changed) Data_Items_Changed();
    MsgBox(Category_Item_Added_Text(d_.Attr, L, made));
}

void Solo_Mode_Panel::txtCategoryName_DragDrop(int j, int source) {
    if (!Ready() || Current().Data_Type != Data_Category) return;
    Move_Category(d_.Attr, Layer(), Item(), source, j);
    const Data_Item& it = Current();
    for (int32_t k = 0; k < it.Class_Num && k < static_cast<int32_t>(txtCategoryName.size()); ++k)
        txtCategoryName[static_cast<size_t>(k)]->setText(
            U(d_.Attr.Classes[static_cast<size_t>(it.First_Class + k)].Name));
    Show_Class_Samples();
}

void Solo_Mode_Panel::cboClassifyMethod_Click(int method) {
    if (filling_ || !Ready()) return;
    cboDivisionNumber->setEnabled(true);
    if (!Change_Class_Method(d_.Attr, Layer(), Item(), method, Row_Areas())) {
        MsgBox("点・線形状レイヤでは面積分位数は使えません。", Box_Buttons::OK, Box_Icon::Exclamation);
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
        cboDivisionNumber_Click(4);
        cboDivisionNumber->setEnabled(false);
    }
    const Data_Item& now = Current();
    for (int32_t i = 0; i + 1 < now.Class_Num && i < static_cast<int32_t>(txtDiv_val.size()); ++i) {
        txtDiv_val[static_cast<size_t>(i)]->setEnabled(now.Class_Method == Class_Free);
        txtDiv_val[static_cast<size_t>(i)]->setText(
            U(Value_Box_Text(d_.Attr, Layer(), Item(), Value_Box::Class_Bound, i)));
    }
}

void Solo_Mode_Panel::cboDivisionNumber_Click(int index) {
    if (filling_ || !Ready() || index < 0) return;
    const int32_t n = index + 2;
    Prepare_Class_Rows(n);
    if (Current().Data_Type == Data_Numeric) {
        Change_Class_Number(d_.Attr, Program_Style_Presets, Layer(), Item(), n, Row_Areas());
        if (Current().Settings.Paint_Settings.Color_Set != 2) Gradation_Anchor = -1;
    }
    const int32_t count = Current().Class_Num;
    Show_Class_Rows(count);
    for (size_t i = 0; i < txtDiv_val.size(); ++i) {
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

// ---- number boxes ----------------------------------------------------------------------------

bool Solo_Mode_Panel::eventFilter(QObject* o, QEvent* e) {
    if (o == cboLineShapeSize) {
        if (e->type() == QEvent::FocusOut && Ready() &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            Set_Line_Shape_Size(Current(), cboLineShapeSize->currentText().toStdString());
        return QWidget::eventFilter(o, e);
    }
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return QWidget::eventFilter(o, e);
    // Category names are reordered by dragging one onto another.
    const auto name_at = std::find(txtCategoryName.begin(), txtCategoryName.end(), box);
    if (name_at != txtCategoryName.end()) {
        const int row = static_cast<int>(name_at - txtCategoryName.begin());
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            pressed_name_ = box;
            press_at_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (pressed_name_ != box || m->buttons() == Qt::NoButton ||
                (m->position().toPoint() - press_at_).manhattanLength() < QApplication::startDragDistance())
                break;
            pressed_name_ = nullptr;
            auto* drag = new QDrag(box);
            auto* mime = new QMimeData;
            mime->setData(Category_Row_Format, QByteArray::number(row));
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::MouseButtonRelease: pressed_name_ = nullptr; break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasFormat(Category_Row_Format)) break;
            d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasFormat(Category_Row_Format)) break;
            d->acceptProposedAction();
            bool ok = false;
            const int source = d->mimeData()->data(Category_Row_Format).toInt(&ok);
            if (ok) txtCategoryName_DragDrop(row, source);
            return true;
        }
        default: break;
        }
    }
    // Another window taking the focus (or the window closing) and popups
    // leave the box's edit as it is: it goes on when the focus comes back.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusIn) {
        edit_box_ = box;
        edit_old_text_ = box->text().toStdString();
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (e->type() == QEvent::FocusOut && box == edit_box_ && Ready() && isVisible()) {
        edit_box_ = nullptr;
        Value_Box kind = Value_Box::Class_Bound;
        int32_t index = box->property("row").toInt();
        const bool category_name =
            txtCategoryName.end() != std::find(txtCategoryName.begin(), txtCategoryName.end(), box);
        for (const Number_Box& n : numbers_)
            if (n.Box == box) {
                kind = n.Kind;
                index = n.Index;
            }
        Value_Edit_Rule rule;
        if (category_name) {
            rule.Allow_Empty = true;
            rule.As_Text = true;
        } else {
            rule = Value_Box_Rule(Current(), kind, index);
        }
        const Value_Edit_Result r = Check_Value_Edit(box->text().toStdString(), edit_old_text_, rule);
        box->setText(U(r.Text));
        for (const std::string& m : r.Messages) MsgBox(m, Box_Buttons::OK, Box_Icon::Exclamation);
        if (category_name) {
            if (index < Current().Class_Num)
                d_.Attr.Classes[static_cast<size_t>(Current().First_Class + index)].Name = r.Text;
        } else if (!r.Refused) {
            Store_Value_Box(d_.Attr, Layer(), Item(), kind, index, r.Value);
        }
        if (r.Refused) QTimer::singleShot(0, box, [box] { box->setFocus(); });
        if (kind == Value_Box::Class_Bound || kind == Value_Box::Contour_Value || kind == Value_Box::Single_Contour)
            Changed();
        // The settings check puts the free isoline values in order: show it.
        if (kind == Value_Box::Single_Contour && !category_name && !r.Refused) SoloMode_Set();
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        auto step = [key](const auto& list, QLineEdit* b, int32_t last) -> QLineEdit* {
            const auto at = std::find(list.begin(), list.end(), b);
            if (at == list.end() || last < 0) return nullptr;
            const int32_t i = static_cast<int32_t>(at - list.begin());
            const int32_t j = key == Qt::Key_Up ? (i == 0 ? last : i - 1) : (i >= last ? 0 : i + 1);
            return list[static_cast<size_t>(j)];
        };
        const int32_t n = Ready() ? Current().Class_Num : 0;
        QLineEdit* target = step(txtDiv_val, box, n - 2);
        if (!target) target = step(txtCategoryName, box, n - 1);
        if (!target) target = step(txtCircleModeHanVal, box, 4);
        if (!target) return false;
        const int32_t row = target->property("row").isValid() ? target->property("row").toInt() : -1;
        const int32_t from = box->property("row").isValid() ? box->property("row").toInt() : -1;
        if (row >= 0 && from >= 0 && n > Visible_Rows) {
            const int v = scrClass_UpDown->value();
            if (key == Qt::Key_Up && row > from) {
                scrClass_UpDown->setValue(scrClass_UpDown->maximum());  // wrapped to the last row
            } else if (key == Qt::Key_Down && row < from) {
                scrClass_UpDown->setValue(0);  // wrapped to the first row
            } else if (row < v) {
                scrClass_UpDown->setValue(row);
            } else if (row >= v + Visible_Rows) {
                scrClass_UpDown->setValue(row - Visible_Rows + 1);
            }
        }
        target->setFocus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

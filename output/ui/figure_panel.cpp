/*
 * Runs the tool window in which figures on the output map are created and changed. The
 * Figure_Editor holds the figure under edit and its mode; the widgets write into it through the
 * handlers of Connect_Properties, and Sync copies the editor's state back to them. The editor
 * reaches the canvas through the panel, which it knows as its View. Redraw restores the finished
 * picture and paints the edit view over it. While widgets are being filled, filling_ keeps their
 * signals from changing the figure. The free functions at the end create the panel on demand and
 * switch the window into figure mode.
 */
#include "output/ui/figure_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>

#include "accessories/text_measure.h"
#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mapdata/projection.h"
#include "mapdata/ui/idokedo_dialogs.h"
#include "output/figure_import.h"
#include "output/ui/point_line_import_dialog.h"
#include "output/ui/print_window.h"
#include "pickers/ui/arrow_dialog.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "pickers/ui/picker_widgets.h"
#include "pickers/ui/picture_dialogs.h"

namespace {


// The map-drag button's picture: four arrows out of a centre, the sign of
// moving the map in every direction.
QIcon Map_Drag_Picture(int side) {
    // The floor keeps the arrows drawable when the button is very low, since the caller passes its
    // height less 8.
    side = std::max(side, 12);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = side / 2.0, reach = side / 2.0 - 1, head = side / 5.0;
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.5, side / 12.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(40, 40, 40));
    // Each arrow is drawn pointing right and turned by 90 degrees times k; save and restore stop
    // the turns from adding up. At side 24 the tip is at 11 and the shaft ends at 8.6, so its
    // round cap does not stick out past the head.
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(c, c);
        p.rotate(90.0 * k);
        p.drawLine(QPointF(0, 0), QPointF(reach - head / 2, 0));
        const QPointF tip[3] = {QPointF(reach, 0), QPointF(reach - head, -head / 1.6), QPointF(reach - head, head / 1.6)};
        p.drawPolygon(tip, 3);
        p.restore();
    }
    return QIcon(picture);
}

// Text sizes as the canvas draws them.
class Canvas_Metrics final : public Figure_Text_Metrics {
public:
    explicit Canvas_Metrics(const frmPrint& w) : w_(w) {}
    int32_t Width(const std::string& text, const Font_Info& font) override {
        return Measure([&](Draw_Canvas& dc) { return measure_.Width(text, font, dc); });
    }
    int32_t Height(const std::string& text, const Font_Info& font) override {
        return Measure([&](Draw_Canvas& dc) { return measure_.Height(text, font, dc); });
    }

private:
    // Measuring needs a canvas, so each call makes a painter on a one-pixel image with the
    // window's current context. Nothing reaches the screen.
    template <class F> int32_t Measure(F&& f) {
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter painter(&probe);
        Draw_Canvas dc(painter, w_.Context());
        return f(dc);
    }
    const frmPrint& w_;
    Canvas_Text_Measure measure_;
};

// The position is the page number: it must match the order in which Build_Pages adds the pages and
// the tab given to Start_Page.
const char* const Mode_Captions[8] = {"文字", "線１", "線２", "円1", "円2", "点", "画像", "図指定"};

}  // namespace

// The order matters: the editor needs metrics_ and must exist before Connect_Properties, whose
// handlers keep a reference to it, and the widgets must exist before they are connected. The fixed
// size is taken once the form has been sized.
frmPrintFigPanel::frmPrintFigPanel(frmPrint& window)
    : QWidget(&window, Qt::Tool | Qt::WindowStaysOnTopHint), window_(window) {
    setObjectName("frmPrintFigPanel");
    setWindowTitle(Qs("図形編集パネル"));
    metrics_ = std::make_unique<Canvas_Metrics>(window);
    const Print_Window_Source& s = window.Source();
    Figure_Editor_Env env(Context_Styles(window.Context()));
    env.Figures = s.Figures;
    env.Counts = &s.Style->Fig_Counts;
    env.Ctx = &window.Context();
    env.Metrics = metrics_.get();
    env.View = this;
    // Never zero or negative, because Redraw divides the radii by it.
    env.Scale_Value = s.Map && s.Map->Current_Map_Info.Scale_Value > 0 ? s.Map->Current_Map_Info.Scale_Value : 1;
    // The map is looked up on each call, so the function follows a change of the window's source.
    // Without a map, or where no projection scale can be had, it gives 1.
    env.Projection_Scale = [&window](float x, float y) {
        const Map_Data* m = window.Source().Map;
        return m ? Get_Projection_Scale(x, y, m->Current_Map_Info).value_or(1) : 1.0;
    };
    // Rows count within the layer that is current at the time of the call. False means the row has
    // no usable position, and the edit views then leave it out.
    env.Object_Point = [this](int32_t row, Point_Data& p) {
        const Print_Window_Source& src = window_.Source();
        return src.Attr && src.Map && Get_LayerObject_Point(*src.Attr, *src.Map, p.X, p.Y, row, Current_Layer());
    };
    editor_ = std::make_unique<Figure_Editor>(env);

    // The grid of mode labels (4 x 2) that stands for the page tabs.
    const double W = 780, H = 300;
    auto* modes = Put<QFrame>(this, "framFigMode", nullptr, 60, 60, 4.5 * W, 3.5 * H);
    for (int j = 0; j < 8; ++j) {
        // Column j % 4 and row j / 4: label 5 goes to column 1, row 1, at x 975 and y 600.
        lblFigMode[j] = Put<QLabel>(modes, Indexed("lblFigMode", j), Mode_Captions[j], W * (j % 4) + W / 4,
                                    H * (j / 4) + H, W - 60, H - 30);
        lblFigMode[j]->setAlignment(Qt::AlignCenter);
        lblFigMode[j]->installEventFilter(this);
    }
    framLayData = Put<QGroupBox>(this, "framLayData", "", 60, 1140, 3450, 720);
    cboLay = Put<QComboBox>(framLayData, "cboLay", nullptr, 60, 60, 3300, 300);
    cboData = Put<QComboBox>(framLayData, "cboData", nullptr, 60, 390, 3300, 300);
    // Lies exactly over framLayData; Show_Page shows one or the other.
    framBlind = Put<QFrame>(this, "framBlind", nullptr, 60, 1140, 3450, 720);
    framBlind->setAutoFillBackground(true);
    tabFigure = Put<QStackedWidget>(this, "tabFigure", nullptr, 60, 1900, 3450, 3000);
    Build_Pages();
    Build_Commands();
    Connect_Properties();
    Size_Twips(this, 3570, 6300);
    setFixedSize(size());
    // Importing coordinates needs a map with a coordinate system. This is decided once, when the
    // panel is made.
    cmdPointLineAdd[0]->setEnabled(s.Map && s.Map->Current_Map_Info.Coordinate.System != System_None);
    cmdPointLineAdd[1]->setEnabled(cmdPointLineAdd[0]->isEnabled());
    // Lets the window ask for the edit view to be painted again over its picture.
    window.Redraw_Edit_View = [this] { Redraw(); };
    // Mode 99 is the state with no figure under edit, in which Redraw does nothing; page 7 goes
    // with it and has the register, cancel, erase and order buttons disabled.
    editor_->Fig_Mode = 99;
    Show_Page(7);
}

// The panel goes with its window (a child of it), after the window's own
// members: it leaves the window alone here.
frmPrintFigPanel::~frmPrintFigPanel() = default;

// Pages are added in the order of their numbers, since Show_Page selects them by index. Boxes
// whose typed value is applied on Enter or on losing the focus get the panel as event filter here.
void frmPrintFigPanel::Build_Pages() {
    auto page = [this] {
        auto* p = new QWidget(tabFigure);
        tabFigure->addWidget(p);
        return p;
    };
    // 0 text
    QWidget* p = page();
    txtText = Put<QPlainTextEdit>(p, "txtText", nullptr, 60, 60, 3300, 900);
    txtText->installEventFilter(this);
    cmdFont = Put_Button(p, "cmdFont", "フォント", 60, 1020, 1000, 330);
    chkWord_Individual = Put<QCheckBox>(p, "chkWord_Individual", "個別位置指定", 1140, 1040, 1400, 285);
    cmdWordsArrange = Put_Button(p, "cmdWordsArrange", "整列", 2580, 1020, 780, 330);
    QGroupBox* fringe = Put<QGroupBox>(p, "framFringe", "文字の縁取り", 60, 1440, 3300, 660);
    cboFontFringeLine = Put<QComboBox>(fringe, "cboFontFringeLine", nullptr, 120, 270, 1800, 300);
    for (const char* c : {"なし", "文字の5%", "文字の10%"}) cboFontFringeLine->addItem(Qs(c));
    picFontFringeColor = new Sample_Box(fringe, "picFontFringeColor", 2100, 270, 600, 300);
    // 1 free line
    p = page();
    // Shares its place with framLineSecond. Sync shows this one while the editor's Line_First is
    // set and the other afterwards; the circle page has the same kind of pair.
    framLineFirst = Put<QGroupBox>(p, "framLineFirst", "始点-２点目指定", 60, 60, 3300, 900);
    cmdPointLineAdd[1] = Put_Button(framLineFirst, Indexed("cmdPointLineAdd", 1), "座標取り込み", 120, 360, 1500, 330);
    framLineSecond = Put<QGroupBox>(p, "framLineSecond", "", 60, 60, 3300, 2880);
    const char* line_modes[6] = {"赤方向追加", "青方向追加", "中間点挿入", "点移動", "点削除", "全体移動"};
    for (int i = 0; i < 6; ++i)
        optLineMode[i] = Put<QRadioButton>(framLineSecond, Indexed("optLineMode", i), line_modes[i],
                                           120 + (i % 2) * 1600, 120 + (i / 2) * 300, 1500, 270);
    cmdRect = Put_Button(framLineSecond, "cmdRect", "長方形化", 120, 1080, 1000, 330);
    cmdRect->setToolTip(Qs("赤点と青点を対角線とした長方形を描画"));
    cmdArrowSet = Put_Button(framLineSecond, "cmdArrowSet", "矢印設定", 1180, 1080, 1000, 330);
    cmdLoop = Put_Button(framLineSecond, "cmdLoop", "ループ化", 2240, 1080, 1000, 330);
    cmdLoop->setToolTip(Qs("赤点と青点を重ねてループにします"));
    chkSPLine[0] = Put<QCheckBox>(framLineSecond, Indexed("chkSPLine", 0), "曲線近似", 120, 1500, 1400, 285);
    chkFill = Put<QCheckBox>(framLineSecond, "chkFill", "塗りつぶし", 120, 1860, 1400, 285);
    picFillcolor[0] = new Sample_Box(framLineSecond, Indexed("picFillcolor", 0), 1600, 1860, 600, 300);
    fig_line_kind = Put_Button(framLineSecond, "fig_line_kind", "線種設定", 2280, 1860, 960, 330);
    lblLineDis = Put<QLabel>(framLineSecond, "lblLineDis", "", 120, 2220, 3000, 540);
    // 2 lines between objects
    p = page();
    lstLine_SourceObject = Put<QListWidget>(p, "lstLine_SourceObject", nullptr, 60, 300, 1400, 2000);
    Put<QLabel>(p, "Label_Connect", "連結ｵﾌﾞｼﾞｪｸﾄ", 1960, 60, 1400, 255);
    lstLine_ConnectObject = Put<QListWidget>(p, "lstLine_ConnectObject", nullptr, 1960, 300, 1400, 2000);
    lblSend[0] = Put_Button(p, Indexed("lblSend", 0), "→", 1500, 800, 420, 330);
    lblSend[0]->setToolTip(Qs("左で選択したオブジェクトを結びます"));
    lblSend[1] = Put_Button(p, Indexed("lblSend", 1), "←", 1500, 1200, 420, 330);
    lblSend[1]->setToolTip(Qs("右で選択したオブジェクトを外します"));
    chkSPLine[1] = Put<QCheckBox>(p, Indexed("chkSPLine", 1), "曲線近似", 60, 2400, 1400, 285);
    cmdFig_Obj_LineKind = Put_Button(p, "cmdFig_Obj_LineKind", "線種", 1960, 2400, 1000, 330);
    // 3 circle
    p = page();
    framCircleFirst = Put<QGroupBox>(p, "framCircleFirst", "中心と半径の指定", 60, 60, 3300, 900);
    framCircleSecond = Put<QGroupBox>(p, "framCircleSecond", "", 60, 60, 3300, 2880);
    optCircleMode[0] = Put<QRadioButton>(framCircleSecond, Indexed("optCircleMode", 0), "変形", 120, 120, 1400, 270);
    optCircleMode[1] = Put<QRadioButton>(framCircleSecond, Indexed("optCircleMode", 1), "移動", 1720, 120, 1400, 270);
    const char* axes[3] = {"赤軸", "青軸", "回転角度"};
    for (int i = 0; i < 3; ++i) {
        Put<QLabel>(framCircleSecond, Indexed("Label5", i), axes[i], 120, 500 + i * 360, 1000, 255);
        // Boxes 0 to 2 are the two radii and the angle of a circle; box 3 of the same array is on
        // the picture page.
        txtRChange[i] =
            Put<QLineEdit>(framCircleSecond, Indexed("txtRChange", i), nullptr, 1200, 480 + i * 360, 1200, 300);
        txtRChange[i]->installEventFilter(this);
    }
    Label5_3 = Put<QLabel>(framCircleSecond, Indexed("Label5", 3), "", 2460, 500, 800, 255);
    chkCenter[0] = Put<QCheckBox>(framCircleSecond, Indexed("chkCenter", 0), "中心点表示", 120, 1620, 1400, 285);
    picMarkset[0] = new Sample_Box(framCircleSecond, Indexed("picMarkset", 0), 1600, 1600, 600, 330);
    picCircleLinePat = new Sample_Box(framCircleSecond, "picCircleLinePat", 120, 2040, 1400, 330);
    picFillcolor[1] = new Sample_Box(framCircleSecond, Indexed("picFillcolor", 1), 1600, 2040, 600, 330);
    // 4 circles on objects
    p = page();
    lstCircleObject = Put<QListWidget>(p, "lstCircleObject", nullptr, 60, 60, 3300, 1500);
    // The selected rows are the objects that get a circle, so several can be chosen at once.
    lstCircleObject->setSelectionMode(QAbstractItemView::MultiSelection);
    lblSCL = Put<QLabel>(p, "lblSCL", "半径/", 60, 1660, 1000, 255);
    txtHankei = Put<QLineEdit>(p, "txtHankei", nullptr, 1100, 1640, 1200, 300);
    txtHankei->installEventFilter(this);
    chkCenter[1] = Put<QCheckBox>(p, Indexed("chkCenter", 1), "中心点表示", 60, 2040, 1400, 285);
    picMarkset[1] = new Sample_Box(p, Indexed("picMarkset", 1), 1500, 2020, 600, 330);
    cmdFig_Obj_Circle_kind = Put_Button(p, "cmdFig_Obj_Circle_kind", "線種", 60, 2460, 1000, 330);
    picFillcolor[2] = new Sample_Box(p, Indexed("picFillcolor", 2), 1500, 2460, 600, 330);
    // 5 points
    p = page();
    const char* point_modes[3] = {"配置", "削除", "移動"};
    for (int i = 0; i < 3; ++i)
        optPointMode[i] =
            Put<QRadioButton>(p, Indexed("optPointMode", i), point_modes[i], 60 + i * 1100, 60, 1000, 270);
    picMarkset[2] = new Sample_Box(p, Indexed("picMarkset", 2), 60, 420, 600, 330);
    chkPointCaption = Put<QCheckBox>(p, "chkPointCaption", "凡例表示", 60, 900, 1400, 285);
    txtPointCaption = Put<QLineEdit>(p, "txtPointCaption", nullptr, 60, 1260, 2200, 300);
    cmdPointCaptionFont = Put_Button(p, "cmdPointCaptionFont", "フォント", 2340, 1240, 1000, 330);
    cmdPointLineAdd[0] = Put_Button(p, Indexed("cmdPointLineAdd", 0), "点取り込み", 60, 1740, 1400, 330);
    Label5_4 = Put<QLabel>(p, Indexed("Label5", 4), "ポイント数:", 1600, 1780, 1700, 255);
    // 6 picture
    p = page();
    framGazo = Put<QGroupBox>(p, "framGazo", "新規画像", 60, 60, 3400, 2880);
    cmdGetGazo = Put_Button(framGazo, "cmdGetGazo", "画像選択", 120, 300, 880, 330);
    cmdFigGazoPositioning = Put_Button(framGazo, "cmdFigGazoPositioning", "２点位置合せ", 1030, 300, 1140, 330);
    cmdGazoPositioningIdoKedo = Put_Button(framGazo, "cmdGazoPositioningIdoKedo", "緯経位置合せ", 2200, 300, 1140, 330);
    Put<QLabel>(framGazo, Indexed("Label5", 5), "回転角度　　　　　°", 120, 780, 2400, 255);
    txtRChange[3] = Put<QLineEdit>(framGazo, Indexed("txtRChange", 3), nullptr, 1100, 760, 800, 300);
    txtRChange[3]->installEventFilter(this);
    chkGazo_Back = Put<QCheckBox>(framGazo, "chkGazo_Back", "地図の背景にする", 120, 1200, 2400, 285);
    chkGazo_Back->setToolTip(Qs("図形を地図よりも後ろに描きます"));
    chkGazoInnerCol = Put<QCheckBox>(framGazo, "chkGazoInnerCol", "内部色を変更する", 120, 1560, 2000, 285);
    picGazoInner = new Sample_Box(framGazo, "picGazoInner", 2200, 1540, 600, 330);
    cmdFigGazoLine = Put_Button(framGazo, "cmdFigGazoLine", "枠線種", 120, 1980, 1000, 330);
    cmdFigGazoLine->setToolTip(Qs("画像を囲む線種を設定"));
    // 7 selection
    p = page();
    Put<QLabel>(p, "Label_Select", "図形を選択してください", 60, 300, 3300, 255);
}

void frmPrintFigPanel::Build_Commands() {
    framCommand = Put<QGroupBox>(this, "framCommand", "", 60, 4960, 3450, 1260);
    cmdTabFigure_ok = Put_Button(framCommand, "cmdTabFigure_ok", "登録", 60, 60, 1050, 360);
    cmdFigure_cancel = Put_Button(framCommand, "cmdFigure_cancel", "ｷｬﾝｾﾙ", 1170, 60, 1050, 360);
    cmdFigure_erase = Put_Button(framCommand, "cmdFigure_erase", "削除", 2280, 60, 1050, 360);
    cmdTopBottom[0] = Put_Button(framCommand, Indexed("cmdTopBottom", 0), "前へ", 60, 460, 1050, 360);
    cmdTopBottom[1] = Put_Button(framCommand, Indexed("cmdTopBottom", 1), "後ろへ", 1170, 460, 1050, 360);
    cmdMapDrag = Put_Button(framCommand, "cmdMapDrag", "", 2280, 460, 1050, 360);
    cmdMapDrag->setToolTip(Qs("地図をドラッグして移動します"));
    cmdMapDrag->setIcon(Map_Drag_Picture(cmdMapDrag->height() - 8));
    cmdMapDrag->setIconSize(QSize(cmdMapDrag->height() - 8, cmdMapDrag->height() - 8));
    cmdFig_Obj_Select = Put_Button(framCommand, "cmdFig_Obj_Select", "図形モード終了", 60, 860, 2160, 360);
    cmdHelp = Put_Button(framCommand, "cmdHelp", "ﾍﾙﾌﾟ", 2280, 860, 1050, 360);

    connect(cmdTabFigure_ok, &QPushButton::clicked, this, &frmPrintFigPanel::Cmd_Register);
    connect(cmdFigure_cancel, &QPushButton::clicked, this, [this] {
        editor_->Cancel();
        Sync();
    });
    // The panel goes back to the selection page only when Erase reports that it took place.
    connect(cmdFigure_erase, &QPushButton::clicked, this, [this] {
        if (editor_->Erase()) lblFigMode_Click(7);
    });
    for (int i = 0; i < 2; ++i)
        connect(cmdTopBottom[i], &QPushButton::clicked, this, [this, i] {
            // Button 0 brings the figure to the front and button 1 sends it back. The text
            // returned is a message for the user, empty when there is nothing to say.
            const std::string w = editor_->Front_Back(i == 0);
            if (!w.empty()) MsgBox(w, Box_Buttons::OK, Box_Icon::Exclamation);
        });
    connect(cmdFig_Obj_Select, &QPushButton::clicked, this, &frmPrintFigPanel::End_Figure_Mode);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 354); });
    // Hands the mouse to map dragging. The panel and two menus are disabled so that no edit can
    // start meanwhile; End_Figure_Mode enables the panel again in case figure mode is ended from
    // this state.
    connect(cmdMapDrag, &QPushButton::clicked, this, [this] {
        window_.Set_Mouse_Mode(Print_Mode::Figure_Map_Drag);
        window_.Status_Panels[1]->setText(Qs("右クリックで戻る"));
        Set_Drag_Cursor(window_.picMap, QPixmap());
        if (QAction* a = window_.Menu("mnuView")) a->setEnabled(false);
        if (QAction* a = window_.Menu("mnuPointingFigure")) a->setEnabled(false);
        setFocus();
        setEnabled(false);
    });
}

// Runs a picker that changes the record in place. The panel gives up its place on top for that
// time, or it could cover the dialog. Changing a window flag hides a visible Qt widget, which is
// why it is shown again. A cancelled dialog causes a redraw only if the caller asks for one.
template <class Record, class F> void frmPrintFigPanel::Edit(Record& record, F&& dialog, bool redraw) {
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    const bool ok = dialog(record, this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (isHidden()) show();
    if (ok || redraw) Redraw();
}

// Handlers that can fire while Sync fills the widgets return when filling_ is set; otherwise
// loading a figure would write half-filled pages back into it. Many also test Fig_Mode, because
// the pages keep their widgets when another kind of figure is under edit.
void frmPrintFigPanel::Connect_Properties() {
    Figure_Editor& e = *editor_;
    auto font = [](Font_Info& f, QWidget* o) { return Show_Font_Dialog(f, o); };
    auto line = [](Line_Pattern& l, QWidget* o) { return Show_LinePattern_Dialog(l, o); };
    auto hatch = [](Tile_Pattern& t, QWidget* o) { return Show_Hatch_Dialog(t, o); };
    auto mark = [](Mark_Info& m, QWidget* o) { return Show_Mark_Dialog(m, o); };
    auto colour = [](int32_t& c, QWidget* o) { return Show_Color_Dialog(c, o); };
    // text
    connect(txtText, &QPlainTextEdit::textChanged, this, [this, &e] {
        if (filling_ || e.Fig_Mode != 2) return;
        // The text box separates lines with \n, while the figure stores \r\n; Sync converts the
        // other way.
        e.Text().Text = txtText->toPlainText().replace('\n', "\r\n").toStdString();
        e.Respace_Text();
    });
    connect(cmdFont, &QPushButton::clicked, this, [this, &e, font] { Edit(e.Text().Font, font); });
    connect(chkWord_Individual, &QCheckBox::toggled, this, [this, &e](bool on) {
        if (filling_) return;
        // Sync follows because the arrange button is enabled only for individually placed
        // characters.
        e.Set_Individual(on);
        Sync();
    });
    connect(cmdWordsArrange, &QPushButton::clicked, this, [&e] {
        const std::string w = e.Arrange_Characters();
        if (!w.empty()) MsgBox(w, Box_Buttons::OK, Box_Icon::Exclamation);
    });
    connect(cboFontFringeLine, &QComboBox::currentIndexChanged, this, [this, &e](int i) {
        if (filling_ || e.Fig_Mode != 2) return;
        e.Text().Fringe_Kind = i;
        Redraw();
    });
    connect(picFontFringeColor, &Sample_Box::clicked, this, [this, &e, colour] {
        Edit(e.Text().Fringe_Color, colour);
        picFontFringeColor->Set_Color(e.Text().Fringe_Color);
    });
    // free line
    for (int i = 0; i < 6; ++i)
        connect(optLineMode[i], &QRadioButton::toggled, this, [this, &e, i](bool on) {
            // Choosing one radio button also reports the old one going off, so only the signal
            // with on set may store the mode.
            if (on && !filling_) e.Fig_Sub_Mode = int16_t(i);
        });
    connect(cmdRect, &QPushButton::clicked, this, [&e] { e.Make_Rectangle(); });
    connect(cmdLoop, &QPushButton::clicked, this, [&e] { e.Make_Loop(); });
    connect(cmdArrowSet, &QPushButton::clicked, this, [this, &e] {
        Edit(e.Line().Arrow, [](Arrow_Info& a, QWidget* o) { return Show_Arrow_Dialog(a, "青矢印", "赤矢印", o); });
    });
    for (int i = 0; i < 2; ++i)
        connect(chkSPLine[i], &QCheckBox::toggled, this, [this, &e](bool on) {
            // No redraw here: the edit views of modes 3 and 4 join the points with straight lines
            // and do not read Spline.
            if (!filling_ && (e.Fig_Mode == 3 || e.Fig_Mode == 4)) e.Line().Spline = on ? -1 : 0;
        });
    connect(chkFill, &QCheckBox::toggled, this, [this, &e](bool on) {
        if (filling_ || e.Fig_Mode != 3) return;
        e.Line().Fill = on ? -1 : 0;
        Redraw();
    });
    connect(picFillcolor[0], &Sample_Box::clicked, this, [this, &e, hatch] {
        if (!hatch(e.Line().Fill_Tile, this)) return;
        picFillcolor[0]->Show_Tile_Sample(e.Line().Fill_Tile);
        // Picking a fill pattern also turns filling on. Ticking the box runs its own handler,
        // which sets Fill and redraws, so a direct redraw is needed only if the fill was already
        // on.
        if (e.Line().Fill == -1)
            Redraw();
        else
            chkFill->setChecked(true);
    });
    connect(fig_line_kind, &QPushButton::clicked, this, [this, &e, line] { Edit(e.Line().Line_Pat, line); });
    connect(cmdFig_Obj_LineKind, &QPushButton::clicked, this, [this, &e, line] { Edit(e.Line().Line_Pat, line); });
    for (int i = 0; i < 2; ++i)
        connect(cmdPointLineAdd[i], &QPushButton::clicked, this, [this, i] { Import_Coordinates(i == 1); });
    // lines between objects
    connect(lblSend[0], &QPushButton::clicked, this, [this, &e] {
        const int32_t row = lstLine_SourceObject->currentRow();
        // The list gets the row only if the editor accepted it. Both sides must stay in step,
        // because the handler for the other arrow passes the list position to Disconnect.
        if (row < 0 || !e.Connect_Row(row)) return;
        lstLine_ConnectObject->addItem(lstLine_SourceObject->item(row)->text());
    });
    connect(lblSend[1], &QPushButton::clicked, this, [this, &e] {
        const int32_t i = lstLine_ConnectObject->currentRow();
        if (i < 0 || !e.Disconnect(i)) return;
        // takeItem gives up the list's ownership, so the item has to be deleted here.
        delete lstLine_ConnectObject->takeItem(i);
    });
    // circle
    for (int i = 0; i < 2; ++i)
        connect(optCircleMode[i], &QRadioButton::toggled, this, [this, &e, i](bool on) {
            if (on && !filling_) e.Fig_Sub_Mode = int16_t(i);
        });
    // Index 0 is the circle page and 1 the page for circles on objects; both work on the editor's
    // one Circle record.
    for (int i = 0; i < 2; ++i) {
        connect(chkCenter[i], &QCheckBox::toggled, this, [this, &e](bool on) {
            if (filling_ || (e.Fig_Mode != 5 && e.Fig_Mode != 6)) return;
            e.Circle().Center_Mark_On = on ? -1 : 0;
            Redraw();
        });
        connect(picMarkset[i], &Sample_Box::clicked, this, [this, &e, mark, i] {
            if (!mark(e.Circle().Center_Mark, this)) return;
            picMarkset[i]->Show_Mark_Sample(e.Circle().Center_Mark);
            // If the box was clear, ticking it switches the centre mark on through its handler. If
            // it was ticked already no signal comes, hence the redraw that follows.
            chkCenter[i]->setChecked(true);
            Redraw();
        });
    }
    connect(picCircleLinePat, &Sample_Box::clicked, this, [this, &e, line] {
        Edit(e.Circle().Line_Pat, line);
        picCircleLinePat->Show_Line_Sample(e.Circle().Line_Pat);
    });
    connect(cmdFig_Obj_Circle_kind, &QPushButton::clicked, this, [this, &e, line] { Edit(e.Circle().Line_Pat, line); });
    for (int i = 1; i <= 2; ++i)
        connect(picFillcolor[i], &Sample_Box::clicked, this, [this, &e, hatch, i] {
            if (!hatch(e.Circle().Fill_Tile, this)) return;
            picFillcolor[i]->Show_Tile_Sample(e.Circle().Fill_Tile);
            Redraw();
        });
    // The selection is not stored in the editor; Redraw collects it again through View_Input.
    connect(lstCircleObject, &QListWidget::itemSelectionChanged, this, [this] { Redraw(); });
    // points
    for (int i = 0; i < 3; ++i)
        connect(optPointMode[i], &QRadioButton::toggled, this, [this, &e, i](bool on) {
            if (on && !filling_) e.Fig_Sub_Mode = int16_t(i);
        });
    connect(picMarkset[2], &Sample_Box::clicked, this, [this, &e, mark] {
        if (!mark(e.Point().Mark, this)) return;
        picMarkset[2]->Show_Mark_Sample(e.Point().Mark);
        Redraw();
    });
    connect(chkPointCaption, &QCheckBox::toggled, this, [this, &e](bool on) {
        if (filling_ || e.Fig_Mode != 7) return;
        e.Point().Legend_On = on ? -1 : 0;
        Redraw();
    });
    connect(txtPointCaption, &QLineEdit::textChanged, this, [this, &e](const QString& t) {
        if (filling_ || e.Fig_Mode != 7) return;
        e.Point().Caption = t.toStdString();
        // The view draws the caption only with the legend on, so typing need not redraw otherwise.
        if (e.Point().Legend_On == -1) Redraw();
    });
    connect(cmdPointCaptionFont, &QPushButton::clicked, this, [this, &e, font] { Edit(e.Point().Caption_Font, font); });
    // picture
    connect(cmdGetGazo, &QPushButton::clicked, this, &frmPrintFigPanel::Choose_Picture);
    connect(cmdFigGazoPositioning, &QPushButton::clicked, this, [&e] {
        MsgBox("地図上で参照するＡ・Ｂ２地点を指定してください。");
        e.Start_Two_Point();
    });
    connect(cmdGazoPositioningIdoKedo, &QPushButton::clicked, this, &frmPrintFigPanel::Fit_By_Latitude);
    connect(picGazoInner, &Sample_Box::clicked, this, [this, &e, colour] {
        if (!colour(e.Image().Inner_Color, this)) return;
        picGazoInner->Set_Color(e.Image().Inner_Color);
    });
    connect(cmdFigGazoLine, &QPushButton::clicked, this, [this, &e, line] { Edit(e.Image().Border_Line, line); });
    // layer and data item
    connect(cboLay, &QComboBox::currentIndexChanged, this, [this, &e](int i) {
        if (filling_ || i < 0) return;
        // Entry 0 stands for all layers and entry i for layer i - 1, and the figure stores the
        // list position itself.
        e.Fig_Edit_Entry.Layer = i;
        if (!data_stop_) {
            Fill_Fig_Data_Combo();
            cboData->setCurrentIndex(0);
        }
    });
    connect(cboData, &QComboBox::currentIndexChanged, this, [this, &e](int i) {
        if (filling_ || i < 0) return;
        // Entries that start with an asterisk cannot be chosen. Going back to entry 0 raises this
        // signal again, and that nested call stores 0.
        if (cboData->itemText(i).startsWith('*')) {
            cboData->setCurrentIndex(0);
            return;
        }
        e.Fig_Edit_Entry.Data = i;
        const Attribute_Data* ad = window_.Source().Attr;
        // With a single layer, picking one data item while the layer box says all layers moves
        // that box to the layer. data_stop_ keeps its handler from refilling the data list and
        // losing the item just chosen.
        if (ad && ad->Data_Info.Layer_Num == 1 && cboLay->currentIndex() == 0 && i > 0) {
            data_stop_ = true;
            cboLay->setCurrentIndex(1);
            data_stop_ = false;
        }
    });
}

// ---- pages -------------------------------------------------------------------------------

void frmPrintFigPanel::Show_Page(int32_t tab) {
    // Changes only what is seen: the frame on the mode label, the page and the buttons. The
    // editor's mode is not touched.
    for (int j = 0; j < 8; ++j) lblFigMode[j]->setFrameStyle(j == tab ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    tabFigure->setCurrentIndex(tab);
    const bool select = tab == 7;
    framLayData->setVisible(!select);
    framBlind->setVisible(select);
    for (QPushButton* b : {cmdTabFigure_ok, cmdFigure_cancel, cmdFigure_erase, cmdTopBottom[0], cmdTopBottom[1]})
        b->setEnabled(!select);
    // Runs after the loop that enabled all five buttons: a figure that is not registered yet has
    // nothing to erase.
    if (!select) cmdFigure_erase->setEnabled(editor_->Registered());
}

// The editor changes its state first, and Sync then shows whatever page that state calls for.
void frmPrintFigPanel::lblFigMode_Click(int32_t tab) {
    editor_->Start_Page(tab);
    Sync();
}

// Shows a page and refills the layer and data boxes from the figure's stored entry. It leaves
// filling_ false, so a caller that goes on filling widgets, as Sync does, must set it again.
void frmPrintFigPanel::Show_Fig_Tab(int32_t tab) {
    show();
    Show_Page(tab);
    filling_ = true;
    cboLay->clear();
    cboLay->addItem(Qs("全レイヤ"));
    const Attribute_Data* ad = window_.Source().Attr;
    if (ad) {
        const int32_t n = std::min<int32_t>(ad->Data_Info.Layer_Num, int32_t(ad->Layers.size()));
        if (n == 1)
            cboLay->addItem(ad->Layers[0].Name.empty() ? Qs("現在のレイヤ") : Qs(ad->Layers[0].Name));
        else
            for (int32_t L = 0; L < n; ++L) cboLay->addItem(Qs(Get_Layer_Shown_Name(*ad, L)));
    }
    const Fig_Index_Item& entry = editor_->Fig_Edit_Entry;
    // A stored layer past the end of the list shows the last entry: with three entries, 5 becomes
    // 2. Only the display is limited, as filling_ keeps the handler from storing it. The layer
    // comes first because the data list depends on it.
    cboLay->setCurrentIndex(std::clamp(entry.Layer, 0, cboLay->count() - 1));
    Fill_Fig_Data_Combo();
    cboData->setCurrentIndex(std::clamp(entry.Data, 0, cboData->count() - 1));
    filling_ = false;
}

void frmPrintFigPanel::Fill_Fig_Data_Combo() {
    // The former value is put back at the end, since this runs both inside Show_Fig_Tab's filling
    // and from the layer box's handler.
    const bool was = filling_;
    filling_ = true;
    cboData->clear();
    const Attribute_Data* ad = window_.Source().Attr;
    int32_t index = cboLay->currentIndex();
    // With one layer its data items are offered even while the box says all layers.
    if (ad && ad->Data_Info.Layer_Num == 1) index = 1;
    if (ad && index > 0) {
        for (const std::string& t : DataItem_List_Texts(*ad, index - 1, -1, -1, -1, 0, -1)) cboData->addItem(Qs(t));
        cboData->addItem(Qs("グラフ・ラベル表示モード"));
    }
    // Put in front last, so it takes position 0 and moves the others up by one: three item texts
    // end up at 1 to 3 and the graph and label entry at 4.
    cboData->insertItem(0, Qs("全データ"));
    filling_ = was;
}

int32_t frmPrintFigPanel::Current_Layer() const {
    const Attribute_Data* ad = window_.Source().Attr;
    return ad ? ad->Data_Info.Current_Layer : 0;
}

// Copies the editor's state into the page of its mode, without drawing anything. Mode 0 leaves the
// panel as it is.
void frmPrintFigPanel::Sync() {
    Figure_Editor& e = *editor_;
    const int32_t tab = Figure_Editor::Mode_Tab(e.Fig_Mode);
    if (e.Fig_Mode == 0) return;
    Show_Fig_Tab(tab);
    filling_ = true;
    const Attribute_Data* ad = window_.Source().Attr;
    auto fill_rows = [&](QListWidget* list) {
        list->clear();
        // Without data, or with a current layer past the layer list, the list stays empty.
        if (!ad || Current_Layer() >= int32_t(ad->Layers.size())) return;
        for (int32_t r = 0; r < ad->Layers[std::size_t(Current_Layer())].Object_Num; ++r)
            list->addItem(Qs(Get_LayerObject(*ad, r, Current_Layer()).Name));
    };
    switch (e.Fig_Mode) {
    case 2:
        txtText->setPlainText(Qs(e.Text().Text).replace("\r\n", "\n"));
        chkWord_Individual->setChecked(e.Text().Individual == -1);
        cmdWordsArrange->setEnabled(e.Text().Individual == -1);
        cboFontFringeLine->setCurrentIndex(std::clamp(e.Text().Fringe_Kind, 0, 2));
        picFontFringeColor->Set_Color(e.Text().Fringe_Color);
        break;
    case 3:
        framLineFirst->setVisible(e.Line_First);
        framLineSecond->setVisible(!e.Line_First);
        // Sub modes beyond the six buttons leave the present choice as it stands.
        if (e.Fig_Sub_Mode >= 0 && e.Fig_Sub_Mode < 6) optLineMode[std::size_t(e.Fig_Sub_Mode)]->setChecked(true);
        chkFill->setChecked(e.Line().Fill == -1);
        chkSPLine[0]->setChecked(e.Line().Spline == -1);
        picFillcolor[0]->Show_Tile_Sample(e.Line().Fill_Tile);
        break;
    case 4:
        // The lists are rebuilt only when Object_Page_Starts has changed. Other calls of Sync on
        // the same page thus keep the user's selection and the rows already connected.
        if (object_lists_at_ != e.Object_Page_Starts) {
            object_lists_at_ = e.Object_Page_Starts;
            fill_rows(lstLine_SourceObject);
            lstLine_ConnectObject->clear();
        }
        chkSPLine[1]->setChecked(e.Line().Spline == -1);
        break;
    case 5: {
        framCircleFirst->setVisible(e.Circle_First);
        framCircleSecond->setVisible(!e.Circle_First);
        if (e.Fig_Sub_Mode >= 0 && e.Fig_Sub_Mode < 2) optCircleMode[std::size_t(e.Fig_Sub_Mode)]->setChecked(true);
        chkCenter[0]->setChecked(e.Circle().Center_Mark_On == -1);
        picFillcolor[1]->Show_Tile_Sample(e.Circle().Fill_Tile);
        picMarkset[0]->Show_Mark_Sample(e.Circle().Center_Mark);
        picCircleLinePat->Show_Line_Sample(e.Circle().Line_Pat);
        const Map_Data* m = window_.Source().Map;
        Label5_3->setText(m ? Qs(m->Current_Map_Info.Scale_Unit) : QString());
        break;
    }
    case 6: {
        // Shares object_lists_at_ with the page of connecting lines, so whichever of the two is
        // shown after a new start is the one refilled.
        if (object_lists_at_ != e.Object_Page_Starts) {
            object_lists_at_ = e.Object_Page_Starts;
            fill_rows(lstCircleObject);
            lstLine_ConnectObject->clear();
            txtHankei->clear();
        }
        const Map_Data* m = window_.Source().Map;
        lblSCL->setText(Qs("半径/") + (m ? Qs(m->Current_Map_Info.Scale_Unit) : QString()));
        chkCenter[1]->setChecked(e.Circle().Center_Mark_On == -1);
        picMarkset[1]->Show_Mark_Sample(e.Circle().Center_Mark);
        picFillcolor[2]->Show_Tile_Sample(e.Circle().Fill_Tile);
        break;
    }
    case 7:
        if (e.Fig_Sub_Mode >= 0 && e.Fig_Sub_Mode < 3) optPointMode[std::size_t(e.Fig_Sub_Mode)]->setChecked(true);
        picMarkset[2]->Show_Mark_Sample(e.Point().Mark);
        chkPointCaption->setChecked(e.Point().Legend_On == -1);
        txtPointCaption->setText(Qs(e.Point().Caption));
        break;
    case 8: {
        // Sub mode 0 means that no picture has been chosen yet, so there is nothing to position.
        // Fitting by latitude and longitude also needs a map in that system.
        const bool chosen = e.Fig_Sub_Mode != 0;
        framGazo->setTitle(Qs(chosen ? "画像設定" : "新規画像"));
        cmdFigGazoPositioning->setEnabled(chosen);
        const Map_Data* m = window_.Source().Map;
        cmdGazoPositioningIdoKedo->setEnabled(chosen && m && m->Current_Map_Info.Coordinate.System == System_LatLong);
        chkGazo_Back->setChecked(e.Image().Under_Map == -1);
        chkGazoInnerCol->setChecked(e.Image().Inner_Color_On == -1);
        picGazoInner->Set_Color(e.Image().Inner_Color);
        txtRChange[3]->setText(QString::number(e.Image().Angle));
        break;
    }
    default: break;
    }
    filling_ = false;
}

// ---- commands ------------------------------------------------------------------------------

void frmPrintFigPanel::Cmd_Register() {
    Fig_Register_Input in;
    in.Radius = Lenient_Number_Value(txtHankei->text().toStdString());
    for (int r = 0; r < lstCircleObject->count(); ++r)
        if (lstCircleObject->item(r)->isSelected()) in.Object_Rows.push_back(r);
    in.Under_Map = chkGazo_Back->isChecked();
    in.Inner_Color = chkGazoInnerCol->isChecked();
    // Kept from before the call, because Register may change the mode and the lists to clear are
    // those of the figure just registered.
    const int32_t mode = editor_->Fig_Mode;
    const std::string w = editor_->Register(in);
    if (!w.empty()) {
        MsgBox(w, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (mode == 4) lstLine_ConnectObject->clear();
    if (mode == 6) lstCircleObject->clearSelection();
    Sync();
}

// Lets the user enter coordinates, turns them into map points and gives them to the editor.
// Cancelling imports nothing. Sync runs even after a message, so the page shows whatever state the
// editor ended in.
void frmPrintFigPanel::Import_Coordinates(bool line) {
    const Map_Data* m = window_.Source().Map;
    if (!m) return;
    std::string text;
    int32_t sort = 0;
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    const bool ok = Show_PointLine_Import(this, line ? "線取り込み" : "点取り込み", m->Current_Map_Info,
                                          System_Clipboard_Text, text, sort);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    if (!ok) return;
    const std::string w = editor_->Import_Points(PointLine_Map_Points(text, sort, m->Current_Map_Info));
    if (!w.empty()) MsgBox(w, Box_Buttons::OK, Box_Icon::Exclamation);
    Sync();
}

// Replacing a picture in sub mode 1 asks first. A negative answer from the picker starts a new
// image through New_Image.
void frmPrintFigPanel::Choose_Picture() {
    Figure_Editor& e = *editor_;
    if (e.Fig_Sub_Mode == 1 &&
        MsgBox("画像を差し替えますが、よろしいですか？", Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes)
        return;
    const int32_t chosen = Show_Picture_Selecter(e.Image().Picture, this);
    if (chosen < 0) {
        e.New_Image();
    } else {
        e.Image().Picture = chosen;
        // Has to come before Redraw, which paints no picture while the sub mode is 0.
        if (e.Fig_Sub_Mode == 0) e.Fig_Sub_Mode = 1;
        Redraw();
    }
    Sync();
}

// Places the picture by the latitude and longitude of its upper left and lower right corners.
// Cancelling the input, or a picture number outside the list, leaves the figure unchanged.
void frmPrintFigPanel::Fit_By_Latitude() {
    const Map_Data* m = window_.Source().Map;
    if (!m) return;
    float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    Geodetic_Datum datum = m->Current_Map_Info.Coordinate.Datum;
    if (!Input_IdoKedo_Points(lat1, lon1, lat2, lon2, datum, true, "画像の左上", "画像の右下")) return;
    Point_Data a, b;
    // The dialog fills latitude before longitude, but the conversion takes longitude first.
    IdoKedo_to_Zahyo(a.X, a.Y, lon1, lat1, m->Current_Map_Info);
    IdoKedo_to_Zahyo(b.X, b.Y, lon2, lat2, m->Current_Map_Info);
    const auto& info = window_.Context().Draw_Pictures.Info;
    const int32_t p = editor_->Image().Picture;
    if (p < 0 || std::size_t(p) >= info.size()) return;
    // The reference points lie one pixel inside the picture's edges: for 400 x 300 they are (1, 1)
    // and (398, 298).
    editor_->Fit_Image({1, 1}, {float(info[std::size_t(p)].Width - 2), float(info[std::size_t(p)].Height - 2)}, a, b);
    Redraw();
    Sync();
}

// The edit in progress is given up first, so that its unfinished changes do not stay in the old
// figure when the new text takes over the editor.
void frmPrintFigPanel::new_wordinput(const std::string& text, float x, float y, int32_t layer, int32_t item) {
    editor_->Restore_Edited_Figure();
    editor_->New_Text(text, x, y, layer, item);
    Sync();
}

// Undoes Start_Figure_Mode: the edit view is wiped, the unfinished edit given up, and the mouse,
// menus, status text and main window return to normal. The panel is only hidden, and Figure_Panel
// finds the same one next time.
void frmPrintFigPanel::End_Figure_Mode() {
    window_.Restore_Map_Bits(1);
    editor_->Restore_Edited_Figure();
    window_.Set_Mouse_Mode(Print_Mode::Pointer);
    window_.Set_Print_Menu_Enabled();
    if (QAction* a = window_.Menu("mnuPointingFigure")) a->setText(Qs("図形モード"));
    window_.Status_Panels[0]->clear();
    if (window_.Source().Main_Window) window_.Source().Main_Window->setEnabled(true);
    window_.picMap->unsetCursor();
    setEnabled(true);  // ended from its zoom click, which disables the panel
    hide();
}

// ---- what the editor asks --------------------------------------------------------------------

Edit_View_Input frmPrintFigPanel::View_Input() const {
    Edit_View_Input in;
    for (int r = 0; r < lstCircleObject->count(); ++r)
        if (lstCircleObject->item(r)->isSelected()) in.Object_Rows.push_back(r);
    in.Radius = Lenient_Number_Value(txtHankei->text().toStdString());
    if (const Map_Data* m = window_.Source().Map) {
        in.Map = &m->Current_Map_Info;
        in.Distance_Precision = m->Map_Precision.Distance_Precision;
    }
    return in;
}

// The finished picture is restored before each drawing, or the handles of the last view would stay
// visible. Modes 0 and 99 have no figure to show, and a picture page without a picture only gets
// the canvas cleaned.
void frmPrintFigPanel::Redraw() {
    if (editor_->Fig_Mode == 99 || editor_->Fig_Mode == 0) return;
    if (editor_->Fig_Mode == 8 && editor_->Fig_Sub_Mode == 0) {
        window_.Restore_Map_Bits(1);
        return;
    }
    window_.Restore_Map_Bits(1);
    // Starts from the texts now shown, because Draw_Edit_View writes a label only in its own mode;
    // empty strings would blank the other one.
    std::string line_label = lblLineDis->text().toStdString(), point_label = Label5_4->text().toStdString();
    const Edit_View_Input in = View_Input();
    Canvas_Text_Measure measure;
    window_.Draw_Over(
        [&](Map_Draw_Pass& pass) { Draw_Edit_View(*editor_, pass, measure, in, line_label, point_label); });
    lblLineDis->setText(Qs(line_label));
    Label5_4->setText(Qs(point_label));
    if (editor_->Fig_Mode == 5) {
        const Fig_Circle_Info& c = editor_->Circle();
        // Radii are shown in scale units: 250 map units at a Scale_Value of 100 read 2.5.
        // Apply_Number_Box multiplies by the same value on the way back.
        const double u = editor_->Env().Scale_Value;
        txtRChange[0]->setText(Qs(General_Number_Text(float(c.Radius_Red / u))));
        txtRChange[1]->setText(Qs(General_Number_Text(float(c.Radius_Blue / u))));
        txtRChange[2]->setText(Qs(General_Number_Text(c.Angle)));
    }
    if (editor_->Fig_Mode == 8) txtRChange[3]->setText(QString::number(editor_->Image().Angle));
}

void frmPrintFigPanel::Restore_Picture() { window_.Restore_Map_Bits(1); }
void frmPrintFigPanel::Redraw_Figures() { window_.Redraw_Accessories(); }
void frmPrintFigPanel::Redraw_Map() { window_.Re_Mapping(); }

void frmPrintFigPanel::Set_Cursor(Fig_Cursor cursor) {
    switch (cursor) {
    case Fig_Cursor::Cross: window_.picMap->setCursor(Qt::CrossCursor); break;
    case Fig_Cursor::No_Drop: window_.picMap->setCursor(Qt::ForbiddenCursor); break;
    case Fig_Cursor::Drag: window_.picMap->setCursor(Qt::SizeAllCursor); break;
    case Fig_Cursor::Point_A:
    case Fig_Cursor::Point_B: window_.picMap->setCursor(Qt::PointingHandCursor); break;
    default: window_.picMap->unsetCursor(); break;
    }
}

void frmPrintFigPanel::Status(const std::string& text) { window_.Status_Panels[1]->setText(Qs(text)); }

// Asks for the two points on the picture that match A and B on the map. The final show() is needed
// because changing the window flag hides the panel. The result is false when the positioning
// dialog was not accepted.
bool frmPrintFigPanel::Image_Points(int32_t picture, Point_Data& a, Point_Data& b) {
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    MsgBox("A・B地点に対応する画像上のA'・B'地点を指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
    const bool ok = Show_Gazo_Positioning(picture, a.X, a.Y, b.X, b.Y, this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    return ok;
}

// ---- events ----------------------------------------------------------------------------------------

bool frmPrintFigPanel::eventFilter(QObject* watched, QEvent* event) {
    for (int j = 0; j < 8; ++j)
        if (watched == lblFigMode[j] && event->type() == QEvent::MouseButtonRelease) {
            lblFigMode_Click(j);
            return true;
        }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // With individually placed characters, Enter, Tab and Space are swallowed before the text
        // box sees them.
        if (watched == txtText && editor_->Fig_Mode == 2 && editor_->Text().Individual == -1 &&
            (enter || key == Qt::Key_Tab || key == Qt::Key_Space))
            return true;
        if (enter &&
            (watched == txtHankei || std::find(txtRChange.begin(), txtRChange.end(), watched) != txtRChange.end())) {
            // As Tab: the value is taken and the focus goes on within the panel.
            Apply_Number_Box(watched);
            focusNextChild();
            return true;
        }
    }
    // Not consumed, as the box still has to handle losing the focus. Enter moves the focus on as
    // well, so a value can be applied twice, and Apply_Number_Box must stand that.
    if (event->type() == QEvent::FocusOut) Apply_Number_Box(watched);
    return QWidget::eventFilter(watched, event);
}

// Takes over the value typed in a box if it belongs to the current mode; other widgets are
// ignored. Radii are scaled to map units, so 3 at a Scale_Value of 100 stores 300. A circle's
// angle is stored as typed, a picture's is rounded to a whole number.
void frmPrintFigPanel::Apply_Number_Box(QObject* box) {
    Figure_Editor& e = *editor_;
    const double u = e.Env().Scale_Value;
    if (e.Fig_Mode == 5 && (box == txtRChange[0] || box == txtRChange[1] || box == txtRChange[2])) {
        const double v = Lenient_Number_Value(static_cast<QLineEdit*>(box)->text().toStdString());
        if (box == txtRChange[0])
            e.Circle().Radius_Red = float(v * u);
        else if (box == txtRChange[1])
            e.Circle().Radius_Blue = float(v * u);
        else
            e.Circle().Angle = float(v);
        Redraw();
    } else if (e.Fig_Mode == 8 && box == txtRChange[3]) {
        e.Image().Angle = Round_Long(Lenient_Number_Value(txtRChange[3]->text().toStdString()));
        Redraw();
    } else if (box == txtHankei) {
        // The radius for circles on objects is not stored here; View_Input and Cmd_Register read
        // it from the box.
        Redraw();
    }
}

// Enter and Escape only move the focus to the register or cancel button and do not press it. While
// the text box has the focus, both keys get the default handling.
void frmPrintFigPanel::keyPressEvent(QKeyEvent* e) {
    if (!txtText->hasFocus()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            cmdTabFigure_ok->setFocus();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            cmdFigure_cancel->setFocus();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// Closing the window counts as ending figure mode. Accepting the event would hide the panel but
// leave the menus disabled and the main window locked.
void frmPrintFigPanel::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdFig_Obj_Select->click();
}

// Finds the panel by the object name set in its constructor, so the two strings must stay the
// same.
frmPrintFigPanel* Figure_Panel_If_Any(frmPrint& window) {
    return window.findChild<frmPrintFigPanel*>("frmPrintFigPanel", Qt::FindDirectChildrenOnly);
}

// Makes the panel on first use; the window owns it as its parent. On a screen area 1000 high, a
// panel 400 high starts 300 below the top.
frmPrintFigPanel& Figure_Panel(frmPrint& window) {
    if (frmPrintFigPanel* p = Figure_Panel_If_Any(window)) return *p;
    auto* p = new frmPrintFigPanel(window);
    // 1/20 of its width from the screen's left edge, centred vertically.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        p->move(g.left() + p->width() / 20, g.top() + (g.height() - p->height()) / 2);
    }
    return *p;
}

// Opens the panel on the selection page. Show_Fig_Tab is called as well because Sync returns early
// in mode 0 and would then show no page. The main window stays disabled until End_Figure_Mode.
void Start_Figure_Mode(frmPrint& window) {
    frmPrintFigPanel& p = Figure_Panel(window);
    p.show();
    p.lblFigMode_Click(7);
    p.Show_Fig_Tab(7);
    window.Set_Mouse_Mode(Print_Mode::Figure);
    if (QAction* a = window.Menu("mnuPointingFigure")) a->setText(Qs("図形モード終了"));
    window.Status_Panels[0]->setText(Qs("図形モード"));
    if (window.Source().Main_Window) window.Source().Main_Window->setEnabled(false);
}

// Must run before a figure is appended from elsewhere. It never creates a panel. The edit is
// restored before the mode becomes 99, while the editor still knows which kind of figure it was
// working on.
void Before_Figure_Added(frmPrint& window) {
    frmPrintFigPanel* p = Figure_Panel_If_Any(window);
    if (!p) return;
    // The slots past the lists are about to be taken: the edit ends there.
    p->Editor().Restore_Edited_Figure();
    p->Editor().Fig_Mode = 99;
    if (p->isVisible()) p->Show_Fig_Tab(7);
}

// Opens a circle that has just been added for editing. Index and order are set before Load_Figure,
// and Sync comes last so that the page shows the loaded values.
void Edit_Added_Circle(frmPrint& window, int32_t circle) {
    frmPrintFigPanel& p = Figure_Panel(window);
    if (QAction* a = window.Menu("mnuPointingFigure")) a->setText(Qs("図形モード終了"));
    for (const char* name : {"mnuOption", "mnuSet3D"})
        if (QAction* a = window.Menu(name)) a->setEnabled(false);
    window.Status_Panels[0]->setText(Qs("図形モード"));
    window.Set_Mouse_Mode(Print_Mode::Figure);
    if (window.Source().Main_Window) window.Source().Main_Window->setEnabled(false);
    Figure_Editor& e = p.Editor();
    e.Fig_Edit_Index = circle;
    // Expects the circle to be the newest figure: with Fig_Num 5 its place in the order is 4.
    e.Fig_Edit_Order = window.Source().Style->Fig_Counts.Fig_Num - 1;
    e.Load_Figure(Fig_Kind_Circle);
    e.Fig_Sub_Mode = 0;
    p.Sync();
}
